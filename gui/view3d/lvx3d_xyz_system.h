// CLvx3DXYZSystem: the coordinate axes of every 3D picture, made of rays and labels that it
// owns as members.
//
// Six-ray mode (the diffraction and grating pictures): rays from the origin along the axes with
// optional arrow heads and the letters "X", "Y", "Z"; no ticks, no titles. Box mode (graphs over
// a 2D scan, drawn with DrawBoxed): the three positive axes are the edges of the cube [-2, 2]³
// that leave the corner (-2, -2, -2), with ten tick texts per axis (linear, or powers of ten on
// a decimal-logarithmic axis) and three axis titles.
#pragma once

#include <cstdint>
#include <string>

#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_ray.h"
#include "gui/view3d/lvx3d_scene.h"

class CLvx3DFont;

class CLvx3DXYZSystem : public CLvx3DScene {
public:
    // Axis mask bits, three per axis: the negative half-axis (six-ray mode only), the arrow
    // head of the positive one, the letter.
    static constexpr uint16_t kNegativeX = 0x001;
    static constexpr uint16_t kArrowX = 0x002;
    static constexpr uint16_t kLetterX = 0x004;
    static constexpr uint16_t kNegativeY = 0x008;
    static constexpr uint16_t kArrowY = 0x010;
    static constexpr uint16_t kLetterY = 0x020;
    static constexpr uint16_t kNegativeZ = 0x040;
    static constexpr uint16_t kArrowZ = 0x080;
    static constexpr uint16_t kLetterZ = 0x100;
    // The masks the pictures use: everything, and everything but the -Y ray.
    static constexpr uint16_t kAllAxes = 0x1FF;
    static constexpr uint16_t kAllButNegativeY = 0x1F7;

    // Ray kinds of GetRay.
    enum ERayKind { kPlusX = 1, kMinusX = 2, kPlusY = 3, kMinusY = 4, kPlusZ = 5, kMinusZ = 6 };

    static constexpr uint32_t kRayColour = 0xB4B4B4;   // RGB(180, 180, 180)
    static constexpr uint32_t kTextColour = 0xFFFFFF;  // letters and ticks, white
    static constexpr uint32_t kTitleColour = 0xA2FFA8; // RGB(168, 255, 162)

    CLvx3DXYZSystem() = default;
    ~CLvx3DXYZSystem() override = default;

    // "LVX 3D Coordinate System".
    const char* GetName() const override;

    // Rebuilds the list. axisLength L: the rays' length; boundingLength: every ray's bounding
    // length, so the box the picture's camera fits; axisMask: the bits above. The titles (read
    // in box mode only, where they are needed; not copied: the caller keeps them alive) and the
    // ranges (maxima then minima of X, Y, Z) serve box mode. Without a font no label is shown.
    // An axis's range on a logarithmic axis needs a positive minimum and maximum; otherwise
    // that axis gets no tick texts.
    void Build(double axisLength, double boundingLength, uint16_t axisMask, const char* titleX,
               const char* titleY, const char* titleZ, CLvx3DFont* font, double maxX, double maxY,
               double maxZ, double minX, double minY, double minZ, bool boxMode, bool logY,
               bool logX, bool logZ);

    // The member ray of a kind; null for any other kind. The order scene uses the ±Y rays as
    // edges of its planes.
    CLvx3DRay* GetRay(int kind);

    double GetAxisLength() const { return m_axisLength; }
    double GetBoundingLength() const { return m_boundingLength; }
    uint16_t GetAxisMask() const { return m_axisMask; }
    // Labels: 0..2 the letters, 3..5 the titles of X, Y, Z, 6..15 the X ticks, 16..25 the Y
    // ticks, 26..35 the Z ticks. Tick texts: 0..9 X, 10..19 Y, 20..29 Z.
    const CLvx3DLabel& GetLabel(int index) const { return m_labels[index]; }
    const std::string& GetTickText(int index) const { return m_tickTexts[index]; }

private:
    // The ticks of one axis (0 X, 1 Y, 2 Z) over [min, max]; adds the labels shown.
    void BuildTicks(int axis, double min, double max, bool logarithmic, double e, CLvx3DFont* font);

    // The texts of the tick labels; a label points at its text, so they live as the scene.
    std::string m_tickTexts[30];
    // +X, +Y, +Z, -X, -Y, -Z.
    CLvx3DRay m_rays[6];
    CLvx3DLabel m_labels[36];
    double m_axisLength = 0;
    double m_boundingLength = 0;
    uint16_t m_axisMask = 0;
};
