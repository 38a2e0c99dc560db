/*
 * Shows a table whose texts and colours are asked from two functions by row and column, when they
 * are needed, instead of being stored per cell. Setting the colour function also hooks PaintRows
 * into the toolkit's rows window, and from then on the rows are drawn here, with positions and
 * selection still taken from the list. GetRowsWindow finds that window for both the hook and the
 * column measuring.
 */
#include "gui/shell/table_list_ctrl.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>

namespace {

// The room the list leaves between a cell's border and its text, at each side.
constexpr int kTextMargin = 4;
// The texts whose estimated widths lead are measured exactly.
constexpr size_t kMeasuredCandidates = 4;

} // namespace

wxWindow* CTableListCtrl::GetRowsWindow() const {
    // The toolkit's list keeps its rows window as a member of a class it does not publish; it
    // is one of the list's children, derived from wxWindow alone, so its address is the
    // window's.
    for (wxWindow* child : GetChildren())
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin))
            return child;
    return nullptr;
}

void CTableListCtrl::SetCellColours(FCellColours colours) {
    m_colours = std::move(colours);
    // The handler is bound once; later calls just exchange the function. The flag is set only
    // after a rows window was found, so a call that finds none can be repeated.
    if (m_painting)
        return;
    if (wxWindow* rows = GetRowsWindow()) {
        // Bound after the toolkit's own handler was set up: asked first, it paints instead.
        rows->Bind(wxEVT_PAINT, &CTableListCtrl::PaintRows, this);
        m_painting = true;
    }
}

std::vector<long> CTableListCtrl::GetSelectedRows() const {
    std::vector<long> rows;
    if (GetSelectedItemCount() == 0)
        return rows;
    // Starting from -1 includes row 0, and each search goes on behind the last hit, so the rows
    // come out in ascending order.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void CTableListCtrl::SelectRows(long first, long last) {
    // The loop runs over a copy of the selection, so clearing states does not disturb it. With
    // rows 2, 5 and 9 selected, the range 4 to 6 clears 2 and 9. A first above last clears
    // everything and selects nothing.
    for (long row : GetSelectedRows())
        if (row < first || row > last)
            SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (long row = std::max(0L, first); row <= last && row < GetItemCount(); ++row)
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CTableListCtrl::RefreshVisibleRows() {
    const long count = GetItemCount();
    if (count == 0) {
        Refresh();
        return;
    }
    const long top = std::max(0L, GetTopItem());
    // GetCountPerPage counts whole rows, and the end is inclusive, so one row more is covered for
    // a partly visible last one: top 20 with 10 per page refreshes 20 to 30.
    RefreshItems(top, std::min(count - 1, top + GetCountPerPage()));
}

int CTableListCtrl::GetContentWidth(int column) const {
    wxWindow* rows = GetRowsWindow();
    wxClientDC dc(rows != nullptr ? rows : const_cast<CTableListCtrl*>(this));
    dc.SetFont(GetFont());
    // Texts of many rows are compared by the sum of their letters' widths, and only the widest
    // few are measured whole: a table of thousands of rows autosizes at once.
    std::array<int, 128> letter;
    // -1 marks a letter not measured yet; each letter is measured once per call, at its first use.
    letter.fill(-1);
    const auto estimate = [&](const wxString& text) {
        int width = 0;
        for (wxUniChar c : text) {
            const unsigned code = c.GetValue();
            // A character outside the table ends the estimate, and the whole text is measured
            // exactly instead.
            if (code >= letter.size())
                return dc.GetTextExtent(text).x;
            int& w = letter[code];
            if (w < 0)
                w = dc.GetTextExtent(wxString(c)).x;
            width += w;
        }
        return width;
    };
    std::vector<std::pair<int, wxString>> widest;
    const auto consider = [&](const wxString& text) {
        const int width = estimate(text);
        // The list is sorted widest first, so back() is the one to beat. With 50, 40, 30 and 20
        // held, a text of 35 enters and 20 drops out; one of 20 would not enter.
        if (widest.size() < kMeasuredCandidates || width > widest.back().first) {
            widest.emplace_back(width, text);
            std::sort(widest.begin(), widest.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            if (widest.size() > kMeasuredCandidates)
                widest.pop_back();
        }
    };
    const long count = GetItemCount();
    for (long row = 0; row < count; ++row)
        consider(OnGetItemText(row, column));
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    // The header competes like a row's text, so a column of short values still fits its title.
    if (GetColumn(column, header))
        consider(header.GetText());
    int width = 0;
    for (const auto& [estimated, text] : widest)
        width = std::max(width, dc.GetTextExtent(text).x);
    // One margin more than the two PaintRows takes off: a text of 60 asks for 72. A column without
    // any text gets 12.
    return width + 3 * kTextMargin;
}

wxString CTableListCtrl::OnGetItemText(long item, long column) const {
    // The function delivers UTF-8. Without one, each cell is empty.
    return m_text ? wxString::FromUTF8(m_text(item, column)) : wxString();
}

wxItemAttr* CTableListCtrl::OnGetItemAttr(long) const {
    // Cells are coloured one by one.
    return nullptr;
}

wxItemAttr* CTableListCtrl::OnGetItemColumnAttr(long item, long column) const {
    SCellColours colours;
    if (!m_colours || !m_colours(item, column, colours))
        return nullptr;
    // The returned pointer refers to this one member, so its content lasts until the next coloured
    // cell is asked for.
    m_attr = wxItemAttr(colours.text, colours.background, wxNullFont);
    return &m_attr;
}

void CTableListCtrl::PaintRows(wxPaintEvent&) {
    wxWindow* rows = GetRowsWindow();
    if (rows == nullptr)
        return;
    wxPaintDC dc(rows);
    const wxColour background = GetBackgroundColour().IsOk()
                                    ? GetBackgroundColour()
                                    : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    const long count = GetItemCount();
    const int columns = GetColumnCount();
    if (count == 0 || columns == 0)
        return;
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxColour text = GetTextColour().IsOk()
                              ? GetTextColour()
                              : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    const wxColour selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxWindow* focus = wxWindow::FindFocus();
    const bool focused = focus == rows || focus == this;
    const wxPen rule(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    // The rows' rectangles are the list's (scrolled, below the header); the rows window
    // starts below the header.
    const wxPoint origin = rows->GetPosition();
    const wxSize client = rows->GetClientSize();
    const long top = std::max(0L, GetTopItem());
    // Two rows beyond the full page cover one cut off at the bottom; the check against the client
    // height below ends the loop early when they lie outside.
    const long end = std::min(count, top + GetCountPerPage() + 2);
    int bottom = 0;
    for (long row = top; row < end; ++row) {
        wxRect line;
        if (!GetItemRect(row, line))
            continue;
        // Turns list coordinates into those of the rows window: if that window starts at 24, a row
        // at 24 is drawn at 0.
        line.Offset(-origin);
        if (line.y > client.y)
            break;
        const bool selected = GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        if (selected)
            wxRendererNative::Get().DrawItemSelectionRect(
                rows, dc, line, wxCONTROL_SELECTED | (focused ? int(wxCONTROL_FOCUSED) : 0));
        for (int c = 0; c < columns; ++c) {
            wxRect cell;
            if (!GetSubItemRect(row, c, cell))
                continue;
            cell.Offset(-origin);
            // Made anew for each cell, so that no colour carries over from the cell before.
            SCellColours colours;
            // Selected rows do not ask for cell colours, which would otherwise cover the selection
            // just drawn.
            const bool own = !selected && m_colours && m_colours(row, c, colours);
            if (own && colours.background.IsOk()) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(colours.background));
                dc.DrawRectangle(cell);
            }
            // Either colour may be left unset: a cell with just a background of its own keeps the
            // list's text colour.
            dc.SetTextForeground(selected                     ? selectedText
                                 : own && colours.text.IsOk() ? colours.text
                                                              : text);
            const wxString value = OnGetItemText(row, c);
            const wxRect inside = wxRect(cell).Deflate(kTextMargin, 0);
            // Comes after the background, so an empty cell is still coloured.
            if (inside.width <= 0 || value.empty())
                continue;
            // Cuts a long text at the cell's margin; the clipping ends with this pass of the loop,
            // before the next cell is drawn.
            wxDCClipper clip(dc, inside);
            const int height = dc.GetTextExtent(value).y;
            dc.DrawText(value, inside.x, inside.y + (inside.height - height) / 2);
        }
        if (HasFlag(wxLC_HRULES)) {
            dc.SetPen(rule);
            dc.DrawLine(line.x, line.GetBottom(), line.GetRight() + 1, line.GetBottom());
        }
        // Remembers where the drawn rows end, so the vertical rules stop there and do not run
        // through the empty space below.
        bottom = line.GetBottom() + 1;
    }
    if (HasFlag(wxLC_VRULES) && bottom > 0) {
        dc.SetPen(rule);
        wxRect first;
        for (int c = 0; c < columns; ++c)
            if (GetSubItemRect(top, c, first)) {
                // The columns have the same edges in every row, so the top row's cells give the
                // position of each rule.
                first.Offset(-origin);
                dc.DrawLine(first.GetRight(), 0, first.GetRight(), bottom);
            }
    }
}
