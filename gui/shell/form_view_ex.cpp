/*
 * A scrolling form built from a dialog template, with the focus, copy, help, resize and print
 * behaviour its pages share. OnInitialUpdate must run before resizing takes effect, since OnSize
 * leaves the layout alone until m_initialised is set. Deactivating the view stores the focused
 * window and its text selection, and the next activation restores them, partly through a deferred
 * step in OnChildFocus. The printer check at the end is independent of the form and goes through a
 * replaceable probe.
 */
#include "gui/shell/form_view_ex.h"

#include "common/message_reporter.h"
#include "common/ui/print_dialog.h"
#include "gui/core/view_load_countdown.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/view_help.h"

#include <wx/cmndata.h>
#include <wx/dcclient.h>
#include <wx/dcprint.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The one probe shared by CheckPrinterAvailable and SetPrinterProbe. It starts empty, which
// selects DefaultPrinterProbe.
FPrinterProbe& Probe() {
    static FPrinterProbe probe;
    return probe;
}

bool DefaultPrinterProbe() {
    wxPrintData data;
    if (!data.IsOk())
        return false;
    wxPrinterDC dc(data);
    return dc.IsOk();
}

} // namespace

CFormViewEx::CFormViewEx(wxWindow* parent, int templateId, const SDialogTemplate& form,
                         const FCustomControlFactory& factory)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL),
      m_templateId(templateId) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    BuildDialogTemplate(this, form, factory);
    // Read after the template is built: this size becomes the floor that OnSize keeps for the
    // scrolled area.
    m_formSize = GetClientSize();
    // The form scrolls when the pane is smaller than its template.
    SetVirtualSize(m_formSize);
    SetScrollRate(8, 8);
    Bind(wxEVT_SIZE, &CFormViewEx::OnSize, this);
    Bind(wxEVT_PAINT, &CFormViewEx::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &CFormViewEx::OnCharHook, this);
    Bind(wxEVT_CHILD_FOCUS, &CFormViewEx::OnChildFocus, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { OnHelp(); });
    const int copyId = WxIdOfResource(kResEditCopy);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnEditCopy(); }, copyId);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanEditCopy()); }, copyId);
}

CFormViewEx::~CFormViewEx() = default;

// The first call exchanges data twice, before and after OnInitialUpdateSafe; later calls do it
// once. m_initialised is set before the second exchange, so code run by UpdateData can tell the
// two apart.
void CFormViewEx::OnInitialUpdate() {
    BeginFormViewUpdate(m_document);
    // The first exchange binds the controls; values follow once initialised.
    UpdateData(false);
    if (!m_initialised) {
        OnInitialUpdateSafe();
        m_initialised = true;
        UpdateData(false);
    }
    EndFormViewUpdate(m_document);
}

void CFormViewEx::OnInitialUpdateSafe() {
    m_resizer.SetOwner(this);
}

void CFormViewEx::EnableControls(bool enable) {
    m_enabled = enable;
}

// Returns to the remembered window only if it is still inside this view and shown. Otherwise the
// first tab item gets the focus, or the view itself when it has none.
void CFormViewEx::ActivateFocus(CFormViewEx*, CFormViewEx*) {
    if (m_lastFocus && IsDescendant(m_lastFocus) && m_lastFocus->IsShown()) {
        m_lastFocus->SetFocus();
        return;
    }
    const std::vector<wxWindow*> items = TabItems(this);
    if (!items.empty())
        items.front()->SetFocus();
    else
        SetFocus();
}

void CFormViewEx::OnActivateView(bool activate, CFormViewEx* activated, CFormViewEx* deactivated) {
    m_busy = true;
    if (activate) {
        ActivateFocus(activated, deactivated);
        wxWindow* focus = wxWindow::FindFocus();
        if (wxTextCtrl* edit = focus && IsDescendant(focus) ? EditTextOf(focus) : nullptr) {
            ApplySavedSelection(edit);
            // The desktop places the caret of a field as the focus arrives, which may be
            // after this: the selection is given again then.
            m_selectOnFocus = edit;
        }
    } else {
        // This relies on the focus still being inside the view when deactivation is reported. If
        // it has already left, the earlier window and selection stay stored.
        wxWindow* focus = wxWindow::FindFocus();
        if (focus && IsDescendant(focus)) {
            if (wxTextCtrl* edit = EditTextOf(focus)) {
                long from = 0, to = 0;
                edit->GetSelection(&from, &to);
                // Packs both ends into 32 bits, start in the low half and end in the high half: a
                // selection from 3 to 7 is stored as 0x00070003. Positions past 65535 are clamped
                // so that they cannot spill into the other half.
                m_savedSelection = static_cast<uint32_t>(std::clamp<long>(from, 0, 0xFFFF)) |
                                   (static_cast<uint32_t>(std::clamp<long>(to, 0, 0xFFFF)) << 16);
            }
            m_lastFocus = focus;
        }
    }
    m_busy = false;
}

void CFormViewEx::ApplySavedSelection(wxTextCtrl* edit) {
    // The text may have become shorter since the selection was stored: 3 to 7 applied to a text of
    // 5 characters becomes 3 to 5.
    const long last = edit->GetLastPosition();
    const long from = std::min<long>(m_savedSelection & 0xFFFF, last);
    const long to = std::min<long>(m_savedSelection >> 16, last);
    edit->SetSelection(from, to);
    // A one-line edit scrolls to its caret, which the selection puts at its end; moving the
    // caret there again would drop the selection.
    if (edit->IsMultiLine())
        edit->ShowPosition(to);
}

void CFormViewEx::OnChildFocus(wxChildFocusEvent& event) {
    event.Skip();
    if (!m_selectOnFocus || wxWindow::FindFocus() != m_selectOnFocus.get())
        return;
    wxWeakRef<wxTextCtrl> edit(m_selectOnFocus.get());
    // Cleared before the call is queued, so the selection is given again once per activation and
    // later focus changes in the field leave the person's own selection alone.
    m_selectOnFocus = nullptr;
    CallAfter([this, edit] {
        if (edit)
            ApplySavedSelection(edit.get());
    });
}

void CFormViewEx::InitPrintPages(wxPrintDialogData& info) {
    info.SetMinPage(1);
    info.SetMaxPage(0xFFFF);
    info.SetFromPage(1);
    info.SetToPage(0xFFFF);
}

bool CFormViewEx::CanPrint() const {
    return m_templateId == kPrintingTemplate;
}

// Starts from the range InitPrintPages sets and offers it whole. On cancel `info` keeps that range
// and the result is false; on OK it is replaced by everything the dialog returned.
bool CFormViewEx::PreparePrintingWithDialog(wxPrintDialogData& info) {
    InitPrintPages(info);
    const int minPage = info.GetMinPage(), maxPage = info.GetMaxPage();
    wxPrintDialogData data(info);
    // All pages, no selection; copies and collation stay with the printer's settings.
    data.SetAllPages(true);
    data.EnableSelection(false);
    data.SetMinPage(minPage);
    data.SetMaxPage(maxPage);
    // The starting range comes from the limits, so any other from and to pages set by
    // InitPrintPages do not reach the dialog.
    data.SetFromPage(minPage);
    data.SetToPage(maxPage);
    CPrintDlgGood dialog(nullptr, data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    info = dialog.GetPrintDialogData();
    return true;
}

bool CFormViewEx::CanEditCopy() const {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && IsDescendant(focus) && EditTextOf(focus) != nullptr;
}

// Checks the focus again rather than relying on the enabled state of the command, as the focus can
// move between the two.
void CFormViewEx::OnEditCopy() {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !IsDescendant(focus))
        return;
    if (wxTextCtrl* edit = EditTextOf(focus))
        edit->Copy();
}

void CFormViewEx::OnHelp() {
    OpenHelpTopic(FormViewHelpTopic(m_templateId));
}

void CFormViewEx::OnSize(wxSizeEvent& event) {
    if (m_initialised) {
        const wxSize size = GetClientSize();
        m_resizer.Resize(size.x, size.y, true);
        // The form scrolls over its grown size, never less than its template.
        wxSize virt = m_formSize;
        // With a reference window the area grows with the pane on each axis: a 400 x 300 template
        // in a 600 x 200 pane gives 600 x 300, so only the height scrolls. Without one it stays at
        // the template's size.
        wxRect reference;
        if (m_resizer.GetReferenceRect(reference)) {
            virt.x = std::max(virt.x, size.x);
            virt.y = std::max(virt.y, size.y);
        }
        SetVirtualSize(virt);
    }
    event.Skip();
}

void CFormViewEx::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // The button face everywhere but the reference window, which (a picture, usually) paints
    // itself and must not be painted over.
    wxRegion outside(GetClientRect());
    wxRect reference;
    if (m_resizer.GetReferenceRect(reference))
        outside.Subtract(reference);
    // The region is in client pixels, so it is set in device coordinates; Clear then fills only
    // what lies inside it.
    dc.SetDeviceClippingRegion(outside);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
}

void CFormViewEx::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1) {
        OnHelp();
        return;
    }
    // Keys not consumed must be skipped, or they would never reach the focused control as ordinary
    // key events.
    if (!HandleEditFieldKey(this, event))
        event.Skip();
}

bool CheckPrinterAvailable() {
    const bool available = Probe() ? Probe()() : DefaultPrinterProbe();
    if (!available)
        ReportMessage("Can't find printer. Please set up printer first", "Lumavex",
                      EMessageIcon::Warning);
    return available;
}

// Hands back the previous probe so that a caller can put it back later; passing an empty one
// restores the default check.
FPrinterProbe SetPrinterProbe(FPrinterProbe probe) {
    FPrinterProbe old = std::move(Probe());
    Probe() = std::move(probe);
    return old;
}
