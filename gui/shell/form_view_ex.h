// CFormViewEx: the base of every input and result view that the main frame shows in its right
// pane. A scrolled panel laid out from its dialog template, adding what all those views share:
// a one-time initialisation once the controls exist, a resizer that keeps chosen controls at
// the right and bottom edges when the pane grows, a help topic per template, print preparation
// with the program's own print dialog, Copy on the focused edit field, and Enter moving from one
// edit field to the next.
//
// A derived view overrides OnInitialUpdateSafe: it calls the base first, then builds its
// pictures and sheets, registers its reference window (flag 1) and anchored controls with the
// resizer and gives it the form's size (EnsureMinSize). Its exchange routine exchanges values
// only once IsInitialised() holds.
#pragma once

#include "common/ui/dialog_template.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_resizer.h"

#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>

class IFormViewDocument;
class wxPrintDialogData;
class wxTextCtrl;
class wxChildFocusEvent;

class CFormViewEx : public wxScrolledWindow, public CDataExchangeBase {
public:
    // The template that prints by the base (the 2D-scanning graph view).
    static constexpr int kPrintingTemplate = 1541;

    // The form laid out from its template; `factory` makes the template's Custom controls (the
    // shell's parameter edit fields and lights by default; a view that places pictures, spins
    // or push-like buttons passes a chain of factories, ChainControlFactories).
    CFormViewEx(wxWindow* parent, int templateId, const SDialogTemplate& form,
                const FCustomControlFactory& factory = LvxControlFactory());
    ~CFormViewEx() override;

    int GetTemplateId() const { return m_templateId; }
    // The view's document (null: none yet); not owned.
    IFormViewDocument* GetDocument() const { return m_document; }
    void SetDocument(IFormViewDocument* document) { m_document = document; }

    // The frame calls it after a project was made new or opened: the document's loading
    // countdown, and the first time the one-time initialisation, then the fields shown. A view
    // that overrides it (to rebuild what a new or opened project replaced) calls the base.
    virtual void OnInitialUpdate();
    // The frame calls it when the view becomes the pane's view (activate) or stops being it.
    void OnActivateView(bool activate, CFormViewEx* activated, CFormViewEx* deactivated);

    // The one-time initialisation; the base binds the resizer to the view.
    virtual void OnInitialUpdateSafe();
    // The base stores the flag; views enable or disable their controls and call the base.
    virtual void EnableControls(bool enable);
    // Focus on activation: the base restores the control that had it, else the first one.
    virtual void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated);
    // The page range the print dialog offers: 1 to 65535 in the base.
    virtual void InitPrintPages(wxPrintDialogData& info);
    // Only template 1541 prints by the base; printing views override it.
    virtual bool CanPrint() const;

    // The print dialog CPrintDlgGood over InitPrintPages's range; false when cancelled.
    bool PreparePrintingWithDialog(wxPrintDialogData& info);

    // Copy (57634) on the focused edit, rich edit or parameter edit field; enabled only there.
    // A view with something else to copy (a table, a picture) overrides both; the frame's
    // Copy command and the view's own reach the overrides.
    virtual bool CanEditCopy() const;
    virtual void OnEditCopy();
    // Help (F1): the template's topic.
    void OnHelp();

    bool IsBusy() const { return m_busy; }
    bool IsInitialised() const { return m_initialised; }
    bool AreControlsEnabled() const { return m_enabled; }
    CLvxResizer& GetResizer() { return m_resizer; }
    // The form's size in pixels, from its template.
    wxSize GetFormSize() const { return m_formSize; }
    // The selection saved on deactivation: start in the low 16 bits, end in the high 16 bits.
    uint32_t GetSavedSelection() const { return m_savedSelection; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void ApplySavedSelection(wxTextCtrl* edit);

    int m_templateId;
    bool m_busy = false;
    bool m_enabled = true;
    bool m_initialised = false;
    CLvxResizer m_resizer;
    // Start 0, end 65535: the first activation selects the whole text.
    uint32_t m_savedSelection = 0xFFFF0000u;
    IFormViewDocument* m_document = nullptr;
    wxWeakRef<wxWindow> m_lastFocus;
    wxWeakRef<wxTextCtrl> m_selectOnFocus;
    wxSize m_formSize;
};

// Whether the program can print: a device for its printer can be made. Otherwise shows "Can't
// find printer. Please set up printer first" through the message reporter and returns false.
bool CheckPrinterAvailable();
// The probe CheckPrinterAvailable asks (tests replace it); returns what it replaced.
using FPrinterProbe = std::function<bool()>;
FPrinterProbe SetPrinterProbe(FPrinterProbe probe);
