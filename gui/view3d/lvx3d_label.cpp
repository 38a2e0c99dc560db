/*
 * Stores a text's placement as a mode plus that mode's coordinates; drawing and the centre query
 * branch on the mode, so a label can be placed anew either way.
 */
#include "gui/view3d/lvx3d_label.h"

#include "gui/view3d/lvx3d_font.h"

const char* CLvx3DLabel::GetName() const {
    return "LVX 3D Label";
}

void CLvx3DLabel::PlaceInWindow(int x, int y, const char* text, CLvx3DFont* font, uint32_t colour) {
    m_mode = kWindow;
    m_windowX = x;
    m_windowY = y;
    m_text = text;
    m_font = font;
    m_colour = colour;
    m_centred = false;
}

void CLvx3DLabel::PlaceInScene(double x, double y, double z, const char* text, CLvx3DFont* font,
                               uint32_t colour) {
    m_mode = kScene;
    m_x = x;
    m_y = y;
    m_z = z;
    m_text = text;
    m_font = font;
    m_colour = colour;
    m_centred = false;
}

void CLvx3DLabel::DrawImmediate() {
    if (m_font == nullptr)
        return;
    // The centred case comes before the plain scene case, which would match it too; an unplaced
    // label matches none.
    if (m_mode == kWindow)
        m_font->TextOut(m_windowX, m_windowY, m_text, m_colour);
    else if (m_mode == kScene && m_centred)
        m_font->TextOutCentred(m_x, m_y, m_z, m_text, m_colour);
    else if (m_mode == kScene)
        m_font->TextOut(m_x, m_y, m_z, m_text, m_colour);
}

bool CLvx3DLabel::GetCenter(double& x, double& y, double& z) {
    // Coordinates of an earlier scene placement survive PlaceInWindow, so the mode decides; on
    // false the outputs stay untouched.
    if (m_mode != kScene)
        return false;
    x = m_x;
    y = m_y;
    z = m_z;
    return true;
}
