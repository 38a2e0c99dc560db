/*
 * Edits the ordered list of a table's quantity columns. The handlers change the public vector
 * columns directly, and the list box mirrors it entry by entry, so an index selected in the list
 * is used as an index into the vector. Adding takes the chosen quantity, plus side and order where
 * it has them; removing and moving rewrite the vector, then refill the list. Since edits are not
 * held back until OK, the caller should take columns only when the dialog returns wxID_OK.
 */
#include "gui/results/adjust_columns_dialog.h"

#include "common/ui/wx_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/int_field.h"
#include "gui/results/table_dialog_controls.h"
#include "gui/results/table_view_rules.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/view_help.h"
#include "model/output_quantity.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

using D = CAdjustColumnsDialog;

// Enables or disables a control by its id and ignores an id the dialog does not have, so callers
// need no null test.
void EnableChild(wxWindow* dialog, int id, bool enable) {
    if (wxWindow* w = dialog->FindWindow(id))
        w->Enable(enable);
}

} // namespace

// Lays out the dialog. The side list is created with kDlgSorted, so code that needs an entry looks
// at its text and does not rely on its position.
SDialogTemplate AdjustColumnsDialogTemplate() {
    SDialogTemplate t;
    t.caption = "Adjust columns";
    t.width = 330;
    t.height = 200;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.controls = {
        At(DlgText("Columns"), 7, 7, 130, 8),
        DlgWideListBox(D::kColumnsList, true, 7, 18, 140, 134),
        At(DlgButton(D::kUpButton, "Up"), 7, 155, 50, 16),
        At(DlgButton(D::kDownButton, "Down"), 61, 155, 50, 16),
        DlgPushLikeCheck(D::kAddButton, "<", 152, 70, 26, 14),
        DlgPushLikeCheck(D::kRemoveButton, ">|", 152, 90, 26, 14),
        At(DlgText("Parameters"), 183, 7, 130, 8),
        DlgWideListBox(D::kParametersList, false, 183, 18, 140, 134),
        At(DlgText("(for order", D::kOrderLabel), 183, 157, 36, 8),
        At(DlgEdit(D::kOrderEdit), 220, 155, 34, 13),
        DlgSpin(D::kOrderSpin, 254, 155, 9, 13),
        At(DlgDropDown(D::kSideList, {"reflected", "transmitted"}, kDlgSorted), 266, 155, 52, 60),
        At(DlgText(")", D::kCloseLabel), 320, 157, 6, 8),
        At(DlgDefButton(1, "OK"), 217, 180, 50, 14),
        At(DlgButton(2, "Cancel"), 273, 180, 50, 14),
    };
    return t;
}

CAdjustColumnsDialog::CAdjustColumnsDialog(wxWindow* parent, FResultsSource results)
    : wxDialog(parent, wxID_ANY, wxString()), m_results(std::move(results)) {
    // Without a source of its own the dialog asks for the active project each time the function is
    // called, so no pointer to a project is kept. With no project open the result is null.
    if (!m_results)
        m_results = []() -> CLvxTaskParams* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTaskParams() : nullptr;
        };
    BuildDialogTemplate(this, AdjustColumnsDialogTemplate(), TableDialogControlFactory());
    m_parametersList = dynamic_cast<wxListBox*>(FindWindow(kParametersList));
    m_columnsList = dynamic_cast<wxListBox*>(FindWindow(kColumnsList));
    m_orderEdit = dynamic_cast<wxTextCtrl*>(FindWindow(kOrderEdit));
    m_spin = dynamic_cast<CLvxUpDown*>(FindWindow(kOrderSpin));
    m_side = dynamic_cast<wxChoice*>(FindWindow(kSideList));
    // Both controls must have been looked up by now, as this ties the spin to the edit field it
    // changes.
    AttachSpinBuddy(m_spin, m_orderEdit);
    for (const auto& [id, icon] : {std::pair{kUpButton, 206}, std::pair{kDownButton, 207}})
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id)))
            button->SetBitmap(LoadLvxIcon(icon));
    Bind(wxEVT_INIT_DIALOG, &CAdjustColumnsDialog::OnInitDialog, this);
    BindPushButton(this, kAddButton, [this] { OnAdd(); });
    BindPushButton(this, kRemoveButton, [this] { OnRemove(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnUp(); }, kUpButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDown(); }, kDownButton);
    // The handler does not skip the event, so the standard wxDialog handling of OK does not close
    // the dialog by itself. Confirm can therefore keep it open when the order is refused.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnParameterSelection(); }, kParametersList);
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnColumnSelection(); }, kColumnsList);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    CentreOnParent();
}

void CAdjustColumnsDialog::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // The orders a column key keeps: the spin cannot lead beyond them.
    SetSpinBuddy(m_spin, kColumnOrderLowest, kColumnOrderHighest, order);
    ShowIntField(this, kOrderEdit, order);
    // Selected by text, since the position depends on the sorting of the list.
    if (m_side != nullptr)
        m_side->SetSelection(m_side->FindString("reflected"));
    if (m_parametersList != nullptr) {
        CLvxTaskParams* store = m_results ? m_results() : nullptr;
        // With no store, -1 stands for an unknown polarization, and OfferedTableQuantities decides
        // what to offer for it.
        const int polarization = store != nullptr ? store->GetPolarizationType() : -1;
        m_parametersList->Clear();
        // The quantity index travels as the entry's client data, cast through intptr_t to pointer
        // size. OnAdd and OnParameterSelection cast it back the same way; it is a number and must
        // never be dereferenced.
        for (int q : OfferedTableQuantities(polarization))
            m_parametersList->Append(ToWx(OutputQuantity_GetName(q)),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(q)));
        if (m_parametersList->GetCount() > 0)
            m_parametersList->SetSelection(0);
    }
    EnableChild(this, kUpButton, false);
    EnableChild(this, kDownButton, false);
    EnableChild(this, kRemoveButton, false);
    // Shows the columns the caller put in before opening the dialog.
    ShowColumns();
    EnableOrderControls(false);
}

// Refills the list from columns, in the same order. Setting the entries anew loses the selection,
// so a caller that wants it kept must select again afterwards.
void CAdjustColumnsDialog::ShowColumns() {
    if (m_columnsList == nullptr)
        return;
    wxArrayString names;
    std::string name;
    for (ColumnId c : columns)
        names.Add(ToWx(ColumnId_FormatName(c, name)));
    m_columnsList->Set(names);
}

void CAdjustColumnsDialog::EnableOrderControls(bool enable) {
    for (int id : {kOrderLabel, kOrderEdit, kOrderSpin, kSideList, kCloseLabel})
        EnableChild(this, id, enable);
}

// Turns the order and side controls on only for a quantity that has orders. No selection gives -1,
// which counts as having none.
void CAdjustColumnsDialog::OnParameterSelection() {
    const int at = m_parametersList != nullptr ? m_parametersList->GetSelection() : wxNOT_FOUND;
    const int q =
        at == wxNOT_FOUND
            ? -1
            : static_cast<int>(reinterpret_cast<intptr_t>(m_parametersList->GetClientData(at)));
    EnableOrderControls(q >= 0 && OutputQuantity_HasOrder(q));
}

// Returns the selected indices in ascending order, or an empty vector when the list is missing.
// The sorting matters to the move handlers, which take front and back as the first and last index
// of the block.
std::vector<long> CAdjustColumnsDialog::SelectedColumns() const {
    std::vector<long> chosen;
    if (m_columnsList == nullptr)
        return chosen;
    wxArrayInt selections;
    m_columnsList->GetSelections(selections);
    chosen.assign(selections.begin(), selections.end());
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void CAdjustColumnsDialog::OnColumnSelection() {
    const std::vector<long> chosen = SelectedColumns();
    if (chosen.empty())
        return;
    EnableChild(this, kRemoveButton, true);
    // The move functions receive just the first and last index. A selection with a gap, such as 1
    // and 3, would take the unchosen column 2 along, so Up and Down are enabled for an unbroken
    // block only.
    const bool block = AreConsecutive(chosen);
    EnableChild(this, kUpButton, block);
    EnableChild(this, kDownButton, block);
}

// Reads the field as an integer first and checks its range second, so one bad entry is refused
// once. The member order changes only after both pass: with 5 stored, an entry of 7000 returns
// false and leaves 5.
bool CAdjustColumnsDialog::ReadOrder() {
    int value = 0;
    if (!ReadIntField(this, kOrderEdit, value) ||
        !CheckIntFieldRange(this, kOrderEdit, value, kColumnOrderLowest, kColumnOrderHighest))
        return false;
    order = value;
    return true;
}

void CAdjustColumnsDialog::OnAdd() {
    const int at = m_parametersList != nullptr ? m_parametersList->GetSelection() : wxNOT_FOUND;
    if (at == wxNOT_FOUND)
        return;
    const int q = static_cast<int>(reinterpret_cast<intptr_t>(m_parametersList->GetClientData(at)));
    // The field is checked whichever quantity is chosen, so an invalid entry stops the add even
    // for a quantity without orders.
    if (!ReadOrder())
        return;
    // A quantity without orders gets side 0 and order 0 whatever the controls show. Leftover
    // entries in them thus cannot make a second, seemingly different column of the same quantity.
    int side = 0;
    int columnOrder = 0;
    if (OutputQuantity_HasOrder(q)) {
        const int entry = m_side != nullptr ? m_side->GetSelection() : wxNOT_FOUND;
        if (entry == wxNOT_FOUND)
            return;
        // Side 0 is "reflected" and 1 is "transmitted". The text is compared because the sorted
        // list gives no fixed index.
        side = m_side->GetString(entry) == "reflected" ? 0 : 1;
        columnOrder = order;
    }
    const ColumnId column = MakeTableQuantityColumn(q, side, columnOrder);
    // A column already in the table is not added again and the list stays unchanged. A new one is
    // appended to the list to match its place in columns.
    if (AddTableColumn(columns, column) && m_columnsList != nullptr) {
        std::string name;
        m_columnsList->Append(ToWx(ColumnId_FormatName(column, name)));
    }
}

// Removes the chosen entries from the vector before the list is refilled. The refill leaves
// nothing selected, so the three buttons that work on a selection are turned off.
void CAdjustColumnsDialog::OnRemove() {
    RemoveTableEntries(columns, SelectedColumns());
    ShowColumns();
    EnableChild(this, kRemoveButton, false);
    EnableChild(this, kUpButton, false);
    EnableChild(this, kDownButton, false);
}

// Selects the entries first to last, both included. In a list with multiple selection each
// SetSelection call adds to what is selected, so wxNOT_FOUND is set first to clear the rest.
void CAdjustColumnsDialog::SelectColumns(int first, int last) {
    if (m_columnsList == nullptr)
        return;
    m_columnsList->SetSelection(wxNOT_FOUND);
    for (int i = first; i <= last; ++i)
        m_columnsList->SetSelection(i);
}

// Moves the selected block one place up in columns. MoveTableBlockUp returns where the block
// ended, and selecting that range after the refill lets the user press the button again to move
// the same columns further.
void CAdjustColumnsDialog::OnUp() {
    const std::vector<long> chosen = SelectedColumns();
    if (!AreConsecutive(chosen))
        return;
    const STableBlock moved = MoveTableBlockUp(
        columns, {static_cast<int>(chosen.front()), static_cast<int>(chosen.back())});
    ShowColumns();
    SelectColumns(moved.first, moved.last);
}

// The counterpart of OnUp: the block's new place comes from MoveTableBlockDown and is selected
// again after the refill.
void CAdjustColumnsDialog::OnDown() {
    const std::vector<long> chosen = SelectedColumns();
    if (!AreConsecutive(chosen))
        return;
    const STableBlock moved = MoveTableBlockDown(
        columns, {static_cast<int>(chosen.front()), static_cast<int>(chosen.back())});
    ShowColumns();
    SelectColumns(moved.first, moved.last);
}

// Reads the order once more, as the field may have changed since the last add, and closes the
// dialog only if it is valid.
bool CAdjustColumnsDialog::Confirm() {
    if (!ReadOrder())
        return false;
    // EndModal may be called only while the dialog runs modally. Otherwise, when Confirm is called
    // directly on a dialog that is not, just the return code is set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}
