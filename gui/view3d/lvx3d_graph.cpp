/*
 * Stores a grid of points with one shade per point and turns it into GL lines and triangles.
 * SetSize comes first, because it allocates the points and computes the shades, and SetPoint
 * ignores positions outside the current grid. A drawing refreshes the neighbour masks from the
 * defined flags, and the mesh and triangle passes then rely on those masks alone to decide which
 * neighbours they may index. Points and shades share the same row-by-row index, row * m_columns +
 * column, so the two arrays must change size together.
 */
#include "gui/view3d/lvx3d_graph.h"

#include <algorithm>
#include <cmath>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_drawing.h"
#include "model/in_params.h"

namespace {

// How far the vertices of a triangle move inwards when the mesh is drawn over the surface,
// so that the lines are not buried in the triangles' depth: towards the centroid, and, for
// the two vertices on the undrawn cell diagonal, towards the diagonal's midpoint (less, so
// that no gap opens along it).
constexpr double kShrinkToCentroid = 0.03;
constexpr double kShrinkToDiagonal = 0.02;

// Rounds to the nearest integer and clamps before narrowing, since a value outside 0 to 255 would
// wrap in a GLubyte. Channel 192 at shade 0.55 gives 105.6, hence 106.
GLubyte Scaled(uint8_t channel, double shade) {
    return GLubyte(std::clamp(std::lround(channel * shade), 0L, 255L));
}

SLvx3DPoint At(const SLvx3DGraphPoint& p) {
    return {p.x, p.y, p.z};
}

} // namespace

const char* CLvx3DGraph::GetName() const {
    return "LVX 3D Common Graph";
}

void CLvx3DGraph::SetSize(const CInParams* in, uint32_t nx, uint32_t ny) {
    nx = std::min(nx, kMaxPoints);
    ny = std::min(ny, kMaxPoints);
    // Beyond this point nx and ny are at least 1, so the unsigned nx - 1 and ny - 1 further down
    // cannot wrap.
    if (nx == 0 || ny == 0) {
        m_columns = m_rows = 0;
        m_points.clear();
        m_points.shrink_to_fit();
        m_shades.clear();
        m_shades.shrink_to_fit();
        return;
    }

    // A new array is needed because the row stride changes: with 3 columns the first point of row
    // 1 has index 3, with 5 columns index 5. The old points are read with the old m_columns, so
    // the members may be updated only after the copy.
    std::vector<SLvx3DGraphPoint> points(size_t(nx) * ny);
    const uint32_t keptColumns = std::min(nx, m_columns), keptRows = std::min(ny, m_rows);
    for (uint32_t i = 0; i < keptRows; ++i) {
        for (uint32_t j = 0; j < keptColumns; ++j) {
            const SLvx3DGraphPoint& old = m_points[size_t(i) * m_columns + j];
            SLvx3DGraphPoint& p = points[size_t(i) * nx + j];
            p.x = old.x;
            p.y = old.y;
            p.z = old.z;
            // The neighbour mask is left at 0, since the old one describes the old borders; the
            // next drawing fills it in.
            p.flags = old.flags & kDefined;
        }
    }
    m_points = std::move(points);
    m_columns = nx;
    m_rows = ny;

    // The lit fraction of each cell: the table has one row per cell column (the meridional
    // sections across) of one value per cell row (the sagittal sections along).
    m_shades.assign(size_t(nx) * ny, 0.0);
    const uint32_t cellColumns = nx - 1, cellRows = ny - 1;
    // A single row or column of points has no cells, and its shades stay 0.
    if (cellColumns == 0 || cellRows == 0)
        return;
    std::vector<double> weights(size_t(cellColumns) * cellRows, 1.0);
    if (in != nullptr) {
        // The weights lie cell column by cell column, the transpose of the point order: the cell
        // in column c and row i is at c * cellRows + i. This table of row pointers presents the
        // flat array in the two-index form that the call takes.
        std::vector<double*> rows(cellColumns);
        for (uint32_t c = 0; c < cellColumns; ++c)
            rows[c] = weights.data() + size_t(c) * cellRows;
        in->ComputeSectionWeights(rows.data(), int(cellColumns), int(cellRows), false);
    }
    // The 0.1 keeps unlit cells visible: weight 0 gives shade 0.1, weight 0.5 gives 0.55 and
    // weight 1 gives 1. Column 0 and the last row keep shade 0; with kDiagonalDown clear they emit
    // no triangles, since both triangles need the lower left neighbour.
    for (uint32_t i = 0; i < cellRows; ++i)
        for (uint32_t j = 1; j < nx; ++j)
            m_shades[size_t(i) * nx + j] = 0.9 * weights[size_t(j - 1) * cellRows + i] + 0.1;
}

void CLvx3DGraph::SetPoint(uint32_t column, uint32_t row, double x, double y, double z) {
    if (column >= m_columns || row >= m_rows)
        return;
    SLvx3DGraphPoint& p = m_points[size_t(row) * m_columns + column];
    p.x = x;
    p.y = y;
    p.z = z;
    // The masks of the surrounding points are not touched here, so they are out of date until
    // UpdateNeighbours runs.
    p.neighbours = 0;
    p.flags = kDefined;
}

void CLvx3DGraph::SetColors(uint32_t fillColour, uint32_t lineColour) {
    m_fillColour = fillColour;
    m_lineColour = lineColour;
}

const SLvx3DGraphPoint* CLvx3DGraph::GetPoint(uint32_t column, uint32_t row) const {
    if (column >= m_columns || row >= m_rows)
        return nullptr;
    // The pointer leads into m_points and is invalid once SetSize replaces the array.
    return &m_points[size_t(row) * m_columns + column];
}

double CLvx3DGraph::GetShade(uint32_t column, uint32_t row) const {
    if (column >= m_columns || row >= m_rows)
        return 0.0;
    return m_shades[size_t(row) * m_columns + column];
}

// Looks up the eight surrounding points of each grid point and sets a bit for those inside the
// grid and defined. The signed 64-bit indices let row or column -1 fail the range test instead of
// wrapping. In a fully defined 2 x 2 grid the point (0, 0) gets right, down and down right: 0x10 +
// 0x40 + 0x80 = 0xD0.
void CLvx3DGraph::UpdateNeighbours() {
    const int64_t nx = m_columns, ny = m_rows;
    // Bit k of the mask for the offsets (row, column) in the order of the bits.
    static const int kOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                       {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    for (int64_t i = 0; i < ny; ++i) {
        for (int64_t j = 0; j < nx; ++j) {
            uint8_t mask = 0;
            for (int k = 0; k < 8; ++k) {
                const int64_t r = i + kOffsets[k][0], c = j + kOffsets[k][1];
                if (r < 0 || c < 0 || r >= ny || c >= nx)
                    continue;
                if (m_points[size_t(r * nx + c)].flags & kDefined)
                    mask = uint8_t(mask | (1u << k));
            }
            m_points[size_t(i * nx + j)].neighbours = mask;
        }
    }
}

void CLvx3DGraph::Draw() {
    if (Lvx3DTransparency(m_fillColour) == 0)
        DrawGraph();
}

void CLvx3DGraph::DrawTranslucent() {
    if (Lvx3DTransparency(m_fillColour) != 0)
        DrawGraph();
}

void CLvx3DGraph::DrawGraph() {
    if (m_points.empty())
        return;
    // Must precede both passes: they index neighbours without a range check of their own, and a
    // stale mask could lead outside the array or to an undefined point.
    UpdateNeighbours();
    if (m_flags & kMesh)
        DrawMesh();
    if (m_flags & kFill)
        DrawTriangles();
}

// Each point draws just its lines to the right and downwards, so a line shared by two points is
// drawn once. The end points go to Draw3DSegment through the globals g_Lvx3DP1 and g_Lvx3DP2.
void CLvx3DGraph::DrawMesh() {
    ILvxGL& gl = LvxGL();
    gl.Begin(GL_LINES);
    const uint8_t t = Lvx3DTransparency(m_lineColour);
    if (t == 0)
        gl.Color3ub(Lvx3DRed(m_lineColour), Lvx3DGreen(m_lineColour), Lvx3DBlue(m_lineColour));
    else
        gl.Color4ub(Lvx3DRed(m_lineColour), Lvx3DGreen(m_lineColour), Lvx3DBlue(m_lineColour),
                    GLubyte(255 - t));
    // The diagonal drawn is the one along which DrawTriangles splits the cell; both must follow
    // kDiagonalDown in the same way.
    const bool diagonals = (m_flags & kMeshDiagonals) != 0;
    const bool down = (m_flags & kDiagonalDown) != 0;
    const size_t nx = m_columns;
    for (size_t i = 0; i < m_rows; ++i) {
        for (size_t j = 0; j < nx; ++j) {
            const SLvx3DGraphPoint& p = m_points[i * nx + j];
            if (!(p.flags & kDefined))
                continue;
            const auto line = [&](const SLvx3DGraphPoint& q) {
                g_Lvx3DP1 = At(p);
                g_Lvx3DP2 = At(q);
                Draw3DSegment();
            };
            if (p.neighbours & kRight)
                line(m_points[i * nx + j + 1]);
            if (p.neighbours & kDown)
                line(m_points[(i + 1) * nx + j]);
            if (diagonals && down && (p.neighbours & kDownRight))
                line(m_points[(i + 1) * nx + j + 1]);
            // The mask bit implies j >= 1, so j - 1 cannot wrap.
            if (diagonals && !down && (p.neighbours & kDownLeft))
                line(m_points[(i + 1) * nx + j - 1]);
        }
    }
    gl.End();
}

// Each defined point emits up to two triangles, both from the cell below it: the one to its right
// with kDiagonalDown, otherwise the one to its left. The point itself is always an end of the
// cell's diagonal.
void CLvx3DGraph::DrawTriangles() {
    ILvxGL& gl = LvxGL();
    const bool shrink = (m_flags & kMesh) != 0;
    const bool allToCentroid = (m_flags & kMeshDiagonals) != 0;
    const bool down = (m_flags & kDiagonalDown) != 0;
    const uint8_t t = Lvx3DTransparency(m_fillColour);
    const uint8_t red = Lvx3DRed(m_fillColour), green = Lvx3DGreen(m_fillColour),
                  blue = Lvx3DBlue(m_fillColour);

    // One triangle; vertex `opposite` (0, 1 or 2) is the one off the cell diagonal.
    const auto triangle = [&](SLvx3DPoint v[3], int opposite) {
        if (shrink) {
            const SLvx3DPoint centroid = (v[0] + v[1] + v[2]) * (1.0 / 3.0);
            // With the diagonals drawn as well, all three edges carry a line, so each vertex draws
            // back towards the centroid.
            if (allToCentroid) {
                for (int k = 0; k < 3; ++k)
                    v[k] = v[k] + (centroid - v[k]) * kShrinkToCentroid;
            } else {
                // d1 and d2 are the two vertices on the diagonal: 0 and 1 for opposite 2, 0 and 2
                // for opposite 1. Their shift depends on the diagonal's ends alone, so both
                // triangles of a cell move them to the same places and still meet there. On a
                // diagonal of length 1 each end moves by 0.02 * 0.5 = 0.01.
                const int d1 = opposite == 0 ? 1 : 0, d2 = opposite == 2 ? 1 : 2;
                const SLvx3DPoint middle = (v[d1] + v[d2]) * 0.5;
                v[opposite] = v[opposite] + (centroid - v[opposite]) * kShrinkToCentroid;
                v[d1] = v[d1] + (middle - v[d1]) * kShrinkToDiagonal;
                v[d2] = v[d2] + (middle - v[d2]) * kShrinkToDiagonal;
            }
        }
        g_Lvx3DP1 = v[0];
        g_Lvx3DP2 = v[1];
        g_Lvx3DP3 = v[2];
        Draw3DTriangle();
    };

    gl.Begin(GL_TRIANGLES);
    const size_t nx = m_columns;
    for (size_t i = 0; i < m_rows; ++i) {
        for (size_t j = 0; j < nx; ++j) {
            const SLvx3DGraphPoint& p = m_points[i * nx + j];
            if (!(p.flags & kDefined))
                continue;
            const uint8_t n = p.neighbours;
            // The triangles are tested separately, so a cell that lacks one corner off the
            // diagonal still shows the other half.
            const bool first =
                down ? (n & kDown) && (n & kDownRight) : (n & kLeft) && (n & kDownLeft);
            const bool second =
                down ? (n & kRight) && (n & kDownRight) : (n & kDownLeft) && (n & kDown);
            if (!first && !second)
                continue;
            // The point's shade colours both of its triangles.
            const double s = m_shades[i * nx + j];
            // GL keeps the current colour for the vertices that follow, so one call serves both
            // triangles.
            if (t == 0)
                gl.Color3ub(Scaled(red, s), Scaled(green, s), Scaled(blue, s));
            else
                gl.Color4ub(Scaled(red, s), Scaled(green, s), Scaled(blue, s),
                            Scaled(uint8_t(255 - t), s));
            const auto point = [&](size_t r, size_t c) { return At(m_points[r * nx + c]); };
            // All four vertex lists run in the same sense of rotation over columns and rows. Keep
            // that when changing them, or neighbouring triangles would face opposite ways.
            if (down) {
                if (first) {
                    SLvx3DPoint v[3] = {point(i, j), point(i + 1, j + 1), point(i + 1, j)};
                    triangle(v, 2);
                }
                if (second) {
                    SLvx3DPoint v[3] = {point(i, j), point(i, j + 1), point(i + 1, j + 1)};
                    triangle(v, 1);
                }
            } else {
                if (first) {
                    SLvx3DPoint v[3] = {point(i, j), point(i + 1, j - 1), point(i, j - 1)};
                    triangle(v, 2);
                }
                if (second) {
                    SLvx3DPoint v[3] = {point(i, j), point(i + 1, j), point(i + 1, j - 1)};
                    triangle(v, 1);
                }
            }
        }
    }
    gl.End();
}

// The first defined point seeds the box, so the origin is not drawn into it. On false the output
// arguments are left unwritten.
bool CLvx3DGraph::GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX,
                                 double& maxY, double& maxZ) {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool found = false;
    for (const SLvx3DGraphPoint& p : m_points) {
        if (!(p.flags & kDefined))
            continue;
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = found ? std::min(lo[k], v[k]) : v[k];
            hi[k] = found ? std::max(hi[k], v[k]) : v[k];
        }
        found = true;
    }
    if (!found)
        return false;
    const double e = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    // A flat surface with extents 2, 0, 2 at y = 0 has e = 2 and gets y from -0.5 to 0.5. When all
    // defined points coincide, e is 0 and the box stays a single point.
    if (e > 0.0) {
        for (int k = 0; k < 3; ++k) {
            if (hi[k] - lo[k] < e / 2.0) {
                const double mid = (lo[k] + hi[k]) / 2.0;
                lo[k] = mid - e / 4.0;
                hi[k] = mid + e / 4.0;
            }
        }
    }
    minX = lo[0], minY = lo[1], minZ = lo[2];
    maxX = hi[0], maxY = hi[1], maxZ = hi[2];
    return true;
}

bool CLvx3DGraph::GetCenter(double& x, double& y, double& z) {
    double b[6];
    if (!GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]))
        return false;
    // Thin axes are widened evenly about their middle, so this is also the centre of the unwidened
    // extent.
    x = (b[0] + b[3]) / 2.0;
    y = (b[1] + b[4]) / 2.0;
    z = (b[2] + b[5]) / 2.0;
    return true;
}
