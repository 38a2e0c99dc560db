// CLvx3DPlane: a filled parallelogram or triangle spanned by two rays from the origin, with
// optional concentric angle arcs. The rays are read at every drawing, so a plane follows later
// changes of its rays; it does not own them.
#pragma once

#include <cstdint>

#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_primitive.h"

class CLvx3DRay;

class CLvx3DPlane : public CLvx3DPrimitive {
public:
    // Flag bits.
    static constexpr uint8_t kFill = 0x01;     // fill the surface
    static constexpr uint8_t kTriangle = 0x02; // the triangle O, A, B instead of the parallelogram
    static constexpr uint8_t kArcs = 0x04;     // draw the arcs

    // "LVX 3D Plane".
    const char* GetName() const override;

    // fillColour 0xTTBBGGRR: T = 0 opaque (drawn in the display list), otherwise translucent
    // with alpha 255 - T (drawn in the blended pass). arcColour 0x00BBGGRR. ray3 may be null.
    void Set(CLvx3DRay* ray1, CLvx3DRay* ray2, CLvx3DRay* ray3, uint32_t fillColour, uint8_t flags,
             uint32_t arcColour, int arcCount, double arcRadius);

    // The surface when the fill colour is opaque.
    void Draw() override;
    // The surface when the fill colour is translucent.
    void DrawTranslucent() override;
    // False: a plane never widens a scene's box (its rays do).
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override;
    // The origin; true.
    bool GetCenter(double& x, double& y, double& z) override;

    // The corners for the lengths l1 and l2: A the end of ray 1 at l1, B that of ray 2 at l2,
    // the far corner F = A + B, or (A + B) / 2 for a triangle. The origin O is the fourth.
    void ComputeCorners(double l1, double l2, SLvx3DPoint& a, SLvx3DPoint& b, SLvx3DPoint& f) const;

private:
    // The arcs, when flagged, about the origin at the mean length m of rays 1 and 2; then the
    // fill, when flagged, as the two triangles (F, A, O) and (O, B, F).
    void DrawSurface();
    // `count` arcs from the direction of u to that of v, of radii (1 + i / count) · m · arc
    // radius, then two legs of length 3 · arc radius · m along rays 1 and 2, the sides of the
    // angle.
    void DrawArcSet(const CLvx3DRay& u, const CLvx3DRay& v, double m);

    CLvx3DRay* m_ray1 = nullptr;
    CLvx3DRay* m_ray2 = nullptr;
    CLvx3DRay* m_ray3 = nullptr;
    int m_arcCount = 0;
    double m_arcRadius = 0;
    uint32_t m_fillColour = 0;
    uint32_t m_arcColour = 0;
    uint8_t m_flags = 0;
};
