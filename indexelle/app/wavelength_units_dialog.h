// CSelectWLUnitsDialog: the unit of the wavelengths of a table being imported (dialog 146), a
// closed list of "Angstrom", "Nanometers", "Micrometers", "Millimeters" and "Meters" in that
// order. Each import makes a new one, so "Nanometers" is preselected every time; OK and Cancel
// follow CEditorToolDialog's common rule.
//
//   CSelectWLUnitsDialog units(frame);
//   units.ShowModal();
//   if (units.IsCancelled()) return;
//   double nm = ConvertWavelengthToNm(value, units.GetUnitIndex());
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"
#include "indexelle/ri_table_import.h"

class CSelectWLUnitsDialog : public CEditorToolDialog {
public:
    static constexpr int kListId = 1007;

    explicit CSelectWLUnitsDialog(wxWindow* parent);

    // The list index (EWavelengthUnit).
    int GetUnitIndex() const { return m_selection; }
    void SetUnitIndex(int index);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    int m_selection = kUnitNanometers;
};
