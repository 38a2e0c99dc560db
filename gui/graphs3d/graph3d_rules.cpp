#include "gui/graphs3d/graph3d_rules.h"

#include "gui/core/function.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/graph_display.h"
#include "gui/core/plottable_function.h"
#include "gui/graphs/graph_view_rules.h"
#include "model/scan_params.h"
#include "reports/excel_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace {

// The scanning's first parameter is filed with its scanning; the caption names the 2D scanning
// by its square-scan index (scanning + 50).
constexpr int kSquareScanBase = 50;

std::string StepCaption(FunctionKey key) {
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    return GetScanStepCaption(k.kind, k.parameterClass, k.variant, k.range, k.orderOrStep, -1,
                              k.item, false, k.scanning + kSquareScanBase, "");
}

bool HasGridPoints(const CFunction& fn) {
    return fn.GetGrid() != nullptr && fn.GetPoints() != nullptr && fn.GetPoints()->GetCount() > 0;
}

int IndexOf(const std::vector<std::string>& list, const std::string& text) {
    const auto at = std::find(list.begin(), list.end(), text);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// The list sorted as a sorted drop-down list keeps it, the text put at its place once.
void InsertSorted(std::vector<std::string>& list, const std::string& text) {
    const auto at = std::lower_bound(list.begin(), list.end(), text);
    if (at == list.end() || *at != text)
        list.insert(at, text);
}

} // namespace

SGraph3DNames Graph3DNames(const CFunctionSet& graph, const CFunction& fn) {
    const SFunctionKeyFields first = UnpackFunctionKey(fn.firstKey);
    SGraph3DNames names;
    names.y = GetFunctionName(first.id, first.variant, first.orderOrStep, graph.GetXType(),
                              graph.GetYType());
    names.x = StepCaption(fn.firstKey);
    names.z = StepCaption(fn.secondKey);
    return names;
}

const CFunction* Graph3DSelected(const CFunctionSet& graph, int position, int functionCount) {
    const auto& entries = graph.GetEntries();
    if (entries.empty() || (position < 0 && functionCount < 0))
        return nullptr;
    const int last = static_cast<int>(entries.size()) - 1;
    return &entries[size_t(std::clamp(position, 0, last))].second;
}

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
        if (names.y == chosen.y) {
            InsertSorted(lists.x, names.x);
            InsertSorted(lists.z, names.z);
        }
    }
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
            if (f.y == texts.y && (f.x == texts.x || f.z == texts.z))
                found = i;
        }
        return found;
    }
    const auto own = [&](const SGraph3DNames& f) {
        return changed == EGraph3DList::X ? f.x == texts.x : f.z == texts.z;
    };
    const auto last = [&](const auto& matches) {
        int found = -1;
        for (int i = 0; i < n; ++i)
            if (matches(names[size_t(i)]))
                found = i;
        return found;
    };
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
    if (plan != nullptr && Scan_GetNoScanning(plan))
        return "No scanning";
    if (selected == nullptr || xText.empty())
        return {};
    std::string text = GraphRangeText(&graph, plan, selected->firstKey, xText);
    if (!zText.empty())
        text += "  " + GraphRangeText(&graph, plan, selected->secondKey, zText);
    return text;
}

void FillGraph3DLegend(const CFunctionSet& graph, SGraph3DLegend& legend) {
    for (std::string& text : legend.texts)
        text.clear();
    legend.rows = 0;
    for (const auto& entry : graph.GetEntries()) {
        if (legend.rows == kGraph3DLegendEntries)
            break;
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0)
            continue;
        const SGraph3DNames n = Graph3DNames(graph, fn);
        const std::string text = n.y + " " + n.x + " " + n.z;
        bool known = false;
        for (int r = 0; r < legend.rows && !known; ++r)
            known = legend.texts[r] == text && legend.colours[r] == fn.GetColor();
        if (known)
            continue;
        legend.texts[legend.rows] = text;
        legend.colours[legend.rows++] = fn.GetColor();
    }
}

SGraph3DBounds Graph3DBounds(const CFunctionSet& graph) {
    SGraph3DBounds b;
    bool started = false;
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0 || !HasGridPoints(fn))
            continue;
        const auto& points = fn.GetPoints()->points;
        if (!started) {
            const double first[3] = {points[0].x, points[0].y, points[0].z};
            for (int a = 0; a < 3; ++a)
                b.min[a] = b.max[a] = first[a];
            started = true;
        }
        for (const SFunctionPoint& p : points) {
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
    SGraph3DSceneBounds s{b.max[0], b.max[1], b.max[2], b.min[0], b.min[1], b.min[2]};
    if (reverseX)
        std::swap(s.xFar, s.xNear);
    if (reverseZ)
        std::swap(s.zFar, s.zNear);
    return s;
}

SGraph3DLogAllowed Graph3DLogAllowed(const CFunctionSet& graph) {
    SGraph3DLogAllowed allowed;
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        if (fn.GetColor() == 0 || fn.GetGrid() == nullptr || fn.GetPoints() == nullptr)
            continue;
        for (const SFunctionPoint& p : fn.GetPoints()->points) {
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
    graph.logY = graph.logY && allowed.y;
    graph.logX = graph.logX && allowed.x;
    graph.logZ = graph.logZ && allowed.z;
    return allowed;
}

int Graph3DMeshNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long long n = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        n = n * 10 + (text[at] - '0');
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}

int Graph3DRecolourTarget(const CFunctionSet& graph, const SGraph3DNames& texts) {
    const auto& entries = graph.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].second.GetColor() != 0 && Graph3DNames(graph, entries[i].second) == texts)
            return static_cast<int>(i);
    return static_cast<int>(entries.size()) - 1;
}

namespace {

bool SameQuantityKey(FunctionKey a, FunctionKey b) {
    const SFunctionKeyFields x = UnpackFunctionKey(a), y = UnpackFunctionKey(b);
    return x.id == y.id && x.variant == y.variant && x.parameterClass == y.parameterClass &&
           x.kind == y.kind && x.item == y.item && x.orderOrStep == y.orderOrStep;
}

} // namespace

void RearrangeGraph3DColours(CFunctionSet& graph, const std::function<int()>& random) {
    graph.ResetColorUse();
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
        int e = random() % 14 + graph.TakeColorIndex();
        if (e > 14)
            e = (e - 15) % 14 + 1;
        if (kindred >= 0) {
            fn.SetColorIndex(kindred);
        } else {
            int index = fn.GetColor() == kFunctionPalette[e] ? e + 1 : e;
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

std::string ChartStepCaption(FunctionKey key, int fixedStep) {
    const SFunctionKeyFields k = UnpackFunctionKey(key);
    return GetScanStepCaption(k.kind, k.parameterClass, k.variant, k.range, k.orderOrStep,
                              fixedStep, k.item, false, k.scanning + kSquareScanBase, "");
}

} // namespace

std::vector<SGraph3DChartGrid> Graph3DChartGrids(const CFunctionSet& graph,
                                                 const SGraphDisplayOptions& options) {
    std::vector<const CFunction*> sorted;
    for (const auto& entry : graph.GetEntries())
        sorted.push_back(&entry.second);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CFunction* a, const CFunction* b) {
        return UnpackFunctionKey(a->firstKey).id < UnpackFunctionKey(b->firstKey).id;
    });
    std::vector<SGraph3DChartGrid> grids;
    for (size_t g = 0; g < sorted.size(); ++g) {
        const CFunction& fn = *sorted[g];
        bool known = false;
        for (const SGraph3DChartGrid& done : grids)
            known = known || done.colour == fn.GetColor();
        if (known || !HasGridPoints(fn))
            continue;
        const SFunctionGrid& grid = *fn.GetGrid();
        const auto& points = fn.GetPoints()->points;
        const int c = grid.columns, r = grid.rows;
        if (c <= 0 || r <= 0 || static_cast<size_t>(c) * static_cast<size_t>(r) > points.size())
            continue;
        SGraph3DChartGrid out;
        const SFunctionKeyFields first = UnpackFunctionKey(fn.firstKey);
        out.yName = GetFunctionName(first.id, first.variant, first.orderOrStep, fn.xType, fn.yType);
        out.xName = ChartStepCaption(fn.firstKey, first.fixedStep);
        out.zName = ChartStepCaption(fn.secondKey, first.fixedStep);
        out.legend = out.yName + " " + ChartStepCaption(fn.firstKey, -1) + " " +
                     ChartStepCaption(fn.secondKey, -1);
        out.columns = c;
        out.rows = r;
        out.colour = fn.GetColor();
        out.table = static_cast<int>(g);
        for (int i = 0; i < c; ++i)
            out.x.push_back(graph.logX ? std::log10(points[size_t(i)].x) : points[size_t(i)].x);
        for (int j = 0; j < r; ++j) {
            const double z = points[size_t(j) * size_t(c)].z;
            out.z.push_back(graph.logZ ? std::log10(z) : z);
        }
        for (int a = 0; a < c; ++a) {
            const int i = options.reverseX ? c - 1 - a : a;
            for (int b = 0; b < r; ++b) {
                const int j = options.reverseZ ? r - 1 - b : b;
                const SFunctionPoint& p = points[size_t(c) * size_t(j) + size_t(i)];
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
    std::vector<int> columnCounts(size_t(n), -1), rowCounts(size_t(n), 0);
    std::vector<int32_t> colours(size_t(n), 0);
    std::vector<std::string> legends(static_cast<size_t>(n));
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
