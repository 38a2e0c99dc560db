// The border graph on the screen: what it draws for each kind of shape (read back from its
// off-screen surface), the tools a right click cycles through, the cursor over a handle, zooming,
// dragging a handle with the mouse, and the section navigator folded and unfolded.
#include "common/mul_div.h"
#include "gui/editor/graph_wnd.h"
#include "gui/editor/tests/project_views_test_support.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_images.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using lvxtest::Pump;
using lvxtest::PumpUntil;

// A form view of the graph alone, in a frame of its own: the parent that takes the tool
// commands, as the border view does.
SDialogTemplate GraphOnlyTemplate() {
    SDialogTemplate t;
    t.width = 400;
    t.height = 200;
    t.fontFace = "Microsoft Sans Serif";
    // The id 1058 is the one CGraphOnlyView::Graph looks the control up by. The size given here
    // does not last: SetUp sets the graph to 500 by 300 pixels.
    t.controls = {DlgGraphWnd(1058, 0, 0, 380, 180)};
    return t;
}

// Stands in for the page around the graph. A tool command that reaches it is recorded and then
// answered by setting the matching mode on the graph, so a test can check both the request and its
// result.
class CGraphOnlyView : public CFormViewEx {
public:
    explicit CGraphOnlyView(wxWindow* parent)
        : CFormViewEx(parent, 115, GraphOnlyTemplate(), BorderGraphControlFactory()) {
        // The handler takes copies of the command and the mode, because the loop's names are gone
        // by the time an event arrives.
        for (const auto& [command, mode] :
             {std::pair{CGraphWnd::kNoToolCommand, int(CGraphWnd::MODE_NONE)},
              std::pair{CGraphWnd::kMoveCommand, int(CGraphWnd::MODE_MOVE)},
              std::pair{CGraphWnd::kZoomCommand, int(CGraphWnd::MODE_ZOOM)}})
            Bind(
                wxEVT_MENU,
                [this, command, mode](wxCommandEvent& e) {
                    // The command's own number is recorded, not the event's id, which went through
                    // WxIdOfResource. That lets the tests compare with the constants of CGraphWnd.
                    commands.push_back(command);
                    senders.push_back(e.GetEventObject());
                    Graph()->SetToolMode(mode);
                },
                WxIdOfResource(command));
    }
    // Gives null when the control is missing or of another type; SetUp stops on that before a test
    // can use it.
    CGraphWnd* Graph() { return dynamic_cast<CGraphWnd*>(FindWindow(1058)); }

    // Filled in step with `senders`: entry i of both lists belongs to the same command.
    std::vector<int> commands;
    std::vector<wxObject*> senders;
};

// The page a drag goes back to.
struct SFakeOwner : IGraphEditOwner {
    // True by default, so that a drag is allowed unless a test asks otherwise.
    bool central = true;
    // Counts the calls of ApplyGraphEdit; zero after a drag means the page was told of nothing.
    int edits = 0;
    bool IsCentralMeridionalSection() const override { return central; }
    void ApplyGraphEdit() override { ++edits; }
};

SGrooveShape Trapezoid45() {
    SGrooveShape s;
    s.left = s.right = 45.0;
    s.ridge = s.land = s.depth = 0.25;
    return s;
}

// The caller must keep x and y inside the image; unlike IsBlack, this has no check of the bounds.
bool IsRed(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}
// A point outside the image counts as not black, so callers may look around a pixel at the edge.
// The limit of 40 leaves room for slight blending yet keeps out the frame's red and the grey 150
// of the dotted circle.
bool IsBlack(const wxImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
           image.GetRed(x, y) < 40 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40;
}
// A black pixel within one pixel of (x, y).
bool BlackNear(const wxImage& image, int x, int y) {
    // The nine pixels absorb the rounding of a mapped point and of the line as drawn, each of
    // which can be off by one.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsBlack(image, x + dx, y + dy))
                return true;
    return false;
}
int CountRed(const wxImage& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += IsRed(image, x, y) ? 1 : 0;
    return n;
}

// Puts a real graph on the screen at a known place and size, and drives it with the real mouse
// pointer. The graph works on the shape a test hands over, not on a copy: the drag tests read the
// edited values back from their own variable.
class GraphTest : public lvxtest::ViewsTest {
protected:
    // SetUp makes the view itself, so there is nothing to register with the base class.
    void RegisterViews(SViewFactories&) override {}
    void SetUp() override {
        // The folded state is static, shared by all navigators of the process. It is saved before
        // anything can fail, because TearDown writes it back even when SetUp stopped early.
        m_expandedBefore = CPositionOnGratingDlg::IsExpanded();
        CPositionOnGratingDlg::SetExpanded(false); // as a run starts
        ViewsTest::SetUp();
        // A fatal failure inside the base's SetUp leaves just that function, so it has to be asked
        // for here. `host` is then still null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        host = new wxFrame(nullptr, wxID_ANY, "Graph", wxPoint(0, 0), wxSize(900, 500));
        view = new CGraphOnlyView(host);
        host->Show();
        // The simulated mouse works in screen coordinates, so the frame must really be on the
        // screen before a test points at anything in it.
        ASSERT_TRUE(PumpUntil([&] { return host->IsShownOnScreen(); }));
        view->SetSize(host->GetClientSize());
        graph = view->Graph();
        ASSERT_NE(graph, nullptr) << "the factory makes the graph of the template";
        graph->SetPosition(wxPoint(0, 0));
        // The tests count on these pixels, for example a width of 500 for the scale and (250, 150)
        // as the centre of the notice.
        graph->SetSize(500, 300);
        graph->CreatePositionPanel();
        // The same fake serves as both owners, so its one counter sees an edit whichever of them
        // is told.
        graph->SetEditOwners(&owner, &owner);
        graph->SetFocus();
        Pump(100ms);
    }
    void TearDown() override {
        // Destroy on a frame puts the deletion off until the event loop runs. The Pump after it
        // lets the frame, with the view and the graph inside, go before the base class clears up.
        if (host != nullptr)
            host->Destroy();
        Pump(50ms);
        ViewsTest::TearDown();
        CPositionOnGratingDlg::SetExpanded(m_expandedBefore);
    }

    // Kind and variant are set before the data they describe, and Redraw comes last so that the
    // picture shows all three. The shape must stay alive while the graph is used, since the
    // pointer goes on being read and written.
    void Show(SGrooveShape* shape, int kind, int variant) {
        graph->SetShapeKind(kind);
        graph->SetShapeVariant(variant);
        graph->SetShapeData(shape);
        graph->Redraw();
        Pump(50ms);
    }
    // Turns a point in periods into a pixel of the graph. World y grows upwards and pixel y
    // downwards. The result holds for the range and size of the moment: after a zoom or a resize
    // ask again.
    wxPoint At(double x, double y) const {
        const SGrooveMapping& m = graph->GetMapping();
        return wxPoint(m.ToPixelX(x), m.ToPixelY(y));
    }
    // Moves the real pointer, then runs the loop so that the graph has handled the motion before
    // the caller checks its mode or cursor.
    void Move(const wxPoint& p) {
        wxUIActionSimulator sim;
        sim.MouseMove(graph->ClientToScreen(p));
        Pump(30ms);
    }
    // Press and release are apart so that calls of Move between them make a drag. Each press needs
    // its release, or the button stays down for whatever runs next.
    void Press(bool down) {
        wxUIActionSimulator sim;
        if (down)
            sim.MouseDown();
        else
            sim.MouseUp();
        Pump(40ms);
    }
    void RightClick(const wxPoint& p) {
        // MouseClick acts wherever the pointer is, so the pointer has to be brought there first.
        Move(p);
        wxUIActionSimulator sim;
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(80ms);
    }

    wxFrame* host = nullptr;
    CGraphOnlyView* view = nullptr;
    CGraphWnd* graph = nullptr;
    SFakeOwner owner;

private:
    bool m_expandedBefore = true;
};

TEST_F(GraphTest, TheFrameAndTheProfileLieAtTheMappedPixelsOnOneScale) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    const wxImage image = graph->GetPictureImage();
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 500);
    // 500 pixels over the range of 1.2 periods: a period is 416 or 417 pixels.
    const int x0 = At(0, 0).x, x1 = At(1, 0).x;
    // 500 / 1.2 is 416.67; the tolerance of one pixel covers the rounding of both ends.
    EXPECT_NEAR(x1 - x0, 500 / 1.2, 1.0);
    // The red dashed frame: both verticals over the whole height, dashed.
    for (int x : {x0, x1}) {
        int red = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            red += IsRed(image, x, y) ? 1 : 0;
        // In a picture 300 pixels high this asks for more than 100 red pixels in the column, and
        // the next check for fewer than 290: enough for a line over the whole height, too few for
        // one without gaps.
        EXPECT_GT(red, image.GetHeight() / 3) << "the frame at column " << x;
        EXPECT_LT(red, image.GetHeight() - 10) << "dashed, not solid, at column " << x;
    }
    // The profile's black along each of its segments, sampled between the corners.
    const double corners[][2] = {{0, 0}, {0.25, 0.25}, {0.5, 0.25}, {0.75, 0}, {1, 0}};
    // Four segments join the five corners. t runs from 0.15 to about 0.85, which keeps the samples
    // off the corners, where a neighbouring segment could pass for this one. The first sample of
    // segment 0 is (0.0375, 0.0375).
    for (int k = 0; k + 1 < 5; ++k)
        for (double t = 0.15; t < 0.9; t += 0.1) {
            const double x = corners[k][0] + t * (corners[k + 1][0] - corners[k][0]);
            const double y = corners[k][1] + t * (corners[k + 1][1] - corners[k][1]);
            const wxPoint p = At(x, y);
            EXPECT_TRUE(BlackNear(image, p.x, p.y)) << "segment " << k << " at " << x << ", " << y;
        }
    // One scale: the 45° flank rises as many pixels as it runs.
    EXPECT_NEAR(At(0, 0).y - At(0.25, 0.25).y, At(0.25, 0.25).x - At(0, 0).x, 1);
    // With the antialiasing off the sloped line itself is the pen's black, not a grey blend.
    const wxPoint mid = At(0.125, 0.125);
    // Stricter than IsBlack: a blended pixel of 30, 30, 30 would pass there but fails here. Three
    // rows are tried because the line may be rounded one pixel up or down.
    bool pure = false;
    for (int dy = -1; dy <= 1; ++dy)
        pure = pure ||
               (image.GetRed(mid.x, mid.y + dy) == 0 && image.GetGreen(mid.x, mid.y + dy) == 0 &&
                image.GetBlue(mid.x, mid.y + dy) == 0);
    EXPECT_TRUE(pure);
    lvxtest::SaveScreenshot(image, "border_graph_trapezoid");
}

TEST_F(GraphTest, APolygonsNodesCarryMarkersOfTheNodeMarkersSize) {
    CGTPolygon polygon;
    polygon.nodes = {{0.2, 0.3}, {0.5, 0.45}, {0.8, 0.1}};
    graph->SetShapeKind(3);
    graph->SetShapeVariant(0);
    graph->SetShapeData(&polygon);
    graph->Redraw();
    const wxImage image = graph->GetPictureImage();
    // The resolution the picture's surface draws at.
    wxBitmap sample(8, 8);
    wxMemoryDC probe(sample);
    const wxSize ppi = probe.GetPPI();
    // The marker reaches 3/144 inch before the point and 4/144 after it, the far edges left
    // out: at 96 pixels per inch the 5 by 5 square around it.
    const int before = MulDiv(3, ppi.x, 144), after = MulDiv(4, ppi.x, 144);
    // At 96 pixels per inch `before` is 2 and `after` is 8/3 rounded to 3, so the square covers
    // the columns p.x - 2 to p.x + 2. Every pixel in it must be black.
    for (const SGTNode& n : polygon.nodes) {
        const wxPoint p = At(n.x, n.y);
        const int left = p.x - before, top = p.y - before, right = p.x + after,
                  bottom = p.y + after; // right and bottom: the first pixels outside
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                EXPECT_TRUE(IsBlack(image, x, y))
                    << "marker of " << n.x << " at " << x << ", " << y;
        // The ring around the square is white but where the polyline crosses it.
        int inkOnRing = 0, ring = 0;
        // The ring is one pixel wide. Around a 5 by 5 square the two rows, corners included, give
        // 14 pixels and the two columns below give 10, together 7 * 7 - 5 * 5 = 24.
        for (int x = left - 1; x <= right; ++x)
            for (int y : {top - 1, bottom}) {
                ++ring;
                inkOnRing += IsBlack(image, x, y) ? 1 : 0;
            }
        for (int y = top; y < bottom; ++y)
            for (int x : {left - 1, right}) {
                ++ring;
                inkOnRing += IsBlack(image, x, y) ? 1 : 0;
            }
        // The polyline comes in on one side and leaves on another, with room for two pixels at
        // each crossing. A marker one pixel larger on one side would ink at least a whole side of
        // the square, five pixels at 96 per inch, and fail.
        EXPECT_LE(inkOnRing, 4) << "the marker of " << n.x << " is no larger, of " << ring;
    }
    // The polyline runs from (0, 0) through the nodes to (1, 0).
    const wxPoint half = At(0.1, 0.15);
    // (0.1, 0.15) is halfway from (0, 0) to the first node, and (0.9, 0.05) below halfway from the
    // last node to (1, 0). Neither end point is in `nodes`, so this checks that the graph adds
    // them.
    EXPECT_TRUE(BlackNear(image, half.x, half.y));
    const wxPoint last = At(0.9, 0.05);
    EXPECT_TRUE(BlackNear(image, last.x, last.y));
    lvxtest::SaveScreenshot(image, "border_graph_polygon");
}

TEST_F(GraphTest, WithoutAShapeOrWithADepthOutOfRangeOnlyTheNoticeShows) {
    SGrooveShape deep = Trapezoid45();
    deep.depth = 101.0;
    SGrooveShape below = Trapezoid45();
    below.depth = -0.01;
    struct SCase {
        const char* name;
        SGrooveShape* shape;
        int kind;
    };
    const SCase cases[] = {
        {"no shape", nullptr, 0},
        {"a trapezoid 101 periods deep", &deep, kGrooveKindTrapezoid},
        {"a sine trapezoid of negative depth", &below, kGrooveKindSineTrapezoid}};
    for (const SCase& c : cases) {
        // The missing shape goes through ClearShape, not through a null passed to Show; the kind
        // in its row of the table is not used.
        if (c.shape == nullptr) {
            graph->ClearShape();
            graph->Redraw();
        } else {
            Show(c.shape, c.kind, 0);
        }
        const wxImage image = graph->GetPictureImage();
        EXPECT_EQ(CountRed(image), 0) << c.name << ": no frame";
        // The only ink is the notice, centred on the white picture.
        const wxRect ink = lvxtest::InkBounds(image, wxRect(0, 0, 500, 300));
        ASSERT_FALSE(ink.IsEmpty()) << c.name << ": the notice";
        // The bounds enclose all ink, so a leftover piece of profile or frame would stretch them
        // past these limits or pull their centre away from (250, 150).
        EXPECT_LT(ink.width, 200) << c.name;
        EXPECT_LT(ink.height, 30) << c.name;
        EXPECT_NEAR(ink.x + ink.width / 2.0, 250, 3) << c.name;
        EXPECT_NEAR(ink.y + ink.height / 2.0, 150, 3) << c.name;
        if (c.shape == &deep)
            lvxtest::SaveScreenshot(image, "border_graph_no_profile");
    }
    // The mouse finds no handle on the notice of a shape it cannot edit.
    Show(&deep, kGrooveKindTrapezoid, 0);
    // The loop ended with the shape of negative depth; the deep one has been shown again, and the
    // notice is measured afresh for it.
    const wxRect ink = lvxtest::InkBounds(graph->GetPictureImage(), wxRect(0, 0, 500, 300));
    // Sweeps the pointer through the middle row of the text in steps of three pixels. The letters
    // are dark like a profile, so they are where a handle could be found by mistake.
    for (int x = ink.GetLeft(); x <= ink.GetRight(); x += 3)
        Move(wxPoint(x, ink.y + ink.height / 2));
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_NONE);
    EXPECT_EQ(deep.depth, 101.0);
}

TEST_F(GraphTest, EachKindOfShapeIsDrawn) {
    SGrooveShape trapezoid = Trapezoid45();
    SGrooveShape sawtooth;
    sawtooth.left = 30.0;
    sawtooth.right = 60.0;
    // Works out the rest of the shape from the two angles. For 30° and 60° the tooth is 1 / (1/tan
    // 30° + 1/tan 60°) = 0.433 periods high, with its apex at x = 0.75.
    ASSERT_TRUE(sawtooth.UpdateDependent(4));
    SGrooveShape sine;
    sine.left = sine.right = 2.0;
    sine.ridge = sine.land = sine.depth = 0.25;
    std::vector<SGraphHarmonic> series = {{true, 1, 0.1}, {false, 3, 0.05}};
    CGTPolygon polygon;
    polygon.nodes = {{0.1, 0.2}, {0.4, 0.35}, {0.7, 0.15}, {0.9, 0.05}};
    SCubicSplineCurve curve;
    curve.nodes = {{0, 0}, {0.3, 0.3}, {0.6, 0.2}, {1, 0}};
    curve.Build();

    struct SCase {
        const char* name;
        int kind;
        int variant;
        double x; // a point of the profile
        double y;
    };
    // Points that can be worked out by hand. The trapezoid's is the middle of its ridge. The
    // sawtooth's is halfway up the 30° flank, 0.375 * tan 30° = 0.2165. At x = 0 a sine term
    // vanishes, which leaves the cosine's 0.1. The polygon's is halfway between (0.1, 0.2) and
    // (0.4, 0.35). The spline's is one of its nodes, which the curve passes through.
    const SCase cases[] = {
        {"trapezoid", 0, 0, 0.375, 0.25},      {"sawtooth", 0, 3, 0.375, 0.2165},
        {"sine_trapezoid", 1, 0, 0.375, 0.25}, {"harmonics", 2, 0, 0.0, 0.1},
        {"polygon", 3, 0, 0.25, 0.275},        {"cubic_spline", 4, 0, 0.3, 0.3},
    };
    for (const SCase& c : cases) {
        graph->SetShapeKind(c.kind);
        graph->SetShapeVariant(c.variant);
        // Each kind goes with its own type of data, so the pointer must match the kind set just
        // before. Kind 0 serves two rows, told apart by the variant.
        switch (c.kind) {
        case 0:
            graph->SetShapeData(c.variant == 0 ? &trapezoid : &sawtooth);
            break;
        case 1:
            graph->SetShapeData(&sine);
            break;
        case 2:
            graph->SetShapeData(&series);
            break;
        case 3:
            graph->SetShapeData(&polygon);
            break;
        default:
            graph->SetShapeData(&curve);
            break;
        }
        graph->Redraw();
        const wxImage image = graph->GetPictureImage();
        EXPECT_GT(CountRed(image), 200) << c.name << ": the frame";
        const wxPoint p = At(c.x, c.y);
        EXPECT_TRUE(BlackNear(image, p.x, p.y)) << c.name << ": the profile at " << c.x;
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(graph),
                                std::string("border_graph_") + c.name);
    }
    // The sawtooth's dotted half circle: grey at its top, (0.5, 0.5).
    graph->SetShapeKind(0);
    graph->SetShapeVariant(3);
    graph->SetShapeData(&sawtooth);
    graph->Redraw();
    const wxImage image = graph->GetPictureImage();
    const wxPoint top = At(0.5, 0.5);
    int grey = 0;
    // The circle stands on the period, with its centre at (0.5, 0) and a radius of about 208
    // pixels. Six columns from the top it has dropped by less than a tenth of a pixel, so one row
    // of 13 pixels is enough. The line is dotted, hence more than two exact greys and not all 13.
    for (int dx = -6; dx <= 6; ++dx) {
        const wxColour c = lvxtest::PixelAt(image, top.x + dx, top.y);
        grey += c.Red() == 150 && c.Green() == 150 && c.Blue() == 150 ? 1 : 0;
    }
    EXPECT_GT(grey, 2) << "the apex circle";
}

TEST_F(GraphTest, RightClicksCycleTheToolsThroughTheParent) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    const wxPoint empty(20, 20);
    RightClick(empty);
    // The command may arrive some time after the click, so the test waits for it. Asking for a
    // count of exactly one also catches a click that sends its command twice.
    ASSERT_TRUE(PumpUntil([&] { return view->commands.size() == 1; }, 2s));
    EXPECT_EQ(view->commands.back(), CGraphWnd::kMoveCommand);
    EXPECT_EQ(view->senders.back(), graph);
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_MOVE);
    EXPECT_EQ(graph->GetCursorId(), kLvxMoveCursor);
    RightClick(empty);
    ASSERT_TRUE(PumpUntil([&] { return view->commands.size() == 2; }, 2s));
    EXPECT_EQ(view->commands.back(), CGraphWnd::kZoomCommand);
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_ZOOM);
    EXPECT_EQ(graph->GetCursorId(), kLvxZoomCursor);
    RightClick(empty);
    ASSERT_TRUE(PumpUntil([&] { return view->commands.size() == 3; }, 2s));
    EXPECT_EQ(view->commands.back(), CGraphWnd::kNoToolCommand);
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_NONE);
    // Id 0 stands for the plain arrow, with no cursor of a tool.
    EXPECT_EQ(graph->GetCursorId(), 0);
}

TEST_F(GraphTest, ThePointerOnTheFlankNearItsTopShowsTheHorizontalHandle) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    const wxImage image = graph->GetPictureImage();
    // A pixel of the sloped line two columns left of the flank's top.
    const wxPoint top = At(0.25, 0.25);
    int lineY = -1;
    // Goes down from the row of the flank's top and stops at the first black pixel. On a 45° line
    // two columns to the left means about two rows lower. Reading the row from the picture puts
    // the pointer on the line however it was rounded.
    for (int y = top.y; y < top.y + 8 && lineY < 0; ++y)
        if (IsBlack(image, top.x - 2, y))
            lineY = y;
    ASSERT_GE(lineY, 0);
    Move(wxPoint(top.x - 2, lineY));
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_HORIZONTAL);
    EXPECT_EQ(graph->GetHoveredHandle(), GROOVE_HANDLE_LEFT_FLANK_END);
    EXPECT_EQ(graph->GetCursorId(), kLvxHorizontalCursor);
    // Off the line: the arrow. On the flank's middle, on the line but off a handle: the arrow.
    Move(wxPoint(top.x - 2, lineY - 12));
    EXPECT_EQ(graph->GetCursorId(), 0);
    const wxPoint mid = At(0.125, 0.125);
    for (int y = mid.y - 1; y <= mid.y + 1; ++y)
        if (IsBlack(image, mid.x, y)) {
            Move(wxPoint(mid.x, y));
            break;
        }
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_NONE);
    // The ridge is the depth handle, the apex of a tooth its own.
    Move(At(0.375, 0.25));
    EXPECT_EQ(graph->GetCursorId(), kLvxDepthCursor);
    // The test reads the picture as it is now: the apex of a new shape, where the old one
    // left white paper.
    SGrooveShape tooth;
    tooth.left = tooth.right = 45.0;
    // With 45° on both sides each flank takes half the period and rises 0.5, which puts the apex
    // at (0.5, 0.5).
    ASSERT_TRUE(tooth.UpdateDependent(4));
    Show(&tooth, kGrooveKindTrapezoid, 2);
    // The apex's marker, above the dotted line of the depth that runs from it.
    const wxPoint apex = At(0.5, 0.5) + wxPoint(0, -1);
    // Checked before the pointer moves, so that a marker missing from the picture is not taken for
    // a fault of the handle.
    ASSERT_TRUE(IsBlack(graph->GetPictureImage(), apex.x, apex.y));
    Move(apex);
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_APEX);
    EXPECT_EQ(graph->GetCursorId(), kLvxApexCursor);
}

TEST_F(GraphTest, ZoomingInGrowsThePictureByFourPercentOfTheRangePerMove) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    // Sets the tool directly; the way through right clicks and the parent has its own test.
    graph->SetToolMode(CGraphWnd::MODE_ZOOM);
    Move(wxPoint(100, 150));
    Press(true);
    double span = graph->GetDisplayedRange().xMax - graph->GetDisplayedRange().xMin;
    int steps = 0;
    // Upwards, or level, zooms in: each move takes a fiftieth of the span off either side.
    for (int i = 1; i <= 100; ++i) {
        // Each move shifts the pointer by a pixel to the right, so that there is a motion to
        // report. The integer division keeps it level for the first 19 moves and then lifts it a
        // pixel every 20, five in all.
        Move(wxPoint(100 + i, 150 - i / 20));
        const double now = graph->GetDisplayedRange().xMax - graph->GetDisplayedRange().xMin;
        // Once the limit is reached the span stays as it is, so just the moves that shrink it are
        // counted. A fiftieth off either side leaves 1 - 2/50 = 0.96 of it.
        if (now < span) {
            EXPECT_NEAR(now / span, 0.96, 1e-9) << "move " << i;
            ++steps;
        }
        span = now;
    }
    Press(false);
    const double perPeriod = graph->GetMapping().Scale();
    // From about 417 pixels per period, 78 steps of 1/0.96 are the first to pass 10000 and end
    // near 10060. That is fewer than the 100 moves made, so the limit is really met, and more than
    // the 70 steps asked for below. One step too many would go beyond 10000 / 0.96.
    EXPECT_GE(perPeriod, 10000.0) << "it zooms in up to 10000 pixels per period";
    EXPECT_LT(perPeriod, 10000.0 / 0.96) << "and stops there";
    EXPECT_GT(steps, 70);
    // Zoom extents shows the whole picture again.
    graph->ZoomExtents();
    EXPECT_TRUE(graph->GetDisplayedRange() == graph->GetFullRange());
}

TEST_F(GraphTest, DraggingTheLeftFlanksEndEditsTheShapeAndMarksTheProjectModified) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    // Cleared after the shape is shown, so that a set flag at the end comes from the drag.
    document->SetModifiedFlag(false);
    const wxPoint top = At(0.25, 0.25);
    Move(top);
    // The handle is found while the pointer hovers, before the button goes down; without it the
    // press would not start this drag.
    ASSERT_EQ(graph->GetMode(), CGraphWnd::MODE_HORIZONTAL);
    Press(true);
    // Ten moves of two pixels make 20 pixels, or 0.048 periods. The flank widens from 0.25 to
    // about 0.298, which at a depth of 0.25 is an angle near 40°.
    for (int dx = 2; dx <= 20; dx += 2)
        Move(top + wxPoint(dx, 0));
    Press(false);
    EXPECT_TRUE(document->IsModified()) << "a drag marks the active project modified";
    EXPECT_GT(owner.edits, 0) << "every accepted step goes back to the page";
    EXPECT_LT(s.left, 45.0);
    // The left flank starts at x = 0, so its width equals the x of its end. The tolerance is a
    // little less than one pixel, which is 0.0024 periods.
    EXPECT_NEAR(s.GetLeftSlopeWidth(), graph->GetMapping().ToWorldX(top.x + 20), 2e-3);
    // Whatever the flank gains must come off the other parts: they go on filling exactly one
    // period.
    EXPECT_NEAR(s.ridge + s.land + s.GetLeftSlopeWidth() + s.GetRightSlopeWidth(), 1.0, 1e-9);
    EXPECT_EQ(graph->GetMode(), CGraphWnd::MODE_NONE);
    EXPECT_EQ(graph->GetActiveHandle(), GROOVE_HANDLE_NONE);
}

TEST_F(GraphTest, ADragOffTheCentralSectionOrInADisabledViewChangesNothing) {
    for (const bool offCentre : {true, false}) {
        SGrooveShape s = Trapezoid45();
        Show(&s, kGrooveKindTrapezoid, 0);
        // Assigned in place, which resets the counter and keeps the address that the graph was
        // given in SetUp.
        owner = SFakeOwner{};
        owner.central = !offCentre;
        // The first round has the view enabled but lies off the central section; the second is on
        // the central section with the view disabled. Each round thus has one reason for refusing
        // the drag.
        view->EnableControls(offCentre);
        const wxPoint top = At(0.25, 0.25);
        Move(top);
        ASSERT_EQ(graph->GetMode(), CGraphWnd::MODE_HORIZONTAL);
        Press(true);
        // Hovering still offers the handle; it is the press that locks. The lock has to last
        // through the moves that follow, or one of them would edit the shape.
        EXPECT_EQ(graph->GetActiveHandle(), GROOVE_HANDLE_LOCKED);
        for (int dx = 2; dx <= 20; dx += 2)
            Move(top + wxPoint(dx, 0));
        Press(false);
        // Compared exactly: the angle must not have been written at all, not even with a value
        // close to the old one.
        EXPECT_EQ(s.left, 45.0) << (offCentre ? "off the central section" : "a disabled view");
        EXPECT_EQ(s.ridge, 0.25);
        EXPECT_EQ(owner.edits, 0);
        // The lock ends with the button: the next press may edit again.
        EXPECT_NE(graph->GetActiveHandle(), GROOVE_HANDLE_LOCKED);
    }
    view->EnableControls(true);
}

TEST_F(GraphTest, TheNavigatorStartsFoldedAndUnfoldsForEveryPicture) {
    SGrooveShape s = Trapezoid45();
    Show(&s, kGrooveKindTrapezoid, 0);
    CPositionOnGratingDlg* panel = graph->GetPositionPanel();
    ASSERT_NE(panel, nullptr);
    auto* fold = lvxtest::FindChild<wxButton>(panel, CPositionOnGratingDlg::kFoldButton);
    ASSERT_NE(fold, nullptr);
    const wxSize client = graph->GetClientSize();
    // Folded: a 220 by 30 strip at the bottom right, its button "<<".
    EXPECT_EQ(panel->GetPosition(), wxPoint(client.x - 220, client.y - 30));
    EXPECT_EQ(fold->GetLabel(), "<<");
    // The fold button lies inside the strip that shows.
    const wxRect button(panel->GetPosition() + fold->GetPosition(), fold->GetSize());
    // The button's position is relative to the panel, so the panel's own is added to get a
    // rectangle in the graph's client area. A button outside that area could not be clicked to
    // unfold the navigator.
    EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(button));
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(graph), "border_graph_panel_folded");

    ASSERT_TRUE(lvxtest::ClickButton(panel, CPositionOnGratingDlg::kFoldButton));
    Pump(80ms);
    EXPECT_TRUE(CPositionOnGratingDlg::IsExpanded());
    // Unfolded, the whole panel shows but for its last four pixels at the right and at the bottom,
    // which lie past the edge of the graph.
    EXPECT_EQ(panel->GetPosition(),
              wxPoint(client.x - panel->GetSize().x + 4, client.y - panel->GetSize().y + 4));
    EXPECT_EQ(fold->GetLabel(), ">>");
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(graph), "border_graph_panel_unfolded");

    // Another picture laid out afterwards shows its navigator unfolded too.
    auto* second = new CGraphWnd(view, wxID_ANY, wxPoint(0, 310), wxSize(400, 260));
    // Nobody clicks this one's button: it must take the unfolded state from the static flag when
    // its panel is made.
    second->CreatePositionPanel();
    Pump(50ms);
    CPositionOnGratingDlg* other = second->GetPositionPanel();
    EXPECT_EQ(other->GetPosition(),
              wxPoint(400 - other->GetSize().x + 4, 260 - other->GetSize().y + 4));
    EXPECT_EQ(lvxtest::FindChild<wxButton>(other, CPositionOnGratingDlg::kFoldButton)->GetLabel(),
              ">>");
    second->Destroy();
}

TEST_F(GraphTest, TheNavigatorFollowsTheClientSize) {
    struct SCase {
        int width;
        int height;
    };
    const SCase sizes[] = {{500, 300}, {760, 180}, {320, 140}, {840, 420}};
    for (const bool expanded : {false, true}) {
        // The state is changed first and the resize after it lays the panel out. The last size
        // differs from the first, so the second round too begins with a real change of size.
        CPositionOnGratingDlg::SetExpanded(expanded);
        for (const SCase& c : sizes) {
            graph->SetSize(c.width, c.height);
            Pump(30ms);
            const wxSize panel = graph->GetPositionPanel()->GetSize();
            // The place follows from the size of the graph and of the panel. Folded at 320 by 140,
            // for example, the panel starts at (100, 110).
            const wxPoint expected = expanded
                                         ? wxPoint(c.width - panel.x + 4, c.height - panel.y + 4)
                                         : wxPoint(c.width - 220, c.height - 30);
            EXPECT_EQ(graph->GetPositionPanel()->GetPosition(), expected)
                << c.width << " x " << c.height << (expanded ? " expanded" : " folded");
        }
    }
}

// The labels of the trapezoid and sine-trapezoid shapes, each subtype, at the sizes the border
// view gives its graph and larger: no two run over one another.
TEST_F(GraphTest, TheLabelsThatFitDoNotRunOverOneAnother) {
    struct SShape {
        const char* name;
        int kind;
        int variant;
        SGrooveShape shape;
    };
    // Filled completely before any address is taken, since a later push_back could move the
    // elements while the graph still points at one.
    std::vector<SShape> shapes;
    shapes.push_back({"common", 0, 0, Trapezoid45()});
    SGrooveShape lamellar = Trapezoid45();
    // Upright walls take no width, so ridge and land share the period, 0.5 each.
    lamellar.left = lamellar.right = 90.0;
    lamellar.ridge = 0.5;
    lamellar.land = 0.5;
    shapes.push_back({"lamellar", 0, 1, lamellar});
    SGrooveShape triangular = Trapezoid45();
    // Without ridge and land the two 45° flanks must fill the period alone, 0.5 each, which calls
    // for a depth of 0.5.
    triangular.ridge = triangular.land = 0.0;
    triangular.depth = 0.5;
    shapes.push_back({"triangular", 0, 2, triangular});
    SGrooveShape sawtooth;
    sawtooth.left = 30.0;
    sawtooth.right = 60.0;
    ASSERT_TRUE(sawtooth.UpdateDependent(4));
    shapes.push_back({"sawtooth", 0, 3, sawtooth});
    SGrooveShape sine;
    sine.left = sine.right = 2.0;
    sine.ridge = sine.land = sine.depth = 0.25;
    shapes.push_back({"sine", 1, 0, sine});
    SGrooveShape sinusoidal;
    sinusoidal.left = sinusoidal.right = 1.0;
    sinusoidal.ridge = sinusoidal.land = 0.0;
    sinusoidal.depth = 0.4;
    shapes.push_back({"sinusoidal", 1, 1, sinusoidal});

    const wxSize sizes[] = {wxSize(555, 175), wxSize(500, 300), wxSize(900, 450),
                            wxSize(1200, 700)};
    int labelled = 0;
    for (const wxSize& size : sizes) {
        graph->SetSize(size);
        // By reference, because the graph is given the address of the shape and a copy would end
        // with each pass.
        for (SShape& s : shapes) {
            Show(&s.shape, s.kind, s.variant);
            const auto& labels = graph->GetLabels();
            labelled += static_cast<int>(labels.size());
            // Each pair is compared once. A picture with fewer than two labels passes without a
            // comparison, which is why the labels are also counted.
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].place.Intersects(labels[j].place))
                        << s.name << " at " << size.x << " x " << size.y << ": \"" << labels[i].text
                        << "\" and \"" << labels[j].text << "\"";
        }
    }
    // There are 24 pictures, six shapes at four sizes, so this asks for somewhat under two labels
    // each on average. Without it, a graph that drew no labels would pass.
    EXPECT_GT(labelled, 40) << "labels are drawn where they fit";
    // Small pictures may leave labels out, so the full set is looked for at a size with room for
    // all six.
    graph->SetSize(900, 450);
    Show(&shapes[0].shape, 0, 0);
    std::vector<std::string> texts;
    for (const auto& l : graph->GetLabels())
        texts.push_back(l.text);
    for (const char* text : {"Period", "Left angle", "Ridge", "Depth", "Right angle", "Land"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end())
            << "a wide common trapezoid has \"" << text << "\"";
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(graph), "border_graph_labels");
}

} // namespace
