// Reading workbooks: the .xlsx reader follows the package's relationships and the cell forms
// other writers use, the .xls reader goes through libfreexl, and every damaged, truncated,
// hostile or foreign file makes OpenExisting fail cleanly, with nothing open afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"

namespace {

using Kind = CExcelCell::Kind;

// Builds small workbooks in a temporary folder, opens them through CExcelFile and compares cells,
// row count and error state with what is expected. XML snippets are wrapped by Sheet and Strings,
// turned into package parts by MinimalXlsxParts and zipped by WriteZipPackage; saved and binary
// workbooks are handled as whole byte strings instead. Calls on CExcelFile count rows and columns
// from 0 while the XML counts rows from 1, so A1 is (0, 0). Cell text takes two steps:
// ObtainCellString fetches it, then the static GetCellString hands it out.
const char kSheetHead[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const char kSheetTail[] = "</sheetData></worksheet>";

// The rows go in as given, neither escaped nor checked, so a case can pass malformed cells. An
// empty argument still yields a well-formed sheet, just without rows.
std::string Sheet(const std::string& rows) {
    return kSheetHead + rows + kSheetTail;
}

// The position of an <si> within the items, counted from 0, is the index that a cell of type "s"
// refers to.
std::string Strings(const std::string& items) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           items + "</sst>";
}

TEST(ExcelReader, CellFormsOfOtherWriters) {
    CTempFolder folder;
    // In the third string _x000D_ stands for a carriage return, while _x005F_ is an escaped
    // underscore. The tail _x005F_x0041_ must therefore come out as the literal _x0041_ and not be
    // decoded a second time into the letter A.
    const std::string path = folder.File("forms.xlsx");
    // Rich text with a phonetic guide, an escaped carriage return, an inline string, a
    // formula's text result, a boolean, an error, cells without references (they follow the
    // previous cell), a number with blanks and a '+', a styled empty cell.
    const std::string strings =
        Strings(R"(<si><t>plain</t></si>)"
                R"(<si><r><t>rich </t></r><r><rPr><b/></rPr><t xml:space="preserve">text </t></r>)"
                R"(<rPh sb="0" eb="1"><t>GUIDE</t></rPh></si>)"
                R"(<si><t>line_x000D_end _x005F_x0041_</t></si>)");
    // The last row has no number and follows row 3, so it becomes row 4, index 3, and its cells
    // take columns 0, 1 and 2. Row 2 is absent altogether, which checks that positions come from
    // the references and not from counting elements.
    const std::string sheet =
        Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
              R"(<c r="C1" t="s"><v>2</v></c></row>)"
              R"(<row r="3"><c r="A3" t="inlineStr"><is><t>inline</t></is></c>)"
              R"(<c r="B3" t="str"><f>A3</f><v>from formula</v></c><c r="C3" t="b"><v>1</v></c>)"
              R"(<c r="D3" t="e"><v>#N/A</v></c></row>)"
              R"(<row><c><v>1.5</v></c><c><v> +2E-3 </v></c><c s="0"/></row>)");
    WriteZipPackage(path, MinimalXlsxParts(sheet, strings));

    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0) << in.GetLastError();
    struct SExpected {
        int row;
        int column;
        Kind kind;
        std::string text;
    };
    // Shared, inline and formula strings all end up as Text. The phonetic GUIDE must not appear in
    // the rich string, whose two runs are joined with their trailing blanks kept. The number "
    // +2E-3 " is expected back as "0.002".
    const std::vector<SExpected> expected = {
        {0, 0, Kind::Text, "plain"},
        {0, 1, Kind::Text, "rich text "},
        {0, 2, Kind::Text, "line\rend _x0041_"},
        {2, 0, Kind::Text, "inline"},
        {2, 1, Kind::Text, "from formula"},
        {2, 2, Kind::Boolean, "TRUE"},
        {2, 3, Kind::Error, "#N/A"},
        {3, 0, Kind::Double, "1.5"},
        {3, 1, Kind::Double, "0.002"},
    };
    for (const SExpected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.row << "," << e.column);
        const CExcelCell* cell = in.GetCell(e.row, e.column);
        // An assertion and not an expectation, because the next line dereferences the pointer.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, e.kind);
        ASSERT_NE(in.ObtainCellString(e.row, e.column), 0);
        // GetCellString is called without an object, so it has to follow its own ObtainCellString
        // before another cell is fetched.
        EXPECT_EQ(CExcelFile::GetCellString(), e.text);
    }
    // A cell with a style but no value leaves nothing in the sheet, so the lookup gives null and
    // not an empty cell.
    EXPECT_EQ(in.GetCell(3, 2), nullptr);
    EXPECT_EQ(in.GetMaxRow(), 3);
}

TEST(ExcelReader, DamagedOrHostilePackagesFailCleanly) {
    struct SCase {
        const char* what;
        std::string sheet;
        std::string strings;
    };
    // The limits are tested one step beyond: XFE is column 16385 where XFD, 16384, is the last,
    // and row 1048577 follows the last row, 1048576. With a one-entry string table only index 0 is
    // valid, so both 1 and -1 must fail. Entity b would expand to merely 10 x 10 = 100 characters,
    // yet that sheet is to be refused too; the refusal does not depend on a huge expansion.
    const std::vector<SCase> cases = {
        {"string index past the table", Sheet(R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)"),
         Strings("<si><t>only</t></si>")},
        {"negative string index", Sheet(R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)"),
         Strings("<si><t>only</t></si>")},
        {"shared string without table", Sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
         ""},
        {"column past XFD", Sheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), ""},
        {"row past the grid", Sheet(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"), ""},
        {"row number zero", Sheet(R"(<row r="0"><c><v>1</v></c></row>)"), ""},
        {"reference without row", Sheet(R"(<row r="1"><c r="B"><v>1</v></c></row>)"), ""},
        {"number cell without number", Sheet(R"(<row r="1"><c r="A1"><v>abc</v></c></row>)"), ""},
        {"unknown cell type", Sheet(R"(<row r="1"><c r="A1" t="q"><v>1</v></c></row>)"), ""},
        {"style that is no number", Sheet(R"(<row r="1"><c r="A1" s="x"><v>1</v></c></row>)"), ""},
        {"unclosed elements", std::string(kSheetHead) + R"(<row r="1"><c r="A1"><v>1</v>)", ""},
        {"not XML at all", "\x01\x02garbage", ""},
        {"document type with entities",
         R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">)"
         R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&b;</t></is></c></row>)"
         R"(</sheetData></worksheet>)",
         ""},
        {"external entity",
         R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&x;</t></is></c></row>)"
         R"(</sheetData></worksheet>)",
         ""},
        {"damaged string table", Sheet(""), "<sst><si><t>open"},
    };
    CTempFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("bad.xlsx");
        // Every case uses the same file name, so the previous package is removed first and the
        // open sees only the parts written for this case.
        std::remove(path.c_str());
        WriteZipPackage(path, MinimalXlsxParts(c.sheet, c.strings));
        CExcelFile in;
        EXPECT_EQ(in.OpenExisting(path), 0);
        EXPECT_FALSE(in.GetLastError().empty());
        EXPECT_EQ(in.ObtainCellString(0, 0), 0);
        EXPECT_EQ(in.GetCell(0, 0), nullptr);
        // Close reports 0 because the failed open left nothing to close; after a successful open
        // the same call returns non-zero, as the binary workbook test checks.
        EXPECT_EQ(in.Close(), 0);
    }
}

TEST(ExcelReader, PackagesWithMissingOrEscapingPartsFail) {
    CTempFolder folder;
    const std::string sheet = Sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
    // Replaces the content of the part with exactly this name. The loop binds by reference, so the
    // assignment changes the list that is returned; a name that matches nothing gives the package
    // back unchanged.
    auto withPart = [&](const std::string& name, const std::string& content) {
        auto parts = MinimalXlsxParts(sheet, "");
        for (auto& [n, c] : parts) {
            if (n == name) {
                c = content;
            }
        }
        return parts;
    };
    // Drops the part with this exact name. A misspelt name would leave the package whole, and the
    // case would then show up as an open that unexpectedly succeeds.
    auto without = [&](const std::string& name) {
        auto parts = MinimalXlsxParts(sheet, "");
        std::erase_if(parts, [&](const auto& p) { return p.first == name; });
        return parts;
    };
    // The target is relative to xl/, so the first ".." reaches the package root and the other two
    // climb out of it. Such a path must not lead to a sheet.
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../../../etc/passwd"/>)"
        R"(</Relationships>)";
    struct SCase {
        const char* what;
        std::vector<std::pair<std::string, std::string>> parts;
    };
    const std::vector<SCase> cases = {
        {"no workbook part", without("xl/workbook.xml")},
        {"no workbook relationships", without("xl/_rels/workbook.xml.rels")},
        {"no sheet part", without("xl/worksheets/sheet1.xml")},
        {"sheet outside the package", withPart("xl/_rels/workbook.xml.rels", rels)},
        {"workbook without sheets",
         withPart("xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/)"
                                     R"(spreadsheetml/2006/main"><sheets/></workbook>)")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("parts.xlsx");
        std::remove(path.c_str());
        WriteZipPackage(path, c.parts);
        CExcelFile in;
        EXPECT_EQ(in.OpenExisting(path), 0);
    }
    // The package relationships may be missing: the conventional workbook name is used.
    const std::string path = folder.File("norels.xlsx");
    WriteZipPackage(path, without("_rels/.rels"));
    CExcelFile in;
    EXPECT_NE(in.OpenExisting(path), 0) << in.GetLastError();
}

// Writes 200 rows, each with a text and a number, and returns the bytes read back from disk after
// saving. The last row index is 199, the value the caller expects from GetMaxRow once it reopens
// these bytes.
std::string SaveSmallWorkbook(const std::string& path) {
    CExcelFile xls;
    xls.CreateNew(path);
    for (int r = 0; r < 200; ++r) {
        xls.SetCellString(r, 0, "row text " + std::to_string(r));
        xls.SetCellDouble(r, 1, r * 0.125);
    }
    xls.Save();
    return ReadWholeFile(path);
}

TEST(ExcelReader, TruncatedCorruptedAndForeignFilesFail) {
    CTempFolder folder;
    const std::string good = SaveSmallWorkbook(folder.File("good.xlsx"));
    ASSERT_GT(good.size(), 1000u);

    // Flipping bytes inside the deflated sheet must be caught (by inflate or by the CRC).
    std::string corrupted = good;
    // A zip archive repeats each name in the central directory at its end. The search returns the
    // first occurrence, which belongs to the local header, and the offsets below rely on that.
    const size_t name = corrupted.find("xl/worksheets/sheet1.xml");
    ASSERT_NE(name, std::string::npos);
    // Local file header: 30 bytes, the name, the extra field (its length at offset 28).
    const size_t header = name - 30;
    // The length is a little-endian 16-bit number: bytes 04 01 give 4 | 1 << 8 = 260. Without the
    // casts a byte of 0x80 or more could be sign-extended where char is signed, and would spoil
    // the result.
    const size_t extra = static_cast<unsigned char>(corrupted[header + 28]) |
                         static_cast<unsigned char>(corrupted[header + 29]) << 8;
    const size_t data = name + std::strlen("xl/worksheets/sheet1.xml") + extra;
    // XOR with a non-zero mask changes the byte whatever its value was, so the damage cannot turn
    // out to be a no-op.
    corrupted[data + 40] = static_cast<char>(corrupted[data + 40] ^ 0x55);
    corrupted[data + 41] = static_cast<char>(corrupted[data + 41] ^ 0x55);

    struct SCase {
        const char* what;
        std::string bytes;
    };
    // The zip end record closes the file, so losing a single byte already cuts it. The two bare
    // signatures name a format with no content behind them, and must fail just as plain text does.
    const std::vector<SCase> cases = {
        {"empty file", ""},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by the last byte", good.substr(0, good.size() - 1)},
        {"deflated sheet damaged", corrupted},
        {"plain text", "Wavelength;Efficiency\n500;0.5\n"},
        {"zip signature alone", std::string("PK\3\4", 4)},
        {"compound-file signature alone", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
        {"compound file cut short", MakeXlsWorkbook({}).substr(0, 700)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("case.xlsx");
        WriteWholeFile(path, c.bytes);
        CExcelFile in;
        EXPECT_EQ(in.OpenExisting(path), 0);
        // -1 means no rows at all; 0 would mean that the sheet has one row.
        EXPECT_EQ(in.GetMaxRow(), -1);
        EXPECT_EQ(in.ObtainCellString(0, 0), 0);
    }
    // One object takes two failed opens and then a successful one, so a failure must leave it fit
    // for another OpenExisting.
    CExcelFile in;
    EXPECT_EQ(in.OpenExisting(folder.File("does-not-exist.xlsx")), 0);
    EXPECT_EQ(in.OpenExisting(folder.Path()), 0); // a folder
    // The untouched file still reads: the cases above fail for their damage alone.
    WriteWholeFile(folder.File("again.xlsx"), good);
    EXPECT_NE(in.OpenExisting(folder.File("again.xlsx")), 0);
    EXPECT_EQ(in.GetMaxRow(), 199);
}

TEST(ExcelReader, BinaryWorkbookThroughFreeXl) {
    CTempFolder folder;
    using K = SXlsFixtureCell::Kind;
    // The last three fields are text, real and integer value; the kind tells which one counts, and
    // the others stay empty or 0.
    const std::vector<SXlsFixtureCell> cells = {
        {0, 0, K::Text, "Wavelength", 0, 0}, {0, 1, K::Text, "Efficiency", 0, 0},
        {1, 0, K::Integer, "", 0, 500},      {1, 1, K::Real, "", 0.4375, 0},
        {2, 0, K::Integer, "", 0, 600},      {2, 1, K::Real, "", -1.25e-3, 0},
    };
    // Whatever the name says: the content decides the reader.
    for (const char* name : {"table.xls", "table.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        WriteWholeFile(path, MakeXlsWorkbook(cells));
        CExcelFile in;
        ASSERT_NE(in.OpenExisting(path), 0) << in.GetLastError();
        EXPECT_EQ(in.GetMaxRow(), 2);
        ASSERT_NE(in.ObtainCellString(0, 1), 0);
        EXPECT_EQ(CExcelFile::GetCellString(), "Efficiency");
        const CExcelCell* integer = in.GetCell(1, 0);
        ASSERT_NE(integer, nullptr);
        // Whole numbers keep their own kind with the value in integer, whereas reals are Double
        // with the value in number.
        EXPECT_EQ(integer->kind, Kind::Long);
        EXPECT_EQ(integer->integer, 500);
        const CExcelCell* real = in.GetCell(2, 1);
        ASSERT_NE(real, nullptr);
        EXPECT_EQ(real->kind, Kind::Double);
        // Compared without tolerance: the number must come through the binary file bit for bit.
        EXPECT_EQ(real->number, -1.25e-3);
        ASSERT_NE(in.ObtainCellString(1, 1), 0);
        EXPECT_EQ(CExcelFile::GetCellString(), "0.4375");
        // Row 3 lies past the last row, 2. In an open workbook this still succeeds with an empty
        // text, unlike the same call after a failed open, which returns 0.
        ASSERT_NE(in.ObtainCellString(3, 0), 0);
        EXPECT_EQ(CExcelFile::GetCellString(), "");
        EXPECT_NE(in.Close(), 0);
    }
}

} // namespace
