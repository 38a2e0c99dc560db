/*
 * Checks how a Grating turns borders, materials and an incidence into the matrix elements and
 * projections of one medium at a time. Control runs in a fixed order: set borders, indices and
 * incidence, call PrepareWaves to give each medium its wave, then SelectMedium to attach that wave
 * and the adjoining borders to the shared Green function. The accessors, ratios, projections and
 * Jacobian scalings then refer to the selected medium. After a change of incidence, PrepareWaves
 * and SelectMedium have to run again before values are read. Most expected values are recomputed
 * here from the profiles or from a second grating built another way.
 */
#include "common/constants.h"
#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "table_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Relative difference; two exact zeros (derivatives along a horizontal normal between points
// at one height) agree, a NaN never does.
double Rel(const Cmpl& a, const Cmpl& b) {
    const double d = (a - b).Abs();
    // Two equal zeros would otherwise give 0/0, a NaN that fails EXPECT_LT. If b alone is zero the
    // quotient is infinite and the comparison fails as it should.
    return d == 0.0 ? 0.0 : d / b.Abs();
}

// The smallest matrix the projections and scalings accept.
struct TinyMatrix {
    int rows, cols;
    std::vector<Cmpl> data;
    // Elements start at zero and are stored row by row, so element (i, j) sits at i·cols + j. The
    // cast to size_t comes before the product, which keeps it from overflowing an int.
    TinyMatrix(int r, int c) : rows(r), cols(c), data(static_cast<size_t>(r) * c, Cmpl(0, 0)) {}
    Cmpl& At(int i, int j) { return data[static_cast<size_t>(i) * cols + j]; }
    const Cmpl& At(int i, int j) const { return data[static_cast<size_t>(i) * cols + j]; }
    int Rows() const { return rows; }
    int Cols() const { return cols; }
};

TEST(Grating, MediaAndObjectKinds) {
    // The second argument makes the bottom perfect. Three borders separate four media, but with a
    // perfect bottom there is no medium below the last border, which leaves three.
    Grating a(3, true, 0, 0), b(3, false, 0, 0);
    EXPECT_EQ(a.mediaCount, 3);
    EXPECT_EQ(b.mediaCount, 4);
    EXPECT_EQ(a.waves.size(), 3u);
    EXPECT_TRUE(a.IsPerfectBottom());

    // Kind 1 for the waves and for the Green function selects the optimized and the caching class.
    // Two borders give three media, hence three cache modes, which start at 7.
    Grating opt(2, false, 1, 1);
    ASSERT_EQ(opt.waves.size(), 3u);
    for (const auto& w : opt.waves)
        EXPECT_NE(dynamic_cast<SPW_Optimized*>(w.get()), nullptr);
    auto* cached = dynamic_cast<GF_withCache*>(opt.green.get());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(opt.cacheMode, (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(opt.prepareWaves);
    EXPECT_EQ(opt.currentLayer, -1);
    EXPECT_EQ(opt.waveNumber, 0.0);
    EXPECT_EQ(opt.alpha0, 0.0);
    EXPECT_EQ(cached->cacheMode, 7);

    Grating plain(2, false, 0, 0);
    for (const auto& w : plain.waves)
        EXPECT_EQ(dynamic_cast<SPW_Optimized*>(w.get()), nullptr);
    EXPECT_EQ(dynamic_cast<GF_withCache*>(plain.green.get()), nullptr);
    EXPECT_TRUE(plain.cacheMode.empty());
    EXPECT_FALSE(plain.prepareWaves);
}

// A three-border grating with materials, shifts and an incidence.
struct Stack {
    Profile_sintra top;
    Profile_tra middle;
    TableProfile bottom{{0.0, 0.25, 0.5, 0.75}, {0.0, 0.02, 0.0, -0.02}};
    // Declared after the profiles and so destroyed before them. It keeps their addresses, as
    // UpperBorder() and LowerBorder() show, so a Stack must stay where it was built.
    Grating g;
    explicit Stack(int waveKind = 0, int greenKind = 0, bool perfect = false)
        : g(3, perfect, waveKind, greenKind) {
        EXPECT_TRUE(top.SetSinusoidal(0.2));
        top.pointCount = 12;
        top.mode = 0; // equal steps of x: Jacobian 1/n_y
        top.Discretize();
        EXPECT_TRUE(middle.Set(60.0, 60.0, 0.3, -1.0, 0.15));
        middle.pointCount = 10;
        middle.mode = 1;
        middle.Discretize();
        // Shifts and depths differ from border to border, so a mix-up of neighbours shows in the
        // results: the inner media are 0.4 and 0.5 thick.
        g.SetBorder(0, &top, 0.1, 0.0);
        g.SetBorder(1, &middle, 0.35, 0.4);
        g.SetBorder(2, &bottom, 0.6, 0.9);
        const Cmpl n[4] = {Cmpl(1.0, 0.0), Cmpl(1.5, 0.0), Cmpl(1.3, 0.01), Cmpl(2.0, 0.3)};
        // With a perfect bottom mediaCount is 3 and the fourth index stays unused.
        for (int m = 0; m < g.mediaCount; ++m) {
            g.SetIndex(m, n[m]);
            g.SetPermeability(m, Cmpl(1.0 + 0.1 * m, 0.0));
            g.SetSign(m, 1);
        }
        g.SetIncidence(kTwoPi / 0.9, 0.8);
        g.SetOrderFactor(6.0);
        // Comes last because the waves are computed from the indices, permeabilities, signs,
        // incidence and borders set above. A test that changes one of these and then reads wave
        // data calls it again.
        g.PrepareWaves();
    }
};

TEST(Grating, PrepareWavesSetsEveryMedium) {
    Stack s;
    Grating& g = s.g;
    for (int m = 0; m < g.mediaCount; ++m) {
        // k_m = k₀·s_m·sqrt(n_m²·μ_m)
        const std::complex<double> n(g.refractiveIndex[m].re, g.refractiveIndex[m].im);
        // Recomputed with std::complex, independently of Cmpl. Medium 1 gives 6.981·√(2.25·1.1) ≈
        // 10.98.
        const std::complex<double> k = kTwoPi / 0.9 * std::sqrt(n * n * (1.0 + 0.1 * m));
        EXPECT_NEAR(g.waves[m]->k.re, k.real(), 1e-12);
        EXPECT_NEAR(g.waves[m]->k.im, k.imag(), 1e-12);
        EXPECT_EQ(g.waves[m]->alpha0, 0.8);
    }
    // Inner media get their thickness and offset; the top and bottom media have one border.
    EXPECT_DOUBLE_EQ(g.waves[1]->verticalShift, 0.4);
    // Both offsets are lower border minus upper border: 0.35 − 0.1 here and 0.6 − 0.35 for medium
    // 2. The thicknesses follow the same way from the depths, 0.9 − 0.4 = 0.5 for medium 2.
    EXPECT_DOUBLE_EQ(g.waves[1]->horizontalShift, 0.25);
    EXPECT_DOUBLE_EQ(g.waves[2]->verticalShift, 0.5);
    EXPECT_DOUBLE_EQ(g.waves[2]->horizontalShift, 0.25);
    EXPECT_EQ(g.waves[0]->verticalShift, 0.0);
    EXPECT_EQ(g.waves[3]->verticalShift, 0.0);
    EXPECT_EQ(g.currentLayer, -1);
    EXPECT_FALSE(g.AllMediaLossless());
    EXPECT_FALSE(g.HasTransmission()); // the substrate absorbs
    EXPECT_TRUE(g.BottomOrderRange().IsEmpty());
    EXPECT_EQ(g.TopOrderRange().first, g.waves[0]->OrderRange().first);
    EXPECT_EQ(g.TopOrderRange().last, g.waves[0]->OrderRange().last);
}

TEST(Grating, SelectMediumAttachesTheMediumsBordersAndOrders) {
    Stack s(1, 1);
    Grating& g = s.g;
    // The mode is stored for medium 2 and reaches the shared Green function when that medium is
    // selected, as the check for 5 below shows.
    g.SetCacheMode(2, 5);
    g.SelectMedium(2, true);
    // Medium m lies between border m − 1 above and border m below, so medium 0 has no upper border
    // and the last medium no lower one.
    EXPECT_EQ(g.UpperBorder(), &s.middle);
    EXPECT_EQ(g.LowerBorder(), &s.bottom);
    EXPECT_EQ(g.CurrentWave(), g.waves[2].get());
    EXPECT_EQ(g.green->orders[0], 60); // 10 points · 6
    EXPECT_EQ(g.green->orders[1], 24); // 4 points · 6
    // Slot 0 holds the order limit for pairs on the upper border, slot 1 for the lower, slot 2 for
    // pairs across the layer; here slot 2 equals the larger of the other two.
    EXPECT_EQ(g.green->orders[2], 60);
    auto* spw = dynamic_cast<SPW_Optimized*>(g.waves[2].get());
    ASSERT_NE(spw, nullptr);
    EXPECT_TRUE(spw->tablesOn);
    // The tables hold one entry more than the largest order limit, 60 + 1.
    EXPECT_EQ(spw->tableOrders, 61);
    EXPECT_EQ(dynamic_cast<GF_withCache*>(g.green.get())->cacheMode, 5);
    // The next selection releases the tables of this one.
    g.SelectMedium(0, true);
    EXPECT_FALSE(spw->tablesOn);
    EXPECT_EQ(g.UpperBorder(), nullptr);
    EXPECT_EQ(g.LowerBorder(), &s.top);
    EXPECT_EQ(g.green->orders[1], 72);
    g.SelectMedium(3, false);
    EXPECT_EQ(g.LowerBorder(), nullptr);
    EXPECT_EQ(g.UpperBorder(), &s.bottom);
}

TEST(Grating, AccessorsAreGreenValuesTimesTheStepOfTheSecondPoint) {
    Stack s;
    Grating& g = s.g;
    g.SelectMedium(2, false);
    GreenFunction& G = *g.green;
    const double hu = s.middle.step, hl = s.bottom.step;
    // Both indices stay below 4, the point count of the bottom border, and the pairs used on one
    // border are off the diagonal.
    const int i = 3, j = 1;
    EXPECT_LT(Rel(g.ValueUpper(i, j), G.Value(0, i, j) * hu), 1e-15);
    EXPECT_LT(Rel(g.ValueLower(j, 2), G.Value(1, j, 2) * hl), 1e-15);
    EXPECT_LT(Rel(g.DnFirstUpper(i, j), G.DerivativeAtFirst(0, i, j) * hu), 1e-15);
    EXPECT_LT(Rel(g.DnFirstLower(j, 3), G.DerivativeAtFirst(1, j, 3) * hl), 1e-15);
    EXPECT_LT(Rel(g.DnSecondUpper(i, j), G.DerivativeAtSecond(0, i, j) * hu), 1e-15);
    EXPECT_LT(Rel(g.DnSecondLower(j, 3), G.DerivativeAtSecond(1, j, 3) * hl), 1e-15);
    // In the mixed accessors the second point decides the step: UpperLower ends on the lower
    // border and takes hl, LowerUpper takes hu.
    EXPECT_LT(Rel(g.ValueUpperLower(i, j), G.Value01(i, j) * hl), 1e-15);
    EXPECT_LT(Rel(g.DnSecondUpperLower(i, j), G.DerivativeAtSecond01(i, j) * hl), 1e-15);
    EXPECT_LT(Rel(g.ValueLowerUpper(j, i), G.Value10(j, i) * hu), 1e-15);
    EXPECT_DOUBLE_EQ(g.JumpUpper(i, 2.0), 2.0 * s.middle.InverseJacobian(i));
    EXPECT_DOUBLE_EQ(g.JumpLower(j, 2.0), 2.0 * s.bottom.InverseJacobian(j));
    // μ₃/μ₂ and n₃²/n₂²
    const Cmpl mu = g.PermeabilityRatio(), eps = g.PermittivityRatio();
    EXPECT_NEAR(mu.re, 1.3 / 1.2, 1e-15);
    const std::complex<double> ratio =
        std::pow(std::complex<double>(2.0, 0.3), 2) / std::pow(std::complex<double>(1.3, 0.01), 2);
    EXPECT_NEAR(eps.re, ratio.real(), 1e-14);
    EXPECT_NEAR(eps.im, ratio.imag(), 1e-14);
    // No medium follows the last one, so both ratios fall back to 1.
    g.SelectMedium(3, false);
    EXPECT_EQ(g.PermittivityRatio().re, 1.0);
    EXPECT_EQ(g.PermeabilityRatio().re, 1.0);
}

TEST(Grating, TabulatedAndPlainWavesGiveTheSameMatrixElements) {
    Stack tab(1, 0), plain(0, 0);
    for (int m = 0; m < 4; ++m) {
        // Both gratings get the same request for tables, and just the kind of their waves differs.
        // Their geometry is equal, so the borders of a also tell which accessors of b may be
        // called.
        tab.g.SelectMedium(m, true);
        plain.g.SelectMedium(m, true);
        Grating& a = tab.g;
        Grating& b = plain.g;
        const Profile* u = a.UpperBorder();
        const Profile* l = a.LowerBorder();
        // Four is the point count of the bottom border, the smallest of the three. The range
        // includes i = j, so diagonal elements are compared as well.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                // Medium 0 has no upper border and medium 3 no lower one; the accessors are called
                // just for borders that exist, and the mixed ones need both.
                if (u != nullptr) {
                    EXPECT_LT(Rel(a.ValueUpper(i, j), b.ValueUpper(i, j)), 1e-11);
                    EXPECT_LT(Rel(a.DnSecondUpper(i, j), b.DnSecondUpper(i, j)), 1e-11);
                }
                if (l != nullptr) {
                    EXPECT_LT(Rel(a.ValueLower(i, j), b.ValueLower(i, j)), 1e-11);
                    EXPECT_LT(Rel(a.DnFirstLower(i, j), b.DnFirstLower(i, j)), 1e-11);
                }
                if (u != nullptr && l != nullptr) {
                    EXPECT_LT(Rel(a.ValueUpperLower(i, j), b.ValueUpperLower(i, j)), 1e-11);
                    EXPECT_LT(Rel(a.DnSecondUpperLower(i, j), b.DnSecondUpperLower(i, j)), 1e-11);
                    EXPECT_LT(Rel(a.ValueLowerUpper(i, j), b.ValueLowerUpper(i, j)), 1e-11);
                }
            }
    }
}

TEST(Grating, ANewIncidenceNeverReadsTheTablesOfTheOldOne) {
    // Tables built for one incidence, then a new incidence and a selection without tables:
    // the values are those of the new incidence.
    Stack tab(1, 0), fresh(0, 0);
    tab.g.SelectMedium(1, true);
    // The second grating never had tables, so its values for α₀ = −1.4 serve as the reference.
    // PrepareWaves has to come before SelectMedium, which attaches the wave of the new incidence.
    for (Grating* g : {&tab.g, &fresh.g}) {
        g->SetIncidence(kTwoPi / 0.9, -1.4);
        g->PrepareWaves();
        g->SelectMedium(1, false);
    }
    EXPECT_FALSE(tab.g.waves[1]->tablesOn);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Rel(tab.g.ValueUpperLower(i, 2), fresh.g.ValueUpperLower(i, 2)), 1e-12);
}

TEST(Grating, LightLeavesOnlyThroughALosslessExistingBottom) {
    Stack perfect(0, 0, true);
    EXPECT_TRUE(perfect.g.IsPerfectBottom());
    EXPECT_FALSE(perfect.g.HasTransmission());
    EXPECT_TRUE(perfect.g.BottomOrderRange().IsEmpty());
    Stack clear;
    // Media 2 and 3 absorb in the default stack; both need a real index before AllMediaLossless
    // can hold.
    clear.g.SetIndex(3, Cmpl(1.5, 0.0));
    clear.g.SetIndex(2, Cmpl(1.2, 0.0));
    clear.g.PrepareWaves();
    EXPECT_TRUE(clear.g.AllMediaLossless());
    EXPECT_TRUE(clear.g.HasTransmission());
    const ::OrderRange r = clear.g.BottomOrderRange();
    EXPECT_EQ(r.first, clear.g.waves[3]->propagating.first);
    EXPECT_EQ(r.last, clear.g.waves[3]->propagating.last);
    // An absorbing top medium does not count.
    clear.g.SetIndex(0, Cmpl(1.0, 0.2));
    EXPECT_TRUE(clear.g.AllMediaLossless());
}

TEST(Grating, CriticalAnglesParameterCountsDecadesToTheAnomalies) {
    Grating g(1, false, 0, 0);
    TableProfile flat({0.0, 0.5}, {0.0, 0.0});
    g.SetBorder(0, &flat, 0.0, 0.0);
    // Medium 0 exactly at an anomaly (k = 2π, α₀ = 0): 100 decades, counted as 7.
    g.SetIndex(0, Cmpl(1.0, 0.0));
    g.SetIndex(1, Cmpl(1.37, 0.0));
    // Order n has the horizontal wavenumber α₀ + 2πn. With α₀ = 0 and k = 2π the orders ±1 run
    // exactly along the border in medium 0, hence the distance 0.
    g.SetIncidence(kTwoPi, 0.0);
    g.PrepareWaves();
    ASSERT_EQ(g.waves[0]->anomalyDistance, 0.0);
    const double d1 = g.waves[1]->anomalyDistance;
    ASSERT_GT(d1, 0.01); // two decades or fewer: not counted
    EXPECT_DOUBLE_EQ(g.CriticalAnglesParameter(), 7.0);
    // Medium 1 with its orders ±2 nearly grazing counts its decades.
    g.SetIndex(1, Cmpl(2.0 + 1e-7, 0.0));
    g.PrepareWaves();
    const double e = -std::log10(g.waves[1]->anomalyDistance);
    ASSERT_GT(e, 2.0);
    ASSERT_LT(e, 7.0);
    // The media add up: medium 0 gives its capped 7, and medium 1 now lies between the threshold
    // of 2 and the cap, so its e enters unchanged.
    EXPECT_NEAR(g.CriticalAnglesParameter(), 7.0 + e, 1e-12);
}

TEST(Grating, TopPhase) {
    Stack s;
    // (depth of border 0 + y of its highest point)·b + a·x of that point.
    EXPECT_DOUBLE_EQ(s.g.TopPhase(2.0, 3.0), (0.0 + s.top.topY) * 3.0 + 2.0 * s.top.topX);
}

TEST(Grating, ProjectionOnAnOrderIsTheDiscreteFourierCoefficient) {
    // A flat border at depth 0 with N equally spaced points: sampled order waves are
    // orthogonal, Σ_i e^{i2πm·x_i}·conj e^{i2πn·x_i} = N·δ_mn for |m − n| < N.
    const int N = 8;
    TableProfile flat({0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875}, {0, 0, 0, 0, 0, 0, 0, 0});
    Grating g(1, false, 0, 0);
    g.SetBorder(0, &flat, 0.0, 0.0);
    g.SetIndex(1, Cmpl(1.5, 0.0));
    // The columns below carry the phase 2πm·x without α₀. The projection still yields N for α₀ =
    // 0.3, so the α₀ phase must not enter it.
    g.SetIncidence(kTwoPi, 0.3);
    g.PrepareWaves();
    g.SelectMedium(1, false);
    TinyMatrix M(N, 3);
    const int orders[3] = {-1, 0, 2};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < N; ++i)
            M.At(i, c).SetPhase(kTwoPi * orders[c] * flat.X(i));
    // The orders differ by at most 4, for example −1 against 3, which stays below N = 8; a
    // difference of 8 would alias to a false N. At height 0 neither direction nor wave form
    // changes the sum.
    for (int c = 0; c < 3; ++c)
        for (int n = -2; n <= 3; ++n)
            for (bool waveForm : {false, true})
                for (bool dir : {false, true}) {
                    // The first true picks the upper border: medium 1 is the last medium here, and
                    // border 0 lies above it.
                    const Cmpl s = g.OrderProjection(M, c, true, n, dir, false, false, waveForm);
                    EXPECT_NEAR(s.re, n == orders[c] ? N : 0.0, 1e-12);
                    EXPECT_NEAR(s.im, 0.0, 1e-12);
                }
}

TEST(Grating, ProjectionFormsAgreeForPropagatingOrders) {
    Stack s;
    Grating& g = s.g;
    g.SetIndex(1, Cmpl(1.5, 0.0));
    g.PrepareWaves();
    g.SelectMedium(1, false);
    const Profile* p = g.LowerBorder();
    TinyMatrix M(p->pointCount, 1);
    for (int i = 0; i < p->pointCount; ++i)
        M.At(i, 0) = Cmpl(std::cos(0.7 * i), std::sin(1.3 * i) + 0.2);
    const ScalarPlaneWave* w = g.CurrentWave();
    // Restricted to propagating orders because β_n is real there. For an imaginary β_n,
    // conjugating e^{iβy} leaves it as it is while flipping the sign inverts it, and the two forms
    // would part.
    for (int n = w->propagating.first; n <= w->propagating.last; ++n)
        for (bool dir : {false, true})
            for (bool jac : {false, true}) {
                // For real β_n the conjugated wave and the sign-flipped order wave coincide.
                const Cmpl a = g.OrderProjection(M, 0, false, n, dir, jac, false, false);
                const Cmpl b = g.OrderProjection(M, 0, false, n, dir, jac, false, true);
                // The 1 in the bound keeps the tolerance usable when a projection is itself close
                // to zero.
                EXPECT_LT((a - b).Abs(), 1e-12 * (1 + a.Abs()));
                const Cmpl da = g.OrderProjectionDn(M, 0, false, n, dir, jac, false, false);
                const Cmpl db = g.OrderProjectionDn(M, 0, false, n, dir, jac, false, true);
                EXPECT_LT((da - db).Abs(), 1e-12 * (1 + da.Abs()));
                // The depth 0.4 of the lower border: a factor e^{±iβ_n·0.4}.
                const Cmpl shifted = g.OrderProjection(M, 0, false, n, dir, jac, true, false);
                // The direction flag sets the sign of the phase, plus for true. The real part of
                // β_n is enough, since the loop stays within propagating orders.
                const double phase = (dir ? 1 : -1) * w->Beta(n).re * 0.4;
                const Cmpl expected = a * Cmpl(std::cos(phase), std::sin(phase));
                EXPECT_LT((shifted - expected).Abs(), 1e-12 * (1 + a.Abs()));
            }
}

TEST(Grating, JacobianScalings) {
    Stack s;
    s.g.SelectMedium(1, false);
    const Profile* p = s.g.UpperBorder();
    const int n = p->pointCount;
    TinyMatrix M(n, n);
    for (auto& z : M.data)
        z = Cmpl(1.0, 1.0);
    // The flag true means the upper border, the one p points to. Starting from 1 + i, column c
    // becomes J(c)·(1 + i) in every row.
    s.g.ScaleColumnsByJacobian(M, true);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_DOUBLE_EQ(M.At(r, c).re, p->Jacobian(c));
    // Works on the matrix already scaled by columns, so element (r, c) becomes J(c)/J(r), which is
    // 1 on the diagonal. The imaginary part is read this time, so both parts are covered between
    // the two checks.
    s.g.ScaleRowsByInverseJacobian(M, true);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            EXPECT_NEAR(M.At(r, c).im, p->Jacobian(c) * p->InverseJacobian(r), 1e-15);
}

} // namespace
