// The exchange of the editors' tables with other programs: delimited text ("CSV", also the
// older two-column ".xy" point files) and spreadsheet workbooks (through CExcelFile).
//
// A table is a CTextTable. A writer takes all of its rows and columns. A reader fills a table
// the caller prepared with as many rows as it accepts (10001 in Sulcarel) of the columns it
// expects, and answers the number of rows it filled; a file with more rows than that is refused
// with kImportTooManyRows rather than cut short, so that a user never gets part of a table
// believing it whole.
//
// Numbers are read and written with a decimal point whatever the locale or the delimiter.
// CSV files are written in UTF-8 with CR LF line ends; the reader takes LF and CR LF.
//
// The routines tell the user what happened through the program's message reporter
// (common/message_reporter.h), with the program's name as the caption.
#pragma once

#include "editors/common/text_table.h"

#include <iosfwd>
#include <string>
#include <string_view>

// How one program exchanges its tables.
struct STableExchangeForm {
    // The caption of the messages: the program's name.
    std::string caption;
    // With the blank delimiter, a tab in a line counts as a delimiter when the line is tested
    // for enough delimiters (Sulcarel); Indexelle counts blanks alone.
    bool tabCountsAsBlank = true;
};

STableExchangeForm SulcarelExchangeForm();
STableExchangeForm IndexelleExchangeForm();

// The answer of a reader for a file of more rows than the prepared table holds.
constexpr int kImportTooManyRows = -2;
// The answer of the delimited-text reader for a file that goes on past kCsvImportByteLimit.
constexpr int kImportTooLarge = -3;
// The most bytes of delimited text read for one table: the largest table the editors import
// (10,001 rows of a few numbers) takes well under a megabyte.
constexpr size_t kCsvImportByteLimit = 4u << 20;

// Writes the table as lines of cells separated by `delimiter` (blank, comma or semicolon).
// Nothing of an existing file is replaced unless the whole table was written. Shows "The file
// cannot be rewritten!" or "The table was successfully exported."; false on the former.
bool ExportTableToCsv(const CTextTable& table, const std::string& path, char delimiter,
                      const STableExchangeForm& form = SulcarelExchangeForm());

// True when `line` holds at least columnCount - 1 delimiters (with the blank delimiter, tabs
// too when `tabCountsAsBlank`).
bool CountCsvDelimiters(std::string_view line, char delimiter, int columnCount,
                        bool tabCountsAsBlank = true);

// Reads delimited text into `rows` (its column count is the number of cells a row takes).
// Lines are read while they hold enough delimiters: an empty line or one with too few ends the
// table. Each cell is the number at the start of its field written back with 12 significant
// digits ("1.5e-3" becomes "0.0015"); a missing last number reads as "0"; a line with another
// field that is not a number (a heading) is passed over. Answers the rows filled: 0 for a file
// that cannot be opened, kImportTooManyRows when more rows follow a full table,
// kImportTooLarge when the table has not ended within kCsvImportByteLimit bytes (a file of
// one endless line is refused after that much, not read whole).
int ImportTableFromCsv(const std::string& path, CTextTable& rows, char delimiter,
                       const STableExchangeForm& form = SulcarelExchangeForm());
// The same over a stream of text.
int ReadCsvTable(std::istream& in, CTextTable& rows, char delimiter, bool tabCountsAsBlank);

// Writes the table as text cells into a new workbook. The workbook form is .xlsx: a name
// ending in ".xls" is written as ".xlsx", and the success message then names the file written.
// Shows "There were some errors during Excel exporting!" (false) or "The table was
// successfully exported.".
bool ExportTableToExcel(const CTextTable& table, const std::string& path,
                        const STableExchangeForm& form = SulcarelExchangeForm());

// Reads the first sheet of a workbook (.xlsx or .xls) into `rows`: the rows down to the first
// empty cell of column 0, the cells as texts, unchanged; with `fillEmptyLast` an empty cell of
// the last column reads as "0". Answers the rows filled, with "The table was successfully
// imported." (also for 0 rows, a sheet whose first cell is empty); -1 for a file that cannot
// be read; kImportTooManyRows (and no message) when the sheet has more rows than `rows`.
int ImportTableFromExcel(const std::string& path, CTextTable& rows, bool fillEmptyLast,
                         const STableExchangeForm& form = SulcarelExchangeForm());
