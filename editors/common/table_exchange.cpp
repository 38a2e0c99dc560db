#include "editors/common/table_exchange.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "platform/whole_file.h"
#include "reports/excel_file.h"

#include <fstream>
#include <istream>
#include <vector>

namespace {

constexpr char kExported[] = "The table was successfully exported.";
constexpr char kImported[] = "The table was successfully imported.";
constexpr char kCannotRewrite[] = "The file cannot be rewritten!";
constexpr char kExcelExportErrors[] = "There were some errors during Excel exporting!";

// A UTF-8 byte order mark, which spreadsheet programs put before the first cell of their
// "CSV UTF-8" files.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void Tell(const STableExchangeForm& form, const std::string& text, EMessageIcon icon) {
    ReportMessage(text, form.caption, icon);
}

bool IsFieldDelimiter(char c, char delimiter) {
    return c == delimiter || (delimiter == ' ' && c == '\t');
}

// Where the field after the one starting at `at` begins: past the next delimiter and any run
// of delimiters after it; the end when no delimiter follows.
size_t NextField(std::string_view line, size_t at, char delimiter) {
    while (at < line.size() && !IsFieldDelimiter(line[at], delimiter))
        ++at;
    while (at < line.size() && IsFieldDelimiter(line[at], delimiter))
        ++at;
    return at;
}

// The number at the start of `text` (after white space, as a formatted scan reads it).
bool LeadingNumber(std::string_view text, double& value) {
    const std::string field(text); // the parser needs the terminating zero
    const char* end = nullptr;
    value = ParseNumberC(field.c_str(), &end);
    return end != field.c_str();
}

// One line of delimited text as a row of `columns` cells; false for a line that is no row.
bool ParseCsvRow(std::string_view line, char delimiter, std::vector<std::string>& cells) {
    size_t at = 0;
    if (delimiter == ' ')
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
    for (size_t column = 0; column < cells.size(); ++column) {
        double value = 0;
        if (LeadingNumber(line.substr(at), value)) {
            cells[column] = FormatGeneralC(value, 12);
            at = NextField(line, at, delimiter);
        } else if (column + 1 == cells.size()) {
            cells[column] = "0";
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

STableExchangeForm SulcarelExchangeForm() {
    return {"Sulcarel", true};
}

STableExchangeForm IndexelleExchangeForm() {
    return {"Indexelle", false};
}

bool ExportTableToCsv(const CTextTable& table, const std::string& path, char delimiter,
                      const STableExchangeForm& form) {
    std::string text;
    const int columns = table.GetColumnCount();
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            text += table.GetCell(row, column);
            if (column + 1 < columns)
                text += delimiter;
        }
        text += "\r\n";
    }
    if (!platform::WriteWholeFile(path, text.data(), text.size(), true)) {
        Tell(form, kCannotRewrite, EMessageIcon::Warning);
        return false;
    }
    Tell(form, kExported, EMessageIcon::Information);
    return true;
}

bool CountCsvDelimiters(std::string_view line, char delimiter, int columnCount,
                        bool tabCountsAsBlank) {
    long count = 0;
    for (char c : line)
        if (c == delimiter || (tabCountsAsBlank && delimiter == ' ' && c == '\t'))
            ++count;
    return count >= static_cast<long>(columnCount) - 1;
}

namespace {

// The next line without its '\n', as std::getline reads it, taking at most `left` bytes of
// the stream in all: false at the end of the stream, and with `tooLarge` once the bytes are
// spent.
bool ReadCsvLine(std::istream& in, std::string& line, size_t& left, bool& tooLarge) {
    line.clear();
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (left == 0) {
            tooLarge = true;
            return false;
        }
        --left;
        any = true;
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
    return any;
}

} // namespace

int ReadCsvTable(std::istream& in, CTextTable& rows, char delimiter, bool tabCountsAsBlank) {
    const int columns = rows.GetColumnCount();
    std::vector<std::string> cells(static_cast<size_t>(columns));
    int filled = 0;
    std::string line;
    bool first = true;
    size_t left = kCsvImportByteLimit;
    bool tooLarge = false;
    while (ReadCsvLine(in, line, left, tooLarge)) {
        std::string_view view(line);
        if (first && view.substr(0, kUtf8Bom.size()) == kUtf8Bom)
            view.remove_prefix(kUtf8Bom.size());
        first = false;
        if (!view.empty() && view.back() == '\r')
            view.remove_suffix(1);
        if (!CountCsvDelimiters(view, delimiter, columns, tabCountsAsBlank))
            break;
        if (!ParseCsvRow(view, delimiter, cells))
            continue;
        if (filled == rows.GetRowCount())
            return kImportTooManyRows;
        for (int column = 0; column < columns; ++column)
            rows.SetCell(filled, column, cells[static_cast<size_t>(column)]);
        ++filled;
    }
    return tooLarge ? kImportTooLarge : filled;
}

int ImportTableFromCsv(const std::string& path, CTextTable& rows, char delimiter,
                       const STableExchangeForm& form) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    return ReadCsvTable(in, rows, delimiter, form.tabCountsAsBlank);
}

bool ExportTableToExcel(const CTextTable& table, const std::string& path,
                        const STableExchangeForm& form) {
    CExcelFile xls;
    xls.CreateNew(path); // a workbook that could not be made fails its first cell or the save
    bool ok = true;
    for (int row = 0; row < table.GetRowCount() && ok; ++row)
        for (int column = 0; column < table.GetColumnCount() && ok; ++column)
            ok = xls.SetCellString(row, column, table.GetCell(row, column)) != 0;
    if (!ok) {
        Tell(form, kExcelExportErrors, EMessageIcon::Warning);
        return false;
    }
    const bool saved = xls.Save() != 0;
    const std::string written = xls.GetFileName();
    if (!(xls.Close() != 0 && saved)) {
        Tell(form, kExcelExportErrors, EMessageIcon::Warning);
        return false;
    }
    std::string text = kExported;
    if (written != path)
        text += "\n" + written;
    Tell(form, text, EMessageIcon::Information);
    return true;
}

int ImportTableFromExcel(const std::string& path, CTextTable& rows, bool fillEmptyLast,
                         const STableExchangeForm& form) {
    CExcelFile xls;
    xls.OpenExisting(path); // a file it cannot open fails the first cell below
    int count = 0;
    for (;; ++count) {
        if (xls.ObtainCellString(count, 0) == 0)
            return -1;
        if (CExcelFile::GetCellString().empty())
            break;
        if (count == rows.GetRowCount())
            return kImportTooManyRows;
    }
    const int columns = rows.GetColumnCount();
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < columns; ++column) {
            if (xls.ObtainCellString(row, column) == 0)
                return -1;
            std::string text = CExcelFile::GetCellString();
            if (fillEmptyLast && column + 1 == columns && text.empty())
                text = "0";
            rows.SetCell(row, column, std::move(text));
        }
    if (xls.Close() == 0)
        return -1;
    Tell(form, kImported, EMessageIcon::Information);
    return count;
}
