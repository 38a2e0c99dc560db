/*
 * Works out what a 3D graph shows and offers from the functions of a CFunctionSet: names,
 * drop-down lists, legend, axis bounds, permitted log scales, colours and the tables of an
 * exported chart. A function's first key gives its y name and x caption and its second key the z
 * caption; these three texts together are how list choices, legend rows and recolouring find a
 * function again. The lists, legend, bounds and log checks pass over functions of colour 0. The
 * second half searches a scan plan for order -1 efficiencies over 2D scannings: candidates are
 * collected by parameter, one is chosen, and its ranges are walked to hand plot arguments to a
 * callback that does the adding. Nothing is kept between calls.
 */
#include "gui/graphs3d/graph3d_rules.h"

#include "gui/core/function.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/graph_display.h"
#include "gui/core/item_ids.h"
#include "gui/core/plot.h"
#include "gui/core/plottable_function.h"
#include "gui/graphs/graph_view_rules.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/excel_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// The scanning's first parameter is filed with its scanning; the caption names the 2D scanning
// by its square-scan index (scanning + 50).
constexpr int kSquareScanBase = 50;

// Passes -1 where ChartStepCaption passes a fixed step. Scanning 1 is handed on as index 51.
std::string StepCaption(FunctionKey key) {
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    return GetScanStepCaption(k.kind, k.parameterClass, k.variant, k.range, k.orderOrStep, -1,
                              k.item, false, k.scanning + kSquareScanBase, "");
}

// Graph3DBounds reads points[0] straight after this test, so an empty point list has to fail it.
bool HasGridPoints(const CFunction& fn) {
    return fn.GetGrid() != nullptr && fn.GetPoints() != nullptr && fn.GetPoints()->GetCount() > 0;
}

// The -1 for a missing text serves twice: as a presence test while the lists are filled, and as
// "nothing selected" in the finished lists.
int IndexOf(const std::vector<std::string>& list, const std::string& text) {
    const auto at = std::find(list.begin(), list.end(), text);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// The list sorted as a sorted drop-down list keeps it, the text put at its place once.
void InsertSorted(std::vector<std::string>& list, const std::string& text) {
    // The binary search needs a list that is already sorted, which holds as long as every
    // insertion goes through here. The order is that of the characters, so "10" comes before "9".
    const auto at = std::lower_bound(list.begin(), list.end(), text);
    if (at == list.end() || *at != text)
        list.insert(at, text);
}

} // namespace

// The function name is worded for the axis types of the graph; Graph3DChartGrids uses the
// function's own axis types instead.
SGraph3DNames Graph3DNames(const CFunctionSet& graph, const CFunction& fn) {
    const SFunctionKeyFields first = UnpackFunctionKey(fn.firstKey);
    SGraph3DNames names;
    names.y = GetFunctionName(first.id, first.variant, first.orderOrStep, graph.GetXType(),
                              graph.GetYType());
    names.x = StepCaption(fn.firstKey);
    names.z = StepCaption(fn.secondKey);
    return names;
}

// Returns null for an empty graph, or when position and functionCount are both negative. Any other
// position is brought into range: with 3 entries, 7 gives the last one and -1 with a count of 0
// gives the first. The pointer leads into the graph's entries and lasts only while they are
// unchanged.
const CFunction* Graph3DSelected(const CFunctionSet& graph, int position, int functionCount) {
    const auto& entries = graph.GetEntries();
    if (entries.empty() || (position < 0 && functionCount < 0))
        return nullptr;
    const int last = static_cast<int>(entries.size()) - 1;
    return &entries[size_t(std::clamp(position, 0, last))].second;
}

// The y list keeps the order of the entries, while x and z are sorted and hold only captions of
// functions that share the selected function's y name. The captions passed in stand unless a
// selection is found for their axis.
SGraph3DLists Graph3DLists(const CFunctionSet& graph, int position, int functionCount,
                           const std::string (&captions)[3]) {
    SGraph3DLists lists;
    for (int a = 0; a < 3; ++a)
        lists.captions[a] = captions[a];
    const CFunction* selected = Graph3DSelected(graph, position, functionCount);
    if (selected == nullptr)
        return lists;
    const SGraph3DNames chosen = Graph3DNames(graph, *selected);
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0)
            continue;
        const SGraph3DNames names = Graph3DNames(graph, fn);
        if (IndexOf(lists.y, names.y) < 0)
            lists.y.push_back(names.y);
        // Restricting x and z to the chosen y name keeps the lists from offering captions that
        // belong to other quantities only.
        if (names.y == chosen.y) {
            InsertSorted(lists.x, names.x);
            InsertSorted(lists.z, names.z);
        }
    }
    // The selected function may itself have colour 0 and so have put nothing into the lists. Its
    // texts may then be absent, the selection is -1 and the caller's caption stays.
    lists.xSelection = IndexOf(lists.x, chosen.x);
    if (lists.xSelection >= 0)
        lists.captions[0] = FormatArgumentCaption(graph.GetXCaption(), graph.GetXType(),
                                                  graph.GetXUnit(), !graph.IsEmpty());
    lists.ySelection = IndexOf(lists.y, chosen.y);
    if (lists.ySelection >= 0)
        lists.captions[1] = graph.GetYCaption();
    lists.zSelection = IndexOf(lists.z, chosen.z);
    if (lists.zSelection >= 0)
        lists.captions[2] = FormatArgumentCaption(graph.GetZCaption(), graph.GetZType(),
                                                  graph.GetZUnit(), !graph.IsEmpty());
    return lists;
}

int Graph3DPositionByNames(const CFunctionSet& graph, EGraph3DList changed,
                           const SGraph3DNames& texts) {
    const auto& entries = graph.GetEntries();
    // The names are worked out once for all entries, since the searches below may go through them
    // up to three times.
    std::vector<SGraph3DNames> names;
    names.reserve(entries.size());
    for (const auto& entry : entries)
        names.push_back(Graph3DNames(graph, entry.second));
    const int n = static_cast<int>(entries.size());
    if (changed == EGraph3DList::Y) {
        int found = -1;
        for (int i = 1; i < n; ++i) {
            if (entries[size_t(i)].second.GetColor() == 0)
                continue;
            const SGraph3DNames& f = names[size_t(i)];
            if (f == texts)
                return i;
            // A function with the new y name and one of the other two texts is only remembered.
            // The search goes on, so a later exact match still wins; without one the last partial
            // match is returned.
            if (f.y == texts.y && (f.x == texts.x || f.z == texts.z))
                found = i;
        }
        return found;
    }
    // Compares the text of the list the user changed, which is the one that has to be honoured
    // when the three texts do not belong together.
    const auto own = [&](const SGraph3DNames& f) {
        return changed == EGraph3DList::X ? f.x == texts.x : f.z == texts.z;
    };
    // Runs to the end without stopping, so of several matches the last entry wins.
    const auto last = [&](const auto& matches) {
        int found = -1;
        for (int i = 0; i < n; ++i)
            if (matches(names[size_t(i)]))
                found = i;
        return found;
    };
    // Three passes, each looser than the one before: all three texts, then y with the changed
    // text, then the changed text alone. With entries (E, a, c), (E, b, c), (R, b, d) and x
    // changed to b in the texts (E, b, d), the first pass finds nothing and the second returns 1.
    // If all three fail the result is -1.
    int found = last([&](const SGraph3DNames& f) { return f == texts; });
    if (found < 0)
        found = last([&](const SGraph3DNames& f) { return f.y == texts.y && own(f); });
    if (found < 0)
        found = last(own);
    return found;
}

std::string Graph3DScanningText(const CFunctionSet& graph, CScanParams* plan,
                                const CFunction* selected, const std::string& xText,
                                const std::string& zText) {
    // Asked first, so a plan without scanning gives this text even when no function is selected.
    if (plan != nullptr && Scan_GetNoScanning(plan))
        return "No scanning";
    if (selected == nullptr || xText.empty())
        return {};
    // The x range is described from the first key and the z range from the second, joined by two
    // spaces. An empty zText leaves the x part alone.
    std::string text = GraphRangeText(&graph, plan, selected->firstKey, xText);
    if (!zText.empty())
        text += "  " + GraphRangeText(&graph, plan, selected->secondKey, zText);
    return text;
}

void FillGraph3DLegend(const CFunctionSet& graph, SGraph3DLegend& legend) {
    // Every text is cleared, but the colours are not, so a reader must go by rows and not by what
    // the arrays hold after it.
    for (std::string& text : legend.texts)
        text.clear();
    legend.rows = 0;
    for (const auto& entry : graph.GetEntries()) {
        // The legend has a fixed number of rows, and this check before each write keeps the index
        // inside its arrays. Further functions are left out.
        if (legend.rows == kGraph3DLegendEntries)
            break;
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0)
            continue;
        const SGraph3DNames n = Graph3DNames(graph, fn);
        const std::string text = n.y + " " + n.x + " " + n.z;
        // A row is a duplicate only when both text and colour agree; the same text in another
        // colour gets a row of its own.
        bool known = false;
        for (int r = 0; r < legend.rows && !known; ++r)
            known = legend.texts[r] == text && legend.colours[r] == fn.GetColor();
        if (known)
            continue;
        legend.texts[legend.rows] = text;
        legend.colours[legend.rows++] = fn.GetColor();
    }
}

// With no coloured function that has grid points, the bounds are returned as constructed.
SGraph3DBounds Graph3DBounds(const CFunctionSet& graph) {
    SGraph3DBounds b;
    bool started = false;
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0 || !HasGridPoints(fn))
            continue;
        const auto& points = fn.GetPoints()->points;
        // Minimum and maximum are seeded from the data, so the initial values of b cannot widen
        // the range: x from 400 to 408 must not become 0 to 408.
        if (!started) {
            const double first[3] = {points[0].x, points[0].y, points[0].z};
            for (int a = 0; a < 3; ++a)
                b.min[a] = b.max[a] = first[a];
            started = true;
        }
        for (const SFunctionPoint& p : points) {
            // Past the seed, flagged points are kept out of the extremes.
            if (p.IsInvalid())
                continue;
            const double v[3] = {p.x, p.y, p.z};
            for (int a = 0; a < 3; ++a) {
                b.min[a] = std::min(b.min[a], v[a]);
                b.max[a] = std::max(b.max[a], v[a]);
            }
        }
    }
    return b;
}

SGraph3DSceneBounds Graph3DSceneBounds(const SGraph3DBounds& b, bool reverseX, bool reverseZ) {
    // The braces fill the members in their declared order, three maxima and then three minima, so
    // this line depends on the order in the struct. Reversing exchanges the two ends of an axis,
    // and y has no such option.
    SGraph3DSceneBounds s{b.max[0], b.max[1], b.max[2], b.min[0], b.min[1], b.min[2]};
    if (reverseX)
        std::swap(s.xFar, s.xNear);
    if (reverseZ)
        std::swap(s.zFar, s.zNear);
    return s;
}

// A logarithm needs values above zero, so a single point at or below zero forbids the scale on
// that axis for the whole graph.
SGraph3DLogAllowed Graph3DLogAllowed(const CFunctionSet& graph) {
    SGraph3DLogAllowed allowed;
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0 || fn.GetGrid() == nullptr || fn.GetPoints() == nullptr)
            continue;
        for (const SFunctionPoint& p : fn.GetPoints()->points) {
            // Only y is excused at flagged points; x and z are tested at each point, whatever its
            // flags.
            if (!p.IsInvalid() && p.y <= 0)
                allowed.y = false;
            if (p.x <= 0)
                allowed.x = false;
            if (p.z <= 0)
                allowed.z = false;
        }
    }
    return allowed;
}

SGraph3DLogAllowed ClearForbiddenLogFlags(CFunctionSet& graph) {
    const SGraph3DLogAllowed allowed = Graph3DLogAllowed(graph);
    // A flag can only be switched off here: one that was already off stays off even where the
    // scale is allowed. The graph is changed in place.
    graph.logY = graph.logY && allowed.y;
    graph.logX = graph.logX && allowed.x;
    graph.logZ = graph.logZ && allowed.z;
    return allowed;
}

// Reads the digits after leading white space and stops at the first other character: "  12ab"
// gives 12, while "", "abc" and "-5" give 0.
int Graph3DMeshNumber(const std::string& text) {
    size_t at = 0;
    // The cast matters because isspace and isdigit are undefined for a negative char, which a byte
    // of non-ASCII text can be.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long long n = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        n = n * 10 + (text[at] - '0');
        // Checked after every digit, so n stays far below the limit of long long however long the
        // text is, and the final cast to int fits.
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}

// Takes the first coloured function with exactly these names. Without one it falls back to the
// last entry, which gives -1 for an empty graph, so the result must be checked before it is used
// as an index.
int Graph3DRecolourTarget(const CFunctionSet& graph, const SGraph3DNames& texts) {
    const auto& entries = graph.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second.GetColor() != 0 && Graph3DNames(graph, entries[i].second) == texts)
            return static_cast<int>(i);
    return static_cast<int>(entries.size()) - 1;
}

namespace {

// Range, scanning and fixed step are left out of the comparison, so the same quantity over two
// ranges of a parameter counts as the same.
bool SameQuantityKey(FunctionKey a, FunctionKey b) {
    const SFunctionKeyFields x = UnpackFunctionKey(a), y = UnpackFunctionKey(b);
    return x.id == y.id && x.variant == y.variant && x.parameterClass == y.parameterClass &&
           x.kind == y.kind && x.item == y.item && x.orderOrStep == y.orderOrStep;
}

} // namespace

void RearrangeGraph3DColours(CFunctionSet& graph, const std::function<int()>& random) {
    // Done before the loop, since each TakeColorIndex below draws on this count.
    graph.ResetColorUse();
    // The loop works on copies because ReplaceFunction changes the set. The copies also carry the
    // new colours, so a later function finds its kindred's new index and not the old one.
    std::vector<CFunction> copies;
    for (const auto& entry : graph.GetEntries())
        copies.push_back(entry.second);
    for (size_t i = 0; i < copies.size(); ++i) {
        CFunction& fn = copies[i];
        int kindred = -1;
        for (size_t j = 0; j < i && kindred < 0; ++j)
            if (SameQuantityKey(copies[j].firstKey, fn.firstKey) &&
                SameQuantityKey(copies[j].secondKey, fn.secondKey))
                kindred = copies[j].GetColorIndex();
        // Drawn for each function, even one that then takes its kindred's colour.
        int e = random() % 14 + graph.TakeColorIndex();
        // Folds the sum back into 1 to 14: 15 becomes 1, 20 becomes 6, 28 becomes 14 and 29
        // becomes 1 again.
        if (e > 14)
            e = (e - 15) % 14 + 1;
        if (kindred >= 0) {
            fn.SetColorIndex(kindred);
        } else {
            // If the draw hits the colour the function already has, the next entry is taken, so
            // that the rearrangement shows.
            int index = fn.GetColor() == kFunctionPalette[e] ? e + 1 : e;
            // A palette entry of 0 would make the function count as one without colour, which the
            // lists and the legend pass over.
            if (index < kFunctionPaletteSize && kFunctionPalette[index] == 0)
                ++index;
            if (index >= kFunctionPaletteSize)
                index = 0;
            fn.SetColorIndex(index);
        }
        graph.ReplaceFunction(fn);
    }
}

namespace {

// As StepCaption, but with a fixed step of the caller's choice; with -1 the two give the same
// text.
std::string ChartStepCaption(FunctionKey key, int fixedStep) {
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    return GetScanStepCaption(k.kind, k.parameterClass, k.variant, k.range, k.orderOrStep,
                              fixedStep, k.item, false, k.scanning + kSquareScanBase, "");
}

} // namespace

std::vector<SGraph3DChartGrid> Graph3DChartGrids(const CFunctionSet& graph,
                                                 const SGraphDisplayOptions& options) {
    // Pointers into the graph's entries, so sorting moves no functions, and the graph must not
    // change while they are in use.
    std::vector<const CFunction*> sorted;
    for (const auto& entry : graph.GetEntries())
        sorted.push_back(&entry.second);
    // Stable, so functions of the same quantity keep their order in the graph, and with it their
    // table numbers.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CFunction* a, const CFunction* b) {
        return UnpackFunctionKey(a->firstKey).id < UnpackFunctionKey(b->firstKey).id;
    });
    std::vector<SGraph3DChartGrid> grids;
    for (size_t g = 0; g < sorted.size(); ++g) {
        const CFunction& fn = *sorted[g];
        bool known = false;
        // One grid is made per colour: a function whose colour already has a grid is left out.
        for (const SGraph3DChartGrid& done : grids)
            known = known || done.colour == fn.GetColor();
        if (known || !HasGridPoints(fn))
            continue;
        const SFunctionGrid& grid = *fn.GetGrid();
        const auto& points = fn.GetPoints()->points;
        const int c = grid.columns, r = grid.rows;
        // The product is formed in size_t so it cannot overflow an int. The check keeps every
        // index below inside the points, which a grid of 5 x 4 with 19 points would not.
        if (c <= 0 || r <= 0 || static_cast<size_t>(c) * static_cast<size_t>(r) > points.size())
            continue;
        SGraph3DChartGrid out;
        const SFunctionKeyFields first = UnpackFunctionKey(fn.firstKey);
        out.yName = GetFunctionName(first.id, first.variant, first.orderOrStep, fn.xType, fn.yType);
        // Both captions are given the fixed step of the first key. The legend below is built with
        // -1 and so does not take it into account.
        out.xName = ChartStepCaption(fn.firstKey, first.fixedStep);
        out.zName = ChartStepCaption(fn.secondKey, first.fixedStep);
        out.legend = out.yName + " " + ChartStepCaption(fn.firstKey, -1) + " " +
                     ChartStepCaption(fn.secondKey, -1);
        out.columns = c;
        out.rows = r;
        out.colour = fn.GetColor();
        // The position in the sorted order, counted over skipped functions too. It therefore stays
        // below the number of entries, which WriteGraph3DChart relies on for its tables.
        out.table = static_cast<int>(g);
        // Points lie row by row, so the first c of them give the x values, and the first point of
        // each row gives its z.
        for (int i = 0; i < c; ++i)
            out.x.push_back(graph.logX ? std::log10(points[size_t(i)].x) : points[size_t(i)].x);
        for (int j = 0; j < r; ++j) {
            const double z = points[size_t(j) * size_t(c)].z;
            out.z.push_back(graph.logZ ? std::log10(z) : z);
        }
        // The y values are written column by column, the other way round from the points: column
        // a, row b lands at a * r + b. With 5 columns and reverseX, a = 0 reads column 4. Only y
        // and its flags are turned; out.x and out.z keep their order.
        for (int a = 0; a < c; ++a) {
            const int i = options.reverseX ? c - 1 - a : a;
            for (int b = 0; b < r; ++b) {
                const int j = options.reverseZ ? r - 1 - b : b;
                const SFunctionPoint& p = points[size_t(c) * size_t(j) + size_t(i)];
                // Stored without a logarithm, unlike x and z: the logY flag goes to SaveCharts3D
                // with the chart.
                out.y.push_back(p.y);
                out.invalid.push_back(p.flags);
            }
        }
        grids.push_back(std::move(out));
    }
    return grids;
}

bool WriteGraph3DChart(CExcelFile& xls, const CFunctionSet& graph,
                       const SGraphDisplayOptions& options, bool pictureNodes) {
    // SaveCharts3D reads a count of 0 as the tables' old fixed size: at least one entry.
    const int n = std::max(1, static_cast<int>(graph.GetEntries().size()));
    // Tables without a grid keep -1 columns, 0 rows and an empty legend, so each entry still has
    // its place.
    std::vector<int> columnCounts(size_t(n), -1), rowCounts(size_t(n), 0);
    std::vector<int32_t> colours(size_t(n), 0);
    std::vector<std::string> legends(static_cast<size_t>(n));
    // Every grid is added to the file before SaveCharts3D is called, and its sizes, colour and
    // legend are filed under its table number.
    for (const SGraph3DChartGrid& g : Graph3DChartGrids(graph, options)) {
        columnCounts[size_t(g.table)] = g.columns;
        rowCounts[size_t(g.table)] = g.rows;
        colours[size_t(g.table)] = static_cast<int32_t>(g.colour);
        legends[size_t(g.table)] = g.legend;
        xls.AddChart3D(g.yName, g.xName, g.zName, g.rows, g.columns, g.x.data(), g.y.data(),
                       g.z.data(), g.invalid.data());
    }
    return xls.SaveCharts3D(legends, GetXAxisCaption(graph), GetYAxisCaption(graph),
                            GetZAxisCaption(graph), options.showGrid, options.showLegend,
                            graph.logY, options.showNodes, options.reverseX, pictureNodes,
                            columnCounts, n, rowCounts, colours) != 0;
}

// ---- efficiencies of order -1 over a 2D scanning

namespace {

// These counts size the row tables below and bound both the check of a kind in
// Graph3DParameterNode and the loops over candidates.
constexpr int kRealKinds = 15;
constexpr int kIntKinds = 7;
constexpr int kItemKinds = 16;
// The columns of the 2D scannings: 50 + n for scanning n = 1 ... 49.
constexpr int kFirstScanningColumn = kSquareScanBase + 1;

// The rows of the shell's scannable-parameter table (GetScanParamItemId) by family and kind.
constexpr int kIntParameterRows[kIntKinds] = {5, 6, 17, 18, 19, 7, 8};
// Indexed by kind, and the rows are not in sequence: real kind 0 is row 9 and kind 6 is row 3. A
// new kind needs its count raised together with its table.
constexpr int kRealParameterRows[kRealKinds] = {9,  11, 12, 13, 14, 15, 3, 4,
                                                28, 29, 16, 0,  1,  2,  10};
constexpr int kItemParameterRows[kItemKinds] = {20, 21, 22, 23, 24, 25, 26, 27,
                                                30, 32, 33, 34, 35, 36, 37, 31};

// One range of a parameter; a layer or border range also by its item (number and scanning).
struct SRangeSlot {
    // Both item fields stay 0 for the real and integer families. Code that builds a slot to
    // compare with must do the same, or the equality below fails.
    int number = 0;
    int itemScanning = 0;
    int range = 0;
    bool operator==(const SRangeSlot&) const = default;
};

// Every range of the parameter in plan order: a layer or border kind's items from the first,
// each with the ranges it has in its scanning.
std::vector<SRangeSlot> RangesOf(CScanParams* plan, int family, int kind) {
    std::vector<SRangeSlot> slots;
    int n = 0;
    if (family == 1 || family == 2) {
        // n keeps its 0 if the lookup writes nothing, which gives an empty list.
        if (family == 1)
            ScanReal_GetRangeCount(plan, kind, &n);
        else
            ScanInt_GetRangeCount(plan, kind, &n);
        for (int r = 0; r < n; ++r)
            slots.push_back({0, 0, r});
        return slots;
    }
    // Any family other than 1, 2 and 3 has no ranges.
    if (family != 3)
        return slots;
    int number = -1, scanning = 0;
    bool found = ScanLB_GetFirstItem(plan, kind, &number, &scanning);
    // An item list cannot be longer than the kind allows; the bound keeps a damaged one finite.
    for (int guard = 0; found && guard < 10000; ++guard) {
        // Reset for each item, so a lookup that writes nothing cannot repeat the count of the item
        // before.
        n = 0;
        ScanLB_GetRangeCount(plan, kind, number, scanning, &n);
        for (int r = 0; r < n; ++r)
            slots.push_back({number, scanning, r});
        int next = -1;
        // Receives scanning by address as well, so each slot pairs an item number with the
        // scanning that belongs to it.
        found = ScanLB_GetNextItem(plan, kind, number, &next, &scanning);
        number = next;
    }
    return slots;
}

int ScanIndexOf(CScanParams* plan, int family, int kind, const SRangeSlot& slot) {
    // Stays -1 for an unknown family or a lookup that writes nothing, and ScanningStepOf then
    // rejects it as below the first 2D column.
    int s = -1;
    if (family == 1)
        ScanReal_GetRangeScanIndex(plan, kind, slot.range, &s);
    else if (family == 2)
        ScanInt_GetRangeScanIndex(plan, kind, slot.range, &s);
    else if (family == 3)
        ScanLB_GetRangeScanIndex(plan, kind, slot.number, slot.itemScanning, slot.range, &s);
    return s;
}

// The two parameters named by the record of step 0 of the range when that record is a step of
// a 2D scanning (column s).
std::optional<SGraph3DScanningStep> ScanningStepOf(CScanParams* plan, int family, int kind,
                                                   const SRangeSlot& slot, int s) {
    // Columns up to 50 are not 2D scannings: 50 is turned away, 51 is scanning 1.
    if (s < kFirstScanningColumn)
        return std::nullopt;
    const CStepOutParams* record = nullptr;
    if (family == 1)
        record = ScanReal_FindStepOut(plan, kind, slot.range, 0);
    else if (family == 2)
        record = ScanInt_FindStepOut(plan, kind, slot.range, 0);
    else if (family == 3)
        record = ScanLB_FindStepOut(plan, kind, slot.number, slot.range, 0, s);
    // Exactly two contexts are needed, since both places of the record's arrays are read below.
    if (record == nullptr || record->status.contextCount != 2)
        return std::nullopt;
    const CTaskResult& st = record->status;
    SGraph3DScanningStep step;
    step.first = {st.group[0], st.parameter[0], st.item[0], st.range[0]};
    step.second = {st.group[1], st.parameter[1], st.item[1], st.range[1]};
    return step;
}

// Ignores item and range, so two ranges of one parameter count as the same parameter.
bool SameParameter(const SGraph3DStepParameter& p, int family, int kind) {
    return p.family == family && p.kind == kind;
}

// A parameter's item as the builders take it: the layer or border number, else 0.
int ItemOf(const SGraph3DStepParameter& p) {
    return p.family == 3 ? p.item : 0;
}

// The item number and its scanning matter only to the layer and border family; the other callers
// pass 0. A unit that cannot be found gives the unknown group.
int UnitGroupOf(CScanParams* plan, int family, int kind, int number, int scanning) {
    int unit = -1;
    bool known = false;
    if (family == 1)
        known = ScanReal_GetUnit(plan, kind, &unit);
    else if (family == 2)
        known = ScanInt_GetUnit(plan, kind, &unit);
    else
        known = ScanLB_GetUnit(plan, kind, number, scanning, &unit);
    return known ? Scan_GetUnitGroup(plan, unit) : SCAN_UNIT_GROUP_UNKNOWN;
}

} // namespace

// Returns 0 for an unknown family or a kind outside its table, so the tables are never read out of
// bounds.
uint32_t Graph3DParameterNode(int family, int kind) {
    int row = -1;
    if (family == 1 && kind >= 0 && kind < kRealKinds)
        row = kRealParameterRows[kind];
    else if (family == 2 && kind >= 0 && kind < kIntKinds)
        row = kIntParameterRows[kind];
    else if (family == 3 && kind >= 0 && kind < kItemKinds)
        row = kItemParameterRows[kind];
    return row < 0 ? 0 : GetScanParamItemId(row);
}

bool Graph3DPlotHasValidPoints(CScanParams* plan, const SGraph3DPlotArgs& a) {
    if (plan == nullptr)
        return false;
    constexpr int kOrder = -1, kVariant = 0, kFixedStep = -1;
    // Built only to be asked for valid points and then dropped, so each call costs a whole plot;
    // callers may put a probe in its place.
    CPlot plot;
    switch (a.family) {
    case 1:
        plot.BuildForRealScan(plan, a.quantity, a.kind, a.range, a.otherRange, a.otherItem,
                              a.otherNode, kOrder, kVariant, a.scanning, kFixedStep);
        break;
    case 2:
        plot.BuildForIntScan(plan, a.quantity, a.kind, a.range, a.otherRange, a.otherItem,
                             a.otherNode, kOrder, kVariant, a.scanning, kFixedStep);
        break;
    case 3:
        plot.BuildForItemScan(plan, a.quantity, a.kind, a.item, a.range, a.otherRange, a.otherItem,
                              a.otherNode, kOrder, kVariant, a.scanning, kFixedStep);
        break;
    default:
        return false;
    }
    return plot.HasValidPoints();
}

bool Graph3DHasOrderMinusOnePlot(CScanParams* plan, bool reflected, int family, int kind, int n,
                                 int item, int itemScanIndex, const FGraph3DPlotProbe& probe) {
    if (plan == nullptr)
        return false;
    const SOrderMinusOneQuantities q = OrderMinusOneQuantities(reflected);
    // Takes the column form of a scanning: 53 means scanning 3, and 50 or less gives 0.
    const int itemScanning = itemScanIndex > kSquareScanBase ? itemScanIndex - kSquareScanBase : 0;
    for (int i = 0; i < n; ++i) {
        // The item goes into the slot for every family, but the lookups read it only for family 3.
        const SRangeSlot slot{item, itemScanning, i};
        const int s = ScanIndexOf(plan, family, kind, slot);
        const std::optional<SGraph3DScanningStep> step =
            ScanningStepOf(plan, family, kind, slot, s);
        // Over a scanning of which it is the second parameter, its grids are the first one's.
        if (!step || SameParameter(step->second, family, kind))
            continue;
        for (int id : {q.total, q.te, q.tm}) {
            SGraph3DPlotArgs args;
            args.quantity = id;
            args.family = family;
            args.kind = kind;
            args.item = family == 3 ? item : 0;
            args.range = i;
            args.otherRange = step->second.range;
            args.otherItem = ItemOf(step->second);
            args.otherNode =
                static_cast<int>(Graph3DParameterNode(step->second.family, step->second.kind));
            // A step was found, so s is at least 51 and the scanning number at least 1.
            args.scanning = s - kSquareScanBase;
            // The first quantity with valid points settles the answer, so the remaining plots are
            // not built.
            if (probe ? probe(args) : Graph3DPlotHasValidPoints(plan, args))
                return true;
        }
    }
    return false;
}

std::vector<SOrderMinusOneCandidate>
Graph3DOrderMinusOneCandidates(CScanParams* plan, bool reflected, int xType, int zType,
                               const FGraph3DPlotProbe& probe) {
    std::vector<SOrderMinusOneCandidate> found;
    if (plan == nullptr)
        return found;
    // The parameter may lie along either horizontal axis, so its unit group has to match only one
    // of the two types.
    const auto fits = [&](int group) { return group == xType || group == zType; };
    for (int family : {1, 2}) {
        const int kinds = family == 1 ? kRealKinds : kIntKinds;
        for (int kind = 0; kind < kinds; ++kind) {
            const int n = static_cast<int>(RangesOf(plan, family, kind).size());
            // The cheap tests stand first, because the last one may build plots.
            if (n > 0 && fits(UnitGroupOf(plan, family, kind, 0, 0)) &&
                Graph3DHasOrderMinusOnePlot(plan, reflected, family, kind, n, -1, 0, probe))
                found.push_back({family, kind});
        }
    }
    for (int kind = 0; kind < kItemKinds; ++kind) {
        // An item kind is judged by its first item alone: its ranges, its unit and its scanning.
        int number = -1, scanning = 0;
        if (!ScanLB_GetFirstItem(plan, kind, &number, &scanning))
            continue;
        int n = 0;
        ScanLB_GetRangeCount(plan, kind, number, scanning, &n);
        // The scanning is passed as a column, which Graph3DHasOrderMinusOnePlot turns back: 2 goes
        // in as 52 and comes out as 2.
        if (n > 0 && fits(UnitGroupOf(plan, 3, kind, number, scanning)) &&
            Graph3DHasOrderMinusOnePlot(plan, reflected, 3, kind, n, number,
                                        scanning + kSquareScanBase, probe))
            found.push_back({3, kind});
    }
    return found;
}

bool Graph3DCanAddOrderMinusOne(CScanParams* plan, bool reflected, int xType, int zType,
                                const FGraph3DPlotProbe& probe) {
    for (const SOrderMinusOneCandidate& c :
         Graph3DOrderMinusOneCandidates(plan, reflected, xType, zType, probe)) {
        // For real and integer parameters one range in a 2D scanning is enough, that is, an index
        // above 50.
        if (c.family != 3) {
            for (const SRangeSlot& slot : RangesOf(plan, c.family, c.kind))
                if (ScanIndexOf(plan, c.family, c.kind, slot) > kSquareScanBase)
                    return true;
            continue;
        }
        // An item with ranges in the scanning of the kind's first item.
        int number = -1, itemScanning = 0;
        bool found = ScanLB_GetFirstItem(plan, c.kind, &number, &itemScanning);
        // Kept apart from itemScanning, which the walk overwrites for each item, so all items are
        // counted against the first one's scanning.
        const int scanning = itemScanning;
        for (int guard = 0; found && guard < 10000; ++guard) {
            int n = 0;
            ScanLB_CountScanningRanges(plan, c.kind, number, scanning, &n);
            if (n > 0)
                return true;
            int next = -1;
            found = ScanLB_GetNextItem(plan, c.kind, number, &next, &itemScanning);
            number = next;
        }
    }
    return false;
}

// Sets chosen only when it returns true, so after a refusal the caller's value is untouched.
bool ChooseGraph3DOrderMinusOne(const std::vector<SOrderMinusOneCandidate>& candidates,
                                const FAskOrderMinusOne& ask, SOrderMinusOneCandidate& chosen) {
    if (candidates.empty())
        return false;
    // Up to two candidates are settled without a question by taking the last: of {1, 6} and {3, 0}
    // it is {3, 0}.
    if (candidates.size() <= 2) {
        chosen = candidates.back();
        return true;
    }
    if (!ask)
        return false;
    const SOrderMinusOneCandidate answer = ask(candidates);
    // A family of -1 in the answer means that nothing was chosen.
    if (answer.family == -1)
        return false;
    chosen = answer;
    return true;
}

// Looks for the range of the record's first parameter that lies in scanning column s and returns
// the step read from there. If there is none, or its step 0 is not a 2D record, the given record
// comes back unchanged.
SGraph3DScanningStep FindFirstStepOfScanning(CScanParams* plan, const SGraph3DScanningStep& record,
                                             int s) {
    const SGraph3DStepParameter& first = record.first;
    for (const SRangeSlot& slot : RangesOf(plan, first.family, first.kind)) {
        if (ScanIndexOf(plan, first.family, first.kind, slot) != s)
            continue;
        std::optional<SGraph3DScanningStep> step =
            ScanningStepOf(plan, first.family, first.kind, slot, s);
        if (!step)
            break;
        // The range and item the record was looked up by: the lookups write them into the
        // record's first place whichever parameter they serve.
        step->first.range = slot.range;
        if (first.family == 3)
            step->first.item = slot.number;
        return *step;
    }
    return record;
}

void AddGraph3DOrderMinusOne(CScanParams* plan, bool reflected,
                             const SOrderMinusOneCandidate& chosen, const FGraph3DAdd& add) {
    if (plan == nullptr || !add)
        return;
    const SOrderMinusOneQuantities q = OrderMinusOneQuantities(reflected);
    // The first message of a command is shown; after a refusal the rest of its triple and the
    // next triple's total stay quiet.
    bool quietTotal = false;
    // Adds the total, TE and TM grids for one range of the first parameter against each range the
    // second has in scanning s.
    const auto addScanning = [&](const SGraph3DScanningStep& step, int s) {
        const SGraph3DStepParameter& a = step.first;
        const SGraph3DStepParameter& b = step.second;
        std::vector<std::pair<int, int>> others; // range and item of the second parameter
        for (const SRangeSlot& slot : RangesOf(plan, b.family, b.kind)) {
            // An item range carries its scanning number in its slot, so column 52 is compared as
            // 2; for the other families the column has to be looked up.
            if (b.family == 3 ? slot.itemScanning == s - kSquareScanBase
                              : ScanIndexOf(plan, b.family, b.kind, slot) == s)
                others.emplace_back(slot.range, b.family == 3 ? slot.number : 0);
        }
        SGraph3DPlotArgs args;
        args.family = a.family;
        args.kind = a.kind;
        args.item = ItemOf(a);
        args.range = a.range;
        args.otherNode = static_cast<int>(Graph3DParameterNode(b.family, b.kind));
        args.scanning = s - kSquareScanBase;
        for (const auto& [range, item] : others) {
            args.otherRange = range;
            args.otherItem = item;
            args.quantity = q.total;
            // A true result silences what follows. If the total returns true, TE, TM and the next
            // total are called quiet; if only TE does, TM and the next total are.
            const bool total = add(args, quietTotal);
            args.quantity = q.te;
            const bool te = add(args, total);
            args.quantity = q.tm;
            quietTotal = total || te;
            add(args, quietTotal);
        }
    };

    // Not constant: the walk below may move to the first parameter of a scanning and go on over
    // that one's ranges.
    int family = chosen.family, kind = chosen.kind;
    std::vector<SRangeSlot> slots = RangesOf(plan, family, kind);
    // The ranges met, by parameter: each is visited once, so a visit that moves from one
    // parameter to another and back ends.
    std::vector<std::pair<SOrderMinusOneCandidate, SRangeSlot>> seen;
    // Records a range and returns true the first time, false when this parameter's range has been
    // met before.
    const auto meet = [&](int f, int k, const SRangeSlot& slot) {
        for (const auto& [p, r] : seen)
            if (p == SOrderMinusOneCandidate{f, k} && r == slot)
                return false;
        seen.push_back({{f, k}, slot});
        return true;
    };
    // The size is read anew in each pass, because slots may be replaced inside the loop.
    for (size_t i = 0; i < slots.size(); ++i) {
        // A copy, since a reference would dangle once slots is replaced below.
        const SRangeSlot slot = slots[i];
        if (!meet(family, kind, slot))
            continue;
        const int s = ScanIndexOf(plan, family, kind, slot);
        std::optional<SGraph3DScanningStep> step = ScanningStepOf(plan, family, kind, slot, s);
        if (!step)
            continue;
        if (!SameParameter(step->first, family, kind)) {
            // The chosen parameter is the scanning's second: the grids run along the first,
            // whose own family builds them, and the visit goes on over its ranges from the one
            // of this scanning.
            const SGraph3DScanningStep firstStep = FindFirstStepOfScanning(plan, *step, s);
            const SGraph3DStepParameter& a = firstStep.first;
            // Has to equal a slot from RangesOf field by field, hence the zeros for families
            // without items; otherwise the search below misses it.
            const SRangeSlot own{a.family == 3 ? a.item : 0,
                                 a.family == 3 ? s - kSquareScanBase : 0, a.range};
            std::vector<SRangeSlot> next = RangesOf(plan, a.family, a.kind);
            const auto at = std::find(next.begin(), next.end(), own);
            // A plan whose first parameter has no range in the scanning names no grid.
            if (at == next.end() || ScanIndexOf(plan, a.family, a.kind, own) != s)
                continue;
            family = a.family;
            kind = a.kind;
            slots = std::move(next);
            // Moving the vector hands its storage to slots, so the iterator taken from next still
            // measures the right place. The loop then goes on with the range after own; copying
            // the vector instead would break this.
            i = static_cast<size_t>(at - slots.begin());
            // The range may have been visited before the walk moved here, and its grids must not
            // be added twice.
            if (!meet(family, kind, own))
                continue;
            // From here the step names the first parameter in first place, which is how
            // addScanning reads it. The column s is unchanged, as own was checked to lie in it.
            step = firstStep;
        }
        addScanning(*step, s);
    }
}
