// A small rigorous coupled-wave (Fourier modal) solver of lamellar gratings in classical
// mounting, written for the tests only, as a reference independent of the integral method.
//
// Period 1, cover ε_c above the grating, substrate ε_s below y = 0, and in between one or more
// lamellar layers (a staircase), each with the substrate's ε_s for x in [x1, x2] and ε_c
// elsewhere. The field u (E_z for TE, H_z for TM) has the harmonics n = −N … N,
// α_n = α₀ + 2πn; in a layer u'' = A·u with
//   TE:  A = K² − k₀²[[ε]],
//   TM:  A = [[1/ε]]⁻¹ (K [[ε]]⁻¹ K − k₀² I)     (the factorisation rules of Li:
//        ∂_x H = ε·(ε⁻¹∂_x H) with a continuous second factor, Laurent's rule; ε·(ε⁻¹∂²_y H)
//        with a continuous product, the inverse rule),
// K = diag(α_n), [[f]] the Toeplitz matrix of the Fourier coefficients of f. Across the
// horizontal interfaces u and P·∂_y u are continuous (P = p⁻¹ with p = 1 for TE, ε for TM; in a
// layer P is [[1/ε]]).
//
// Instead of an eigen-decomposition each layer is crossed by its admittance Y = u'·u⁻¹, which
// obeys the Riccati equation Y' = A − Y² and is carried up from the substrate through thin
// slices with the exact slice transfer
//   [u; u'](y + δ) = [[C, S], [A·S, C]]·[u; u'](y),  C = cosh(δ√A), S = sinh(δ√A)/√A,
// both power series in δ²A; between layers the flux admittance Z = P·Y is what is continuous.
// Carrying Y upward is stable (the fields decaying downward grow upward, and only ratios are
// kept); the transmitted field follows from the product of the inverse slice maps, which stays
// bounded.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace rcwa {

using cd = std::complex<double>;
using Mat = std::vector<cd>; // row-major m × m

// One layer of a staircase: the substrate's material on [x1, x2], of the given thickness.
struct SLayer {
    double x1 = 0.0, x2 = 0.5;
    double thickness = 0.1;
};

// The grating: its layers listed from the substrate up (one for a lamellar grating).
struct SStaircase {
    int harmonics = 25; // N
    double wavelength = 0.6;
    double theta = 0.0; // radians, in the cover
    cd epsCover = 1.0;
    cd epsSubstrate = 2.25;
    std::vector<SLayer> layers;
    bool tm = false;
};

struct SResult {
    std::vector<double> R, T; // efficiencies of the orders −N … N (0 when not propagating)
};

inline Mat Identity(int m) {
    Mat I(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < m; ++i)
        I[static_cast<size_t>(i) * m + i] = 1.0;
    return I;
}

inline Mat Mul(const Mat& a, const Mat& b, int m) {
    Mat c(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) {
            const cd aik = a[static_cast<size_t>(i) * m + k];
            for (int j = 0; j < m; ++j)
                c[static_cast<size_t>(i) * m + j] += aik * b[static_cast<size_t>(k) * m + j];
        }
    return c;
}

inline Mat Add(const Mat& a, const Mat& b, cd f = 1.0) {
    Mat c(a);
    for (size_t k = 0; k < c.size(); ++k)
        c[k] += f * b[k];
    return c;
}

// Gauss–Jordan inverse with partial pivoting.
inline Mat Inverse(Mat a, int m) {
    Mat inv = Identity(m);
    for (int c = 0; c < m; ++c) {
        int p = c;
        for (int r = c + 1; r < m; ++r)
            if (std::abs(a[static_cast<size_t>(r) * m + c]) >
                std::abs(a[static_cast<size_t>(p) * m + c]))
                p = r;
        for (int j = 0; j < m; ++j) {
            std::swap(a[static_cast<size_t>(c) * m + j], a[static_cast<size_t>(p) * m + j]);
            std::swap(inv[static_cast<size_t>(c) * m + j], inv[static_cast<size_t>(p) * m + j]);
        }
        const cd d = 1.0 / a[static_cast<size_t>(c) * m + c];
        for (int j = 0; j < m; ++j) {
            a[static_cast<size_t>(c) * m + j] *= d;
            inv[static_cast<size_t>(c) * m + j] *= d;
        }
        for (int r = 0; r < m; ++r) {
            if (r == c)
                continue;
            const cd f = a[static_cast<size_t>(r) * m + c];
            if (f == 0.0)
                continue;
            for (int j = 0; j < m; ++j) {
                a[static_cast<size_t>(r) * m + j] -= f * a[static_cast<size_t>(c) * m + j];
                inv[static_cast<size_t>(r) * m + j] -= f * inv[static_cast<size_t>(c) * m + j];
            }
        }
    }
    return inv;
}

inline cd Root(cd z) {
    cd b = std::sqrt(z);
    return b.imag() < 0.0 ? -b : b;
}

inline SResult Solve(const SStaircase& g) {
    const int N = g.harmonics, m = 2 * N + 1;
    const double k0 = 2.0 * M_PI / g.wavelength;
    const double alpha0 = k0 * std::sqrt(g.epsCover).real() * std::sin(g.theta);
    // Fourier coefficients of f(x) = f_c + (f_s − f_c)·[x1 ≤ x ≤ x2].
    auto toeplitz = [&](cd fc, cd fs, const SLayer& l) {
        Mat T(static_cast<size_t>(m) * m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                const int q = i - j;
                cd c;
                if (q == 0)
                    c = fc + (fs - fc) * (l.x2 - l.x1);
                else
                    c = (fs - fc) *
                        (std::exp(cd(0.0, -2.0 * M_PI * q * l.x1)) -
                         std::exp(cd(0.0, -2.0 * M_PI * q * l.x2))) /
                        cd(0.0, 2.0 * M_PI * q);
                T[static_cast<size_t>(i) * m + j] = c;
            }
        return T;
    };
    Mat K(static_cast<size_t>(m) * m, 0.0);
    std::vector<double> a(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        a[static_cast<size_t>(i)] = alpha0 + 2.0 * M_PI * (i - N);
        K[static_cast<size_t>(i) * m + i] = a[static_cast<size_t>(i)];
    }
    auto p = [&](cd eps) { return g.tm ? eps : cd(1.0); };
    std::vector<cd> bc(static_cast<size_t>(m)), bs(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        const double ai = a[static_cast<size_t>(i)];
        bc[static_cast<size_t>(i)] = Root(k0 * k0 * g.epsCover - ai * ai);
        bs[static_cast<size_t>(i)] = Root(k0 * k0 * g.epsSubstrate - ai * ai);
    }
    // Substrate: u' = −iβ_s u, so P·u' = Z·u with Z = diag(−iβ_s/p_s).
    Mat Z(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < m; ++i)
        Z[static_cast<size_t>(i) * m + i] =
            cd(0.0, -1.0) * bs[static_cast<size_t>(i)] / p(g.epsSubstrate);
    Mat H = Identity(m); // u(0) = H·u(top)
    for (const SLayer& layer : g.layers) {
        const Mat E = toeplitz(g.epsCover, g.epsSubstrate, layer);
        Mat A, P; // P: the layer's p⁻¹
        if (!g.tm) {
            A = Add(Mul(K, K, m), E, -k0 * k0);
            P = Identity(m);
        } else {
            const Mat Einv = toeplitz(1.0 / g.epsCover, 1.0 / g.epsSubstrate, layer);
            const Mat inner = Add(Mul(Mul(K, Inverse(E, m), m), K, m), Identity(m), -k0 * k0);
            A = Mul(Inverse(Einv, m), inner, m);
            P = Einv;
        }
        // Slices thin enough that δ·|√λ| ≤ 2 for every eigenvalue λ of A (bounded by the
        // largest row sum of |A|): the power series then converge in some twenty terms and no
        // slice's evanescent fields grow by more than e² before the admittance absorbs them.
        double normA = 0.0;
        for (int i = 0; i < m; ++i) {
            double row = 0.0;
            for (int j = 0; j < m; ++j)
                row += std::abs(A[static_cast<size_t>(i) * m + j]);
            normA = std::max(normA, row);
        }
        const int slices =
            std::max(1, static_cast<int>(std::ceil(layer.thickness * std::sqrt(normA) / 2.0)));
        const double delta = layer.thickness / slices;
        // C = Σ (δ²A)^k/(2k)!,  S = δ Σ (δ²A)^k/(2k+1)!
        const Mat D2A = Add(Mat(A.size(), 0.0), A, delta * delta);
        Mat C = Identity(m), S = Identity(m), term = Identity(m);
        for (int k = 1; k < 40; ++k) {
            term = Mul(term, D2A, m);
            double fc = 1.0;
            for (int j = 1; j <= 2 * k; ++j)
                fc /= j;
            const double fs = fc / (2 * k + 1);
            double tn = 0.0;
            for (const cd& z : term)
                tn = std::max(tn, std::abs(z));
            C = Add(C, term, fc);
            S = Add(S, term, fs);
            if (tn * fc < 1e-18)
                break;
        }
        for (cd& z : S)
            z *= delta;
        const Mat AS = Mul(A, S, m);
        Mat Y = Mul(Inverse(P, m), Z, m);
        for (int s = 0; s < slices; ++s) {
            const Mat G = Inverse(Add(C, Mul(S, Y, m)), m); // u(y) = G·u(y + δ)
            Y = Mul(Add(AS, Mul(C, Y, m)), G, m);
            H = Mul(H, G, m);
        }
        Z = Mul(P, Y, m);
    }
    // Cover: u(top) = δ₀ + R, p_c⁻¹u'(top) = D_c (R − δ₀), D_c = diag(iβ_c/p_c):
    // (Z − D_c)·R = −(D_c + Z)·δ₀.
    Mat L = Z;
    std::vector<cd> rhs(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        const cd dc = cd(0.0, 1.0) * bc[static_cast<size_t>(i)] / p(g.epsCover);
        L[static_cast<size_t>(i) * m + i] -= dc;
        rhs[static_cast<size_t>(i)] = -Z[static_cast<size_t>(i) * m + N] - (i == N ? dc : 0.0);
    }
    const Mat Linv = Inverse(L, m);
    std::vector<cd> R(static_cast<size_t>(m), 0.0), uh(static_cast<size_t>(m)),
        T(static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            R[static_cast<size_t>(i)] +=
                Linv[static_cast<size_t>(i) * m + j] * rhs[static_cast<size_t>(j)];
    for (int i = 0; i < m; ++i)
        uh[static_cast<size_t>(i)] = R[static_cast<size_t>(i)] + (i == N ? 1.0 : 0.0);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            T[static_cast<size_t>(i)] +=
                H[static_cast<size_t>(i) * m + j] * uh[static_cast<size_t>(j)];
    SResult out;
    out.R.assign(static_cast<size_t>(m), 0.0);
    out.T.assign(static_cast<size_t>(m), 0.0);
    const double inc = (bc[static_cast<size_t>(N)] / p(g.epsCover)).real();
    for (int i = 0; i < m; ++i) {
        out.R[static_cast<size_t>(i)] = std::norm(R[static_cast<size_t>(i)]) *
                                        (bc[static_cast<size_t>(i)] / p(g.epsCover)).real() / inc;
        if (std::imag(g.epsSubstrate) == 0.0)
            out.T[static_cast<size_t>(i)] =
                std::norm(T[static_cast<size_t>(i)]) *
                (bs[static_cast<size_t>(i)] / p(g.epsSubstrate)).real() / inc;
    }
    return out;
}

} // namespace rcwa
