// CLvxParamEdit: the field in which every numeric input parameter of Lumavex is edited: a
// caption on the left, an optional symbol (a Greek letter), the edit in a sunken frame, an
// optional spin, and on the right the unit of the value, which a right click changes through a
// menu of the units the field offers.
//
// A template's "LvxParamEdit" control is one field; its text, the creation string, describes
// the field (gui/core/param_edit_layout.h). The control is built at the template's place and
// makes its parts as siblings in the same parent: the inner edit and the spin carry the
// control's own id, so the tab order and the exchange find the edit where the template put the
// control; the control's own window shrinks to the gap between the edit and the unit caption,
// where it takes right clicks. The edit is never greyed: a disabled field is read-only, so its
// text can still be selected and copied.
//
// A unit chosen in the menu (commands 1000 + slot) shows in the caption and, for the fields of
// the input views that show a parameter of the project in its own unit (param_edit_units.h),
// becomes that parameter's display unit; the parent's fields are then shown again.
//
// A spin (two stacked arrows, CLvxUpDown) writes its raw position into the edit as it turns (a
// click on an arrow, or Up and Down in the edit) and then passes its events on to the parent:
// wxEVT_SPIN_UP or wxEVT_SPIN_DOWN (which a handler may veto) and wxEVT_SPIN with the new, signed
// position, the spin as their object and the field's id. A view whose spin stands for another value
// (an odd plane-wave count, an order) writes that value in its wxEVT_SPIN handler, after the raw
// write.
#pragma once

#include "gui/core/param_edit_layout.h"
#include "gui/input/data_exchange.h"

#include <wx/generic/stattextg.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class wxMenu;
class CLvxUpDown;
class wxTextCtrl;
class CLvxParamEdit;

// A text of a parameter edit field (label, symbol, unit caption) that hands its right-button
// releases to the field, with the point in the field's client coordinates.
class CLvxComplicatedStatic : public wxGenericStaticText {
public:
    CLvxComplicatedStatic(wxWindow* parent, const wxString& text, const wxPoint& pos,
                          const wxSize& size);
    void SetOwner(CLvxParamEdit* owner) { m_owner = owner; }
    CLvxParamEdit* GetOwner() const { return m_owner; }

private:
    void OnRightUp(wxMouseEvent& event);
    CLvxParamEdit* m_owner = nullptr;
};

class CLvxParamEdit : public wxWindow, public IParamEditField {
public:
    // The class name the templates give the control.
    static constexpr const char* kClassName = "LvxParamEdit";

    // Builds the field from `creation` at the control's place in `parent`.
    CLvxParamEdit(wxWindow* parent, int id, const std::string& creation, const wxPoint& pos,
                  const wxSize& size);
    ~CLvxParamEdit() override;

    // The edit's text.
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    // The unit caption's text as shown ("1/l" for "1/wavelength"; "" without a caption).
    std::string GetUnitText() const override;
    // Shows a unit of the field's mask (null empties the caption; another name leaves it).
    void SetUnitCaption(const char* unitName) override;
    // Sets the units offered and rebuilds the menu (a single unit is not offered).
    void SetUnitMask(uint32_t mask);
    uint32_t GetUnitMask() const { return m_unitMask; }
    // Checks the menu item of the unit shown.
    void UpdateUnitChecks() override;
    void SetSpinPos(int position) override;
    int GetSpinPos() const;
    // Read-only (false) or editable (true); the text stays selectable either way.
    void SetEditable(bool editable) override;
    void EnableLabel(bool enable);
    // The field's overall rectangle in screen coordinates (label or symbol or frame on the left,
    // unit caption or frame on the right, the frame's top and bottom).
    wxRect GetControlRect() const;
    // The same in the parent's client coordinates.
    wxRect GetControlRectInParent() const;
    // Moves every part so that the overall rectangle's top-left lands on (x, y) of the parent's
    // client area; sizes stay.
    void MoveTo(int x, int y, bool repaint);
    // Selects a range of the edit's text and scrolls it into view.
    void SetEditSelection(long from, long to);

    // Enabling makes the edit editable, disabling read-only; the other parts follow.
    bool Enable(bool enable = true) override;
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // A right-button release at a point of the field's client area: validates the parent's
    // fields, then calls the parent's label-click hook (on the label or symbol) or shows the
    // unit menu.
    void HandleRightUp(const wxPoint& clientPoint);
    // The unit command 1000 + slot (slots above 31 are ignored).
    void OnUnitCommand(int slot);

    // The parts (null when the field has none).
    wxTextCtrl* GetEdit() const { return m_edit; }
    CLvxUpDown* GetSpin() const { return m_spin; }
    CLvxComplicatedStatic* GetLabelPart() const { return m_label; }
    CLvxComplicatedStatic* GetSymbolPart() const { return m_symbol; }
    CLvxComplicatedStatic* GetUnitPart() const { return m_unit; }
    wxWindow* GetFrame() const { return m_frame; }
    wxMenu* GetUnitMenu() const { return m_menu.get(); }
    int GetParts() const { return m_parts; }
    const SParamEditFormat& GetFormat() const { return m_format; }
    // The units of the menu shown by the last right click, for tests (the menu is modal).
    static void SetMenuShownHook(std::function<void(CLvxParamEdit*)> hook);

private:
    void Build(const std::string& creation);
    // The spin turned (wxEVT_SPIN): the raw position written into the edit; the event goes
    // on to the parent.
    void OnSpin(int position);
    // An arrow key in the edit: the spin one step on, as a click on its arrow gives it.
    void TurnSpin(int step);

    SParamEditFormat m_format;
    int m_parts = 0;
    uint32_t m_unitMask = 0;
    SUnitCaption m_caption;
    wxFont m_textFont;
    wxFont m_symbolFont;
    wxTextCtrl* m_edit = nullptr;
    CLvxUpDown* m_spin = nullptr;
    CLvxComplicatedStatic* m_label = nullptr;
    CLvxComplicatedStatic* m_unit = nullptr;
    CLvxComplicatedStatic* m_symbol = nullptr;
    wxWindow* m_frame = nullptr;
    std::unique_ptr<wxMenu> m_menu;
};
