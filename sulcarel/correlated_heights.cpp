#include "sulcarel/correlated_heights.h"

#include "common/constants.h"
#include "sulcarel/fourier_transform.h"
#include "sulcarel/randgen_norm.h"

#include <cmath>
#include <stdexcept>

namespace {

// 2√π, the normalisation of the Gaussian spectrum: W(k)/(2π) = σ²ξ exp(−(ξk/2)²)/(2√π).
constexpr double kTwoSqrtPi = 3.544907701811032;
// The heights span one period.
constexpr double kSpanLength = 1.0;

} // namespace

std::vector<double> DrawNormalDeviates(RandgenNorm& generator, int n) {
    std::vector<double> e(n > 0 ? n : 0);
    for (double& v : e)
        v = generator.Normal(0.0, 1.0);
    return e;
}

void ApplyGaussianSpectrum(std::complex<double>* weights, int n, const double* waveNumbers,
                           const std::complex<double>* spectrum, double rms,
                           double correlationLength, double length) {
    const double xi = correlationLength;
    const double sampling = std::sqrt(kTwoPi * length);
    for (int i = 0; i < n; ++i) {
        const double q = xi * waveNumbers[i] / 2.0;
        weights[i] =
            spectrum[i] * (sampling * std::sqrt(rms * rms * xi * std::exp(-q * q) / kTwoSqrtPi));
    }
}

std::vector<std::complex<double>>
SynthesizeCorrelatedProfile(const double* deviates, int n, double rms, double correlationLength) {
    if (n < 2 || n % 2 != 0)
        throw std::invalid_argument("SynthesizeCorrelatedProfile: n must be even and at least 2");
    const double* e = deviates;
    const int h = n / 2, m = h - 1;
    // The spectrum in centred order: U[m] at the wave number 0 and U[n − 1] at the highest,
    // 2π·h; every other wave number 2π(i + 1 − h) carries the conjugate of its negative, so the
    // sum over all of them is real. A pair of deviates over √2 is a complex deviate of unit
    // variance; the two self-conjugate places take one real deviate each.
    std::vector<std::complex<double>> u(n), v(n);
    const double r2 = std::sqrt(2.0);
    for (int j = 0; j < m; ++j)
        u[j] = std::complex<double>(e[2 * j], e[2 * j + 1]) / r2;
    u[m] = e[n - 2];
    for (int j = 0; j < m; ++j)
        u[m + 1 + j] = std::conj(u[m - 1 - j]);
    u[n - 1] = e[n - 1];

    std::vector<double> k(n);
    for (int i = 0; i < n; ++i)
        k[i] = kTwoPi * (i + 1 - h) / kSpanLength;
    ApplyGaussianSpectrum(v.data(), n, k.data(), u.data(), rms, correlationLength, kSpanLength);

    // Transform order: the wave number 0 first, then the positive ones, then the negative.
    std::vector<std::complex<double>> y(n);
    for (int i = 0; i < n; ++i)
        y[i] = v[(i + m) % n];
    // z_j = Σ_i y_i exp(+2πi·ij/n): the inverse transform without its 1/n.
    FourierTransform(y.data(), n, true);
    for (auto& value : y)
        value *= static_cast<double>(n);
    // A rotation of the sequence by h + 1 samples, as the generator has always placed it.
    std::vector<std::complex<double>> z(n);
    for (int i = 0; i < n; ++i)
        z[i] = y[(i + h + 1) % n];
    return z;
}

std::vector<double> MakeCorrelatedHeights(const double* deviates, int n, double rms,
                                          double correlationLength) {
    const std::vector<std::complex<double>> z =
        SynthesizeCorrelatedProfile(deviates, n, rms, correlationLength);
    std::vector<double> heights(n);
    for (int i = 0; i < n; ++i)
        heights[i] = z[i].real();
    return heights;
}
