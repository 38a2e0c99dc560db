// IOrderPrompts: what the order strips and the order dialogs ask a person outside their own
// windows: the strip's menu and the desktop's colour dialog. The program uses the desktop's
// (the default); tests put in their own answers.
//
// The colour dialog always offers the same 16 custom colours, shared by every order strip and
// the adjust dialog and kept for the program run (all black at start): a colour a person keeps
// there while colouring one line is at hand for the next.
//
//   ColorRef color = line.GetColor(order);
//   if (ChooseOrderColor(this, color))             // the custom colours come along
//       line.SetColor(order, color);
#pragma once

#include "gui/input/order_selection_line.h"

#include <array>

class wxMenu;
class wxPoint;
class wxWindow;

using OrderCustomColors = std::array<ColorRef, 16>;

class IOrderPrompts {
public:
    virtual ~IOrderPrompts() = default;
    // Shows `menu` at a point of the owner's client area and returns the id of the item
    // chosen, wxID_NONE when the menu was dismissed.
    virtual int TrackPopupMenu(wxWindow* owner, wxMenu& menu, const wxPoint& point) = 0;
    // The colour dialog with `color` preselected and the custom colours offered; on OK true,
    // the colour chosen in `color` and the custom colours as the person left them. On cancel
    // false, both unchanged.
    virtual bool ChooseColor(wxWindow* parent, ColorRef& color, OrderCustomColors& custom) = 0;
};

// The prompts in use: the desktop's unless replaced.
IOrderPrompts& GetOrderPrompts();
// Replaces them (null: the desktop's again) and returns the previous replacement (null when
// the desktop's were in use).
IOrderPrompts* SetOrderPrompts(IOrderPrompts* prompts);

// The program's custom colours.
OrderCustomColors& GetOrderCustomColors();

// The colour dialog over the program's custom colours.
bool ChooseOrderColor(wxWindow* parent, ColorRef& color);

// Puts prompts in for a scope and the previous ones back.
class CScopedOrderPrompts {
public:
    explicit CScopedOrderPrompts(IOrderPrompts* prompts) : m_previous(SetOrderPrompts(prompts)) {}
    ~CScopedOrderPrompts() { SetOrderPrompts(m_previous); }
    CScopedOrderPrompts(const CScopedOrderPrompts&) = delete;
    CScopedOrderPrompts& operator=(const CScopedOrderPrompts&) = delete;

private:
    IOrderPrompts* m_previous;
};
