// DrawEffDialog ("Add Eff. of order -1 to graph", resource 168): asks against which scanned
// parameter the efficiencies of order -1 go when a task scans several that could serve. The
// caller marks the candidates by class (1 real, 2 integer, 3 layer or border kind) and kind
// index, shows the dialog and, after OK, reads the chosen class and kind; the class is -1
// when nothing was chosen.
//
//   DrawEffDialog dialog(plan, view);
//   dialog.candidates[1][1] = 1;                      // the wavelength
//   if (dialog.ShowModal() == wxID_OK && dialog.chosenClass != -1) ...
//
// SDrawEffChoices holds the marks and names without a window: the list's entries and the
// choice an entry's text gives.
#pragma once

#include "common/ui/dialog_template.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class CScanParams;
class wxChoice;

struct SDrawEffChoices {
    static constexpr int kClasses = 4;
    static constexpr int kKinds = 20;
    static constexpr int kNameSize = 50;

    // The long names of the 15 real, 7 integer and 16 layer and border kinds; no marks.
    explicit SDrawEffChoices(CScanParams* plan);

    // The names of the marked kinds: real, then integer, then layer and border kinds, each by
    // kind index.
    std::vector<std::string> Entries() const;
    // The class and kind whose name is `text`; the last slot of that name wins (kinds of
    // several classes with one name resolve to the later class). False when none has it.
    bool Resolve(const std::string& text, int& chosenClass, int& chosenKind) const;

    // 1 marks a kind to be offered, by class (row 0 unused) and kind index.
    int candidates[kClasses][kKinds] = {};
    char names[kClasses][kKinds][kNameSize] = {};
};

class DrawEffDialog : public wxDialog, public SDrawEffChoices {
public:
    static constexpr int kTemplateId = 168;
    static constexpr int kList = 1355;

    DrawEffDialog(CScanParams* plan, wxWindow* parent);

    static SDialogTemplate Template();
    wxChoice* GetList() const { return m_list; }

    CScanParams* plan = nullptr;
    int chosenClass = -1;
    int chosenKind = 0;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK();

    wxChoice* m_list = nullptr;
};
