// CLvxPropertyPage: the base of every page shown in an embedded property sheet (the mounting
// pages of the light view, the profile pages of the border views). A panel laid out from its
// template that validates on leaving the page and, while the program's kill-focus switch is on,
// on leaving a field; it has a help topic by template and the hooks the parameter edit fields
// and the views use.
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_controls.h"

#include <wx/panel.h>

class CLvxPropertyPage : public wxPanel, public CDataExchangeBase {
public:
    // The template of a page made without one.
    static constexpr int kDefaultTemplate = 100;

    // The page laid out from its template; `factory` makes the template's Custom controls (the
    // shell's by default; a page with spins or pictures passes a chain, as the views do).
    CLvxPropertyPage(wxWindow* sheet, int templateId, const SDialogTemplate& page,
                     const FCustomControlFactory& factory = LvxControlFactory());
    explicit CLvxPropertyPage(wxWindow* sheet);

    int GetTemplateId() const { return m_templateId; }

    // The page is being left: stores and validates its fields, shows the stored values again,
    // and when the validation failed selects the text of the focused field. False keeps the
    // page; so does a field whose check on leaving has just refused its text, in the same
    // turn of the loop (the click on a tab that took the focus from it).
    virtual bool OnKillActive();
    // For the pages' own handlers of a field losing the focus: with the kill-focus switch on
    // (KillFocusCheckEnabled), stores and shows the fields again; a failure selects the text of
    // the field that has the focus now. Nothing while the switch is off.
    void OnEditKillFocus();
    // The base stores the flag; pages enable or disable their controls and call the base.
    virtual void EnableControls(bool enable);
    bool AreControlsEnabled() const { return m_enabled; }
    void OnHelp();

private:
    int m_templateId;
    bool m_enabled = true;
    // A field's check on leaving refused its text in this turn of the loop.
    bool m_fieldRefused = false;
};
