#pragma once

#include <complex>

// Independent reference for the quasi-periodic Green function of the kernel, written without
// any kernel code: the Ewald splitting of the lattice sum of Hankel functions.
//
// For a medium of wave number k (Im k ≥ 0) and Bloch wave number α₀ of a grating of period 1,
//   S(x, y) = Σ_m e^{iα₀m} (i/4) H₀⁽¹⁾(k·R_m),   R_m = sqrt((x − m)² + y²),
// is split with the parameter E into
//   S_spatial  = (1/4π) Σ_m e^{iα₀m} Σ_{q≥0} (k/2E)^{2q}/q! · E_{q+1}(R_m² E²)
//   S_spectral = (1/4) Σ_n e^{iα_n x}/γ_n · [e^{γ_n y} erfc(γ_n/2E + yE)
//                                            + e^{−γ_n y} erfc(γ_n/2E − yE)],
// α_n = α₀ + 2πn, γ_n = sqrt(α_n² − k²) = −i·β_n with Re γ_n ≥ 0 (Capolino, Wilton and
// Johnson, IEEE Trans. Antennas Propag. 53 (2005) 2977; Kustepeli and Martin, 2000). Both parts
// converge like Gaussians, and their sum does not depend on E: the tests use that to check the
// reference itself.
//
// The kernel's Green function of the offset (dx, dy) of the first point from the second is
//   G = −e^{−iα₀·dx} · S(dx, dy),
// and its derivative along a normal (nx, ny) at the first point is −e^{−iα₀dx}(nx S_x + ny S_y),
// at the second point +e^{−iα₀dx}(nx S_x + ny S_y) with that point's normal.
struct EwaldSum {
    std::complex<double> value; // S
    std::complex<double> dx;    // ∂S/∂x
    std::complex<double> dy;    // ∂S/∂y
};

// S and its gradient at (x, y) ≠ lattice points. splitting: E (√π by default).
EwaldSum EwaldLatticeSum(std::complex<double> k, double alpha0, double x, double y,
                         double splitting = 0.0);

// e^{z²}·erfc(z) for Re z ≥ 0, by Gauss–Legendre quadrature of (2/√π)∫₀^∞ e^{−2zs − s²} ds.
std::complex<double> ScaledErfc(std::complex<double> z);

// Generalised exponential integral E_n(x) = ∫₁^∞ e^{−xt} t^{−n} dt for x > 0, n ≥ 0.
double ExponentialIntegral(int n, double x);
