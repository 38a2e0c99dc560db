#include "gui/shell/lvx_param_edit.h"

#include "common/ui/fonts.h"
#include "common/ui/wx_text.h"
#include "gui/core/project_doc.h"
#include "gui/input/input_edit.h"
#include "gui/input/report_exception.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/lvx_up_down.h"
#include "gui/shell/param_edit_units.h"

#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

std::function<void(CLvxParamEdit*)>& MenuShownHook() {
    static std::function<void(CLvxParamEdit*)> hook;
    return hook;
}

wxRect ToWxRect(const SLvxRect& r, const wxPoint& origin) {
    return wxRect(origin.x + r.left, origin.y + r.top, std::max(r.Width(), 0),
                  std::max(r.Height(), 0));
}

// The width of the frame's sunken edge: the edit sits inside it.
constexpr int kFrameInset = 1;

} // namespace

// ---- CLvxComplicatedStatic

CLvxComplicatedStatic::CLvxComplicatedStatic(wxWindow* parent, const wxString& text,
                                             const wxPoint& pos, const wxSize& size)
    : wxGenericStaticText(parent, wxID_ANY, text, pos, size, wxALIGN_LEFT | wxST_NO_AUTORESIZE) {
    Bind(wxEVT_RIGHT_UP, &CLvxComplicatedStatic::OnRightUp, this);
}

void CLvxComplicatedStatic::OnRightUp(wxMouseEvent& event) {
    if (m_owner) {
        // Posted as the owner's own release, at the same place of the screen.
        const wxPoint screen = ClientToScreen(event.GetPosition());
        const wxPoint at = m_owner->ScreenToClient(screen);
        wxWeakRef<CLvxParamEdit> owner(m_owner);
        m_owner->CallAfter([owner, at] {
            if (owner)
                owner->HandleRightUp(at);
        });
    }
    event.Skip();
}

// ---- CLvxParamEdit

CLvxParamEdit::CLvxParamEdit(wxWindow* parent, int id, const std::string& creation,
                             const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    Build(creation);
}

CLvxParamEdit::~CLvxParamEdit() {
    // The parts are the parent's children and outlive the field while the parent goes.
    for (CLvxComplicatedStatic* s : {m_label, m_unit, m_symbol})
        if (s)
            s->SetOwner(nullptr);
}

void CLvxParamEdit::Build(const std::string& creation) {
    m_textFont = MakeFont("Microsoft Sans Serif", 8);
    m_symbolFont = MakeFont("Symbol", 10);
    wxWindow* parent = GetParent();
    m_format = ParseParamEditString(creation);
    m_parts = ParamEditParts(m_format);

    // The spin is a pair of stacked arrows (the desktop's own spin button, an entry with two
    // wide buttons side by side, would leave a narrow field no room for its edit); it is made
    // after the frame, so that it lies on top of it.
    const wxSize client = GetClientSize();
    const SParamEditGeometry g =
        ParamEditGeometry(m_format, client.x, client.y, kFrameInset, kParamEditSpinWidth);
    const wxPoint origin = GetPosition(); // the control's place in the parent's client area

    m_frame = new wxWindow(parent, wxID_ANY, ToWxRect(g.frame, origin).GetPosition(),
                           ToWxRect(g.frame, origin).GetSize(), wxBORDER_SUNKEN);
    m_frame->SetFont(m_textFont);
    m_frame->Enable(false);

    if (m_parts & kParamEditLabel) {
        const wxRect r = ToWxRect(g.label, origin);
        m_label =
            new CLvxComplicatedStatic(parent, ToWx(m_format.label), r.GetPosition(), r.GetSize());
        m_label->SetFont(m_textFont);
        m_label->SetOwner(this);
    }
    if (m_parts & kParamEditSymbol) {
        const wxRect r = ToWxRect(g.symbol, origin);
        m_symbol = new CLvxComplicatedStatic(parent, FaceText("Symbol", m_format.symbol),
                                             r.GetPosition(), r.GetSize());
        m_symbol->SetFont(m_symbolFont);
        m_symbol->SetOwner(this);
    }
    m_menu = std::make_unique<wxMenu>();
    if (m_parts & kParamEditUnit) {
        const wxRect r = ToWxRect(g.unit, origin);
        m_unit = new CLvxComplicatedStatic(parent, "", r.GetPosition(), r.GetSize());
        m_unit->SetFont(m_textFont);
        m_unit->SetOwner(this);
        const uint32_t mask = ParamEditGroupMask(m_format.unitGroup);
        if (mask != 0)
            SetUnitMask(mask);
        SetUnitCaption(m_format.defaultUnit.c_str());
        UpdateUnitChecks();
    }

    // The inner edit takes the control's id and its place in the tab order.
    const wxRect er = ToWxRect(g.edit, origin);
    const long style = wxBORDER_NONE;
    m_edit = new wxTextCtrl(parent, GetId(), "", er.GetPosition(), er.GetSize(), style);
    m_edit->SetFont(m_textFont);
    m_edit->MoveAfterInTabOrder(this);

    if (m_parts & kParamEditSpin) {
        const wxRect sr = ToWxRect(g.spin, origin);
        // Worked with the mouse and from the edit's arrow keys; Tab passes it by.
        m_spin = new CLvxUpDown(parent, GetId(), sr.GetPosition(), sr.GetSize());
        m_spin->SetRange(m_format.spinMin, m_format.spinMax);
        m_spin->SetValue(ParamEditSpinStart(m_format.spinMin, m_format.spinMax));
        m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            OnSpin(e.GetPosition());
            // The parent sees the turn after the raw write: a view whose spin stands for
            // another value (an odd count, an order) writes that value over it.
            e.Skip();
        });
        // The arrow keys in the edit turn the spin, as its buddy.
        m_edit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            const int key = e.GetKeyCode();
            if ((key == WXK_UP || key == WXK_DOWN) && m_spin) {
                TurnSpin(key == WXK_UP ? 1 : -1);
                return;
            }
            e.Skip();
        });
    }

    // The control itself keeps only the gap between edit and unit caption, for right clicks.
    SetSize(ToWxRect(g.gap, origin));
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
        HandleRightUp(e.GetPosition());
        e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
        if (m_edit)
            m_edit->SetFocus();
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& e) { OnUnitCommand(e.GetId() - kParamEditUnitCommand); },
        kParamEditUnitCommand, kParamEditUnitCommand + kParamEditUnitSlots - 1);
    Refresh();
}

void CLvxParamEdit::OnSpin(int position) {
    // A buddy without thousands separators.
    m_edit->ChangeValue(wxString::Format("%d", position));
}

void CLvxParamEdit::TurnSpin(int step) {
    // A disabled field is read-only: its spin does not turn either. Otherwise the step is a
    // click on the arrow, with its events.
    if (m_spin->IsEnabled())
        m_spin->Step(step);
}

std::string CLvxParamEdit::GetText() const {
    return FromWx(m_edit->GetValue());
}

void CLvxParamEdit::SetText(const std::string& text) {
    m_edit->ChangeValue(ToWx(text));
}

std::string CLvxParamEdit::GetUnitText() const {
    return m_unit ? m_caption.text : std::string();
}

void CLvxParamEdit::SetUnitCaption(const char* unitName) {
    if (!m_unit)
        return;
    if (!unitName) {
        m_caption = {};
        m_unit->SetLabel("");
        return;
    }
    SUnitCaption caption;
    if (!ParamEditUnitCaption(m_unitMask, unitName, caption))
        return;
    m_caption = caption;
    if (caption.symbolFont) {
        m_unit->SetFont(m_symbolFont);
        m_unit->SetLabel(FaceText("Symbol", caption.text));
    } else {
        m_unit->SetFont(m_textFont);
        m_unit->SetLabel(ToWx(caption.text));
    }
    m_unit->Refresh();
}

void CLvxParamEdit::SetUnitMask(uint32_t mask) {
    m_unitMask = mask;
    while (m_menu->GetMenuItemCount() > 0)
        m_menu->Destroy(m_menu->FindItemByPosition(0));
    for (int slot : ParamEditMenuSlots(mask))
        m_menu->AppendCheckItem(kParamEditUnitCommand + slot, ParamEditUnitName(slot));
    if (m_menu->GetMenuItemCount() > 0)
        UpdateUnitChecks();
}

void CLvxParamEdit::UpdateUnitChecks() {
    const std::string shown = ParamEditCaptionUnit(m_caption);
    for (wxMenuItem* item : m_menu->GetMenuItems()) {
        const int slot = item->GetId() - kParamEditUnitCommand;
        item->Check(!m_caption.text.empty() && shown == ParamEditUnitName(slot));
    }
}

void CLvxParamEdit::SetSpinPos(int position) {
    if (m_spin)
        m_spin->SetValue(position);
}

int CLvxParamEdit::GetSpinPos() const {
    return m_spin ? m_spin->GetValue() : 0;
}

void CLvxParamEdit::SetEditable(bool editable) {
    m_edit->SetEditable(editable);
}

void CLvxParamEdit::EnableLabel(bool enable) {
    if (m_label)
        m_label->Enable(enable);
}

wxRect CLvxParamEdit::GetControlRectInParent() const {
    const wxRect frame = m_frame->GetRect();
    int left = frame.GetLeft();
    if (m_label)
        left = m_label->GetRect().GetLeft();
    else if (m_symbol)
        left = m_symbol->GetRect().GetLeft();
    const int right = m_unit ? m_unit->GetRect().GetRight() : frame.GetRight();
    return wxRect(wxPoint(left, frame.GetTop()), wxPoint(right, frame.GetBottom()));
}

wxRect CLvxParamEdit::GetControlRect() const {
    wxRect r = GetControlRectInParent();
    r.SetPosition(GetParent()->ClientToScreen(r.GetPosition()));
    return r;
}

void CLvxParamEdit::MoveTo(int x, int y, bool repaint) {
    const wxPoint topLeft = GetControlRectInParent().GetTopLeft();
    const wxPoint by(x - topLeft.x, y - topLeft.y);
    if (by == wxPoint(0, 0))
        return;
    for (wxWindow* part : std::initializer_list<wxWindow*>{this, m_frame, m_edit, m_spin, m_label,
                                                           m_unit, m_symbol}) {
        if (!part)
            continue;
        part->Move(part->GetPosition() + by);
        if (repaint)
            part->Refresh();
    }
}

void CLvxParamEdit::SetEditSelection(long from, long to) {
    const long last = m_edit->GetLastPosition();
    // The selection leaves the caret at its end, in view.
    m_edit->SetSelection(std::min(from, last), std::min(to, last));
}

bool CLvxParamEdit::Enable(bool enable) {
    const bool changed = wxWindow::Enable(enable);
    // Never greyed: a disabled field is read-only, its text still selectable and copyable.
    m_edit->SetEditable(enable);
    for (wxWindow* part : std::initializer_list<wxWindow*>{m_spin, m_label, m_symbol, m_unit})
        if (part)
            part->Enable(enable);
    return changed;
}

void CLvxParamEdit::HandleRightUp(const wxPoint& clientPoint) {
    CDataExchangeBase* host = CDataExchangeBase::Of(GetParent());
    if (host && !host->UpdateData(true))
        return;
    const wxPoint screen = ClientToScreen(clientPoint);
    for (CLvxComplicatedStatic* hot : {m_label, m_symbol}) {
        if (hot && hot->GetScreenRect().Contains(screen)) {
            if (host)
                host->OnParamEditLabelClick(screen.x, screen.y, 1, this);
            return;
        }
    }
    if (m_menu->GetMenuItemCount() == 0)
        return;
    if (MenuShownHook()) {
        MenuShownHook()(this);
        return;
    }
    PopupMenu(m_menu.get(), clientPoint);
}

void CLvxParamEdit::OnUnitCommand(int slot) {
    if (slot < 0 || slot >= kParamEditUnitSlots)
        return;
    const char* name = ParamEditUnitName(slot);
    SetUnitCaption(name);
    UpdateUnitChecks();
    const int unitId = UnitIdFromName(name);
    // The unit is the project's (none without a document, when only the caption changes); an
    // error of the parameter model is shown and changes nothing.
    RunReported([&] { ApplyParamEditUnit(GetActiveProjectDoc(), GetId(), unitId); });
    if (CDataExchangeBase* host = CDataExchangeBase::Of(GetParent()))
        host->UpdateData(false);
}

void CLvxParamEdit::SetMenuShownHook(std::function<void(CLvxParamEdit*)> hook) {
    MenuShownHook() = std::move(hook);
}
