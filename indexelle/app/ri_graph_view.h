// CRIGraphView: the graph view of an Indexelle document, the right pane of its window. While the
// document has a table, the graph window (CBrokenLineWnd) covers it; the view itself shows
// nothing.
//
// The graph window is made when the view is set up for a document read from a file, or when
// the first row of a new table is inserted, and goes when the table's last row is deleted. A
// click into the view or its graph gives it the focus, which is where the graph's printing is
// available.
#pragma once

#include <wx/window.h>

class CBrokenLineWnd;
class CIndexelleDocument;

class CRIGraphView : public wxWindow {
public:
    CRIGraphView(wxWindow* parent, CIndexelleDocument& document);

    // After the table view's set-up: the view becomes the document's graph view and, when the
    // document has a table, its graph window is made.
    void OnInitialUpdate();
    // The graph window over the whole view (made once), or gone.
    void CreateGraphWindow();
    void DestroyGraphWindow();
    // The graph window redrawn at once (invalidated, erased and updated).
    void RedrawGraph();

    CBrokenLineWnd* GetGraphWindow() const { return m_graph; }
    // The focus is on the view or its graph window.
    bool HasFocusWithin() const;

private:
    void OnSize(wxSizeEvent& event);

    CIndexelleDocument& m_document;
    CBrokenLineWnd* m_graph = nullptr;
};
