// The editors' table exchange without a display: delimited text read as both editors read it
// (every line form that decides where a table ends or a row is passed over), the limit of the
// caller's table, and workbooks written and read back, checked with an independent reader.
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Callers pass the number of rows the reader answered, so rows it never filled stay out of the
// comparison.
Rows FirstRows(const CTextTable& table, int count) {
    Rows rows;
    for (int row = 0; row < count; ++row)
        rows.push_back(table.GetRow(row));
    return rows;
}

// Reads a text into a table of 20 rows. A refusal (a negative answer) and a table without rows
// both come back as empty Rows; a test that must tell them apart passes `answer`.
Rows ReadCsvText(const std::string& text, char delimiter, int columns = 2,
                 bool tabCountsAsBlank = true, int* answer = nullptr) {
    CTextTable table(20, columns);
    std::istringstream in(text);
    const int n = ReadCsvTable(in, table, delimiter, tabCountsAsBlank);
    if (answer != nullptr)
        *answer = n;
    return n < 0 ? Rows() : FirstRows(table, n);
}

// With two columns a line needs one delimiter to count as part of the table; after that the fields
// decide whether it becomes a row. "0.25;abc" has its delimiter and its first number, so the last
// cell falls back to "0", while "abc;0.1" fails in the first column and is skipped. In "0.2 ; 0.1"
// with the blank delimiter the second field starts at the semicolon, which is no number, so that
// cell reads "0" and the 0.1 is never reached.
TEST(CsvImport, LineFormsGiveTheirCellsOrEndTheTable) {
    struct SCase {
        const char* what;
        const char* text;
        char delimiter;
        Rows rows;
    } cases[] = {
        {"comma and a blank", "0.25, 0.1\n", ',', {{"0.25", "0.1"}}},
        {"two commas count as one", "0.25,,0.1\n", ',', {{"0.25", "0.1"}}},
        {"blanks and a tab", "  0.25\t 0.1\n", ' ', {{"0.25", "0.1"}}},
        {"a lone number has no delimiter and ends the table", "0.25\n0.5 0.5\n", ' ', {}},
        {"a missing last number reads 0", "0.25;abc\n", ';', {{"0.25", "0"}}},
        {"a line without its first number is passed over",
         "abc;0.1\n0.3;0.4\n",
         ';',
         {{"0.3", "0.4"}}},
        {"a heading with its delimiter is passed over", "x;y\n0.3;0.4\n", ';', {{"0.3", "0.4"}}},
        {"a heading without delimiter ends the reading", "x\n0.3;0.4\n", ';', {}},
        {"an empty line ends the table", "0.1,0.2\n\n0.3,0.4\n", ',', {{"0.1", "0.2"}}},
        {"twelve significant digits",
         "1.5e-3;3.14159265358979\n",
         ';',
         {{"0.0015", "3.14159265359"}}},
        {"CR LF lines and a final line without end",
         "0,0\r\n0.5,0.25\r\n1,0",
         ',',
         {{"0", "0"}, {"0.5", "0.25"}, {"1", "0"}}},
        {"text after a number up to the delimiter is ignored",
         "0.25abc;0.5\n",
         ';',
         {{"0.25", "0.5"}}},
        {"a spreadsheet's byte order mark",
         "\xEF\xBB\xBF"
         "0.2;0.1\n",
         ';',
         {{"0.2", "0.1"}}},
        {"a last field that is no number reads 0", "0.2 ; 0.1\n", ' ', {{"0.2", "0"}}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ReadCsvText(c.text, c.delimiter), c.rows) << c.what;
}

TEST(CsvImport, ALongLineIsOneRow) {
    // Far longer than any fixed line buffer: the cells come from the line's start and end,
    // and the end of the line is not read as a row of its own.
    const std::string text = "0.25" + std::string(300, ' ') + ";0.1\n1;0\n";
    // The 300 blanks are no delimiters here, so the search for the next field runs through them to
    // the semicolon.
    EXPECT_EQ(ReadCsvText(text, ';'), (Rows{{"0.25", "0.1"}, {"1", "0"}}));
    // All 300 commas form one run and separate just two fields.
    const std::string wide = "0.5" + std::string(300, ',') + "0.75\n";
    EXPECT_EQ(ReadCsvText(wide, ','), (Rows{{"0.5", "0.75"}}));
}

// A stream of one endless line (of `digits` and `delimiter`s), ended only after `end` bytes,
// that counts the bytes taken from it.
class CEndlessLine : public std::streambuf {
public:
    // Seven digits and a delimiter, over and over, with no line end. The chunk length is a
    // multiple of 8, so the pattern continues unbroken where one chunk follows another.
    CEndlessLine(size_t end, char delimiter) : m_end(end) {
        for (size_t i = 0; i < m_chunk.size(); ++i)
            m_chunk[i] = i % 8 == 7 ? delimiter : '1';
    }
    // Bytes handed to the stream less those still waiting in its buffer. Before the first
    // underflow both pointers are null and the answer is 0.
    size_t Taken() const { return m_given - static_cast<size_t>(egptr() - gptr()); }

protected:
    // Called when the buffer is used up; the same chunk is then offered again. The end is tested
    // once a chunk, so the stream stops at the first multiple of 4096 bytes that reaches m_end.
    int_type underflow() override {
        if (m_given >= m_end)
            return traits_type::eof();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + m_chunk.size());
        m_given += m_chunk.size();
        return traits_type::to_int_type(m_chunk[0]);
    }

private:
    std::array<char, 4096> m_chunk{};
    size_t m_end;
    size_t m_given = 0;
};

TEST(CsvImport, AFileThatDoesNotEndItsTableIsRefusedAfterTheLimit) {
    // A line with no end (a binary file, a file of another kind): refused once the limit is
    // read, neither held whole in memory nor read to its end.
    for (char delimiter : {';', ' '}) {
        // 64 MiB is sixteen times the import limit. The end is there so that a reader without a
        // limit fails the expectations below instead of running forever.
        CEndlessLine endless(64u << 20, delimiter);
        std::istream in(&endless);
        CTextTable table(10001, 2);
        EXPECT_EQ(ReadCsvTable(in, table, delimiter, true), kImportTooLarge) << delimiter;
        // The one byte more is the character the reader has to take before it finds its allowance
        // spent.
        EXPECT_LE(endless.Taken(), kCsvImportByteLimit + 1) << delimiter;
    }
    // Headings without end are refused as well.
    std::string headings;
    // The text must go past the limit: one of exactly kCsvImportByteLimit bytes would simply end,
    // with the answer 0. Each line here has its delimiter but no first number, so it is skipped
    // without filling a row, and the byte count is what stops the reading.
    while (headings.size() <= kCsvImportByteLimit)
        headings += "x;y\n";
    int answer = 0;
    ReadCsvText(headings, ';', 2, true, &answer);
    EXPECT_EQ(answer, kImportTooLarge);
    // The largest table an editor takes is far inside the limit.
    std::string largest;
    for (int i = 0; i < 10001; ++i)
        largest += "1234.56789012;0.000123456789012;1.23456789012\r\n";
    // A row is 47 bytes, so 10001 rows make 470,047 bytes, against a limit of 4,194,304.
    ASSERT_LT(largest.size(), kCsvImportByteLimit / 2);
    CTextTable table(10001, 3);
    std::istringstream in(largest);
    // The table is exactly full here; the reader refuses only when one more row follows.
    EXPECT_EQ(ReadCsvTable(in, table, ';', true), 10001);
}

TEST(CsvImport, TabsCountAsBlanksForSulcarelOnly) {
    const std::string tabs = "500\t1.5\t0.01\n600\t1.4\t0.02\n";
    EXPECT_EQ(ReadCsvText(tabs, ' ', 3, true),
              (Rows{{"500", "1.5", "0.01"}, {"600", "1.4", "0.02"}}));
    // No answer of the reader is -5, so the 0 expected below must have been set by the call.
    int answer = -5;
    // Three columns need two delimiters. With tabs left out the first line has none, which ends
    // the table before any row; that is an empty table and not an error.
    EXPECT_EQ(ReadCsvText(tabs, ' ', 3, false, &answer), Rows{});
    EXPECT_EQ(answer, 0);
    // Blanks enough: a tab among them still separates fields.
    EXPECT_EQ(ReadCsvText("500 1.5 \t0.01\n", ' ', 3, false), (Rows{{"500", "1.5", "0.01"}}));
    EXPECT_FALSE(CountCsvDelimiters("500\t1.5\t0.01", ' ', 3, false));
    EXPECT_TRUE(CountCsvDelimiters("500\t1.5\t0.01", ' ', 3, true));
    // One comma is too few for three columns.
    EXPECT_FALSE(CountCsvDelimiters("500,1.5", ',', 3));
}

TEST(CsvImport, MoreRowsThanTheTableHoldsAreRefused) {
    CTempFolder folder;
    std::string text;
    // The rows are numbered 0 to 10001, one more than the table below holds.
    for (int i = 0; i < 10002; ++i)
        text += std::to_string(i) + ";0.5\n";
    WriteWholeFile(folder.File("big.csv"), text);
    CTextTable table(10001, 2);
    EXPECT_EQ(ImportTableFromCsv(folder.File("big.csv"), table, ';'), kImportTooManyRows);

    // Exactly full is fine, and so is a heading line after the last row.
    text.resize(text.rfind("10001;"));
    // Cutting off the row numbered 10001 leaves 10001 rows, 0 to 10000. The heading after them
    // does no harm because a line is parsed before the reader looks for a free row, and a line
    // that is no row never gets that far.
    WriteWholeFile(folder.File("full.csv"), text + "x;y\n");
    CTextTable full(10001, 2);
    EXPECT_EQ(ImportTableFromCsv(folder.File("full.csv"), full, ';'), 10001);
    EXPECT_EQ(full.GetCell(10000, 0), "10000");

    CTextTable none(10, 2);
    // A missing file gives the same 0 as a file without rows, so the answer alone does not tell a
    // caller which it was.
    EXPECT_EQ(ImportTableFromCsv(folder.File("missing.csv"), none, ';'), 0);
}

TEST(CsvExport, WritesCrLfLinesAndReadsBack) {
    CTempFolder folder;
    CRecordingMessageReporter reporter;
    CScopedMessageReporter scope(&reporter);
    CTextTable table(3, 3);
    // The cells are already in the form the reader gives back. A text such as "0.010" would return
    // as "0.01" and fail the comparison below.
    const Rows rows = {{"500", "1.5", "0.01"}, {"600", "1.4", "0.02"}, {"700", "1.3", "0"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table.SetCell(r, c, rows[r][c]);
    const std::string path = folder.File("table.csv");
    ASSERT_TRUE(ExportTableToCsv(table, path, ',', IndexelleExchangeForm()));
    // The last row has its line end too, and no row ends in a delimiter.
    EXPECT_EQ(ReadWholeFile(path), "500,1.5,0.01\r\n600,1.4,0.02\r\n700,1.3,0\r\n");
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "The table was successfully exported.");
    EXPECT_EQ(reporter.shown[0].caption, "Indexelle");

    // These rounds use the default form, and the reader is given the same delimiter as the writer.
    for (char delimiter : {' ', ',', ';'}) {
        ASSERT_TRUE(ExportTableToCsv(table, path, delimiter));
        CTextTable back(10, 3);
        ASSERT_EQ(ImportTableFromCsv(path, back, delimiter), 3) << delimiter;
        EXPECT_EQ(FirstRows(back, 3), rows) << delimiter;
    }

    // An unwritable place: the message, and the old file stays as it was.
    reporter.shown.clear();
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(ExportTableToCsv(table, folder.File("no/such/folder.csv"), ','));
    ASSERT_EQ(reporter.shown.size(), 1u);
    EXPECT_EQ(reporter.shown[0].text, "The file cannot be rewritten!");
}

TEST(CsvExchange, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale (scripts/test makes one)";
    // Under this locale a parser that follows it, such as strtod, would stop at the point and read
    // 0 from "0.25".
    const Rows rows = ReadCsvText("0.25;1.5e-3\n", ';');
    // The locale belongs to the whole process, so it is put back before the result is checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(rows, (Rows{{"0.25", "0.0015"}}));
}

// Gives each workbook test its own folder and records the messages the exchange shows. They pile
// up during a test, so a test either looks at the last one or clears the list before the step it
// checks.
class ExcelExchange : public testing::Test {
protected:
    CTempFolder m_folder;
    CRecordingMessageReporter m_reporter;
    // Declared after m_reporter, whose address it takes: members are built in this order and
    // destroyed in reverse, so the recorder outlives its registration.
    CScopedMessageReporter m_scope{&m_reporter};

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const SMessageBox& box : m_reporter.shown)
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(ExcelExchange, AnExportedTableReadsBackToTheSameTexts) {
    // The degree sign makes one cell more than ASCII, so the round trip covers UTF-8 text as well.
    const Rows rows = {{"0", "0"}, {"0.2", "0.2"}, {"0.5", "15°"}, {"1", "0"}};
    CTextTable table(4, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            table.SetCell(r, c, rows[r][c]);
    const std::string path = m_folder.File("profile.xlsx");
    ASSERT_TRUE(ExportTableToExcel(table, path));
    EXPECT_EQ(Messages(), std::vector<std::string>{"The table was successfully exported."});

    CTextTable back(10001, 2);
    EXPECT_EQ(ImportTableFromExcel(path, back, false), 4);
    EXPECT_EQ(FirstRows(back, 4), rows);
    EXPECT_EQ(Messages().back(), "The table was successfully imported.");

    // openpyxl shares no code with CExcelFile, so it can show a mistake that the writer and the
    // reader above make alike and thereby hide from each other.
    const std::string python = FindOpenpyxlPython();
    ASSERT_FALSE(python.empty()) << "no Python interpreter with openpyxl";
    const SProbeResult probe = ProbeWorkbook(python, path);
    ASSERT_TRUE(probe.ok) << probe.output;
    ASSERT_FALSE(probe.sheets.empty());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            // Find may give null; the assertion then leaves the test before the pointer is used.
            const SProbeCell* cell = probe.Find(probe.sheets[0], r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->value, rows[r][c]);
            // Numbers are stored as text cells too, which is why "0.5" comes back with exactly the
            // characters that were exported.
            EXPECT_EQ(cell->kind, "text");
        }
}

TEST_F(ExcelExchange, ANameTypedWithXlsIsWrittenAsXlsxAndNamed) {
    CTextTable table(1, 2);
    table.SetCell(0, 0, "1");
    table.SetCell(0, 1, "2");
    const std::string typed = m_folder.File("table.xls");
    ASSERT_TRUE(ExportTableToExcel(table, typed));
    EXPECT_TRUE(PathExists(typed + "x"));
    EXPECT_FALSE(PathExists(typed));
    // The second line of the message appears because the name written differs from the name asked
    // for.
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The table was successfully exported.\n" + typed + "x"});

    m_reporter.shown.clear();
    // Whether the first cell or the save fails, the export stops there, so exactly one message is
    // shown.
    EXPECT_FALSE(ExportTableToExcel(table, m_folder.File("no/such/table.xlsx")));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"There were some errors during Excel exporting!"});
}

TEST_F(ExcelExchange, ReadingStopsAtTheFirstEmptyCellOfTheFirstColumn) {
    // A workbook made by hand: a heading, an empty k cell, then an empty row, then more.
    const std::string sheet =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Wavelength</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>n</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>k</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>500</v></c><c r=\"B2\"><v>1.5</v></c></row>"
        "<row r=\"4\"><c r=\"A4\"><v>700</v></c></row>"
        "</sheetData></worksheet>";
    const std::string path = m_folder.File("ri.xlsx");
    WriteZipPackage(path, MinimalXlsxParts(sheet, ""));
    CTextTable table(2000, 3);
    // Row 3 is not in the sheet, so its first cell reads as empty and the count stops at 2; the
    // 700 in row 4 is never reached. The heading is kept as a row, since this reader takes cells
    // as texts and does not look for numbers.
    EXPECT_EQ(ImportTableFromExcel(path, table, true), 2);
    EXPECT_EQ(FirstRows(table, 2), (Rows{{"Wavelength", "n", "k"}, {"500", "1.5", "0"}}));
    CTextTable plain(2000, 3);
    EXPECT_EQ(ImportTableFromExcel(path, plain, false), 2);
    EXPECT_EQ(plain.GetCell(1, 2), "");

    // An empty A1: nothing, with the success message.
    const std::string empty = m_folder.File("empty.xlsx");
    // B1 holds a value, but the rows are counted by column 0 alone, so the sheet has none.
    WriteZipPackage(
        empty, MinimalXlsxParts("<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"B1\">"
                                "<v>1</v></c></row></sheetData></worksheet>",
                                ""));
    // The two imports above left their own success messages in the list.
    m_reporter.shown.clear();
    EXPECT_EQ(ImportTableFromExcel(empty, table, false), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The table was successfully imported."});
}

TEST_F(ExcelExchange, FilesThatAreNoWorkbookOrTooLongAreRefused) {
    CTextTable table(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table.SetCell(r, c, std::to_string(r * 2 + c));
    const std::string good = m_folder.File("good.xlsx");
    ASSERT_TRUE(ExportTableToExcel(table, good));
    const std::string bytes = ReadWholeFile(good);

    // A zip package keeps its directory at the end, so half of the file can no longer be opened as
    // one.
    WriteWholeFile(m_folder.File("truncated.xlsx"), bytes.substr(0, bytes.size() / 2));
    WriteWholeFile(m_folder.File("foreign.xlsx"), "0.1;0.2\n0.3;0.4\n");
    m_reporter.shown.clear();
    // The result of opening is not looked at by the import; for these files the first cell cannot
    // be obtained, and that gives the -1.
    for (const char* name : {"truncated.xlsx", "foreign.xlsx", "missing.xlsx"}) {
        CTextTable back(10, 2);
        EXPECT_EQ(ImportTableFromExcel(m_folder.File(name), back, false), -1) << name;
    }
    // The import itself says nothing about an unreadable file; it leaves that to the caller, who
    // has the -1.
    EXPECT_TRUE(m_reporter.shown.empty());

    CTextTable small(2, 2);
    // Rows are counted before any is copied. The third filled cell of column 0 meets a count of 2,
    // the size of the table, and the import is refused with nothing written into `small`.
    EXPECT_EQ(ImportTableFromExcel(good, small, false), kImportTooManyRows);
    CTextTable exact(3, 2);
    // At the fourth row the empty cell ends the count before the size of the table is tested, so a
    // sheet that fits exactly is accepted.
    EXPECT_EQ(ImportTableFromExcel(good, exact, false), 3);
    EXPECT_EQ(exact, table);
}

TEST_F(ExcelExchange, AnOldBinaryWorkbookReadsToo) {
    const std::string path = m_folder.File("old.xls");
    // Number cells and a text cell side by side: the import hands all of them on as texts. The
    // cell with the value 0 must arrive as "0" and not as an empty text.
    WriteWholeFile(path, MakeXlsWorkbook({
                             {0, 0, SXlsFixtureCell::Kind::Real, "", 0.25},
                             {0, 1, SXlsFixtureCell::Kind::Text, "0.1"},
                             {1, 0, SXlsFixtureCell::Kind::Integer, "", 0, 1},
                             {1, 1, SXlsFixtureCell::Kind::Real, "", 0},
                         }));
    CTextTable table(10001, 2);
    ASSERT_EQ(ImportTableFromExcel(path, table, false), 2);
    EXPECT_EQ(FirstRows(table, 2), (Rows{{"0.25", "0.1"}, {"1", "0"}}));
}

} // namespace
