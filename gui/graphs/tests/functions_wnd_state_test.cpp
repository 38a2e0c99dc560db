// The 2D graph window's behaviour without a display: its zoom and move steps, the right click's
// menus and tool reset, the unit change and its refusals, the adds of a function with the list
// update, the colour rearrangement, the captions and the bounds over points that are not
// finite.
#include "gui/graphs/functions_wnd_state.h"

#include "common/message_reporter.h"
#include "gui/core/graph_display.h"
#include "gui/core/plot.h"
#include "gui/core/tests/open_result_fixture.h"
#include "gui/graphs/tests/graph_window_fixture.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace graphtest;

const wxSize kPpi(96, 96);
// With a view 10 units wide, one X unit takes 50 columns, and with a view 10 units high, one Y
// unit takes 40 rows. The pixel arithmetic in the tests below rests on this size.
const SPlotRect kPlot{80, 21, 580, 421}; // 500 by 400

// A state over the active graph with its plot area set and the bounds of its points.
struct SStateOverGraph {
    // The state gets its host and plot area here but no bounds, so a test that needs a view calls
    // Bounds() itself, after setting logY or reverseX. The list tests leave that call out.
    explicit SStateOverGraph(CActiveGraphDocument& document) : graph(document.Graph()) {
        state.SetHost(&host);
        state.SetPlotArea(kPlot);
    }
    // Brings the view back to the full extents as well as measuring the points, which is why the
    // reverse-X test calls it a second time between its move and its zoom.
    void Bounds() {
        state.ResetBounds();
        state.RecomputeBounds();
        state.UpdateLogScale(graph);
    }
    CFunctionSet& graph;
    CFakeGraphHost host;
    // Declared after the host whose address it is given, so it is constructed later and destroyed
    // earlier; swapping the two members would leave the state with a pointer to a dead host.
    CFunctionsWndState state;
};

// A plot as the add-function dialog hands it over.
CPlot PlotOf(const CFunction& fn) {
    CPlot plot;
    static_cast<CFunction&>(plot) = fn;
    return plot;
}

TEST(GraphWindowState, ZoomOutWidensByTheExtentsAndStopsAtItsLimits) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{0, 0}, {10, 10}}, 0)));
    SStateOverGraph s(document);
    s.Bounds();
    SGraphDisplayOptions& o = s.state.Options();
    EXPECT_EQ(o.view.xMin, 0.0);
    EXPECT_EQ(o.view.xMax, 10.0);
    // One step changes each side by a fiftieth of the extents: 10 / 50 = 0.2 in X. A hundred steps
    // of widening therefore move each side by 20, from 0..10 to -20..30.
    s.state.SetToolMode(GRAPH_TOOL_ZOOM);
    s.state.LeftButtonDown({300, 100});
    // Each message a step: 100 steps down widen X by two extents on each side.
    for (int k = 1; k <= 100; ++k)
        s.state.MouseMove({300, 100 + k}, true, nullptr);
    EXPECT_NEAR(o.view.xMin, -20.0, 1e-9);
    EXPECT_NEAR(o.view.xMax, 30.0, 1e-9);

    // The whole extent in 2 pixels or less: the next step shows the extents again.
    o.view.xMin = -10000;
    o.view.xMax = 10000;
    // The view is 20000 wide over 500 columns, so the extent of 10 covers a quarter of a pixel and
    // the limit of 2 pixels applies. The whole view is compared, Y included, because the reset
    // replaces both axes.
    s.state.MouseMove({300, 50}, true, nullptr);
    EXPECT_EQ(o.view, o.extents);

    // Zooming in ends once the extent spans 10000 pixels.
    o.view.xMin = 4.999;
    o.view.xMax = 5.001;
    const SBoundsBox before = o.view;
    // In a view 0.002 wide the extent of 10 would span 2,500,000 pixels, far past 10000, so the
    // step must leave all four sides exactly as they were.
    s.state.MouseMove({300, 40}, true, nullptr);
    EXPECT_EQ(o.view, before);
    o.view.xMin = 4.0;
    o.view.xMax = 6.0;
    // Here the extent spans only 2500 pixels, so zooming is still allowed. The pointer has moved
    // 10 pixels, yet each side comes in by a single step of 0.2, since the distance of a move does
    // not count, only its direction.
    s.state.MouseMove({300, 30}, true, nullptr);
    EXPECT_NEAR(o.view.xMin, 4.2, 1e-12);
    EXPECT_NEAR(o.view.xMax, 5.8, 1e-12);
}

TEST(GraphWindowState, LogarithmicYNeverGoesBelowZero) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{0, 1}, {10, 100}}, 0)));
    // Set before Bounds(), whose last call brings the state's log scale in line with the graph's
    // flags.
    document.Graph().logY = true;
    SStateOverGraph s(document);
    s.Bounds();
    SGraphDisplayOptions& o = s.state.Options();
    s.state.SetToolMode(GRAPH_TOOL_ZOOM);
    s.state.LeftButtonDown({300, 100});
    s.state.MouseMove({300, 101}, true, nullptr);
    // dy = 99 / 50 would take the bottom below 0: it stops at 1e-11 and X widens in proportion.
    const double e = 1.0 - 1e-11;
    // Compared exactly, because the bottom is set to the limit itself and not reached by
    // subtraction: 1 - 1.98 would have been -0.98.
    EXPECT_EQ(o.view.yMin, 1e-11);
    EXPECT_NEAR(o.view.yMax, 100.0 + e, 1e-12);
    // The bottom could move by e only instead of 1.98, and X is cut by the same ratio: about 0.101
    // on each side rather than the usual 0.2, so the two axes keep their proportion.
    EXPECT_NEAR(o.view.xMin, -e / 99.0 * 10.0, 1e-12);
    EXPECT_NEAR(o.view.xMax, 10.0 + e / 99.0 * 10.0, 1e-12);

    // A move upward from there would push the bottom below 0: it is pinned at 0 and the top
    // comes down by the old bottom.
    const double top = o.view.yMax;
    s.state.SetToolMode(GRAPH_TOOL_MOVE);
    s.state.LeftButtonDown({300, 300});
    // Pressing the button inside the plot turns the move tool into its dragging mode, and the
    // release below turns it back. Without this the following mouse move would not drag anything.
    ASSERT_EQ(s.state.GetToolMode(), GRAPH_TOOL_MOVING);
    s.state.MouseMove({300, 100}, true, nullptr);
    EXPECT_EQ(o.view.yMin, 0.0);
    // The tolerance is a tenth of the expected shift of 1e-11, so a top that had stayed where it
    // was would fail here.
    EXPECT_NEAR(o.view.yMax, top - 1e-11, 1e-12);
    s.state.LeftButtonUp();
    EXPECT_EQ(s.state.GetToolMode(), GRAPH_TOOL_MOVE);
}

TEST(GraphWindowState, ReverseXMovesAndZoomsAsWithoutIt) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{0, 0}, {10, 10}}, 0)));
    // Kept outside the loop because each pass builds its own state; the two passes are compared
    // only after both have ended.
    SBoundsBox views[2];
    int columnShift[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        SStateOverGraph s(document);
        s.state.Options().reverseX = reversed != 0;
        s.Bounds();
        // The value 5 is the middle of the extents 0..10, so its column is the same with and
        // without the reversal and both passes measure the shift from one place.
        const int before = s.state.ValueToColumn(5.0);
        s.state.SetToolMode(GRAPH_TOOL_MOVE);
        s.state.LeftButtonDown({300, 200});
        s.state.MouseMove({350, 200}, true, nullptr);
        columnShift[reversed] = s.state.ValueToColumn(5.0) - before;
        s.state.LeftButtonUp();
        // The drag moved the two views in opposite directions, by one unit each (50 pixels of 500
        // over a width of 10). Going back to the extents lets both zooms start from the same view.
        s.Bounds();
        s.state.SetToolMode(GRAPH_TOOL_ZOOM);
        s.state.LeftButtonDown({300, 200});
        s.state.MouseMove({300, 190}, true, nullptr);
        // One step of zooming in from 0..10 gives 0.2..9.8 in X whichever way the axis runs, as
        // the step is taken on the values and not on the columns.
        views[reversed] = s.state.Options().view;
    }
    // Dragging 50 pixels to the right takes the picture 50 pixels to the right either way.
    EXPECT_NEAR(columnShift[0], 50, 1);
    EXPECT_NEAR(columnShift[1], 50, 1);
    EXPECT_EQ(views[0], views[1]);
}

TEST(GraphWindowState, LengthMenuFollowsTheScannedParameters) {
    struct Case {
        const char* what;
        // A length that is scanned has no single value to relate the axis to: over a range from
        // 400 to 500 each point would need its own divisor. The entry relative to that length is
        // therefore disabled, while the entry for the other length stays enabled.
        int kind; // real scan kind of the plan's range; 0 none
        bool perPeriod;
        bool perWavelength;
        bool ev;
    } cases[] = {
        {"wavelength scanned", SCAN_REAL_WAVELENGTH, true, false, true},
        {"period scanned", SCAN_REAL_PERIOD, false, true, false},
        {"no scanned length", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFixtureOpenResult result;
        if (c.kind != 0) {
            AddRealRange(result.plan, c.kind, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false, false);
            CreateAndStampRecords(result.plan);
        }
        CActiveGraphDocument document;
        ASSERT_TRUE(
            document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{400, 1}, {500, 2}}, 0)));
        SStateOverGraph s(document);
        s.Bounds();
        // Ten pixels below the plot area counts as a click on the X axis. It picks the axis that
        // the unit menu is for, and that menu takes the place of the context menu.
        const SRightClick click = s.state.RightClick({300, kPlot.bottom + 10});
        EXPECT_EQ(click.popup, EUnitPopup::Length);
        EXPECT_TRUE(s.state.IsUnitMenuAxisX());
        EXPECT_FALSE(click.contextMenu);
        EXPECT_EQ(s.state.GetLengthMenuStates().perPeriodEnabled, c.perPeriod);
        EXPECT_EQ(s.state.GetLengthMenuStates().perWavelengthEnabled, c.perWavelength);
        EXPECT_EQ(s.state.GetLengthMenuStates().evEnabled, c.ev);
        // To the right of the plot: the Y axis, Real here, has no unit menu.
        const SRightClick y = s.state.RightClick({kPlot.right + 10, 200});
        EXPECT_FALSE(s.state.IsUnitMenuAxisX());
        EXPECT_EQ(y.popup, EUnitPopup::None);
        EXPECT_TRUE(y.contextMenu);
    }
}

TEST(GraphWindowState, RightClickInAToolModeOnlyEndsIt) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{0, 0}, {10, 10}}, 0)));
    for (int mode : {GRAPH_TOOL_MOVE, GRAPH_TOOL_MOVING, GRAPH_TOOL_ZOOM}) {
        // A new state for each mode, so that nothing left by the previous pass can end the tool or
        // open a menu.
        SStateOverGraph s(document);
        s.Bounds();
        s.state.SetToolMode(mode);
        const SRightClick first = s.state.RightClick({300, 200});
        EXPECT_TRUE(first.toolEnded) << mode;
        EXPECT_FALSE(first.contextMenu) << mode;
        EXPECT_EQ(s.state.GetToolMode(), GRAPH_TOOL_NONE);
        // The same point again, inside the plot and away from both axes: now that no tool is
        // active, the click reaches the context menu that the first one held back.
        const SRightClick second = s.state.RightClick({300, 200});
        EXPECT_FALSE(second.toolEnded);
        EXPECT_TRUE(second.contextMenu);
    }
}

TEST(GraphWindowState, RelativeUnitOfAScannedLengthIsRefused) {
    struct Case {
        const char* what;
        int scannedKind;
        bool xAxis;
        int unit;
    } cases[] = {
        {"1/period on Y while the period is scanned", SCAN_REAL_PERIOD, false, 8},
        {"1/wavelength on X while the wavelength is scanned", SCAN_REAL_WAVELENGTH, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFixtureOpenResult result;
        AddRealRange(result.plan, c.scannedKind, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false, false);
        CreateAndStampRecords(result.plan);
        CRecordingMessageReporter reporter;
        // Declared after the reporter it installs, so it goes out of scope first and the reporter
        // outlives its use.
        CScopedMessageReporter scope(&reporter);
        CActiveGraphDocument document(AXIS_TYPE_LENGTH, AXIS_TYPE_LENGTH, AXIS_UNIT_NM,
                                      AXIS_UNIT_NM);
        CFunctionSet& graph = document.Graph();
        ASSERT_TRUE(graph.AddCurveFunction(MakeCurve(RealKey(0), {{400, 10}, {500, 20}}, 0,
                                                     AXIS_TYPE_LENGTH, AXIS_TYPE_LENGTH,
                                                     AXIS_UNIT_NM, AXIS_UNIT_NM)));
        SStateOverGraph s(document);
        s.Bounds();
        // SetAxisUnit takes no axis: it changes the one chosen by the last right click. The click
        // has to come first, and the check after it makes sure that the intended axis is being
        // tested.
        s.state.RightClick(c.xAxis ? wxPoint(300, kPlot.bottom + 10)
                                   : wxPoint(kPlot.right + 10, 200));
        ASSERT_EQ(s.state.IsUnitMenuAxisX(), c.xAxis);
        EXPECT_FALSE(s.state.SetAxisUnit(c.unit));
        // A fatal check, because the next line indexes the first message and would read past the
        // end of an empty list.
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text,
                  "Error: can't change measure unit to \"relative to period\"");
        EXPECT_EQ(graph.GetXUnit(), AXIS_UNIT_NM);
        EXPECT_EQ(graph.GetYUnit(), AXIS_UNIT_NM);
        // The refusal has to come before any conversion: both the axis units and the stored
        // coordinates must still be those that were added.
        const SFunctionPoints& p = *graph.GetEntries().front().second.GetPoints();
        EXPECT_EQ(p.points[1].x, 500.0);
        EXPECT_EQ(p.points[1].y, 20.0);
    }
}

TEST(GraphWindowState, UnitChangeConvertsTheStoredPoints) {
    CActiveGraphDocument document(AXIS_TYPE_ANGLE, AXIS_TYPE_REAL, AXIS_UNIT_DEG, AXIS_UNIT_NONE);
    CFunctionSet& graph = document.Graph();
    ASSERT_TRUE(graph.AddCurveFunction(MakeCurve(RealKey(0, 0, 0, 2), {{0, 1}, {90, 2}}, 0,
                                                 AXIS_TYPE_ANGLE, AXIS_TYPE_REAL, AXIS_UNIT_DEG)));
    SStateOverGraph s(document);
    s.Bounds();
    EXPECT_EQ(s.state.RightClick({300, kPlot.bottom + 10}).popup, EUnitPopup::Angle);
    ASSERT_TRUE(s.state.SetAxisUnit(AXIS_UNIT_RADIAN));
    EXPECT_EQ(graph.GetXUnit(), AXIS_UNIT_RADIAN);
    // The point at 90 degrees becomes pi / 2 in the function itself, so a caller that kept the old
    // numbers after a unit change would mix the two units.
    EXPECT_NEAR(graph.GetEntries().front().second.GetPoints()->points[1].x, M_PI / 2, 1e-12);
    // Bounds() is not called again after the change, so this shows that SetAxisUnit measures the
    // converted points itself. Bounds left at 90 would no longer fit the data.
    EXPECT_NEAR(s.state.Options().dataBounds.xMax, M_PI / 2, 1e-12);
    // eV for function values would leave them in a length: refused without change.
    s.state.RightClick({kPlot.right + 10, 200});
    EXPECT_FALSE(s.state.SetAxisUnit(AXIS_UNIT_EV));
    EXPECT_EQ(graph.GetYUnit(), AXIS_UNIT_NONE);
}

TEST(GraphWindowState, AddsByDialogKeepOneFunctionPerFirstKey) {
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    SStateOverGraph s(document);

    CPlot first = PlotOf(MakeCurve(RealKey(0, 0), {{400, 1}, {500, 2}}, 0));
    // The plot arrives with colour 0, and the check for a colour other than 0 further down shows
    // that adding it assigns one.
    first.SetColor(0);
    ASSERT_TRUE(s.state.AddDialogPlot(first));
    ASSERT_EQ(s.host.yList.size(), 1u);
    ASSERT_EQ(s.host.xList.size(), 1u);
    EXPECT_EQ(s.host.ySelection, 0);
    EXPECT_EQ(s.host.xSelection, 0);
    // A row of the key table belongs to a name in the Y list, and its entries are the functions
    // offered in the X list for that name.
    EXPECT_EQ(s.host.keyTable.GetRow(0), (std::vector<FunctionKey>{RealKey(0, 0)}));
    EXPECT_TRUE(s.host.IsControlEnabled(1203));
    EXPECT_TRUE(s.host.IsControlEnabled(1204));
    EXPECT_TRUE(s.host.IsControlEnabled(1205));
    const uint32_t colour = graph.FindFunction(RealKey(0, 0))->GetColor();
    EXPECT_NE(colour, 0u);

    // Another range of the same quantity: the same name, the colour of the function there.
    CPlot second = PlotOf(MakeCurve(RealKey(0, 1), {{600, 3}, {700, 4}}, 5));
    ASSERT_TRUE(s.state.AddDialogPlot(second));
    EXPECT_EQ(s.host.yList.size(), 1u);
    ASSERT_EQ(s.host.xList.size(), 2u);
    // The plot came with colour index 5, but it takes over the colour of the function already
    // there for the same quantity.
    EXPECT_EQ(graph.FindFunction(RealKey(0, 1))->GetColor(), colour);
    EXPECT_EQ(s.host.keyTable.GetRow(0).size(), 2u);
    // The test does not assume which of the two ranges ends up selected, only that the X list and
    // the key row share their order. The check guards the index below against -1.
    ASSERT_GE(s.host.xSelection, 0);
    EXPECT_EQ(s.state.GetCurrentFunctionKey(), s.host.keyTable.GetRow(0)[s.host.xSelection]);
    EXPECT_TRUE(reporter.shown.empty());

    // Refused: the same function again, a plot whose first key is on the graph (a second key
    // of its own), and a plot without valid points.
    const auto lists = std::make_pair(s.host.yList, s.host.xList);
    // Copies of the lists and keys, taken before the refused adds, so that each of them can be
    // compared with the state that must survive.
    const auto keys = s.host.keyTable.GetRow(0);
    struct Refused {
        const char* what;
        CPlot plot;
        const char* message;
    };
    CPlot sameFirstKey = PlotOf(MakeCurve(RealKey(0, 0), {{400, 9}, {450, 9}}, 3));
    // Only the second key differs from that of the function on the graph. Were both keys compared,
    // this plot would be let in; its Y values of 9 would also show up below if it replaced the
    // present function.
    sameFirstKey.secondKey = PackFunctionKeyReal(0, 1, 1, 0, 0, 0, 4);
    // The third field marks the point as not valid, so the plot has one point but none that can be
    // drawn. Its key is new to the graph, which keeps the duplicate check out of the way.
    CPlot undefined = PlotOf(MakeCurve(RealKey(3), {{400, 0, true}}, 3));
    Refused refused[] = {
        {"duplicate", PlotOf(MakeCurve(RealKey(0, 0), {{400, 1}, {500, 2}}, 0)),
         "This function is already on the graph"},
        {"first key on the graph", sameFirstKey, "This function is already on the graph"},
        {"no valid point", undefined, "Function is undefined"},
    };
    for (Refused& r : refused) {
        SCOPED_TRACE(r.what);
        // Cleared on each pass, so the count of one below covers this refusal alone.
        reporter.shown.clear();
        EXPECT_FALSE(s.state.AddDialogPlot(r.plot));
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, r.message);
        EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
        EXPECT_EQ(std::make_pair(s.host.yList, s.host.xList), lists);
        EXPECT_EQ(s.host.keyTable.GetRow(0), keys);
        EXPECT_EQ(graph.GetFunctionCount(), 2);
        const CFunction* kept = graph.FindFunction(RealKey(0, 0));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetColor(), colour);
        EXPECT_EQ(kept->GetPoints()->points[0].y, 1.0);
        EXPECT_EQ(kept->secondKey, RealKey(0, 0));
    }

    // Types that do not fit the axes.
    reporter.shown.clear();
    // The key is new and the points are valid, so only the angle type of the argument can be the
    // reason for the refusal.
    CPlot angle = PlotOf(MakeCurve(RealKey(5), {{1, 1}, {2, 2}}, 0, AXIS_TYPE_ANGLE));
    EXPECT_FALSE(s.state.AddDialogPlot(angle));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text,
              "Types of function and its argument don't match those of the axes");
}

TEST(GraphWindowState, DirectAddWarnsOfAFunctionOnTheGraph) {
    CFixtureOpenResult result;
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    // The range from 400 to 500 in steps of 50 has three steps, and each gets one of these values.
    // The third, 1.01, is the Y of the last point checked below.
    ComputeSteps(result.plan, SCAN_REAL_WAVELENGTH, {0.99, 1.0, 1.01});
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    SStateOverGraph s(document);
    // Energy balance along the wavelength range.
    EXPECT_TRUE(s.state.AddFunctionDirect(0, 1, SCAN_REAL_WAVELENGTH, 0, 0, true));
    ASSERT_EQ(graph.GetFunctionCount(), 1);
    const CFunction& added = graph.GetEntries().front().second;
    ASSERT_EQ(added.GetPoints()->GetCount(), 3);
    EXPECT_NEAR(added.GetPoints()->points[2].y, 1.01, 1e-12);
    EXPECT_EQ(added.xScanKind, 2);
    EXPECT_EQ(added.xScanIndex, SCAN_REAL_WAVELENGTH);
    EXPECT_EQ(s.host.yList.size(), 1u);
    EXPECT_TRUE(reporter.shown.empty());
    // Again: refused with the message when warned, silently otherwise; nothing listed twice.
    EXPECT_FALSE(s.state.AddFunctionDirect(0, 1, SCAN_REAL_WAVELENGTH, 0, 0, true));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "This function is already on the graph");
    // The result is true although nothing was added: false is returned for the warned duplicate
    // only. A caller that must know whether the graph grew has to look at the function count.
    EXPECT_TRUE(s.state.AddFunctionDirect(0, 1, SCAN_REAL_WAVELENGTH, 0, 0, false));
    EXPECT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(s.host.xList.size(), 1u);
    EXPECT_EQ(graph.GetFunctionCount(), 1);
    // A family without a builder adds nothing.
    EXPECT_TRUE(s.state.AddFunctionDirect(3, 7, SCAN_REAL_WAVELENGTH, 0, 0, true));
    EXPECT_EQ(graph.GetFunctionCount(), 1);
}

TEST(GraphWindowState, RearrangementDrawsOneNumberPerSecond) {
    CActiveGraphDocument document;
    CFunctionSet& graph = document.Graph();
    // Quantities 0, 1 and 2 along range 0, and quantity 0 along range 1, which keeps the colour
    // of quantity 0 along range 0.
    const FunctionKey keys[] = {RealKey(0, 0), RealKey(1, 0), RealKey(2, 0), RealKey(0, 1)};
    int colour = 3;
    for (FunctionKey key : keys)
        ASSERT_TRUE(graph.AddCurveFunction(MakeCurve(key, {{400, 1}, {500, 2}}, colour++)));
    SStateOverGraph s(document);
    // A fixed time serves as the seed, so the test can repeat the draw with a generator of its
    // own. For this value r is 8, and the three functions start from indices 8, 9 and 10.
    const std::time_t now = 1766000000;
    s.state.RearrangeColors(now);
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(now));
    const int r = static_cast<int>(random() % 15);
    for (int i = 0; i < 3; ++i) {
        const CFunction& fn = *graph.FindFunction(keys[i]);
        // After the counters were cleared, the i-th function takes index i (counted) plus the
        // one number r drawn for the whole second.
        int e = r + i;
        // Past the palette's end the index starts again at 1, not 0: r = 14 with i = 2 gives 16,
        // which becomes 1.
        if (e > 15)
            e = (e - 16) % 15 + 1;
        // The second alternative covers an index equal to the function's present one, which is
        // moved on by one, with 15 followed by 0.
        EXPECT_TRUE(fn.GetColorIndex() == e || fn.GetColorIndex() == (e + 1) % 16) << i;
        EXPECT_NE(fn.GetColorIndex(), 3 + i) << "the colour changes";
        EXPECT_TRUE(fn.HasColor());
    }
    EXPECT_EQ(graph.FindFunction(keys[3])->GetColorIndex(),
              graph.FindFunction(keys[0])->GetColorIndex());
    // Every index stays in the palette and differs from the present one.
    for (int rr = 0; rr < 15; ++rr)
        for (int taken = 0; taken < 16; ++taken)
            for (int present = 0; present < 16; ++present) {
                // All 15 possible draws are tried with every taken and present index, since the
                // single seed above reaches only a few of these combinations.
                const int index = RearrangedColorIndex(rr, taken, present);
                EXPECT_GE(index, 0);
                EXPECT_LE(index, 15);
                EXPECT_NE(index, present) << rr << " " << taken;
            }
}

TEST(GraphWindowState, CaptionsNameTheUnitUnlessTold) {
    struct Case {
        // An "@" at the end is removed and keeps the unit from being added. Inside the text it is
        // removed too, but the unit still follows, as the diffraction angle case shows with its ",
        // deg".
        const char* stored;
        int type;
        int unit;
        bool functions;
        const char* shown;
    } cases[] = {
        {"Wavelength@", AXIS_TYPE_LENGTH, AXIS_UNIT_NM, true, "Wavelength"},
        {"Wavelength", AXIS_TYPE_LENGTH, AXIS_UNIT_NM, true, "Wavelength, nm"},
        {"Wavelength", AXIS_TYPE_LENGTH, AXIS_UNIT_NM, false, "Wavelength"},
        {"Polar angle", AXIS_TYPE_ANGLE, AXIS_UNIT_GRAD, true, "Polar angle, grad"},
        {"Index", AXIS_TYPE_REAL, AXIS_UNIT_NONE, true, "Index"},
        {"Order", AXIS_TYPE_DISCRETE, AXIS_UNIT_NONE, true, "Order"},
        {"Difraction angle@ of @orders", AXIS_TYPE_DIFFRACTION_ANGLE, AXIS_UNIT_DEG, true,
         "Difraction angle of orders, deg"},
        {"A@B", AXIS_TYPE_INVERSE_LENGTH, AXIS_UNIT_PER_MM, true, "AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatArgumentCaption(c.stored, c.type, c.unit, c.functions), c.shown)
            << c.stored;
    // Y: the unit unless the axis is Real; "@" stays.
    CActiveGraphDocument document(AXIS_TYPE_LENGTH, AXIS_TYPE_ANGLE, AXIS_UNIT_NM, AXIS_UNIT_DEG);
    // The graph is still empty here, so its caption comes without a unit; the same call after the
    // first function is added gives the unit as well.
    EXPECT_EQ(GetYAxisCaption(document.Graph()), document.Graph().GetYCaption());
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(16), {{400, 1}, {500, 2}}, 0,
                                                            AXIS_TYPE_LENGTH, AXIS_TYPE_ANGLE,
                                                            AXIS_UNIT_NM, AXIS_UNIT_DEG)));
    EXPECT_EQ(GetYAxisCaption(document.Graph()), document.Graph().GetYCaption() + ", deg");
}

TEST(GraphWindowState, BoundsSkipPointsThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(
        MakeCurve(RealKey(0), {{1, 2}, {inf, 5}, {3, nan}, {4, -inf}, {5, 7, true}, {6, 3}}, 0)));
    SStateOverGraph s(document);
    s.Bounds();
    const SBoundsBox& b = s.state.Options().dataBounds;
    // A point counts as a whole or not at all. Only (1, 2) and (6, 3) remain, so neither the 5
    // beside the infinite X nor the 7 of the point marked invalid raises the top above 3.
    EXPECT_EQ(b.xMin, 1.0);
    EXPECT_EQ(b.xMax, 6.0);
    EXPECT_EQ(b.yMin, 2.0);
    EXPECT_EQ(b.yMax, 3.0);
    // The first view is the data bounds themselves, without a margin.
    EXPECT_EQ(s.state.Options().view, b);
}

TEST(GraphWindowState, NoCurrentGraphWithoutDocumentOrGraph) {
    SetActiveProjectDoc(nullptr);
    EXPECT_EQ(GetCurrentGraph(), nullptr);
    CProjectDoc doc;
    doc.OnNewDocument();
    SetActiveProjectDoc(&doc);
    EXPECT_EQ(GetCurrentGraph(), nullptr);
    // This state has neither a host nor a plot area, so the calls below must get by without a
    // graph, a list to fill and a place to draw.
    CFunctionsWndState state;
    state.ZoomExtents();
    EXPECT_FALSE(state.SetAxisUnit(AXIS_UNIT_MM));
    // True again with nothing added, as for the unwarned duplicate: having no graph is not
    // reported as a refusal.
    EXPECT_TRUE(state.AddFunctionDirect(0, 1, 1, 0, 0, true));
    EXPECT_EQ(state.RightClick({1, 1}).contextMenu, false);
    // The document is a local of this test, so it must stop being the active one before it is
    // destroyed; otherwise later tests would reach it through a dangling pointer.
    SetActiveProjectDoc(nullptr);
}

} // namespace
