// The picture of a Sulcarel document under a display: every kind drawn into a bitmap and read
// by its pixels, the mouse sent to the real window of a new document (the handles' drags, a
// polygon's nodes moved, inserted and cut), the tools with their check marks and cursors, the
// status pane and the right button's menu.
#include "common/mul_div.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "editors/common/ui/editor_cursors.h"
#include "editors/common/ui/editor_picture_print.h"
#include "kernel/groove_picture.h"
#include "sulcarel/app/tests/sulcarel_test_support.h"
#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_sampling.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

using lvxtest::CEditorTestHome;
using lvxtest::CRunningSulcarel;
using namespace std::chrono_literals;

// Checks the picture by its pixels and by the document behind it. A test opens a new document,
// draws it into an image, and uses the same mapping between period units and pixels to find where
// lines, labels and handles must lie. The mouse tests send events straight to the graph window and
// then compare the record, the table, the period bar and the cursor. The mapping depends on the
// rectangle drawn into, so the image and the mapping must come from the same size, and the window
// must be redrawn before its picture or mapping is used.
const wxSize kPicture(600, 400);

// The chooser's items: 0 … 3 the trapezoids, 4 and 5 the sine trapezoids, 6 the series, 7 the
// polygon, 8 the spline.
constexpr const char* kItemNames[] = {"trapezoidal",   "lamellar",         "triangular",
                                      "sawtooth",      "sine_trapezoidal", "sinusoidal",
                                      "trigonometric", "polygonal",        "cubic_spline"};

// Null without an active document. The tests dereference the result, so they first assert that New
// gave a document.
CGraphWnd* Graph(CRunningSulcarel& run) {
    return run.Active() != nullptr ? run.Active()->GetGraphWnd() : nullptr;
}

// The picture drawn into a bitmap of `size` as the window draws it (no antialiasing).
wxImage DrawOf(CGraphWnd& graph, const wxSize& size = kPicture, bool printing = false) {
    wxBitmap bitmap(size, 24);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        // Blended edges would turn thin black lines grey and fail the colour tests below, so
        // smoothing is switched off where the DC draws through a graphics context.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        graph.DrawProfile(dc, printing, wxRect(size));
    }
    return bitmap.ConvertToImage();
}

// Points outside the image count as not black, so that a search around a point at the border may
// run over the edge.
bool IsBlack(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    return image.GetRed(x, y) < 40 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40;
}

bool IsRed(const wxImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
           image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

// Grey means a middling red value with green and blue less than 10 away from it: (128, 128, 128)
// passes, while black, white and the frame's red do not.
bool IsGrey(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return r > 110 && r < 190 && std::abs(r - g) < 10 && std::abs(r - b) < 10;
}

// A pixel of the colour within `reach` pixels of (x, y).
template <class F> bool Near(const wxImage& image, int x, int y, F is, int reach = 1) {
    // Searches a square, corners included: a reach of 1 looks at 9 pixels, which absorbs the
    // rounding between a computed point and the drawn one.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (is(image, x + dx, y + dy))
                return true;
    return false;
}

// The black pixel nearest to (x, y) within 3 pixels; (x, y) itself when none.
wxPoint InkNear(const wxImage& image, int x, int y) {
    wxPoint best(x, y);
    // Larger than any squared distance in the search, whose corners give 9 + 9 = 18. With the
    // strict comparison, the first of several equally near pixels wins, scanning from the top row
    // down and from left to right.
    int bestDistance = 100;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (IsBlack(image, x + dx, y + dy) && dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = wxPoint(x + dx, y + dy);
            }
    return best;
}

// The outline the profile pen draws, in period units (heights with the PSC).
std::vector<SGTNode> OutlineOf(const CProfileGraph& graph) {
    // The outline is worked out here from the record's values, mostly without the drawing code, so
    // that the two can be compared. A record without any of these shapes gives an empty list.
    const CProfileRecord& record = graph.GetRecord();
    std::vector<SGTNode> points;
    if (const STrapezoidProfile* t = record.GetTrapezoid()) {
        points = TrapezoidOutline(*t, graph.GetShapeVariant());
        // The land: from the foot of the right wall along the base line to the end of the period.
        points.push_back({1.0, 0.0});
    } else if (const SSineTrapezoidProfile* s = record.GetSineTrapezoid()) {
        // The left flank is half a cosine wave. With a frequency of 2 and a width of 0.25 the
        // angle runs from 0 to pi, so the height climbs from 0 to the full depth.
        const double wL = s->GetLeftSineWidth(), wR = s->GetRightSineWidth();
        for (int i = 0; i <= 40; ++i) {
            const double x = wL * i / 40;
            points.push_back(
                {x, (1 - std::cos(2 * std::numbers::pi * s->left * x)) * s->depth / 2});
        }
        for (int i = 0; i <= 40; ++i) {
            // The right flank starts where the ridge ends and measures its angle from there; 1 +
            // cos begins at the full depth and falls to 0.
            const double x = wL + s->ridge + wR * i / 40;
            points.push_back(
                {x, (1 + std::cos(2 * std::numbers::pi * s->right * (x - s->ridge - wL))) *
                        s->depth / 2});
        }
        points.push_back({1.0, 0.0});
    } else if (const STrigProfile* series = record.GetTrig()) {
        for (int i = 0; i < 100; ++i) {
            // Runs from 0.01 to 0.01 + 99 · 0.0098 = 0.9802, which keeps the samples off the red
            // verticals at 0 and 1.
            const double x = 0.01 + i * 0.0098;
            double y = 0.0;
            for (const STrigTerm& term : series->terms) {
                const double phase = 2 * std::numbers::pi * term.harmonic * x;
                y += term.coefficient * (term.cosine ? std::cos(phase) : std::sin(phase));
            }
            // The record keeps the unscaled coefficients, so the scaling coefficient is applied to
            // the finished sum.
            points.push_back({x, y * graph.GetScalingCoefficient()});
        }
    } else if (const CGTPolygon* polygon = record.GetPolygon()) {
        // A polygon's record holds the inner nodes only; the two ends of the period are added
        // here, at height 0 and unaffected by the scaling.
        points.push_back({0.0, 0.0});
        for (const SGTNode& n : polygon->nodes)
            points.push_back({n.x, n.y * graph.GetScalingCoefficient()});
        points.push_back({1.0, 0.0});
    } else if (const SCubicSplineCurve* curve = record.GetSpline()) {
        points.push_back({0.0, 0.0});
        // The curve is compared through its own polygon, whose heights are taken as they are,
        // without the scaling coefficient. The pointer owns that polygon and must outlive the
        // loop.
        const std::unique_ptr<CGTPolygon> polygon = curve->ToPolygon();
        for (const SGTNode& n : polygon->nodes)
            points.push_back(n);
    }
    return points;
}

// Every sample along the outline's segments finds the profile pen within a pixel.
void ExpectOutlineInk(const wxImage& image, const SGrooveMapping& m,
                      const std::vector<SGTNode>& outline) {
    int misses = 0, samples = 0;
    for (size_t i = 1; i < outline.size(); ++i) {
        const double x0 = m.ToPixelX(outline[i - 1].x), y0 = m.ToPixelY(outline[i - 1].y);
        const double x1 = m.ToPixelX(outline[i].x), y1 = m.ToPixelY(outline[i].y);
        // Eleven samples a segment, both ends included, so a joint between two segments is tested
        // twice.
        for (int k = 0; k <= 10; ++k) {
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * k / 10));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * k / 10));
            ++samples;
            if (!Near(image, x, y, IsBlack, 1))
                ++misses;
        }
    }
    // Guards against an outline that is empty or nearly so: one segment gives 11 samples and
    // fails, two give 22 and pass. Without this, no samples would also mean no misses.
    EXPECT_GT(samples, 20);
    EXPECT_EQ(misses, 0) << "of " << samples << " samples";
}

// Counts pixels, not dashes, so the limits used with it depend on the height of the image.
int CountColumn(const wxImage& image, int x, bool (*is)(const wxImage&, int, int)) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        n += is(image, x, y) ? 1 : 0;
    return n;
}

// The labels are those the last drawing left behind, so the size passed here must be the size of
// that drawing.
void ExpectLabelsInside(CGraphWnd& graph, const wxSize& size) {
    for (const CGraphWnd::SLabel& label : graph.GetLabels())
        EXPECT_TRUE(wxRect(size).Contains(label.place)) << label.text;
}

TEST(SulcarelPicture, EachKindDrawsItsOutlineInsideTheRedFrame) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // The nine documents pile up in one application; the graph is fetched anew in each pass
    // because it belongs to the document just opened.
    for (int item = 0; item < 9; ++item) {
        SCOPED_TRACE(kItemNames[item]);
        ASSERT_NE(run.New(item), nullptr);
        CGraphWnd& graph = *Graph(run);
        const wxImage image = DrawOf(graph);
        lvxtest::SaveScreenshot(image, std::string("sulcarel_picture_") + kItemNames[item]);
        const CProfileGraph& state = run.Doc().GetGraph();
        // The rectangle repeats the 600 by 400 of kPicture, the size DrawOf uses by default; if
        // one changes, so must the other.
        const SGrooveMapping m = CProfilePicture::MappingOf(state, {0, 0, 600, 400});
        ExpectOutlineInk(image, m, OutlineOf(state));
        // The red dashed verticals at x = 0 and 1, dashes over the whole height.
        EXPECT_GT(CountColumn(image, m.ToPixelX(0.0), IsRed), 100);
        // More than 100 of the 400 rows must be red, which leaves room for the gaps between the
        // dashes.
        EXPECT_GT(CountColumn(image, m.ToPixelX(1.0), IsRed), 100);
        ExpectLabelsInside(graph, kPicture);
        // "Period" under a period of 500 pixels.
        bool period = false;
        for (const CGraphWnd::SLabel& label : graph.GetLabels())
            period = period || label.text == "Period";
        EXPECT_TRUE(period);
        // The sawtooth's apex lies on the dotted half circle over the period.
        if (item == 3) {
            // The sawtooth's angles, 15° and 75°, leave a right angle at the apex, which therefore
            // lies on the circle that has the period as its diameter. The loop tests 15 points of
            // that circle, from 20° to 160°; at 90° the point is (0.5, 0.5).
            int onCircle = 0;
            for (int degrees = 20; degrees <= 160; degrees += 10) {
                const double a = degrees * std::numbers::pi / 180;
                onCircle += Near(image, m.ToPixelX(0.5 + 0.5 * std::cos(a)),
                                 m.ToPixelY(0.5 * std::sin(a)), IsGrey, 1)
                                ? 1
                                : 0;
            }
            // Three of the 15 points may fall into gaps of the dotted line.
            EXPECT_GE(onCircle, 12);
        } else if (item == 0) {
            // No circle for the others: the top of the circle stays white.
            EXPECT_FALSE(Near(image, m.ToPixelX(0.5), m.ToPixelY(0.5), IsGrey, 1));
        }
    }
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, TheDimensionLabelsOfATrapezoidStandWhereTheyBelong) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    CGraphWnd& graph = *Graph(run);
    // The window is wide enough for every label of the 45° trapezoid.
    DrawOf(graph, wxSize(1000, 700));
    std::vector<std::string> texts;
    for (const CGraphWnd::SLabel& label : graph.GetLabels())
        texts.push_back(label.text);
    // The list is compared whole and in order, so a missing, extra or reordered label fails.
    EXPECT_EQ(texts, (std::vector<std::string>{"Period", "Left angle", "Ridge", "Depth",
                                               "Right angle", "Land"}));
    ExpectLabelsInside(graph, wxSize(1000, 700));
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, WithoutAShapeToDrawOnlyTheNoticeShows) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    CGraphWnd& graph = *Graph(run);
    CProfileRecord& record = run.Doc().GetGraph().GetRecord();
    // The record is changed in place through a reference into the document; this copy puts the
    // shape back before the run is closed.
    const CProfileRecord kept = record;
    // A failed ASSERT in here leaves only the lambda, not the test, so the next notice is still
    // tried.
    const auto expectNotice = [&](const char* name) {
        SCOPED_TRACE(name);
        const wxImage image = DrawOf(graph);
        lvxtest::SaveScreenshot(image, name);
        ASSERT_EQ(graph.GetLabels().size(), 1u);
        EXPECT_EQ(graph.GetLabels()[0].text, "Profile doesn't exist");
        int red = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                red += IsRed(image, x, y) ? 1 : 0;
        // No red pixel at all: the dashed frame must be missing together with the profile.
        EXPECT_EQ(red, 0);
        EXPECT_GT(lvxtest::CountInk(image, graph.GetLabels()[0].place), 20);
        // The top 150 rows must be blank, so that nothing but the notice is drawn.
        EXPECT_EQ(lvxtest::CountInk(image, wxRect(0, 0, 600, 150)), 0);
    };
    // Set directly in the record, past the table. The trapezoid is still there, but at this depth
    // it is not drawn.
    record.GetTrapezoid()->depth = 100.5;
    expectNotice("sulcarel_picture_too_deep");
    // The second way to have nothing to draw: the record holds no shape at all.
    record.Release();
    expectNotice("sulcarel_picture_no_record");
    record = kept;
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, APolygonsMarkersShowOnlyWithShowNodes) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    CGraphWnd& graph = *Graph(run);
    const CProfileGraph& state = run.Doc().GetGraph();
    const SGrooveMapping m = CProfilePicture::MappingOf(state, {0, 0, 600, 400});
    // The second inner node, (0.625, 0.25) in a new polygon.
    const SGTNode node = state.GetRecord().GetPolygon()->nodes[1];
    // A corner of the marker's square beside the node, off the lines through it.
    const wxRect around(m.ToPixelX(node.x) - 3, m.ToPixelY(node.y) - 3, 7, 7);
    // The polygon's own lines already leave ink around the node, so the count without markers is
    // the base for the comparison below.
    const int bare = lvxtest::CountInk(DrawOf(graph), around, 60);
    run.Command(kCmdShowNodes);
    const wxImage marked = DrawOf(graph);
    lvxtest::SaveScreenshot(marked, "sulcarel_picture_polygon_nodes");
    EXPECT_GT(lvxtest::CountInk(marked, around, 60), bare + 10);
    // The outline is checked once more on the same mapping: the markers must neither move nor hide
    // it.
    ExpectOutlineInk(marked, m, OutlineOf(state));
    EXPECT_EQ(run.Close(), 0);
}

// ---- the mouse on the window

class CMouse {
public:
    explicit CMouse(CGraphWnd& graph) : m_graph(graph) {}

    // The event is handled before the call returns, so a test can check the result on its next
    // line. The position is in the window's own pixels, and the button's state goes along because
    // a motion event is a drag or a hover depending on it.
    void Send(wxEventType type, const wxPoint& at, bool leftDown) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.m_leftDown = leftDown;
        mouse.SetEventObject(&m_graph);
        m_graph.HandleWindowEvent(mouse);
    }
    void Move(const wxPoint& at, bool leftDown = false) { Send(wxEVT_MOTION, at, leftDown); }
    void Press(const wxPoint& at) { Send(wxEVT_LEFT_DOWN, at, true); }
    // The button already counts as up in its own release event, just as it counts as down in the
    // press.
    void Release(const wxPoint& at) { Send(wxEVT_LEFT_UP, at, false); }
    void Drag(const wxPoint& from, const wxPoint& to) {
        Move(from);
        Press(from);
        Move(to, true);
        Release(to);
    }

private:
    // Not owned; the window must outlive this object, so a new document's window needs a new
    // CMouse.
    CGraphWnd& m_graph;
};

// The window's own picture, drawn now.
wxImage Shown(CGraphWnd& graph) {
    // Redrawing first brings the picture, and the mapping the tests read after it, up to the
    // document's present state.
    graph.Redraw();
    return graph.GetPictureImage();
}

std::string StatusText(CRunningSulcarel& run) {
    return FromWx(run.Frame()->GetStatusBar()->GetStatusText(0));
}

// In the cases below, mode 3 goes with drops that shift only x, mode 4 with drops that shift only
// y, and mode 5 with drops that shift both. The same handle can have another mode in another
// shape: handle 3 has mode 4 in the common trapezoid and 5 in the triangle.
struct SHandleCase {
    int item;
    int handle;
    int mode;
    // Where the handle is grabbed and where it is dropped, period units.
    SGTNode grab, drop;
};

TEST(SulcarelPicture, EachHandleDraggedOnTheWindowSetsItsValueAndItsRows) {
    CEditorTestHome home;
    CRunningSulcarel run;
    // The initial shapes: the common trapezoid 45°, 45°, ridge, land and depth 0.25 (slopes
    // 0.25 wide); the lamellar one's wall at x = 0.5; the triangle's apex at 0.5; the
    // sawtooth's at (cos² 15°, 1/4); the sine trapezoid's flanks 0.25 wide; the sinusoid's top at
    // 0.5.
    const double sawX = std::pow(std::cos(15 * std::numbers::pi / 180), 2);
    // sin 15° · cos 15° = 1/4; the wall of 15° reaches that height at x = 0.25 / tan 15° = 0.933,
    // which is cos² 15°.
    const double sawY = 0.25;
    const double triangleY = std::tan(25 * std::numbers::pi / 180) / 2;
    const std::vector<SHandleCase> cases = {
        {0, 2, 3, {0.25, 0.25}, {0.2, 0.25}},      {0, 3, 4, {0.375, 0.25}, {0.375, 0.3}},
        {0, 4, 3, {0.5, 0.25}, {0.55, 0.25}},      {0, 5, 3, {0.625, 0.125}, {0.66, 0.125}},
        {0, 6, 3, {0.75, 0.0}, {0.8, 0.0}},        {1, 3, 4, {0.25, 0.25}, {0.25, 0.35}},
        {1, 5, 3, {0.5, 0.125}, {0.45, 0.125}},    {2, 3, 5, {0.5, triangleY}, {0.45, 0.2}},
        {3, 3, 5, {sawX, sawY}, {0.5, 0.45}},      {4, 7, 3, {0.25, 0.25}, {0.2, 0.25}},
        {4, 8, 4, {0.375, 0.25}, {0.375, 0.3}},    {4, 9, 3, {0.5, 0.25}, {0.55, 0.25}},
        {4, 10, 3, {0.625, 0.125}, {0.66, 0.125}}, {4, 11, 3, {0.75, 0.0}, {0.8, 0.0}},
        {5, 8, 4, {0.5, 0.25}, {0.5, 0.3}},
    };
    for (const SHandleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << kItemNames[c.item] << " handle " << c.handle);
        // A new document for each case, so that the drag starts from the initial shape the grab
        // points were worked out for.
        ASSERT_NE(run.New(c.item), nullptr);
        CGraphWnd& graph = *Graph(run);
        CSulcarelDoc& doc = run.Doc();
        const wxImage image = Shown(graph);
        const SGrooveMapping m = graph.GetPicture().GetMapping();
        // The computed point may miss the drawn line by a rounding step; the grab is moved onto
        // the nearest ink.
        const wxPoint grab = InkNear(image, m.ToPixelX(c.grab.x), m.ToPixelY(c.grab.y));
        CMouse mouse(graph);
        // Moving without the button is what picks the handle, so this comes before the press.
        mouse.Move(grab);
        ASSERT_EQ(graph.GetPicture().GetMode(), c.mode);
        ASSERT_EQ(graph.GetPicture().GetHoveredHandle(), c.handle);
        EXPECT_EQ(graph.GetCursorId(), CGraphWnd::CursorOfMode(c.mode));
        // The drop's point through the kernel's drag on a copy of the shape.
        const bool sine = c.item == 4 || c.item == 5;
        // A copy, not a reference: the drag below changes the record. The cast gives both branches
        // a common type, of which the five shared values are kept.
        const SGrooveShape before =
            sine ? static_cast<const SGrooveShape&>(*doc.GetGraph().GetRecord().GetSineTrapezoid())
                 : *doc.GetGraph().GetRecord().GetTrapezoid();
        // The drop is rounded to a whole pixel, and the expected shape is computed from that
        // pixel's world position, not from the case's numbers. Otherwise the two results would
        // differ by up to a pixel's worth and could not be compared as exactly as below.
        const wxPoint drop(m.ToPixelX(c.drop.x), m.ToPixelY(c.drop.y));
        SGrooveShape expected = before;
        // Changes the copy in place. A case whose drop the kernel refuses would test nothing here,
        // hence the assertion.
        ASSERT_TRUE(DragGrooveHandle(expected, sine ? 1 : 0, doc.GetSubtype(), c.handle,
                                     m.ToWorldX(drop.x), m.ToWorldY(drop.y)));
        // Hovering alone must not modify the document; only the drag that follows may.
        ASSERT_FALSE(doc.IsModified());
        mouse.Press(grab);
        mouse.Move(drop, true);
        mouse.Release(drop);
        const SGrooveShape& after =
            sine ? static_cast<const SGrooveShape&>(*doc.GetGraph().GetRecord().GetSineTrapezoid())
                 : *doc.GetGraph().GetRecord().GetTrapezoid();
        // All five values are compared, so the ones a handle should leave alone are checked along
        // with the one it sets.
        EXPECT_DOUBLE_EQ(after.left, expected.left);
        EXPECT_DOUBLE_EQ(after.right, expected.right);
        EXPECT_DOUBLE_EQ(after.ridge, expected.ridge);
        EXPECT_DOUBLE_EQ(after.land, expected.land);
        EXPECT_DOUBLE_EQ(after.depth, expected.depth);
        // The intended value within a pixel's worth.
        const double pixel = 1.0 / m.Scale();
        // An independent check against the case's own numbers. Land handles: dropped at x = 0.8,
        // the land becomes 1 - 0.8 = 0.2. For the triangle and the sawtooth the depth is compared
        // with itself, so only the comparison with the kernel's result counts for them.
        switch (c.handle) {
        case 3:
        case 8:
            EXPECT_NEAR(after.depth, c.item == 2 || c.item == 3 ? after.depth : c.drop.y, pixel);
            break;
        case 6:
        case 11:
            EXPECT_NEAR(after.land, 1 - c.drop.x, pixel);
            break;
        default:
            break;
        }
        if (c.item == 3) {
            // The sawtooth keeps the right angle at its apex wherever it is dragged, so its two
            // angles must still add up to 90°.
            EXPECT_NEAR(after.left + after.right, 90.0, 1e-9);
        }
        // The table shows the record: what the list shows is the document's table, and the
        // depth row holds the depth.
        const auto rows = run.Rows();
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(rows[row][1], doc.GetTable().GetCell(row, 1)) << row;
        // The rows are left, right, ridge, land and depth, in that order. A cell holds rounded
        // text, so its number can match the record only within a tolerance.
        EXPECT_NEAR(CellNumber(rows[4][1]), after.depth, 1e-6);
        EXPECT_NEAR(CellNumber(rows[0][1]), after.left, 1e-6);
        EXPECT_NEAR(CellNumber(rows[1][1]), after.right, 1e-6);
        EXPECT_NEAR(CellNumber(rows[2][1]), after.ridge, 1e-6);
        EXPECT_NEAR(CellNumber(rows[3][1]), after.land, 1e-6);
        EXPECT_TRUE(doc.IsModified());
        // The period bar's depth follows.
        EXPECT_NEAR(run.PeriodBar()->GetDepth(), after.depth, 1e-3);
        // Zero means that no handle is held: the release must let go of it.
        EXPECT_EQ(graph.GetPicture().GetActiveHandle(), 0);
        run.Active()->Modify(false);
    }
    EXPECT_EQ(run.Close(), 0);
}

// The picture with the cursor drawn at the pointer, for the screenshots of a cursor over its
// handle.
wxImage WithCursor(const wxImage& picture, int cursorId, const wxPoint& at) {
    wxImage out = picture.Copy();
    const wxImage cursor = DrawEditorCursorImage(cursorId);
    // The cursor image is shifted so that its hot spot, not its corner, falls on the pointer.
    const wxPoint hot = GetEditorCursorHotSpot(cursorId);
    for (int y = 0; y < cursor.GetHeight(); ++y)
        for (int x = 0; x < cursor.GetWidth(); ++x) {
            const int tx = at.x - hot.x + x, ty = at.y - hot.y + y;
            // Transparent pixels keep the picture beneath, and those beyond the border are
            // dropped, since a cursor near an edge reaches past the image.
            if (cursor.IsTransparent(x, y) || tx < 0 || ty < 0 || tx >= out.GetWidth() ||
                ty >= out.GetHeight())
                continue;
            out.SetRGB(tx, ty, cursor.GetRed(x, y), cursor.GetGreen(x, y), cursor.GetBlue(x, y));
        }
    return out;
}

TEST(SulcarelPicture, APolygonsNodesAreMovedInsertedAndCutWithTheMouse) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    run.Command(kCmdShowNodes);
    CGraphWnd& graph = *Graph(run);
    CSulcarelDoc& doc = run.Doc();
    CMouse mouse(graph);
    wxImage image = Shown(graph);
    // Taken once and used to the end of the test, so it relies on the edits below leaving the view
    // as it is.
    SGrooveMapping m = graph.GetPicture().GetMapping();

    // Over node 1 (row 3): the node cursor and "Point #3".
    const wxPoint node(m.ToPixelX(0.625), m.ToPixelY(0.25));
    mouse.Move(node);
    EXPECT_EQ(graph.GetCursorId(), kEditorNodeCursor);
    EXPECT_EQ(StatusText(run), "Point #3");
    // Dragged 40 pixels right: the node and its row follow.
    mouse.Press(node);
    mouse.Move(node + wxPoint(40, 0), true);
    mouse.Release(node + wxPoint(40, 0));
    // The node takes the world position of the pixel it was dropped on, so the expectation is read
    // from that pixel and not added to 0.625.
    const double movedX = m.ToWorldX(node.x + 40);
    EXPECT_DOUBLE_EQ(doc.GetGraph().GetRecord().GetPolygon()->nodes[1].x, movedX);
    EXPECT_EQ(run.Rows()[2][1], DependentCellText(movedX));
    EXPECT_TRUE(doc.IsModified());

    // Along the first edge, off the nodes: the insert cursor and the arrow take turns.
    image = Shown(graph);
    std::vector<int> cursors;
    wxPoint onEdge;
    for (int i = 0; i < 4; ++i) {
        // The first edge runs from (0, 0) to (0.375, 0.0625), a slope of 1/6: x = 0.15 gives y =
        // 0.025, and each step of 0.01 adds 0.00167.
        onEdge = InkNear(image, m.ToPixelX(0.15 + 0.01 * i), m.ToPixelY(0.025 + 0.00167 * i));
        mouse.Move(onEdge);
        cursors.push_back(graph.GetCursorId());
    }
    EXPECT_EQ(cursors, (std::vector<int>{kEditorInsertCursor, 0, kEditorInsertCursor, 0}));
    // The fourth move ended on the arrow. One more at the same spot brings the insert cursor back,
    // which must be showing when the button is pressed.
    mouse.Move(onEdge);
    ASSERT_EQ(graph.GetCursorId(), kEditorInsertCursor);
    lvxtest::SaveScreenshot(WithCursor(image, kEditorInsertCursor, onEdge),
                            "sulcarel_picture_insert_cursor");
    mouse.Press(onEdge);
    mouse.Release(onEdge);
    // Fetched after the insertion. It is used only until the next edit; after the cuts the record
    // is asked again.
    const CGTPolygon* polygon = doc.GetGraph().GetRecord().GetPolygon();
    ASSERT_EQ(polygon->NodeCount(), 3);
    // The click was near x = 0.18, before the old first node at 0.375, so the new node must come
    // first in the list.
    EXPECT_NEAR(polygon->nodes[0].x, m.ToWorldX(onEdge.x), 1e-12);
    auto rows = run.Rows();
    // Three inner nodes and the two ends of the period; the loop checks that the numbers in the
    // first column run on from 1 to 5 after the insertion.
    ASSERT_EQ(rows.size(), 5u);
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows[row][0], std::to_string(row + 1));
    EXPECT_EQ(rows[1][1], DependentCellText(polygon->nodes[0].x));

    // The scissors: a click on an edge cuts nothing, one on a node cuts it.
    run.Command(kCmdScissors);
    EXPECT_TRUE(run.Shown(kCmdScissors).checked);
    EXPECT_FALSE(run.Shown(kCmdArrow).checked);
    image = Shown(graph);
    // After the insertion nodes[1] is the former first node, (0.375, 0.0625).
    const wxPoint cut(m.ToPixelX(polygon->nodes[1].x), m.ToPixelY(polygon->nodes[1].y));
    mouse.Move(cut);
    EXPECT_EQ(graph.GetCursorId(), kEditorScissorsCursor);
    lvxtest::SaveScreenshot(WithCursor(image, kEditorScissorsCursor, cut),
                            "sulcarel_picture_scissors_cursor");
    const wxPoint edge(m.ToPixelX(0.7), m.ToPixelY(0.0625 + 0.25 * 0.0));
    mouse.Press(InkNear(image, edge.x, edge.y));
    mouse.Release(edge);
    EXPECT_EQ(doc.GetGraph().GetRecord().GetPolygon()->NodeCount(), 3);
    // Three pixels to the side is too far to cut the node; two pixels off in both directions, as
    // in the next press, is near enough. Together the two presses pin down the reach of the
    // scissors.
    mouse.Press(cut + wxPoint(3, 0));
    mouse.Release(cut);
    EXPECT_EQ(doc.GetGraph().GetRecord().GetPolygon()->NodeCount(), 3);
    mouse.Press(cut + wxPoint(2, -2));
    mouse.Release(cut);
    EXPECT_EQ(doc.GetGraph().GetRecord().GetPolygon()->NodeCount(), 2);
    EXPECT_EQ(run.Rows().size(), 4u);
    // The rows are numbered again after a cut, so the last of the four reads 4.
    EXPECT_EQ(run.Rows()[3][0], "4");
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, TheToolsSetTheModeAndTheirCheckMarksFollow) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    CGraphWnd& graph = *Graph(run);
    struct STool {
        // The arrow comes last, so the loop also shows that it takes the mode and the cursor back
        // to 0 after another tool.
        int command, mode, cursor;
    } tools[] = {
        {kCmdHand, 1, kEditorHandCursor},
        {kCmdZoom, 8, kEditorZoomCursor},
        {kCmdScissors, 7, kEditorScissorsCursor},
        {kCmdArrow, 0, 0},
    };
    for (const STool& tool : tools) {
        SCOPED_TRACE(tool.command);
        run.Command(tool.command);
        EXPECT_EQ(graph.GetPicture().GetMode(), tool.mode);
        EXPECT_EQ(graph.GetCursorId(), tool.cursor);
        // Goes through all four tools again for each one chosen: its own mark must be set and the
        // other three cleared.
        for (const STool& other : tools) {
            EXPECT_EQ(run.Shown(other.command).checked, other.command == tool.command)
                << other.command;
        }
    }
    // The hand grabs: the closed hand while it pans, the picture following the pointer.
    run.Command(kCmdHand);
    CMouse mouse(graph);
    Shown(graph);
    const SGrooveMapping before = graph.GetPicture().GetMapping();
    // The world point under the pointer at the press; panning must keep it there, so after the
    // drag it has to lie at (260, 190), give or take a pixel of rounding.
    const double gx = before.ToWorldX(200), gy = before.ToWorldY(150);
    mouse.Press({200, 150});
    // Only the cursor changes during the pan. The tool stays the hand, so its mark stays set and
    // the open hand returns on release.
    EXPECT_EQ(graph.GetCursorId(), kEditorClosedHandCursor);
    EXPECT_TRUE(run.Shown(kCmdHand).checked);
    mouse.Move({260, 190}, true);
    mouse.Release({260, 190});
    const SGrooveMapping after = graph.GetPicture().GetMapping();
    EXPECT_LE(std::abs(after.ToPixelX(gx) - 260), 1);
    EXPECT_LE(std::abs(after.ToPixelY(gy) - 190), 1);
    EXPECT_EQ(graph.GetCursorId(), kEditorHandCursor);
    // The zoom: up grows the picture.
    run.Command(kCmdZoom);
    // Only the direction is tested: ten pixels upwards must give a larger scale, by whatever
    // factor.
    const double scale = graph.GetPicture().GetMapping().Scale();
    mouse.Press({200, 150});
    mouse.Move({200, 140}, true);
    mouse.Release({200, 140});
    EXPECT_GT(graph.GetPicture().GetMapping().Scale(), scale);
    run.Command(kCmdNormalSize);
    EXPECT_EQ(run.Doc().GetGraph().GetCurrentView(), run.Doc().GetGraph().GetFullView());
    // A series has no nodes to cut: the scissors stay off.
    ASSERT_NE(run.New(6), nullptr);
    // The window is asked for again below because graph still refers to the polygon's window, not
    // to that of the series.
    run.Command(kCmdScissors);
    EXPECT_EQ(Graph(run)->GetPicture().GetMode(), 0);
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, TheStatusPaneShowsAShapesPointerAndTheRightButtonItsMenu) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    CGraphWnd& graph = *Graph(run);
    Shown(graph);
    const SGrooveMapping m = graph.GetPicture().GetMapping();
    CMouse mouse(graph);
    mouse.Move({120, 90});
    // The pane shows period units, not pixels: the expected text is built from the mapping's world
    // position of the same point.
    EXPECT_EQ(StatusText(run), FormatC("%lg, %lg", m.ToWorldX(120), m.ToWorldY(90)));
    // Left of the window's edge, so the pane must be emptied and not keep the last position.
    mouse.Move({-5, 90});
    EXPECT_EQ(StatusText(run), "");

    std::vector<std::string> items;
    wxPoint at;
    // Replaces the step that shows the menu, which would otherwise wait for a choice. The menu's
    // labels and the position are noted down here; separators are skipped because they carry no
    // text.
    graph.SetPopup([&](wxMenu& menu, const wxPoint& where) {
        at = where;
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                items.push_back(FromWx(item->GetItemLabelText()));
    });
    mouse.Send(wxEVT_RIGHT_DOWN, {150, 120}, false);
    EXPECT_EQ(at, wxPoint(150, 120));
    // Menu 160's popup: the picture's tools and views.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(graph.GetPopupMenu(), run.Frame()->GetContextMenu());
    EXPECT_EQ(items.front(), "Arrow");
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, ARefusedDragKeepsRecordTableDepthAndTheModifiedFlag) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    CGraphWnd& graph = *Graph(run);
    CSulcarelDoc& doc = run.Doc();
    const wxImage image = Shown(graph);
    const SGrooveMapping m = graph.GetPicture().GetMapping();
    CMouse mouse(graph);
    // The top of the left wall: at 45° and depth 0.25 it lies at x = 0.25.
    const wxPoint grab = InkNear(image, m.ToPixelX(0.25), m.ToPixelY(0.25));
    mouse.Move(grab);
    ASSERT_EQ(graph.GetPicture().GetHoveredHandle(), 2);
    const auto rows = run.Rows();
    const double depth = run.PeriodBar()->GetDepth();
    mouse.Press(grab);
    // Left of x = 0 the left angle would be 90° or more.
    mouse.Move({m.ToPixelX(-0.05), grab.y}, true);
    // Checked while the button is still down, so that a refused move must leave everything
    // untouched at once and not only after the release.
    EXPECT_EQ(run.Rows(), rows);
    EXPECT_DOUBLE_EQ(doc.GetGraph().GetRecord().GetTrapezoid()->left, 45.0);
    EXPECT_EQ(run.PeriodBar()->GetDepth(), depth);
    EXPECT_FALSE(doc.IsModified());
    // The drag goes on.
    mouse.Move({m.ToPixelX(0.2), grab.y}, true);
    mouse.Release({m.ToPixelX(0.2), grab.y});
    // The depth stays 0.25 and the top of the wall moves to about x = 0.2, so the angle is
    // atan(0.25 / 0.2), about 51.3°. The position is that of the whole pixel, which is why the
    // tolerance can be so small.
    EXPECT_NEAR(doc.GetGraph().GetRecord().GetTrapezoid()->left,
                std::atan(0.25 / m.ToWorldX(m.ToPixelX(0.2))) * 180 / std::numbers::pi, 1e-9);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(run.Close(), 0);
}

// ---- printing

TEST(SulcarelPicture, ThePrintedPageHoldsHeaderFooterAndTheProfileInsideTheMargins) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(0), nullptr);
    CGraphWnd& graph = *Graph(run);
    // An A4 sheet at 150 pixels per inch standing for the page, margins of an inch.
    constexpr int kDpi = 150;
    // A4 is about 8.27 by 11.69 inches, which at 150 pixels per inch makes 1240 by 1754.
    const SDeviceMetrics sheet = MetricsOfSheet(kDpi, 1240, 1754);
    // A copy, so the settings below do not change the application's own margins.
    CPrintMargins margins = run.app.GetPrintMargins();
    margins.SetMargins({1000, 1000, 1000, 1000});
    margins.SetHeader(true);
    margins.SetFooter(true);
    const std::string frameTitle = FromWx(run.Frame()->GetActiveChildFrame()->GetTitle());
    PreparePictureMargins(margins, CSulcarelApp::kTitle, frameTitle);
    EXPECT_EQ(margins.GetTitle(), "Sulcarel");
    EXPECT_EQ(margins.GetSubtitle(), frameTitle);
    // Declared outside the drawing function, which fills it in, because the checks below need the
    // rectangle that was printed into.
    SPrintRect rect;
    const wxImage page = lvxtest::Render(wxSize(1240, 1754), [&](wxDC& dc) {
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        rect =
            PrintPicturePage(dc, sheet, margins, [&](wxDC& d, const wxRect& r, const wxSize& ppi) {
                graph.DrawProfile(d, true, r, ppi);
            });
    });
    lvxtest::SaveScreenshot(page, "sulcarel_printed_page");
    // The print rectangle: an inch in from each side of the sheet, of which the page's drawing
    // rectangle leaves out the quarter inch no printer prints on; less the header and footer.
    const int edge = MulDiv(750, kDpi, 1000);
    EXPECT_NEAR(rect.left, edge, 1);
    EXPECT_NEAR(rect.right, 1240 - edge, 1);
    const int header = rect.top - edge, footer = 1754 - edge - rect.bottom;
    // 30 and 14 are in points, 72 to the inch: about 62.5 pixels for the header and 29 for the
    // footer. Two pixels of leeway cover the rounding on both sides.
    EXPECT_NEAR(header, MulDiv(30, kDpi, 72), 2);
    EXPECT_NEAR(footer, MulDiv(14, kDpi, 72), 2);
    // Header and footer ink in their bands, none in the margins around them.
    EXPECT_GT(lvxtest::CountInk(page, wxRect(rect.left, edge, rect.Width(), header)), 50);
    EXPECT_GT(lvxtest::CountInk(page, wxRect(rect.left, rect.bottom, rect.Width(), footer)), 30);
    // The four strips along the sheet's edges stop two pixels short of the print area, so that
    // rounding there does not count as ink in the margin.
    EXPECT_EQ(lvxtest::CountInk(page, wxRect(0, 0, edge - 2, 1754)), 0);
    EXPECT_EQ(lvxtest::CountInk(page, wxRect(1240 - edge + 2, 0, edge - 2, 1754)), 0);
    EXPECT_EQ(lvxtest::CountInk(page, wxRect(0, 0, 1240, edge - 2)), 0);
    EXPECT_EQ(lvxtest::CountInk(page, wxRect(0, 1754 - edge + 2, 1240, edge - 2)), 0);
    // The profile on the mapping of the print rectangle, its pen MulDiv(2, dpi, 108) wide.
    const CProfileGraph& state = run.Doc().GetGraph();
    // The mapping must be built from the rectangle the page was printed into; the window's own
    // mapping would put the outline elsewhere.
    const SGrooveMapping m =
        CProfilePicture::MappingOf(state, {rect.left, rect.top, rect.right, rect.bottom});
    ExpectOutlineInk(page, m, OutlineOf(state));
    EXPECT_GT(CountColumn(page, m.ToPixelX(0.0), IsRed), 100);
    // 2 · 150 / 108 = 2.78, rounded to 3.
    const int width = MulDiv(2, kDpi, 108);
    ASSERT_EQ(width, 3);
    // Across the ridge (flat, at depth 0.25), the black rows at its middle.
    const int ridgeX = m.ToPixelX(0.375);
    int thick = 0;
    for (int y = m.ToPixelY(0.25) - 4; y <= m.ToPixelY(0.25) + 4; ++y)
        thick += IsBlack(page, ridgeX, y) ? 1 : 0;
    EXPECT_EQ(thick, width);
    // The screen's mapping stays for the pointer.
    EXPECT_EQ(graph.GetPicture().GetMappingRect().left, 0);
    for (const CGraphWnd::SLabel& label : graph.GetLabels())
        EXPECT_TRUE(rect.ToWx().Contains(label.place)) << label.text;
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, PrintAndPreviewRunWhileThePictureHasTheFocusOnOnePage) {
    CEditorTestHome home;
    CRunningSulcarel run;
    ASSERT_NE(run.New(7), nullptr);
    CGraphWnd& graph = *Graph(run);
    // The table has the focus: nothing to print.
    run.List()->SetFocus();
    lvxtest::Pump(50ms);
    EXPECT_FALSE(run.Shown(kCmdFilePrint).enabled);
    EXPECT_FALSE(run.Shown(kCmdFilePrintPreview).enabled);
    graph.SetFocus();
    // The change of focus reaches the commands through the event loop, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.Shown(kCmdFilePrint).enabled; }));
    EXPECT_TRUE(run.Shown(kCmdFilePrintPreview).enabled);

    // Print: the dialog offers page 1 only; "Print to File" writes one PostScript page.
    const std::string ps = home.File("picture.ps", "");
    // Only the path is wanted. The file is removed so that its existence after the command proves
    // that printing wrote it.
    std::filesystem::remove(ps);
    run.app.GetPrintData().SetFilename(ToWx(ps));
    wxPrintDialogData offered;
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CPrintDlgGood*>(d);
        ASSERT_NE(dialog, nullptr);
        // Copied out because the dialog no longer exists when the page range is checked after the
        // command.
        offered = dialog->GetPrintDialogData();
        lvxtest::SaveScreenshot(lvxtest::CaptureWindow(d), "sulcarel_print_dialog");
        lvxtest::ExpectNotCutOff(d);
        lvxtest::FindChild<wxCheckBox>(d, kPrintToFileCheck)->SetValue(true);
        lvxtest::ClickButton(d, wxID_OK);
    });
    run.Command(kCmdFilePrint);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(offered.GetMinPage(), 1);
    EXPECT_EQ(offered.GetMaxPage(), 1);
    EXPECT_EQ(offered.GetFromPage(), 1);
    EXPECT_EQ(offered.GetToPage(), 1);
    ASSERT_TRUE(std::filesystem::exists(ps));
    std::ifstream in(ps, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // PostScript output marks the start of each page with such a comment, so a first mark without
    // a second means a single page.
    EXPECT_NE(bytes.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(bytes.find("%%Page: 2"), std::string::npos);
    EXPECT_NE(bytes.find("Sulcarel"), std::string::npos);
    EXPECT_EQ(run.Texts(), std::vector<std::string>{});

    // Print Preview: the page in the preview frame, not cut off at 1280 x 1024.
    run.Frame()->SetSize(wxSize(1280, 1024));
    // Print commands need the picture to have the focus, and the dialog has been open since it was
    // last set.
    graph.SetFocus();
    lvxtest::Pump(30ms);
    run.Command(kCmdFilePrintPreview);
    ASSERT_TRUE(lvxtest::PumpUntil([] { return GetOpenPrintPreview() != nullptr; }));
    wxPreviewFrame* preview = GetOpenPrintPreview();
    ASSERT_NE(GetPreviewPages(preview), nullptr);
    EXPECT_EQ(GetPreviewPages(preview)->GetMinPage(), 1);
    EXPECT_EQ(GetPreviewPages(preview)->GetMaxPage(), 1);
    // Leaves the preview time to paint; a capture taken earlier could show an empty page and fail
    // the count of ink below.
    lvxtest::Pump(300ms);
    const wxImage shot = lvxtest::CaptureWindow(preview);
    lvxtest::SaveScreenshot(shot, "sulcarel_print_preview");
    lvxtest::ExpectNotCutOff(preview);
    EXPECT_GT(lvxtest::CountInk(shot, wxRect(0, 0, shot.GetWidth(), shot.GetHeight())), 500);
    preview->Close(true);
    // A closed frame is destroyed later, from the event loop, so the test waits for it to go
    // before it closes the application.
    ASSERT_TRUE(lvxtest::PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));
    EXPECT_EQ(run.Close(), 0);
}

TEST(SulcarelPicture, TheMarginsOfOneRunAreReadByTheNext) {
    CEditorTestHome home;
    // Four different values, so that two sides swapped on writing or reading would show.
    const SPrintRect stored{500, 600, 700, 800};
    {
        // The first run has to be closed and destroyed before the second one starts. The two share
        // nothing but the home, so the margins can only have come through what was stored there.
        CRunningSulcarel run;
        run.app.GetPrintMargins().SetMargins(stored);
        run.app.GetPrintMargins().SetFooter(false);
        EXPECT_EQ(run.Close(), 0);
    }
    CRunningSulcarel run;
    EXPECT_EQ(run.app.GetPrintMargins().GetMargins(), stored);
    EXPECT_FALSE(run.app.GetPrintMargins().GetFooter());
    // The header was never touched in the first run, so it must still be on: storing the footer's
    // state must not affect it.
    EXPECT_TRUE(run.app.GetPrintMargins().GetHeader());
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
