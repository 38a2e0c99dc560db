#pragma once

#include "kernel/gt_polygon.h"

#include <memory>
#include <vector>

class CCubicSplineProfile;

// Closed parametric cubic-spline curve through nodes (a groove curve that may overhang),
// parametrised by the cumulative chord length s. On segment k (node k to node k + 1)
//   x(t) = ax[k] + bx[k]·t + cx[k]·t² + dx[k]·t³,  y(t) likewise,  0 ≤ t ≤ chord k.
// The splines are periodic in their derivatives, so the curve joins smoothly across the
// period boundary.
struct SCubicSplineCurve {
    SCubicSplineCurve() = default;
    ~SCubicSplineCurve() = default;

    // Recomputes the coefficients from the nodes (at least three for a periodic cubic; two
    // give the straight segment, fewer no curve).
    void Build();
    // The curve as a polygon of max(n, trunc(500·length of the chords)) nodes ending at (1, 0).
    // A curve that needs more nodes than a polygonal profile block holds
    // (CPolyProfile::kMaxSegmentCount; a length above about 20 periods) is refused with
    // CCheckException 2, the check's code for border parameters that give no usable profile.
    std::unique_ptr<CGTPolygon> ToPolygon() const;

    int NodeCount() const { return static_cast<int>(nodes.size()); }

    std::vector<SGTNode> nodes;
    std::vector<double> ax, bx, cx, dx;
    std::vector<double> ay, by, cy, dy;
};

// Stores a groove curve through `nodes` into a cubic-spline profile block: "spline nodes count"
// (3 … 10000; a count outside gives the parameter's CLvxException before the block is
// touched), the node
// arrays and the eight coefficient arrays of the curve Build makes through them. Every reader
// that puts nodes into a block goes through here, so that a block's coefficients always belong
// to its nodes.
void StoreCubicSplineProfile(CCubicSplineProfile& profile, const std::vector<SGTNode>& nodes);
