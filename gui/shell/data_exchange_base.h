// CDataExchangeBase: what every view and page of Lumavex shares for exchanging its fields with
// the project. UpdateData stores the fields (true) or shows the project in them (false) by
// running the window's exchange routine, DoDataExchange, on a CLvxDataExchange: the exchange of
// gui/input/data_exchange.h whose fields are the window's parameter edit fields and whose failed
// field gets the focus back with its text selected. The parameter edit fields find their
// window's base through it to validate before a unit menu and to report a right click on their
// label.
#pragma once

#include "gui/input/data_exchange.h"

class wxWindow;
class CLvxParamEdit;

// The exchange of one view or page of the program.
class CLvxDataExchange : public CDataExchange {
public:
    CLvxDataExchange(wxWindow* window, bool saveAndValidate)
        : CDataExchange(saveAndValidate), m_window(window) {}
    wxWindow* GetWindow() const { return m_window; }

protected:
    // The window's parameter edit field of that id (null: none).
    IParamEditField* FindParamEdit(int controlId) override;
    // The control of that id (the inner edit of a parameter edit field) takes the focus with
    // its whole text selected.
    void OnFail(int controlId) override;

private:
    wxWindow* m_window;
};

// The parameter edit field of a control id among the descendants of `window` (null: none).
CLvxParamEdit* FindParamEditField(wxWindow* window, int controlId);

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
    // The window's exchange routine; nothing in the base. A failing field ends it through
    // pDX->Fail().
    virtual void DoDataExchange(CDataExchange* pDX);
};
