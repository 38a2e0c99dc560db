// The controls the two add-function dialogs share: their scanning-plan trees and step list as
// template entries, the function list with its menu rows, the side list, the order field with
// its spin and the row of order controls that per-order quantities show.
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/graphs/plot_dialog_rules.h"

#include <vector>

class wxChoice;
class wxWindow;

// The ids the two templates share.
enum EPlotDialogControl {
    kPlotFunctionList = 1197,
    kPlotOrderLabel = 1199,
    kPlotOrder = 1198,
    kPlotOrderSpin = 1321,
    kPlotSideList = 1324,
    kPlotClosingText = 1320,
    kPlotTree = 1322,
};

// A scanning-plan tree (CLvxScanningParameters with a border, lines and buttons) and a step list
// (a single-selection report list) at rectangles in dialog units; the factory makes them, and
// the editor's controls (the spin).
SDialogControl DlgPlanTree(int id, int x, int y, int width, int height);
SDialogControl DlgStepList(int id, int x, int y, int width, int height);
FCustomControlFactory PlotDialogControlFactory();

// The order's spin sits inside the right end of the order field's rectangle, the field giving
// way to it, as an up-down control aligned right of its buddy does; it sets the field's integer.
void AttachOrderControls(wxWindow* dialog);
// The function list with the rows (the first selected), the side list with "refl." selected,
// the order shown in its field and its spin within -10000..10000.
void FillFunctionControls(wxWindow* dialog, const std::vector<int>& rows, int order);

// The menu rows' names with their rows as item data, the first selected (none when empty).
void FillFunctionList(wxChoice* list, const std::vector<int>& rows);
// The row of the selected entry; -1 without one.
int SelectedFunctionRow(const wxChoice* list);
// "refl." and "trans." (kOrderSides), "refl." selected.
void FillSideList(wxChoice* list);
bool IsReflectedSideSelected(const wxChoice* list);
// The function chosen: the function list's row, the side, and the order field read as the
// dialogs read it (the refusal of a text that is no integer, or one beyond -10000..10000, shown
// with the field focused). False after a refusal.
bool ReadFunctionChoice(wxWindow* dialog, SPlotFunctionChoice& choice);
// Shows or hides "( for order", the order field, its spin, the side list and ")".
void ShowOrderControls(wxWindow* dialog, bool show);
