// CLvxLight: a two-state indicator light (the light view shows the optical mounting with six of
// them): the on bitmap while its state is not 0, else the off bitmap.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

class CLvxLight : public wxWindow {
public:
    static constexpr const char* kClassName = "LvxLight";

    CLvxLight(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

    // Takes the two bitmaps and the wanted size: the window is resized about its centre so that
    // its client area is width by height (half the difference on each side).
    void SetBitmaps(int onBitmapId, int offBitmapId, int width, int height);
    void SetState(int state, bool redraw);
    int GetState() const { return m_state; }
    bool IsLoaded() const { return m_loaded; }

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_on;
    wxBitmap m_off;
    bool m_loaded = false;
    int m_state = 0;
    int m_width = 0;
    int m_height = 0;
};
