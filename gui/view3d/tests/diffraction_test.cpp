// The diffraction scene through the recording facade: its orders in their slots, the selection
// and its codes, the sides' rays, the window texts and their places for the screen's
// resolution, the grating relief, and the interface giving what a direct build gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/input/diffraction_scene.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_screen.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"
#include "gui/view3d/tests/window_texts.h"

using lvxtest::At;
using lvxtest::CTestFontOwner;
using lvxtest::Recording;

namespace {

// The length given to Build. The tests expect the axes and the incident ray at this length,
// reflected rays at 0.85 of it and transmitted rays at 0.75.
constexpr double kL = 1.0;
// Longer than any of the rays, and expected unchanged on the incident ray and on reflected orders,
// so a mix-up of the two lengths shows.
constexpr double kBounding = 1.2;

// Gives the entries as plain pointers in list order. Tests compare them by identity, which reveals
// an added entry, a second copy of one, or a beam that has moved to the front.
std::vector<const CLvx3DPrimitive*> Entries(const CLvx3DScene& scene) {
    std::vector<const CLvx3DPrimitive*> list;
    for (const SLvx3DSceneEntry& e : scene.GetEntries())
        list.push_back(e.primitive);
    return list;
}

// Fills the fields that the tests vary and leaves keepOut at its default; a test that needs it
// sets it on the returned record.
SDiffractionOrder Record(double polar, double azimuth, double delta = 30, double psi = 60,
                         double efficiency = 1, ColorRef colour = MakeRgb(200, 40, 40)) {
    SDiffractionOrder d;
    d.polar = polar;
    d.azimuth = azimuth;
    d.polarizationAngle = delta;
    d.phaseDifference = psi;
    d.relativeEfficiency = efficiency;
    d.colour = colour;
    return d;
}

// Every recorded call with its arguments and vertices, as one comparable text per event.
std::vector<std::string> Stream(const CLvxGLRecorder& gl) {
    std::vector<std::string> out;
    for (const SLvxGLEvent& e : gl.Events()) {
        std::string line = e.call;
        char number[40];
        for (double a : e.args) {
            // Fifteen significant digits, fewer than a double can carry, so that noise in the last
            // bits does not make two equal drawings differ. The longest such number fits the
            // buffer with room to spare.
            std::snprintf(number, sizeof number, " %.15g", a);
            line += number;
        }
        for (const SLvxGLVertex& v : e.vertices) {
            std::snprintf(number, sizeof number, " (%.15g", v.x);
            line += number;
            std::snprintf(number, sizeof number, " %.15g", v.y);
            line += number;
            std::snprintf(number, sizeof number, " %.15g)", v.z);
            line += number;
            for (int k = 0; k < 4; ++k)
                line += " " + std::to_string(v.colour[k]);
        }
        out.push_back(line);
    }
    return out;
}

// Sets up the scene on top of the recording facade, without the information texts; tests that want
// them, or another resolution, call Build a second time on the same scene.
class DiffractionTest : public Recording {
protected:
    void SetUp() override {
        plain.Create(&owner, "MS Sans Serif", 120, 129, 127);
        greek.Create(&owner, "Symbol", 160, 1, 127);
        small.Create(&owner, "MS Sans Serif", 90, 385, 127);
        greekWindow.Create(&owner, "Symbol", 120, 257, 127);
        Build(false);
    }
    void TearDown() override {
        // The resolution is set by a free function and outlives the fixture's scene, so it is put
        // back here; otherwise a test that sets 120 would shift the expected pixels of the tests
        // that run after it.
        SetLvx3DScreenPixelsPerInch(kLvx3DDefaultPixelsPerInch);
        Recording::TearDown();
    }
    void Build(bool showInformation) {
        scene.Build(showInformation, kL, kBounding, &plain, &greek, &small, &greekWindow);
    }
    // The window texts drawn, in order.
    using SText = lvxtest::SWindowText;
    std::vector<SText> WindowTexts() {
        // Drops the events recorded so far, so that the result holds just the texts of this one
        // immediate pass. Pointers into earlier events should not be used after a call.
        gl.ClearEvents();
        scene.DrawImmediate();
        return lvxtest::RecordedWindowTexts(gl);
    }
    bool Drawn(const std::string& text) {
        const std::vector<SText> texts = WindowTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const SText& t) { return t.text == text; });
    }

    CTestFontOwner owner;
    CLvx3DFont plain, greek, small, greekWindow;
    CLvx3DDiffraction scene;
};

TEST_F(DiffractionTest, BuildHoldsTheAxesTheIncidentRadiationAndTheWindowTexts) {
    EXPECT_STREQ(scene.GetName(), "LVX 3D Diffraction Picture");
    // Axes, the incident radiation, 4 symbols, 7 formula parts and 4 values.
    EXPECT_EQ(Entries(scene).size(), 17u);
    // Nonzero starting values, so that a coordinate left unwritten by GetCenter would show up in
    // the sum.
    double x = 1, y = 1, z = 1;
    EXPECT_TRUE(scene.GetCenter(x, y, z));
    EXPECT_EQ(x + y + z, 0.0);
    EXPECT_EQ(scene.GetSelection(), 0);

    const CLvx3DOrder& incident = scene.GetIncidentRadiation();
    EXPECT_EQ(incident.GetText(), "Incident Radiation");
    EXPECT_DOUBLE_EQ(incident.GetTheta(), 90);
    EXPECT_EQ(incident.GetRay().GetColour(), kIncidentRadiationColor);
    EXPECT_EQ(incident.GetRay().GetLength(), kL);
    EXPECT_EQ(incident.GetRay().GetBoundingLength(), kBounding);
    EXPECT_EQ(incident.GetFlags(), CLvx3DOrder::kShowFigure) << "selected, arriving at the origin";
    EXPECT_TRUE(incident.GetRay().GetFlags() & CLvx3DRay::kReversed);

    // The axes: six rays of length L with their letters.
    CLvx3DXYZSystem& axes = scene.GetCoordinateSystem();
    EXPECT_EQ(axes.GetAxisLength(), kL);
    EXPECT_EQ(axes.GetAxisMask(), CLvx3DXYZSystem::kAllAxes);
    EXPECT_STREQ(axes.GetLabel(0).GetText(), "X");

    // The legend and the formula, at 96 pixels per inch.
    const std::vector<SText> texts = WindowTexts();
    // The single letters are meant for the Symbol font, where q, j, d, y and t show as theta, phi,
    // delta, psi and tau. The formula parts thus read tg(2 tau) = |tg(2 delta) * cos psi|. The
    // four dashes are the values before SetAngleValues is called.
    const std::vector<std::string> expected = {"q",  "j",           "d",   "y",       "tg (",
                                               "2t", ")  = | tg (", "2d",  ") * cos", "y",
                                               "|",  "---",         "---", "---",     "---"};
    // An assertion that ends the test, since the places and the order of the texts mean little if
    // one is absent. Four symbols, seven formula parts and four values make fifteen.
    ASSERT_EQ(texts.size(), expected.size());
    std::vector<std::string> drawn;
    for (const SText& t : texts)
        drawn.push_back(t.text);
    // The list holds them in the reverse order of their addition.
    std::reverse(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
    // Symbols and values share their rows, 14 pixels apart from 70 down to 28, and the formula
    // runs along row 6. Font and colour are checked too, because a letter such as "q" reads as
    // Greek only in greekWindow.
    const struct {
        const CLvx3DLabel& label;
        int x, y;
        uint32_t colour;
        CLvx3DFont* font;
    } places[] = {
        {scene.GetSymbolLabel(0), 4, 70, 0xA0FFA0, &greekWindow},
        {scene.GetSymbolLabel(1), 4, 56, 0xA0A0FF, &greekWindow},
        {scene.GetSymbolLabel(2), 4, 42, 0xFFFFA0, &greekWindow},
        {scene.GetSymbolLabel(3), 4, 28, 0xFFFFFF, &greekWindow},
        {scene.GetValueLabel(0), 25, 70, 0xA0FFA0, &small},
        {scene.GetValueLabel(3), 25, 28, 0xFFFFFF, &small},
        {scene.GetFormulaLabel(0), 6, 6, 0xFFFFFF, &small},
        {scene.GetFormulaLabel(1), 22, 6, 0xFFFFFF, &greekWindow},
        {scene.GetFormulaLabel(2), 38, 6, 0xFFFFFF, &small},
        {scene.GetFormulaLabel(3), 82, 6, 0xFFFFFF, &greekWindow},
        {scene.GetFormulaLabel(4), 99, 6, 0xFFFFFF, &small},
        {scene.GetFormulaLabel(5), 133, 6, 0xFFFFFF, &greekWindow},
        {scene.GetFormulaLabel(6), 147, 6, 0xFFFFFF, &small},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.label.GetText());
        EXPECT_EQ(p.label.GetMode(), CLvx3DLabel::kWindow);
        EXPECT_EQ(p.label.GetWindowX(), p.x);
        EXPECT_EQ(p.label.GetWindowY(), p.y);
        EXPECT_EQ(p.label.GetColour(), p.colour);
        EXPECT_EQ(p.label.GetFont(), p.font);
    }
    // The recorder's viewport maps the window texts back to their pixels.
    for (const SText& t : texts) {
        if (t.text == "q") {
            EXPECT_NEAR(t.x, 4, 1e-9);
            EXPECT_NEAR(t.y, 70, 1e-9);
        }
    }
}

TEST_F(DiffractionTest, WindowTextsScaleWithTheScreensResolution) {
    // k = 120 / 96 = 1.25, products truncated.
    SetLvx3DScreenPixelsPerInch(120);
    // Built again because SetUp has already placed the texts for the default resolution.
    Build(true);
    EXPECT_EQ(scene.GetSymbolLabel(0).GetWindowX(), 4) << "the symbols' column is not scaled";
    // 70 * 1.25 = 87.5, cut to 87; rounding would give 88. The lowest row gives 28 * 1.25 = 35
    // exactly.
    EXPECT_EQ(scene.GetSymbolLabel(0).GetWindowY(), 87);
    EXPECT_EQ(scene.GetSymbolLabel(3).GetWindowY(), 35);
    EXPECT_EQ(scene.GetValueLabel(1).GetWindowX(), 31);
    EXPECT_EQ(scene.GetValueLabel(1).GetWindowY(), 70);
    EXPECT_EQ(scene.GetFormulaLabel(0).GetWindowX(), 6) << "the formula starts where it starts";
    // 22 * 1.25 = 27.5, cut to 27. The last part goes from 147 to 183.75 and so to 183, while the
    // formula's row stays at 6 without scaling.
    EXPECT_EQ(scene.GetFormulaLabel(1).GetWindowX(), 27);
    EXPECT_EQ(scene.GetFormulaLabel(6).GetWindowX(), 183);
    EXPECT_EQ(scene.GetFormulaLabel(6).GetWindowY(), 6);
    scene.SetAngleValues("12.5 deg", "0 deg", "45 deg", "90 deg");
    // Setting a value moves its column from 25 to 22 before scaling, and 22 * 1.25 = 27.5 is cut
    // to 27. A label that kept its built place would be at 31.
    EXPECT_EQ(scene.GetValueLabel(0).GetWindowX(), 27);
    EXPECT_STREQ(scene.GetValueLabel(0).GetText(), "12.5 deg");
    scene.SetInfoTexts({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    EXPECT_EQ(scene.GetInfoLabel(0, 2).GetWindowX(), 5);
    // Row 2 is 122 at 96 pixels per inch, and 122 * 1.25 = 152.5 gives 152. For row 4 it is 94, so
    // 117.5 gives 117, and the second column goes from 66 to 82.
    EXPECT_EQ(scene.GetInfoLabel(0, 2).GetWindowY(), 152);
    EXPECT_EQ(scene.GetInfoLabel(1, 4).GetWindowX(), 82);
    EXPECT_EQ(scene.GetInfoLabel(1, 4).GetWindowY(), 117);
    EXPECT_STREQ(scene.GetInfoLabel(1, 4).GetText(), "j");
    EXPECT_EQ(scene.GetInfoLabel(1, 4).GetColour(), 0xFFE0E0u);
}

TEST_F(DiffractionTest, AngleValuesMoveLeftWhenSet) {
    scene.SetAngleValues("20 deg", "-10 deg", "45 deg", "90 deg");
    const char* texts[] = {"20 deg", "-10 deg", "45 deg", "90 deg"};
    const int rows[] = {70, 56, 42, 28};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(scene.GetValueLabel(i).GetText(), texts[i]);
        // Build puts the values at 25; after SetAngleValues they stand at 22, on the same rows and
        // still in the colour of their symbols.
        EXPECT_EQ(scene.GetValueLabel(i).GetWindowX(), 22);
        EXPECT_EQ(scene.GetValueLabel(i).GetWindowY(), rows[i]);
        EXPECT_EQ(scene.GetValueLabel(i).GetColour(), scene.GetSymbolLabel(i).GetColour());
    }
    EXPECT_TRUE(Drawn("-10 deg"));
    // An empty text stays empty (the interface has no null texts).
    scene.SetAngleValues("", "", "", "");
    EXPECT_STREQ(scene.GetValueLabel(2).GetText(), "");
}

TEST_F(DiffractionTest, InformationTextsAreDrawnOnlyWithShowInformation) {
    const IDiffractionScene::InfoTexts info = {
        "Eff TE", "0.03", "Ampl.TE", "0.5", "Phase TE", "30 deg", "Rayleigh order", "", "", ""};
    // Without the information the texts are still accepted and can be read back from their labels;
    // they are just not among the drawn entries.
    scene.SetInfoTexts(info);
    EXPECT_STREQ(scene.GetInfoLabel(0, 0).GetText(), "Eff TE");
    EXPECT_FALSE(Drawn("Eff TE"));
    EXPECT_FALSE(Drawn("30 deg"));

    Build(true);
    // The 17 entries of a plain build and the ten information labels.
    EXPECT_EQ(Entries(scene).size(), 27u);
    scene.SetInfoTexts(info);
    const std::vector<SText> texts = WindowTexts();
    // Texts with an even index stand at x = 4 and those with an odd one at x = 66, with rows going
    // down by 14 from 150. The three empty texts at the end are not looked for.
    const struct {
        const char* text;
        int x, y;
    } expected[] = {{"Eff TE", 4, 150},        {"0.03", 66, 150},    {"Ampl.TE", 4, 136},
                    {"0.5", 66, 136},          {"Phase TE", 4, 122}, {"30 deg", 66, 122},
                    {"Rayleigh order", 4, 108}};
    for (const auto& e : expected) {
        const auto t = std::find_if(texts.begin(), texts.end(),
                                    [&](const SText& s) { return s.text == e.text; });
        ASSERT_NE(t, texts.end()) << e.text;
        EXPECT_NEAR(t->x, e.x, 1e-9) << e.text;
        EXPECT_NEAR(t->y, e.y, 1e-9) << e.text;
    }
    // The orders come and go; the information stays.
    scene.RemoveAllOrders();
    EXPECT_EQ(Entries(scene).size(), 27u);
    EXPECT_TRUE(Drawn("Rayleigh order"));
}

TEST_F(DiffractionTest, AnOrderSetTwiceIsAddedOnceAndUpdated) {
    const size_t before = Entries(scene).size();
    scene.SetOrder(2, true, Record(10, 0), true);
    scene.SetOrder(2, true, Record(15, 5), true);
    EXPECT_EQ(Entries(scene).size(), before + 1);
    const CLvx3DOrder* order = scene.GetOrder(2, CLvx3DDiffraction::kReflected);
    ASSERT_NE(order, nullptr);
    EXPECT_DOUBLE_EQ(order->GetTheta(), 15);
    const std::vector<const CLvx3DPrimitive*> entries = Entries(scene);
    // The pointer taken after the second SetOrder occurs once in the list, so the update neither
    // added a second entry nor left the order out.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), order), 1);
    // The other side's order of the same number is another beam.
    scene.SetOrder(2, true, Record(15, 5), false);
    EXPECT_EQ(Entries(scene).size(), before + 2);
    EXPECT_NE(scene.GetOrder(2, CLvx3DDiffraction::kTransmitted), order);

    // Kept out: built, not drawn.
    SDiffractionOrder kept = Record(20, 0);
    kept.keepOut = true;
    scene.SetOrder(3, true, kept, true);
    EXPECT_EQ(Entries(scene).size(), before + 2);
    ASSERT_NE(scene.GetOrder(3, CLvx3DDiffraction::kReflected), nullptr);

    // RemoveAllOrders takes them all and selects the incident radiation.
    scene.SelectOrder(2, 1);
    scene.RemoveAllOrders();
    EXPECT_EQ(Entries(scene).size(), before);
    EXPECT_EQ(scene.GetOrder(2, CLvx3DDiffraction::kReflected), nullptr);
    EXPECT_EQ(scene.GetSelection(), 0);
}

TEST_F(DiffractionTest, SelectingAMissingOrderChangesNothing) {
    scene.SetOrder(1, true, Record(10, 0), true);
    scene.SelectOrder(1, 1);
    const std::vector<const CLvx3DPrimitive*> before = Entries(scene);
    const int32_t selection = scene.GetSelection();
    // Near misses of the one existing order, reflected 1: the same number on the other side, the
    // next number, and the opposite sign.
    for (const auto& [n, side] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{-1, 1}}) {
        SCOPED_TRACE(testing::Message() << "order " << n << " side " << side);
        scene.SelectOrder(n, side);
        // Compares the sequence as well as the content, since a successful selection moves its
        // beam to the front.
        EXPECT_EQ(Entries(scene), before);
        EXPECT_EQ(scene.GetSelection(), selection);
        ASSERT_NE(scene.GetOrder(1, 1)->GetFigure(), nullptr) << "the selected figure stays";
    }
}

TEST_F(DiffractionTest, SelectionCodesAndTheFigureTheyShow) {
    scene.SetOrder(0, true, Record(30, 0), true);
    scene.SetOrder(-3, true, Record(-20, 10), false);
    scene.SetOrder(5, true, Record(40, 0), true);
    const CLvx3DOrder* reflected0 = scene.GetOrder(0, 1);
    const CLvx3DOrder* transmitted3 = scene.GetOrder(-3, 0);

    scene.SelectOrder(0, 1);
    // The code is n + 10001 for a reflected order and the negative of that for a transmitted one.
    // Order 0 therefore gives 10001 and stays distinct from 0, the incident radiation.
    EXPECT_EQ(scene.GetSelection(), 10001);
    EXPECT_EQ(reflected0->GetFigure() != nullptr, true);
    EXPECT_EQ(scene.GetIncidentRadiation().GetFigure(), nullptr) << "the old highlight goes";
    EXPECT_EQ(Entries(scene).front(), reflected0) << "the selected beam leads the list";

    scene.SelectOrder(-3, 0);
    // -(-3 + 10001) = -9998.
    EXPECT_EQ(scene.GetSelection(), -9998);
    EXPECT_EQ(reflected0->GetFigure(), nullptr);
    EXPECT_NE(transmitted3->GetFigure(), nullptr);
    EXPECT_EQ(Entries(scene).front(), transmitted3);
    const size_t count = Entries(scene).size();

    // Side codes other than 1 name the transmitted side.
    scene.SelectOrder(-3, 7);
    EXPECT_EQ(scene.GetSelection(), -9998);
    EXPECT_EQ(Entries(scene).size(), count) << "moved, not added";

    scene.ClearHighlight();
    EXPECT_EQ(transmitted3->GetFigure(), nullptr);
    EXPECT_EQ(scene.GetSelection(), -9998) << "clearing keeps the selection";

    scene.SelectIncidentRadiation();
    EXPECT_EQ(scene.GetSelection(), 0);
    EXPECT_NE(scene.GetIncidentRadiation().GetFigure(), nullptr);

    // The incident radiation set while another beam is selected shows no figure.
    scene.SelectOrder(5, 1);
    scene.SetIncidentRadiation(-20, 5, 45, 90, kIncidentRadiationColor);
    EXPECT_EQ(scene.GetIncidentRadiation().GetFigure(), nullptr);
    // Removing the orders brings the selection back to the incident radiation, so the same call as
    // before now shows the figure.
    scene.RemoveAllOrders();
    scene.SetIncidentRadiation(-20, 5, 45, 90, kIncidentRadiationColor);
    EXPECT_NE(scene.GetIncidentRadiation().GetFigure(), nullptr);
}

TEST_F(DiffractionTest, TransmittedOrdersLeaveBelowTheGratingPlane) {
    // An azimuth within 90 degrees is reflected about the 90 degree line on its own side of zero:
    // 30 becomes 180 - 30 = 150 and -30 becomes -180 + 30 = -150. Values beyond 90 are kept, 90
    // maps to itself and 0 goes to 180.
    const struct {
        double phi, built;
    } cases[] = {{30, 150}, {-30, -150}, {120, 120}, {-120, -120}, {0, 180}, {90, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phi);
        scene.SetOrder(1, false, Record(25, c.phi), false);
        EXPECT_DOUBLE_EQ(scene.GetOrder(1, 0)->GetPhi(), c.built);
        EXPECT_DOUBLE_EQ(scene.GetOrder(1, 0)->GetRay().GetSecondAngle(), c.built);
        // A reflected order keeps its azimuth.
        scene.SetOrder(1, false, Record(25, c.phi), true);
        EXPECT_DOUBLE_EQ(scene.GetOrder(1, 1)->GetPhi(), c.phi);
    }
    // The scene's own form mirrors the caller's description itself.
    SLvx3DOrderParams p;
    // This overload writes into the caller's structure: afterwards p holds the mirrored azimuth
    // 150, the scene's coordinate system and the display flags. A caller that reuses p for another
    // order must set phi again.
    p.theta = 10;
    p.phi = 30;
    scene.SetOrder(4, true, p, CLvx3DDiffraction::kTransmitted);
    EXPECT_DOUBLE_EQ(p.phi, 150);
    EXPECT_EQ(p.coordinateSystem, &scene.GetCoordinateSystem());
    EXPECT_EQ(p.displayFlags, CLvx3DOrder::kDiffracted);
    EXPECT_EQ(scene.GetOrder(4, 0)->GetText(), "4");
}

TEST_F(DiffractionTest, RaysTakeTheirSidesLengthWhateverTheEfficiency) {
    // Efficiency 0 is included because a ray scaled by it would vanish; the efficiency is stored
    // with the order and leaves the length alone.
    for (double efficiency : {0.0, 0.25, 1.0}) {
        SCOPED_TRACE(efficiency);
        scene.SetOrder(-1, true, Record(10, 0, 30, 60, efficiency), true);
        scene.SetOrder(-1, true, Record(10, 0, 30, 60, efficiency), false);
        const CLvx3DOrder& reflected = *scene.GetOrder(-1, 1);
        const CLvx3DOrder& transmitted = *scene.GetOrder(-1, 0);
        EXPECT_DOUBLE_EQ(reflected.GetRay().GetLength(), 0.85 * kL);
        EXPECT_DOUBLE_EQ(transmitted.GetRay().GetLength(), 0.75 * kL);
        EXPECT_DOUBLE_EQ(reflected.GetRay().GetBoundingLength(), kBounding);
        EXPECT_DOUBLE_EQ(reflected.GetRelativeEfficiency(), efficiency);
        EXPECT_EQ(reflected.GetFlags(), CLvx3DOrder::kDiffracted);
        EXPECT_FALSE(reflected.GetRay().GetFlags() & CLvx3DRay::kReversed);
        EXPECT_EQ(reflected.GetText(), "-1");
        EXPECT_EQ(reflected.GetRay().GetColour(), MakeRgb(200, 40, 40));
        // The ray ends at its length.
        gl.ClearEvents();
        scene.GetOrder(-1, 1)->Draw();
        // The first batch of the order is the ray's shaft, a line whose second vertex is the far
        // end. Its distance from the origin is the drawn length, which checks the geometry and not
        // only the stored value.
        const SLvxGLEvent& shaft = *gl.Batches().at(0);
        EXPECT_NEAR(Length(At(shaft.vertices[1])), 0.85 * kL, 1e-12);
    }
    scene.SetOrder(6, false, Record(10, 0), true);
    EXPECT_FALSE(scene.GetOrder(6, 1)->HasText()) << "no label asked for";
}

TEST_F(DiffractionTest, TheReliefsTenFacetsCarryTheirGreyLevels) {
    gl.ClearEvents();
    scene.DrawTranslucent();
    const auto batches = gl.Batches();
    ASSERT_FALSE(batches.empty());
    // The relief is expected as the last batch of the translucent pass, so it is taken from the
    // back.
    const SLvxGLEvent& relief = *batches.back();
    EXPECT_EQ(relief.args[0], GL_TRIANGLES);
    ASSERT_EQ(relief.vertices.size(), 60u) << "ten facets of two triangles, one batch";
    // Width of one facet along x and also the depth of the zigzag: 0.06 for a length of 1.
    const double c = 0.06 * kL;
    // Positive side i = 0..4, then the negative side.
    const int greys[10] = {60, 95, 50, 85, 40, 100, 55, 90, 45, 80};
    for (int facet = 0; facet < 10; ++facet) {
        SCOPED_TRACE(facet);
        // Facets 0 to 4 go outwards along positive x and 5 to 9 mirror them. Facet 7 is i = 2 with
        // sign -1 and spans x from -0.12 to -0.18; multiplying by the sign lets both sides share
        // the same limits.
        const int i = facet % 5;
        const double sign = facet < 5 ? 1 : -1;
        double xmin = 1e9, xmax = -1e9, zmin = 1e9, zmax = -1e9;
        for (int k = 0; k < 6; ++k) {
            const SLvxGLVertex& v = relief.vertices[facet * 6 + k];
            EXPECT_EQ(v.colour[0], greys[facet]);
            EXPECT_EQ(v.colour[1], greys[facet]);
            EXPECT_EQ(v.colour[2], greys[facet]);
            EXPECT_EQ(v.colour[3], 224);
            xmin = std::min(xmin, v.x * sign);
            xmax = std::max(xmax, v.x * sign);
            zmin = std::min(zmin, v.z);
            zmax = std::max(zmax, v.z);
            // The zigzag: y 0 at the even multiples of c, -c at the odd ones.
            const int j = int(std::lround(std::fabs(v.x) / c));
            // Rounding recovers the index of the edge from x in spite of floating-point error. A
            // vertex at x = 0.18 has j = 3 and lies at y = -0.06, one at 0.12 has j = 2 and lies
            // at 0.
            EXPECT_NEAR(v.y, j % 2 == 0 ? 0.0 : -c, 1e-12);
        }
        EXPECT_NEAR(xmin, i * c, 1e-12);
        EXPECT_NEAR(xmax, (i + 1) * c, 1e-12);
        EXPECT_NEAR(zmin, -0.35 * kL, 1e-12);
        EXPECT_NEAR(zmax, 0.35 * kL, 1e-12);
    }
}

TEST_F(DiffractionTest, TheInterfaceGivesWhatADirectBuildGives) {
    // The direct build is not mirrored or shortened by the scene, so the table gives it the
    // finished numbers: 180 - 25 = 155 for the transmitted azimuth, and each side's length as a
    // fraction of kL.
    const struct {
        bool reflected;
        double builtPhi, length;
    } sides[] = {{true, 25, 0.85}, {false, 155, 0.75}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.reflected ? "reflected" : "transmitted");
        IDiffractionScene& through = scene;
        through.SetOrder(-2, true, Record(12, 25, 30, 60, 0.5, MakeRgb(20, 200, 90)),
                         side.reflected);
        // The bool serves as the side code: true is 1, reflected, and false is 0, transmitted.
        CLvx3DOrder& fromScene = *scene.GetOrder(-2, side.reflected);
        CLvx3DOrder direct;
        direct.Build(&scene.GetCoordinateSystem(), 12, side.builtPhi, 30, 60, side.length * kL,
                     kBounding, &greek, &plain, MakeRgb(20, 200, 90), "-2",
                     CLvx3DOrder::kDiffracted, 0.5, 0);
        // Shown, then with the figure: the scene through its selection, the direct one by
        // its flags.
        for (int shown = 0; shown < 2; ++shown) {
            SCOPED_TRACE(shown ? "with the figure" : "without the figure");
            if (shown) {
                through.SelectOrder(-2, side.reflected ? 1 : 0);
                direct.ModifyFlags(CLvx3DOrder::kShowFigure, 0);
            }
            std::vector<std::string> drawn[2];
            CLvx3DOrder* orders[2] = {&fromScene, &direct};
            for (int k = 0; k < 2; ++k) {
                // Both orders use the same fonts. Without this pass the first one to draw could
                // record the building of the font lists and the second could not, and the streams
                // would differ for a reason that has nothing to do with the orders.
                orders[k]->DrawImmediate(); // the fonts' lists, once
                gl.ClearEvents();
                orders[k]->Draw();
                orders[k]->DrawImmediate();
                orders[k]->DrawTranslucent();
                drawn[k] = Stream(gl);
            }
            // Two empty streams would compare equal, so a minimum size is demanded first.
            EXPECT_GE(drawn[0].size(), 10u) << "the ray, its head and its number at least";
            EXPECT_EQ(drawn[0], drawn[1]);
        }
        // Takes the figure off this side's order before the other side has its turn; the selection
        // itself is kept.
        through.ClearHighlight();
    }
}

TEST_F(DiffractionTest, OrdersBeyondTheSlotsAreIgnoredAndLoseNothing) {
    // The outermost numbers that still have a slot, one on each side, so that a write beyond the
    // range has neighbours to damage.
    scene.SetOrder(10000, true, Record(80, 0), true);
    scene.SetOrder(-10000, true, Record(-80, 0), false);
    scene.SelectOrder(10000, 1);
    // Taken after the selection, with the selected beam already at the front.
    const std::vector<const CLvx3DPrimitive*> before = Entries(scene);
    IDiffractionScene& through = scene;
    // The first numbers beyond either end, one far out, and the limits of int. For the largest, n
    // + 10001 would overflow, so the range has to be checked on n itself before a code is formed.
    // The smallest is written as a difference because 2147483648 does not fit an int.
    for (int n : {10001, -10001, 20001, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(n);
        through.SetOrder(n, true, Record(10, 0), true);
        through.SetOrder(n, true, Record(10, 0), false);
        through.SelectOrder(n, 1);
        through.SelectOrder(n, 0);
        EXPECT_EQ(Entries(scene), before);
        // 10000 + 10001, the highest code there is; a refused order must leave it in place.
        EXPECT_EQ(scene.GetSelection(), 20001);
        EXPECT_EQ(scene.GetOrder(n, 1), nullptr);
        EXPECT_NE(scene.GetOrder(10000, 1)->GetFigure(), nullptr);
    }
    // The stored angles show that none of the refused calls was redirected to an edge slot, as
    // clamping the number would have done.
    EXPECT_DOUBLE_EQ(scene.GetOrder(10000, 1)->GetTheta(), 80);
    EXPECT_DOUBLE_EQ(scene.GetOrder(-10000, 0)->GetTheta(), -80);
    // Clearing still finds the selected beam at the edge of the slots.
    through.ClearHighlight();
    EXPECT_EQ(scene.GetOrder(10000, 1)->GetFigure(), nullptr);
    through.SelectOrder(-10000, 0);
    // -(-10000 + 10001) = -1, the transmitted code closest to 0 and still not the incident
    // radiation's.
    EXPECT_EQ(scene.GetSelection(), -1);
    through.ClearHighlight();
    EXPECT_EQ(scene.GetOrder(-10000, 0)->GetFigure(), nullptr);
}

TEST_F(DiffractionTest, TheLabelStepIsTheInterfaces) {
    const IDiffractionScene& through = scene;
    // The spans sit on both sides of each threshold and show that the limit itself belongs to the
    // finer step: 200 still labels each order, 201 each fifth one. Above 2500 the step stays at 50
    // up to 20000, the span from order -10000 to 10000.
    const struct {
        int span, step;
    } cases[] = {{200, 1}, {201, 5}, {1000, 5}, {1001, 10}, {2500, 10}, {2501, 50}, {20000, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(through.GetOrderLabelStep(c.span), c.step) << c.span;
}

} // namespace
