/*
 * Turns a form's wording into a small dialog template and carries a row number between the
 * dialog's edit and a string. The form functions supply texts, edit ids and help topics, and the
 * constructor passes them to the base class. The number stays text throughout: nothing here parses
 * it or checks its range, so the command that reads it must.
 */
#include "editors/common/ui/row_dialogs.h"

#include "common/ui/wx_text.h"

#include <wx/textctrl.h>

namespace {

SDialogTemplate RowDialogTemplate(const SRowDialogForm& form) {
    SDialogTemplate t;
    t.caption = form.caption;
    // The controls follow the template's order: the label first, then the edit, then the buttons
    // numbered 1 and 2.
    t.controls = {DlgText(form.label), DlgEdit(form.editId), DlgDefButton(1, form.okText),
                  DlgButton(2, form.cancelText)};
    return t;
}

} // namespace

SRowDialogForm SulcarelInsertRowForm() {
    return {"Number of point/harmonic to insert after",
            "Enter the number of point/harmonic to insert after:", 1010,
            "Creating-a-New-Border-Profile-Document.html"};
}

SRowDialogForm SulcarelDeleteRowForm() {
    return {"Number of point/harmonic to delete",
            "Enter the number of point/harmonic to delete:", 1010,
            "Editing-an-Existing-Border-Profile-Document.html"};
}

SRowDialogForm IndexelleInsertRowForm() {
    return {"Number of row to insert after",
            "Enter the number of row to insert after:",
            1002,
            "Creating-a-New-RIL.html",
            "&OK",
            "&Cancel"};
}

SRowDialogForm IndexelleDeleteRowForm() {
    return {"Number of row to delete",
            "Enter the number of row to delete:",
            1001,
            "Editing-an-Existing-RIL.html",
            "&OK",
            "&Cancel"};
}

CRowNumberDialog::CRowNumberDialog(wxWindow* parent, const SRowDialogForm& form)
    : CEditorToolDialog(parent, RowDialogTemplate(form), form.helpTopic, form.editId),
      m_editId(form.editId) {
    // A pasted text is handed to the command, which answers it with its own message.
    SetDigitsOnly(FindWindow(m_editId));
}

bool CRowNumberDialog::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, sends no text event, so filling the edit does not look like
    // typing. The selection lets the first key replace the old number.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(m_editId))) {
        edit->ChangeValue(ToWx(m_number));
        edit->SelectAll();
    }
    return true;
}

bool CRowNumberDialog::TransferDataFromWindow() {
    // An edit that is not found leaves the previous number untouched, and the transfer still
    // succeeds.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(m_editId)))
        m_number = FromWx(edit->GetValue());
    return true;
}
