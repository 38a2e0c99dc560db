#pragma once

#include <cstddef>
#include <vector>

// Solver of the (cyclic) tridiagonal systems of the cubic-spline builders, for real or complex
// right-hand sides (the matrix is always real: it holds interval lengths).
//
// Row i of an m × m system reads   sub[i]·z[i−1] + diag[i]·z[i] + sup[i]·z[i+1] = rhs[i].
// Cyclic: indices wrap (z[−1] is z[m−1], z[m] is z[0]); otherwise sub[0] and sup[m−1] are
// ignored. The cyclic system is eliminated forwards row by row, carrying the corner term of the
// first row as a fill-in column (coefficients of z[m−1]) and the corner term of the last row as
// a fill-in row, then solved backwards. The spline matrices are diagonally dominant, so no
// pivoting is needed. rhs is overwritten by the solution.
template <class T>
void SolveTridiagonal(std::size_t m, const double* sub, const double* diag, const double* sup,
                      T* rhs, bool cyclic) {
    if (m == 0)
        return;
    if (!cyclic || m == 1) {
        if (m == 1) {
            // A cyclic system of one unknown: both neighbours are the unknown itself.
            const double d = cyclic ? sub[0] + diag[0] + sup[0] : diag[0];
            rhs[0] = rhs[0] / d;
            return;
        }
        // Thomas algorithm.
        std::vector<double> dd(m), uu(m);
        dd[0] = diag[0];
        uu[0] = sup[0];
        for (std::size_t i = 1; i < m; ++i) {
            const double w = sub[i] / dd[i - 1];
            dd[i] = diag[i] - w * uu[i - 1];
            uu[i] = sup[i];
            rhs[i] = rhs[i] - rhs[i - 1] * w;
        }
        rhs[m - 1] = rhs[m - 1] / dd[m - 1];
        for (std::size_t i = m - 1; i-- > 0;)
            rhs[i] = (rhs[i] - rhs[i + 1] * uu[i]) / dd[i];
        return;
    }
    if (m == 2) {
        // Both off-diagonal terms of a row refer to the other unknown.
        const double a00 = diag[0], a01 = sub[0] + sup[0];
        const double a10 = sub[1] + sup[1], a11 = diag[1];
        const double det = a00 * a11 - a01 * a10;
        const T r0 = rhs[0], r1 = rhs[1];
        rhs[0] = (r0 * a11 - r1 * a01) / det;
        rhs[1] = (r1 * a00 - r0 * a10) / det;
        return;
    }
    // Rows 0 .. m−2 in the unknowns z[0 .. m−2], with the fill-in column col[] for z[m−1].
    const std::size_t last = m - 1;
    std::vector<double> dd(last), uu(last), col(last);
    dd[0] = diag[0];
    uu[0] = sup[0];
    col[0] = sub[0];
    for (std::size_t i = 1; i < last; ++i) {
        const double w = sub[i] / dd[i - 1];
        dd[i] = diag[i] - w * uu[i - 1];
        rhs[i] = rhs[i] - rhs[i - 1] * w;
        // Row m−2 reaches z[m−1] through its super-diagonal term: it joins the fill-in column.
        const double own = (i == last - 1) ? sup[i] : 0.0;
        col[i] = own - w * col[i - 1];
        uu[i] = (i == last - 1) ? 0.0 : sup[i];
    }
    // Last row: its corner term sup[m−1] on z[0] and its sub-diagonal on z[m−2] form the
    // fill-in row g[], eliminated against the rows above.
    std::vector<double> g(last, 0.0);
    g[0] = sup[last];
    g[last - 1] += sub[last];
    double dl = diag[last];
    T rl = rhs[last];
    for (std::size_t i = 0; i < last; ++i) {
        const double f = g[i] / dd[i];
        dl -= f * col[i];
        rl = rl - rhs[i] * f;
        if (i + 1 < last)
            g[i + 1] -= f * uu[i];
    }
    rhs[last] = rl / dl;
    rhs[last - 1] = (rhs[last - 1] - rhs[last] * col[last - 1]) / dd[last - 1];
    for (std::size_t i = last - 1; i-- > 0;)
        rhs[i] = (rhs[i] - rhs[i + 1] * uu[i] - rhs[last] * col[i]) / dd[i];
}
