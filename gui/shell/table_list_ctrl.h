// CTableListCtrl: the list control of the table views, the toolkit's report list. Made with
// wxLC_VIRTUAL it holds no texts of its own: its owner gives the number of rows (SetItemCount)
// and answers each cell through the callbacks it sets, the text and the colours of the cell
// (none: the list's own), so that a table of many rows costs only the rows on the screen.
//
//   auto* list = new CTableListCtrl(view, 1228, pos, size,
//                                   wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES);
//   list->SetCellText([&](long row, long column) { return TextOf(row, column); });
//   list->SetCellColours([&](long row, long column, SCellColours& colours) { ...; return true; });
//   list->SetItemCount(rows);
//
// The toolkit's own list on this desktop colours whole rows only (OnGetItemColumnAttr is asked
// by the native list of other systems); once cell colours are set the list draws its rows
// itself, cell by cell, with the toolkit's selection, its rules and its font. Scrolling,
// selecting, the header and the keyboard stay the toolkit's.
#pragma once

#include <wx/colour.h>
#include <wx/listctrl.h>

#include <functional>
#include <string>
#include <vector>

class CTableListCtrl : public wxListCtrl {
public:
    // The colours of one cell; an invalid colour is the list's own.
    struct SCellColours {
        wxColour text;
        wxColour background;
    };
    // The text of a cell (UTF-8).
    using FCellText = std::function<std::string(long row, long column)>;
    // Fills the colours of a cell; false for the list's own colours.
    using FCellColours = std::function<bool(long row, long column, SCellColours& colours)>;

    using wxListCtrl::wxListCtrl;

    void SetCellText(FCellText text) { m_text = std::move(text); }
    // From here on the list draws its rows itself (see above).
    void SetCellColours(FCellColours colours);

    // The rows selected, in increasing order.
    std::vector<long> GetSelectedRows() const;
    // Selects exactly the rows first … last (none for last < first).
    void SelectRows(long first, long last);
    // Redraws the rows on the screen.
    void RefreshVisibleRows();
    // The width a column needs for its texts (every row's and the header's) in the list's
    // font, with the margins the list leaves around a text.
    int GetContentWidth(int column) const;
    // The list's window that shows the rows (below the header).
    wxWindow* GetRowsWindow() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

private:
    void PaintRows(wxPaintEvent& event);

    FCellText m_text;
    FCellColours m_colours;
    bool m_painting = false;
    // The colours handed to the list for the cell it asked about last; the list reads them
    // before it asks again.
    mutable wxItemAttr m_attr;
};
