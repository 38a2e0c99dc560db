/*
 * Builds a workbook in memory as a report sheet and a data sheet and writes both out in one step,
 * or loads a single sheet for reading. An object is closed, writing or reading, and that mode is
 * tested before either sheet pointer is used. Cell setters go through Put, which stores the cell
 * and moves the last-used row. Curves and grids are copied into queues first; the chart calls then
 * turn them into data-sheet columns and chart records placed below that row. Only finished chart
 * records reach Save, so data still queued at that point is not written.
 */
#include "reports/excel_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/whole_file.h"
#include "reports/xls_reader.h"
#include "reports/xlsx_reader.h"
#include "reports/xlsx_writer.h"

namespace {

// Also given to the sheet filled by OpenExisting, whatever the worksheet in the file is called.
const char kReportSheetName[] = "Sheet1";
const char kDataSheetName[] = "Chart data";

// Excel allows at most 255 series in one chart.
constexpr int kMaxSeriesPerChart = 255;

// Curve colours when the caller gives none (0xRRGGBB).
constexpr std::array<uint32_t, 10> kDefaultColours = {0x1F77B4, 0xFF7F0E, 0x2CA02C, 0xD62728,
                                                      0x9467BD, 0x8C564B, 0xE377C2, 0x7F7F7F,
                                                      0xBCBD22, 0x17BECF};

// Shared by all workbook objects of a thread: reading a cell of a second workbook replaces the
// text obtained from the first.
thread_local std::string t_currentCellText;

// The suffix must be given in lower case, since only the text's letters are folded. Just A to Z
// are folded, so the result does not depend on the locale.
bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (text.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const char a = text[text.size() - n + i];
        const char lower = static_cast<char>(a >= 'A' && a <= 'Z' ? a + 32 : a);
        if (lower != suffix[i]) {
            return false;
        }
    }
    return true;
}

// The workbook is always written as .xlsx, so its name must say so.
std::string XlsxFileName(const std::string& name) {
    // The longer ending is tested first and returned unchanged, which keeps the caller's spelling:
    // "A.XLSX" stays as it is, "a.XLS" becomes "a.xlsx" and "a.v2" becomes "a.v2.xlsx".
    if (EndsWithNoCase(name, ".xlsx")) {
        return name;
    }
    if (EndsWithNoCase(name, ".xls")) {
        return name.substr(0, name.size() - 4) + ".xlsx";
    }
    return name + ".xlsx";
}

// Windows colour values are 0x00BBGGRR; the workbook wants 0xRRGGBB.
uint32_t ColourFromColorRef(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    // Red and blue change places, green stays and the top byte is dropped: 0x00FF8000 gives
    // 0x0080FF.
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The colour moved towards white by `amount` (0 .. 1): the rows of one grid get shades of
// its colour, darkest first.
uint32_t Lighten(uint32_t rgb, double amount) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double c = static_cast<double>((rgb >> shift) & 0xFFu);
        // Each channel covers the given share of its distance to 255: 31 with amount 0.6 gives 31
        // + 224 * 0.6 = 165.4, rounded to 165. Amount 0 keeps the colour and 1 gives white.
        const auto v = static_cast<uint32_t>(std::lround(c + (255.0 - c) * amount));
        out |= std::min<uint32_t>(v, 255u) << shift;
    }
    return out;
}

// Creating a file needs both write and search permission on its folder. A bare file name has no
// parent path and stands for the current folder. The error_code overload keeps a failing lookup
// from throwing and makes it count as no folder.
bool FolderIsWritable(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    return std::filesystem::is_directory(folder, ec) && access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

CExcelFile::CExcelFile() = default;
CExcelFile::~CExcelFile() = default;

// The open workbook is closed before any check, so a refused name leaves the object closed rather
// than on the old workbook. No file is created here; the checks only report an unusable target
// early, before a report is built.
int CExcelFile::CreateNew(const std::string& fileName) {
    Close();
    m_lastError.clear();
    if (fileName.empty()) {
        m_lastError = "no file name";
        return 0;
    }
    const std::string name = XlsxFileName(fileName);
    const std::filesystem::path path(name);
    std::error_code ec;
    // The caller's name is tested as well as the changed one, because adding the ending can hide a
    // folder: "out/" would turn into "out/.xlsx", which looks like a file.
    if (std::filesystem::path(fileName).filename().empty() ||
        std::filesystem::is_directory(fileName, ec) || std::filesystem::is_directory(path, ec)) {
        m_lastError = "the name is a folder";
        return 0;
    }
    if (!FolderIsWritable(path)) {
        m_lastError = "the folder does not exist or cannot be written";
        return 0;
    }
    m_fileName = name;
    m_sheet = std::make_unique<CExcelSheet>(kReportSheetName);
    m_data = std::make_unique<CExcelSheet>(kDataSheetName);
    // Close returns early on an object that was not open, so the row counter is set here too;
    // IncMaxRow may have moved it while nothing was open.
    m_maxRow = -1;
    m_mode = Mode::Writing;
    return 1;
}

// The mode becomes Reading only after the whole sheet was read, so every failure leaves the object
// closed. The data sheet stays null in this mode, which is why the code that touches it must first
// check CanWrite.
int CExcelFile::OpenExisting(const std::string& fileName) {
    Close();
    m_lastError.clear();
    unsigned char magic[8] = {};
    // The byte count guards the comparisons below: a file shorter than a signature must not match
    // on the zeros the buffer started with.
    size_t got = 0;
    if (FILE* f = std::fopen(fileName.c_str(), "rb")) {
        got = std::fread(magic, 1, sizeof magic, f);
        std::fclose(f);
    } else {
        m_lastError = "the file cannot be opened";
        return 0;
    }
    static const unsigned char kZip[4] = {'P', 'K', 3, 4};
    // The compound-file signature of the binary Excel 97-2003 workbooks.
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // Filled as a local object, so a sheet that was only partly read is dropped on failure and
    // never becomes the member.
    auto sheet = std::make_unique<CExcelSheet>(kReportSheetName);
    bool ok = false;
    if (got >= 4 && std::memcmp(magic, kZip, 4) == 0) {
        ok = ReadXlsxWorkbook(fileName, *sheet, m_lastError);
    } else if (got == 8 && std::memcmp(magic, kCompound, 8) == 0) {
        ok = ReadXlsWorkbook(fileName, *sheet, m_lastError);
    } else {
        m_lastError = "not a workbook";
    }
    if (!ok) {
        return 0;
    }
    m_fileName = fileName;
    m_sheet = std::move(sheet);
    m_maxRow = m_sheet->GetLastRow();
    m_mode = Mode::Reading;
    return 1;
}

// The sum is taken in 64 bits so that a large count cannot overflow, then held at the last row of
// the sheet. From -1 a count of 1 gives 0, so a block started at GetMaxRow() + 1 begins in row 1.
void CExcelFile::IncMaxRow(int count) {
    if (count > 0) {
        m_maxRow = static_cast<int>(
            std::min<int64_t>(static_cast<int64_t>(m_maxRow) + count, CExcelSheet::kMaxRows - 1));
    }
}

// The common end of the cell setters. The last-used row moves only when the sheet accepted the
// cell, and it never moves back, so cells may be written in any row order.
int CExcelFile::Put(int row, int column, CExcelCell cell) {
    if (!CanWrite() || !m_sheet->Set(row, column, std::move(cell))) {
        return 0;
    }
    m_maxRow = std::max(m_maxRow, row);
    return 1;
}

// The length is checked after cleaning, because replacing a bad byte by U+FFFD can make the text
// longer. A text over the limit is refused here, while DataText shortens it.
int CExcelFile::SetCellString(int row, int column, const std::string& text) {
    CExcelCell cell;
    cell.kind = CExcelCell::Kind::Text;
    cell.text = SanitizeUtf8(text);
    if (cell.text.size() > CExcelSheet::kMaxTextBytes) {
        return 0;
    }
    if (cell.text.empty()) {
        // An empty text is an empty cell; the row still counts as written.
        cell.kind = CExcelCell::Kind::Empty;
    }
    return Put(row, column, std::move(cell));
}

// NaN and the infinities take the text path, so a Double cell made here holds a finite number.
int CExcelFile::SetCellDouble(int row, int column, double value) {
    if (!std::isfinite(value)) {
        return SetCellString(row, column, FormatShortestDouble(value));
    }
    CExcelCell cell;
    cell.kind = CExcelCell::Kind::Double;
    cell.number = value;
    return Put(row, column, std::move(cell));
}

int CExcelFile::SetCellLong(int row, int column, int64_t value) {
    CExcelCell cell;
    cell.kind = CExcelCell::Kind::Long;
    cell.integer = value;
    return Put(row, column, std::move(cell));
}

// The last alternative needs no test: a value that is neither text nor real must be the integer.
int CExcelFile::SetCell(int row, int column, const CExcelVariant& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return SetCellString(row, column, *text);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return SetCellDouble(row, column, *real);
    }
    return SetCellLong(row, column, std::get<int64_t>(value));
}

// The cell keeps the total in seconds along with the original text: "01:02:03" is stored as 3723.
// A text that does not parse is still written, so a 0 result means that the cell was refused, not
// that the form was unknown.
int CExcelFile::SetCellStringCalc(int row, int column, const std::string& duration) {
    int64_t seconds = 0;
    if (!ParseDurationText(duration, seconds)) {
        return SetCellString(row, column, duration);
    }
    CExcelCell cell;
    cell.kind = CExcelCell::Kind::Duration;
    cell.number = static_cast<double>(seconds);
    cell.text = duration;
    return Put(row, column, std::move(cell));
}

// The text is cleared first, so after a failed call GetCellString gives an empty text and not that
// of the previous cell. An empty cell counts as success, so callers must look at the text to tell
// it from a filled one.
int CExcelFile::ObtainCellString(int row, int column) {
    t_currentCellText.clear();
    if (m_mode == Mode::Closed || !CExcelSheet::IsValidCell(row, column)) {
        return 0;
    }
    if (const CExcelCell* cell = m_sheet->Find(row, column)) {
        t_currentCellText = cell->ToText();
    }
    return 1;
}

// Static, because the text belongs to the thread and not to an object. It returns a copy, which
// stays valid after the next ObtainCellString.
std::string CExcelFile::GetCellString() {
    return t_currentCellText;
}

// The cell belongs to the sheet, so the pointer must not be used after Close, CreateNew or
// OpenExisting.
const CExcelCell* CExcelFile::GetCell(int row, int column) const {
    return m_mode == Mode::Closed ? nullptr : m_sheet->Find(row, column);
}

// Blocks are handed out from left to right and are not given back while the workbook is open. The
// limit is compared by subtraction, so a very large width cannot overflow the sum; it makes the
// right side negative and is refused.
int CExcelFile::ReserveDataColumns(int width) {
    if (width < 1 || m_dataColumns > CExcelSheet::kMaxColumns - width) {
        return -1;
    }
    const int base = m_dataColumns;
    m_dataColumns += width;
    return base;
}

// Returns the text with its cell position, so a chart title and the table cell under it agree. An
// empty text writes no cell but still carries the position.
CExcelChartText CExcelFile::DataText(int row, int column, const std::string& text) {
    CExcelChartText item;
    item.text = SanitizeUtf8(text);
    if (item.text.size() > CExcelSheet::kMaxTextBytes) {
        item.text.resize(CExcelSheet::kMaxTextBytes);
        item.text = SanitizeUtf8(item.text); // a cut may split a character
    }
    item.row = row;
    item.column = column;
    if (!item.text.empty()) {
        CExcelCell cell;
        cell.kind = CExcelCell::Kind::Text;
        cell.text = item.text;
        m_data->Set(row, column, std::move(cell));
    }
    return item;
}

void CExcelFile::PlaceChart(CExcelChart& chart) {
    // One empty row above the chart; the rows it covers count as used.
    chart.anchorRow = m_maxRow + 2;
    chart.anchorColumn = 0;
    // With row 9 as the last used one, the chart starts in row 11 and the counter moves to 34. The
    // caller must have checked that these rows exist.
    m_maxRow = chart.anchorRow + kChartRows - 1;
}

// The arrays are copied, so the caller may free them right after the call. A curve without points
// is queued too, as it keeps its place in the colour table of SaveCharts.
int CExcelFile::AddChart(const std::string& name, const std::string& caption, int count,
                         const double* x, const double* y, const uint8_t* valid) {
    // Three header rows above the points on the data sheet.
    if (!CanWrite() || count < 0 || count > CExcelSheet::kMaxRows - 3 ||
        (count > 0 && (x == nullptr || y == nullptr))) {
        return 0;
    }
    SCurve curve;
    curve.name = name;
    curve.caption = caption;
    curve.x.assign(x, x + count);
    curve.y.assign(y, y + count);
    if (valid != nullptr) {
        curve.valid.assign(valid, valid + count);
    } else {
        curve.valid.assign(static_cast<size_t>(count), 1);
    }
    m_curves.push_back(std::move(curve));
    return 1;
}

// The limits come as x minimum, y maximum, x maximum, y minimum. All four are doubles, so a
// swapped pair compiles and merely turns that axis's limits off.
int CExcelFile::SaveCharts(const std::string& title, const std::string& xTitle,
                           const std::string& yTitle, uint8_t showGrid, uint8_t showLegend,
                           uint8_t logY, uint8_t showNodes, uint8_t reverseX, double xMin,
                           double yMax, double xMax, double yMin, const int32_t* colours) {
    std::vector<SCurve> curves;
    // The queue is taken over before any check, so each return empties it and the curves of a
    // failed chart cannot turn up in the next one.
    curves.swap(m_curves);
    // PlaceChart ends at m_maxRow + 1 + kChartRows, so this value must itself be a valid row
    // index.
    if (!CanWrite() || curves.empty() || m_maxRow + 1 + kChartRows >= CExcelSheet::kMaxRows) {
        return 0;
    }
    // Layout of the block on the data sheet, two columns a curve:
    //   row 0  the chart title
    //   row 1  curve name, curve caption
    //   row 2  x-axis title, y-axis title
    //   row 3+ x, y of each point (an invalid point has no y, so the line breaks there)
    const int base = ReserveDataColumns(2 * static_cast<int>(curves.size()));
    if (base < 0) {
        return 0;
    }
    CExcelChart chart;
    chart.title = DataText(0, base, title);
    chart.xTitle = DataText(2, base, xTitle);
    chart.yTitle = DataText(2, base + 1, yTitle);
    chart.grid = showGrid != 0;
    chart.legend = showLegend != 0;
    chart.logY = logY != 0;
    chart.markers = showNodes != 0;
    chart.reverseX = reverseX != 0;
    // A reversed or equal pair leaves the axis without limits, and so does NaN. The values are
    // copied below either way, so the writer must go by the flags.
    chart.hasXLimits = std::isfinite(xMin) && std::isfinite(xMax) && xMin < xMax;
    chart.hasYLimits =
        std::isfinite(yMin) && std::isfinite(yMax) && yMin < yMax && (!chart.logY || yMin > 0);
    chart.xMin = xMin;
    chart.xMax = xMax;
    chart.yMin = yMin;
    chart.yMax = yMax;
    for (size_t k = 0; k < curves.size(); ++k) {
        const SCurve& curve = curves[k];
        // Curve k owns two columns: with base 4, curve 2 gets columns 8 and 9.
        const int column = base + 2 * static_cast<int>(k);
        DataText(1, column, curve.name);
        DataText(1, column + 1, curve.caption);
        // The axis titles are repeated above every pair of columns, so each curve's table can be
        // read alone. For the first curve this rewrites the same cells with the same texts.
        DataText(2, column, xTitle);
        DataText(2, column + 1, yTitle);
        const int n = static_cast<int>(curve.x.size());
        for (int i = 0; i < n; ++i) {
            // A point that is left out keeps its row, so row 3 + i belongs to point i in both
            // columns and later points do not shift.
            if (std::isfinite(curve.x[i])) {
                CExcelCell cell;
                cell.kind = CExcelCell::Kind::Double;
                cell.number = curve.x[i];
                m_data->Set(3 + i, column, std::move(cell));
            }
            if (curve.valid[i] != 0 && std::isfinite(curve.y[i])) {
                CExcelCell cell;
                cell.kind = CExcelCell::Kind::Double;
                cell.number = curve.y[i];
                m_data->Set(3 + i, column + 1, std::move(cell));
            }
        }
        if (n == 0) {
            continue; // nothing to draw, but its columns still say it was there
        }
        CExcelChartSeries series;
        const std::string label =
            curve.caption.empty() ? curve.name : curve.name + " " + curve.caption;
        series.name.text = SanitizeUtf8(label);
        series.name.row = 1;
        series.name.column = column;
        // The ranges include their last row: 5 points fill rows 3 to 7, and 2 + n is 7.
        series.x = {3, column, 2 + n, column};
        series.y = {3, column + 1, 2 + n, column + 1};
        // Indexed by the curve's place in the queue, not by the number of series made, so an empty
        // curve does not shift the colours after it. A given table needs an entry for each queued
        // curve.
        series.rgb = colours != nullptr ? ColourFromColorRef(colours[k])
                                        : kDefaultColours[k % kDefaultColours.size()];
        chart.series.push_back(std::move(series));
    }
    // Reached when each curve was empty. No report rows are taken, but the data columns stay
    // reserved.
    if (chart.series.empty()) {
        return 0;
    }
    PlaceChart(chart);
    m_charts.push_back(std::move(chart));
    return 1;
}

int CExcelFile::AddChart3D(const std::string& yName, const std::string& xName,
                           const std::string& zName, int rows, int columns, const double* x,
                           const double* y, const double* z, const uint8_t* invalid) {
    // The block on the data sheet has a title row and a row of x values above the grid, and
    // a column of z values before it.
    if (!CanWrite() || rows < 1 || columns < 1 || rows > CExcelSheet::kMaxRows - 2 ||
        columns > CExcelSheet::kMaxColumns - 3 || x == nullptr || y == nullptr || z == nullptr) {
        return 0;
    }
    // Both factors are widened before multiplying, as the two sizes together can pass the range of
    // int.
    const size_t points = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    SGrid grid;
    grid.yName = yName;
    grid.xName = xName;
    grid.zName = zName;
    grid.rows = rows;
    grid.columns = columns;
    grid.x.assign(x, x + columns);
    grid.z.assign(z, z + rows);
    grid.y.assign(y, y + points);
    if (invalid != nullptr) {
        grid.invalid.assign(invalid, invalid + points);
    } else {
        grid.invalid.assign(points, 0);
    }
    m_grids.push_back(std::move(grid));
    return 1;
}

// Works in two stages: all grids are laid out with a local row counter and chart list, and these
// reach the members only when every chart found room. A failure on the way adds no chart, though
// the data columns filled so far stay taken.
int CExcelFile::SaveCharts3D(std::span<const std::string> legends, const std::string& xTitle,
                             const std::string& yTitle, const std::string& zTitle, uint8_t showGrid,
                             uint8_t showLegend, uint8_t logY, uint8_t showNodes, uint8_t reverseX,
                             uint8_t nodeSwitch, std::span<const int> columnCounts, int count,
                             std::span<const int> rowCounts, std::span<const int32_t> colours) {
    (void)rowCounts; // the grids carry their own sizes; the table only mirrors them
    std::vector<SGrid> grids;
    grids.swap(m_grids);
    if (!CanWrite() || grids.empty()) {
        return 0;
    }
    // The used entries of the export's tables, in order: one a queued grid.
    const size_t entries =
        std::min(static_cast<size_t>(count > 0 ? count : kChart3DTableSize), columnCounts.size());
    // Table positions of the exported functions: column counts 5, 0, 7 give positions 0 and 2, so
    // the second queued grid takes its legend and colour from entry 2.
    std::vector<size_t> used;
    for (size_t e = 0; e < entries; ++e) {
        if (columnCounts[e] >= 1) {
            used.push_back(e);
        }
    }

    std::vector<CExcelChart> charts;
    int maxRow = m_maxRow;
    for (size_t g = 0; g < grids.size(); ++g) {
        const SGrid& grid = grids[g];
        // A grid beyond the used entries is still drawn, with a legend made of its own names and a
        // default colour. The legend and colour tables are checked separately, as each may be
        // shorter than the column counts.
        const bool hasEntry = g < used.size();
        const size_t entry = hasEntry ? used[g] : 0;
        std::string legend = hasEntry && entry < legends.size() ? legends[entry] : std::string();
        if (legend.empty()) {
            legend = grid.yName + " " + grid.xName + " " + grid.zName;
        }
        const uint32_t rgb = hasEntry && entry < colours.size()
                                 ? ColourFromColorRef(colours[entry])
                                 : kDefaultColours[g % kDefaultColours.size()];

        // Layout of the block on the data sheet:
        //   row 0   legend text, x-axis title, y-axis title
        //   row 1   z-axis title, then x of each grid column
        //   row 2+j z of grid row j, then y of each point of that row (invalid points empty)
        const int width = std::max(grid.columns + 1, 3);
        // The width is at least 3 because row 0 holds three texts; a grid of one column needs only
        // 2 columns for its numbers.
        const int base = ReserveDataColumns(width);
        if (base < 0) {
            return 0;
        }
        const CExcelChartText title = DataText(0, base, legend);
        const CExcelChartText xAxis = DataText(0, base + 1, xTitle);
        const CExcelChartText yAxis = DataText(0, base + 2, yTitle);
        DataText(1, base, zTitle);
        for (int i = 0; i < grid.columns; ++i) {
            if (std::isfinite(grid.x[i])) {
                CExcelCell cell;
                cell.kind = CExcelCell::Kind::Double;
                cell.number = grid.x[i];
                m_data->Set(1, base + 1 + i, std::move(cell));
            }
        }
        for (int j = 0; j < grid.rows; ++j) {
            if (std::isfinite(grid.z[j])) {
                CExcelCell cell;
                cell.kind = CExcelCell::Kind::Double;
                cell.number = grid.z[j];
                m_data->Set(2 + j, base, std::move(cell));
            }
            for (int i = 0; i < grid.columns; ++i) {
                // Columns are the outer loop of the caller's arrays.
                const size_t p = static_cast<size_t>(i) * static_cast<size_t>(grid.rows) +
                                 static_cast<size_t>(j);
                // With 3 rows, the point of column 2 and row 1 is entry 2 * 3 + 1 = 7. A point
                // left out stays an empty cell inside the row's range.
                if (grid.invalid[p] == 0 && std::isfinite(grid.y[p])) {
                    CExcelCell cell;
                    cell.kind = CExcelCell::Kind::Double;
                    cell.number = grid.y[p];
                    m_data->Set(2 + j, base + 1 + i, std::move(cell));
                }
            }
        }

        // One line series a grid row, split over several charts past the series limit.
        for (int first = 0; first < grid.rows; first += kMaxSeriesPerChart) {
            // A grid of 300 rows gives two charts, with rows 0 to 254 and 255 to 299. Both share
            // the title and the data block.
            const int last = std::min(grid.rows, first + kMaxSeriesPerChart);
            CExcelChart chart;
            chart.title = title;
            chart.xTitle = xAxis;
            chart.yTitle = yAxis;
            chart.grid = showGrid != 0;
            chart.legend = showLegend != 0;
            chart.logY = logY != 0;
            chart.markers = showNodes != 0 || nodeSwitch != 0;
            chart.reverseX = reverseX != 0;
            for (int j = first; j < last; ++j) {
                CExcelChartSeries series;
                const std::string z = FormatShortestDouble(grid.z[j]);
                series.name.text = SanitizeUtf8(zTitle.empty() ? z : zTitle + " = " + z);
                series.name.row = 2 + j;
                series.name.column = base;
                // Every row uses the same x cells in row 1; only the y range moves down with j.
                series.x = {1, base + 1, 1, base + grid.columns};
                series.y = {2 + j, base + 1, 2 + j, base + grid.columns};
                // The shade depends on the row within the whole grid, so it runs on across split
                // charts. Three rows get amounts 0, 0.3 and 0.6, which keeps the last line short
                // of white. A single row is handled apart, as it would divide by zero.
                series.rgb = Lighten(
                    rgb, grid.rows > 1 ? 0.6 * j / static_cast<double>(grid.rows - 1) : 0.0);
                chart.series.push_back(std::move(series));
            }
            if (maxRow + 1 + kChartRows >= CExcelSheet::kMaxRows) {
                return 0;
            }
            // The same placement as PlaceChart, but on the local counter, so that a later failure
            // leaves m_maxRow untouched.
            chart.anchorRow = maxRow + 2;
            chart.anchorColumn = 0;
            maxRow = chart.anchorRow + kChartRows - 1;
            charts.push_back(std::move(chart));
        }
    }
    m_maxRow = maxRow;
    for (CExcelChart& chart : charts) {
        m_charts.push_back(std::move(chart));
    }
    return 1;
}

// The workbook stays open afterwards, also on failure, so the caller still has to call Close.
int CExcelFile::Save() {
    m_lastError.clear();
    if (!CanWrite()) {
        m_lastError = "no workbook was created";
        return 0;
    }
    std::vector<const CExcelSheet*> sheets = {m_sheet.get()};
    // The data sheet is added only when a chart refers to it; a report without charts has a single
    // sheet.
    if (!m_charts.empty()) {
        sheets.push_back(m_data.get());
    }
    // The workbook writer opens the temporary file by its name and writes it in place.
    platform::WholeFileStep step = platform::WholeFileStep::None;
    const bool saved = platform::WriteWholeFile(
        m_fileName,
        [&](int, const std::string& temporary) {
            // Cleared so that an older error is not taken for this one. If the writer fails
            // without setting errno, EIO is returned, because 0 would mean success.
            errno = 0;
            if (WriteXlsxWorkbook(temporary, sheets, m_charts)) {
                return 0;
            }
            return errno != 0 ? errno : EIO;
        },
        true, nullptr, &step);
    if (!saved) {
        switch (step) {
        case platform::WholeFileStep::Create:
            m_lastError = "no file can be created in the folder";
            break;
        case platform::WholeFileStep::Replace:
            m_lastError = "the workbook cannot replace the file";
            break;
        default:
            m_lastError = "the workbook cannot be written";
            break;
        }
        return 0;
    }
    return 1;
}

// The file name and last error are kept, so both can still be asked for after closing. The queues
// and the column counter are reset here, which CreateNew relies on to start a new workbook at data
// column 0.
int CExcelFile::Close() {
    if (m_mode == Mode::Closed) {
        return 0;
    }
    m_mode = Mode::Closed;
    m_sheet.reset();
    m_data.reset();
    m_dataColumns = 0;
    m_charts.clear();
    m_curves.clear();
    m_grids.clear();
    m_maxRow = -1;
    return 1;
}
