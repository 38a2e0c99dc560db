// CLvx3DFullGrating: the scene of the grating view, the project's grating as a body: the
// coordinate axes, the grating surface cut into its plane sections and shaded by the lit
// fraction of each (CLvx3DGrating), and over it a schematic relief of triangular grooves that
// follows the surface's curvature, with four side walls closing the relief down to the
// surface. Without a valid grating shape it shows the axes and the text "Grating shape doesn't
// exist!".
//
// Use (the host rebuilds the scene whenever the input changes; the scene keeps pointers to the
// font and to nothing else):
//
//   CLvx3DFullGrating scene;
//   if (shapeIsValid)
//       // sizes scaled so that the larger is 2, the radii with the same factor
//       scene.Build(&in, &font, sectionsAcross, sectionsAlong, w, h, shapeType, r1, r2);
//   else
//       scene.BuildNoShape(&font);
//   picture.SetPrimitive(&scene);
#pragma once

#include <cstdint>

#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_grating.h"
#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_point.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/lvx3d_xyz_system.h"

class CInParams;
class CLvx3DFont;

// The schematic groove relief of a grating (CLvx3DFullGrating::ComputeRelief): N triangular
// grooves across the width, on M rows along the height, each groove rising from its base at
// column 2j of a grid of 2N x M sections to its ridge at 2j + 1 and falling to 2j + 2.
struct SLvx3DGrooveRelief {
    int32_t shapeType = 0;
    uint32_t grooves = 0; // N
    uint32_t rows = 0;    // M
    double period = 0;    // p = W / N
    // The surfaces of the bases and of the ridges: their radii and sizes, and how far each is
    // raised in y so that it lies over the grating's surface.
    double baseR1 = 0, baseR2 = 0, baseWidth = 0, baseHeight = 0, baseLift = 0;
    double ridgeR1 = 0, ridgeR2 = 0, ridgeWidth = 0, ridgeHeight = 0, ridgeLift = 0;

    // Node (column k, row i) of the relief, k in 0 ... 2N and i in 0 ... M: a base for even k,
    // a ridge for odd k. False (p untouched) for a shape type other than 0 to 3.
    bool Node(uint32_t column, uint32_t row, SLvx3DPoint* p) const;
};

class CLvx3DFullGrating : public CLvx3DScene {
public:
    static constexpr const char* kNoShapeText = "Grating shape doesn't exist!";
    static constexpr uint32_t kNoShapeColour = Lvx3DColour(255, 80, 80);
    static constexpr uint32_t kFrontBackWall = Lvx3DColour(100, 110, 130);
    static constexpr uint32_t kLeftRightWall = Lvx3DColour(90, 100, 120);
    static constexpr uint8_t kRisingFacetAlpha = 200;
    static constexpr uint8_t kFallingFacetAlpha = 210;

    // The members; no shape.
    CLvx3DFullGrating();
    ~CLvx3DFullGrating() override;

    // "LVX 3D Grating with Grooves".
    const char* GetName() const override;

    // Builds the grating (CLvx3DGrating::Build with the section counts nx and ny of the input,
    // the sizes W and H, the shape type 0 plane, 1 cylindrical (R1), 2 spherical (R1 = R2) or
    // 3 two radii, and the radii), and the axes in six-ray mode, without the -y ray, of length
    // 1.25 r and bounding length r, r = max(W, H) / 2, lettered with `font`. The relief and the
    // walls are drawn from then on. A shape type other than 0 to 3 leaves the axes alone.
    void Build(const CInParams* in, CLvx3DFont* font, uint32_t nx, uint32_t ny, double width,
               double height, int32_t shapeType, double R1, double R2);
    // The axes (length 2.5, bounding length 2) and the red text "Grating shape doesn't
    // exist!" centred over the origin; no grating, relief or walls.
    void BuildNoShape(CLvx3DFont* font);

    // The list pass, then, with a grating, the four opaque walls.
    void Draw() override;
    // The blended pass, then, with a grating, the translucent groove facets.
    void DrawTranslucent() override;
    // The origin, always: the picture turns the body about the grating's centre.
    bool GetCenter(double& x, double& y, double& z) override;

    // The relief of a grating: N = trunc(21 W / H) made odd and kept within 11 ... 35,
    // p = W / N, M = max(ny, 11); groove surfaces concentric with the grating, p (bases) and
    // 2p (ridges) above it, or with the radius factors 0.66 and 0.33 when the larger radius f
    // is below 3p.
    static SLvx3DGrooveRelief ComputeRelief(const CLvx3DGrating& grating);

    bool IsNoShape() const { return m_noShape != 0; }
    const CLvx3DGrating& GetGrating() const { return m_grating; }
    const CLvx3DXYZSystem& GetCoordinateSystem() const { return m_xyz; }
    const CLvx3DLabel& GetMessageLabel() const { return m_message; }

private:
    void DrawWalls();
    void DrawFacets();

    CLvx3DXYZSystem m_xyz;
    CLvx3DGrating m_grating;
    CLvx3DLabel m_message;
    int32_t m_noShape = 1;
};
