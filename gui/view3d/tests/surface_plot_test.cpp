// The surface-plot renderer through the recording facade: what the surface pass and the node
// and mesh overlay draw of small grids, with invalid points, reversals, warnings, logarithmic
// axes and range marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gui/core/function.h"
#include "gui/view3d/lvx3d_surface_plot.h"
#include "gui/view3d/tests/recording_fixture.h"

using lvxtest::At;
using lvxtest::Recording;

namespace {

constexpr uint32_t kColour = 0x00C08040; // red 0x40, green 0x80, blue 0xC0
constexpr double kTol = 1e-9;

// A grid of nx columns and ny rows, point (r, c) at index r nx + c, filled by `fill`.
CFunction MakeGrid(int nx, int ny, const std::function<void(int r, int c, SFunctionPoint&)>& fill) {
    CFunction fn;
    fn.AllocatePoints(nx * ny, nx, ny);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            fill(r, c, fn.GetPoints()->points[size_t(r * nx + c)]);
    return fn;
}

// x = c, z = r, y = 10 r + c: every position tells its source apart.
void Plain(int r, int c, SFunctionPoint& p) {
    p.x = c;
    p.z = r;
    p.y = 10 * r + c;
}

struct SBounds {
    double xMax, yMax, zMax, xMin, yMin, zMin;
};

class SurfacePlotTest : public Recording {
protected:
    void Surface(const CFunction& fn, const SBounds& b, bool reverseX = false,
                 bool reverseZ = false, bool rangeX = false, bool rangeY = false,
                 bool rangeZ = false, SLvxGridAxes axes = {}) {
        gl.ClearEvents();
        DrawGridSurface(fn, b.xMax, b.yMax, b.zMax, b.xMin, b.yMin, b.zMin, kColour, reverseX,
                        reverseZ, rangeX, rangeY, rangeZ, axes);
    }
    void Nodes(const CFunction& fn, const SBounds& b, int n, bool reverseX = false,
               bool reverseZ = false, SLvxGridAxes axes = {}) {
        gl.ClearEvents();
        DrawGridNodes(fn, b.xMax, b.yMax, b.zMax, b.xMin, b.yMin, b.zMin, n, reverseX, reverseZ,
                      axes);
    }
    // The vertices of every batch of `mode` drawn in the function's colour.
    std::vector<SLvxGLVertex> InColour(GLenum mode) const {
        std::vector<SLvxGLVertex> out;
        for (const SLvxGLEvent* b : gl.Batches())
            if (GLenum(b->args.at(0)) == mode)
                for (const SLvxGLVertex& v : b->vertices)
                    if (v.colour[0] == 0x40 && v.colour[1] == 0x80 && v.colour[2] == 0xC0)
                        out.push_back(v);
        return out;
    }
    // The batch that follows the last call of `call` with first argument `value`.
    const SLvxGLEvent* BatchAfter(const std::string& call, double value, int nth = 0) const {
        const auto& events = gl.Events();
        int seen = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].call != call || events[i].args.at(0) != value)
                continue;
            if (seen++ != nth)
                continue;
            for (size_t j = i + 1; j < events.size(); ++j)
                if (events[j].call == "glBegin")
                    return &events[j];
        }
        return nullptr;
    }
    size_t AllVertices() const {
        size_t n = 0;
        for (const SLvxGLEvent* b : gl.Batches())
            n += b->vertices.size();
        return n;
    }
    // The scale ticks, as (position on the edge, half-length), of edge 0 (X), 1 (Y), 2 (Z).
    std::vector<std::pair<double, double>> Ticks(int edge) const {
        // The ticks are the white lines right after the warning points.
        const SLvxGLEvent* warnings = BatchAfter("glPointSize", 4);
        const SLvxGLEvent* batch = nullptr;
        const auto batches = gl.Batches();
        for (size_t i = 0; i + 1 < batches.size(); ++i)
            if (batches[i] == warnings)
                batch = batches[i + 1];
        std::vector<std::pair<double, double>> ticks;
        if (batch == nullptr)
            return ticks;
        const auto& v = batch->vertices;
        EXPECT_EQ(v.size() % 4, 0u);
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            auto same = [&](auto get) {
                return std::fabs(get(v[i]) - get(v[i + 1])) < kTol &&
                       std::fabs(get(v[i]) - get(v[i + 2])) < kTol &&
                       std::fabs(get(v[i]) - get(v[i + 3])) < kTol;
            };
            const auto x = [](const SLvxGLVertex& p) { return p.x; };
            const auto y = [](const SLvxGLVertex& p) { return p.y; };
            const auto z = [](const SLvxGLVertex& p) { return p.z; };
            if (edge == 0 && same(x))
                ticks.push_back({v[i].x, (v[i + 1].y - v[i].y) / 2});
            if (edge == 1 && same(y))
                ticks.push_back({v[i].y, (v[i + 1].x - v[i].x) / 2});
            if (edge == 2 && same(z))
                ticks.push_back({v[i].z, (v[i + 1].x - v[i].x) / 2});
        }
        return ticks;
    }
};

const SBounds kUnit{2, 20, 1, 0, 0, 0};

TEST_F(SurfacePlotTest, SinglePointIsOneSixPixelPointOrNothingButTicks) {
    for (bool invalid : {false, true}) {
        SCOPED_TRACE(invalid);
        CFunction fn = MakeGrid(1, 1, [&](int, int, SFunctionPoint& p) {
            p.x = 1;
            p.y = 10;
            p.z = 0.5;
            p.SetInvalid(invalid);
        });
        Surface(fn, kUnit);
        const std::vector<SLvxGLVertex> points = InColour(GL_POINTS);
        ASSERT_EQ(points.size(), invalid ? 0u : 1u);
        EXPECT_TRUE(InColour(GL_LINES).empty());
        EXPECT_TRUE(InColour(GL_TRIANGLES).empty());
        if (!invalid) {
            EXPECT_POINT_NEAR(At(points[0]), 0, 0, 0, kTol);
            EXPECT_EQ(BatchAfter("glPointSize", 6)->vertices.size(), 1u);
        }
        // Only the 30 white ticks of three linear axes besides.
        EXPECT_EQ(AllVertices(), (invalid ? 0u : 1u) + 30 * 4);
    }
}

TEST_F(SurfacePlotTest, SingleColumnMirrorsAsWithReverseZAlone) {
    CFunction fn = MakeGrid(1, 4, Plain);
    const SBounds b{1, 40, 3, 0, 0, 0};
    Surface(fn, b, true, true);
    const std::vector<SLvxGLVertex> both = InColour(GL_LINES);
    Surface(fn, b, false, true);
    const std::vector<SLvxGLVertex> zAlone = InColour(GL_LINES);
    ASSERT_EQ(both.size(), 6u);
    ASSERT_EQ(zAlone.size(), both.size());
    for (size_t i = 0; i < both.size(); ++i)
        EXPECT_POINT_NEAR(At(both[i]), zAlone[i].x, zAlone[i].y, zAlone[i].z, kTol);
    // Row r at the z of row r, with the value of row 3 - r (y = 10 (3 - r) over 0 ... 40).
    const double rows[6] = {0, 1, 1, 2, 2, 3};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(both[i].z, rows[i] * 4 / 3 - 2, kTol);
        EXPECT_NEAR(both[i].y, 10 * (3 - rows[i]) / 10 - 2, kTol);
    }
}

TEST_F(SurfacePlotTest, InvalidPointRemovesOnlyTheTrianglesTouchingIt) {
    CFunction fn = MakeGrid(3, 2, [](int r, int c, SFunctionPoint& p) {
        Plain(r, c, p);
        p.SetInvalid(r == 1 && c == 1);
    });
    Surface(fn, kUnit);
    const std::vector<SLvxGLVertex> t = InColour(GL_TRIANGLES);
    ASSERT_EQ(t.size(), 3u);
    // (0, 1), (0, 2), (1, 2) in that order; x = c over 0 ... 2, z = r over 0 ... 1.
    EXPECT_POINT_NEAR(At(t[0]), 0, 1 * 0.2 - 2, -2, kTol);
    EXPECT_POINT_NEAR(At(t[1]), 2, 2 * 0.2 - 2, -2, kTol);
    EXPECT_POINT_NEAR(At(t[2]), 2, 12 * 0.2 - 2, 2, kTol);
    for (const SLvxGLVertex& v : t)
        EXPECT_EQ(v.normal, (std::array<GLdouble, 3>{0, 1, 0}));
}

TEST_F(SurfacePlotTest, ReverseXShowsTheLastColumnAtTheFirstColumnsX) {
    CFunction fn = MakeGrid(3, 2, Plain);
    Surface(fn, kUnit, true, false);
    const std::vector<SLvxGLVertex> t = InColour(GL_TRIANGLES);
    ASSERT_EQ(t.size(), 4u * 3);
    // The first vertex: position (0, 0) at x of column 0, the value of column 2 (y = 2).
    EXPECT_POINT_NEAR(At(t[0]), -2, 2 * 0.2 - 2, -2, kTol);
    std::vector<double> xs;
    for (const SLvxGLVertex& v : t)
        xs.push_back(v.x);
    Surface(fn, kUnit);
    const std::vector<SLvxGLVertex> plain = InColour(GL_TRIANGLES);
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(plain[i].x, xs[i], kTol) << "the x of the surface stays";
}

TEST_F(SurfacePlotTest, WarningMarksOnlyOnValidPoints) {
    CFunction fn = MakeGrid(2, 2, [](int r, int c, SFunctionPoint& p) {
        Plain(r, c, p);
        p.secondFlags = (c == 1) ? 1 : 0;
        p.SetInvalid(r == 1 && c == 1);
    });
    Surface(fn, SBounds{1, 11, 1, 0, 0, 0});
    const SLvxGLEvent* marks = BatchAfter("glPointSize", 4);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->vertices.size(), 1u) << "(1, 1) warns but is invalid";
    EXPECT_POINT_NEAR(At(marks->vertices[0]), 2, 1.0 * 4 / 11 - 2, -2, kTol);
    EXPECT_EQ(marks->vertices[0].colour, (std::array<GLubyte, 4>{248, 248, 248, 255}));
    EXPECT_TRUE(gl.IsEnabled(GL_POINT_SMOOTH));
}

TEST_F(SurfacePlotTest, ScaleTicksOfLinearAndLogarithmicAxes) {
    CFunction fn = MakeGrid(2, 2, [](int r, int c, SFunctionPoint& p) {
        p.x = c == 0 ? 2 : 500;
        p.z = r;
        p.y = 1 + r + c;
    });
    const SBounds b{500, 3, 1, 2, 1, 0};
    Surface(fn, b, false, false, false, false, false, SLvxGridAxes{true, false, false});
    // Log X over 2 ... 500: majors at 10 and 100, minors between, none on the edge's ends.
    std::vector<std::pair<double, double>> got;
    const double s = 4 / std::log10(250.0);
    for (const auto& [t, h] : Ticks(0))
        got.push_back({std::round(2 * std::pow(10.0, (t + 2) / s) * 1000) / 1000, h});
    std::sort(got.begin(), got.end());
    std::vector<std::pair<double, double>> expected;
    for (double v : {3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90, 200, 300, 400})
        expected.push_back({v, 0.05});
    expected.push_back({10, 0.1});
    expected.push_back({100, 0.1});
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-6);
        EXPECT_NEAR(got[i].second, expected[i].second, kTol);
    }
    // The linear Y and Z axes: exactly ten ticks, -2.0 ... 1.6.
    for (int edge : {1, 2}) {
        SCOPED_TRACE(edge);
        const auto ticks = Ticks(edge);
        ASSERT_EQ(ticks.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_NEAR(ticks[i].first, -2.0 + 0.4 * double(i), kTol);
            EXPECT_NEAR(ticks[i].second, 0.1, kTol);
        }
    }
}

TEST_F(SurfacePlotTest, RangeMarksWidthsAndSpans) {
    // x 1 ... 3 along the rows, z 5 ... 6, y 1 ... 6.
    CFunction fn = MakeGrid(3, 2, [](int r, int c, SFunctionPoint& p) {
        p.x = 1 + c;
        p.z = 5 + r;
        p.y = 1 + c + 3 * r;
    });
    const SBounds b{3, 6, 6, 1, 1, 5};
    for (bool logY : {false, true}) {
        SCOPED_TRACE(logY);
        Surface(fn, b, false, false, true, true, true, SLvxGridAxes{false, logY, false});
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            const SLvxGLEvent* line = BatchAfter("glLineWidth", 3, axis);
            const SLvxGLEvent* ticks = BatchAfter("glLineWidth", 2, axis);
            ASSERT_NE(line, nullptr);
            ASSERT_NE(ticks, nullptr);
            ASSERT_EQ(line->vertices.size(), 2u);
            EXPECT_EQ(line->vertices[0].colour, (std::array<GLubyte, 4>{206, 5, 120, 255}));
            const SLvx3DPoint a = At(line->vertices[0]), e = At(line->vertices[1]);
            if (axis == 0) {
                EXPECT_POINT_NEAR(a, -2, -2, -2, kTol);
                EXPECT_POINT_NEAR(e, 2, -2, -2, kTol);
                // Two end ticks and the ticks of columns 1 and 2.
                EXPECT_EQ(ticks->vertices.size(), 2u * 4);
            } else if (axis == 1) {
                // The whole Y edge on either kind of axis.
                EXPECT_POINT_NEAR(a, -2, -2, -2, kTol);
                EXPECT_POINT_NEAR(e, -2, 2, -2, kTol);
                // The end tick and a cross at points 1 ... 5.
                EXPECT_EQ(ticks->vertices.size(), 2u + 5 * 4);
            } else {
                EXPECT_POINT_NEAR(a, -2, -2, -2, kTol);
                EXPECT_POINT_NEAR(e, -2, -2, 2, kTol);
                // The end tick and the tick of row 1.
                EXPECT_EQ(ticks->vertices.size(), 2u + 2);
            }
        }
        EXPECT_EQ(gl.Calls("glLineWidth").back()->args[0], 1.0);
    }
}

TEST_F(SurfacePlotTest, LinearAxisEndingAtZeroFillsTheEdge) {
    CFunction fn = MakeGrid(3, 2, [](int r, int c, SFunctionPoint& p) {
        p.x = -10 + 5 * c;
        p.z = r;
        p.y = 1;
    });
    Surface(fn, SBounds{0, 3, 1, -10, -1, 0});
    double lo = 1e9, hi = -1e9;
    for (const SLvxGLVertex& v : InColour(GL_TRIANGLES)) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    EXPECT_NEAR(lo, -2, kTol);
    EXPECT_NEAR(hi, 2, kTol);
}

TEST_F(SurfacePlotTest, UnmappableLogValuesEmitNoNonFiniteVertex) {
    // A 0 and a negative value on a log Y axis, and a log Z axis whose minimum is 0.
    CFunction fn = MakeGrid(3, 3, [](int r, int c, SFunctionPoint& p) {
        p.x = 1 + c;
        p.z = r;
        p.y = (r == 1 && c == 1) ? 0 : (r == 2 && c == 0 ? -1 : 1 + r + c);
        p.secondFlags = 1;
    });
    struct SCase {
        SLvxGridAxes axes;
        SBounds bounds;
    } cases[] = {
        {{false, true, false}, {3, 5, 2, 1, -1, 0}},
        {{false, true, false}, {3, 5, 2, 1, 1, 0}},
        {{false, false, true}, {3, 5, 2, 1, -1, 0}},
    };
    for (const SCase& k : cases) {
        Surface(fn, k.bounds, false, false, true, true, true, k.axes);
        for (const SLvxGLEvent* b : gl.Batches())
            for (const SLvxGLVertex& v : b->vertices)
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    // A positive minimum: only the cell (0, 1) triangle T1 (0,1),(0,2),(1,2) is left whole.
    Surface(fn, SBounds{3, 5, 2, 1, 1, 0}, false, false, false, false, false,
            SLvxGridAxes{false, true, false});
    EXPECT_EQ(InColour(GL_TRIANGLES).size(), 3u);
    // No decade ticks on an axis without a positive minimum.
    Surface(fn, SBounds{3, 5, 2, 1, -1, 0}, false, false, false, false, false,
            SLvxGridAxes{false, true, false});
    EXPECT_TRUE(Ticks(1).empty());
    EXPECT_EQ(Ticks(0).size(), 10u);
}

TEST_F(SurfacePlotTest, FunctionWithoutPointsDrawsOnlyTicks) {
    CFunction none;
    Surface(none, kUnit, false, false, true, true, true);
    EXPECT_EQ(AllVertices(), 30u * 4);
    // A grid larger than its point list is not read.
    CFunction torn = MakeGrid(2, 2, Plain);
    torn.GetGrid()->Resize(5, 5);
    Surface(torn, kUnit, false, false, true, true, true);
    EXPECT_EQ(AllVertices(), 30u * 4);
    Nodes(torn, kUnit, 3);
    EXPECT_EQ(AllVertices(), 0u);
}

// ---- the overlay

// A point lies on triangle (a, b, c): in its plane and inside it.
bool OnTriangle(const SLvx3DPoint& p, const SLvx3DPoint& a, const SLvx3DPoint& b,
                const SLvx3DPoint& c) {
    const SLvx3DPoint u = b - a, v = c - a, w = p - a;
    const double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v), wu = Dot(w, u), wv = Dot(w, v);
    const double d = uu * vv - uv * uv;
    const double s = (vv * wu - uv * wv) / d, t = (uu * wv - uv * wu) / d;
    const SLvx3DPoint q = a + u * s + v * t;
    return Length(q - p) < 1e-9 && s > -1e-9 && t > -1e-9 && s + t < 1 + 1e-9;
}

class GridNodesTest : public SurfacePlotTest {
protected:
    // The stippled batch: the one drawn while GL_LINE_STIPPLE is on.
    const SLvxGLEvent* SubMesh() const { return BatchAfter("glLineStipple", 1); }
};

// One warped cell: y 0, 4, 8, 2 at P00, P01, P11, P10 over x, z 0 ... 1.
const SBounds kCell{1, 8, 1, 0, 0, 0};
void Warped(int r, int c, SFunctionPoint& p) {
    p.x = c;
    p.z = r;
    const double y[2][2] = {{0, 4}, {2, 8}};
    p.y = y[r][c];
}

TEST_F(GridNodesTest, ThreeSubdivisionsBendAtTheDiagonal) {
    CFunction fn = MakeGrid(2, 2, Warped);
    Nodes(fn, kCell, 3);
    const SLvxGLEvent* mesh = SubMesh();
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->vertices;
    // Three lines each way, two parts each.
    ASSERT_EQ(v.size(), 3u * 4 * 2);
    auto cube = [](double x, double y, double z) {
        return SLvx3DPoint{x * 4 - 2, y / 2 - 2, z * 4 - 2};
    };
    const SLvx3DPoint p00 = cube(0, 0, 0), p01 = cube(1, 4, 0), p11 = cube(1, 8, 1),
                      p10 = cube(0, 2, 1);
    std::vector<double> across, down;
    for (size_t i = 0; i < v.size(); i += 2) {
        const SLvx3DPoint a = At(v[i]), b = At(v[i + 1]);
        const bool t1 = OnTriangle(a, p00, p01, p11) && OnTriangle(b, p00, p01, p11);
        const bool t2 = OnTriangle(a, p00, p10, p11) && OnTriangle(b, p00, p10, p11);
        EXPECT_TRUE(t1 || t2) << "segment " << i / 2 << " leaves the surface";
        // The end on the left edge (x = -2) gives a line across; on the top edge (z = -2) a
        // line down.
        if (std::fabs(a.x + 2) < kTol)
            across.push_back((a.z + 2) / 4);
        if (std::fabs(a.z + 2) < kTol && std::fabs(a.x + 2) > kTol)
            down.push_back((a.x + 2) / 4);
    }
    std::sort(across.begin(), across.end());
    std::sort(down.begin(), down.end());
    const std::vector<double> quarters = {0.25, 0.5, 0.75};
    ASSERT_EQ(across.size(), 3u);
    ASSERT_EQ(down.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(across[i], quarters[i], kTol);
        EXPECT_NEAR(down[i], quarters[i], kTol);
    }
    EXPECT_FALSE(gl.IsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(gl.Calls("glLineStipple").at(0)->args, (std::vector<double>{1, 0xE3F8}));
}

TEST_F(GridNodesTest, NoSubMeshForCountsAtOrBelowZero) {
    CFunction fn = MakeGrid(3, 2, Plain);
    for (int n : {0, -1, -7}) {
        SCOPED_TRACE(n);
        Nodes(fn, kUnit, n);
        EXPECT_EQ(SubMesh(), nullptr);
        // Six nodes, and 4 + 3 mesh segments.
        EXPECT_EQ(AllVertices(), 6u + 7 * 2);
    }
}

TEST_F(GridNodesTest, InvalidP10LeavesOnlyTheT1Parts) {
    CFunction fn = MakeGrid(2, 2, [](int r, int c, SFunctionPoint& p) {
        Warped(r, c, p);
        p.SetInvalid(r == 1 && c == 0);
    });
    Nodes(fn, kCell, 3);
    const auto& v = SubMesh()->vertices;
    ASSERT_EQ(v.size(), 3u * 2 * 2);
    const SLvx3DPoint p00{-2, -2, -2}, p01{2, 0, -2}, p11{2, 2, 2};
    for (size_t i = 0; i < v.size(); i += 2) {
        EXPECT_TRUE(OnTriangle(At(v[i]), p00, p01, p11));
        EXPECT_TRUE(OnTriangle(At(v[i + 1]), p00, p01, p11));
    }
    // Nodes: three; mesh: the top edge and the right edge.
    const SLvxGLEvent* nodes = BatchAfter("glPointSize", 6);
    EXPECT_EQ(nodes->vertices.size(), 3u);
    EXPECT_EQ(BatchAfter("glLineWidth", 2)->vertices.size(), 2u * 2);
}

TEST_F(GridNodesTest, UnevenColumnsAreDividedCellByCell) {
    const double xs[4] = {5, 6, 10, 11};
    CFunction fn = MakeGrid(4, 2, [&](int r, int c, SFunctionPoint& p) {
        p.x = xs[c];
        p.z = r;
        p.y = -3 + r - c; // negative values on a linear axis
    });
    const SBounds b{11, 0, 1, 5, -6, 0};
    Nodes(fn, b, 1);
    const auto& v = SubMesh()->vertices;
    ASSERT_EQ(v.size(), 3u * 4 * 2);
    // Every line down starts on the top edge at the middle of its own cell.
    std::vector<double> starts;
    for (size_t i = 0; i < v.size(); i += 2)
        if (std::fabs(v[i].z + 2) < kTol)
            starts.push_back(v[i].x);
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(starts[size_t(c)], ((xs[c] + xs[c + 1]) / 2 - 5) * 4 / 6 - 2, kTol);
}

TEST_F(GridNodesTest, OneRowOrColumnHasNoSubMesh) {
    for (auto [nx, ny] : {std::pair{1, 3}, std::pair{4, 1}, std::pair{1, 1}}) {
        SCOPED_TRACE(nx * 10 + ny);
        CFunction fn = MakeGrid(nx, ny, Plain);
        Nodes(fn, SBounds{3, 30, 3, 0, 0, 0}, 3);
        EXPECT_EQ(SubMesh(), nullptr);
        EXPECT_EQ(BatchAfter("glPointSize", 6)->vertices.size(), size_t(nx * ny));
        EXPECT_EQ(BatchAfter("glLineWidth", 2)->vertices.size(), size_t(2 * (nx * ny - 1)));
    }
}

TEST_F(GridNodesTest, HugeCountsDrawAHundredLinesEachWay) {
    CFunction fn = MakeGrid(2, 2, Warped);
    Nodes(fn, kCell, 10000);
    EXPECT_EQ(SubMesh()->vertices.size(), 100u * 4 * 2);
    Nodes(fn, kCell, 100);
    EXPECT_EQ(SubMesh()->vertices.size(), 100u * 4 * 2);
}

TEST_F(GridNodesTest, ReverseXKeepsNodePositionsWithMirroredValues) {
    CFunction fn = MakeGrid(3, 2, Plain);
    Nodes(fn, kUnit, 0, true, false);
    const auto& nodes = BatchAfter("glPointSize", 6)->vertices;
    ASSERT_EQ(nodes.size(), 6u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const SLvxGLVertex& v = nodes[size_t(r * 3 + c)];
            EXPECT_NEAR(v.x, c * 2.0 - 2, kTol);
            EXPECT_NEAR(v.y, (10 * r + (2 - c)) * 0.2 - 2, kTol);
        }
}

} // namespace
