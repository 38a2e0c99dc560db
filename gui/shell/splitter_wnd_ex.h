// CSplitterWndEx: a window divided into a grid of panes by movable bars, the layout of the
// main frame (the status pane below, the project pane beside the right pane).
//
// The pane in (row, column) is the child window whose id is IdFromRowCol(row, column); a child
// that gives up that id (a hidden view of the multi-view splitter) is no longer the pane's
// window. Each row and column keeps an ideal size, which the user sets by dragging a bar and
// the main frame stores at exit; the layout gives each row and column but the last its ideal
// size as far as the window allows, and the last one the rest. Only the first GetRowCount()
// rows and GetColumnCount() columns are laid out, so a splitter can hide its last row.
//
//   auto* split = new CSplitterWndEx(parent, 1, 2);
//   split->SetColumnInfo(0, 200, 0);
//   view->SetId(CSplitterWndEx::IdFromRowCol(0, 1));   // a child of `split`
//   split->RecalcLayout();
#pragma once

#include <wx/window.h>

#include <vector>

class CSplitterWndEx : public wxWindow {
public:
    // The id of pane (0, 0); pane (row, column) is this + 16 row + column. The toolkit takes
    // window ids below 32767 only, so the panes sit just under that bound, clear of the
    // frame's commands.
    static constexpr int kPaneFirst = 0x7E00;
    // The thickness of a bar between two panes, in pixels.
    static constexpr int kSplitterGap = 7;

    CSplitterWndEx(wxWindow* parent, int rows, int columns, wxWindowID id = wxID_ANY);

    static int IdFromRowCol(int row, int column) { return kPaneFirst + 16 * row + column; }

    // The rows and columns laid out now.
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    int GetMaxRowCount() const { return static_cast<int>(m_rowInfo.size()); }
    int GetMaxColumnCount() const { return static_cast<int>(m_columnInfo.size()); }

    // The pane's window: the child that carries the pane's id (null: none).
    wxWindow* GetPane(int row, int column) const;

    void SetRowInfo(int row, int ideal, int minimum);
    void SetColumnInfo(int column, int ideal, int minimum);
    // The current (laid out) and the minimal size.
    void GetRowInfo(int row, int& current, int& minimum) const;
    void GetColumnInfo(int column, int& current, int& minimum) const;
    int GetColumnIdealWidth(int column) const;
    int GetRowIdealHeight(int row) const;

    // Places the panes of the laid-out rows and columns by their ideal sizes, and the bars.
    virtual void RecalcLayout();
    // The user dragged the bar below `row` so that the row becomes `height` high: the base makes
    // that its ideal height.
    virtual void TrackRowSize(int height, int row);
    // The same for the bar right of `column`.
    virtual void TrackColumnSize(int width, int column);

    // The bar under a point of the client area: its row (horizontal bar) or column (vertical
    // bar); false when the point is on no bar.
    bool HitBar(const wxPoint& point, bool& rowBar, int& index) const;

protected:
    struct SRowColInfo {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };

    void SetRowCount(int rows) { m_rows = rows; }
    // The inside of the splitter: the client area the panes and bars share.
    wxSize GetInsideSize() const;
    SRowColInfo& RowInfo(int row) { return m_rowInfo[static_cast<size_t>(row)]; }
    const SRowColInfo& RowInfo(int row) const { return m_rowInfo[static_cast<size_t>(row)]; }

private:
    // Current sizes of `count` rows or columns sharing `total` pixels, bars between them.
    static void LayoutRowCol(std::vector<SRowColInfo>& info, int count, int total);
    // The start (left or top) of row or column `index`.
    static int StartOf(const std::vector<SRowColInfo>& info, int index);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    std::vector<SRowColInfo> m_rowInfo;
    std::vector<SRowColInfo> m_columnInfo;
    int m_rows;
    int m_columns;
    // The bar being dragged: its kind and index, and where in it the mouse took hold.
    bool m_tracking = false;
    bool m_trackingRow = false;
    int m_trackingIndex = 0;
    int m_grip = 0;
};
