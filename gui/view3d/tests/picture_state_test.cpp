// The picture's view of its scene: radius, camera and projection planes of a known box, the
// angle and zoom limits, the light placement and their OpenGL lights, and frames rendered off
// screen with that view.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/lvx3d_picture_state.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/fixture_box_scene.h"
#include "gui/view3d/tests/recording_fixture.h"

namespace lvxtest {
namespace {

class PictureStateTest : public Recording {
protected:
    CBoxScene scene;
    CLvx3DPictureState state;
};

TEST_F(PictureStateTest, KnownBoxGivesRadiusCameraAndPlanes) {
    ASSERT_TRUE(state.SetScene(&scene));
    // The farthest corner (±1, ±1, 0.5): sqrt(1 + 1 + 0.25).
    EXPECT_DOUBLE_EQ(state.GetRadius(), 1.5);
    EXPECT_DOUBLE_EQ(state.GetCamera()[0], 0);
    EXPECT_DOUBLE_EQ(state.GetCamera()[1], 0);
    EXPECT_DOUBLE_EQ(state.GetCamera()[2], 5.75);
    EXPECT_DOUBLE_EQ(state.GetFarPlane(), 16.25);

    state.AdjustProjection(400, 200);
    double projection[16];
    gl.GetDoublev(GL_PROJECTION_MATRIX, projection);
    double expected[16];
    LvxPerspectiveMatrix(30.0, 2.0, 1.0, 16.25, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-12) << i;
    // The near and far planes back from the matrix: z_near = c/(a-1), z_far = c/(a+1) with
    // a = m[10], c = m[14].
    EXPECT_NEAR(projection[14] / (projection[10] - 1), 1.0, 1e-12);
    EXPECT_NEAR(projection[14] / (projection[10] + 1), 16.25, 1e-9);
    GLint viewport[4];
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 200);
}

TEST_F(PictureStateTest, ZoomExtentsRestoresTheCameraAndKeepsTheAngles) {
    ASSERT_TRUE(state.SetScene(&scene));
    state.Rotate(25, -15);
    state.MoveCamera(0.4, -0.3, 2.0);
    state.CalculateRadius();
    state.CalculateCamera();
    EXPECT_DOUBLE_EQ(state.GetCamera()[0], 0);
    EXPECT_DOUBLE_EQ(state.GetCamera()[1], 0);
    EXPECT_DOUBLE_EQ(state.GetCamera()[2], 5.75);
    EXPECT_DOUBLE_EQ(state.GetAzimuth(), 345);
    EXPECT_DOUBLE_EQ(state.GetElevation(), -5);
}

TEST_F(PictureStateTest, SceneWithoutBoxOrCentreIsRefused) {
    scene.empty = true;
    EXPECT_FALSE(state.SetScene(&scene));
    EXPECT_EQ(state.GetScene(), nullptr);
    state.RenderFrame();
    EXPECT_TRUE(gl.Events().empty());
    EXPECT_FALSE(state.SetLight(0));
}

TEST_F(PictureStateTest, RotationWrapsTheAzimuthAndStopsTheElevation) {
    struct {
        double azimuth, elevation, dAzimuth, dElevation, azimuthAfter, elevationAfter;
    } cases[] = {
        {10, 0, -30, 0, 340, 0},  {350, 0, 20, 0, 10, 0},   {0, 0, 360, 0, 0, 0},
        {0, 80, 0, 25, 0, 90},    {0, -80, 0, -25, 0, -90}, {100, 10, 0, 0, 100, 10},
        {359.5, 0, 0.5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        state.SetAngles(c.azimuth, c.elevation);
        state.Rotate(c.dAzimuth, c.dElevation);
        EXPECT_DOUBLE_EQ(state.GetAzimuth(), c.azimuthAfter) << c.azimuth << " + " << c.dAzimuth;
        EXPECT_DOUBLE_EQ(state.GetElevation(), c.elevationAfter)
            << c.elevation << " + " << c.dElevation;
    }
}

TEST_F(PictureStateTest, ZoomStopsBetweenOneAndNineRadiiBeyondTheCentre) {
    ASSERT_TRUE(state.SetScene(&scene));
    // centre z 0.25, radius 1.5: nearest 2.75, farthest 14.75.
    struct {
        double dz, z;
    } steps[] = {{-1, 4.75}, {-10, 2.75}, {0.5, 3.25}, {100, 14.75}, {-0.25, 14.5}};
    for (const auto& s : steps) {
        state.MoveCamera(0.1, 0, s.dz);
        EXPECT_DOUBLE_EQ(state.GetCamera()[2], s.z) << s.dz;
    }
    EXPECT_NEAR(state.GetCamera()[0], 0.5, 1e-12); // x and y are never clamped
}

TEST_F(PictureStateTest, LightsStandTwentyExtentsBeyondTheBox) {
    ASSERT_TRUE(state.SetScene(&scene));
    // Extents 2, 2, 0.5; middle (0, 0, 0.25).
    const double expected[6][3] = {{0, 41, 0.25}, {0, -41, 0.25}, {-41, 0, 0.25},
                                   {41, 0, 0.25}, {0, 0, 10.5},   {0, 0, -10}};
    for (int light = 0; light < 6; ++light) {
        ASSERT_TRUE(state.SetLight(light));
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(state.GetLightPosition(light)[k], expected[light][k]) << light;
    }
    EXPECT_EQ(state.GetLightMask(), 0x3F);
    EXPECT_FALSE(state.SetLight(6));
    EXPECT_FALSE(state.SetLight(-1));
    EXPECT_EQ(state.GetLightMask(), 0x3F);
}

TEST_F(PictureStateTest, LightsTakeConsecutiveOpenGLLightsEachAfterItsTranslation) {
    ASSERT_TRUE(state.SetScene(&scene));
    for (int light : {3, 0, 2})
        state.SetLight(light);
    gl.ClearEvents();
    state.PrepareLights();

    // light 0 -> GL_LIGHT0, 2 -> GL_LIGHT1, 3 -> GL_LIGHT2, each: translate p, enable, four
    // values, translate back.
    const double p[3][3] = {{0, 41, 0.25}, {-41, 0, 0.25}, {41, 0, 0.25}};
    const auto& events = gl.Events();
    ASSERT_EQ(events.size(), 3u * 7u);
    for (int i = 0; i < 3; ++i) {
        const SLvxGLEvent* e = &events[size_t(i) * 7];
        const double light = GL_LIGHT0 + i;
        EXPECT_EQ(e[0].call, "glTranslated");
        EXPECT_EQ(e[0].args, (std::vector<double>{p[i][0], p[i][1], p[i][2]}));
        EXPECT_EQ(e[1].call, "glEnable");
        EXPECT_EQ(e[1].args[0], light);
        const GLenum names[4] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(e[2 + k].call, "glLightfv");
            EXPECT_EQ(e[2 + k].args[0], light);
            EXPECT_EQ(e[2 + k].args[1], double(names[k]));
        }
        EXPECT_EQ(e[2].args, (std::vector<double>{light, GL_AMBIENT, 0, 0, 0, 1}));
        EXPECT_EQ(e[5].args,
                  (std::vector<double>{light, GL_POSITION, p[i][0], p[i][1], float(p[i][2]), 1}));
        EXPECT_EQ(e[6].call, "glTranslated");
        EXPECT_EQ(e[6].args, (std::vector<double>{-p[i][0], -p[i][1], -p[i][2]}));
    }
}

TEST_F(PictureStateTest, FrameTurnsTheSceneAboutItsCentre) {
    ASSERT_TRUE(state.SetScene(&scene));
    state.SetLight(0);
    state.AdjustProjection(300, 200);
    gl.ClearEvents();
    state.RenderFrame();
    // Lighting is switched on for the lights, and the model-view matrix as the frame builds it
    // keeps the centre at (0, 0, centre z - camera z) in eye space whatever the angles.
    EXPECT_FALSE(gl.Calls("glEnable").empty());
    EXPECT_EQ(gl.Calls("glEnable")[0]->args[0], double(GL_LIGHTING));
    EXPECT_EQ(gl.Calls("glLightfv").size(), 4u);
    EXPECT_EQ(gl.Calls("glFlush").size(), 1u);
    for (double azimuth : {0.0, 90.0, 320.0}) {
        state.SetAngles(azimuth, 35);
        double m[16];
        state.GetModelViewMatrix(m);
        const double c[3] = {0, 0, 0.25};
        const double eye[3] = {m[0] * c[0] + m[4] * c[1] + m[8] * c[2] + m[12],
                               m[1] * c[0] + m[5] * c[1] + m[9] * c[2] + m[13],
                               m[2] * c[0] + m[6] * c[1] + m[10] * c[2] + m[14]};
        EXPECT_NEAR(eye[0], 0, 1e-12);
        EXPECT_NEAR(eye[1], 0, 1e-12);
        EXPECT_NEAR(eye[2], 0.25 - 5.75, 1e-12);
    }
}

// A scene that tells its two kinds of geometry apart.
class CModeScene : public CBoxScene {
public:
    int boxed = 0;
    void DrawBoxed() override {
        ++boxed;
        LvxGL().Begin(GL_POINTS);
        LvxGL().End();
    }
};

TEST_F(PictureStateTest, BoxModeAndTheFramePassStandBetweenCompileAndRender) {
    CModeScene modes;
    ASSERT_TRUE(state.SetScene(&modes));
    int passes = 0;
    GLboolean normalised = GL_FALSE;
    state.SetFramePass([&] {
        ++passes;
        normalised = LvxGL().IsEnabled(GL_NORMALIZE);
        LvxGL().Begin(GL_TRIANGLES);
        LvxGL().End();
    });
    for (bool boxed : {false, true}) {
        SCOPED_TRACE(boxed);
        state.SetBoxMode(boxed);
        const int draws = modes.draws, boxedDraws = modes.boxed;
        gl.ClearEvents();
        state.RenderFrame();
        EXPECT_EQ(modes.draws - draws, boxed ? 0 : 1);
        EXPECT_EQ(modes.boxed - boxedDraws, boxed ? 1 : 0);
        // The list ends, the pass draws outside it, and the list is called after.
        const auto& events = gl.Events();
        size_t endList = 0, pass = 0, call = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].call == "glEndList")
                endList = i;
            if (events[i].call == "glBegin" && events[i].args[0] == GL_TRIANGLES)
                pass = i;
            if (events[i].call == "glCallList")
                call = i;
        }
        EXPECT_LT(endList, pass);
        EXPECT_EQ(events[pass].list, 0u);
        EXPECT_LT(pass, call);
    }
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(normalised, GL_TRUE);
    // Without a pass the frame is the plain one.
    state.SetFramePass(nullptr);
    gl.ClearEvents();
    state.RenderFrame();
    for (const SLvxGLEvent* batch : gl.Batches())
        EXPECT_NE(batch->args[0], GL_TRIANGLES);
}

TEST_F(PictureStateTest, WindowTransformsRoundTripAtTheCentreDepth) {
    ASSERT_TRUE(state.SetScene(&scene));
    state.AdjustProjection(300, 200);
    double wx, wy, wz;
    ASSERT_TRUE(state.TransformCoordsGLtoW(0, 0, 0.25, &wx, &wy, &wz));
    // The camera looks down -z at the centre: it lands in the middle of the viewport.
    EXPECT_NEAR(wx, 150, 1e-9);
    EXPECT_NEAR(wy, 100, 1e-9);
    double x, y, z;
    ASSERT_TRUE(state.TransformCoordsWtoGL(wx + 30, wy, wz, &x, &y, &z));
    EXPECT_NEAR(z, 0.25, 1e-9);
    // 30 pixels of 200 at depth 5.5 with a 30° field: 30 · 2 · 5.5 · tan 15° / 200.
    EXPECT_NEAR(x, 30 * 2 * 5.5 * std::tan(M_PI / 12) / 200, 1e-9);
    GLint mode = 0;
    gl.GetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    double mv[16];
    gl.GetDoublev(GL_MODELVIEW_MATRIX, mv);
    EXPECT_EQ(mv[14], 0); // restored: the identity the projection left
}

// The frame off screen: the front face seen straight on fills the middle of the picture.
TEST(PictureStateOffscreenTest, FrameSeenStraightOnShowsTheFrontFace) {
    std::string why;
    if (!CLvxOSMesaContext::IsAvailable(&why))
        GTEST_SKIP() << why;
    CBoxScene scene;
    CLvx3DPictureState state;
    ASSERT_TRUE(state.SetScene(&scene));
    struct {
        double azimuth, elevation;
        int face;
    } views[] = {{0, 0, 5}, {90, 0, 0}, {270, 0, 1}, {180, 0, 4}, {0, 90, 3}};
    for (const auto& v : views) {
        state.SetAngles(v.azimuth, v.elevation);
        SLvx3DFrame frame;
        ASSERT_TRUE(RenderPictureOffscreen(state, 120, 90, &frame, &why)) << why;
        const uint8_t* middle = frame.Pixel(60, 45);
        ASSERT_NE(middle, nullptr);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(middle[k], CBoxScene::kColours[v.face][k]) << v.azimuth << "/" << v.elevation;
        const uint8_t* corner = frame.Pixel(0, 0);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0); // black background
    }
}

} // namespace
} // namespace lvxtest
