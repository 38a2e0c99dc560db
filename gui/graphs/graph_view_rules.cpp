/*
 * Holds the logic behind a graph view without its window: the name and caption lists, the range
 * text, the efficiencies of order -1 and the chart export. The lists mirror a key table, with one
 * table row for each name and one key for each caption, so that two selected indices lead to a
 * function key. Fill has to run first; selecting and removing then keep lists and table in step.
 * The order -1 part first searches the plan for scanned kinds with valid points, then hands the
 * chosen kind's ranges to a callback. The export copies the curves, sorts them and passes them to
 * the Excel writer.
 */
#include "gui/graphs/graph_view_rules.h"

#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/graph_display.h"
#include "gui/core/plot.h"
#include "gui/core/plottable_function.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "reports/excel_file.h"

#include <algorithm>
#include <cstdio>

namespace {

// The kinds of each family are numbered from 0 to one less than these counts; Candidates walks
// exactly these, so a kind beyond them is not found.
constexpr int kRealKinds = 15;
constexpr int kIntKinds = 7;
constexpr int kItemKinds = 16;
// Ranges in columns from 50 on belong to a 2D scanning.
constexpr int kFirstSquareScanIndex = 50;

// With "%lg" a value keeps six significant digits: 0.1 + 0.2 prints as 0.3, and 1234567 as
// 1.23457e+06.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string FormatInt(int value) {
    return std::to_string(value);
}

} // namespace

// ---- the lists

int CGraphViewLists::FindYEntry(const std::string& name) const {
    const auto at = std::find(m_yList.begin(), m_yList.end(), name);
    return at == m_yList.end() ? -1 : static_cast<int>(at - m_yList.begin());
}

// Appending at the end keeps the indices of the earlier names, which are also their row numbers in
// the key table.
int CGraphViewLists::AppendYEntry(const std::string& name) {
    m_yList.push_back(name);
    return static_cast<int>(m_yList.size()) - 1;
}

// An index outside the list clears the selection instead of failing. RemoveCurrent relies on this
// when it selects entry 0 of a list that may have become empty.
void CGraphViewLists::SelectYEntry(int index) {
    m_ySelection = index >= 0 && index < static_cast<int>(m_yList.size()) ? index : -1;
}

void CGraphViewLists::ClearXList() {
    m_xList.clear();
    m_xSelection = -1;
}

int CGraphViewLists::AddXEntry(const std::string& caption) {
    // Byte order, as the key table orders its rows.
    const auto at = std::upper_bound(m_xList.begin(), m_xList.end(), caption);
    // The position is taken before the insertion, which may invalidate the iterator. An equal
    // caption goes after those already there.
    const int position = static_cast<int>(at - m_xList.begin());
    m_xList.insert(at, caption);
    // Keeps the same caption selected: with "a", "c" and selection 1, adding "b" at position 1
    // moves the selection to 2.
    if (m_xSelection >= position)
        ++m_xSelection;
    return position;
}

void CGraphViewLists::SelectXEntry(int index) {
    m_xSelection = index >= 0 && index < static_cast<int>(m_xList.size()) ? index : -1;
}

// A control that was never set counts as enabled, and below as unchecked.
bool CGraphViewLists::IsControlEnabled(int id) const {
    const auto at = m_enabled.find(id);
    return at == m_enabled.end() || at->second;
}

void CGraphViewLists::EnableControl(int id, bool enable) {
    m_enabled[id] = enable;
}

int CGraphViewLists::GetControlCheck(int id) const {
    const auto at = m_checks.find(id);
    return at == m_checks.end() ? 0 : at->second;
}

void CGraphViewLists::SetControlCheck(int id, int check) {
    m_checks[id] = check;
}

// Only the name goes; the caller has to remove the matching key row itself. A selection behind the
// deleted entry moves up by one, and a deleted selection becomes -1.
void CGraphViewLists::DeleteYEntry(int index) {
    if (index < 0 || index >= static_cast<int>(m_yList.size()))
        return;
    m_yList.erase(m_yList.begin() + index);
    if (m_ySelection == index)
        m_ySelection = -1;
    else if (m_ySelection > index)
        --m_ySelection;
}

// The enabled and checked states of the controls are not touched here.
void CGraphViewLists::ClearAll() {
    m_yList.clear();
    m_ySelection = -1;
    ClearXList();
    m_keys.Clear();
    m_keys.currentRow = 0;
}

// The caption's index serves directly as the position in the key row, so both must have the same
// order. The result 0 means that nothing is selected or the row is too short.
FunctionKey CGraphViewLists::GetSelectedKey() const {
    const std::vector<FunctionKey>& row = m_keys.GetRow(m_ySelection);
    if (m_ySelection < 0 || m_xSelection < 0 || m_xSelection >= static_cast<int>(row.size()))
        return 0;
    return row[static_cast<size_t>(m_xSelection)];
}

std::vector<FunctionKey> CGraphViewLists::KeysOfSelectedName() const {
    std::vector<FunctionKey> keys = m_keys.GetRow(m_ySelection);
    // Cuts the copy to the captions on show: five keys with three captions give the first three.
    // The table itself keeps its row.
    if (keys.size() > m_xList.size())
        keys.resize(m_xList.size());
    return keys;
}

bool CGraphViewLists::Fill(const CFunctionSet* graph) {
    ClearAll();
    const bool has = graph != nullptr && !graph->IsEmpty();
    for (int id : {kGraphViewColorButton, kGraphViewRemoveButton, kGraphViewExportButton})
        EnableControl(id, has);
    if (!has)
        return false;
    // The first pass groups the functions by legend name. A new name and its key row are added
    // together, and currentRow must be set before InsertKey, which works on that row.
    for (const auto& [key, fn] : graph->GetEntries()) {
        const std::string name = GetFunctionLegendName(fn, *graph);
        int row = FindYEntry(name);
        if (row < 0) {
            row = AppendYEntry(name);
            m_keys.AddRow();
        }
        m_keys.currentRow = row;
        m_keys.InsertKey(fn.firstKey);
    }
    // The graph is not empty here, so there is at least one name and the selection is a valid
    // index for the next line.
    SelectYEntry(static_cast<int>(m_yList.size()) - 1);
    const std::string& selected = m_yList[static_cast<size_t>(m_ySelection)];
    for (const auto& [key, fn] : graph->GetEntries())
        if (GetFunctionLegendName(fn, *graph) == selected)
            AddXEntry(GetFunctionListCaption(fn));
    SelectXEntry(static_cast<int>(m_xList.size()) - 1);
    m_keys.currentRow = m_ySelection;
    // Looks for the function behind the selected name and caption. Without a match the loop runs
    // out and the key of the last entry becomes the current one.
    FunctionKey current = 0;
    for (const auto& [key, fn] : graph->GetEntries()) {
        current = fn.firstKey;
        if (m_xSelection >= 0 && GetFunctionLegendName(fn, *graph) == selected &&
            GetFunctionListCaption(fn) == m_xList[static_cast<size_t>(m_xSelection)])
            break;
    }
    m_keys.SetCurrentItem(current);
    return true;
}

void CGraphViewLists::SelectY(const CFunctionSet* graph, int index) {
    ClearXList();
    SelectYEntry(index);
    if (graph != nullptr && m_ySelection >= 0) {
        // The name is worked out anew from the row's first function, so the comparison below still
        // holds if legend names have changed since the list was filled. The list's own text serves
        // only when that gives no name.
        const std::vector<FunctionKey>& row = m_keys.GetRow(m_ySelection);
        std::string name;
        if (!row.empty())
            if (const CFunction* first = graph->FindFunction(row.front()))
                name = GetFunctionLegendName(*first, *graph);
        if (name.empty())
            name = m_yList[static_cast<size_t>(m_ySelection)];
        for (const auto& [key, fn] : graph->GetEntries())
            if (GetFunctionLegendName(fn, *graph) == name)
                AddXEntry(GetFunctionListCaption(fn));
        // A newly chosen name starts with its first caption, whereas Fill selects the last one.
        SelectXEntry(0);
    }
    // A cleared selection is -1, but the table's current row does not go below 0.
    m_keys.currentRow = std::max(0, m_ySelection);
    // Without a graph the X list is empty and the current key stays.
    if (const FunctionKey key = GetSelectedKey(); key != 0)
        m_keys.SetCurrentItem(key);
}

// An index outside the list clears the selection and leaves the table's current item as it was.
void CGraphViewLists::SelectX(int index) {
    SelectXEntry(index);
    if (const FunctionKey key = GetSelectedKey(); key != 0)
        m_keys.SetCurrentItem(key);
}

bool CGraphViewLists::RemoveCurrent(CFunctionSet* graph) {
    // The key is read before anything changes, since it depends on both selections. Without a
    // graph or a key nothing is touched.
    const FunctionKey key = GetSelectedKey();
    if (graph == nullptr || key == 0)
        return false;
    graph->RemoveFunctionAndColor(key);
    m_keys.currentRow = m_ySelection;
    // The last caption of a name takes the whole name with it. The key row has to go first,
    // because DeleteYEntry resets m_ySelection to -1.
    if (m_xList.size() <= 1) {
        m_keys.RemoveRow(m_ySelection);
        DeleteYEntry(m_ySelection);
    } else {
        m_keys.RemoveKeyAt(m_xSelection);
    }
    // The view returns to the first name, whichever was removed from, and SelectY rebuilds the
    // captions from the graph.
    SelectYEntry(0);
    m_keys.currentRow = 0;
    ClearXList();
    if (!graph->IsEmpty() && m_ySelection >= 0)
        SelectY(graph, m_ySelection);
    const bool has = !graph->IsEmpty();
    // The buttons are only switched off here; Fill is what switches them on again.
    if (!has)
        for (int id : {kGraphViewColorButton, kGraphViewRemoveButton, kGraphViewExportButton})
            EnableControl(id, false);
    return true;
}

// ---- the range text

std::string GraphRangeText(const CFunctionSet* graph, CScanParams* plan, FunctionKey key,
                           const std::string& caption) {
    if (graph == nullptr || graph->IsEmpty())
        return {};
    // Tested before the key, so a graph with functions shows this text even when no key is
    // selected.
    if (plan != nullptr && Scan_GetNoScanning(plan))
        return "No scanning";
    if (plan == nullptr || key == 0)
        return {};
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    std::string unit;
    std::string start, end, step, at;
    // Zeroed, so that a unit call that writes nothing leaves an empty name.
    char name[20] = {};
    switch (k.parameterClass) {
    case FUNCTION_KEY_CLASS_REAL: {
        double s = 0, e = 0, d = 0;
        int n = 0, l = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        ScanReal_GetUnitName(plan, k.kind, name, sizeof name);
        unit = std::string(" ") + name;
        ScanReal_GetRange(plan, k.kind, k.range, &s, &e, &d, &n, &l, &nOwn, &lOwn, &column,
                          &number);
        start = Format("%lg", s);
        end = Format("%lg", e);
        step = Format("%lg", d);
        // The value of one step: start 10, step 0.5 and step index 3 give 11.5. It is used only
        // for a key with a nonzero variant.
        at = Format("%lg", s + k.orderOrStep * d);
        break;
    }
    case FUNCTION_KEY_CLASS_INT: {
        int s = 0, e = 0, d = 0, n = 0, l = 0, column = 0, number = 0;
        bool nOwn = false, lOwn = false;
        ScanInt_GetRange(plan, k.kind, k.range, &s, &e, &d, &n, &l, &nOwn, &lOwn, &column, &number);
        start = FormatInt(s);
        end = FormatInt(e);
        step = FormatInt(d);
        at = FormatInt(s + k.orderOrStep * d);
        break;
    }
    case FUNCTION_KEY_CLASS_ITEM: {
        double s = 0, e = 0, d = 0;
        int n = 0, l = 0, number = 0;
        bool nOwn = false, lOwn = false, used = false;
        ScanLB_GetUnitName(plan, k.kind, k.item, k.scanning, name, sizeof name);
        unit = std::string(" ") + name;
        // Scanning 2 gives column 52; without a 2D scanning the column follows from the kind, so
        // kind 3 gives 25.
        const int column = k.scanning > 0 ? kFirstSquareScanIndex + k.scanning : 22 + k.kind;
        ScanLB_GetRange(plan, k.kind, k.item, k.range, &s, &e, &d, &n, &l, &nOwn, &lOwn, column,
                        &number, &used);
        start = Format("%lg", s);
        end = Format("%lg", e);
        step = Format("%lg", d);
        at = Format("%lg", s + k.orderOrStep * d);
        break;
    }
    default:
        return caption;
    }
    // A nonzero variant names the single value, as in "caption - 11.5 nm"; otherwise the whole
    // range is written. The unit brings its own leading space, so integer parameters, which have
    // no unit, leave no gap.
    if (k.variant != 0)
        return caption + " - " + at + unit;
    return caption + " - from " + start + unit + " to " + end + unit + " by " + step + unit;
}

// ---- efficiencies of order -1

SOrderMinusOneQuantities OrderMinusOneQuantities(bool reflected) {
    return reflected ? SOrderMinusOneQuantities{23, 29, 30} : SOrderMinusOneQuantities{15, 21, 22};
}

namespace {

// Family 1 is real and anything else integer, so callers must keep family 3 away. The count stays
// 0 if the call sets nothing.
int RangeCount(CScanParams* plan, int family, int kind) {
    int n = 0;
    if (family == 1)
        ScanReal_GetRangeCount(plan, kind, &n);
    else
        ScanInt_GetRangeCount(plan, kind, &n);
    return n;
}

int OneDimensionalRangeCount(CScanParams* plan, int family, int kind) {
    int n = 0;
    if (family == 1)
        ScanReal_CountScanningRanges(plan, kind, 0, &n);
    else
        ScanInt_CountScanningRanges(plan, kind, 0, &n);
    return n;
}

// A column left at -1 is below kFirstSquareScanIndex, so the callers treat it as outside a 2D
// scanning.
int RangeColumn(CScanParams* plan, int family, int kind, int range) {
    int column = -1;
    if (family == 1)
        ScanReal_GetRangeScanIndex(plan, kind, range, &column);
    else
        ScanInt_GetRangeScanIndex(plan, kind, range, &column);
    return column;
}

// A kind without a unit gives -1, which equals no axis type from 0 up.
int KindUnitGroup(CScanParams* plan, int family, int kind) {
    int unit = -1;
    const bool known =
        family == 1 ? ScanReal_GetUnit(plan, kind, &unit) : ScanInt_GetUnit(plan, kind, &unit);
    return known ? Scan_GetUnitGroup(plan, unit) : -1;
}

struct SFirstItem {
    bool found = false;
    int number = -1;
    int scanning = 0;
};

SFirstItem FirstItem(CScanParams* plan, int kind) {
    SFirstItem item;
    item.found = ScanLB_GetFirstItem(plan, kind, &item.number, &item.scanning);
    return item;
}

int ItemRangeCount(CScanParams* plan, int kind, const SFirstItem& item) {
    int n = 0;
    ScanLB_GetRangeCount(plan, kind, item.number, item.scanning, &n);
    return n;
}

int ItemUnitGroup(CScanParams* plan, int kind, const SFirstItem& item) {
    int unit = -1;
    return ScanLB_GetUnit(plan, kind, item.number, item.scanning, &unit)
               ? Scan_GetUnitGroup(plan, unit)
               : -1;
}

// The candidates of both commands and of the buttons' state: `trans1D` counts the ranges of a
// real or integer kind's 1D column (else all its ranges); `itemScanningZero` asks a layer or
// border kind's first item to belong to no 2D scanning.
std::vector<SOrderMinusOneCandidate> Candidates(CScanParams* plan, bool reflected, int xType,
                                                bool count1D, bool itemScanningZero) {
    std::vector<SOrderMinusOneCandidate> found;
    if (plan == nullptr)
        return found;
    for (int family : {1, 2}) {
        const int kinds = family == 1 ? kRealKinds : kIntKinds;
        for (int kind = 0; kind < kinds; ++kind) {
            const int n = count1D ? OneDimensionalRangeCount(plan, family, kind)
                                  : RangeCount(plan, family, kind);
            // The count and the unit are compared first because the last test builds plots. A kind
            // is listed at most once, however many of its ranges qualify.
            if (n > 0 && KindUnitGroup(plan, family, kind) == xType &&
                HasOrderMinusOnePlot(plan, reflected, family, kind, n, 0, 0))
                found.push_back({family, kind});
        }
    }
    for (int kind = 0; kind < kItemKinds; ++kind) {
        // Only the first item stands for its kind: if it is missing or fails a test, later items
        // are not tried.
        const SFirstItem item = FirstItem(plan, kind);
        if (!item.found || (itemScanningZero && item.scanning != 0))
            continue;
        const int n = ItemRangeCount(plan, kind, item);
        if (n > 0 && ItemUnitGroup(plan, kind, item) == xType &&
            HasOrderMinusOnePlot(plan, reflected, 3, kind, n, item.number, item.scanning))
            found.push_back({3, kind});
    }
    return found;
}

} // namespace

bool HasOrderMinusOnePlot(CScanParams* plan, bool reflected, int family, int kind, int n, int item,
                          int scanning) {
    if (plan == nullptr)
        return false;
    const SOrderMinusOneQuantities q = OrderMinusOneQuantities(reflected);
    for (int j = 0; j < n; ++j) {
        // A range in such a column ends the whole search, not just its own turn. With columns 0
        // and 52, range 0 can still give true before range 1 is reached.
        if ((family == 1 || family == 2) &&
            RangeColumn(plan, family, kind, j) > kFirstSquareScanIndex)
            return false;
        for (int id : {q.total, q.te, q.tm}) {
            CPlot plot;
            switch (family) {
            case 1:
                plot.BuildForRealScan(plan, id, kind, j, -1, 0, 0, -1, 0, 0, -1);
                break;
            case 2:
                plot.BuildForIntScan(plan, id, kind, j, -1, 0, 0, -1, 0, 0, -1);
                break;
            case 3:
                plot.BuildForItemScan(plan, id, kind, item, j, -1, 0, 0, -1, 0, scanning, -1);
                break;
            default:
                return false;
            }
            // One valid point in one of the three quantities is enough.
            if (plot.HasValidPoints())
                return true;
        }
    }
    return false;
}

// The two sides search differently: transmitted counts the 1D ranges only and accepts a first item
// of a 2D scanning, while reflected counts all ranges and refuses such an item.
std::vector<SOrderMinusOneCandidate> FindOrderMinusOneCandidates(CScanParams* plan, bool reflected,
                                                                 int xType) {
    return Candidates(plan, reflected, xType, !reflected, reflected);
}

// Applies both restrictions at once, whichever side is asked. An item kind that passes is enough;
// a real or integer kind also needs a range outside the 2D columns.
bool CanAddOrderMinusOne(CScanParams* plan, bool reflected, int xType) {
    for (const SOrderMinusOneCandidate& c : Candidates(plan, reflected, xType, true, true)) {
        if (c.family == 3)
            return true;
        const int count = RangeCount(plan, c.family, c.kind);
        for (int r = 0; r < count; ++r)
            if (RangeColumn(plan, c.family, c.kind, r) < kFirstSquareScanIndex)
                return true;
    }
    return false;
}

bool AddOrderMinusOne(CScanParams* plan, bool reflected, const SOrderMinusOneCandidate& chosen,
                      const FAddDirect& add) {
    // The return value tells whether the request could be run, not whether a function was added;
    // refused additions still end in true.
    if (plan == nullptr || !add || chosen.family < 1 || chosen.family > 3)
        return false;
    const SOrderMinusOneQuantities q = OrderMinusOneQuantities(reflected);
    // One "already on the graph" a run: a refused addition silences the ones that follow
    // until one succeeds.
    bool warnTotal = true;
    // The last argument of add permits the warning, and its result reports success. If the total
    // is refused, te and tm follow silently and the next range starts silent; warnings return once
    // total and te of a range both succeed. The result of tm does not count.
    const auto addRange = [&](int range, int item) {
        const bool total = add(q.total, chosen.family, chosen.kind, range, item, warnTotal);
        const bool te = add(q.te, chosen.family, chosen.kind, range, item, total);
        add(q.tm, chosen.family, chosen.kind, range, item, total && te);
        warnTotal = total && te;
    };
    if (chosen.family != 3) {
        const int count = RangeCount(plan, chosen.family, chosen.kind);
        for (int r = 0; r < count; ++r)
            if (RangeColumn(plan, chosen.family, chosen.kind, r) < kFirstSquareScanIndex)
                addRange(r, 0);
        return true;
    }
    SFirstItem item = FirstItem(plan, chosen.kind);
    while (item.found) {
        // The reflected side judges the item as a whole, by its column for range -1, and then
        // takes its column 0 ranges. The other side checks the column of each range.
        if (reflected) {
            int itemScanning = -1;
            ScanLB_GetRangeScanIndex(plan, chosen.kind, item.number, item.scanning, -1,
                                     &itemScanning);
            if (itemScanning == 0) {
                int n = 0;
                ScanLB_CountScanningRanges(plan, chosen.kind, item.number, 0, &n);
                for (int r = 0; r < n; ++r) {
                    addRange(r, item.number);
                    // From the second range on, the total no longer warns, even if the first was
                    // added. The te and tm additions still can, when those before them succeed.
                    warnTotal = false;
                }
            }
        } else {
            const int n = ItemRangeCount(plan, chosen.kind, item);
            for (int r = 0; r < n; ++r) {
                int column = -1;
                ScanLB_GetRangeScanIndex(plan, chosen.kind, item.number, item.scanning, r, &column);
                if (column < kFirstSquareScanIndex)
                    addRange(r, item.number);
            }
        }
        int next = -1;
        // The scanning goes in with the current value and comes back for the next item, so number
        // and scanning have to be replaced together.
        int scanning = item.scanning;
        item.found = ScanLB_GetNextItem(plan, chosen.kind, item.number, &next, &scanning);
        item.number = next;
        item.scanning = scanning;
    }
    return true;
}

// ---- the chart export

std::vector<SGraphChartCurve> GraphChartCurves(const CFunctionSet& graph) {
    std::vector<SGraphChartCurve> curves;
    curves.reserve(graph.GetEntries().size());
    for (const auto& [key, fn] : graph.GetEntries()) {
        const SFunctionKeyFields k = UnpackFunctionKey(fn.firstKey);
        SGraphChartCurve curve;
        curve.id = k.id;
        curve.name = GetFunctionName(k.id, k.variant, k.orderOrStep, fn.xType, fn.yType);
        curve.caption =
            GetScanStepCaption(k.kind, k.parameterClass, k.variant, k.range, k.orderOrStep,
                               k.fixedStep, k.item, false, k.scanning + kFirstSquareScanIndex, "");
        // A function without points still becomes a curve, with empty arrays.
        if (const SFunctionPoints* points = fn.GetPoints()) {
            const size_t n = points->points.size();
            curve.x.reserve(n);
            curve.y.reserve(n);
            curve.valid.reserve(n);
            for (const SFunctionPoint& p : points->points) {
                curve.x.push_back(p.x);
                curve.y.push_back(p.y);
                // Invalid points stay in place and are only flagged with 0, so x, y and valid keep
                // the same length.
                curve.valid.push_back(p.IsInvalid() ? 0 : 1);
            }
        }
        curve.color = fn.GetColor();
        curves.push_back(std::move(curve));
    }
    // Stable, so curves with one id keep the graph's order: 21, 15, 15 becomes 15, 15, 21 with the
    // two 15s in their former order.
    std::stable_sort(
        curves.begin(), curves.end(),
        [](const SGraphChartCurve& a, const SGraphChartCurve& b) { return a.id < b.id; });
    return curves;
}

bool WriteGraphChart(CExcelFile& xls, const CFunctionSet& graph,
                     const SGraphDisplayOptions& options, const SBoundsBox& box) {
    // This vector lives until the function returns, so the data pointers given to AddChart remain
    // valid during SaveCharts.
    const std::vector<SGraphChartCurve> curves = GraphChartCurves(graph);
    std::vector<int32_t> colours;
    colours.reserve(curves.size());
    for (const SGraphChartCurve& c : curves) {
        xls.AddChart(c.name, c.caption, static_cast<int>(c.x.size()), c.x.data(), c.y.data(),
                     c.valid.data());
        // The colours go separately, matched by position, so they must be collected in the order
        // of the AddChart calls.
        colours.push_back(static_cast<int32_t>(c.color));
    }
    // The box is passed as left, top, right, bottom, so yMax comes before yMin. A graph without
    // functions still gets here, with no chart added.
    return xls.SaveCharts(graph.GetName(), GetXAxisCaption(graph), GetYAxisCaption(graph),
                          options.showGrid, options.showLegend, graph.logY ? 1 : 0,
                          options.showNodes, options.reverseX, box.xMin, box.yMax, box.xMax,
                          box.yMin, colours.data()) != 0;
}
