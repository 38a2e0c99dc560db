/*
 * Draws a function's grid of points inside the cube [-2, 2]³ in immediate mode. Each pass builds
 * one CGridView, which checks the grid, holds the three axis mappings and turns a grid position
 * into a cube position or reports that there is none. The surface and mesh code asks it for every
 * corner and emits vertices only for complete points, segments and triangles. Segment, Tick and
 * ScaleTicks only emit vertices and need an open GL_LINES batch, whereas the range functions open
 * their own and must run after the caller's batch has ended.
 */
#include "gui/view3d/lvx3d_surface_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gui/core/function.h"
#include "gui/view3d/gl_facade.h"

namespace {

// One axis's mapping onto [-2, 2].
struct SAxisMap {
    bool log = false;
    double min = 0;
    double logMin = 0;
    double scale = 1;

    // Equal bounds would divide by zero, so the scale becomes 1 and the bound itself lands on -2.
    // For a logarithmic axis from 1 to 1000 the scale is 4/3, and 10 maps to 1 · 4/3 - 2, about
    // -0.67.
    SAxisMap(bool logarithmic, double lo, double hi) : log(logarithmic), min(lo) {
        if (hi == lo)
            scale = 1.0;
        else if (log)
            scale = 4.0 / std::log10(hi / lo);
        else
            scale = 4.0 / (hi - lo);
        if (log)
            logMin = std::log10(lo);
    }
    // False for a value the axis cannot map (the result would not be finite).
    bool Map(double v, double* out) const {
        // The result is stored even when it is not finite, so callers must test the return value
        // before using it.
        const double t = log ? std::log10(v / min) * scale - 2.0 : (v - min) * scale - 2.0;
        *out = t;
        return std::isfinite(t);
    }
};

struct SCube {
    double x, y, z;
};

// The grid of a function as both passes read it: dimensions, points, mappings and reversal.
class CGridView {
public:
    // The arguments come as maxima and then minima, while SAxisMap takes the lower bound first.
    // The points are borrowed from the function, so the view must not outlive them. A rejected
    // grid leaves both dimensions 0, which makes the loops over it run zero times.
    CGridView(const CFunction& fn, double xMax, double yMax, double zMax, double xMin, double yMin,
              double zMin, bool reverseX, bool reverseZ, SLvxGridAxes axes)
        : m_x(axes.logX, xMin, xMax), m_y(axes.logY, yMin, yMax), m_z(axes.logZ, zMin, zMax),
          m_reverseX(reverseX), m_reverseZ(reverseZ) {
        const SFunctionPoints* points = fn.GetPoints();
        const SFunctionGrid* grid = fn.GetGrid();
        if (points == nullptr)
            return;
        m_points = points->points.data();
        m_count = points->GetCount();
        if (grid == nullptr || grid->columns < 1 || grid->rows < 1)
            return;
        // A grid larger than its point list would read past it: nothing of it is drawn.
        if (int64_t(grid->columns) * int64_t(grid->rows) > int64_t(m_count))
            return;
        // Set together and only after all checks. Rows times columns is now at most m_count, so
        // the int products taken later cannot overflow.
        m_nx = grid->columns;
        m_ny = grid->rows;
    }

    int Columns() const { return m_nx; }
    int Rows() const { return m_ny; }
    int Count() const { return m_count; }
    bool HasGrid() const { return m_nx > 0 && m_ny > 0; }
    // Ignores reversal and checks no bounds: the index must be below the point count.
    const SFunctionPoint& Stored(int index) const { return m_points[index]; }
    // With 4 columns, 3 rows and both axes reversed, position (0, 1) reads row 2, column 2, which
    // is index 2 · 4 + 2 = 10.
    const SFunctionPoint& Source(int r, int c) const {
        const int rs = m_reverseZ ? m_ny - 1 - r : r;
        const int cs = m_reverseX ? m_nx - 1 - c : c;
        return m_points[rs * m_nx + cs];
    }
    bool Valid(int r, int c) const { return !Source(r, c).IsInvalid(); }
    // The cube position of grid position (r, c): its own x and z, its source's y. False when
    // the position is invalid or an axis cannot map it.
    bool At(int r, int c, SCube* p) const {
        const SFunctionPoint& own = m_points[r * m_nx + c];
        const SFunctionPoint& source = Source(r, c);
        // Evaluation stops at the first failure, so the output may be partly filled; it is usable
        // only when the result is true.
        return !source.IsInvalid() && m_x.Map(own.x, &p->x) && m_y.Map(source.y, &p->y) &&
               m_z.Map(own.z, &p->z);
    }

    const SAxisMap& X() const { return m_x; }
    const SAxisMap& Y() const { return m_y; }
    const SAxisMap& Z() const { return m_z; }

private:
    SAxisMap m_x, m_y, m_z;
    bool m_reverseX, m_reverseZ;
    const SFunctionPoint* m_points = nullptr;
    int m_count = 0;
    int m_nx = 0;
    int m_ny = 0;
};

void Vertex(ILvxGL& gl, const SCube& p) {
    gl.Vertex3d(p.x, p.y, p.z);
}

void Segment(ILvxGL& gl, double x1, double y1, double z1, double x2, double y2, double z2) {
    gl.Vertex3d(x1, y1, z1);
    gl.Vertex3d(x2, y2, z2);
}

// A tick at t on edge 0 (X), 1 (Y) or 2 (Z): a cross of two segments across the edge.
void Tick(ILvxGL& gl, int edge, double t, double h) {
    switch (edge) {
    case 0:
        Segment(gl, t, -2 - h, -2, t, -2 + h, -2);
        Segment(gl, t, -2, -2 - h, t, -2, -2 + h);
        break;
    case 1:
        Segment(gl, -2 - h, t, -2, -2 + h, t, -2);
        Segment(gl, -2, t, -2 - h, -2, t, -2 + h);
        break;
    default:
        Segment(gl, -2 - h, -2, t, -2 + h, -2, t);
        Segment(gl, -2, -2 - h, t, -2, -2 + h, t);
        break;
    }
}

// A minor tick lying on an end of the edge (the value 2 of 2 ... 500, say) is not drawn; the
// sums of logarithms that place it miss the end by a few ulps either way.
constexpr double kEdgeEndTolerance = 1e-9;

void ScaleTicks(ILvxGL& gl, int edge, const SAxisMap& axis, double min, double max) {
    if (!axis.log) {
        // Linear ticks ignore the bounds: they divide the edge into tenths, from -2.0 to 1.6 in
        // steps of 0.4, leaving the end at +2 without one.
        for (int i = -5; i <= 4; ++i)
            Tick(gl, edge, 0.4 * i, 0.1);
        return;
    }
    // A non-positive bound has no decades.
    if (!(min > 0) || !(max > 0) || !std::isfinite(axis.scale))
        return;
    // For 2 to 500, logMin is 0.301, the decades run from 0 to 3 and the scale is 4 / log10(250),
    // about 1.668. The ticks for 10 and 100 then stand at about -0.834 and +0.834.
    const double logMin = std::log10(min);
    const int lo = int(std::floor(logMin));
    const int hi = int(std::ceil(std::log10(max)));
    for (int k = lo; k < hi; ++k) {
        // The power 10^lo is at or below the minimum, so the first decade gets no long tick; the
        // later ones all lie between the bounds.
        if (k > lo)
            Tick(gl, edge, (k - logMin) * axis.scale - 2.0, 0.1);
        for (int m = 2; m <= 9; ++m) {
            // The outer decades reach past the bounds, so minor ticks need the range test. For 2
            // to 500, the tick of 600 would stand at about 2.13 and is dropped.
            const double t = (std::log10(double(m)) + k - logMin) * axis.scale - 2.0;
            if (t > -2.0 + kEdgeEndTolerance && t < 2.0 - kEdgeEndTolerance)
                Tick(gl, edge, t, 0.05);
        }
    }
}

constexpr GLubyte kRangeRed = 206, kRangeGreen = 5, kRangeBlue = 120;

// Takes the ends from the first and last stored points, regardless of reversal, so the bar shows
// the full extent only if x rises or falls steadily along a row.
void RangeX(ILvxGL& gl, const CGridView& g) {
    const double first = g.Stored(0).x;
    const double last = g.Stored(g.Columns() * g.Rows() - 1).x;
    double x1 = 0, x2 = 0;
    const bool ends = g.X().Map(first, &x1) && g.X().Map(last, &x2);
    gl.Color3ub(kRangeRed, kRangeGreen, kRangeBlue);
    gl.LineWidth(3);
    gl.Begin(GL_LINES);
    if (ends)
        Segment(gl, x1, -2, -2, x2, -2, -2);
    gl.End();
    // GL does not accept a width change between Begin and End, so the bar and its ticks need
    // separate batches.
    gl.LineWidth(2);
    gl.Begin(GL_LINES);
    if (ends) {
        Segment(gl, x1, -2.1, -2, x1, -1.9, -2);
        Segment(gl, x2, -2.1, -2, x2, -1.9, -2);
    }
    // Only the first row is read, its columns standing for those of every row. Column 0 already
    // has its longer end tick.
    for (int c = 1; c < g.Columns(); ++c) {
        double x = 0;
        if (g.X().Map(g.Stored(c).x, &x))
            Segment(gl, x, -2.05, -2, x, -1.95, -2);
    }
    gl.End();
    gl.LineWidth(1);
}

void RangeY(ILvxGL& gl, const CGridView& g, double yMin, double yMax) {
    const int count = g.Columns() * g.Rows();
    double y1 = 0, y2 = 0;
    gl.Color3ub(kRangeRed, kRangeGreen, kRangeBlue);
    gl.LineWidth(3);
    gl.Begin(GL_LINES);
    // A minimum that can be mapped lands on -2 and, unless the bounds are equal, the maximum on 2,
    // so the bar then covers the whole edge.
    if (g.Y().Map(yMin, &y1) && g.Y().Map(yMax, &y2))
        Segment(gl, -2, y1, -2, -2, y2, -2);
    gl.End();
    gl.LineWidth(2);
    gl.Begin(GL_LINES);
    double y = 0;
    if (g.Y().Map(g.Stored(count - 1).y, &y))
        Segment(gl, -2, y, -2.1, -2, y, -1.9);
    for (int i = 1; i < count; ++i) {
        // A failed mapping leaves y non-finite, so the value must be skipped before it reaches
        // Segment.
        if (!g.Y().Map(g.Stored(i).y, &y))
            continue;
        Segment(gl, -2.1, y, -2, -1.9, y, -2);
        Segment(gl, -2, y, -2.1, -2, y, -1.9);
    }
    gl.End();
    gl.LineWidth(1);
}

void RangeZ(ILvxGL& gl, const CGridView& g) {
    const int count = g.Columns() * g.Rows();
    double z1 = 0, z2 = 0;
    const bool ends = g.Z().Map(g.Stored(0).z, &z1) && g.Z().Map(g.Stored(count - 1).z, &z2);
    gl.Color3ub(kRangeRed, kRangeGreen, kRangeBlue);
    gl.LineWidth(3);
    gl.Begin(GL_LINES);
    if (ends)
        Segment(gl, -2, -2, z1, -2, -2, z2);
    gl.End();
    gl.LineWidth(2);
    gl.Begin(GL_LINES);
    if (ends)
        Segment(gl, -2, -2.1, z2, -2, -1.9, z2);
    // Column 0 stands for its row: with 4 columns, rows 1 and 2 read the stored points 4 and 8.
    for (int r = 1; r < g.Rows(); ++r) {
        double z = 0;
        if (g.Z().Map(g.Stored(r * g.Columns()).z, &z))
            Segment(gl, -2, -2.05, z, -2, -1.95, z);
    }
    gl.End();
    gl.LineWidth(1);
}

// The line of grid positions a (r1, c1) to b (r2, c2), when both stand in the cube.
void GridSegment(ILvxGL& gl, const CGridView& g, int r1, int c1, int r2, int c2) {
    SCube a, b;
    // Both ends are resolved before either is emitted. A single vertex would shift the pairing of
    // all later lines in the GL_LINES batch.
    if (g.At(r1, c1, &a) && g.At(r2, c2, &b)) {
        Vertex(gl, a);
        Vertex(gl, b);
    }
}

// The fraction f runs from p at 0 to q at 1: between x = -2 and x = 2, f = 0.25 gives -1.
SCube Lerp(const SCube& p, const SCube& q, double f) {
    return {p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), p.z + f * (q.z - p.z)};
}

} // namespace

void DrawGridSurface(const CFunction& fn, double xMax, double yMax, double zMax, double xMin,
                     double yMin, double zMin, uint32_t colour, bool reverseX, bool reverseZ,
                     bool rangeX, bool rangeY, bool rangeZ, SLvxGridAxes axes) {
    ILvxGL& gl = LvxGL();
    const CGridView g(fn, xMax, yMax, zMax, xMin, yMin, zMin, reverseX, reverseZ, axes);
    const int nx = g.Columns(), ny = g.Rows();

    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    gl.Color3ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF),
                GLubyte((colour >> 16) & 0xFF));
    if (g.HasGrid()) {
        SCube a, b, c;
        if (nx * ny == 1) {
            gl.PointSize(6);
            gl.Begin(GL_POINTS);
            gl.Normal3d(0, 1, 0);
            if (g.At(0, 0, &a))
                Vertex(gl, a);
            gl.End();
        } else if (nx == 1 || ny == 1) {
            gl.Begin(GL_LINES);
            gl.Normal3d(0, 1, 0);
            if (nx == 1)
                for (int r = 0; r + 1 < ny; ++r)
                    GridSegment(gl, g, r, 0, r + 1, 0);
            else
                for (int col = 0; col + 1 < nx; ++col)
                    GridSegment(gl, g, 0, col, 0, col + 1);
            gl.End();
        } else {
            // The two triangles of a cell are emitted in opposite winding, so the fill mode is set
            // for both faces. With face culling enabled, half of a cell could vanish.
            gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            gl.Begin(GL_TRIANGLES);
            gl.Normal3d(0, 1, 0);
            for (int r = 0; r + 1 < ny; ++r) {
                for (int col = 0; col + 1 < nx; ++col) {
                    // Each cell is split along the diagonal from (r, col) to (r + 1, col + 1).
                    // Both triangles use these two corners, so losing either drops the whole cell,
                    // while losing one of the others drops one triangle. A full grid of 4 by 3
                    // points has 6 cells and gives 12 triangles.
                    if (g.At(r, col, &a) && g.At(r + 1, col + 1, &c)) {
                        if (g.At(r, col + 1, &b)) {
                            Vertex(gl, a);
                            Vertex(gl, b);
                            Vertex(gl, c);
                        }
                        if (g.At(r + 1, col, &b)) {
                            Vertex(gl, a);
                            Vertex(gl, b);
                            Vertex(gl, c);
                        }
                    }
                }
            }
            gl.End();
        }
    }

    // The balance warnings of the computed steps.
    gl.Enable(GL_POINT_SMOOTH);
    gl.PointSize(4);
    gl.Color3ub(248, 248, 248);
    gl.Begin(GL_POINTS);
    for (int r = 0; r < ny; ++r)
        for (int col = 0; col < nx; ++col) {
            SCube p;
            // The flags come from the source point, as the height does, so under reversal a mark
            // stays with the value it belongs to.
            if (g.Source(r, col).secondFlags != 0 && g.At(r, col, &p))
                Vertex(gl, p);
        }
    gl.End();

    // One batch takes the ticks of all three axes. It does not depend on the grid, so a function
    // without points still gets its scale.
    gl.Begin(GL_LINES);
    gl.Normal3d(0, 1, 0);
    gl.Color3ub(255, 255, 255);
    ScaleTicks(gl, 0, g.X(), xMin, xMax);
    ScaleTicks(gl, 1, g.Y(), yMin, yMax);
    ScaleTicks(gl, 2, g.Z(), zMin, zMax);
    gl.End();

    // The range marks read the stored points (index 0 and the last): a function without
    // points has none.
    if (!g.HasGrid())
        return;
    // Each range function opens its own batch, so these calls must stay after the End above. They
    // also read the stored points without bounds checks, which the HasGrid test makes possible.
    if (rangeX)
        RangeX(gl, g);
    if (rangeY)
        RangeY(gl, g, yMin, yMax);
    if (rangeZ)
        RangeZ(gl, g);
}

// Draws the nodes, then the mesh between them, then the stippled sub-mesh inside the cells. The
// point size is left at 6; DrawGridSurface sets its own before drawing points.
void DrawGridNodes(const CFunction& fn, double xMax, double yMax, double zMax, double xMin,
                   double yMin, double zMin, int subdivisions, bool reverseX, bool reverseZ,
                   SLvxGridAxes axes) {
    ILvxGL& gl = LvxGL();
    const CGridView g(fn, xMax, yMax, zMax, xMin, yMin, zMin, reverseX, reverseZ, axes);
    const int nx = g.Columns(), ny = g.Rows();

    gl.Color3ub(255, 255, 255);
    gl.PointSize(6);
    gl.Begin(GL_POINTS);
    gl.Normal3d(0, 1, 0);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            SCube p;
            if (g.At(r, c, &p))
                Vertex(gl, p);
        }
    gl.End();

    gl.LineWidth(2);
    gl.Begin(GL_LINES);
    gl.Normal3d(0, 2, 0);
    // Lines along the rows come first, then lines from row to row, so no edge is drawn twice. A
    // full grid of 4 by 3 points gives 3 · 3 + 2 · 4 = 17 segments.
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c + 1 < nx; ++c)
            GridSegment(gl, g, r, c, r, c + 1);
    for (int r = 0; r + 1 < ny; ++r)
        for (int c = 0; c < nx; ++c)
            GridSegment(gl, g, r, c, r + 1, c);
    gl.End();
    gl.LineWidth(1);

    if (nx < 2 || ny < 2)
        return;
    // The view's mesh number may be as large as 10000: a cell would cost 80000 vertices at
    // every paint, far below what a screen's pixels can show apart.
    const int lines = std::min(subdivisions, kLvxGridMaxSubdivisions);
    if (lines <= 0)
        return;
    // One more part than lines keeps every fraction strictly inside the cell, off the mesh lines
    // already drawn: 3 lines give n = 4 and the fractions 0.25, 0.5 and 0.75.
    const int n = lines + 1;
    gl.Enable(GL_LINE_STIPPLE);
    gl.LineStipple(1, 0xE3F8);
    gl.Begin(GL_LINES);
    gl.Color3ub(255, 255, 255);
    for (int r = 0; r + 1 < ny; ++r) {
        for (int c = 0; c + 1 < nx; ++c) {
            SCube p00, p01, p11, p10;
            // Every sub-mesh line bends on the diagonal, so without both of its ends nothing in
            // the cell can be drawn. The flags t1 and t2 then tell which of the two triangles
            // exists.
            if (!g.At(r, c, &p00) || !g.At(r + 1, c + 1, &p11))
                continue;
            const bool t1 = g.At(r, c + 1, &p01);
            const bool t2 = g.At(r + 1, c, &p10);
            for (int k = 1; k < n; ++k) {
                const double f = double(k) / n;
                const double gf = 1.0 - f;
                // Across the cell at fraction f from row r, bent at the diagonal.
                if (t2) {
                    // The same fraction is taken on the edge and on the diagonal, so both halves
                    // meet there. In cell units (column, row), f = 0.25 runs from (0, 0.25) over
                    // (0.25, 0.25) to (1, 0.25).
                    Vertex(gl, Lerp(p00, p10, f));
                    Vertex(gl, Lerp(p00, p11, f));
                }
                if (t1) {
                    Vertex(gl, Lerp(p00, p11, f));
                    Vertex(gl, Lerp(p01, p11, f));
                }
                // Down the cell at fraction g from column c.
                if (t1) {
                    // Here f counts back from column c + 1, hence gf on the diagonal. In the same
                    // units, f = 0.25 runs from (0.75, 0) over (0.75, 0.75) to (0.75, 1); as k
                    // covers all fractions, the lines still come out evenly spaced.
                    Vertex(gl, Lerp(p01, p00, f));
                    Vertex(gl, Lerp(p00, p11, gf));
                }
                if (t2) {
                    Vertex(gl, Lerp(p00, p11, gf));
                    Vertex(gl, Lerp(p11, p10, f));
                }
            }
        }
    }
    gl.End();
    gl.Disable(GL_LINE_STIPPLE);
}
