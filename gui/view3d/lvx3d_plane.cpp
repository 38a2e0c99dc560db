/*
 * Draws a flat surface between two rays, with optional arcs marking the angle. The base class
 * calls both drawing passes, and the transparency of the fill colour decides which one does the
 * work. Corners come from the rays at drawing time and reach the drawing helpers through the
 * shared global points, which must be filled just before each helper call.
 */
#include "gui/view3d/lvx3d_plane.h"

#include <initializer_list>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_colour.h"
#include "gui/view3d/lvx3d_ray.h"

const char* CLvx3DPlane::GetName() const {
    return "LVX 3D Plane";
}

void CLvx3DPlane::Set(CLvx3DRay* ray1, CLvx3DRay* ray2, CLvx3DRay* ray3, uint32_t fillColour,
                      uint8_t flags, uint32_t arcColour, int arcCount, double arcRadius) {
    m_ray1 = ray1;
    m_ray2 = ray2;
    m_ray3 = ray3;
    m_fillColour = fillColour;
    m_flags = flags;
    m_arcColour = arcColour;
    m_arcCount = arcCount;
    m_arcRadius = arcRadius;
}

// The fill colour also decides the pass for the arcs, even when the fill itself is not flagged.
void CLvx3DPlane::Draw() {
    if (Lvx3DTransparency(m_fillColour) == 0)
        DrawSurface();
}

void CLvx3DPlane::DrawTranslucent() {
    if (Lvx3DTransparency(m_fillColour) != 0)
        DrawSurface();
}

// Without a box a plane cannot be the scene of a picture state itself, as SetScene refuses it.
bool CLvx3DPlane::GetBoundingBox(double&, double&, double&, double&, double&, double&) {
    return false;
}

bool CLvx3DPlane::GetCenter(double& x, double& y, double& z) {
    x = y = z = 0.0;
    return true;
}

void CLvx3DPlane::ComputeCorners(double l1, double l2, SLvx3DPoint& a, SLvx3DPoint& b,
                                 SLvx3DPoint& f) const {
    a = m_ray1->EndAt(l1);
    b = m_ray2->EndAt(l2);
    // For A = (2, 0, 0) and B = (0, 2, 0), F is (2, 2, 0). For a triangle it is (1, 1, 0), the
    // middle of AB, so the same two triangles fill exactly O, A, B.
    f = a + b;
    if (m_flags & kTriangle)
        f = f * 0.5;
}

void CLvx3DPlane::DrawArcSet(const CLvx3DRay& u, const CLvx3DRay& v, double m) {
    ILvxGL& gl = LvxGL();
    gl.Color3ub(Lvx3DRed(m_arcColour), Lvx3DGreen(m_arcColour), Lvx3DBlue(m_arcColour));
    for (int i = 0; i < m_arcCount; ++i) {
        // Set before every arc: the scratch points belong to whichever function runs.
        g_Lvx3DP1 = {0.0, 0.0, 0.0};
        g_Lvx3DP2 = u.EndAt(m);
        g_Lvx3DP3 = v.EndAt(m);
        // With 2 arcs, an arc radius of 0.2 and m = 5 the radii are 1 and 1.5. A count of 0 skips
        // the loop and so the division.
        Draw3DArc((1.0 + double(i) / m_arcCount) * m * m_arcRadius);
    }
    const double leg = 3.0 * m_arcRadius * m;
    gl.Begin(GL_LINES);
    // The legs follow rays 1 and 2 even when the arcs run to ray 3.
    for (const CLvx3DRay* side : {m_ray1, m_ray2}) {
        g_Lvx3DP1 = {0.0, 0.0, 0.0};
        g_Lvx3DP2 = side->EndAt(leg);
        Draw3DSegment();
    }
    gl.End();
}

void CLvx3DPlane::DrawSurface() {
    // A plane drawn before its rays are set has no corners.
    if (m_ray1 == nullptr || m_ray2 == nullptr)
        return;
    ILvxGL& gl = LvxGL();
    if (m_flags & kArcs) {
        // Arc sizes scale with the mean ray length, so they keep their proportion when the rays
        // change.
        const double m = (m_ray1->GetLength() + m_ray2->GetLength()) / 2.0;
        if (m_ray3 != nullptr) {
            DrawArcSet(*m_ray1, *m_ray3, m);
            DrawArcSet(*m_ray2, *m_ray3, m);
        } else {
            DrawArcSet(*m_ray1, *m_ray2, m);
        }
    }
    if (m_flags & kFill) {
        const uint8_t t = Lvx3DTransparency(m_fillColour);
        if (t == 0)
            gl.Color3ub(Lvx3DRed(m_fillColour), Lvx3DGreen(m_fillColour), Lvx3DBlue(m_fillColour));
        else
            gl.Color4ub(Lvx3DRed(m_fillColour), Lvx3DGreen(m_fillColour), Lvx3DBlue(m_fillColour),
                        GLubyte(255 - t));
        SLvx3DPoint a, b, f;
        ComputeCorners(m_ray1->GetLength(), m_ray2->GetLength(), a, b, f);
        const SLvx3DPoint o{0.0, 0.0, 0.0};
        gl.Begin(GL_TRIANGLES);
        // Both triangles share the edge OF and run the same way round, so they face the same side.
        g_Lvx3DP1 = f;
        g_Lvx3DP2 = a;
        g_Lvx3DP3 = o;
        Draw3DTriangle();
        g_Lvx3DP1 = o;
        g_Lvx3DP2 = b;
        g_Lvx3DP3 = f;
        Draw3DTriangle();
        gl.End();
    }
}
