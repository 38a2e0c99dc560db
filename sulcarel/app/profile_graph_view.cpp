#include "sulcarel/app/profile_graph_view.h"

#include "editors/common/ui/editor_child_frame.h"

#include <wx/dcbuffer.h>

CGraphWnd::CGraphWnd(wxWindow* parent, CSulcarelDocument& document)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_document(document) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CGraphWnd::OnPaint, this);
    // A click puts the keyboard focus here, as on any window that takes it.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        event.Skip();
    });
}

void CGraphWnd::Redraw() {
    Refresh(true);
    Update();
}

void CGraphWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The page the profile is drawn on.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

CProfileGraphView::CProfileGraphView(wxWindow* parent, CSulcarelDocument& document)
    : wxWindow(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    m_graph = new CGraphWnd(this, document);
    Bind(wxEVT_SIZE, &CProfileGraphView::OnSize, this);
}

bool CProfileGraphView::HasFocusWithin() const {
    return IsWindowWithin(wxWindow::FindFocus(), this);
}

void CProfileGraphView::OnSize(wxSizeEvent& event) {
    event.Skip();
    m_graph->SetSize(GetClientSize());
}
