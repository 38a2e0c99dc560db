// The 2D graph window under a display, with a host of the tests' own: pictures drawn into
// bitmaps and checked by their pixels (the empty legend box, a straight curve, the dashed
// bridge over invalid points, the balance markers, the legend's scroll arrows, print
// rendering), the window shown and driven by mouse messages and menu commands, the context
// menu's states, and a large graph painted, zoomed and moved.
#include "gui/graphs/functions_wnd.h"

#include "common/archive.h"
#include "common/mul_div.h"
#include "common/ui/tests/gui_test_support.h"
#include "common/ui/toolkit_id_table.h"
#include "gui/core/plot.h"
#include "gui/core/tests/open_result_fixture.h"
#include "gui/graphs/graph_menus.h"
#include "gui/graphs/tests/graph_window_fixture.h"
#include "gui/shell/lvx_command_ids.h"
#include "model/out_params.h"
#include "model/step_out_params.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace graphtest;
using namespace lvxtest;

const wxColour kRed(200, 0, 0);
// The low byte holds red, so C8 is 200 and a function given this value draws in (200, 0, 0), which
// IsRed accepts.
constexpr uint32_t kRedRef = 0x0000C8; // 0x00BBGGRR
const wxColour kYellow(255, 255, 200);
const wxColour kBlue(0, 0, 190);

// Compares channel by channel, so a colour may differ by the tolerance in red, green and blue at
// once and still count as near.
bool Near(const wxColour& a, const wxColour& b, int tolerance = 24) {
    return std::abs(a.Red() - b.Red()) <= tolerance &&
           std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// Accepts the curve colour and its blends with the background, within limits: over white, (200, 0,
// 0) at half coverage gives a green of about 128 and is refused, while about 57% coverage or more
// passes. Points outside the image count as not red, so callers may probe around a pixel at the
// border.
bool IsRed(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    const wxColour c = PixelAt(image, x, y);
    return c.Red() > 120 && c.Green() < 110 && c.Blue() < 110 && c.Red() - c.Green() > 60;
}

// Searches a square around the point, 3 by 3 pixels for the default radius, to absorb rounding of
// a coordinate or a pen that is not centred on it.
bool RedNear(const wxImage& image, const wxPoint& p, int radius = 1) {
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (IsRed(image, p.x + dx, p.y + dy))
                return true;
    return false;
}

// Converts a length in points to pixels at 72 points to the inch: 9 pt at 96 ppi are 9 * 96 / 72 =
// 12 pixels. The tests state sizes in points so that they hold at other resolutions.
int Pt(int points, int ppi) {
    return MulDiv(points, ppi, 72);
}

// A frame with a status bar holding the host panel, which holds the graph window.
class CHostPanel : public wxPanel, public CFakeGraphHost {
public:
    explicit CHostPanel(wxWindow* parent) : wxPanel(parent) {}
};

// Builds a live window for each test. The panel is at once the wx parent of the graph window and
// the host it talks to, so a test sets host states through the panel and reads their effect from
// the window.
class GraphWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!GuiAvailable())
            GTEST_SKIP() << "no display";
        frame = new wxFrame(nullptr, wxID_ANY, "Graph window test", wxDefaultPosition,
                            wxSize(800, 640));
        frame->CreateStatusBar();
        panel = new CHostPanel(frame);
        window =
            new CFunctionsWnd(panel, CFunctionsWnd::kControlId, wxPoint(0, 0), wxSize(720, 540));
        window->SetHost(panel);
        // The resolution is taken from a memory DC because the pictures the tests measure are
        // drawn into bitmaps. The bitmap only gives the DC something to draw on, so its size does
        // not matter.
        wxBitmap probe(4, 4);
        wxMemoryDC dc(probe);
        ppi = dc.GetPPI().y;
    }
    // Runs after a skipped SetUp too, when no frame exists. The popup hook is static and the
    // tests' hooks capture their locals by reference, so it must be cleared before the next test.
    void TearDown() override {
        CFunctionsWnd::SetPopupHook({});
        if (frame != nullptr)
            frame->Destroy();
        // wxWidgets delays the deletion of a top level window until events are handled, so events
        // are pumped until none is left. Otherwise the next test would start with this one's frame
        // still alive.
        PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The picture of the window's client size as the screen path draws it.
    wxImage Draw() {
        // A null page selects the screen path. The legend test passes a page rectangle to the same
        // method to get the print path.
        return Render(window->GetClientSize(), [&](wxDC& dc) { window->DrawGraph(dc, nullptr); });
    }
    // The tests add functions straight to the graph, so the window's extents have to be rebuilt by
    // hand. A test that wants a view of its own sets it after this call.
    void Bounds() {
        window->ResetBounds();
        window->RecomputeBounds();
    }
    // Goes through the window's current mapping, so a pixel obtained here stays valid only while
    // the view and the window size stay the same.
    wxPoint At(double x, double y) const {
        return {window->ValueToColumn(x), window->ValueToRow(y)};
    }
    // Delivers a mouse event straight to the window's handlers, in client coordinates, and returns
    // once they have run. The button state must be given because an event built by hand carries
    // none: a motion during a drag needs leftDown true, a release false.
    void Send(wxEventType type, const wxPoint& p, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.m_leftDown = leftDown;
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }

    wxFrame* frame = nullptr;
    CHostPanel* panel = nullptr;
    CFunctionsWnd* window = nullptr;
    int ppi = 96;
};

TEST_F(GraphWindowTest, EmptyGraphShowsTheNoFunctionsBoxWithTheLegendOnly) {
    CActiveGraphDocument document;
    Bounds();
    for (bool legend : {true, false}) {
        SCOPED_TRACE(legend ? "legend on" : "legend off");
        window->Options().showLegend = legend;
        const wxImage image = Draw();
        const SPlotRect p = window->GetPlotArea();
        // The frame of the plot area.
        EXPECT_TRUE(IsInk(image, p.left, (p.top + p.bottom) / 2));
        // The right edge is exclusive, so the last visible column of the frame is right - 1.
        EXPECT_TRUE(IsInk(image, p.right - 1, (p.top + p.bottom) / 2));
        EXPECT_TRUE(IsInk(image, (p.left + p.right) / 2, p.top));
        // The box is expected from 160 pt to 5 pt left of the plot's right edge and from its top
        // down to 100 pt.
        const int left = p.right - Pt(160, ppi), right = p.right - Pt(5, ppi);
        const int bottom = p.top + Pt(100, ppi);
        // A wxRect made from two points includes both corners. The inset of a few pixels keeps the
        // probes and the ink count off the box's own border.
        const wxRect box(wxPoint(left + 3, p.top + 3), wxPoint(right - 4, bottom - 4));
        if (legend) {
            EXPECT_TRUE(Near(PixelAt(image, box.x, box.y), kYellow, 2));
            EXPECT_TRUE(Near(PixelAt(image, box.GetRight(), box.GetBottom()), kYellow, 2));
            // These two probes lie just outside the box, to its left and below it, and so fix its
            // size together with the corner probes.
            EXPECT_TRUE(Near(PixelAt(image, left - 3, p.top + 10), *wxWHITE, 2));
            EXPECT_TRUE(Near(PixelAt(image, left + 10, bottom + 3), *wxWHITE, 2));
            EXPECT_GT(CountInk(image, box), 20) << "the text";
            SaveScreenshot(image, "graph_window_empty_legend");
        } else {
            // With the legend off the whole interior must be blank. The inset leaves out the frame
            // of the plot area, which is ink itself.
            EXPECT_EQ(CountInk(image, wxRect(wxPoint(p.left + 2, p.top + 2),
                                             wxPoint(p.right - 3, p.bottom - 3))),
                      0);
            EXPECT_TRUE(Near(PixelAt(image, box.x, box.y), *wxWHITE, 2));
        }
    }
}

// The points follow y = 2x + 1 for x from 0 to 10, so the extents are 0 to 10 and 1 to 21, the
// ranges handed to the mapping functions below.
TEST_F(GraphWindowTest, StraightCurveLiesWhereTheMappingsSay) {
    CActiveGraphDocument document;
    std::vector<SPoint> points;
    for (int x = 0; x <= 10; ++x)
        points.push_back({double(x), 2.0 * x + 1.0});
    CFunction fn = MakeCurve(RealKey(0), points, 0);
    fn.SetColor(kRedRef);
    ASSERT_TRUE(document.Graph().AddCurveFunction(fn));
    // Without node markers the only red in the picture is the line, which the distance check over
    // all pixels relies on.
    window->Options().showNodes = false;
    Bounds();
    const wxImage image = Draw();
    const SPlotRect p = window->GetPlotArea();
    for (auto [x, y] : {std::pair{0.0, 1.0}, {5.0, 11.0}, {10.0, 21.0}}) {
        wxPoint at = At(x, y);
        EXPECT_EQ(at.x, ValueToPixelX(x, p, {0, 10}, false));
        EXPECT_EQ(at.y, ValueToPixelY(y, p, {1, 21}, false, 0, 0, 0));
        // The ends lie on the plot's edges, whose last row and column are clipped.
        at.x = std::clamp(at.x, p.left, p.right - 1);
        at.y = std::clamp(at.y, p.top, p.bottom - 1);
        EXPECT_TRUE(RedNear(image, at)) << x;
    }
    const wxPoint a = At(0, 1), b = At(10, 21);
    const double length = std::hypot(double(b.x - a.x), double(b.y - a.y));
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!IsRed(image, x, y))
                continue;
            ++red;
            // The cross product of the segment with the vector to the pixel, divided by the
            // segment's length, is the pixel's distance from the straight line through both ends.
            const double off =
                std::fabs(double(b.x - a.x) * (a.y - y) - double(a.x - x) * (b.y - a.y)) / length;
            EXPECT_LE(off, 2.0) << x << "," << y;
        }
    // A continuous line has at least one pixel for each step along its longer axis. Asking for 90%
    // of that fails a line that is close to the right place but only partly drawn.
    EXPECT_GT(red, std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) * 9 / 10);
}

TEST_F(GraphWindowTest, InvalidPointsAreBridgedByADashedRun) {
    CActiveGraphDocument document;
    // The third value marks a point as invalid, so the valid ends (0, 0) and (3, 3) enclose two
    // invalid points whose y of 0 must not bend the line.
    CFunction bridged = MakeCurve(RealKey(0), {{0, 0}, {1, 0, true}, {2, 0, true}, {3, 3}}, 0);
    bridged.SetColor(kRedRef);
    ASSERT_TRUE(document.Graph().AddCurveFunction(bridged));
    window->Options().showNodes = false;
    window->Options().showGrid = false;
    Bounds();
    // The order is the three minima, then the three maxima. A view from -1 to 4 keeps both ends of
    // the curve away from the plot's frame, and it is set after Bounds, which would replace it.
    window->Options().view = {-1, -1, 0, 4, 4, 0};
    const wxImage image = Draw();
    const wxPoint a = At(0, 0), b = At(3, 3);
    // Along the segment: ink of the function's colour and gaps between the dashes.
    int red = 0, gaps = 0;
    const int steps = 200;
    // Samples 160 of 200 positions and leaves out a tenth at each end, where the end markers would
    // count as dash ink.
    for (int k = 20; k < steps - 20; ++k) {
        const wxPoint q(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
        (RedNear(image, q) ? red : gaps)++;
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(gaps, 10);
    // Both ends are marked although nodes are off: each stands next to an invalid point.
    for (const wxPoint& end : {a, b})
        for (const wxPoint& d : {wxPoint(-1, 0), wxPoint(1, 0), wxPoint(0, -1), wxPoint(0, 1)})
            EXPECT_TRUE(IsRed(image, end.x + d.x, end.y + d.y));

    // All points valid: one solid line, no gaps.
    document.Graph().RemoveAllFunctions();
    // The view is left alone, so a and b still give the ends of the segment and the same 160
    // positions can be sampled again.
    CFunction solid = MakeCurve(RealKey(0), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0);
    solid.SetColor(kRedRef);
    ASSERT_TRUE(document.Graph().AddCurveFunction(solid));
    const wxImage line = Draw();
    int missing = 0;
    for (int k = 20; k < steps - 20; ++k)
        if (!RedNear(line, {a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps}))
            ++missing;
    EXPECT_EQ(missing, 0);
}

TEST_F(GraphWindowTest, BalanceWarningMarksAHollowDisc) {
    CFixtureOpenResult result;
    // From 400 to 500 in steps of 50 gives three steps, one for each point of the curve. The
    // balances 1.3, 10.0 and 0.05 belong to 400, 450 and 500, and only the first is expected to
    // give a hollow marker.
    AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 500, 50, 100, 20, false,
                 false);
    CreateAndStampRecords(result.plan);
    // 10, the largest balance the results hold, is above the warning band as 12 would be.
    ComputeSteps(result.plan, SCAN_REAL_WAVELENGTH, {1.3, 10.0, 0.05});
    CActiveGraphDocument document;
    CFunction fn = MakeCurve(RealKey(0), {{400, 1}, {450, 2}, {500, 3}}, 0);
    fn.SetColor(kRedRef);
    ASSERT_TRUE(document.Graph().AddCurveFunction(fn));
    window->Options().showGrid = false;
    Bounds();
    window->Options().view = {350, 0, 0, 550, 4, 0};
    const wxImage image = Draw();
    const wxPoint hollow = At(400, 1);
    // The curve starts at this point, so a white centre shows that the marker is painted over the
    // line.
    EXPECT_TRUE(Near(PixelAt(image, hollow.x, hollow.y), *wxWHITE, 40));
    // Half of a 7 pt diameter: dividing by 144 in place of 72 does the halving and the conversion
    // in one rounding.
    const int r = MulDiv(7, ppi, 144);
    EXPECT_TRUE(RedNear(image, {hollow.x, hollow.y - r}) ||
                RedNear(image, {hollow.x, hollow.y + r}));
    EXPECT_TRUE(RedNear(image, {hollow.x - r, hollow.y}, 1));
    for (double x : {450.0, 500.0}) {
        const wxPoint filled = At(x, x == 450.0 ? 2 : 3);
        EXPECT_TRUE(IsRed(image, filled.x, filled.y)) << x;
        // The curve rises to the right, so the pixel up and to the left lies beside it and tests
        // the filled disc more than the line.
        EXPECT_TRUE(IsRed(image, filled.x - 1, filled.y - 1)) << x;
    }
    SaveScreenshot(image, "graph_window_balance_markers");
}

TEST_F(GraphWindowTest, LegendScrollsWithArrowsAndPrintsFromTheTop) {
    CActiveGraphDocument document;
    for (int id = 0; id < 10; ++id) {
        CFunction fn = MakeCurve(RealKey(id), {{400, 1.0 + id}, {500, 2.0 + id}}, id);
        ASSERT_TRUE(document.Graph().AddCurveFunction(fn));
    }
    // A plot area 110 pt high: four legend rows of 22 pt fit.
    window->SetSize(720, Pt(166, ppi));
    window->Options().showLegend = true;
    Bounds();
    wxImage image = Draw();
    // Ten functions less the four rows that fit leave six scroll steps.
    EXPECT_EQ(window->GetLegendLastScroll(), 6);
    const wxRect up = window->GetLegendUpArrow(), down = window->GetLegendDownArrow();
    const wxPoint upInside(up.x + Pt(6, ppi), up.y + Pt(10, ppi));
    const wxPoint downInside(down.x + Pt(6, ppi), down.y + down.height - Pt(10, ppi));
    // At the top there is nothing to scroll up to, so the place of the up arrow shows the legend's
    // background, while the down arrow is blue.
    EXPECT_TRUE(Near(PixelAt(image, upInside.x, upInside.y), kYellow, 8));
    EXPECT_TRUE(Near(PixelAt(image, downInside.x, downInside.y), kBlue, 8));
    SaveScreenshot(image, "graph_window_legend_top");

    window->ScrollLegend(true);
    EXPECT_EQ(window->GetLegendFirstLine(), 1);
    image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, upInside.x, upInside.y), kBlue, 8));
    // The first row shows the second function now.
    const int swatchX = up.x + up.width - 1 + Pt(9, ppi);
    const int swatchY = up.y + Pt(22, ppi) - Pt(8, ppi);
    // Palette entries keep red in the low byte, so the channels are taken out by shifts of 0, 8
    // and 16 bits.
    const wxColour second = wxColour(kFunctionPalette[1] & 0xFF, (kFunctionPalette[1] >> 8) & 0xFF,
                                     (kFunctionPalette[1] >> 16) & 0xFF);
    EXPECT_TRUE(Near(PixelAt(image, swatchX, swatchY), second, 8));
    // Scrolling stops at the last scroll and at 0.
    for (int k = 0; k < 10; ++k)
        window->ScrollLegend(true);
    EXPECT_EQ(window->GetLegendFirstLine(), 6);
    EXPECT_TRUE(Near(PixelAt(Draw(), downInside.x, downInside.y), kYellow, 8));
    for (int k = 0; k < 10; ++k)
        window->ScrollLegend(false);
    EXPECT_EQ(window->GetLegendFirstLine(), 0);
    // Leaves the screen legend one line down, so that a print which took over the scroll position
    // would show the second function's colour and fail.
    window->ScrollLegend(true);

    // Print rendering: the first function first, no arrows, a solid black grid.
    const wxRect page(wxPoint(0, 0), window->GetClientSize());
    // The page has the size of the client area, so pixel positions found on the screen picture can
    // be compared directly with the print.
    const wxImage print = Render(page.GetSize(), [&](wxDC& dc) { window->DrawGraph(dc, &page); });
    const wxColour first = wxColour(kFunctionPalette[0] & 0xFF, (kFunctionPalette[0] >> 8) & 0xFF,
                                    (kFunctionPalette[0] >> 16) & 0xFF);
    EXPECT_TRUE(Near(PixelAt(print, swatchX, swatchY), first, 8));
    EXPECT_FALSE(Near(PixelAt(print, upInside.x, upInside.y), kBlue, 60));
    EXPECT_FALSE(Near(PixelAt(print, upInside.x, upInside.y), kYellow, 8));
    // The horizontal grid lines: solid black rows in print, dotted grey on the screen.
    const SPlotRect p = window->GetPlotArea();
    // Gives the black share of a row between the plot's left edge and the legend. The loop visits
    // up.x - 4 - p.left columns, which is the divisor.
    auto blackShare = [&](const wxImage& im, int y) {
        int black = 0;
        for (int x = p.left + 2; x < up.x - 2; ++x)
            black += Near(PixelAt(im, x, y), *wxBLACK, 40);
        return double(black) / (up.x - 4 - p.left);
    };
    int gridRows = 0;
    for (int y = p.top + 2; y < p.bottom - 2; ++y) {
        // A row counts as a grid line only if it is at least 80% black in print; other rows, with
        // curves or nothing, are passed over.
        if (blackShare(print, y) < 0.8)
            continue;
        ++gridRows;
        EXPECT_LT(blackShare(image, y), 0.2) << y;
        int grey = 0;
        for (int x = p.left + 2; x < up.x - 2; ++x)
            grey += Near(PixelAt(image, x, y), wxColour(180, 180, 180), 30);
        EXPECT_GT(grey, 10) << y;
    }
    // Without this count the loop would pass even if the print held no grid at all.
    EXPECT_GE(gridRows, 3);
    SaveScreenshot(print, "graph_window_print");
}

TEST_F(GraphWindowTest, ShownWindowPaintsMovesAndChangesUnits) {
    CActiveGraphDocument document(AXIS_TYPE_ANGLE, AXIS_TYPE_REAL, AXIS_UNIT_DEG, AXIS_UNIT_NONE);
    for (int k = 0; k < 3; ++k) {
        std::vector<SPoint> points;
        for (int x = 0; x <= 90; x += 10)
            points.push_back({double(x), std::sin((x + 30 * k) * M_PI / 180) + 1.5});
        ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(
            RealKey(5 + k, 0, 0, 2), points, k, AXIS_TYPE_ANGLE, AXIS_TYPE_REAL, AXIS_UNIT_DEG)));
    }
    window->Options().showLegend = true;
    Bounds();
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
    window->RedrawNow();
    const wxImage shown = CaptureWindow(window);
    const SPlotRect p = window->GetPlotArea();
    EXPECT_TRUE(IsInk(shown, p.left, (p.top + p.bottom) / 2));
    EXPECT_TRUE(window->GetPictureImage().IsOk());
    // Captions, tick labels and legend rows lie inside the window.
    const wxRect all(wxPoint(0, 0), window->GetClientSize());
    EXPECT_GT(CountInk(shown, wxRect(0, p.bottom + 2, all.width, all.height - p.bottom - 2)), 50);
    EXPECT_GT(CountInk(shown, wxRect(p.right + 1, p.top, all.width - p.right - 1, p.bottom)), 20);
    EXPECT_GT(CountInk(shown, wxRect(0, p.top, p.left - 2, p.bottom - p.top)), 50);
    SaveScreenshot(shown, "graph_window");

    // A move drag of 40 pixels to the right.
    const SBoundsBox before = window->Options().view;
    window->SelectToolMode(GRAPH_TOOL_MOVE);
    EXPECT_EQ(window->GetCursorId(), 124);
    Send(wxEVT_LEFT_DOWN, {300, 200}, true);
    EXPECT_EQ(window->GetCursorId(), 130);
    Send(wxEVT_MOTION, {340, 200}, true);
    Send(wxEVT_LEFT_UP, {340, 200}, false);
    EXPECT_EQ(window->GetToolMode(), GRAPH_TOOL_MOVE);
    // Converts 40 pixels to data units over the plot's width; a view of 0 to 90 on a plot 600
    // pixels wide would give 40 * 90 / 600 = 6. Dragging to the right brings smaller x into sight,
    // so xMin falls by this amount.
    const double shift = 40 * (before.xMax - before.xMin) / (p.right - p.left);
    EXPECT_NEAR(window->Options().view.xMin, before.xMin - shift, 1e-9);
    // The status bar shows the cursor's coordinates.
    EXPECT_NE(frame->GetStatusBar()->GetStatusText(0).Find(" - "), wxNOT_FOUND);

    // A right click below the plot offers the angle units; 32931 "radian" comes back through
    // the extended id range.
    std::vector<std::string> offered;
    CFunctionsWnd::SetPopupHook([&](wxWindow* owner, wxMenu& menu, const wxPoint&) {
        EXPECT_EQ(owner, window);
        for (wxMenuItem* item : menu.GetMenuItems())
            offered.push_back(item->GetItemLabelText().utf8_string());
    });
    // With a tool active, a right click only ends the tool, so it is switched off first to let the
    // menu open.
    window->SelectToolMode(GRAPH_TOOL_NONE);
    Send(wxEVT_RIGHT_UP, {(p.left + p.right) / 2, p.bottom + 10}, false);
    EXPECT_EQ(offered, (std::vector<std::string>{"deg", "grad", "radian"}));
    const int radian = WxIdOfResource(32931);
    // 32931 lies above 32767, the largest signed 16-bit number, so the window works with a
    // substitute id, and the two lookup functions must undo each other.
    EXPECT_NE(radian, 32931);
    EXPECT_EQ(ResourceIdOfWx(radian), 32931);
    // Every unit command and "Ranges" of the 3D graph (32935) has a toolkit id of its own.
    std::set<int> toolkitIds;
    for (int id = 32915; id <= 32935; ++id) {
        EXPECT_TRUE(LumavexToolkitIds().HasCommand(id)) << id;
        EXPECT_EQ(ResourceIdOfWx(WxIdOfResource(id)), id);
        toolkitIds.insert(WxIdOfResource(id));
    }
    // Both ends of the loop are included, which makes 21 commands; a set of that size proves that
    // no two share an id.
    EXPECT_EQ(toolkitIds.size(), 21u);
    // The hook only records the menu and chooses nothing, so the choice is sent as the command
    // event an item would raise.
    wxCommandEvent command(wxEVT_MENU, radian);
    window->ProcessWindowEvent(command);
    EXPECT_EQ(document.Graph().GetXUnit(), AXIS_UNIT_RADIAN);
    // Changing the unit converts the stored points themselves: the last x of 90 degrees becomes pi
    // / 2, and the degree command below must bring it back to 90.
    EXPECT_NEAR(document.Graph().GetEntries()[0].second.GetPoints()->points.back().x, M_PI / 2,
                1e-12);
    EXPECT_NEAR(window->Options().view.xMax, M_PI / 2, 1e-12) << "zoomed to the extents";
    wxCommandEvent degrees(wxEVT_MENU, WxIdOfResource(32930));
    window->ProcessWindowEvent(degrees);
    EXPECT_NEAR(document.Graph().GetEntries()[0].second.GetPoints()->points.back().x, 90, 1e-9);
}

TEST_F(GraphWindowTest, ContextMenuFollowsTheHostsControls) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{400, 1}, {500, 2}}, 0)));
    Bounds();
    panel->EnableControl(kCmdGrid, true);
    panel->SetControlCheck(kCmdGrid, 1);
    // Enabled without a check state, so it has to appear enabled and unchecked, unlike the grid
    // command above.
    panel->EnableControl(kCmdNodes, true);
    panel->EnableControl(kCmdRemoveFunction, false);
    panel->EnableControl(kCmdAddFunction, true);
    // Stays null until the hook runs, which shows whether a right click opened a menu at all.
    wxWindow* owner = nullptr;
    std::map<int, std::pair<bool, bool>> states; // enabled, checked
    CFunctionsWnd::SetPopupHook([&](wxWindow* o, wxMenu& menu, const wxPoint&) {
        owner = o;
        for (int id : MenuCommands(GraphContextMenu().popup)) {
            wxMenuItem* item = menu.FindItem(WxIdOfResource(id));
            // A failed ASSERT leaves only the lambda, not the test; the later checks on states
            // then run on what was collected so far.
            ASSERT_NE(item, nullptr) << id;
            states[id] = {item->IsEnabled(), item->IsCheckable() && item->IsChecked()};
        }
    });
    window->SelectToolMode(GRAPH_TOOL_ZOOM);
    Send(wxEVT_RIGHT_UP, {300, 200}, false);
    EXPECT_EQ(owner, nullptr) << "the first right click ends the zoom tool only";
    EXPECT_EQ(window->GetToolMode(), GRAPH_TOOL_NONE);
    Send(wxEVT_RIGHT_UP, {300, 200}, false);
    // The owner is the host's panel here, whereas the unit menu of the axis is owned by the graph
    // window.
    EXPECT_EQ(owner, panel);
    EXPECT_EQ(states[kCmdGrid], std::make_pair(true, true));
    EXPECT_EQ(states[kCmdNodes], std::make_pair(true, false));
    EXPECT_EQ(states[kCmdRemoveFunction].first, false);
    EXPECT_EQ(states[kCmdAddFunction].first, true);
    // The host was given no state for this command, so it is enabled from the graph's values,
    // which are 1 and 2.
    EXPECT_EQ(states[kCmdLogY].first, true) << "the data are above 0";
    EXPECT_EQ(states[kCmdPictureNone].second, true);
    EXPECT_EQ(states[kCmdPictureZoom].second, false);
    EXPECT_EQ(states[kCmdZoomExtents].first, true);
}

// The context menu as a person sees it: shown at the click, read back from the screen while it
// is open, then closed with Escape.
TEST_F(GraphWindowTest, ContextMenuShownOnTheScreen) {
    CActiveGraphDocument document;
    ASSERT_TRUE(document.Graph().AddCurveFunction(MakeCurve(RealKey(0), {{400, 1}, {500, 2}}, 0)));
    Bounds();
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
    const wxPoint click(200, 150);
    const wxPoint onScreen = window->ClientToScreen(click);
    wxImage menu;
    wxTimer timer;
    int attempts = 0;
    // ShowContextMenu does not return while the menu is open, so the picture and the Escape key
    // have to come from a timer that fires during that time.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxScreenDC screen;
        wxBitmap shot(320, 360);
        wxMemoryDC memory(shot);
        // The copy starts 10 pixels up and left of the click, so the click lies at (10, 10) in the
        // picture, where the ink count below begins.
        memory.Blit(0, 0, 320, 360, &screen, onScreen.x - 10, onScreen.y - 10);
        // The bitmap is released from the DC before it is converted, as wxWidgets wants a bitmap
        // not selected anywhere when its contents are read.
        memory.SelectObject(wxNullBitmap);
        menu = shot.ConvertToImage();
        wxUIActionSimulator().Char(WXK_ESCAPE);
        if (++attempts < 5)
            timer.StartOnce(500); // in case the key went elsewhere
    });
    timer.StartOnce(500);
    window->ShowContextMenu(click);
    // Cancels the repeat that the last tick set up, so that no later tick replaces the picture of
    // the open menu.
    timer.Stop();
    ASSERT_TRUE(menu.IsOk());
    SaveScreenshot(menu, "graph_window_context_menu");
    // The menu's items cover the area right and below the click: text ink inside it.
    EXPECT_GT(CountInk(menu, wxRect(10, 10, 200, 200)), 100);
}

TEST_F(GraphWindowTest, NothingIsPaintedWithoutACurrentGraph) {
    SetActiveProjectDoc(nullptr);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
    window->RedrawNow();
    // Lets paint events that are still queued after showing the frame run, since one of those
    // could also have produced a picture.
    Pump(std::chrono::milliseconds(50));
    EXPECT_FALSE(window->GetPictureImage().IsOk());
    const wxColour sentinel(255, 0, 255);
    // The bitmap is filled with a colour the graph does not use. If it survives, DrawGraph has
    // returned without even clearing the background.
    const wxImage image = Render(
        window->GetClientSize(), [&](wxDC& dc) { window->DrawGraph(dc, nullptr); }, sentinel);
    EXPECT_EQ(PixelAt(image, 100, 100), sentinel);
    // A second way to have no graph: a project is active, but a new document holds none.
    CProjectDoc doc;
    doc.OnNewDocument();
    SetActiveProjectDoc(&doc);
    EXPECT_EQ(GetCurrentGraph(), nullptr);
    window->RedrawNow();
    EXPECT_FALSE(window->GetPictureImage().IsOk());
    // The document is a local variable, so the active pointer is reset before it goes out of
    // scope.
    SetActiveProjectDoc(nullptr);
}

TEST_F(GraphWindowTest, GraphReadWithPointsThatAreNotFiniteDraws) {
    CActiveGraphDocument document;
    CFunctionSet written;
    written.SetAxisTypes(AXIS_TYPE_LENGTH, AXIS_TYPE_REAL);
    ASSERT_TRUE(
        written.AddCurveFunction(MakeCurve(RealKey(0), {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0)));
    CArchive out = CArchive::StoreToMemory();
    ASSERT_TRUE(written.WriteGraph(out));
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    std::string text(bytes.begin(), bytes.end());
    // Each pattern spans a whole line with its line breaks, so no part of another number can
    // match. The first replacement keeps the trailing break, which the second pattern needs as its
    // start.
    for (auto [from, to] :
         {std::pair{"\r\n2 2 0\r\n", "\r\ninf 2 0\r\n"}, {"\r\n3 3 0\r\n", "\r\n3 nan 0\r\n"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string(from).size(), to);
    }
    CArchive in = CArchive::LoadFromMemory(text.data(), text.size());
    ASSERT_TRUE(document.Graph().ReadGraph(in));
    ASSERT_EQ(document.Graph().GetFunctionCount(), 1);
    Bounds();
    // The infinite x must not enter the extents, so the largest x is that of the fourth point.
    EXPECT_EQ(window->Options().dataBounds.xMax, 4.0);
    const auto start = std::chrono::steady_clock::now();
    const wxImage image = Draw();
    // The limit catches drawing work that grows with the size of a coordinate, which an infinite
    // value would stretch without end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(IsInk(image, window->GetPlotArea().left, window->GetPlotArea().top + 5));
}

TEST_F(GraphWindowTest, LargeGraphPaintsZoomsAndMoves) {
    CActiveGraphDocument document;
    for (int row = 0; row < 100; ++row) {
        std::vector<SPoint> points;
        for (int column = 0; column < 100; ++column)
            points.push_back({400.0 + column, std::sin(column * 0.1 + row * 0.05) + row * 0.1});
        // The key takes row - 50, from -50 to 49, so each of the hundred curves has its own, while
        // the last argument repeats after 16.
        ASSERT_TRUE(document.Graph().AddCurveFunction(
            MakeCurve(PackFunctionKeyReal(14, 1, 0, 0, row - 50, 0, -1), points, row % 16)));
    }
    window->Options().showLegend = true;
    Bounds();
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
    auto timed = [&](const std::function<void()>& act) {
        const auto start = std::chrono::steady_clock::now();
        act();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double paint = timed([&] { window->RedrawNow(); });
    window->SelectToolMode(GRAPH_TOOL_ZOOM);
    Send(wxEVT_LEFT_DOWN, {300, 200}, true);
    // Only the ten motions are timed, with the press before and the release after left out;
    // dividing by 10 gives the average cost of one step.
    const double zoom = timed([&] {
        for (int k = 1; k <= 10; ++k)
            Send(wxEVT_MOTION, {300, 200 - k}, true);
    });
    Send(wxEVT_LEFT_UP, {300, 190}, false);
    window->SelectToolMode(GRAPH_TOOL_MOVE);
    Send(wxEVT_LEFT_DOWN, {300, 200}, true);
    const double move = timed([&] {
        for (int k = 1; k <= 10; ++k)
            Send(wxEVT_MOTION, {300 + 5 * k, 200}, true);
    });
    // Released where the last motion ended, 300 + 5 * 10 = 350, so the release adds no further
    // movement.
    Send(wxEVT_LEFT_UP, {350, 200}, false);
    std::printf("100 functions of 100 points: paint %.3f s, zoom step %.3f s, move step %.3f s\n",
                paint, zoom / 10, move / 10);
    EXPECT_LT(paint, 2.0);
    EXPECT_LT(zoom / 10, 2.0);
    EXPECT_LT(move / 10, 2.0);
    const wxImage large = CaptureWindow(window);
    SaveScreenshot(large, "graph_window_large");
}

} // namespace
