// CLvxOrderSelector: the order strip. It shows one CLvxOrderSelectionLine as a horizontal
// strip of 40-pixel cells, one per order, each filled with the order's colour and labelled with
// its number (geometry: order_strip_geometry.h). A left click on a shown order makes it the
// line's current order; a right click on an order of the range offers "Show" or "Hide" and
// "Change color". Templates place it where they name a custom control "LvxOrderSelector".
//
// The owner sets the line and two command ids, and keeps a scroll bar in step with the strip
// (COrderStripScroll). The strip tells its parent about changes with queued command events
// (wxEVT_MENU, the strip as the event object): the click command after a left click made an
// order current, the change command after the menu showed, hid or recoloured an order (also
// when the colour dialog was cancelled). An id of 0 queues nothing.
//
//   strip->SetLine(&selection.reflected);
//   strip->SetCommandIds(1114, 119);
//   Bind(wxEVT_MENU, [&](wxCommandEvent&) { ... }, 119);
#pragma once

#include "gui/editor/order_strip_geometry.h"

#include <wx/font.h>
#include <wx/window.h>

#include <memory>

class wxDC;
class wxMenu;

class CLvxOrderSelector : public wxWindow {
public:
    static constexpr const char* kClassName = "LvxOrderSelector";
    // The menu's items.
    static constexpr int kMenuShowHide = 1000;
    static constexpr int kMenuChangeColor = 1001;

    CLvxOrderSelector(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    ~CLvxOrderSelector() override;

    // The line shown (not owned); set before the strip is first painted or clicked.
    void SetLine(CLvxOrderSelectionLine* line) { m_geometry.SetLine(line); }
    CLvxOrderSelectionLine* GetLine() const { return m_geometry.GetLine(); }
    void SetCommandIds(int clickCommand, int changeCommand);
    int GetClickCommand() const { return m_clickCommand; }
    int GetChangeCommand() const { return m_changeCommand; }

    // The current order is drawn pressed while the highlight is on; redraw 1 repaints at once.
    void SetHighlight(int on, int redraw);
    bool IsHighlighted() const { return m_highlight != 0; }
    // Makes a shown order current, centring the view on it when its cell lies near an edge;
    // redraw 1 repaints at once. An order that is not shown is ignored.
    void SelectOrder(int order, int redraw);

    // The geometry of order_strip_geometry.h on the client area as it is now.
    int GetScrollPosition();
    bool IsCurrentOrderVisible();
    bool IsCentreOutOfRange();
    void ScrollBy(int dx);
    void ScrollToOrder(int order);
    void CentreOnCurrentOrder();
    // The view extent of the client area as it is now.
    const COrderStripGeometry& Geometry();

    // Paints the whole client area into `dc`: the workspace colour for an empty line, else the
    // visible cells.
    void Paint(wxDC& dc);

    // A button released at a point of the client area, as the mouse handlers take it.
    void HandleLeftUp(const wxPoint& point);
    void HandleRightUp(const wxPoint& point);
    // A command of the menu: 1000 shows or hides the order under the last right click, 1001
    // changes its colour; both queue the change command.
    void OnMenuCommand(int command);
    // The menu and the order it acts on.
    wxMenu* GetPopupMenu() const { return m_menu.get(); }
    int GetMenuOrder() const { return m_menuOrder; }

    bool AcceptsFocus() const override { return false; }

private:
    void UpdateViewExtent();
    void Repaint();
    void DrawCell(wxDC& dc, const SOrderCell& cell);
    void NotifyParent(int command);

    COrderStripGeometry m_geometry;
    int m_highlight = 0;
    int m_menuOrder = 0;
    int m_clickCommand = 0;
    int m_changeCommand = 0;
    wxFont m_font;
    std::unique_ptr<wxMenu> m_menu;
};
