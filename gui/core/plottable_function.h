// The vocabulary of the graphs: the 45 plottable quantities, the 53-row menu of graph
// functions that the add-function dialogs offer, the two order sides, the reading of one
// quantity from the stored results of one scan step, the balance warning of a step, and the
// legend names of functions and scan steps.
//
// Quantity ids: 0..14 one value per computation; 15..22 one value per transmitted order and
// 23..30 per reflected order (against a scanned parameter or the order number); 31..37 and
// 38..44 the same orders against their diffraction angle ("vs. theta").
#pragma once

#include <string>

class CPlot;
class CStepOutParams;

constexpr int kPlottableFunctionCount = 45;
constexpr int kPlotMenuItemCount = 53;

// Quantity families.
enum PlottableFamily : int {
    PLOTTABLE_GLOBAL = 0,   // one value per computation
    PLOTTABLE_ORDER = 1,    // one value per diffraction order
    PLOTTABLE_VS_THETA = 2, // per order, plotted against the order's diffraction angle
};

struct SPlottableFunction {
    int id;
    int valueKind;   // axis type of the value: 3 a number, 1 an angle
    int defaultUnit; // axis unit of the value: 0 none, 10 degrees
    int reserved1;
    const char* name;
    int family;
    int reserved2;
};
extern const SPlottableFunction kPlottableFunctions[kPlottableFunctionCount];

// Menu variants: the quantity against a scanned parameter, the orders of one step against
// the order number, the same against the orders' diffraction angles.
enum PlotVariant : int { PLOT_VS_PARAMETER = 0, PLOT_VS_ORDER = 1, PLOT_VS_ANGLE = 2 };

struct SPlotMenuItem {
    const char* name;
    int id;
    int variant;
    // The computations the row is offered for: OutputQuantity_PolarizationBit of the
    // project's type of polarization (1 non-polarized, 2 general, 4 TE, 8 TM).
    int polarizationMask;
    int reserved;
};
extern const SPlotMenuItem kPlotMenuItems[kPlotMenuItemCount];

struct SOrderSide {
    const char* name;
    bool reflected;
};
// "refl." (preselected) and "trans.".
extern const SOrderSide kOrderSides[2];

// Whether a menu row is offered for a project of that type of polarization (0 TE, 1 TM,
// 2 non-polarized, 3 general): its mask holds OutputQuantity_PolarizationBit of the type.
bool IsPlotMenuItemOffered(const SPlotMenuItem& item, int polarizationType);
// The quantity of a variant-0 menu row when the user picks the "trans." side: the reflected
// order quantities 23..30 become 15..22; every other id stays.
int GetOrderSideId(int id, bool reflected);

// The row of an id: its value kind and default unit; false, nothing stored, for an id that
// is not one of the 45.
bool FindPlottableFunction(int id, int* valueKind, int* defaultUnit);
// The row of an id, null when none.
const SPlottableFunction* GetPlottableFunction(int id);

// The value of quantity `id` in the results of one scan step. `unit` (an axis unit) matters
// for angles only: 10 degrees, 11 radians, 12 grads (any other leaves degrees and gives
// false); `order` matters for order quantities only. `plot` is not used.
//   - a step that failed, or an id above 44: 0 and false;
//   - an order outside the orders the step holds, or the phase or amplitude of a transmitted
//     order of a computation that stored both polarizations: false, the value untouched;
//   - a parameter-model error reading the results: 0 and false; a memory-manager error is
//     shown with the memory-error box first.
bool GetPlottableValue(CPlot* plot, CStepOutParams* step, unsigned id, double* value, int unit,
                       int order);

// Whether a computed step carries a balance warning: its energy balance B lies within
// [0.1, 9.99] and not all of B in [0.9, 1.1], absorption >= 0 and the balance of the
// computed polarization (TE for type 0, else TM) in [0.9, 1.1] hold. False for a step that
// failed or has no far-field results. Bounds inclusive, values in their display units.
bool HasBalanceWarning(const CStepOutParams& step);

// The legend name of a function: the quantity's name, as a plural ("...s") or as it is for
// the orders of one step against an order axis (variant 1 on a Real/Discrete or
// Real/Difraction-angle or Angle/Discrete graph), else "<name> #<order or step>"; "Unnamed"
// for an unknown id.
std::string GetFunctionName(int id, int variant, int orderOrStep, int xAxisType, int yAxisType);

// The text naming the scan parameter, range and steps behind a function, from the open
// result's plan: "No scanning" without an open result or scanning. With nameOnly the
// parameter's short name and "@" (the axis drawing then leaves out the unit). Otherwise
// [prefix " Step #" fixedStep when fixedStep != -1] shortName " - Range #" <display number>
// [", Step #" step + 1 when withStep != 0]. parameterClass as in the function key (0 integer,
// 1 real, 3 layer/border); squareScanIndex selects the scanning of a layer/border range.
std::string GetScanStepCaption(int kind, int parameterClass, int withStep, int range, int step,
                               int fixedStep, int item, bool nameOnly, int squareScanIndex,
                               const std::string& prefix);
