// CDataExchangeBase: what every view and page of Lumavex shares for exchanging its fields with
// the project: UpdateData stores the fields (true) or shows the project in them (false) by
// running the window's exchange routine, and a field that fails gets the focus back with its
// text selected. The parameter edit fields find their window's base through it to validate
// before a unit menu and to report a right click on their label.
#pragma once

class wxWindow;
class CLvxParamEdit;

class CDataExchangeBase {
public:
    virtual ~CDataExchangeBase() = default;

    // Stores the fields into the project (true) or shows the project in them (false); false
    // when a field failed (it then has the focus, its text selected).
    virtual bool UpdateData(bool save);

    // A parameter edit field of the window was right-clicked on its label or symbol (x and y
    // in screen coordinates, flag 1). Nothing in the base.
    virtual void OnParamEditLabelClick(int x, int y, int flag, CLvxParamEdit* edit);

    // The base of a window (a view or a page), or of its nearest parent that has one; null
    // when none has.
    static CDataExchangeBase* Of(wxWindow* window);

protected:
    // The window's exchange routine; nothing in the base.
    virtual void DoExchange(bool save, bool& ok);
};
