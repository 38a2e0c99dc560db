// The graph of an Indexelle document under a display: the picture drawn by the window and read
// by its pixels (the broken lines through the mapped points, the dashed spline on the lower
// edge where it undershoots and straight beyond the last row, the legend in its two sizes, the
// labels on white), the mouse on the real window (tools, zoom rectangle, centring, cursor,
// status pane, context menu), and the printed page with Print and Print Preview.
#include "common/mul_div.h"
#include "common/number_text.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "editors/common/ui/editor_cursors.h"
#include "editors/common/ui/editor_picture_print.h"
#include "indexelle/app/broken_line_geometry.h"
#include "indexelle/app/broken_line_wnd.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/app/tests/indexelle_test_support.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using lvxtest::CRunningIndexelle;
using lvxtest::IndexelleHome;
using namespace std::chrono_literals;

// k falls to 0 at 500 and 600 nm and rises again: its spline dips below 0 between them.
constexpr const char* kTable = "400 1.0 0.2\n"
                               "500 1.2 0\n"
                               "600 1.4 0\n"
                               "700 1.3 0.3\n";
const double kX[] = {400, 500, 600, 700};
const double kN[] = {1.0, 1.2, 1.4, 1.3};
const double kK[] = {0.2, 0.0, 0.0, 0.3};

CBrokenLineWnd* Graph(CRunningIndexelle& run) {
    CRIGraphView* view = run.Active() != nullptr ? run.Active()->GetGraphView() : nullptr;
    return view != nullptr ? view->GetGraphWindow() : nullptr;
}

CBrokenLineGraph& State(CRunningIndexelle& run) {
    return run.Active()->Core().GetGraph();
}

// The window's own picture, drawn now.
wxImage Shown(CBrokenLineWnd& graph) {
    graph.Redraw();
    return graph.GetPictureImage();
}

bool Is(const wxImage& image, int x, int y, const wxColour& c, int tolerance = 30) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    return std::abs(image.GetRed(x, y) - c.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - c.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - c.Blue()) <= tolerance;
}

bool Near(const wxImage& image, const wxPoint& p, const wxColour& c, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (Is(image, p.x + dx, p.y + dy, c))
                return true;
    return false;
}

int Count(const wxImage& image, const wxRect& r, const wxColour& c) {
    int n = 0;
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            n += Is(image, x, y, c, 10) ? 1 : 0;
    return n;
}

const wxColour kRe(0, 0, 150), kIm(150, 0, 0), kSplineIm(0, 250, 0), kLegend(255, 255, 200);

class CMouse {
public:
    explicit CMouse(wxWindow& window) : m_window(window) {}
    void Send(wxEventType type, const wxPoint& at, bool leftDown) {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        mouse.m_leftDown = leftDown;
        mouse.SetEventObject(&m_window);
        m_window.HandleWindowEvent(mouse);
    }
    void Move(const wxPoint& at, bool down = false) { Send(wxEVT_MOTION, at, down); }
    void Click(const wxPoint& at) {
        Send(wxEVT_LEFT_DOWN, at, true);
        Send(wxEVT_LEFT_UP, at, false);
    }
    void Drag(const wxPoint& from, const wxPoint& to) {
        Move(from);
        Send(wxEVT_LEFT_DOWN, from, true);
        Move(to, true);
        Send(wxEVT_LEFT_UP, to, false);
    }

private:
    wxWindow& m_window;
};

std::string StatusText(CRunningIndexelle& run) {
    return run.Frame()->GetStatusBar()->GetStatusText(0).utf8_string();
}

TEST(IndexelleGraph, TheBrokenLinesAndTheSplineGoThroughTheMappedPoints) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("dip.ri", kTable)});
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    run.Frame()->SetSize(wxSize(1100, 800));
    lvxtest::Pump(50ms);
    CBrokenLineGraph& state = State(run);
    EXPECT_EQ(graph->GetCursorId(), kIndexelleAimCursor) << "the aim tool first";
    state.Switches().logarithmic = false;
    // All rows inside the plot, clear of its frame and the legend.
    state.SetCurrentRange({350, -0.1, 750, 1.6});
    const wxImage inside = Shown(*graph);
    lvxtest::SaveScreenshot(inside, "indexelle_graph_linear_zoomed_out");
    const SPlotRect plot = graph->GetPlotRect();
    ASSERT_GT(plot.right - plot.left, 200);
    const auto at = [&](double x, double y) { return BrokenLineDataToPoint(state, plot, x, y); };
    // n and k at every row and halfway between rows.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(inside, at(kX[i], kN[i]), kRe)) << kX[i];
        EXPECT_TRUE(Near(inside, at(kX[i], kK[i]), kIm)) << kX[i];
        if (i > 0) {
            const double mx = (kX[i - 1] + kX[i]) / 2;
            EXPECT_TRUE(Near(inside, at(mx, (kN[i - 1] + kN[i]) / 2), kRe, 2)) << mx;
            EXPECT_TRUE(Near(inside, at(mx, (kK[i - 1] + kK[i]) / 2), kIm, 2)) << mx;
        }
    }

    // The full range: between 500 and 600 nm the spline of k is below 0, so its curve goes
    // down to the lower edge at 500 nm, stays on it (outside the clip) and comes up at 600 nm.
    state.RestoreFullRange();
    const wxImage linear = Shown(*graph);
    lvxtest::SaveScreenshot(linear, "indexelle_graph_linear");
    const SPlotRect full = graph->GetPlotRect();
    const int x500 = BrokenLineDataToPoint(state, full, 500, 0).x;
    const int x600 = BrokenLineDataToPoint(state, full, 600, 0).x;
    const auto greenIn = [&](int fromX, int toX, int fromY, int toY) {
        return Count(linear, wxRect(wxPoint(fromX, fromY), wxPoint(toX, toY)), kSplineIm);
    };
    EXPECT_EQ(greenIn(x500 + 5, x600 - 5, full.top, full.bottom - 1), 0);
    EXPECT_GT(greenIn(x500 - 15, x500 + 2, full.bottom - 4, full.bottom - 1), 0);
    EXPECT_GT(greenIn(x600 - 2, x600 + 15, full.bottom - 4, full.bottom - 1), 0);
    // The k line from 600 nm (on the lower edge) to 700 nm (on the right edge) crosses the plot.
    EXPECT_TRUE(Near(linear, BrokenLineDataToPoint(state, full, 650, 0.15), kIm, 2));
    // Beyond the last row the spline goes on straight: the dashes of k beyond 700 nm lie on one
    // line.
    state.SetCurrentRange({400, 0, 900, 1.5});
    const wxImage wide = Shown(*graph);
    std::vector<wxPoint> beyond;
    for (int x = at(720, 0).x; x < plot.right - 2; ++x)
        for (int y = plot.top; y < plot.bottom; ++y)
            if (Is(wide, x, y, kSplineIm))
                beyond.push_back({x, y});
    ASSERT_GT(beyond.size(), 20u);
    const wxPoint a = beyond.front(), b = beyond.back();
    for (const wxPoint& p : beyond) {
        const double t = double(p.x - a.x) / std::max(1, b.x - a.x);
        EXPECT_NEAR(p.y, a.y + t * (b.y - a.y), 2.0) << p.x;
    }
    EXPECT_LT(b.y, a.y) << "k rises beyond the last row";
    state.RestoreFullRange();

    // In decades, with the legend without the spline rows; then with them.
    state.Switches().logarithmic = true;
    state.Switches().spline = false;
    const wxImage small = Shown(*graph);
    lvxtest::SaveScreenshot(small, "indexelle_graph_log_small_legend");
    state.Switches().spline = true;
    const wxImage large = Shown(*graph);
    lvxtest::SaveScreenshot(large, "indexelle_graph_log");
    wxClientDC window(graph);
    const wxSize ppi = TargetPpi(window, wxDefaultSize);
    for (const auto& [image, w, h] : {std::tuple{&small, 60, 28}, std::tuple{&large, 120, 53}}) {
        const int left = plot.right - PointsX(w, ppi), bottom = plot.top + PointsY(h, ppi) - 1;
        EXPECT_TRUE(Is(*image, left + 2, bottom - 2, kLegend, 5)) << w;
        EXPECT_FALSE(Is(*image, left - 3, plot.top + 3, kLegend, 5)) << w;
        EXPECT_FALSE(Is(*image, left + 3, bottom + 3, kLegend, 5)) << w;
        EXPECT_TRUE(Is(*image, left + PointsX(10, ppi), plot.top + PointsY(7, ppi), kRe, 5)) << w;
    }
    // After a legend, the labels of the next drawing lie on white: no legend colour outside
    // the box.
    const wxImage again = Shown(*graph);
    EXPECT_EQ(
        Count(again,
              wxRect(0, plot.bottom + 1, again.GetWidth(), again.GetHeight() - plot.bottom - 1),
              kLegend),
        0);
    EXPECT_EQ(Count(again, wxRect(0, 0, plot.left - 1, again.GetHeight()), kLegend), 0);
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleGraph, OneRowDrawsWhiteAndASecondRowWithRefreshDrawsTheGraph) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("one.ri", "500 1.5 0.1\n")});
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    const wxImage white = Shown(*graph);
    EXPECT_EQ(lvxtest::CountInk(white, wxRect(white.GetSize()), 250), 0);
    EXPECT_EQ(graph->GetCursorId(), 0) << "the arrow";
    // A second row committed, then "Refresh graph".
    static const double x[] = {500, 600}, n[] = {1.5, 1.6}, k[] = {0.1, 0.2};
    State(run).SetPoints(2, x, n, k);
    State(run).SetRange({500, 0.1, 600, 1.6});
    const wxImage full = Shown(*graph);
    lvxtest::SaveScreenshot(full, "indexelle_graph_two_rows");
    EXPECT_GT(Count(full, wxRect(full.GetSize()), kRe), 20);
    EXPECT_GT(Count(full, wxRect(full.GetSize()), kIm), 20);
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleGraph, TheMouseZoomsCentresAndShowsTheCoordinatesAndTheMenu) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("dip.ri", kTable)});
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    CBrokenLineGraph& state = State(run);
    state.Switches().logarithmic = false;
    Shown(*graph);
    const SPlotRect plot = graph->GetPlotRect();
    CMouse mouse(*graph);
    const SRIRange full = state.GetFullRange();

    // Aim: the coordinates over the plot, nothing over the margins; no range change.
    const wxPoint inside(plot.left + 40, plot.top + 30);
    mouse.Move(inside);
    EXPECT_EQ(StatusText(run),
              FormatC("%lf, %lf", BrokenLinePixelToWavelength(state, plot, inside.x),
                      BrokenLinePixelToValue(state, plot, inside.y)));
    mouse.Move({plot.left - 5, plot.top + 30});
    EXPECT_EQ(StatusText(run), "");
    mouse.Click(inside);
    EXPECT_EQ(state.GetCurrentRange(), full);

    // Zoom: a click changes nothing, a rectangle either way gives one range.
    run.Command(kCmdZoomCursor);
    mouse.Move(inside);
    EXPECT_EQ(graph->GetCursorId(), kIndexelleZoomCursor);
    mouse.Drag(inside, inside);
    EXPECT_EQ(state.GetCurrentRange(), full);
    const wxPoint a(plot.left + 50, plot.top + 40), b(plot.left + 250, plot.top + 200);
    const auto expected = BrokenLineZoomRange(state, plot, a, b);
    ASSERT_TRUE(expected.has_value());
    mouse.Drag(b, a);
    EXPECT_EQ(state.GetCurrentRange(), *expected);
    EXPECT_EQ(state.GetFullRange(), full);
    run.Command(kCmdNormalSize);
    mouse.Drag(a, b);
    EXPECT_EQ(state.GetCurrentRange(), *expected);

    // Centre: the click becomes the middle; in linear view a lower half below 0 starts at 0.
    run.Command(kCmdNormalSize);
    run.Command(kCmdCenter);
    Shown(*graph);
    const wxPoint c(plot.left + 100, plot.bottom - 20);
    const auto centred = BrokenLineCentreRange(state, plot, c);
    ASSERT_TRUE(centred.has_value());
    EXPECT_EQ(centred->y0, 0.0);
    mouse.Click(c);
    EXPECT_EQ(state.GetCurrentRange(), *centred);
    EXPECT_EQ(state.GetCurrentRange().y1, full.y1);

    // In decades a zoom down to the lower edge (0 counts as 1e-10) is refused.
    run.Command(kCmdNormalSize);
    run.Command(kCmdZoomCursor);
    state.Switches().logarithmic = true;
    Shown(*graph);
    mouse.Drag({plot.left + 20, plot.top + 20}, {plot.left + 200, plot.bottom - 1});
    EXPECT_EQ(state.GetCurrentRange(), full);

    // The right button: menu 143's popup.
    std::vector<std::string> items;
    wxPoint shownAt;
    graph->SetPopup([&](wxMenu& menu, const wxPoint& where) {
        shownAt = where;
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (!item->IsSeparator())
                items.push_back(item->GetItemLabelText().utf8_string());
    });
    mouse.Send(wxEVT_RIGHT_DOWN, {150, 120}, false);
    EXPECT_EQ(shownAt, wxPoint(150, 120));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "Aim");
    EXPECT_EQ(items.back(), "Print preview");
    EXPECT_EQ(run.Close(), 0);
}

// ---- printing

TEST(IndexelleGraph, ThePrintedPageHasThickPensTheTitleAndTheWindowsRangeAndSwitches) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("dip.ri", kTable)});
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    CBrokenLineGraph& state = State(run);
    // The window's switches and zoom go onto the page: linear, no spline, no grid (which would
    // cover a row of the level line measured below).
    state.Switches().logarithmic = false;
    state.Switches().spline = false;
    state.Switches().grid = false;
    state.SetCurrentRange({450, -0.1, 650, 1.5});
    Shown(*graph);
    const SPlotRect screen = graph->GetPlotRect();
    constexpr int kDpi = 150;
    const SDeviceMetrics sheet = MetricsOfSheet(kDpi, 1240, 1754);
    CPrintMargins margins = run.app.GetPrintMargins();
    margins.SetHeader(true);
    const std::string title = run.Frame()->GetActiveChildFrame()->GetTitle().utf8_string();
    PreparePictureMargins(margins, CIndexelleApp::kTitle, title);
    EXPECT_EQ(margins.GetTitle(), "Indexelle");
    EXPECT_EQ(margins.GetSubtitle(), title);
    SPrintRect rect;
    const wxImage page = lvxtest::Render(wxSize(1240, 1754), [&](wxDC& dc) {
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        rect = PrintPicturePage(dc, sheet, margins, [&](wxDC& d, const wxRect& r, const wxSize& p) {
            graph->DrawGraph(d, true, r, p);
        });
    });
    lvxtest::SaveScreenshot(page, "indexelle_printed_page");
    const SPlotRect plot = BrokenLinePlotRect(rect.ToWx(), wxSize(kDpi, kDpi));
    // The k line between 500 and 600 nm (k = 0, level), MulDiv(2, 150, 108) = 3 rows thick.
    const wxPoint mid = BrokenLineDataToPoint(state, plot, 550, 0.0);
    int thick = 0;
    for (int y = mid.y - 6; y <= mid.y + 6; ++y)
        thick += Is(page, mid.x, y, kIm, 10) ? 1 : 0;
    EXPECT_TRUE(Near(page, BrokenLineDataToPoint(state, plot, 550, 1.3), kRe, 3));
    EXPECT_EQ(thick, MulDiv(2, kDpi, 108));
    // The spline is off in the window, so on paper too; the legend has its small size.
    EXPECT_EQ(Count(page, rect.ToWx(), wxColour(250, 0, 250)), 0);
    EXPECT_TRUE(
        Is(page, plot.right - PointsX(60, wxSize(kDpi, kDpi)) + 3, plot.top + 3, kLegend, 5));
    // The rotated title: ink in the margin left of the tick labels, taller than wide.
    const wxRect band(rect.left, plot.top, PointsX(12, wxSize(kDpi, kDpi)), plot.bottom - plot.top);
    EXPECT_GT(lvxtest::CountInk(page, band), 40);
    // The mouse keeps the screen's plot.
    EXPECT_EQ(graph->GetPlotRect(), screen);
    EXPECT_EQ(run.Close(), 0);
}

TEST(IndexelleGraph, PrintAndPreviewRunWhileTheGraphHasTheFocusOnOnePage) {
    IndexelleHome home;
    CRunningIndexelle run({home.File("dip.ri", kTable)});
    CBrokenLineWnd* graph = Graph(run);
    ASSERT_NE(graph, nullptr);
    run.List()->SetFocus();
    lvxtest::Pump(50ms);
    EXPECT_FALSE(run.Shown(kCmdFilePrint).enabled);
    EXPECT_FALSE(run.Shown(kCmdFilePrintPreview).enabled);
    graph->SetFocus();
    ASSERT_TRUE(lvxtest::PumpUntil([&] { return run.Shown(kCmdFilePrint).enabled; }));
    EXPECT_TRUE(run.Shown(kCmdFilePrintPreview).enabled);

    const std::string ps = home.Path("graph.ps");
    run.app.GetPrintData().SetFilename(wxString::FromUTF8(ps));
    wxPrintDialogData offered;
    lvxtest::OnNextModal([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CPrintDlgGood*>(d);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->GetPrintDialogData();
        lvxtest::FindChild<wxCheckBox>(d, kPrintToFileCheck)->SetValue(true);
        lvxtest::ClickButton(d, wxID_OK);
    });
    run.Command(kCmdFilePrint);
    EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
    EXPECT_EQ(offered.GetMinPage(), 1);
    EXPECT_EQ(offered.GetMaxPage(), 1);
    ASSERT_TRUE(std::filesystem::exists(ps));
    const std::string bytes = IndexelleHome::Read(ps);
    EXPECT_NE(bytes.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(bytes.find("%%Page: 2"), std::string::npos);
    EXPECT_EQ(run.Texts(), std::vector<std::string>{});

    run.Frame()->SetSize(wxSize(1280, 1024));
    graph->SetFocus();
    lvxtest::Pump(30ms);
    run.Command(kCmdFilePrintPreview);
    ASSERT_TRUE(lvxtest::PumpUntil([] { return GetOpenPrintPreview() != nullptr; }));
    wxPreviewFrame* preview = GetOpenPrintPreview();
    ASSERT_NE(GetPreviewPages(preview), nullptr);
    EXPECT_EQ(GetPreviewPages(preview)->GetMaxPage(), 1);
    lvxtest::Pump(300ms);
    const wxImage shot = lvxtest::CaptureWindow(preview);
    lvxtest::SaveScreenshot(shot, "indexelle_print_preview");
    lvxtest::ExpectNotCutOff(preview);
    EXPECT_GT(lvxtest::CountInk(shot, wxRect(shot.GetSize())), 500);
    preview->Close(true);
    ASSERT_TRUE(lvxtest::PumpUntil([] { return GetOpenPrintPreview() == nullptr; }));
    EXPECT_EQ(run.Close(), 0);
}

} // namespace
