// What the graph view (lvx_graph_form_view.h) does with a graph, kept apart from its widgets so
// that it runs without a display: the two lists that pick one function and the key table
// (CGraphViewLists, which is also the graph window's host when there are no widgets), the range
// text of the current function, the efficiencies of order -1 against a scanned parameter and
// the curves of the chart export.
//
// The lists: the Y list holds one entry per function name in the order the names first appear
// in the graph's iteration order; the X list holds the scan captions of the functions that bear
// the selected name in byte order (the order in which the key table keeps each row, so that a
// position in the X list is the same position in the row).
#pragma once

#include "gui/core/function.h"
#include "gui/core/function_color.h"
#include "gui/graphs/functions_wnd_host.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CExcelFile;
class CFunctionSet;
class CScanParams;
struct SGraphDisplayOptions;
struct SBoundsBox;

// The view's controls that follow the graph: colour, remove, export.
inline constexpr int kGraphViewColorButton = 1203;
inline constexpr int kGraphViewRemoveButton = 1204;
inline constexpr int kGraphViewExportButton = 1205;
inline constexpr int kGraphViewReflButton = 32798;
inline constexpr int kGraphViewTransButton = 32799;
// The colour of the colour button of a graph without functions.
inline constexpr uint32_t kGraphViewNoFunctionColor = 0xBEBEBE;

class CGraphViewLists : public IFunctionsWndHost {
public:
    // ---- IFunctionsWndHost
    CFunctionColor& GetKeyTable() override { return m_keys; }
    int GetYSelection() const override { return m_ySelection; }
    int FindYEntry(const std::string& name) const override;
    int AppendYEntry(const std::string& name) override;
    void SelectYEntry(int index) override;
    int GetXSelection() const override { return m_xSelection; }
    void ClearXList() override;
    int AddXEntry(const std::string& caption) override;
    void SelectXEntry(int index) override;
    void UpdateRangeText() override {}
    void RedrawColorButton() override {}
    bool IsControlEnabled(int id) const override;
    void EnableControl(int id, bool enable) override;
    int GetControlCheck(int id) const override;
    void SetControlCheck(int id, int check) override;

    // Removes Y entry `index` (the selection moves to none when it was selected).
    virtual void DeleteYEntry(int index);
    // Both lists and the key table emptied.
    virtual void ClearAll();

    const std::vector<std::string>& YList() const { return m_yList; }
    const std::vector<std::string>& XList() const { return m_xList; }
    const CFunctionColor& KeyTable() const { return m_keys; }
    // The key at [Y selection][X selection]; 0 for none.
    FunctionKey GetSelectedKey() const;

    // ---- what the view does with them
    // Refills the lists and the key table from the graph (null: emptied): the last name
    // selected, its functions' captions listed, the last caption selected and its function
    // made the current key. The colour, remove and export controls follow whether the graph
    // has functions. False without functions.
    bool Fill(const CFunctionSet* graph);
    // The Y entry `index` selected: its functions' captions listed (none without a graph), the
    // first selected and made current (without a graph the current key stays).
    void SelectY(const CFunctionSet* graph, int index);
    // The X entry `index` selected and its key made current.
    void SelectX(int index);
    // The current function taken out of the graph and of the lists; the first name selected
    // with its functions. False without a graph or a current function.
    bool RemoveCurrent(CFunctionSet* graph);
    // The keys of the functions listed for the selected name, in X-list order.
    std::vector<FunctionKey> KeysOfSelectedName() const;

private:
    std::vector<std::string> m_yList;
    std::vector<std::string> m_xList;
    int m_ySelection = -1;
    int m_xSelection = -1;
    CFunctionColor m_keys;
    std::map<int, bool> m_enabled;
    std::map<int, int> m_checks;
};

// The text of the range field: empty without a graph or functions; "No scanning" for a plan
// that scans nothing; else `caption` (the X entry's text) and the range of the function `key`:
// " - " value unit for a function over the orders of one step, " - from " start " to " end
// " by " step for one along the parameter.
std::string GraphRangeText(const CFunctionSet* graph, CScanParams* plan, FunctionKey key,
                           const std::string& caption);

// ---- efficiencies of order -1
// Quantities added for reflected (23, 29, 30) or transmitted (15, 21, 22) light: total, TE, TM.
struct SOrderMinusOneQuantities {
    int total, te, tm;
};
SOrderMinusOneQuantities OrderMinusOneQuantities(bool reflected);

// A scanned parameter the efficiencies may be plotted against: family 1 real, 2 integer, 3
// layer or border, and the kind index.
struct SOrderMinusOneCandidate {
    int family = 0;
    int kind = 0;
    bool operator==(const SOrderMinusOneCandidate&) const = default;
};

// Whether one of the three efficiencies of order -1 has a valid point along a range 0 .. n - 1
// of the kind (family 1, 2 or 3; item and scanning for family 3).
bool HasOrderMinusOnePlot(CScanParams* plan, bool reflected, int family, int kind, int n, int item,
                          int scanning);
// The parameters of the plan whose unit group is the graph's X axis type `xType` and along
// which an efficiency of order -1 has points, real kinds first, then integer, then layer and
// border kinds, each by kind index.
std::vector<SOrderMinusOneCandidate> FindOrderMinusOneCandidates(CScanParams* plan, bool reflected,
                                                                 int xType);
// Whether the "E(-1)" button of that light is enabled.
bool CanAddOrderMinusOne(CScanParams* plan, bool reflected, int xType);

// Adds a function of quantity q along a range (AddFunctionDirect's arguments); false only
// after a duplicate was reported.
using FAddDirect = std::function<bool(int q, int family, int kind, int range, int item, bool warn)>;
// The three efficiencies of each 1D range of the chosen parameter, added through `add` with
// the warn flags that keep "already on the graph" to one message. True when something was
// tried (the graph is then marked modified).
bool AddOrderMinusOne(CScanParams* plan, bool reflected, const SOrderMinusOneCandidate& chosen,
                      const FAddDirect& add);

// ---- the chart export
struct SGraphChartCurve {
    int id = 0;
    std::string name;
    std::string caption;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<uint8_t> valid;
    uint32_t color = 0;
};
// The curves of the graph sorted by quantity id, equal ids in iteration order.
std::vector<SGraphChartCurve> GraphChartCurves(const CFunctionSet& graph);
// The chart of the curves: its curves queued and saved with the graph's captions, the display
// switches and the box (X min, Y max, X max, Y min). What SaveCharts answered.
bool WriteGraphChart(CExcelFile& xls, const CFunctionSet& graph,
                     const SGraphDisplayOptions& options, const SBoundsBox& box);
