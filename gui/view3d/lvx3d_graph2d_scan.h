// CLvx3DGraph2DScan: the frame of the 3D graphs of results over a two-parameter scan: the
// coordinate system in box mode (the cube [-2, 2]³ with tick texts for the data ranges and the
// axis titles) and a legend of up to 50 function names in their graph colours along the left
// edge of the picture. The surfaces are not part of it: the 3D graph control draws them with
// the surface renderer into the same cube and draws this scene with DrawBoxed around them.
//
// The 3D graph view owns the scene with its fonts, builds it when it is set up (all ranges -1,
// no logarithmic axes) and again whenever its graph or axis settings change:
//
//   scene.Build(true, 2.0, 3.1, &axisFont, &greekFont, &smallFont, &legendFont, names, titles,
//               colours, xMax, yMax, zMax, xMin, yMin, zMin, true, showNames, logY, logX, logZ);
#pragma once

#include <cstdint>
#include <string>

#include "gui/view3d/lvx3d_label.h"
#include "gui/view3d/lvx3d_scene.h"
#include "gui/view3d/lvx3d_xyz_system.h"

class CLvx3DFont;

class CLvx3DGraph2DScan : public CLvx3DScene {
public:
    static constexpr int kLegendRows = 50;
    // The legend's rows in window pixels from the lower-left corner: (4, 56 + 20 k). They are
    // not scaled with the screen's resolution.
    static constexpr int kLegendX = 4;
    static constexpr int kLegendFirstY = 56;
    static constexpr int kLegendRowStep = 20;

    CLvx3DGraph2DScan() = default;
    ~CLvx3DGraph2DScan() override = default;

    // "LVX 3D Diffraction Picture", the name the pictures of results share.
    const char* GetName() const override;
    // Always the origin, the centre of the cube.
    bool GetCenter(double& x, double& y, double& z) override;

    // Rebuilds the scene: the coordinate system of length L with every axis bit, the titles
    // (X, Y, Z: three entries) in the axis font and the ranges (a maximum below its minimum is
    // a reversed axis), then the 50 legend rows in the legend font, row k with names[k] (empty
    // when showNames is false) in colours[k] (0x00BBGGRR). names and colours must each hold 50
    // entries; the texts are copied. showInformation, the Greek and the small font are kept
    // for the hosts' common call and not used.
    void Build(bool showInformation, double axisLength, double boundingLength, CLvx3DFont* axisFont,
               CLvx3DFont* greekFont, CLvx3DFont* smallFont, CLvx3DFont* legendFont,
               const std::string* names, const std::string* titles, const uint32_t* colours,
               double maxX, double maxY, double maxZ, double minX, double minY, double minZ,
               bool boxMode, bool showNames, bool logY, bool logX, bool logZ);
    // Places legend row `row` (0 … 49; others are ignored) at window pixel (x, y) with a copy of
    // the text, and adds it to the list.
    void SetLegendRow(CLvx3DFont* font, int x, int y, const std::string& text, uint32_t colour,
                      int row);
    // The scene has no beams: nothing to clear. The 3D graph view calls it once after its first
    // build, as it does on the diffraction scene.
    void ClearHighlight() {}

    CLvx3DXYZSystem& GetCoordinateSystem() { return m_coordinateSystem; }
    const CLvx3DLabel& GetLegendLabel(int row) const { return m_legendLabels[row]; }
    double GetAxisLength() const { return m_axisLength; }
    double GetBoundingLength() const { return m_boundingLength; }

private:
    CLvx3DXYZSystem m_coordinateSystem;
    double m_axisLength = 0;
    double m_boundingLength = 0;
    CLvx3DFont* m_axisFont = nullptr;
    CLvx3DFont* m_greekFont = nullptr;
    CLvx3DFont* m_smallFont = nullptr;
    CLvx3DFont* m_legendFont = nullptr;
    // The labels point at these.
    std::string m_titles[3];
    std::string m_legendTexts[kLegendRows];
    CLvx3DLabel m_legendLabels[kLegendRows];
};
