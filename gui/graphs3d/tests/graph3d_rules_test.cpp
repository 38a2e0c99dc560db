// The 3D graph view's rules over grids of the results fixture's 2D scanning (wavelength by the
// real part of the refractive index), opened in the active document so that the functions'
// scan captions name real ranges.
#include "gui/graphs3d/graph3d_rules.h"

#include "common/registry.h"
#include "gui/core/function.h"
#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/graph_display.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/tests/results_fixture.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>

// Failures name the arguments of a plot.
void PrintTo(const SGraph3DPlotArgs& a, std::ostream* os) {
    *os << "{q " << a.quantity << ", family " << a.family << ", kind " << a.kind << ", item "
        << a.item << ", range " << a.range << ", other range " << a.otherRange << ", other item "
        << a.otherItem << ", node " << std::hex << a.otherNode << std::dec << ", scanning "
        << a.scanning << "}";
}
void PrintTo(const SOrderMinusOneCandidate& c, std::ostream* os) {
    *os << "{" << c.family << ", " << c.kind << "}";
}

namespace {

// A grid over the wavelength (X, nm) and the index (Z) of quantity `quantity`, keys told
// apart by `range`.
CFunction Grid(int quantity, int range, uint32_t colour, int nx, int nz,
               const std::function<void(int, int, SFunctionPoint&)>& fill) {
    // The total is nx * nz, with nx columns along X and nz rows along Z. The points must be
    // allocated before the next line and the fill loop, which write into them.
    CFunction fn;
    fn.AllocatePoints(nx * nz, nx, nz);
    fn.GetPoints()->xUnit = AXIS_UNIT_NM;
    // Both keys carry the quantity and `range`, so two grids of one quantity made with ranges 0
    // and 1 get different keys and can stand side by side in one set. With the same quantity and
    // range the keys would be equal.
    fn.firstKey = PackFunctionKeyReal(quantity, SCAN_REAL_WAVELENGTH, 1, range, -1, 0, -1);
    fn.secondKey = PackFunctionKeyItem(quantity, 1, 1, 1, range, -1, 0, -1);
    fn.xType = AXIS_TYPE_LENGTH;
    fn.yType = AXIS_TYPE_REAL;
    fn.zType = AXIS_TYPE_REAL;
    fn.quantityId = quantity;
    fn.SetColor(colour);
    // Colour 0 doubles as "no colour", so a test passes 0 to get a function that lists, legend and
    // bounds leave out.
    fn.SetHasColor(colour != 0);
    // Points lie row by row: the point of row r and column c is at r * nx + c, so with nx = 3, row
    // 2 and column 1 give index 7. `fill` gets the row first, then the column.
    for (int r = 0; r < nz; ++r)
        for (int c = 0; c < nx; ++c)
            fill(r, c, fn.GetPoints()->points[size_t(r * nx + c)]);
    return fn;
}

// x = 500 + 10 c (+ shift), z = 1 + r / 10, y = 0.1 (c + 1) (r + 1).
CFunction Ramp(int quantity, int range, uint32_t colour, double shift = 0) {
    // Three columns by four rows. Without a shift x runs 500 to 520, z 1.0 to 1.3 and y from 0.1
    // to 0.1 * 3 * 4 = 1.2; the shift moves x alone, so a second piece of a quantity can continue
    // beside the first.
    return Grid(quantity, range, colour, 3, 4, [shift](int r, int c, SFunctionPoint& p) {
        p.x = 500 + 10 * c + shift;
        p.z = 1 + r / 10.0;
        p.y = 0.1 * (c + 1) * (r + 1);
    });
}

// Each test gets a scan result written to a temporary folder, loaded into a document that is made
// the active one, and an empty graph whose axis types match those Grid() gives its functions. A
// test adds its grids and calls the rules on the graph; those about order -1 use the document's
// scan plan instead.
class Graph3DRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration folder is redirected before the registry object exists, so the results
        // path written below goes with the temporary configuration and not the user's own.
        m_config.emplace("XDG_CONFIG_HOME", m_temp.Path() + "/config");
        const std::string folder = m_temp.Path() + "/Results/";
        std::filesystem::create_directories(folder);
        CRegistry registry;
        ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, folder.c_str()));
        std::string error;
        // The result has to be on disk, under the folder just registered, before LoadAll can open
        // it by name. A failure here stops SetUp, and the test body is then not run.
        ASSERT_TRUE(WriteScanResult(fixture, &error)) << error;
        ASSERT_EQ(document.GetTaskParams().LoadAll(fixture.name), RESULT_OK);
        // The active document is held by address, and it is a member of this fixture, so TearDown
        // has to clear it again.
        SetActiveProjectDoc(&document);
        graph.SetAxisTypes3(AXIS_TYPE_LENGTH, AXIS_TYPE_REAL, AXIS_TYPE_REAL);
        graph.SetName("Surfaces");
    }
    // gtest calls this before the fixture is destroyed, so the active pointer is dropped while
    // `document` still exists.
    void TearDown() override { SetActiveProjectDoc(nullptr); }
    // ASSERT_TRUE leaves only this helper: when a grid is refused the test is marked failed but
    // its body goes on with a graph that lacks the function.
    void Add(CFunction fn) { ASSERT_TRUE(graph.AddGridFunction(fn)); }

    SScanResultFixture fixture{"Scan 3 x 4", 3, 4};
    CProjectDoc document;
    CFunctionSet graph;
    lvxtest::TempFolder m_temp;
    // Filled in SetUp from the path of m_temp. Being declared after m_temp it is destroyed first,
    // so the override ends while the folder object is still alive.
    std::optional<lvxtest::ScopedEnv> m_config;
};

TEST_F(Graph3DRulesTest, FunctionsWithoutAColourGiveEmptyListsLegendAndBounds) {
    Add(Ramp(23, 0, 0));
    Add(Ramp(15, 0, 0));
    const std::string captions[3] = {"a", "b", "c"};
    const SGraph3DLists lists = Graph3DLists(graph, 0, graph.GetFunctionCount(), captions);
    EXPECT_TRUE(lists.y.empty());
    EXPECT_TRUE(lists.x.empty());
    EXPECT_TRUE(lists.z.empty());
    // No list holds the selected names: the captions stay.
    EXPECT_EQ(lists.captions[0], "a");
    // The stale text shows that filling a legend also clears what an earlier fill left, not just
    // the row count.
    SGraph3DLegend legend;
    legend.texts[0] = "old";
    FillGraph3DLegend(graph, legend);
    EXPECT_EQ(legend.rows, 0);
    EXPECT_EQ(legend.texts[0], "");
    // The grids do hold points, with x from 500 to 520, so bounds of 0 mean that functions without
    // a colour are skipped, not that there was nothing to measure.
    const SGraph3DBounds b = Graph3DBounds(graph);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(b.min[a], 0);
        EXPECT_EQ(b.max[a], 0);
    }
}

TEST_F(Graph3DRulesTest, ListsNameEachFunctionOnceAndCaptionsTakeTheUnit) {
    Add(Ramp(23, 0, 0x0000FF));
    Add(Ramp(15, 0, 0x00FF00));
    // Each function is filed twice.
    ASSERT_EQ(graph.GetEntries().size(), 4u);
    // Empty captions go in, so the captions checked below can only have been produced by the call.
    const std::string none[3];
    const SGraph3DLists lists = Graph3DLists(graph, 0, graph.GetFunctionCount(), none);
    // Index 0 names quantity 23 and index 2 quantity 15, since every grid takes two of the four
    // entries. Their Y names must differ, or picking one in the Y list could not tell the
    // functions apart.
    const SGraph3DNames first = Graph3DNames(graph, graph.GetEntries()[0].second);
    const SGraph3DNames second = Graph3DNames(graph, graph.GetEntries()[2].second);
    ASSERT_NE(first.y, second.y);
    // Y in graph order, X and Z only those of the selected quantity.
    EXPECT_EQ(lists.y, (std::vector<std::string>{first.y, second.y}));
    EXPECT_EQ(lists.x, (std::vector<std::string>{first.x}));
    EXPECT_EQ(lists.z, (std::vector<std::string>{first.z}));
    EXPECT_EQ(lists.ySelection, 0);
    EXPECT_EQ(lists.xSelection, 0);
    EXPECT_NE(first.x.find("Range #"), std::string::npos) << first.x;
    // The X caption is joined to its unit with a comma, while the Y caption is taken as it is.
    EXPECT_EQ(lists.captions[0], graph.GetXCaption() + ", " + GetAxisUnitName(graph.GetXUnit()));
    EXPECT_EQ(lists.captions[1], graph.GetYCaption());
    // Choosing the second quantity in the Y list selects its function.
    const int at = Graph3DPositionByNames(graph, EGraph3DList::Y, {second.y, first.x, first.z});
    // Position 0 is an entry of quantity 23, so a correct answer is at least 1. Which of the two
    // entries of quantity 15 is returned is left open; the next line checks only the quantity.
    ASSERT_GE(at, 1);
    EXPECT_EQ(graph.GetEntries()[size_t(at)].second.quantityId, 15);
    // Nothing matches: none.
    EXPECT_EQ(Graph3DPositionByNames(graph, EGraph3DList::X, {"?", "?", "?"}), -1);
}

TEST_F(Graph3DRulesTest, TwoPiecesOfOneQuantityBothStandInTheLegend) {
    // Same quantity and same colour, with only the range and the x values apart. A legend that
    // merged rows by colour or by quantity would show one row here.
    Add(Ramp(23, 0, 0x0000FF));
    Add(Ramp(23, 1, 0x0000FF, 100));
    SGraph3DLegend legend;
    FillGraph3DLegend(graph, legend);
    ASSERT_EQ(legend.rows, 2) << legend.texts[0] << " | " << legend.texts[1];
    EXPECT_NE(legend.texts[0], legend.texts[1]);
    EXPECT_EQ(legend.colours[0], 0x0000FFu);
    EXPECT_EQ(legend.colours[1], 0x0000FFu);
    const SGraph3DNames n = Graph3DNames(graph, graph.GetEntries()[0].second);
    EXPECT_EQ(legend.texts[0], n.y + " " + n.x + " " + n.z);
    // The bounds over both pieces.
    const SGraph3DBounds b = Graph3DBounds(graph);
    // The first piece covers x 500 to 520 and the second, shifted by 100, 600 to 620, so X spans
    // 500 to 620 although nothing lies between the pieces. Y and Z are the same in both: 0.1 to
    // 1.2 and 1.0 to 1.3.
    EXPECT_DOUBLE_EQ(b.min[0], 500);
    EXPECT_DOUBLE_EQ(b.max[0], 620);
    EXPECT_DOUBLE_EQ(b.min[1], 0.1);
    EXPECT_DOUBLE_EQ(b.max[1], 1.2);
    EXPECT_DOUBLE_EQ(b.min[2], 1.0);
    EXPECT_DOUBLE_EQ(b.max[2], 1.3);
}

TEST_F(Graph3DRulesTest, InvalidPointsStayOutOfTheBoundsButTheFirstPointStartsThem) {
    // One row of two points: an invalid (1000, -5, 7) and a valid (2, 3, 7). Had the invalid point
    // been ignored altogether, X would be 2 to 2 and the Y minimum 3; the values expected below
    // come from starting at it.
    Add(Grid(23, 0, 0xFF, 2, 1, [](int, int c, SFunctionPoint& p) {
        p.x = c == 0 ? 1000 : 2;
        p.y = c == 0 ? -5 : 3;
        p.z = 7;
        p.SetInvalid(c == 0);
    }));
    const SGraph3DBounds b = Graph3DBounds(graph);
    // Started from the (invalid) first point, widened by the valid one.
    EXPECT_EQ(b.max[0], 1000);
    EXPECT_EQ(b.min[0], 2);
    EXPECT_EQ(b.min[1], -5);
}

TEST_F(Graph3DRulesTest, ATaskComputedWithoutScanningShowsNoScanning) {
    Add(Ramp(23, 0, 0x0000FF));
    const CFunction* selected = Graph3DSelected(graph, 0, graph.GetFunctionCount());
    // A plan of its own, marked as having no scanning. The grid and its keys still name ranges, so
    // the text must be decided by the plan and not by the selected function.
    CScanParams unscanned;
    Scan_TestAndSetNoScanning(&unscanned);
    EXPECT_EQ(Graph3DScanningText(graph, &unscanned, selected, "", ""), "No scanning");
    // Scanned: the X text with its range, two blanks, the Z text with its range.
    const std::string text =
        Graph3DScanningText(graph, document.GetTaskParams().GetScanParams(), selected, "X", "Z");
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The end
    // of the range is left out of the comparison.
    EXPECT_EQ(text.rfind("X - from 400 nm to ", 0), 0u) << text;
    EXPECT_NE(text.find("  Z - from 1.3 "), std::string::npos) << text;
}

TEST(Graph3DSceneBounds, FarAndNearEndsSwapOnAReversedAxis) {
    SGraph3DBounds b;
    b.min[0] = 1, b.max[0] = 2, b.min[1] = 3, b.max[1] = 4, b.min[2] = 5, b.max[2] = 6;
    const struct {
        bool reverseX, reverseZ;
        double xFar, xNear, zFar, zNear;
    } cases[] = {{false, false, 2, 1, 6, 5},
                 {true, false, 1, 2, 6, 5},
                 {false, true, 2, 1, 5, 6},
                 {true, true, 1, 2, 5, 6}};
    for (const auto& c : cases) {
        // Unreversed, the far end is the maximum: X from 1 to 2 gives far 2 and near 1. Reversing
        // an axis swaps its own two ends and leaves the other axis alone; Y has no reversal, so
        // its limits stay 3 and 4 in all four cases.
        const SGraph3DSceneBounds s = Graph3DSceneBounds(b, c.reverseX, c.reverseZ);
        EXPECT_EQ(s.xFar, c.xFar);
        EXPECT_EQ(s.xNear, c.xNear);
        EXPECT_EQ(s.zFar, c.zFar);
        EXPECT_EQ(s.zNear, c.zNear);
        EXPECT_EQ(s.yMax, 4);
        EXPECT_EQ(s.yMin, 3);
    }
}

TEST_F(Graph3DRulesTest, ValuesAtOrBelowZeroSwitchTheirLogarithmicAxisOff) {
    const struct {
        double x, y, z;
        bool invalid;
        bool allowX, allowY, allowZ;
    } cases[] = {
        {1, 1, 1, false, true, true, true},
        {0, 1, 1, false, false, true, true},
        {1, -1, 1, false, true, false, true},
        {1, 1, -2, false, true, true, false},
        // An invalid point has no y, but its x and z are the grid's.
        {-1, -1, 1, true, false, true, true},
    };
    for (const auto& c : cases) {
        CFunctionSet g;
        g.SetAxisTypes3(AXIS_TYPE_LENGTH, AXIS_TYPE_REAL, AXIS_TYPE_REAL);
        // The grid has the point under test and a second, valid point of 5, 5, 5. Since the second
        // allows every logarithm, a forbidden axis can be blamed on the first alone.
        CFunction fn = Grid(23, 0, 0xFF, 2, 1, [&](int, int col, SFunctionPoint& p) {
            p.x = col == 0 ? c.x : 5;
            p.y = col == 0 ? c.y : 5;
            p.z = col == 0 ? c.z : 5;
            p.SetInvalid(col == 0 && c.invalid);
        });
        ASSERT_TRUE(g.AddGridFunction(fn));
        // All three flags start on, so that afterwards each flag must equal the permission
        // returned for its axis. The call both reports the permissions and changes the set.
        g.logX = g.logY = g.logZ = true;
        const SGraph3DLogAllowed allowed = ClearForbiddenLogFlags(g);
        EXPECT_EQ(allowed.x, c.allowX);
        EXPECT_EQ(allowed.y, c.allowY);
        EXPECT_EQ(allowed.z, c.allowZ);
        // The flag of a forbidden axis is off with its button.
        EXPECT_EQ(g.logX, c.allowX);
        EXPECT_EQ(g.logY, c.allowY);
        EXPECT_EQ(g.logZ, c.allowZ);
    }
}

TEST_F(Graph3DRulesTest, RearrangedPiecesOfOneQuantityShareAColourThatIsNeverBlack) {
    Add(Ramp(23, 0, 0x0000FF));
    Add(Ramp(23, 1, 0x00FF00, 100));
    Add(Ramp(15, 0, 0xFF0000));
    // Every draw of the generator, including those that would land on black.
    for (int r = 0; r < 14; ++r) {
        SCOPED_TRACE(r);
        // The generator gives the same number at every call, so both quantities receive the same
        // draw and must still end with different colours. The graph is not reset between rounds:
        // each one recolours the result of the one before.
        RearrangeGraph3DColours(graph, [r] { return r; });
        std::map<int, uint32_t> byQuantity;
        for (const auto& entry : graph.GetEntries()) {
            const CFunction& fn = entry.second;
            EXPECT_NE(fn.GetColor(), 0u);
            EXPECT_GE(fn.GetColorIndex(), 0);
            EXPECT_LT(fn.GetColorIndex(), 15);
            // emplace stores the colour when a quantity is first met and leaves the stored one
            // untouched later, so known.first is the first colour seen and every further entry of
            // that quantity is compared with it.
            const auto known = byQuantity.emplace(fn.quantityId, fn.GetColor());
            EXPECT_EQ(known.first->second, fn.GetColor()) << "quantity " << fn.quantityId;
        }
        EXPECT_EQ(byQuantity.size(), 2u);
        EXPECT_NE(byQuantity[23], byQuantity[15]);
    }
}

TEST_F(Graph3DRulesTest, TheExportWritesColumnsOuterInTheReversedOrderAndEachColourOnce) {
    // y = 10 c + r: a value names its cell.
    const auto cell = [](int r, int c, SFunctionPoint& p) {
        p.x = 500 + 10 * c;
        p.z = 1 + r / 10.0;
        p.y = 10 * c + r;
    };
    // All three grids share one cell function, so the loop below can check the values of either
    // exported grid without knowing which piece it came from.
    Add(Grid(23, 0, 0x0000FF, 3, 4, cell));
    // Another piece of the same quantity in the same colour, and another quantity sorted first.
    Add(Grid(23, 1, 0x0000FF, 3, 4, cell));
    Add(Grid(15, 0, 0x00FF00, 3, 4, cell));
    const struct {
        bool reverseX, reverseZ;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reverseX) + std::to_string(c.reverseZ));
        SGraphDisplayOptions options;
        options.reverseX = c.reverseX;
        options.reverseZ = c.reverseZ;
        const std::vector<SGraph3DChartGrid> grids = Graph3DChartGrids(graph, options);
        // Three functions go in but only two colours, 0x0000FF being used twice, so two grids come
        // out. They are ordered by quantity, not by the order of adding, which puts 15 before 23.
        ASSERT_EQ(grids.size(), 2u) << "one grid a colour";
        EXPECT_EQ(grids[0].colour, 0x00FF00u) << "quantity 15 first";
        EXPECT_EQ(grids[1].colour, 0x0000FFu);
        for (const SGraph3DChartGrid& g : grids) {
            ASSERT_EQ(g.columns, 3);
            ASSERT_EQ(g.rows, 4);
            // The axis values stay ascending even when an axis is reversed; only the order of the
            // y values changes.
            EXPECT_EQ(g.x, (std::vector<double>{500, 510, 520}));
            ASSERT_EQ(g.z.size(), 4u);
            EXPECT_DOUBLE_EQ(g.z[0], 1.0);
            ASSERT_EQ(g.y.size(), 12u);
            // y is stored column by column, four rows to a column, unlike the row by row points of
            // a function. Unreversed, a = 1 and b = 2 is index 6 and holds 10 * 1 + 2 = 12. With
            // both axes reversed, index 0 holds column 2 and row 3, which is 23.
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 4; ++b) {
                    const int col = c.reverseX ? 2 - a : a;
                    const int row = c.reverseZ ? 3 - b : b;
                    EXPECT_EQ(g.y[size_t(a * 4 + b)], 10 * col + row) << a << "," << b;
                }
        }
    }
}

TEST_F(Graph3DRulesTest, AfterANonPositiveXTheExportHoldsOnlyFiniteNumbers) {
    // The logarithms of x = -1 and x = 0 are not finite numbers. y and z are above zero
    // throughout, so X is the only axis whose flag has to go.
    Add(Grid(23, 0, 0x0000FF, 3, 2, [](int r, int c, SFunctionPoint& p) {
        p.x = c - 1.0; // -1, 0, 1
        p.z = 1 + r;
        p.y = 0.5;
    }));
    graph.logX = graph.logY = graph.logZ = true;
    // This has to come before the export: with the X flag off, x is not put on a logarithmic scale
    // there. It stands in for the view's own update of its logarithm buttons.
    ClearForbiddenLogFlags(graph);
    EXPECT_FALSE(graph.logX);
    const std::vector<SGraph3DChartGrid> grids = Graph3DChartGrids(graph, SGraphDisplayOptions());
    ASSERT_EQ(grids.size(), 1u);
    for (const auto* values : {&grids[0].x, &grids[0].y, &grids[0].z})
        for (double v : *values)
            EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(Graph3DMeshNumber, LeadingDigitsAfterBlanks) {
    const struct {
        const char* text;
        int number;
    } cases[] = {{"3", 3},         {" 25 ", 25}, {"", 0},    {"a1", 0},
                 {"12000", 12000}, {"7x9", 7},   {"   ", 0}, {"99999999999999", INT_MAX}};
    // Reading stops at the first character that is not a digit, so "7x9" gives 7. Text without
    // leading digits gives 0, and a number too large for an int ends at INT_MAX instead of
    // wrapping round.
    for (const auto& c : cases)
        EXPECT_EQ(Graph3DMeshNumber(c.text), c.number) << '"' << c.text << '"';
}

// ---- efficiencies of order -1

// The fixture's scanning: the wavelength (range 0) is its first parameter, the index of layer
// group 1 (range 0), a layer parameter of tree node type 2, subtype 2, its second.
SGraph3DPlotArgs FixtureArgs(int quantity) {
    // In order: quantity, family 1 and kind of the wavelength, its item 0 and range 0; then range
    // 0, item 1 and tree node of the index, the parameter that is held on the other axis; last,
    // the number of the 2D scanning.
    return {
        quantity, 1, SCAN_REAL_WAVELENGTH, 0, 0, 0, 1, int(PackItemId(2, 2, SCAN_LB_INDEX_RE, 0)),
        1};
}

TEST_F(Graph3DRulesTest, OrderMinusOneIsSoughtWithTheSidesQuantitiesAlongTheFirstParameter) {
    CScanParams* plan = document.GetTaskParams().GetScanParams();
    const struct {
        bool reflected;
        int total, te, tm;
    } sides[] = {{true, 23, 29, 30}, {false, 15, 21, 22}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.reflected ? "reflected" : "transmitted");
        std::vector<SGraph3DPlotArgs> probed;
        // Recording each probe and answering false keeps the search going to its last quantity, so
        // `probed` lists everything it would try. Answering true could end it early.
        const auto none = [&](const SGraph3DPlotArgs& a) {
            probed.push_back(a);
            return false;
        };
        EXPECT_TRUE(Graph3DOrderMinusOneCandidates(plan, side.reflected, AXIS_TYPE_LENGTH,
                                                   AXIS_TYPE_REAL, none)
                        .empty());
        // Total, TE, TM along the wavelength; the index, the scanning's second parameter, is
        // not probed although its unit fits the Z axis.
        EXPECT_EQ(probed,
                  (std::vector<SGraph3DPlotArgs>{FixtureArgs(side.total), FixtureArgs(side.te),
                                                 FixtureArgs(side.tm)}));
        // Built from the computed steps: the fixture has both sides' efficiencies.
        EXPECT_EQ(
            Graph3DOrderMinusOneCandidates(plan, side.reflected, AXIS_TYPE_LENGTH, AXIS_TYPE_REAL),
            (std::vector<SOrderMinusOneCandidate>{{1, SCAN_REAL_WAVELENGTH}}));
        EXPECT_TRUE(
            Graph3DCanAddOrderMinusOne(plan, side.reflected, AXIS_TYPE_LENGTH, AXIS_TYPE_REAL));
        // Axes that neither parameter's unit fits.
        EXPECT_FALSE(
            Graph3DCanAddOrderMinusOne(plan, side.reflected, AXIS_TYPE_ANGLE, AXIS_TYPE_DISCRETE));
    }
    // A plan that scans the wavelength alone offers nothing, whatever its steps hold.
    CScanParams flat;
    // The range goes into the wavelength's own column and not into a 2D scanning column such as
    // kScan2DBase + 1, which is what makes this a plan of one parameter.
    ASSERT_TRUE(ScanReal_InsertRange(&flat, SCAN_REAL_WAVELENGTH, 400, 500, 50, 100, 20, false,
                                     false, SCAN_REAL_WAVELENGTH, 1));
    ASSERT_TRUE(Scan_CreateStepOuts(&flat));
    // The probe accepts everything, so a false result must come from the plan having no 2D
    // scanning.
    EXPECT_FALSE(Graph3DCanAddOrderMinusOne(&flat, true, AXIS_TYPE_LENGTH, AXIS_TYPE_REAL,
                                            [](const SGraph3DPlotArgs&) { return true; }));
}

// Wavelength 400, 500 nm by polar angle 0, 10 and 20, 30 deg (two ranges) in 2D scanning 1, the
// records stamped as the Solver stamps them (the wavelength first).
struct STwoRangeScanning {
    CScanParams plan;
    STwoRangeScanning() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A failed insertion is reported, and the count checked below would then
        // be off as well.
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 400, 500, 100, 100, 20, false,
                                         false, kScan2DBase + 1, 1));
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 0, 10, 10, 100, 20, false,
                                         false, kScan2DBase + 1, 1));
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 20, 30, 10, 100, 20, false,
                                         false, kScan2DBase + 1, 2));
        // The step records are built from the ranges, so all three must be inserted first; the
        // stamps are then written into these records.
        EXPECT_TRUE(Scan_CreateStepOuts(&plan));
        const int column = kScan2DBase + 1;
        // Two wavelengths times two polar ranges of two steps each: 2 * (2 + 2) = 8.
        EXPECT_EQ(plan.stepCounts[column], 8);
        for (int i = 0; i < plan.stepCounts[column]; ++i) {
            CTaskResult& st = plan.stepOuts[column][i].status;
            st.contextCount = 2;
            st.group[0] = st.group[1] = SCAN_GROUP_REAL;
            st.parameter[0] = SCAN_REAL_WAVELENGTH;
            st.parameter[1] = SCAN_REAL_POLAR_ANGLE;
            // The polar angle runs fastest, four steps to a wavelength. Record 6 has wavelength
            // step 6 / 4 = 1, polar range (6 % 4) / 2 = 1 and polar step 6 % 2 = 0, which is 500
            // nm at 20 deg.
            st.range[0] = 0;
            st.step[0] = i / 4;
            st.range[1] = (i % 4) / 2;
            st.step[1] = i % 2;
            st.scan2D[0] = st.scan2D[1] = 1;
        }
    }
    // The wavelength's grid over polar range `range`.
    static SGraph3DPlotArgs Args(int quantity, int range) {
        // The polar angle's tree node: a global real parameter (type 1, subtype 4) of its kind.
        return {quantity,
                1,
                SCAN_REAL_WAVELENGTH,
                0,
                0,
                range,
                0,
                int(PackItemId(1, 4, SCAN_REAL_POLAR_ANGLE, 0)),
                1};
    }
};

// One call of the adding callback: which grid was asked for, and whether a refusal was to be kept
// quiet. The comparison lets whole sequences of calls be checked, order included.
struct SAdded {
    SGraph3DPlotArgs args;
    bool quiet;
    bool operator==(const SAdded&) const = default;
};
// The overload for the plot arguments is named with :: because this function hides it from
// ordinary lookup.
void PrintTo(const SAdded& a, std::ostream* os) {
    ::PrintTo(a.args, os);
    *os << (a.quiet ? " quiet" : "");
}

// Runs the adding with a callback that records every call. The callback's result is true for a
// refusal, taken from `refusals` by call number; calls beyond the end of that list are accepted,
// so the default refuses nothing.
std::vector<SAdded> Additions(CScanParams* plan, bool reflected, SOrderMinusOneCandidate chosen,
                              std::vector<bool> refusals = {}) {
    std::vector<SAdded> added;
    AddGraph3DOrderMinusOne(plan, reflected, chosen, [&](const SGraph3DPlotArgs& a, bool quiet) {
        // Taken before the push, so it is the index of this call, counted from 0.
        const size_t n = added.size();
        added.push_back({a, quiet});
        return n < refusals.size() && refusals[n];
    });
    return added;
}

TEST_F(Graph3DRulesTest, EitherParameterOfTheScanningAddsTheSameGridsAlongTheFirst) {
    // The fixture: the index and the wavelength have one kind number in their two families.
    CScanParams* plan = document.GetTaskParams().GetScanParams();
    // Total, TE and TM of transmitted light, in that order, none of them quiet because nothing is
    // refused.
    const std::vector<SAdded> expected = {
        {FixtureArgs(15), false}, {FixtureArgs(21), false}, {FixtureArgs(22), false}};
    EXPECT_EQ(Additions(plan, false, {1, SCAN_REAL_WAVELENGTH}), expected);
    EXPECT_EQ(Additions(plan, false, {3, SCAN_LB_INDEX_RE}), expected);

    // One family, the second parameter in two ranges: a grid for each, once.
    STwoRangeScanning two;
    // The polar range is the outer loop: total, TE and TM over range 0 come first, then the same
    // three over range 1, making six grids.
    std::vector<SAdded> both;
    for (int range : {0, 1})
        for (int q : {23, 29, 30})
            both.push_back({STwoRangeScanning::Args(q, range), false});
    EXPECT_EQ(Additions(&two.plan, true, {1, SCAN_REAL_WAVELENGTH}), both);
    EXPECT_EQ(Additions(&two.plan, true, {1, SCAN_REAL_POLAR_ANGLE}), both);
    // A parameter the plan does not scan adds nothing.
    EXPECT_TRUE(Additions(&two.plan, true, {1, SCAN_REAL_PERIOD}).empty());
}

TEST_F(Graph3DRulesTest, ARefusalSilencesTheRestOfItsTripleAndTheNextTotal) {
    STwoRangeScanning two;
    const bool T = true, F = false;
    // Calls 0 to 2 are total, TE and TM of the first polar range, 3 to 5 those of the second. A
    // refused total or TE quiets the calls after it up to and including the next total, whose own
    // result then decides for its TE and TM. A refused TM quiets nothing, as the third refusal in
    // the fourth case shows.
    const struct {
        std::vector<bool> refusals, quiet;
    } cases[] = {
        {{F, F, F, F, F, F}, {F, F, F, F, F, F}}, {{T, F, F, F, F, F}, {F, T, T, T, F, F}},
        {{F, T, F, F, F, F}, {F, F, T, T, F, F}}, {{F, F, T, F, F, F}, {F, F, F, F, F, F}},
        {{T, T, T, T, T, T}, {F, T, T, T, T, T}},
    };
    for (const auto& c : cases) {
        const std::vector<SAdded> added =
            Additions(&two.plan, true, {1, SCAN_REAL_WAVELENGTH}, c.refusals);
        std::vector<bool> quiet;
        for (const SAdded& a : added)
            quiet.push_back(a.quiet);
        EXPECT_EQ(quiet, c.quiet) << ::testing::PrintToString(c.refusals);
    }
}

TEST_F(Graph3DRulesTest, TheDialogAsksOnlyBetweenThreeOrMoreParameters) {
    using C = SOrderMinusOneCandidate;
    const C a{1, 1}, b{2, 0}, c{3, 1};
    // With one or two parameters offered, the prepared answer c is not among them, so a result of
    // a or b shows that the callback was not used. Of two, the last one is taken. An answer of
    // family -1 means that nothing was picked.
    const struct {
        std::vector<C> offered;
        C answer;
        bool chosen, asked;
        C result;
    } cases[] = {
        {{}, a, false, false, {}},
        {{a}, c, true, false, a},
        {{a, b}, c, true, false, b},
        {{a, b, c}, a, true, true, a},
        {{a, b, c}, {-1, 0}, false, true, {}},
    };
    for (const auto& k : cases) {
        bool asked = false;
        C result;
        const bool chosen = ChooseGraph3DOrderMinusOne(
            k.offered,
            [&](const std::vector<C>& offered) {
                asked = true;
                EXPECT_EQ(offered, k.offered);
                return k.answer;
            },
            result);
        EXPECT_EQ(chosen, k.chosen) << k.offered.size();
        EXPECT_EQ(asked, k.asked) << k.offered.size();
        // The result is compared only after a choice; when none was made its content is left
        // unchecked.
        if (k.chosen) {
            EXPECT_EQ(result, k.result) << k.offered.size();
        }
    }
}

} // namespace
