// Which rows of a profile table take typed values. The other rows follow from the shape: a
// lamellar trapezoid's walls are upright (its angles are fixed), a triangle or a sawtooth has
// no flat ridge or land, a sinusoid is given by its depth alone, and a polygon or a spline
// always runs from (0, 0) to (1, 0), so their first and last rows are fixed end points.
#pragma once

// Whether the value cells of `row` (of a table of `rowCount` rows) of a profile of `type`
// (0 trapezoidal, 1 sine-trapezoidal, 2 trigonometric, 3 polygonal, 4 cubic spline, 5 none)
// and `subtype` (trapezoidal: 0 common, 1 lamellar, 2 triangular, 3 sawtooth; sine-trapezoidal:
// 0 common, 1 sinusoidal) may be edited in place. The rows of both trapezoid tables are left,
// right, ridge, land, depth.
bool CanEditProfileCell(int type, int subtype, int row, int rowCount);
