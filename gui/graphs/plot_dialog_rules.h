// What the two add-function dialogs decide, without the toolkit: which rows of the graph
// function menu a graph is offered, which steps a range of the scanning plan lists, when OK may
// be pressed, and with which arguments OK calls the plot builders. The dialogs
// (lvx_plot_dialog.h, lvx_plot_dialog_3d_graph_2d_scan.h) hold one of these over the models of
// their scanning-plan trees and only move the toolkit's controls.
//
// Everything is read from the packed item ids of the tree nodes (gui/core/item_ids.h): a range
// node (type 5, index the range slot) hangs under a global parameter (type 1, subtype 1 for an
// integer kind, index the kind) or under a layer group or border (type 4, index its number) of a
// layer or border parameter (types 2 and 3, index the kind); a parameter hangs under
// "1d scannings" (type 9) or under "2d scanning n" (type 8, index 50 + n); the lone
// "No scanning" item of a plan without scanning is a range node at the top level.
//
//   CPlotDialogRules rules;
//   rules.InitForGraph(graph.GetXType(), graph.GetYType(), result->GetPolarizationType(), plan);
//   for (int row : rules.AllowedRows()) ...            // the function list
//   CPlotBuilder builder(plot, plan);
//   if (rules.Accept(tree, choice, selectedStep, builder)) EndModal(wxID_OK);
#pragma once

#include "gui/editor/scan_plan_tree.h"

#include <string>
#include <vector>

class CPlot;
class CScanParams;

// The builders as the dialogs call them (arguments as CPlot's, gui/core/plot.h, without the
// plan). Tests record the calls; the dialogs build into their plot.
class IPlotBuilder {
public:
    virtual ~IPlotBuilder() = default;
    virtual void BuildForRealScan(int id, int kind, int range, int otherRange, int otherItem,
                                  int otherNode, int orderOrStep, int variant, int scanning,
                                  int fixedStep) = 0;
    virtual void BuildForIntScan(int id, int kind, int range, int otherRange, int otherItem,
                                 int otherNode, int orderOrStep, int variant, int scanning,
                                 int fixedStep) = 0;
    virtual void BuildForItemScan(int id, int kind, int item, int range, int otherRange,
                                  int otherItem, int otherNode, int orderOrStep, int variant,
                                  int scanning, int fixedStep) = 0;
};

// The builders of a plot over a plan.
class CPlotBuilder final : public IPlotBuilder {
public:
    CPlotBuilder(CPlot& plot, CScanParams* plan) : m_plot(plot), m_plan(plan) {}
    void BuildForRealScan(int id, int kind, int range, int otherRange, int otherItem, int otherNode,
                          int orderOrStep, int variant, int scanning, int fixedStep) override;
    void BuildForIntScan(int id, int kind, int range, int otherRange, int otherItem, int otherNode,
                         int orderOrStep, int variant, int scanning, int fixedStep) override;
    void BuildForItemScan(int id, int kind, int item, int range, int otherRange, int otherItem,
                          int otherNode, int orderOrStep, int variant, int scanning,
                          int fixedStep) override;

private:
    CPlot& m_plot;
    CScanParams* m_plan;
};

// The refusal of OK, an information box captioned "Lumavex".
inline constexpr char kPlotRefusal[] = "Can't create plot. Please specify correct parameters";
// The bounds of the order field.
inline constexpr int kPlotOrderLimit = 10000;

// How the dialogs build their trees (the three flags of CScanPlanTree::BuildSubtree): the 2D
// dialog shows every scanning, the layer groups of the one-dimensional one included, since
// their ranges are plotted against like any other; the 3D dialog the 2D scannings only.
struct SPlotTreeBuild {
    bool with1D;
    bool highlightOnly;
    bool with1DLayerGroups;
};
inline constexpr SPlotTreeBuild kPlotTreeBuild{true, true, true};
inline constexpr SPlotTreeBuild kPlotTree3DBuild{false, true, false};

// The function the person picked: a row of kPlotMenuItems (-1: none, the list being empty),
// the order typed and the side ("refl." or "trans.").
struct SPlotFunctionChoice {
    int row = -1;
    int order = 0;
    bool reflected = true;
};

// Whether functions against a scanned parameter (variant 0) may be offered on an X axis of this
// type: always, except on a "Discrete" (4) or "Difraction angle" (5) axis, where an integer
// kind must have a computed step with results (a plan marked "No scanning", or none, has none).
bool HasIntegerScanResults(CScanParams* plan, int xType);
// Whether menu row `row` fits: its quantity's value kind is the graph's Y type, its
// polarization mask holds the bit; variant 1 needs X type 4, variant 2 X type 5, variant 0 an X
// type other than 5 and `hasScanResults`. False for a row outside the menu.
bool IsPlotFunctionAllowed(int row, int xType, int yType, int polarizationBit, bool hasScanResults);
// The allowed rows in menu order.
std::vector<int> AllowedPlotRows(int xType, int yType, int polarizationBit, bool hasScanResults);
// Whether the order controls are shown for the row: variant 0 with a quantity of the reflected
// orders (23 to 30), whose side the person picks. False for no row.
bool ShowsOrderControls(int row);
// The quantity a choice builds: for variant 0 that of the chosen side, otherwise the row's.
int ChosenQuantity(const SPlotFunctionChoice& choice);

// The number n of the "2d scanning n" above a node (0 in the one-dimensional scanning, above
// every root and for none): the root's index minus 50, the number the tree was built with.
int PlotScanningOf(const CScanPlanTree& tree, ScanNode node);

// The add-function dialog of a 2D graph.
class CPlotDialogRules {
public:
    // The graph's axis types, the mask bit of the type of polarization
    // (OutputQuantity_PolarizationBit), whether variant-0 rows may be offered, and the plan.
    void InitForGraph(int xType, int yType, int polarizationType, CScanParams* plan);
    bool IsFunctionAllowed(int row) const;
    // The allowed rows in menu order.
    std::vector<int> AllowedRows() const;
    int GetPolarizationBit() const { return m_polarizationBit; }
    bool HasScanResults() const { return m_hasScanResults; }

    // The rows of the step list for a newly selected node: one per step of a range node, "%i"
    // for an integer kind (the start, then the step added once per row), else "%.10lf %s" of
    // start + i step and the unit's name (none for a dimensionless kind, the row ending in a
    // blank); empty for any other node and for a layer/border kind of integer values.
    std::vector<std::string> StepRows(const CScanPlanTree& tree, ScanNode node) const;
    // A row of the step list became selected: it is the step, the one before the previous step.
    void StepSelected(int row);
    int GetPreviousStep() const { return m_previousStep; }
    int GetCurrentStep() const { return m_currentStep; }

    // Whether OK may be pressed: a function is chosen and a range node is selected; for a range
    // a variant-0 function or a step chosen (`selectedStep` the list's first selected row, -1
    // none), for "No scanning" a function of the orders of one step.
    bool IsReady(const CScanPlanTree& tree, int row, int selectedStep) const;
    // OK, after the order was read: the builder called as the selected node says, true (the
    // dialog closes); or the refusal shown, false (it stays).
    bool Accept(const CScanPlanTree& tree, const SPlotFunctionChoice& choice, int selectedStep,
                IPlotBuilder& builder) const;

private:
    int m_xType = 0;
    int m_yType = 0;
    int m_polarizationBit = 0;
    bool m_hasScanResults = false;
    int m_previousStep = 0;
    int m_currentStep = 0;
};

// The function dialog of a 3D graph over a 2D scanning: two trees, a range picked in each.
class CPlotDialog3DRules {
public:
    void InitForGraph(int xType, int yType, int zType, int polarizationType, CScanParams* plan);
    bool IsFunctionAllowed(int row) const;
    std::vector<int> AllowedRows() const;
    int GetPolarizationBit() const { return m_polarizationBit; }
    bool HasIntegerResults() const { return m_integerResults; }

    // Where the right tree starts: the first leaf under the second top-level item (the first 2D
    // scanning after "1d scannings"), else under the first one, else nowhere; expanded to and
    // selected silently.
    static void SelectRightTreeStart(CScanPlanTree& tree);

    // A function is chosen and both selections are range nodes; for "No scanning" a function
    // of the orders of one step; otherwise two different parameters of one scanning.
    bool CanPlot(const CScanPlanTree& left, const CScanPlanTree& right, int row) const;
    // OK, after the order was read: the grid built with the first parameter's builder (true),
    // or the refusal shown (false).
    bool Accept(const CScanPlanTree& left, const CScanPlanTree& right,
                const SPlotFunctionChoice& choice, IPlotBuilder& builder) const;

private:
    int m_xType = 0;
    int m_yType = 0;
    int m_zType = 0;
    int m_polarizationBit = 0;
    bool m_integerResults = false;
    CScanParams* m_plan = nullptr;
};
