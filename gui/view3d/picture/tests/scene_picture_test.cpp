// The diffraction scene in a real picture control, as the light-and-optics and orders views
// host it: the picture takes the screen's resolution from the toolkit when it is created, and
// the scene's window texts, drawn with the toolkit's glyphs in the hosts' fonts, stand wholly
// inside pictures large and small. The pictures are saved to be looked at.
#include <gtest/gtest.h>

#include <wx/dcscreen.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/input/diffraction_scene.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_screen.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/picture/glyph_rasteriser.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/tests/picture_test_frame.h"

using namespace std::chrono_literals;

namespace lvxtest {
namespace {

class ScenePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GuiAvailable())
            GTEST_SKIP() << "no display";
        std::string why;
        if (!CLvxOSMesaContext::IsAvailable(&why))
            GTEST_SKIP() << why;
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->Destroy();
            Pump(50ms);
        }
        SetLvx3DScreenPixelsPerInch(kLvx3DDefaultPixelsPerInch);
    }

    // The orders view: its picture, its four fonts, the scene built once with the information
    // texts and filled with the incident radiation and the orders -2 … 2 on both sides.
    CLvx3DPicture* ShowOrdersView() {
        frame = new CPictureTestFrame(wxSize(640, 480));
        CLvx3DPicture* picture = frame->AddPicture(wxPoint(0, 0), wxSize(640, 480));
        greek.Create(picture, "Symbol", 160, 1, 127);
        plain.Create(picture, "MS Sans Serif", 120, 129, 127);
        greekWindow.Create(picture, "Symbol", 120, 257, 127);
        small.Create(picture, "MS Sans Serif", 90, 385, 127);
        scene.Build(true, 1.0, 1.2, &plain, &greek, &small, &greekWindow);
        scene.RemoveAllOrders();
        scene.SetIncidentRadiation(-30, 10, 45, 90, kIncidentRadiationColor);
        for (int side = 1; side >= 0; --side) {
            for (int m = -2; m <= 2; ++m) {
                SDiffractionOrder d;
                // sin θ_m = sin 30° + m λ/d with λ/d = 0.2, the transmitted ones in glass.
                const double s = 0.5 + 0.2 * m;
                d.polar = std::asin(side == 1 ? s : s / 1.5) / kRadiansPerDegree;
                d.azimuth = -10;
                d.polarizationAngle = 30 + 10 * m;
                d.phaseDifference = 60;
                d.relativeEfficiency = 1.0 / (1 + m * m);
                d.colour = side == 1 ? MakeRgb(255, 96 + 30 * m, 96) : MakeRgb(96, 160, 255);
                scene.SetOrder(m, true, d, side == 1);
            }
        }
        scene.ClearHighlight();
        scene.SelectOrder(-1, 1);
        scene.SetAngleValues(DiffractionAngleText(50), DiffractionAngleText(-10), "20 deg",
                             "60 deg");
        scene.SetInfoTexts({"Eff", "0.03", "Eff TE", "0.25", "Eff TM", "0.125", "", "", "", ""});
        picture->SetPrimitive(&scene);
        frame->Show();
        EXPECT_TRUE(PumpUntil([&] { return picture->GetPaintCounts().bitmapFrames >= 1; }));
        return picture;
    }

    // The box a window label's glyphs cover, from the toolkit's rasters of its font.
    static wxRect TextBox(const CLvx3DLabel& label) {
        const CLvx3DFont& font = *label.GetFont();
        const auto& rasters =
            LvxFontRasters(font.GetFaceName(), font.GetPointSizeTenths(), font.GetGlyphCount());
        double x = label.GetWindowX();
        int left = 1 << 20, right = -(1 << 20), bottom = 1 << 20, top = -(1 << 20);
        for (const char* c = label.GetText(); *c != '\0'; ++c) {
            const SLvxGlyphRaster& g = rasters.at(static_cast<unsigned char>(*c));
            if (g.width > 0) {
                const int x0 = int(x - g.xOrigin), y0 = int(label.GetWindowY() - g.yOrigin);
                left = std::min(left, x0);
                right = std::max(right, x0 + g.width);
                bottom = std::min(bottom, y0);
                top = std::max(top, y0 + g.height);
            }
            x += g.advance;
        }
        return right < left ? wxRect() : wxRect(left, bottom, right - left, top - bottom);
    }

    CPictureTestFrame* frame = nullptr;
    CLvx3DFont greek, plain, greekWindow, small;
    CLvx3DDiffraction scene;
};

TEST_F(ScenePictureTest, APictureTakesTheScreensResolutionWhenItIsCreated) {
    SetLvx3DScreenPixelsPerInch(77);
    frame = new CPictureTestFrame(wxSize(200, 100));
    frame->AddPicture(wxPoint(0, 0), wxSize(200, 100));
    const int ppi = wxScreenDC().GetPPI().y;
    ASSERT_GT(ppi, 0);
    EXPECT_EQ(GetLvx3DScreenPixelsPerInch(), ppi);
    // The scene then places its legend for it.
    scene.Build(false, 1.0, 1.2, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(scene.GetSymbolLabel(0).GetWindowY(), int(70.0 * ppi / 96));
}

TEST_F(ScenePictureTest, WindowTextsStandInsidePicturesLargeAndSmall) {
    CLvx3DPicture* picture = ShowOrdersView();
    SaveScreenshot(CaptureWindow(frame), "view3d_orders_view_picture");

    std::vector<const CLvx3DLabel*> texts;
    for (int i = 0; i < CLvx3DDiffraction::kSymbols; ++i) {
        texts.push_back(&scene.GetSymbolLabel(i));
        texts.push_back(&scene.GetValueLabel(i));
    }
    for (int i = 0; i < CLvx3DDiffraction::kFormula; ++i)
        texts.push_back(&scene.GetFormulaLabel(i));
    for (int row = 0; row < CLvx3DDiffraction::kInfoRows; ++row)
        for (int column = 0; column < 2; ++column)
            texts.push_back(&scene.GetInfoLabel(column, row));

    const struct {
        int w, h;
        const char* name;
    } sizes[] = {{1280, 1024, "view3d_orders_picture_1280x1024"},
                 {400, 300, "view3d_orders_picture_400x300"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const wxImage image = picture->GetPictureImage(size.w, size.h);
        ASSERT_TRUE(image.IsOk());
        SaveScreenshot(image, size.name);
        int boxes = 0;
        for (const CLvx3DLabel* label : texts) {
            const wxRect box = TextBox(*label);
            if (box.IsEmpty())
                continue; // an empty information text
            ++boxes;
            EXPECT_TRUE(wxRect(0, 0, size.w, size.h).Contains(box))
                << label->GetText() << " at " << box.x << ", " << box.y << " size " << box.width
                << " x " << box.height;
            // And its ink is there, in the label's colour (image rows run top down).
            const uint32_t c = label->GetColour();
            int ink = 0;
            for (int y = box.y; y < box.y + box.height; ++y)
                for (int x = box.x; x < box.x + box.width; ++x)
                    ink += image.GetRed(x, size.h - 1 - y) == (c & 0xFF) &&
                           image.GetGreen(x, size.h - 1 - y) == (c >> 8 & 0xFF) &&
                           image.GetBlue(x, size.h - 1 - y) == (c >> 16 & 0xFF);
            EXPECT_GT(ink, 3) << label->GetText();
        }
        EXPECT_EQ(boxes, 4 + 4 + 7 + 6);
    }
}

} // namespace
} // namespace lvxtest
