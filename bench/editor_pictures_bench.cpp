// The editors' pictures with a large profile: Sulcarel's picture of a polygon of 10001 nodes in a
// window of 1280 x 1024, drawn into its off-screen surface (the paint of every drag step), one
// hover test of the pointer on its outline (the pixel read back, the nodes searched), and one
// drag step of a node (the validating move against every edge, the table row, the depth
// measured on the nodes, the picture drawn anew). Indexelle's refractive-index graph of a table
// of 1999 rows at 1280 x 1024: drawn whole (the broken lines, the spline at every column, the
// axes and the legend), drawn zoomed to a tenth of the wavelengths, and printed onto an A4 page
// of 300 dpi in a bitmap.
//
// Runs under a display: `xvfb-run -a build/bench/bench_editor_pictures`.
#include "indexelle/app/broken_line_wnd.h"
#include "indexelle/broken_line_graph.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/profile_cell_text.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int kNodes = 10001;

struct SPictureFixture {
    wxFrame* frame = nullptr;
    CSulcarelDocument* document = nullptr;
    CGraphWnd* graph = nullptr;

    SPictureFixture() {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1280, 1024));
        document = new CSulcarelDocument;
        CSulcarelDoc& doc = document->Core();
        doc.NewDocument(3, 0);
        doc.SetUpTable();
        // A rough profile: two sines of one and of forty periods, its table beside it.
        auto polygon = std::make_unique<CGTPolygon>();
        CTextTable& table = *doc.GetGraph().GetTable();
        table.SetRowCount(kNodes + 2);
        table.SetCell(0, 0, "1");
        table.SetCell(0, 1, "0");
        table.SetCell(0, 2, "0");
        for (int i = 0; i < kNodes; ++i) {
            const double x = (i + 1.0) / (kNodes + 1.0);
            const double y =
                0.2 * std::sin(std::numbers::pi * x) + 0.002 * std::sin(80 * std::numbers::pi * x);
            polygon->nodes.push_back({x, y});
            table.SetCell(i + 1, 0, IntegerCellText(i + 2));
            table.SetCell(i + 1, 1, DependentCellText(x));
            table.SetCell(i + 1, 2, DependentCellText(y));
        }
        table.SetCell(kNodes + 1, 0, IntegerCellText(kNodes + 2));
        table.SetCell(kNodes + 1, 1, "1");
        table.SetCell(kNodes + 1, 2, "0");
        doc.GetGraph().SetRecord(CProfileRecord(std::move(polygon)));
        graph = new CGraphWnd(frame, *document);
        graph->SetSize(frame->GetClientSize());
        frame->Show();
        wxYield();
        graph->Redraw();
    }
    ~SPictureFixture() {
        frame->Destroy();
        wxYield();
        delete document;
    }
    // The first node of the column of the middle node: the hover test takes the first node
    // within its reach, and a drag moves that node to the pointer's column, which lies left of
    // it by less than the nodes' spacing (a twentieth of a pixel), so the move keeps it between
    // its neighbours.
    int FirstNodeOfMiddleColumn() const {
        const SGrooveMapping m = graph->GetPicture().GetMapping();
        const auto& nodes = document->Core().GetGraph().GetRecord().GetPolygon()->nodes;
        const int column = m.ToPixelX(nodes[kNodes / 2].x);
        int first = kNodes / 2;
        while (first > 0 && m.ToPixelX(nodes[first - 1].x) == column)
            --first;
        return first;
    }
    // The pixel of node `i`.
    wxPoint NodePixel(int i) const {
        const SGrooveMapping m = graph->GetPicture().GetMapping();
        const SGTNode& n = document->Core().GetGraph().GetRecord().GetPolygon()->nodes[i];
        return {m.ToPixelX(n.x), m.ToPixelY(n.y)};
    }
};

SPictureFixture* g_fixture = nullptr;

void BM_DrawPolygonOf10001Nodes(benchmark::State& state) {
    for (auto _ : state)
        g_fixture->graph->Redraw();
}
BENCHMARK(BM_DrawPolygonOf10001Nodes)->Unit(benchmark::kMillisecond);

void BM_HoverOnThePolygon(benchmark::State& state) {
    CProfilePicture& picture = g_fixture->graph->GetPicture();
    picture.SelectTool(CProfilePicture::MODE_ARROW);
    const wxPoint at = g_fixture->NodePixel(kNodes / 2);
    for (auto _ : state) {
        // Mode 0 each time: the hover test runs in full.
        picture.SelectTool(CProfilePicture::MODE_ARROW);
        benchmark::DoNotOptimize(picture.Move(at.x, at.y, false, true));
    }
    if (picture.GetMode() != CProfilePicture::MODE_NODE)
        state.SkipWithError("the pointer found no node");
}
BENCHMARK(BM_HoverOnThePolygon)->Unit(benchmark::kMicrosecond);

void BM_DragStepOfANode(benchmark::State& state) {
    CProfilePicture& picture = g_fixture->graph->GetPicture();
    // Hovered from two pixels right of the node, where it is the first one in reach, on the
    // outline's pixel nearest to the node's row.
    g_fixture->graph->Redraw();
    picture.SelectTool(CProfilePicture::MODE_ARROW);
    const int candidate = g_fixture->FirstNodeOfMiddleColumn();
    const wxPoint at = g_fixture->NodePixel(candidate);
    const int hoverX = at.x + CProfilePicture::kNodeReach;
    int hoverY = at.y;
    const wxImage image = g_fixture->graph->GetPictureImage();
    for (const int dy : {0, -1, 1, -2, 2})
        if (image.GetRed(hoverX, at.y + dy) < 40) {
            hoverY = at.y + dy;
            break;
        }
    picture.Move(hoverX, hoverY, false, true);
    const int node =
        picture.GetMode() == CProfilePicture::MODE_NODE && picture.GetNodeIndex() == candidate
            ? candidate
            : -1;
    if (node < 0) {
        state.SkipWithError("the pointer found another node");
        return;
    }
    // Put back afterwards: the benchmark runs this function more than once, and a node left
    // standing out of the outline has no pixel of the line beside it to be found on.
    const SGTNode original =
        g_fixture->document->Core().GetGraph().GetRecord().GetPolygon()->nodes[node];
    picture.Press(hoverX, hoverY);
    int step = 0;
    for (auto _ : state) {
        // Up by one pixel and by two in turn: every step a move the polygon accepts.
        ++step;
        picture.Move(at.x, at.y - 1 - (step % 2), true, true);
    }
    picture.Release();
    const SGTNode& moved =
        g_fixture->document->Core().GetGraph().GetRecord().GetPolygon()->nodes[node];
    if (step > 0 && std::abs(g_fixture->graph->GetPicture().GetMapping().ToPixelY(moved.y) -
                             (at.y - 1 - (step % 2))) > 1)
        state.SkipWithError("the node did not follow the pointer");
    picture.MoveNode(node, original.x, original.y);
}
BENCHMARK(BM_DragStepOfANode)->Unit(benchmark::kMillisecond);

// Indexelle's graph of 1999 rows from 300 to 2300 nm: n falling slowly, k rising, both with
// a ripple that the spline follows.
constexpr int kRows = 1999;

struct SRIGraphFixture {
    wxFrame* frame = nullptr;
    CBrokenLineGraph graph;
    CBrokenLineWnd* window = nullptr;
    std::vector<double> x, n, k;

    SRIGraphFixture() {
        for (int i = 0; i < kRows; ++i) {
            const double w = 300.0 + i * 1.0005;
            x.push_back(w);
            n.push_back(1.8 - w / 5000.0 + 0.01 * std::sin(w / 7.0));
            k.push_back(0.001 + w / 1000.0 + 0.02 * std::sin(w / 11.0));
        }
        double lo = n[0], hi = n[0];
        for (int i = 0; i < kRows; ++i) {
            lo = std::min({lo, n[i], k[i]});
            hi = std::max({hi, n[i], k[i]});
        }
        graph.Create(kRows, x.data(), n.data(), k.data(), SRIRange{x.front(), lo, x.back(), hi});
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1280, 1024));
        window = new CBrokenLineWnd(frame, graph);
        window->SetSize(frame->GetClientSize());
        frame->Show();
        wxYield();
        window->Redraw();
    }
    ~SRIGraphFixture() {
        frame->Destroy();
        wxYield();
    }
};

SRIGraphFixture* g_riGraph = nullptr;

void BM_DrawRIGraphOf1999Rows(benchmark::State& state) {
    g_riGraph->graph.RestoreFullRange();
    for (auto _ : state)
        g_riGraph->window->Redraw();
}
BENCHMARK(BM_DrawRIGraphOf1999Rows)->Unit(benchmark::kMillisecond);

void BM_DrawRIGraphZoomed(benchmark::State& state) {
    const SRIRange full = g_riGraph->graph.GetFullRange();
    g_riGraph->graph.SetCurrentRange({1000, full.y0, 1200, full.y1});
    for (auto _ : state)
        g_riGraph->window->Redraw();
    g_riGraph->graph.RestoreFullRange();
}
BENCHMARK(BM_DrawRIGraphZoomed)->Unit(benchmark::kMillisecond);

void BM_PrintRIGraphOntoAPage(benchmark::State& state) {
    wxBitmap page(2480, 3508, 24);
    wxMemoryDC dc(page);
    for (auto _ : state)
        g_riGraph->window->DrawGraph(dc, true, wxRect(150, 150, 2180, 3208), wxSize(300, 300));
}
BENCHMARK(BM_PrintRIGraphOntoAPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_editor_pictures draws windows: run it under a display "
                             "(xvfb-run -a)\n");
        return 1;
    }
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char name[] = "bench_editor_pictures";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "the toolkit could not open the display\n");
        return 1;
    }
    wxTheApp->OnInit();
    benchmark::Initialize(&argc, argv);
    {
        SPictureFixture fixture;
        SRIGraphFixture riGraph;
        g_fixture = &fixture;
        g_riGraph = &riGraph;
        benchmark::RunSpecifiedBenchmarks();
        g_fixture = nullptr;
        g_riGraph = nullptr;
    }
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
