// The coordinate-system scene: which rays, letters, ticks and titles each build shows, and
// where the ticks stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/view3d/lvx3d_xyz_system.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"

using lvxtest::At;
using lvxtest::CTestFontOwner;
using lvxtest::Recording;

namespace {

// Both vectors hold borrowed pointers into the scene that produced them; nothing here owns or
// deletes the primitives.
struct SContent {
    std::vector<const CLvx3DRay*> rays;
    std::vector<const CLvx3DLabel*> labels;
};

// The scene's children in the order of their addition.
SContent ContentOf(const CLvx3DXYZSystem& scene) {
    SContent c;
    // Inserting at the front undoes the list's newest-first order, so index 0 is the primitive
    // that Build added first. The index-based checks below, such as rays[3] or labels[33], rest on
    // this reversal.
    for (const SLvx3DSceneEntry& e : scene.GetEntries()) {
        if (auto* ray = dynamic_cast<const CLvx3DRay*>(e.primitive))
            c.rays.insert(c.rays.begin(), ray);
        else if (auto* label = dynamic_cast<const CLvx3DLabel*>(e.primitive))
            c.labels.insert(c.labels.begin(), label);
        // A soft check inside the helper: a primitive on another layer fails whichever test called
        // it, yet the content is still returned.
        EXPECT_EQ(e.layer, 0);
    }
    return c;
}

std::vector<std::string> TextsOf(const std::vector<const CLvx3DLabel*>& labels) {
    std::vector<std::string> texts;
    // Constructing a std::string from a null pointer is undefined, so a label without text becomes
    // "<null>" and shows up as an ordinary mismatch.
    for (const CLvx3DLabel* l : labels)
        texts.push_back(l->GetText() ? l->GetText() : "<null>");
    return texts;
}

// Labels whose text matches, in order of addition.
std::vector<const CLvx3DLabel*> Ticks(const SContent& c, const CLvx3DXYZSystem& scene, int axis) {
    std::vector<const CLvx3DLabel*> ticks;
    // Ticks are recognised by address, not by what they say: the scene's labels 6 to 15 belong to
    // axis 0, 16 to 25 to axis 1 and 26 to 35 to axis 2. The outer loop runs over the content, so
    // the result keeps the order of addition and holds only ticks that are shown.
    for (const CLvx3DLabel* l : c.labels)
        for (int k = 0; k < 10; ++k)
            if (l == &scene.GetLabel(6 + 10 * axis + k))
                ticks.push_back(l);
    return ticks;
}

// Indexed by axis (X, Y, Z); BuildBox passes them in this order and the title checks use the same
// index.
const char* const kTitles[3] = {"WAVELENGTH", "EFFICIENCY", "ANGLE"};

} // namespace

// Gives each test a fresh scene and a font made before its body runs, on top of the recorded GL
// calls of the base. Members are destroyed in reverse order, so the scene goes before the font it
// was built with, and the font before its owner; keep the declarations in this order.
class XYZSystemTest : public Recording {
protected:
    CTestFontOwner owner;
    CLvx3DFont font;
    CLvx3DXYZSystem axes;
    void SetUp() override { font.Create(&owner, "MS Sans Serif", 90, 257, 127); }

    // Takes a minimum and maximum per axis and reorders them for Build, which wants the three
    // maxima first, then the three minima, and the logarithm flag of Y ahead of that of X.
    // Neighbouring arguments share a type, so a swap would still compile. The default l of 2
    // serves as both length and bounding length, and the expected box positions are worked out
    // from it.
    void BuildBox(double minX, double maxX, double minY, double maxY, double minZ, double maxZ,
                  bool logX = false, bool logY = false, bool logZ = false, double l = 2.0) {
        axes.Build(l, l, CLvx3DXYZSystem::kAllAxes, kTitles[0], kTitles[1], kTitles[2], &font, maxX,
                   maxY, maxZ, minX, minY, minZ, true, logY, logX, logZ);
    }
};

TEST_F(XYZSystemTest, MaskFiveHundredThreeInSixRayModeShowsFiveRaysThreeHeadsThreeLetters) {
    // The length 1.5 and the bounding length 2.0 differ on purpose of the checks: ray ends and
    // letters must follow the first, the bounding box the second.
    axes.Build(1.5, 2.0, CLvx3DXYZSystem::kAllButNegativeY, nullptr, nullptr, nullptr, &font, 0, 0,
               0, 0, 0, 0, false, false, false, false);
    EXPECT_STREQ(axes.GetName(), "LVX 3D Coordinate System");
    EXPECT_EQ(axes.GetAxisMask(), 503);
    const SContent c = ContentOf(axes);
    ASSERT_EQ(c.rays.size(), 5u);
    ASSERT_EQ(c.labels.size(), 3u);
    // +X, +Y, +Z with heads, then -X and -Z: the directions and the grey of the axes.
    const SLvx3DPoint ends[5] = {{1.5, 0, 0}, {0, 1.5, 0}, {0, 0, 1.5}, {-1.5, 0, 0}, {0, 0, -1.5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_POINT_NEAR(c.rays[i]->EndAt(c.rays[i]->GetLength()), ends[i].x, ends[i].y, ends[i].z,
                          1e-14);
        EXPECT_EQ(c.rays[i]->GetColour(), 0xB4B4B4u);
        EXPECT_EQ(c.rays[i]->GetBoundingLength(), 2.0);
        // The first three rays are the positive ones, and only they carry the head flag; the
        // message names the failing index.
        EXPECT_EQ((c.rays[i]->GetFlags() & CLvx3DRay::kArrowHead) != 0, i < 3) << i;
    }
    EXPECT_EQ(TextsOf(c.labels), (std::vector<std::string>{"X", "Y", "Z"}));
    // Letters stand 5 % beyond the ray's end: 1.05 * 1.5 = 1.575.
    const double e = 1.05 * 1.5;
    EXPECT_POINT_NEAR(
        (SLvx3DPoint{c.labels[0]->GetSceneX(), c.labels[0]->GetSceneY(), c.labels[0]->GetSceneZ()}),
        e, 0, 0, 1e-15);
    EXPECT_EQ(c.labels[2]->GetSceneZ(), e);
    for (const CLvx3DLabel* l : c.labels)
        EXPECT_EQ(l->GetColour(), 0xFFFFFFu);

    // Drawn, three arrow heads give three barb batches beside five shafts.
    axes.Draw();
    // The three letters add nothing to this count, because only the shafts and the barbs are
    // expected as batches.
    EXPECT_EQ(gl.Batches().size(), 5u + 3u);

    // The box: the rays' bounding length along each direction shown, no -Y.
    double b[6];
    ASSERT_TRUE(axes.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    // The outputs are the three minima followed by the three maxima, so b[1] is the lowest y, 0
    // without a -Y ray, and b[4] the highest.
    EXPECT_NEAR(b[0], -2, 1e-15);
    EXPECT_NEAR(b[1], 0, 1e-15);
    EXPECT_NEAR(b[2], -2, 1e-15);
    EXPECT_NEAR(b[4], 2, 1e-15);
}

TEST_F(XYZSystemTest, MaskBitsChooseTheNegativeRaysHeadsAndLetters) {
    axes.Build(1, 1,
               CLvx3DXYZSystem::kNegativeZ | CLvx3DXYZSystem::kArrowY | CLvx3DXYZSystem::kLetterX,
               nullptr, nullptr, nullptr, &font, 0, 0, 0, 0, 0, 0, false, false, false, false);
    const SContent c = ContentOf(axes);
    // The mask names just one ray, -Z; the three positive rays appear without being asked for,
    // which makes four. Of these, +Y alone gets a head and X alone a letter.
    ASSERT_EQ(c.rays.size(), 4u);
    EXPECT_EQ(c.rays[3], axes.GetRay(CLvx3DXYZSystem::kMinusZ));
    EXPECT_EQ(c.rays[0]->GetFlags(), 0);
    EXPECT_EQ(c.rays[1]->GetFlags(), CLvx3DRay::kArrowHead);
    EXPECT_EQ(TextsOf(c.labels), (std::vector<std::string>{"X"}));
}

TEST_F(XYZSystemTest, WithoutAFontOnlyTheRaysAreShownInBothModes) {
    axes.Build(1, 1, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
               0, false, false, false, false);
    EXPECT_EQ(ContentOf(axes).rays.size(), 6u);
    EXPECT_TRUE(ContentOf(axes).labels.empty());
    // Titles and non-empty ranges are given, yet without a font no label appears. Three rays
    // instead of nine also show that a new Build replaces the previous content.
    axes.Build(2, 2, CLvx3DXYZSystem::kAllAxes, kTitles[0], kTitles[1], kTitles[2], nullptr, 1, 1,
               1, 0, 0, 0, true, false, false, false);
    EXPECT_EQ(ContentOf(axes).rays.size(), 3u);
    EXPECT_TRUE(ContentOf(axes).labels.empty());
}

TEST_F(XYZSystemTest, BoxModeEdgesLeaveTheCornerAndKeepTheirObjectsHeads) {
    axes.Build(2, 2, CLvx3DXYZSystem::kArrowY, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0,
               true, false, false, false);
    // Here the objects are reused for other directions: the +Z object draws the edge along X, +Y
    // the edge along Z and +X the edge along Y. A head goes with the object, so kArrowY puts it on
    // the Z edge. With a length of 2 the edges start at (-2, -2, -2) and are 4 long.
    axes.DrawBoxed();
    // List order +Z, +Y, +X objects: edges to (2, -2, -2), (-2, -2, 2) with a head, (-2, 2, -2).
    const auto batches = gl.Batches();
    // Three edges and one head make four batches; the assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_POINT_NEAR(At(batches[0]->vertices[1]), 2, -2, -2, 0);
    EXPECT_POINT_NEAR(At(batches[1]->vertices[0]), -2, -2, -2, 0);
    EXPECT_POINT_NEAR(At(batches[1]->vertices[1]), -2, -2, 2, 0);
    EXPECT_EQ(batches[2]->vertices.size(), 6u) << "the +Y object's arrow head";
    EXPECT_POINT_NEAR(At(batches[3]->vertices[1]), -2, 2, -2, 0);
}

TEST_F(XYZSystemTest, ThreeEmptyRangesShowTheEdgesAndLettersOnly) {
    BuildBox(1, 1, 2, 2, 3, 3);
    const SContent c = ContentOf(axes);
    EXPECT_EQ(c.rays.size(), 3u);
    EXPECT_EQ(TextsOf(c.labels), (std::vector<std::string>{"X", "Y", "Z"}));
    // Three axes of ten ticks: the hidden ones must have empty texts, not merely be left out of
    // the scene.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(axes.GetTickText(i), "");
    // With L = 2 these are -1.05 L and 1.1 L.
    EXPECT_EQ(c.labels[2]->GetSceneX(), -2.1);
    EXPECT_EQ(c.labels[2]->GetSceneZ(), 2.2);
}

TEST_F(XYZSystemTest, OneEmptyLinearRangeShowsItsValueTenTimes) {
    // Only X is empty. Ticks and titles vanish only when the three ranges are empty together, as
    // in the test before; here the X step is (5 - 5) / 10 = 0, so its ten texts are equal.
    BuildBox(5, 5, 0, 1, -1, 1);
    const SContent c = ContentOf(axes);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(Ticks(c, axes, axis).size(), 10u) << axis;
    for (const CLvx3DLabel* l : Ticks(c, axes, 0))
        EXPECT_STREQ(l->GetText(), "5.00");
    // Titles after the ticks, in their green.
    ASSERT_EQ(c.labels.size(), 3u + 30u + 3u);
    // Letters take indices 0 to 2 and the thirty ticks 3 to 32, so the titles begin at 33.
    for (int axis = 0; axis < 3; ++axis) {
        const CLvx3DLabel* title = c.labels[33 + axis];
        EXPECT_STREQ(title->GetText(), kTitles[axis]);
        EXPECT_EQ(title->GetColour(), 0xA2FFA8u);
    }
    EXPECT_EQ(c.labels[33]->GetSceneY(), -2.3);
    EXPECT_EQ(c.labels[34]->GetSceneX(), -2.4);
    EXPECT_EQ(c.labels[35]->GetSceneZ(), 0);
}

TEST_F(XYZSystemTest, LinearTicksTextsAndPositions) {
    // L = 2: E = 2.1; X ticks at E (k - 5) / 5, Y and Z ticks at E (k - 5) / 5.5, k = 1..10.
    BuildBox(-1, 4, 0, 1, 10, 20);
    const SContent c = ContentOf(axes);
    // Ticks stand off the edge by d = 2.1 / 15 = 0.14, which puts them at -2.14 beside an edge at
    // -2.
    const double e = 2.1, d = e / 15;
    const std::vector<const CLvx3DLabel*> x = Ticks(c, axes, 0), y = Ticks(c, axes, 1),
                                          z = Ticks(c, axes, 2);
    ASSERT_EQ(x.size(), 10u);
    ASSERT_EQ(y.size(), 10u);
    ASSERT_EQ(z.size(), 10u);
    // k starts at 1, so the minimum itself has no tick, while k = 10 marks the maximum. At k = 5
    // the position is 0, the middle of the axis, for both divisors.
    for (int k = 1; k <= 10; ++k) {
        const double px = e * (k - 5) / 5, pyz = e * (k - 5) / 5.5;
        EXPECT_POINT_NEAR(
            (SLvx3DPoint{x[k - 1]->GetSceneX(), x[k - 1]->GetSceneY(), x[k - 1]->GetSceneZ()}), px,
            -2 - d, -2, 1e-15);
        EXPECT_POINT_NEAR(
            (SLvx3DPoint{y[k - 1]->GetSceneX(), y[k - 1]->GetSceneY(), y[k - 1]->GetSceneZ()}), -2,
            pyz, -2 - d, 1e-15);
        EXPECT_POINT_NEAR(
            (SLvx3DPoint{z[k - 1]->GetSceneX(), z[k - 1]->GetSceneY(), z[k - 1]->GetSceneZ()}),
            -2 - d, -2, pyz, 1e-15);
        EXPECT_EQ(x[k - 1]->GetColour(), 0xFFFFFFu);
    }
    EXPECT_NEAR(x.front()->GetSceneX(), -1.68, 1e-12);
    EXPECT_NEAR(x.back()->GetSceneX(), 2.1, 1e-12);
    EXPECT_NEAR(y.front()->GetSceneY(), -1.53, 0.005);
    EXPECT_NEAR(y.back()->GetSceneY(), 1.91, 0.005);
    // The value is min + k (max - min) / 10: for -1 to 4 the step is 0.5, giving -0.50 at k = 1
    // and 4.00 at k = 10.
    EXPECT_EQ(TextsOf(x), (std::vector<std::string>{"-0.50", "0.00", "0.50", "1.00", "1.50", "2.00",
                                                    "2.50", "3.00", "3.50", "4.00"}));
    EXPECT_EQ(TextsOf(y), (std::vector<std::string>{
                              "0.1000000", "0.2000000", "0.3000000", "0.4000000", "0.5000000",
                              "0.6000000", "0.7000000", "0.8000000", "0.9000000", "1.0000000"}));
    EXPECT_EQ(TextsOf(z).front(), "11.00");
    EXPECT_EQ(TextsOf(z).back(), "20.00");
}

TEST_F(XYZSystemTest, LogarithmicTicksArePowersOfTenInsideTheRange) {
    // Powers equal to a bound are left out: 0.001 to 10 shows 10^-2 to 10^0, but neither 10^-3 nor
    // 10^1. That range spans four decades over the 4 units from -2 to 2, so 10^-2 lies at (-2 + 3)
    // * 1 - 2 = -1. An empty positions list means that only the texts are compared.
    const struct {
        double min, max;
        std::vector<std::string> texts;
        std::vector<double> positions;
    } cases[] = {
        {0.001, 10, {"10^-2", "10^-1", "10^0"}, {-1, 0, 1}},
        {2, 8, {}, {}},
        {10, 10, {}, {}},
        // log10 of the maximum 0: s = 4 / (0 - log10(min)).
        {0.05, 1, {"10^-1"}, {(-1 - std::log10(0.05)) * 4 / (0 - std::log10(0.05)) - 2}},
        // More than ten decades: ten ticks only.
        {1e-3,
         1e12,
         {"10^-2", "10^-1", "10^0", "10^1", "10^2", "10^3", "10^4", "10^5", "10^6", "10^7"},
         {}},
        // Not positive: no logarithm, no ticks.
        {0, 100, {}, {}},
        {-5, 100, {}, {}},
    };
    // The same scene is rebuilt for each case, so ticks left over from the case before would fail
    // the text comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        BuildBox(0, 1, c.min, c.max, 0, 1, false, true, false);
        const SContent content = ContentOf(axes);
        const std::vector<const CLvx3DLabel*> y = Ticks(content, axes, 1);
        EXPECT_EQ(TextsOf(y), c.texts);
        // The text check above does not stop the test, so the loop is also bounded by the ticks
        // really found.
        for (size_t k = 0; k < c.positions.size() && k < y.size(); ++k)
            EXPECT_NEAR(y[k]->GetSceneY(), c.positions[k], 1e-12);
        EXPECT_EQ(Ticks(content, axes, 0).size(), 10u) << "the linear X axis keeps its ticks";
    }
}

TEST_F(XYZSystemTest, ASixRayBuildAfterABoxBuildShowsNoTicks) {
    BuildBox(0, 1, 0, 1, 0, 1);
    // This must clear the box's thirty ticks and titles and move the letters back to the ray ends,
    // 1.05 * 1 for Y.
    axes.Build(1, 1, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr, nullptr, &font, 0, 0, 0, 0, 0, 0,
               false, false, false, false);
    const SContent c = ContentOf(axes);
    EXPECT_EQ(c.rays.size(), 6u);
    EXPECT_EQ(TextsOf(c.labels), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(c.labels[1]->GetSceneY(), 1.05);
}

TEST_F(XYZSystemTest, GetRayKinds) {
    const int kinds[6] = {1, 3, 5, 2, 4, 6};
    // The rays exist before any Build, and comparing each with those before it proves the six
    // distinct.
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(axes.GetRay(kinds[i]), nullptr);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(axes.GetRay(kinds[i]), axes.GetRay(kinds[j]));
    }
    axes.Build(1, 1, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
               0, false, false, false, false);
    EXPECT_NEAR(axes.GetRay(CLvx3DXYZSystem::kMinusY)->EndAt(1).y, -1, 1e-15);
    EXPECT_NEAR(axes.GetRay(CLvx3DXYZSystem::kPlusZ)->EndAt(1).z, 1, 1e-15);
    // The values just outside 1 to 6 give null instead of a neighbouring ray.
    EXPECT_EQ(axes.GetRay(0), nullptr);
    EXPECT_EQ(axes.GetRay(7), nullptr);
}
