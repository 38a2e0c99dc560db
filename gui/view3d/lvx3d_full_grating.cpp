#include "gui/view3d/lvx3d_full_grating.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_drawing.h"

namespace {

// The relief is a schematic: enough grooves to read as grooves at any aspect ratio, few
// enough to stay apart.
constexpr uint32_t kFewestGrooves = 11;
constexpr uint32_t kMostGrooves = 35;
constexpr double kGroovesPerAspect = 21.0;
constexpr uint32_t kFewestRows = 11;
// Radius factors of the bases and ridges of a grating too strongly curved for grooves of
// depth p and 2p.
constexpr double kTightBaseFactor = 0.66;
constexpr double kTightRidgeFactor = 0.33;

uint32_t GrooveCount(double width, double height) {
    const double q = kGroovesPerAspect * width / height;
    // Also a NaN or a negative ratio of a degenerate size.
    if (!(q >= kFewestGrooves))
        return kFewestGrooves;
    if (q >= kMostGrooves)
        return kMostGrooves;
    uint32_t n = uint32_t(q);
    if (n % 2 == 0)
        ++n;
    return std::clamp(n, kFewestGrooves, kMostGrooves);
}

// A triangle strip between two polylines of any lengths, the shorter one first.
void StitchRows(const std::vector<SLvx3DPoint>& one, const std::vector<SLvx3DPoint>& two) {
    const std::vector<SLvx3DPoint>& shortRow = one.size() <= two.size() ? one : two;
    const std::vector<SLvx3DPoint>& longRow = one.size() <= two.size() ? two : one;
    if (shortRow.empty())
        return;
    int next = BeginStitchedStrip(unsigned(shortRow.size()), unsigned(longRow.size()));
    size_t s = 0, l = 0;
    while (next != 0) {
        // The strip asks for exactly the points of each row; the bounds only guard its end.
        const SLvx3DPoint& v = next == 2 ? longRow[std::min(l++, longRow.size() - 1)]
                                         : shortRow[std::min(s++, shortRow.size() - 1)];
        next = AddStitchedStripVertex(v.x, v.y, v.z);
    }
}

void Colour(uint32_t colour) {
    LvxGL().Color3ub(Lvx3DRed(colour), Lvx3DGreen(colour), Lvx3DBlue(colour));
}

} // namespace

bool SLvx3DGrooveRelief::Node(uint32_t column, uint32_t row, SLvx3DPoint* p) const {
    const bool ridge = (column % 2) != 0;
    SLvx3DPoint q;
    if (!CLvx3DGrating::SurfacePoint(shapeType, column, row, 2 * grooves, rows,
                                     ridge ? ridgeR1 : baseR1, ridge ? ridgeR2 : baseR2,
                                     ridge ? ridgeWidth : baseWidth,
                                     ridge ? ridgeHeight : baseHeight, &q))
        return false;
    q.y += ridge ? ridgeLift : baseLift;
    *p = q;
    return true;
}

CLvx3DFullGrating::CLvx3DFullGrating() = default;

CLvx3DFullGrating::~CLvx3DFullGrating() = default;

const char* CLvx3DFullGrating::GetName() const {
    return "LVX 3D Grating with Grooves";
}

void CLvx3DFullGrating::Build(const CInParams* in, CLvx3DFont* font, uint32_t nx, uint32_t ny,
                              double width, double height, int32_t shapeType, double R1,
                              double R2) {
    RemoveAll();
    m_grating.Build(in, nx, ny, width, height, shapeType, R1, R2);
    const double r = std::max(width, height) / 2.0;
    m_xyz.Build(1.25 * r, r, CLvx3DXYZSystem::kAllButNegativeY, nullptr, nullptr, nullptr, font, -1,
                -1, -1, -1, -1, -1, false, false, false, false);
    AddPrimitive(&m_xyz, 0);
    AddPrimitive(&m_grating, 0);
    m_noShape = 0;
}

void CLvx3DFullGrating::BuildNoShape(CLvx3DFont* font) {
    RemoveAll();
    m_xyz.Build(2.5, 2.0, CLvx3DXYZSystem::kAllButNegativeY, nullptr, nullptr, nullptr, font, -1,
                -1, -1, -1, -1, -1, false, false, false, false);
    AddPrimitive(&m_xyz, 0);
    m_message.PlaceInScene(0.0, 0.5, 0.0, kNoShapeText, font, kNoShapeColour);
    // Centred over the axes, so that a picture as narrow as the grating view's shows it whole.
    m_message.SetCentred(true);
    AddPrimitive(&m_message, 0);
    m_noShape = 1;
}

void CLvx3DFullGrating::Draw() {
    CLvx3DScene::Draw();
    if (m_noShape == 0)
        DrawWalls();
}

void CLvx3DFullGrating::DrawTranslucent() {
    CLvx3DScene::DrawTranslucent();
    if (m_noShape == 0)
        DrawFacets();
}

bool CLvx3DFullGrating::GetCenter(double& x, double& y, double& z) {
    x = y = z = 0.0;
    return true;
}

SLvx3DGrooveRelief CLvx3DFullGrating::ComputeRelief(const CLvx3DGrating& grating) {
    SLvx3DGrooveRelief r;
    const int32_t T = grating.GetShapeType();
    const double W = grating.GetWidth(), H = grating.GetHeight();
    const double R1 = grating.GetR1(), R2 = grating.GetR2();
    r.shapeType = T;
    r.grooves = GrooveCount(W, H);
    r.rows = std::max(grating.GetSectionsAlong(), kFewestRows);
    const double p = W / r.grooves;
    r.period = p;

    // Groove surfaces of radii shrunk by p and 2p are concentric with the grating and lie p and
    // 2p inside its circle of curvature, towards its centre.
    double t = 1.0, h = 1.0;
    const double f = std::max(std::fabs(R1), std::fabs(R2));
    if (f > 0.0) {
        if (p <= f - 2.0 * p) {
            t = (f - p) / f;
            h = (f - 2.0 * p) / f;
        } else {
            t = kTightBaseFactor;
            h = kTightRidgeFactor;
        }
    }
    r.baseR1 = t * R1, r.baseR2 = t * R2;
    r.ridgeR1 = h * R1, r.ridgeR2 = h * R2;
    // Each groove surface spans the same angles as the grating: its sizes shrink with its radii
    // in the curved directions.
    r.baseWidth = r.ridgeWidth = W;
    r.baseHeight = r.ridgeHeight = H;
    if (T == CLvx3DGrating::kCylindrical) {
        r.baseWidth = t * W, r.ridgeWidth = h * W;
    } else if (T == CLvx3DGrating::kSpherical || T == CLvx3DGrating::kTwoRadii) {
        r.baseWidth = t * W, r.ridgeWidth = h * W;
        r.baseHeight = t * H, r.ridgeHeight = h * H;
    }

    if (T == CLvx3DGrating::kPlane) {
        r.baseLift = p;
        r.ridgeLift = 2.0 * p;
    } else {
        // The lift moves the groove surface's centre of curvature back onto the grating's:
        // that of the radius whose circle carries the other (the first one unless the second
        // is the larger of a two-radius surface).
        bool first = true;
        if (T == CLvx3DGrating::kTwoRadii)
            first =
                (R1 * R2 > 0.0 && std::fabs(R1) > std::fabs(R2)) || (R1 * R2 <= 0.0 && R1 > 0.0);
        r.baseLift = first ? std::fabs(R1 - r.baseR1) : std::fabs(R2 - r.baseR2);
        r.ridgeLift = first ? std::fabs(R1 - r.ridgeR1) : std::fabs(R2 - r.ridgeR2);
    }
    return r;
}

void CLvx3DFullGrating::DrawWalls() {
    const SLvx3DGrooveRelief relief = ComputeRelief(m_grating);
    const uint32_t N = relief.grooves, M = relief.rows;
    const uint32_t nx = m_grating.GetSectionsAcross(), ny = m_grating.GetSectionsAlong();
    SLvx3DPoint probe;
    if (!relief.Node(0, 0, &probe) || !m_grating.GratingNode(0, 0, &probe))
        return;

    const auto grooveRow = [&](uint32_t row) {
        std::vector<SLvx3DPoint> v(2 * size_t(N) + 1);
        for (uint32_t k = 0; k <= 2 * N; ++k)
            relief.Node(k, row, &v[k]);
        return v;
    };
    const auto grooveColumn = [&](uint32_t column) {
        std::vector<SLvx3DPoint> v(size_t(M) + 1);
        for (uint32_t i = 0; i <= M; ++i)
            relief.Node(column, i, &v[i]);
        return v;
    };
    const auto gratingRow = [&](uint32_t row) {
        std::vector<SLvx3DPoint> v(size_t(nx) + 1);
        for (uint32_t c = 0; c <= nx; ++c)
            m_grating.GratingNode(c, row, &v[c]);
        return v;
    };
    const auto gratingColumn = [&](uint32_t column) {
        std::vector<SLvx3DPoint> v(size_t(ny) + 1);
        for (uint32_t r = 0; r <= ny; ++r)
            m_grating.GratingNode(column, r, &v[r]);
        return v;
    };

    Colour(kFrontBackWall);
    StitchRows(grooveRow(0), gratingRow(0));
    StitchRows(grooveRow(M), gratingRow(ny));
    Colour(kLeftRightWall);
    StitchRows(grooveColumn(0), gratingColumn(0));
    StitchRows(grooveColumn(2 * N), gratingColumn(nx));
}

void CLvx3DFullGrating::DrawFacets() {
    const SLvx3DGrooveRelief relief = ComputeRelief(m_grating);
    const uint32_t N = relief.grooves, M = relief.rows;
    SLvx3DPoint probe;
    if (!relief.Node(0, 0, &probe))
        return;

    std::vector<SLvx3DPoint> a(2 * size_t(N) + 1), b(a.size());
    for (uint32_t k = 0; k <= 2 * N; ++k)
        relief.Node(k, 0, &b[k]);
    ILvxGL& gl = LvxGL();
    const auto triangle = [](const SLvx3DPoint& p1, const SLvx3DPoint& p2, const SLvx3DPoint& p3) {
        g_Lvx3DP1 = p1;
        g_Lvx3DP2 = p2;
        g_Lvx3DP3 = p3;
        Draw3DTriangle();
    };
    gl.Begin(GL_TRIANGLES);
    for (uint32_t i = 0; i < M; ++i) {
        a.swap(b);
        for (uint32_t k = 0; k <= 2 * N; ++k)
            relief.Node(k, i + 1, &b[k]);
        for (uint32_t j = 0; j < N; ++j) {
            // Neighbouring grooves in slightly different tones, so that they read apart.
            const size_t base = 2 * size_t(j), ridge = base + 1, end = base + 2;
            gl.Color4ub(GLubyte(100 + 2 * (j % 10)), GLubyte(110 + 4 * (j % 5)),
                        GLubyte(120 + 3 * (j % 7)), kRisingFacetAlpha);
            triangle(a[base], b[base], b[ridge]);
            triangle(a[ridge], a[base], b[ridge]);
            gl.Color4ub(GLubyte(60 + 2 * (j % 10)), GLubyte(70 + 4 * (j % 5)),
                        GLubyte(80 + 3 * (j % 7)), kFallingFacetAlpha);
            triangle(a[ridge], b[ridge], b[end]);
            triangle(a[end], a[ridge], b[end]);
        }
    }
    gl.End();
}
