// CLvxOwnerDrawnButton: a push button whose face its owner paints (the adjust dialog's "Set
// color" shows the colour it will apply). It takes the focus, is pressed by a click or by Space
// or Enter while it has the focus, and then sends wxEVT_BUTTON with its id, as any button does.
// Its label is not drawn; it names the button for the desktop's accessibility tools.
#pragma once

#include <wx/control.h>

#include <functional>

class wxDC;

class CLvxOwnerDrawnButton : public wxControl {
public:
    static constexpr const char* kClassName = "OwnerDrawnButton";

    // Paints the face: the DC, the client rectangle, whether the button has the focus.
    using FDrawItem = std::function<void(wxDC& dc, const wxRect& rect, bool focused)>;

    CLvxOwnerDrawnButton(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                         const wxSize& size);

    void SetDrawItem(FDrawItem draw) { m_draw = std::move(draw); }
    // Paints the face into `dc` as the screen shows it.
    void Paint(wxDC& dc);
    // Presses the button: wxEVT_BUTTON to the button and its parents.
    void Press();

    bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }

private:
    FDrawItem m_draw;
};
