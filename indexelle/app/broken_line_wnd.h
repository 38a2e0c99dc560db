// CBrokenLineWnd: the graph window of an Indexelle document, which covers its graph view while
// the document has a table. It draws from the document's graph state (CBrokenLineGraph): the
// picture of n and k against the wavelength starts from a white drawing area.
#pragma once

#include <wx/window.h>

class CBrokenLineGraph;

class CBrokenLineWnd : public wxWindow {
public:
    CBrokenLineWnd(wxWindow* parent, const CBrokenLineGraph& graph);

    const CBrokenLineGraph& GetGraph() const { return m_graph; }

private:
    void OnPaint(wxPaintEvent& event);

    const CBrokenLineGraph& m_graph;
};
