// The 3D views at their heaviest: how long the scenes take to build and to draw a frame off
// screen (OSMesa, the road of printing, copying and the tests), rendered as the picture
// controls render them (a new display list compiled every frame, then replayed).
//
// The diffraction picture of a long period at a short wavelength holds up to 2 x 20001 orders,
// and the host rebuilds it on every change of the project or the step, then repaints it on
// every turn of the mouse.
//
// The grating view: a concave grating of 200 x 200 sections (more than the input's 99 x 99,
// as a host might pass) with its groove relief, built, then rendered at 1280 x 1024 with the
// view's three lights and turned by 10° of azimuth between frames, 36 frames for a full turn.
//
// The 3D graph over a 2D scan: one 200 x 200 grid function with its nodes, mesh and 3 x 3
// stippled sub-mesh lines a cell, drawn by the surface-plot renderer between the compile and the
// replay of a frame (as the 3D graph control draws it, immediate mode at every frame), turned as
// the grating is.
//
//   bench_view3d --benchmark_filter=Diffraction
//   bench_view3d --benchmark_filter=Grating
//   bench_view3d --benchmark_filter=GridSurface
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/function.h"
#include "gui/input/diffraction_scene.h"
#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/lvx3d_picture_state.h"
#include "gui/view3d/lvx3d_primitive.h"
#include "gui/view3d/lvx3d_surface_plot.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/grating_fixtures.h"

namespace {

// Glyphs of a bitmap font's size (8 x 13 pixels, all ink), so that the texts cost what the
// pictures' texts cost.
class CBenchFontOwner : public ILvx3DFontOwner {
public:
    void BuildFontLists(CLvx3DFont&, int first, int last, int listBase) override {
        ILvxGL& gl = LvxGL();
        const std::vector<GLubyte> bits(13, 0xFF);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int code = first; code < last; ++code) {
            gl.NewList(GLuint(listBase + code), GL_COMPILE);
            gl.Bitmap(8, 13, 0, 0, 9, 0, bits.data());
            gl.EndList();
        }
    }
};

// A diffraction scene as the orders view fills it: `perSide` orders on each side (odd, centred
// on 0), labelled by the hosts' step, order 1 selected.
struct SDiffractionFixture {
    CBenchFontOwner owner;
    CLvx3DFont plain, greek, small, greekWindow;
    CLvx3DDiffraction scene;

    SDiffractionFixture() {
        plain.Create(&owner, "MS Sans Serif", 120, 129, 127);
        greek.Create(&owner, "Symbol", 160, 1, 127);
        small.Create(&owner, "MS Sans Serif", 90, 385, 127);
        greekWindow.Create(&owner, "Symbol", 120, 257, 127);
        scene.Build(true, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
    }
    void Fill(int perSide) {
        const int half = perSide / 2;
        const int step = scene.GetOrderLabelStep(2 * half);
        scene.RemoveAllOrders();
        scene.SetIncidentRadiation(-30, 10, 45, 90, kIncidentRadiationColor);
        for (int reflected = 1; reflected >= 0; --reflected) {
            for (int n = -half; n <= half; ++n) {
                SDiffractionOrder d;
                d.polar = 89.0 * n / std::max(half, 1);
                d.azimuth = 10;
                d.polarizationAngle = 30;
                d.phaseDifference = 60;
                d.relativeEfficiency = std::fabs(std::cos(0.01 * n));
                d.colour = MakeRgb(60 + (n & 127), 120, 200);
                scene.SetOrder(n, step < 2 || n % step == 0, d, reflected == 1);
            }
        }
        scene.ClearHighlight();
        scene.SelectOrder(1, 1);
        scene.SetAngleValues("12.5 deg", "10 deg", "30 deg", "60 deg");
        scene.SetInfoTexts(
            {"Eff TE", "0.03", "Ampl.TE", "0.5", "Phase TE", "30 deg", "", "", "", ""});
    }
};

// The host's refresh: every order removed and set again, one selected.
void BM_DiffractionSceneBuild(benchmark::State& state) {
    SDiffractionFixture f;
    const int perSide = int(state.range(0));
    for (auto _ : state)
        f.Fill(perSide);
    state.counters["orders"] = 2.0 * perSide;
}
BENCHMARK(BM_DiffractionSceneBuild)->Arg(21)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);

// One frame as the picture paints it after a turn: the scene compiled into its display list
// and rendered, read back, in one off-screen context of 640 x 480. With `immediate` the scene
// is drawn without its list, for comparison: Mesa plays a list of many small batches back far
// more slowly than it draws them directly.
void DiffractionSceneFrame(benchmark::State& state, bool immediate) {
    std::string error;
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(640, 480, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDiffractionFixture f;
    f.Fill(int(state.range(0)));
    CLvx3DPictureState view;
    view.SetScene(&f.scene);
    CLvx3DFont::Prepare();
    if (immediate)
        f.scene.SetUseList(0);
    SLvx3DFrame frame;
    for (auto _ : state) {
        view.Rotate(10, 0);
        if (!RenderPictureFrame(*context, view, &frame, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    context->Release();
    state.counters["orders"] = 2.0 * double(state.range(0));
}
void BM_DiffractionSceneFrame(benchmark::State& state) {
    DiffractionSceneFrame(state, false);
}
void BM_DiffractionSceneFrameWithoutList(benchmark::State& state) {
    DiffractionSceneFrame(state, true);
}
BENCHMARK(BM_DiffractionSceneFrame)->Arg(21)->Arg(2001)->Arg(20001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffractionSceneFrameWithoutList)
    ->Arg(21)
    ->Arg(2001)
    ->Arg(20001)
    ->Unit(benchmark::kMillisecond);

constexpr uint32_t kSections = 200;
constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kFramesPerTurn = 36;

void BuildLargeGrating(CLvx3DFullGrating& scene, const CInParams& in) {
    scene.Build(&in, nullptr, kSections, kSections, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
}

void BM_Grating200Build(benchmark::State& state) {
    lvxtest::CLitGrating input(lvxtest::EBeam::kEllipse, 99, 99);
    CLvx3DFullGrating scene;
    for (auto _ : state) {
        BuildLargeGrating(scene, input.in);
        benchmark::DoNotOptimize(scene.GetGrating().GetPoint(0, 0));
    }
}
BENCHMARK(BM_Grating200Build)->Unit(benchmark::kMillisecond);

void BM_Grating200TurnFrame(benchmark::State& state) {
    lvxtest::CLitGrating input(lvxtest::EBeam::kEllipse, 99, 99);
    CLvx3DFullGrating scene;
    BuildLargeGrating(scene, input.in);
    CLvx3DPictureState picture;
    if (!picture.SetScene(&scene)) {
        state.SkipWithError("the scene was refused");
        return;
    }
    for (int light : {0, 2, 3})
        picture.SetLight(light);
    std::string error;
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(kWidth, kHeight, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    SLvx3DFrame frame;
    for (auto _ : state) {
        picture.Rotate(360.0 / kFramesPerTurn, 0);
        if (!RenderPictureFrame(*context, picture, &frame, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    context->Release();
    // How much of the last frame the body covers: a frame that shows nothing is no figure.
    size_t drawn = 0;
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
        drawn += (frame.rgba[i] | frame.rgba[i + 1] | frame.rgba[i + 2]) != 0;
    state.counters["drawn_share"] =
        frame.rgba.empty() ? 0.0 : double(drawn) * 4 / frame.rgba.size();
    state.counters["azimuth"] = picture.GetAzimuth();
}
BENCHMARK(BM_Grating200TurnFrame)->Iterations(kFramesPerTurn)->Unit(benchmark::kMillisecond);

// The cube of the 3D graphs, with nothing in it: the frame of the grid alone.
class CGraphCube : public CLvx3DPrimitive {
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

void BM_GridSurface200TurnFrame(benchmark::State& state) {
    constexpr int kGrid = 200;
    CFunction fn;
    fn.AllocatePoints(kGrid * kGrid, kGrid, kGrid);
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) {
            SFunctionPoint& p = fn.GetPoints()->points[size_t(r * kGrid + c)];
            p.x = 400 + c;
            p.z = 1.3 + 0.001 * r;
            p.y = 0.5 + 0.4 * std::sin(0.05 * c) * std::cos(0.07 * r);
            p.secondFlags = (r + c) % 97 == 0; // a few balance warnings
        }
    CGraphCube cube;
    CLvx3DPictureState picture;
    picture.SetScene(&cube);
    picture.SetBoxMode(true);
    picture.SetFramePass([&] {
        DrawGridSurface(fn, 599, 0.9, 1.499, 400, 0.1, 1.3, 0x0000C0FF, false, false, true, true,
                        true);
        DrawGridNodes(fn, 599, 0.9, 1.499, 400, 0.1, 1.3, 3, false, false);
    });
    picture.SetAngles(320, 30);
    std::string error;
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(kWidth, kHeight, &error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    SLvx3DFrame frame;
    for (auto _ : state) {
        picture.Rotate(360.0 / kFramesPerTurn, 0);
        if (!RenderPictureFrame(*context, picture, &frame, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    context->Release();
    size_t drawn = 0;
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
        drawn += (frame.rgba[i] | frame.rgba[i + 1] | frame.rgba[i + 2]) != 0;
    state.counters["drawn_share"] =
        frame.rgba.empty() ? 0.0 : double(drawn) * 4 / frame.rgba.size();
    state.counters["azimuth"] = picture.GetAzimuth();
}
BENCHMARK(BM_GridSurface200TurnFrame)->Iterations(kFramesPerTurn)->Unit(benchmark::kMillisecond);

} // namespace
