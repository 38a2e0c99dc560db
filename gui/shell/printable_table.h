// CPrintableTable: a table printed over as many pages as its size needs. A table too wide for
// the paper is cut into strips of columns, one too long into pages of rows; the header row and
// the first column are printed on every page. When even the first column beside the widest one,
// or the row of the widest text, would not fit, the whole table is printed in a smaller font
// (never below 1 point).
//
// The layout works in the printer's device pixels and measures texts through an
// ITableTextMeasurer, so that it runs without a printer: CDCTextMeasurer measures on a device
// context, tests give a fake of their own.
//
//   CTablePrinter printer(table, plan, in);              // a CPrintableTable
//   printer.CalculatePages(dc, metrics, margins, info);  // before the page range is offered
//   for (int page = 1; page <= printer.GetPageCount(); ++page)
//       printer.PrintPage(dc, metrics, margins, info_of(page));
//
// Pages are numbered from 1 and run across the strips first, then down: with two strips, page 1
// is strip 1 of the first rows, page 2 strip 2 of the same rows, page 3 strip 1 of the next rows.
#pragma once

#include "common/ui/print_margins.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>
#include <vector>

class wxDC;

// The printer as the layout sees it: its resolution, and the extent of a text in a font of the
// table's face.
class ITableTextMeasurer {
public:
    virtual ~ITableTextMeasurer() = default;
    virtual int GetPixelsPerInchX() const = 0;
    virtual int GetPixelsPerInchY() const = 0;
    // The font texts are measured in from now on: the table's face at tenths of a point.
    virtual void SelectFont(int tenthsOfPoint) = 0;
    // Width and height, in device pixels, of a text on one line.
    virtual wxSize GetTextExtent(const std::string& text) = 0;
};

// Measures on a device context taken as a device of the given resolution (a memory DC drawing a
// page at printer resolution measures as the printer would).
class CDCTextMeasurer : public ITableTextMeasurer {
public:
    CDCTextMeasurer(wxDC& dc, int pixelsPerInchX, int pixelsPerInchY);
    ~CDCTextMeasurer() override;
    CDCTextMeasurer(const CDCTextMeasurer&) = delete;
    CDCTextMeasurer& operator=(const CDCTextMeasurer&) = delete;

    int GetPixelsPerInchX() const override { return m_ppiX; }
    int GetPixelsPerInchY() const override { return m_ppiY; }
    void SelectFont(int tenthsOfPoint) override;
    wxSize GetTextExtent(const std::string& text) override;

private:
    wxDC& m_dc;
    int m_ppiX;
    int m_ppiY;
    wxFont m_previous;
};

// The face of every printed table.
inline constexpr const char* kTableFontFace = "MS Sans Serif";
// The table's font before any shrinking: 8 points.
inline constexpr int kTableFontTenths = 80;
// The smallest font a table shrinks to: 1 point.
inline constexpr int kSmallestTableFontTenths = 10;

// Cell colours of every printed table.
inline const wxColour kHeaderCellColour(192, 192, 192);
inline const wxColour kFirstColumnCellColour(224, 224, 224);

// The cells of one page: columns firstColumn … endColumn − 1 and rows firstRow … endRow − 1,
// printed beside column 0 and below row 0.
struct SPageCells {
    int firstColumn = 0;
    int firstRow = 0;
    int endColumn = 0;
    int endRow = 0;
    bool operator==(const SPageCells&) const = default;
};

class CPrintableTable {
public:
    CPrintableTable() = default;
    virtual ~CPrintableTable();
    CPrintableTable(const CPrintableTable&) = delete;
    CPrintableTable& operator=(const CPrintableTable&) = delete;

    // Rows including the header row 0; the base has the header row alone.
    virtual int GetRowCount() const;
    // Columns including the first column 0; the base has that column alone.
    virtual int GetColumnCount() const;
    // The text of a cell; "--" for every cell in the base.
    virtual void GetCellText(std::string& text, int row, int column) const;
    // Around the cells of a page: texts are drawn without a background box, and the device's
    // background mode is put back afterwards.
    virtual void BeginPage(wxDC& dc);
    virtual void EndPage(wxDC& dc);
    // Fills the cell with a colour and draws its border.
    virtual void DrawCellFilled(int row, int column, wxDC& dc, const wxRect& cell,
                                const wxRect& text, const wxColour& colour);
    // The base fills header cells grey and first-column cells light grey, leaves the others
    // unfilled and draws the border; it draws no text.
    virtual void DrawCell(int row, int column, wxDC& dc, const wxRect& cell, const wxRect& text);

    // The layout of the pages on the page rectangle `page` (device pixels): the font, the column
    // widths, the row pitch and the page list. A table without rows or columns counts as one
    // header cell.
    void CalculatePages(ITableTextMeasurer& measurer, const SPrintRect& page);
    // The same on a printer's device context, on the print rectangle of the margins.
    void CalculatePages(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                        const SPrintInfo& info);
    // Prints page number `page` (1 … GetPageCount()) on the page rectangle; false, nothing
    // drawn, for another number or before the layout.
    bool PrintPage(wxDC& dc, int pixelsPerInchY, const SPrintRect& pageRect, int page);
    // Prints the page info.currentPage on the print rectangle of the margins.
    bool PrintPage(wxDC& dc, const SDeviceMetrics& device, const CPrintMargins& margins,
                   const SPrintInfo& info);
    // Forgets the layout.
    void Reset();

    // A cell's text on one line, vertically centred in `rect`, with the toolkit's alignment
    // flags (0: left aligned); the second in a colour, the device's text colour put back.
    void DrawCellText(int row, int column, wxDC& dc, const wxRect& rect, int alignment);
    void DrawCellTextColored(int row, int column, wxDC& dc, const wxRect& rect, int alignment,
                             const wxColour& colour);
    // The border of a cell with the device's current pen, from the top-left corner clockwise.
    static void DrawCellBorder(wxDC& dc, const wxRect& cell);

    // ---- the layout
    bool IsCalculated() const { return m_calculated != 0; }
    int GetPageCount() const { return m_pageCount; }
    // The cells of page `page` (1 … GetPageCount()); all zero for another number.
    SPageCells GetPageCells(int page) const;
    // The table font in tenths of a point.
    int GetFontTenths() const { return m_fontTenths; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    const std::vector<int>& GetTextWidths() const { return m_textWidths; }
    int GetRowPitch() const { return m_rowPitch; }
    int GetHighestText() const { return m_highestText; }
    // The row of the widest text of each column, and the widest cell of the table.
    const std::vector<wxPoint>& GetWidestCells() const { return m_widestCells; }
    wxPoint GetWidestCell() const { return m_widestCell; }

private:
    int CountRows() const;
    int CountColumns() const;
    std::string TextOf(int row, int column) const;

    uint8_t m_calculated = 0;
    int m_fontTenths = kTableFontTenths;
    // (column, row) of the widest text of each column, and of the whole table.
    std::vector<wxPoint> m_widestCells;
    wxPoint m_widestCell;
    std::vector<SPageCells> m_pages;
    std::vector<int> m_textWidths;
    std::vector<int> m_columnWidths;
    int m_backgroundMode = wxBRUSHSTYLE_TRANSPARENT;
    int m_rowPitch = 0;
    int m_highestText = 0;
    int m_pageCount = 0;
    // The font selected before a page was printed.
    wxFont m_previousFont;
};
