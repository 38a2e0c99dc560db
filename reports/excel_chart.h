// CExcelChart: one chart of a workbook as the spreadsheet facade hands it to the workbook
// writer. Every number a chart shows lives in cells of the workbook's data sheet; the chart
// only refers to ranges there, so the workbook stays a table that a user can re-plot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text of a chart together with the data-sheet cell that holds it: the writer names a text
// through its cell when the text would otherwise be taken for a formula (a leading '=').
struct CExcelChartText {
    std::string text;
    int row = -1;
    int column = -1;
};

struct CExcelCellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

struct CExcelChartSeries {
    CExcelChartText name;
    CExcelCellRange x; // on the data sheet
    CExcelCellRange y; // on the data sheet
    uint32_t rgb = 0;  // 0xRRGGBB
};

struct CExcelChart {
    CExcelChartText title;
    CExcelChartText xTitle;
    CExcelChartText yTitle;
    bool grid = false;
    bool legend = false;
    bool logY = false;
    bool markers = false;
    bool reverseX = false;
    bool hasXLimits = false;
    double xMin = 0.0;
    double xMax = 0.0;
    bool hasYLimits = false;
    double yMin = 0.0;
    double yMax = 0.0;
    // Top-left cell of the chart on the report sheet.
    int anchorRow = 0;
    int anchorColumn = 0;
    std::vector<CExcelChartSeries> series;
};
