#pragma once

#include "kernel/profile.h"

#include <cstdint>
#include <vector>

// The placed borders of one grating: per border its discretised profile (not owned) and its
// horizontal and vertical shift, plus the measured closeness of neighbouring borders.
//
// Placement convention (period units, period 1): borders are numbered from 0 at the top;
// medium m lies between border m − 1 above and border m below. Point i of border b lies at
//   (Profile::X(i) + shiftX[b],  Profile::Y(i) − shiftY[b]),
// the horizontal shift added, the vertical shift a depth measured downwards.
//
// The profiles must stay alive and unchanged as long as the geometry refers to them; the
// caller deletes them after the geometry. Indices are not validated (a caller error).
class GratingGeometry {
public:
    explicit GratingGeometry(int borders);
    ~GratingGeometry() = default;
    GratingGeometry(const GratingGeometry&) = delete;
    GratingGeometry& operator=(const GratingGeometry&) = delete;

    // Stores profile and shifts of border b; the gaps on both sides of it become stale.
    void SetBorder(int b, Profile* profile, double shiftX, double shiftY);
    // Smallest distance between border b − 1 and border b (0 when they touch or cross),
    // measured once until one of the two is set again. Valid for 1 ≤ b < borderCount.
    double GetMinDistance(int b);
    void UpdateGap(int b);

    // Compares every point of the upper border (placed at (X(i) − dx, Y(i) + dy)) with every
    // point of the lower border (at (X(j), Y(j))), horizontal distances taken across the
    // nearest period.
    //   minDistance  out: smallest point-to-point distance, 0 when two consecutive-point
    //                segments touch or cross; 9.987654321e24 for an upper border without points.
    //   maxGap       out: largest height of an upper point above the horizontally nearest lower
    //                point (the highest of equally near ones), never below 0.
    static void MeasureGap(const Profile* upper, const Profile* lower, double dx, double dy,
                           float* minDistance, float* maxGap);
    // Whether segment (x1, y1)–(x2, y2) and segment (x3, y3)–(x4, y4) touch or cross; touching
    // end points and collinear overlaps count.
    static bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double x4, double y4);

    // Read-only accessors used by the solver.
    int GetBorderCount() const { return borderCount; }
    // Largest point count of the borders, 0 without borders.
    int GetMaxPoints() const;
    // Placed coordinates of point i of border b.
    double PointX(int b, int i) const { return profiles[b]->X(i) + shiftX[b]; }
    double PointY(int b, int i) const { return profiles[b]->Y(i) - shiftY[b]; }

    int borderCount;
    std::vector<Profile*> profiles;
    std::vector<double> shiftX;
    std::vector<double> shiftY;
    // For border b ≥ 1: minDistance[b] and maxGap[b] are up to date. Entry 0 is never used.
    std::vector<uint8_t> gapKnown;
    std::vector<float> minDistance;
    std::vector<float> maxGap;
};
