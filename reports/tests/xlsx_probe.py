#!/usr/bin/env python3
"""Independent look at a workbook for the spreadsheet tests, through openpyxl.

  xlsx_probe.py dump PATH    prints one line per sheet, cell and chart:
                               sheet<TAB>name
                               cell<TAB>sheet<TAB>row<TAB>column<TAB>kind<TAB>value
                               chart<TAB>sheet<TAB>kind<TAB>series count
                               series<TAB>sheet<TAB>chart<TAB>title<TAB>colour<TAB>x<TAB>y
                             rows and columns from 0; kind is text, number, integer,
                             duration (value in seconds), bool or error; numbers are
                             printed with repr so they read back exactly; tabs, line
                             ends and backslashes in texts are escaped as \\t, \\n, \\\\.
                             A series line follows its chart (chart: the chart's index
                             on its sheet): the title its reference shows, the line
                             colour as RRGGBB ("" for none) and the values its x and y
                             references point at, blank-separated, "-" for an empty cell.
  xlsx_probe.py write PATH   writes a small workbook of our own making (shared strings,
                             numbers, a boolean, an empty cell inside the used range).
"""
import datetime
import sys

import openpyxl
from openpyxl.utils.cell import range_to_tuple


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace(
        "\r", "\\r")


def describe(cell):
    value = cell.value
    if isinstance(value, bool):
        return "bool", "1" if value else "0"
    if isinstance(value, datetime.timedelta):
        return "duration", repr(round(value.total_seconds()))
    if isinstance(value, datetime.time):
        seconds = value.hour * 3600 + value.minute * 60 + value.second
        return "duration", repr(seconds)
    if isinstance(value, int):
        return "integer", repr(value)
    if isinstance(value, float):
        if cell.number_format == "0" and value == int(value):
            return "integer", repr(int(value))
        return "number", repr(value)
    if cell.data_type == "e":
        return "error", escape(str(value))
    return "text", escape(str(value))


def referenced_values(book, ref):
    """The cells a chart's reference ('Sheet'!$A$4:$A$9) points at, in order."""
    sheet, bounds = range_to_tuple(ref)
    min_col, min_row, max_col, max_row = bounds
    values = []
    for row in book[sheet].iter_rows(min_row=min_row, max_row=max_row, min_col=min_col,
                                     max_col=max_col):
        for cell in row:
            values.append("-" if cell.value is None else repr(float(cell.value)))
    return values


def series_title(book, series):
    if series.tx is None:
        return ""
    if series.tx.strRef is not None:
        return " ".join(referenced_values_text(book, series.tx.strRef.f))
    return series.tx.v or ""


def referenced_values_text(book, ref):
    sheet, (min_col, min_row, max_col, max_row) = range_to_tuple(ref)
    cells = book[sheet].iter_rows(min_row=min_row, max_row=max_row, min_col=min_col,
                                  max_col=max_col)
    return [str(cell.value) for row in cells for cell in row if cell.value is not None]


def line_colour(series):
    properties = series.graphicalProperties
    if properties is None or properties.line is None or properties.line.solidFill is None:
        return ""
    return properties.line.solidFill.srgbClr or ""


def numbers(book, reference):
    if reference is None or reference.numRef is None:
        return ""
    return " ".join(referenced_values(book, reference.numRef.f))


def dump(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t%s" % sheet.title)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                kind, value = describe(cell)
                print("cell\t%s\t%d\t%d\t%s\t%s" %
                      (sheet.title, cell.row - 1, cell.column - 1, kind, value))
        for index, chart in enumerate(sheet._charts):
            print("chart\t%s\t%s\t%d" % (sheet.title, type(chart).__name__, len(chart.series)))
            for series in chart.series:
                x = numbers(book, getattr(series, "xVal", None) or series.cat)
                y = numbers(book, getattr(series, "yVal", None) or series.val)
                print("series\t%s\t%d\t%s\t%s\t%s\t%s" %
                      (sheet.title, index, escape(series_title(book, series)),
                       line_colour(series), x, y))


def write(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Foreign"
    sheet["A1"] = "x"
    sheet["B1"] = "y"
    sheet["A2"] = 0.25
    sheet["B2"] = 0.1
    sheet["A3"] = 1
    sheet["B3"] = -2.5e-7
    sheet["A4"] = "Wavelength, nm"
    sheet["C4"] = True
    sheet["A5"] = "  leading and trailing  "
    sheet["B6"] = "\u041f\u0435\u0440\u0438\u043e\u0434"
    book.create_sheet("Second")["A1"] = "not the first sheet"
    book.save(path)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("dump", "write"):
        sys.stderr.write(__doc__)
        return 2
    if sys.argv[1] == "dump":
        dump(sys.argv[2])
    else:
        write(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
