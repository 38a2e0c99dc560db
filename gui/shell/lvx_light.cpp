/*
 * Paints one of two bitmaps over the parent's background colour, chosen by a stored state at each
 * paint.
 */
#include "gui/shell/lvx_light.h"

#include "gui/shell/lvx_images.h"

#include <wx/dcclient.h>

CLvxLight::CLvxLight(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    // The system erases nothing under this style, so OnPaint must clear the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLvxLight::OnPaint, this);
}

void CLvxLight::SetBitmaps(int onBitmapId, int offBitmapId, int width, int height) {
    m_on = LoadLvxBitmap(onBitmapId);
    m_off = LoadLvxBitmap(offBitmapId);
    m_loaded = m_on.IsOk() && m_off.IsOk();
    m_width = width;
    m_height = height;
    // About the centre, in the parent's coordinates (integer halves of the difference).
    const wxRect r = GetRect();
    const wxSize client = GetClientSize();
    const int dx = width - client.x, dy = height - client.y;
    // Halves truncate, keeping the centre fixed: client width 27 with 32 wanted gives dx 5, so x
    // moves 2 left and the width grows by 4.
    SetSize(r.x - dx / 2, r.y - dy / 2, r.width + 2 * (dx / 2), r.height + 2 * (dy / 2));
}

void CLvxLight::SetState(int state, bool redraw) {
    m_state = state;
    if (redraw) {
        Refresh();
        // Paints at once, without waiting for the event loop.
        Update();
    }
}

void CLvxLight::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxBitmap& shown = m_state != 0 ? m_on : m_off;
    if (shown.IsOk())
        dc.DrawBitmap(shown, 0, 0);
}
