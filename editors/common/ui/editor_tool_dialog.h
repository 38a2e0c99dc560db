// CEditorToolDialog: the small modal dialogs the editors' main frames keep as members (the row
// dialogs, the CSV delimiter dialog), so their last entries stay while the program runs.
//
// Their common OK and Cancel: every showing starts with the cancelled flag clear; OK takes the
// entries over and clears it; Cancel (the button, Escape, the close box) sets it and closes.
// The command that showed the dialog tests the flag and clears it. F1 and the help commands
// (ShowHelp) open the dialog's help topic through the help opener, ShowHelpTopic unless the
// program or a test sets another.
#pragma once

#include "common/ui/dialog_template.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

// Opens a help topic (a page name such as "Sulcarel.html").
using FHelpOpener = std::function<void(const std::string& topic)>;

// Typing into the edit (a wxTextCtrl) keeps to digits, as in a number-only edit field; a text
// that got in otherwise (pasted) is not refused there but read by the dialog or the command,
// which answers it with its own message.
void SetDigitsOnly(wxWindow* edit);

class CEditorToolDialog : public wxDialog {
public:
    bool IsCancelled() const { return m_cancelled; }
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }

    const std::string& GetHelpTopic() const { return m_helpTopic; }
    // Null: ShowHelpTopic, the desktop's viewer.
    void SetHelpOpener(FHelpOpener opener) { m_helpOpener = std::move(opener); }
    // Opens the topic; a dialog without a topic has no help.
    void ShowHelp();

    int ShowModal() override;

protected:
    // Builds the template on the dialog; `focus` (a control id) takes the focus on showing.
    CEditorToolDialog(wxWindow* parent, const SDialogTemplate& dialog, std::string helpTopic,
                      int focus);

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);

    bool m_cancelled = false;
    std::string m_helpTopic;
    FHelpOpener m_helpOpener;
    int m_focus;
};
