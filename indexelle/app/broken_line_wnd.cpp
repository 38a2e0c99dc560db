#include "indexelle/app/broken_line_wnd.h"

#include <wx/dcbuffer.h>

CBrokenLineWnd::CBrokenLineWnd(wxWindow* parent, const CBrokenLineGraph& graph)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_graph(graph) {
    // Painted whole each time, through a bitmap of its own: nothing flickers while it is
    // redrawn or resized.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CBrokenLineWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        event.Skip();
    });
}

void CBrokenLineWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}
