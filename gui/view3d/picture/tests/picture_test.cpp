// The picture control as a person uses it: real windows on a display, the mouse driven through
// the display's input (drags, right clicks) or the toolkit's wheel events, and every frame
// checked by its pixels: the buffer, the screen and the off-screen image of one scene agree.
#include <gtest/gtest.h>

#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/ui/fonts.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/view3d/gl_recorder.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/picture/glyph_rasteriser.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/picture_cursors.h"
#include "gui/view3d/picture/tests/picture_test_frame.h"
#include "gui/view3d/tests/fixture_box_scene.h"

using namespace std::chrono_literals;

namespace lvxtest {
namespace {

const wxSize kPictureSize(300, 200);

// Pixels of two pictures of one size whose largest channel difference exceeds `tolerance`.
int CountDiffering(const wxImage& a, const wxImage& b, int tolerance) {
    if (a.GetSize() != b.GetSize())
        return a.GetWidth() * a.GetHeight() + 1;
    int differing = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    const int n = a.GetWidth() * a.GetHeight();
    for (int i = 0; i < n; ++i) {
        int largest = 0;
        for (int k = 0; k < 3; ++k)
            largest = std::max(largest, std::abs(int(p[3 * i + k]) - int(q[3 * i + k])));
        if (largest > tolerance)
            ++differing;
    }
    return differing;
}

bool SameColour(const wxImage& image, int x, int y, const GLubyte* rgb) {
    return image.GetRed(x, y) == rgb[0] && image.GetGreen(x, y) == rgb[1] &&
           image.GetBlue(x, y) == rgb[2];
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GuiAvailable())
            GTEST_SKIP() << "no display";
        std::string why;
        if (!CLvxOSMesaContext::IsAvailable(&why))
            GTEST_SKIP() << why;
        CLvx3DPicture::FailContextsForTesting(false);
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->Destroy();
            Pump(50ms);
        }
        CLvx3DPicture::FailContextsForTesting(false);
    }

    // A frame with one picture of the box scene at (0, 0), shown, its first frame painted.
    CLvx3DPicture* ShowPicture(const wxSize& panel = wxSize(400, 300)) {
        frame = new CPictureTestFrame(panel);
        CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), kPictureSize);
        picture->SetPrimitive(&scene);
        frame->Show();
        EXPECT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().bitmapFrames == 1; }));
        return picture;
    }
    // Paints again and waits until the picture renders through its window context.
    static bool GoDirect(CLvx3DPicture* picture) {
        const int before = picture->GetPaintCounts().directFrames;
        picture->Refresh();
        return PumpUntil([&] { return picture->GetPaintCounts().directFrames > before; });
    }
    static bool Repaint(CLvx3DPicture* picture) {
        const int copies = picture->GetPaintCounts().bitmapCopies;
        const int direct = picture->GetPaintCounts().directFrames;
        picture->Refresh();
        if (picture->GetCanvas() != nullptr && picture->GetCanvas()->IsShown())
            picture->GetCanvas()->Refresh();
        return PumpUntil([&] {
            const auto& c = picture->GetPaintCounts();
            return c.bitmapCopies > copies || c.directFrames > direct;
        });
    }
    // What the screen shows of the picture, its canvas included (the screen's pixels of the
    // picture's area; the canvas's own window would give the toolkit's copy of an old frame).
    static wxImage Screen(CLvx3DPicture* picture) { return CaptureWindow(picture); }
    // Every picture through its buffer from now on (pictures made later clear the flag).
    static void ForceBitmap(CLvx3DPicture* picture) {
        const int frames = picture->GetPaintCounts().bitmapFrames;
        CLvx3DPicture::SetIndirectPainting(true);
        picture->Refresh();
        EXPECT_TRUE(PumpUntil([&] {
            return picture->IsBitmapMode() && !picture->GetCanvas()->IsShown() &&
                   picture->GetPaintCounts().bitmapFrames > frames;
        }));
        Pump(100ms);
    }

    CBoxScene scene;
    CPictureTestFrame* frame = nullptr;
};

// ---- the mode of each paint

TEST_F(PictureTest, FirstPaintGoesThroughTheBufferTheSecondDirect) {
    CLvx3DPicture* picture = ShowPicture();
    ASSERT_TRUE(GoDirect(picture));
    // The window's first paint rendered into the buffer; the next one made the window context
    // (and showed the canvas, whose paint renders), and it stays direct.
    const auto& roads = picture->GetPaintCounts().first;
    ASSERT_GE(roads.size(), 2u);
    EXPECT_EQ(roads[0], CLvx3DPicture::kBitmapRendered);
    for (size_t i = 1; i < roads.size(); ++i)
        EXPECT_EQ(roads[i], CLvx3DPicture::kDirectRendered) << i;
    EXPECT_EQ(picture->GetPaintCounts().bitmapFrames, 1);
    EXPECT_FALSE(picture->IsBitmapMode());
    EXPECT_TRUE(picture->GetCanvas()->IsShown());
    SaveScreenshot(Screen(picture), "picture_second_paint_direct");
}

TEST_F(PictureTest, IndirectFlagSendsEveryPictureThroughItsBuffer) {
    frame = new CPictureTestFrame(wxSize(640, 240));
    CLvx3DPicture* a = frame->AddPicture(wxPoint(0, 0), kPictureSize);
    CLvx3DPicture* b = frame->AddPicture(wxPoint(320, 0), kPictureSize);
    CBoxScene other;
    a->SetPrimitive(&scene);
    b->SetPrimitive(&other);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] {
        return a->GetPaintCounts().bitmapFrames == 1 && b->GetPaintCounts().bitmapFrames == 1;
    }));
    ASSERT_TRUE(GoDirect(a));
    ASSERT_TRUE(GoDirect(b));

    CLvx3DPicture::ToggleIndirectPainting();
    EXPECT_TRUE(CLvx3DPicture::GetIndirectPainting());
    ASSERT_TRUE(PumpUntil([&] {
        return a->GetPaintCounts().bitmapFrames == 2 && b->GetPaintCounts().bitmapFrames == 2;
    }));
    EXPECT_TRUE(a->IsBitmapMode());
    EXPECT_TRUE(b->IsBitmapMode());
    EXPECT_FALSE(a->GetCanvas()->IsShown());

    // Unchanged, a frame in the buffer is copied, not rendered again.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Repaint(a));
    EXPECT_EQ(a->GetPaintCounts().bitmapFrames, 2);
    EXPECT_EQ(a->GetPaintCounts().last, CLvx3DPicture::kBitmapCopied);
    // A turn is rendered.
    a->Rotate(15, 0, true);
    EXPECT_TRUE(PumpUntil([&] { return a->GetPaintCounts().bitmapFrames == 3; }));

    CLvx3DPicture::ToggleIndirectPainting();
    EXPECT_FALSE(CLvx3DPicture::GetIndirectPainting());
    EXPECT_TRUE(PumpUntil([&] { return !a->IsBitmapMode() && !b->IsBitmapMode(); }));
}

TEST_F(PictureTest, ScrollSizeBeyondTheParentPaintsThroughTheBuffer) {
    frame = new CPictureTestFrame(wxSize(500, 500));
    CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), kPictureSize);
    picture->SetPrimitive(&scene);
    picture->SetScrollSize(wxSize(600, 400));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().bitmapFrames == 1; }));
    ASSERT_TRUE(Repaint(picture));
    ASSERT_TRUE(Repaint(picture));
    EXPECT_TRUE(picture->IsBitmapMode());
    EXPECT_EQ(picture->GetPaintCounts().directFrames, 0);

    frame->SetPanelSize(wxSize(600, 400));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetPanel()->GetClientSize() == wxSize(600, 400); }));
    ASSERT_TRUE(GoDirect(picture));
    EXPECT_FALSE(picture->IsBitmapMode());

    frame->SetPanelSize(wxSize(599, 450));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetPanel()->GetClientSize() == wxSize(599, 450); }));
    picture->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return picture->IsBitmapMode(); }));
}

TEST_F(PictureTest, EmptySceneIsRefusedAndNothingIsPainted) {
    scene.empty = true;
    frame = new CPictureTestFrame(wxSize(400, 300));
    CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), kPictureSize);
    picture->SetPrimitive(&scene);
    EXPECT_EQ(picture->GetPrimitive(), nullptr);
    CLvxGLRecorder gl;
    CLvxGLScope scope(gl);
    frame->Show();
    Pump(300ms);
    EXPECT_EQ(picture->GetPaintCounts().last, CLvx3DPicture::kNoPaint);
    EXPECT_FALSE(picture->IsGLReady());
    EXPECT_EQ(scene.draws, 0);
    EXPECT_TRUE(gl.Events().empty());
}

// ---- the view: zoom extents, the mouse tools, the wheel

TEST_F(PictureTest, ZoomExtentsRestoresTheCameraAndKeepsTheAngles) {
    CLvx3DPicture* picture = ShowPicture();
    picture->Rotate(30, 20, true);
    const wxImage turned = picture->GetPictureImage(kPictureSize.x, kPictureSize.y);
    picture->MoveCamera(0.3, 0.2, 4, true);
    EXPECT_GT(CountDiffering(turned, picture->GetPictureImage(kPictureSize.x, kPictureSize.y), 0),
              1000);

    picture->ZoomExtents();
    const double* camera = picture->GetState().GetCamera();
    EXPECT_DOUBLE_EQ(camera[0], 0);
    EXPECT_DOUBLE_EQ(camera[1], 0);
    EXPECT_DOUBLE_EQ(camera[2], 5.75);
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 350);
    EXPECT_DOUBLE_EQ(picture->GetState().GetElevation(), 30);
    EXPECT_EQ(CountDiffering(turned, picture->GetPictureImage(kPictureSize.x, kPictureSize.y), 0),
              0);
}

class PictureMouseTest : public PictureTest {
protected:
    wxPoint OnScreen(CLvx3DPicture* picture, int x, int y) {
        return picture->ClientToScreen(wxPoint(x, y));
    }
    // A left-button drag through the display's input, in `steps` moves.
    void Drag(CLvx3DPicture* picture, wxPoint from, wxPoint to, int steps = 8) {
        wxUIActionSimulator sim;
        sim.MouseMove(OnScreen(picture, from.x, from.y));
        Pump(50ms);
        sim.MouseDown();
        Pump(50ms);
        for (int i = 1; i <= steps; ++i) {
            const wxPoint p =
                from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps);
            sim.MouseMove(OnScreen(picture, p.x, p.y));
            Pump(30ms);
        }
        sim.MouseUp();
        Pump(80ms);
    }
    void RightClick(CLvx3DPicture* picture) {
        wxUIActionSimulator sim;
        sim.MouseMove(OnScreen(picture, 150, 100));
        Pump(30ms);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        Pump(80ms);
    }
    // A wheel turn of `notches` at the picture's middle, as the toolkit delivers it to the
    // window under the mouse.
    void Wheel(CLvx3DPicture* picture, int notches) {
        wxWindow* target = picture;
        if (picture->GetCanvas()->IsShown())
            target = picture->GetCanvas();
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = 120 * notches;
        wheel.m_wheelDelta = 120;
        wheel.m_x = 150;
        wheel.m_y = 100;
        wheel.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(wheel);
        Pump(30ms);
    }
    void SetCommands(CLvx3DPicture* picture) {
        picture->SetToolSelectionCommand(0, CLvx3DPicture::kCommandNoTool);
        picture->SetToolSelectionCommand(1, CLvx3DPicture::kCommandRotate);
        picture->SetToolSelectionCommand(2, CLvx3DPicture::kCommandMove);
        picture->SetToolSelectionCommand(3, CLvx3DPicture::kCommandZoom);
    }
};

TEST_F(PictureMouseTest, FourRightClicksPostTheToolCommandsInTurn) {
    CLvx3DPicture* picture = ShowPicture();
    SetCommands(picture);
    const int expected[4] = {CLvx3DPicture::kCommandRotate, CLvx3DPicture::kCommandMove,
                             CLvx3DPicture::kCommandZoom, CLvx3DPicture::kCommandNoTool};
    for (int i = 0; i < 4; ++i) {
        RightClick(picture);
        EXPECT_EQ(picture->GetToolMode(), (i + 1) % 4);
    }
    ASSERT_TRUE(PumpUntil([&] { return frame->posted.size() >= 4; }));
    ASSERT_EQ(frame->posted.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frame->posted[size_t(i)].id, expected[i]) << i;
        EXPECT_EQ(frame->posted[size_t(i)].object, picture);
    }
}

TEST_F(PictureMouseTest, ToolWithoutCommandPostsNothing) {
    CLvx3DPicture* picture = ShowPicture();
    picture->SetToolSelectionCommand(2, CLvx3DPicture::kCommandMove);
    picture->SetToolSelectionCommand(3, 1);   // an id of 1 is no command
    picture->SetToolSelectionCommand(7, 555); // no such tool
    picture->SetToolMode(1, true);
    picture->SetToolMode(3, true);
    picture->SetToolMode(2, false);
    Pump(100ms);
    EXPECT_TRUE(frame->posted.empty());
    picture->SetToolMode(2, true);
    EXPECT_TRUE(PumpUntil([&] { return frame->posted.size() == 1; }));
}

TEST_F(PictureMouseTest, DragAcrossTheWholeWidthTurnsHalfWayRound) {
    CLvx3DPicture* picture = ShowPicture();
    ASSERT_TRUE(GoDirect(picture));
    picture->SetToolMode(CLvx3DPicture::kToolRotate, false);
    const wxImage before = Screen(picture);
    // The mouse is captured: the drag ends just beyond the right edge.
    Drag(picture, wxPoint(0, 100), wxPoint(kPictureSize.x, 100));
    EXPECT_NEAR(picture->GetState().GetAzimuth(), 140, 1e-9); // 320 + 180 - 360
    EXPECT_NEAR(picture->GetState().GetElevation(), 10, 1e-9);
    const wxImage after = Screen(picture);
    SaveScreenshot(after, "picture_turned_by_drag");
    EXPECT_GT(CountDiffering(before, after, 16), 1000);

    // A drag down by a quarter of the height raises the elevation by 45°, and stops at 90°.
    Drag(picture, wxPoint(150, 50), wxPoint(150, 100));
    EXPECT_NEAR(picture->GetState().GetElevation(), 55, 1e-9);
    Drag(picture, wxPoint(150, 10), wxPoint(150, 190));
    EXPECT_NEAR(picture->GetState().GetElevation(), 90, 1e-9);
}

TEST_F(PictureMouseTest, WheelTurnsTenDegreesPerNotchWithTheRotateToolOnly) {
    CLvx3DPicture* picture = ShowPicture();
    Wheel(picture, 2); // no tool: the wheel is left to the window
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 320);
    picture->SetToolMode(CLvx3DPicture::kToolRotate, false);
    Wheel(picture, 2);
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 340);
    Wheel(picture, -5);
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 290);
    Wheel(picture, 8); // 370 → 10
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 10);
    picture->SetToolMode(CLvx3DPicture::kToolMove, false);
    Wheel(picture, 3);
    EXPECT_DOUBLE_EQ(picture->GetState().GetAzimuth(), 10);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[2], 5.75);
}

TEST_F(PictureMouseTest, ZoomStopsTheCameraBetweenOneAndNineRadii) {
    CLvx3DPicture* picture = ShowPicture();
    ASSERT_TRUE(GoDirect(picture));
    picture->SetToolMode(CLvx3DPicture::kToolZoom, false);
    // Up the wheel brings the camera nearer; far enough it stops at centre z + radius + 1.
    Wheel(picture, 1);
    const double z1 = picture->GetState().GetCamera()[2];
    EXPECT_LT(z1, 5.75);
    for (int i = 0; i < 40; ++i)
        Wheel(picture, 3);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[2], 0.25 + 1.5 + 1);
    // Dragging down moves it away, up to centre z + 9 radius + 1.
    for (int i = 0; i < 4; ++i)
        Drag(picture, wxPoint(150, 5), wxPoint(150, 195), 4);
    EXPECT_DOUBLE_EQ(picture->GetState().GetCamera()[2], 0.25 + 9 * 1.5 + 1);
    SaveScreenshot(Screen(picture), "picture_zoomed_out");
}

TEST_F(PictureMouseTest, MoveToolDragsTheSceneWithTheMouse) {
    CLvx3DPicture* picture = ShowPicture();
    picture->GetState().SetAngles(0, 0); // the cyan face straight on
    picture->AskForRedraw(true);
    ASSERT_TRUE(GoDirect(picture));
    picture->SetToolMode(CLvx3DPicture::kToolMove, false);
    const wxImage before = Screen(picture);
    const GLubyte* cyan = CBoxScene::kColours[5];
    ASSERT_TRUE(SameColour(before, 150, 100, cyan));
    EXPECT_FALSE(SameColour(before, 280, 100, cyan));
    Drag(picture, wxPoint(100, 100), wxPoint(200, 60));
    EXPECT_LT(picture->GetState().GetCamera()[0], 0); // the camera goes left, the scene right
    EXPECT_LT(picture->GetState().GetCamera()[1], 0); // ... and down, the scene up
    const wxImage after = Screen(picture);
    SaveScreenshot(after, "picture_moved");
    // The face's right edge lay about 68 pixels right of the middle; it moved 100 to the right.
    EXPECT_TRUE(SameColour(after, 240, 60, cyan));
    EXPECT_FALSE(SameColour(after, 60, 100, cyan));
}

// ---- pictures by their pixels

TEST_F(PictureTest, BufferFrameScreenAndPictureImageAgree) {
    CLvx3DPicture* picture = ShowPicture();
    ForceBitmap(picture);
    const wxImage buffer = picture->GetFrameBitmap().ConvertToImage();
    const wxImage image = picture->GetPictureImage(kPictureSize.x, kPictureSize.y);
    const wxImage screen = Screen(picture);
    SaveScreenshot(screen, "picture_bitmap_mode");
    EXPECT_EQ(CountDiffering(buffer, image, 0), 0);
    EXPECT_EQ(CountDiffering(buffer, screen, 0), 0);
    // Not a blank picture: the faces seen from azimuth 320, elevation 10 are +z, -x and +y.
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            coloured += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 0;
    EXPECT_GT(coloured, 5000);
    EXPECT_TRUE(SameColour(image, 150, 100, CBoxScene::kColours[5]));

    // Direct: the screen agrees with the off-screen frame but for a few edge pixels.
    CLvx3DPicture::SetIndirectPainting(false);
    ASSERT_TRUE(GoDirect(picture));
    const wxImage direct = Screen(picture);
    SaveScreenshot(direct, "picture_direct_mode");
    const wxImage offscreen = picture->GetPictureImage(kPictureSize.x, kPictureSize.y);
    EXPECT_EQ(CountDiffering(offscreen, image, 0), 0);
    EXPECT_LT(CountDiffering(direct, offscreen, 24), kPictureSize.x * kPictureSize.y / 100);

    // A turned scene in both roads.
    picture->Rotate(-60, 25, true);
    const wxImage turnedDirect = Screen(picture);
    const wxImage turned = picture->GetPictureImage(kPictureSize.x, kPictureSize.y);
    SaveScreenshot(turnedDirect, "picture_direct_turned");
    EXPECT_GT(CountDiffering(turned, offscreen, 24), 1000);
    EXPECT_LT(CountDiffering(turnedDirect, turned, 24), kPictureSize.x * kPictureSize.y / 100);
}

// The box with a text label at a window position, in a font owned by the picture.
class PictureTextTest : public PictureTest {
protected:
    const wxSize kTextPictureSize{400, 200};
    CLvx3DScene composed;
    CLvx3DLabel label;
    CLvx3DFont font;
    std::string text = "Az 17";

    CLvx3DPicture* ShowLabelled(const char* face = "MS Sans Serif",
                                const char* labelText = nullptr) {
        if (labelText != nullptr)
            text = labelText;
        frame = new CPictureTestFrame(wxSize(420, 300));
        // Wide enough that the turning box never reaches the label in the lower-left corner.
        CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), kTextPictureSize);
        font.Create(picture, face, 120, 1, 127);
        label.PlaceInWindow(4, 70, text.c_str(), &font, 0x00FFFFFF);
        composed.AddPrimitive(&scene, 0);
        composed.AddPrimitive(&label, 0);
        picture->SetPrimitive(&composed);
        frame->Show();
        EXPECT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().bitmapFrames == 1; }));
        return picture;
    }
    // The lower-left corner of the window, where the label stands (image rows top down).
    static wxImage LabelArea(const wxImage& image) {
        return image.GetSubImage(wxRect(0, image.GetHeight() - 92, 60, 32));
    }
    static int Ink(const wxImage& area) {
        int ink = 0;
        for (int y = 0; y < area.GetHeight(); ++y)
            for (int x = 0; x < area.GetWidth(); ++x)
                ink += area.GetRed(x, y) > 128 && area.GetGreen(x, y) > 128 &&
                       area.GetBlue(x, y) > 128;
        return ink;
    }
};

TEST_F(PictureTextTest, WindowLabelKeepsItsPixelsWhileTheSceneTurns) {
    CLvx3DPicture* picture = ShowLabelled();
    for (bool direct : {false, true}) {
        if (direct) {
            CLvx3DPicture::SetIndirectPainting(false);
            ASSERT_TRUE(GoDirect(picture));
        } else {
            ForceBitmap(picture);
        }
        const wxImage first = Screen(picture);
        const wxImage area = LabelArea(first);
        EXPECT_GT(Ink(area), 40) << "direct " << direct;
        for (int turn = 0; turn < 3; ++turn) {
            picture->Rotate(40, 15, true);
            const wxImage now = Screen(picture);
            EXPECT_EQ(CountDiffering(area, LabelArea(now), direct ? 24 : 0), 0)
                << "direct " << direct << " turn " << turn;
            EXPECT_GT(CountDiffering(first, now, 24), 500); // the scene did turn
        }
        SaveScreenshot(Screen(picture), direct ? "picture_label_direct" : "picture_label_bitmap");
    }
}

// The glyph raster of a character drawn alone at a size, as the toolkit draws it.
SLvxGlyphRaster Expected(char32_t character) {
    return LvxRasteriseCharacter(MakeFont("MS Sans Serif", 12), character);
}

TEST_F(PictureTextTest, GreekFontShowsTheGreekLettersOfItsLatinOnes) {
    const struct {
        char latin;
        char32_t greek;
    } letters[] = {{'q', U'θ'}, {'j', U'ϕ'}, {'d', U'δ'}, {'t', U'τ'}, {'y', U'ψ'}};
    const auto& symbol = LvxFontRasters("Symbol", 120, 127);
    const auto& latin = LvxFontRasters("MS Sans Serif", 120, 127);
    for (const auto& l : letters) {
        const SLvxGlyphRaster& got = symbol[size_t(l.latin)];
        const SLvxGlyphRaster want = Expected(l.greek);
        EXPECT_GT(std::count_if(got.bits.begin(), got.bits.end(), [](uint8_t b) { return b; }), 0);
        EXPECT_EQ(got.bits, want.bits) << l.latin;
        EXPECT_EQ(got.width, want.width) << l.latin;
        EXPECT_NE(got.bits, latin[size_t(l.latin)].bits) << l.latin;
    }

    // On the screen: the label "q" in the Greek font is the raster of θ at the label's place.
    CLvx3DPicture* picture = ShowLabelled("Symbol", "q");
    ForceBitmap(picture);
    const wxImage screen = Screen(picture);
    SaveScreenshot(screen, "picture_greek_theta");
    const SLvxGlyphRaster theta = Expected(U'θ');
    // glBitmap puts raster pixel (i, j) at window (4 - x origin + i, 70 - y origin + j), the
    // raster position rounded: a pixel either way is allowed.
    ASSERT_GT(theta.width, 3);
    int best = theta.width * theta.height;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int mismatches = 0;
            for (int j = -1; j <= theta.height; ++j)
                for (int i = -1; i <= theta.width; ++i) {
                    const int x = 4 - int(theta.xOrigin) + i + dx;
                    const int y = screen.GetHeight() - 1 - (70 - int(theta.yOrigin) + j + dy);
                    const bool lit = screen.GetRed(x, y) == 255 && screen.GetGreen(x, y) == 255 &&
                                     screen.GetBlue(x, y) == 255;
                    mismatches += lit != theta.Ink(i, j);
                }
            best = std::min(best, mismatches);
        }
    EXPECT_EQ(best, 0);
}

TEST_F(PictureTextTest, FontsRebuildAfterAnotherContextAndAfterAPictureImage) {
    CLvx3DPicture* picture = ShowLabelled();
    ForceBitmap(picture);
    ASSERT_TRUE(font.IsBuilt());
    const wxImage area = LabelArea(Screen(picture));
    ASSERT_GT(Ink(area), 40);

    // A second picture makes its context: every font is marked unbuilt.
    CLvx3DPicture* second = frame->AddPicture(wxPoint(0, 210), wxSize(100, 80));
    CBoxScene other;
    second->SetPrimitive(&other);
    CLvx3DPicture::SetIndirectPainting(true); // the new picture cleared it
    ASSERT_TRUE(PumpUntil([&] { return second->GetPaintCounts().bitmapFrames == 1; }));
    EXPECT_FALSE(font.IsBuilt());
    picture->AskForRedraw(true);
    ASSERT_TRUE(Repaint(picture));
    EXPECT_TRUE(font.IsBuilt());
    EXPECT_EQ(CountDiffering(area, LabelArea(Screen(picture)), 0), 0);

    // A picture image renders in a temporary context: again unbuilt, and right in both.
    const wxImage image = picture->GetPictureImage(480, 240);
    EXPECT_EQ(CountDiffering(area, LabelArea(image.GetSubImage(wxRect(0, 40, 400, 200))), 0), 0)
        << "the label of the larger image stands at the same place from the lower-left corner";
    EXPECT_FALSE(font.IsBuilt());
    picture->AskForRedraw(true);
    ASSERT_TRUE(Repaint(picture));
    EXPECT_TRUE(font.IsBuilt());
    EXPECT_EQ(CountDiffering(area, LabelArea(Screen(picture)), 0), 0);
    second->Destroy();
}

TEST_F(PictureTest, DirectAndBufferedPicturesInOneWindowKeepTheirOwnScenes) {
    frame = new CPictureTestFrame(wxSize(640, 240));
    CLvx3DPicture* buffered = frame->AddPicture(wxPoint(0, 0), kPictureSize);
    CLvx3DPicture* direct = frame->AddPicture(wxPoint(320, 0), kPictureSize);
    CBoxScene other;
    buffered->SetPrimitive(&scene);
    direct->SetPrimitive(&other);
    // Straight on: the buffered one shows its +z face, the direct one its -x face.
    buffered->GetState().SetAngles(0, 0);
    direct->GetState().SetAngles(90, 0);
    buffered->SetScrollSize(wxSize(2000, 2000)); // never fits: always through the buffer
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] {
        return buffered->GetPaintCounts().bitmapFrames == 1 &&
               direct->GetPaintCounts().bitmapFrames == 1;
    }));
    ASSERT_TRUE(GoDirect(direct));
    for (int round = 0; round < 12; ++round) {
        const double turn = (round % 2) ? -6 : 6;
        buffered->Rotate(turn, 0, true);
        direct->Rotate(-turn, 0, true);
        const wxImage b = Screen(buffered);
        const wxImage d = Screen(direct);
        ASSERT_TRUE(buffered->IsBitmapMode());
        ASSERT_FALSE(direct->IsBitmapMode());
        EXPECT_TRUE(SameColour(b, 150, 100, CBoxScene::kColours[5])) << round;
        EXPECT_TRUE(SameColour(d, 150, 100, CBoxScene::kColours[0])) << round;
        EXPECT_EQ(CountDiffering(b, buffered->GetPictureImage(300, 200), 0), 0) << round;
        EXPECT_LT(CountDiffering(d, direct->GetPictureImage(300, 200), 24), 600) << round;
    }
    SaveScreenshot(CaptureWindow(frame->GetPanel()), "pictures_direct_and_buffered");
}

TEST_F(PictureTest, ContextThatCannotBeMadePaintsTheMessageAndNoGLCall) {
    CLvx3DPicture::FailContextsForTesting(true);
    frame = new CPictureTestFrame(wxSize(400, 300));
    CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), kPictureSize);
    picture->SetPrimitive(&scene);
    {
        CLvxGLRecorder gl;
        CLvxGLScope scope(gl);
        frame->Show();
        ASSERT_TRUE(PumpUntil(
            [&] { return picture->GetPaintCounts().last == CLvx3DPicture::kUnavailable; }));
        picture->Rotate(10, 0, true);
        Pump(100ms);
        EXPECT_TRUE(gl.Events().empty());
    }
    EXPECT_EQ(scene.draws, 0);
    const wxImage screen = Screen(picture);
    SaveScreenshot(screen, "picture_gl_unavailable");
    const wxRect text = InkBounds(screen, wxRect(0, 0, 300, 200));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_GT(text.width, 80); // a line of text across the middle
    EXPECT_LT(text.height, 30);

    // It tries again after RedrawAll.
    CLvx3DPicture::FailContextsForTesting(false);
    CLvx3DPicture::RedrawAll();
    EXPECT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().directFrames > 0; }));
    EXPECT_GT(scene.draws, 0);
}

// ---- the application's hook and command 32881

TEST_F(PictureTest, IndirectCommandTogglesTheFlagAndShowsItsCheckMark) {
    CLvx3DPicture* picture = ShowPicture();
    ASSERT_TRUE(GoDirect(picture));
    wxMenuItem* item = frame->GetMenuBar()->FindItem(kIndirectPaintingMenuId);
    ASSERT_NE(item, nullptr);
    frame->UpdateWindowUI();
    EXPECT_FALSE(item->IsChecked());

    wxCommandEvent command(wxEVT_MENU, kIndirectPaintingMenuId);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(CLvx3DPicture::GetIndirectPainting());
    frame->UpdateWindowUI();
    EXPECT_TRUE(item->IsChecked());
    EXPECT_TRUE(PumpUntil([&] { return picture->IsBitmapMode(); }));

    // The application's start-up through the hook: the stored setting, then RedrawAll, which
    // makes every context anew.
    const auto& hook = CLvx3DPicture::GetIndirectPaintingHook();
    const int frames = picture->GetPaintCounts().directFrames;
    hook.set(false);
    hook.redrawAll();
    EXPECT_FALSE(hook.get());
    frame->UpdateWindowUI();
    EXPECT_FALSE(item->IsChecked());
    EXPECT_TRUE(PumpUntil([&] {
        return !picture->IsBitmapMode() && picture->GetPaintCounts().directFrames > frames;
    }));
    hook.toggle();
    EXPECT_TRUE(hook.get());
    frame->UpdateWindowUI();
    EXPECT_TRUE(item->IsChecked());
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_FALSE(hook.get());
    frame->UpdateWindowUI();
    EXPECT_FALSE(item->IsChecked());

    // A display change: the picture releases its context at its next paint and makes a new
    // one (the first frame of a new context renders even in bitmap mode).
    hook.set(true);
    ASSERT_TRUE(PumpUntil([&] { return picture->IsBitmapMode(); }));
    Pump(100ms);
    const int buffered = picture->GetPaintCounts().bitmapFrames;
    wxDisplayChangedEvent changed;
    frame->GetEventHandler()->ProcessEvent(changed);
    EXPECT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().bitmapFrames > buffered; }));
    EXPECT_TRUE(picture->IsBitmapMode());
    // A new picture (a new view) clears the flag, as the views come before the setting.
    CLvx3DPicture late;
    EXPECT_FALSE(CLvx3DPicture::GetIndirectPainting());
}

TEST(PictureCursorTest, CursorsAreDrawnWithTheirHotSpots) {
    if (!GuiAvailable())
        GTEST_SKIP() << "no display";
    const struct {
        ELvxPictureCursor cursor;
        int x, y;
        const char* name;
    } cursors[] = {{ELvxPictureCursor::Rotate, 16, 16, "cursor_rotate"},
                   {ELvxPictureCursor::MoveOpen, 14, 20, "cursor_move_open"},
                   {ELvxPictureCursor::MoveClosed, 14, 21, "cursor_move_closed"},
                   {ELvxPictureCursor::Zoom, 11, 11, "cursor_zoom"}};
    for (const auto& c : cursors) {
        const wxImage image = LvxPictureCursorImage(c.cursor);
        ASSERT_EQ(image.GetSize(), wxSize(32, 32));
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), c.x) << c.name;
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), c.y) << c.name;
        EXPECT_GT(CountInk(image, wxRect(0, 0, 32, 32)), 30) << c.name;
        SaveScreenshot(image.Scale(128, 128), c.name);
    }
}

} // namespace
} // namespace lvxtest
