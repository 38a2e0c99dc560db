// What the table imports make of the rows they read: the wavelengths in nanometres from each
// unit, headings left out, cells that are not one number refused, tables too large for a
// library file refused, and the library file written from the rows read back whole.
#include "common/number_text.h"
#include "editors/common/table_exchange.h"
#include "indexelle/ri_library_file.h"
#include "indexelle/ri_table_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::vector<std::string>>;

CTextTable Rows(const Cells& cells) {
    CTextTable rows(static_cast<int>(cells.size()), kRIImportColumns);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            rows.SetCell(static_cast<int>(r), static_cast<int>(c), cells[r][c]);
    return rows;
}

TEST(RITableImport, WavelengthsOfEachUnitBecomeTheNanometresTheyAre) {
    // 1 Angstrom = 0.1 nm, 1 um = 1e3 nm, 1 mm = 1e6 nm, 1 m = 1e9 nm. The file holds the
    // nanometres as the shortest text that reads back, so the number must be the decimal one:
    // repeated or plain products of doubles give 632.8000000000001 or 1099.9999999999998.
    struct SCase {
        double value;
        int unit;
        double nm;
        const char* written;
    } cases[] = {
        {5000, kUnitAngstrom, 500, "500"},
        {6328, kUnitAngstrom, 632.8, "632.8"},
        {0.5, kUnitMicrometers, 500, "500"},
        {0.6328, kUnitMicrometers, 632.8, "632.8"},
        {0.0005, kUnitMillimeters, 500, "500"},
        {0.0010642, kUnitMillimeters, 1064.2, "1064.2"},
        {5e-07, kUnitMeters, 500, "500"},
        {1.1e-06, kUnitMeters, 1100, "1100"},
        {1.23e-07, kUnitMeters, 123, "123"},
        {500, kUnitNanometers, 500, "500"},
        {1000.001, kUnitNanometers, 1000.001, "1000.001"},
        {123.456789012345678, kUnitNanometers, 123.456789012345678, "123.45678901234568"},
        {500, 7, 500, "500"}, // no such unit: as it stands
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(FormatGeneralC(c.value, 17) + " in unit " + std::to_string(c.unit));
        const double nm = ConvertWavelengthToNm(c.value, c.unit);
        EXPECT_EQ(nm, c.nm);
        SRITableVersion version;
        version.AddRow(nm, 1.5, 0);
        EXPECT_EQ(RILibraryFileText(version, false), std::string(c.written) + " 1.5 0\r\n");
    }
}

TEST(RITableImport, DataRowsAreTakenHeadingsLeftOutAndAnyOtherCellRefusesTheTable) {
    struct SCase {
        const char* what;
        Cells cells;
        ERIImport result;
        const char* text; // of the library file
    } cases[] = {
        {"a heading and two rows",
         {{"Wavelength", "n", "k"}, {"0.5", "1.5", "0"}, {" 0.6 ", "1.6\n", "0.02"}},
         ERIImport::Ready,
         "500 1.5 0\r\n600 1.6 0.02\r\n"},
        {"a heading between rows",
         {{"0.5", "1.5", "0"}, {"um", "", ""}, {"0.6", "1.6", "0.02"}},
         ERIImport::Ready,
         "500 1.5 0\r\n600 1.6 0.02\r\n"},
        {"a word after n", {{"0.5", "1.5 x", "0"}, {"0.6", "1.6", "0.02"}}, ERIImport::BadCell, ""},
        {"two numbers as a wavelength", {{"0.5 0.6", "1.5", "0"}}, ERIImport::BadCell, ""},
        {"a unit after the wavelength", {{"0.5um", "1.5", "0"}}, ERIImport::BadCell, ""},
        {"an empty n", {{"0.5", "", "0"}}, ERIImport::BadCell, ""},
        {"an empty k (the workbook reader gives 0 instead)",
         {{"0.5", "1.5", ""}},
         ERIImport::BadCell,
         ""},
        {"no number", {{"0.5", "nan", "0"}}, ERIImport::BadCell, ""},
        {"infinite", {{"0.5", "1.5", "1e999"}}, ERIImport::BadCell, ""},
        {"headings only", {{"Wavelength", "n", "k"}}, ERIImport::NoRows, ""},
        // Out of order and out of range are the reader's to say.
        {"out of order",
         {{"0.6", "1.5", "0"}, {"0.5", "-1", "0"}},
         ERIImport::Ready,
         "600 1.5 0\r\n500 -1 0\r\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CTextTable rows = Rows(c.cells);
        SRITableVersion version;
        EXPECT_EQ(MakeImportedRIVersion(rows, rows.GetRowCount(), kUnitMicrometers, version),
                  c.result);
        EXPECT_EQ(RILibraryFileText(version, false), c.text);
    }
    // A cell with a zero byte inside is no number either.
    CTextTable zero = Rows({{"0.5", "1.5", "0"}});
    zero.SetCell(0, 1,
                 std::string("1.5\0"
                             "7",
                             5));
    SRITableVersion version;
    EXPECT_EQ(MakeImportedRIVersion(zero, 1, kUnitNanometers, version), ERIImport::BadCell);
}

TEST(RITableImport, TheReadersRefusalsAndTablesNoLibraryFileHoldsWriteNothing) {
    SRITableVersion version;
    const CTextTable none(0, kRIImportColumns);
    EXPECT_EQ(MakeImportedRIVersion(none, 0, kUnitNanometers, version), ERIImport::NoRows);
    EXPECT_EQ(MakeImportedRIVersion(none, -1, kUnitNanometers, version), ERIImport::ReadFailed);
    EXPECT_EQ(MakeImportedRIVersion(none, kImportTooManyRows, kUnitNanometers, version),
              ERIImport::TooLarge);
    EXPECT_EQ(MakeImportedRIVersion(none, kImportTooLarge, kUnitNanometers, version),
              ERIImport::TooLarge);
    // kRIMaxRows - 1 data rows are a library file (a heading beside them does not count);
    // one more is not.
    CTextTable rows(kRIMaxRows + 1, kRIImportColumns);
    rows.SetCell(0, 0, "Wavelength");
    for (int r = 1; r <= kRIMaxRows; ++r) {
        rows.SetCell(r, 0, std::to_string(100 + r));
        rows.SetCell(r, 1, "1.5");
        rows.SetCell(r, 2, "0");
    }
    EXPECT_EQ(MakeImportedRIVersion(rows, kRIMaxRows, kUnitNanometers, version), ERIImport::Ready);
    EXPECT_EQ(version.GetRowCount(), kRIMaxRows - 1);
    EXPECT_EQ(MakeImportedRIVersion(rows, kRIMaxRows + 1, kUnitNanometers, version),
              ERIImport::TooLarge);
    EXPECT_TRUE(version.IsEmpty());
}

TEST(RITableImport, WavelengthsApartInTheSeventhDigitStayApartInTheFile) {
    // "%lg" would write both as 1000, and the reader would refuse the second row.
    const CTextTable rows = Rows({{"1000.001", "1.5", "0"}, {"1000.002", "1.5", "0"}});
    SRITableVersion version;
    ASSERT_EQ(MakeImportedRIVersion(rows, 2, kUnitNanometers, version), ERIImport::Ready);
    const std::string text = RILibraryFileText(version, false);
    EXPECT_EQ(text, "1000.001 1.5 0\r\n1000.002 1.5 0\r\n");
    CTextTable table;
    SRITableVersion back;
    ASSERT_EQ(ReadRILibraryText(text, false, table, back), ERILibraryRead::Read);
    EXPECT_EQ(back, version);
}

} // namespace
