/*
 * Blank views that fill themselves with the menu colour and adjust the main frame when shown.
 * OnPaint lays the background before calling the virtual PaintContent, and OnShow calls the
 * virtual ReleaseFrameTools, so a derived view can change either step without binding events
 * again.
 */
#include "gui/shell/empty_view.h"

#include "common/ui/wx_text.h"
#include "gui/shell/main_frame.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

CEmptyView::CEmptyView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE) {
    // OnPaint covers the whole client area, so no separate background erase is needed, which
    // avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CEmptyView::OnPaint, this);
    Bind(wxEVT_SHOW, &CEmptyView::OnShow, this);
}

wxColour CEmptyView::BackgroundColour() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
}

void CEmptyView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(BackgroundColour()));
    const wxSize size = GetClientSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
    PaintContent(dc);
}

void CEmptyView::PaintContent(wxDC&) {}

void CEmptyView::OnShow(wxShowEvent& event) {
    if (event.IsShown())
        ReleaseFrameTools();
    event.Skip();
}

void CEmptyView::ReleaseFrameTools() {
    // Under a top-level window that is not a CMainFrame the cast gives null and nothing is
    // changed.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this))) {
        frame->DisablePictureCommands();
        frame->EnableTreeCommands(0);
        frame->SelectToolNone();
    }
}

CPlaceholderView::CPlaceholderView(wxWindow* parent, const std::string& name)
    : CEmptyView(parent), m_name(name) {}

void CPlaceholderView::PaintContent(wxDC& dc) {
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const wxString text = ToWx(m_name);
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize size = GetClientSize();
    // Centred in the client area: a text 100 wide in a view 300 wide starts at x = 100. Text wider
    // than the view gets a negative start and is cut at both ends.
    dc.DrawText(text, (size.x - extent.x) / 2, (size.y - extent.y) / 2);
}
