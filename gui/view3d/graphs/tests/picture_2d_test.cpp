// The 3D graph control as the view of 3D graphs uses it, in a real window on a display: the
// computed 2D scanning of the results fixture opened in the active document with a 3D graph of
// its own as the current graph, the view's controls as check boxes of the view's ids beside the
// control, dialog 1542 and the message boxes answered by script. The graph pass is checked
// through the recording facade, the pictures by their pixels.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/tests/log_capture.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/plot.h"
#include "gui/core/project_doc.h"
#include "gui/core/tests/results_fixture.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/graphs/lvx_plot_dialog_3d_graph_2d_scan.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/graphs/tests/plot_dialog_driving.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/gl_recorder.h"
#include "gui/view3d/graphs/lvx3d_picture_2d.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_graph2d_scan.h"
#include "gui/view3d/lvx3d_primitive.h"
#include "gui/view3d/osmesa_context.h"
#include "model/scan_params.h"
#include "platform/tests/temp_folder.h"

// After every other header: Xlib defines names (Status, None, Bool) the others use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace std::chrono_literals;

namespace {

constexpr int kLength = AXIS_TYPE_LENGTH;
constexpr int kReal = AXIS_TYPE_REAL;
constexpr const char* kGraphName = "Surfaces";
const wxSize kPictureSize(480, 360);

const char* const kIndexRange =
    "2d scanning 1/Real part of refractive index/Layer group 1 (layers 1 to 1, step 1)/"
    "Scan range 1";

// The cube [-2, 2]³ and nothing else: a frame without texts, for the recording facade and for
// pixels that only the surfaces colour.
class CCubeScene : public CLvx3DPrimitive {
public:
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override {
        minX = minY = minZ = -2;
        maxX = maxY = maxZ = 2;
        return true;
    }
    bool GetCenter(double& x, double& y, double& z) override {
        x = y = z = 0;
        return true;
    }
};

// A grid of the graph's types (X a length in nm, Y and Z reals), keys told apart by `range`.
CFunction Grid(int range, int nx, int ny,
               const std::function<void(int, int, SFunctionPoint&)>& fill) {
    CFunction fn;
    fn.AllocatePoints(nx * ny, nx, ny);
    fn.GetPoints()->xUnit = AXIS_UNIT_NM;
    fn.firstKey = PackFunctionKeyReal(23, SCAN_REAL_WAVELENGTH, 1, range, -1, 0, -1);
    fn.secondKey = PackFunctionKeyItem(23, 1, 1, 1, range, -1, 0, -1);
    fn.xType = kLength;
    fn.yType = kReal;
    fn.zType = kReal;
    fn.quantityId = 23;
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            fill(r, c, fn.GetPoints()->points[size_t(r * nx + c)]);
    return fn;
}

// A flat grid over x0 ... x0 + 1 (nm) and z 0 ... 1 at y = 1.
CFunction Flat(int range, double x0) {
    return Grid(range, 2, 2, [x0](int r, int c, SFunctionPoint& p) {
        p.x = x0 + c;
        p.z = r;
        p.y = 1;
    });
}

// The view's controls the control reaches, as check boxes of their ids.
const std::vector<int> kViewControls = {1368, 1370,  1376, 1380, 1381, 1382, 1377,
                                        1378, 32861, 1306, 1307, 1367, 32807};

class Picture2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!lvxtest::GuiAvailable())
            GTEST_SKIP() << "no display";
        std::string why;
        if (!CLvxOSMesaContext::IsAvailable(&why))
            GTEST_SKIP() << why;
        m_config.emplace("XDG_CONFIG_HOME", m_temp.Path() + "/config");
        const std::string folder = m_temp.Path() + "/Results/";
        std::filesystem::create_directories(folder);
        CRegistry registry;
        ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, folder.c_str()));
        std::string error;
        ASSERT_TRUE(WriteScanResult(fixture, &error)) << error;
        ASSERT_EQ(Store().LoadAll(fixture.name), RESULT_OK);
        SetActiveProjectDoc(&document);
        CFunctionSet graph;
        graph.SetAxisTypes3(kLength, kReal, kReal);
        graph.SetName(kGraphName);
        ASSERT_EQ(Store().AddGraph3D(graph), 1);
        Store().SetCurrentGraphPosition(Store().FindGraph(kGraphName));
        ASSERT_NE(Graph(), nullptr);
    }
    void TearDown() override {
        CLvx3DPicture2D::SetContextMenuHookForTesting({});
        if (frame != nullptr) {
            frame->Destroy();
            lvxtest::Pump(50ms);
        }
        SetActiveProjectDoc(nullptr);
        EXPECT_EQ(lvxtest::PendingModalScript(), 0u);
        lvxtest::ForgetModalScript();
    }

    CLvxTaskParams& Store() { return document.GetTaskParams(); }
    CFunctionSet* Graph() { return Store().GetCurrentGraph(); }

    // The view: a frame whose panel holds the control at (0, 0) and the view's check boxes
    // (disabled, as the view starts) below it; the control in box mode, its first frame painted.
    CLvx3DPicture2D* Show(CLvx3DPrimitive* scene = nullptr, wxSize pictureSize = kPictureSize,
                          wxSize frameSize = wxSize(700, 600)) {
        frame = new wxFrame(nullptr, wxID_ANY, "3D graph", wxDefaultPosition, frameSize);
        view = new wxPanel(frame);
        control = new CLvx3DPicture2D(view, 1372, wxPoint(0, 0), pictureSize);
        int x = 0;
        for (int id : kViewControls) {
            auto* box = new wxCheckBox(view, WxIdOfResource(id), wxString::Format("%d", id),
                                       wxPoint(x, pictureSize.y + 4));
            box->Disable();
            x += 50;
        }
        control->SetPrimitive(scene != nullptr ? scene : &cube);
        control->SetBoxMode(true);
        frame->Show();
        EXPECT_TRUE(
            lvxtest::PumpUntil([&] { return control->GetPaintCounts().bitmapFrames >= 1; }));
        return control;
    }
    wxCheckBox* Box(int id) {
        return dynamic_cast<wxCheckBox*>(view->FindWindow(WxIdOfResource(id)));
    }

    // The frame recorded: the graph pass with the cube scene.
    void Record(CLvxGLRecorder& gl) {
        CLvxGLScope scope(gl);
        control->GetState().AdjustProjection(kPictureSize.x, kPictureSize.y);
        control->GetState().RenderFrame();
    }
    static std::vector<const SLvxGLEvent*> Surfaces(const CLvxGLRecorder& gl) {
        std::vector<const SLvxGLEvent*> out;
        for (const SLvxGLEvent* b : gl.Batches())
            if (b->args[0] == GL_TRIANGLES && b->list == 0)
                out.push_back(b);
        return out;
    }

    // The window pixel of a cube point in the control's current view (image rows top down).
    wxPoint Projected(double x, double y, double z, wxSize size = kPictureSize) {
        CLvx3DPictureState& s = control->GetState();
        double modelView[16], projection[16];
        s.GetModelViewMatrix(modelView);
        LvxPerspectiveMatrix(CLvx3DPictureState::kFieldOfView, double(size.x) / size.y,
                             CLvx3DPictureState::kNearPlane, s.GetFarPlane(), projection);
        const int viewport[4] = {0, 0, size.x, size.y};
        double wx = 0, wy = 0, wz = 0;
        EXPECT_TRUE(LvxProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz));
        return wxPoint(int(std::lround(wx)), size.y - 1 - int(std::lround(wy)));
    }

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    SScanResultFixture fixture{"Scan 5 x 4", 5, 4};
    CProjectDoc document;
    CCubeScene cube;
    wxFrame* frame = nullptr;
    wxPanel* view = nullptr;
    CLvx3DPicture2D* control = nullptr;

private:
    lvxtest::TempFolder m_temp;
    std::optional<lvxtest::ScopedEnv> m_config;
};

uint32_t ColourAt(const wxImage& image, const wxPoint& p) {
    return uint32_t(image.GetRed(p.x, p.y)) | uint32_t(image.GetGreen(p.x, p.y)) << 8 |
           uint32_t(image.GetBlue(p.x, p.y)) << 16;
}

// ---- the dialog and the direct add

using plotdialogtest::Choose;
using plotdialogtest::Click;

// Dialog 1542 answered: the efficiency of order -1 over the wavelength and the index.
void AnswerEfficiencyGrid() {
    lvxtest::OnNextModal([](wxDialog* d) {
        auto* dialog = dynamic_cast<CLvxPlotDialog3DGraph2DScan*>(d);
        ASSERT_NE(dialog, nullptr);
        Click(dialog->GetLeftTree(), kIndexRange);
        Choose(dialog->GetFunctionList(), "Efficiency");
        auto* order = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kPlotOrder));
        ASSERT_NE(order, nullptr);
        order->SetValue("-1");
        lvxtest::ClickButton(dialog, wxID_OK);
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
}

TEST_F(Picture2DTest, DialogAddsTheGridOnceAndTheSecondAddIsRefused) {
    Show();
    AnswerEfficiencyGrid();
    control->AddFunction();
    EXPECT_TRUE(reporter.shown.empty());
    CFunctionSet* graph = Graph();
    ASSERT_EQ(graph->GetFunctionCount(), 2) << "one grid under its two keys";
    const CFunction& fn = graph->GetEntries()[0].second;
    EXPECT_TRUE(fn.HasColor());
    EXPECT_NE(fn.GetColor(), 0u);
    EXPECT_EQ(fn.GetPoints()->GetCount(), 20);
    EXPECT_EQ(graph->GetKind(), kGraphKind3D);
    // The axis captions name the quantity and the scanning's two parameters.
    EXPECT_EQ(fn.quantityId, 23);
    EXPECT_EQ(graph->GetYCaption(), "Efficiency of refl. order");
    EXPECT_EQ(graph->GetXCaption(), "Wavelength");
    EXPECT_EQ(graph->GetZCaption(), "Real part of refractive index");
    EXPECT_EQ(control->GetLastFunctionIndex(), 0);
    for (int id : {1368, 1370, 1376})
        EXPECT_TRUE(Box(id)->IsEnabled()) << id;
    SLvx3DGraphEntry entry;
    ASSERT_TRUE(control->GetArreyPoint(0, &entry));
    EXPECT_EQ(entry.index, 0);
    EXPECT_EQ(entry.switches[0], 1);
    EXPECT_FALSE(control->GetArreyPoint(100, &entry));

    // The same function again: refused with the message, the graph as it was.
    const auto entries = graph->GetEntries().size();
    const int used = graph->GetColorUse(fn.GetColorIndex());
    AnswerEfficiencyGrid();
    control->AddFunction();
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "This function is already on the graph");
    EXPECT_EQ(reporter.shown[0].icon, EMessageIcon::Information);
    EXPECT_EQ(graph->GetEntries().size(), entries);
    EXPECT_EQ(graph->GetColorUse(fn.GetColorIndex()), used);

    // Cancel adds nothing.
    lvxtest::AnswerNextModal(wxID_CANCEL);
    control->AddFunction();
    EXPECT_EQ(graph->GetEntries().size(), entries);
}

TEST_F(Picture2DTest, DirectAddRefusesWhatTheDialogWouldNotOffer) {
    Show();
    // A graph of discrete values offers no efficiency: FALSE at once, without a message.
    CFunctionSet* graph = Graph();
    graph->SetAxisTypes3(kLength, AXIS_TYPE_DISCRETE, kReal);
    CLvxPlotDialog3DGraph2DScan probe(nullptr);
    probe.InitForGraph(*graph);
    ASSERT_FALSE(probe.IsFunctionAllowed(15));
    for (int quantity : {15, 23, 21, 29, 22, 30}) {
        EXPECT_FALSE(
            control->AddFunction(quantity, 1, SCAN_REAL_WAVELENGTH, 0, 0, 1, 0, 1, 0, false))
            << quantity;
    }
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_TRUE(graph->IsEmpty());

    // A family no builder knows: "Function is undefined", shown unless quiet; TRUE either way.
    graph->SetAxisTypes3(kLength, kReal, kReal);
    EXPECT_TRUE(control->AddFunction(0, 7, 1, 0, 0, 0, 0, 1, 0, true));
    EXPECT_TRUE(reporter.shown.empty());
    EXPECT_TRUE(control->AddFunction(0, 7, 1, 0, 0, 0, 0, 1, 0, false));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "Function is undefined");
    EXPECT_TRUE(graph->IsEmpty());
}

TEST_F(Picture2DTest, RefusedAddsLeaveTheGraphAsItWas) {
    Show();
    Box(1380)->Enable();
    CFunction first = Flat(0, 400);
    ASSERT_FALSE(control->AddBuiltFunction(first, false));
    CFunctionSet* graph = Graph();
    graph->logY = true;
    const CFunctionSet before = *graph;
    CFunction empty;
    CFunction again = Flat(0, 400);
    CFunction crossed = Flat(1, 500);
    crossed.yType = kLength; // Y not the graph's
    crossed.GetPoints()->points[0].y = 0;
    struct SCase {
        CFunction* fn;
        const char* message;
    } cases[] = {
        {&empty, "Function is undefined"},
        {&again, "This function is already on the graph"},
        {&crossed, "Types of function and its argument don't match those of the axes"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.message);
        reporter.shown.clear();
        EXPECT_TRUE(control->AddBuiltFunction(*c.fn, false));
        ASSERT_EQ(reporter.shown.size(), 1u);
        EXPECT_EQ(reporter.shown[0].text, c.message);
        ASSERT_EQ(graph->GetEntries().size(), before.GetEntries().size());
        for (size_t i = 0; i < before.GetEntries().size(); ++i)
            EXPECT_EQ(graph->GetEntries()[i].first, before.GetEntries()[i].first);
        for (int k = 0; k < kFunctionPaletteSize; ++k)
            EXPECT_EQ(graph->GetColorUse(k), before.GetColorUse(k)) << k;
        EXPECT_TRUE(graph->logY) << "a refused zero changes no axis";
        EXPECT_TRUE(Box(1380)->IsEnabled());
        // Quiet: the same answer, no box.
        reporter.shown.clear();
        EXPECT_TRUE(control->AddBuiltFunction(*c.fn, true));
        EXPECT_TRUE(reporter.shown.empty());
    }
}

TEST_F(Picture2DTest, NonPositiveValuesSwitchOffTheirLogarithmicAxes) {
    Show();
    for (int id : {1380, 1381, 1382})
        Box(id)->Enable();
    CFunctionSet* graph = Graph();
    graph->logY = true;
    // An invalid point's zero is no value.
    CFunction invalidZero = Grid(0, 2, 1, [](int, int c, SFunctionPoint& p) {
        p.x = 1 + c;
        p.z = 1;
        p.y = c == 0 ? 0 : 2;
        p.SetInvalid(c == 0);
    });
    ASSERT_FALSE(control->AddBuiltFunction(invalidZero, false));
    EXPECT_TRUE(graph->logY);
    EXPECT_TRUE(Box(1380)->IsEnabled());
    CFunction zeroY = Grid(1, 2, 1, [](int, int c, SFunctionPoint& p) {
        p.x = 1 + c;
        p.z = 1;
        p.y = c; // 0 at column 0
    });
    ASSERT_FALSE(control->AddBuiltFunction(zeroY, false));
    EXPECT_FALSE(graph->logY);
    EXPECT_FALSE(Box(1380)->IsEnabled());
    EXPECT_TRUE(Box(1381)->IsEnabled());
    EXPECT_TRUE(Box(1382)->IsEnabled());
    CFunction negativeXZ = Grid(2, 2, 1, [](int, int c, SFunctionPoint& p) {
        p.x = c - 1;
        p.z = -1;
        p.y = 1;
    });
    ASSERT_FALSE(control->AddBuiltFunction(negativeXZ, false));
    EXPECT_FALSE(Box(1381)->IsEnabled());
    EXPECT_FALSE(Box(1382)->IsEnabled());
}

// ---- the trace

TEST_F(Picture2DTest, OwnOperationsTraceWithTheControlsSourceAndThePaintDoesNot) {
    Show();
    lvxtest::CLogCapture log("Lumavex");
    CFunction fn = Flat(0, 400);
    ASSERT_FALSE(control->AddBuiltFunction(fn, false));
    EXPECT_NE(control->GetFunctionSet(), nullptr);
    control->ConvertAxisUnit(AXIS_UNIT_A);
    control->Rotate(10, 0, false);
    control->SetFunctionPosition(0);
    control->DelFunction();
    const std::vector<std::string> expected = {
        "AddBuiltFunction(): ", "GetFunctionSet(): ", "ConvertAxisUnit(): ", "Rotate(): ",
        "DelFunction(): "};
    std::vector<std::string> traced;
    const std::regex form("(.*\\(\\): ) +###  +Lvx3DPicture2D: [0-9]+");
    for (const std::string& text : log.Texts()) {
        std::smatch m;
        if (std::regex_match(text, m, form))
            traced.push_back(m[1]);
    }
    EXPECT_EQ(traced, expected);
    // Painting writes nothing.
    const size_t records = log.Texts().size();
    const int frames =
        control->GetPaintCounts().bitmapFrames + control->GetPaintCounts().directFrames;
    control->Refresh();
    ASSERT_TRUE(lvxtest::PumpUntil([&] {
        const auto& c = control->GetPaintCounts();
        return c.bitmapFrames + c.directFrames > frames;
    }));
    EXPECT_EQ(log.Texts().size(), records);
}

// ---- the graph pass

TEST_F(Picture2DTest, BoundsWidenADegenerateXAndColourlessFunctionsKeepMinusOne) {
    Show();
    CFunctionSet* graph = Graph();
    // Every valid x at 5 nm: drawn over 3 ... 7, so at the cube's middle.
    CFunction column = Grid(0, 2, 2, [](int r, int c, SFunctionPoint& p) {
        p.x = 5;
        p.z = r;
        p.y = 1 + c + r;
    });
    ASSERT_FALSE(control->AddBuiltFunction(column, false));
    CLvxGLRecorder gl(kPictureSize.x, kPictureSize.y);
    Record(gl);
    auto surfaces = Surfaces(gl);
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_FALSE(surfaces[0]->vertices.empty());
    for (const SLvxGLVertex& v : surfaces[0]->vertices)
        EXPECT_NEAR(v.x, 0, 1e-12);

    // Two functions without a colour: the bounds stay at -1 (scale 1: v maps to v - 1), and
    // both passes run for each.
    graph->RemoveAllFunctions();
    for (int k = 0; k < 2; ++k) {
        CFunction black = Flat(10 + k, 3 * k);
        ASSERT_TRUE(graph->AddGridFunction(black));
    }
    control->Display().nodes = true;
    CLvxGLRecorder again(kPictureSize.x, kPictureSize.y);
    Record(again);
    surfaces = Surfaces(again);
    ASSERT_EQ(surfaces.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const SLvxGLVertex& v = surfaces[size_t(k)]->vertices.at(0);
        EXPECT_NEAR(v.x, 3 * k - 1, 1e-12);
        EXPECT_NEAR(v.y, 0, 1e-12);
        EXPECT_EQ(v.colour, (std::array<GLubyte, 4>{0, 0, 0, 255}));
    }
    EXPECT_EQ(again.Calls("glLineStipple").size(), 2u) << "the overlay of each function";

    // Out of box mode the pass draws nothing.
    control->SetBoxMode(false);
    CLvxGLRecorder off(kPictureSize.x, kPictureSize.y);
    Record(off);
    EXPECT_TRUE(Surfaces(off).empty());
}

TEST_F(Picture2DTest, LogAxesChooseTheVariantAndZeroEmitsNothingNonFinite) {
    Show();
    CFunction fn = Grid(0, 3, 3, [](int r, int c, SFunctionPoint& p) {
        p.x = 1 + c;
        p.z = 1 + r;
        p.y = (r == 1 && c == 1) ? 0 : 10.0 * (1 + r + c);
    });
    ASSERT_FALSE(control->AddBuiltFunction(fn, false));
    CFunctionSet* graph = Graph();
    graph->logX = true;
    graph->logZ = true;
    graph->logY = true; // switched on by hand despite the zero
    control->Display().nodes = true;
    control->Display().rangeY = true;
    // Log Y over a minimum of 0: nothing of the surface maps, and nothing non-finite is drawn.
    CLvxGLRecorder gl(kPictureSize.x, kPictureSize.y);
    Record(gl);
    size_t vertices = 0;
    for (const SLvxGLEvent* b : gl.Batches())
        for (const SLvxGLVertex& v : b->vertices) {
            ++vertices;
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    EXPECT_GT(vertices, 0u) << "the ticks and range marks that map";
    ASSERT_EQ(Surfaces(gl).size(), 1u);
    EXPECT_TRUE(Surfaces(gl)[0]->vertices.empty());
    // Log X and log Z alone: column 1 (x = 2) stands at log10(2) / log10(3) of the edge.
    graph->logY = false;
    CLvxGLRecorder xz(kPictureSize.x, kPictureSize.y);
    Record(xz);
    const auto surfaces = Surfaces(xz);
    ASSERT_EQ(surfaces.size(), 1u);
    ASSERT_EQ(surfaces[0]->vertices.size(), 8u * 3);
    bool found = false;
    for (const SLvxGLVertex& v : surfaces[0]->vertices)
        found = found || std::fabs(v.x - (std::log10(2.0) / std::log10(3.0) * 4 - 2)) < 1e-12;
    EXPECT_TRUE(found);
}

// ---- removing

TEST_F(Picture2DTest, RemovalsTakeBothKeysAndTheLastDisablesTheControls) {
    Show();
    CFunctionSet* graph = Graph();
    CFunction a = Flat(0, 400), b = Flat(1, 402);
    ASSERT_FALSE(control->AddBuiltFunction(a, false));
    ASSERT_FALSE(control->AddBuiltFunction(b, false));
    EXPECT_EQ(control->GetLastFunctionIndex(), 1);
    EXPECT_EQ(control->GetFunctionPosition(), 2);
    graph->SetModified(false);
    const int colourOfA = graph->FindFunction(a.firstKey)->GetColorIndex();
    control->SetFunctionPosition(0);
    control->DelFunction();
    EXPECT_FALSE(graph->HasFunction(a.firstKey));
    EXPECT_FALSE(graph->HasFunction(a.secondKey));
    EXPECT_TRUE(graph->HasFunction(b.firstKey));
    EXPECT_EQ(graph->GetColorUse(colourOfA), 0) << "its colour goes back";
    EXPECT_TRUE(graph->IsModified());
    EXPECT_TRUE(control->HasFunctions());
    EXPECT_TRUE(Box(1368)->IsEnabled());
    EXPECT_EQ(control->GetLastFunctionIndex(), 1);
    EXPECT_EQ(control->GetFunctionPosition(), 1);

    graph->SetModified(false);
    control->DelFunction(); // the position beyond the last: the last
    EXPECT_TRUE(graph->IsEmpty());
    EXPECT_TRUE(graph->IsModified());
    EXPECT_FALSE(control->HasFunctions());
    for (int id : {1368, 1370, 1376})
        EXPECT_FALSE(Box(id)->IsEnabled()) << id;
}

TEST_F(Picture2DTest, AHundredAndOneFunctionsStayWithinTheEntries) {
    Show();
    for (int k = 0; k < 101; ++k) {
        CFunction fn = Flat(k, 400 + k);
        ASSERT_FALSE(control->AddBuiltFunction(fn, true)) << k;
    }
    EXPECT_EQ(Graph()->GetFunctionCount(), 202);
    SLvx3DGraphEntry entry;
    ASSERT_TRUE(control->GetArreyPoint(99, &entry));
    EXPECT_EQ(entry.index, 99);
    EXPECT_FALSE(control->GetArreyPoint(100, &entry));
    // The palette's black entry is never handed out.
    for (const auto& e : Graph()->GetEntries())
        EXPECT_NE(e.second.GetColor(), 0u);
    EXPECT_GE(control->GetLastFunctionIndex(), 99);
}

// ---- units

TEST_F(Picture2DTest, LengthCommandAConvertsTheXDataAndUnit) {
    Show();
    CFunction fn = Flat(0, 400);
    ASSERT_FALSE(control->AddBuiltFunction(fn, false));
    ASSERT_EQ(Graph()->GetXUnit(), AXIS_UNIT_NM);
    // Menu 226 holds the command.
    ASSERT_NE(control->GetUnitMenu(), nullptr);
    EXPECT_NE(control->GetUnitMenu()->FindItem(WxIdOfResource(CLvx3DPicture2D::kCommandLengthA)),
              nullptr);
    wxCommandEvent command(wxEVT_MENU, WxIdOfResource(CLvx3DPicture2D::kCommandLengthA));
    control->ProcessWindowEvent(command);
    EXPECT_EQ(Graph()->GetXUnit(), AXIS_UNIT_A);
    const CFunction* there = Graph()->FindFunction(fn.firstKey);
    EXPECT_NEAR(there->GetPoints()->points[1].x, 4010, 1e-9);
    EXPECT_EQ(there->GetPoints()->xUnit, AXIS_UNIT_A);
    EXPECT_NEAR(there->GetPoints()->points[1].z, 0, 1e-12) << "Z stays";
    // And on to micrometres and metres.
    wxCommandEvent mkm(wxEVT_MENU, WxIdOfResource(CLvx3DPicture2D::kCommandLengthMkm));
    control->ProcessWindowEvent(mkm);
    EXPECT_NEAR(there->GetPoints()->points[1].x, 0.401, 1e-12);
    wxCommandEvent m(wxEVT_MENU, WxIdOfResource(CLvx3DPicture2D::kCommandLengthM));
    control->ProcessWindowEvent(m);
    EXPECT_NEAR(there->GetPoints()->points[1].x, 4.01e-7, 1e-18);
    EXPECT_EQ(Graph()->GetXUnit(), AXIS_UNIT_M);
}

// ---- mouse

void Send(wxWindow* target, wxEventType type, wxPoint at, bool left) {
    wxMouseEvent e(type);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_leftDown = left;
    e.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(e);
    lvxtest::Pump(10ms);
}

wxWindow* Target(CLvx3DPicture2D* control) {
    return control->GetCanvas() != nullptr && control->GetCanvas()->IsShown()
               ? static_cast<wxWindow*>(control->GetCanvas())
               : control;
}

TEST_F(Picture2DTest, RightClickMirrorsTheTwelveControlsAndMarksTheTool) {
    Show();
    // Ticked and enabled in a pattern of their own.
    std::map<int, std::pair<bool, bool>> states; // id: enabled, ticked
    int k = 0;
    for (int id : CLvx3DPicture2D::MirroredCommands()) {
        const bool enabled = k % 3 != 0, ticked = k % 2 == 0;
        Box(id)->Enable(enabled);
        Box(id)->SetValue(ticked);
        states[id] = {enabled, ticked};
        ++k;
    }
    ASSERT_EQ(states.size(), 12u);
    control->SetToolMode(CLvx3DPicture::kToolMove, false);
    int shown = 0;
    CLvx3DPicture2D::SetContextMenuHookForTesting([&](wxMenu& menu, const wxPoint& at) {
        ++shown;
        EXPECT_EQ(at, wxPoint(30, 40));
        for (const auto& [id, state] : states) {
            wxMenuItem* item = menu.FindItem(WxIdOfResource(id));
            ASSERT_NE(item, nullptr) << id;
            EXPECT_EQ(item->IsEnabled(), state.first) << id;
            // The check items show the control's tick; the commands carry no mark.
            if (item->IsCheckable()) {
                EXPECT_EQ(item->IsChecked(), state.second) << id;
            }
        }
        for (int id : {1380, 1381, 1382, 1377, 1378, 32861, 1306, 1307})
            EXPECT_TRUE(menu.FindItem(WxIdOfResource(id))->IsCheckable()) << id;
        const std::pair<int, bool> tools[] = {
            {32782, false}, {32779, false}, {32780, true}, {32781, false}};
        for (const auto& [id, checked] : tools)
            EXPECT_EQ(menu.FindItem(WxIdOfResource(id))->IsChecked(), checked) << id;
        // The popup "3D Graph" of menu 235: Picture, Show, the four function commands, Copy.
        ASSERT_GE(menu.GetMenuItemCount(), 7u);
        EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Picture");
        EXPECT_EQ(menu.FindItemByPosition(1)->GetItemLabelText(), "Show");
        EXPECT_EQ(menu.FindItemByPosition(menu.GetMenuItemCount() - 1)->GetItemLabelText(), "Copy");
        EXPECT_NE(menu.FindItem(WxIdOfResource(32935)), nullptr) << "Ranges";
    });
    const int tool = control->GetToolMode();
    Send(Target(control), wxEVT_RIGHT_UP, wxPoint(30, 40), false);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(control->GetToolMode(), tool) << "no tool cycle";
}

TEST_F(Picture2DTest, DragAndWheelLandInTheGraphsSavedView) {
    Show();
    CFunction fn = Flat(0, 400);
    ASSERT_FALSE(control->AddBuiltFunction(fn, false));
    CFunctionSet* graph = Graph();
    control->SetToolMode(CLvx3DPicture::kToolRotate, false);
    wxWindow* target = Target(control);
    Send(target, wxEVT_LEFT_DOWN, wxPoint(0, 100), true);
    Send(target, wxEVT_MOTION, wxPoint(kPictureSize.x / 4, 100), true);
    Send(target, wxEVT_LEFT_UP, wxPoint(kPictureSize.x / 4, 100), false);
    // A quarter of the width turns by 45°: 320 + 45 - 360.
    EXPECT_NEAR(control->GetState().GetAzimuth(), 5, 1e-9);
    EXPECT_NEAR(graph->rotationY, 5, 1e-9);
    EXPECT_NEAR(graph->rotationX, 10, 1e-9);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 240;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(graph->rotationY, 25, 1e-9);
    // The zoom tool's wheel moves the camera, which the graph keeps.
    control->SetToolMode(CLvx3DPicture::kToolZoom, false);
    const double z = control->GetState().GetCamera()[2];
    wheel.m_wheelRotation = -120;
    target->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NE(control->GetState().GetCamera()[2], z);
    EXPECT_DOUBLE_EQ(graph->cameraZ, control->GetState().GetCamera()[2]);
    EXPECT_DOUBLE_EQ(graph->cameraX, control->GetState().GetCamera()[0]);
}

// ---- pixels

TEST_F(Picture2DTest, PictureImageShowsBothSurfacesWhereTheyProject) {
    Show();
    CFunction left = Flat(0, 0), right = Flat(1, 2);
    ASSERT_FALSE(control->AddBuiltFunction(left, false));
    ASSERT_FALSE(control->AddBuiltFunction(right, false));
    const uint32_t colourLeft = Graph()->FindFunction(left.firstKey)->GetColor();
    const uint32_t colourRight = Graph()->FindFunction(right.firstKey)->GetColor();
    ASSERT_NE(colourLeft, colourRight);
    // Seen from above, so that the flat surfaces (y = 1 widened to -1 ... 3: the cube's middle
    // plane) have an area.
    control->GetState().SetAngles(320, 60);

    // A text on the clipboard before: the image leaves it there.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("kept"));
    wxTheClipboard->Close();

    const wxImage image = control->GetPictureImage(kPictureSize.x, kPictureSize.y);
    ASSERT_TRUE(image.IsOk());
    lvxtest::SaveScreenshot(image, "picture_2d_two_surfaces_image");
    // The surfaces' cells: x over [-2, -2/3] and [2/3, 2], z over [-2, 2].
    EXPECT_EQ(ColourAt(image, Projected(-4.0 / 3, 0, 0)), colourLeft);
    EXPECT_EQ(ColourAt(image, Projected(4.0 / 3, 0, 0)), colourRight);
    EXPECT_EQ(ColourAt(image, Projected(0, 0, 0)), 0u) << "between them the black background";

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "kept");

    // Turned by 90°: the colours stand where the cells now project.
    const wxPoint l0 = Projected(-4.0 / 3, 0, 0);
    control->Rotate(90, 0, true);
    EXPECT_NEAR(Graph()->rotationY, 50, 1e-9);
    const wxImage turned = control->GetPictureImage(kPictureSize.x, kPictureSize.y);
    const wxPoint l = Projected(-4.0 / 3, 0, 0), r = Projected(4.0 / 3, 0, 0);
    EXPECT_GT(std::abs(l.x - l0.x) + std::abs(l.y - l0.y), 20) << "the cell moved";
    EXPECT_EQ(ColourAt(turned, l), colourLeft);
    EXPECT_EQ(ColourAt(turned, r), colourRight);
    lvxtest::SaveScreenshot(turned, "picture_2d_two_surfaces_turned");

    // Copied: the picture at the window's size on the clipboard.
    ASSERT_TRUE(control->CopyToClipboard());
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject bitmap;
    const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(bitmap);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    const wxImage copied = bitmap.GetBitmap().ConvertToImage();
    ASSERT_EQ(copied.GetSize(), kPictureSize);
    EXPECT_EQ(ColourAt(copied, l), colourLeft);
    EXPECT_EQ(ColourAt(copied, r), colourRight);

    // Printed onto a page: the picture stretched into the rectangle (100, 300, 4500, 2600) of
    // 1/600 inch at the device's resolution, the page around it untouched.
    wxBitmap page(1000, 1300, 24);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxRect rect = CLvx3DPicture2D::PrintRectangle(dc);
    const double s = dc.GetPPI().x / 600.0;
    EXPECT_EQ(rect,
              wxRect(int(std::lround(100 * s)), int(std::lround(300 * dc.GetPPI().y / 600.0)),
                     int(std::lround(4500 * s)), int(std::lround(2600 * dc.GetPPI().y / 600.0))));
    ASSERT_TRUE(control->PrintFromClipboard(dc));
    dc.SelectObject(wxNullBitmap);
    const wxImage printed = page.ConvertToImage();
    auto inPage = [&](const wxPoint& p) {
        return wxPoint(rect.x + p.x * rect.width / kPictureSize.x,
                       rect.y + p.y * rect.height / kPictureSize.y);
    };
    EXPECT_EQ(ColourAt(printed, inPage(l)), colourLeft);
    EXPECT_EQ(ColourAt(printed, inPage(r)), colourRight);
    EXPECT_EQ(ColourAt(printed, wxPoint(rect.x - 2, rect.y - 2)), 0xFFFFFFu);
    EXPECT_EQ(ColourAt(printed, wxPoint(rect.GetRight() + 2, rect.GetBottom() + 2)), 0xFFFFFFu);
    EXPECT_EQ(ColourAt(printed, wxPoint(rect.x + 1, rect.y + 1)), 0u) << "the black frame";
}

int CountDiffering(const wxImage& a, const wxImage& b, int tolerance) {
    if (a.GetSize() != b.GetSize())
        return a.GetWidth() * a.GetHeight() + 1;
    int differing = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i) {
        int largest = 0;
        for (int k = 0; k < 3; ++k)
            largest = std::max(largest, std::abs(int(p[3 * i + k]) - int(q[3 * i + k])));
        differing += largest > tolerance;
    }
    return differing;
}

TEST_F(Picture2DTest, BufferAndDirectModeShowTheSamePicture) {
    Show();
    CFunction left = Flat(0, 0), right = Flat(1, 2);
    ASSERT_FALSE(control->AddBuiltFunction(left, false));
    ASSERT_FALSE(control->AddBuiltFunction(right, false));
    control->GetState().SetAngles(320, 45);
    control->Display().nodes = true;
    // The first paint went through the buffer; the next goes direct: the indirect flag of the
    // other pictures does not hold here.
    CLvx3DPicture::SetIndirectPainting(true);
    const int direct = control->GetPaintCounts().directFrames;
    control->Refresh();
    ASSERT_TRUE(
        lvxtest::PumpUntil([&] { return control->GetPaintCounts().directFrames > direct; }));
    CLvx3DPicture::SetIndirectPainting(false);
    EXPECT_FALSE(control->IsBitmapMode());
    lvxtest::Pump(100ms);
    const wxImage screen = lvxtest::CaptureWindow(control);
    const wxImage image = control->GetPictureImage(kPictureSize.x, kPictureSize.y);
    lvxtest::SaveScreenshot(screen, "picture_2d_direct");
    EXPECT_LT(CountDiffering(screen, image, 24), kPictureSize.x * kPictureSize.y / 100);
    // Not blank: the surface between the sub-mesh lines (at a quarter, half and three quarters
    // of the cell) shows its colour.
    EXPECT_EQ(ColourAt(screen, Projected(-1.5, 0, 0.5)),
              Graph()->FindFunction(left.firstKey)->GetColor());

    // A host scrolled beyond the parent: through the buffer.
    control->SetScrollSize(wxSize(5000, 5000));
    const int frames = control->GetPaintCounts().bitmapFrames;
    control->Refresh();
    ASSERT_TRUE(
        lvxtest::PumpUntil([&] { return control->GetPaintCounts().bitmapFrames > frames; }));
    const wxImage buffer = control->GetFrameBitmap().ConvertToImage();
    EXPECT_EQ(CountDiffering(buffer, image, 0), 0);
}

} // namespace

namespace {

// The dialog's own function and the direct add of the same arguments agree.
TEST_F(Picture2DTest, DirectAddBuildsWhatTheDialogBuilds) {
    Show();
    CLvxPlotDialog3DGraph2DScan dialog(view);
    dialog.InitForGraph(*Graph());
    AnswerEfficiencyGrid();
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    const CPlot& plot = dialog.GetPlot();
    ASSERT_TRUE(plot.HasGrid());
    const SFunctionKeyFields first = UnpackFunctionKey(plot.firstKey);
    const SPlotOtherParameter& other = plot.GetOtherParameter();
    ASSERT_EQ(first.parameterClass, FUNCTION_KEY_CLASS_REAL);
    ASSERT_EQ(other.parameterClass, FUNCTION_KEY_CLASS_ITEM);
    // The other parameter's node: a layer parameter (type 2) of its kind.
    const int otherNode = int(PackItemId(2, 0, uint32_t(other.kind), 0));
    EXPECT_FALSE(control->AddFunction(first.id, 1, first.kind, first.range, other.range, other.item,
                                      otherNode, first.scanning, 0, false));
    EXPECT_TRUE(reporter.shown.empty());
    const CFunction* added = Graph()->FindFunction(plot.firstKey);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->secondKey, plot.secondKey);
    ASSERT_EQ(added->GetPoints()->GetCount(), plot.GetPoints()->GetCount());
    for (int i = 0; i < plot.GetPoints()->GetCount(); ++i) {
        EXPECT_DOUBLE_EQ(added->GetPoints()->points[size_t(i)].y,
                         plot.GetPoints()->points[size_t(i)].y)
            << i;
    }
    // Putting it back once more is refused: the view's saved functions come back once.
    EXPECT_TRUE(control->AddFunction(first.id, 1, first.kind, first.range, other.range, other.item,
                                     otherNode, first.scanning, 0, true));
    EXPECT_TRUE(reporter.shown.empty());
}

// Lit pixels (not the black background) of `area`.
wxRect LitBounds(const wxImage& image, const wxRect& area) {
    int x0 = area.GetRight() + 1, y0 = area.GetBottom() + 1, x1 = area.x - 1, y1 = area.y - 1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 60) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < x0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The view's frame at 1280 x 1024 with the graph frame scene of the view: axes with tick texts
// and titles, and the legend of the graph's functions in their colours.
class Picture2DSceneTest : public Picture2DTest {
protected:
    void TearDown() override { Picture2DTest::TearDown(); }
    void BuildScene() {
        CFunctionSet* graph = Graph();
        std::string names[CLvx3DGraph2DScan::kLegendRows];
        uint32_t colours[CLvx3DGraph2DScan::kLegendRows] = {};
        int row = 0;
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (const auto& entry : graph->GetEntries()) {
            if (entry.first != entry.second.firstKey)
                continue;
            names[row] = row == 0 ? "Efficiency, order -1" : "Efficiency, order -1 (shifted)";
            colours[row++] = entry.second.GetColor();
            for (const SFunctionPoint& p : entry.second.GetPoints()->points) {
                const double v[3] = {p.x, p.y, p.z};
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], v[a]);
                    hi[a] = std::max(hi[a], v[a]);
                }
            }
        }
        const std::string titles[3] = {"Wavelength, nm", "Efficiency", "Index"};
        scene.Build(true, 2.0, 3.1, &axisFont, &greekFont, &smallFont, &legendFont, names, titles,
                    colours, hi[0], hi[1], hi[2], lo[0], lo[1], lo[2], true, true, false, false,
                    false);
        control->SetPrimitive(&scene);
    }
    void MakeFonts() {
        axisFont.Create(control, "MS Sans Serif", 120, 129, 127);
        greekFont.Create(control, "Symbol", 160, 1, 127);
        smallFont.Create(control, "MS Sans Serif", 90, 385, 127);
        legendFont.Create(control, "MS Sans Serif", 120, 257, 127);
    }
    // Two grids of the fixture: the dialog's, and the same values shifted along the index.
    void AddTwoSurfaces() {
        AnswerEfficiencyGrid();
        control->AddFunction();
        ASSERT_EQ(Graph()->GetFunctionCount(), 2);
        const CFunction& fn = Graph()->GetEntries()[0].second;
        CFunction shifted = Grid(
            7, fn.GetGrid()->columns, fn.GetGrid()->rows, [&](int r, int c, SFunctionPoint& p) {
                p = fn.GetPoints()->points[size_t(r * fn.GetGrid()->columns + c)];
                p.y += 0.05;
            });
        shifted.GetPoints()->xUnit = fn.GetPoints()->xUnit;
        ASSERT_FALSE(control->AddBuiltFunction(shifted, false));
    }

    CLvx3DFont axisFont, greekFont, smallFont, legendFont;
    CLvx3DGraph2DScan scene;
};

TEST_F(Picture2DSceneTest, TwoSurfacesWithTheFrameFitTheViewAt1280x1024) {
    const wxSize size(1000, 760);
    Show(nullptr, size, wxSize(1280, 1024));
    MakeFonts();
    AddTwoSurfaces();
    BuildScene();
    // The view's opening angles (320°, 10°).
    for (bool nodes : {false, true}) {
        SCOPED_TRACE(nodes);
        control->Display().nodes = nodes;
        control->Display().rangeX = nodes;
        const wxImage image = control->GetPictureImage(size.x, size.y);
        ASSERT_TRUE(image.IsOk());
        lvxtest::SaveScreenshot(image, nodes ? "picture_2d_nodes_and_submesh"
                                             : "picture_2d_two_surfaces_with_frame");
        // Everything drawn stands inside the picture, clear of its edges.
        const wxRect all(0, 0, size.x, size.y);
        const wxRect lit = LitBounds(image, all);
        ASSERT_FALSE(lit.IsEmpty());
        EXPECT_GE(lit.x, 2);
        EXPECT_GE(lit.y, 2);
        EXPECT_LE(lit.GetRight(), size.x - 3);
        EXPECT_LE(lit.GetBottom(), size.y - 3);
        // The two legend rows, each in its function's colour, at (4, 56 + 20 k) from the bottom.
        for (int k = 0; k < 2; ++k) {
            const wxRect row(4, size.y - 56 - 20 * k - 14, 300, 16);
            const uint32_t colour = Graph()->GetEntries()[size_t(2 * k)].second.GetColor();
            int inColour = 0;
            for (int y = row.y; y <= row.GetBottom(); ++y)
                for (int x = row.x; x <= row.GetRight(); ++x)
                    inColour += ColourAt(image, wxPoint(x, y)) == colour;
            EXPECT_GT(inColour, 30) << "legend row " << k;
        }
        // Both surface colours inside the cube.
        for (const auto& entry : Graph()->GetEntries()) {
            int n = 0;
            const wxRect cube = LitBounds(image, wxRect(320, 0, size.x - 320, size.y));
            for (int y = cube.y; y <= cube.GetBottom(); y += 2)
                for (int x = cube.x; x <= cube.GetRight(); x += 2)
                    n += ColourAt(image, wxPoint(x, y)) == entry.second.GetColor();
            EXPECT_GT(n, 200);
        }
    }
    // The screen shows the same.
    control->Display().nodes = true;
    control->Refresh();
    lvxtest::Pump(300ms);
    lvxtest::SaveScreenshot(lvxtest::CaptureWindow(frame), "picture_2d_view_1280x1024");
}

// The X server's picture of the whole screen (root window), popups included.
wxImage GrabRootWindow(const wxSize& size) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return wxImage();
    wxImage image;
    if (XImage* shot = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(size.x),
                                 unsigned(size.y), AllPlanes, ZPixmap)) {
        image.Create(size.x, size.y, false);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

TEST_F(Picture2DSceneTest, ContextMenuOpensWhole) {
    Show(nullptr, wxSize(1000, 760), wxSize(1280, 1024));
    MakeFonts();
    AddTwoSurfaces();
    BuildScene();
    lvxtest::Pump(200ms);
    const wxSize screen = wxGetDisplaySize();
    // The toolkit's screen context misses the popup's override-redirect window: the root
    // window's pixels straight from the X server.
    auto grab = [&] { return GrabRootWindow(screen); };
    const wxImage before = grab();
    wxImage during;
    // Near the picture's lower right corner, where a menu would be cut off if it were not
    // moved into the screen.
    const wxPoint click(960, 720);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        during = grab();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    timer.StartOnce(600);
    // A real click, so that the toolkit has the event the popup opens on.
    wxUIActionSimulator sim;
    sim.MouseMove(control->ClientToScreen(click));
    lvxtest::Pump(50ms);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    lvxtest::PumpUntil([&] { return during.IsOk(); });
    ASSERT_TRUE(during.IsOk());
    lvxtest::SaveScreenshot(during, "picture_2d_context_menu");
    // The menu: what changed on the screen, wholly inside it.
    int x0 = screen.x, y0 = screen.y, x1 = -1, y1 = -1;
    for (int y = 0; y < screen.y; ++y)
        for (int x = 0; x < screen.x; ++x)
            if (before.GetRed(x, y) != during.GetRed(x, y) ||
                before.GetGreen(x, y) != during.GetGreen(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, x0) << "no menu on the screen";
    EXPECT_GT(x1 - x0, 80);
    EXPECT_GT(y1 - y0, 100) << "seven items";
    EXPECT_LT(x1, screen.x - 1);
    EXPECT_LT(y1, screen.y - 1);
}

} // namespace
