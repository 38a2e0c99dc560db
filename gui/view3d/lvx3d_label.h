// CLvx3DLabel: a text of a 3D picture, placed at a scene point or at a fixed window position,
// drawn every frame outside the display list with its CLvx3DFont.
#pragma once

#include <cstdint>

#include "gui/view3d/lvx3d_primitive.h"

class CLvx3DFont;

class CLvx3DLabel : public CLvx3DPrimitive {
public:
    // How a label is placed; a label is placed before it is drawn.
    enum EMode : int32_t { kWindow = 0, kScene = 1, kUnplaced = -1 };

    // "LVX 3D Label".
    const char* GetName() const override;

    // At window position (x, y), in pixels from the lower-left corner of the viewport. The text
    // is not copied: the caller keeps it alive while the label is shown.
    void PlaceInWindow(int x, int y, const char* text, CLvx3DFont* font, uint32_t colour);
    // At the scene point (x, y, z); the text as above.
    void PlaceInScene(double x, double y, double z, const char* text, CLvx3DFont* font,
                      uint32_t colour);

    // A scene label's text centred on its point instead of starting there; placing a label
    // clears it.
    void SetCentred(bool centred) { m_centred = centred; }
    bool IsCentred() const { return m_centred; }

    // The font's window or scene TextOut (TextOutCentred for a centred scene label), by the
    // mode; nothing without a font or placement.
    void DrawImmediate() override;
    // In scene mode the scene point; otherwise false. A label has no box, so it never widens a
    // scene's box.
    bool GetCenter(double& x, double& y, double& z) override;

    EMode GetMode() const { return m_mode; }
    const char* GetText() const { return m_text; }
    CLvx3DFont* GetFont() const { return m_font; }
    uint32_t GetColour() const { return m_colour; }
    int GetWindowX() const { return m_windowX; }
    int GetWindowY() const { return m_windowY; }
    double GetSceneX() const { return m_x; }
    double GetSceneY() const { return m_y; }
    double GetSceneZ() const { return m_z; }

private:
    CLvx3DFont* m_font = nullptr;
    const char* m_text = nullptr;
    EMode m_mode = kUnplaced;
    int m_windowX = 0, m_windowY = 0;
    double m_x = 0, m_y = 0, m_z = 0;
    uint32_t m_colour = 0;
    bool m_centred = false;
};
