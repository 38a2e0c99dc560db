#include "common/constants.h"
#include "kernel/plane_wave.h"
#include "kernel/profile_sintra.h"
#include "table_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

namespace {

std::complex<double> Std(const Cmpl& z) {
    return {z.re, z.im};
}

// ---- propagating range and anomaly distance against a search over the orders ----

struct BruteForce {
    int first = 0, last = -1; // propagating orders
    double distance = 0.0;
};

// The orders with |α_n| < |Re k| and the smallest |β_n| near the light lines, found by
// looking at every order in a wide window.
BruteForce Search(std::complex<double> k, double alpha0) {
    BruteForce r;
    const double kr = std::fabs(k.real());
    const auto beta = [&](int n) {
        const double a = alpha0 + kTwoPi * n;
        return std::abs(std::sqrt(k * k - a * a));
    };
    bool any = false;
    int hi = -100000, lo = 100000; // last order below +kr, first order above −kr
    for (int n = -400; n <= 400; ++n) {
        const double a = alpha0 + kTwoPi * n;
        if (std::fabs(a) < kr) {
            if (!any)
                r.first = n;
            r.last = n;
            any = true;
        }
        if (a < kr)
            hi = std::max(hi, n);
        if (a > -kr)
            lo = std::min(lo, n);
    }
    if (!any) {
        r.first = 0;
        r.last = -1;
    }
    // The two orders on either side of each light line.
    r.distance = std::min(std::min(beta(hi), beta(hi + 1)), std::min(beta(lo - 1), beta(lo)));
    return r;
}

TEST(ScalarPlaneWave, PropagatingRangeAndAnomalyDistanceMatchASearchOverOrders) {
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> kDist(0.05, 40.0), aDist(-14.0, 14.0),
        lossDist(0.01, 3.0);
    for (int c = 0; c < 400; ++c) {
        const bool absorbing = c % 2 == 1;
        const double sign = (c / 2) % 2 == 0 ? 1.0 : -1.0; // optical-constant sign
        const std::complex<double> k(sign * kDist(gen), absorbing ? lossDist(gen) : 0.0);
        const double alpha0 = aDist(gen);
        ScalarPlaneWave w;
        w.Setup(Cmpl(k.real(), k.imag()), alpha0);
        const BruteForce ref = Search(k, alpha0);
        SCOPED_TRACE(testing::Message() << "k = " << k << ", alpha0 = " << alpha0);
        EXPECT_EQ(w.absorbing, absorbing);
        if (absorbing) {
            EXPECT_TRUE(w.propagating.IsEmpty());
        } else {
            EXPECT_EQ(w.propagating.IsEmpty(), ref.last < ref.first);
            if (ref.last >= ref.first) {
                EXPECT_EQ(w.propagating.first, ref.first);
                EXPECT_EQ(w.propagating.last, ref.last);
            }
        }
        EXPECT_NEAR(w.anomalyDistance, ref.distance, 1e-9 * (1.0 + ref.distance));
        // β_n: |β_n|² = |k² − α_n²|, real for the propagating orders, never a NaN.
        for (int n = w.propagating.first - 3; n <= w.propagating.last + 3; ++n) {
            const Cmpl b = w.Beta(n);
            const double a = w.Alpha(n);
            ASSERT_TRUE(std::isfinite(b.re) && std::isfinite(b.im)) << n;
            EXPECT_NEAR(b.Norm(), std::abs(k * k - a * a), 1e-10 * (1.0 + std::norm(k)));
            EXPECT_GE(b.im, 0.0);
            if (!absorbing) {
                EXPECT_EQ(b.im == 0.0, w.propagating.Contains(n)) << n;
            }
        }
    }
}

TEST(ScalarPlaneWave, OneAndAHalfWavesPerPeriod) {
    ScalarPlaneWave w;
    const double k = kTwoPi * 1.5;
    w.Setup(Cmpl(k, 0.0), 0.0);
    EXPECT_EQ(w.propagating.first, -1);
    EXPECT_EQ(w.propagating.last, 1);
    EXPECT_DOUBLE_EQ(w.Beta(0).re, k);
    EXPECT_EQ(w.Beta(0).im, 0.0);
    EXPECT_EQ(w.Beta(2).re, 0.0);
    EXPECT_NEAR(w.Beta(2).im, std::sqrt(16 * kPi * kPi - k * k), 1e-13);
    // k = 3π: the orders ±1 (|β| = π√5) lie nearer the light lines than ±2 (|β| = π√7).
    EXPECT_NEAR(w.anomalyDistance, w.Beta(1).Abs(), 1e-12);
    EXPECT_EQ(w.OrderRange().first, -1);
    EXPECT_EQ(w.OrderRange().last, 1);
}

TEST(ScalarPlaneWave, GrazingOrderAtAnExactRayleighAnomaly) {
    // k = 2π, α₀ = 0: the orders ±1 graze (|α_±1| = k).
    ScalarPlaneWave w;
    w.Setup(Cmpl(kTwoPi, 0.0), 0.0);
    EXPECT_EQ(w.propagating.first, 0);
    EXPECT_EQ(w.propagating.last, 0);
    EXPECT_EQ(w.anomalyDistance, 0.0);
    EXPECT_EQ(w.Beta(1).Norm(), 0.0);
    const ::OrderRange r = w.OrderRange();
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.last, 1);
    EXPECT_EQ(r.valid, 1);
    // The optimised waves regularise the vanishing β.
    SPW_Optimized s;
    s.Setup(Cmpl(kTwoPi, 0.0), 0.0);
    EXPECT_EQ(s.Beta(1).re, 0.0);
    EXPECT_DOUBLE_EQ(s.Beta(1).im, std::sqrt(1e-15));
    EXPECT_DOUBLE_EQ(s.Beta(0).re, kTwoPi);
}

TEST(ScalarPlaneWave, NegativeOpticalConstantSignKeepsItsOrders) {
    ScalarPlaneWave plus, minus;
    const double k = kTwoPi * 1.3;
    plus.Setup(Cmpl(k, 0.0), 1.1);
    minus.Setup(Cmpl(-k, 0.0), 1.1);
    EXPECT_EQ(minus.propagating.first, plus.propagating.first);
    EXPECT_EQ(minus.propagating.last, plus.propagating.last);
    EXPECT_FALSE(minus.propagating.IsEmpty());
    EXPECT_DOUBLE_EQ(minus.anomalyDistance, plus.anomalyDistance);
    for (int n = -3; n <= 3; ++n) {
        EXPECT_EQ(minus.Beta(n).re, plus.Beta(n).re);
        EXPECT_EQ(minus.Beta(n).im, plus.Beta(n).im);
        // The angle refracts to the other side.
        if (plus.propagating.Contains(n)) {
            EXPECT_DOUBLE_EQ(minus.Angle(n, false), -plus.Angle(n, false));
        }
    }
}

TEST(ScalarPlaneWave, Angles) {
    ScalarPlaneWave w;
    const double k = kTwoPi * 1.5;
    w.Setup(Cmpl(k, 0.0), 0.4);
    // sin θ_n = α_n / k
    EXPECT_NEAR(w.Angle(0, false), std::asin(0.4 / k) * kDegreesPerRadian, 1e-12);
    EXPECT_NEAR(w.Angle(1, true), -std::asin((0.4 + kTwoPi) / k) * kDegreesPerRadian, 1e-12);
    EXPECT_EQ(w.Angle(2, false), kNoValue);
    ScalarPlaneWave lossy;
    lossy.Setup(Cmpl(k, 0.1), 0.4);
    EXPECT_EQ(lossy.Angle(0, false), kNoValue);
    EXPECT_EQ(NearestOrder(3.2 * kPi), 2);
    EXPECT_EQ(NearestOrder(-2.9 * kPi), -1);
}

TEST(ScalarPlaneWave, GreenTermsAndWavesAtSpecialOffsets) {
    ScalarPlaneWave w;
    w.Setup(Cmpl(7.0, 0.3), 0.9);
    const int n = 2;
    const Cmpl b = w.Beta(n);
    // Within the dead zone only the tangential part remains: e^{i2πn·dx}·nx·α_n/β_n.
    const Cmpl dead = w.GreenTermDnAt(n, 0.3, 5e-13, 0.6, 0.8);
    const std::complex<double> expected =
        std::exp(std::complex<double>(0.0, kTwoPi * n * 0.3)) * 0.6 * w.Alpha(n) / Std(b);
    EXPECT_NEAR(std::abs(Std(dead) - expected), 0.0, 1e-14);
    // Below the point the normal's vertical part changes sign.
    const Cmpl below = w.GreenTermDnAt(n, 0.3, -0.5, 0.6, 0.8);
    const Cmpl above = w.GreenTermDnAt(n, 0.3, 0.5, 0.6, -0.8);
    EXPECT_EQ(below.re, above.re);
    EXPECT_EQ(below.im, above.im);
    // GreenTermAt against e^{i(2πn·dx + β|dy|)}/β written out.
    const std::complex<double> g =
        std::exp(std::complex<double>(0.0, 1.0) * (kTwoPi * n * 0.3 + Std(b) * 0.5)) / Std(b);
    EXPECT_NEAR(std::abs(Std(w.GreenTermAt(n, 0.3, -0.5)) - g), 0.0, 1e-14);
    // Up- and down-going waves agree on the line y = 0.
    TableProfile p({0.0, 0.3}, {0.0, 0.0});
    EXPECT_EQ(w.Wave(n, &p, 1, true).re, w.Wave(n, &p, 1, false).re);
    EXPECT_EQ(w.Wave(n, &p, 1, true).im, w.Wave(n, &p, 1, false).im);
}

TEST(SPW_Optimized, SplitExponentKeepsTheMantissaInRange) {
    for (double im : {0.0, 10.0, 46.0, -46.0, 1234.5, -9876.0, 0.5 * std::log(1e20)}) {
        int32_t e;
        Cmpl m;
        const Cmpl z(0.7, im);
        SPW_Optimized::SplitExponent(&e, &m, z);
        // e = round(−Im z / ln 1e20), halves away from zero.
        EXPECT_EQ(e, static_cast<int32_t>(std::round(-im / std::log(1e20)))) << im;
        EXPECT_LE(m.Abs(), 1e10 * (1 + 1e-12)) << im;
        EXPECT_GE(m.Abs(), 1e-10 * (1 - 1e-12)) << im;
        // M·10^{20e} = e^{iz}: compared through logarithms, which stay finite.
        EXPECT_NEAR(std::log(m.Abs()) + e * std::log(1e20), -im, 1e-12 * (1 + std::fabs(im)));
        EXPECT_NEAR(std::atan2(m.im, m.re), 0.7, 1e-12);
    }
    int32_t e;
    Cmpl m;
    SPW_Optimized::SplitExponent(&e, &m, Cmpl(0.0, -0.5 * std::log(1e20)));
    EXPECT_EQ(e, 1); // exactly half a power rounds away from zero
}

// ---- the tables against the plain formulas on a deep groove and a thick layer ----

struct DeepMedium {
    std::unique_ptr<Profile_sintra> upper = std::make_unique<Profile_sintra>();
    std::unique_ptr<TableProfile> lower;
    DeepMedium() {
        // A sinusoidal groove 5 periods deep above a thick layer (3 periods) whose lower
        // border is a shallow polygon of its own.
        EXPECT_TRUE(upper->SetSinusoidal(5.0));
        upper->pointCount = 24;
        upper->mode = 1;
        upper->Discretize();
        lower = std::make_unique<TableProfile>(
            std::initializer_list<double>{0.0, 0.15, 0.4, 0.55, 0.8},
            std::initializer_list<double>{0.0, 0.12, 0.3, 0.1, -0.05});
        lower->Normals({-0.3, -0.5, 0.1, 0.4, 0.2}, {1, 1, 1, 1, 1});
    }
};

// Relative agreement of a tabulated value with the plain one. Rounding of the exponent β·y
// grows with |β_n|·depth: 16 ulps of that product (the errors seen are below 2 ulps).
double Tolerance(const Cmpl& beta, double depth) {
    return 16.0 * std::numeric_limits<double>::epsilon() * (1.0 + beta.Abs() * depth);
}

TEST(SPW_Optimized, TablesEqualThePlainWavesOnADeepGrooveAndAThickLayer) {
    DeepMedium d;
    const double thickness = 3.0, hShift = 0.27;
    const Cmpl media[] = {Cmpl(kTwoPi * 1.37, 0.0), Cmpl(7.5, 1.9)};
    const int N = 60;
    const Profile* b[2] = {d.upper.get(), d.lower.get()};
    const double depth = 5.0 + thickness + 0.35; // largest vertical offset
    for (const Cmpl& k : media) {
        ScalarPlaneWave plain;
        SPW_Optimized spw;
        for (ScalarPlaneWave* w :
             {static_cast<ScalarPlaneWave*>(&plain), static_cast<ScalarPlaneWave*>(&spw)}) {
            w->Setup(k, 1.3);
            w->verticalShift = thickness;
            w->horizontalShift = hShift;
        }
        ASSERT_TRUE(spw.Prepare(N, b[0], b[1]));
        double worst = 0.0;
        int zeros = 0;
        for (int n = -N; n <= N; ++n) {
            const Cmpl beta = plain.Beta(n);
            ASSERT_GT(beta.Norm(), 1e-6) << "no order may sit on an anomaly here";
            const double tol = Tolerance(beta, depth);
            for (int A = 0; A < 2; ++A)
                for (int B = 0; B < 2; ++B)
                    for (int i = 0; i < b[A]->pointCount; ++i)
                        for (int j = 0; j < b[B]->pointCount; ++j) {
                            // Offsets from the upper to the lower border gain the layer;
                            // the plain object needs the direction, the tables know it.
                            const bool rev = A == 1 && B == 0;
                            const Cmpl ref = rev ? plain.GreenTermReverse(n, b[A], i, b[B], j)
                                                 : plain.GreenTerm(n, b[A], i, b[B], j);
                            const Cmpl t = spw.GreenTerm(n, b[A], i, b[B], j);
                            const Cmpl tr = spw.GreenTermReverse(n, b[A], i, b[B], j);
                            ASSERT_EQ(t.re, tr.re);
                            ASSERT_EQ(t.im, tr.im);
                            const Cmpl refDn =
                                rev ? plain.GreenTermDnReverse(n, b[A], i, b[B], j, 0.6, 0.8)
                                    : plain.GreenTermDn(n, b[A], i, b[B], j, 0.6, 0.8);
                            const Cmpl tDn = spw.GreenTermDn(n, b[A], i, b[B], j, 0.6, 0.8);
                            if (t.re == 0.0 && t.im == 0.0) {
                                // Beyond the split numbers: the true term is below 1e-20.
                                EXPECT_LT((ref * beta).Abs(), 1e-19);
                                EXPECT_EQ(tDn.Abs(), 0.0);
                                ++zeros;
                                continue;
                            }
                            const double e = (t - ref).Abs() / ref.Abs();
                            const double eDn = (tDn - refDn).Abs() / refDn.Abs();
                            worst = std::max(worst, e / tol);
                            ASSERT_LE(e, tol) << "n " << n << " A " << A << " i " << i << " B " << B
                                              << " j " << j;
                            ASSERT_LE(eDn, tol) << "n " << n;
                        }
            // The plane waves: the lower border's tabulated abscissas include its shift.
            for (int A = 0; A < 2; ++A)
                for (int i = 0; i < b[A]->pointCount; ++i)
                    for (bool up : {true, false}) {
                        const double x = b[A]->X(i) + (A == 1 ? hShift : 0.0);
                        const Cmpl ref = plain.WaveAt(n, x, b[A]->Y(i), up);
                        if (!(ref.Abs() > 1e-280 && ref.Abs() < 1e280))
                            continue;
                        const Cmpl t = spw.Wave(n, b[A], i, up);
                        ASSERT_LE((t - ref).Abs() / ref.Abs(), tol) << n << " " << up;
                        if (A == 0) {
                            const Cmpl dref = plain.WaveNormalDerivative(n, b[A], i, up);
                            const Cmpl dt = spw.WaveNormalDerivative(n, b[A], i, up);
                            ASSERT_LE((dt - dref).Abs() / dref.Abs(), tol) << n;
                        }
                    }
        }
        EXPECT_GT(zeros, 0) << "the deep groove puts terms beyond the split numbers";
        RecordProperty(k.im == 0.0 ? "worst_lossless" : "worst_absorbing",
                       testing::PrintToString(worst));
    }
}

TEST(SPW_Optimized, UntabulatedRequestsGetThePlainFormulas) {
    DeepMedium d;
    ScalarPlaneWave plain;
    SPW_Optimized spw;
    for (ScalarPlaneWave* w :
         {static_cast<ScalarPlaneWave*>(&plain), static_cast<ScalarPlaneWave*>(&spw)}) {
        w->Setup(Cmpl(9.0, 0.0), -0.7);
        w->verticalShift = 1.0;
        w->horizontalShift = 0.1;
    }
    // Before any preparation the caller's direction holds, also for reverse pairs.
    for (int n : {-3, 0, 4}) {
        const Cmpl r = plain.GreenTermReverse(n, d.lower.get(), 1, d.upper.get(), 3);
        const Cmpl s = spw.GreenTermReverse(n, d.lower.get(), 1, d.upper.get(), 3);
        EXPECT_EQ(r.re, s.re);
        EXPECT_EQ(r.im, s.im);
    }
    ASSERT_TRUE(spw.Prepare(5, d.upper.get(), d.lower.get()));
    TableProfile other({0.0, 0.5}, {0.2, 0.1});
    // Outside the table range: exactly the plain result.
    for (int n : {-9, 6, 11}) {
        const Cmpl r = plain.GreenTerm(n, d.upper.get(), 2, d.lower.get(), 4);
        const Cmpl s = spw.GreenTerm(n, d.upper.get(), 2, d.lower.get(), 4);
        EXPECT_EQ(r.re, s.re);
        EXPECT_EQ(r.im, s.im);
    }
    // On a profile that is not a table border: the plain formula, with β_n = 1/(1/β_n) from
    // the table (equal to the last bits).
    for (int n : {-2, 0, 3}) {
        const Cmpl r = plain.GreenTerm(n, &other, 0, &other, 1);
        const Cmpl s = spw.GreenTerm(n, &other, 0, &other, 1);
        EXPECT_LT((r - s).Abs(), 1e-15 * r.Abs());
        const Cmpl w0 = plain.Wave(n, &other, 1, true), w1 = spw.Wave(n, &other, 1, true);
        EXPECT_LT((w0 - w1).Abs(), 1e-15 * w0.Abs());
    }
}

TEST(SPW_Optimized, ReleaseNeedsNoBorderProfiles) {
    // The borders of a layer may be deleted before its plane waves release their tables.
    auto upper = std::make_unique<TableProfile>(std::initializer_list<double>{0.0, 0.3, 0.6},
                                                std::initializer_list<double>{0.0, 0.2, 0.1});
    auto lower = std::make_unique<TableProfile>(std::initializer_list<double>{0.1, 0.5},
                                                std::initializer_list<double>{0.0, 0.0});
    auto spw = std::make_unique<SPW_Optimized>();
    spw->Setup(Cmpl(8.0, 0.2), 0.5);
    spw->verticalShift = 0.7;
    ASSERT_TRUE(spw->Prepare(20, upper.get(), lower.get()));
    EXPECT_EQ(spw->tableRows[0], 3);
    EXPECT_EQ(spw->tableRows[1], 2);
    upper.reset();
    lower.reset();
    spw->Release();
    EXPECT_FALSE(spw->tablesOn);
    EXPECT_TRUE(spw->inverseBeta.empty());
    spw.reset(); // the destructor releases again
}

} // namespace
