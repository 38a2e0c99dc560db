#include "editors/common/ui/list_ctrl_ex.h"

#include "common/ui/wx_text.h"

#include <algorithm>

namespace {

// The editor's text starts this far right of the cell's left edge, and ends this much short of
// its right edge, so that the grid lines stay visible around it.
constexpr int kEditorLeftInset = 4;
constexpr int kEditorWidthShrink = 3;

long EditorAlignment(const wxListCtrl& list, int column) {
    wxListItem item;
    item.SetMask(wxLIST_MASK_FORMAT);
    if (!list.GetColumn(column, item))
        return wxTE_LEFT;
    switch (item.GetAlign()) {
    case wxLIST_FORMAT_RIGHT:
        return wxTE_RIGHT;
    case wxLIST_FORMAT_CENTRE:
        return wxTE_CENTRE;
    default:
        return wxTE_LEFT;
    }
}

} // namespace

CListCtrlEx::CListCtrlEx(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size,
                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN) {
    GetRowsWindow()->Bind(wxEVT_LEFT_DOWN, &CListCtrlEx::OnRowsLeftDown, this);
    GetRowsWindow()->Bind(wxEVT_MOUSEWHEEL, &CListCtrlEx::OnRowsWheel, this);
    // A click on the header (a sort, a column dragged wider) leaves the focus where it is:
    // the edit ends with its text as at a click elsewhere.
    if (wxWindow* header = GetHeaderWindow()) {
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_LEFT_DCLICK})
            header->Bind(type, &CListCtrlEx::OnHeaderClick, this);
    }
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CListCtrlEx::OnScroll, this);
}

CListCtrlEx::~CListCtrlEx() {
    // The editor is a grandchild and goes with the list: it must not report to a host that is
    // being torn down.
    if (CInPlaceEdit* editor = m_editor.get())
        editor->Abandon();
}

wxWindow* CListCtrlEx::GetRowsWindow() const {
    // The toolkit's own report list scrolls a window of rows below its header window; a native
    // one is its own rows window.
    wxWindow* target = GetTargetWindow();
    return target != nullptr ? target : const_cast<CListCtrlEx*>(this);
}

wxWindow* CListCtrlEx::GetHeaderWindow() const {
    // The toolkit's own report list has two windows: the header above the rows.
    const wxWindow* rows = GetRowsWindow();
    if (rows == this)
        return nullptr;
    for (wxWindow* child : GetChildren())
        if (child != rows)
            return child;
    return nullptr;
}

bool CListCtrlEx::GetRowRect(int row, wxRect& rect) const {
    if (row < 0 || row >= GetItemCount())
        return false;
    if (!GetItemRect(row, rect, wxLIST_RECT_BOUNDS))
        return false;
    // GetItemRect answers in the list's client coordinates, the header included.
    const wxWindow* rows = GetRowsWindow();
    if (rows != this)
        rect.SetPosition(rows->ScreenToClient(ClientToScreen(rect.GetPosition())));
    return true;
}

int CListCtrlEx::HitTestEx(const wxPoint& point, int* column) const {
    if (column != nullptr)
        *column = -1;
    if (!InReportView()) {
        int flags = 0;
        const long row = HitTest(point, flags);
        if (column != nullptr)
            *column = 0;
        return static_cast<int>(row);
    }
    const int count = GetItemCount();
    const int top = std::max(0, static_cast<int>(GetTopItem()));
    const int last = std::min(top + GetCountPerPage(), count - 1);
    const int columns = GetColumnCount();
    for (int row = top; row <= last; ++row) {
        wxRect rect;
        if (!GetRowRect(row, rect) || point.y < rect.y || point.y >= rect.y + rect.height)
            continue;
        int left = rect.x;
        for (int c = 0; c < columns; ++c) {
            const int width = GetColumnWidth(c);
            if (point.x >= left && point.x <= left + width) {
                if (column != nullptr)
                    *column = c;
                return row;
            }
            left += width;
        }
    }
    return -1;
}

int CListCtrlEx::GetDataColumnCount() const {
    return std::max(0, GetColumnCount() - 1);
}

CInPlaceEdit* CListCtrlEx::GetInPlaceEdit() const {
    CInPlaceEdit* editor = m_editor.get();
    return editor != nullptr && !editor->IsEnded() ? editor : nullptr;
}

bool CListCtrlEx::EndEdit(bool cancel) {
    CInPlaceEdit* editor = GetInPlaceEdit();
    if (editor == nullptr)
        return false;
    editor->End(cancel);
    return true;
}

void CListCtrlEx::ScrollLeftEdgeTo(int left) {
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitX <= 0) {
        ScrollList(left, 0);
        return;
    }
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    const int target = startX * unitX + left;
    // The unit at or just left of the target, so that the edge lands at 0 or a little right.
    int unit = target >= 0 ? target / unitX : -((-target + unitX - 1) / unitX);
    Scroll(std::max(0, unit), -1);
}

CInPlaceEdit* CListCtrlEx::EditSubLabel(int row, int column) {
    // An open edit ends first: its host may change the rows before this one is checked.
    EndEdit(false);
    if (column < 1 || column >= GetColumnCount() || row < 0 || row >= GetItemCount())
        return nullptr;
    if (!EnsureVisible(row))
        return nullptr;
    const int width = GetColumnWidth(column);
    if (width < kMinEditableWidth)
        return nullptr;

    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += GetColumnWidth(c);
    wxRect rect;
    if (!GetRowRect(row, rect))
        return nullptr;
    wxWindow* rows = GetRowsWindow();
    const wxSize client = rows->GetClientSize();
    if (offset + rect.x < 0 || offset + rect.x > client.x) {
        ScrollLeftEdgeTo(offset + rect.x);
        if (!GetRowRect(row, rect))
            return nullptr;
    }

    wxRect field;
    field.x = rect.x + offset + kEditorLeftInset;
    field.width = std::min(field.x + width - kEditorWidthShrink, client.x) - field.x;
    field.y = rect.y;
    field.height = rect.height;
    if (field.width <= 0)
        return nullptr;

    auto* editor =
        new CInPlaceEdit(this, rows, m_editorId, row, column, FromWx(GetItemText(row, column)),
                         field, EditorAlignment(*this, column));
    m_editor = editor;
    SetEditInProgress(true);
    return editor;
}

void CListCtrlEx::EditorEnded(CInPlaceEdit* editor) {
    if (m_editor.get() == editor)
        m_editor = nullptr;
}

void CListCtrlEx::OnRowsLeftDown(wxMouseEvent& event) {
    // The list selects the row first; a click while an editor is open ends that edit with its
    // text (the click elsewhere).
    event.Skip();
    EndEdit(false);
    int column = -1;
    const int row = HitTestEx(event.GetPosition(), &column);
    if (row < 0 || column < 1)
        return;
    if (m_cellRule && !m_cellRule(row, column))
        return;
    m_editRow = row;
    m_editColumn = column;
    // Opened once the list has handled the click, which takes the focus for the rows.
    CallAfter([this, row, column] {
        if (m_editRow == row && m_editColumn == column)
            EditSubLabel(row, column);
    });
}

void CListCtrlEx::OnHeaderClick(wxMouseEvent& event) {
    event.Skip();
    EndEdit(false);
}

void CListCtrlEx::OnRowsWheel(wxMouseEvent& event) {
    event.Skip();
    EndEdit(false);
}

void CListCtrlEx::OnScroll(wxScrollWinEvent& event) {
    // The editor would stay where it is while its cell moves away: it commits first.
    if (IsEditInProgress()) {
        EndEdit(false);
        SetEditInProgress(false);
    }
    event.Skip();
}
