// The drawing functions that the 3D primitives share, through the current GL facade (LvxGL()).
//
// They take their points from three scratch points that the caller fills immediately before
// each call (process-wide, user-interface thread only, overwritten by every drawing function
// that uses them, as the primitives expect):
//     g_Lvx3DP1 = {0, 0, 0}; g_Lvx3DP2 = end; Draw3DArrow(4, 100);
// Lines carry the normal (0, 1, 0) so that a lit picture shades them as seen from above.
#pragma once

#include "gui/view3d/lvx3d_point.h"

extern SLvx3DPoint g_Lvx3DP1;
extern SLvx3DPoint g_Lvx3DP2;
extern SLvx3DPoint g_Lvx3DP3;

// Inside the caller's GL_LINES: normal (0, 1, 0), vertices P1, P2.
void Draw3DSegment();
// Inside the caller's GL_TRIANGLES: the normal (P1 - P2) × (P3 - P1), not normalised (the
// pictures enable GL_NORMALIZE), then vertices P1, P2, P3.
void Draw3DTriangle();
// Its own GL_LINE_STRIP of 11 vertices at `radius` from P1, normal (0, 1, 0): for t = 0,
// π/20, ..., π/2 the vertex P1 + radius · u/|u| with u = cos t · (P2 - P1) + sin t · (P3 - P1),
// so the arc runs from the direction of P2 to that of P3 seen from P1, whatever their angle.
void Draw3DArc(double radius);
// The segment P1-P2 (its own GL_LINES) and an arrow head of three barbs (a second GL_LINES):
// with V = P2 - P1 and L = |V|, the tip at P1 + tip% · V, the barbs reaching back to the base
// centre P1 + (tip% - head%) · V, spread by two vectors of length 0.3 · head% · L orthogonal
// to V and to each other (the first V × y, or V × x when V is along y).
void Draw3DArrow(double headPercentage, double tipPercentage);

// A triangle strip between a short row of a points and a long row of b points (a <= b). The
// caller feeds the vertices one at a time from the row that the last return value names: 2 the
// long row, 1 the short row, 0 the strip is finished (glEnd called). BeginStitchedStrip
// returns 0 and draws nothing when a < 2 or b < 2, otherwise opens the strip and returns 2.
// Each long-row vertex is paired with a point that advances along the current segment of the
// short row in ceil((b - 1) / (a - 1)) equal steps and snaps to the segment's end when the
// long row has caught up; 2 and 5 points give 2 + 2 · 4 vertices.
int BeginStitchedStrip(unsigned a, unsigned b);
int AddStitchedStripVertex(double x, double y, double z);

// White 11 x 11 line grids over [-2, 2] in the planes y = 0, z = 0 and x = 0 (lines 0.4
// apart), with line stipple off: one GL_LINES batch.
void DrawAxisPlaneGrids();
