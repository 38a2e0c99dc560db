/*
 * Supplies the controls that the two add-function dialogs have in common and carries the user's
 * choice from them to the plotting rules. Template entries hold only a class name and a rectangle;
 * the factory later turns the name into a window. The fill functions load the lists and the order
 * field, and ReadFunctionChoice collects row, order and side into one SPlotFunctionChoice.
 * Controls are looked up by id in the dialog each time, so no state is kept here.
 */
#include "gui/graphs/plot_dialog_controls.h"

#include "gui/core/plottable_function.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/int_field.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/shell/lvx_up_down.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>

namespace {

// The factory compares a template entry's class name with these constants, so an entry and its
// branch there must use the same one.
constexpr const char* kPlanTreeClass = "LvxScanningParameters";
constexpr const char* kStepListClass = "LvxStepList";

SDialogControl Custom(const char* className, int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.className = className;
    return At(c, x, y, width, height);
}

} // namespace

SDialogControl DlgPlanTree(int id, int x, int y, int width, int height) {
    return Custom(kPlanTreeClass, id, x, y, width, height);
}

SDialogControl DlgStepList(int id, int x, int y, int width, int height) {
    return Custom(kStepListClass, id, x, y, width, height);
}

FCustomControlFactory PlotDialogControlFactory() {
    const FCustomControlFactory own = [](wxWindow* parent, const SDialogControl& c,
                                         const wxPoint& pos, const wxSize& size) -> wxWindow* {
        if (c.className == kPlanTreeClass)
            return new CLvxScanningParameters(
                parent, c.id, pos, size, CLvxScanningParameters::kDefaultStyle | wxBORDER_SUNKEN);
        if (c.className == kStepListClass)
            return new wxListCtrl(parent, c.id, pos, size,
                                  wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
        // Null marks a class not handled here, which leaves it to the editor's factory in the
        // chain.
        return nullptr;
    };
    return ChainControlFactories({own, EditorControlFactory()});
}

void AttachOrderControls(wxWindow* dialog) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kPlotOrder));
    auto* spin = dynamic_cast<CLvxUpDown*>(dialog->FindWindow(kPlotOrderSpin));
    if (edit == nullptr || spin == nullptr)
        return;
    const wxRect field = edit->GetRect();
    // The spin gets at most half the field: with a field 40 wide, a spin of 16 leaves 24 for the
    // text, while one of 30 is cut to 20.
    const int width = std::min(spin->GetSize().GetWidth(), field.width / 2);
    edit->SetSize(field.x, field.y, field.width - width, field.height);
    spin->SetSize(field.x + field.width - width, field.y, width, field.height);
    AttachSpinBuddy(spin, edit);
}

void FillFunctionControls(wxWindow* dialog, const std::vector<int>& rows, int order) {
    SetSpinBuddy(dynamic_cast<CLvxUpDown*>(dialog->FindWindow(kPlotOrderSpin)), -kPlotOrderLimit,
                 kPlotOrderLimit, order);
    ShowIntField(dialog, kPlotOrder, order);
    FillFunctionList(dynamic_cast<wxChoice*>(dialog->FindWindow(kPlotFunctionList)), rows);
    FillSideList(dynamic_cast<wxChoice*>(dialog->FindWindow(kPlotSideList)));
}

void FillFunctionList(wxChoice* list, const std::vector<int>& rows) {
    if (list == nullptr)
        return;
    list->Clear();
    // The list holds only the allowed rows, so a position is not a row number: with rows 3 and 7,
    // position 1 carries 7. Row 0 is stored as a null pointer and reads back as 0.
    for (int row : rows)
        list->Append(wxString::FromUTF8(kPlotMenuItems[row].name),
                     reinterpret_cast<void*>(static_cast<intptr_t>(row)));
    if (!rows.empty())
        list->SetSelection(0);
}

int SelectedFunctionRow(const wxChoice* list) {
    if (list == nullptr)
        return -1;
    const int at = list->GetSelection();
    if (at == wxNOT_FOUND)
        return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(list->GetClientData(at)));
}

void FillSideList(wxChoice* list) {
    if (list == nullptr)
        return;
    list->Clear();
    for (const SOrderSide& side : kOrderSides)
        list->Append(wxString::FromUTF8(side.name));
    list->SetSelection(0);
}

// A missing list, no selection or a position outside the two sides counts as reflected.
bool IsReflectedSideSelected(const wxChoice* list) {
    const int at = list ? list->GetSelection() : wxNOT_FOUND;
    return at < 0 || at >= 2 || kOrderSides[at].reflected;
}

// The order is checked first, so a refusal leaves the choice untouched. True does not promise a
// function: the row is -1 when none is selected, which the rules' Accept refuses.
bool ReadFunctionChoice(wxWindow* dialog, SPlotFunctionChoice& choice) {
    int order = 0;
    if (!ReadIntField(dialog, kPlotOrder, order) ||
        !CheckIntFieldRange(dialog, kPlotOrder, order, -kPlotOrderLimit, kPlotOrderLimit))
        return false;
    choice.row =
        SelectedFunctionRow(dynamic_cast<wxChoice*>(dialog->FindWindow(kPlotFunctionList)));
    choice.order = order;
    choice.reflected =
        IsReflectedSideSelected(dynamic_cast<wxChoice*>(dialog->FindWindow(kPlotSideList)));
    return true;
}

void ShowOrderControls(wxWindow* dialog, bool show) {
    for (int id : {kPlotOrderLabel, kPlotOrder, kPlotOrderSpin, kPlotSideList, kPlotClosingText})
        if (wxWindow* w = dialog->FindWindow(id))
            w->Show(show);
}
