// The diffraction scene and the frame of the 3D graphs rendered off screen as a picture
// renders them: colours at the projected points of the rays and inside a translucent sector,
// the same after a turn, every window text inside frames large and small, and a scene of every
// order the slots hold turned round. Each picture is written as a PNG file into the test's
// build folder, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/constants.h"
#include "gui/input/diffraction_scene.h"
#include "gui/view3d/gl_context.h"
#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/gl_recorder.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_graph2d_scan.h"
#include "gui/view3d/lvx3d_picture_state.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/png_file.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "gui/view3d/tests/window_texts.h"

using lvxtest::CTestFontOwner;

namespace {

using Rgb = std::array<int, 3>;

constexpr Rgb kAxisGrey = {180, 180, 180};
constexpr Rgb kIncident = {255, 200, 100};

// The frame as a PNG file, opaque (the frame's alpha is what blending left, not a coverage).
void SavePicture(const SLvx3DFrame& frame, const std::string& name) {
    std::vector<uint8_t> opaque = frame.rgba;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    EXPECT_TRUE(lvxtest::WritePngBottomUp(name, frame.width, frame.height, opaque)) << name;
}

// The window pixel of a scene point in the picture's frame.
std::array<double, 2> Projected(const CLvx3DPictureState& state, int w, int h, SLvx3DPoint p) {
    double modelView[16], projection[16];
    state.GetModelViewMatrix(modelView);
    LvxPerspectiveMatrix(CLvx3DPictureState::kFieldOfView, double(w) / h,
                         CLvx3DPictureState::kNearPlane, state.GetFarPlane(), projection);
    const GLint viewport[4] = {0, 0, w, h};
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(LvxProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z));
    return {x, y};
}

bool Near(const uint8_t* p, const Rgb& rgb, int tolerance) {
    return p != nullptr && std::abs(p[0] - rgb[0]) <= tolerance &&
           std::abs(p[1] - rgb[1]) <= tolerance && std::abs(p[2] - rgb[2]) <= tolerance;
}

// Whether a pixel of the colour lies within `radius` pixels of the point (a line of one pixel
// passes through the pixel next to its projected points).
bool ColourAround(const SLvx3DFrame& frame, std::array<double, 2> at, const Rgb& rgb,
                  int radius = 1, int tolerance = 2) {
    const int cx = int(std::floor(at[0])), cy = int(std::floor(at[1]));
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (Near(frame.Pixel(cx + dx, cy + dy), rgb, tolerance))
                return true;
    return false;
}

int CountColour(const SLvx3DFrame& frame, const Rgb& rgb, int tolerance = 0) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            count += Near(frame.Pixel(x, y), rgb, tolerance);
    return count;
}

SDiffractionOrder Order(double polar, ColorRef colour) {
    SDiffractionOrder d;
    d.polar = polar;
    d.polarizationAngle = 30;
    d.phaseDifference = 60;
    d.colour = colour;
    return d;
}

class SceneOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(CLvxOSMesaContext::IsAvailable(&why)) << why;
        // The fonts of the hosts, drawn by the test font's glyphs.
        plain.Create(&owner, "MS Sans Serif", 120, 129, 127);
        greek.Create(&owner, "Symbol", 160, 1, 127);
        small.Create(&owner, "MS Sans Serif", 90, 385, 127);
        greekWindow.Create(&owner, "Symbol", 120, 257, 127);
    }
    void TearDown() override { EXPECT_EQ(CurrentLvxGLContext(), nullptr) << "left current"; }

    // The incident radiation at 30° (the hosts pass θ negated) and the reflected orders -1, 0
    // and +1 of a grating with λ/d = 0.27, the figure on -1.
    void BuildThreeOrders(bool showInformation) {
        scene.Build(showInformation, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
        scene.RemoveAllOrders();
        scene.SetIncidentRadiation(-30, 20, 45, 90, kIncidentRadiationColor);
        scene.SetOrder(-1, true, Order(50, MakeRgb(255, 64, 64)), true);
        scene.SetOrder(0, true, Order(30, MakeRgb(64, 255, 64)), true);
        scene.SetOrder(1, true, Order(13.5, MakeRgb(64, 160, 255)), true);
        scene.ClearHighlight();
        scene.SelectOrder(-1, 1);
        scene.SetAngleValues("50 deg", "0 deg", "30 deg", "60 deg");
        scene.SetInfoTexts({"Eff TE", "0.03", "Ampl.TE", "0.5", "Phase TE", "30 deg",
                            "Rayleigh order", "", "", ""});
        ASSERT_TRUE(state.SetScene(&scene));
    }
    // A new context holds no glyph lists: the fonts build theirs again in it.
    SLvx3DFrame Render(int w, int h) {
        CLvx3DFont::Prepare();
        SLvx3DFrame frame;
        std::string error;
        EXPECT_TRUE(RenderPictureOffscreen(state, w, h, &frame, &error)) << error;
        return frame;
    }

    CTestFontOwner owner;
    CLvx3DFont plain, greek, small, greekWindow;
    CLvx3DDiffraction scene;
    CLvx3DPictureState state;
};

TEST_F(SceneOffscreen, RaysAndTheTranslucentThetaSectorShowTheirColours) {
    BuildThreeOrders(false);
    const int w = 1280, h = 1024;
    const SLvx3DFrame frame = Render(w, h);
    SavePicture(frame, "view3d_diffraction_figure_on_order.png");
    EXPECT_EQ(state.GetLightMask(), 0) << "lights off: the colours are flat";

    // The axes and the incident ray, along their shafts away from heads and labels.
    const SLvx3DPoint onX{0.8, 0, 0}, onZ{0, 0, 0.8};
    const double t = -30 * kRadiansPerDegree, c = std::cos(20 * kRadiansPerDegree);
    const SLvx3DPoint incident =
        SLvx3DPoint{c * std::sin(t), c * std::cos(t), std::sin(20 * kRadiansPerDegree)} * 0.8;
    EXPECT_TRUE(ColourAround(frame, Projected(state, w, h, onX), kAxisGrey)) << "+x axis";
    EXPECT_TRUE(ColourAround(frame, Projected(state, w, h, onZ), kAxisGrey)) << "+z axis";
    EXPECT_TRUE(ColourAround(frame, Projected(state, w, h, incident), kIncident));

    // Inside the θ sector of order -1 (between its projection, 50° from the normal, and the
    // normal, both 0.35 · 0.85 L long), away from its edges, arcs, label and the ellipse: the
    // sector's green at alpha 167 over the black background.
    const double r = 0.35 * 0.85, a = 50 * kRadiansPerDegree;
    const SLvx3DPoint projection{r * std::sin(a), r * std::cos(a), 0}, normal{0, r, 0};
    const SLvx3DPoint inside = projection * 0.6 + normal * 0.25;
    const double alpha = 167.0 / 255.0;
    const Rgb blended = {int(std::lround(80 * alpha)), int(std::lround(240 * alpha)),
                         int(std::lround(80 * alpha))};
    const std::array<double, 2> p = Projected(state, w, h, inside);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint8_t* px = frame.Pixel(int(p[0]) + dx, int(p[1]) + dy);
            ASSERT_NE(px, nullptr);
            EXPECT_TRUE(Near(px, blended, 3))
                << "(" << int(px[0]) << ", " << int(px[1]) << ", " << int(px[2]) << ") at "
                << int(p[0]) + dx << ", " << int(p[1]) + dy;
        }
    }

    // Turned by 90° of azimuth the incident ray stands at its new place, not at the old one.
    const std::array<double, 2> before = Projected(state, w, h, incident);
    state.Rotate(90, 0);
    const SLvx3DFrame turned = Render(w, h);
    SavePicture(turned, "view3d_diffraction_turned.png");
    const std::array<double, 2> after = Projected(state, w, h, incident);
    ASSERT_GT(std::hypot(after[0] - before[0], after[1] - before[1]), 20);
    EXPECT_TRUE(ColourAround(turned, after, kIncident));
    EXPECT_FALSE(ColourAround(turned, before, kIncident, 2, 10));
}

TEST_F(SceneOffscreen, FigureOnTheIncidentRadiation) {
    BuildThreeOrders(true);
    scene.SelectIncidentRadiation();
    scene.SetAngleValues("-30 deg", "0 deg", "45 deg", "90 deg");
    const SLvx3DFrame frame = Render(640, 480);
    SavePicture(frame, "view3d_diffraction_figure_on_incident.png");
    // The incident figure's wave of field arrows, and no other beam's.
    EXPECT_GT(CountColour(frame, {30, 90, 235}), 50);
    EXPECT_EQ(scene.GetOrder(-1, 1)->GetFigure(), nullptr);
}

TEST_F(SceneOffscreen, EveryWindowTextLiesInsideTheFrame) {
    BuildThreeOrders(true);
    scene.SetInfoTexts({"Refl. eng.", "0.750 (TE 0.25/TM 0.50)", "Balance",
                        "1.000 (TE 0.50/TM 0.50)", "Absorption", "0.002 (TE 0.00/TM 0.00)",
                        "Trans. eng.", "0.248 (TE 0.13/TM 0.12)", "Phase of i.r.", "12.5 deg"});
    const struct {
        int w, h;
        const char* png;
    } sizes[] = {{1280, 1024, "view3d_diffraction_1280x1024.png"},
                 {400, 300, "view3d_diffraction_400x300.png"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.png);
        // Where the window texts go: their raster positions through the recording facade (a
        // window text is drawn between its font's glLoadIdentity and glPopMatrix), their
        // extent from the test glyphs.
        {
            CLvxGLRecorder gl(size.w, size.h);
            CLvxGLScope scope(gl);
            CLvx3DFont::Prepare();
            state.AdjustProjection(size.w, size.h);
            state.RenderFrame();
            int texts = 0;
            for (const lvxtest::SWindowText& t : lvxtest::RecordedWindowTexts(gl)) {
                const int glyphs = int(t.text.size());
                const double right =
                    t.x + CTestFontOwner::kAdvance * (glyphs - 1) + CTestFontOwner::kGlyphWidth;
                const double top = t.y + CTestFontOwner::kGlyphHeight;
                EXPECT_GE(t.x, 0) << t.text;
                EXPECT_GE(t.y, 0) << t.text;
                EXPECT_LE(right, size.w) << t.text;
                EXPECT_LE(top, size.h) << t.text;
                ++texts;
            }
            // 4 symbols, 7 formula parts, 4 values and the 10 information texts.
            EXPECT_EQ(texts, 25);
            EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
        }
        CLvx3DFont::Prepare();
        const SLvx3DFrame frame = Render(size.w, size.h);
        SavePicture(frame, size.png);
        // And they are drawn where they were placed, from the lower-left corner whatever the
        // frame's size: the θ row (its symbol at 4, its value "50 deg" at 22) at 70, the
        // information rows from (4, 150) down.
        int symbolPixels = 0, infoPixels = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const uint8_t* px = frame.Pixel(x, y);
                if (Near(px, {160, 255, 160}, 0)) {
                    ++symbolPixels;
                    EXPECT_TRUE(x >= 4 && x < 22 + 6 * 12 && y >= 70 && y < 70 + 14)
                        << x << ", " << y;
                }
                if (Near(px, {224, 224, 255}, 0)) {
                    ++infoPixels;
                    EXPECT_TRUE(x >= 4 && y >= 94 && y < 150 + 14) << x << ", " << y;
                }
            }
        }
        EXPECT_GT(symbolPixels, 20);
        EXPECT_GT(infoPixels, 200);
    }
}

TEST_F(SceneOffscreen, FrameOfTheGraphsWithThreeNamedRows) {
    CLvx3DGraph2DScan frameScene;
    std::string names[100], titles[3] = {"Wavelength, nm", "Efficiency", "Polar angle, deg"};
    uint32_t colours[100] = {};
    names[0] = "Eff TE -1";
    names[1] = "Eff TM -1";
    names[2] = "Eff 0";
    colours[0] = Lvx3DColour(255, 80, 80);
    colours[1] = Lvx3DColour(80, 255, 80);
    colours[2] = Lvx3DColour(80, 160, 255);
    frameScene.Build(true, 2.0, 3.1, &plain, &greek, &small, &small, names, titles, colours, 800, 1,
                     30, 400, 0, -30, true, true, false, false, false);
    frameScene.ClearHighlight();
    CLvx3DPictureState view;
    ASSERT_TRUE(view.SetScene(&frameScene));
    // The whole cube, seen from above a corner as a graph is shown (the 3D graph control keeps
    // a camera of its own).
    view.SetAngles(30, 25);
    view.SetCamera(0, 0, 16);
    const int w = 640, h = 480;
    double modelView[16], projection[16];
    view.GetModelViewMatrix(modelView);
    LvxPerspectiveMatrix(CLvx3DPictureState::kFieldOfView, double(w) / h,
                         CLvx3DPictureState::kNearPlane, view.GetFarPlane(), projection);
    SLvx3DFrame frame;
    std::string error;
    CLvx3DFont::Prepare();
    ASSERT_TRUE(RenderSceneOffscreen(frameScene, w, h, modelView, projection, true, &frame, &error))
        << error;
    SavePicture(frame, "view3d_graph2d_scan_frame.png");

    // The three rows at (4, 56), (4, 76), (4, 96) in their colours, and no fourth.
    for (int k = 0; k < 3; ++k) {
        const Rgb rgb = {Lvx3DRed(colours[k]), Lvx3DGreen(colours[k]), Lvx3DBlue(colours[k])};
        int inRow = 0, elsewhere = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Near(frame.Pixel(x, y), rgb, 0))
                    ++(y >= 56 + 20 * k && y < 56 + 20 * k + 14 && x >= 4 ? inRow : elsewhere);
        EXPECT_GT(inRow, 20) << k;
        EXPECT_EQ(elsewhere, 0) << k;
    }
    // A cube edge from the corner (-2, -2, -2) to (2, -2, -2), in the axes' grey.
    EXPECT_TRUE(ColourAround(frame, Projected(view, w, h, {1.0, -2, -2}), kAxisGrey));
}

TEST_F(SceneOffscreen, EveryOrderOfBothSidesBuildsRendersAndTurns) {
    scene.Build(false, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
    const auto started = std::chrono::steady_clock::now();
    scene.RemoveAllOrders();
    scene.SetIncidentRadiation(-30, 0, 45, 90, kIncidentRadiationColor);
    // The hosts' rule: a label where the step divides the number.
    const int step = scene.GetOrderLabelStep(2 * CLvx3DDiffraction::kMaxOrder);
    EXPECT_EQ(step, 50);
    int labels = 0;
    for (int side : {1, 0}) {
        for (int n = -CLvx3DDiffraction::kMaxOrder; n <= CLvx3DDiffraction::kMaxOrder; ++n) {
            const bool label = step < 2 || n % step == 0;
            labels += label;
            // Spread over the half-space, as a long period at a short wavelength spreads them.
            SDiffractionOrder d =
                Order(89.0 * n / CLvx3DDiffraction::kMaxOrder, MakeRgb(60 + (n & 127), 120, 200));
            d.azimuth = 5;
            d.relativeEfficiency = std::fabs(std::sin(n * 0.01));
            scene.SetOrder(n, label, d, side == 1);
        }
    }
    scene.SelectOrder(123, 1);
    scene.ClearHighlight();
    scene.SelectOrder(-4567, 0);
    const double built =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(labels, 2 * 401);
    const auto& entries = scene.GetEntries();
    EXPECT_EQ(std::distance(entries.begin(), entries.end()), 17 + 2 * 20001);

    ASSERT_TRUE(state.SetScene(&scene));
    std::string error;
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(400, 300, &error);
    ASSERT_TRUE(context) << error;
    CLvx3DFont::Prepare();
    SLvx3DFrame frame;
    const auto drawing = std::chrono::steady_clock::now();
    for (int turn = 0; turn <= 36; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(RenderPictureFrame(*context, state, &frame, &error)) << error;
        if (turn == 0)
            SavePicture(frame, "view3d_diffraction_every_order.png");
        EXPECT_GT(CountColour(frame, kIncident), 10) << "the incident ray is drawn";
        state.Rotate(10, 0);
    }
    context->Release();
    const double frames =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - drawing).count();
    // A figure, not a limit: bench_view3d times these.
    std::printf("40002 orders: built in %.3f s, 37 frames in %.3f s\n", built, frames);
    EXPECT_DOUBLE_EQ(state.GetAzimuth(), std::fmod(CLvx3DPictureState::kInitialAzimuth + 370, 360));
}

} // namespace
