#pragma once

#include "kernel/gt_polygon.h"

#include <memory>
#include <string>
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

    // Sulcarel's edit of one node: refused (false, nothing changes) for the first node, which
    // stays at (0, 0), for an index at or beyond the node count, for x outside −1 … 2 and for y
    // outside −100 … 100 ("nan" included); otherwise the node is set and the curve rebuilt.
    bool SetNode(int index, double x, double y);
    // True when x grows along the whole curve, so the curve is a function of x: on every
    // segment, with x(t) = ax + bx·t + cx·t² + dx·t³ and d the chord, the nodes' x increase
    // strictly and the slope x′(t) = bx + 2·cx·t + 3·dx·t² is not negative at t = 0, at t = d
    // and at the slope's minimum t* = −cx / (3·dx) when dx > 0 and 0 < t* < d. Fewer than two
    // nodes: true. The coefficients must belong to the nodes (Build after every change).
    bool IsFunction() const;
    // Writes the curve as a cubic-spline profile file: header, the period line and every node,
    // the two end nodes included, in period units. The file is replaced only when complete;
    // false when it cannot be written.
    bool SaveToFile(const std::string& path, double period) const;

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
