// The graph view's rules without a display: the Y and X lists and the key table from a graph,
// selection changes and removal, the range text, the order -1 candidates and additions with
// their warn flags, the export's curves and the chart read back by the independent reader,
// and the choices of the order efficiency dialog.
#include "gui/graphs/graph_view_rules.h"

#include "common/message_reporter.h"
#include "gui/core/function_set.h"
#include "gui/core/graph_display.h"
#include "gui/core/plottable_function.h"
#include "gui/core/tests/open_result_fixture.h"
#include "gui/graphs/draw_eff_dialog.h"
#include "gui/graphs/tests/graph_window_fixture.h"
#include "model/scan_int.h"
#include "reports/excel_file.h"
#include "reports/tests/text_report_fixtures.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace graphtest;

// Quantity ids handed to RealKey. The list tests need two ids whose legend names differ, because
// functions are grouped in the Y list by name; one of the tests asserts that difference before it
// relies on it.
constexpr int kEnergyBalance = 0;
constexpr int kAbsorption = 3;

// A wavelength scanning of two ranges, 500..600 nm by 10 and 700..800 nm by 50.
struct STwoRanges {
    // Two ranges of one kind, so that functions of the same quantity can share a name and differ
    // only by range index: 0 runs from 500 nm, 1 from 700 nm.
    STwoRanges() {
        AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 500, 600, 10, 100, 20, false,
                     false);
        AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 700, 800, 50, 100, 20, false,
                     false);
        // Called once, after both ranges are in the plan, so that it works on the complete
        // scanning.
        CreateAndStampRecords(result.plan);
    }
    // The range text tests pass result.plan on and one of them changes it; the list and export
    // tests only keep the object alive beside their graph.
    CFixtureOpenResult result;
};

// The three points are the same for each key. The tests that use this helper look at keys, names
// and captions, never at the values.
CFunction Curve(FunctionKey key, int colorIndex = 0) {
    return MakeCurve(key, {{500, 1}, {510, 2}, {520, 3}}, colorIndex);
}

TEST(GraphViewLists, NamesABAListTheLastNameAndSelectionFollowsTheKeyTable) {
    STwoRanges plan;
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    // A (range 1), B, A (range 0): iteration order.
    const FunctionKey a1 = RealKey(kEnergyBalance, 1), b = RealKey(kAbsorption, 0),
                      a0 = RealKey(kEnergyBalance, 0);
    // The insertion order matters: it starts and ends with an A function, so neither the first nor
    // the last function of the iteration is the one Fill is expected to select.
    for (FunctionKey key : {a1, b, a0})
        ASSERT_TRUE(graph.AddCurveFunction(Curve(key)));
    const std::string nameA = GetFunctionLegendName(*graph.FindFunction(a1), graph);
    const std::string nameB = GetFunctionLegendName(*graph.FindFunction(b), graph);
    ASSERT_NE(nameA, nameB);

    CGraphViewLists lists;
    EXPECT_TRUE(lists.Fill(&graph));
    // Names appear once, in the order they are first met: a1 gives A, b gives B, and a0 adds
    // nothing because A is already listed.
    EXPECT_EQ(lists.YList(), (std::vector<std::string>{nameA, nameB}));
    // The last name is selected, not the name of the last function. The iteration ends with a0, an
    // A, yet index 1, which is B, becomes current.
    EXPECT_EQ(lists.GetYSelection(), 1);
    EXPECT_EQ(lists.XList().size(), 1u);
    EXPECT_EQ(lists.GetSelectedKey(), b);
    // The lists and the key table hold the selection separately, so both are checked: the row
    // follows the Y selection and the position in the row follows the X selection.
    EXPECT_EQ(lists.KeyTable().GetCurrentItem(), b);
    for (int id : {kGraphViewColorButton, kGraphViewRemoveButton, kGraphViewExportButton})
        EXPECT_TRUE(lists.IsControlEnabled(id)) << id;

    // A: both functions in byte order of their captions (range 1 of the iteration comes
    // second), the first selected; the key table's row agrees position for position.
    lists.SelectY(&graph, 0);
    const std::string c0 = GetFunctionListCaption(*graph.FindFunction(a0));
    const std::string c1 = GetFunctionListCaption(*graph.FindFunction(a1));
    // Guards the expectations below: they assume that the caption of range 0 sorts before that of
    // range 1. If the captions changed, the test would stop here instead of blaming the lists.
    ASSERT_LT(c0, c1);
    EXPECT_EQ(lists.XList(), (std::vector<std::string>{c0, c1}));
    EXPECT_EQ(lists.GetXSelection(), 0);
    // The row was collected as a1, a0 and has to be reordered together with the captions. If only
    // the captions were sorted, choosing the first one would make the function of range 1 current.
    EXPECT_EQ(lists.KeyTable().GetRow(0), (std::vector<FunctionKey>{a0, a1}));
    EXPECT_EQ(lists.KeyTable().GetCurrentItem(), a0);
    lists.SelectX(1);
    EXPECT_EQ(lists.KeyTable().GetCurrentItem(), a1);

    // Without a graph the X list empties and the current key stays.
    lists.SelectY(nullptr, 1);
    EXPECT_TRUE(lists.XList().empty());
    EXPECT_EQ(lists.KeyTable().GetCurrentItem(), a1);
    // The two answers part here: the key table remembers a1, while GetSelectedKey gives 0 because
    // the X list has no selected entry. A caller has to expect 0 as "no function".
    EXPECT_EQ(lists.GetSelectedKey(), 0u);
}

TEST(GraphViewLists, RemovalDropsEmptyNamesAndTheLastDisablesTheButtons) {
    STwoRanges plan;
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    const FunctionKey a1 = RealKey(kEnergyBalance, 1), b = RealKey(kAbsorption, 0),
                      a0 = RealKey(kEnergyBalance, 0);
    for (FunctionKey key : {a1, b, a0})
        ASSERT_TRUE(graph.AddCurveFunction(Curve(key)));
    CGraphViewLists lists;
    // Fill leaves B, the last name, selected, and that decides what the first RemoveCurrent below
    // takes away.
    lists.Fill(&graph);
    // B is selected: its only function goes with its name and its key row.
    ASSERT_TRUE(lists.RemoveCurrent(&graph));
    EXPECT_FALSE(graph.HasFunction(b));
    EXPECT_EQ(lists.YList().size(), 1u);
    EXPECT_EQ(lists.KeyTable().GetRowCount(), 1);
    // B stood at index 1 and its name is gone, so the selection has to move to the remaining index
    // 0; keeping 1 would point past the end of the list.
    EXPECT_EQ(lists.GetYSelection(), 0);
    EXPECT_EQ(lists.XList().size(), 2u);
    // Moving to A refills the X list in caption order, so its first entry is a0 although a1 was
    // added to the graph earlier.
    EXPECT_EQ(lists.GetSelectedKey(), a0);
    EXPECT_TRUE(lists.IsControlEnabled(kGraphViewRemoveButton));
    // One of A's two: the other is listed and current.
    ASSERT_TRUE(lists.RemoveCurrent(&graph));
    EXPECT_EQ(lists.XList().size(), 1u);
    EXPECT_EQ(lists.GetSelectedKey(), a1);
    // The key row shrinks with the X list. A stale a0 left in it would shift the positions, and
    // the next removal would address a function that is no longer on the graph.
    EXPECT_EQ(lists.KeyTable().GetRow(0), (std::vector<FunctionKey>{a1}));
    // The last: both lists empty, the buttons off, and nothing more to remove.
    ASSERT_TRUE(lists.RemoveCurrent(&graph));
    EXPECT_TRUE(graph.IsEmpty());
    EXPECT_TRUE(lists.YList().empty());
    EXPECT_TRUE(lists.XList().empty());
    for (int id : {kGraphViewColorButton, kGraphViewRemoveButton, kGraphViewExportButton})
        EXPECT_FALSE(lists.IsControlEnabled(id)) << id;
    // With nothing selected, or without a graph at all, RemoveCurrent answers false, so a caller
    // can tell that nothing changed.
    EXPECT_FALSE(lists.RemoveCurrent(&graph));
    EXPECT_FALSE(lists.RemoveCurrent(nullptr));
    // A graph without functions fills nothing and keeps the buttons off.
    EXPECT_FALSE(lists.Fill(&graph));
    EXPECT_FALSE(lists.IsControlEnabled(kGraphViewExportButton));
}

TEST(GraphViewRangeText, NamesTheRangeOrTheStepOfTheFunction) {
    STwoRanges plan;
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    EXPECT_EQ(GraphRangeText(&graph, &plan.result.plan, RealKey(0), "X"), "")
        << "a graph without functions";
    // One function is enough to make the graph count as filled. The cases below ask for keys that
    // were never added, such as quantity 23 or range 1: the text comes from the key and the plan,
    // not from a stored curve.
    ASSERT_TRUE(graph.AddCurveFunction(Curve(RealKey(0))));
    // With 1 as the sixth argument the key stands for the orders at one step, the fifth argument,
    // and the text gives that step's value: step 3 of a range from 500 by 10 is 500 + 3 * 10 = 530
    // nm. With 0 there the whole range is described. The fourth argument picks the range.
    const struct {
        const char* name;
        FunctionKey key;
        const char* text;
    } cases[] = {
        {"along the range", PackFunctionKeyReal(0, SCAN_REAL_WAVELENGTH, 0, 0, 0, 0, -1),
         "cap - from 500 nm to 600 nm by 10 nm"},
        {"orders of step 3", PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 0, 0, 3, 1, -1),
         "cap - 530 nm"},
        {"second range", PackFunctionKeyReal(0, SCAN_REAL_WAVELENGTH, 0, 1, 0, 0, -1),
         "cap - from 700 nm to 800 nm by 50 nm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphRangeText(&graph, &plan.result.plan, c.key, "cap"), c.text) << c.name;
    EXPECT_EQ(GraphRangeText(nullptr, &plan.result.plan, RealKey(0), "cap"), "");
    // Set last, because the flag overrides the ranges still in the plan: the same graph and key
    // gave a range text before. The caption is dropped from the answer too.
    plan.result.plan.noScanning = 1;
    EXPECT_EQ(GraphRangeText(&graph, &plan.result.plan, RealKey(0), "cap"), "No scanning");
}

TEST(GraphViewRangeText, IntegerRangesHaveNoUnit) {
    CFixtureOpenResult result;
    AddIntRange(result.plan, SCAN_INT_TERM_COUNT, 10, 30, 5, 100, 20, false, false);
    CreateAndStampRecords(result.plan);
    CActiveGraphDocument document(AXIS_TYPE_REAL);
    CFunctionSet& graph = document.Graph();
    // The integer counterpart of the real keys: the values of this range are 10, 15, 20, 25 and
    // 30, so the key with step 2 below has to read "20", with no unit after it.
    const FunctionKey key = PackFunctionKeyInt(0, SCAN_INT_TERM_COUNT, 0, 0, 0, 0, -1);
    graph.ReplaceCurveFunction(MakeCurve(key, {{10, 1}}, 0, AXIS_TYPE_REAL));
    EXPECT_EQ(GraphRangeText(&graph, &result.plan, key, "n"), "n - from 10 to 30 by 5");
    const FunctionKey step2 = PackFunctionKeyInt(23, SCAN_INT_TERM_COUNT, 0, 0, 2, 1, -1);
    EXPECT_EQ(GraphRangeText(&graph, &result.plan, step2, "n"), "n - 20");
}

// ---- order -1

// Steps of every range of a real or integer kind computed with the reflected orders -1..1;
// order -1 holds its efficiency (the TE and TM ones only where `polarized`).
void ComputeOrders(CScanParams& plan, int family, int kind, bool polarized) {
    int ranges = 0;
    // Family 1 means a real parameter; any other value is taken as an integer one. The same choice
    // is made again for each step below, and the two must agree or the ranges of one family would
    // be looked up in the other.
    family == 1 ? ScanReal_GetRangeCount(&plan, kind, &ranges)
                : ScanInt_GetRangeCount(&plan, kind, &ranges);
    for (int r = 0; r < ranges; ++r)
        for (int i = 0;; ++i) {
            // The inner loop has no step count: it goes on until the lookup returns null past the
            // last step of the range. A kind without ranges leaves the plan untouched.
            CStepOutParams* step = family == 1 ? ScanReal_FindStepOut(&plan, kind, r, i)
                                               : ScanInt_FindStepOut(&plan, kind, r, i);
            if (step == nullptr)
                break;
            step->status.ok = 1;
            // A fresh object replaces whatever the step held, so it has to be initialised before
            // values are set.
            step->outParams = std::make_unique<COutParams>();
            step->outParams->Init();
            step->outParams->EnergyBalance().SetValue(1);
            step->outParams->EnergyBalanceTE().SetValue(1);
            step->outParams->EnergyBalanceTM().SetValue(1);
            step->outParams->Absorption().SetValue(0);
            step->outParams->PolarizationType().SetValue(polarized ? 2 : 0);
            // The orders have to be set before the efficiencies, since GetAt(-1) below addresses
            // order -1 by its number and needs it within the range -1..1.
            step->outParams->SetReflectedOrders(-1, 1, true);
            // The value grows with the step, so the points of a curve differ: steps 0, 1 and 2
            // give 0.10, 0.11 and 0.12.
            step->outParams->Efficiency().GetAt(-1).SetValue(0.1 + 0.01 * i);
            if (polarized) {
                step->outParams->EfficiencyTE().GetAt(-1).SetValue(0.2);
                step->outParams->EfficiencyTM().GetAt(-1).SetValue(0.3);
            }
        }
}

TEST(GraphViewOrderMinusOne, CandidatesAreTheScannedParametersOfTheGraphsAxis) {
    CFixtureOpenResult result;
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 500, 600, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    // Only reflected orders are filled in, and only for the wavelength. This gives the negative
    // cases below: transmitted light, an angle axis and the period each find nothing.
    ComputeOrders(result.plan, 1, SCAN_REAL_WAVELENGTH, false);
    CScanParams* plan = &result.plan;
    // One length: found for reflected light only (no transmitted orders were computed), and
    // not on an angle graph.
    EXPECT_EQ(FindOrderMinusOneCandidates(plan, true, AXIS_TYPE_LENGTH),
              (std::vector<SOrderMinusOneCandidate>{{1, SCAN_REAL_WAVELENGTH}}));
    // CanAddOrderMinusOne takes the same arguments as the search and is checked beside it, because
    // the two have to agree: true exactly where the list of candidates is not empty.
    EXPECT_TRUE(CanAddOrderMinusOne(plan, true, AXIS_TYPE_LENGTH));
    EXPECT_TRUE(FindOrderMinusOneCandidates(plan, false, AXIS_TYPE_LENGTH).empty());
    EXPECT_FALSE(CanAddOrderMinusOne(plan, false, AXIS_TYPE_LENGTH));
    EXPECT_TRUE(FindOrderMinusOneCandidates(plan, true, AXIS_TYPE_ANGLE).empty());
    EXPECT_FALSE(CanAddOrderMinusOne(plan, true, AXIS_TYPE_ANGLE));
    EXPECT_TRUE(HasOrderMinusOnePlot(plan, true, 1, SCAN_REAL_WAVELENGTH, 1, 0, 0));
    EXPECT_FALSE(HasOrderMinusOnePlot(plan, true, 1, SCAN_REAL_PERIOD, 1, 0, 0));
    EXPECT_FALSE(HasOrderMinusOnePlot(nullptr, true, 1, SCAN_REAL_WAVELENGTH, 1, 0, 0));
    EXPECT_TRUE(FindOrderMinusOneCandidates(nullptr, true, AXIS_TYPE_LENGTH).empty());
}

TEST(GraphViewOrderMinusOne, AdditionsRunPerRangeWithTheWarnFlags) {
    // ComputeOrders is not called for this plan. The calls are expected all the same, three
    // quantities for each of the two ranges, since the adder passed in decides what is accepted.
    CFixtureOpenResult result;
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 500, 600, 50, 100, 20, false,
                 false);
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 700, 800, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    using SCall = std::tuple<int, int, bool>; // quantity, range, warn
    // The adder answers by a script: false stands for "already on the graph".
    const struct {
        const char* name;
        std::vector<bool> answers;
        std::vector<SCall> calls;
    } cases[] = {
        {"all added",
         {true, true, true, true, true, true},
         {{23, 0, true},
          {29, 0, true},
          {30, 0, true},
          {23, 1, true},
          {29, 1, true},
          {30, 1, true}}},
        {"the first total refused",
         {false, true, true, true, true, true},
         {{23, 0, true},
          {29, 0, false},
          {30, 0, false},
          {23, 1, false},
          {29, 1, true},
          {30, 1, true}}},
        {"TE refused",
         {true, false, true, true, true, true},
         {{23, 0, true},
          {29, 0, true},
          {30, 0, false},
          {23, 1, false},
          {29, 1, true},
          {30, 1, true}}},
    };
    // In both scripts with a refusal, the rest of that range is asked with warn off, and so is the
    // first quantity of the next range. Once that one succeeds, warn is on again. With TE of range
    // 0 refused the flags run true, true, false, then false, true, true, so a user is not told of
    // the same trouble repeatedly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SCall> calls;
        size_t next = 0;
        // The result is true in each case, refusals included, so it does not tell a caller whether
        // every function was added.
        EXPECT_TRUE(
            AddOrderMinusOne(&result.plan, true, {1, SCAN_REAL_WAVELENGTH},
                             [&](int q, int family, int kind, int range, int item, bool warn) {
                                 EXPECT_EQ(family, 1);
                                 EXPECT_EQ(kind, SCAN_REAL_WAVELENGTH);
                                 EXPECT_EQ(item, 0);
                                 calls.emplace_back(q, range, warn);
                                 // Past the end of the script the adder accepts, so an extra call
                                 // cannot read outside the vector; it shows up in the comparison
                                 // of the calls instead.
                                 return next < c.answers.size() ? bool(c.answers[next++]) : true;
                             }));
        EXPECT_EQ(calls, c.calls);
    }
    // Transmitted light: 15, 21, 22.
    std::vector<int> quantities;
    AddOrderMinusOne(&result.plan, false, {1, SCAN_REAL_WAVELENGTH},
                     [&](int q, int, int, int, int, bool) {
                         quantities.push_back(q);
                         return true;
                     });
    // The order is total, TE, TM within a range, then the next range, the same as for reflected
    // light with its 23, 29, 30.
    EXPECT_EQ(quantities, (std::vector<int>{15, 21, 22, 15, 21, 22}));
    EXPECT_FALSE(AddOrderMinusOne(&result.plan, true, {0, 0}, [](int, int, int, int, int, bool) {
        return true;
    })) << "no family";
}

TEST(GraphViewOrderMinusOne, RealGraphOfAnIntegerScanGetsTotalTeAndTmPerRange) {
    // The reporter is in place before the first addition, so a message box raised by a refused
    // function is recorded and caught by the last check of the loop.
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CFixtureOpenResult result;
    AddIntRange(result.plan, SCAN_INT_TERM_COUNT, 10, 30, 10, 100, 20, false, false);
    AddIntRange(result.plan, SCAN_INT_TERM_COUNT, 40, 60, 10, 100, 20, false, false);
    CreateAndStampRecords(result.plan);
    ComputeOrders(result.plan, 2, SCAN_INT_TERM_COUNT, true);
    // The quantities the polarization of the task offers, per range.
    const struct {
        int polarization;
        std::vector<int> ids;
    } cases[] = {{0, {29}}, {1, {30}}, {2, {23, 29, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.polarization);
        // The computed steps stay marked as polarized in all three cases. Only this field changes
        // between them, so it alone decides which quantities end up on the graph.
        result.polarizationType = c.polarization;
        // A new graph for each case; functions left from the previous one would be refused as
        // duplicates and upset the expected list.
        CActiveGraphDocument document(AXIS_TYPE_REAL, AXIS_TYPE_REAL, AXIS_UNIT_NONE);
        CFunctionSet& graph = document.Graph();
        const std::vector<SOrderMinusOneCandidate> found =
            FindOrderMinusOneCandidates(&result.plan, true, AXIS_TYPE_REAL);
        ASSERT_EQ(found, (std::vector<SOrderMinusOneCandidate>{{2, SCAN_INT_TERM_COUNT}}));
        CGraphViewLists lists;
        CFunctionsWndState window;
        // The window reports to the lists as its host, which is how they fill without a call to
        // Fill in this test.
        window.SetHost(&lists);
        ASSERT_TRUE(AddOrderMinusOne(&result.plan, true, found.front(),
                                     [&](int q, int f, int k, int r, int i, bool warn) {
                                         return window.AddFunctionDirect(q, f, k, r, i, warn);
                                     }));
        std::vector<std::pair<int, int>> added, expected; // quantity, range
        // The range is the outer loop because the graph keeps the order of addition: for
        // polarization 2 that is 23, 29, 30 of range 0, then 23, 29, 30 of range 1.
        for (int range : {0, 1})
            for (int id : c.ids)
                expected.emplace_back(id, range);
        for (const auto& [key, fn] : graph.GetEntries()) {
            const SFunctionKeyFields k = UnpackFunctionKey(fn.firstKey);
            added.emplace_back(k.id, k.range);
            EXPECT_EQ(k.orderOrStep, -1);
            // Each range has three steps, 10, 20, 30 or 40, 50, 60, and each step gives one point.
            EXPECT_EQ(fn.GetPoints()->GetCount(), 3);
        }
        EXPECT_EQ(added, expected);
        EXPECT_EQ(lists.YList().size(), c.ids.size()) << "one name a quantity";
        EXPECT_EQ(lists.XList().size(), 2u) << "the two ranges of the last name";
        EXPECT_TRUE(reporter.shown.empty());
    }
}

// ---- the export

TEST(GraphViewExport, CurvesSortByQuantityKeepingIterationOrder) {
    STwoRanges plan;
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    const FunctionKey first29 = RealKey(29, 0, -1), k23 = RealKey(23, 0, -1),
                      second29 = RealKey(29, 1, -1);
    // The functions enter as 29, 23, 29 and have to come out as 23, 29, 29 with range 0 still
    // before range 1, which needs a stable sort. The colour indices 3, 5 and 7 differ so that a
    // curve that lost its own colour on the way would be noticed.
    graph.ReplaceCurveFunction(MakeCurve(first29, {{500, 0.1}, {510, 0.2, true}}, 3));
    graph.ReplaceCurveFunction(MakeCurve(k23, {{500, 0.3}}, 5));
    graph.ReplaceCurveFunction(MakeCurve(second29, {{700, 0.4}, {750, 0.5}, {800, 0.6}}, 7));
    const std::vector<SGraphChartCurve> curves = GraphChartCurves(graph);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0].id, 23);
    EXPECT_EQ(curves[1].x, (std::vector<double>{500, 510}));
    // The third member of a point marks it invalid. Such a point stays in x with valid set to 0,
    // so the three vectors keep equal lengths and can be read by one index.
    EXPECT_EQ(curves[1].valid, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(curves[2].y, (std::vector<double>{0.4, 0.5, 0.6}));
    EXPECT_EQ(curves[0].color, kFunctionPalette[5]);
    EXPECT_EQ(curves[1].color, kFunctionPalette[3]);
    EXPECT_EQ(curves[2].color, kFunctionPalette[7]);
    EXPECT_NE(curves[1].caption, curves[2].caption) << "the ranges are told apart";
    // The name carries no range, so both curves of quantity 29 have the same one; only the caption
    // tells them apart.
    EXPECT_EQ(curves[1].name, GetFunctionName(29, 0, -1, AXIS_TYPE_LENGTH, AXIS_TYPE_REAL));
}

TEST(GraphViewExport, TheWorkbookHoldsTheHeaderAndOneSeriesPerCurve) {
    const std::string python = FindOpenpyxlPython();
    if (python.empty())
        GTEST_SKIP() << "no openpyxl";
    STwoRanges plan;
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    graph.ReplaceCurveFunction(
        MakeCurve(RealKey(29, 0, -1), {{500, 0.1}, {510, 0.2, true}, {520, 0.25}}, 3));
    graph.ReplaceCurveFunction(MakeCurve(RealKey(23, 0, -1), {{500, 0.3}, {510, 0.35}}, 5));
    SGraphDisplayOptions options;
    // The bounds are computed after the curves are added, because options.extents is handed to the
    // chart writer below and has to cover them.
    options.RecomputeBounds(graph);
    CTempFolder folder;
    const std::string path = folder.File("graph.xlsx");
    {
        // The inner block ends the life of the file object after Save and Close, before another
        // process opens the workbook.
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        // Stands in for the task header. The chart writer adds its data to the same workbook and
        // must not overwrite this cell, which the last check looks for.
        ASSERT_NE(xls.SetCellString(0, 0, "Task"), 0);
        EXPECT_TRUE(WriteGraphChart(xls, graph, options, options.extents));
        ASSERT_NE(xls.Save(), 0);
        xls.Close();
    }
    const SProbeResult probe = ProbeWorkbook(python, path);
    ASSERT_TRUE(probe.ok) << probe.output;
    ASSERT_EQ(probe.charts.size(), 1u) << probe.output;
    EXPECT_EQ(probe.charts[0].series, 2);
    // One series a curve in the sorted order, 23 first, each with its function's colour and
    // the curve's values; an invalid point leaves its y empty.
    const std::vector<SProbeSeries>& series = probe.charts[0].seriesRead;
    ASSERT_EQ(series.size(), 2u) << probe.output;
    const struct {
        int palette;
        std::vector<double> x, y;
    } expected[] = {{5, {500, 510}, {0.3, 0.35}}, {3, {500, 510, 520}, {0.1, NAN, 0.25}}};
    // The sizes are asserted before the values are indexed. NAN compares unequal even to itself,
    // so the empty cell of the invalid point at 510 is tested with isnan and the others by value.
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(series[k].colour, ProbeColourOfColorRef(kFunctionPalette[expected[k].palette]));
        EXPECT_EQ(series[k].x, expected[k].x);
        ASSERT_EQ(series[k].y.size(), expected[k].y.size());
        for (size_t i = 0; i < series[k].y.size(); ++i)
            if (std::isnan(expected[k].y[i]))
                EXPECT_TRUE(std::isnan(series[k].y[i])) << i;
            else
                EXPECT_EQ(series[k].y[i], expected[k].y[i]) << i;
    }
    EXPECT_NE(series[0].title, series[1].title);
    EXPECT_NE(probe.Find(probe.sheets.front(), 0, 0), nullptr) << "the header stays";
}

// ---- the order efficiency dialog's choices

TEST(DrawEffChoices, ListsMarkedKindsByClassAndResolvesTheLaterClass) {
    CScanParams plan;
    SDrawEffChoices none(&plan);
    EXPECT_TRUE(none.Entries().empty());
    int chosenClass = -1, chosenKind = -1;
    EXPECT_FALSE(none.Resolve("", chosenClass, chosenKind));
    // A failed Resolve leaves its output arguments as they were, so the caller's -1 survives as
    // "nothing chosen".
    EXPECT_EQ(chosenClass, -1);

    SDrawEffChoices marked(&plan);
    // Class 2 is marked before class 1 on purpose: the entries have to follow the class index, not
    // the order of marking.
    marked.candidates[2][SCAN_INT_MERIDIONAL_SECTIONS] = 1;
    marked.candidates[1][SCAN_REAL_WAVELENGTH] = 1;
    const std::vector<std::string> entries = marked.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Wavelength");
    EXPECT_EQ(entries[1], "Number of meridional plane sections");
    ASSERT_TRUE(marked.Resolve(entries[1], chosenClass, chosenKind));
    EXPECT_EQ(chosenClass, 2);
    EXPECT_EQ(chosenKind, 0);
    // One name in two classes: the later class.
    std::snprintf(marked.names[3][4], SDrawEffChoices::kNameSize, "%s", "Wavelength");
    // Class 3, kind 4 was given the name but never marked as a candidate, and it still wins over
    // the marked wavelength of class 1. Resolve goes by the names alone, so a name shared between
    // classes leads to the later one.
    ASSERT_TRUE(marked.Resolve("Wavelength", chosenClass, chosenKind));
    EXPECT_EQ(chosenClass, 3);
    EXPECT_EQ(chosenKind, 4);
}

} // namespace
