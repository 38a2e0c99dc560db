#include "ewald_reference.h"

#include "common/constants.h"

#include <cmath>

namespace {
using C = std::complex<double>;
constexpr double kEuler = 0.57721566490153286061;

// 10-point Gauss–Legendre nodes and weights on [−1, 1].
constexpr double kNode[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                             0.8650633666889845, 0.9739065285171717};
constexpr double kWeight[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                               0.1494513491505806, 0.0666713443086881};
} // namespace

C ScaledErfc(C z) {
    // f(s) = e^{−2zs − s²} falls below 1e-18 of its start at s = T with 2·Re z·T + T² = 41.5.
    const double x = z.real();
    const double T = -x + std::sqrt(x * x + 41.5);
    // Panels short against the decay 1/(2 Re z) and the period π/|Im z| of the oscillation.
    const double w = std::fmin(0.25, 0.5 / (2.0 * std::abs(z) + 1.0));
    const int panels = static_cast<int>(std::ceil(T / w));
    const double h = T / panels;
    C sum = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = (p + 0.5) * h;
        for (int k = 0; k < 5; ++k) {
            for (int sgn = -1; sgn <= 1; sgn += 2) {
                const double s = mid + sgn * 0.5 * h * kNode[k];
                sum += kWeight[k] * std::exp(-2.0 * z * s - s * s);
            }
        }
    }
    return (2.0 / std::sqrt(kPi)) * 0.5 * h * sum;
}

double ExponentialIntegral(int n, double x) {
    if (n == 0)
        return std::exp(-x) / x;
    const int nm1 = n - 1;
    if (x > 1.0) {
        // Continued fraction (modified Lentz), e.g. Numerical Recipes §6.3.
        double b = x + n, c = 1e300, d = 1.0 / b, h = d;
        for (int i = 1; i < 10000; ++i) {
            const double an = -static_cast<double>(i) * (nm1 + i);
            b += 2.0;
            d = 1.0 / (an * d + b);
            c = b + an / c;
            const double del = c * d;
            h *= del;
            if (std::fabs(del - 1.0) < 1e-16)
                break;
        }
        return h * std::exp(-x);
    }
    // Power series with the digamma term at i = n − 1.
    double ans = nm1 != 0 ? 1.0 / nm1 : -std::log(x) - kEuler;
    double fact = 1.0;
    for (int i = 1; i < 10000; ++i) {
        fact *= -x / i;
        double del;
        if (i != nm1) {
            del = -fact / (i - nm1);
        } else {
            double psi = -kEuler;
            for (int ii = 1; ii <= nm1; ++ii)
                psi += 1.0 / ii;
            del = fact * (-std::log(x) + psi);
        }
        ans += del;
        if (std::fabs(del) < std::fabs(ans) * 1e-17)
            break;
    }
    return ans;
}

namespace {
// e^{γy}·erfc(a + yE) with a = γ/2E; γy − (a + yE)² = −a² − y²E², so for Re(a + yE) ≥ 0 the
// product is e^{−a² − y²E²}·erfcx(a + yE), and otherwise 2e^{γy} − e^{−a² − y²E²}·erfcx(−a − yE).
C ExpErfc(C gamma, C a, double y, double E) {
    const C z = a + y * E;
    const C g = std::exp(-a * a - y * y * E * E);
    if (z.real() >= 0.0)
        return g * ScaledErfc(z);
    return 2.0 * std::exp(gamma * y) - g * ScaledErfc(-z);
}
} // namespace

EwaldSum EwaldLatticeSum(C k, double alpha0, double x, double y, double E) {
    if (E <= 0.0)
        E = std::sqrt(kPi);
    EwaldSum r{0.0, 0.0, 0.0};
    const C I(0.0, 1.0);

    // Spatial part. With c_q = (k/2E)^{2q}/q!:
    //   ∂/∂x E_{q+1}(R²E²) = −E_q(R²E²)·2E²·(x − m), and the same with y.
    const C u = k * k / (4.0 * E * E);
    for (int m = -12; m <= 12; ++m) {
        const double X = x - m;
        const double R2 = X * X + y * y;
        const double t = R2 * E * E;
        if (t > 200.0)
            continue;
        C v = 0.0, g = 0.0, c = 1.0;
        for (int q = 0; q < 200; ++q) {
            const double eq1 = ExponentialIntegral(q + 1, t);
            const double eq = ExponentialIntegral(q, t);
            v += c * eq1;
            g += c * eq;
            if (q > 4 && std::abs(c) * eq < 1e-18 * std::abs(g))
                break;
            c *= u / static_cast<double>(q + 1);
        }
        const C phase = std::exp(I * (alpha0 * m)) / (4.0 * kPi);
        r.value += phase * v;
        r.dx += phase * g * (-2.0 * E * E * X);
        r.dy += phase * g * (-2.0 * E * E * y);
    }

    // Spectral part; d/dy of the bracket is γ[e^{γy}erfc(a + yE) − e^{−γy}erfc(a − yE)] (the
    // Gaussian terms of the erfc derivatives cancel).
    for (int n = -30; n <= 30; ++n) {
        const double an = alpha0 + 2.0 * kPi * n;
        C beta = std::sqrt(k * k - an * an);
        if (beta.imag() < 0.0)
            beta = -beta;
        const C gamma = -I * beta; // Re γ ≥ 0
        const C a = gamma / (2.0 * E);
        const C plus = ExpErfc(gamma, a, y, E);
        const C minus = ExpErfc(gamma, a, -y, E); // e^{−γy}·erfc(a − yE)
        const C e = std::exp(I * (an * x)) / 4.0;
        r.value += e * (plus + minus) / gamma;
        r.dx += I * an * e * (plus + minus) / gamma;
        r.dy += e * (plus - minus);
    }
    return r;
}
