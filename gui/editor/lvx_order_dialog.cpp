/*
 * Lets the user pick and edit diffraction orders in two strips and writes every change straight
 * into the order selection it was given. The constructor builds the controls and binds them by id,
 * and OnInitDialog then connects strips, selection and resizer. A click or menu command in a strip
 * arrives as a queued command event. The handler adjusts the mode and the highlights, marks the
 * selections modified, tells the result callback and ends in RefreshOwner. The mode in the
 * selection decides which strip may highlight, so the handlers keep the two in step.
 */
#include "gui/editor/lvx_order_dialog.h"

#include "common/ui/dialog_template.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/input/order_selection.h"
#include "gui/shell/lvx_command_ids.h"

#include <wx/app.h>
#include <wx/scrolbar.h>
#include <wx/tglbtn.h>

namespace {

// Template 119, a child dialog, in dialog units.
SDialogTemplate OrderTemplate() {
    using D = CLvxOrderDialog;
    SDialogTemplate t;
    t.width = 175;
    t.height = 72;
    // The "Incident radiation" group has the id -1 because no handler, lookup or resizer rule
    // refers to it.
    t.controls = {
        At(DlgGroup("Reflected orders", D::kReflectedGroup, {}), 2, 1, 171, 33),
        DlgOrderSelector(D::kReflectedStrip, 6, 11, 128, 12),
        DlgScrollBar(D::kReflectedScroll, 6, 24, 128, 8),
        At(DlgButton(D::kReflectedAdjust, "Adjust..."), 137, 12, 33, 18),
        At(DlgGroup("Incident radiation", -1, {}), 2, 38, 75, 33),
        DlgPushLikeCheck(D::kSelect, "Select", 8, 49, 61, 18),
        At(DlgGroup("Transmitted orders", D::kTransmittedGroup, {}), 82, 38, 91, 33),
        DlgOrderSelector(D::kTransmittedStrip, 86, 48, 48, 12),
        DlgScrollBar(D::kTransmittedScroll, 85, 60, 49, 8),
        At(DlgButton(D::kTransmittedAdjust, "Adjust..."), 137, 49, 33, 18),
    };
    return t;
}

} // namespace

// The controls must exist before FindWindow and Attach can find them, and OnInitDialog comes last
// because it uses the strips and the form size collected here.
CLvxOrderDialog::CLvxOrderDialog(wxWindow* parent, CLvxOrderSelection* selection)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_selection(selection) {
    BuildDialogTemplate(this, OrderTemplate(), EditorControlFactory());
    // Taken straight after the template is built, before the owner sizes the panel, so it is the
    // template's own size; OnInitDialog hands it to the resizer as the minimum.
    m_formSize = GetClientSize();
    // Index 0 is the reflected strip and index 1 the transmitted one in all arrays of this class.
    // Both strips have to come out of the template, since later code uses them without a null
    // test.
    m_strips[0] = dynamic_cast<CLvxOrderSelector*>(FindWindow(kReflectedStrip));
    m_strips[1] = dynamic_cast<CLvxOrderSelector*>(FindWindow(kTransmittedStrip));
    m_scrolls[0].Attach(m_strips[0], dynamic_cast<wxScrollBar*>(FindWindow(kReflectedScroll)));
    m_scrolls[1].Attach(m_strips[1], dynamic_cast<wxScrollBar*>(FindWindow(kTransmittedScroll)));
    m_select = dynamic_cast<wxToggleButton*>(FindWindow(kSelect));

    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnSelect(); }, kSelect);
    // A strip sends its own control id as its click command, so the id alone tells which line was
    // clicked.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnStripClicked(false); }, kReflectedStrip);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnStripClicked(true); }, kTransmittedStrip);
    // Both strips send the same change command, so the handler cannot tell which line changed and
    // goes by the selection's mode instead.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnStripChanged(); }, kStripChanged);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdjust(false); }, kReflectedAdjust);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdjust(true); }, kTransmittedAdjust);
    Bind(wxEVT_CHAR_HOOK, &CLvxOrderDialog::OnCharHook, this);
    // Sizes that arrive before the resizer has its controls are passed on without a layout.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        if (m_initialised) {
            const wxSize size = GetClientSize();
            m_resizer.Resize(size.x, size.y, true);
        }
        e.Skip();
    });
    OnInitDialog();
}

CLvxOrderDialog::~CLvxOrderDialog() {
    // The scroll bars' handlers are members of this dialog: the bars go first.
    DestroyChildren();
}

void CLvxOrderDialog::OnInitDialog() {
    // A second call would register the controls with the resizer again.
    if (m_initialised)
        return;
    if (m_select)
        m_select->SetValue(true);
    if (m_selection) {
        m_strips[0]->SetLine(&m_selection->reflected);
        m_strips[1]->SetLine(&m_selection->transmitted);
    }
    // The first id reports a left click, the second an edit through the strip's menu; they must
    // match the ids bound in the constructor.
    m_strips[0]->SetCommandIds(kReflectedStrip, kStripChanged);
    m_strips[1]->SetCommandIds(kTransmittedStrip, kStripChanged);
    m_initialised = true;
    m_resizer.SetOwner(this);
    m_resizer.AddControl(kReflectedGroup, kAnchorReference);
    for (int id : {kTransmittedGroup, kReflectedStrip, kTransmittedStrip, kReflectedScroll,
                   kTransmittedScroll})
        m_resizer.AddControl(id, kAnchorStretchRight);
    m_resizer.AddControl(kReflectedAdjust, kAnchorMoveRight);
    m_resizer.AddControl(kTransmittedAdjust, kAnchorMoveRight);
    m_resizer.EnsureMinSize(m_formSize);
}

void CLvxOrderDialog::SyncScrollBars() {
    for (COrderStripScroll& scroll : m_scrolls)
        scroll.Sync();
}

bool CLvxOrderDialog::UpdateData(bool save) {
    if (save || !m_initialised || !m_selection)
        return true;
    // SetValue on a toggle button sends no event, so a refresh does not run OnSelect again.
    if (m_select)
        m_select->SetValue(m_selection->mode == ORDER_MODE_INCIDENT);
    const CLvxOrderSelectionLine* lines[2] = {&m_selection->reflected, &m_selection->transmitted};
    const int adjust[2] = {kReflectedAdjust, kTransmittedAdjust};
    for (int k = 0; k < 2; ++k) {
        const bool hasOrders = !lines[k]->IsEmpty();
        // An empty line has no range to show, so its scroll bar keeps the old one and is merely
        // disabled below.
        if (hasOrders) {
            m_scrolls[k].SetRange(lines[k]->minOrder, lines[k]->maxOrder);
            m_scrolls[k].SetPosition(m_strips[k]->GetScrollPosition());
        }
        m_strips[k]->Enable(hasOrders);
        if (wxScrollBar* bar = m_scrolls[k].GetBar())
            bar->Enable(hasOrders);
        if (wxWindow* button = FindWindow(adjust[k]))
            button->Enable(hasOrders);
        m_strips[k]->Refresh();
    }
    Refresh();
    return true;
}

// Redraw 1 repaints the strip at once, without waiting for the owner's refresh.
void CLvxOrderDialog::HighlightOff(bool reflected, bool transmitted) {
    if (reflected)
        m_strips[0]->SetHighlight(0, 1);
    if (transmitted)
        m_strips[1]->SetHighlight(0, 1);
}

void CLvxOrderDialog::OnSelect() {
    // The button shows the mode; a click never releases it.
    if (m_select)
        m_select->SetValue(true);
    // The mode is set before the refresh, because UpdateData derives the button's state from it.
    if (m_selection)
        m_selection->mode = ORDER_MODE_INCIDENT;
    HighlightOff(true, true);
    // What the pictures highlight is part of the selection they rebuild from, and of the
    // settings a result keeps in its orders file.
    MarkAllOrderSelectionsModified();
    if (m_onResultOrdersChanged)
        m_onResultOrdersChanged();
    RefreshOwner();
}

// The clicked strip has already made the order current and highlighted itself, so only the mode
// and the other strip are left to do. A click in the transmitted strip sets ORDER_MODE_TRANSMITTED
// and takes the highlight off strip 0.
void CLvxOrderDialog::OnStripClicked(bool transmitted) {
    if (m_selection)
        m_selection->mode = transmitted ? ORDER_MODE_TRANSMITTED : ORDER_MODE_REFLECTED;
    m_strips[transmitted ? 0 : 1]->SetHighlight(0, 0);
    MarkAllOrderSelectionsModified();
    if (m_onResultOrdersChanged)
        m_onResultOrdersChanged();
    RefreshOwner();
}

void CLvxOrderDialog::OnStripChanged() {
    MarkAllOrderSelectionsModified();
    if (m_onResultOrdersChanged)
        m_onResultOrdersChanged();
    if (m_selection && m_selection->mode != ORDER_MODE_INCIDENT) {
        const bool transmitted = m_selection->mode == ORDER_MODE_TRANSMITTED;
        const CLvxOrderSelectionLine& line =
            transmitted ? m_selection->transmitted : m_selection->reflected;
        // When the menu hides the current order, the strip passes it to SetCurrentOrder before
        // queuing this command, so the test sees the current order as it stands after that.
        if (line.IsOrderHidden(line.GetCurrentOrder())) {
            // The highlighted order is gone from the pictures: they show the incident
            // radiation instead.
            m_selection->mode = ORDER_MODE_INCIDENT;
            HighlightOff(true, true);
        } else {
            // Only the strip named by the mode may highlight; with ORDER_MODE_REFLECTED that
            // clears strip 1.
            m_strips[transmitted ? 0 : 1]->SetHighlight(0, 0);
        }
    }
    RefreshOwner();
}

void CLvxOrderDialog::OnAdjust(bool transmitted) {
    if (!m_selection)
        return;
    RunOrderAdjustDialog(this, transmitted ? m_selection->transmitted : m_selection->reflected,
                         transmitted, m_onResultOrdersChanged);
    // Runs whether or not the line changed, as the return value of the adjust dialog is not used.
    RefreshOwner();
}

void CLvxOrderDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        return; // a child dialog has no default button to press
    // Returning without Skip consumes the key, even when there is no main window to send the
    // command to.
    if (key == WXK_ESCAPE) {
        if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) {
            wxCommandEvent command(wxEVT_MENU, WxIdOfResource(kResPreviousPane));
            command.SetEventObject(this);
            main->ProcessWindowEvent(command);
        }
        return;
    }
    event.Skip();
}

void CLvxOrderDialog::RefreshOwner() {
    // The search starts at the parent because this panel is a CDataExchangeBase itself. An owner
    // found there calls back into this dialog, hence the early return.
    if (CDataExchangeBase* owner = GetParent() ? CDataExchangeBase::Of(GetParent()) : nullptr) {
        owner->UpdateData(false);
        return;
    }
    // Syncing may move a strip to its current order, and UpdateData then copies the strip's
    // position to the scroll bar, so this order matters.
    SyncScrollBars();
    UpdateData(false);
}
