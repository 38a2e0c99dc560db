// The vertical extent of a stack of borders and layers and the thickness of a conformal layer
// measured normal to the facets of a trapezoid-family groove (the CInParams operations
// GetProfileHeight, GetVerticalShift and GetFacetLayerThickness), and the facet geometry they
// share.
#pragma once

// Tolerance of the comparison of the groove sizes of the two borders of a facet layer
// (nanometres and grads).
constexpr double kFacetLayerSizeTolerance = 1e-10;

// Distance from a facet of height h rising at angle beta (radians) from the origin to the point
// (dx, dy), measured along the facet normal: with e = |(dx, dy)|, g the direction of
// (−dx, dy) in [0, 2π) and η = g − β, the distance is e·sin η. False when the foot of the
// normal lies beyond the facet (|e·cos η| > h/sin β) or the point is not on the facet's
// outer side (η ≤ 0 or η ≥ π).
bool FacetNormalDistance(double h, double beta, double dy, double dx, double* distance);
