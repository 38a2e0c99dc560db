#include "kernel/grating_geometry.h"

#include "common/constants.h"
#include "model/base/numerics.h"

#include <algorithm>
#include <cmath>

GratingGeometry::GratingGeometry(int borders)
    : borderCount(borders), profiles(borders > 0 ? borders : 0, nullptr),
      shiftX(profiles.size(), 0.0), shiftY(profiles.size(), 0.0), gapKnown(profiles.size(), 0),
      minDistance(profiles.size(), 0.0f), maxGap(profiles.size(), 0.0f) {}

void GratingGeometry::SetBorder(int b, Profile* profile, double sx, double sy) {
    profiles[b] = profile;
    shiftX[b] = sx;
    shiftY[b] = sy;
    gapKnown[b] = 0;
    if (b < borderCount - 1)
        gapKnown[b + 1] = 0;
}

double GratingGeometry::GetMinDistance(int b) {
    UpdateGap(b);
    return minDistance[b];
}

void GratingGeometry::UpdateGap(int b) {
    if (gapKnown[b])
        return;
    // Only the horizontal offset modulo the period matters for the distance.
    double dx = shiftX[b] - shiftX[b - 1];
    dx -= std::floor(dx);
    const double dy = shiftY[b] - shiftY[b - 1];
    MeasureGap(profiles[b - 1], profiles[b], dx, dy, &minDistance[b], &maxGap[b]);
    gapKnown[b] = 1;
}

int GratingGeometry::GetMaxPoints() const {
    int m = 0;
    for (const Profile* p : profiles)
        if (p != nullptr)
            m = std::max(m, p->pointCount);
    return m;
}

bool GratingGeometry::SegmentsIntersect(double x1, double y1, double x2, double y2, double x3,
                                        double y3, double x4, double y4) {
    // Bounding boxes must overlap on both axes (inclusive).
    if (std::max(x3, x4) < std::min(x1, x2) || std::max(x1, x2) < std::min(x3, x4))
        return false;
    if (std::max(y3, y4) < std::min(y1, y2) || std::max(y1, y2) < std::min(y3, y4))
        return false;
    // Each segment's end points lie on opposite sides of (or on) the other's line: the two
    // cross products of the end points with the segment direction have product ≤ 0.
    const double c1 = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) *
                      ((x4 - x1) * (y2 - y1) - (y4 - y1) * (x2 - x1));
    const double c2 = ((x1 - x3) * (y4 - y3) - (y1 - y3) * (x4 - x3)) *
                      ((x2 - x3) * (y4 - y3) - (y2 - y3) * (x4 - x3));
    return c1 <= 0.0 && c2 <= 0.0;
}

void GratingGeometry::MeasureGap(const Profile* upper, const Profile* lower, double dx, double dy,
                                 float* minDistanceOut, float* maxGapOut) {
    const int nu = upper != nullptr ? upper->pointCount : 0;
    const int nl = lower != nullptr ? lower->pointCount : 0;
    if (nu <= 0) {
        *minDistanceOut = static_cast<float>(kNoValue);
        *maxGapOut = 0.0f;
        return;
    }
    double minSq = kNoValue * kNoValue;
    double gapMax = 0.0;
    bool crossed = false;
    for (int i = 0; i < nu; ++i) {
        const double xi = upper->X(i) - dx, yi = upper->Y(i) + dy;
        double bestH = 1.0, gapI = 0.0;
        for (int j = 0; j < nl; ++j) {
            const double xj = lower->X(j), yj = lower->Y(j);
            // Horizontal distance across the nearest period; vertical height of i above j.
            const double h = DistanceToInteger(xj - xi);
            const double v = yi - yj;
            if (h < bestH) {
                bestH = h;
                gapI = v;
            } else if (h == bestH) {
                gapI = std::max(gapI, v);
            }
            minSq = std::min(minSq, v * v + h * h);
            if (crossed || i == 0 || j == 0)
                continue;
            // Segments of consecutive points; the segment from the last point to the first
            // point of the next period is never tested.
            const double ux0 = upper->X(i - 1) - dx, uy0 = upper->Y(i - 1) + dy;
            const double lx0 = lower->X(j - 1), ly0 = lower->Y(j - 1);
            if (std::fabs(xi - ux0) < 0.99 && std::fabs(xj - lx0) < 0.99)
                crossed = SegmentsIntersect(ux0, uy0, xi, yi, lx0, ly0, xj, yj);
            // A lower segment beyond the end of the period meets the upper border near its
            // start one period earlier, one before the start near its end one period later.
            if (!crossed && xj > 1.0 && xi < 0.5)
                crossed = SegmentsIntersect(ux0, uy0, xi, yi, lx0 - 1.0, ly0, xj - 1.0, yj);
            if (!crossed && xj < 0.0 && xi > 0.5)
                crossed = SegmentsIntersect(ux0, uy0, xi, yi, lx0 + 1.0, ly0, xj + 1.0, yj);
        }
        gapMax = std::max(gapMax, gapI);
    }
    *minDistanceOut = crossed ? 0.0f : static_cast<float>(std::sqrt(minSq));
    *maxGapOut = static_cast<float>(gapMax);
}
