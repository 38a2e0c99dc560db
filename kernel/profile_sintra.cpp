#include "kernel/profile_sintra.h"

#include "common/constants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Samples per flank of the arc-length tables: min(N², this).
constexpr int kMaxFlankSamples = 100000;
} // namespace

Profile_sintra::Profile_sintra() {
    equidistant = true;
}

bool Profile_sintra::Set(double lf, double rf, double ridge_, double land_, double depth_) {
    if (!std::isfinite(depth_))
        return false;
    if (depth_ == 0.0) {
        depth = 0.0;
        return true; // flat profile
    }
    if (!std::isfinite(lf) || !std::isfinite(rf) || !std::isfinite(ridge_) || !std::isfinite(land_))
        return false;
    // The four widths fill the period: 0.5/lf + ridge + 0.5/rf + land = 1.
    const double c = 1.0 - ridge_ - land_;
    if (lf < 0.0)
        lf = 0.5 / (c - 0.5 / rf);
    else if (rf < 0.0)
        rf = 0.5 / (c - 0.5 / lf);
    else if (ridge_ < 0.0)
        ridge_ = 1.0 - 0.5 / lf - 0.5 / rf - land_;
    else
        land_ = 1.0 - 0.5 / lf - 0.5 / rf - ridge_;
    if (!(depth_ > 0.0) || !std::isfinite(lf) || !std::isfinite(rf) || !std::isfinite(ridge_) ||
        !std::isfinite(land_) || !(lf > 0.0) || !(rf > 0.0) || ridge_ < 0.0 || land_ < 0.0)
        return false;
    leftFrequency = lf;
    rightFrequency = rf;
    ridge = ridge_;
    land = land_;
    depth = depth_;
    return true;
}

bool Profile_sintra::SetSinusoidal(double depth_) {
    return Set(1.0, 1.0, 0.0, 0.0, depth_);
}

void Profile_sintra::Evaluate(double x, double* y, double* dy, double* d2y) const {
    const double a = kTwoPi * leftFrequency, b = kTwoPi * rightFrequency;
    const double x1 = 0.5 / leftFrequency, x2 = x1 + ridge, x3 = 1.0 - land;
    const double h = depth / 2.0;
    if (x < x1) {
        // Rising flank: y = (1 − cos ax)·h, y' = a·h·sin ax, y'' = a²·h·cos ax = a(a·h − a·y).
        *y = (1.0 - std::cos(a * x)) * h;
        *dy = std::sin(a * x) * a * h;
        *d2y = a * (a * h - a * *y);
    } else if (x < x2) {
        *y = depth;
        *dy = 0.0;
        *d2y = 0.0;
    } else {
        const double u = x3 - x;
        if (u > 0.0) {
            // Falling flank in u = X3 − x: y = (1 − cos bu)·h, dy/dx = −b·h·sin bu.
            *y = (1.0 - std::cos(b * u)) * h;
            *dy = -std::sin(b * u) * b * h;
            *d2y = b * (b * h - b * *y);
        } else {
            *y = 0.0;
            *dy = 0.0;
            *d2y = 0.0;
        }
    }
}

double Profile_sintra::CosineArcLengths(double a, double halfDepth, double* out, int m) {
    const double dx = kPi / a / m;
    out[0] = 0.0;
    double yPrev = 0.0;
    for (int k = 1; k <= m; ++k) {
        const double y = (1.0 - std::cos(a * k * dx)) * halfDepth;
        out[k] = out[k - 1] + std::hypot(dx, y - yPrev);
        yPrev = y;
    }
    return out[m];
}

double Profile_sintra::PlaceArcLengthPoints() {
    const int n = pointCount;
    const long long nn = static_cast<long long>(n) * n;
    const int m = static_cast<int>(std::min<long long>(nn, kMaxFlankSamples));
    const double a = kTwoPi * leftFrequency, b = kTwoPi * rightFrequency;
    const double h = depth / 2.0;
    std::vector<double> outA(m + 1), outB;
    const double lengthA = CosineArcLengths(a, h, outA.data(), m);
    double lengthB = lengthA;
    if (rightFrequency != leftFrequency) {
        outB.resize(m + 1);
        lengthB = CosineArcLengths(b, h, outB.data(), m);
    }
    const std::vector<double>& tb = outB.empty() ? outA : outB;
    const double x1 = 0.5 / leftFrequency, x3 = 1.0 - land;

    const double st = (lengthA + lengthB + ridge + land) / n;
    const double g = halfStep ? st / 2.0 : 0.0;
    // Flat bottom, filled from the end of the period: arc distance (N − i)·step − g from x = 1.
    int e = n - 1;
    while (e >= 0 && (n - e) * st - g <= land) {
        pointX[e] = 1.0 - ((n - e) * st - g);
        --e;
    }
    // One pass over the table serves both flanks: from the front along the rising flank
    // (arc position u), from X3 backwards along the falling one (arc position v past the land).
    int i = 0;
    double u = g;
    double v = (n - e) * st - g - land;
    const double pieceA = 0.5 / (m * leftFrequency), pieceB = 0.5 / (m * rightFrequency);
    for (int k = 1; k <= m && i <= e; ++k) {
        // Several points may fall into one sample when the table is coarse.
        while (i <= e && u <= outA[k]) {
            pointX[i] = u == 0.0 ? 0.0 : (k - (outA[k] - u) / (outA[k] - outA[k - 1])) * pieceA;
            ++i;
            u = i * st + g;
        }
        while (i <= e && v <= tb[k]) {
            pointX[e] = x3 - (k - (tb[k] - v) / (tb[k] - tb[k - 1])) * pieceB;
            --e;
            v += st;
        }
    }
    // The rest lie on the flat top, a step apart.
    for (; i <= e; ++i) {
        u = i * st + g;
        pointX[i] = u - lengthA + x1;
    }
    return st;
}

void Profile_sintra::Discretize() {
    const int n = pointCount > 0 ? pointCount : 0;
    pointX.assign(n, 0.0);
    pointY.assign(n, 0.0);
    normalX.assign(n, 0.0);
    normalY.assign(n, 1.0);
    curvature.assign(n, 0.0);
    slope.assign(n, 0.0);
    topX = topY = bottomX = bottomY = 0.0;
    if (n == 0) {
        step = 0.0;
        return;
    }
    if (depth == 0.0) {
        // Flat, whatever the mode: equal steps of x.
        step = 1.0 / n;
        for (int i = 0; i < n; ++i)
            pointX[i] = (halfStep ? i + 0.5 : i) * step;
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
        double y, dy, d2y;
        Evaluate(pointX[i], &y, &dy, &d2y);
        pointY[i] = y;
        slope[i] = dy;
        // Unit normal (−y', 1)/sqrt(1 + y'²); curvature −y''/(1 + y'²)^1.5 (positive on a crest).
        const double g = 1.0 + dy * dy;
        normalY[i] = 1.0 / std::sqrt(g);
        normalX[i] = -normalY[i] * dy;
        curvature[i] = d2y == 0.0 ? 0.0 : -d2y * normalY[i] / g;
    }

    // Where a flank meets a flat part the curvature jumps by a²·depth/2 (rising flank) or
    // b²·depth/2 (falling flank). The points next to the join share half the jump (hA, hB) in
    // proportion to their distance m (in steps) from it, so the sampled curvature integrates
    // to the turning of the normal across the join.
    const double a = kTwoPi * leftFrequency, b = kTwoPi * rightFrequency;
    const double hA = a * a * (depth / 2.0) / 2.0, hB = b * b * (depth / 2.0) / 2.0;
    const double x1 = 0.5 / leftFrequency, x2 = x1 + ridge, x3 = 1.0 - land;
    if (ridge > 0.0) {
        int i = 1;
        while (i < n && pointX[i] < x1)
            ++i;
        if (i < n) {
            const double m = (pointX[i] - x1) / step;
            curvature[i] += (1.0 - m) * hA;
            curvature[i - 1] *= (1.0 - m / 2.0);
            while (i < n && pointX[i] < x2)
                ++i;
            if (i < n) {
                const double m2 = (x2 - pointX[i - 1]) / step;
                curvature[i] *= (1.0 - m2 / 2.0);
                curvature[i - 1] += (1.0 - m2) * hB;
            }
        }
    }
    if (land > 0.0) {
        // The join at x = 0 (≡ 1): flat bottom before it, rising flank after it. With point 0
        // on the join itself (no half step) this halves its curvature to −hA; with point 0
        // half a step in, the flank keeps the larger share and the last point of the bottom
        // takes the rest.
        const double before = 1.0 - pointX[n - 1]; // distance of the last point from the join
        if (pointX[n - 1] >= x3 && before <= step * (1.0 + 1e-9)) {
            const double m = std::clamp(before / step, 0.0, 1.0);
            curvature[0] *= (1.0 - m / 2.0);
            curvature[n - 1] -= (1.0 - m) * hA;
        } else {
            curvature[0] = -hA;
        }
        int i = n - 1;
        while (i >= 0 && pointX[i] > x3)
            --i;
        if (i >= 0) {
            const double next = i + 1 < n ? pointX[i + 1] : pointX[0] + 1.0;
            const double m = (next - x3) / step;
            curvature[i + 1 < n ? i + 1 : 0] -= (1.0 - m) * hB;
            curvature[i] *= (1.0 - m / 2.0);
        }
    }
    topX = x1;
    topY = depth;
}
