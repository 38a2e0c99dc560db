// Frames rendered through the off-screen context: colours at known points of a picture,
// contexts of different sizes one after the other, window texts, and the facade agreeing with
// Mesa itself. Each picture is also written as a PNG file into the test's build folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/gl_recorder.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_plane.h"
#include "gui/view3d/lvx3d_xyz_system.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/png_file.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "platform/tests/temp_folder.h"

extern char** environ;

namespace {

using Matrix = std::array<double, 16>;

struct SCamera {
    Matrix modelView;
    Matrix projection;
};

// The pictures' camera (centre, camera position, azimuth and elevation, a 30° perspective),
// computed with the recorder's matrix code.
SCamera PictureCamera(int width, int height, SLvx3DPoint centre, SLvx3DPoint camera, double azimuth,
                      double elevation, double farPlane) {
    CLvxGLRecorder m;
    SCamera c;
    m.MatrixMode(GL_PROJECTION);
    m.Perspective(30, double(width) / height, 1, farPlane);
    m.GetDoublev(GL_PROJECTION_MATRIX, c.projection.data());
    m.MatrixMode(GL_MODELVIEW);
    m.Translated(centre.x - camera.x, centre.y - camera.y, centre.z - camera.z);
    m.Rotated(elevation, 1, 0, 0);
    m.Rotated(azimuth, 0, 1, 0);
    m.Translated(-centre.x, -centre.y, -centre.z);
    m.GetDoublev(GL_MODELVIEW_MATRIX, c.modelView.data());
    return c;
}

// The window pixel of a scene point.
std::array<int, 2> PixelOf(const SCamera& c, int width, int height, SLvx3DPoint p) {
    const GLint viewport[4] = {0, 0, width, height};
    double x, y, z;
    EXPECT_TRUE(
        LvxProject(p.x, p.y, p.z, c.modelView.data(), c.projection.data(), viewport, &x, &y, &z));
    return {int(std::floor(x)), int(std::floor(y))};
}

// Every pixel of the 5 x 5 block around `at` within `tolerance` of the colour, per channel.
void ExpectColourAround(const SLvx3DFrame& frame, std::array<int, 2> at,
                        std::array<double, 3> colour, double tolerance, const char* what) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const uint8_t* p = frame.Pixel(at[0] + dx, at[1] + dy);
            ASSERT_NE(p, nullptr) << what << " outside the frame at (" << at[0] << ", " << at[1]
                                  << ")";
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], colour[k], tolerance)
                    << what << " at (" << at[0] + dx << ", " << at[1] + dy << ") channel " << k;
        }
    }
}

bool IsLit(const SLvx3DFrame& frame, int x, int y) {
    const uint8_t* p = frame.Pixel(x, y);
    return p != nullptr && (p[0] > 128 || p[1] > 128 || p[2] > 128);
}

// The frame as a PNG file, opaque (the frame's alpha is what blending left, not a coverage).
void SavePicture(const SLvx3DFrame& frame, const std::string& name) {
    std::vector<uint8_t> opaque = frame.rgba;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    EXPECT_TRUE(lvxtest::WritePngBottomUp(name, frame.width, frame.height, opaque)) << name;
}

// An opaque plane of 1 x 2 in z = 0 and, in front of part of it, a translucent one tilted
// towards the camera: RGB(240, 80, 80) with transparency 0x58.
class CPlanesScene {
public:
    CPlanesScene() {
        m_x.Set(90, 0, 1, 1, 0xFFFFFF, 0);      // +x, 1
        m_y.Set(0, 0, 2, 2, 0xFFFFFF, 0);       // +y, 2
        m_x2.Set(90, 0, 1.6, 1.6, 0xFFFFFF, 0); // +x, 1.6
        m_tilt.Set(0, 30, 1, 1, 0xFFFFFF, 0);   // (0, cos 30°, sin 30°)
        m_opaque.Set(&m_x, &m_y, nullptr, kOpaque, CLvx3DPlane::kFill, 0, 0, 0);
        m_glass.Set(&m_x2, &m_tilt, nullptr, kGlass, CLvx3DPlane::kFill, 0, 0, 0);
        scene.AddPrimitive(&m_opaque, 0);
        scene.AddPrimitive(&m_glass, 0);
    }
    static constexpr uint32_t kOpaque = Lvx3DColour(40, 160, 220);
    static constexpr uint32_t kGlass = Lvx3DColour(240, 80, 80, 0x58);
    CLvx3DScene scene;

private:
    CLvx3DRay m_x, m_y, m_x2, m_tilt;
    CLvx3DPlane m_opaque, m_glass;
};

void CheckPlanesFrame(const SLvx3DFrame& frame, const SCamera& camera) {
    const int w = frame.width, h = frame.height;
    // Alpha 255 - 0x58 = 167 over black and over the opaque colour.
    const double a = 167.0 / 255.0;
    const std::array<double, 3> opaque = {40, 160, 220}, glass = {240, 80, 80};
    std::array<double, 3> overBlack, overOpaque;
    for (int k = 0; k < 3; ++k) {
        overBlack[k] = glass[k] * a;
        overOpaque[k] = glass[k] * a + opaque[k] * (1 - a);
    }
    const double y = std::sqrt(0.75) / 2, z = 0.25; // the middle of the glass's height
    ExpectColourAround(frame, PixelOf(camera, w, h, {-0.3, -0.3, 0}), {0, 0, 0}, 0, "background");
    ExpectColourAround(frame, PixelOf(camera, w, h, {0.5, 1.43, 0}), opaque, 2, "opaque");
    ExpectColourAround(frame, PixelOf(camera, w, h, {0.5, y, z}), overOpaque, 2,
                       "glass over the opaque plane");
    ExpectColourAround(frame, PixelOf(camera, w, h, {1.3, y, z}), overBlack, 2,
                       "glass over the background");
}

SCamera PlanesCamera(int w, int h) {
    return PictureCamera(w, h, {0.5, 0.8, 0}, {0.5, 0.8, 6}, 0, 0, 20);
}

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(CLvxOSMesaContext::IsAvailable(&why)) << why;
    }
    void TearDown() override { EXPECT_EQ(CurrentLvxGLContext(), nullptr) << "left current"; }
};

} // namespace

TEST(View3DLibrary, ReferencesNoGLSymbol) {
    // nm lists the library's undefined symbols; GL, GLU, GLX and OSMesa functions are C
    // symbols, so their names appear unmangled.
    lvxtest::TempFolder folder;
    const std::string out = folder.Path() + "/symbols.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string nm = "nm", u = "-u", format = "--format=posix", library = LVX_VIEW3D_LIBRARY;
    char* argv[] = {nm.data(), u.data(), format.data(), library.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "nm", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(out);
    const std::regex gl("^(gl|glu|glX|OSMesa)[A-Z].*");
    bool sawDlopen = false;
    for (std::string line; std::getline(in, line);) {
        const std::string symbol = line.substr(0, line.find(' '));
        EXPECT_FALSE(std::regex_match(symbol, gl)) << symbol;
        sawDlopen = sawDlopen || symbol == "dlopen";
    }
    EXPECT_TRUE(sawDlopen) << "the list of undefined symbols was read";
}

TEST_F(Offscreen, OpaqueAndTranslucentPlanesShowTheirColoursAndTheBlend) {
    CPlanesScene planes;
    const int w = 320, h = 240;
    const SCamera camera = PlanesCamera(w, h);
    SLvx3DFrame frame;
    std::string error;
    ASSERT_TRUE(RenderSceneOffscreen(planes.scene, w, h, camera.modelView.data(),
                                     camera.projection.data(), false, &frame, &error))
        << error;
    SavePicture(frame, "view3d_planes.png");
    CheckPlanesFrame(frame, camera);
}

TEST_F(Offscreen, ASecondContextOfAnotherSizeRendersTheSameAfterTheFirstWasReleased) {
    CPlanesScene planes;
    std::string error;
    std::unique_ptr<CLvxOSMesaContext> first = CLvxOSMesaContext::Create(320, 240, &error);
    ASSERT_TRUE(first) << error;
    SLvx3DFrame frame;
    ASSERT_TRUE(RenderScene(*first, planes.scene, PlanesCamera(320, 240).modelView.data(),
                            PlanesCamera(320, 240).projection.data(), false, &frame, &error));
    first->Release();
    EXPECT_FALSE(HasCurrentLvxGL());

    std::unique_ptr<CLvxOSMesaContext> second = CLvxOSMesaContext::Create(200, 300, &error);
    ASSERT_TRUE(second) << error;
    const SCamera camera = PlanesCamera(200, 300);
    ASSERT_TRUE(RenderScene(*second, planes.scene, camera.modelView.data(),
                            camera.projection.data(), false, &frame, &error));
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 300);
    SavePicture(frame, "view3d_planes_second_context.png");
    CheckPlanesFrame(frame, camera);
    second->Release();

    // The first still renders when made current again.
    ASSERT_TRUE(RenderScene(*first, planes.scene, PlanesCamera(320, 240).modelView.data(),
                            PlanesCamera(320, 240).projection.data(), false, &frame, &error));
    CheckPlanesFrame(frame, PlanesCamera(320, 240));
    first->Release();
}

TEST_F(Offscreen, MakingOneContextCurrentReleasesTheOther) {
    std::unique_ptr<CLvxOSMesaContext> a = CLvxOSMesaContext::Create(16, 16);
    std::unique_ptr<CLvxOSMesaContext> b = CLvxOSMesaContext::Create(8, 8);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->MakeCurrent());
    EXPECT_EQ(CurrentLvxGLContext(), a.get());
    EXPECT_EQ(&LvxGL(), &a->GL());
    ASSERT_TRUE(b->MakeCurrent());
    EXPECT_FALSE(a->IsCurrent());
    EXPECT_TRUE(b->IsCurrent());
    GLint viewport[4] = {};
    LvxGL().GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8) << "calls reach the context made current";
    a->Release(); // not current: nothing
    EXPECT_TRUE(b->IsCurrent());
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(a->ReadPixels(&pixels)) << "only the current context reads back";
    EXPECT_TRUE(b->ReadPixels(&pixels));
    EXPECT_EQ(pixels.size(), 8u * 8u * 4u);
    b.reset(); // destroyed while current: nothing is left current
    EXPECT_FALSE(HasCurrentLvxGL());
    EXPECT_EQ(CurrentLvxGLContext(), nullptr);

    std::string error;
    EXPECT_FALSE(CLvxOSMesaContext::Create(0, 10, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CLvxOSMesaContext::Create(10, CLvxOSMesaContext::kMaxSize + 1));
}

TEST_F(Offscreen, TheRecordersMatricesAgreeWithMesas) {
    // The recorder answers the primitives' queries with our matrix code; Mesa keeps floats,
    // hence the tolerance.
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(64, 48);
    ASSERT_TRUE(context && context->MakeCurrent());
    CLvxGLRecorder recorder(64, 48);
    const double skew[16] = {1, 0.2, 0, 0, -0.3, 1, 0.1, 0, 0, 0.4, 1, 0, 0.5, 0.25, -2, 1};
    for (ILvxGL* gl : {static_cast<ILvxGL*>(&recorder), &context->GL()}) {
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Perspective(30, 64.0 / 48.0, 1, 25);
        gl->Ortho(-1, 2, -3, 4, -5, 6);
        gl->MatrixMode(GL_MODELVIEW);
        gl->LoadIdentity();
        gl->Translated(0.1, -0.2, -7);
        gl->Rotated(10, 1, 0, 0);
        gl->Rotated(320, 0, 1, 0);
        gl->PushMatrix();
        gl->Scaled(9, 9, 9);
        gl->PopMatrix();
        gl->Rotated(-47, 1, 2, -2); // an axis that is not of unit length
        gl->MultMatrixd(skew);
        gl->Scaled(1, 2, 0.5);
    }
    for (GLenum which : {GLenum(GL_MODELVIEW_MATRIX), GLenum(GL_PROJECTION_MATRIX)}) {
        double ours[16], mesa[16];
        recorder.GetDoublev(which, ours);
        context->GL().GetDoublev(which, mesa);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours[i], mesa[i], 1e-5 * std::max(1.0, std::fabs(mesa[i]))) << i;
    }
    // And project through Mesa's matrices as the primitives do.
    double wx, wy, wz, rx, ry, rz;
    ASSERT_TRUE(context->GL().Project(0.3, 0.4, 0.5, &wx, &wy, &wz));
    ASSERT_TRUE(recorder.Project(0.3, 0.4, 0.5, &rx, &ry, &rz));
    EXPECT_NEAR(wx, rx, 1e-4);
    EXPECT_NEAR(wy, ry, 1e-4);
    EXPECT_EQ(context->GL().GetError(), GLenum(GL_NO_ERROR));
    context->Release();
}

namespace {

// Axes with letters and a window text, as the diffraction picture shows them.
class CAxesScene {
public:
    explicit CAxesScene(lvxtest::CTestFontOwner* owner) {
        font.Create(owner, "MS Sans Serif", 120, 129, 127);
        axes.Build(1.0, 1.2, CLvx3DXYZSystem::kAllButNegativeY, nullptr, nullptr, nullptr, &font, 0,
                   0, 0, 0, 0, 0, false, false, false, false);
        corner.PlaceInWindow(4, 70, "#", &font, 0xFFFFFF);
        scene.AddPrimitive(&axes, 0);
        scene.AddPrimitive(&corner, 0);
    }
    CLvx3DFont font;
    CLvx3DXYZSystem axes;
    CLvx3DLabel corner;
    CLvx3DScene scene;
};

SCamera AxesCamera(int w, int h, double azimuth, double elevation) {
    // The scene's box is [-1.2, 1.2] x [0, 1.2] x [-1.2, 1.2]: radius about 2.08.
    const double r = std::sqrt(1.2 * 1.2 * 3);
    return PictureCamera(w, h, {0, 0, 0}, {0, 0, 3 * r + 1}, azimuth, elevation, 10 * r + 1);
}

// The hollow box of the test font at (x, y): both of its left columns lit from its bottom to its
// top, nothing lit left of it or below it.
void ExpectBoxGlyphAt(const SLvx3DFrame& frame, int x, int y) {
    for (int row = 0; row < lvxtest::CTestFontOwner::kGlyphHeight; ++row) {
        EXPECT_TRUE(IsLit(frame, x, y + row)) << "row " << row;
        EXPECT_TRUE(IsLit(frame, x + 1, y + row)) << "row " << row;
        EXPECT_FALSE(IsLit(frame, x - 1, y + row)) << "row " << row;
    }
    for (int column = 0; column < lvxtest::CTestFontOwner::kGlyphWidth; ++column) {
        EXPECT_TRUE(IsLit(frame, x + column, y)) << "column " << column;
        EXPECT_FALSE(IsLit(frame, x + column, y - 1)) << "column " << column;
    }
}

} // namespace

TEST_F(Offscreen, AWindowTextStaysAtItsPixelWhileTheSceneTurns) {
    lvxtest::CTestFontOwner owner;
    CAxesScene axes(&owner);
    const int w = 360, h = 280;
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(w, h);
    ASSERT_TRUE(context);
    CLvx3DFont::Prepare();
    const double views[][2] = {{320, 10}, {35, -40}, {180, 80}};
    for (const auto& view : views) {
        SCOPED_TRACE(testing::Message() << "azimuth " << view[0] << ", elevation " << view[1]);
        const SCamera camera = AxesCamera(w, h, view[0], view[1]);
        SLvx3DFrame frame;
        ASSERT_TRUE(RenderScene(*context, axes.scene, camera.modelView.data(),
                                camera.projection.data(), false, &frame));
        ExpectBoxGlyphAt(frame, 4, 70);
        // The axes turn: the letter "X" stands where its point projects.
        const std::array<int, 2> x = PixelOf(camera, w, h, {1.05, 0, 0});
        bool letter = false;
        for (int dy = 0; dy < 14 && !letter; ++dy)
            for (int dx = 0; dx < 10 && !letter; ++dx)
                letter = IsLit(frame, x[0] + dx, x[1] + dy);
        EXPECT_TRUE(letter) << "the letter X at its scene point";
        if (view[0] == 320)
            SavePicture(frame, "view3d_axes_six_rays.png");
    }
    EXPECT_EQ(owner.builds.size(), 1u) << "the glyph lists are built once per context";
    context->Release();
}

TEST_F(Offscreen, FontsBuildTheirListsAgainInANewContext) {
    lvxtest::CTestFontOwner owner;
    CAxesScene axes(&owner);
    const SCamera camera = AxesCamera(200, 150, 320, 10);
    SLvx3DFrame frame;
    {
        std::unique_ptr<CLvxOSMesaContext> first = CLvxOSMesaContext::Create(200, 150);
        ASSERT_TRUE(first);
        CLvx3DFont::Prepare();
        ASSERT_TRUE(RenderScene(*first, axes.scene, camera.modelView.data(),
                                camera.projection.data(), false, &frame));
        ExpectBoxGlyphAt(frame, 4, 70);
        first->Release();
    }
    // A new context has no glyph lists: without Prepare the text calls lists that do not exist
    // and shows nothing; after it, the lists are built again in the new context.
    std::unique_ptr<CLvxOSMesaContext> second = CLvxOSMesaContext::Create(200, 150);
    ASSERT_TRUE(second);
    ASSERT_TRUE(RenderScene(*second, axes.scene, camera.modelView.data(), camera.projection.data(),
                            false, &frame));
    EXPECT_FALSE(IsLit(frame, 5, 75));
    CLvx3DFont::Prepare();
    ASSERT_TRUE(RenderScene(*second, axes.scene, camera.modelView.data(), camera.projection.data(),
                            false, &frame));
    ExpectBoxGlyphAt(frame, 4, 70);
    EXPECT_EQ(owner.builds.size(), 2u);
    second->Release();
}

namespace {

// The graph cube of box mode: grids in the coordinate planes under the axes' box.
class CGridPrimitive : public CLvx3DPrimitive {
public:
    void DrawBoxed() override { DrawAxisPlaneGrids(); }
};

} // namespace

TEST_F(Offscreen, BoxModeAxesWithTicksAndTitles) {
    lvxtest::CTestFontOwner owner;
    CLvx3DFont font;
    font.Create(&owner, "MS Sans Serif", 90, 257, 127);
    CLvx3DXYZSystem axes;
    axes.Build(2, 2, CLvx3DXYZSystem::kAllAxes, "NM", "EFF", "DEG", &font, 800, 1, 30, 400, 0.001,
               -30, true, true, false, false);
    CGridPrimitive grid;
    CLvx3DScene scene;
    scene.AddPrimitive(&grid, 0);
    scene.AddPrimitive(&axes, 0);
    const int w = 640, h = 520;
    const double r = std::sqrt(12.0);
    const SCamera camera = PictureCamera(w, h, {0, 0, 0}, {0, 0, 3 * r + 1}, 320, 10, 10 * r + 1);
    SLvx3DFrame frame;
    CLvx3DFont::Prepare();
    ASSERT_TRUE(RenderSceneOffscreen(scene, w, h, camera.modelView.data(), camera.projection.data(),
                                     true, &frame));
    SavePicture(frame, "view3d_axes_box.png");
    // The axes alone as the top primitive: back to list mode (adding them to the scene put
    // them into immediate mode), and the glyph lists built again in the new context.
    axes.SetUseList(1);
    CLvx3DFont::Prepare();
    SLvx3DFrame alone;
    ASSERT_TRUE(RenderSceneOffscreen(axes, w, h, camera.modelView.data(), camera.projection.data(),
                                     true, &alone));
    SavePicture(alone, "view3d_axes_box_alone.png");
    // The edges leave the corner (-2, -2, -2) in the axes' grey.
    const std::array<int, 2> corner = PixelOf(camera, w, h, {-2, -2 + 0.5, -2});
    const uint8_t* edge = nullptr;
    for (int dx = -1; dx <= 1 && edge == nullptr; ++dx)
        if (IsLit(alone, corner[0] + dx, corner[1]))
            edge = alone.Pixel(corner[0] + dx, corner[1]);
    ASSERT_NE(edge, nullptr) << "the Y edge above the corner";
    EXPECT_NEAR(edge[0], 180, 2);
    EXPECT_NEAR(edge[2], 180, 2);
    // The grid's lines meet at the cube's centre; a corner of the cube is an end of the grey
    // edges.
    EXPECT_TRUE(
        IsLit(frame, PixelOf(camera, w, h, {0, 0, 0})[0], PixelOf(camera, w, h, {0, 0, 0})[1]));
    // The Y axis is logarithmic from 0.001 to 1: "10^-2" and "10^-1" at -2/3 and 2/3.
    EXPECT_EQ(axes.GetTickText(10), "10^-2");
    EXPECT_EQ(axes.GetTickText(11), "10^-1");
    const std::array<int, 2> tick = PixelOf(camera, w, h, {-2, -2 + 4.0 / 3, -2 - 2.1 / 15});
    bool text = false;
    for (int dy = 0; dy < 14 && !text; ++dy)
        for (int dx = 0; dx < 60 && !text; ++dx)
            text = IsLit(frame, tick[0] + dx, tick[1] + dy);
    EXPECT_TRUE(text) << "the tick text 10^-2 where it is placed";
}

TEST_F(Offscreen, AnglePlanesWithArcsAndArrows) {
    // A picture to look at: a beam with its arrow head, the angle it makes with the normal as a
    // translucent sector with two arcs, over the axes.
    lvxtest::CTestFontOwner owner;
    CLvx3DFont font;
    font.Create(&owner, "MS Sans Serif", 120, 129, 127);
    CLvx3DXYZSystem axes;
    axes.Build(1.0, 1.2, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr, nullptr, &font, 0, 0, 0, 0, 0,
               0, false, false, false, false);
    CLvx3DRay beam, normal;
    beam.Set(40, 0, 1.0, 1.0, Lvx3DColour(255, 200, 100), CLvx3DRay::kArrowHead);
    beam.SetHeadLength(5);
    beam.SetTipPosition(45);
    normal.Set(0, 0, 0.6, 0.6, Lvx3DColour(80, 240, 80), 0);
    CLvx3DPlane sector;
    sector.Set(&beam, &normal, nullptr, Lvx3DColour(80, 240, 80, 0x58),
               CLvx3DPlane::kFill | CLvx3DPlane::kTriangle | CLvx3DPlane::kArcs,
               Lvx3DColour(60, 240, 60), 2, 0.19);
    CLvx3DScene scene;
    scene.AddPrimitive(&axes, 0);
    scene.AddPrimitive(&beam, 0);
    scene.AddPrimitive(&normal, 0);
    scene.AddPrimitive(&sector, 1);
    const int w = 400, h = 300;
    const SCamera camera = AxesCamera(w, h, 330, 25);
    SLvx3DFrame frame;
    CLvx3DFont::Prepare();
    ASSERT_TRUE(RenderSceneOffscreen(scene, w, h, camera.modelView.data(), camera.projection.data(),
                                     false, &frame));
    SavePicture(frame, "view3d_angle_sector.png");
    // The arrow's tip sits 45 % along the beam, drawn in the beam's colour.
    const SLvx3DPoint tip = beam.EndAt(0.45);
    const std::array<int, 2> at = PixelOf(camera, w, h, tip);
    bool orange = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (const uint8_t* p = frame.Pixel(at[0] + dx, at[1] + dy))
                orange = orange || (p[0] > 200 && p[1] > 150 && p[2] < 150);
    EXPECT_TRUE(orange);
}
