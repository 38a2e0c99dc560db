#include "model/base/numerics.h"

#include "model/base/cyclic_tridiagonal.h"

#include <cmath>
#include <vector>

void PeriodicCubicSplineCoefficients(int n, const double* x, const double* y, double* a, double* b,
                                     double* c, double* d) {
    if (n <= 0)
        return;
    for (int i = 0; i < n; ++i) {
        a[i] = y[i];
        c[i] = 0.0;
        d[i] = 0.0;
    }
    if (n < 3) {
        // Too few points for a periodic cubic: the straight line (or the constant).
        const double slope = n == 2 ? (y[1] - y[0]) / (x[1] - x[0]) : 0.0;
        for (int i = 0; i < n; ++i)
            b[i] = slope;
        return;
    }
    // h[i]: interval lengths; the interval after the last point repeats the first one.
    std::vector<double> h(n);
    for (int i = 0; i + 1 < n; ++i)
        h[i] = x[i + 1] - x[i];
    h[n - 1] = h[0];

    // Continuity of the second derivative at point i gives
    //   h[i−1]·c[i−1] + 2(h[i−1] + h[i])·c[i] + h[i]·c[i+1] = 3(a[i+1]−a[i])/h[i] −
    //   3(a[i]−a[i−1])/h[i−1]
    // for i = 1 .. n−1, with c[0] ≡ c[n−1] and c[n] ≡ c[1] (point n−1 is point 0 one period on;
    // the slope after it is the slope after point 0). Unknowns: c[1 .. n−1], m = n − 1 of them.
    const int m = n - 1;
    std::vector<double> r(m), sub(m), diag(m), sup(m);
    for (int i = 1; i <= n - 2; ++i) {
        r[i - 1] = 3.0 * (a[i + 1] - a[i]) / h[i] - 3.0 * (a[i] - a[i - 1]) / h[i - 1];
        sub[i - 1] = h[i - 1];
        diag[i - 1] = 2.0 * (h[i - 1] + h[i]);
        sup[i - 1] = h[i];
    }
    r[m - 1] = 3.0 * (a[1] - a[0]) / h[0] - 3.0 * (a[n - 1] - a[n - 2]) / h[n - 2];
    sub[m - 1] = h[n - 2];
    diag[m - 1] = 2.0 * (h[n - 2] + h[n - 1]);
    sup[m - 1] = h[n - 1];
    if (n == 3) {
        // Two unknowns, each row meeting the other one twice: closed form.
        const double e = 3.0 * (h[0] + h[1]);
        c[1] = (2.0 * r[0] - r[1]) / e;
        c[2] = (2.0 * r[1] - r[0]) / e;
    } else {
        SolveTridiagonal<double>(m, sub.data(), diag.data(), sup.data(), r.data(), true);
        for (int i = 1; i < n; ++i)
            c[i] = r[i - 1];
    }
    c[0] = c[n - 1];
    for (int i = 0; i + 1 < n; ++i) {
        // Slope at the start of the interval and the cubic term from the change of curvature.
        b[i] = (a[i + 1] - a[i]) / h[i] - h[i] * (2.0 * c[i] + c[i + 1]) / 3.0;
        d[i] = (c[i + 1] - c[i]) / (3.0 * h[i]);
    }
    b[n - 1] = b[0];
    d[n - 1] = d[0];
}

double EvalTrigSeries(int n, const double* coef, double u, int derivative) {
    if (n < 1)
        return derivative ? 0.0 : coef[0];
    const double c1 = std::cos(u), s1 = std::sin(u);
    // Multiples of u by the Chebyshev recurrences
    //   cos((k+1)u) = 2 cos u·cos ku − cos((k−1)u),  sin((k+1)u) = 2 cos u·sin ku − sin((k−1)u)
    double cPrev = 1.0, sPrev = 0.0; // k = 0
    double cK = c1, sK = s1;         // k = 1
    double sum = derivative ? 0.0 : coef[0];
    for (int k = 1; k <= n; ++k) {
        if (derivative)
            sum += k * (coef[n + k] * cK - coef[k] * sK);
        else
            sum += coef[k] * cK + coef[n + k] * sK;
        const double cNext = 2.0 * c1 * cK - cPrev;
        const double sNext = 2.0 * c1 * sK - sPrev;
        cPrev = cK;
        sPrev = sK;
        cK = cNext;
        sK = sNext;
    }
    return sum;
}

double DistanceToInteger(double v) {
    return std::fabs(v - std::round(v));
}

int MinInt(int a, int b) {
    return a < b ? a : b;
}
