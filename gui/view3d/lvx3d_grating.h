// CLvx3DGrating: the surface of a grating of finite size as a shaded mesh graph: plane,
// cylindrical, spherical or with two radii, cut into the plane sections of the computation,
// each section shaded by the fraction of it that the incident beam lights.
//
// The surface lies on y = 0 at its centre with its normal along +y; x runs across the grooves
// (width W, first radius R1, the meridional direction) and z along them (height H, second
// radius R2, the sagittal direction). Positive radii curve the surface towards +y (concave, as
// seen by the incident light). The host passes W and H scaled so that the larger is 2, and the
// radii with the same factor.
#pragma once

#include <cstdint>

#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_graph.h"
#include "gui/view3d/lvx3d_point.h"

class CLvx3DGrating : public CLvx3DGraph {
public:
    // Shape types.
    static constexpr int32_t kPlane = 0;
    static constexpr int32_t kCylindrical = 1;
    static constexpr int32_t kSpherical = 2;
    static constexpr int32_t kTwoRadii = 3;

    static constexpr uint32_t kFillColour = Lvx3DColour(210, 220, 240);
    static constexpr uint32_t kLineColour = Lvx3DColour(70, 80, 100);

    CLvx3DGrating() = default;
    ~CLvx3DGrating() override = default;

    // "LVX 3D Grating".
    const char* GetName() const override;

    // Stores the values, sizes the graph to the (nx + 1) x (ny + 1) nodes of nx x ny sections
    // with the shades of `in` (SetSize), fills every node with its surface point, shifted down
    // by the centre sag unless R1 < 0 and R2 <= 0, and shows the mesh over the fill in the
    // grating's colours. A shape type other than 0 to 3 leaves the nodes undefined.
    void Build(const CInParams* in, uint32_t nx, uint32_t ny, double width, double height,
               int32_t shapeType, double R1, double R2);

    // The surface point of node (column, row) of a grid of nx x ny sections of a surface of
    // width W and height H; false (p untouched) for a shape type other than 0 to 3. With the
    // angular apertures a = 2 asin(W / (2 R1)) and b = 2 asin(H / (2 R2)) (0 for a radius
    // below 1e-10 in size; the arcsine's argument limited to [-1, 1], so a size above twice
    // its radius gives a half circle, not a NaN) the node lies at the angles
    // α = a (column - nx/2) / nx and β = b (row - ny/2) / ny, each within ±(π/2 - 1e-10):
    //   0 plane        (W u, 0, H v), with u and v the two fractions
    //   1 cylindrical  (R1 sin α, R1 - R1 cos α, H v)
    //   2 spherical    (R1 cos β' sin α, R1 - R1 cos β' cos α, R1 sin β')
    //   3, R1 >= R2    (w sin α, R1 - w cos α, R2 sin β'), w = R1 - R2 + R2 cos β'
    //   3, R1 < R2     (R1 sin α', R2 - w cos β, w sin β), w = R2 - R1 + R1 cos α'
    // with β' = atan(tan β cos α) and α' = atan(tan α cos β), limited like α and β: a torus
    // whose smaller circle runs along the larger one. Every type passes through the origin at
    // α = β = 0. A grid of 0 sections in a direction puts its nodes at the centre.
    static bool SurfacePoint(int32_t shapeType, uint32_t column, uint32_t row, uint32_t nx,
                             uint32_t ny, double R1, double R2, double width, double height,
                             SLvx3DPoint* p);

    // The mean height y of the surface near the grid's centre: the y of column ⌊nx/2⌋ at β = 0
    // when R1 > 0 > R2, of row ⌊ny/2⌋ at α = 0 when R1 < 0 < R2, otherwise the mean y of the
    // four nodes of columns ⌊nx/2⌋, ⌊nx/2⌋ + 1 and rows ⌊ny/2⌋, ⌊ny/2⌋ + 1. 0 for an unknown
    // shape type.
    double GetCenterSag() const;
    // Whether the nodes are shifted by the centre sag: all but R1 < 0 and R2 <= 0.
    bool IsSagSubtracted() const { return !(m_R1 < 0.0 && m_R2 <= 0.0); }
    // The surface point of a node of this grating's own grid, shifted as its nodes are; false
    // for an unknown shape type.
    bool GratingNode(uint32_t column, uint32_t row, SLvx3DPoint* p) const;

    int32_t GetShapeType() const { return m_shapeType; }
    uint32_t GetSectionsAcross() const { return m_nx; }
    uint32_t GetSectionsAlong() const { return m_ny; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    double GetR1() const { return m_R1; }
    double GetR2() const { return m_R2; }

private:
    int32_t m_shapeType = kPlane;
    uint32_t m_nx = 0;
    uint32_t m_ny = 0;
    double m_width = 0;
    double m_height = 0;
    double m_R1 = 0;
    double m_R2 = 0;
    // GetCenterSag of the values stored by Build.
    double m_sag = 0;
};
