// CFunctionsWnd: the window that draws one 2D graph, the current graph of the active document
// (GetCurrentGraph, project_doc.h), and answers the mouse. The graph view places it at control
// 1325 and is its host (functions_wnd_host.h): the window reads the view's lists for the current
// function and keeps them in step when it adds a function.
//
// The picture: a plot area framed in black 60 pt from the left, 16 pt from the top, 20 pt from
// the right and 40 pt from the bottom of the drawing, ticks and labels on both axes (linear or
// logarithmic Y), the X caption below and the Y caption reading upward on the right, an optional
// dotted grid, the scan ranges of the current function, the curves with their point markers (a
// white disc for a step with a balance warning) and an optional legend at the top right with
// scroll arrows. On screen it is drawn into an off-screen surface and copied; DrawGraph with a
// rectangle draws for printing (a solid black grid, no legend arrows, the legend from its first
// function, pens in points).
//
// The mouse (the state's tools, functions_wnd_state.h): the view's picture commands set the
// tool; a drag moves or zooms; the wheel and the legend's arrows scroll the legend; the cursor
// position goes to pane 0 of the frame's status bar; a right click below the plot (X) or to
// its right (Y) offers the unit menu of the axis, in a tool mode only returns to "Take no
// action", and elsewhere shows the context menu, whose commands go to the view.
//
//   auto* graph = new CFunctionsWnd(view, CFunctionsWnd::kControlId);
//   graph->SetHost(view);
//   graph->ResetBounds();  graph->RecomputeBounds();  graph->RedrawNow();
#pragma once

#include "common/ui/shadow_dc.h"
#include "gui/graphs/functions_wnd_state.h"

#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <vector>

class wxMenu;

class CFunctionsWnd : public wxWindow, public CFunctionsWndState {
public:
    static constexpr int kControlId = 1325;

    CFunctionsWnd(wxWindow* parent, int id = kControlId, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CFunctionsWnd() override;

    // The whole picture: into the client area for the screen (rect null), or into `rect` with
    // print rendering. ppi: the target's pixels per inch (wxDefaultSize: the DC's own).
    void DrawGraph(wxDC& dc, const wxRect* rect, wxSize ppi = wxDefaultSize);
    // Invalidated and painted at once.
    void RedrawNow() override;

    // The add-function dialog for the current graph, and its plot added.
    void AddFunctionByDialog();
    // The context menu at a client point.
    void ShowContextMenu(const wxPoint& point);
    // A tool mode with its cursor (the view's picture commands).
    void SelectToolMode(int mode);

    // The resource id of the cursor shown (0 the arrow).
    int GetCursorId() const { return m_cursorId; }
    // The picture of the last paint as the off-screen surface holds it; invalid before one.
    wxImage GetPictureImage() const;

    // Tests see a menu instead of its being shown: the hook gets the window that would track
    // it, the menu and the client point; the menu is deleted afterwards.
    using FPopupHook = std::function<void(wxWindow* owner, wxMenu& menu, const wxPoint& point)>;
    static void SetPopupHook(FPopupHook hook);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnRightDClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnUnitCommand(wxCommandEvent& event);

    void RightClick(const wxPoint& point);
    void ShowModeCursor();
    void ShowStatusText(const std::string& text);
    void TrackPopup(wxWindow* owner, wxMenu* menu, const wxPoint& point);

    void DrawCurves(wxDC& dc, const CFunctionSet& graph, const SPlotRect& area, bool printing,
                    const wxSize& ppi);
    void DrawRanges(wxDC& dc, const CFunctionSet& graph, const wxSize& ppi);
    void DrawLegend(wxDC& dc, const CFunctionSet& graph, bool printing, const wxSize& ppi);
    void DrawPointMarker(wxDC& dc, const wxPoint& point, int plotBottom, const wxColour& colour,
                         bool warning, const wxSize& ppi);
    void DrawPointMarkers(wxDC& dc, const CFunction& fn, const std::vector<int>& markers,
                          const std::function<wxPoint(int)>& at, const wxColour& colour,
                          const wxSize& ppi);

    CShadowDC m_shadow;
    int m_cursorId = 0;
};
