/*
 * Asks for a count of harmonics as text: m_count goes into the single edit at each transfer to the
 * window and comes back unparsed, so the caller has to turn it into a number.
 */
#include "sulcarel/app/harmonics_number_dialog.h"

#include "sulcarel/app/dialog_fields.h"

#include <wx/textctrl.h>

namespace {

SDialogTemplate HarmonicsTemplate() {
    SDialogTemplate t;
    t.caption = "Enter number of harmonics to convert";
    t.controls = {DlgText("Enter the number of harmonics to convert to:"),
                  DlgEdit(CHarmonicsNumberDialog::kCountId), DlgDefButton(1, "OK"),
                  DlgButton(2, "Cancel")};
    return t;
}

} // namespace

CHarmonicsNumberDialog::CHarmonicsNumberDialog(wxWindow* parent)
    : CEditorToolDialog(parent, HarmonicsTemplate(), "BP-The-Tools-Menu.html", kCountId) {
    SetDigitsOnly(FindWindow(kCountId));
}

bool CHarmonicsNumberDialog::TransferDataToWindow() {
    SetFieldText(this, kCountId, m_count);
    // Selected so that typing replaces the offered count.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(kCountId)))
        edit->SelectAll();
    return true;
}

bool CHarmonicsNumberDialog::TransferDataFromWindow() {
    // Nothing is refused here; an empty edit gives an empty string.
    m_count = FieldText(this, kCountId);
    return true;
}
