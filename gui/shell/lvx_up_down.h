// CLvxUpDown: a small spin of two arrow buttons stacked, the upper one counting up, the lower one
// down, within a range; at every step it sends wxEVT_SPIN_UP or wxEVT_SPIN_DOWN (a wxSpinEvent
// with the next position, which a handler may veto) and then wxEVT_SPIN with the new position,
// as the desktop's spin button does, and it steps again and again while a button is held. The
// templates give their spins, and the parameter edit fields theirs, the room of a pair of
// arrows beside an edit field, which the desktop's own spin button (an entry with two wide
// buttons side by side) cannot be drawn in.
#pragma once

#include <wx/control.h>
#include <wx/timer.h>

class wxDC;

class CLvxUpDown : public wxControl {
public:
    static constexpr const char* kClassName = "SpinButton";

    CLvxUpDown(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    ~CLvxUpDown() override;

    // A range with low > high is taken as high..low.
    void SetRange(int low, int high);
    // The position, held inside the range; no event is sent.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }

    // One step up (+1) or down (-1), as a click on that button: the event follows when the
    // position changed.
    void Step(int direction);
    // Paints both buttons into `dc`, the pressed one sunken.
    void Paint(wxDC& dc);

    // Worked with the mouse and from its buddy's arrow keys, never by the focus.
    bool AcceptsFocus() const override { return false; }

private:
    void OnLeftDown(wxMouseEvent& event);
    void StopRepeat();
    void DrawHalf(wxDC& dc, const wxRect& rect, bool up, bool pressed);

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    int m_pressed = 0; // +1 the upper button is held, -1 the lower one, 0 none
    wxTimer m_repeat;
};
