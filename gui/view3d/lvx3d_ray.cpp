/*
 * Draws a line or arrow from the origin in a direction given by two angles, or a fixed axis in box
 * mode. Both forms meet in one helper, which sets the colour and passes the ends on through the
 * shared global points. Planes use the same end calculation, so they stay joined to their rays.
 */
#include "gui/view3d/lvx3d_ray.h"

#include <algorithm>

#include "gui/view3d/gl_facade.h"
#include "gui/view3d/lvx3d_colour.h"
#include "kernel/view_angles.h"

const char* CLvx3DRay::GetName() const {
    return "LVX 3D Ray";
}

// Each call also puts the head length and tip position back to 4 and 100.
void CLvx3DRay::Set(double firstAngle, double secondAngle, double length, double boundingLength,
                    uint32_t colour, uint8_t flags) {
    m_firstAngle = firstAngle;
    m_secondAngle = secondAngle;
    m_length = length;
    m_boundingLength = boundingLength;
    m_colour = colour;
    m_flags = flags;
    m_headLength = 4;
    m_tipPosition = 100;
}

SLvx3DPoint CLvx3DRay::EndAt(double r) const {
    // The angle functions name the components of the parameter model's frame: its Z is the
    // pictures' y and its Y their z.
    return {AngleVectorX(m_firstAngle, m_secondAngle, r),
            AngleVectorZ(m_firstAngle, m_secondAngle, r),
            AngleVectorY(m_firstAngle, m_secondAngle, r)};
}

void CLvx3DRay::DrawBetween(const SLvx3DPoint& origin, const SLvx3DPoint& end) {
    ILvxGL& gl = LvxGL();
    gl.Color3ub(Lvx3DRed(m_colour), Lvx3DGreen(m_colour), Lvx3DBlue(m_colour));
    // Swapping the ends reverses the direction without changing the line itself.
    if (m_flags & kReversed) {
        g_Lvx3DP1 = end;
        g_Lvx3DP2 = origin;
    } else {
        g_Lvx3DP1 = origin;
        g_Lvx3DP2 = end;
    }
    if (m_flags & kArrowHead) {
        Draw3DArrow(m_headLength, m_tipPosition);
    } else {
        gl.Begin(GL_LINES);
        Draw3DSegment();
        gl.End();
    }
}

void CLvx3DRay::Draw() {
    DrawBetween({0.0, 0.0, 0.0}, EndAt(m_length));
}

// Here the first angle is read as an axis code that selects the end point, and the length is not
// used.
void CLvx3DRay::DrawBoxed() {
    DrawBetween({-2.0, -2.0, -2.0}, {AxisCodeSignX(m_firstAngle), AxisCodeSignY(m_firstAngle),
                                     AxisCodeSignZ(m_firstAngle)});
}

bool CLvx3DRay::GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                               double& maxZ) {
    // The box uses its own length, not the drawn one, and includes the origin: an end at (3, -2,
    // 0) gives minimum (0, -2, 0) and maximum (3, 0, 0).
    const SLvx3DPoint b = EndAt(m_boundingLength);
    minX = std::min(b.x, 0.0);
    minY = std::min(b.y, 0.0);
    minZ = std::min(b.z, 0.0);
    maxX = std::max(b.x, 0.0);
    maxY = std::max(b.y, 0.0);
    maxZ = std::max(b.z, 0.0);
    return true;
}

bool CLvx3DRay::GetCenter(double& x, double& y, double& z) {
    x = y = z = 0.0;
    return true;
}
