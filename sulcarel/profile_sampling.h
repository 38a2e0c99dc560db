// The points of a Sulcarel profile record as the kernel's discretised profiles place them: the
// common ground of the conversion to a polygon and of the plain randomisation, which both turn
// a profile of any type into the points of a polygon.
#pragma once

#include "kernel/gt_polygon.h"

#include <vector>

class CProfileRecord;
struct SGrooveShape;

// How the points of one period are placed.
struct SProfileSampling {
    int pointCount = 0;
    // Equal steps of arc length (the kernel's mode 1) instead of equal steps of x (mode 0).
    bool byArcLength = false;
    // Every point half a step on, so that none falls on x = 0.
    bool halfStep = false;
    // Equal steps over the whole period; a polyline sampled without it keeps its vertices among
    // the points.
    bool equidistant = true;
};

// The outline nodes of a trapezoid-family groove, from (0, 0), with wL = depth / tan(left
// angle): common (subtype 0) and lamellar (1) (0, 0), (wL, depth), (wL + ridge, depth),
// (1 − land, 0); triangular (2) and sawtooth (3) (0, 0), (wL, depth). The land or the falling
// wall closes the outline to (1, 0).
std::vector<SGTNode> TrapezoidOutline(const SGrooveShape& shape, int subtype);

// The points (X(i), Y(i)), i = 0 … N − 1, of the periodic polyline through `vertices` (x from 0
// on; the kernel closes it from the last vertex to (1, height of the first), and a vertex at
// (1, 0) closing it already is the same outline).
std::vector<SGTNode> SamplePolyline(const std::vector<SGTNode>& vertices,
                                    const SProfileSampling& sampling);

// The points of the record's profile (`subtype` for the trapezoid and sine-trapezoid
// families): type 0 the polyline of TrapezoidOutline; type 1 the sine trapezoid (common) or
// the sinusoid (subtype 1); type 2 the series Σ c_k (cos or sin) 2πkx of its terms, terms of one
// harmonic and kind adding up; type 3 the polyline (0, 0), the nodes, (1, 0); type 4 the curve.
// False, with no points, for a record without a profile or a shape the kernel refuses.
bool SampleRecordProfile(const CProfileRecord& record, int subtype,
                         const SProfileSampling& sampling, std::vector<SGTNode>* points);

// The highest and the lowest ordinate of the record's profile as the kernel's discretised
// profile of `pointCount` points finds them (Profile::topY, bottomY; period units, with the
// series' heights and the polygon's and curve's heights in units of the PSC): the trapezoid
// family as the kernel's trapezoid of the subtype, the sine trapezoid or sinusoid, the series,
// the polyline through the polygon's nodes, the curve (sampled along its length, so that an
// overhang counts). The polyline and the shapes take their extremes from their vertices, each
// compared with the base line 0; the series and the curve from their points. False, with both
// 0, for a record without a profile; a shape the kernel refuses is flat.
bool RecordProfileExtremes(const CProfileRecord& record, int subtype, int pointCount,
                           double* lowest, double* highest);

// The polyline (0, 0), the polygon's nodes in order, (1, 0), the path every Sulcarel polygon
// describes between its fixed end points.
std::vector<SGTNode> PolygonPath(const CGTPolygon& polygon);

// The length of a path of nodes, the sum of its segments' lengths.
double PathLength(const std::vector<SGTNode>& path);
