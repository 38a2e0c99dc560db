/*
 * Holds the default border shapes, the profile resets and the absolute-plane switch to numbers
 * worked out by hand. Each test makes its own new project, calls the function under test with that
 * project and its border's pool slot, or with the polygon itself, and reads the outcome back from
 * the same border. BorderProject supplies project, slot and border; PlaneSwitch builds on it with
 * a polygon and a randomization record to lose and get back. The table tests make a fresh project
 * for each row, so no row can pass on values the row before it left behind.
 */
#include "gui/input/border_profile_defaults.h"

#include "gui/input/lvx_in_params.h"
#include "input_test_support.h"
#include "kernel/cubic_spline_curve.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// std::tan takes radians while the tables speak of degrees: 25 degrees become about 0.4363.
constexpr double kDegree = std::numbers::pi / 180.0;

// The border pointer is borrowed from the pool of this same object's project. A copied fixture
// would still point at the original's border, so it is built in place and not passed around by
// value.
struct BorderProject {
    BorderProject() {
        lvxtest::NewProject(in, 2);
        // The functions under test find the border by its pool slot. The pointer is taken from
        // that same slot, so what they write is what the tests read.
        slot = in.GetLayerList().GetLayer(1)->GetBorderIndex();
        border = in.GetBorderPool().GetBorder(slot);
        // A period of 1.2 mkm shown in mkm, and every length and angle shown in other units,
        // so that the setters must both convert and switch the display units.
        in.Period().SetUnit(LENGTH_UNIT_MKM);
        // Set in nanometres although mkm is shown: a default that took the shown 1.2 for
        // nanometres would come out a thousand times too small.
        in.Period().SetValueIn(1200, LENGTH_UNIT_NM);
        for (CRealParam* r :
             {&border->RidgeWidth(), &border->BottomWidth(), &border->Depth(),
              &border->SintraRidgeWidth(), &border->SintraBottomWidth(), &border->SintraDepth()})
            r->SetUnit(LENGTH_UNIT_MKM);
        border->LeftAngle().SetUnit(ANGLE_UNIT_RADIAN);
        border->RightAngle().SetUnit(ANGLE_UNIT_RADIAN);
    }
    // Reads in a fixed unit whatever the parameter displays, so a wrong value and a wrong display
    // unit fail in separate expectations.
    double Nm(const CRealParam& r) const { return r.GetValueIn(LENGTH_UNIT_NM); }
    double Deg(const CRealParam& r) const { return r.GetValueIn(ANGLE_UNIT_DEG); }

    CLvxInParams in;
    int slot = -1;
    CBorderParams* border = nullptr;
};

// The trapezoid-family defaults against their closed forms for P = 1200 nm: a common trapezoid
// of quarters, a lamellar groove whose ridge closes the period, T = P − P/2 − (P/4)·2 cot
// 89.9999°, a symmetric triangle of 25° flanks over half periods, H = tan 25° · P/2, and the
// 15°/75° sawtooth.
TEST(BorderProfileDefaults, TheTrapezoidFamilyTakesItsClosedFormsInNanometresAndDegrees) {
    // Expected angles are in degrees and lengths in nanometres; dependent is the raw number that
    // TraDependent must hold afterwards.
    struct Case {
        const char* what;
        std::function<void(CLvxInParams*, int)> set;
        double left, right, ridge, land, depth;
        int dependent;
    };
    // Has to agree with the 1200 nm period the fixture sets, since the expected lengths are
    // fractions of it.
    const double p = 1200;
    // The two steep flanks take 600 · cot 89.9999°, about 0.00105 nm, which leaves a ridge of
    // about 599.99895 nm. Kept to four decimals that is 599.9990, just inside the tolerance of
    // 5e-5 used below.
    const double lamellarRidge = p / 2 - p / 4 * 2 / std::tan(89.9999 * kDegree);
    // The rows close the period. Common: 300 of ridge, 300 of land and two 45° flanks of 300 make
    // 1200. Triangular: a height of about 279.78 over 25° flanks spans 600 on either side.
    // Sawtooth: a height of 300 spans about 1119.6 at 15° and 80.4 at 75°.
    const std::vector<Case> cases = {
        {"common", SetDefaultCommonTrapezoidProfile, 45, 45, p / 4, p / 4, p / 4, 2},
        {"lamellar", SetDefaultLamellarProfile, 89.9999, 89.9999, lamellarRidge, p / 2, p / 4, 2},
        {"triangular", SetDefaultTriangularProfile, 25, 25, 0, 0, std::tan(25 * kDegree) * p / 2,
         4},
        {"sawtooth", SetDefaultTrapezoidProfile, 15, 75, 0, 0, p / 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BorderProject t;
        // Set beforehand so that the type has a known value, which the expectation further down
        // must find untouched.
        t.border->ShapeType() = BORDER_POLYGONAL;
        c.set(&t.in, t.slot);
        CBorderParams& b = *t.border;
        EXPECT_NEAR(t.Deg(b.LeftAngle()), c.left, 1e-9);
        EXPECT_NEAR(t.Deg(b.RightAngle()), c.right, 1e-9);
        // Lengths are kept to the 4 decimals of nanometres a border length shows.
        EXPECT_NEAR(t.Nm(b.RidgeWidth()), c.ridge, 5e-5);
        EXPECT_NEAR(t.Nm(b.BottomWidth()), c.land, 5e-5);
        EXPECT_NEAR(t.Nm(b.Depth()), c.depth, 5e-5);
        EXPECT_EQ(b.TraDependent().GetValue(), c.dependent);
        for (const CRealParam* r : {&b.RidgeWidth(), &b.BottomWidth(), &b.Depth()})
            EXPECT_EQ(r->GetUnit(), LENGTH_UNIT_NM);
        EXPECT_EQ(b.LeftAngle().GetUnit(), ANGLE_UNIT_DEG);
        EXPECT_EQ(b.RightAngle().GetUnit(), ANGLE_UNIT_DEG);
        EXPECT_EQ(b.ShapeType().GetValue(), BORDER_POLYGONAL) << "the type is the page's";
        // The switch to nanometres must stop at the border: the project's period keeps the mkm
        // display it was given.
        EXPECT_EQ(t.in.Period().GetUnit(), LENGTH_UNIT_MKM);
    }
    // The lamellar ridge is a hair under half the period, not half of it.
    EXPECT_LT(lamellarRidge, p / 2 - 1e-3);
}

// Both shapes are 300 nm deep for the 1200 nm period. They differ in the sine frequency, 2 against
// 1, and in the flat parts, 300 nm each against none.
TEST(BorderProfileDefaults, TheSineTrapezoidFamilyTakesQuartersAndItsFrequencies) {
    struct Case {
        const char* what;
        std::function<void(CLvxInParams*, int)> set;
        double frequency, ridge, land, depth;
    };
    const double p = 1200;
    const std::vector<Case> cases = {
        {"sine trapezoid", SetDefaultSineTrapezoidProfile, 2, p / 4, p / 4, p / 4},
        {"sinusoidal", SetDefaultSinusoidalProfile, 1, 0, 0, p / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BorderProject t;
        c.set(&t.in, t.slot);
        CBorderParams& b = *t.border;
        EXPECT_DOUBLE_EQ(b.LeftSineFrequency().GetValue(), c.frequency);
        EXPECT_DOUBLE_EQ(b.RightSineFrequency().GetValue(), c.frequency);
        EXPECT_NEAR(t.Nm(b.SintraRidgeWidth()), c.ridge, 5e-5);
        EXPECT_NEAR(t.Nm(b.SintraBottomWidth()), c.land, 5e-5);
        EXPECT_NEAR(t.Nm(b.SintraDepth()), c.depth, 5e-5);
        // Expected alike for both rows, so it is a constant here and not a column as in the
        // trapezoid table.
        EXPECT_EQ(b.SintraDependent().GetValue(), SINTRA_DERIVED_BOTTOM);
        EXPECT_EQ(b.SintraDepth().GetUnit(), LENGTH_UNIT_NM);
    }
}

// Counts from the array's own first index, so callers need not know where it starts. Nothing here
// checks n against the array's size, which is why the callers assert the stored count first. The
// cast is there to reach the non-const GetAt; elements are read and not changed.
std::vector<double> Values(const CRealBufParam& a, int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k)
        v.push_back(const_cast<CRealBufParam&>(a).GetAt(a.GetFirstIndex() + k).GetValue());
    return v;
}

TEST(BorderProfileDefaults, TheResetsGiveTheDefaultBlocksAndAScaleOfOne) {
    BorderProject t;
    CBorderParams& b = *t.border;
    CPolyProfile& poly = b.PolyProfile();
    // A loaded, randomized, scaled polygon on an absolute plane.
    b.ScaleCoeffPoly() = 3;
    // The state before the resets differs from the defaults on purpose: a field that a reset
    // forgot would keep its odd value and be seen.
    b.ScaleCoeffTrig() = 4;
    poly.SegmentCount() = 3;
    // The point arrays follow the count only after this call. The polygon now has three points, so
    // the reset has to grow it to four.
    poly.UpdateSizes();
    poly.WasRandomized() = 1;
    poly.WasConverted() = 1;
    poly.RmsRoughness() = 0.5;
    // The one field set here that the polygon reset must leave alone.
    poly.AbsolutePlane() = 1;
    poly.FileName().SetString("groove.ggp");
    b.TrigProfile().ConvertedFromPoly() = 1;
    b.SplineProfile().FileName().SetString("curve.ggp");

    ResetBorderPolyProfile(&t.in, t.slot);
    ResetBorderTrigProfile(&t.in, t.slot);
    ResetBorderCubicSplineProfile(&t.in, t.slot);

    EXPECT_DOUBLE_EQ(b.ScaleCoeffPoly().GetValue(), 1);
    EXPECT_DOUBLE_EQ(b.ScaleCoeffTrig().GetValue(), 1);
    // An assertion and not an expectation, because the next lines read four elements of each
    // array.
    ASSERT_EQ(poly.SegmentCount().GetValue(), 4);
    // Compared without tolerance: 0.375, 0.625, 0.0625 and 0.25 are exact in binary.
    EXPECT_EQ(Values(poly.X(), 4), (std::vector<double>{0, 0.375, 0.625, 1}));
    EXPECT_EQ(Values(poly.Y(), 4), (std::vector<double>{0, 0.0625, 0.25, 0}));
    EXPECT_EQ(poly.TotalPointCount().GetValue(), 4);
    EXPECT_EQ(poly.WasRandomized().GetValue(), 0);
    EXPECT_EQ(poly.WasConverted().GetValue(), 0);
    EXPECT_EQ(poly.RmsRoughness().GetValue(), 0);
    EXPECT_EQ(poly.AbsolutePlane().GetValue(), 1) << "the absolute-plane flag is kept";
    EXPECT_STREQ(poly.FileName().GetString(), kDefaultProfileFileName);

    CTrigProfile& trig = b.TrigProfile();
    ASSERT_EQ(trig.CosineCount().GetValue(), 2);
    ASSERT_EQ(trig.SineCount().GetValue(), 1);
    // The first cosine coefficient belongs to index 0, the constant term. At x = 0 the cosines
    // give 0.0001 - 0.0001 = 0, so the default curve starts at height zero.
    EXPECT_EQ(Values(trig.CosineCoefficients(), 2), (std::vector<double>{0.0001, -0.0001}));
    EXPECT_EQ(Values(trig.SineCoefficients(), 1), (std::vector<double>{0.07}));
    EXPECT_EQ(trig.ConvertedFromPoly().GetValue(), 0);
    EXPECT_STREQ(trig.FileName().GetString(), kDefaultProfileFileName);

    // The spline is the kernel's curve through the four default points.
    SCubicSplineCurve curve;
    // The same four points as the default polygon. Building the curve here ties the test to the
    // kernel's spline instead of to a list of typed coefficients.
    curve.nodes = {{0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}};
    // Must follow the assignment of the nodes, from which it derives the coefficients compared
    // below.
    curve.Build();
    CCubicSplineProfile& spline = b.SplineProfile();
    ASSERT_EQ(spline.NodeCount().GetValue(), 4);
    EXPECT_STREQ(spline.FileName().GetString(), kDefaultProfileFileName);
    const std::pair<CRealBufParam*, const std::vector<double>*> coefficients[] = {
        {&spline.XA(), &curve.ax}, {&spline.XB(), &curve.bx}, {&spline.XC(), &curve.cx},
        {&spline.XD(), &curve.dx}, {&spline.YA(), &curve.ay}, {&spline.YB(), &curve.by},
        {&spline.YC(), &curve.cy}, {&spline.YD(), &curve.dy}};
    for (const auto& [stored, built] : coefficients) {
        // Four entries of each array are compared, one per node. A failure names the entry but not
        // the array.
        const std::vector<double> v = Values(*stored, 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k], (*built)[k], 1e-12) << "coefficient " << k;
    }
}

TEST(BorderProfileDefaults, ASlotWithoutABorderThrowsAndChangesNothing) {
    BorderProject t;
    // Stands for the border as a whole: it is read before the calls and must be the very same
    // number after them.
    const double depth = t.Nm(t.border->Depth());
    EXPECT_THROW(SetDefaultTrapezoidProfile(&t.in, 999), CLvxException);
    EXPECT_THROW(ResetBorderPolyProfile(&t.in, -1), CLvxException);
    // A null project is passed over quietly, unlike a slot without a border, which throws.
    SetDefaultTrapezoidProfile(nullptr, t.slot);
    EXPECT_EQ(t.Nm(t.border->Depth()), depth);
}

// The absolute-plane switch of the polygonal page: a randomized polygon with a wall at x = 1
// before its last point (all of it must come back), its record, and the flat border between.
struct PlaneSwitch : BorderProject {
    PlaneSwitch() {
        CPolyProfile& p = border->PolyProfile();
        SetPolygon({{0, 0}, {0.3, 0.2}, {1, 0.4}, {1, 0}});
        // None of the nine record values is 0. Ticking must zero each of them and clearing must
        // bring each back, and a value that was 0 from the start would hide a field that was
        // skipped.
        p.RandomizedPointCount() = 7;
        p.RandomShiftFromBegin() = 0.125;
        p.RandomShiftFromEnd() = 0.25;
        p.RmsRoughness() = 0.01;
        p.TotalPointCount() = 4;
        p.SegmentsBeforeRandomization() = 3;
        p.RandomizedSectionCount() = 2;
        p.RandomizationStep() = -1;
        p.MaxDeviationToRms() = 3;
        p.FileName().SetString("rough.ggp");
    }
    // Replaces the polygon alone; the record, the flag and any backup stay. The count is that of
    // the points, so four nodes give a SegmentCount of 4, and the arrays must be resized before
    // the points are written.
    void SetPolygon(const std::vector<std::pair<double, double>>& nodes) {
        CPolyProfile& p = border->PolyProfile();
        p.SegmentCount() = static_cast<int>(nodes.size());
        p.UpdateSizes();
        for (size_t k = 0; k < nodes.size(); ++k) {
            p.X().GetAt(static_cast<int>(k)).SetValue(nodes[k].first);
            p.Y().GetAt(static_cast<int>(k)).SetValue(nodes[k].second);
        }
    }
    // Takes the length from the profile itself, so a polygon with a point too many or too few
    // fails the comparison as well.
    std::vector<std::pair<double, double>> Polygon() {
        CPolyProfile& p = border->PolyProfile();
        std::vector<std::pair<double, double>> nodes;
        for (int k = 0; k < p.SegmentCount().GetValue(); ++k)
            nodes.push_back({p.X().GetAt(k).GetValue(), p.Y().GetAt(k).GetValue()});
        return nodes;
    }
    // The record in the page's order, beside the points.
    std::vector<double> Record() {
        CPolyProfile& p = border->PolyProfile();
        // Counts are widened to double so that one vector comparison covers the nine values; small
        // integers survive that exactly.
        return {double(p.RandomizedPointCount().GetValue()),
                p.RandomShiftFromBegin().GetValue(),
                p.RandomShiftFromEnd().GetValue(),
                p.RmsRoughness().GetValue(),
                double(p.TotalPointCount().GetValue()),
                double(p.SegmentsBeforeRandomization().GetValue()),
                double(p.RandomizedSectionCount().GetValue()),
                p.RandomizationStep().GetValue(),
                double(p.MaxDeviationToRms().GetValue())};
    }
};

TEST(AbsolutePlaneSwitch, TickingAndClearingGivesThePolygonAndItsRecordBack) {
    PlaneSwitch s;
    // Both copies have to be taken before the tick, which overwrites polygon and record in place.
    const auto polygon = s.Polygon();
    const auto record = s.Record();
    CPolyProfile& p = s.border->PolyProfile();
    MakeAbsolutePlanePolygon(p);
    EXPECT_EQ(s.Polygon(), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(p.AbsolutePlane().GetValue(), 1);
    // The total point count goes to 0 too, although the flat polygon has two points.
    EXPECT_EQ(s.Record(), std::vector<double>(record.size(), 0.0)) << "a flat border's record";
    EXPECT_STREQ(p.FileName().GetString(), "rough.ggp");
    EXPECT_TRUE(EndAbsolutePlanePolygon(p));
    EXPECT_EQ(s.Polygon(), polygon) << "every point, the one after the wall at x = 1 too";
    EXPECT_EQ(s.Record(), record);
    EXPECT_EQ(p.AbsolutePlane().GetValue(), 0);
    // With the backup emptied, a later clearing cannot bring back a polygon that is out of date.
    EXPECT_TRUE(p.PlaneBackup().x.empty()) << "the backup is used once";
}

// Clearing without a backup (an absolute plane profile loaded from a file) gives the default
// polygon; a second tick before clearing keeps only what that tick found, never the two
// polygons joined.
TEST(AbsolutePlaneSwitch, ClearingWithoutBackupGivesTheDefaultAndASecondTickReplacesTheFirst) {
    PlaneSwitch s;
    CPolyProfile& p = s.border->PolyProfile();
    s.SetPolygon({{0, 0}, {1, 0}});
    // Setting the flag directly goes round MakeAbsolutePlanePolygon, so there is no backup.
    p.AbsolutePlane() = 1;
    // False tells the caller that nothing was restored and the default polygon was put in.
    EXPECT_FALSE(EndAbsolutePlanePolygon(p));
    EXPECT_EQ(s.Polygon(), (std::vector<std::pair<double, double>>{
                               {0, 0}, {0.375, 0.0625}, {0.625, 0.25}, {1, 0}}));
    EXPECT_EQ(p.TotalPointCount().GetValue(), 4);
    EXPECT_STREQ(p.FileName().GetString(), kDefaultProfileFileName);
    EXPECT_EQ(p.AbsolutePlane().GetValue(), 0);

    s.SetPolygon({{0, 0}, {0.5, 0.3}, {1, 0}});
    MakeAbsolutePlanePolygon(p);
    // Another polygon arrives while the first is kept (a file loaded over it), and is ticked.
    const std::vector<std::pair<double, double>> second = {{0, 0}, {0.2, 0.1}, {0.7, 0.1}, {1, 0}};
    s.SetPolygon(second);
    // Clearing the flag by hand goes round EndAbsolutePlanePolygon, so the backup of the
    // three-point polygon is still held when the second tick comes.
    p.AbsolutePlane() = 0;
    MakeAbsolutePlanePolygon(p);
    EXPECT_TRUE(EndAbsolutePlanePolygon(p));
    // Four points are expected; a backup that had been appended to would give 3 + 4 = 7.
    EXPECT_EQ(s.Polygon(), second);
}

} // namespace
