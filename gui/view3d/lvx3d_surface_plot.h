// The surface-plot renderer of the 3D graphs over a 2D scan: the two drawing passes of one grid
// function, run by the 3D graph control for every function of its graph at every paint, in
// immediate mode, between the compile of the graph frame (CLvx3DGraph2DScan, box mode) and its
// Render.
//
// Both map the function into the cube [-2, 2]³: x runs along a row (with the column index), z
// from row to row, y is the function's value and the cube's vertical. Each axis maps its bounds
// onto [-2, 2], linearly or logarithmically:
//     linear  v -> (v - min) · 4 / (max - min) - 2
//     log     v -> log10(v / min) · 4 / log10(max / min) - 2
// with scale 1 when max = min (a graph without a valid point; the control widens degenerate
// ranges). A value that a logarithmic axis cannot map (zero, negative, or any value over a
// non-positive minimum) is left out: a triangle, segment or point with such a vertex is not
// drawn, so no non-finite coordinate ever reaches GL.
//
// Reverse X mirrors the columns and reverse Z the rows without moving the grid: grid position
// (r, c) stands at the x and z of the point stored at (r, c) and shows the value, the validity
// and the warning of its source point (ny - 1 - r when reverse Z, nx - 1 - c when reverse X).
//
// Both run on the user-interface thread with the picture's context current, through the
// current facade (LvxGL()), and keep nothing between calls.
#pragma once

#include <cstdint>

class CFunction;

// The logarithmic flags of the graph's three axes: they choose the mapping of each axis and
// the kind of its scale ticks.
struct SLvxGridAxes {
    bool logX = false;
    bool logY = false;
    bool logZ = false;
};

// The surface pass: the surface in the function's colour (0x00BBGGRR) as triangles (a line for
// one row or column, a 6-pixel point for a single point), the warning marks of valid points
// whose step carries a balance warning, the scale ticks on the three cube edges through
// (-2, -2, -2) (ten even ticks on a linear axis, decade ticks on a logarithmic one), and, on
// request, the range marks of the X, Y and Z data (lines 3 pixels wide, ticks 2).
// Leaves point smoothing on, point size 4, line width 1 and line stippling off.
void DrawGridSurface(const CFunction& fn, double xMax, double yMax, double zMax, double xMin,
                     double yMin, double zMin, uint32_t colour, bool reverseX, bool reverseZ,
                     bool rangeX, bool rangeY, bool rangeZ, SLvxGridAxes axes = {});

// The node and mesh overlay, drawn after the surface pass when the picture's node switch is
// on: white nodes (6-pixel points), mesh lines 2 pixels wide between neighbouring valid nodes,
// and a stippled sub-mesh of `subdivisions` lines each way in every cell (at most
// kLvxGridMaxSubdivisions), each line bent at the cell's diagonal so that it lies on the cell's
// two surface triangles; a part whose triangle has an invalid corner is left out. None for
// `subdivisions` <= 0 or a grid of one row or column. Leaves line stippling off, line width 1.
constexpr int kLvxGridMaxSubdivisions = 100;
void DrawGridNodes(const CFunction& fn, double xMax, double yMax, double zMax, double xMin,
                   double yMin, double zMin, int subdivisions, bool reverseX, bool reverseZ,
                   SLvxGridAxes axes = {});
