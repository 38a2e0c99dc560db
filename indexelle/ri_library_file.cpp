#include "indexelle/ri_library_file.h"

#include "common/number_text.h"
#include "platform/whole_file.h"

namespace {

// One line of the file without its '\n'; `broken` tells whether a '\n' ended it.
struct SLine {
    std::string text;
    bool broken = false;
};

class CLineReader {
public:
    explicit CLineReader(const std::string& text) : m_text(text) {}

    bool Next(SLine& line) {
        if (m_pos >= m_text.size())
            return false;
        const size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos) {
            line.text.assign(m_text, m_pos, std::string::npos);
            line.broken = false;
            m_pos = m_text.size();
        } else {
            line.text.assign(m_text, m_pos, end - m_pos);
            line.broken = true;
            m_pos = end + 1;
        }
        return true;
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlankLine(const std::string& line) {
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}

// The numbers at the start of a line, as "%lg %lg %lg" takes them: each one what strtod reads
// after any white space. Answers how many were read (0 to 3).
int ScanRow(const std::string& line, double values[3]) {
    const char* p = line.c_str();
    int count = 0;
    while (count < 3) {
        const char* end = nullptr;
        const double v = ParseNumberC(p, &end);
        if (end == p)
            break;
        values[count++] = v;
        p = end;
    }
    return count;
}

void AddTableRow(CTextTable& table, double w, double n, double k) {
    const int row = table.GetRowCount();
    table.InsertRow(row,
                    {FormatRIRowNumber(row), FormatRICell(w), FormatRICell(n), FormatRICell(k)});
}

ERILibraryRead Fail(ERILibraryRead result, CTextTable& table, SRITableVersion& version,
                    bool keepFirstRow) {
    table.SetRowCount(keepFirstRow ? 1 : 0);
    version.Clear();
    return result;
}

} // namespace

ERILibraryRead ReadRILibraryText(const std::string& text, bool ari, CTextTable& table,
                                 SRITableVersion& version) {
    table = MakeRITextTable();
    version.Clear();
    CLineReader reader(text);
    SLine line;
    double v[3] = {0.0, 0.0, 0.0};

    // The first row: the first line of three numbers, which must end with its line break.
    for (;;) {
        if (!reader.Next(line) || !line.broken)
            return Fail(ERILibraryRead::HasErrors, table, version, false);
        if (ScanRow(line.text, v) == 3)
            break;
    }
    // The order is tested on the wavelengths as the cells hold them (RICellValue).
    double previous = RICellValue(v[0]);
    {
        const double n = ari ? 1.0 - v[1] : v[1];
        AddTableRow(table, v[0], n, v[2]);
        if (!IsRIWavelengthInRange(v[0]) || !IsRIConstantInRange(n) || !IsRIConstantInRange(v[2]))
            return Fail(ERILibraryRead::HasErrors, table, version, false);
    }

    // Further rows up to the end of the table.
    while (reader.Next(line)) {
        const int count = ScanRow(line.text, v);
        if (count == 0) {
            if (IsBlankLine(line.text))
                break;
            continue; // a heading or comment between rows
        }
        if (count < 3)
            break;
        const double n = ari ? 1.0 - v[1] : v[1];
        const double shown = RICellValue(v[0]);
        if (!(shown > previous) || !IsRIWavelengthInRange(v[0]) || !IsRIConstantInRange(n) ||
            !IsRIConstantInRange(v[2]))
            return Fail(ERILibraryRead::HasErrors, table, version, true);
        AddTableRow(table, v[0], n, v[2]);
        previous = shown;
        if (table.GetRowCount() >= kRIMaxRows)
            return Fail(ERILibraryRead::TooLarge, table, version, true);
    }

    // The committed version holds what the cells show: the values of their 15-digit texts.
    for (int row = 0; row < table.GetRowCount(); ++row)
        version.AddRow(ParseRICell(table.GetCell(row, kRIColumnWavelength)),
                       ParseRICell(table.GetCell(row, kRIColumnRe)),
                       ParseRICell(table.GetCell(row, kRIColumnIm)));
    return ERILibraryRead::Read;
}

ERILibraryRead ReadRILibraryFile(const std::string& path, bool ari, CTextTable& table,
                                 SRITableVersion& version) {
    std::string bytes;
    if (platform::ReadWholeFile(path, kMaxRILibraryFileBytes, &bytes) !=
        platform::WholeFileRead::Read) {
        // A file that cannot be read counts as one with errors: its window must not stay open
        // with an empty table that a save would write over the file.
        table = MakeRITextTable();
        version.Clear();
        return ERILibraryRead::HasErrors;
    }
    return ReadRILibraryText(bytes, ari, table, version);
}

std::string RILibraryReadMessage(ERILibraryRead result, const std::string& path) {
    switch (result) {
    case ERILibraryRead::Read:
        break;
    case ERILibraryRead::HasErrors:
        return "The file " + path + " has errors!";
    case ERILibraryRead::TooLarge:
        return "The file " + path + " is too large!";
    }
    return std::string();
}

std::string RILibraryFileText(const SRITableVersion& version, bool ari) {
    std::string text;
    for (int row = 0; row < version.GetRowCount(); ++row) {
        const size_t i = static_cast<size_t>(row);
        const double n = version.n[i];
        text += FormatGeneralExactC(version.wavelength[i], 6);
        text += ' ';
        // An ".ari" column reads back when the reader's cell of 1 - x is n again: 0.2 for
        // n = 0.8 although 1 - 0.8 is not the double nearest 0.2. Most n cannot come back from
        // 1 - x bit for bit at all (1 - x falls on the grid of doubles near 1), so the cell's
        // fifteen digits are the test.
        text += ari ? FormatGeneralExactC(1.0 - n, 6,
                                          [n](double x) { return RICellValue(1.0 - x) == n; })
                    : FormatGeneralExactC(n, 6);
        text += ' ';
        text += FormatGeneralExactC(version.k[i], 6);
        text += "\r\n";
    }
    return text;
}

bool WriteRILibraryFile(const SRITableVersion& version, const std::string& path, bool ari) {
    const std::string bytes = RILibraryFileText(version, ari);
    return platform::WriteWholeFile(path, bytes.data(), bytes.size(), true);
}
