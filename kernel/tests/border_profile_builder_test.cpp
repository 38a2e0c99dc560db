// Border profiles built from their parameters: point count and spacing for every groove type,
// the dependent sizes, the tilted facets of a classically ruled groove, and the refusal of
// grooves that cannot be spaced by abscissa.

#include "common/constants.h"
#include "kernel/border_profile_builder.h"
#include "kernel/profile.h"
#include "kernel/profile_cubic_spline.h"
#include "kernel/profile_pwl.h"
#include "kernel/profile_sintra.h"
#include "kernel/profile_trig.h"
#include "kernel/trapezoid.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "optics_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr double kDeg = kRadiansPerDegree;

class BorderProfileTest : public ::testing::Test {
protected:
    BorderProfileTest() : t(2) { t.in.CollocationPoints() = 300; }

    CBorderParams& B() { return t.Border(1); }
    std::unique_ptr<Profile> Build(bool measure, bool fine, int measureMode = 1, int i = 0,
                                   int j = 0) {
        return std::unique_ptr<Profile>(t.in.CreateBorderProfile(
            t.BorderSlot(1), i, j, measure, fine, nullptr, nullptr, nullptr, measureMode));
    }
    // Puts a valid groove of each type on the border.
    void MakeType(int type) {
        CBorderParams& b = B();
        b.ScaleCoeffPoly() = 1;
        b.ScaleCoeffTrig() = 1;
        switch (type) {
        case BORDER_TRAPEZOIDAL:
            MakeTrapezoid(b, 50, 60, 0.2, 0.3);
            break;
        case BORDER_LAMELLAR:
            MakeLamellar(b, 0.4, 0.2);
            break;
        case BORDER_TRIANGULAR:
            b.ShapeType() = BORDER_TRIANGULAR;
            b.TraDependent() = 4;
            b.LeftAngle() = 30;
            b.RightAngle() = 70;
            break;
        case BORDER_SAWTOOTH:
            b.ShapeType() = BORDER_SAWTOOTH;
            b.TraDependent() = 0;
            b.LeftAngle() = 25;
            break;
        case BORDER_SINE_TRAPEZOIDAL:
            b.ShapeType() = BORDER_SINE_TRAPEZOIDAL;
            b.SintraDependent() = 3;
            b.LeftSineFrequency() = 2;
            b.RightSineFrequency() = 4;
            b.SintraRidgeWidth().SetValueIn(100, LENGTH_UNIT_NM);
            b.SintraDepth().SetValueIn(150, LENGTH_UNIT_NM);
            break;
        case BORDER_SINUSOIDAL:
            b.ShapeType() = BORDER_SINUSOIDAL;
            b.SintraDepth().SetValueIn(150, LENGTH_UNIT_NM);
            break;
        case BORDER_TRIGONOMETRIC: {
            b.ShapeType() = BORDER_TRIGONOMETRIC;
            CTrigProfile& p = b.TrigProfile();
            p.SineCount() = 1;
            p.CosineCount() = 1;
            p.UpdateSizes();
            SetElementAt(p.SineCoefficients(), 0, 0.05);
            SetElementAt(p.CosineCoefficients(), 0, 0.0);
            break;
        }
        case BORDER_POLYGONAL: {
            b.ShapeType() = BORDER_POLYGONAL;
            const double x[3] = {0, 0.375, 0.625}, y[3] = {0, 0.0625, 0.25};
            SetPolygon(b.PolyProfile(), 3, x, y);
            break;
        }
        case BORDER_CUBIC_SPLINE:
            b.ShapeType() = BORDER_CUBIC_SPLINE;
            SetLineSpline(b.SplineProfile());
            break;
        case BORDER_SECTION_DEPENDENT:
            b.ShapeType() = BORDER_SECTION_DEPENDENT;
            // The section uses section polygon 1, the default polygon.
            b.SetSection(0, 0, 1, 1, SECTION_POLYGONAL, 1);
            break;
        }
    }
    // A spline of straight segments through (0, 0), (0.5, 0.1), (1, 0): x(t), y(t) linear in
    // the chord length t on each segment.
    static void SetLineSpline(CCubicSplineProfile& p) {
        const double kx[3] = {0, 0.5, 1}, ky[3] = {0, 0.1, 0};
        p.NodeCount() = 3;
        p.UpdateSizes();
        for (int k = 0; k < 3; ++k) {
            SetElementAt(p.NodeX(), k, kx[k]);
            SetElementAt(p.NodeY(), k, ky[k]);
            const int e = k < 2 ? k : 1;
            const double o = std::hypot(kx[e + 1] - kx[e], ky[e + 1] - ky[e]);
            SetElementAt(p.XA(), k, kx[k]);
            SetElementAt(p.XB(), k, (kx[e + 1] - kx[e]) / o);
            SetElementAt(p.XC(), k, 0);
            SetElementAt(p.XD(), k, 0);
            SetElementAt(p.YA(), k, ky[k]);
            SetElementAt(p.YB(), k, (ky[e + 1] - ky[e]) / o);
            SetElementAt(p.YC(), k, 0);
            SetElementAt(p.YD(), k, 0);
        }
    }

    OpticsInput t;
};

TEST_F(BorderProfileTest, EveryTypeGetsItsPointCountAndSpacing) {
    for (int type = 0; type <= 9; ++type) {
        MakeType(type);
        // Measuring: 500 points, the caller's mode, no half step.
        for (int measureMode : {0, 1}) {
            auto p = Build(true, false, measureMode);
            ASSERT_TRUE(p) << type;
            EXPECT_EQ(p->pointCount, 500) << type;
            EXPECT_EQ(p->mode, measureMode) << type;
            EXPECT_FALSE(p->halfStep);
        }
        // For the solver: P points, spacing from "type of integration step", half steps and
        // equidistant placement from "Accelerating ?onvergence".
        for (int S : {0, 1}) {
            for (int A : {0, 1}) {
                t.in.IntegrationStepType() = S;
                t.in.AcceleratingConvergence() = A;
                if (type == BORDER_LAMELLAR && S == 0) {
                    // Its walls are vertical: refused (AVerticalTrapezoidWallIs...).
                    EXPECT_THROW(Build(false, false), CCheckException);
                    continue;
                }
                auto p = Build(false, false);
                ASSERT_TRUE(p) << type;
                EXPECT_EQ(p->pointCount, 300) << type;
                EXPECT_EQ(p->mode, S) << type;
                EXPECT_EQ(p->halfStep, A != 0) << type;
                const bool setsEquidistant = type <= BORDER_SAWTOOTH || type == BORDER_POLYGONAL ||
                                             type == BORDER_CUBIC_SPLINE ||
                                             type == BORDER_SECTION_DEPENDENT;
                if (setsEquidistant) {
                    EXPECT_EQ(p->equidistant, A != 0) << type;
                }
            }
        }
        // Fine: at least 1000 points.
        EXPECT_EQ(Build(false, true)->pointCount, 1000) << type;
        t.in.CollocationPoints() = 1200;
        EXPECT_EQ(Build(false, true)->pointCount, 1200) << type;
        t.in.CollocationPoints() = 300;
    }
}

TEST_F(BorderProfileTest, BuildersMakeTheRightProfileKinds) {
    const struct {
        int type;
        bool trapezoid, sintra, trig, spline, polygon;
    } kinds[] = {{0, true, false, false, false, true},  {1, true, false, false, false, true},
                 {2, true, false, false, false, true},  {3, true, false, false, false, true},
                 {4, false, true, false, false, false}, {5, false, true, false, false, false},
                 {6, false, false, true, false, false}, {7, false, false, false, false, true},
                 {8, false, false, false, true, false}, {9, false, false, false, false, true}};
    // Spaced by arc length, which every groove type admits.
    t.in.IntegrationStepType() = 1;
    for (const auto& k : kinds) {
        MakeType(k.type);
        auto p = Build(false, false);
        ASSERT_TRUE(p);
        EXPECT_EQ(dynamic_cast<Profile_tra*>(p.get()) != nullptr, k.trapezoid) << k.type;
        EXPECT_EQ(dynamic_cast<Profile_sintra*>(p.get()) != nullptr, k.sintra) << k.type;
        EXPECT_EQ(dynamic_cast<Profile_trig*>(p.get()) != nullptr, k.trig) << k.type;
        EXPECT_EQ(dynamic_cast<Profile_cubicSpline*>(p.get()) != nullptr, k.spline) << k.type;
        EXPECT_EQ(dynamic_cast<Profile_pwl*>(p.get()) != nullptr, k.polygon) << k.type;
        for (int i = 0; i < p->pointCount; ++i) {
            ASSERT_TRUE(std::isfinite(p->X(i)) && std::isfinite(p->Y(i))) << k.type;
            ASSERT_TRUE(std::isfinite(p->Jacobian(i))) << k.type;
        }
    }
}

TEST_F(BorderProfileTest, DependentSizes) {
    // Trapezoid with the depth dependent: (1 − ridge − bottom)/(cot L + cot R).
    MakeType(BORDER_TRAPEZOIDAL);
    auto p = Build(false, false);
    auto* tra = dynamic_cast<Profile_tra*>(p.get());
    ASSERT_TRUE(tra);
    EXPECT_NEAR(tra->depth, 0.5 / (1 / std::tan(50 * kDeg) + 1 / std::tan(60 * kDeg)), 1e-12);
    EXPECT_NEAR(p->topY, tra->depth, 1e-12);
    // Sawtooth given by its depth 0.25: blaze asin(0.5)/2 = 15°.
    B().ShapeType() = BORDER_SAWTOOTH;
    B().TraDependent() = 4;
    B().Depth().SetValueIn(250, LENGTH_UNIT_NM);
    p = Build(false, false);
    tra = dynamic_cast<Profile_tra*>(p.get());
    ASSERT_TRUE(tra);
    EXPECT_NEAR(tra->leftAngle, 15.0, 1e-12);
    // Sawtooth given by its right angle: blaze 90° − right.
    B().TraDependent() = 1;
    B().RightAngle() = 70;
    p = Build(false, false);
    tra = dynamic_cast<Profile_tra*>(p.get());
    ASSERT_TRUE(tra);
    EXPECT_NEAR(tra->leftAngle, 20.0, 1e-12);
    // Lamellar with the ridge dependent: width 1 − bottom.
    MakeLamellar(B(), 0.1, 0.2);
    B().TraDependent() = 2;
    B().BottomWidth().SetValueIn(600, LENGTH_UNIT_NM);
    p = Build(true, false);
    ASSERT_TRUE(p);
    const double wall = 0.2 / std::tan(89.9999 * kDeg);
    EXPECT_NEAR(dynamic_cast<Profile_tra*>(p.get())->vertexX[2], wall + 0.4, 1e-12);
}

TEST_F(BorderProfileTest, ImpossibleShapesGiveNoProfile) {
    // A sawtooth deeper than half a period has no right-angled apex (asin of more than 1).
    B().ShapeType() = BORDER_SAWTOOTH;
    B().TraDependent() = 4;
    B().Depth().SetValueIn(600, LENGTH_UNIT_NM);
    EXPECT_FALSE(Build(false, false));
    EXPECT_FALSE(Build(true, false));
    double bottom = 1, top = 1;
    EXPECT_FALSE(t.in.GetBorderExtent(t.BorderSlot(1), 0, 0, true, &bottom, &top));
    // Flats wider than the period.
    MakeTrapezoid(B(), 45, 45, 0.7, 0.6);
    EXPECT_FALSE(Build(false, false));
    // A "Classical ruled" sine trapezoid has no builder.
    MakeType(BORDER_SINE_TRAPEZOIDAL);
    B().ProfileChanging() = 1;
    EXPECT_FALSE(Build(false, false));
}

TEST_F(BorderProfileTest, ClassicallyRuledFacetsTiltAcrossTheGroovedWidth) {
    MakeTrapezoid(B(), 50, 60, 0.2, 0.3);
    B().ProfileChanging() = 1;
    t.in.MeridionalSections() = 5;
    t.in.GratingShapeType() = 1;
    t.in.GroovedWidth() = 100;     // mm
    t.in.MeridionalRadius() = 400; // mm
    const double gamma = std::asin(100.0 / 800.0) * (-4.0 / 5.0);
    // Section nM/2 has no tilt.
    double left = 50, right = 60, depth = 0;
    ASSERT_TRUE(t.in.ComputeTrapezoidGeometry(&B(), 2, &left, &right, &depth));
    EXPECT_NEAR(left, 50, 1e-12);
    EXPECT_NEAR(right, 60, 1e-12);
    // The first section of five: tilt asin(W/(2·RM))·(−4/5); the tilted flanks still span
    // what the flats leave.
    ASSERT_TRUE(t.in.ComputeTrapezoidGeometry(&B(), 0, &left, &right, &depth));
    EXPECT_NEAR(left, 50 - gamma / kDeg, 1e-12);
    EXPECT_NEAR(right, 60 + gamma / kDeg, 1e-12);
    EXPECT_NEAR(depth * (1 / std::tan(50 * kDeg - gamma) + 1 / std::tan(60 * kDeg + gamma)), 0.5,
                1e-12);
    auto p = Build(false, false, 1, 0);
    auto* tra = dynamic_cast<Profile_tra*>(p.get());
    ASSERT_TRUE(tra);
    EXPECT_NEAR(tra->leftAngle, 50 - gamma / kDeg, 1e-9);
    EXPECT_NEAR(tra->rightAngle, 60 + gamma / kDeg, 1e-9);
    // Given per-section angles and depths override the tilt.
    const double la[5] = {0, 0, 0.7, 0, 0}, ra[5] = {0, 0, 0.9, 0, 0}, da[5] = {0, 0, -1, 0, 0};
    std::unique_ptr<Profile> given(
        t.in.CreateBorderProfile(t.BorderSlot(1), 2, 0, false, false, la, ra, da, 1));
    tra = dynamic_cast<Profile_tra*>(given.get());
    ASSERT_TRUE(tra);
    EXPECT_NEAR(tra->leftAngle, 0.7 / kDeg, 1e-12);
    EXPECT_NEAR(tra->rightAngle, 0.9 / kDeg, 1e-12);
    // A grooved width beyond the diameter: no tilt exists (asin of more than 1).
    t.in.GroovedWidth() = 900;
    EXPECT_FALSE(t.in.ComputeTrapezoidGeometry(&B(), 0, &left, &right, &depth));
    EXPECT_FALSE(Build(false, false, 1, 0));
}

TEST_F(BorderProfileTest, ANonFunctionPolygonIsRefusedForSpacingByAbscissa) {
    B().ShapeType() = BORDER_POLYGONAL;
    B().ScaleCoeffPoly() = 1;
    const double x[4] = {0, 0.3, 0.2, 0.9}, y[4] = {0, 0.1, 0.2, 0.1};
    SetPolygon(B().PolyProfile(), 4, x, y);
    // Measured: by arc length.
    auto p = Build(true, false, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mode, 1);
    // For the solver, spaced by abscissa: check code 28 without a layer or border number.
    t.in.IntegrationStepType() = 0;
    try {
        Build(false, false);
        FAIL() << "no refusal";
    } catch (const CCheckException& e) {
        EXPECT_EQ(CheckCode_GetIndex(e.GetCode()), 28);
        EXPECT_EQ(CheckCode_GetNumber(e.GetCode()), -1);
    }
    // Spaced by arc length: built.
    t.in.IntegrationStepType() = 1;
    EXPECT_TRUE(Build(false, false));
}

TEST_F(BorderProfileTest, AVerticalWallIsRefusedForSpacingByAbscissa) {
    // Abscissas that never decrease, with a vertical wall at x = 0.5: ds/dx is infinite there.
    B().ShapeType() = BORDER_POLYGONAL;
    B().ScaleCoeffPoly() = 1;
    const double x[4] = {0, 0.5, 0.5, 0.8}, y[4] = {0, 0, 0.3, 0.3};
    SetPolygon(B().PolyProfile(), 4, x, y);
    t.in.IntegrationStepType() = 0;
    try {
        Build(false, false);
        FAIL() << "no refusal";
    } catch (const CCheckException& e) {
        EXPECT_EQ(CheckCode_GetIndex(e.GetCode()), 28);
    }
    // By arc length every point has a finite Jacobian and the wall keeps its points.
    t.in.IntegrationStepType() = 1;
    auto p = Build(false, false);
    ASSERT_TRUE(p);
    int onWall = 0;
    for (int i = 0; i < p->pointCount; ++i) {
        ASSERT_TRUE(std::isfinite(p->Jacobian(i)));
        if (std::fabs(p->X(i) - 0.5) < 1e-12 && p->Y(i) > 1e-9 && p->Y(i) < 0.3 - 1e-9)
            ++onWall;
    }
    EXPECT_GT(onWall, 0);
    // A wall closing the period at x = 1 is one too; a repeated vertex is none.
    const double xc[3] = {0, 0.5, 1.0}, yc[3] = {0, 0.2, 0.1};
    EXPECT_FALSE(IsPolygonFunctionOfX(3, xc, yc));
    const double xr[4] = {0, 0.5, 0.5, 0.9}, yr[4] = {0, 0.2, 0.2, 0.1};
    EXPECT_TRUE(IsPolygonFunctionOfX(4, xr, yr));
}

TEST_F(BorderProfileTest, AVerticalTrapezoidWallIsRefusedForSpacingByAbscissa) {
    // The trapezoid family's vertical walls: a lamellar groove's (89.9999°, leaning only to keep
    // a finite slope), a trapezoid's or triangle's wall at that angle (the steepest an input
    // holds), and a lamellar groove ruled on a curved grating. Spaced by abscissa such a wall has
    // no extent and gets one point or none; each is refused with code 28, as a polygon with a
    // vertical wall is. A steep wall that is not vertical (89°) is still a function of x and is
    // built.
    struct SCase {
        const char* name;
        std::function<void(CBorderParams&)> make;
        bool vertical;
    };
    const SCase cases[] = {
        {"lamellar", [](CBorderParams& b) { MakeLamellar(b, 0.4, 0.2); }, true},
        {"ruled lamellar",
         [](CBorderParams& b) {
             MakeLamellar(b, 0.4, 0.2);
             b.ProfileChanging() = 1;
         },
         true},
        {"trapezoid with a vertical wall",
         [](CBorderParams& b) { MakeTrapezoid(b, 89.9999, 60, 0.2, 0.3); }, true},
        {"triangle with a vertical wall",
         [](CBorderParams& b) {
             b.ShapeType() = BORDER_TRIANGULAR;
             b.TraDependent() = 4;
             b.LeftAngle() = 30;
             b.RightAngle() = 89.9999;
         },
         true},
        {"trapezoid with 89 degree walls",
         [](CBorderParams& b) { MakeTrapezoid(b, 89, 89, 0.4, 0.59); }, false},
    };
    for (const SCase& c : cases) {
        c.make(B());
        t.in.IntegrationStepType() = 0;
        for (int A : {0, 1}) {
            t.in.AcceleratingConvergence() = A;
            if (!c.vertical) {
                EXPECT_TRUE(Build(false, false)) << c.name;
                continue;
            }
            try {
                Build(false, false);
                ADD_FAILURE() << c.name << ": no refusal";
            } catch (const CCheckException& e) {
                EXPECT_EQ(CheckCode_GetIndex(e.GetCode()), 28) << c.name;
                EXPECT_EQ(CheckCode_GetNumber(e.GetCode()), -1) << c.name;
            }
        }
        // Measured, or spaced by arc length, the groove is built; by arc length its walls
        // carry their points.
        EXPECT_TRUE(Build(true, false, 0)) << c.name;
        t.in.IntegrationStepType() = 1;
        auto p = Build(false, false);
        ASSERT_TRUE(p) << c.name;
        int steep = 0;
        for (int i = 0; i < p->pointCount; ++i)
            if (std::fabs(p->NormalY(i)) < 0.02)
                ++steep;
        EXPECT_GT(steep, 10) << c.name;
        B().ProfileChanging() = 0;
    }
}

TEST_F(BorderProfileTest, PolygonVerticesAndTheirFunctionTest) {
    B().ShapeType() = BORDER_POLYGONAL;
    B().ScaleCoeffPoly() = 2;
    // "number of segments" 4 with abscissas 0, 0.5, 1.2, 1.5: the vertices 0, 0.5 and 1.2,
    // the last above 1, so not a function of x.
    CPolyProfile& poly = B().PolyProfile();
    poly.SegmentCount() = 4;
    poly.UpdateSizes();
    const double x[4] = {0, 0.5, 1.2, 1.5}, y[4] = {0, 0.1, 0.05, 0};
    for (int k = 0; k < 4; ++k) {
        SetElementAt(poly.X(), k, x[k]);
        SetElementAt(poly.Y(), k, y[k]);
    }
    EXPECT_TRUE(IsPolygonFunctionOfX(2, x, y));
    EXPECT_FALSE(IsPolygonFunctionOfX(3, x, y));
    t.in.IntegrationStepType() = 0;
    EXPECT_THROW(Build(false, false), CCheckException);
    // The default polygon (0, 0.375, 0.625, 1) is one; K − 1 vertices with heights scaled.
    const double dx[3] = {0, 0.375, 0.625}, dy[3] = {0, 0.0625, 0.25};
    SetPolygon(poly, 3, dx, dy);
    auto p = Build(false, false);
    auto* pwl = dynamic_cast<Profile_pwl*>(p.get());
    ASSERT_TRUE(pwl);
    EXPECT_EQ(pwl->vertexCount, 3);
    EXPECT_NEAR(p->topY, 0.5, 1e-15); // 0.25 scaled by 2
}

TEST_F(BorderProfileTest, TrigonometricCoefficientLayout) {
    // 3 sines and 2 cosines: n = 3 and [c0, a1, 0, 0, b1, b2, b3], scaled.
    B().ShapeType() = BORDER_TRIGONOMETRIC;
    B().ScaleCoeffTrig() = 2;
    CTrigProfile& p = B().TrigProfile();
    p.SineCount() = 3;
    p.CosineCount() = 2;
    p.UpdateSizes();
    const double s[3] = {0.03, -0.02, 0.01}, c[2] = {0.005, 0.04};
    for (int k = 0; k < 3; ++k)
        SetElementAt(p.SineCoefficients(), k, s[k]);
    for (int k = 0; k < 2; ++k)
        SetElementAt(p.CosineCoefficients(), k, c[k]);
    auto built = Build(false, false);
    auto* trig = dynamic_cast<Profile_trig*>(built.get());
    ASSERT_TRUE(trig);
    EXPECT_EQ(trig->harmonicCount, 3);
    // The heights are those of the series itself.
    for (int i = 0; i < built->pointCount; i += 37) {
        const double u = 2 * std::numbers::pi * built->X(i);
        const double y = 2 * (c[0] + c[1] * std::cos(u) + s[0] * std::sin(u) +
                              s[1] * std::sin(2 * u) + s[2] * std::sin(3 * u));
        EXPECT_NEAR(built->Y(i), y, 1e-12);
    }
}

TEST_F(BorderProfileTest, SplinesSpacedByAbscissaMustBeFunctionsOfX) {
    MakeType(BORDER_CUBIC_SPLINE);
    t.in.IntegrationStepType() = 0;
    auto p = Build(false, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mode, 0);
    // Knots running back: refused by abscissa, measured by arc length.
    CCubicSplineProfile& s = B().SplineProfile();
    SetElementAt(s.NodeX(), 1, -0.2);
    EXPECT_THROW(Build(false, false), CCheckException);
    EXPECT_EQ(Build(true, false, 0)->mode, 1);
    // A vertical tangent at a knot (x'(0) = 0) is a wall of one point.
    const double kx[2] = {0, 0.5}, ky[2] = {0, 0.1};
    const double bx[1] = {0.0}, cx[1] = {1.0}, dx[1] = {0.0};
    EXPECT_FALSE(IsSplineFunctionOfX(2, kx, ky, bx, cx, dx));
    const double bx2[1] = {0.2}, cx2[1] = {-0.8}, dx2[1] = {1.0};
    // x'(t) = 0.2 − 1.6t + 3t², positive at both ends of the chord 0.51 but −0.013 at its
    // minimum t = 0.267 inside.
    EXPECT_FALSE(IsSplineFunctionOfX(2, kx, ky, bx2, cx2, dx2));
}

TEST_F(BorderProfileTest, SectionDependentBorders) {
    MakeType(BORDER_SECTION_DEPENDENT);
    // Cell kind 3: no profile for that section.
    t.in.MeridionalSections() = 3;
    B().SetSection(2, 0, 3, 1, SECTION_NONE, -1);
    EXPECT_FALSE(Build(false, false, 1, 2, 0));
    // A trigonometric section takes section series 4.
    B().SetSection(1, 0, 3, 1, SECTION_TRIGONOMETRIC, 4);
    auto p = Build(false, false, 1, 1, 0);
    EXPECT_TRUE(dynamic_cast<Profile_trig*>(p.get()));
    double bottom = 0, top = 0;
    EXPECT_FALSE(t.in.GetBorderExtent(t.BorderSlot(1), 2, 0, true, &bottom, &top));
}

TEST_F(BorderProfileTest, ExtentOfAMeasuredBorder) {
    MakeLamellar(B(), 0.5, 0.2);
    double bottom = 1, top = 0;
    ASSERT_TRUE(t.in.GetBorderExtent(t.BorderSlot(1), 0, 0, true, &bottom, &top));
    EXPECT_EQ(bottom, 0.0);
    EXPECT_NEAR(top, 0.2, 1e-15);
    // A free slot: the pool's error.
    EXPECT_THROW(t.in.CreateBorderProfile(77, 0, 0, true, false, nullptr, nullptr, nullptr, 1),
                 CLvxException);
}

} // namespace
