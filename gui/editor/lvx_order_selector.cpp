/*
 * Draws the orders of one line as a row of cells and turns mouse clicks into edits of that line.
 * The geometry member holds the line and the view position and answers which order lies where;
 * this class adds the highlight, the painting, the popup menu and the messages to the parent. The
 * geometry knows only the client size it was last told, so painting and clicks pass it the current
 * one first. An edit is written to the line before the parent's event is queued, so the parent
 * finds the new state when it handles it.
 */
#include "gui/editor/lvx_order_selector.h"

#include "common/ui/fonts.h"
#include "gui/editor/order_colors.h"
#include "gui/editor/order_prompts.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

CLvxOrderSelector::CLvxOrderSelector(wxWindow* parent, int id, const wxPoint& pos,
                                     const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    // Tells wxWidgets that the paint handler covers the whole area, so the background is not
    // erased first and the strip does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_font = MakeFont("Microsoft Sans Serif", 8);
    m_menu = std::make_unique<wxMenu>();
    // The first item's text says what it will do to the order under the click; it is set
    // before every use.
    m_menu->Append(kMenuShowHide, "Hide");
    m_menu->Append(kMenuChangeColor, "Change color");
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Paint(dc);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        HandleLeftUp(e.GetPosition());
        e.Skip();
    });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
        HandleRightUp(e.GetPosition());
        e.Skip();
    });
}

CLvxOrderSelector::~CLvxOrderSelector() = default;

void CLvxOrderSelector::SetCommandIds(int clickCommand, int changeCommand) {
    m_clickCommand = clickCommand;
    m_changeCommand = changeCommand;
}

void CLvxOrderSelector::UpdateViewExtent() {
    const wxSize client = GetClientSize();
    m_geometry.UpdateViewExtent(client.x, client.y);
}

// Refresh only marks the window as dirty; Update makes the paint happen before the call returns.
void CLvxOrderSelector::Repaint() {
    Refresh();
    Update();
}

// With a redraw other than 1 the flag changes but the old picture stays until something else
// repaints the strip.
void CLvxOrderSelector::SetHighlight(int on, int redraw) {
    m_highlight = on;
    if (redraw == 1)
        Repaint();
}

void CLvxOrderSelector::SelectOrder(int order, int redraw) {
    UpdateViewExtent();
    // When the geometry turns the order down there is nothing new to paint.
    if (!m_geometry.SelectOrder(order))
        return;
    if (redraw == 1)
        Repaint();
}

int CLvxOrderSelector::GetScrollPosition() {
    UpdateViewExtent();
    return m_geometry.GetScrollPosition();
}

bool CLvxOrderSelector::IsCurrentOrderVisible() {
    UpdateViewExtent();
    return m_geometry.IsCurrentOrderVisible();
}

bool CLvxOrderSelector::IsCentreOutOfRange() {
    return m_geometry.IsCentreOutOfRange();
}

void CLvxOrderSelector::ScrollBy(int dx) {
    m_geometry.ScrollBy(dx);
}

void CLvxOrderSelector::ScrollToOrder(int order) {
    m_geometry.ScrollToOrder(order);
}

void CLvxOrderSelector::CentreOnCurrentOrder() {
    m_geometry.CentreOnCurrentOrder();
}

const COrderStripGeometry& CLvxOrderSelector::Geometry() {
    UpdateViewExtent();
    return m_geometry;
}

void CLvxOrderSelector::Paint(wxDC& dc) {
    UpdateViewExtent();
    const wxSize client = GetClientSize();
    // Without a pen, rectangles get no outline and cover exactly their width and height.
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (!m_geometry.HasOrders()) {
        dc.SetBrush(wxBrush(OrderSystemColour(ORDER_COLOR_APPWORKSPACE)));
        dc.DrawRectangle(0, 0, client.x, client.y);
        return;
    }
    // The device context belongs to the caller, so its font is put back afterwards.
    const wxFont old = dc.GetFont();
    dc.SetFont(m_font);
    // The geometry decides each cell's kind, including which one is pressed, so DrawCell needs no
    // knowledge of the highlight.
    for (const SOrderCell& cell : m_geometry.VisibleCells(m_highlight != 0))
        DrawCell(dc, cell);
    dc.SetFont(old);
}

void CLvxOrderSelector::DrawCell(wxDC& dc, const SOrderCell& cell) {
    const int l = cell.left;
    const int b = m_geometry.clientHeight;
    const wxColour workspace = OrderSystemColour(ORDER_COLOR_APPWORKSPACE);
    // A cell outside the line has no order, so it must be finished before the colour lookup below.
    if (cell.kind == ORDER_CELL_OUTSIDE) {
        dc.SetBrush(wxBrush(workspace));
        dc.DrawRectangle(l, 0, kOrderCellWidth, b);
        return;
    }
    // The frame's one-pixel lines are filled as pixel runs: a stroked line is placed by the
    // drawing back end (and may be smoothed over two pixels), a filled run lands exactly.
    for (const SOrderPixelRun& run : OrderCellFrame(cell.kind, l, 0, l + kOrderCellWidth, b)) {
        if (run.width <= 0 || run.height <= 0)
            continue;
        dc.SetBrush(wxBrush(OrderSystemColour(run.color)));
        dc.DrawRectangle(run.left, run.top, run.width, run.height);
    }
    const ColorRef color = GetLine()->GetColor(cell.order);
    const wxColour dark = OrderSystemColour(ORDER_COLOR_3DDKSHADOW);
    wxColour fill = ToWxColour(color);
    wxColour ink = dark;
    // A hidden order swaps its colours: with the colour (224, 224, 0) the cell is filled with the
    // dark shadow colour and the number is written in yellow. A pressed cell keeps the dark number
    // on a lightened fill.
    if (cell.kind == ORDER_CELL_PRESSED) {
        fill = ToWxColour(LightenedOrderColor(color, ToColorRef(workspace)));
    } else if (cell.kind == ORDER_CELL_HIDDEN) {
        fill = dark;
        ink = ToWxColour(color);
    }
    const wxString text = wxString::Format("%d", cell.order);
    wxCoord tw = 0, th = 0;
    // The text is measured first because its place in the cell depends on its size.
    dc.GetTextExtent(text, &tw, &th);
    const SOrderCellText place = OrderCellTextPlace(cell.kind, l, b, tw, th);
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(place.innerLeft, place.innerTop, place.innerWidth, place.innerHeight);
    // The text background is opaque and equal to the cell's fill, so the box behind the number
    // does not show.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(fill);
    dc.SetTextForeground(ink);
    dc.DrawText(text, place.textX, place.textY);
}

// Clicks beside the strip or on a hidden order change nothing and send nothing.
void CLvxOrderSelector::HandleLeftUp(const wxPoint& point) {
    if (!m_geometry.HasOrders())
        return;
    UpdateViewExtent();
    if (!m_geometry.IsOnStrip(point.x))
        return;
    const int order = m_geometry.XToOrder(point.x);
    if (!GetLine()->IsOrderShown(order))
        return;
    // Set before SelectOrder, so that its repaint already draws the new current order pressed.
    m_highlight = 1;
    SelectOrder(order, 1);
    NotifyParent(m_clickCommand);
}

void CLvxOrderSelector::HandleRightUp(const wxPoint& point) {
    if (!m_geometry.HasOrders() || !m_menu)
        return;
    UpdateViewExtent();
    if (!m_geometry.IsOnStrip(point.x))
        return;
    const int order = m_geometry.XToOrder(point.x);
    // Hidden orders are accepted here, unlike in a left click, because this menu is the way to
    // show them again.
    if (!GetLine()->IsOrderInRange(order))
        return;
    m_menu->SetLabel(kMenuShowHide, GetLine()->IsOrderHidden(order) ? "Show" : "Hide");
    // OnMenuCommand takes no order and reads this field, so it has to be set before the command
    // runs.
    m_menuOrder = order;
    const int chosen = GetOrderPrompts().TrackPopupMenu(this, *m_menu, point);
    // Any other result, such as a menu closed without a choice, leaves the line alone and queues
    // nothing.
    if (chosen == kMenuShowHide || chosen == kMenuChangeColor)
        OnMenuCommand(chosen);
}

void CLvxOrderSelector::OnMenuCommand(int command) {
    CLvxOrderSelectionLine* line = GetLine();
    if (!line || line->IsEmpty())
        return;
    if (command == kMenuShowHide) {
        // Flips the state: for a shown order 3, IsOrderHidden is false and the call becomes
        // SetOrderHidden(3, 1).
        line->SetOrderHidden(m_menuOrder, line->IsOrderHidden(m_menuOrder) ? 0 : 1);
        // A current order just hidden passes the highlight on to the next shown one.
        if (m_menuOrder == line->GetCurrentOrder())
            line->SetCurrentOrder(m_menuOrder);
    } else if (command == kMenuChangeColor) {
        // The colour goes in as the present one and comes back as the chosen one; it is stored
        // only if the dialog was confirmed.
        ColorRef color = line->GetColor(m_menuOrder);
        if (ChooseOrderColor(this, color))
            line->SetColor(m_menuOrder, color);
    } else {
        // An unknown command must not reach the change notice below.
        return;
    }
    Refresh();
    NotifyParent(m_changeCommand);
}

void CLvxOrderSelector::NotifyParent(int command) {
    if (command == 0 || GetParent() == nullptr)
        return;
    // wxQueueEvent takes ownership of the event, so it is allocated here and not deleted. Queuing
    // lets the mouse or menu handler return before the parent reacts and refreshes this strip.
    auto* event = new wxCommandEvent(wxEVT_MENU, command);
    event->SetEventObject(this);
    wxQueueEvent(GetParent(), event);
}
