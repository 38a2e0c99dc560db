// The beam of the diffraction picture through the recording facade: which parts of its
// polarisation figure each state of polarisation shows, the TE and TM axes against the beam's
// geometry, and the azimuth τ against the principal axes of the ellipse it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_order.h"
#include "gui/view3d/lvx3d_xyz_system.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"

using lvxtest::At;
using lvxtest::CTestFontOwner;
using lvxtest::Recording;

namespace {

// Lvx3DColour takes red, green and blue in that order, so this is full red and green without blue.
// The number label's test checks it again as the components 255, 255, 0.
constexpr uint32_t kBeamColour = Lvx3DColour(255, 255, 0);
// Length handed to each Build as the ray's length. Expected positions are multiples of it: the
// ray's middle lies at 0.425, and the TE and TM axes are 0.2 · 0.85 = 0.17 long.
constexpr double kL = 0.85;

// The beam's direction, from its angles alone.
SLvx3DPoint Direction(double theta, double phi) {
    // θ turns from +y towards +x and φ then lifts the result towards +z, so (0, 0) gives +y and φ
    // 180 gives the opposite of φ 0. The result has length 1, which lets the tests scale it
    // straight to a distance. It is worked out here rather than asked of the order, so a mistake
    // in the order's geometry cannot hide in the expectation.
    const double t = theta * kRadiansPerDegree, p = phi * kRadiansPerDegree;
    return {std::cos(p) * std::sin(t), std::cos(p) * std::cos(t), std::sin(p)};
}

// The channels are compared exactly, with no tolerance. The default alpha of 255 stands for opaque
// lines; the fills pass their own alpha.
bool HasColour(const SLvxGLVertex& v, uint32_t colour, int alpha = 255) {
    return v.colour[0] == Lvx3DRed(colour) && v.colour[1] == Lvx3DGreen(colour) &&
           v.colour[2] == Lvx3DBlue(colour) && v.colour[3] == alpha;
}

// The batches of one mode, vertex count and colour.
std::vector<const SLvxGLEvent*> Find(const CLvxGLRecorder& gl, GLenum mode, size_t vertices,
                                     uint32_t colour, int alpha = 255) {
    // A part is recognised by mode, vertex count and colour together, so two parts alike in all
    // three would be counted as one kind. The size is compared before vertices[0] is read, which
    // keeps an empty batch from being indexed as long as the caller asks for a count above 0. The
    // colour of the first vertex stands for the whole batch.
    std::vector<const SLvxGLEvent*> found;
    for (const SLvxGLEvent* b : gl.Batches())
        if (b->args[0] == mode && b->vertices.size() == vertices &&
            HasColour(b->vertices[0], colour, alpha))
            found.push_back(b);
    return found;
}

// What an order showed: the members in its list and the figure's drawing in both passes.
struct SShown {
    // The bool members say whether a primitive is in the order's entry list; the int members count
    // recorded batches. A part can therefore be listed and still draw nothing, and the two kinds
    // are checked separately.
    bool ray = false, number = false;
    bool te = false, tm = false, delta = false, tau = false, theta = false, phi = false;
    bool thetaArc = false, phiArc = false, thetaSector = false, phiSector = false;
    int ellipses = 0;     // 32 segments about a point, of this efficiency
    int fullEllipses = 0; // the same at full size
    int rectangles = 0;   // the box of the two amplitudes
    int deltaLines = 0;   // the diagonal at δ and its three arcs
    int waveArrows = 0;   // arrow shafts of the field vector
    int fills = 0;        // filled ellipses
    int thetaArcLines = 0, phiArcLines = 0, sectorFills = 0;
};

// Fills an SShown in two steps: it walks the entry list, then draws the order into the recorder
// and counts batches by their shape and colour.
SShown Show(CLvx3DOrder& order, CLvxGLRecorder& gl) {
    SShown s;
    for (const SLvx3DSceneEntry& e : order.GetEntries()) {
        // Entries are matched by address against the order's own members, so an equal but separate
        // primitive would not count.
        s.ray = s.ray || e.primitive == &order.GetRay();
        s.number = s.number || e.primitive == &order.GetNumberLabel();
        // Without a figure there are no labels, arcs or sectors to compare with, and their flags
        // stay false.
        if (const SLvx3DOrderFigure* f = order.GetFigure()) {
            const auto is = [&](int label) { return e.primitive == &f->labels[label]; };
            s.te = s.te || is(SLvx3DOrderFigure::kTELabel);
            s.tm = s.tm || is(SLvx3DOrderFigure::kTMLabel);
            s.delta = s.delta || is(SLvx3DOrderFigure::kDeltaLabel);
            s.tau = s.tau || is(SLvx3DOrderFigure::kTauLabel);
            s.theta = s.theta || is(SLvx3DOrderFigure::kThetaLabel);
            s.phi = s.phi || is(SLvx3DOrderFigure::kPhiLabel);
            s.thetaArc = s.thetaArc || e.primitive == &f->thetaArc;
            s.phiArc = s.phiArc || e.primitive == &f->phiArc;
            s.thetaSector = s.thetaSector || e.primitive == &f->thetaSector;
            s.phiSector = s.phiSector || e.primitive == &f->phiSector;
        }
    }
    // Drops what building or an earlier drawing recorded, so the counts below belong to this one
    // drawing.
    gl.ClearEvents();
    order.Draw();
    // The filled parts are translucent, so both passes are needed before counting; the θ sector,
    // for one, is recorded by this call.
    order.DrawTranslucent();
    // GL_LINES takes two vertices for a segment, so 32 segments make 64 vertices. The same rule
    // gives 8 for the four sides of the box.
    s.ellipses = int(Find(gl, GL_LINES, 64, CLvx3DOrder::kEllipseColour).size());
    s.fullEllipses = int(Find(gl, GL_LINES, 64, CLvx3DOrder::kFullEllipseColour).size());
    s.rectangles = int(Find(gl, GL_LINES, 8, CLvx3DOrder::kFullEllipseColour).size());
    // The diagonal is a single segment of 2 vertices and an arc is a strip of 11 points, that is
    // 10 segments. A complete set adds up to 1 + 3 = 4.
    s.deltaLines = int(Find(gl, GL_LINES, 2, CLvx3DOrder::kDeltaColour).size() +
                       Find(gl, GL_LINE_STRIP, 11, CLvx3DOrder::kDeltaColour).size());
    s.waveArrows = int(Find(gl, GL_LINES, 2, CLvx3DOrder::kWaveColour).size());
    // 96 vertices are 32 triangles, one for each segment of the outline. The ellipse at the ray's
    // middle and the one at its end are filled with different alpha constants, so both are looked
    // up and added.
    s.fills = int(
        Find(gl, GL_TRIANGLES, 96, CLvx3DOrder::kEllipseColour, CLvx3DOrder::kMiddleFillAlpha)
            .size() +
        Find(gl, GL_TRIANGLES, 96, CLvx3DOrder::kEllipseColour, CLvx3DOrder::kEndFillAlpha).size());
    s.thetaArcLines = int(Find(gl, GL_LINE_STRIP, 11, CLvx3DOrder::kThetaColour).size());
    s.phiArcLines = int(Find(gl, GL_LINE_STRIP, 11, CLvx3DOrder::kPhiColour).size());
    // A sector is a batch of two triangles. The second colour is that of the θ sector, which the
    // test of the TE and TM axes looks up by the same values.
    s.sectorFills = int(Find(gl, GL_TRIANGLES, 6, 0x5050F0, 167).size() +
                        Find(gl, GL_TRIANGLES, 6, 0x50F050, 167).size());
    return s;
}

// Holds one order with the fonts and axes it refers to. A test calls Build, reads the order's
// figure or draws it, and looks at what the inherited recorder gl received.
class OrderTest : public Recording {
protected:
    void SetUp() override {
        // The Greek letters come from the Symbol font, where "q" shows as θ and "j" as φ; the
        // label test expects those characters.
        greek.Create(&owner, "Symbol", 160, 1, 127);
        plain.Create(&owner, "MS Sans Serif", 120, 129, 127);
        axes.Build(1, 1.2, CLvx3DXYZSystem::kAllAxes, nullptr, nullptr, nullptr, &plain, -1, -1, -1,
                   -1, -1, -1, false, false, false, false);
    }
    // Rebuilds the same order in place, so a test can run many cases in a loop and also notices
    // parts left over from the case before. The defaults give a diffracted order with its figure,
    // no number and nothing kept out.
    void Build(double theta, double phi, double delta, double psi, double s,
               uint16_t flags = CLvx3DOrder::kDiffracted | CLvx3DOrder::kShowFigure,
               const char* text = nullptr, int32_t keepOut = 0) {
        order.Build(&axes, theta, phi, delta, psi, kL, 1.2, &greek, &plain, kBeamColour, text,
                    flags, s, keepOut);
    }

    // Members are destroyed in reverse order of declaration: the order goes first, then the axes,
    // the fonts and the font owner. As each is given pointers to ones declared above it, keep this
    // sequence when adding members.
    CTestFontOwner owner;
    CLvx3DFont greek, plain;
    CLvx3DXYZSystem axes;
    CLvx3DOrder order;
};

// Runs one order through the special values of θ, φ, δ, ψ and efficiency at which parts of the
// figure drop out.
TEST_F(OrderTest, EachStateOfPolarisationShowsItsPartsOfTheFigure) {
    struct SCase {
        const char* name;
        double theta, phi, delta, psi, s;
        // Expected: labels TE and TM, δ, τ; θ sector, φ arc-sector-label; ellipses of this
        // size (middle, end), box, δ diagonal and arcs, fills.
        bool teTm, deltaLabel, tau, thetaSector, phiParts;
        int ellipses, rectangles, deltaLines, fills;
    };
    // The TE amplitude goes with cos δ and the TM amplitude with sin δ. At δ 0 or 90 one of them
    // is zero, so the box of the two amplitudes has no area and is not expected. At ψ 0 or 180 the
    // field swings along a line, which leaves nothing to fill. The row names say what differs from
    // the general ellipse of the first row.
    const SCase cases[] = {
        {"a general ellipse", 20, 30, 30, 60, 1, true, true, true, true, true, 2, 1, 4, 2},
        {"efficiency 0 keeps the angles only", 20, 30, 30, 60, 0, false, false, false, true, true,
         0, 0, 0, 0},
        {"no conical angle: no φ arc, sector or label", 20, 0, 30, 60, 1, true, true, true, true,
         false, 2, 1, 4, 2},
        {"φ 180 is no conical angle either", 20, 180, 30, 60, 1, true, true, true, true, false, 2,
         1, 4, 2},
        {"normal incidence: no θ sector", 0, 30, 30, 60, 1, true, true, true, false, true, 2, 1, 4,
         2},
        {"δ 0, a TE field: no δ parts, no end, no fills", 20, 30, 0, 60, 1, true, false, false,
         true, true, 1, 0, 0, 0},
        {"δ 45: no τ, no end, the middle filled", 20, 30, 45, 60, 1, true, true, false, true, true,
         1, 1, 4, 1},
        {"δ 45 and ψ 0: no fill", 20, 30, 45, 0, 1, true, true, false, true, true, 1, 1, 4, 0},
        {"δ 45 and ψ 180: no fill", 20, 30, 45, 180, 1, true, true, false, true, true, 1, 1, 4, 0},
        {"ψ 0 with δ 30: outlines only", 20, 30, 30, 0, 1, true, true, true, true, true, 2, 1, 4,
         0},
        {"ψ 90: no τ label, the end still drawn", 20, 30, 30, 90, 1, true, true, false, true, true,
         2, 1, 4, 2},
        {"δ 90, a TM field: diagonal without box, no end, no fill", 20, 30, 90, 60, 1, true, true,
         false, true, true, 1, 0, 4, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.theta, c.phi, c.delta, c.psi, c.s);
        ASSERT_NE(order.GetFigure(), nullptr);
        // This s is the record of what was shown; the efficiency of the case is c.s.
        const SShown s = Show(order, gl);
        EXPECT_TRUE(s.ray);
        EXPECT_EQ(s.te, c.teTm);
        EXPECT_EQ(s.tm, c.teTm);
        EXPECT_EQ(s.delta, c.deltaLabel);
        EXPECT_EQ(s.tau, c.tau);
        // The angles are shown whatever the efficiency.
        EXPECT_TRUE(s.theta);
        EXPECT_TRUE(s.thetaArc);
        EXPECT_EQ(s.thetaArcLines, 2) << "one arc from each side to the bisector";
        EXPECT_EQ(s.thetaSector, c.thetaSector);
        EXPECT_EQ(s.phi, c.phiParts);
        EXPECT_EQ(s.phiArc, c.phiParts);
        EXPECT_EQ(s.phiSector, c.phiParts);
        EXPECT_EQ(s.phiArcLines, c.phiParts ? 4 : 0) << "two arcs from each side";
        // Each bool counts as 0 or 1: the general ellipse expects 1 + 1 = 2 batches, normal
        // incidence 0 + 1.
        EXPECT_EQ(s.sectorFills, int(c.thetaSector) + int(c.phiParts));
        // The figure itself.
        EXPECT_EQ(s.ellipses, c.ellipses);
        EXPECT_EQ(s.fullEllipses, 0) << "full size: no second ellipse";
        EXPECT_EQ(s.rectangles, c.rectangles);
        EXPECT_EQ(s.deltaLines, c.deltaLines);
        EXPECT_EQ(s.fills, c.fills);
        // 37 field arrows but where the field vanishes.
        if (c.s == 0) {
            EXPECT_EQ(s.waveArrows, 0);
        } else {
            // A lower bound instead of 37, because a linear field such as that of δ 0 passes
            // through zero, and arrows are left out there.
            EXPECT_GT(s.waveArrows, 30);
        }
    }
}

TEST_F(OrderTest, AFigureBelowFullSizeAlsoDrawsItsFullSizeEllipses) {
    Build(20, 30, 30, 60, 0.5);
    const SShown s = Show(order, gl);
    EXPECT_EQ(s.ellipses, 2);
    EXPECT_EQ(s.fullEllipses, 2);
    // The smaller ellipse is the full one scaled about its centre.
    const auto small = Find(gl, GL_LINES, 64, CLvx3DOrder::kEllipseColour);
    const auto full = Find(gl, GL_LINES, 64, CLvx3DOrder::kFullEllipseColour);
    // The ray's middle, about which the first ellipse is drawn. Taking it away from a vertex
    // leaves the field vector alone, which is what the efficiency scales.
    const SLvx3DPoint m = Direction(20, 30) * (0.5 * kL);
    // The amplitude is proportional to s, so at 0.5 an offset of the small ellipse doubled must
    // meet the full one's. Comparing index by index also requires both outlines to start at the
    // same phase and run the same way.
    for (size_t k = 0; k < 64; ++k) {
        const SLvx3DPoint a = At(small[0]->vertices[k]) - m;
        const SLvx3DPoint b = At(full[0]->vertices[k]) - m;
        EXPECT_NEAR(lvxtest::Distance(a * 2.0, b), 0.0, 1e-12) << k;
    }
}

TEST_F(OrderTest, WithoutTheFigureFlagOnlyTheRayAndItsNumber) {
    Build(20, 30, 30, 60, 1, CLvx3DOrder::kDiffracted, "7");
    EXPECT_EQ(order.GetFigure(), nullptr);
    const SShown s = Show(order, gl);
    EXPECT_TRUE(s.ray);
    EXPECT_TRUE(s.number);
    // The ray and its number are the whole list, so no label or sector of a hidden figure may
    // remain in it.
    EXPECT_EQ(std::distance(order.GetEntries().begin(), order.GetEntries().end()), 2);
    EXPECT_EQ(s.ellipses + s.waveArrows + s.sectorFills + s.thetaArcLines, 0);

    // Shown and hidden again by the flags, from the stored values.
    order.ModifyFlags(CLvx3DOrder::kShowFigure, 0);
    ASSERT_NE(order.GetFigure(), nullptr);
    EXPECT_EQ(order.GetText(), "7");
    EXPECT_EQ(Show(order, gl).ellipses, 2);
    // The first argument names flags to set, the second flags to clear. After setting and clearing
    // the same flag the order must be back at kDiffracted alone, with its angles and colour
    // unchanged by the two rebuilds.
    order.ModifyFlags(0, CLvx3DOrder::kShowFigure);
    EXPECT_EQ(order.GetFigure(), nullptr);
    EXPECT_EQ(order.GetFlags(), CLvx3DOrder::kDiffracted);
    EXPECT_DOUBLE_EQ(order.GetRay().GetFirstAngle(), 20);
    EXPECT_DOUBLE_EQ(order.GetRay().GetSecondAngle(), 30);
    EXPECT_EQ(order.GetRay().GetColour(), kBeamColour);
}

// The keep-out value of 1 removes the ray, its number and the δ label from the list while the rest
// of the figure remains.
TEST_F(OrderTest, KeepOutLeavesTheRayNumberAndDeltaOutUntilTheFlagsChange) {
    Build(20, 30, 30, 60, 1, CLvx3DOrder::kDiffracted | CLvx3DOrder::kShowFigure, "2", 1);
    SShown s = Show(order, gl);
    EXPECT_FALSE(s.ray);
    EXPECT_FALSE(s.number);
    EXPECT_FALSE(s.delta);
    EXPECT_TRUE(s.te && s.tau && s.theta) << "the rest of the figure stays";
    // A change of the flags rebuilds with keep out 0.
    order.ModifyFlags(0, 0);
    // Even with no flag changed, ModifyFlags rebuilds and resets keep out, so the three parts
    // return.
    s = Show(order, gl);
    EXPECT_TRUE(s.ray && s.number && s.delta);
    EXPECT_EQ(order.GetKeepOut(), 0);
}

TEST_F(OrderTest, NumberLabelStandsBeyondTheRayEndInTheBeamColour) {
    Build(-35, 10, 0, 0, 1, CLvx3DOrder::kDiffracted, "-3");
    ASSERT_TRUE(order.HasText());
    gl.ClearEvents();
    order.DrawImmediate();
    const auto raster = gl.Calls("glRasterPos3d");
    ASSERT_EQ(raster.size(), 1u);
    // 6 % past the ray's end: 1.06 · 0.85 = 0.901 from the origin.
    const SLvx3DPoint at = Direction(-35, 10) * (1.06 * kL);
    EXPECT_NEAR(raster[0]->args[0], at.x, 1e-12);
    EXPECT_NEAR(raster[0]->args[1], at.y, 1e-12);
    EXPECT_NEAR(raster[0]->args[2], at.z, 1e-12);
    const auto lists = gl.Calls("glCallLists");
    ASSERT_EQ(lists.size(), 1u);
    // glCallLists takes a count and a type before its list names, hence the skip of two arguments.
    // The names are the character codes of the text, in order.
    EXPECT_EQ(std::vector<double>(lists[0]->args.begin() + 2, lists[0]->args.end()),
              (std::vector<double>{'-', '3'}));
    const auto colours = gl.Calls("glColor3ub");
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0]->args, (std::vector<double>{255, 255, 0}));

    // A null text: no label at all.
    Build(-35, 10, 0, 0, 1, CLvx3DOrder::kDiffracted, nullptr);
    EXPECT_FALSE(order.HasText());
    gl.ClearEvents();
    order.DrawImmediate();
    EXPECT_TRUE(gl.Calls("glRasterPos3d").empty());
}

TEST_F(OrderTest, RayHeadIsFivePerCentLongWithItsTipAtFortyFivePerCent) {
    for (const bool diffracted : {true, false}) {
        SCOPED_TRACE(diffracted ? "diffracted" : "incident");
        Build(25, -15, 0, 0, 1, diffracted ? CLvx3DOrder::kDiffracted : 0);
        // Both values are percentages of the ray's length, measured along the direction in which
        // the beam travels.
        EXPECT_EQ(order.GetRay().GetHeadLength(), 5);
        EXPECT_EQ(order.GetRay().GetTipPosition(), 45);
        gl.ClearEvents();
        order.Draw();
        const auto batches = gl.Batches();
        // No figure and no text were asked for, so the ray is all that is recorded.
        ASSERT_EQ(batches.size(), 2u) << "the shaft and the three barbs";
        const SLvx3DPoint end = Direction(25, -15) * kL;
        // The incident beam runs from its far end to the origin, an order the other way.
        const SLvx3DPoint from = diffracted ? SLvx3DPoint{} : end;
        // Swapping the ends is all that differs between the two cases. For the incident beam the
        // tip, 45 % along from the far end, lies at 0.55 · 0.85 = 0.4675 from the origin.
        const SLvx3DPoint to = diffracted ? end : SLvx3DPoint{};
        const SLvx3DPoint v = to - from;
        const std::vector<SLvxGLVertex>& barbs = batches[1]->vertices;
        ASSERT_EQ(barbs.size(), 6u);
        for (size_t k = 0; k < 6; k += 2) {
            // A barb is a segment that starts at the tip. Projecting its other end on the shaft
            // gives 0.45 - 0.05 = 0.40 of the ray's length, whatever the barb's sideways spread.
            const SLvx3DPoint tip = At(barbs[k]), base = At(barbs[k + 1]);
            EXPECT_NEAR(lvxtest::Distance(tip, from + v * 0.45), 0, 1e-12);
            // The barb's end lies back along the shaft by the head length.
            EXPECT_NEAR(Dot(base - from, v) / Dot(v, v), 0.40, 1e-12);
        }
    }
}

TEST_F(OrderTest, TEAndTMAxesAreOrthogonalToTheBeamAndEachOther) {
    const double thetas[] = {-80, -30, 0, 15, 60, 89};
    // The list includes ±90, where cos φ vanishes and the beam runs along z whatever θ is, and
    // values beyond 90 in size, where it lies below the grating. The TE and TM axes must stay well
    // defined in all of them.
    const double phis[] = {-170, -120, -90, -45, -10, 0, 5, 60, 90, 135, 180};
    for (double theta : thetas) {
        for (double phi : phis) {
            SCOPED_TRACE(testing::Message() << "θ " << theta << " φ " << phi);
            Build(theta, phi, 30, 60, 1);
            // Taken anew after each Build, since the figure belongs to the order being rebuilt.
            const SLvx3DOrderFigure& f = *order.GetFigure();
            const SLvx3DPoint u = Direction(theta, phi);
            EXPECT_NEAR(Length(f.te), 0.2 * kL, 1e-12);
            EXPECT_NEAR(Length(f.tm), 0.2 * kL, 1e-12);
            EXPECT_NEAR(Dot(f.te, u), 0, 1e-12);
            EXPECT_NEAR(Dot(f.tm, u), 0, 1e-12);
            EXPECT_NEAR(Dot(f.te, f.tm), 0, 1e-12);
            if (phi == 0) {
                // Without a conical angle the TE axis lies along the grooves, towards -z.
                EXPECT_NEAR(f.te.x, 0, 1e-12);
                EXPECT_NEAR(f.te.y, 0, 1e-12);
                EXPECT_NEAR(f.te.z, -0.2 * kL, 1e-12);
            }
            // The θ sector stays on the side of the grating the beam is on.
            gl.ClearEvents();
            // Past 90° in size cos φ is negative, and the sector must lie at y ≤ 0; otherwise at y
            // ≥ 0. The small margin allows for rounding at the origin and at ±90. At θ 0 there is
            // no θ sector, so the loop finds no batch and checks nothing.
            order.DrawTranslucent();
            for (const SLvxGLEvent* b : Find(gl, GL_TRIANGLES, 6, 0x50F050, 167))
                for (const SLvxGLVertex& v : b->vertices)
                    EXPECT_TRUE(std::fabs(phi) > 90 ? v.y <= 1e-12 : v.y >= -1e-12) << v.y;
        }
    }
}

TEST_F(OrderTest, TauIsAPrincipalAxisOfTheDrawnEllipse) {
    // 45 is left out on purpose: with ψ 90 the two amplitudes are equal, the ellipse is a circle
    // and no axis is distinguished. 44 and 46 test both sides of it.
    const double deltas[] = {10, 30, 44, 46, 60, 80, 120};
    const double psis[] = {-45, 0, 30, 60, 90, 120, 150, 180};
    for (const uint16_t side : {uint16_t(CLvx3DOrder::kDiffracted), uint16_t(0)}) {
        for (double delta : deltas) {
            for (double psi : psis) {
                SCOPED_TRACE(testing::Message()
                             << (side ? "order" : "incident") << " δ " << delta << " ψ " << psi);
                const double s = 0.75;
                // The | of two uint16_t values yields an int, hence the cast back.
                Build(20, 30, delta, psi, s, uint16_t(side | CLvx3DOrder::kShowFigure));
                gl.ClearEvents();
                order.Draw();
                const auto ellipses = Find(gl, GL_LINES, 64, CLvx3DOrder::kEllipseColour);
                ASSERT_FALSE(ellipses.empty());
                // The 32 tips in the frame of the TE and TM axes, about the ray's middle.
                const SLvx3DOrderFigure& f = *order.GetFigure();
                // Brings both axes to length 1, so the dot products below are plain coordinates in
                // the plane across the beam.
                const SLvx3DPoint a = f.te * (1 / Length(f.te)), b = f.tm * (1 / Length(f.tm));
                const SLvx3DPoint m = Direction(20, 30) * (0.5 * kL);
                // Sums of x², y² and xy over the samples, and the largest excursion along TE. At δ
                // 120 cos δ is -0.5, so the excursion is compared with the size of the amplitude:
                // 0.75 · 0.17 · 0.5 = 0.06375.
                double caa = 0, cbb = 0, cab = 0, largestA = 0;
                // Steps over pairs, as the second vertex of a segment is the start of the next
                // one; taking both would count the samples twice.
                for (size_t k = 0; k < 64; k += 2) {
                    const SLvx3DPoint p = At(ellipses[0]->vertices[k]) - m;
                    const double x = Dot(p, a), y = Dot(p, b);
                    EXPECT_NEAR(Dot(p, Direction(20, 30)), 0, 1e-12) << "across the beam";
                    caa += x * x;
                    cbb += y * y;
                    cab += x * y;
                    largestA = std::max(largestA, std::fabs(x));
                }
                // The TE amplitude: s · 0.2 L · cos δ, reached at t = 0.
                EXPECT_NEAR(largestA, s * 0.2 * kL * std::fabs(std::cos(delta * kRadiansPerDegree)),
                            1e-12);
                // Samples equally spaced in phase: their second moments are those of the
                // ellipse, whose principal axes are the eigenvectors.
                const double axis = 0.5 * std::atan2(2 * cab, caa - cbb) / kRadiansPerDegree;
                // τ may name either principal axis, so angles 90° apart count as equal. fmod keeps
                // the sign and leaves a value between -90 and 90, which the two steps below fold
                // into -45 to 45: a difference of 89.9999 becomes -0.0001 and not a large error.
                double apart = std::fmod(order.GetTau() - axis, 90.0);
                if (apart > 45)
                    apart -= 90;
                if (apart < -45)
                    apart += 90;
                EXPECT_NEAR(apart, 0, 1e-6) << "τ " << order.GetTau() << " axis " << axis;
            }
        }
    }
    // The linear field at 30° from TE: τ is 30 itself.
    Build(20, 30, 30, 0, 1);
    // The loop accepts either axis; this pins down which one is meant. 120 would pass there but
    // not here.
    EXPECT_NEAR(order.GetTau(), 30, 1e-12);
}

TEST_F(OrderTest, LabelsStandWhereTheirAnglesAre) {
    // With ψ 0 the field is linear, so its direction and τ are both equal to δ, 30°. The δ and τ
    // labels therefore share the half angle of 15° used below.
    Build(40, 20, 30, 0, 1);
    const SLvx3DOrderFigure& f = *order.GetFigure();
    const SLvx3DPoint m = Direction(40, 20) * (0.5 * kL);
    const auto at = [&](int label) {
        const CLvx3DLabel& l = f.labels[label];
        return SLvx3DPoint{l.GetSceneX(), l.GetSceneY(), l.GetSceneZ()};
    };
    // The axes' letters stand past their tips, at 1.6 · 0.17 = 0.272 from the ray's middle.
    EXPECT_NEAR(lvxtest::Distance(at(SLvx3DOrderFigure::kTELabel), m + f.te * 1.6), 0, 1e-12);
    EXPECT_NEAR(lvxtest::Distance(at(SLvx3DOrderFigure::kTMLabel), m + f.tm * 1.6), 0, 1e-12);
    EXPECT_STREQ(f.labels[SLvx3DOrderFigure::kTELabel].GetText(), "TE");
    // δ halfway between TE and the field's direction, τ likewise at the ray's end.
    const double c15 = std::cos(15 * kRadiansPerDegree), s15 = std::sin(15 * kRadiansPerDegree);
    // TE and TM have equal length, so this mix keeps the length 0.17 and merely turns 15° from TE
    // towards TM. The factor 0.7 then puts the label at 0.119.
    EXPECT_NEAR(
        lvxtest::Distance(at(SLvx3DOrderFigure::kDeltaLabel), m + (f.te * c15 + f.tm * s15) * 0.7),
        0, 1e-12);
    EXPECT_NEAR(lvxtest::Distance(at(SLvx3DOrderFigure::kTauLabel),
                                  Direction(40, 20) * kL + (f.te * c15 + f.tm * s15) * 0.7),
                0, 1e-12);
    EXPECT_EQ(f.labels[SLvx3DOrderFigure::kDeltaLabel].GetColour(), CLvx3DOrder::kDeltaColour);
    // θ at half its angle in the plane of incidence, φ at half the conical angle.
    EXPECT_NEAR(
        lvxtest::Distance(at(SLvx3DOrderFigure::kThetaLabel), Direction(20, 0) * 0.135 * kL), 0,
        1e-12);
    // θ stays at its full 40° and φ is halved to 10°, while the θ label above halves θ and has φ
    // 0. Both stand 0.135 · 0.85 = 0.11475 from the origin.
    EXPECT_NEAR(lvxtest::Distance(at(SLvx3DOrderFigure::kPhiLabel), Direction(40, 10) * 0.135 * kL),
                0, 1e-12);
    EXPECT_STREQ(f.labels[SLvx3DOrderFigure::kThetaLabel].GetText(), "q");
    EXPECT_STREQ(f.labels[SLvx3DOrderFigure::kPhiLabel].GetText(), "j");
    EXPECT_EQ(f.labels[SLvx3DOrderFigure::kPhiLabel].GetFont(), &greek);

    // A transmitted beam at φ 150: the φ label halfway to 180, θ's below the grating.
    Build(40, 150, 30, 0, 1);
    // The order has been rebuilt, so its figure is asked for again and f is no longer used.
    const SLvx3DOrderFigure& g = *order.GetFigure();
    const CLvx3DLabel& phi = g.labels[SLvx3DOrderFigure::kPhiLabel];
    // Beyond 90° φ is measured from the 180° side, so the middle is (150 + 180) / 2 = 165 and not
    // 75.
    const SLvx3DPoint expected = Direction(40, 165) * (0.135 * kL);
    EXPECT_NEAR(lvxtest::Distance({phi.GetSceneX(), phi.GetSceneY(), phi.GetSceneZ()}, expected), 0,
                1e-12);
    EXPECT_LT(g.labels[SLvx3DOrderFigure::kThetaLabel].GetSceneY(), 0);
}

} // namespace
