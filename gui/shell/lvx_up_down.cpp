/*
 * Draws two stacked arrow buttons and turns mouse presses into steps of a clamped position.
 * OnLeftDown captures the mouse, makes one Step at once and starts m_repeat; the timer steps on
 * until StopRepeat runs on release or loss of capture. m_pressed joins the two sides: the timer
 * takes it as the direction, and Paint draws that half sunken.
 */
#include "gui/shell/lvx_up_down.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>

#include <algorithm>

namespace {

// A held button steps after this first pause, then at this pace.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 50;

wxColour Sys(wxSystemColour c) {
    return wxSystemSettings::GetColour(c);
}

} // namespace

CLvxUpDown::CLvxUpDown(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), m_repeat(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        Paint(dc);
    });
    Bind(wxEVT_LEFT_DOWN, &CLvxUpDown::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click; without this line it would make
    // no step.
    Bind(wxEVT_LEFT_DCLICK, &CLvxUpDown::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { StopRepeat(); });
    // wxWidgets expects a window that captures the mouse to handle this event, and asserts
    // otherwise.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { StopRepeat(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Step would take 0 as a step down, so a tick with no button held must end here.
        if (m_pressed == 0)
            return;
        Step(m_pressed);
        // The first tick comes from the one-shot start; this makes the timer periodic. Held for a
        // second, the button steps at 0, 400, 450, 500 ms and so on.
        if (m_repeat.GetInterval() != kRepeatMs)
            m_repeat.Start(kRepeatMs);
    });
}

CLvxUpDown::~CLvxUpDown() {
    m_repeat.Stop();
    if (HasCapture())
        ReleaseMouse();
}

void CLvxUpDown::SetRange(int low, int high) {
    m_min = std::min(low, high);
    m_max = std::max(low, high);
    m_value = std::clamp(m_value, m_min, m_max);
}

void CLvxUpDown::SetValue(int value) {
    m_value = std::clamp(value, m_min, m_max);
}

void CLvxUpDown::Step(int direction) {
    const int next = std::clamp(m_value + (direction > 0 ? 1 : -1), m_min, m_max);
    // At a limit nothing is sent: with a maximum of 100, a step up from 100 stays at 100.
    if (next == m_value)
        return;
    wxSpinEvent step(direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    step.SetEventObject(this);
    step.SetPosition(next);
    if (ProcessWindowEvent(step) && !step.IsAllowed())
        return;
    // Set between the two events: a handler of the first still reads the old position from
    // GetValue, one of wxEVT_SPIN the new one.
    m_value = next;
    wxSpinEvent event(wxEVT_SPIN, GetId());
    event.SetEventObject(this);
    event.SetPosition(m_value);
    ProcessWindowEvent(event);
}

void CLvxUpDown::OnLeftDown(wxMouseEvent& event) {
    // The same split as in Paint: at a height of 15, rows 0 to 6 count up and rows 7 to 14 down.
    m_pressed = event.GetPosition().y < GetClientSize().y / 2 ? 1 : -1;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
    Step(m_pressed);
    m_repeat.StartOnce(kFirstRepeatMs);
}

void CLvxUpDown::StopRepeat() {
    m_repeat.Stop();
    m_pressed = 0;
    if (HasCapture())
        ReleaseMouse();
    Refresh();
}

void CLvxUpDown::Paint(wxDC& dc) {
    const wxSize size = GetClientSize();
    const int half = size.y / 2;
    DrawHalf(dc, wxRect(0, 0, size.x, half), true, m_pressed > 0);
    DrawHalf(dc, wxRect(0, half, size.x, size.y - half), false, m_pressed < 0);
}

void CLvxUpDown::DrawHalf(wxDC& dc, const wxRect& r, bool up, bool pressed) {
    if (r.width <= 0 || r.height <= 0)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(r);
    // A one-pixel bevel: light from the top left when raised, the reverse when pressed.
    const wxColour light = Sys(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour shadow = Sys(wxSYS_COLOUR_BTNSHADOW);
    dc.SetBrush(wxBrush(pressed ? shadow : light));
    dc.DrawRectangle(r.x, r.y, r.width, 1);
    dc.DrawRectangle(r.x, r.y, 1, r.height);
    dc.SetBrush(wxBrush(pressed ? light : shadow));
    dc.DrawRectangle(r.x, r.y + r.height - 1, r.width, 1);
    dc.DrawRectangle(r.x + r.width - 1, r.y, 1, r.height);
    // The arrow: a triangle as wide as the half allows, pointing up or down.
    const int arrowHalf = std::max(1, std::min((r.width - 4) / 2, r.height - 4));
    const int cx = r.x + r.width / 2 + (pressed ? 1 : 0);
    const int top = r.y + (r.height - arrowHalf) / 2 + (pressed ? 1 : 0);
    dc.SetBrush(wxBrush(IsEnabled() ? Sys(wxSYS_COLOUR_BTNTEXT) : Sys(wxSYS_COLOUR_GRAYTEXT)));
    // With arrowHalf 3 the rows are 1, 3 and 5 pixels wide when pointing up, and 5, 3 and 1 when
    // pointing down.
    for (int row = 0; row < arrowHalf; ++row) {
        const int width = up ? row : arrowHalf - 1 - row;
        dc.DrawRectangle(cx - width, top + row, 2 * width + 1, 1);
    }
}
