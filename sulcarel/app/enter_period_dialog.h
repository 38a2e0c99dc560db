// CEnterPeriodDialog: the period bar (159) of Sulcarel's main window, a pane of its pane
// manager on a row of its own: "Period" (edit 1011), "Depth" (1015, read only) and "Profile
// scaling coefficient" (1018) of the active document.
//
// When an edit loses the focus its text is handed to the main window (SetEditHandlers), which
// takes or refuses the value; Enter in an edit hands the focus to the active document's
// picture, so the edit loses it and its value is taken. F1 and the help commands open the
// bar's help topic. The bar keeps the values it shows: the period, the depth and the scaling
// coefficient.
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"

#include <wx/panel.h>

#include <functional>
#include <string>

class wxTextCtrl;

class CEnterPeriodDialog : public wxPanel {
public:
    static constexpr int kBarId = 159;
    static constexpr int kPeriodId = 1011;
    static constexpr int kDepthId = 1015;
    static constexpr int kScalingId = 1018;

    explicit CEnterPeriodDialog(wxWindow* parent);

    // The edits' texts as the user left them; the handlers run once a text is left (a text
    // left as it was, also after a refusal, is handed on again, since the document is marked
    // modified by every leave).
    using FEditLeft = std::function<void(const std::string& text)>;
    void SetEditHandlers(FEditLeft period, FEditLeft scaling) {
        m_periodLeft = std::move(period);
        m_scalingLeft = std::move(scaling);
    }
    // Enter in an edit: where the focus goes (the active document's picture).
    void SetEnterHandler(std::function<void()> handler) { m_enter = std::move(handler); }
    void SetHelpOpener(FHelpOpener opener) { m_helpOpener = std::move(opener); }

    // The values shown ("%.12lg"); the depth's text may also be empty (no document).
    void SetPeriod(double period);
    void SetScalingCoefficient(double coefficient);
    void SetDepth(double depth);
    void ClearDepth();
    double GetPeriod() const { return m_period; }
    double GetDepth() const { return m_depth; }
    double GetScalingCoefficient() const { return m_scaling; }
    // Both edits enabled or disabled; the coefficient only for the types that have one.
    void EnableEdits(bool period, bool scaling);

    wxTextCtrl* GetPeriodEdit() const { return m_periodEdit; }
    wxTextCtrl* GetDepthEdit() const { return m_depthEdit; }
    wxTextCtrl* GetScalingEdit() const { return m_scalingEdit; }

    // What a loss of the focus does: the edit's text handed on (also called by Enter).
    void LeavePeriodEdit();
    void LeaveScalingEdit();

private:
    void OnCharHook(wxKeyEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void ShowHelp();

    double m_period = 1.0;
    double m_depth = 0.0;
    double m_scaling = 1.0;
    wxTextCtrl* m_periodEdit = nullptr;
    wxTextCtrl* m_depthEdit = nullptr;
    wxTextCtrl* m_scalingEdit = nullptr;
    FEditLeft m_periodLeft;
    FEditLeft m_scalingLeft;
    std::function<void()> m_enter;
    FHelpOpener m_helpOpener;
    // A handler is running (its message box takes the focus from the edit).
    bool m_leaving = false;
};
