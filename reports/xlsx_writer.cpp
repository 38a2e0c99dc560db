/*
 * Turns in-memory sheets and chart layouts into one .xlsx file. The entry point creates the
 * workbook and two shared number formats, fills one worksheet per sheet, then puts the charts on
 * the first worksheet, with their curves drawn from the cells of the second. Success is carried in
 * one flag, so a failure skips the remaining work but still reaches the close call. The locale
 * scope is held until the function returns, which covers the close, where the sheet XML is
 * produced.
 */
#include "reports/xlsx_writer.h"

#include "common/number_text.h"

#include <cmath>
#include <xlsxwriter.h>

namespace {

// Built-in number formats of the workbook format (ECMA-376, 18.8.30): 1 is "0", 46 is
// "[h]:mm:ss". Using the built-in indices lets any reader recognise the kind without parsing
// a format code.
constexpr int kIntegerFormatIndex = 1;
constexpr int kElapsedTimeFormatIndex = 46;

constexpr double kSecondsPerDay = 86400.0;

// Names a chart element by its text, or through the cell holding it when the library would
// take the text for a formula.
template <typename SetName, typename SetRange>
void NameChartItem(const CExcelChartText& item, const char* dataSheet, SetName setName,
                   SetRange setRange) {
    // With no text neither setter runs, so the library's default stays: an unnamed series, an
    // untitled axis.
    if (item.text.empty()) {
        return;
    }
    // A negative row means the text has no cell to point to. For "=a+b" kept at row 3, column 2,
    // the name becomes a reference to C4, and the chart shows that cell's text.
    if (item.text[0] == '=' && item.row >= 0 && dataSheet != nullptr) {
        setRange(dataSheet, item.row, item.column);
    } else {
        setName(item.text.c_str());
    }
}

// Stops at the first cell the library refuses and returns false; the cells before it stay in the
// worksheet. Rows and columns are passed on as zero-based numbers, so row 0, column 0 is A1.
bool WriteCells(lxw_worksheet* worksheet, const CExcelSheet& sheet, lxw_format* integerFormat,
                lxw_format* durationFormat) {
    for (const auto& [row, cells] : sheet.GetRows()) {
        for (const auto& [column, cell] : cells) {
            const auto r = static_cast<lxw_row_t>(row);
            const auto c = static_cast<lxw_col_t>(column);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case CExcelCell::Kind::Empty:
                // This continues the inner loop, not the switch: nothing is written and the error
                // check below is skipped.
                continue;
            case CExcelCell::Kind::Text:
            case CExcelCell::Kind::Error:
                // Written as a string, text starting with "=" stays text and is not evaluated. An
                // error cell is likewise stored as its wording, not as a spreadsheet error value.
                // The library refuses strings longer than 32767 characters, which fails the whole
                // write.
                error = worksheet_write_string(worksheet, r, c, cell.text.c_str(), nullptr);
                break;
            case CExcelCell::Kind::Double:
                error = worksheet_write_number(worksheet, r, c, cell.number, nullptr);
                break;
            case CExcelCell::Kind::Long:
                // The workbook format stores numbers as doubles, so integers are exact up to 2^53
                // in magnitude and rounded beyond that. The format only hides decimals in the
                // display.
                error = worksheet_write_number(worksheet, r, c, static_cast<double>(cell.integer),
                                               integerFormat);
                break;
            // The number is in seconds: 129600 becomes 1.5 days, and the elapsed-time format shows
            // it as 36:00:00 instead of wrapping at 24 hours.
            case CExcelCell::Kind::Duration:
                // Time values are fractions of a day.
                error = worksheet_write_number(worksheet, r, c, cell.number / kSecondsPerDay,
                                               durationFormat);
                break;
            case CExcelCell::Kind::Boolean:
                error =
                    worksheet_write_boolean(worksheet, r, c, cell.number != 0.0 ? 1 : 0, nullptr);
                break;
            }
            if (error != LXW_NO_ERROR) {
                return false;
            }
        }
    }
    return true;
}

// Builds one scatter chart and places it on the report sheet. The chart and its series belong to
// the workbook, so the early returns free nothing; closing the workbook does.
bool AddChart(lxw_workbook* workbook, lxw_worksheet* reportSheet, const char* dataSheet,
              const CExcelChart& layout) {
    lxw_chart* chart =
        workbook_add_chart(workbook, layout.markers ? LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS
                                                    : LXW_CHART_SCATTER_STRAIGHT);
    if (chart == nullptr) {
        return false;
    }
    for (const CExcelChartSeries& s : layout.series) {
        // The series starts without ranges; they are set next by row and column numbers, which
        // spares building formula strings and quoting the sheet name.
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (series == nullptr) {
            return false;
        }
        // In a scatter chart the categories are the x values. Bounds are zero-based and inclusive:
        // rows 1 to 10 of column 0 give $A$2:$A$11.
        chart_series_set_categories(series, dataSheet, static_cast<lxw_row_t>(s.x.firstRow),
                                    static_cast<lxw_col_t>(s.x.firstColumn),
                                    static_cast<lxw_row_t>(s.x.lastRow),
                                    static_cast<lxw_col_t>(s.x.lastColumn));
        chart_series_set_values(series, dataSheet, static_cast<lxw_row_t>(s.y.firstRow),
                                static_cast<lxw_col_t>(s.y.firstColumn),
                                static_cast<lxw_row_t>(s.y.lastRow),
                                static_cast<lxw_col_t>(s.y.lastColumn));
        NameChartItem(
            s.name, dataSheet, [&](const char* text) { chart_series_set_name(series, text); },
            [&](const char* sheet, int row, int column) {
                chart_series_set_name_range(series, sheet, static_cast<lxw_row_t>(row),
                                            static_cast<lxw_col_t>(column));
            });
        lxw_chart_line line = {};
        line.color = s.rgb;
        line.width = 1.5;
        chart_series_set_line(series, &line);
        // Fill and edge take the colour of the line, so that each curve keeps a single colour.
        if (layout.markers) {
            chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
            chart_series_set_marker_size(series, 4);
            lxw_chart_fill fill = {};
            fill.color = s.rgb;
            chart_series_set_marker_fill(series, &fill);
            lxw_chart_line edge = {};
            edge.color = s.rgb;
            chart_series_set_marker_line(series, &edge);
        }
    }

    NameChartItem(
        layout.title, dataSheet, [&](const char* text) { chart_title_set_name(chart, text); },
        [&](const char* sheet, int row, int column) {
            chart_title_set_name_range(chart, sheet, static_cast<lxw_row_t>(row),
                                       static_cast<lxw_col_t>(column));
        });
    // Without this, a spreadsheet program may title a chart that has one series with that series'
    // name.
    if (layout.title.text.empty()) {
        chart_title_off(chart);
    }
    NameChartItem(
        layout.xTitle, dataSheet,
        [&](const char* text) { chart_axis_set_name(chart->x_axis, text); },
        [&](const char* sheet, int row, int column) {
            chart_axis_set_name_range(chart->x_axis, sheet, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column));
        });
    NameChartItem(
        layout.yTitle, dataSheet,
        [&](const char* text) { chart_axis_set_name(chart->y_axis, text); },
        [&](const char* sheet, int row, int column) {
            chart_axis_set_name_range(chart->y_axis, sheet, static_cast<lxw_row_t>(row),
                                      static_cast<lxw_col_t>(column));
        });

    // Both axes are set explicitly because the library's defaults differ: for scatter charts only
    // the y axis has major gridlines.
    chart_axis_major_gridlines_set_visible(chart->x_axis, layout.grid ? 1 : 0);
    chart_axis_major_gridlines_set_visible(chart->y_axis, layout.grid ? 1 : 0);
    chart_legend_set_position(chart,
                              layout.legend ? LXW_CHART_LEGEND_RIGHT : LXW_CHART_LEGEND_NONE);
    if (layout.reverseX) {
        chart_axis_set_reverse(chart->x_axis);
    }
    if (layout.logY) {
        chart_axis_set_log_base(chart->y_axis, 10);
    }
    // Limits are applied as a pair; without them the axis scales itself to the data.
    if (layout.hasXLimits) {
        chart_axis_set_min(chart->x_axis, layout.xMin);
        chart_axis_set_max(chart->x_axis, layout.xMax);
    }
    if (layout.hasYLimits) {
        chart_axis_set_min(chart->y_axis, layout.yMin);
        chart_axis_set_max(chart->y_axis, layout.yMax);
    }
    // Charts sit over the report sheet at twice the default size, enough for a legend of a
    // dozen curves.
    lxw_chart_options options = {};
    options.x_scale = 1.6;
    options.y_scale = 1.6;
    return worksheet_insert_chart_opt(reportSheet, static_cast<lxw_row_t>(layout.anchorRow),
                                      static_cast<lxw_col_t>(layout.anchorColumn), chart,
                                      &options) == LXW_NO_ERROR;
}

} // namespace

bool WriteXlsxWorkbook(const std::string& path, const std::vector<const CExcelSheet*>& sheets,
                       const std::vector<CExcelChart>& charts) {
    // Returns before the workbook is created, so an existing file at the path is not touched.
    if (sheets.empty()) {
        return false;
    }
    // libxlsxwriter prints numbers into the sheet XML with printf, which follows the locale:
    // under a locale with a decimal comma it would write "0,5" and damage the workbook.
    const CCLocaleScope locale;
    lxw_workbook_options options = {};
    // Zip64 lets a very large report (past 4 GB of sheet XML) still be written.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook == nullptr) {
        return false;
    }
    bool ok = true;
    lxw_format* integerFormat = workbook_add_format(workbook);
    lxw_format* durationFormat = workbook_add_format(workbook);
    if (integerFormat == nullptr || durationFormat == nullptr) {
        // No return here: the workbook already exists and has to be closed below.
        ok = false;
    } else {
        format_set_num_format_index(integerFormat, kIntegerFormatIndex);
        format_set_num_format_index(durationFormat, kElapsedTimeFormatIndex);
    }
    std::vector<lxw_worksheet*> worksheets;
    for (const CExcelSheet* sheet : sheets) {
        if (!ok) {
            break;
        }
        // Null for a name the library rejects, such as a duplicate or one longer than 31
        // characters.
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet->GetName().c_str());
        if (worksheet == nullptr) {
            ok = false;
            break;
        }
        worksheets.push_back(worksheet);
        ok = WriteCells(worksheet, *sheet, integerFormat, durationFormat);
    }
    // Chart ranges refer to the second sheet. With a single sheet there is none, and a request for
    // a chart then fails, while an empty chart list still succeeds.
    const char* dataSheet = sheets.size() > 1 ? sheets[1]->GetName().c_str() : nullptr;
    for (const CExcelChart& chart : charts) {
        if (!ok) {
            break;
        }
        // The front worksheet exists here, since the sheet list is not empty and ok is still true
        // only if each sheet was added.
        ok = dataSheet != nullptr && !chart.series.empty() &&
             AddChart(workbook, worksheets.front(), dataSheet, chart);
    }
    // Closing writes the file and frees the library's objects; it must run in every case.
    const lxw_error closed = workbook_close(workbook);
    // A successful close does not cancel an earlier failure: the file may have been written and
    // the result still be false.
    return ok && closed == LXW_NO_ERROR;
}
