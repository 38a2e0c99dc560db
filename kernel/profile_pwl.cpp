#include "kernel/profile_pwl.h"

#include "common/constants.h"

#include <cmath>
#include <limits>

namespace {

// Segments shorter than this (in periods) are degenerate: a point on one would get a normal and
// a Jacobian from rounding noise.
constexpr double kDegenerateLength = 1e-12;
// Tolerance of the equidistant scan when it decides that a candidate has left its segment.
constexpr double kScanTolerance = 1e-15;

} // namespace

void PiecewiseLinear::Set(int count, double* x, double* y) {
    vertexCount = count;
    vertexX = x;
    vertexY = y;
}

void PiecewiseLinear::SetVertices(int count, double* x, double* y) {
    Set(count, x, y);
}

Profile_pwl::Profile_pwl() {
    equidistant = false;
}

double Profile_pwl::SegmentEndX(int i) const {
    return i + 1 < vertexCount ? vertexX[i + 1] : 1.0;
}
double Profile_pwl::SegmentEndY(int i) const {
    return i + 1 < vertexCount ? vertexY[i + 1] : vertexY[0];
}

void Profile_pwl::DropDegenerateSegments() {
    // A vertex that coincides with the end of its segment's predecessor adds a segment of no
    // length; dropping it leaves the same polygon. Vertex 0 anchors the period and stays.
    int i = 1;
    while (i < vertexCount) {
        if (std::hypot(vertexX[i] - vertexX[i - 1], vertexY[i] - vertexY[i - 1]) <
            kDegenerateLength) {
            for (int k = i; k + 1 < vertexCount; ++k) {
                vertexX[k] = vertexX[k + 1];
                vertexY[k] = vertexY[k + 1];
            }
            --vertexCount;
        } else {
            ++i;
        }
    }
    // The closing segment from the last vertex to (1, y0).
    if (vertexCount > 1 && std::hypot(1.0 - vertexX[vertexCount - 1],
                                      vertexY[0] - vertexY[vertexCount - 1]) < kDegenerateLength)
        --vertexCount;
}

void Profile_pwl::DropFlattestVertex() {
    const int v = vertexCount;
    if (v <= 1)
        return;
    // Distance of vertex i from the chord PQ of its two neighbours:
    //   |(yP − yi)(xQ − xP) + (xP − xi)(yP − yQ)| / |PQ|  (cross product over the chord length).
    // Vertex 0 is never dropped: it holds the start of the period at x = 0.
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 1; i < v; ++i) {
        const double xp = vertexX[i - 1], yp = vertexY[i - 1];
        const double xq = SegmentEndX(i), yq = SegmentEndY(i);
        const double xi = vertexX[i], yi = vertexY[i];
        const double chord = std::hypot(xq - xp, yq - yp);
        double distance;
        if (chord > 0.0)
            distance = std::fabs((yp - yi) * (xq - xp) + (xp - xi) * (yp - yq)) / chord;
        else
            distance = std::hypot(xi - xp, yi - yp); // a spike: both neighbours coincide
        // Strictly smaller wins: the first of equal distances goes.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    for (int k = best; k + 1 < v; ++k) {
        vertexX[k] = vertexX[k + 1];
        vertexY[k] = vertexY[k + 1];
    }
    --vertexCount;
}

void Profile_pwl::ComputeSegments(std::vector<double>& lengths, std::vector<double>& arcLengths) {
    const int v = vertexCount;
    std::vector<double> theta(v);
    for (int i = 0; i < v; ++i) {
        const double dx = SegmentEndX(i) - vertexX[i];
        const double dy = SegmentEndY(i) - vertexY[i];
        const double length = std::sqrt(dx * dx + dy * dy);
        arcLengths[i] = length;
        // Parameter length: along x in mode 0, along the segment otherwise.
        lengths[i] = mode == 0 ? dx : length;
        if (dx != 0.0) {
            slope[i] = dy / dx;
            normalY[i] = dx / length;
            normalX[i] = -dy / length;
        } else {
            const double s = dy > 0.0 ? 1.0 : -1.0;
            slope[i] = s * kNoValue;
            normalY[i] = 0.0;
            normalX[i] = -s;
        }
        // Direction of travel along the segment; atan2 keeps a segment that runs backwards
        // (an overhang) pointing backwards, so its corners turn the right way.
        theta[i] = std::atan2(dy, dx);
    }
    // Corner angle at vertex i: π plus the turn from the incoming to the outgoing segment,
    //   π − θ(i−1) + θ(i), brought into (−π, π]
    // (π straight on, π/2 on a crest of two 45° walls, −π/2 in a trough of them).
    for (int i = v - 1; i >= 0; --i) {
        const double before = theta[i == 0 ? v - 1 : i - 1];
        double angle = kPi - before + theta[i];
        while (angle > kPi)
            angle -= 2.0 * kPi;
        while (angle <= -kPi)
            angle += 2.0 * kPi;
        cornerAngle[i] = angle;
    }
}

void Profile_pwl::FindVertexExtremes() {
    topX = topY = bottomX = bottomY = 0.0;
    for (int i = 0; i < vertexCount; ++i) {
        if (vertexY[i] > topY) {
            topX = vertexX[i];
            topY = vertexY[i];
        } else if (vertexY[i] < bottomY) {
            bottomX = vertexX[i];
            bottomY = vertexY[i];
        }
    }
}

void Profile_pwl::DistributePoints(const std::vector<double>& lengths) {
    const int v = vertexCount;
    const int n = pointCount;
    std::vector<int> count(v);
    long long total = 0;
    for (int i = 0; i < v; ++i) {
        // Points in proportion to the segment's length, at least one per segment.
        count[i] = static_cast<int>(std::round(lengths[i] / step));
        if (count[i] <= 0)
            count[i] = 1;
        total += count[i];
    }
    // Give or take the missing or surplus points one by one where the spacing then comes
    // closest to step.
    while (total != n) {
        const int c = total > n ? 1 : -1;
        int best = -1;
        double bestMiss = 0.0;
        for (int i = 0; i < v; ++i) {
            if (count[i] == c)
                continue; // a segment keeps at least one point
            const double miss = std::fabs(step - lengths[i] / (count[i] - c));
            if (best < 0 || miss < bestMiss) {
                best = i;
                bestMiss = miss;
            }
        }
        if (best < 0)
            break;
        count[best] -= c;
        total -= c;
    }
    vertexPoint[0] = 0;
    for (int k = 0; k < v; ++k)
        vertexPoint[k + 1] = vertexPoint[k] + count[k];
}

void Profile_pwl::PlacePoints(const std::vector<double>& lengths,
                              const std::vector<double>& arcLengths) {
    for (int i = 0; i < vertexCount; ++i) {
        const int p = vertexPoint[i];
        const int ni = vertexPoint[i + 1] - p;
        if (ni <= 0)
            continue;
        const double x0 = vertexX[i], y0 = vertexY[i];
        const double dx = SegmentEndX(i) - x0, dy = SegmentEndY(i) - y0;
        // Point spacing over step; in mode 0 the spacing along x becomes arc length by 1/ny.
        // A vertical wall has no extent along x: its one point carries the wall's arc length.
        if (mode == 0)
            jacobian[i] =
                normalY[i] != 0.0 ? lengths[i] / ni / step / normalY[i] : arcLengths[i] / ni / step;
        else
            jacobian[i] = lengths[i] / ni / step;
        for (int j = 0; j < ni; ++j) {
            double f;
            if (mode == 2) {
                // f = sin²((j + ½)π / 2n): crowded towards both ends of the segment.
                const double s = std::sin((j + 0.5) * kPi / (2.0 * ni));
                f = s * s;
            } else {
                f = (halfStep ? j + 0.5 : j) / ni;
            }
            pointX[p + j] = x0 + f * dx;
            pointY[p + j] = y0 + f * dy;
        }
    }
}

void Profile_pwl::PlaceEquidistantPoints() {
    const int v = vertexCount;
    const int n = pointCount;
    int k = 0;
    double dxs = 0.0, dys = 0.0;
    auto enterSegment = [&](int s) {
        if (mode == 0) {
            // Steps of x; the height follows the segment's slope.
            dxs = step;
            dys = normalY[s] != 0.0 ? -step * normalX[s] / normalY[s] : 0.0;
            jacobian[s] =
                normalY[s] != 0.0
                    ? 1.0 / normalY[s]
                    : std::hypot(SegmentEndX(s) - vertexX[s], SegmentEndY(s) - vertexY[s]) / step;
        } else {
            // Steps of arc length along the segment's direction.
            dxs = step * normalY[s];
            dys = -step * normalX[s];
            jacobian[s] = 1.0;
        }
    };
    vertexPoint[0] = 0;
    double c = halfStep ? 0.5 : 0.0; // position in the current segment, in steps
    enterSegment(0);
    for (int j = 0; j < n; ++j) {
        while (k < v - 1) {
            const double endX = SegmentEndX(k), endY = SegmentEndY(k);
            double span, beyond;
            if (std::fabs(dxs) >= kScanTolerance) {
                beyond = (vertexX[k] + c * dxs - endX) * (dxs > 0.0 ? 1.0 : -1.0);
                span = (endX - vertexX[k]) / dxs;
            } else {
                beyond = (vertexY[k] + c * dys - endY) * (dys > 0.0 ? 1.0 : -1.0);
                span = dys != 0.0 ? (endY - vertexY[k]) / dys : 0.0;
            }
            if (beyond < kScanTolerance)
                break;
            vertexPoint[k + 1] = j;
            c -= span;
            ++k;
            enterSegment(k);
        }
        pointX[j] = vertexX[k] + c * dxs;
        pointY[j] = vertexY[k] + c * dys;
        c += 1.0;
    }
    // Segments the scan never reached (rounding at the end of the period) hold no points.
    for (int s = k + 1; s <= v; ++s)
        vertexPoint[s] = n;
    for (int s = k + 1; s < v; ++s)
        enterSegment(s);
    vertexPoint[v] = n;
}

void Profile_pwl::Discretize() {
    if (vertexCount <= 0 || !vertexX || !vertexY) {
        // No vertices: a flat line at height 0.
        flatX = flatY = 0.0;
        Set(1, &flatX, &flatY);
    }
    DropDegenerateSegments();
    while (pointCount > 0 && vertexCount > pointCount && vertexCount > 1)
        DropFlattestVertex();

    const int v = vertexCount;
    const int n = pointCount > 0 ? pointCount : 0;
    slope.assign(v, 0.0);
    normalX.assign(v, 0.0);
    normalY.assign(v, 0.0);
    cornerAngle.assign(v, 0.0);
    jacobian.assign(v, 0.0);
    vertexPoint.assign(v + 1, 0);
    curvature.clear();
    std::vector<double> lengths(v), arcLengths(v);
    ComputeSegments(lengths, arcLengths);
    FindVertexExtremes();

    double total = 0.0;
    for (double l : lengths)
        total += l;
    step = n > 0 ? total / n : 0.0;
    pointX.assign(n, 0.0);
    pointY.assign(n, 0.0);
    if (n == 0)
        return;
    if (equidistant && mode != 2) {
        PlaceEquidistantPoints();
    } else {
        DistributePoints(lengths);
        PlacePoints(lengths, arcLengths);
    }
}

int Profile_pwl::FindSegment(int p, bool* atVertex) const {
    const int v = vertexCount;
    *atVertex = false;
    if (v <= 0)
        return 0;
    int lo = 0, hi = v, mid = v / 2;
    while (vertexPoint[mid] != p) {
        if (vertexPoint[mid] < p) {
            lo = mid + 1;
            if (p < vertexPoint[lo])
                return mid;
        } else {
            hi = mid - 1;
            if (vertexPoint[hi] < p)
                return hi;
        }
        mid = (lo + hi) / 2;
    }
    // Segments that received no point share their start index with the next one: the point
    // belongs to the last segment that starts at it.
    while (mid + 1 < v && vertexPoint[mid + 1] == p)
        ++mid;
    // The first point of a segment lies on its vertex unless the points sit half a step on, or
    // are crowded towards the ends (mode 2 puts the first one sin²(π/4n) of the segment in):
    // such a point has its segment's normal and no corner.
    *atVertex = !halfStep && mode != 2;
    return mid;
}

double Profile_pwl::VertexNormal(int k, const std::vector<double>& component) const {
    // A point on vertex k stands for two half cells, h·J_before/2 on the segment that ends
    // there and h·J_k/2 on the one that starts there (their sum h·Jacobian is its weight). The
    // integrals over the cell of ∂G/∂n and of the normal derivative of the field are then those
    // of the normal (J_before·n_before + J_k·n_k)/(J_before + J_k), not renormalised: the plain
    // average of the two normals when both segments have the same spacing.
    const int before = k == 0 ? vertexCount - 1 : k - 1;
    const double a = jacobian[before], b = jacobian[k];
    return (a * component[before] + b * component[k]) / (a + b);
}

double Profile_pwl::NormalX(int i) const {
    bool atVertex;
    const int k = FindSegment(RotatedIndex(i), &atVertex);
    if (!atVertex)
        return normalX[k];
    return VertexNormal(k, normalX);
}

double Profile_pwl::NormalY(int i) const {
    bool atVertex;
    const int k = FindSegment(RotatedIndex(i), &atVertex);
    if (!atVertex)
        return normalY[k];
    return VertexNormal(k, normalY);
}

double Profile_pwl::Curvature(int) const {
    return 0.0;
}

double Profile_pwl::Slope(int i) const {
    bool atVertex;
    const int k = FindSegment(RotatedIndex(i), &atVertex);
    if (!atVertex)
        return slope[k];
    const int before = k == 0 ? vertexCount - 1 : k - 1;
    return 0.5 * (slope[before] + slope[k]);
}

bool Profile_pwl::IsCorner(int i) const {
    bool atVertex;
    FindSegment(RotatedIndex(i), &atVertex);
    return atVertex;
}

double Profile_pwl::CornerAngle(int i) const {
    bool atVertex;
    const int k = FindSegment(RotatedIndex(i), &atVertex);
    return atVertex ? cornerAngle[k] : 0.0;
}

double Profile_pwl::Jacobian(int i) const {
    const int p = RotatedIndex(i);
    bool atVertex;
    const int k = FindSegment(p, &atVertex);
    if (mode == 2) {
        // d(point)/dj over step for f = sin²((j + ½)π / 2n):
        //   jacobian·(π/2)·sin((j + ½)π / n),  j = p − vertexPoint[k], n = points of the segment
        const int ni = vertexPoint[k + 1] - vertexPoint[k];
        return jacobian[k] * (kPi / 2.0) * std::sin((p - vertexPoint[k] + 0.5) * kPi / ni);
    }
    if (!atVertex)
        return jacobian[k];
    const int before = k == 0 ? vertexCount - 1 : k - 1;
    return 0.5 * (jacobian[before] + jacobian[k]);
}

double Profile_pwl::InverseJacobian(int i) const {
    return 1.0 / Jacobian(i);
}
