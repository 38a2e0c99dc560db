// The layer colours: the integer hue-lightness-saturation conversion and the table of media,
// each expected colour worked out by hand from the conversion's integer steps (shown beside
// each row), and which constants of a layer pick the colour.
#include "gui/editor/layer_colors.h"

#include "gui/editor/tests/layer_stack_support.h"

#include <gtest/gtest.h>

namespace {

using namespace lvxtest;

struct SRgb {
    int r, g, b;
};

SRgb Channels(ColorRef c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>((c >> 16) & 0xFF)};
}

void ExpectColour(ColorRef actual, SRgb expected) {
    const SRgb a = Channels(actual);
    EXPECT_EQ(a.r, expected.r);
    EXPECT_EQ(a.g, expected.g);
    EXPECT_EQ(a.b, expected.b);
}

TEST(LayerColors, HLSToRGBFollowsTheIntegerSteps) {
    const struct {
        int h, l, s;
        SRgb rgb;
    } cases[] = {
        // s = 0: grey 255·l/240.
        {160, 240, 0, {255, 255, 255}},
        {160, 120, 0, {127, 127, 127}}, // 30600/240 = 127.5
        // l ≤ 120: m2 = (l(240 + s) + 120)/240 = 57720/240 = 240, m1 = 0; red at x = 80 → m2,
        // green at x = 0 → m1 + 20/40 = 0, blue at x = 160 → m1.
        {0, 120, 240, {255, 0, 0}},
        {80, 120, 240, {0, 255, 0}},
        // l > 120: m2 = 147 + 240 − 35400/240 = 240, m1 = 54; red x = 120 → 54 + 7460/40 = 240
        // → 255; green x = 40 → 240 → 255; blue x = 200 → 54 → 13890/240 = 57.
        {40, 147, 240, {255, 255, 57}},
        // m2 = 36120/240 = 150, m1 = 50; red x = 280 − 240 = 40 → 150 → 38370/240 = 159; green
        // x = 200 → 50 → 12870/240 = 53; blue x = 120 → 50 + 4020/40 = 150 → 159.
        {200, 100, 120, {159, 53, 159}},
        // m2 = 26520/240 = 110, m1 = 10; red x = 100 → 110 → 28170/240 = 117; green x = 20 →
        // 10 + 2020/40 = 60 → 15420/240 = 64; blue x = −60 + 240 = 180 → 10 → 2670/240 = 11.
        {20, 60, 200, {117, 64, 11}},
        // l = 0: m2 = 120/240 = 0: black.
        {0, 0, 240, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.l << " " << c.s);
        ExpectColour(HLSToRGB(c.h, c.l, c.s), c.rgb);
    }
}

TEST(LayerColors, HueToRGBWrapsTheHueOnce) {
    // m1 = 10, m2 = 110: the rising ramp below 40, the plateau to 120, the falling ramp to 160.
    EXPECT_EQ(HueToRGB(10, 110, 20), 60);   // 10 + 2020/40
    EXPECT_EQ(HueToRGB(10, 110, 260), 60);  // 260 − 240 = 20
    EXPECT_EQ(HueToRGB(10, 110, -220), 60); // −220 + 240 = 20
    EXPECT_EQ(HueToRGB(10, 110, 100), 110);
    EXPECT_EQ(HueToRGB(10, 110, 140), 60); // 10 + (100·20 + 20)/40
    EXPECT_EQ(HueToRGB(10, 110, 240), 10); // 240 is not above 240: m1
}

TEST(LayerColors, LogScaleEndsAndMiddle) {
    EXPECT_EQ(LogScale(3, 50, 10, 20, 9.99), 3);
    EXPECT_EQ(LogScale(3, 50, 10, 20, 20.01), 50);
    EXPECT_EQ(LogScale(10, 20, 5, 5, 5), 15);
    // ln(10)/ln(100) = 1/2 of 99: 49.5.
    EXPECT_EQ(LogScale(0, 99, 0, 99, 9), 49);
    EXPECT_EQ(LogScale(0, 240, 0, 1e16, 0), 0); // ln 1 = 0
}

TEST(LayerColors, MediaByTheirRealStrengthAndLoss) {
    // ln(1e16 + 1) = 36.8414; the loss 10000·b on that scale.
    const struct {
        double a, b;
        SRgb rgb;
    } cases[] = {
        // Vacuum: grey at lightness 240 − 0: white.
        {1.0, 0.0, {255, 255, 255}},
        // a = 1 with a loss of 1e-3: ln 11 / 36.8414 = 0.06509, 160 × that = 10.41 → lightness
        // 230, grey 255·230/240 = 244.
        {1.0, 1e-3, {244, 244, 244}},
        // Glass (n = 1.5): hue 40, lightness 160 − trunc(1.25·100/9) = 147, saturation 240.
        {2.25, 0.0, {255, 255, 57}},
        // Its loss of 1: ln 10001 / 36.8414 = 0.25000, 240 × that = 60.0007 → saturation 180;
        // m2 = 327 − 26580/240 = 217, m1 = 77: red 231, green 231, blue 19755/240 = 82.
        {2.25, 1.0, {231, 231, 82}},
        // Hue 70, lightness 160 − trunc(44.4) = 116: m2 = 55800/240 = 232, m1 = 0; red x = 150 →
        // 2340/40 = 58 → 14910/240 = 62; green 232 → 247; blue x = 230 → 0.
        {0.5, 0.0, {62, 247, 0}},
        // Hue 20, lightness 160 − trunc(44.4) = 116; green x = 20 → 4660/40 = 116 → 123.
        {50.0, 0.0, {247, 123, 0}},
        // Hue 200, lightness 160 − trunc(0.0049·100/0.0099 = 49.5) = 111: m2 = 222, m1 = 0;
        // red x = 40 → 222 → 236; green x = 200 → 0; blue x = 120 → 8900/40 = 222 → 236.
        {0.005, 0.0, {236, 0, 236}},
        // Hue 0, lightness 160 − trunc(400·20/900 = 8.9) = 152: m2 = 240, m1 = 64; red 255,
        // green x = 0 → 64 → 16440/240 = 68, blue x = 160 → 64 → 68.
        {500.0, 0.0, {255, 68, 68}},
        // Hue 0, lightness 140 − trunc(80·ln(1e8 − 999)/ln(1e16 − 999) = 39.99998) = 101:
        // m2 = 48600/240 = 202, m1 = 0; red 51630/240 = 215.
        {1e8, 0.0, {215, 0, 0}},
        // Beyond the scale: lightness 0, black.
        {1e17, 0.0, {0, 0, 0}},
        // a = −2: h′ = 80 + trunc(30/9) = 83, hue 157, lightness 180: m2 = 420 − 43320/240 =
        // 240, m1 = 120; red x = 237 → 120 → 128; green x = 157 → 120 + 380/40 = 129 → 137;
        // blue x = 77 → 240 → 255.
        {-2.0, 0.0, {128, 137, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b);
        ExpectColour(MediumColor(c.a, c.b), c.rgb);
    }
}

class LayerColorTest : public testing::Test {
protected:
    void SetUp() override { NewStack(in, 3); }
    void SetMedium(int k, double n, double kappa, double muRe, double muIm) {
        SetIndex(&Layer(in, k), n, kappa);
        Layer(in, k).PermeabilityRe().SetValueIn(muRe, REAL_UNIT_PLAIN);
        Layer(in, k).PermeabilityIm().SetValueIn(muIm, REAL_UNIT_PLAIN);
    }
    CLvxInParams in;
};

TEST_F(LayerColorTest, TheLossIsTakenFromTheConstantsTheMediumHas) {
    // Each medium's loss is 1e-3 by its own rule: white 244 at a = 1. Taking the wrong product
    // (κ·n = 0.1 for the third) would give lightness 210, grey 223.
    const struct {
        double n, kappa, muIm;
    } media[] = {{1.0, 0.0, 1e-3}, {1.0, 1e-3, 0.0}, {1.0, 0.1, 0.01}};
    for (const auto& m : media) {
        SCOPED_TRACE(testing::Message() << m.kappa << " " << m.muIm);
        SetMedium(1, m.n, m.kappa, 1.0, m.muIm);
        ExpectColour(GetLayerColor(in, 1), {244, 244, 244});
    }
    // a = n²·|μ′|: glass of n = 1.5 in μ′ = −1 is as strong as in μ′ = 1.
    SetMedium(1, 1.5, 0.0, -1.0, 0.0);
    ExpectColour(GetLayerColor(in, 1), {255, 255, 57});
    SetMedium(1, 1.0, 0.0, 1.0, 0.0);
    ExpectColour(GetLayerColor(in, 1), {255, 255, 255});
}

TEST_F(LayerColorTest, APerfectlyConductingSubstrateIsBlack) {
    SetMedium(2, 1.5, 0.0, 1.0, 0.0);
    SetMedium(1, 1.5, 0.0, 1.0, 0.0);
    const struct {
        int mode, normal, resonance;
        bool black;
    } cases[] = {
        {CALCULATION_SEPARATING, CONDUCTIVITY_PERFECT, CONDUCTIVITY_FINITE, true},
        {CALCULATION_SEPARATING, CONDUCTIVITY_FINITE, CONDUCTIVITY_PERFECT, false},
        {CALCULATION_PENETRATING, CONDUCTIVITY_FINITE, CONDUCTIVITY_PERFECT, true},
        {CALCULATION_PENETRATING, CONDUCTIVITY_PERFECT, CONDUCTIVITY_FINITE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << c.normal << c.resonance);
        in.CalculationMode() = c.mode;
        in.NormalCalculationMode() = c.normal;
        in.ResonanceCalculationMode() = c.resonance;
        ExpectColour(GetLayerColor(in, 2), c.black ? SRgb{0, 0, 0} : SRgb{255, 255, 57});
        // Only the substrate: the layer above keeps its colour.
        ExpectColour(GetLayerColor(in, 1), {255, 255, 57});
    }
}

} // namespace
