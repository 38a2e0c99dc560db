// The border cache: classes of equal borders, each solved once and served to the rest of its
// class, and the keys that decide equality (media with their sign, offset, profile with its
// scale and every other input the profile is built from, values independent of their display
// unit); stacks solved with borders served from the cache against the same stacks solved
// border by border.

#include "kernel/profile.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "solver/cash_border_tree.h"
#include "solver/solver.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace stage_test;

namespace {

// Plays the separating driver's pass over borders B − 1 … 0 and counts the border problems it
// would solve; every solved border stores results whose single element is its index, and a
// served border must receive those of the border that was solved for its class.
struct SPass {
    int solved = 0;
    std::vector<int> servedFrom; // per border: the border whose results it got, −1 when solved
};

SPass RunPass(CInParams& in, int borders) {
    CCashBorderTree cache(&in, 0, 0);
    cache.Build(borders);
    SPass pass;
    pass.servedFrom.assign(borders, -1);
    for (int i = borders - 1; i >= 0; --i) {
        CBorderCash* hit = nullptr;
        if (cache.Get(i, hit)) {
            pass.servedFrom[i] =
                static_cast<int>(hit->GetMatrix(CBorderCash::kTransmitUpTM).At(0, 0).re);
            cache.Store(nullptr);
        } else {
            ++pass.solved;
            CmplMatrix m(1, 1);
            m.At(0, 0) = Cmpl(i, 0.0);
            const CmplMatrix* slots[CBorderCash::kSlotCount] = {&m, &m, &m, &m, &m, &m, &m, &m};
            CBorderCash fresh(slots);
            cache.Store(&fresh);
        }
    }
    EXPECT_EQ(cache.GetEntryCount(), 0); // every class freed after its last border
    return pass;
}

void MakeSinusoid(CBorderParams& b, double depthNm) {
    b.ShapeType() = BORDER_SINUSOIDAL;
    b.SintraDepth().SetValueIn(depthNm, LENGTH_UNIT_NM);
}

TEST(BorderCacheKey, TwoDigitsAByteLowFirst) {
    std::string text;
    CCashBorderTree::AppendValue(text, 0.0);
    EXPECT_EQ(text, "0000000000000000");
    text.clear();
    CCashBorderTree::AppendValue(text, 1.0); // 0x3ff0000000000000
    EXPECT_EQ(text, "000000000000f03f");
    // Bytes below 16 keep their leading zero: 1 + 2^-52 has the low byte 0x01.
    text.clear();
    CCashBorderTree::AppendValue(text, 1.0000000000000002);
    EXPECT_EQ(text, "010000000000f03f");
}

// Borders between equal media with equal profiles: one class, one border problem.
TEST(BorderCache, EqualBordersSolveOnce) {
    StackInput s(5);
    for (int k = 0; k < 5; ++k)
        s.SetMedium(k, 1.5, 0.0);
    for (int k = 1; k < 5; ++k)
        MakeSinusoid(*s.in.GetLayerBorder(k), 120.0);
    const SPass p = RunPass(s.in, 4);
    EXPECT_EQ(p.solved, 1);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{3, 3, 3, -1}));
}

// A/B/A/B alternation: borders A→B and B→A differ, so two classes.
TEST(BorderCache, AlternationSolvesTwo) {
    StackInput s(6);
    for (int k = 0; k < 6; ++k)
        s.SetMedium(k, k % 2 ? 2.0 : 1.3, 0.0);
    for (int k = 1; k < 6; ++k)
        MakeSinusoid(*s.in.GetLayerBorder(k), 120.0);
    const SPass p = RunPass(s.in, 5);
    EXPECT_EQ(p.solved, 2);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{4, 3, 4, -1, -1}));
}

// Equal media but different depths: equal layer keys, different profile keys.
TEST(BorderCache, DifferentProfilesDoNotShare) {
    StackInput s(4);
    for (int k = 0; k < 4; ++k)
        s.SetMedium(k, 1.5, 0.0);
    MakeSinusoid(*s.in.GetLayerBorder(1), 120.0);
    MakeSinusoid(*s.in.GetLayerBorder(2), 121.0);
    MakeSinusoid(*s.in.GetLayerBorder(3), 120.0);
    const SPass p = RunPass(s.in, 3);
    EXPECT_EQ(p.solved, 2);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{2, -1, -1}));
}

// Different media on every border: no profile key is ever computed.
TEST(BorderCache, ProfileKeyOnlyWhenLayerKeysMatch) {
    StackInput s(4);
    for (int k = 0; k < 4; ++k)
        s.SetMedium(k, 1.0 + 0.1 * k, 0.0);
    CCashBorderTree cache(&s.in, 0, 0);
    cache.Build(3);
    EXPECT_EQ(cache.GetEntryCount(), 3);
    for (const CCashBorderTreeHeader* e = cache.GetFirstEntry(); e; e = e->next.get())
        EXPECT_TRUE(e->profileKey.IsEmpty());
    CBorderCash* out = reinterpret_cast<CBorderCash*>(1);
    EXPECT_FALSE(cache.Get(7, out)); // a border no class holds
    EXPECT_EQ(out, nullptr);
}

// Keys tell apart what changes the border's matrices, and nothing else.
TEST(BorderCacheKey, WhatDistinguishesBorders) {
    StackInput s(3);
    s.SetMedium(1, 1.5, 0.0);
    s.SetMedium(2, 1.5, 0.0);
    CBorderParams& b1 = *s.in.GetLayerBorder(1);
    CBorderParams& b2 = *s.in.GetLayerBorder(2);
    s.SetMedium(0, 1.5, 0.0);
    b1.ShapeType() = BORDER_LAMELLAR;
    b2.ShapeType() = BORDER_LAMELLAR;
    b1.Depth().SetValueIn(100.0, LENGTH_UNIT_NM);
    b2.Depth().SetValueIn(0.1, LENGTH_UNIT_MKM); // the same depth shown in another unit
    b2.Depth().SetUnit(LENGTH_UNIT_MKM);
    CCashBorderTree cache(&s.in, 0, 0);
    EXPECT_TRUE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    EXPECT_TRUE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));

    // 100 nm and 100 μm: a value read in its display unit would collide.
    b2.Depth().SetValueIn(100.0, LENGTH_UNIT_MKM);
    b1.Depth().SetUnit(LENGTH_UNIT_NM);
    EXPECT_FALSE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));

    // The sign of the optical constants of one medium.
    s.Layer(2).OpticalConstantSign() = 1;
    EXPECT_FALSE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    s.Layer(2).OpticalConstantSign() = 0;
    EXPECT_TRUE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));

    // The horizontal offset of the border.
    s.Layer(2).ProfileOffset().SetValueIn(50.0, LENGTH_UNIT_NM);
    EXPECT_FALSE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    s.Layer(2).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);

    // Polygons: equal nodes, different scale coefficients (which multiply the heights).
    b1.ShapeType() = BORDER_POLYGONAL;
    b2.ShapeType() = BORDER_POLYGONAL;
    EXPECT_TRUE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));
    b2.ScaleCoeffPoly() = 2.0;
    EXPECT_FALSE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));
}

// ---- borders whose profiles are built differently from equal sizes ----

// Air | n = 1.5 | air | n = 1.5, layers of one period, 400 nm on a period of 300 nm at 10
// degrees (orders ±1 propagate in the glass): borders 0 and 2 lie between the same media, so
// their layer keys agree and only the profile key can tell them apart. Border 1 is a sinusoid.
struct SPairStack {
    SPairStack() : s(4) {
        for (int k = 0; k < 4; ++k)
            s.SetMedium(k, k % 2 ? 1.5 : 1.0, 0.0);
        s.SetThickness(1, 300.0);
        s.SetThickness(2, 300.0);
        for (int k = 1; k < 4; ++k)
            s.Layer(k).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
        MakeSinusoid(*s.in.GetLayerBorder(2), 60.0);
        CInParams& in = s.in;
        in.Wavelength().SetValueIn(400.0, LENGTH_UNIT_NM);
        in.PolarAngle() = 10.0;
        in.CollocationPoints() = 64;
        in.GreenTerms() = 8;
        in.IntegrationStepType() = 1; // steps of arc length: lamellar walls are allowed
        in.ReflectedMinusOrder() = -2;
        in.ReflectedPlusOrder() = 2;
        in.TransmittedMinusOrder() = -2;
        in.TransmittedPlusOrder() = 2;
    }
    CBorderParams& A() { return *s.in.GetLayerBorder(1); } // border 0
    CBorderParams& B() { return *s.in.GetLayerBorder(3); } // border 2

    // The points of border i's profile at section (0, 0), as the solve builds them.
    std::vector<double> Points(int i) {
        const int slot = s.in.GetLayerList().GetLayer(i + 1)->GetBorderIndex();
        std::unique_ptr<Profile> p(
            s.in.CreateBorderProfile(slot, 0, 0, false, false, nullptr, nullptr, nullptr, 1));
        std::vector<double> xy;
        if (p)
            for (int k = 0; k < p->pointCount; ++k) {
                xy.push_back(p->X(k));
                xy.push_back(p->Y(k));
            }
        return xy;
    }

    // Every efficiency of a whole solve, then the balance.
    std::vector<double> Solve() {
        COutParams out;
        out.Init();
        COutParamsForTransmittedOrders trans;
        CNearFieldParams nf;
        CSolver solver;
        solver.Setup(&s.in, &out, &trans, &nf, 1, nullptr);
        uint8_t separating = 1;
        std::vector<double> e;
        try {
            solver.Check(&separating);
            solver.Solve(false, 1, false);
            for (int m = out.GetMinReflectedOrder(); m <= out.GetMaxReflectedOrder(); ++m)
                e.push_back(out.Efficiency().GetAt(m).GetValue());
            for (int m = trans.GetFirstOrder(); m <= trans.GetLastOrder(); ++m)
                e.push_back(trans.GetEfficiency(m));
            e.push_back(out.EnergyBalance().GetValue());
        } catch (...) {
            ADD_FAILURE() << "the solve failed";
        }
        out.Release();
        return e;
    }

    StackInput s;
};

struct SBuildPair {
    const char* name;
    bool differ; // the two profiles are built differently
    std::function<void(SPairStack&)> make;
    // Rewrites border 2 with a value its builder does not read: the same profile, a key of
    // its own (none: no such value).
    std::function<void(SPairStack&)> apart;
};

void Trapezoid45(CBorderParams& b, int dependent) {
    // 45-degree walls, ridge and bottom of 0.2 period, depth 0.1: given the depth the ridge
    // follows as 0.6; derived, the depth is 0.3.
    b.ShapeType() = BORDER_TRAPEZOIDAL;
    b.TraDependent() = dependent;
    b.LeftAngle() = 45.0;
    b.RightAngle() = 45.0;
    b.RidgeWidth().SetValueIn(60.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(60.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(30.0, LENGTH_UNIT_NM);
}

void Lamellar(CBorderParams& b, int dependent) {
    // Ridge 0.5, bottom 0.2: with the ridge derived it is 1 − 0.2.
    b.ShapeType() = BORDER_LAMELLAR;
    b.TraDependent() = dependent;
    b.RidgeWidth().SetValueIn(150.0, LENGTH_UNIT_NM);
    b.BottomWidth().SetValueIn(60.0, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(60.0, LENGTH_UNIT_NM);
}

void SineTrapezoid(CBorderParams& b, int dependent) {
    // Frequencies 2, ridge and bottom 0.2: the ridge derived is 0.3; the left frequency
    // derived from a ridge of 0.2 is 1/0.7.
    b.ShapeType() = BORDER_SINE_TRAPEZOIDAL;
    b.SintraDependent() = dependent;
    b.LeftSineFrequency() = 2.0;
    b.RightSineFrequency() = 2.0;
    b.SintraRidgeWidth().SetValueIn(60.0, LENGTH_UNIT_NM);
    b.SintraBottomWidth().SetValueIn(60.0, LENGTH_UNIT_NM);
    b.SintraDepth().SetValueIn(60.0, LENGTH_UNIT_NM);
}

void SetAt(CRealBufParam& a, int k, double v) {
    a.GetAt(a.GetFirstIndex() + k).SetValue(v);
}

// A spline through (0, 0), (0.5, 0.1), (1, 0); bulge 0 draws it as straight segments, any
// other bulge b adds b·t²·(1 − t/o) to y(t) on each segment of chord o, which keeps every node.
void Spline(CBorderParams& b, double bulge) {
    b.ShapeType() = BORDER_CUBIC_SPLINE;
    b.ScaleCoeffPoly() = 1.0;
    CCubicSplineProfile& p = b.SplineProfile();
    const double kx[3] = {0, 0.5, 1}, ky[3] = {0, 0.1, 0};
    p.NodeCount() = 3;
    p.UpdateSizes();
    for (int k = 0; k < 3; ++k) {
        const int e = k < 2 ? k : 1;
        const double o = std::hypot(kx[e + 1] - kx[e], ky[e + 1] - ky[e]);
        SetAt(p.NodeX(), k, kx[k]);
        SetAt(p.NodeY(), k, ky[k]);
        SetAt(p.XA(), k, kx[k]);
        SetAt(p.XB(), k, (kx[e + 1] - kx[e]) / o);
        SetAt(p.XC(), k, 0.0);
        SetAt(p.XD(), k, 0.0);
        SetAt(p.YA(), k, ky[k]);
        SetAt(p.YB(), k, (ky[e + 1] - ky[e]) / o);
        SetAt(p.YC(), k, bulge);
        SetAt(p.YD(), k, -bulge / o);
    }
}

const SBuildPair kBuildPairs[] = {
    {"equal trapezoids", false,
     [](SPairStack& p) {
         Trapezoid45(p.A(), 2);
         Trapezoid45(p.B(), 2);
     },
     [](SPairStack& p) { p.B().RidgeWidth().SetValueIn(61.0, LENGTH_UNIT_NM); }},
    {"trapezoid: depth given or derived", true,
     [](SPairStack& p) {
         Trapezoid45(p.A(), 2);
         Trapezoid45(p.B(), 4);
     },
     [](SPairStack& p) { p.B().Depth().SetValueIn(31.0, LENGTH_UNIT_NM); }},
    {"lamellar: ridge given or derived", true,
     [](SPairStack& p) {
         Lamellar(p.A(), 0);
         Lamellar(p.B(), 2);
     },
     [](SPairStack& p) { p.B().RidgeWidth().SetValueIn(151.0, LENGTH_UNIT_NM); }},
    {"sine trapezoid: ridge or left frequency derived", true,
     [](SPairStack& p) {
         SineTrapezoid(p.A(), 2);
         SineTrapezoid(p.B(), 0);
     },
     [](SPairStack& p) { p.B().LeftSineFrequency() = 2.5; }},
    {"holographic and classically ruled on a curved grating", true,
     [](SPairStack& p) {
         // Concave, radius 100 mm over 20 mm in three sections: the ruled facets of the outer
         // sections turn, the holographic ones do not.
         CInParams& in = p.s.in;
         in.GratingShapeType() = 1;
         in.ConcaveShape() = 0;
         in.MeridionalRadius().SetValueIn(100.0, LENGTH_UNIT_MM);
         in.GroovedWidth().SetValueIn(20.0, LENGTH_UNIT_MM);
         in.MeridionalSections() = 3;
         Trapezoid45(p.A(), 4);
         Trapezoid45(p.B(), 4);
         p.A().ProfileChanging() = 0;
         p.B().ProfileChanging() = 1;
     },
     [](SPairStack& p) { p.B().Depth().SetValueIn(31.0, LENGTH_UNIT_NM); }},
    {"spline: equal nodes, other coefficients", true,
     [](SPairStack& p) {
         Spline(p.A(), 0.0);
         Spline(p.B(), 0.5);
     },
     nullptr},
};

// Each pair of borders 0 and 2 differs in one input besides the groove's sizes (or in none):
// the cache puts the two in classes of their own exactly when their profiles differ, and the
// stack solved with the cache gives what it gives with every border solved by itself: the same
// stack with border 2 rewritten so that its profile stays and its key is its own.
TEST(BorderCache, BordersBuiltDifferentlyKeepTheirOwnMatrices) {
    for (const SBuildPair& c : kBuildPairs) {
        SPairStack p;
        c.make(p);
        const std::vector<double> a = p.Points(0), b = p.Points(2);
        ASSERT_FALSE(a.empty()) << c.name;
        ASSERT_FALSE(b.empty()) << c.name;
        double gap = a.size() == b.size() ? 0.0 : 1.0;
        for (size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            gap = std::max(gap, std::fabs(a[k] - b[k]));
        EXPECT_EQ(gap > 1e-6, c.differ) << c.name << ": profiles " << gap << " apart";

        CCashBorderTree cache(&p.s.in, 0, 0);
        ASSERT_TRUE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(2))) << c.name;
        cache.Build(3);
        EXPECT_EQ(cache.GetEntryCount(), c.differ ? 3 : 2) << c.name;
        if (!c.apart)
            continue;

        const std::vector<double> cached = p.Solve();
        c.apart(p);
        ASSERT_EQ(p.Points(2), b) << c.name;
        CCashBorderTree apart(&p.s.in, 0, 0);
        apart.Build(3);
        ASSERT_EQ(apart.GetEntryCount(), 3) << c.name;
        const std::vector<double> alone = p.Solve();
        ASSERT_EQ(cached.size(), alone.size()) << c.name;
        ASSERT_FALSE(cached.empty()) << c.name;
        for (size_t k = 0; k < cached.size(); ++k)
            EXPECT_NEAR(cached[k], alone[k], 1e-12) << c.name << ", figure " << k;
    }
}

TEST(BorderCacheKey, LayerOutsideTheList) {
    StackInput s(2);
    CCashBorderTree cache(&s.in, 0, 0);
    EXPECT_THROW(cache.MakeLayerKey(5), CLvxException);
}

TEST(BorderCash, CopiesItsSources) {
    CmplMatrix a(2, 3);
    a.Fill(Cmpl(1.5, -2.0));
    const CmplMatrix* slots[CBorderCash::kSlotCount] = {&a,      nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, &a};
    CBorderCash c(slots);
    a.Fill(Cmpl(0.0, 0.0)); // the cache keeps its own copy
    EXPECT_EQ(c.GetMatrix(0).Rows(), 2);
    EXPECT_EQ(c.GetMatrix(0).Cols(), 3);
    EXPECT_EQ(c.GetMatrix(7).At(1, 2).re, 1.5);
    EXPECT_EQ(c.GetMatrix(1).Rows(), 0);
    const CBorderCash copy(c);
    EXPECT_EQ(copy.GetMatrix(7).At(1, 2).im, -2.0);
    EXPECT_EQ(copy.GetMatrix(3).Count(), 0);
}

} // namespace
