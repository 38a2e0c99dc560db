/*
 * Keeps one graph window over the view for as long as the document's table calls for it.
 * OnInitialUpdate hands the view to the document; m_graph is null while no graph window stands,
 * and the methods that use it test that first.
 */
#include "indexelle/app/ri_graph_view.h"

#include "indexelle/app/broken_line_wnd.h"
#include "indexelle/app/indexelle_document.h"

CRIGraphView::CRIGraphView(wxWindow* parent, CIndexelleDocument& document)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxWANTS_CHARS),
      m_document(document) {
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SIZE, &CRIGraphView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        SetFocus();
        event.Skip();
    });
}

void CRIGraphView::OnInitialUpdate() {
    m_document.SetGraphView(this);
    if (m_document.Core().HasTable())
        CreateGraphWindow();
}

void CRIGraphView::CreateGraphWindow() {
    if (m_graph != nullptr)
        return;
    m_graph = new CBrokenLineWnd(this, m_document.Core().GetGraph());
    // OnSize passes sizes on to an existing graph window, so a new one has to take the view's
    // current size here.
    m_graph->SetSize(GetClientSize());
}

void CRIGraphView::DestroyGraphWindow() {
    if (m_graph == nullptr)
        return;
    // Asked before Destroy, because HasFocusWithin compares the focus with m_graph, which is about
    // to be cleared.
    const bool focused = HasFocusWithin();
    m_graph->Destroy();
    m_graph = nullptr;
    // The focus stays in the view rather than leaving the document's window.
    if (focused)
        SetFocus();
}

void CRIGraphView::RedrawGraph() {
    if (m_graph == nullptr)
        return;
    m_graph->Refresh(true);
    m_graph->Update();
}

bool CRIGraphView::HasFocusWithin() const {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && (focus == this || (m_graph != nullptr && focus == m_graph));
}

void CRIGraphView::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_graph != nullptr && m_document.Core().IsTableReady()) {
        m_graph->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
        m_graph->Refresh();
    }
}
