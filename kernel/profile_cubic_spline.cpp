#include "kernel/profile_cubic_spline.h"

#include <cmath>
#include <vector>

namespace {
// Samples of the arc-length table over the whole curve.
constexpr int kSamples = 100000;
} // namespace

Profile_cubicSpline::Profile_cubicSpline() {
    equidistant = false;
}

double Profile_cubicSpline::XAt(int k, double t) const {
    return ax[k] + t * (bx[k] + t * (cx[k] + t * dx[k]));
}
double Profile_cubicSpline::YAt(int k, double t) const {
    return ay[k] + t * (by[k] + t * (cy[k] + t * dy[k]));
}
double Profile_cubicSpline::DX(int k, double t) const {
    return bx[k] + 2.0 * cx[k] * t + 3.0 * dx[k] * t * t;
}
double Profile_cubicSpline::DY(int k, double t) const {
    return by[k] + 2.0 * cy[k] * t + 3.0 * dy[k] * t * t;
}
double Profile_cubicSpline::D2X(int k, double t) const {
    return 2.0 * cx[k] + 6.0 * dx[k] * t;
}
double Profile_cubicSpline::D2Y(int k, double t) const {
    return 2.0 * cy[k] + 6.0 * dy[k] * t;
}

void Profile_cubicSpline::AllocatePoints(int n) {
    pointX.assign(n, 0.0);
    pointY.assign(n, 0.0);
    slope.assign(n, 0.0);
    normalX.assign(n, 0.0);
    normalY.assign(n, 1.0);
    curvature.assign(n, 0.0);
    topX = topY = bottomX = bottomY = 0.0;
}

void Profile_cubicSpline::SetLocalGeometry(int i, int k, double t) {
    const double x1 = DX(k, t), y1 = DY(k, t);
    const double x2 = D2X(k, t), y2 = D2Y(k, t);
    const double speed2 = x1 * x1 + y1 * y1;
    const double speed = std::sqrt(speed2);
    slope[i] = y1 / x1;
    // (−y', x')/|r'|: equal to sign(x')·(−slope, 1)/sqrt(1 + slope²), and still finite where
    // the tangent is vertical (x' = 0) on an overhang.
    normalY[i] = x1 / speed;
    normalX[i] = -y1 / speed;
    // Signed curvature of a plane curve, −(x'y'' − x''y')/|r'|³.
    curvature[i] = -(x1 * y2 - x2 * y1) / (speed2 * speed);
}

void Profile_cubicSpline::UpdateExtremes(int i) {
    if (pointY[i] > topY) {
        topX = pointX[i];
        topY = pointY[i];
    } else if (pointY[i] < bottomY) {
        bottomX = pointX[i];
        bottomY = pointY[i];
    }
}

void Profile_cubicSpline::Discretize() {
    if (mode == 0)
        PlacePointsByX(pointCount);
    else if (mode == 1)
        PlaceArcLengthPoints(pointCount);
}

void Profile_cubicSpline::PlacePointsByX(int n) {
    if (n < 0)
        n = 0;
    AllocatePoints(n);
    step = n > 0 ? 1.0 / n : 0.0;
    if (n == 0 || knotCount < 2)
        return;
    int j = 1;
    for (int i = 0; i < n; ++i) {
        const double x = (halfStep ? i + 0.5 : i) * step;
        while (x > knotX[j] && j < knotCount - 1)
            ++j;
        const int k = j - 1;
        const double chord = std::hypot(knotX[j] - knotX[k], knotY[j] - knotY[k]);
        // First estimate of the parameter, linear in the abscissa; then Newton steps on
        // x(t) = x so that the point and its normal lie on the curve at that abscissa
        // (x(t) is not linear in the chord-length parameter).
        double t = (x - knotX[k]) * chord / (knotX[j] - knotX[k]);
        for (int it = 0; it < 8; ++it) {
            const double d = DX(k, t);
            if (!(d > 0.0))
                break;
            double next = t - (XAt(k, t) - x) / d;
            if (next < 0.0)
                next = 0.0;
            if (next > chord)
                next = chord;
            const bool done = std::fabs(next - t) <= 1e-15 * (1.0 + chord);
            t = next;
            if (done)
                break;
        }
        pointX[i] = x;
        pointY[i] = YAt(k, t);
        SetLocalGeometry(i, k, t);
        UpdateExtremes(i);
    }
}

void Profile_cubicSpline::PlaceArcLengthPoints(int n) {
    if (n < 0)
        n = 0;
    AllocatePoints(n);
    step = 0.0;
    const int segments = knotCount - 1;
    if (n == 0 || segments < 1)
        return;

    // 1. Chord lengths of the segments and their sum.
    std::vector<double> q(segments);
    double total = 0.0;
    for (int k = 0; k < segments; ++k) {
        q[k] = std::hypot(knotX[k + 1] - knotX[k], knotY[k + 1] - knotY[k]);
        total += q[k];
    }
    // 2. First estimate of each segment's arc length: a polyline over samples shared out by
    //    chord length.
    std::vector<int> count(segments);
    std::vector<double> r(segments, 0.0);
    int used = 0;
    for (int k = 0; k < segments; ++k) {
        count[k] = k + 1 < segments ? static_cast<int>(q[k] / total * kSamples) : kSamples - used;
        used += count[k];
        if (count[k] < 2)
            continue;
        const double c = q[k] / count[k];
        double px = XAt(k, 0.0), py = YAt(k, 0.0);
        for (int j = 1; j < count[k]; ++j) {
            const double nx = XAt(k, j * c), ny = YAt(k, j * c);
            r[k] += std::hypot(nx - px, ny - py);
            px = nx;
            py = ny;
        }
    }
    double rTotal = 0.0;
    for (double v : r)
        rTotal += v;
    // Too few samples for any estimate: share by chord length instead.
    const bool byChord = !(rTotal > 0.0);
    // 3. The sample table, shared out again by the estimated arc lengths. Each sample keeps its
    //    segment, its parameter on the segment and the cumulative polyline length S from the
    //    first sample; a closing entry at the last knot makes S end at the full period length.
    std::vector<double> sampleT, sampleS;
    std::vector<int> sampleSeg;
    sampleT.reserve(kSamples + 1);
    sampleS.reserve(kSamples + 1);
    sampleSeg.reserve(kSamples + 1);
    std::vector<int> count2(segments);
    used = 0;
    for (int k = 0; k < segments; ++k) {
        const double share = byChord ? q[k] / total : r[k] / rTotal;
        count2[k] = k + 1 < segments ? static_cast<int>(share * kSamples) : kSamples - used;
        if (count2[k] < 0)
            count2[k] = 0;
        used += count2[k];
    }
    double px = 0.0, py = 0.0, s = 0.0;
    bool first = true;
    auto addSample = [&](int k, double t) {
        const double x = XAt(k, t), y = YAt(k, t);
        if (!first)
            s += std::hypot(x - px, y - py);
        first = false;
        px = x;
        py = y;
        sampleT.push_back(t);
        sampleS.push_back(s);
        sampleSeg.push_back(k);
    };
    for (int k = 0; k < segments; ++k)
        for (int j = 0; j < count2[k]; ++j)
            addSample(k, j * q[k] / count2[k]);
    addSample(segments - 1, q[segments - 1]);
    const int tableSize = static_cast<int>(sampleS.size());

    // 4. Step: the curve's length over n.
    const double e = sampleS[tableSize - 1] / n;
    step = e;

    int i = 0;
    double target = e;
    if (!halfStep) {
        // 5. Point 0 is the first knot.
        const double b0 = bx[0], c0 = by[0];
        const double speed2 = b0 * b0 + c0 * c0, speed = std::sqrt(speed2);
        pointX[0] = knotX[0];
        pointY[0] = knotY[0];
        slope[0] = c0 / b0;
        normalY[0] = b0 / speed;
        normalX[0] = -c0 / speed;
        curvature[0] = -2.0 * (bx[0] * cy[0] - by[0] * cx[0]) / (speed2 * speed);
        UpdateExtremes(0);
        i = 1;
    } else {
        target = e / 2.0;
    }
    // 6. Each further point one step further along the table.
    int k = 1;
    for (; i < n; ++i, target += e) {
        while (k < tableSize - 1 && sampleS[k] < target)
            ++k;
        const int seg = sampleSeg[k - 1];
        const double dS = sampleS[k] - sampleS[k - 1];
        const double piece = count2[seg] > 0 ? q[seg] / count2[seg] : 0.0;
        double t = sampleT[k - 1] + (dS > 0.0 ? piece * (target - sampleS[k - 1]) / dS : 0.0);
        if (t > q[seg])
            t = q[seg]; // a segment too short for a sample of its own lies in this chord

        pointX[i] = XAt(seg, t);
        pointY[i] = YAt(seg, t);
        SetLocalGeometry(i, seg, t);
        UpdateExtremes(i);
    }
}
