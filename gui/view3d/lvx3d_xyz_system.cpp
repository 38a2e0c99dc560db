/*
 * Assembles a coordinate system as a scene whose children are its own rays and labels. Build
 * empties the scene, sets and adds the rays, then adds the letters and, in box mode, the ticks and
 * titles; without a font it stops after the rays. BuildTicks writes each tick's text into a string
 * held by the object before handing its characters to the label.
 */
#include "gui/view3d/lvx3d_xyz_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/number_text.h"

namespace {

// Label slots.
constexpr int kLetterLabel = 0;
// Letters take slots 0 to 2, titles 3 to 5 and tick labels 6 to 35, ten for each axis: the third Z
// tick uses slot 6 + 2 · 10 + 2 = 28.
constexpr int kTitleLabel = 3;
constexpr int kTickLabel = 6;
constexpr int kTicksPerAxis = 10;

} // namespace

const char* CLvx3DXYZSystem::GetName() const {
    return "LVX 3D Coordinate System";
}

// The positive rays come first, so the negative ray of an axis is stored three places after its
// positive one. An unknown kind gives null, which callers must expect.
CLvx3DRay* CLvx3DXYZSystem::GetRay(int kind) {
    switch (kind) {
    case kPlusX:
        return &m_rays[0];
    case kMinusX:
        return &m_rays[3];
    case kPlusY:
        return &m_rays[1];
    case kMinusY:
        return &m_rays[4];
    case kPlusZ:
        return &m_rays[2];
    case kMinusZ:
        return &m_rays[5];
    default:
        return nullptr;
    }
}

void CLvx3DXYZSystem::Build(double axisLength, double boundingLength, uint16_t axisMask,
                            const char* titleX, const char* titleY, const char* titleZ,
                            CLvx3DFont* font, double maxX, double maxY, double maxZ, double minX,
                            double minY, double minZ, bool boxMode, bool logY, bool logX,
                            bool logZ) {
    // The scene accepts the same child twice, so adding the rays and labels again without clearing
    // would draw them twice.
    RemoveAll();
    m_axisMask = axisMask;
    m_axisLength = axisLength;
    m_boundingLength = boundingLength;

    const double l = axisLength;
    const auto arrow = [axisMask](uint16_t bit) -> uint8_t {
        return (axisMask & bit) ? CLvx3DRay::kArrowHead : 0;
    };
    if (!boxMode) {
        m_rays[0].Set(90, 0, l, boundingLength, kRayColour, arrow(kArrowX));
        m_rays[1].Set(0, 0, l, boundingLength, kRayColour, arrow(kArrowY));
        m_rays[2].Set(90, 90, l, boundingLength, kRayColour, arrow(kArrowZ));
        // Negative rays carry no arrow head. In E(r), (0, -180) has cos b = -1 and ends at (0, -l,
        // 0), while (90, -90) has sin b = -1 and ends at (0, 0, -l).
        m_rays[3].Set(-90, 0, l, boundingLength, kRayColour, 0);
        m_rays[4].Set(0, -180, l, boundingLength, kRayColour, 0);
        m_rays[5].Set(90, -90, l, boundingLength, kRayColour, 0);
    } else {
        // Axis codes: the cube edges to (-2, 2, -2), (-2, -2, 2) and (2, -2, -2).
        m_rays[0].Set(1, 0, l, boundingLength, kRayColour, arrow(kArrowX));
        m_rays[1].Set(2, 0, l, boundingLength, kRayColour, arrow(kArrowY));
        m_rays[2].Set(3, 0, l, boundingLength, kRayColour, arrow(kArrowZ));
    }
    // The positive rays are added whatever the mask says; for them it only decides the arrow head.
    // The negative ones need their bit and are left out of box mode.
    AddPrimitive(&m_rays[0], 0);
    AddPrimitive(&m_rays[1], 0);
    AddPrimitive(&m_rays[2], 0);
    if (!boxMode) {
        if (axisMask & kNegativeX)
            AddPrimitive(&m_rays[3], 0);
        if (axisMask & kNegativeY)
            AddPrimitive(&m_rays[4], 0);
        if (axisMask & kNegativeZ)
            AddPrimitive(&m_rays[5], 0);
    }
    if (font == nullptr)
        return;

    // Places the letters 5 percent beyond the ray ends: a length of 2 gives 2.1.
    const double e = 1.05 * l;
    const auto letter = [&](int axis, uint16_t bit, double x, double y, double z) {
        static const char* const kLetters[3] = {"X", "Y", "Z"};
        if (!(axisMask & bit))
            return;
        CLvx3DLabel& label = m_labels[kLetterLabel + axis];
        label.PlaceInScene(x, y, z, kLetters[axis], font, kTextColour);
        AddPrimitive(&label, 0);
    };
    if (!boxMode) {
        letter(0, kLetterX, e, 0, 0);
        letter(1, kLetterY, 0, e, 0);
        letter(2, kLetterZ, 0, 0, e);
        return;
    }
    letter(0, kLetterX, 2.1, -2, -2);
    letter(1, kLetterY, -2, 2.1, -2);
    letter(2, kLetterZ, -2.1, -2, 2.2);

    // Only when all three ranges are empty are ticks and titles both left out; the letters added
    // above stay.
    if (minX == maxX && minY == maxY && minZ == maxZ) {
        for (std::string& text : m_tickTexts)
            text.clear();
        return;
    }
    BuildTicks(0, minX, maxX, logX, e, font);
    BuildTicks(1, minY, maxY, logY, e, font);
    BuildTicks(2, minZ, maxZ, logZ, e, font);

    const struct {
        const char* text;
        double x, y, z;
    } titles[3] = {{titleX, 0.5, -2.3, -2.2}, {titleY, -2.4, 2.3, -2.4}, {titleZ, -2.2, -2.3, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        CLvx3DLabel& label = m_labels[kTitleLabel + axis];
        label.PlaceInScene(titles[axis].x, titles[axis].y, titles[axis].z, titles[axis].text, font,
                           kTitleColour);
        AddPrimitive(&label, 0);
    }
}

void CLvx3DXYZSystem::BuildTicks(int axis, double min, double max, bool logarithmic, double e,
                                 CLvx3DFont* font) {
    // Both pointers address this axis's block of ten, so the indices below run from 0 to 9.
    std::string* texts = &m_tickTexts[axis * kTicksPerAxis];
    CLvx3DLabel* labels = &m_labels[kTickLabel + axis * kTicksPerAxis];
    for (int k = 0; k < kTicksPerAxis; ++k)
        texts[k].clear();

    // The ticks stand just outside the cube, off the edge they mark by d.
    const double d = e / 15.0;
    // The text must be written before this call, which passes its characters on. With e = 2.1, d
    // is 0.14 and an X tick label stands at (p, -2.14, -2).
    const auto place = [&](int k, double p) {
        const double at[3][3] = {{p, -2 - d, -2}, {-2, p, -2 - d}, {-2 - d, -2, p}};
        labels[k].PlaceInScene(at[axis][0], at[axis][1], at[axis][2], texts[k].c_str(), font,
                               kTextColour);
        AddPrimitive(&labels[k], 0);
    };

    if (!logarithmic) {
        // Ticks k = 1..10 at min + k (max - min) / 10; k = 5 sits at 0. The X ticks span ±E,
        // the Y and Z ticks ±E / 1.1.
        const double scale = axis == 0 ? 5.0 : 5.5;
        const int digits = axis == 1 ? 7 : 2;
        for (int k = 1; k <= kTicksPerAxis; ++k) {
            texts[k - 1] = FormatFixedC(min + k * (max - min) / 10.0, digits);
            place(k - 1, e * (k - 5) / scale);
        }
        return;
    }
    // Powers of ten strictly inside the decades that [min, max] touches, on the cube's span:
    // log10(min) maps to -2 and log10(max) to +2. A range that is not positive has no
    // logarithm, and so no ticks.
    if (!(min > 0.0) || !(max > 0.0))
        return;
    const double lo = std::log10(min), hi = std::log10(max);
    const double f = std::floor(lo), c = std::ceil(hi);
    // Between the outer decades lie n - 1 powers of ten. Equal bounds give n = 0 or 1, so they
    // return before the division by hi - lo.
    const int n = int(std::fabs(c - f));
    if (n <= 1)
        return;
    const double s = 4.0 / (hi - lo);
    // The cap keeps k within the ten slots of the axis; a wider range shows its ten lowest powers.
    const int count = std::min(n - 1, kTicksPerAxis);
    for (int k = 1; k <= count; ++k) {
        // For 2 to 500, f = 0 and c = 3 give two labels, 10^1 and 10^2, at about -0.834 and
        // +0.834.
        const int exponent = int(f) + k;
        texts[k - 1] = "10^" + std::to_string(exponent);
        place(k - 1, (exponent - lo) * s - 2.0);
    }
}
