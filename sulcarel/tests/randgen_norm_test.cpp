// The generators of the rough profiles against the published check value of the minimal
// standard generator and the moments of the normal distribution.
#include "sulcarel/randgen_norm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RandgenNorm, MinimalStandardReachesThePublishedCheckValue) {
    // Park and Miller (1988): from the seed 1 the 10 000th state is 1043618065.
    RandgenNorm g(1, 1);
    double u = 0.0;
    for (int i = 0; i < 10000; ++i)
        u = g.Uniform();
    EXPECT_EQ(g.state, 1043618065);
    EXPECT_DOUBLE_EQ(u, 1043618065 / 2147483647.0);
}

TEST(RandgenNorm, UniformStaysInsideTheOpenInterval) {
    // The largest admissible seed, and seeds the recurrence would keep at 0 or negative if
    // they were taken as they are.
    for (int seed : {2147483646, 1, -1, 2147483647, -2147483647 - 1}) {
        RandgenNorm g(seed, 1);
        double lo = 1.0, hi = 0.0;
        for (int i = 0; i < 1000000; ++i) {
            const double u = g.Uniform();
            lo = std::min(lo, u);
            hi = std::max(hi, u);
        }
        EXPECT_GT(lo, 0.0) << "seed " << seed;
        EXPECT_LT(hi, 1.0) << "seed " << seed;
        // A stream that has not collapsed spans the interval.
        EXPECT_LT(lo, 1e-4) << "seed " << seed;
        EXPECT_GT(hi, 1.0 - 1e-4) << "seed " << seed;
    }
}

TEST(RandgenNorm, NormalHasTheMomentsOfTheStandardNormal) {
    // Over n draws the standard errors are 1/√n for the mean, √(2/n) for the variance and
    // √(24/n) for the kurtosis; four of them leave a seeded run no chance to fail by luck.
    const int n = 1000000;
    RandgenNorm g(20240611, 1);
    double s1 = 0.0, s2 = 0.0, s4 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = g.Normal(0.0, 1.0);
        s1 += v;
        s2 += v * v;
        s4 += v * v * v * v;
    }
    const double mean = s1 / n, variance = s2 / n, kurtosis = (s4 / n) / (variance * variance);
    EXPECT_NEAR(mean, 0.0, 4.0 / std::sqrt(n));
    EXPECT_NEAR(variance, 1.0, 4.0 * std::sqrt(2.0 / n));
    EXPECT_NEAR(kurtosis, 3.0, 4.0 * std::sqrt(24.0 / n));
}

TEST(RandgenNorm, NormalScalesTheStandardDeviatesOfBothHalvesOfAPair) {
    RandgenNorm a(99, 1), b(99, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(a.Normal(5.0, 2.0), 5.0 + 2.0 * b.Normal(0.0, 1.0)) << "draw " << i;
}

TEST(RandgenNorm, SignsComeFromTheirOwnSeededStream) {
    RandgenNorm a(5, 42), b(5, 42), c(5, 43);
    int plus = 0, differ = 0;
    for (int i = 0; i < 10000; ++i) {
        const int s = a.RandomSign();
        ASSERT_TRUE(s == 1 || s == -1);
        EXPECT_EQ(s, b.RandomSign());
        differ += s != c.RandomSign();
        plus += s == 1;
    }
    // Fair within four standard errors (50 of 10 000), and another seed another stream.
    EXPECT_NEAR(plus, 5000, 200);
    EXPECT_GT(differ, 4000);
    // Drawing signs leaves the uniform stream where it was.
    EXPECT_EQ(a.Uniform(), RandgenNorm(5, 1).Uniform());
}

} // namespace
