/*
 * Gives the reusable dialogs their shared behaviour around a control template. ShowModal clears
 * the cancelled flag, the button handlers set it by the way the dialog ends, and the toolkit then
 * does the closing. F1 and help events both lead to ShowHelp.
 */
#include "editors/common/ui/editor_tool_dialog.h"

#include "common/helper_programs.h"

#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

class CDigitsOnlyValidator : public wxTextValidator {
public:
    CDigitsOnlyValidator() : wxTextValidator(wxFILTER_DIGITS) {}
    // SetValidator stores a clone, so without this override the control would get a plain
    // wxTextValidator and lose the Validate below.
    wxObject* Clone() const override { return new CDigitsOnlyValidator(*this); }
    // Accepts whatever text is there, so OK is not held up by it; the filter on typed characters
    // still works.
    bool Validate(wxWindow*) override { return true; }
};

} // namespace

void SetDigitsOnly(wxWindow* edit) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(edit))
        text->SetValidator(CDigitsOnlyValidator());
}

CEditorToolDialog::CEditorToolDialog(wxWindow* parent, const SDialogTemplate& dialog,
                                     std::string helpTopic, int focus)
    : wxDialog(parent, wxID_ANY, wxString()), m_helpTopic(std::move(helpTopic)), m_focus(focus) {
    BuildDialogTemplate(this, dialog);
    Bind(wxEVT_BUTTON, &CEditorToolDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CEditorToolDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CEditorToolDialog::OnCharHook, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowHelp(); });
    Bind(wxEVT_INIT_DIALOG, &CEditorToolDialog::OnInitDialog, this);
    CentreOnParent();
}

void CEditorToolDialog::ShowHelp() {
    if (m_helpTopic.empty())
        return;
    if (m_helpOpener)
        m_helpOpener(m_helpTopic);
    else
        ShowHelpTopic(m_helpTopic.c_str());
}

int CEditorToolDialog::ShowModal() {
    // The object is shown again and again, so a Cancel from the last showing must not remain.
    m_cancelled = false;
    return wxDialog::ShowModal();
}

void CEditorToolDialog::OnOk(wxCommandEvent& event) {
    // The toolkit's own handling validates, takes the entries over and closes.
    m_cancelled = false;
    event.Skip();
}

void CEditorToolDialog::OnCancel(wxCommandEvent& event) {
    m_cancelled = true;
    event.Skip();
}

void CEditorToolDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        ShowHelp();
        // Returning without Skip uses up the key; F1 with a modifier goes on as usual.
        return;
    }
    event.Skip();
}

void CEditorToolDialog::OnInitDialog(wxInitDialogEvent& event) {
    // Skip only marks the event: the toolkit fills the controls after this handler returns.
    event.Skip(); // the entries go into the controls
    if (wxWindow* focus = FindWindow(m_focus))
        focus->SetFocus();
}
