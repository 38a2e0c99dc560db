#include "editors/common/ui/in_place_edit.h"

#include "common/ui/wx_text.h"
#include "editors/common/ui/list_ctrl_ex.h"

#include <wx/app.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace {

// Room kept right of the text when the field grows, so the caret stays visible.
constexpr int kGrowMargin = 5;

} // namespace

CInPlaceEdit::CInPlaceEdit(CListCtrlEx* list, wxWindow* host, int id, int row, int column,
                           const std::string& text, const wxRect& rect, long align)
    : wxTextCtrl(host, id, ToWx(text), rect.GetPosition(), rect.GetSize(), wxBORDER_SIMPLE | align),
      m_list(list), m_row(row), m_column(column), m_initialText(text) {
    SetFont(list->GetFont());
    Bind(wxEVT_CHAR_HOOK, &CInPlaceEdit::OnCharHook, this);
    Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::OnKillFocus, this);
    Bind(wxEVT_MOUSEWHEEL, &CInPlaceEdit::OnMouseWheel, this);
    Bind(wxEVT_TEXT, &CInPlaceEdit::OnText, this);
    SetFocus();
    SetInsertionPointEnd(); // the caret, and with it the end of the text, in view
    SelectAll();
}

void CInPlaceEdit::End(bool cancel) {
    if (m_ended)
        return;
    m_ended = true;
    cancel = cancel || m_escape;

    wxListEvent event(wxEVT_LIST_END_LABEL_EDIT, m_list->GetId());
    event.SetEventObject(m_list);
    event.m_itemIndex = m_row;
    event.m_col = m_column;
    event.m_item.SetId(m_row);
    event.m_item.SetColumn(m_column);
    event.m_item.SetMask(wxLIST_MASK_TEXT);
    if (!cancel)
        event.m_item.SetText(GetValue());
    event.SetEditCanceled(cancel);
    event.SetInt(GetId());

    // Gone from the user's sight and from the list before the host sees the event, so that a
    // host which opens the next editor at once finds no editor open.
    Hide();
    m_list->EditorEnded(this);
    if (!m_list->IsBeingDeleted())
        m_list->HandleWindowEvent(event);
    // Not deleted here: this runs inside the field's own event handlers.
    if (wxTheApp != nullptr)
        wxTheApp->ScheduleForDestruction(this);
    else
        Destroy();
}

void CInPlaceEdit::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        m_escape = true;
        [[fallthrough]];
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Taken here, before a dialog around the list reads them as its OK or Cancel. The
        // focus goes back to the list, as after any other edit.
        m_list->GetRowsWindow()->SetFocus();
        End(m_escape);
        return;
    default:
        // Delete and the Control keys edit the text; everything else as usual.
        event.DoAllowNextEvent();
        event.Skip();
        return;
    }
}

void CInPlaceEdit::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (!IsBeingDeleted())
        End(false);
}

void CInPlaceEdit::OnMouseWheel(wxMouseEvent&) {
    // The wheel would move the rows under the field: the edit ends with its text instead, and
    // the wheel turn is used up.
    End(false);
}

void CInPlaceEdit::OnText(wxCommandEvent& event) {
    event.Skip();
    if (!m_ended)
        FitText();
}

void CInPlaceEdit::FitText() {
    wxClientDC dc(this);
    dc.SetFont(m_list->GetFont());
    const int needed = dc.GetTextExtent(GetValue()).x + kGrowMargin;
    const wxRect rect = GetRect();
    if (needed <= rect.width)
        return;
    const int room = GetParent()->GetClientSize().x - rect.x;
    const int width = std::min(needed, room);
    if (width > rect.width)
        SetSize(rect.x, rect.y, width, rect.height);
}
