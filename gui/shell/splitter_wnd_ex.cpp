/*
 * Lays out child windows in a grid of rows and columns and lets the user drag the bars between
 * them. Each row and column has an ideal size, set by the program or by a drag, and a current size
 * that RecalcLayout derives from it and the client area. Painting, hit testing and dragging all
 * work from the current sizes, so a changed ideal shows only after the next RecalcLayout.
 */
#include "gui/shell/splitter_wnd_ex.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

// Counts below 1 are raised to 1, so there is at least one cell and the info vectors are never
// empty.
CSplitterWndEx::CSplitterWndEx(wxWindow* parent, int rows, int columns, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize,
               wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE),
      m_rowInfo(static_cast<size_t>(std::max(rows, 1))),
      m_columnInfo(static_cast<size_t>(std::max(columns, 1))), m_rows(std::max(rows, 1)),
      m_columns(std::max(columns, 1)) {
    // The toolkit then leaves the background alone, so OnPaint has to fill the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplitterWndEx::OnPaint, this);
    Bind(wxEVT_SIZE, &CSplitterWndEx::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CSplitterWndEx::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CSplitterWndEx::OnMouse, this);
    Bind(wxEVT_MOTION, &CSplitterWndEx::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSplitterWndEx::OnCaptureLost, this);
}

// A pane belongs to a cell only through its window id. A cell without such a child gives null,
// which RecalcLayout passes over; of two children with the same id the first in the child list
// wins.
wxWindow* CSplitterWndEx::GetPane(int row, int column) const {
    const int id = IdFromRowCol(row, column);
    for (wxWindow* child : GetChildren())
        if (child->GetId() == id)
            return child;
    return nullptr;
}

void CSplitterWndEx::SetRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= GetMaxRowCount())
        return;
    RowInfo(row).ideal = std::max(ideal, 0);
    RowInfo(row).minimum = std::max(minimum, 0);
}

void CSplitterWndEx::SetColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= GetMaxColumnCount())
        return;
    m_columnInfo[static_cast<size_t>(column)].ideal = std::max(ideal, 0);
    m_columnInfo[static_cast<size_t>(column)].minimum = std::max(minimum, 0);
}

// Both results are zeroed first, so an index out of range reads as 0 and 0. The current size is
// that of the last layout and can differ from the ideal.
void CSplitterWndEx::GetRowInfo(int row, int& current, int& minimum) const {
    current = minimum = 0;
    if (row < 0 || row >= GetMaxRowCount())
        return;
    current = RowInfo(row).current;
    minimum = RowInfo(row).minimum;
}

void CSplitterWndEx::GetColumnInfo(int column, int& current, int& minimum) const {
    current = minimum = 0;
    if (column < 0 || column >= GetMaxColumnCount())
        return;
    current = m_columnInfo[static_cast<size_t>(column)].current;
    minimum = m_columnInfo[static_cast<size_t>(column)].minimum;
}

int CSplitterWndEx::GetColumnIdealWidth(int column) const {
    return column >= 0 && column < GetMaxColumnCount()
               ? m_columnInfo[static_cast<size_t>(column)].ideal
               : 0;
}

int CSplitterWndEx::GetRowIdealHeight(int row) const {
    return row >= 0 && row < GetMaxRowCount() ? RowInfo(row).ideal : 0;
}

wxSize CSplitterWndEx::GetInsideSize() const {
    return GetClientSize();
}

// Shares out the total from the first entry on; the last takes the rest, whatever its ideal. With
// a gap G, a total of 300 and a first ideal of 100, two columns get 100 and 200 - G. With a total
// of 80 the first gets 80 and the second 0. The ideals stay untouched, so a window made larger
// again gets its old proportions back.
void CSplitterWndEx::LayoutRowCol(std::vector<SRowColInfo>& info, int count, int total) {
    int left = total;
    for (int i = 0; i < count; ++i) {
        SRowColInfo& one = info[static_cast<size_t>(i)];
        if (left <= 0) {
            one.current = 0;
        } else if (i == count - 1) {
            one.current = left;
        } else {
            one.current = std::min(one.ideal, left);
            left -= one.current + kSplitterGap;
        }
    }
    // Entries beyond the count in use keep no size from an earlier layout.
    for (size_t i = static_cast<size_t>(count); i < info.size(); ++i)
        info[i].current = 0;
}

// Adds a gap after each earlier entry, even one of size 0: sizes 100 and 50 put index 2 at 150
// plus two gaps. The bar behind an entry begins at its start plus its current size.
int CSplitterWndEx::StartOf(const std::vector<SRowColInfo>& info, int index) {
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += info[static_cast<size_t>(i)].current + kSplitterGap;
    return start;
}

void CSplitterWndEx::RecalcLayout() {
    const wxSize inside = GetInsideSize();
    // Both axes must be laid out before any pane is placed, because StartOf sums the new current
    // sizes.
    LayoutRowCol(m_rowInfo, m_rows, inside.y);
    LayoutRowCol(m_columnInfo, m_columns, inside.x);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            wxWindow* pane = GetPane(r, c);
            if (pane == nullptr)
                continue;
            pane->SetSize(StartOf(m_columnInfo, c), StartOf(m_rowInfo, r),
                          m_columnInfo[static_cast<size_t>(c)].current, RowInfo(r).current);
        }
    }
    Refresh(false);
}

// Only the ideal is stored; the caller runs RecalcLayout. A drag past the entry's start gives a
// negative height, which becomes 0, and the upper bound comes from the layout, which cuts the size
// to the space left.
void CSplitterWndEx::TrackRowSize(int height, int row) {
    if (row >= 0 && row < GetMaxRowCount())
        RowInfo(row).ideal = std::max(height, 0);
}

void CSplitterWndEx::TrackColumnSize(int width, int column) {
    if (column >= 0 && column < GetMaxColumnCount())
        m_columnInfo[static_cast<size_t>(column)].ideal = std::max(width, 0);
}

// The last row and column have no bar. Rows are tested first, so where two bars cross the row bar
// is taken. Without a hit, rowBar and index are left as they were.
bool CSplitterWndEx::HitBar(const wxPoint& point, bool& rowBar, int& index) const {
    for (int r = 0; r + 1 < m_rows; ++r) {
        const int top = StartOf(m_rowInfo, r) + RowInfo(r).current;
        if (point.y >= top && point.y < top + kSplitterGap) {
            rowBar = true;
            index = r;
            return true;
        }
    }
    for (int c = 0; c + 1 < m_columns; ++c) {
        const int left = StartOf(m_columnInfo, c) + m_columnInfo[static_cast<size_t>(c)].current;
        if (point.x >= left && point.x < left + kSplitterGap) {
            rowBar = false;
            index = c;
            return true;
        }
    }
    return false;
}

void CSplitterWndEx::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // A raised edge on every bar, so that it reads as something to take hold of.
    for (int r = 0; r + 1 < m_rows; ++r) {
        const int top = StartOf(m_rowInfo, r) + RowInfo(r).current;
        dc.SetPen(wxPen(light));
        dc.DrawLine(0, top + 1, size.x, top + 1);
        dc.SetPen(wxPen(dark));
        dc.DrawLine(0, top + kSplitterGap - 2, size.x, top + kSplitterGap - 2);
    }
    for (int c = 0; c + 1 < m_columns; ++c) {
        const int left = StartOf(m_columnInfo, c) + m_columnInfo[static_cast<size_t>(c)].current;
        dc.SetPen(wxPen(light));
        dc.DrawLine(left + 1, 0, left + 1, size.y);
        dc.SetPen(wxPen(dark));
        dc.DrawLine(left + kSplitterGap - 2, 0, left + kSplitterGap - 2, size.y);
    }
}

void CSplitterWndEx::OnSize(wxSizeEvent& event) {
    RecalcLayout();
    event.Skip();
}

void CSplitterWndEx::OnMouse(wxMouseEvent& event) {
    const wxPoint at = event.GetPosition();
    if (event.LeftDown()) {
        bool rowBar = false;
        int index = 0;
        if (HitBar(at, rowBar, index)) {
            m_tracking = true;
            m_trackingRow = rowBar;
            m_trackingIndex = index;
            // The distance from the bar's leading edge to the pointer, kept so that the bar does
            // not jump when dragged. Column 0 at width 100, gripped at x = 102, gives 2; moving to
            // x = 152 then makes it 150 wide.
            m_grip = rowBar ? at.y - StartOf(m_rowInfo, index) - RowInfo(index).current
                            : at.x - StartOf(m_columnInfo, index) -
                                  m_columnInfo[static_cast<size_t>(index)].current;
            // With the capture, motion and the button's release still arrive when the pointer is
            // over a pane or outside the window.
            CaptureMouse();
        }
        return;
    }
    if (event.Dragging() && m_tracking) {
        if (m_trackingRow)
            TrackRowSize(at.y - m_grip - StartOf(m_rowInfo, m_trackingIndex), m_trackingIndex);
        else
            TrackColumnSize(at.x - m_grip - StartOf(m_columnInfo, m_trackingIndex),
                            m_trackingIndex);
        RecalcLayout();
        return;
    }
    if (event.LeftUp() && m_tracking) {
        m_tracking = false;
        // The toolkit does not allow releasing a capture the window does not hold.
        if (HasCapture())
            ReleaseMouse();
        return;
    }
    // Reached when no drag is under way: the cursor shows whether a bar lies under the pointer.
    bool rowBar = false;
    int index = 0;
    if (HitBar(at, rowBar, index))
        SetCursor(wxCursor(rowBar ? wxCURSOR_SIZENS : wxCURSOR_SIZEWE));
    else
        SetCursor(wxNullCursor);
}

// The toolkit requires this handler of a window that captures the mouse. The capture is already
// gone, so only the drag ends; the size reached so far stays.
void CSplitterWndEx::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_tracking = false;
}
