// The parameter dialogs of Sulcarel's two randomisation commands, kept by the main window so
// their entries stay while the program runs:
//
//   CRandomizeProfileDialog (dialog 170): plain randomisation, five value texts that the command
//     reads and checks, the step of randomisation it shows (1 / (points − 1) / period, "%.12f",
//     whenever the points field is left and at every exchange), and "Effect nodes only", offered
//     for a polygon only (the points field is disabled while it is ticked).
//   CProfCorrLengthRandDialog (dialog 171): randomisation with a correlation length, six values
//     exchanged as numbers and the profile length shown, always disabled.
//
// Both end with the part "Generate many profiles" (CRandomizeDialogBase): the profiles count,
// the name template, the directory and "Browse...", enabled while the box is ticked. Leaving the
// directory adds a final '/'; leaving an empty name template fills it with the directory's last
// folder name. On OK with the box ticked the same happens, a count above 1090 becomes 1090, and
// a directory that does not exist is asked for ("The directory does not exists. Do you want to
// create it?", OK and Cancel) and made with its parents; Cancel, or a folder that cannot be
// made ("Failed to create directory"), keeps the dialog open. "Browse..." asks the program's
// folder prompt (ChooseFolder, sulcarel/randomize_entries.h). OK and Cancel follow
// CEditorToolDialog's common rule; a numeric field that holds no number keeps the dialog open.
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"
#include "sulcarel/randomize_entries.h"

#include <string>

class CRandomizeDialogBase : public CEditorToolDialog {
public:
    static constexpr int kGenerateManyId = 1030;
    static constexpr int kDirectoryId = 1031;
    static constexpr int kNameTemplateId = 1032;
    static constexpr int kCountId = 1033;
    static constexpr int kNameLabelId = 1034;
    static constexpr int kDirectoryLabelId = 1035;
    static constexpr int kCountLabelId = 1036;
    static constexpr int kBrowseId = 1044;

    bool IsGeneratingMany() const { return m_generateMany; }
    void SetGeneratingMany(bool on) { m_generateMany = on; }
    int GetProfileCount() const { return m_count; }
    void SetProfileCount(int count) { m_count = count; }
    const std::string& GetNameTemplate() const { return m_nameTemplate; }
    void SetNameTemplate(const std::string& name) { m_nameTemplate = name; }
    // With a final '/' once the dialog has checked it.
    const std::string& GetDirectory() const { return m_directory; }
    void SetDirectory(const std::string& directory) { m_directory = directory; }

    // What the button and the fields' loss of the focus do (also for tests).
    void Browse();
    void LeaveDirectory();
    void LeaveNameTemplate();

protected:
    // The template's controls are the caller's value fields; the part of "Generate many
    // profiles" is added below them at `top` (dialog units) across `width`; `focus` takes the
    // focus on showing.
    CRandomizeDialogBase(wxWindow* parent, SDialogTemplate dialog, int top, int width, int focus);

    void TransferBulkToWindow();
    // False (the dialog stays open) for a count that is no number, a refused question or a
    // folder that cannot be made.
    bool TransferBulkFromWindow();

private:
    void EnableBulkFields(bool enable);

    bool m_generateMany = false;
    int m_count = kDefaultBulkProfiles;
    std::string m_nameTemplate = kDefaultNameTemplate;
    std::string m_directory;
};

class CRandomizeProfileDialog : public CRandomizeDialogBase {
public:
    static constexpr int kRmsId = 1019;
    static constexpr int kPointsId = 1020;
    static constexpr int kShiftFromBeginId = 1021;
    static constexpr int kEffectNodesId = 1022;
    static constexpr int kMaxDeviationId = 1023;
    static constexpr int kStepId = 1024;
    static constexpr int kShiftFromEndId = 1025;

    explicit CRandomizeProfileDialog(wxWindow* parent);

    const SPlainRandomizeTexts& GetTexts() const { return m_texts; }
    void SetTexts(const SPlainRandomizeTexts& texts) { m_texts = texts; }
    // Offered for a polygon only; the choice is kept for the next polygon.
    void SetPolygonal(bool polygonal) { m_polygonal = polygonal; }
    bool IsEffectNodesOnly() const { return m_polygonal && m_effectNodesOnly; }
    void SetEffectNodesOnly(bool on) { m_effectNodesOnly = on; }
    // The document's period, which the step is shown in.
    void SetPeriod(double period) { m_period = period; }
    double GetStep() const { return m_step; }

    // What leaving the points field does.
    void LeavePoints();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void UpdateStep();
    void ApplyEffectNodes();

    SPlainRandomizeTexts m_texts;
    bool m_polygonal = false;
    bool m_effectNodesOnly = false;
    double m_period = 1.0;
    double m_step = 0.0;
};

class CProfCorrLengthRandDialog : public CRandomizeDialogBase {
public:
    static constexpr int kPointsId = 1023;
    static constexpr int kRmsId = 1024;
    static constexpr int kCorrelationLengthId = 1025;
    static constexpr int kMaxDeviationId = 1026;
    static constexpr int kShiftFromBeginId = 1027;
    static constexpr int kShiftFromEndId = 1028;
    static constexpr int kProfileLengthId = 1037;

    explicit CProfCorrLengthRandDialog(wxWindow* parent);

    const SCorrelationRandomizeValues& GetValues() const { return m_values; }
    void SetValues(const SCorrelationRandomizeValues& values) { m_values = values; }
    void SetProfileLength(double length) { m_profileLength = length; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    SCorrelationRandomizeValues m_values;
    double m_profileLength = 0.0;
};
