#include "common/constants.h"
#include "kernel/gf_with_cache.h"
#include "kernel/grating.h"
#include "kernel/trapezoid.h"
#include "table_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Relative difference; two exact zeros (the derivative along a horizontal normal between two
// points at one height) agree.
double Rel(const Cmpl& a, const Cmpl& b) {
    const double d = (a - b).Abs();
    return d == 0.0 ? 0.0 : d / b.Abs();
}

void ExpectSame(const Cmpl& a, const Cmpl& b) {
    EXPECT_EQ(a.re, b.re);
    EXPECT_EQ(a.im, b.im);
}

TEST(GF_withCache, CachedAndSummedValuesAgreeOverAWholeMedium) {
    // Two trapezoidal borders with points equally spaced in x: the flat lands and ridges repeat
    // the same offsets many times, on each border and across the layer.
    Profile_tra upper, lower;
    ASSERT_TRUE(upper.Set(50.0, 70.0, 0.3, -1.0, 0.25));
    ASSERT_TRUE(lower.Set(60.0, 40.0, 0.2, -1.0, 0.2));
    for (Profile_tra* p : {&upper, &lower}) {
        p->pointCount = 32;
        p->mode = 0;
        p->SetEquidistant(true);
        p->Discretize();
    }
    Grating cached(2, false, 0, 1), plain(2, false, 0, 0);
    for (Grating* g : {&cached, &plain}) {
        g->SetBorder(0, &upper, 0.0, 0.0);
        g->SetBorder(1, &lower, 0.375, 0.45);
        g->SetIndex(1, Cmpl(1.45, 0.02));
        g->SetIncidence(kTwoPi / 0.8, 1.7);
        g->SetOrderFactor(20.0);
        g->PrepareWaves();
        g->SelectMedium(1, false);
    }
    auto* gc = dynamic_cast<GF_withCache*>(cached.green.get());
    ASSERT_NE(gc, nullptr);
    GreenFunction& c = *cached.green;
    GreenFunction& p = *plain.green;
    using Slot = std::function<Cmpl(GreenFunction&, int, int)>;
    const Slot slots[] = {
        [](GreenFunction& G, int i, int j) { return G.Value(0, i, j); },
        [](GreenFunction& G, int i, int j) { return G.Value(1, i, j); },
        [](GreenFunction& G, int i, int j) { return G.Value01(i, j); },
        [](GreenFunction& G, int i, int j) { return G.Value10(i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtSecond(0, i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtSecond(1, i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtSecond01(i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtSecond10(i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtFirst(0, i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtFirst(1, i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtFirst01(i, j); },
        [](GreenFunction& G, int i, int j) { return G.DerivativeAtFirst10(i, j); },
    };
    double worst = 0.0;
    size_t lookups = 0;
    for (const Slot& s : slots) {
        for (int i = 0; i < 32; ++i)
            for (int j = 0; j < 32; ++j) {
                const double e = Rel(s(c, i, j), s(p, i, j));
                worst = std::max(worst, e);
                ASSERT_LT(e, 1e-12) << i << " " << j;
                ++lookups;
            }
    }
    // Pairs on the lands and along each facet share their offsets: fewer sums than requests.
    EXPECT_LT(gc->valueCache.size() + gc->derivativeCache.size(), lookups * 3 / 5);
    RecordProperty("worst_relative_difference", testing::PrintToString(worst));
}

// A border on which chosen pairs of points share their offsets.
struct KeyFixture {
    TableProfile b0{{0.0, 0.3, 0.5, 0.8 + 1e-11, 0.95}, {0.0, 0.0, 0.0, 0.0, 0.0}};
    TableProfile b1{{0.1, 0.75}, {0.0, 0.0}};
    ScalarPlaneWave w;
    GF_withCache G;
    KeyFixture() {
        w.Setup(Cmpl(7.0, 0.1), 0.8);
        G.Attach(&w, &b0, &b1, 50, 50);
    }
};

TEST(GF_withCache, OffsetsWithinOneCellOfTheKeyGridShareAValue) {
    KeyFixture f;
    // X(1) − X(0) = 0.3 and X(3) − X(2) = 0.3 + 1e-11: the same cell of 1e-10.
    const Cmpl a = f.G.Value(0, 1, 0);
    const Cmpl b = f.G.Value(0, 3, 2);
    EXPECT_EQ(f.G.valueCache.size(), 1u);
    ExpectSame(a, b);
    // The reversed pair has the offset −0.3 ≡ 0.7: another entry.
    f.G.Value(0, 0, 1);
    EXPECT_EQ(f.G.valueCache.size(), 2u);
}

TEST(GF_withCache, OffsetsTwoCellsApartAreSummedApart) {
    TableProfile b{{0.0, 0.3, 0.5, 0.8 + 2e-10}, {0.0, 0.0, 0.0, 0.0}};
    ScalarPlaneWave w;
    w.Setup(Cmpl(7.0, 0.1), 0.8);
    GF_withCache G;
    G.Attach(&w, &b, nullptr, 50, 0);
    G.Value(0, 1, 0);
    G.Value(0, 3, 2);
    EXPECT_EQ(G.valueCache.size(), 2u);
}

TEST(GF_withCache, CacheModeSelectsTheFamilies) {
    KeyFixture f;
    f.G.SetCacheMode(4); // cross terms only
    f.G.Attach(&f.w, &f.b0, &f.b1, 50, 50);
    f.G.Value(0, 1, 0);
    f.G.DerivativeAtSecond(1, 0, 1);
    EXPECT_EQ(f.G.valueCache.size(), 0u);
    EXPECT_EQ(f.G.derivativeCache.size(), 0u);
    f.G.Value01(1, 0);
    f.G.DerivativeAtFirst10(0, 2);
    EXPECT_EQ(f.G.valueCache.size(), 1u);
    EXPECT_EQ(f.G.derivativeCache.size(), 1u);
    f.G.SetCacheMode(0);
    f.G.Attach(&f.w, &f.b0, &f.b1, 50, 50);
    f.G.Value01(1, 0);
    f.G.Value(0, 2, 4);
    EXPECT_EQ(f.G.valueCache.size(), 0u);
    f.G.SetCacheMode(2); // border 1 only
    f.G.Attach(&f.w, &f.b0, &f.b1, 50, 50);
    f.G.Value(0, 2, 4);
    f.G.Value(1, 1, 0);
    EXPECT_EQ(f.G.valueCache.size(), 1u);
}

TEST(GF_withCache, DiagonalsAreNeverCached) {
    KeyFixture f;
    f.G.Value(0, 2, 2);
    f.G.DerivativeAtFirst(1, 1, 1);
    f.G.DerivativeAtSecond(0, 0, 0);
    EXPECT_EQ(f.G.valueCache.size(), 0u);
    EXPECT_EQ(f.G.derivativeCache.size(), 0u);
}

TEST(GF_withCache, ANewAttachmentForgetsTheOldMedium) {
    KeyFixture f;
    f.G.Value(0, 1, 0);
    ScalarPlaneWave other;
    other.Setup(Cmpl(4.0, 0.5), -0.3);
    f.G.Attach(&other, &f.b0, &f.b1, 50, 50);
    EXPECT_TRUE(f.G.valueCache.empty());
    GreenFunction fresh;
    fresh.Attach(&other, &f.b0, &f.b1, 50, 50);
    ExpectSame(f.G.Value(0, 1, 0), fresh.Value(0, 1, 0));
    f.G.Detach();
    EXPECT_TRUE(f.G.valueCache.empty());
}

TEST(GF_withCache, CrossAndSameBorderValuesWithOneOffsetShareAnEntry) {
    // With the lower border shifted by h = 0.25, Value01(1, 0) sums the series at
    // 0.25 − 0.75 − 0.25 = −0.75 ≡ 0.25 with |dy| = 0.4, as Value(0, 1, 0) of the upper border.
    TableProfile up{{0.0, 0.25}, {0.0, 0.4}};
    TableProfile low{{0.75}, {0.0}};
    ScalarPlaneWave w;
    w.Setup(Cmpl(6.0, 0.2), 1.1);
    w.horizontalShift = 0.25;
    GF_withCache G;
    G.Attach(&w, &up, &low, 40, 40);
    const Cmpl cross = G.Value01(1, 0);
    const Cmpl same = G.Value(0, 1, 0);
    EXPECT_EQ(G.valueCache.size(), 1u);
    ExpectSame(cross, same);
    GreenFunction plain;
    plain.Attach(&w, &up, &low, 40, 40);
    EXPECT_LT(Rel(same, plain.Value(0, 1, 0)), 1e-12);
    EXPECT_LT(Rel(cross, plain.Value01(1, 0)), 1e-12);
}

TEST(GF_withCache, NormalsWithTheSameXComponentAreDifferentKeys) {
    // A crest vertex of a polygon carries the unnormalised average of its two normals, (0, 0.7)
    // here, a flat point (0, 1): the same x component, offsets equal, derivatives different.
    TableProfile p{{0.0, 0.25, 0.5}, {0.0, 0.1, 0.2}};
    p.RawNormals({0.0, 0.0, 0.0}, {1.0, 0.7, 1.0});
    ScalarPlaneWave w;
    w.Setup(Cmpl(6.0, 0.2), 0.4);
    GF_withCache G;
    GreenFunction plain;
    G.Attach(&w, &p, nullptr, 60, 0);
    plain.Attach(&w, &p, nullptr, 60, 0);
    const Cmpl crest = G.DerivativeAtSecond(0, 0, 1); // normal at point 1
    const Cmpl flat = G.DerivativeAtSecond(0, 1, 2);  // same offset, normal at point 2
    EXPECT_EQ(G.derivativeCache.size(), 2u);
    EXPECT_LT(Rel(crest, plain.DerivativeAtSecond(0, 0, 1)), 1e-13);
    EXPECT_LT(Rel(flat, plain.DerivativeAtSecond(0, 1, 2)), 1e-13);
    EXPECT_GT(Rel(crest, flat), 0.1);
}

TEST(GF_withCache, DerivativesAtTheFirstAndTheSecondPointAreNotConfused) {
    // DerivativeAtFirst(0, 1, 0) and DerivativeAtSecond(0, 2, 1) have the same offset and
    // normal in the key of the derivative family, but the tangential part enters with opposite
    // signs.
    TableProfile p{{0.0, 0.25, 0.5}, {0.0, 0.1, 0.0}};
    p.Normals({0.0, 0.6, 0.0}, {1.0, 0.8, 1.0});
    ScalarPlaneWave w;
    w.Setup(Cmpl(6.0, 0.2), 0.4);
    GF_withCache G;
    GreenFunction plain;
    G.Attach(&w, &p, nullptr, 60, 0);
    plain.Attach(&w, &p, nullptr, 60, 0);
    const Cmpl first = G.DerivativeAtFirst(0, 1, 0);
    const Cmpl second = G.DerivativeAtSecond(0, 2, 1);
    EXPECT_LT(Rel(first, plain.DerivativeAtFirst(0, 1, 0)), 1e-13);
    EXPECT_LT(Rel(second, plain.DerivativeAtSecond(0, 2, 1)), 1e-13);
    EXPECT_GT(Rel(first, second), 0.1);
}

} // namespace
