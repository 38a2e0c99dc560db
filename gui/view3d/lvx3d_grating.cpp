#include "gui/view3d/lvx3d_grating.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"

namespace {

// Radii below this size count as none: the surface is flat in that direction.
constexpr double kNoRadius = 1e-10;
// The angles stay off ±π/2, where tan and the torus formulas break down.
constexpr double kAngleLimit = kPi / 2.0 - 1e-10;

double Limited(double angle) {
    return std::clamp(angle, -kAngleLimit, kAngleLimit);
}

// The full angle that a chord of `size` subtends on a circle of `radius`.
double Aperture(double size, double radius) {
    if (std::fabs(radius) < kNoRadius)
        return 0.0;
    return 2.0 * std::asin(std::clamp(size / (2.0 * radius), -1.0, 1.0));
}

// The fraction of the way from the grid's centre to its edge (±1/2 at the edges).
double Fraction(uint32_t node, uint32_t sections) {
    if (sections == 0)
        return 0.0;
    return (double(node) - double(sections) / 2.0) / double(sections);
}

// The surface point at the fractions u (across) and v (along) of the grid.
bool SurfaceAt(int32_t type, double u, double v, double R1, double R2, double W, double H,
               SLvx3DPoint* p) {
    const double alpha = Limited(Aperture(W, R1) * u);
    const double beta = Limited(Aperture(H, R2) * v);
    switch (type) {
    case CLvx3DGrating::kPlane:
        *p = {W * u, 0.0, H * v};
        return true;
    case CLvx3DGrating::kCylindrical:
        // A circle of radius R1 about the line x = 0, y = R1, swept along z.
        *p = {R1 * std::sin(alpha), R1 - R1 * std::cos(alpha), H * v};
        return true;
    case CLvx3DGrating::kSpherical: {
        // β' keeps a node's sagittal angle measured in its own meridian, so the rows of the
        // grid stay on planes through the z axis.
        const double b = Limited(std::atan(std::tan(beta) * std::cos(alpha)));
        *p = {R1 * std::cos(b) * std::sin(alpha), R1 - R1 * std::cos(b) * std::cos(alpha),
              R1 * std::sin(b)};
        return true;
    }
    case CLvx3DGrating::kTwoRadii:
        if (R1 >= R2) {
            // The circle of radius R2 in the plane y-z swept along the circle of radius R1 in
            // the plane x-y: |(x, y - R1)| = R1 - R2 + R2 cos β'.
            const double b = Limited(std::atan(std::tan(beta) * std::cos(alpha)));
            const double w = R1 - R2 + R2 * std::cos(b);
            *p = {w * std::sin(alpha), R1 - w * std::cos(alpha), R2 * std::sin(b)};
        } else {
            // The other way round: the circle of R1 swept along that of R2.
            const double a = Limited(std::atan(std::tan(alpha) * std::cos(beta)));
            const double w = R2 - R1 + R1 * std::cos(a);
            *p = {R1 * std::sin(a), R2 - w * std::cos(beta), w * std::sin(beta)};
        }
        return true;
    default:
        return false;
    }
}

} // namespace

const char* CLvx3DGrating::GetName() const {
    return "LVX 3D Grating";
}

bool CLvx3DGrating::SurfacePoint(int32_t shapeType, uint32_t column, uint32_t row, uint32_t nx,
                                 uint32_t ny, double R1, double R2, double width, double height,
                                 SLvx3DPoint* p) {
    return SurfaceAt(shapeType, Fraction(column, nx), Fraction(row, ny), R1, R2, width, height, p);
}

double CLvx3DGrating::GetCenterSag() const {
    const auto y = [this](double u, double v) {
        SLvx3DPoint p;
        return SurfaceAt(m_shapeType, u, v, m_R1, m_R2, m_width, m_height, &p) ? p.y : 0.0;
    };
    const uint32_t cx = m_nx / 2, cy = m_ny / 2;
    if (m_R1 > 0.0 && m_R2 < 0.0)
        return y(Fraction(cx, m_nx), 0.0);
    if (m_R1 < 0.0 && m_R2 > 0.0)
        return y(0.0, Fraction(cy, m_ny));
    double sum = 0.0;
    for (uint32_t dc = 0; dc < 2; ++dc)
        for (uint32_t dr = 0; dr < 2; ++dr)
            sum += y(Fraction(cx + dc, m_nx), Fraction(cy + dr, m_ny));
    return sum / 4.0;
}

bool CLvx3DGrating::GratingNode(uint32_t column, uint32_t row, SLvx3DPoint* p) const {
    if (!SurfacePoint(m_shapeType, column, row, m_nx, m_ny, m_R1, m_R2, m_width, m_height, p))
        return false;
    if (IsSagSubtracted())
        p->y -= m_sag;
    return true;
}

void CLvx3DGrating::Build(const CInParams* in, uint32_t nx, uint32_t ny, double width,
                          double height, int32_t shapeType, double R1, double R2) {
    m_shapeType = shapeType;
    m_nx = nx;
    m_ny = ny;
    m_width = width;
    m_height = height;
    m_R1 = R1;
    m_R2 = R2;
    m_sag = GetCenterSag();

    // The nodes of nx x ny sections; the graph keeps at most kMaxPoints of them each way.
    const uint32_t columns = uint32_t(std::min<uint64_t>(uint64_t(nx) + 1, kMaxPoints));
    const uint32_t rows = uint32_t(std::min<uint64_t>(uint64_t(ny) + 1, kMaxPoints));
    // Emptied first: a node kept from an earlier grating would stay where no surface is now.
    SetSize(nullptr, 0, 0);
    SetSize(in, columns, rows);
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            SLvx3DPoint p;
            if (GratingNode(column, row, &p))
                SetPoint(column, row, p.x, p.y, p.z);
        }
    }
    SetFlags(kMesh | kFill);
    SetColors(kFillColour, kLineColour);
}
