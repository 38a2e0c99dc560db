// The 3D views' pictures at their heaviest, rendered off screen as the picture controls render
// them (a new display list compiled every frame, then replayed).
//
// The grating view: a concave grating of 200 x 200 sections (more than the input's 99 x 99,
// as a host might pass) with its groove relief, built, then rendered at 1280 x 1024 with the
// view's three lights and turned by 10° of azimuth between frames, 36 frames for a full turn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/lvx3d_picture_state.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/grating_fixtures.h"

namespace {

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

} // namespace
