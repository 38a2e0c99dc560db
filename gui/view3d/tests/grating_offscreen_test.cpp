// The grating pictures rendered off screen as the grating view renders them: the shades of
// the lit sections by their pixels, before and after a turn of the picture, and the bodies
// and the no-shape text inside the frames of a large and of a small picture. Every picture is
// also written as a PNG file into the test's build folder, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gui/view3d/gl_matrix.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/lvx3d_grating.h"
#include "gui/view3d/lvx3d_picture_state.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/tests/grating_fixtures.h"
#include "gui/view3d/tests/png_file.h"
#include "gui/view3d/tests/test_font_owner.h"

namespace lvxtest {
namespace {

class GratingPicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(CLvxOSMesaContext::IsAvailable(&why)) << why;
        font.Create(&owner, "MS Sans Serif", 120, 129, 224);
    }
    void TearDown() override { EXPECT_EQ(CurrentLvxGLContext(), nullptr) << "left current"; }

    CTestFontOwner owner;
    CLvx3DFont font;
};

// The frame as a PNG file, opaque (the frame's alpha is what blending left, not a coverage).
void SavePicture(const SLvx3DFrame& frame, const std::string& name) {
    std::vector<uint8_t> opaque = frame.rgba;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    EXPECT_TRUE(WritePngBottomUp(name, frame.width, frame.height, opaque)) << name;
}

// A frame in a new off-screen context, whose lists start empty: the fonts build theirs anew.
bool Render(CLvx3DPictureState& state, int width, int height, SLvx3DFrame* frame,
            std::string* error) {
    CLvx3DFont::Prepare();
    return RenderPictureOffscreen(state, width, height, frame, error);
}

// Where a scene point lands in a frame of the state's picture: the state's model-view matrix
// and the projection its AdjustProjection sets.
std::array<double, 2> WindowPoint(const CLvx3DPictureState& state, int width, int height,
                                  const SLvx3DPoint& p) {
    double modelView[16], projection[16];
    state.GetModelViewMatrix(modelView);
    LvxPerspectiveMatrix(CLvx3DPictureState::kFieldOfView, double(width) / height,
                         CLvx3DPictureState::kNearPlane, state.GetFarPlane(), projection);
    const GLint viewport[4] = {0, 0, width, height};
    double x = -1, y = -1, z = -1;
    EXPECT_TRUE(LvxProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z));
    return {x, y};
}

SLvx3DPoint GridPoint(const CLvx3DGraph& g, uint32_t column, uint32_t row) {
    const SLvx3DGraphPoint* p = g.GetPoint(column, row);
    return {p->x, p->y, p->z};
}

// The mean of the 3 x 3 pixels about a window point.
std::array<double, 3> ColourAround(const SLvx3DFrame& frame, std::array<double, 2> at) {
    std::array<double, 3> sum{0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint8_t* p = frame.Pixel(int(at[0]) + dx, int(at[1]) + dy);
            EXPECT_NE(p, nullptr) << "outside the frame at " << at[0] << ", " << at[1];
            if (p == nullptr)
                return sum;
            for (int k = 0; k < 3; ++k)
                sum[k] += p[k] / 9.0;
        }
    }
    return sum;
}

TEST_F(GratingPicture, CellsOfHigherWeightsAreBrighterAndTurnWithThePicture) {
    // A concave grating of 7 x 7 sections under a turned strip of light: the footprint lights
    // a band from one corner to the other, some sections wholly, some in part, the corners not.
    const uint32_t n = 7;
    CLitGrating input(EBeam::kTurnedStrip, int(n), int(n));
    const auto w = input.Weights(n, n);
    CLvx3DGrating grating;
    grating.Build(&input.in, n, n, 2, 2, CLvx3DGrating::kSpherical, 3, 3);

    CLvx3DPictureState state; // lights off
    ASSERT_TRUE(state.SetScene(&grating));
    state.SetAngles(0, 90); // looking down on the grating
    const int width = 400, height = 300;
    const std::array<double, 3> fill = {210, 220, 240};

    // The brightest section farthest from the centre: a turn must carry it away.
    uint32_t brightC = 0, brightR = 0;
    double best = -1;
    for (uint32_t c = 0; c < n; ++c) {
        for (uint32_t r = 0; r < n; ++r) {
            const double score = w[c][r] * 100 + std::hypot(c - 3.0, r - 3.0);
            if (score > best)
                best = score, brightC = c, brightR = r;
        }
    }
    ASSERT_GT(w[brightC][brightR], 0.95);
    ASSERT_GT(std::hypot(brightC - 3.0, brightR - 3.0), 2.0);

    std::array<double, 2> brightBefore{};
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1)
            state.Rotate(90, 0);
        SLvx3DFrame frame;
        std::string error;
        ASSERT_TRUE(Render(state, width, height, &frame, &error)) << error;
        SavePicture(frame,
                    turn == 0 ? "view3d_grating_shades.png" : "view3d_grating_shades_turned.png");

        double brightest = 0, darkest = 1e9;
        for (uint32_t c = 0; c < n; ++c) {
            for (uint32_t r = 0; r < n; ++r) {
                // Section (c, r) lies between grid columns c, c + 1 and rows r, r + 1.
                const SLvx3DPoint centre =
                    (GridPoint(grating, c, r) + GridPoint(grating, c + 1, r) +
                     GridPoint(grating, c, r + 1) + GridPoint(grating, c + 1, r + 1)) *
                    0.25;
                const auto at = WindowPoint(state, width, height, centre);
                const std::array<double, 3> seen = ColourAround(frame, at);
                const double shade = 0.9 * w[c][r] + 0.1;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(seen[k], fill[k] * shade, 2.5)
                        << "section " << c << ", " << r << " turn " << turn << " channel " << k;
                const double brightness = seen[0] + seen[1] + seen[2];
                if (w[c][r] > 0.95)
                    brightest = std::max(brightest, brightness);
                if (w[c][r] < 0.05)
                    darkest = std::min(darkest, brightness);
                if (c == brightC && r == brightR) {
                    if (turn == 0)
                        brightBefore = at;
                    else // a quarter turn about the centre moved it well away
                        EXPECT_GT(std::hypot(at[0] - brightBefore[0], at[1] - brightBefore[1]),
                                  50.0);
                }
            }
        }
        // Lit sections show nearly the full colour, dark ones a tenth of it.
        EXPECT_GT(brightest, 0.9 * (210 + 220 + 240));
        EXPECT_LT(darkest, 0.15 * (210 + 220 + 240));
    }
}

// The pictures of the grating view: a plane, a cylindrical and a two-radius grating with
// their grooves, and the picture of no grating, as the view lights them.
struct SBody {
    const char* name;
    int32_t type;
    uint32_t nx, ny;
    double W, H, R1, R2;
};
const SBody kBodies[] = {
    {"plane", CLvx3DGrating::kPlane, 9, 5, 2, 1.4, 0, 0},
    {"cylindrical", CLvx3DGrating::kCylindrical, 11, 7, 2, 1.6, 1.6, 0},
    {"two_radii", CLvx3DGrating::kTwoRadii, 9, 9, 2, 2, 2.5, 1.4},
};

// The box of everything the body draws: its surface nodes and its groove nodes.
std::array<double, 6> BodyBox(const CLvx3DFullGrating& scene) {
    std::array<double, 6> box{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    const auto add = [&](const SLvx3DPoint& p) {
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], v[k]);
            box[k + 3] = std::max(box[k + 3], v[k]);
        }
    };
    const CLvx3DGrating& g = scene.GetGrating();
    for (uint32_t r = 0; r < g.GetRows(); ++r)
        for (uint32_t c = 0; c < g.GetColumns(); ++c)
            add(GridPoint(g, c, r));
    const SLvx3DGrooveRelief relief = CLvx3DFullGrating::ComputeRelief(g);
    for (uint32_t i = 0; i <= relief.rows; ++i) {
        for (uint32_t k = 0; k <= 2 * relief.grooves; ++k) {
            SLvx3DPoint p;
            EXPECT_TRUE(relief.Node(k, i, &p));
            add(p);
        }
    }
    return box;
}

bool Ink(const uint8_t* p) {
    return p[0] > 24 || p[1] > 24 || p[2] > 24;
}

// Nothing drawn touches the frame's edge: every pixel of its outermost rows and columns is
// background.
void ExpectClearEdges(const SLvx3DFrame& frame, const std::string& what) {
    int touching = 0;
    for (int x = 0; x < frame.width; ++x)
        touching += Ink(frame.Pixel(x, 0)) + Ink(frame.Pixel(x, frame.height - 1));
    for (int y = 0; y < frame.height; ++y)
        touching += Ink(frame.Pixel(0, y)) + Ink(frame.Pixel(frame.width - 1, y));
    EXPECT_EQ(touching, 0) << what << ": pixels drawn on the frame's edge";
}

constexpr int kSizes[2][2] = {{1280, 1024}, {400, 300}};

TEST_F(GratingPicture, GratingsWithGroovesFitTheLargeAndTheSmallPicture) {
    for (const SBody& b : kBodies) {
        CLitGrating input(EBeam::kEllipse, int(b.nx), int(b.ny));
        CLvx3DFullGrating scene;
        scene.Build(&input.in, &font, b.nx, b.ny, b.W, b.H, b.type, b.R1, b.R2);
        const std::array<double, 6> box = BodyBox(scene);
        for (const auto& size : kSizes) {
            const int width = size[0], height = size[1];
            // The first camera of a new picture, lit as the grating view lights it.
            CLvx3DPictureState state;
            ASSERT_TRUE(state.SetScene(&scene));
            for (int light : {0, 2, 3})
                ASSERT_TRUE(state.SetLight(light));
            for (int corner = 0; corner < 8; ++corner) {
                const SLvx3DPoint p{box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1],
                                    box[(corner & 4) ? 5 : 2]};
                const auto at = WindowPoint(state, width, height, p);
                EXPECT_GT(at[0], 0.0) << b.name << " corner " << corner << " at " << width;
                EXPECT_LT(at[0], width) << b.name << " corner " << corner;
                EXPECT_GT(at[1], 0.0) << b.name << " corner " << corner << " at " << width;
                EXPECT_LT(at[1], height) << b.name << " corner " << corner;
            }
            SLvx3DFrame frame;
            std::string error;
            ASSERT_TRUE(Render(state, width, height, &frame, &error)) << error;
            const std::string name = std::string("view3d_grating_") + b.name + "_" +
                                     std::to_string(width) + "x" + std::to_string(height);
            SavePicture(frame, name + ".png");
            ExpectClearEdges(frame, name);
            // The body is there: a good part of the picture is drawn.
            size_t drawn = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    drawn += Ink(frame.Pixel(x, y));
            EXPECT_GT(drawn, size_t(width) * height / 40) << name;

            // Seen from higher up, where the grooves and shades read best.
            state.SetAngles(330, 40);
            ASSERT_TRUE(Render(state, width, height, &frame, &error)) << error;
            SavePicture(frame, name + "_above.png");
            ExpectClearEdges(frame, name + " from above");
        }
    }
}

TEST_F(GratingPicture, TheNoShapeTextFitsTheLargeAndTheSmallPicture) {
    CLvx3DFullGrating scene;
    scene.BuildNoShape(&font);
    const double textWidth = 28.0 * CTestFontOwner::kAdvance;
    for (const auto& size : kSizes) {
        const int width = size[0], height = size[1];
        CLvx3DPictureState state; // lights off: the text in its own colour
        ASSERT_TRUE(state.SetScene(&scene));
        const auto anchor = WindowPoint(state, width, height, {0, 0.5, 0});
        // Centred on its point: the text's extent lies inside the frame.
        EXPECT_GT(anchor[0] - textWidth / 2, 0.0);
        EXPECT_LT(anchor[0] + textWidth / 2, width);
        EXPECT_GT(anchor[1], 0.0);
        EXPECT_LT(anchor[1] + CTestFontOwner::kGlyphHeight, height);

        SLvx3DFrame frame;
        std::string error;
        ASSERT_TRUE(Render(state, width, height, &frame, &error)) << error;
        const std::string name =
            "view3d_grating_no_shape_" + std::to_string(width) + "x" + std::to_string(height);
        SavePicture(frame, name + ".png");
        ExpectClearEdges(frame, name);
        // The red text, whole: its ink spans nearly the text's width about the anchor.
        int left = width, right = -1, count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = frame.Pixel(x, y);
                if (p[0] == 255 && p[1] == 80 && p[2] == 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 500) << name;
        EXPECT_NEAR(left, anchor[0] - textWidth / 2, 2.0) << name;
        // The last glyph ("!" is a box in the test font) ends a gap short of its advance.
        const double end = anchor[0] + textWidth / 2 -
                           (CTestFontOwner::kAdvance - CTestFontOwner::kGlyphWidth) - 1;
        EXPECT_NEAR(right, end, 2.0) << name;
    }
}

} // namespace
} // namespace lvxtest
