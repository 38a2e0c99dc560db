/*
 * Turns a bare control into a pressable button. Handlers bound in the constructor lead clicks and
 * keys to one Press, which sends the click event, and lead repaints to one Paint, which leaves the
 * face to the owner's callback or fills it plainly when there is none. Focus changes ask for a
 * repaint because the callback is told whether the button has the focus.
 */
#include "gui/editor/lvx_owner_drawn_button.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

CLvxOwnerDrawnButton::CLvxOwnerDrawnButton(wxWindow* parent, int id, const wxString& label,
                                           const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    SetLabel(label);
    // With this style the toolkit does not erase the background, so Paint has to cover the whole
    // client rectangle.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Paint(dc);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        e.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        if (GetClientRect().Contains(e.GetPosition()))
            Press();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (!e.HasAnyModifiers() &&
            (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
            Press();
            return;
        }
        // Tab and the arrow keys go on to the dialog's navigation.
        e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    });
}

void CLvxOwnerDrawnButton::Paint(wxDC& dc) {
    const wxRect rect = GetClientRect();
    if (m_draw) {
        m_draw(dc, rect, HasFocus());
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);
}

void CLvxOwnerDrawnButton::Press() {
    // A disabled button sends nothing, even when code calls Press directly.
    if (!IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}
