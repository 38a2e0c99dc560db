#include "gui/shell/lvx_property_sheet.h"

#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_property_page.h"
#include "gui/shell/view_help.h"

#include <wx/weakref.h>

#include <algorithm>

CPropertySheetGood::CPropertySheetGood(wxWindow* parent, int id)
    : wxNotebook(parent, id, wxDefaultPosition, wxDefaultSize) {
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CPropertySheetGood::OnPageChanging, this);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CPropertySheetGood::OnPageChanged, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
        // A page's own help comes first (its handler does not skip).
        if (e.GetEventObject() == this)
            OnHelp();
        else
            e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (!HandleKey(e))
            e.Skip();
    });
}

void CPropertySheetGood::EnablePage(int page, bool enable) {
    if (enable)
        m_locked.erase(page);
    else
        m_locked.insert(page);
}

void CPropertySheetGood::EmbedInParent(bool tabOut, bool secondFlag, wxWindow* after) {
    m_tabOut = tabOut;
    m_secondFlag = secondFlag;
    if (tabOut && after && after->GetParent() == GetParent())
        MoveAfterInTabOrder(after);
    // The direction of the parent's keyboard moves, for the arrivals at the sheet.
    if (wxWindow* parent = GetParent(); parent && !m_watchingParent) {
        m_watchingParent = true;
        parent->Bind(wxEVT_NAVIGATION_KEY, [this](wxNavigationKeyEvent& e) {
            m_lastNavigationBackward = !e.GetDirection();
            e.Skip();
        });
    }
}

void CPropertySheetGood::SetTabLook(bool buttons, bool fixedWidth, const wxSize& itemSize) {
    m_buttons = buttons;
    m_fixedWidth = fixedWidth;
    if (itemSize.x > 0 || itemSize.y > 0)
        SetPadding(wxSize(std::max(itemSize.x / 8, 0), std::max(itemSize.y / 8, 0)));
#ifdef __WXGTK3__
    // Button-like tabs sit close together, as a row of buttons does: the desktop's tabs pad
    // each label by some 15 pixels a side, so that the one row a sheet in a view's column has
    // room for would show only part of its tabs behind scroll arrows.
    if (buttons)
        GTKApplyCssStyle("tab { padding: 2px 4px; margin: 0; min-width: 0; min-height: 0; }");
#endif
}

void CPropertySheetGood::OnHelp() {
    OpenHelpTopic(m_helpTopic);
}

void CPropertySheetGood::OnPageChanging(wxBookCtrlEvent& event) {
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    m_previous = event.GetOldSelection();
    m_refused = -1;
    // A locked page is refused: the page shown stays.
    if (IsPageLocked(event.GetSelection())) {
        Refuse(event);
        return;
    }
    // The page being left validates first (its fields go through their leave-field handling);
    // a failure keeps it.
    if (m_previous >= 0) {
        if (auto* page = dynamic_cast<CLvxPropertyPage*>(GetPage(m_previous))) {
            wxWindow* focus = wxWindow::FindFocus();
            if (focus && page->IsDescendant(focus))
                SetFocus();
            if (!page->OnKillActive()) {
                Refuse(event);
                return;
            }
        }
    }
    event.Skip();
}

void CPropertySheetGood::Refuse(wxBookCtrlEvent& event) {
    event.Veto();
    // The desktop's tabs may switch on a programmatic change all the same: the switch is then
    // undone as soon as it is reported, so the page shown stays.
    m_refused = event.GetSelection();
    m_stay = event.GetOldSelection();
    wxWeakRef<CPropertySheetGood> self(this);
    const int refused = m_refused, stay = m_stay;
    CallAfter([self, refused, stay] {
        if (self && stay >= 0 && self->GetSelection() == refused)
            self->ChangeSelection(static_cast<size_t>(stay));
    });
}

void CPropertySheetGood::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    if (event.GetEventObject() != this)
        return;
    const int refused = m_refused;
    m_refused = -1;
    if (refused >= 0 && GetSelection() == refused && m_stay >= 0)
        ChangeSelection(static_cast<size_t>(m_stay));
}

wxWindow* CPropertySheetGood::ParentItemBeside(bool forward) const {
    wxWindow* owner = GetParent();
    if (!owner)
        return nullptr;
    std::vector<wxWindow*> items = TabItems(owner);
    const auto at = std::find(items.begin(), items.end(), this);
    if (at == items.end() || items.size() < 2)
        return nullptr;
    const size_t i = static_cast<size_t>(at - items.begin());
    wxWindow* beside =
        forward ? items[(i + 1) % items.size()] : items[(i + items.size() - 1) % items.size()];
    return beside == this ? nullptr : beside;
}

wxWindow* CPropertySheetGood::LastItemOfPage() const {
    wxWindow* page = GetCurrentPage();
    if (!page)
        return nullptr;
    const std::vector<wxWindow*> items = TabItems(page);
    return items.empty() ? nullptr : items.back();
}

bool CPropertySheetGood::HandleKey(wxKeyEvent& event) {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus)
        return false;
    if (m_tabOut && event.GetKeyCode() == WXK_TAB && !event.ControlDown()) {
        if (!event.ShiftDown() && focus == LastItemOfPage()) {
            if (wxWindow* next = ParentItemBeside(true)) {
                next->SetFocus();
                SelectWholeText(next);
                return true;
            }
        }
        if (event.ShiftDown() && focus == this) {
            if (wxWindow* before = ParentItemBeside(false)) {
                before->SetFocus();
                SelectWholeText(before);
                return true;
            }
        }
    }
    if (wxWindow* page = GetCurrentPage())
        if (page->IsDescendant(focus) && HandleEditFieldKey(page, event))
            return true;
    return false;
}

void CPropertySheetGood::SetFocusFromKbd() {
    // Reached by Shift+Tab from the control after the sheet: on to the page's last control;
    // reached by Tab: the tab control takes the focus.
    if (m_tabOut && m_lastNavigationBackward) {
        if (wxWindow* last = LastItemOfPage()) {
            last->SetFocusFromKbd();
            return;
        }
    }
    wxNotebook::SetFocusFromKbd();
}
