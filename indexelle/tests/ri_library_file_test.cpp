// Refractive-index library files as Indexelle reads and writes them: the line forms that decide
// where a table begins and ends, the limits of a row, the ".ari" form, the bytes written, and
// what the grating kernel reads from the files written here.
#include "common/data_folders.h"
#include "common/number_text.h"
#include "indexelle/ri_library_file.h"
#include "kernel/ri_library_reader.h"
#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The wavelength, Re and Im texts of every row.
using Rows = std::vector<std::vector<std::string>>;

// The number column is left out here; the test of the line forms checks it against the row index
// by itself. A table without rows gives an empty list, which is what a case with {} as its rows
// expects.
Rows DataCells(const CTextTable& table) {
    Rows rows;
    for (int row = 0; row < table.GetRowCount(); ++row)
        rows.push_back({table.GetCell(row, kRIColumnWavelength), table.GetCell(row, kRIColumnRe),
                        table.GetCell(row, kRIColumnIm)});
    return rows;
}

// Binary mode keeps "\n" and "\r\n" as they are given on every platform, and a file already at the
// path loses its old bytes. The stream closes as the function returns, so the bytes have left its
// buffer before the caller looks at the file.
void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// `count` valid rows, 1 nm apart.
std::string ValidRows(int count) {
    std::string text;
    // Row i, counted from 0, lies at 100 + i nm, so the wavelengths rise strictly as the reader
    // demands: 1999 rows end at 2098 nm.
    for (int i = 0; i < count; ++i)
        text += FormatC("%d 1.5 0.01\n", 100 + i);
    return text;
}

// Each inner list must hold at least three numbers, in the order wavelength, n, k; the indexing
// does not check this. The numbers go in as they are, not rounded to the fifteen digits of a cell.
SRITableVersion VersionOf(const std::vector<std::vector<double>>& rows) {
    SRITableVersion v;
    for (const auto& r : rows)
        v.AddRow(r[0], r[1], r[2]);
    return v;
}

TEST(RILibraryRead, LineFormsDecideWhereTheTableBeginsAndEnds) {
    // A comment longer than any line buffer whose tail, taken as a line of its own, would be a
    // row at 700 nm: before 500 nm it would be the first row, after it the next.
    const std::string longComment = std::string(254, 'c') + "700 1.3 0 and more words";
    // The rows are what the cells show afterwards, for a refused text too: "500 1.5 0\n400 1.4
    // 0\n" has errors, yet its first row stays in the table. A refused text whose very first row
    // is bad expects {}.
    struct SCase {
        const char* what;
        std::string text;
        bool ari;
        ERILibraryRead result;
        Rows rows;
    } cases[] = {
        {"one line with its line break",
         "500 1.5 0.01\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0.01"}}},
        {"one line without its line break", "500 1.5 0.01", false, ERILibraryRead::HasErrors, {}},
        {"a later last line without its line break is a row",
         "500 1.5 0\n600 1.4 0",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}, {"600", "1.4", "0"}}},
        {"headings before and between rows",
         "Glass BK7\nnm n k\n500 1.5 0.01\n# measured\n600 1.4 0.02\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0.01"}, {"600", "1.4", "0.02"}}},
        {"a blank line ends the table",
         "500 1.5 0\n\n600 1.4 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}}},
        {"so does a line of blanks",
         "500 1.5 0\n \t \n600 1.4 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}}},
        {"blank lines before the first row are passed over",
         "\n  \n500 1.5 0\n600 1.4 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}, {"600", "1.4", "0"}}},
        {"two numbers after the first row end the table",
         "500 1.5 0\n600 1.4\n700 1.3 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}}},
        {"two numbers before the first row are passed over",
         "600 1.4\n500 1.5 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}}},
        {"CR LF lines, and a blank CR LF line ends the table",
         "500 1.5 0.01\r\n600 1.4 0.02\r\n\r\n700 1.3 0\r\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0.01"}, {"600", "1.4", "0.02"}}},
        {"equal wavelengths",
         "500 1.5 0\n500 1.4 0\n",
         false,
         ERILibraryRead::HasErrors,
         {{"500", "1.5", "0"}}},
        {"wavelengths apart only beyond fifteen digits, one wavelength in the cells",
         "500.1234567890121 1.5 0\n500.123456789012345 1.4 0\n",
         false,
         ERILibraryRead::HasErrors,
         {{"500.123456789012", "1.5", "0"}}},
        {"a falling wavelength",
         "500 1.5 0\n400 1.4 0\n",
         false,
         ERILibraryRead::HasErrors,
         {{"500", "1.5", "0"}}},
        {"a first wavelength below 0.01 nm", "0.001 1.5 0\n", false, ERILibraryRead::HasErrors, {}},
        {"a negative n", "500 -1 0\n", false, ERILibraryRead::HasErrors, {}},
        {"a k above 10000", "500 1.5 10001\n", false, ERILibraryRead::HasErrors, {}},
        {"the bounds themselves",
         "0.01 0 0\n1e11 10000 10000\n",
         false,
         ERILibraryRead::Read,
         {{"0.01", "0", "0"}, {"100000000000", "10000", "10000"}}},
        {"a wavelength that is not a number", "nan 1.5 0\n", false, ERILibraryRead::HasErrors, {}},
        {"an n that is not a number", "500 nan 0\n", false, ERILibraryRead::HasErrors, {}},
        {"an infinite k in a later row",
         "500 1.5 0\n600 1.4 inf\n",
         false,
         ERILibraryRead::HasErrors,
         {{"500", "1.5", "0"}}},
        {"no row at all", "wavelength n k\n", false, ERILibraryRead::HasErrors, {}},
        {"an empty file", "", false, ERILibraryRead::HasErrors, {}},
        {"the .ari form holds 1 - n",
         "500 0.2 0\n600 -0.5 0.1\n",
         true,
         ERILibraryRead::Read,
         {{"500", "0.8", "0"}, {"600", "1.5", "0.1"}}},
        {"an .ari n out of range", "500 1.5 0\n", true, ERILibraryRead::HasErrors, {}},
        {"a long comment between rows adds no row",
         "500 1.5 0\n" + longComment + "\n600 1.4 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}, {"600", "1.4", "0"}}},
        {"a long comment before the rows adds no row",
         longComment + "\n500 1.5 0\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0"}}},
        {"a long data line is one row",
         "500 1.5 0.01" + std::string(300, ' ') + "\n600 1.4 0.02\n",
         false,
         ERILibraryRead::Read,
         {{"500", "1.5", "0.01"}, {"600", "1.4", "0.02"}}},
        {"cells hold fifteen digits",
         "500.1234567890123456 1.00000000000000022 1.5e-3\n",
         false,
         ERILibraryRead::Read,
         {{"500.123456789012", "1", "0.0015"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTextTable table;
        SRITableVersion version;
        version.AddRow(1, 1, 1); // whatever a version held before is gone
        EXPECT_EQ(ReadRILibraryText(c.text, c.ari, table, version), c.result);
        // The columns must be there whatever the result, even for an empty file that gives no row.
        EXPECT_EQ(table.GetColumnCount(), kRIColumnCount);
        EXPECT_EQ(DataCells(table), c.rows);
        // After a refusal the table and the version differ on purpose: the cells may keep the rows
        // before the bad one, but the version must be empty, so there is nothing to compare row by
        // row.
        if (c.result != ERILibraryRead::Read) {
            EXPECT_TRUE(version.IsEmpty());
            continue;
        }
        // The committed version is what the cells show, row numbers count from 1.
        ASSERT_EQ(version.GetRowCount(), table.GetRowCount());
        for (int row = 0; row < table.GetRowCount(); ++row) {
            EXPECT_EQ(table.GetCell(row, kRIColumnNumber), std::to_string(row + 1));
            // The expected number is parsed from the cell text, not from the file's text, and
            // compared exactly. A file's 500.1234567890123456 shows as 500.123456789012, and the
            // version must hold the double of that shorter text. This is also why
            // 500.1234567890121 and 500.123456789012345 count as equal wavelengths, although the
            // second is larger in the file.
            EXPECT_EQ(version.wavelength[row], ParseNumberC(c.rows[row][0].c_str(), nullptr));
            EXPECT_EQ(version.n[row], ParseNumberC(c.rows[row][1].c_str(), nullptr));
            EXPECT_EQ(version.k[row], ParseNumberC(c.rows[row][2].c_str(), nullptr));
        }
    }
}

TEST(RILibraryRead, TheLargestFileHas1999Rows) {
    CTextTable table;
    SRITableVersion version;
    EXPECT_EQ(ReadRILibraryText(ValidRows(1999), false, table, version), ERILibraryRead::Read);
    EXPECT_EQ(version.GetRowCount(), 1999);
    // Cell rows count from 0 and the shown numbers from 1, so index 1998 shows 1999.
    EXPECT_EQ(table.GetCell(1998, kRIColumnNumber), "1999");
    EXPECT_EQ(version.wavelength.back(), 2098.0);

    // The same table and version go in again, still holding the 1999 rows of the first read. One
    // row too many must leave neither those rows nor the first 1999 of the new text: the table
    // comes back with a single row and the version with none.
    EXPECT_EQ(ReadRILibraryText(ValidRows(2000), false, table, version), ERILibraryRead::TooLarge);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_TRUE(version.IsEmpty());
}

TEST(RILibraryRead, ValueRangesAndMessages) {
    CTextTable table;
    SRITableVersion version;
    ASSERT_EQ(ReadRILibraryText("400 1.6 0.5\n500 1.5 2\n700 0.3 0\n", false, table, version),
              ERILibraryRead::Read);
    // The order is lowest wavelength, lowest value, highest wavelength, highest value, with n and
    // k sharing one value range. Here the 0 is the k of the 700 nm row, below the smallest n of
    // 0.3, and the 2 is the k of the 500 nm row, above the largest n of 1.6.
    EXPECT_EQ(version.GetValueRange(), (SRIRange{400, 0, 700, 2}));

    lvxtest::TempFolder folder;
    // Nothing was written under this name, and a file that cannot be opened gives the same result,
    // and so the same message, as one with bad rows.
    const std::string missing = folder.Path() + "/missing.ri";
    EXPECT_EQ(ReadRILibraryFile(missing, false, table, version), ERILibraryRead::HasErrors);
    EXPECT_EQ(RILibraryReadMessage(ERILibraryRead::HasErrors, missing),
              "The file " + missing + " has errors!");
    EXPECT_EQ(RILibraryReadMessage(ERILibraryRead::TooLarge, "/a/b.ri"),
              "The file /a/b.ri is too large!");
    EXPECT_EQ(RILibraryReadMessage(ERILibraryRead::Read, "/a/b.ri"), "");
}

TEST(RILibraryWrite, OrdinaryNumbersKeepTheirSixDigitBytes) {
    EXPECT_EQ(RILibraryFileText(VersionOf({{500, 1.5, 0.01}}), false), "500 1.5 0.01\r\n");
    // The general number form goes over to an exponent for large and small values, and the reader
    // has to accept it: 1500000 becomes 1.5e+06.
    EXPECT_EQ(RILibraryFileText(VersionOf({{1500000, 2, 0.0000001}}), false),
              "1.5e+06 2 1e-07\r\n");
    // No rows give no bytes at all, not even a line break. Such a text does not read back, since
    // the reader refuses an empty file.
    EXPECT_EQ(RILibraryFileText(SRITableVersion(), false), "");
}

TEST(RILibraryWrite, NumbersSixDigitsWouldCutReadBackExactly) {
    // A row inserted after a last row at 1000 nm lies 0.001 nm beyond it: in six digits both
    // would be "1000", and the file would not open again.
    const SRITableVersion version = VersionOf({{1000, 1.23456789, 0}, {1000.001, 1.5, 0}});
    // Only the numbers that need more digits get them: 1.23456789 would be cut to 1.23457 and is
    // written in full, while 1.5 and 0 beside it stay short.
    EXPECT_EQ(RILibraryFileText(version, false), "1000 1.23456789 0\r\n1000.001 1.5 0\r\n");

    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/close.ri";
    ASSERT_TRUE(WriteRILibraryFile(version, path, false));
    CTextTable table;
    SRITableVersion back;
    ASSERT_EQ(ReadRILibraryFile(path, false, table, back), ERILibraryRead::Read);
    EXPECT_EQ(back, version);
}

TEST(RILibraryWrite, AnAriRowIsWrittenBackInEitherForm) {
    CTextTable table;
    SRITableVersion version;
    // The version holds n itself, not the file's 1 - n, so one version can be written in either
    // form. In doubles 1 - 0.8 is 0.19999999999999996, yet the ".ari" text must be the 0.2 that
    // was read.
    ASSERT_EQ(ReadRILibraryText("500 0.2 0\n", true, table, version), ERILibraryRead::Read);
    EXPECT_EQ(table.GetCell(0, kRIColumnRe), "0.8");
    EXPECT_EQ(RILibraryFileText(version, true), "500 0.2 0\r\n");
    EXPECT_EQ(RILibraryFileText(version, false), "500 0.8 0\r\n");
}

TEST(RILibraryWrite, EveryTableReadsBackAsCommittedInBothForms) {
    // Values of fifteen digits, as cells hold them, with n on both sides of 1 and at the
    // bounds; in the ".ari" form most 1 - n have no double that gives n back, and the reader's
    // fifteen digits must still find the committed n.
    SRITableVersion version;
    const double values[][3] = {
        {0.01, 0, 0},
        {1.0 / 3.0, 0.1, 1e-7},
        {250.5, 1.0 / 7.0, 2.0 / 3.0},
        {999.999999999999, 0.123, 0.000123456789012345},
        {1000, 1.5, 3.14159265358979},
        {1e11, 10000, 10000},
    };
    // Each value goes through its cell text and back before it is committed, as the reader does
    // with a file. 1.0 / 3.0 becomes the double of 0.333333333333333; committed unrounded, it
    // would differ from what the reader returns and the comparison below would fail.
    for (const auto& v : values)
        version.AddRow(ParseNumberC(FormatRICell(v[0]).c_str(), nullptr),
                       ParseNumberC(FormatRICell(v[1]).c_str(), nullptr),
                       ParseNumberC(FormatRICell(v[2]).c_str(), nullptr));
    for (bool ari : {false, true}) {
        SCOPED_TRACE(ari ? ".ari" : ".ri");
        CTextTable table;
        SRITableVersion back;
        ASSERT_EQ(ReadRILibraryText(RILibraryFileText(version, ari), ari, table, back),
                  ERILibraryRead::Read);
        EXPECT_EQ(back, version);
    }
    // 0.1 comes back from the short ".ari" text, not from seventeen digits.
    EXPECT_NE(RILibraryFileText(version, true).find("\r\n0.333333333333333 0.9 1e-07\r\n"),
              std::string::npos);
}

TEST(RILibraryWrite, AFailedWriteLeavesTheOldFile) {
    lvxtest::TempFolder folder;
    const std::string path = folder.Path() + "/glass.ri";
    Spill(path, "500 1.5 0.01\n");
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    // The new text is three rows of 11 bytes each, so a limit of 8 bytes stops the write within
    // the first row.
    const SRITableVersion version = VersionOf({{400, 1.6, 0}, {500, 1.5, 0}, {600, 1.4, 0}});
    {
        // A disk that fills up after a few bytes.
        lvxtest::ScopedFileSizeLimit limit(8);
        EXPECT_FALSE(WriteRILibraryFile(version, path, false));
    }
    // The limit's block has ended here, so the next write can fail only because of its missing
    // folder.
    EXPECT_EQ(lvxtest::FileState::Of(path), before);
    EXPECT_FALSE(WriteRILibraryFile(version, folder.Path() + "/no/such/folder.ri", false));
}

TEST(RILibraryWrite, TheKernelReadsEachRowAsWritten) {
    // What a layer of a grating gets from a library file the editor saved: at each row's own
    // wavelength the nearest-row rule must give that row's n and k exactly as the file holds
    // them (for ".ri" the committed values themselves).
    lvxtest::TempFolder folder;
    SRITableVersion version;
    // These values skip the rounding to cell text, so 1.0 / 3.0 needs more than fifteen digits in
    // the file to come back exactly. The rows at 1000 and 1000.001 nm test that the nearest row is
    // still the right one when two lie close together.
    const double values[][3] = {
        {0.5, 2.5, 0},      {250.25, 1.0 / 3.0, 0.25}, {1000, 1.23456789, 1e-7},
        {1000.001, 0.8, 3}, {1500000, 0.1, 7.5},       {2e6, 0, 10000},
    };
    for (const auto& v : values)
        version.AddRow(v[0], v[1], v[2]);
    for (const char* name : {"written.ri", "written.ari", "WRITTEN.ARI"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path() + "/" + name;
        // The kernel gets only the path and no flag for the form, so it must judge the name as the
        // editor does, in capitals too. If they disagreed, an n of 2.5, written as -1.5, would
        // come back wrong.
        const bool ari = IsAriLibraryFile(path);
        ASSERT_TRUE(WriteRILibraryFile(version, path, ari));
        // Nothing kept from an earlier file may answer for this one. On a file system that ignores
        // case, the last two names are even the same file.
        ClearRefractiveIndexCache();
        // The bytes are parsed here by a plain stream instead of Indexelle's reader, so the kernel
        // is compared with the file itself. The stream skips the CR LF as white space.
        std::istringstream lines(lvxtest::FileState::Of(path).bytes);
        double w = 0, second = 0, k = 0;
        int row = 0;
        while (lines >> w >> second >> k) {
            ASSERT_LT(row, version.GetRowCount());
            EXPECT_EQ(w, version.wavelength[row]);
            const double n = ari ? 1.0 - second : second;
            // In the ".ari" form 1 - second can miss the committed n in the last digits, so n is
            // compared with the version only for ".ri"; the kernel must match the file's value in
            // both.
            if (!ari) {
                EXPECT_EQ(n, version.n[row]);
                EXPECT_EQ(k, version.k[row]);
            }
            // No row holds a negative n or k, so a call that reported success without setting them
            // would show.
            double kernelN = -1, kernelK = -1;
            ASSERT_EQ(ReadRefractiveIndexFile(path.c_str(), w, 1, 2, &kernelN, &kernelK, 0),
                      RI_READ_OK)
                << w;
            EXPECT_EQ(kernelN, n) << w;
            EXPECT_EQ(kernelK, k) << w;
            ++row;
        }
        // The loop also ends at a text that is not a number, so the count shows whether every row
        // was reached.
        EXPECT_EQ(row, version.GetRowCount());
    }
}

} // namespace
