// The Green-function matrices as matrix products (GreenFunction::FillScaledMatrices) against
// the series summed element by element (the slots), over the cases the product form has to
// handle apart: lamellar walls and flats (pairs in the dead zone of dy, normals with n_x = 0),
// a deep groove and a thick layer whose evanescent orders overflow a single factor, an
// absorbing metal, the tail estimate off, the smallest order limit, and the cross matrices of
// both directions. The product sums every order to ±L where the series stops at its first
// negligible term (1e-12), so the two agree to that size, not to rounding.
#include "common/constants.h"
#include "kernel/gf_with_cache.h"
#include "kernel/grating.h"
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SMatrixCase {
    const char* name;
    int shape;          // 0 lamellar, 1 sinusoid, 2 trapezoid with sloped walls
    double depth;       // groove depth in periods
    double thickness;   // layer thickness between the two borders, periods
    Cmpl index;         // the medium between the borders
    double orderFactor; // Rayleigh orders per point
    int points;
    bool tails;
    int greenKind;  // 0 GreenFunction, 1 GF_withCache
    int lowerExtra; // points of the lower border beyond `points`
};

std::unique_ptr<Profile> MakeBorder(int shape, double depth, int points, double shift) {
    std::unique_ptr<Profile> p;
    if (shape == 1) {
        auto s = std::make_unique<Profile_sintra>();
        s->SetSinusoidal(depth);
        p = std::move(s);
    } else {
        auto t = std::make_unique<Profile_tra>();
        if (shape == 0)
            t->SetLamellar(0.5, depth);
        else
            t->Set(60.0, 70.0, 0.3, -1.0, depth);
        t->mode = 1;
        p = std::move(t);
    }
    p->pointCount = points;
    p->Discretize();
    p->SetHorizontalShift(shift);
    return p;
}

class GreenMatrices : public ::testing::TestWithParam<SMatrixCase> {};

TEST_P(GreenMatrices, EqualTheSeriesOfEveryElement) {
    const SMatrixCase& c = GetParam();
    auto upper = MakeBorder(c.shape, c.depth, c.points, 0.0);
    auto lower = MakeBorder(c.shape == 1 ? 0 : 1, 0.6 * c.depth, c.points + c.lowerExtra, 0.0);
    Grating g(2, false, 1, c.greenKind);
    g.SetBorder(0, upper.get(), 0.0, 0.0);
    g.SetBorder(1, lower.get(), 0.31, c.depth + c.thickness);
    g.SetIndex(0, Cmpl(1.0, 0.0));
    g.SetIndex(1, c.index);
    g.SetIndex(2, Cmpl(1.5, 0.0));
    g.SetIncidence(kTwoPi / 0.73, 2.2);
    g.SetOrderFactor(c.orderFactor);
    g.SetSeriesAcceleration(c.tails);
    g.PrepareWaves();
    g.SelectMedium(1, true);
    GreenFunction& G = *g.green;
    const int n[2] = {upper->pointCount, lower->pointCount};
    // Every matrix the solvers assemble: each border with each derivative kind, and the cross
    // matrices of both directions.
    const int pairs[4][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
    for (const auto& pr : pairs) {
        const int a = pr[0], b = pr[1];
        for (int kind = 1; kind <= 2; ++kind) {
            std::vector<Cmpl> v(static_cast<size_t>(n[a]) * n[b]);
            std::vector<Cmpl> d(v.size());
            G.FillScaledMatrices(a, b, v.data(), n[b], kind, d.data(), n[b]);
            // The series' cut-off is absolute, a term of 1e-12 before the factors 1/2 and h: the
            // tolerance is that of some hundred such terms, or relative to the matrix where its
            // elements are large.
            double vMax = 0.0, dMax = 0.0;
            std::vector<Cmpl> sv(v.size()), sd(v.size());
            const double step = G.Border(b)->step;
            for (int i = 0; i < n[a]; ++i)
                for (int j = 0; j < n[b]; ++j) {
                    const size_t e = static_cast<size_t>(i) * n[b] + j;
                    sv[e] = G.Slot(0, a, i, b, j) * step;
                    sd[e] = G.Slot(kind, a, i, b, j) * step;
                    vMax = std::max(vMax, sv[e].Abs());
                    dMax = std::max(dMax, sd[e].Abs());
                }
            double vErr = 0.0, dErr = 0.0;
            for (size_t e = 0; e < v.size(); ++e) {
                ASSERT_TRUE(std::isfinite(v[e].re) && std::isfinite(v[e].im))
                    << c.name << " values " << a << b << " at " << e / n[b] << ", " << e % n[b];
                ASSERT_TRUE(std::isfinite(d[e].re) && std::isfinite(d[e].im))
                    << c.name << " derivatives " << a << b << " kind " << kind << " at " << e / n[b]
                    << ", " << e % n[b];
                vErr = std::max(vErr, (v[e] - sv[e]).Abs());
                dErr = std::max(dErr, (d[e] - sd[e]).Abs());
            }
            EXPECT_LT(vErr, 1e-10 * std::max(vMax, step)) << c.name << " values " << a << b;
            EXPECT_LT(dErr, 1e-10 * std::max(dMax, step))
                << c.name << " derivatives " << a << b << " kind " << kind;
        }
    }
}

// An absorbing metal between the borders: n = 1.2 + 7.26i, aluminium at 633 nm.
const SMatrixCase kCases[] = {
    {"lamellar_dielectric", 0, 0.3, 0.2, Cmpl(1.45, 0.0), 0.5, 48, true, 0, 3},
    // The cache with equal order limits on both borders: products. With unequal ones a value
    // of one border may be served to the other from the shared maps: element by element.
    {"cached_equal_limits", 0, 0.3, 0.2, Cmpl(1.45, 0.0), 0.5, 48, true, 1, 0},
    {"cached_unequal_limits", 0, 0.3, 0.2, Cmpl(1.45, 0.0), 0.5, 48, true, 1, 3},
    {"sinusoid_absorbing", 1, 0.25, 0.1, Cmpl(1.3, 0.4), 1.0, 40, true, 0, 3},
    {"trapezoid_metal", 2, 0.2, 0.05, Cmpl(1.2, 7.26), 0.5, 56, true, 0, 3},
    {"deep_groove_many_orders", 0, 1.5, 0.3, Cmpl(1.45, 0.0), 4.0, 40, true, 0, 3},
    {"thick_layer", 1, 0.2, 6.0, Cmpl(2.0, 0.0), 2.0, 36, true, 0, 3},
    {"no_tail_estimate", 2, 0.3, 0.2, Cmpl(1.45, 0.0), 1.0, 40, false, 0, 3},
    {"smallest_order_limit", 1, 0.2, 0.1, Cmpl(1.45, 0.0), 0.01, 30, true, 0, 3},
};

// The block columns of a matrix are shared by threads; each is formed as on one thread, so the
// matrices are the same to the bit whatever the thread count.
TEST(GreenMatricesThreads, SameMatricesOnAnyNumberOfThreads) {
    auto upper = MakeBorder(0, 0.4, 150, 0.0);
    auto lower = MakeBorder(1, 0.2, 150, 0.0);
    Grating g(2, false, 1, 0);
    g.SetBorder(0, upper.get(), 0.0, 0.0);
    g.SetBorder(1, lower.get(), 0.2, 0.7);
    g.SetIndex(1, Cmpl(1.2, 7.26));
    g.SetIncidence(kTwoPi / 0.73, 2.2);
    g.SetOrderFactor(0.5);
    g.PrepareWaves();
    g.SelectMedium(1, true);
    const size_t count = 150 * 150;
    std::vector<Cmpl> v1(count), d1(count), v4(count), d4(count);
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
        g.SetThreads(1);
        g.GreenMatrices(a, b, v1.data(), 150, 2, d1.data(), 150);
        g.SetThreads(4);
        g.GreenMatrices(a, b, v4.data(), 150, 2, d4.data(), 150);
        for (size_t e = 0; e < count; ++e) {
            ASSERT_EQ(v1[e].re, v4[e].re) << a << b << " " << e;
            ASSERT_EQ(v1[e].im, v4[e].im) << a << b << " " << e;
            ASSERT_EQ(d1[e].re, d4[e].re) << a << b << " " << e;
            ASSERT_EQ(d1[e].im, d4[e].im) << a << b << " " << e;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GreenMatrices, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SMatrixCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
