// Spectral synthesis of Gaussian-correlated heights: the profile is real, and over many seeded
// realisations its variance and autocorrelation are those of σ² exp(−x²/ξ²).
#include "sulcarel/correlated_heights.h"
#include "sulcarel/randgen_norm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

TEST(MakeCorrelatedHeights, TheProfileIsReal) {
    RandgenNorm g(31337, 1);
    for (int n : {2, 4, 10, 64, 256, 300}) {
        const std::vector<double> e = DrawNormalDeviates(g, n);
        const std::vector<std::complex<double>> z =
            SynthesizeCorrelatedProfile(e.data(), n, 0.01, 0.05);
        double re = 0.0, im = 0.0;
        for (const auto& v : z) {
            re = std::max(re, std::fabs(v.real()));
            im = std::max(im, std::fabs(v.imag()));
        }
        EXPECT_GT(re, 0.0) << "n = " << n;
        EXPECT_LT(im, 1e-12 * re) << "n = " << n;
        const std::vector<double> heights = MakeCorrelatedHeights(e.data(), n, 0.01, 0.05);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(heights[i], z[i].real());
    }
}

TEST(MakeCorrelatedHeights, HasTheVarianceAndCorrelationOfTheGaussianProcess) {
    // N samples span the length 1, so lag l is the distance x = l/N. The circular estimate
    // c_l = (1/N) Σ_i z_i z_{i+l} of one realisation scatters; the tolerance is four standard
    // errors of the mean over the realisations, taken from their own spread.
    const int n = 256, realisations = 400;
    const double sigma = 0.01, xi = 0.05;
    const int lags[] = {0, 4, 8, 16};
    double sum[4] = {}, sumSquares[4] = {};
    RandgenNorm g(8675309, 1);
    for (int r = 0; r < realisations; ++r) {
        const std::vector<double> e = DrawNormalDeviates(g, n);
        const std::vector<double> z = MakeCorrelatedHeights(e.data(), n, sigma, xi);
        for (int li = 0; li < 4; ++li) {
            double c = 0.0;
            for (int i = 0; i < n; ++i)
                c += z[i] * z[(i + lags[li]) % n];
            c /= n;
            sum[li] += c;
            sumSquares[li] += c * c;
        }
    }
    for (int li = 0; li < 4; ++li) {
        const double mean = sum[li] / realisations;
        const double spread = std::sqrt((sumSquares[li] / realisations - mean * mean) *
                                        realisations / (realisations - 1.0));
        const double x = static_cast<double>(lags[li]) / n;
        const double want = sigma * sigma * std::exp(-x * x / (xi * xi));
        const double tolerance = 4.0 * spread / std::sqrt(realisations);
        EXPECT_NEAR(mean, want, tolerance) << "lag " << lags[li];
        // Tight enough to tell a wrong spectrum: a correlation of exp(−x²/2ξ²) is off by more.
        EXPECT_LT(tolerance, 0.1 * sigma * sigma) << "lag " << lags[li];
    }
}

TEST(MakeCorrelatedHeights, RefusesAnOddCount) {
    const double e[3] = {0.1, 0.2, 0.3};
    EXPECT_THROW(MakeCorrelatedHeights(e, 3, 0.01, 0.05), std::invalid_argument);
}

} // namespace
