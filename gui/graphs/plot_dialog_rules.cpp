#include "gui/graphs/plot_dialog_rules.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/task_records.h"
#include "gui/core/function_units.h"
#include "gui/core/item_ids.h"
#include "gui/core/plot.h"
#include "gui/core/plottable_function.h"
#include "gui/core/scan_params_error.h"
#include "gui/editor/scan_tree_items.h"
#include "model/output_quantity.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"

namespace {

constexpr const char* kCaption = "Lumavex";
// The X axis types on which a function against a scanned parameter needs integer results.
constexpr int kAxisDiscrete = 4;
constexpr int kAxisDiffractionAngle = 5;
// The quantities of the reflected orders, which the "trans." side turns into transmitted ones.
constexpr int kFirstReflectedOrderQuantity = 23;
constexpr int kLastReflectedOrderQuantity = 30;

void Refuse() {
    ReportMessage(kPlotRefusal, kCaption, EMessageIcon::Information);
}

const SPlotMenuItem* MenuRow(int row) {
    return row >= 0 && row < kPlotMenuItemCount ? &kPlotMenuItems[row] : nullptr;
}

bool HasParent(const CScanPlanTree& tree, ScanNode node) {
    const ScanNode parent = tree.GetParent(node);
    return parent != kNoScanNode && parent != CScanPlanTree::kTop;
}

// The name of the unit a range's values are shown in; none for a dimensionless parameter.
std::string UnitNameOf(int paramUnit, int valueKind) {
    if (valueKind == kItemSubtypeReal)
        return std::string();
    return GetAxisUnitName(AxisUnitFromParamUnit(paramUnit));
}

// The other parameter of a 2D scanning as the builders take it: the node's packed id, the range
// of its first range node and, for a layer or border parameter, the number of its first item.
struct SOtherParameter {
    int node = 0;
    int range = 0;
    int item = 0;
};

// The parameter standing beside `parameter` under its scanning node: the next sibling, or the
// scanning's first parameter when `parameter` is the last.
SOtherParameter OtherParameterOf(const CScanPlanTree& tree, ScanNode parameter) {
    ScanNode other = tree.GetNextSibling(parameter);
    if (other == kNoScanNode)
        other = tree.GetFirstChild(tree.GetParent(parameter));
    SOtherParameter o;
    if (other == kNoScanNode)
        return o;
    o.node = static_cast<int>(tree.GetItemId(other));
    const ScanNode first = tree.GetFirstChild(other);
    if (tree.TypeOf(other) == kItemTypeGlobal) {
        o.range = tree.IndexOf(first);
    } else {
        o.item = tree.IndexOf(first);
        o.range = tree.IndexOf(tree.GetFirstChild(first));
    }
    return o;
}

// The scanning group (SCAN_GROUP_*) of a parameter node, as the Solver stamps it into the scan
// context of a step's record.
int GroupOfParameter(const CScanPlanTree& tree, ScanNode parameter) {
    const SScanKindOf of = ScanKindOf(tree.GetItemId(parameter));
    if (of.IsInteger())
        return SCAN_GROUP_INT;
    if (of.IsReal())
        return SCAN_GROUP_REAL;
    return SCAN_GROUP_LB;
}

// A range picked in one tree of the 3D dialog: the range, its parameter node with its kind and
// scanning group, and the layer group or border number (0 for a global parameter).
struct SPickedRange {
    int range = 0;
    ScanNode parameter = kNoScanNode;
    uint32_t parameterId = 0;
    int kind = 0;
    int item = 0;
    int group = 0;
};

// The parameter node of a range node: its parent for a global parameter, else the parent's
// parent (the range hangs under a layer group or border).
ScanNode ParameterOfRange(const CScanPlanTree& tree, ScanNode range) {
    const ScanNode parent = tree.GetParent(range);
    return tree.TypeOf(parent) == kItemTypeGlobal ? parent : tree.GetParent(parent);
}

SPickedRange PickedRangeOf(const CScanPlanTree& tree, ScanNode range) {
    SPickedRange p;
    p.range = tree.IndexOf(range);
    p.parameter = ParameterOfRange(tree, range);
    p.parameterId = tree.GetItemId(p.parameter);
    p.kind = tree.IndexOf(p.parameter);
    if (p.parameter != tree.GetParent(range))
        p.item = tree.IndexOf(tree.GetParent(range));
    p.group = GroupOfParameter(tree, p.parameter);
    return p;
}

} // namespace

// ---- the builders

void CPlotBuilder::BuildForRealScan(int id, int kind, int range, int otherRange, int otherItem,
                                    int otherNode, int orderOrStep, int variant, int scanning,
                                    int fixedStep) {
    m_plot.BuildForRealScan(m_plan, id, kind, range, otherRange, otherItem, otherNode, orderOrStep,
                            variant, scanning, fixedStep);
}

void CPlotBuilder::BuildForIntScan(int id, int kind, int range, int otherRange, int otherItem,
                                   int otherNode, int orderOrStep, int variant, int scanning,
                                   int fixedStep) {
    m_plot.BuildForIntScan(m_plan, id, kind, range, otherRange, otherItem, otherNode, orderOrStep,
                           variant, scanning, fixedStep);
}

void CPlotBuilder::BuildForItemScan(int id, int kind, int item, int range, int otherRange,
                                    int otherItem, int otherNode, int orderOrStep, int variant,
                                    int scanning, int fixedStep) {
    m_plot.BuildForItemScan(m_plan, id, kind, item, range, otherRange, otherItem, otherNode,
                            orderOrStep, variant, scanning, fixedStep);
}

// ---- shared rules

bool HasIntegerScanResults(CScanParams* plan, int xType) {
    if (xType != kAxisDiscrete && xType != kAxisDiffractionAngle)
        return true;
    if (plan == nullptr || Scan_GetNoScanning(plan))
        return false;
    for (int p = 0; p < kScanParamItemsUsed; ++p) {
        const SScanParamItem& row = kScanParamItems[p];
        if (row.type != kItemTypeGlobal || row.subtype != kItemSubtypeInteger)
            continue;
        int ranges = 0;
        const bool counted = ScanInt_GetRangeCount(plan, row.index, &ranges);
        ReportScanParamsError(plan, counted);
        if (!counted)
            continue;
        for (int r = 0; r < ranges; ++r) {
            int steps = 0;
            const bool ok = ScanInt_GetRangeStepCount(plan, row.index, r, &steps, nullptr);
            ReportScanParamsError(plan, ok);
            if (!ok)
                continue;
            for (int s = 0; s < steps; ++s) {
                // A lookup that finds no record is no failure to report: the step was not
                // computed.
                const CStepOutParams* record = ScanInt_FindStepOut(plan, row.index, r, s);
                if (record != nullptr && record->status.ok)
                    return true;
            }
        }
    }
    return false;
}

bool IsPlotFunctionAllowed(int row, int xType, int yType, int polarizationBit,
                           bool hasScanResults) {
    const SPlotMenuItem* item = MenuRow(row);
    if (item == nullptr)
        return false;
    int valueKind = -1, unit = 0;
    if (!FindPlottableFunction(item->id, &valueKind, &unit) || valueKind != yType)
        return false;
    if ((item->polarizationMask & polarizationBit) == 0)
        return false;
    switch (item->variant) {
    case PLOT_VS_ORDER:
        return xType == kAxisDiscrete;
    case PLOT_VS_ANGLE:
        return xType == kAxisDiffractionAngle;
    default:
        return xType != kAxisDiffractionAngle && hasScanResults;
    }
}

std::vector<int> AllowedPlotRows(int xType, int yType, int polarizationBit, bool hasScanResults) {
    std::vector<int> rows;
    for (int row = 0; row < kPlotMenuItemCount; ++row)
        if (IsPlotFunctionAllowed(row, xType, yType, polarizationBit, hasScanResults))
            rows.push_back(row);
    return rows;
}

bool ShowsOrderControls(int row) {
    const SPlotMenuItem* item = MenuRow(row);
    return item != nullptr && item->variant == PLOT_VS_PARAMETER &&
           item->id >= kFirstReflectedOrderQuantity && item->id <= kLastReflectedOrderQuantity;
}

int ChosenQuantity(const SPlotFunctionChoice& choice) {
    const SPlotMenuItem* item = MenuRow(choice.row);
    if (item == nullptr)
        return 0;
    return item->variant == PLOT_VS_PARAMETER ? GetOrderSideId(item->id, choice.reflected)
                                              : item->id;
}

int PlotScanningOf(const CScanPlanTree& tree, ScanNode node) {
    for (ScanNode at = node; at != kNoScanNode && at != CScanPlanTree::kTop;
         at = tree.GetParent(at)) {
        const int type = tree.TypeOf(at);
        if (type == kScanItem1DRoot)
            return 0;
        if (type == kScanItem2DRoot)
            return tree.IndexOf(at) > kScan2DBase ? tree.IndexOf(at) - kScan2DBase : 0;
    }
    return 0;
}

// ---- the 2D graph's dialog

void CPlotDialogRules::InitForGraph(int xType, int yType, int polarizationType, CScanParams* plan) {
    m_xType = xType;
    m_yType = yType;
    m_polarizationBit = OutputQuantity_PolarizationBit(polarizationType);
    m_hasScanResults = HasIntegerScanResults(plan, xType);
}

bool CPlotDialogRules::IsFunctionAllowed(int row) const {
    return IsPlotFunctionAllowed(row, m_xType, m_yType, m_polarizationBit, m_hasScanResults);
}

std::vector<int> CPlotDialogRules::AllowedRows() const {
    return AllowedPlotRows(m_xType, m_yType, m_polarizationBit, m_hasScanResults);
}

std::vector<std::string> CPlotDialogRules::StepRows(const CScanPlanTree& tree,
                                                    ScanNode node) const {
    std::vector<std::string> rows;
    CScanParams* plan = tree.GetPlan();
    if (plan == nullptr || tree.TypeOf(node) != kScanItemRange || !HasParent(tree, node))
        return rows;
    const ScanNode parent = tree.GetParent(node);
    const int range = tree.IndexOf(node);
    const SScanKindOf parentOf = ScanKindOf(tree.GetItemId(parent));
    if (parentOf.type == kItemTypeGlobal) {
        const int kind = parentOf.kind;
        int steps = 0;
        if (parentOf.IsInteger()) {
            int start = 0, step = 0;
            ReportScanParamsError(plan, ScanInt_GetRange(plan, kind, range, &start, nullptr, &step,
                                                         nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr));
            ReportScanParamsError(plan,
                                  ScanInt_GetRangeStepCount(plan, kind, range, &steps, nullptr));
            // The integer values as the Solver steps them: the step added once per row.
            int value = start;
            for (int i = 0; i < steps; ++i, value += step)
                rows.push_back(FormatC("%i", value));
            return rows;
        }
        double start = 0, step = 0;
        int unit = 0;
        ReportScanParamsError(plan,
                              ScanReal_GetRange(plan, kind, range, &start, nullptr, &step, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr));
        ReportScanParamsError(plan, ScanReal_GetRangeStepCount(plan, kind, range, &steps, nullptr));
        ReportScanParamsError(plan, ScanReal_GetUnit(plan, kind, &unit));
        const std::string unitName = UnitNameOf(unit, parentOf.valueKind);
        for (int i = 0; i < steps; ++i)
            rows.push_back(FormatC("%.10lf %s", start + i * step, unitName.c_str()));
        return rows;
    }

    // A range of a layer group or border: the item's number is its parent's index, the kind the
    // parameter's above it.
    const ScanNode parameter = tree.GetParent(parent);
    const SScanKindOf of = ScanKindOf(tree.GetItemId(parameter));
    if (!of.IsLayerOrBorder() || of.valueKind == kItemSubtypeInteger)
        return rows;
    const int item = tree.IndexOf(parent);
    const int scanning = PlotScanningOf(tree, parameter);
    double start = 0, step = 0;
    int steps = 0, unit = 0;
    ReportScanParamsError(plan, ScanLB_GetRange(plan, of.kind, item, range, &start, nullptr, &step,
                                                nullptr, nullptr, nullptr, nullptr,
                                                kScan2DBase + scanning, nullptr, nullptr));
    ReportScanParamsError(
        plan, ScanLB_GetRangeStepCount(plan, of.kind, item, scanning, range, &steps, nullptr));
    ReportScanParamsError(plan, ScanLB_GetUnit(plan, of.kind, item, scanning, &unit));
    const std::string unitName = UnitNameOf(unit, of.valueKind);
    for (int i = 0; i < steps; ++i)
        rows.push_back(FormatC("%.10lf %s", start + i * step, unitName.c_str()));
    return rows;
}

void CPlotDialogRules::StepSelected(int row) {
    m_previousStep = m_currentStep;
    m_currentStep = row;
}

bool CPlotDialogRules::IsReady(const CScanPlanTree& tree, int row, int selectedStep) const {
    const SPlotMenuItem* item = MenuRow(row);
    const ScanNode selected = tree.GetSelection();
    if (item == nullptr || selected == kNoScanNode || tree.TypeOf(selected) != kScanItemRange)
        return false;
    if (HasParent(tree, selected))
        return item->variant == PLOT_VS_PARAMETER || selectedStep >= 0;
    return item->variant != PLOT_VS_PARAMETER;
}

bool CPlotDialogRules::Accept(const CScanPlanTree& tree, const SPlotFunctionChoice& choice,
                              int selectedStep, IPlotBuilder& builder) const {
    if (!IsReady(tree, choice.row, selectedStep)) {
        Refuse();
        return false;
    }
    const SPlotMenuItem& item = kPlotMenuItems[choice.row];
    const int id = ChosenQuantity(choice);
    const int variant = item.variant;
    const int orderOrStep = variant == PLOT_VS_PARAMETER ? choice.order : selectedStep;

    const ScanNode selected = tree.GetSelection();
    if (!HasParent(tree, selected)) {
        // "No scanning": the single computation is step 0 of range 0 of the wavelength.
        builder.BuildForRealScan(id, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0, variant, 0, -1);
        return true;
    }
    const int range = tree.IndexOf(selected);
    const ScanNode parent = tree.GetParent(selected);
    const bool global = tree.TypeOf(parent) == kItemTypeGlobal;
    // The parameter node and the scanning node above it.
    const ScanNode parameter = global ? parent : tree.GetParent(parent);
    const int scanning = PlotScanningOf(tree, parameter);
    SOtherParameter other;
    int fixedStep = -1;
    if (scanning > 0) {
        if (selectedStep < 0) {
            Refuse();
            return false;
        }
        other = OtherParameterOf(tree, parameter);
        // Along the scanned parameter the chosen step holds this one fixed; the orders of one
        // step hold the other parameter at the step chosen before.
        fixedStep = variant == PLOT_VS_PARAMETER ? selectedStep : m_previousStep;
    }
    const int kind = tree.IndexOf(parameter);
    if (!global) {
        builder.BuildForItemScan(id, kind, tree.IndexOf(parent), range, other.range, other.item,
                                 other.node, orderOrStep, variant, scanning, fixedStep);
    } else if (ScanKindOf(tree.GetItemId(parameter)).IsInteger()) {
        builder.BuildForIntScan(id, kind, range, other.range, other.item, other.node, orderOrStep,
                                variant, scanning, fixedStep);
    } else {
        builder.BuildForRealScan(id, kind, range, other.range, other.item, other.node, orderOrStep,
                                 variant, scanning, fixedStep);
    }
    return true;
}

// ---- the 3D graph's dialog

void CPlotDialog3DRules::InitForGraph(int xType, int yType, int zType, int polarizationType,
                                      CScanParams* plan) {
    m_xType = xType;
    m_yType = yType;
    m_zType = zType;
    m_polarizationBit = OutputQuantity_PolarizationBit(polarizationType);
    m_integerResults = HasIntegerScanResults(plan, xType);
    m_plan = plan;
}

bool CPlotDialog3DRules::IsFunctionAllowed(int row) const {
    return IsPlotFunctionAllowed(row, m_xType, m_yType, m_polarizationBit, m_integerResults);
}

std::vector<int> CPlotDialog3DRules::AllowedRows() const {
    return AllowedPlotRows(m_xType, m_yType, m_polarizationBit, m_integerResults);
}

void CPlotDialog3DRules::SelectRightTreeStart(CScanPlanTree& tree) {
    const ScanNode first = tree.GetFirstTopItem();
    ScanNode node = tree.GetNextSibling(first);
    if (node == kNoScanNode)
        node = first;
    if (node == kNoScanNode) {
        tree.SelectSilently(kNoScanNode);
        return;
    }
    while (ScanNode child = tree.GetFirstChild(node)) {
        tree.Expand(node);
        node = child;
    }
    tree.SelectSilently(node);
}

bool CPlotDialog3DRules::CanPlot(const CScanPlanTree& left, const CScanPlanTree& right,
                                 int row) const {
    const SPlotMenuItem* item = MenuRow(row);
    const ScanNode a = left.GetSelection();
    const ScanNode b = right.GetSelection();
    if (item == nullptr || a == kNoScanNode || b == kNoScanNode ||
        left.TypeOf(a) != kScanItemRange || right.TypeOf(b) != kScanItemRange)
        return false;
    if (!HasParent(left, a) || !HasParent(right, b))
        return item->variant != PLOT_VS_PARAMETER;
    const ScanNode pa = ParameterOfRange(left, a);
    const ScanNode pb = ParameterOfRange(right, b);
    if (left.GetLabel(pa) == right.GetLabel(pb))
        return false;
    return PlotScanningOf(left, pa) == PlotScanningOf(right, pb);
}

bool CPlotDialog3DRules::Accept(const CScanPlanTree& left, const CScanPlanTree& right,
                                const SPlotFunctionChoice& choice, IPlotBuilder& builder) const {
    if (!CanPlot(left, right, choice.row)) {
        Refuse();
        return false;
    }
    const int variant = kPlotMenuItems[choice.row].variant;
    const int id = ChosenQuantity(choice);
    const int order = variant == PLOT_VS_PARAMETER ? choice.order : 0;
    const ScanNode a = left.GetSelection();
    if (!HasParent(left, a)) {
        builder.BuildForRealScan(id, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, 0, variant, 0, -1);
        return true;
    }
    const SPickedRange pa = PickedRangeOf(left, a);
    const SPickedRange pb = PickedRangeOf(right, right.GetSelection());
    const int scanning = PlotScanningOf(left, pa.parameter);

    // The Solver runs a 2D scanning with its first parameter outermost and stamps that
    // parameter into the first place of every step's scan context; the grid is built along the
    // first parameter so that it lies as the scanning's other functions do. The place names the
    // parameter by its group and its kind within the group: a real kind and a layer kind of the
    // same index are different parameters.
    CStepOutParams* record = nullptr;
    CScanParams* plan = left.GetPlan() ? left.GetPlan() : m_plan;
    if (plan != nullptr) {
        if (pa.group == SCAN_GROUP_INT) {
            record = ScanInt_FindStepOut(plan, pa.kind, pa.range, 0);
        } else if (pa.group == SCAN_GROUP_REAL) {
            record = ScanReal_FindStepOut(plan, pa.kind, pa.range, 0);
        } else {
            int column = 0;
            const bool ok =
                ScanLB_GetRangeScanIndex(plan, pa.kind, pa.item, scanning, pa.range, &column);
            ReportScanParamsError(plan, ok);
            if (ok)
                record = ScanLB_FindStepOut(plan, pa.kind, pa.item, pa.range, 0, column);
        }
    }
    const bool leftFirst = record != nullptr && record->status.parameter[0] == pa.kind &&
                           record->status.group[0] == pa.group;
    const SPickedRange& first = leftFirst ? pa : pb;
    const SPickedRange& second = leftFirst ? pb : pa;
    const int otherNode = static_cast<int>(second.parameterId);
    switch (first.group) {
    case SCAN_GROUP_INT:
        builder.BuildForIntScan(id, first.kind, first.range, second.range, second.item, otherNode,
                                order, variant, scanning, -1);
        break;
    case SCAN_GROUP_REAL:
        builder.BuildForRealScan(id, first.kind, first.range, second.range, second.item, otherNode,
                                 order, variant, scanning, -1);
        break;
    default:
        builder.BuildForItemScan(id, first.kind, first.item, first.range, second.range, second.item,
                                 otherNode, order, variant, scanning, -1);
        break;
    }
    return true;
}
