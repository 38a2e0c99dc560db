#include "model/base/spline.h"

#include "model/base/cyclic_tridiagonal.h"

spline::spline(int periodic_) : periodic(periodic_) {}

void spline::Set(int n_, const double* x_, const Cmpl* y_) {
    b.clear();
    c.clear();
    if (n_ < 0 || !x_ || !y_) {
        n = 0;
        x = nullptr;
        y = nullptr;
        return;
    }
    n = n_;
    x = x_;
    y = y_;
    b.assign(n + 1, Cmpl(0.0, 0.0));
    c.assign(n + 1, Cmpl(0.0, 0.0));
    if (n == 0)
        return;

    // h[i] interval lengths, s[i] the divided differences (chord slopes) of the intervals.
    std::vector<double> h(n);
    std::vector<Cmpl> s(n);
    for (int i = 0; i < n; ++i) {
        h[i] = x[i + 1] - x[i];
        s[i] = (y[i + 1] - y[i]) / h[i];
    }
    // Continuity of the first derivative at the points gives, for the half second
    // derivatives c:  h[i−1]·c[i−1] + 2(h[i−1] + h[i])·c[i] + h[i]·c[i+1] = 3(s[i] − s[i−1]).
    if (!periodic) {
        // Natural ends: c[0] = c[n] = 0 (no curvature at the ends); unknowns c[1 .. n−1].
        const int m = n - 1;
        if (m > 0) {
            std::vector<double> sub(m), diag(m), sup(m);
            std::vector<Cmpl> r(m);
            for (int i = 1; i < n; ++i) {
                sub[i - 1] = h[i - 1];
                diag[i - 1] = 2.0 * (h[i - 1] + h[i]);
                sup[i - 1] = h[i];
                r[i - 1] = 3.0 * (s[i] - s[i - 1]);
            }
            SolveTridiagonal<Cmpl>(m, sub.data(), diag.data(), sup.data(), r.data(), false);
            for (int i = 1; i < n; ++i)
                c[i] = r[i - 1];
        }
    } else {
        // Periodic ends: c[0] = c[n] and b[0] = b[n]; the row of point 0 joins the last interval
        // to the first one. Unknowns c[0 .. n−1], cyclic.
        const int m = n;
        std::vector<double> sub(m), diag(m), sup(m);
        std::vector<Cmpl> r(m);
        for (int i = 0; i < n; ++i) {
            const int before = (i + n - 1) % n;
            sub[i] = h[before];
            diag[i] = 2.0 * (h[before] + h[i]);
            sup[i] = h[i];
            r[i] = 3.0 * (s[i] - s[before]);
        }
        SolveTridiagonal<Cmpl>(m, sub.data(), diag.data(), sup.data(), r.data(), true);
        for (int i = 0; i < n; ++i)
            c[i] = r[i];
        c[n] = c[0];
    }
    // Slopes at the points from the chord slope and the curvature at both ends of an interval.
    for (int i = 0; i < n; ++i)
        b[i] = s[i] - h[i] * (2.0 * c[i] + c[i + 1]) / 3.0;
    b[n] = s[n - 1] + h[n - 1] * (c[n - 1] + 2.0 * c[n]) / 3.0;
}

int spline::FindInterval(double t) const {
    if (t <= x[0])
        return 0;
    if (t >= x[n])
        return n + 1;
    // Bisection keeping x[lo] < t ≤ x[hi].
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (t <= x[mid])
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

Cmpl spline::Value(double t) const {
    if (!x || !y)
        return Cmpl(0.0, 0.0);
    const int i = FindInterval(t);
    if (i == 0)
        return y[0] + b[0] * (t - x[0]);
    if (i == n + 1)
        return y[n] + b[n] * (t - x[n]);
    // y[i−1] + s·(b + s·(c + s·d)), with the cubic coefficient d = (c[i] − c[i−1]) / (3h)
    const double s = t - x[i - 1];
    const Cmpl d = (c[i] - c[i - 1]) / (3.0 * (x[i] - x[i - 1]));
    Cmpl v = c[i - 1] + s * d;
    v = b[i - 1] + s * v;
    return y[i - 1] + s * v;
}
