// Table printing: the layout of the pages with a measurer of the test's own (the font, the
// strips and row pages, their order), the cells each page prints, the cell colours of a result
// table and an order report read from a page rendered into a bitmap, and a print job written to
// a PostScript file.
#include "gui/shell/printable_table.h"
#include "gui/shell/table_printer.h"
#include "gui/shell/table_printout.h"

#include "common/ui/print_dialog.h"
#include "common/ui/tests/gui_test_support.h"
#include "gui/core/table.h"
#include "gui/core/table_item_id.h"
#include "gui/input/order_selection.h"
#include "model/output_quantity.h"
#include "platform/tests/temp_folder.h"
#include "reports/tests/text_report_fixtures.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every character 10 device pixels wide and every line 20 high in the 8-point font, both
// scaling with the font; a printer of 720 dots per inch, so that a column's spacing is 60 and a
// row's 20 pixels.
class CFakeMeasurer : public ITableTextMeasurer {
public:
    int GetPixelsPerInchX() const override { return 720; }
    int GetPixelsPerInchY() const override { return 720; }
    void SelectFont(int tenths) override {
        m_tenths = tenths;
        fonts.push_back(tenths);
    }
    wxSize GetTextExtent(const std::string& text) override {
        return wxSize(static_cast<int>(text.size()) * 10 * m_tenths / 80, 20 * m_tenths / 80);
    }
    std::vector<int> fonts;

private:
    int m_tenths = 80;
};

// A table whose texts come from a function; it records the cells each page draws.
class CGridTable : public CPrintableTable {
public:
    CGridTable(int rows, int columns, std::function<std::string(int, int)> text)
        : m_rows(rows), m_columns(columns), m_text(std::move(text)) {}
    int GetRowCount() const override { return m_rows; }
    int GetColumnCount() const override { return m_columns; }
    void GetCellText(std::string& text, int row, int column) const override {
        text = m_text(row, column);
    }
    void DrawCell(int row, int column, wxDC& dc, const wxRect& cell, const wxRect& text) override {
        drawn.push_back({row, column, cell});
        CPrintableTable::DrawCell(row, column, dc, cell, text);
        DrawCellText(row, column, dc, text, 0);
    }
    struct SDrawn {
        int row, column;
        wxRect cell;
    };
    std::vector<SDrawn> drawn;

private:
    int m_rows, m_columns;
    std::function<std::string(int, int)> m_text;
};

std::string Letters(int count) {
    return std::string(static_cast<size_t>(count), 'x');
}

TEST(TablePrinting, TheFontShrinksWithTheWidestColumnsButNeverBelowOnePoint) {
    // Needed width: column 0's widest text and the table's widest text, each with 60 pixels of
    // spacing; needed height: the widest text's line and 20 pixels.
    struct SCase {
        const char* name;
        int first, widest; // characters of column 0's and of the widest text
        SPrintRect page;
        int tenths;
    };
    const SCase cases[] = {
        {"fits: 8 points", 10, 30, {0, 0, 1000, 1000}, 80},
        // 400 + 60 + 1480 + 60 = 2000, twice the page: 80 × 1/2 tenths.
        {"twice the page width: 4 points", 40, 148, {0, 0, 1000, 1000}, 40},
        {"a margin changes nothing but the width", 40, 148, {300, 50, 1300, 1050}, 40},
        {"a hundred times the page width: 1 point", 40, 9940, {0, 0, 1000, 1000}, 10},
        // 20 + 20 = 40 pixels of line, the page 20 high.
        {"half the line's height: 4 points", 10, 30, {0, 0, 1000, 20}, 40},
        {"the smaller of the two", 40, 148, {0, 0, 1000, 10}, 20},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGridTable table(3, 3, [&](int row, int column) {
            if (column == 0)
                return Letters(row == 2 ? c.first : 1);
            return Letters(column == 2 && row == 1 ? c.widest : 2);
        });
        CFakeMeasurer measurer;
        table.CalculatePages(measurer, c.page);
        ASSERT_TRUE(table.IsCalculated());
        EXPECT_EQ(table.GetFontTenths(), c.tenths);
        EXPECT_EQ(table.GetWidestCell(), wxPoint(2, 1));
        EXPECT_EQ(table.GetWidestCells()[0], wxPoint(0, 2));
        // The widths are measured again in the table's font: a column is its text and the
        // spacing of 6 points, which does not shrink.
        EXPECT_EQ(table.GetTextWidths()[0], c.first * 10 * c.tenths / 80);
        EXPECT_EQ(table.GetColumnWidths()[0], c.first * 10 * c.tenths / 80 + 60);
        EXPECT_EQ(table.GetRowPitch(), 20 * c.tenths / 80 + 20);
        EXPECT_EQ(measurer.fonts.front(), 80);
        EXPECT_EQ(measurer.fonts.back(), c.tenths);
    }
}

TEST(TablePrinting, PagesRunAcrossTheStripsFirstThenDownWithTheHeaderAndFirstColumnOnEach) {
    // Column 0 is 90 pixels wide, columns 1 to 4 360 each, rows 40 high. On a page of 1000 by
    // 200 pixels beside column 0 there is room for two of the columns, and below the header
    // row for four rows: ten data rows make three row pages.
    CGridTable table(11, 5, [](int row, int column) {
        return column == 0 ? Letters(3) : Letters(29) + std::to_string(row % 10);
    });
    CFakeMeasurer measurer;
    const SPrintRect page{50, 30, 1050, 230};
    table.CalculatePages(measurer, page);
    ASSERT_EQ(table.GetPageCount(), 6);
    const std::vector<SPageCells> expected = {{1, 1, 3, 5}, {3, 1, 5, 5},  {1, 5, 3, 9},
                                              {3, 5, 5, 9}, {1, 9, 3, 11}, {3, 9, 5, 11}};
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(table.GetPageCells(p), expected[static_cast<size_t>(p) - 1]) << "page " << p;
    EXPECT_EQ(table.GetPageCells(0), SPageCells{});
    EXPECT_EQ(table.GetPageCells(7), SPageCells{});

    // Every page: the header row and column 0, then the page's cells, row by row.
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p);
        const SPageCells cells = expected[static_cast<size_t>(p) - 1];
        table.drawn.clear();
        lvxtest::Render(wxSize(1100, 260),
                        [&](wxDC& dc) { EXPECT_TRUE(table.PrintPage(dc, 720, page, p)); });
        std::vector<std::pair<int, int>> order;
        for (int r :
             {0, cells.firstRow, cells.firstRow + 1, cells.firstRow + 2, cells.firstRow + 3}) {
            if (r != 0 && r >= cells.endRow)
                break;
            order.push_back({r, 0});
            for (int c = cells.firstColumn; c < cells.endColumn; ++c)
                order.push_back({r, c});
        }
        ASSERT_EQ(table.drawn.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const auto& d = table.drawn[i];
            EXPECT_EQ(std::make_pair(d.row, d.column), order[i]) << i;
            const int slot = d.row == 0 ? 0 : d.row - cells.firstRow + 1;
            const int x = d.column == 0 ? 50 : 140 + 360 * (d.column - cells.firstColumn);
            EXPECT_EQ(d.cell, wxRect(x, 30 + 40 * slot, d.column == 0 ? 90 : 360, 40)) << i;
        }
    }

    // No page outside the layout, nor before it.
    lvxtest::Render(wxSize(10, 10), [&](wxDC& dc) {
        EXPECT_FALSE(table.PrintPage(dc, 720, page, 0));
        EXPECT_FALSE(table.PrintPage(dc, 720, page, 7));
        table.Reset();
        EXPECT_FALSE(table.PrintPage(dc, 720, page, 1));
    });
}

TEST(TablePrinting, AHeaderOnlyTablePrintsOnePagePerStripWithTheHeaderRowAlone) {
    CGridTable table(1, 5, [](int, int column) { return column == 0 ? Letters(3) : Letters(30); });
    CFakeMeasurer measurer;
    const SPrintRect page{0, 0, 1000, 200};
    table.CalculatePages(measurer, page);
    ASSERT_EQ(table.GetPageCount(), 2);
    EXPECT_EQ(table.GetPageCells(1), (SPageCells{1, 1, 3, 1}));
    EXPECT_EQ(table.GetPageCells(2), (SPageCells{3, 1, 5, 1}));
    lvxtest::Render(wxSize(1000, 200), [&](wxDC& dc) { table.PrintPage(dc, 720, page, 2); });
    ASSERT_EQ(table.drawn.size(), 3u);
    for (const auto& d : table.drawn)
        EXPECT_EQ(d.row, 0);

    // A table of one column: one strip of column 0 alone.
    CGridTable single(3, 1, [](int, int) { return Letters(4); });
    single.CalculatePages(measurer, page);
    ASSERT_EQ(single.GetPageCount(), 1);
    EXPECT_EQ(single.GetPageCells(1), (SPageCells{1, 1, 1, 3}));
}

// ---- colours on a rendered page

constexpr int kDpi = 200;
const SPrintRect kPage{20, 20, 1180, 580};

// The rectangle of cell (row, column) on page 1 of a table laid out on kPage.
wxRect CellRect(const CPrintableTable& table, int row, int column) {
    const std::vector<int>& widths = table.GetColumnWidths();
    int x = kPage.left;
    for (int c = 0; c < column; ++c)
        x += widths[static_cast<size_t>(c)];
    return wxRect(x, kPage.top + row * table.GetRowPitch(), widths[static_cast<size_t>(column)],
                  table.GetRowPitch());
}

// The fill of a cell: a pixel left of its text, inside its border.
wxColour FillOf(const wxImage& page, const CPrintableTable& table, int row, int column) {
    const wxRect cell = CellRect(table, row, column);
    return lvxtest::PixelAt(page, cell.x + 3, cell.y + cell.height / 2);
}

struct SInk {
    int dark = 0; // black text
    int red = 0;
    int blue = 0;
};

// The text pixels of a cell, by colour (the insides of its border).
SInk InkOf(const wxImage& page, const CPrintableTable& table, int row, int column) {
    const wxRect cell = CellRect(table, row, column).Deflate(2);
    SInk ink;
    for (int y = cell.y; y < cell.GetBottom(); ++y)
        for (int x = cell.x; x < cell.GetRight(); ++x) {
            const int r = page.GetRed(x, y), g = page.GetGreen(x, y), b = page.GetBlue(x, y);
            if (r < 100 && g < 100 && b < 100)
                ++ink.dark;
            else if (r > 180 && g < 90 && b < 90)
                ++ink.red;
            else if (b > 180 && r < 90 && g < 90)
                ++ink.blue;
        }
    return ink;
}

wxImage RenderPage(CPrintableTable& table) {
    return lvxtest::Render(wxSize(1200, 600), [&](wxDC& dc) {
        CDCTextMeasurer measurer(dc, kDpi, kDpi);
        table.CalculatePages(measurer, kPage);
        EXPECT_EQ(table.GetPageCount(), 1);
        EXPECT_TRUE(table.PrintPage(dc, kDpi, kPage, 1));
    });
}

TableItemId WavelengthStep(int step) {
    return PackTableItemId(true, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, 0, 0, step);
}

ColumnId Quantity(int quantity) {
    return ColumnId_Make(false, quantity, false, 0, true, 0, false, 4);
}

TEST(TablePrinting, AResultTablePrintsItsDoubtfulRowsInTheirColours) {
    // Three wavelength steps: the first failed, the second has an energy balance of 1.5, the
    // third is sound.
    CScanParams plan;
    std::unique_ptr<CInParams> in = MakeGrating();
    in->PolarizationType() = OUT_POLARIZATION_NON_POLARIZED;
    AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 600, 100, 100, 20, false, false);
    CreateAndStampRecords(plan);
    for (int s = 0; s < 3; ++s) {
        CStepOutParams* step = ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, s);
        step->outParams->EnergyBalance().SetValue(s == 1 ? 1.5 : 1.0);
        step->outParams->Absorption().SetValue(0.0);
        step->outParams->SetReflectedOrders(0, 0, true);
        step->outParams->Efficiency().GetAt(0).SetValue(0.5);
    }
    ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, 0)->status.ok = 0;

    CTable table = CTable::MakeNew("Table 1");
    table.Columns().push_back(Quantity(OUTPUT_ENERGY_BALANCE));
    table.Columns().push_back(Quantity(OUTPUT_ABSORPTION));
    table.Columns().push_back(Quantity(OUTPUT_EFFICIENCY));
    for (int s = 0; s < 3; ++s)
        table.Rows().push_back({WavelengthStep(s), WavelengthStep(s)});

    CTablePrinter printer(&table, &plan, in.get());
    ASSERT_EQ(printer.GetRowCount(), 4);
    ASSERT_EQ(printer.GetColumnCount(), 4);
    std::string text;
    printer.GetCellText(text, 0, 1);
    EXPECT_EQ(text, "Bal.");
    printer.GetCellText(text, 2, 1);
    EXPECT_EQ(text, "1.5000");
    printer.GetCellText(text, 1, 2);
    EXPECT_EQ(text, "--") << "a failed step has no values";

    const wxImage page = RenderPage(printer);
    lvxtest::SaveScreenshot(page, "table_printing_result_table");
    const wxColour white(255, 255, 255);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(testing::Message() << "column " << c);
        EXPECT_EQ(FillOf(page, printer, 0, c), wxColour(192, 192, 192));
        EXPECT_EQ(FillOf(page, printer, 1, c),
                  c == 0 ? wxColour(224, 120, 120) : wxColour(255, 140, 140));
        EXPECT_EQ(FillOf(page, printer, 2, c),
                  c == 0 ? wxColour(224, 224, 200) : wxColour(255, 255, 224));
        EXPECT_EQ(FillOf(page, printer, 3, c), c == 0 ? wxColour(224, 224, 224) : white);
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r);
            const SInk ink = InkOf(page, printer, r, c);
            // The scan step and the balance of the doubtful row are red, every other text black.
            const bool red = r == 2 && (c == 0 || c == 1);
            EXPECT_EQ(ink.red > 0, red);
            EXPECT_EQ(ink.dark > 0, !red);
        }
    }

    // A table whose columns were all taken away still prints the first column of its rows.
    CTable bare;
    bare.Rows() = table.Rows();
    CTablePrinter barePrinter(&bare, &plan, in.get());
    const wxImage barePage = RenderPage(barePrinter);
    EXPECT_EQ(FillOf(barePage, barePrinter, 0, 0), wxColour(192, 192, 192));
    EXPECT_EQ(FillOf(barePage, barePrinter, 3, 0), wxColour(224, 224, 224));
}

// An order report list of three orders, 1, 0 and -1, of which 0 is a Rayleigh order, with the
// columns "Order #", "Eff." and "Comment".
class CFakeOrderReport : public IPrintableOrderReport {
public:
    int GetItemCount() const override { return 3; }
    int GetHeaderItemCount() const override { return 3; }
    int GetColumnId(int position) const override {
        const int ids[] = {0, 1, kCommentColumnId};
        return ids[position];
    }
    std::string GetColumnTitle(int record) const override {
        return CLvxOrderSelection::GetColumnName(record);
    }
    int GetItemData(int item) const override { return 1 - item; }
    std::string GetCellText(int order, int position) const override {
        if (GetColumnId(position) == kCommentColumnId)
            return order == 0 ? "Rayleigh order" : std::string();
        return "0.12345678";
    }
    bool IsHighlightedRow(int item) const override { return GetItemData(item) == 0; }
};

TEST(TablePrinting, AnOrderReportPrintsAHighlightedOrdersNumberAndCommentInBlue) {
    CFakeOrderReport list;
    CTablePrinter printer(&list);
    ASSERT_EQ(printer.GetRowCount(), 4);
    std::vector<std::string> header, middle;
    for (int c = 0; c < 3; ++c) {
        std::string text;
        printer.GetCellText(text, 0, c);
        header.push_back(text);
        printer.GetCellText(text, 2, c);
        middle.push_back(text);
    }
    EXPECT_EQ(header, (std::vector<std::string>{"Order #", "Eff.", "Comment"}));
    EXPECT_EQ(middle, (std::vector<std::string>{"0", "0.12345678", "Rayleigh order"}));

    const wxImage page = RenderPage(printer);
    lvxtest::SaveScreenshot(page, "table_printing_order_report");
    const SInk number = InkOf(page, printer, 2, 0), efficiency = InkOf(page, printer, 2, 1),
               comment = InkOf(page, printer, 2, 2), other = InkOf(page, printer, 1, 0);
    EXPECT_GT(number.blue, 0);
    EXPECT_EQ(number.dark, 0);
    EXPECT_GT(comment.blue, 0);
    EXPECT_EQ(comment.dark, 0);
    EXPECT_GT(efficiency.dark, 0) << "the efficiencies in the default colour";
    EXPECT_EQ(efficiency.blue, 0);
    EXPECT_GT(other.dark, 0);
    EXPECT_EQ(other.blue, 0);
    EXPECT_EQ(FillOf(page, printer, 2, 0), wxColour(224, 224, 224));
    EXPECT_EQ(FillOf(page, printer, 2, 1), wxColour(255, 255, 255));
}

int CountPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string ps = text.str();
    int n = 0;
    for (size_t at = ps.find("%%Page: "); at != std::string::npos; at = ps.find("%%Page: ", at + 1))
        ++n;
    return n;
}

TEST(TablePrinting, APrintJobPrintsEveryPageOfTheLayoutWithItsHeaderAndFooter) {
    lvxtest::TempFolder tmp;
    const std::string file = tmp.Path() + "/table.ps";
    CGridTable table(200, 3, [](int row, int column) {
        return row == 0 ? "Column " + std::to_string(column) : std::to_string(row * 7 + column);
    });
    CPrintMargins margins;
    margins.SetTitle("Table 1");
    CTablePrintout printout(table, margins);
    wxPrintDialogData chosen;
    chosen.SetMinPage(1);
    chosen.SetMaxPage(100);
    chosen.SetFromPage(1);
    chosen.SetToPage(100); // the job keeps to the printout's own pages
    chosen.SetAllPages(true);
    chosen.SetPrintToFile(true);
    chosen.GetPrintData().SetFilename(wxString::FromUTF8(file.c_str()));
    ASSERT_TRUE(PrintChosenPages(nullptr, printout, chosen));
    // 200 rows of an 8-point font do not fit one sheet, and every page of the layout is printed.
    EXPECT_GT(table.GetPageCount(), 1);
    EXPECT_EQ(CountPages(file), table.GetPageCount());
    int minPage = 0, maxPage = 0, from = -1, to = -1;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, table.GetPageCount());
    EXPECT_EQ(from, 0) << "the range chosen in the print dialog decides";
    EXPECT_TRUE(printout.HasPage(maxPage));
    EXPECT_FALSE(printout.HasPage(maxPage + 1));

    // A sheet of letter paper at 100 dots per inch with half-inch margins, as the printout
    // draws it: the title above the table, the date and "Page 2 of 3" below it.
    const SDeviceMetrics sheet = MetricsOfSheet(100, 850, 1100);
    margins.SetMargins(SPrintRect{500, 500, 500, 500});
    SPrintInfo info{DrawRectOf(sheet), 2, 1, 3};
    const wxImage page = lvxtest::Render(wxSize(850, 1100), [&](wxDC& dc) {
        CDCTextMeasurer measurer(dc, 100, 100);
        table.CalculatePages(measurer, margins.GetPrintRect(sheet, info));
        EXPECT_TRUE(PrintTablePage(dc, sheet, table, margins, info));
    });
    lvxtest::SaveScreenshot(page, "table_printing_sheet");
    const SPrintRect content = margins.GetPrintRect(sheet, info);
    // The table starts at the content's corner with its grey header cell; the header band
    // above and the footer band below carry ink.
    EXPECT_EQ(lvxtest::PixelAt(page, content.left + 3, content.top + 5), wxColour(192, 192, 192));
    EXPECT_GT(lvxtest::CountInk(page, wxRect(50, 50, 750, content.top - 50)), 0);
    EXPECT_GT(lvxtest::CountInk(page, wxRect(50, content.bottom + 2, 750, 1050 - content.bottom)),
              0);
}

} // namespace
