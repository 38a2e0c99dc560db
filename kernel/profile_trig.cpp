#include "kernel/profile_trig.h"

#include "common/constants.h"
#include "model/base/numerics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Upper bound of the samples of the arc-length table: min(N²/2, this).
constexpr int kMaxSamples = 199999;
} // namespace

Profile_trig::Profile_trig() {
    halfStep = false;
    equidistant = true;
}

double Profile_trig::PlaceArcLengthPoints() {
    const int n = pointCount;
    const long long half = static_cast<long long>(n) * n / 2;
    const int m = static_cast<int>(std::max<long long>(1, std::min<long long>(half, kMaxSamples)));
    // Chord table of the curve over m equal steps of x: s[k] approximates the arc length
    // ∫_0^{k/m} sqrt(1 + y'²) dx.
    std::vector<double> s(m + 1);
    s[0] = 0.0;
    double yPrev = EvalTrigSeries(harmonicCount, coefficients, 0.0, 0);
    for (int k = 1; k <= m; ++k) {
        const double x = static_cast<double>(k) / m;
        const double y = EvalTrigSeries(harmonicCount, coefficients, kTwoPi * x, 0);
        s[k] = s[k - 1] + std::hypot(1.0 / m, y - yPrev);
        yPrev = y;
    }
    const double st = s[m] / n;
    // Point j at arc position o_j = j·step (+ half a step), interpolated in the table.
    int k = 0;
    for (int j = 0; j < n; ++j) {
        const double o = (halfStep ? j + 0.5 : j) * st;
        if (o == 0.0) {
            pointX[j] = 0.0;
            continue;
        }
        while (k < m && s[k] < o)
            ++k;
        if (k == 0)
            k = 1;
        pointX[j] = (k - (s[k] - o) / (s[k] - s[k - 1])) / m;
    }
    return st;
}

void Profile_trig::Discretize() {
    const int n = pointCount > 0 ? pointCount : 0;
    pointX.assign(n, 0.0);
    pointY.assign(n, 0.0);
    normalX.assign(n, 0.0);
    normalY.assign(n, 1.0);
    slope.assign(n, 0.0);
    curvature.assign(n, 0.0);
    topX = bottomX = 0.0;
    topY = bottomY = 0.0;
    if (n == 0) {
        step = 0.0;
        return;
    }
    if (mode == 0) {
        step = 1.0 / n;
        for (int i = 0; i < n; ++i)
            pointX[i] = (halfStep ? i + 0.5 : i) * step;
    } else {
        step = PlaceArcLengthPoints();
    }
    for (int i = 0; i < n; ++i) {
        const double u = kTwoPi * pointX[i];
        pointY[i] = EvalTrigSeries(harmonicCount, coefficients, u, 0);
        // dy/dx = 2π · dy/du
        slope[i] = kTwoPi * EvalTrigSeries(harmonicCount, coefficients, u, 1);
        normalY[i] = 1.0 / std::sqrt(1.0 + slope[i] * slope[i]);
        normalX[i] = -normalY[i] * slope[i];
    }
    // Curvature as the rate of turn of the normal per unit of arc length, from a fourth-order
    // difference of the normal around the period (neighbours i ± 1 and i ± 3 wrap):
    //   dν/dt ≈ [27(ν(i+1) − ν(i−1)) − (ν(i+3) − ν(i−3))] / (48·step),
    //   κ = (1/J)·(νy·dνx/dt − νx·dνy/dt),
    // which for a function graph has the sign of −y'' (positive on a crest).
    auto wrap = [n](int k) { return ((k % n) + n) % n; };
    for (int i = 0; i < n; ++i) {
        const int p1 = wrap(i + 1), m1 = wrap(i - 1), p3 = wrap(i + 3), m3 = wrap(i - 3);
        const double dnx = 27.0 * (NormalX(p1) - NormalX(m1)) + NormalX(m3) - NormalX(p3);
        const double dny = 27.0 * (NormalY(p1) - NormalY(m1)) + NormalY(m3) - NormalY(p3);
        curvature[i] = InverseJacobian(i) * (NormalY(i) * dnx - NormalX(i) * dny) / (48.0 * step);
    }
    // Extremes, starting from point 0; the first of equal heights wins.
    topX = bottomX = 0.0;
    topY = bottomY = pointY[0];
    for (int i = 1; i < n; ++i) {
        if (pointY[i] > topY) {
            topX = pointX[i];
            topY = pointY[i];
        } else if (pointY[i] < bottomY) {
            bottomX = pointX[i];
            bottomY = pointY[i];
        }
    }
}
