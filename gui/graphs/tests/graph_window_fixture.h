// What the tests of the 2D graph window share: an active project document whose current graph
// the test fills, curves made point by point, and a host that keeps the graph view's lists
// and controls as plain data.
#pragma once

#include "common/message_reporter.h"
#include "gui/core/function_color.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/project_doc.h"
#include "gui/graphs/functions_wnd_host.h"
#include "gui/graphs/functions_wnd_state.h"

#include "model/out_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace graphtest {

// The graph view's lists and controls as data. The X list is kept sorted in byte order.
class CFakeGraphHost : public IFunctionsWndHost {
public:
    CFunctionColor& GetKeyTable() override { return keyTable; }
    int GetYSelection() const override { return ySelection; }
    int FindYEntry(const std::string& name) const override {
        const auto at = std::find(yList.begin(), yList.end(), name);
        return at == yList.end() ? -1 : static_cast<int>(at - yList.begin());
    }
    int AppendYEntry(const std::string& name) override {
        yList.push_back(name);
        return static_cast<int>(yList.size()) - 1;
    }
    void SelectYEntry(int index) override { ySelection = index; }
    int GetXSelection() const override { return xSelection; }
    void ClearXList() override {
        xList.clear();
        xSelection = -1;
    }
    int AddXEntry(const std::string& caption) override {
        const auto at = std::upper_bound(xList.begin(), xList.end(), caption);
        const int position = static_cast<int>(at - xList.begin());
        xList.insert(at, caption);
        return position;
    }
    void SelectXEntry(int index) override { xSelection = index; }
    void UpdateRangeText() override { ++rangeTextUpdates; }
    void RedrawColorButton() override { ++colorButtonRedraws; }
    bool IsControlEnabled(int id) const override {
        const auto at = enabled.find(id);
        return at != enabled.end() && at->second;
    }
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    int GetControlCheck(int id) const override {
        const auto at = checks.find(id);
        return at == checks.end() ? 0 : at->second;
    }
    void SetControlCheck(int id, int check) override { checks[id] = check; }

    CFunctionColor keyTable;
    std::vector<std::string> yList;
    std::vector<std::string> xList;
    int ySelection = -1;
    int xSelection = -1;
    int rangeTextUpdates = 0;
    int colorButtonRedraws = 0;
    std::map<int, bool> enabled;
    std::map<int, int> checks;
};

// A curve of the graph model: (x, y) pairs, a NaN y marking an invalid point.
struct SPoint {
    double x;
    double y;
    bool invalid = false;
};

inline CFunction MakeCurve(FunctionKey key, const std::vector<SPoint>& points, int colorIndex,
                           int xType = AXIS_TYPE_LENGTH, int yType = AXIS_TYPE_REAL,
                           int xUnit = AXIS_UNIT_NM, int yUnit = AXIS_UNIT_NONE) {
    CFunction fn;
    fn.firstKey = key;
    fn.secondKey = key;
    fn.xType = xType;
    fn.yType = yType;
    fn.zType = xType;
    fn.AllocatePoints(static_cast<int>(points.size()), 1, 1);
    SFunctionPoints* p = fn.GetPoints();
    p->xUnit = xUnit;
    p->yUnit = yUnit;
    p->zUnit = xUnit;
    for (size_t i = 0; i < points.size(); ++i) {
        p->points[i].x = points[i].x;
        p->points[i].y = points[i].y;
        p->points[i].SetInvalid(points[i].invalid);
    }
    fn.SetColorIndex(colorIndex);
    SetPlotXScanFields(fn, key, xType);
    return fn;
}

// The key of quantity `id` (energy balance 0, efficiency 14, ...) along range `range` of real
// scan kind 1 (the wavelength), order `order`.
inline FunctionKey RealKey(int id, int range = 0, int order = 0, int kind = 1) {
    return PackFunctionKeyReal(id, kind, 0, range, order, 0, -1);
}

// The steps of range 0 of a real kind computed, step i with energy balance balances[i]
// (absorption 0, TE computation with a TE balance of 1).
inline void ComputeSteps(CScanParams& plan, int kind, const std::vector<double>& balances) {
    for (size_t i = 0; i < balances.size(); ++i) {
        CStepOutParams* step = ScanReal_FindStepOut(&plan, kind, 0, static_cast<int>(i));
        ASSERT_NE(step, nullptr);
        step->status.ok = 1;
        step->outParams = std::make_unique<COutParams>();
        step->outParams->Init();
        step->outParams->EnergyBalance().SetValue(balances[i]);
        step->outParams->Absorption().SetValue(0.0);
        step->outParams->PolarizationType().SetValue(0);
        step->outParams->EnergyBalanceTE().SetValue(1.0);
    }
}

// A new project made the active document, with one current 2D graph of the given axes; it
// stops being active at the end of the scope.
class CActiveGraphDocument {
public:
    explicit CActiveGraphDocument(int xType = AXIS_TYPE_LENGTH, int yType = AXIS_TYPE_REAL,
                                  int xUnit = AXIS_UNIT_NM, int yUnit = AXIS_UNIT_NONE) {
        doc.OnNewDocument();
        SetActiveProjectDoc(&doc);
        CFunctionSet graph;
        graph.SetName("Window test graph");
        graph.SetAxisTypes(xType, yType);
        graph.SetAxisUnits(xUnit, yUnit);
        EXPECT_EQ(doc.GetTaskParams().AddGraph(graph), 1);
        doc.GetTaskParams().SetCurrentGraphPosition(
            static_cast<int>(doc.GetTaskParams().GetGraphs().size()) - 1);
    }
    ~CActiveGraphDocument() { SetActiveProjectDoc(nullptr); }
    CActiveGraphDocument(const CActiveGraphDocument&) = delete;
    CActiveGraphDocument& operator=(const CActiveGraphDocument&) = delete;

    CFunctionSet& Graph() { return *doc.GetTaskParams().GetCurrentGraph(); }

    CProjectDoc doc;
};

} // namespace graphtest
