// Construction of the discretised groove profile of a border (the CInParams operations
// CreateBorderProfile, CreateShapeProfile, CreateRuledProfile, CreateTableProfile,
// ComputeTrapezoidGeometry and GetBorderExtent) and the tests that decide whether a tabulated
// groove can be spaced by abscissa.
//
// Points of a profile: max(1000, P) when fine, 500 when measuring, else P ("General number of
// collocation points"). Spacing: the caller's measure mode when measuring (a polygon or spline
// that is not a function of x is then spaced by arc length), else by arc length when "type of
// integration step" is 1 and by abscissa when it is 0. Half steps and equidistant placement
// follow "Accelerating ?onvergence" when not measuring.
//
// Spacing by abscissa needs the groove height to be a single-valued function of x with a
// finite slope: the Jacobian ds/dx = sqrt(1 + y'²) of a vertical wall is infinite, and a
// collocation point on it would carry a non-finite weight. Such a polygon or spline is refused
// with check code 28 ("Equal x-intervals option is available for functions only") when it is
// built for the solver; spacing by arc length handles it.
#pragma once

// The polygon through `count` vertices, closed by the segment from the last vertex to
// (1, y[0]), is a function of x with finite slopes: the abscissas increase (a repeated vertex,
// equal in x and y, passes), the last is at most 1, and a last vertex at x = 1 lies at the
// height of the first.
bool IsPolygonFunctionOfX(int count, const double* x, const double* y);

// The parametric cubic spline of `count` knots (segment k from knot k to knot k + 1 with
// x(t) = ax + bx·t + cx·t² + dx·t³ for t in [0, chord length]) is a function of x with finite
// slopes: the knot abscissas strictly increase and x'(t) > 0 on every segment.
bool IsSplineFunctionOfX(int count, const double* knotX, const double* knotY, const double* bx,
                         const double* cx, const double* dx);
