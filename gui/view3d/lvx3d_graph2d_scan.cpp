/*
 * Assembles a scene from a coordinate system and a column of legend labels, all members of the
 * scene that are registered by address. Build empties the list, copies the titles, sets up the
 * axes and then passes each legend row to SetLegendRow, which can also replace a single row later.
 */
#include "gui/view3d/lvx3d_graph2d_scan.h"

const char* CLvx3DGraph2DScan::GetName() const {
    return "LVX 3D Diffraction Picture";
}

bool CLvx3DGraph2DScan::GetCenter(double& x, double& y, double& z) {
    x = y = z = 0.0;
    return true;
}

void CLvx3DGraph2DScan::Build(bool /*showInformation*/, double axisLength, double boundingLength,
                              CLvx3DFont* axisFont, CLvx3DFont* greekFont, CLvx3DFont* smallFont,
                              CLvx3DFont* legendFont, const std::string* names,
                              const std::string* titles, const uint32_t* colours, double maxX,
                              double maxY, double maxZ, double minX, double minY, double minZ,
                              bool boxMode, bool showNames, bool logY, bool logX, bool logZ) {
    RemoveAll();
    m_axisFont = axisFont;
    m_greekFont = greekFont;
    m_smallFont = smallFont;
    m_legendFont = legendFont;
    m_axisLength = axisLength;
    m_boundingLength = boundingLength;

    // Copied first, so that the pointers passed on belong to the scene's own strings and not to
    // the caller's.
    for (int axis = 0; axis < 3; ++axis)
        m_titles[axis] = titles[axis];
    // The logarithm flags go in the order Y, X, Z; as plain bools, a swap would compile unnoticed.
    m_coordinateSystem.Build(axisLength, boundingLength, CLvx3DXYZSystem::kAllAxes,
                             m_titles[0].c_str(), m_titles[1].c_str(), m_titles[2].c_str(),
                             axisFont, maxX, maxY, maxZ, minX, minY, minZ, boxMode, logY, logX,
                             logZ);
    AddPrimitive(&m_coordinateSystem, 0);

    static const std::string kEmpty;
    // Row 0 sits at y = 56 and row 49 at 56 + 20 * 49 = 1036. With showNames false, names is not
    // read.
    for (int k = 0; k < kLegendRows; ++k)
        SetLegendRow(legendFont, kLegendX, kLegendFirstY + kLegendRowStep * k,
                     showNames ? names[k] : kEmpty, colours[k], k);
}

void CLvx3DGraph2DScan::SetLegendRow(CLvx3DFont* font, int x, int y, const std::string& text,
                                     uint32_t colour, int row) {
    if (row < 0 || row >= kLegendRows)
        return;
    // Stored before the label is placed, because assigning may move the characters that c_str()
    // points to.
    m_legendTexts[row] = text;
    m_legendLabels[row].PlaceInWindow(x, y, m_legendTexts[row].c_str(), font, colour);
    AddPrimitive(&m_legendLabels[row], 0);
}
