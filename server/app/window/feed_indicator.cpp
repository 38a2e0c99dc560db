/*
 * Paints an arrow whose colours follow one stored flag; SetFeeding changes the flag and requests a
 * repaint, and OnPaint reads it.
 */
#include "server/app/window/feed_indicator.h"

#include <wx/dcbuffer.h>

CFeedIndicator::CFeedIndicator(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(24, 32)) {
    // wxAutoBufferedPaintDC requires this style; OnPaint then has to fill the whole background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CFeedIndicator::OnPaint, this);
}

void CFeedIndicator::SetFeeding(bool feeding) {
    // An unchanged state costs no repaint.
    if (feeding == m_feeding)
        return;
    m_feeding = feeding;
    Refresh();
}

void CFeedIndicator::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    const int w = size.GetWidth(), h = size.GetHeight();
    // An upward arrow: a shaft in the lower half, a head over the upper one.
    const wxColour fill = m_feeding ? wxColour(0, 160, 0) : wxColour(160, 160, 160);
    const wxColour edge = m_feeding ? wxColour(0, 90, 0) : wxColour(110, 110, 110);
    dc.SetPen(wxPen(edge));
    dc.SetBrush(wxBrush(fill));
    // At 24 by 32 the shaft's half width is 4: it runs from x 8 to 16, under a head from x 1 to 22
    // with its base at y 16.
    const int shaft = w / 5;
    const wxPoint arrow[] = {
        {w / 2, 1},
        {w - 2, h / 2},
        {w / 2 + shaft, h / 2},
        {w / 2 + shaft, h - 2},
        {w / 2 - shaft, h - 2},
        {w / 2 - shaft, h / 2},
        {1, h / 2},
    };
    dc.DrawPolygon(7, arrow);
}
