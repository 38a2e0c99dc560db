// CBrokenLineWnd: the graph window of an Indexelle document, which covers its graph view while
// the document has a table. It draws the document's graph (CBrokenLineGraph): n and k against
// the wavelength as broken lines, the spline of n + ik as dashed curves, the axes with their
// ticks and grid, the titles and the legend; the value axis linear or in decades.
//
// The mouse works with the graph's tool: aim (the coordinates in the status bar), a zoom
// rectangle dragged either way, a click that centres the view; a right click opens the main
// window's context menu. The same drawing paints the window through its off-screen surface
// and prints the graph onto a page.
#pragma once

#include "common/ui/graph_axes.h"
#include "common/ui/shadow_dc.h"

#include <wx/window.h>

#include <functional>
#include <optional>
#include <string>

class CBrokenLineGraph;
class wxMenu;

class CBrokenLineWnd : public wxWindow {
public:
    CBrokenLineWnd(wxWindow* parent, CBrokenLineGraph& graph);

    CBrokenLineGraph& GetGraph() const { return m_graph; }

    // The whole picture into `dc`: on screen into the client area, when printing into `page` of
    // a device of `pixelsPerInch` (wxDefaultSize: the DC's own). Normalises the graph's current
    // range and, in logarithmic view, takes its exponents from it.
    void DrawGraph(wxDC& dc, bool printing, const wxRect& page,
                   const wxSize& pixelsPerInch = wxDefaultSize);
    // The plot rectangle of the last screen drawing, which the mouse works in.
    const SPlotRect& GetPlotRect() const { return m_plot; }
    // The picture drawn last on screen (the off-screen surface).
    wxImage GetPictureImage() const;

    // The popup shown on a right click (tests answer it; default: the toolkit's popup).
    using FPopup = std::function<void(wxMenu& menu, const wxPoint& at)>;
    void SetPopup(FPopup popup) { m_popup = std::move(popup); }
    // The cursor resource shown now (0: the arrow).
    int GetCursorId() const { return m_cursorId; }
    // Invalidated, erased and drawn at once.
    void Redraw();

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void ShowToolCursor();
    void ShowStatus(const std::string& text);
    void TakeRange(const std::optional<struct SRIRange>& range);

    CBrokenLineGraph& m_graph;
    CShadowDC m_shadow;
    SPlotRect m_plot;
    int m_cursorId = -1;
    // The zoom rectangle while it is dragged: its first corner and the pointer.
    std::optional<wxPoint> m_dragFrom;
    wxPoint m_dragTo;
    FPopup m_popup;
};
