/*
 * Builds the unit dialog from a template and carries m_selection into its drop-down and back, with
 * SetUnitIndex as the one gate for new values.
 */
#include "indexelle/app/wavelength_units_dialog.h"

#include <wx/choice.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

SDialogTemplate UnitsTemplate() {
    SDialogTemplate t;
    t.caption = "Selecting wavelength units";
    // The entries keep the order of kWavelengthUnitNames, so a list position serves directly as
    // the unit index.
    t.controls = {DlgText("Select units for wavelength:"),
                  DlgDropDown(CSelectWLUnitsDialog::kListId,
                              std::vector<std::string>(std::begin(kWavelengthUnitNames),
                                                       std::end(kWavelengthUnitNames))),
                  DlgDefButton(1, "OK"), DlgButton(2, "Cancel")};
    return t;
}

} // namespace

CSelectWLUnitsDialog::CSelectWLUnitsDialog(wxWindow* parent)
    : CEditorToolDialog(parent, UnitsTemplate(), std::string(), kListId) {}

void CSelectWLUnitsDialog::SetUnitIndex(int index) {
    // An index outside the list leaves the earlier choice standing, including the -1 that wxChoice
    // returns when nothing is selected.
    if (index >= 0 && index < kWavelengthUnitCount)
        m_selection = index;
}

bool CSelectWLUnitsDialog::TransferDataToWindow() {
    if (auto* list = dynamic_cast<wxChoice*>(FindWindow(kListId)))
        list->SetSelection(m_selection);
    return true;
}

bool CSelectWLUnitsDialog::TransferDataFromWindow() {
    if (auto* list = dynamic_cast<wxChoice*>(FindWindow(kListId)))
        SetUnitIndex(list->GetSelection());
    return true;
}
