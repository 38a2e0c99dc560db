/*
 * Lays a table out over pages and then draws those pages one at a time. The layout step asks the
 * virtual methods for the table's size and texts, measures every text, and leaves the font size,
 * column widths, row pitch and page list in members. Printing only reads these members, so the
 * layout has to run first, again after the table's contents change, and for the same resolution
 * and page rectangle. Measuring and drawing build their font through one helper, which keeps
 * measured widths valid on paper.
 */
#include "gui/shell/printable_table.h"

#include "common/mul_div.h"
#include "common/ui/fonts.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

// The gap around a column's text (6 points across) and a row's text (2 points down).
constexpr int kColumnSpacingPoints = 6;
constexpr int kRowSpacingPoints = 2;

// Dividing by 10.0 rather than 10 keeps the fraction: 75 tenths give 7.5 points, not 7.
wxFont TableFont(wxDC& dc, int pixelsPerInchY, int tenths) {
    return MakeDeviceFont(dc, pixelsPerInchY, kTableFontFace, tenths / 10.0);
}

// The ends (inclusive) of the runs of cells 1 … count − 1 that fit beside cell 0 in `room`
// device pixels, cell k being sizes[k] long: a run grows while the next cell still fits, so a
// cell longer than the room fills a run alone. One cell (count 1) gives one run ending at 0.
std::vector<int> FitRuns(const std::vector<int>& sizes, int first, int room) {
    const int count = static_cast<int>(sizes.size());
    std::vector<int> ends;
    // The run ending at 0 makes the caller's range start at 1 and end before 1, so such a page
    // holds cell 0 and nothing else.
    if (count <= 1) {
        ends.push_back(0);
        return ends;
    }
    // Both `first` and `room` are positions on the page, not lengths: `first` is where cell 0
    // ends, and each run starts there again because cell 0 is repeated.
    int at = first;
    // With sizes 50, 40, 40, 40, first 50 and room 130, cell 1 ends at 90 and cell 2 at exactly
    // 130, which still fits. Cell 3 would end at 170, so the runs end at 2 and 3.
    for (int k = 1; k < count; ++k) {
        at += sizes[static_cast<size_t>(k)];
        // Testing for the last cell first also keeps the look at sizes[k + 1] below within the
        // vector.
        if (k == count - 1) {
            ends.push_back(k);
        } else if (at + sizes[static_cast<size_t>(k) + 1] > room) {
            ends.push_back(k);
            at = first;
        }
    }
    return ends;
}

} // namespace

// ---- CDCTextMeasurer

CDCTextMeasurer::CDCTextMeasurer(wxDC& dc, int pixelsPerInchX, int pixelsPerInchY)
    : m_dc(dc), m_ppiX(pixelsPerInchX), m_ppiY(pixelsPerInchY), m_previous(dc.GetFont()) {}

CDCTextMeasurer::~CDCTextMeasurer() {
    // Takes the measuring font off the device context again; wxNullFont makes the context fall
    // back to its own default when no valid font was selected before.
    m_dc.SetFont(m_previous.IsOk() ? m_previous : wxNullFont);
}

void CDCTextMeasurer::SelectFont(int tenthsOfPoint) {
    m_dc.SetFont(TableFont(m_dc, m_ppiY, tenthsOfPoint));
}

wxSize CDCTextMeasurer::GetTextExtent(const std::string& text) {
    return m_dc.GetTextExtent(wxString::FromUTF8(text.c_str()));
}

// ---- CPrintableTable

CPrintableTable::~CPrintableTable() {
    Reset();
}

int CPrintableTable::GetRowCount() const {
    return 1;
}

int CPrintableTable::GetColumnCount() const {
    return 1;
}

void CPrintableTable::GetCellText(std::string& text, int, int) const {
    text = "--";
}

void CPrintableTable::BeginPage(wxDC& dc) {
    // The mode waits in a member for EndPage, so the two calls must be paired: a second BeginPage
    // in between would save the transparent mode over the original one.
    m_backgroundMode = dc.GetBackgroundMode();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

void CPrintableTable::EndPage(wxDC& dc) {
    dc.SetBackgroundMode(m_backgroundMode);
}

void CPrintableTable::DrawCellFilled(int, int, wxDC& dc, const wxRect& cell, const wxRect&,
                                     const wxColour& colour) {
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(cell);
    // The pen goes back before the border is drawn; otherwise the border would take the fill
    // colour and vanish into the cell.
    dc.SetPen(pen);
    dc.SetBrush(brush);
    DrawCellBorder(dc, cell);
}

void CPrintableTable::DrawCell(int row, int column, wxDC& dc, const wxRect& cell,
                               const wxRect& text) {
    // The row is tested first, so the corner cell at row 0, column 0 gets the header colour.
    if (row == 0)
        DrawCellFilled(row, column, dc, cell, text, kHeaderCellColour);
    else if (column == 0)
        DrawCellFilled(row, column, dc, cell, text, kFirstColumnCellColour);
    else
        DrawCellBorder(dc, cell);
}

void CPrintableTable::DrawCellBorder(wxDC& dc, const wxRect& cell) {
    // Neighbouring cells share their edges: a cell's right and bottom lines are the left and top
    // lines of the cells next to it.
    const int l = cell.x, t = cell.y, r = cell.x + cell.width, b = cell.y + cell.height;
    // DrawLine leaves out its end point, so each line starts where the one before it ended and all
    // four corners are drawn.
    dc.DrawLine(l, t, r, t);
    dc.DrawLine(r, t, r, b);
    dc.DrawLine(r, b, l, b);
    dc.DrawLine(l, b, l, t);
}

void CPrintableTable::DrawCellText(int row, int column, wxDC& dc, const wxRect& rect,
                                   int alignment) {
    std::string text;
    GetCellText(text, row, column);
    dc.DrawLabel(wxString::FromUTF8(text.c_str()), rect, alignment | wxALIGN_CENTER_VERTICAL);
}

void CPrintableTable::DrawCellTextColored(int row, int column, wxDC& dc, const wxRect& rect,
                                          int alignment, const wxColour& colour) {
    const wxColour previous = dc.GetTextForeground();
    dc.SetTextForeground(colour);
    DrawCellText(row, column, dc, rect, alignment);
    dc.SetTextForeground(previous);
}

int CPrintableTable::CountRows() const {
    // At least one row and one column keep index 0 valid throughout the layout. GetCellText is
    // therefore asked for cell (0, 0) even when an override reports a count of zero.
    return std::max(1, GetRowCount());
}

int CPrintableTable::CountColumns() const {
    return std::max(1, GetColumnCount());
}

std::string CPrintableTable::TextOf(int row, int column) const {
    std::string text;
    GetCellText(text, row, column);
    return text;
}

// The saved font and background mode stay untouched, as they belong to a page being printed and
// not to the layout.
void CPrintableTable::Reset() {
    m_calculated = 0;
    m_fontTenths = kTableFontTenths;
    m_widestCells.clear();
    m_widestCell = wxPoint(0, 0);
    m_pages.clear();
    m_textWidths.clear();
    m_columnWidths.clear();
    m_rowPitch = 0;
    m_highestText = 0;
    m_pageCount = 0;
}

void CPrintableTable::CalculatePages(ITableTextMeasurer& measurer, const SPrintRect& page) {
    // Needed on a repeated layout too: m_highestText is only ever raised below, so a value left
    // from a larger font would keep the rows too high.
    Reset();
    const int rows = CountRows(), columns = CountColumns();
    // A point is 1/72 inch, so 6 points at 600 pixels per inch make 50 pixels.
    const int columnSpacing = MulDiv(kColumnSpacingPoints, measurer.GetPixelsPerInchX(), 72);
    const int rowSpacing = MulDiv(kRowSpacingPoints, measurer.GetPixelsPerInchY(), 72);

    // The widest text of every column and of the table, in the unshrunk font.
    measurer.SelectFont(kTableFontTenths);
    m_widestCells.assign(static_cast<size_t>(columns), wxPoint(0, 0));
    // Starting at −1 lets row 0 win even with an empty text of width 0.
    std::vector<int> widths(static_cast<size_t>(columns), -1);
    int widestColumn = 0;
    for (int c = 0; c < columns; ++c) {
        wxPoint& widest = m_widestCells[static_cast<size_t>(c)];
        widest = wxPoint(c, 0);
        for (int r = 0; r < rows; ++r) {
            const int w = measurer.GetTextExtent(TextOf(r, c)).x;
            // A strict comparison keeps the topmost row among equally wide texts, as the one below
            // keeps the leftmost column.
            if (w > widths[static_cast<size_t>(c)]) {
                widths[static_cast<size_t>(c)] = w;
                widest.y = r;
            }
        }
        if (widths[static_cast<size_t>(c)] > widths[static_cast<size_t>(widestColumn)])
            widestColumn = c;
    }
    m_widestCell = m_widestCells[static_cast<size_t>(widestColumn)];

    // The font: the first column beside the widest one must fit across the page, the row of
    // the widest text down it; else the font shrinks in proportion, to 1 point at the least.
    const wxSize first = measurer.GetTextExtent(TextOf(m_widestCells[0].y, 0));
    const wxSize widest = measurer.GetTextExtent(TextOf(m_widestCell.y, m_widestCell.x));
    const int neededWidth = first.x + columnSpacing + widest.x + columnSpacing;
    const int neededHeight = widest.y + rowSpacing;
    // A page 600 pixels wide where 800 are needed gives 80 × 600 / 800 = 60 tenths, a 6-point
    // font.
    int across = kTableFontTenths, down = kTableFontTenths;
    if (page.Width() < neededWidth)
        across =
            std::max(kSmallestTableFontTenths, MulDiv(kTableFontTenths, page.Width(), neededWidth));
    if (page.Height() < neededHeight)
        down = std::max(kSmallestTableFontTenths,
                        MulDiv(kTableFontTenths, page.Height(), neededHeight));
    if (across < kTableFontTenths || down < kTableFontTenths) {
        // The smaller size serves both directions. Selecting it here matters because the
        // measurements below must be taken in the font that is printed.
        m_fontTenths = std::min(across, down);
        measurer.SelectFont(m_fontTenths);
    }

    // Column widths and the row pitch in the table font, from the widest cells.
    m_textWidths.assign(static_cast<size_t>(columns), 0);
    m_columnWidths.assign(static_cast<size_t>(columns), 0);
    // Only the cell found widest at full size is measured again, one per column. The spacing added
    // to it is not scaled with the font.
    for (int c = 0; c < columns; ++c) {
        const wxPoint cell = m_widestCells[static_cast<size_t>(c)];
        const wxSize extent = measurer.GetTextExtent(TextOf(cell.y, cell.x));
        m_textWidths[static_cast<size_t>(c)] = extent.x;
        m_columnWidths[static_cast<size_t>(c)] = extent.x + columnSpacing;
        m_highestText = std::max(m_highestText, extent.y);
    }
    m_rowPitch = m_highestText + rowSpacing;

    // Strips of columns beside column 0, pages of rows below row 0.
    const std::vector<int> strips =
        FitRuns(m_columnWidths, page.left + m_columnWidths[0], page.right);
    // All rows share one pitch. With top 100, bottom 1000, pitch 200 and 8 rows, the header ends
    // at 300 and three rows fit below it, so the runs end at rows 3, 6 and 7.
    const std::vector<int> rowPages =
        FitRuns(std::vector<int>(static_cast<size_t>(rows), m_rowPitch), page.top + m_rowPitch,
                page.bottom);
    const int stripCount = static_cast<int>(strips.size());
    m_pageCount = stripCount * static_cast<int>(rowPages.size());
    m_pages.resize(static_cast<size_t>(m_pageCount));
    for (int p = 0; p < m_pageCount; ++p) {
        const int s = p % stripCount, q = p / stripCount;
        SPageCells& cells = m_pages[static_cast<size_t>(p)];
        // Each range starts one past the end of the run before it: strips ending at 2 and 3 give
        // columns 1 to 2, then column 3 alone, stored as first 3 and end 4.
        cells.firstColumn = s == 0 ? 1 : strips[static_cast<size_t>(s) - 1] + 1;
        cells.endColumn = strips[static_cast<size_t>(s)] + 1;
        cells.firstRow = q == 0 ? 1 : rowPages[static_cast<size_t>(q) - 1] + 1;
        cells.endRow = rowPages[static_cast<size_t>(q)] + 1;
    }
    // Set last, so that an exception thrown while measuring leaves the table marked as not laid
    // out and PrintPage refuses it.
    m_calculated = 1;
}

void CPrintableTable::CalculatePages(wxDC& dc, const SDeviceMetrics& device,
                                     const CPrintMargins& margins, const SPrintInfo& info) {
    // The measurer's destructor puts the context's font back when this method returns.
    CDCTextMeasurer measurer(dc, device.pixelsPerInchX, device.pixelsPerInchY);
    CalculatePages(measurer, margins.GetPrintRect(device, info));
}

SPageCells CPrintableTable::GetPageCells(int page) const {
    if (page < 1 || page > m_pageCount)
        return {};
    return m_pages[static_cast<size_t>(page) - 1];
}

bool CPrintableTable::PrintPage(wxDC& dc, int pixelsPerInchY, const SPrintRect& pageRect,
                                int page) {
    if (!IsCalculated() || page < 1 || page > m_pageCount)
        return false;
    m_previousFont = dc.GetFont();
    // The resolution must be the one used for the layout, or the texts will not match the stored
    // widths.
    dc.SetFont(TableFont(dc, pixelsPerInchY, m_fontTenths));
    BeginPage(dc);
    const SPageCells cells = m_pages[static_cast<size_t>(page) - 1];

    // Every text of a column starts at the same x: its box is as wide as the column's widest
    // text, centred in the cell.
    auto draw = [&](int row, int column, int x, int y) {
        const int width = m_columnWidths[static_cast<size_t>(column)];
        const wxRect cell(x, y, width, m_rowPitch);
        const int textWidth = m_textWidths[static_cast<size_t>(column)];
        // A column 250 wide with a widest text of 200 starts its texts 25 pixels in.
        const wxRect text(x + (width - textWidth) / 2, y + (m_rowPitch - m_highestText) / 2,
                          textWidth, m_highestText);
        DrawCell(row, column, dc, cell, text);
    };
    auto drawRow = [&](int row, int y) {
        int x = pageRect.left;
        draw(row, 0, x, y);
        x += m_columnWidths[0];
        for (int c = cells.firstColumn; c < cells.endColumn; ++c) {
            draw(row, c, x, y);
            x += m_columnWidths[static_cast<size_t>(c)];
        }
    };
    int y = pageRect.top;
    drawRow(0, y);
    // The header has taken the first pitch, so y moves down before each row is drawn.
    for (int r = cells.firstRow; r < cells.endRow; ++r) {
        y += m_rowPitch;
        drawRow(r, y);
    }

    // Undone in reverse order: an override of EndPage still finds the table font selected.
    EndPage(dc);
    dc.SetFont(m_previousFont.IsOk() ? m_previousFont : wxNullFont);
    return true;
}

bool CPrintableTable::PrintPage(wxDC& dc, const SDeviceMetrics& device,
                                const CPrintMargins& margins, const SPrintInfo& info) {
    // The rectangle is worked out anew from the margins, while the page list stays as laid out;
    // changed margins or paper call for CalculatePages first.
    return PrintPage(dc, device.pixelsPerInchY, margins.GetPrintRect(device, info),
                     info.currentPage);
}
