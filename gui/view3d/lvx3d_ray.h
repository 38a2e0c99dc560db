// CLvx3DRay: a straight line from the origin in a direction of two angles, with an optional
// arrow head. The end of a ray of length r at angles (a, b), in degrees, is
// E(r) = (r cos b sin a, r cos b cos a, r sin b): (90, 0) points along +x, (0, 0) along +y and
// (90, 90) along +z. In box mode the first angle is an axis code instead, naming an edge of the
// cube [-2, 2]³ from the corner (-2, -2, -2): 1 ends at (-2, 2, -2), 2 at (-2, -2, 2), 3 at
// (2, -2, -2), any other value v at (v, v, v).
#pragma once

#include <cstdint>

#include "gui/view3d/lvx3d_drawing.h"
#include "gui/view3d/lvx3d_primitive.h"

class CLvx3DRay : public CLvx3DPrimitive {
public:
    // Flag bits.
    static constexpr uint8_t kReversed = 0x01;  // runs from its end to the origin
    static constexpr uint8_t kArrowHead = 0x02; // draws an arrow head at its second point

    // "LVX 3D Ray".
    const char* GetName() const override;

    // Stores the values, with head length 4 and tip position 100 (percent of the length).
    void Set(double firstAngle, double secondAngle, double length, double boundingLength,
             uint32_t colour, uint8_t flags);
    // Owners may change these after Set (the order scene puts the head midway).
    void SetHeadLength(double percent) { m_headLength = percent; }
    void SetTipPosition(double percent) { m_tipPosition = percent; }

    // From the origin to E(length) (reversed: from E to the origin), as a line or an arrow.
    void Draw() override;
    // The same from the corner (-2, -2, -2) to the axis-code point.
    void DrawBoxed() override;
    // The box of the origin and E(bounding length); always true, box mode ignored.
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override;
    // The origin; true.
    bool GetCenter(double& x, double& y, double& z) override;

    // E(r) at this ray's angles.
    SLvx3DPoint EndAt(double r) const;

    double GetFirstAngle() const { return m_firstAngle; }
    double GetSecondAngle() const { return m_secondAngle; }
    double GetLength() const { return m_length; }
    double GetBoundingLength() const { return m_boundingLength; }
    double GetHeadLength() const { return m_headLength; }
    double GetTipPosition() const { return m_tipPosition; }
    uint32_t GetColour() const { return m_colour; }
    uint8_t GetFlags() const { return m_flags; }

private:
    void DrawBetween(const SLvx3DPoint& origin, const SLvx3DPoint& end);

    double m_firstAngle = 0;
    double m_secondAngle = 0;
    double m_length = 0;
    double m_boundingLength = 0;
    double m_headLength = 4;
    double m_tipPosition = 100;
    uint32_t m_colour = 0;
    uint8_t m_flags = 0;
};
