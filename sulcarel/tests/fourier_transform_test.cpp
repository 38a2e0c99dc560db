// The transforms against the defining sum X_j = Σ_k x_k exp(∓2πi·jk/n), evaluated directly
// with the phase jk reduced modulo n in integers and summed in long double, so the reference
// is good to a few units of the last place of a double.
#include "sulcarel/fourier_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<double>;

std::vector<Complex> NaiveDft(const std::vector<Complex>& x, bool inverse) {
    const long long n = static_cast<long long>(x.size());
    const long double pi = std::numbers::pi_v<long double>;
    std::vector<Complex> out(n);
    for (long long j = 0; j < n; ++j) {
        long double re = 0.0L, im = 0.0L;
        for (long long k = 0; k < n; ++k) {
            const long double angle = (inverse ? 2.0L : -2.0L) * pi * ((j * k) % n) / n;
            const long double c = std::cos(angle), s = std::sin(angle);
            re += x[k].real() * c - x[k].imag() * s;
            im += x[k].real() * s + x[k].imag() * c;
        }
        if (inverse) {
            re /= n;
            im /= n;
        }
        out[j] = Complex(static_cast<double>(re), static_cast<double>(im));
    }
    return out;
}

std::vector<Complex> RandomValues(int n, unsigned seed) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<Complex> x(n);
    for (Complex& v : x)
        v = Complex(u(engine), u(engine));
    return x;
}

// max_j |a_j − b_j| / max_j |b_j|: the error relative to the size of the transform.
double RelativeError(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    double diff = 0.0, size = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        diff = std::max(diff, std::abs(a[i] - b[i]));
        size = std::max(size, std::abs(b[i]));
    }
    return diff / size;
}

TEST(FourierTransform, EqualsTheDefiningSumForAnyLength) {
    // Powers of two, their neighbours and primes: Bluestein's padding differs for each.
    for (int n : {1, 2, 3, 5, 16, 17, 64, 65, 127, 300}) {
        const std::vector<Complex> x = RandomValues(n, 1000u + n);
        for (bool inverse : {false, true}) {
            std::vector<Complex> y = x;
            FourierTransform(y.data(), n, inverse);
            EXPECT_LT(RelativeError(y, NaiveDft(x, inverse)), 1e-12)
                << "n = " << n << (inverse ? " inverse" : " forward");
        }
        // The inverse undoes the forward transform.
        std::vector<Complex> y = x;
        FourierTransform(y.data(), n, false);
        FourierTransform(y.data(), n, true);
        EXPECT_LT(RelativeError(y, x), 1e-12) << "round trip, n = " << n;
    }
}

TEST(FourierTransform, TransformsAUnitImpulseIntoOnes) {
    std::vector<Complex> x = {1.0, 0.0, 0.0};
    FourierTransform(x.data(), 3, false);
    for (const Complex& v : x) {
        EXPECT_NEAR(v.real(), 1.0, 1e-14);
        EXPECT_NEAR(v.imag(), 0.0, 1e-14);
    }
    FourierTransform(x.data(), 3, true);
    EXPECT_NEAR(std::abs(x[0] - Complex(1.0)), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(x[1]), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(x[2]), 0.0, 1e-14);

    Complex one(0.25, -3.5);
    FourierTransform(&one, 1, false);
    EXPECT_NEAR(std::abs(one - Complex(0.25, -3.5)), 0.0, 1e-15);
}

TEST(FourierTransform, ShiftTheoremPlacesAPureToneInOneBin) {
    // x_k = exp(2πi·3k/n) has all its energy in bin 3: X_3 = n, every other bin 0.
    const int n = 17;
    std::vector<Complex> x(n);
    for (int k = 0; k < n; ++k)
        x[k] = std::polar(1.0, 2.0 * std::numbers::pi * 3 * k / n);
    FourierTransform(x.data(), n, false);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(std::abs(x[j] - Complex(j == 3 ? n : 0.0)), 0.0, 1e-12) << "bin " << j;
}

TEST(Fft2InPlace, EqualsTheDefiningSumForEveryPowerOfTwo) {
    for (int log2n = 2; log2n <= 10; ++log2n) {
        const int n = 1 << log2n;
        const std::vector<Complex> w = MakeTwiddleTable(n);
        ASSERT_EQ(static_cast<int>(w.size()), n / 2);
        const std::vector<Complex> x = RandomValues(n, 77u + n);
        std::vector<Complex> y = x;
        Fft2InPlace(y.data(), log2n, false, w.data());
        EXPECT_LT(RelativeError(y, NaiveDft(x, false)), 1e-12) << "forward, n = " << n;
        // Not normalised: the inverse sum without 1/n.
        y = x;
        Fft2InPlace(y.data(), log2n, true, w.data());
        std::vector<Complex> ref = NaiveDft(x, true);
        for (Complex& v : ref)
            v *= static_cast<double>(n);
        EXPECT_LT(RelativeError(y, ref), 1e-12) << "inverse, n = " << n;
        // Forward then inverse gives n times the input.
        Fft2InPlace(y.data(), log2n, false, w.data());
        for (Complex& v : y)
            v /= static_cast<double>(n);
        EXPECT_LT(RelativeError(y, x), 1e-12) << "round trip, n = " << n;
    }
}

TEST(MakeTwiddleTable, HoldsTheRootsOfUnity) {
    const int n = 1 << 16;
    const std::vector<Complex> w = MakeTwiddleTable(n);
    double worst = 0.0;
    for (int k = 0; k < n / 2; ++k)
        worst = std::max(worst, std::abs(w[k] - std::polar(1.0, -2.0 * std::numbers::pi * k / n)));
    // Each factor is a product of at most 16 roots.
    EXPECT_LT(worst, 1e-14);
    EXPECT_EQ(w[n / 4], Complex(0.0, -1.0)); // the quarter turn is exact
}

} // namespace
