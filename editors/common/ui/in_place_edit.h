// CInPlaceEdit: the small edit field that CListCtrlEx opens exactly over one cell of its report
// list. It takes the list's font, the cell's text (all selected) and the focus; typing past its
// width widens it up to the list's right edge. It ends once, in one of two ways:
//
// - with the text: Enter, a click elsewhere (the focus leaves, or on the list's header), the
//   mouse wheel, a scroll of the list, or the list ending it (CListCtrlEx::EndEdit);
// - without a text: Escape.
//
// Either way it hands the list's parent a wxEVT_LIST_END_LABEL_EDIT event (a wxListEvent) from
// the list, with the list's id, the row (GetIndex), the column (GetColumn), and the text
// (GetLabel; empty, with IsEditCancelled, after Escape); the event's int is the editor's own
// control id. Then the field goes: hidden at once, destroyed on the next idle turn.
#pragma once

#include <wx/listbase.h>
#include <wx/textctrl.h>

#include <string>

class CListCtrlEx;

class CInPlaceEdit : public wxTextCtrl {
public:
    // A child of `host` (the window of the list's rows) at `rect` in host coordinates, with
    // control id `id` and text alignment `align` (wxTE_LEFT, wxTE_RIGHT or wxTE_CENTRE).
    CInPlaceEdit(CListCtrlEx* list, wxWindow* host, int id, int row, int column,
                 const std::string& text, const wxRect& rect, long align);

    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    const std::string& GetInitialText() const { return m_initialText; }
    bool IsEnded() const { return m_ended; }

    // Ends the edit: hands the text up (none when `cancel`) and removes the field. Only the
    // first call does anything.
    void End(bool cancel);

private:
    friend class CListCtrlEx;

    // The list goes first: the field ends without a word to anyone.
    void Abandon() { m_ended = true; }

    void OnCharHook(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnText(wxCommandEvent& event);

    // Wider when the text no longer fits, at most to the right edge of the host's client area.
    void FitText();

    CListCtrlEx* m_list;
    int m_row;
    int m_column;
    std::string m_initialText;
    bool m_escape = false;
    bool m_ended = false;
};
