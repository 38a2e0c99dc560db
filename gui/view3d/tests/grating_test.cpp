// The mesh graph, the grating surface and the grating with grooves, through the recording
// facade: surface points against the closed forms of their surfaces, the grid and its
// neighbours, the shades of the lit sections, the groove relief and its walls, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/lvx3d_graph.h"
#include "gui/view3d/lvx3d_grating.h"
#include "gui/view3d/tests/grating_fixtures.h"
#include "gui/view3d/tests/recording_fixture.h"
#include "gui/view3d/tests/test_font_owner.h"

namespace lvxtest {
namespace {

bool Finite(const SLvx3DPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::vector<const SLvxGLEvent*> BatchesOf(const CLvxGLRecorder& gl, GLenum mode) {
    std::vector<const SLvxGLEvent*> out;
    for (const SLvxGLEvent* e : gl.Batches())
        if (e->args.at(0) == double(mode))
            out.push_back(e);
    return out;
}

size_t VertexCount(const CLvxGLRecorder& gl, GLenum mode) {
    size_t n = 0;
    for (const SLvxGLEvent* e : BatchesOf(gl, mode))
        n += e->vertices.size();
    return n;
}

// ---- the surface of a grating

struct SSurface {
    int32_t type;
    double R1, R2, W, H;
};

// How far a point is from its surface, by the surface's implicit equation in the form of a
// length (0 on the surface).
double OffSurface(const SSurface& s, const SLvx3DPoint& p) {
    switch (s.type) {
    case 0:
        return std::fabs(p.y);
    case 1: // a cylinder of radius R1 about the line x = 0, y = R1
        return std::hypot(p.x, p.y - s.R1) - std::fabs(s.R1);
    case 2: // a sphere of radius R1 about (0, R1, 0)
        return std::sqrt(p.x * p.x + (p.y - s.R1) * (p.y - s.R1) + p.z * p.z) - std::fabs(s.R1);
    default:
        if (s.R1 >= s.R2) // the torus whose tube of R2 runs along a circle of R1 - R2
            return std::sqrt(std::pow(std::hypot(p.x, p.y - s.R1) - (s.R1 - s.R2), 2) + p.z * p.z) -
                   s.R2;
        // the tube of R1 runs along a circle of R2 - R1 in the plane y-z
        return std::sqrt(std::pow(std::hypot(p.y - s.R2, p.z) - (s.R2 - s.R1), 2) + p.x * p.x) -
               s.R1;
    }
}

TEST(GratingSurface, EveryNodeLiesOnItsSurface) {
    const SSurface surfaces[] = {
        {0, 0, 0, 2, 1.2},  {0, 5, -3, 2, 2}, {1, 3, 0, 2, 1},     {1, -2.5, 0, 2, 2},
        {1, 1.05, 0, 2, 2}, {2, 3, 3, 2, 2},  {2, -4, -4, 1.5, 2}, {2, 1.1, 1.1, 2, 2},
        {3, 4, 2, 2, 2},    {3, 3, 3, 2, 1},  {3, 2, 5, 1.4, 2},   {3, 1.5, 6, 2, 2},
        {3, 10, 1.2, 2, 2},
    };
    const uint32_t grids[][2] = {{4, 6}, {5, 3}, {10, 10}, {1, 1}};
    for (const SSurface& s : surfaces) {
        for (const auto& g : grids) {
            for (uint32_t row = 0; row <= g[1]; ++row) {
                for (uint32_t column = 0; column <= g[0]; ++column) {
                    SLvx3DPoint p;
                    ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, column, row, g[0], g[1], s.R1,
                                                            s.R2, s.W, s.H, &p));
                    EXPECT_NEAR(OffSurface(s, p), 0.0, 1e-12)
                        << "type " << s.type << " R1 " << s.R1 << " R2 " << s.R2 << " node ("
                        << column << ", " << row << ") of " << g[0] << " x " << g[1];
                }
            }
        }
    }
}

TEST(GratingSurface, TheChordOfTheApertureIsTheWidthAndTheCentreIsTheOrigin) {
    // The edge nodes of the centre row stand at x = ±W/2 and those of the centre column at
    // z = ±H/2 (each aperture is the angle of its chord), and the middle node of an even grid
    // is the origin, for every type.
    const SSurface surfaces[] = {{0, 0, 0, 2, 1.2}, {1, 3, 0, 2, 1.5}, {1, -1.5, 0, 1.6, 2},
                                 {2, 3, 3, 2, 2},   {3, 4, 2, 2, 1.6}, {3, 2, 5, 1.4, 2}};
    for (const SSurface& s : surfaces) {
        SLvx3DPoint left, right, centre, bottom;
        ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, 0, 4, 6, 8, s.R1, s.R2, s.W, s.H, &left));
        ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, 6, 4, 6, 8, s.R1, s.R2, s.W, s.H, &right));
        ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, 3, 4, 6, 8, s.R1, s.R2, s.W, s.H, &centre));
        ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, 3, 0, 6, 8, s.R1, s.R2, s.W, s.H, &bottom));
        EXPECT_POINT_NEAR(centre, 0, 0, 0, 1e-15);
        EXPECT_NEAR(left.x, -s.W / 2, 1e-12) << s.type;
        EXPECT_NEAR(right.x, s.W / 2, 1e-12) << s.type;
        EXPECT_NEAR(bottom.z, -s.H / 2, 1e-12) << s.type;
        // Positive radii curve the surface towards +y.
        if (s.R1 > 0) {
            EXPECT_GT(right.y, 0.0);
        }
        if (s.R1 < 0) {
            EXPECT_LT(right.y, 0.0);
        }
    }
}

TEST(GratingSurface, UnknownShapeTypesGiveNoPoint) {
    SLvx3DPoint p{7, 7, 7};
    for (int32_t type : {-1, 4, 7})
        EXPECT_FALSE(CLvx3DGrating::SurfacePoint(type, 1, 1, 2, 2, 3, 3, 2, 2, &p));
    EXPECT_POINT_NEAR(p, 7, 7, 7, 0);
}

TEST(GratingSurface, SizesBeyondTwiceTheRadiusStayFinite) {
    // A width of three times the radius has no arcsine; its argument is limited, so the
    // aperture becomes the half circle and the angles stop short of ±π/2.
    const SSurface surfaces[] = {
        {1, 2.0 / 3, 0, 2, 2},   {2, 2.0 / 3, 2.0 / 3, 2, 2}, {3, 2.0 / 3, 0.5, 2, 2},
        {3, 0.5, 2.0 / 3, 2, 2}, {1, -2.0 / 3, 0, 2, 1},      {3, 1e-11, 2, 2, 2},
    };
    for (const SSurface& s : surfaces) {
        for (uint32_t row = 0; row <= 6; ++row) {
            for (uint32_t column = 0; column <= 6; ++column) {
                SLvx3DPoint p;
                ASSERT_TRUE(CLvx3DGrating::SurfacePoint(s.type, column, row, 6, 6, s.R1, s.R2, s.W,
                                                        s.H, &p));
                EXPECT_TRUE(Finite(p)) << s.type << " (" << column << ", " << row << ")";
                EXPECT_NEAR(OffSurface(s, p), 0.0, 1e-9) << s.type;
            }
        }
    }
}

TEST(GratingSurface, TheCentreSagIsSubtractedUnlessBothRadiiAreConvex) {
    struct {
        SSurface s;
        uint32_t nx, ny;
        double sag; // closed form
    } cases[] = {
        // Two radii, R1 > 0 > R2: the height of column ⌊nx/2⌋ in the row of β = 0, where the
        // meridional circle alone acts: R1 (1 - cos α).
        {{3, 3, -2, 2, 2}, 5, 5, 3 * (1 - std::cos(2 * std::asin(1.0 / 3) * (2 - 2.5) / 5))},
        // R1 < 0 < R2: the sagittal circle of column α = 0: R2 (1 - cos β) of row ⌊ny/2⌋.
        {{3, -3, 2, 2, 2}, 5, 3, 2 * (1 - std::cos(2 * std::asin(0.5) * (1 - 1.5) / 3))},
        // Otherwise the mean of the four nodes around the centre: on an even cylinder the
        // two columns 0 and α1 = a/nx.
        {{1, 3, 0, 2, 2}, 4, 4, 3 * (1 - std::cos(2 * std::asin(1.0 / 3) / 4)) / 2},
        // A plane has none.
        {{0, 0, 0, 2, 2}, 5, 5, 0.0},
    };
    for (const auto& c : cases) {
        CLvx3DGrating g;
        g.Build(nullptr, c.nx, c.ny, c.s.W, c.s.H, c.s.type, c.s.R1, c.s.R2);
        EXPECT_NEAR(g.GetCenterSag(), c.sag, 1e-13) << c.s.type << " " << c.s.R1;
        for (uint32_t row = 0; row <= c.ny; ++row) {
            for (uint32_t column = 0; column <= c.nx; ++column) {
                SLvx3DPoint p;
                CLvx3DGrating::SurfacePoint(c.s.type, column, row, c.nx, c.ny, c.s.R1, c.s.R2,
                                            c.s.W, c.s.H, &p);
                const SLvx3DGraphPoint* q = g.GetPoint(column, row);
                ASSERT_NE(q, nullptr);
                EXPECT_EQ(q->flags, CLvx3DGraph::kDefined);
                EXPECT_POINT_NEAR((SLvx3DPoint{q->x, q->y, q->z}), p.x, p.y - c.sag, p.z, 1e-14);
            }
        }
    }
    // Both radii convex (R1 < 0, R2 <= 0): the points as computed, though the sag is not 0.
    for (const SSurface s : {SSurface{2, -3, -3, 2, 2}, SSurface{1, -3, 0, 2, 2}}) {
        CLvx3DGrating g;
        g.Build(nullptr, 4, 4, s.W, s.H, s.type, s.R1, s.R2);
        EXPECT_LT(g.GetCenterSag(), -1e-3);
        SLvx3DPoint p;
        CLvx3DGrating::SurfacePoint(s.type, 3, 3, 4, 4, s.R1, s.R2, s.W, s.H, &p);
        EXPECT_DOUBLE_EQ(g.GetPoint(3, 3)->y, p.y);
    }
}

TEST(GratingSurface, BuildSetsTheGratingsLookAndItsNodes) {
    CLvx3DGrating g;
    EXPECT_STREQ(g.GetName(), "LVX 3D Grating");
    g.Build(nullptr, 5, 3, 2, 1.5, 2, 3, 3);
    EXPECT_EQ(g.GetColumns(), 6u);
    EXPECT_EQ(g.GetRows(), 4u);
    EXPECT_EQ(g.GetFlags(), CLvx3DGraph::kMesh | CLvx3DGraph::kFill);
    EXPECT_EQ(g.GetFillColour(), 0xF0DCD2u);
    EXPECT_EQ(g.GetLineColour(), 0x645046u);
    EXPECT_EQ(g.GetSectionsAcross(), 5u);
    EXPECT_EQ(g.GetSectionsAlong(), 3u);
    EXPECT_EQ(g.GetWidth(), 2.0);
    EXPECT_EQ(g.GetHeight(), 1.5);
    EXPECT_EQ(g.GetR1(), 3.0);
    EXPECT_EQ(g.GetR2(), 3.0);
}

// ---- the mesh graph

// A grid whose point (column j, row i) is (j, 0.1 (i + j), i), so that a recorded vertex names
// its node; `undefined` nodes are left out.
void FillGrid(CLvx3DGraph& g, uint32_t nx, uint32_t ny,
              std::set<std::pair<uint32_t, uint32_t>> undefined = {}) {
    g.SetSize(nullptr, nx, ny);
    for (uint32_t i = 0; i < ny; ++i)
        for (uint32_t j = 0; j < nx; ++j)
            if (!undefined.count({j, i}))
                g.SetPoint(j, i, j, 0.1 * (i + j), i);
}

using Node = std::pair<int, int>; // (column, row)
Node NodeOf(const SLvxGLVertex& v) {
    return {int(std::lround(v.x)), int(std::lround(v.z))};
}

class GraphTest : public Recording {};

TEST_F(GraphTest, TheGridStopsAtAThousandPointsAndIgnoresPointsOutsideIt) {
    CLvx3DGraph g;
    EXPECT_STREQ(g.GetName(), "LVX 3D Common Graph");
    EXPECT_EQ(g.GetFillColour(), 0xC0C0C0u);
    EXPECT_EQ(g.GetLineColour(), 0xFFFFFFu);
    g.SetSize(nullptr, 2000, 5);
    EXPECT_EQ(g.GetColumns(), 1000u);
    EXPECT_EQ(g.GetRows(), 5u);
    g.SetPoint(999, 4, 1, 2, 3);
    g.SetPoint(1000, 0, 9, 9, 9);
    g.SetPoint(0, 5, 9, 9, 9);
    g.SetPoint(4000000000u, 4000000000u, 9, 9, 9);
    EXPECT_EQ(g.GetPoint(1000, 0), nullptr);
    EXPECT_EQ(g.GetPoint(0, 5), nullptr);
    double b[6];
    ASSERT_TRUE(g.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ(b[0], 1.0); // only the one point inside is defined
    EXPECT_EQ(b[3], 1.0);
    EXPECT_EQ(g.GetPoint(999, 4)->flags, CLvx3DGraph::kDefined);

    g.SetSize(nullptr, 0, 5);
    EXPECT_EQ(g.GetColumns(), 0u);
    EXPECT_EQ(g.GetRows(), 0u);
    EXPECT_FALSE(g.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    g.SetPoint(0, 0, 1, 1, 1); // an empty grid takes no point
    g.SetFlags(CLvx3DGraph::kMesh | CLvx3DGraph::kFill);
    g.Draw();
    EXPECT_TRUE(gl.Events().empty());
}

TEST_F(GraphTest, ResizingKeepsThePointsThatStillFit) {
    CLvx3DGraph g;
    FillGrid(g, 3, 3);
    g.SetSize(nullptr, 2, 4);
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t j = 0; j < 2; ++j) {
            const SLvx3DGraphPoint* p = g.GetPoint(j, i);
            if (i < 3) {
                EXPECT_EQ(p->flags, CLvx3DGraph::kDefined);
                EXPECT_POINT_NEAR((SLvx3DPoint{p->x, p->y, p->z}), j, 0.1 * (i + j), i, 0);
            } else {
                EXPECT_EQ(p->flags, 0);
                EXPECT_POINT_NEAR((SLvx3DPoint{p->x, p->y, p->z}), 0, 0, 0, 0);
            }
        }
    }
}

// The lines and triangles a grid must draw, from the rules of its cells, with the given nodes
// undefined: lines as ordered pairs of nodes, triangles as the emitting node followed by the
// other two in drawing order.
bool IsDefined(Node n, int nx, int ny, const std::set<Node>& undefined) {
    return n.first >= 0 && n.second >= 0 && n.first < nx && n.second < ny && !undefined.count(n);
}

std::multiset<std::vector<Node>> ExpectedTriangles(int nx, int ny, bool down,
                                                   const std::set<Node>& undefined) {
    std::multiset<std::vector<Node>> out;
    const auto defined = [&](Node n) { return IsDefined(n, nx, ny, undefined); };
    for (int i = 0; i < ny; ++i) {
        for (int j = 0; j < nx; ++j) {
            const Node p{j, i};
            std::vector<std::vector<Node>> candidates;
            if (down)
                candidates = {{p, {j + 1, i + 1}, {j, i + 1}}, {p, {j + 1, i}, {j + 1, i + 1}}};
            else
                candidates = {{p, {j - 1, i + 1}, {j - 1, i}}, {p, {j, i + 1}, {j - 1, i + 1}}};
            for (const auto& t : candidates)
                if (std::all_of(t.begin(), t.end(), defined))
                    out.insert(t);
        }
    }
    return out;
}

// The mesh: right and lower neighbours, and the diagonal of the split.
std::multiset<std::pair<Node, Node>> ExpectedLines(int nx, int ny, bool down,
                                                   const std::set<Node>& undefined) {
    std::multiset<std::pair<Node, Node>> out;
    for (int i = 0; i < ny; ++i) {
        for (int j = 0; j < nx; ++j) {
            const Node p{j, i};
            for (const Node& q :
                 {Node{j + 1, i}, Node{j, i + 1}, down ? Node{j + 1, i + 1} : Node{j - 1, i + 1}})
                if (IsDefined(p, nx, ny, undefined) && IsDefined(q, nx, ny, undefined))
                    out.insert({p, q});
        }
    }
    return out;
}

std::multiset<std::vector<Node>> RecordedTriangles(const CLvxGLRecorder& gl) {
    std::multiset<std::vector<Node>> out;
    for (const SLvxGLEvent* e : BatchesOf(gl, GL_TRIANGLES))
        for (size_t k = 0; k + 2 < e->vertices.size(); k += 3)
            out.insert(
                {NodeOf(e->vertices[k]), NodeOf(e->vertices[k + 1]), NodeOf(e->vertices[k + 2])});
    return out;
}

std::multiset<std::pair<Node, Node>> RecordedLines(const CLvxGLRecorder& gl) {
    std::multiset<std::pair<Node, Node>> out;
    for (const SLvxGLEvent* e : BatchesOf(gl, GL_LINES))
        for (size_t k = 0; k + 1 < e->vertices.size(); k += 2)
            out.insert({NodeOf(e->vertices[k]), NodeOf(e->vertices[k + 1])});
    return out;
}

TEST_F(GraphTest, AnUndefinedPointRemovesExactlyTheLinesAndTrianglesThatNeedIt) {
    const int nx = 5, ny = 4;
    for (const bool down : {false, true}) {
        for (const std::set<Node>& undefined :
             {std::set<Node>{}, std::set<Node>{{2, 1}}, std::set<Node>{{0, 0}, {4, 3}, {3, 1}}}) {
            CLvx3DGraph g;
            std::set<std::pair<uint32_t, uint32_t>> gaps;
            for (const Node& n : undefined)
                gaps.insert({uint32_t(n.first), uint32_t(n.second)});
            FillGrid(g, nx, ny, gaps);

            const uint32_t diagonal = down ? CLvx3DGraph::kDiagonalDown : 0;
            g.SetFlags(CLvx3DGraph::kFill | diagonal);
            gl.ClearEvents();
            g.Draw();
            EXPECT_EQ(RecordedTriangles(gl), ExpectedTriangles(nx, ny, down, undefined))
                << "down " << down << ", " << undefined.size() << " undefined";

            const auto lines = ExpectedLines(nx, ny, down, undefined);
            g.SetFlags(CLvx3DGraph::kMesh | CLvx3DGraph::kMeshDiagonals | diagonal);
            gl.ClearEvents();
            g.Draw();
            EXPECT_EQ(RecordedLines(gl), lines);
            // Without the diagonals only the rows and columns.
            g.SetFlags(CLvx3DGraph::kMesh | diagonal);
            gl.ClearEvents();
            g.Draw();
            size_t straight = 0;
            for (const auto& l : lines)
                straight += (l.first.first == l.second.first || l.first.second == l.second.second);
            EXPECT_EQ(RecordedLines(gl).size(), straight);
        }
    }
    // An interior point takes 4 lines and 6 triangles with it.
    EXPECT_EQ(ExpectedTriangles(nx, ny, false, {}).size() -
                  ExpectedTriangles(nx, ny, false, {{2, 1}}).size(),
              6u);
}

TEST_F(GraphTest, TheFirstColumnAndTheLastRowEmitNoTriangleAndHaveNoShade) {
    CLvx3DGraph g;
    FillGrid(g, 4, 3);
    g.SetFlags(CLvx3DGraph::kFill);
    g.Draw();
    const auto triangles = RecordedTriangles(gl);
    EXPECT_EQ(triangles.size(), 2u * 3 * 2);
    for (const auto& t : triangles) {
        EXPECT_NE(t[0].first, 0) << "emitted by the first column";
        EXPECT_NE(t[0].second, 2) << "emitted by the last row";
    }
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t j = 0; j < 4; ++j) {
            const bool emits = j >= 1 && i < 2;
            // Without input every cell counts as lit: 0.9 · 1 + 0.1.
            EXPECT_DOUBLE_EQ(g.GetShade(j, i), emits ? 1.0 : 0.0) << j << ", " << i;
        }
    }
}

TEST_F(GraphTest, ATranslucentFillMovesTheWholeGraphIntoTheBlendedPass) {
    CLvx3DGraph g;
    FillGrid(g, 3, 3);
    g.SetFlags(CLvx3DGraph::kMesh | CLvx3DGraph::kFill);
    g.SetColors(Lvx3DColour(200, 100, 50, 0x40), Lvx3DColour(10, 20, 30));
    g.Draw();
    EXPECT_TRUE(gl.Batches().empty());
    g.DrawTranslucent();
    ASSERT_EQ(BatchesOf(gl, GL_LINES).size(), 1u);
    ASSERT_EQ(BatchesOf(gl, GL_TRIANGLES).size(), 1u);
    for (const SLvxGLVertex& v : BatchesOf(gl, GL_TRIANGLES)[0]->vertices) {
        // Shade 1 (no input): the colour, and the opacity 255 - 0x40.
        EXPECT_EQ(v.colour, (std::array<GLubyte, 4>{200, 100, 50, 191}));
    }
    for (const SLvxGLVertex& v : BatchesOf(gl, GL_LINES)[0]->vertices)
        EXPECT_EQ(v.colour, (std::array<GLubyte, 4>{10, 20, 30, 255}));

    // Opaque: the list pass alone.
    g.SetColors(Lvx3DColour(200, 100, 50), Lvx3DColour(10, 20, 30));
    gl.ClearEvents();
    g.DrawTranslucent();
    EXPECT_TRUE(gl.Batches().empty());
    g.Draw();
    EXPECT_EQ(gl.Batches().size(), 2u);
}

TEST_F(GraphTest, WithTheMeshTheTrianglesShrinkSoTheLinesStayVisible) {
    // Triangles of the mesh-less drawing are the originals; with the mesh, each vertex moves
    // 3 % to the centroid (diagonals drawn), or the vertex off the diagonal 3 % to the
    // centroid and the two on it 2 % to the diagonal's midpoint (diagonals not drawn).
    for (const uint32_t diagonal : {0u, CLvx3DGraph::kDiagonalDown}) {
        for (const bool diagonals : {true, false}) {
            CLvx3DGraph g;
            FillGrid(g, 4, 3);
            g.SetFlags(CLvx3DGraph::kFill | diagonal);
            gl.ClearEvents();
            g.Draw();
            const std::vector<SLvxGLVertex> original = BatchesOf(gl, GL_TRIANGLES)[0]->vertices;
            g.SetFlags(CLvx3DGraph::kFill | CLvx3DGraph::kMesh | diagonal |
                       (diagonals ? CLvx3DGraph::kMeshDiagonals : 0));
            gl.ClearEvents();
            g.Draw();
            const std::vector<SLvxGLVertex> shrunk = BatchesOf(gl, GL_TRIANGLES)[0]->vertices;
            ASSERT_EQ(shrunk.size(), original.size());
            for (size_t k = 0; k < original.size(); k += 3) {
                SLvx3DPoint v[3];
                for (int m = 0; m < 3; ++m)
                    v[m] = At(original[k + m]);
                const SLvx3DPoint centroid = (v[0] + v[1] + v[2]) * (1.0 / 3);
                // The diagonal is the one side that is neither a row nor a column of the grid.
                int off = -1;
                for (int m = 0; m < 3; ++m) {
                    const SLvx3DPoint a = v[(m + 1) % 3], b = v[(m + 2) % 3];
                    if (a.x != b.x && a.z != b.z)
                        off = m;
                }
                ASSERT_GE(off, 0);
                const SLvx3DPoint middle = (v[(off + 1) % 3] + v[(off + 2) % 3]) * 0.5;
                for (int m = 0; m < 3; ++m) {
                    SLvx3DPoint expected;
                    if (diagonals || m == off)
                        expected = v[m] + (centroid - v[m]) * 0.03;
                    else
                        expected = v[m] + (middle - v[m]) * 0.02;
                    EXPECT_POINT_NEAR(At(shrunk[k + m]), expected.x, expected.y, expected.z, 1e-12);
                }
            }
        }
    }
}

TEST_F(GraphTest, TrianglesCarryTheNormalOfTheirVertexOrder) {
    CLvx3DGraph g;
    FillGrid(g, 3, 3);
    g.SetFlags(CLvx3DGraph::kFill);
    g.Draw();
    const std::vector<SLvxGLVertex>& v = BatchesOf(gl, GL_TRIANGLES)[0]->vertices;
    for (size_t k = 0; k < v.size(); k += 3) {
        const SLvx3DPoint n = Cross(At(v[k]) - At(v[k + 1]), At(v[k + 2]) - At(v[k]));
        for (int m = 0; m < 3; ++m)
            EXPECT_POINT_NEAR(
                (SLvx3DPoint{v[k + m].normal[0], v[k + m].normal[1], v[k + m].normal[2]}), n.x, n.y,
                n.z, 1e-12);
    }
}

TEST_F(GraphTest, ABoxTooThinInOneAxisIsWidenedToAQuarterOfTheLargestExtentEachWay) {
    struct {
        double W, H;
        std::array<double, 6> box;
    } cases[] = {
        // A flat plane 2 x 1.2: e = 2; y (0) becomes ±e/4, z (1.2 >= e/2) stays.
        {2, 1.2, {-1, -0.5, -0.6, 1, 0.5, 0.6}},
        // 2 x 0.8: z (0.8 < 1) becomes ±0.5 too.
        {2, 0.8, {-1, -0.5, -0.5, 1, 0.5, 0.5}},
        {1, 2, {-0.5, -0.5, -1, 0.5, 0.5, 1}},
    };
    for (const auto& c : cases) {
        CLvx3DGrating g;
        g.Build(nullptr, 4, 4, c.W, c.H, CLvx3DGrating::kPlane, 0, 0);
        double b[6];
        ASSERT_TRUE(g.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(b[k], c.box[k], 1e-15) << c.W << " x " << c.H << " " << k;
        double x, y, z;
        ASSERT_TRUE(g.GetCenter(x, y, z));
        EXPECT_POINT_NEAR((SLvx3DPoint{x, y, z}), 0, 0, 0, 1e-15);
    }
    // A single point has no extent: its box stays the point.
    CLvx3DGraph one;
    one.SetSize(nullptr, 1, 1);
    one.SetPoint(0, 0, 1, 2, 3);
    double b[6];
    ASSERT_TRUE(one.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_EQ((std::array<double, 6>{b[0], b[1], b[2], b[3], b[4], b[5]}),
              (std::array<double, 6>{1, 2, 3, 1, 2, 3}));
    // Without a defined point there is no box and no centre.
    CLvx3DGraph none;
    none.SetSize(nullptr, 3, 3);
    double x = 5, y = 5, z = 5;
    EXPECT_FALSE(none.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_FALSE(none.GetCenter(x, y, z));
    EXPECT_EQ(x, 5.0);
}

// ---- the shades of the lit sections

TEST_F(GraphTest, EachPointIsShadedByTheLitFractionOfTheSectionItsTrianglesFill) {
    struct {
        EBeam beam;
        uint32_t nM, nS;
    } cases[] = {{EBeam::kTurnedStrip, 5, 3}, {EBeam::kEllipse, 7, 7}, {EBeam::kGaussian, 5, 3}};
    for (const auto& c : cases) {
        CLitGrating input(c.beam, int(c.nM), int(c.nS));
        const auto w = input.Weights(c.nM, c.nS);
        // The beam lights part of the grating: some sections wholly, some in part, some
        // little or not at all.
        double lo = 1, hi = 0;
        bool partial = false;
        for (const auto& column : w) {
            for (double v : column) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                partial = partial || (v > 0.05 && v < 0.95);
            }
        }
        EXPECT_TRUE(partial);
        EXPECT_LT(lo, 0.5);
        EXPECT_GT(hi, 0.6);

        CLvx3DGrating g;
        g.Build(&input.in, c.nM, c.nS, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
        for (uint32_t i = 0; i <= c.nS; ++i) {
            for (uint32_t j = 0; j <= c.nM; ++j) {
                const double expected = (j >= 1 && i < c.nS) ? 0.9 * w[j - 1][i] + 0.1 : 0.0;
                EXPECT_NEAR(g.GetShade(j, i), expected, 1e-15) << j << ", " << i;
            }
        }

        // Each triangle takes the colour of its emitting point times that shade, and fills
        // the section (j - 1, i) between columns j - 1, j and rows i, i + 1.
        g.SetFlags(CLvx3DGraph::kFill);
        gl.ClearEvents();
        g.Draw();
        const auto batches = BatchesOf(gl, GL_TRIANGLES);
        ASSERT_EQ(batches.size(), 1u);
        const std::vector<SLvxGLVertex>& v = batches[0]->vertices;
        ASSERT_EQ(v.size(), 3u * 2 * c.nM * c.nS);
        std::map<std::pair<uint32_t, uint32_t>, int> perSection;
        for (size_t k = 0; k < v.size(); k += 3) {
            // The emitting node is the first vertex: find it on the grid.
            uint32_t ej = 0, ei = 0;
            bool found = false;
            for (uint32_t i = 0; i <= c.nS && !found; ++i)
                for (uint32_t j = 0; j <= c.nM && !found; ++j) {
                    const SLvx3DGraphPoint* p = g.GetPoint(j, i);
                    if (Distance(At(v[k]), {p->x, p->y, p->z}) < 1e-12)
                        ej = j, ei = i, found = true;
                }
            ASSERT_TRUE(found);
            ASSERT_GE(ej, 1u);
            ASSERT_LT(ei, c.nS);
            const double s = 0.9 * w[ej - 1][ei] + 0.1;
            const std::array<double, 3> fill = {210, 220, 240};
            for (int m = 0; m < 3; ++m) {
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(v[k + m].colour[ch], fill[ch] * s, 0.5 + 1e-9);
                // Every vertex is a corner of the section.
                bool corner = false;
                const uint32_t corners[4][2] = {
                    {ej, ei}, {ej - 1, ei}, {ej, ei + 1}, {ej - 1, ei + 1}};
                for (const auto& d : corners) {
                    const SLvx3DGraphPoint* p = g.GetPoint(d[0], d[1]);
                    corner = corner || Distance(At(v[k + m]), {p->x, p->y, p->z}) < 1e-12;
                }
                EXPECT_TRUE(corner);
            }
            ++perSection[{ej - 1, ei}];
        }
        EXPECT_EQ(perSection.size(), size_t(c.nM) * c.nS);
        for (const auto& [section, count] : perSection)
            EXPECT_EQ(count, 2);
    }
}

TEST(GratingShades, GridsOfOtherSizesThanTheInputsRunAndStayInRange) {
    // The host passes the input's own section counts; other grids must still work: the kernel
    // fills exactly the table of the grid's cells, larger or smaller than the input's (run
    // under AddressSanitizer, a write past the table would stop here).
    for (const EBeam beam : {EBeam::kGaussian, EBeam::kEllipse}) {
        CLitGrating input(beam, 5, 3);
        const uint32_t grids[][2] = {{0, 0}, {1, 1},  {2, 1},   {1, 7},   {5, 3},
                                     {3, 2}, {12, 9}, {40, 40}, {998, 2}, {1500, 3}};
        for (const auto& grid : grids) {
            CLvx3DGrating g;
            g.Build(&input.in, grid[0], grid[1], 2, 2, CLvx3DGrating::kSpherical, 3, 3);
            const uint32_t nx = g.GetColumns(), ny = g.GetRows();
            EXPECT_EQ(nx, std::min(grid[0] + 1, 1000u));
            EXPECT_EQ(ny, std::min(grid[1] + 1, 1000u));
            for (uint32_t i = 0; i < ny; ++i) {
                for (uint32_t j = 0; j < nx; ++j) {
                    const double s = g.GetShade(j, i);
                    if (j >= 1 && i + 1 < ny) {
                        EXPECT_GE(s, 0.1);
                        EXPECT_LE(s, 1.0 + 1e-12);
                    } else {
                        EXPECT_EQ(s, 0.0);
                    }
                }
            }
        }
    }
}

// ---- the groove relief

TEST(GrooveRelief, TheNumberOfGroovesFollowsTheAspectRatioWithinElevenAndThirtyFive) {
    struct {
        double W, H;
        uint32_t grooves;
    } cases[] = {
        {2, 2, 21},    // 21, odd
        {0.4, 2, 11},  // 4.2 -> 4 -> 5 -> 11
        {2, 1, 35},    // 42 -> 43 -> 35
        {1.2, 2, 13},  // 12.6 -> 12 -> 13
        {1.5, 1, 31},  // 31.5 -> 31
        {1.62, 1, 35}, // 34.02 -> 34 -> 35
        {2, 1.2, 35},  // 35
        {1, 2, 11},    // 10.5 -> 10 -> 11
        {2, 0, 35},    // no height: as many as can be
        {0, 0, 11},    // no size at all
    };
    for (const auto& c : cases) {
        CLvx3DGrating g;
        g.Build(nullptr, 3, 3, c.W, c.H, CLvx3DGrating::kPlane, 0, 0);
        const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(g);
        EXPECT_EQ(r.grooves, c.grooves) << c.W << " / " << c.H;
        EXPECT_DOUBLE_EQ(r.period, c.W / r.grooves);
    }
}

TEST(GrooveRelief, ThereAreAtLeastElevenRowsOfGrooves) {
    const uint32_t cases[][2] = {{0, 11}, {1, 11}, {10, 11}, {11, 11}, {12, 12}, {99, 99}};
    for (const auto& [ny, rows] : cases) {
        CLvx3DGrating g;
        g.Build(nullptr, 5, ny, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
        EXPECT_EQ(CLvx3DFullGrating::ComputeRelief(g).rows, rows) << ny;
    }
}

TEST(GrooveRelief, OnAPlaneGratingBasesLieOnePeriodAndRidgesTwoAboveTheSurface) {
    CLvx3DGrating g;
    g.Build(nullptr, 5, 3, 2, 1.2, CLvx3DGrating::kPlane, 0, 0);
    const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(g);
    ASSERT_EQ(r.grooves, 35u);
    const double p = 2.0 / 35;
    for (uint32_t i = 0; i <= r.rows; ++i) {
        for (uint32_t k = 0; k <= 2 * r.grooves; ++k) {
            SLvx3DPoint n;
            ASSERT_TRUE(r.Node(k, i, &n));
            EXPECT_NEAR(n.y, k % 2 ? 2 * p : p, 1e-15);
            // Straight grooves across the width, spaced by half a period.
            EXPECT_NEAR(n.x, -1 + k * p / 2, 1e-14);
            EXPECT_NEAR(n.z, -0.6 + 1.2 * i / r.rows, 1e-14);
        }
    }
}

TEST(GrooveRelief, OnACurvedGratingTheGrooveSurfacesAreConcentric) {
    // The bases lie on the surface of radius R - p about the grating's centre of curvature,
    // the ridges on R - 2p; for both kinds of curvature of two radii the lift goes with the
    // radius whose circle carries the other.
    const SSurface surfaces[] = {
        {1, 3, 0, 2, 2}, {2, 3, 3, 2, 2}, {2, 2, 2, 1.4, 2}, {3, 4, 2, 2, 2}, {3, 2, 4, 2, 2},
    };
    for (const SSurface& s : surfaces) {
        CLvx3DGrating g;
        g.Build(nullptr, 5, 5, s.W, s.H, s.type, s.R1, s.R2);
        const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(g);
        const double p = r.period;
        const double f = std::max(s.R1, s.R2);
        ASSERT_LE(p, f - 2 * p);
        EXPECT_NEAR(r.baseLift, s.type == 3 && s.R1 < s.R2 ? s.R2 * p / f : s.R1 * p / f, 1e-14);
        for (uint32_t i = 0; i <= r.rows; ++i) {
            for (uint32_t k = 0; k <= 2 * r.grooves; ++k) {
                SLvx3DPoint n;
                ASSERT_TRUE(r.Node(k, i, &n));
                const double t = k % 2 ? (f - 2 * p) / f : (f - p) / f;
                // The same surface with both radii scaled by t, moved back onto the grating's
                // centre of curvature.
                const SSurface scaled{s.type, t * s.R1, t * s.R2, 0, 0};
                const SLvx3DPoint shifted{n.x, n.y - (k % 2 ? r.ridgeLift : r.baseLift), n.z};
                EXPECT_NEAR(OffSurface(scaled, shifted), 0.0, 1e-12) << s.type << " " << k;
                if (s.type == 2) {
                    EXPECT_NEAR(Distance(n, {0, s.R1, 0}), k % 2 ? s.R1 - 2 * p : s.R1 - p, 1e-12);
                }
                if (s.type == 1) {
                    EXPECT_NEAR(std::hypot(n.x, n.y - s.R1), k % 2 ? s.R1 - 2 * p : s.R1 - p,
                                1e-12);
                }
            }
        }
    }
}

TEST(GrooveRelief, AStronglyCurvedGratingUsesTheFixedRadiusFactors) {
    // R = 0.25 < 3p with p = 2/21: the grooves would not fit at p and 2p.
    CLvx3DGrating g;
    g.Build(nullptr, 5, 5, 2, 2, CLvx3DGrating::kSpherical, 0.25, 0.25);
    const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(g);
    EXPECT_DOUBLE_EQ(r.baseR1, 0.66 * 0.25);
    EXPECT_DOUBLE_EQ(r.baseR2, 0.66 * 0.25);
    EXPECT_DOUBLE_EQ(r.ridgeR1, 0.33 * 0.25);
    EXPECT_DOUBLE_EQ(r.baseWidth, 0.66 * 2);
    EXPECT_DOUBLE_EQ(r.baseHeight, 0.66 * 2);
    EXPECT_DOUBLE_EQ(r.ridgeWidth, 0.33 * 2);
    EXPECT_NEAR(r.baseLift, 0.34 * 0.25, 1e-15);
    EXPECT_NEAR(r.ridgeLift, 0.67 * 0.25, 1e-15);
    for (uint32_t k = 0; k <= 2 * r.grooves; ++k) {
        SLvx3DPoint n;
        ASSERT_TRUE(r.Node(k, 3, &n));
        EXPECT_TRUE(Finite(n));
        // Still about the grating's centre of curvature.
        EXPECT_NEAR(Distance(n, {0, 0.25, 0}), (k % 2 ? 0.33 : 0.66) * 0.25, 1e-12);
    }
    // On either side of f = 3p.
    const double p = 2.0 / 21;
    g.Build(nullptr, 5, 5, 2, 2, CLvx3DGrating::kCylindrical, 3.01 * p, 0);
    EXPECT_NEAR(CLvx3DFullGrating::ComputeRelief(g).baseR1, 2.01 * p, 1e-15);
    EXPECT_NEAR(CLvx3DFullGrating::ComputeRelief(g).ridgeR1, 1.01 * p, 1e-15);
    EXPECT_EQ(CLvx3DFullGrating::ComputeRelief(g).baseHeight, 2.0); // along the cylinder
    g.Build(nullptr, 5, 5, 2, 2, CLvx3DGrating::kCylindrical, 2.99 * p, 0);
    EXPECT_NEAR(CLvx3DFullGrating::ComputeRelief(g).baseR1, 0.66 * 2.99 * p, 1e-15);
}

class FullGratingTest : public Recording {
protected:
    CTestFontOwner owner;
    CLvx3DFont font;
    void SetUp() override { font.Create(&owner, "MS Sans Serif", 120, 129, 224); }
};

// The nodes of a strip between two polylines: the long row's points at the even positions in
// order, every odd one on the short row's polyline, which it walks to its end.
void ExpectStitched(const SLvxGLEvent& strip, const std::vector<SLvx3DPoint>& one,
                    const std::vector<SLvx3DPoint>& two) {
    const auto& shortRow = one.size() <= two.size() ? one : two;
    const auto& longRow = one.size() <= two.size() ? two : one;
    // The strip rule: the long row's first point, then one point of the short row for each of
    // the long row's points: 2 + 2 (b - 1).
    ASSERT_EQ(strip.vertices.size(), 2 * longRow.size());
    for (size_t k = 0; k < strip.vertices.size(); ++k) {
        const SLvx3DPoint v = At(strip.vertices[k]);
        if (k % 2 == 0) {
            EXPECT_LT(Distance(v, longRow[k / 2]), 1e-12) << k;
            continue;
        }
        bool on = false;
        for (size_t m = 0; m + 1 < shortRow.size() && !on; ++m) {
            const SLvx3DPoint a = shortRow[m], b = shortRow[m + 1];
            on = Distance(a, v) + Distance(v, b) - Distance(a, b) < 1e-9;
        }
        EXPECT_TRUE(on) << k;
    }
    EXPECT_LT(Distance(At(strip.vertices[1]), shortRow.front()), 1e-12);
    EXPECT_LT(Distance(At(strip.vertices.back()), shortRow.back()), 1e-12);
}

TEST_F(FullGratingTest, TheWallsStitchTheGrooveProfilesToTheGratingsEdges) {
    struct {
        uint32_t nx, ny;
        SSurface s;
    } cases[] = {
        {5, 3, {2, 3, 3, 2, 2}},     // 43 groove nodes to 6, 12 rows to 4
        {60, 20, {1, 4, 0, 2, 1.5}}, // the grating's row is the long one: 61 to 63 ... 29
        {42, 11, {3, 4, 2, 2, 2}},   // equal rows: 43 and 43, 12 and 12
        {1, 1, {0, 0, 0, 2, 2}},
    };
    for (const auto& c : cases) {
        CLvx3DFullGrating scene;
        scene.Build(nullptr, &font, c.nx, c.ny, c.s.W, c.s.H, c.s.type, c.s.R1, c.s.R2);
        EXPECT_FALSE(scene.IsNoShape());
        gl.ClearEvents();
        scene.Draw();
        const auto strips = BatchesOf(gl, GL_TRIANGLE_STRIP);
        ASSERT_EQ(strips.size(), 4u);
        const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(scene.GetGrating());
        const uint32_t N = r.grooves, M = r.rows;
        const auto groove = [&](uint32_t k, uint32_t i) {
            SLvx3DPoint p;
            EXPECT_TRUE(r.Node(k, i, &p));
            return p;
        };
        const auto grating = [&](uint32_t column, uint32_t row) {
            SLvx3DPoint p;
            EXPECT_TRUE(scene.GetGrating().GratingNode(column, row, &p));
            return p;
        };
        std::vector<SLvx3DPoint> front, back, left, right, row0, rowN, column0, columnN;
        for (uint32_t k = 0; k <= 2 * N; ++k) {
            front.push_back(groove(k, 0));
            back.push_back(groove(k, M));
        }
        for (uint32_t i = 0; i <= M; ++i) {
            left.push_back(groove(0, i));
            right.push_back(groove(2 * N, i));
        }
        for (uint32_t col = 0; col <= c.nx; ++col) {
            row0.push_back(grating(col, 0));
            rowN.push_back(grating(col, c.ny));
        }
        for (uint32_t row = 0; row <= c.ny; ++row) {
            column0.push_back(grating(0, row));
            columnN.push_back(grating(c.nx, row));
        }
        ExpectStitched(*strips[0], front, row0);
        ExpectStitched(*strips[1], back, rowN);
        ExpectStitched(*strips[2], left, column0);
        ExpectStitched(*strips[3], right, columnN);
        for (int k = 0; k < 4; ++k) {
            const std::array<GLubyte, 4> colour = k < 2 ? std::array<GLubyte, 4>{100, 110, 130, 255}
                                                        : std::array<GLubyte, 4>{90, 100, 120, 255};
            for (const SLvxGLVertex& v : strips[k]->vertices)
                EXPECT_EQ(v.colour, colour) << k;
        }
        // The grating's own edge nodes are the wall's: the surface and its walls meet.
        const SLvx3DGraphPoint* corner = scene.GetGrating().GetPoint(c.nx, c.ny);
        EXPECT_LT(Distance(rowN.back(), {corner->x, corner->y, corner->z}), 1e-15);
    }
}

TEST_F(FullGratingTest, TheGrooveFacetsAreTranslucentInTheirTones) {
    CLvx3DFullGrating scene;
    EXPECT_STREQ(scene.GetName(), "LVX 3D Grating with Grooves");
    scene.Build(nullptr, &font, 5, 3, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
    scene.DrawTranslucent();
    const auto batches = BatchesOf(gl, GL_TRIANGLES);
    ASSERT_EQ(batches.size(), 1u);
    const SLvx3DGrooveRelief r = CLvx3DFullGrating::ComputeRelief(scene.GetGrating());
    const uint32_t N = r.grooves, M = r.rows;
    ASSERT_EQ(N, 21u);
    ASSERT_EQ(M, 11u);
    const std::vector<SLvxGLVertex>& v = batches[0]->vertices;
    ASSERT_EQ(v.size(), size_t(M) * N * 4 * 3);
    size_t k = 0;
    for (uint32_t i = 0; i < M; ++i) {
        for (uint32_t j = 0; j < N; ++j) {
            const auto node = [&](uint32_t column, uint32_t row) {
                SLvx3DPoint p;
                r.Node(column, row, &p);
                return p;
            };
            const SLvx3DPoint a0 = node(2 * j, i), a1 = node(2 * j + 1, i), a2 = node(2 * j + 2, i);
            const SLvx3DPoint b0 = node(2 * j, i + 1), b1 = node(2 * j + 1, i + 1),
                              b2 = node(2 * j + 2, i + 1);
            const SLvx3DPoint expected[12] = {a0, b0, b1, a1, a0, b1, a1, b1, b2, a2, a1, b2};
            const std::array<GLubyte, 4> rising = {GLubyte(100 + 2 * (j % 10)),
                                                   GLubyte(110 + 4 * (j % 5)),
                                                   GLubyte(120 + 3 * (j % 7)), 200};
            const std::array<GLubyte, 4> falling = {GLubyte(60 + 2 * (j % 10)),
                                                    GLubyte(70 + 4 * (j % 5)),
                                                    GLubyte(80 + 3 * (j % 7)), 210};
            for (int m = 0; m < 12; ++m, ++k) {
                ASSERT_LT(Distance(At(v[k]), expected[m]), 1e-15) << i << " " << j << " " << m;
                ASSERT_EQ(v[k].colour, m < 6 ? rising : falling) << j;
            }
        }
    }
}

TEST_F(FullGratingTest, BuildPutsTheAxesAndTheGratingInTheScene) {
    CLvx3DFullGrating scene;
    EXPECT_TRUE(scene.IsNoShape());
    double b[6];
    EXPECT_FALSE(scene.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    scene.Build(nullptr, &font, 5, 3, 2, 1.2, CLvx3DGrating::kPlane, 0, 0);
    std::vector<std::string> names;
    for (const SLvx3DSceneEntry& e : scene.GetEntries()) {
        names.push_back(e.primitive->GetName());
        EXPECT_EQ(e.layer, 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LVX 3D Grating", "LVX 3D Coordinate System"}));
    const CLvx3DXYZSystem& axes = scene.GetCoordinateSystem();
    EXPECT_DOUBLE_EQ(axes.GetAxisLength(), 1.25);
    EXPECT_DOUBLE_EQ(axes.GetBoundingLength(), 1.0);
    EXPECT_EQ(axes.GetAxisMask(), 503);
    // The centre is the origin, whatever the box.
    double x = 1, y = 1, z = 1;
    ASSERT_TRUE(scene.GetCenter(x, y, z));
    EXPECT_POINT_NEAR((SLvx3DPoint{x, y, z}), 0, 0, 0, 0);
    // r = max(W, H) / 2 for a grating taller than wide.
    scene.Build(nullptr, &font, 5, 3, 1.2, 2, CLvx3DGrating::kPlane, 0, 0);
    EXPECT_DOUBLE_EQ(scene.GetCoordinateSystem().GetAxisLength(), 1.25);
}

TEST_F(FullGratingTest, BuildNoShapeLeavesTheAxesAndTheRedTextAlone) {
    CLvx3DFullGrating scene;
    scene.Build(nullptr, &font, 5, 3, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
    scene.BuildNoShape(&font);
    EXPECT_TRUE(scene.IsNoShape());

    std::vector<std::string> names;
    for (const SLvx3DSceneEntry& e : scene.GetEntries())
        names.push_back(e.primitive->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"LVX 3D Label", "LVX 3D Coordinate System"}));
    std::map<std::string, int> parts;
    for (const SLvx3DSceneEntry& e : scene.GetCoordinateSystem().GetEntries())
        ++parts[e.primitive->GetName()];
    EXPECT_EQ(parts["LVX 3D Ray"], 5); // all but -y
    EXPECT_EQ(parts["LVX 3D Label"], 3);
    EXPECT_DOUBLE_EQ(scene.GetCoordinateSystem().GetAxisLength(), 2.5);
    EXPECT_DOUBLE_EQ(scene.GetCoordinateSystem().GetBoundingLength(), 2.0);

    const CLvx3DLabel& message = scene.GetMessageLabel();
    EXPECT_STREQ(message.GetText(), "Grating shape doesn't exist!");
    EXPECT_EQ(message.GetColour(), 0x5050FFu);
    EXPECT_EQ(message.GetFont(), &font);
    EXPECT_POINT_NEAR((SLvx3DPoint{message.GetSceneX(), message.GetSceneY(), message.GetSceneZ()}),
                      0, 0.5, 0, 0);

    // No wall and no facet: only the axes' lines.
    scene.Draw();
    scene.DrawTranslucent();
    for (const SLvxGLEvent* e : gl.Batches())
        EXPECT_EQ(e->args[0], double(GL_LINES));
    EXPECT_EQ(VertexCount(gl, GL_TRIANGLES) + VertexCount(gl, GL_TRIANGLE_STRIP), 0u);

    // The text, centred on its point: the raster position moved back by half its 28 glyphs.
    gl.ClearEvents();
    scene.DrawImmediate();
    bool red = false;
    for (const SLvxGLEvent& e : gl.Events())
        red = red || (e.call == "glColor3ub" && e.args == std::vector<double>{255, 80, 80});
    EXPECT_TRUE(red);
    const auto raster = gl.Calls("glRasterPos3d");
    std::vector<const SLvxGLEvent*> at;
    for (const SLvxGLEvent* e : raster)
        if (e->args[1] == 0.5)
            at.push_back(e);
    ASSERT_EQ(at.size(), 1u);
    bool moved = false;
    for (const SLvxGLEvent* e : gl.Calls("glBitmap"))
        moved = moved || (e->args[0] == 0 && e->args[4] == -28 * CTestFontOwner::kAdvance / 2.0);
    EXPECT_TRUE(moved);
}

TEST_F(FullGratingTest, AnUnknownShapeTypeDrawsTheAxesAlone) {
    CLvx3DFullGrating scene;
    // A grating first, so that nothing of it may stay behind.
    scene.Build(nullptr, &font, 5, 3, 2, 2, CLvx3DGrating::kSpherical, 3, 3);
    scene.Build(nullptr, &font, 5, 3, 2, 2, 7, 3, 3);
    EXPECT_EQ(scene.GetGrating().GetPoint(0, 0)->flags, 0);
    // The axes alone give the scene its box (from the origin up, the -y ray being left out),
    // so the picture still shows it.
    double b[6];
    ASSERT_TRUE(scene.GetBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]));
    const double axes[6] = {-1, 0, -1, 1, 1, 1};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(b[k], axes[k], 1e-12) << k;
    scene.Draw();
    scene.DrawTranslucent();
    // The five rays and nothing else: the three positive ones with arrow heads (a shaft and
    // three barbs, 8 vertices), the negative x and z ones plain (2 vertices).
    EXPECT_EQ(VertexCount(gl, GL_LINES), 3u * 8 + 2 * 2);
    EXPECT_EQ(VertexCount(gl, GL_TRIANGLES) + VertexCount(gl, GL_TRIANGLE_STRIP), 0u);
}

TEST_F(FullGratingTest, AWidthOfThreeTimesTheRadiusDrawsOnlyFinitePoints) {
    const SSurface surfaces[] = {
        {1, 2.0 / 3, 0, 2, 2},   {2, 2.0 / 3, 2.0 / 3, 2, 2},   {3, 2.0 / 3, 0.4, 2, 2},
        {3, 0.4, 2.0 / 3, 2, 2}, {2, -2.0 / 3, -2.0 / 3, 2, 2},
    };
    for (const SSurface& s : surfaces) {
        CLvx3DFullGrating scene;
        scene.Build(nullptr, &font, 5, 5, s.W, s.H, s.type, s.R1, s.R2);
        gl.ClearEvents();
        scene.Draw();
        scene.DrawTranslucent();
        size_t vertices = 0;
        for (const SLvxGLEvent* e : gl.Batches()) {
            for (const SLvxGLVertex& v : e->vertices) {
                EXPECT_TRUE(Finite(At(v))) << s.type << " " << s.R1;
                EXPECT_TRUE(std::isfinite(v.normal[0]) && std::isfinite(v.normal[1]) &&
                            std::isfinite(v.normal[2]));
                ++vertices;
            }
        }
        EXPECT_GT(VertexCount(gl, GL_TRIANGLE_STRIP), 0u);
        EXPECT_GT(vertices, 1000u);
    }
}

} // namespace
} // namespace lvxtest
