#include "sulcarel/fourier_transform.h"

#include "common/constants.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

using Complex = std::complex<double>;

// The plain product (a + ib)(c + id), without the library's recovery of infinities: every
// value here is finite.
inline Complex Mul(const Complex& u, const Complex& v) {
    return {u.real() * v.real() - u.imag() * v.imag(), u.real() * v.imag() + u.imag() * v.real()};
}

// roots[p] = exp(−2πi/2^p) for p = 2 .. 32. 2π/2^p is 2π rounded and scaled by a power of two,
// so each root is as exact as the sine and cosine; the quarter and eighth turns are exact.
const std::array<Complex, 33>& Roots() {
    static const std::array<Complex, 33> table = [] {
        std::array<Complex, 33> r{};
        r[2] = {0.0, -1.0};
        r[3] = {std::sqrt(0.5), -std::sqrt(0.5)};
        for (int p = 4; p <= 32; ++p) {
            const double angle = kTwoPi / std::ldexp(1.0, p);
            r[p] = {std::cos(angle), -std::sin(angle)};
        }
        return r;
    }();
    return table;
}

// Every byte with its bits in reverse order.
const std::array<uint8_t, 256>& ReversedBytes() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            int r = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (b & (1 << bit))
                    r |= 0x80 >> bit;
            t[b] = static_cast<uint8_t>(r);
        }
        return t;
    }();
    return table;
}

uint32_t Reverse32(uint32_t v) {
    const auto& t = ReversedBytes();
    return (uint32_t{t[v & 0xff]} << 24) | (uint32_t{t[(v >> 8) & 0xff]} << 16) |
           (uint32_t{t[(v >> 16) & 0xff]} << 8) | uint32_t{t[v >> 24]};
}

bool IsPowerOfTwo(long long n) {
    return n >= 2 && (n & (n - 1)) == 0;
}

// exp(i·sign·π·q/n) for the square q = s² of a chirp index: exp(iπs²/n) repeats when s² grows
// by 2n, so the angle is reduced in integers first and keeps its full precision for long
// sequences, where πs²/n itself would lose digits.
Complex Chirp(long long s, long long n, double sign) {
    const long long q = (s * s) % (2 * n);
    const double angle = sign * kPi * static_cast<double>(q) / static_cast<double>(n);
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

std::vector<std::complex<double>> MakeTwiddleTable(int n) {
    if (!IsPowerOfTwo(n))
        throw std::invalid_argument("MakeTwiddleTable: n must be a power of two of at least 2");
    std::vector<Complex> w(n / 2);
    w[0] = 1.0;
    // With the factors of a transform of n/m·2 ... known at the positions k = 0, 2n/m, 4n/m, ...,
    // the positions half-way between follow as w_{k+n/m} = w_k·exp(−2πi/m).
    int p = 2;
    for (int m = 4; m <= n; m *= 2, ++p) {
        const Complex r = Roots()[p];
        const int half = n / m;
        for (int k = 0; k < n / 2; k += 2 * half)
            w[k + half] = Mul(w[k], r);
    }
    return w;
}

void Fft2InPlace(std::complex<double>* data, int log2n, bool inverse,
                 const std::complex<double>* twiddles) {
    if (log2n < 1 || log2n > 30)
        throw std::invalid_argument("Fft2InPlace: log2n must lie within 1 to 30");
    const int n = 1 << log2n;
    // Decimation in time: the values in bit-reversed order, so that each span's butterflies
    // combine the two half transforms of neighbouring blocks.
    for (int i = 1; i < n - 1; ++i) {
        const int r = static_cast<int>(Reverse32(static_cast<uint32_t>(i)) >> (32 - log2n));
        if (i < r)
            std::swap(data[i], data[r]);
    }
    // Butterflies of span d: X = E + w^j·O and X' = E − w^j·O with w = exp(∓2πi/d), the factor
    // w_{j·n/d} of the table of n.
    for (int d = 2; d <= n; d *= 2) {
        const int h = d / 2;
        const int e = n / d;
        for (int j = 0; j < h; ++j) {
            const Complex f = inverse ? std::conj(twiddles[j * e]) : twiddles[j * e];
            for (int b = j; b < n; b += d) {
                const Complex t = Mul(f, data[b + h]);
                data[b + h] = data[b] - t;
                data[b] += t;
            }
        }
    }
}

void FourierTransform(std::complex<double>* data, int n, bool inverse) {
    if (n < 1)
        return;
    // M ≥ 2n: the linear convolution below reaches index 2n − 2 and must not wrap around.
    long long m = 2;
    int log2m = 1;
    while (m < 2LL * n) {
        m *= 2;
        ++log2m;
    }
    const double sign = inverse ? -1.0 : 1.0; // the sign of c = ±π/n
    const int size = static_cast<int>(m);
    std::vector<Complex> a(size, Complex{}), b(size);
    // a_k = x_k·exp(ick²); b_k = exp(−ic(2n − 2 − k)²), the chirp read backwards, so that
    // (a ∗ b)_{2n−2−j} = Σ_k a_k exp(−ic(j + k)²).
    for (int k = 0; k < n; ++k)
        a[k] = Mul(data[k], Chirp(k, n, sign));
    for (int k = 0; k < size; ++k)
        b[k] = Chirp(2LL * n - 2 - k, n, -sign);
    const std::vector<Complex> w = MakeTwiddleTable(size);
    Fft2InPlace(a.data(), log2m, false, w.data());
    Fft2InPlace(b.data(), log2m, false, w.data());
    for (int k = 0; k < size; ++k)
        a[k] = Mul(a[k], b[k]);
    Fft2InPlace(a.data(), log2m, true, w.data());
    // X_j = exp(icj²)·(a ∗ b)_{2n−2−j}; the radix-2 inverse left the factor M in, and the
    // inverse transform divides by n as well.
    const double scale = 1.0 / static_cast<double>(m) / (inverse ? n : 1);
    for (int j = 0; j < n; ++j)
        data[j] = Mul(Chirp(j, n, sign), a[2 * n - 2 - j]) * scale;
}
