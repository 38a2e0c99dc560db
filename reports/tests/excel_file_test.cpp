// The workbook facade: what is written is read back with its kind and value, the row counter
// follows the writes, names always match the content, and failures leave no half-written or
// clobbered file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/tests/write_failure.h"
#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"

namespace {

using Kind = CExcelCell::Kind;

// One row of the read-back table. Only the value field that matches kind is compared, so the other
// one is left at 0, and text cells are compared by text alone.
struct SExpectedCell {
    int row;
    int column;
    Kind kind;
    std::string text; // what GetCellString gives
    double number;    // Double; Duration seconds
    int64_t integer;  // Long
};

// The writing object lives in its own block and is destroyed before a second object opens the
// path, so each compared value has gone through the file and not through memory shared by the two.
TEST(ExcelFile, EveryCellKindReadsBackWithItsValue) {
    CTempFolder folder;
    const std::string path = folder.File("cells.xlsx");
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        EXPECT_EQ(xls.GetFileName(), path);
        EXPECT_NE(xls.SetCellString(0, 0, "ACCURACY"), 0);
        EXPECT_NE(xls.SetCellString(0, 1, "Type of solver"), 0);
        EXPECT_NE(xls.SetCellString(1, 1, "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBE\xD0\xB4"), 0);
        EXPECT_NE(xls.SetCellString(1, 2, "tab\tand line\nend"), 0);
        EXPECT_NE(xls.SetCellString(1, 3, "=1+1"), 0); // a text, never a formula
        EXPECT_NE(xls.SetCellDouble(2, 1, 0.1), 0);
        EXPECT_NE(xls.SetCellDouble(2, 2, -1.234567890123456e-300), 0);
        EXPECT_NE(xls.SetCellDouble(2, 3, 6.02214076e23), 0);
        EXPECT_NE(xls.SetCellLong(3, 1, -42), 0);
        // 2^53 = 9007199254740992 is the end of the range in which a double holds every integer
        // exactly, so this cell must come back as a Long without losing its last digit.
        EXPECT_NE(xls.SetCellLong(3, 2, int64_t{1} << 53), 0);
        EXPECT_NE(xls.SetCellStringCalc(4, 1, "01:01:01"), 0);
        EXPECT_NE(xls.SetCellStringCalc(4, 2, "1 day, 00:00:00"), 0);
        EXPECT_NE(xls.SetCellStringCalc(4, 3, "2 days, 03:04:05"), 0);
        EXPECT_NE(xls.SetCell(5, 2, CExcelVariant(std::string("Not defined"))), 0);
        EXPECT_NE(xls.SetCell(5, 3, CExcelVariant(2.5)), 0);
        EXPECT_NE(xls.SetCell(5, 4, CExcelVariant(int64_t{7})), 0);
        // A number cell cannot hold NaN or an infinity. The write still succeeds, but the cell
        // reads back as Text, "NaN" here and "-Infinity" below.
        EXPECT_NE(xls.SetCellDouble(6, 1, std::nan("")), 0);
        EXPECT_NE(xls.SetCellDouble(6, 2, -INFINITY), 0);
        // A text that does not parse as a duration is kept as plain Text instead of failing the
        // write.
        EXPECT_NE(xls.SetCellStringCalc(6, 3, "about an hour"), 0);
        EXPECT_EQ(xls.GetMaxRow(), 6);
        ASSERT_NE(xls.Save(), 0);
        EXPECT_NE(xls.Close(), 0);
    }

    const std::vector<SExpectedCell> expected = {
        {0, 0, Kind::Text, "ACCURACY", 0, 0},
        {0, 1, Kind::Text, "Type of solver", 0, 0},
        {1, 1, Kind::Text, "\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBE\xD0\xB4", 0, 0},
        {1, 2, Kind::Text, "tab\tand line\nend", 0, 0},
        {1, 3, Kind::Text, "=1+1", 0, 0},
        {2, 1, Kind::Double, "0.1", 0.1, 0},
        {2, 2, Kind::Double, "-1.234567890123456e-300", -1.234567890123456e-300, 0},
        {2, 3, Kind::Double, "6.02214076e+23", 6.02214076e23, 0},
        {3, 1, Kind::Long, "-42", 0, -42},
        {3, 2, Kind::Long, "9007199254740992", 0, int64_t{1} << 53},
        {4, 1, Kind::Duration, "01:01:01", 3661, 0},
        {4, 2, Kind::Duration, "1 day, 00:00:00", 86400, 0},
        {4, 3, Kind::Duration, "2 days, 03:04:05", 2 * 86400 + 3 * 3600 + 4 * 60 + 5, 0},
        {5, 2, Kind::Text, "Not defined", 0, 0},
        {5, 3, Kind::Double, "2.5", 2.5, 0},
        {5, 4, Kind::Long, "7", 0, 7},
        {6, 1, Kind::Text, "NaN", 0, 0},
        {6, 2, Kind::Text, "-Infinity", 0, 0},
        {6, 3, Kind::Text, "about an hour", 0, 0},
    };

    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0) << in.GetLastError();
    EXPECT_EQ(in.GetMaxRow(), 6);
    for (const SExpectedCell& e : expected) {
        SCOPED_TRACE(testing::Message() << "cell " << e.row << "," << e.column);
        const CExcelCell* cell = in.GetCell(e.row, e.column);
        // This must be fatal: the checks below dereference the pointer, and GetCell gives null for
        // a cell that was never written.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, e.kind);
        // Exact equality is justified because the reals in the table need no more than 16
        // significant digits: -1.234567890123456e-300 has just 16. A duration is compared in
        // seconds, so "01:01:01" is 3600 + 60 + 1 = 3661.
        if (e.kind == Kind::Double || e.kind == Kind::Duration) {
            EXPECT_EQ(cell->number, e.number); // exact up to 16 significant digits
        }
        if (e.kind == Kind::Long) {
            EXPECT_EQ(cell->integer, e.integer);
        }
        // ObtainCellString selects the current cell text and the static GetCellString returns it,
        // so the two calls must stay paired and in this order.
        ASSERT_NE(in.ObtainCellString(e.row, e.column), 0);
        EXPECT_EQ(CExcelFile::GetCellString(), e.text);
    }
    // Nothing where nothing was written.
    EXPECT_EQ(in.GetCell(0, 2), nullptr);
    EXPECT_NE(in.Close(), 0);
}

// The workbook keeps 16 significant digits of a real, one more than a spreadsheet shows.
TEST(ExcelFile, RealsKeepSixteenSignificantDigits) {
    CTempFolder folder;
    const std::string path = folder.File("digits.xlsx");
    const double third = 1.0 / 3.0;
    const double sum = 0.1 + 0.2; // 0.30000000000000004 needs 17 digits
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        ASSERT_NE(xls.SetCellDouble(0, 0, third), 0);
        ASSERT_NE(xls.SetCellDouble(0, 1, sum), 0);
        ASSERT_NE(xls.Save(), 0);
    }
    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0);
    // Half a unit of the 16th digit.
    EXPECT_NEAR(in.GetCell(0, 0)->number, third, 5e-16 * third);
    // Rounded to 16 digits the sum becomes 0.3, about 5.6e-17 away from the original and well
    // inside the 1.5e-16 allowed here. An exact comparison would fail.
    EXPECT_NEAR(in.GetCell(0, 1)->number, sum, 5e-16 * sum);
}

// Numbers are written and read with a '.' whatever the process locale says.
TEST(ExcelFile, NumbersIgnoreTheLocale) {
    // With a null name setlocale only queries. The result is copied into a string because the
    // later setlocale calls may overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Systems spell the same locale in different ways, so both names are tried. A failed call
    // leaves the locale unchanged, and the skip therefore has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    CTempFolder folder;
    const std::string path = folder.File("locale.xlsx");
    // Results are only collected while the comma locale is active and are checked after it is
    // restored. A fatal assertion returns from the test at once and would leave the locale changed
    // for the tests that follow.
    int opened = 0;
    const CExcelCell* cell = nullptr;
    // Declared outside the block because the cell pointer taken there is used after it and comes
    // from this object.
    CExcelFile in;
    {
        CExcelFile xls;
        xls.CreateNew(path);
        xls.SetCellDouble(0, 0, 1234.5);
        xls.SetCellStringCalc(0, 1, "00:00:30");
        xls.Save();
        opened = in.OpenExisting(path);
        cell = in.GetCell(0, 0);
    }
    // Must stay ahead of the first assertion, for the reason given by the collected results above.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_NE(opened, 0) << in.GetLastError();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->number, 1234.5);
    ASSERT_NE(in.GetCell(0, 1), nullptr);
    EXPECT_EQ(in.GetCell(0, 1)->number, 30.0);
}

// The counter is the zero-based index of the last used row, so a new block goes to GetMaxRow() +
// 1. Here "first" lands in row 0, the blank row takes the counter to 1, and "second" lands in row
// 2.
TEST(ExcelFile, RowCounterFollowsWritesAndBlankRows) {
    CTempFolder folder;
    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(folder.File("rows.xlsx")), 0);
    EXPECT_EQ(xls.GetMaxRow(), -1); // an empty sheet: the first block starts at row 0
    ASSERT_NE(xls.SetCellString(xls.GetMaxRow() + 1, 0, "first"), 0);
    EXPECT_EQ(xls.GetMaxRow(), 0);
    xls.IncMaxRow(1);
    EXPECT_EQ(xls.GetMaxRow(), 1);
    ASSERT_NE(xls.SetCellString(xls.GetMaxRow() + 1, 0, "second"), 0);
    EXPECT_EQ(xls.GetMaxRow(), 2);
    // A write above the last row does not move the counter back.
    ASSERT_NE(xls.SetCellDouble(0, 3, 1.0), 0);
    EXPECT_EQ(xls.GetMaxRow(), 2);
    // A failed write does not move it either.
    EXPECT_EQ(xls.SetCellString(CExcelSheet::kMaxRows, 0, "outside"), 0);
    EXPECT_EQ(xls.GetMaxRow(), 2);
    // A negative step is ignored; otherwise the next block would overwrite rows already in use.
    xls.IncMaxRow(-5);
    EXPECT_EQ(xls.GetMaxRow(), 2);
}

TEST(ExcelFile, CellWritesOutsideTheGridOrWithoutWorkbookFail) {
    CTempFolder folder;
    CExcelFile xls;
    EXPECT_EQ(xls.SetCellString(0, 0, "x"), 0); // nothing created yet
    ASSERT_NE(xls.CreateNew(folder.File("limits.xlsx")), 0);
    struct SCase {
        int row;
        int column;
    };
    // Each case breaks one bound and keeps the other coordinate valid, so a missing check on
    // either side shows by itself. Valid indexes run from 0 to the limit minus one.
    for (const SCase& c : {SCase{-1, 0}, SCase{0, -1}, SCase{CExcelSheet::kMaxRows, 0},
                           SCase{0, CExcelSheet::kMaxColumns}}) {
        EXPECT_EQ(xls.SetCellDouble(c.row, c.column, 1.0), 0) << c.row << "," << c.column;
        EXPECT_EQ(xls.SetCellLong(c.row, c.column, 1), 0);
        EXPECT_EQ(xls.SetCellString(c.row, c.column, "x"), 0);
        EXPECT_EQ(xls.SetCellStringCalc(c.row, c.column, "00:00:01"), 0);
    }
    // The last cell of the grid is accepted, which fixes both limits as exclusive.
    EXPECT_NE(xls.SetCellString(CExcelSheet::kMaxRows - 1, CExcelSheet::kMaxColumns - 1, "x"), 0);
    // A cell holds at most 32767 characters.
    EXPECT_NE(xls.SetCellString(1, 0, std::string(CExcelSheet::kMaxTextBytes, 'a')), 0);
    EXPECT_EQ(xls.SetCellString(1, 1, std::string(CExcelSheet::kMaxTextBytes + 1, 'a')), 0);
    EXPECT_NE(xls.Close(), 0);
    // After Close the object behaves as it did before CreateNew: writes, Save and a second Close
    // all return 0.
    EXPECT_EQ(xls.SetCellString(0, 0, "after close"), 0);
    EXPECT_EQ(xls.Save(), 0);
    EXPECT_EQ(xls.Close(), 0);
}

// An .xls extension is replaced whatever its case, an .xlsx one is kept as typed, and any other
// name, with or without an extension, gets .xlsx appended.
TEST(ExcelFile, NameAlwaysMatchesTheContent) {
    CTempFolder folder;
    struct SCase {
        std::string asked;
        std::string used;
    };
    const std::vector<SCase> cases = {
        {"report.xls", "report.xlsx"},   {"REPORT.XLS", "REPORT.xlsx"},
        {"table.XLSX", "table.XLSX"},    {"graph", "graph.xlsx"},
        {"notes.txt", "notes.txt.xlsx"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.asked);
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(folder.File(c.asked)), 0);
        EXPECT_EQ(xls.GetFileName(), folder.File(c.used));
        ASSERT_NE(xls.SetCellString(0, 0, "x"), 0);
        ASSERT_NE(xls.Save(), 0);
        // No file may appear under the requested name, except where that name was kept: for
        // "table.XLSX" both names are equal and the file rightly exists.
        EXPECT_FALSE(PathExists(folder.File(c.asked)) && c.asked != c.used);
        // A zip package, as an .xlsx is.
        EXPECT_EQ(ReadWholeFile(folder.File(c.used)).substr(0, 4), std::string("PK\3\4", 4));
        xls.Close();
    }
}

// The refusal comes from CreateNew, before any cell is written, so a caller learns of a bad target
// at the start. The cases are an empty name, a missing parent folder, a name taken by a folder,
// and a path ending in a slash.
TEST(ExcelFile, CreateNewRefusesNamesThatCannotBeWritten) {
    CTempFolder folder;
    std::filesystem::create_directory(folder.File("sub.xlsx"));
    CExcelFile xls;
    EXPECT_EQ(xls.CreateNew(""), 0);
    EXPECT_EQ(xls.CreateNew(folder.File("missing/report.xlsx")), 0);
    EXPECT_EQ(xls.CreateNew(folder.File("sub.xlsx")), 0);
    EXPECT_EQ(xls.CreateNew(folder.Path() + "/"), 0);
    EXPECT_FALSE(xls.GetLastError().empty());
    // A refused CreateNew leaves no workbook open, so cell writes fail as on a fresh object.
    EXPECT_EQ(xls.SetCellString(0, 0, "x"), 0);
}

TEST(ExcelFile, CloseWithoutSaveWritesNothingAndKeepsAnOldFile) {
    CTempFolder folder;
    const std::string path = folder.File("keep.xlsx");
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        ASSERT_NE(xls.SetCellString(0, 0, "new"), 0);
        EXPECT_NE(xls.Close(), 0);
    }
    EXPECT_FALSE(PathExists(path));

    // The second half puts a file at the path before CreateNew, which must accept the name without
    // truncating the file: only Save may replace it.
    WriteWholeFile(path, "the user's old file");
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        ASSERT_NE(xls.SetCellString(0, 0, "new"), 0);
        // The destructor drops an unsaved workbook as well.
    }
    EXPECT_EQ(ReadWholeFile(path), "the user's old file");
    // And no temporary file is left behind.
    int entries = 0;
    // The old file is the single entry expected; a leftover temporary would make the count 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(ExcelFile, FailedSaveLeavesTheOldFileAndNoTemporary) {
    CTempFolder folder;
    // The workbook gets a folder of its own, so that the folder can be removed under it and its
    // entries counted later.
    const std::string sub = folder.File("out");
    std::filesystem::create_directory(sub);
    const std::string path = sub + "/report.xlsx";
    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(path), 0);
    ASSERT_NE(xls.SetCellString(0, 0, "x"), 0);
    // The folder disappears between CreateNew and Save.
    std::filesystem::remove(sub);
    // Save reports the failure and does not recreate the missing folder.
    EXPECT_EQ(xls.Save(), 0);
    EXPECT_FALSE(PathExists(sub));

    // The target name is taken by a folder: the rename fails, the folder stays, nothing else
    // is left beside it.
    std::filesystem::create_directory(sub);
    CExcelFile second;
    ASSERT_NE(second.CreateNew(path), 0);
    // The folder is made only now because CreateNew refuses a name already taken by one. The inner
    // folder keeps it non-empty, so a plain remove of the target would fail as well.
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path + "/inside");
    ASSERT_NE(second.SetCellString(0, 0, "x"), 0);
    EXPECT_EQ(second.Save(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(sub)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(ExcelFile, ASaveFailingPartWayLeavesTheOldFileAndNoTemporary) {
    CTempFolder folder;
    const std::string path = folder.File("kept.xlsx");
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        ASSERT_NE(xls.SetCellString(0, 0, "old"), 0);
        ASSERT_NE(xls.Save(), 0);
    }
    // The snapshot is taken after the first workbook is saved and compared at the end, to show
    // that the failed save did not alter it.
    const lvxtest::FileState before = lvxtest::FileState::Of(path);
    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(path), 0);
    // The rows make the new workbook much larger than the one-cell file. A small one might fit
    // under the limit below, which is only 16 bytes above the old size, and the save would then
    // succeed.
    for (int row = 0; row < 2000; ++row) {
        ASSERT_NE(xls.SetCellDouble(row, 0, row * 1.25), 0);
        ASSERT_NE(
            xls.SetCellString(row, 1, "a text long enough to fill the disk " + std::to_string(row)),
            0);
    }
    {
        // The disk fills up while the workbook is written into its temporary file.
        lvxtest::ScopedFileSizeLimit limit(before.bytes.size() + 16);
        EXPECT_EQ(xls.Save(), 0);
    }
    EXPECT_EQ(xls.GetLastError(), "the workbook cannot be written");
    EXPECT_EQ(lvxtest::FileState::Of(path), before);
}

TEST(ExcelFile, SaveReplacesAnExistingWorkbook) {
    CTempFolder folder;
    const std::string path = folder.File("twice.xlsx");
    // Each pass uses a new object on the same path, so the second Save meets the finished file of
    // the first.
    for (const char* text : {"first", "second"}) {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        ASSERT_NE(xls.SetCellString(0, 0, text), 0);
        ASSERT_NE(xls.Save(), 0);
        xls.Close();
    }
    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0);
    ASSERT_NE(in.ObtainCellString(0, 0), 0);
    EXPECT_EQ(CExcelFile::GetCellString(), "second");
}

TEST(ExcelFile, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    CTempFolder folder;
    const std::string path = folder.File("bytes.xlsx");
    CExcelFile xls;
    ASSERT_NE(xls.CreateNew(path), 0);
    // "Период" in Windows-1251, as an old profile file name may be.
    ASSERT_NE(xls.SetCellString(0, 0, "C:\\\xCF\xE5\xF0\xE8\xEE\xE4.ggp"), 0);
    ASSERT_NE(xls.Save(), 0);
    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0);
    ASSERT_NE(in.ObtainCellString(0, 0), 0);
    const std::string text = CExcelFile::GetCellString();
    EXPECT_EQ(text.substr(0, 3), "C:\\");
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
    // Sanitizing the result again changes nothing, which shows that the text read back is already
    // valid UTF-8.
    EXPECT_EQ(SanitizeUtf8(text), text);
}

// The table import of the editors counts rows down column 0 until the first empty cell, and
// then reads each cell; an empty cell inside the table reads as an empty text.
TEST(ExcelFile, ImportWalkFindsTheTableEnd) {
    CTempFolder folder;
    const std::string path = folder.File("table.xlsx");
    {
        CExcelFile xls;
        ASSERT_NE(xls.CreateNew(path), 0);
        // Column 0 gets 0, 0.5 and 1; column 1 gets 1, nothing and 3. The gap in row 1 lies
        // outside column 0, so it must not end the walk.
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(xls.SetCellDouble(i, 0, 0.5 * i), 0);
            if (i != 1) {
                ASSERT_NE(xls.SetCellDouble(i, 1, 1.0 + i), 0);
            }
        }
        ASSERT_NE(xls.Save(), 0);
    }
    CExcelFile in;
    ASSERT_NE(in.OpenExisting(path), 0);
    int rows = 0;
    // Both conditions are needed: an empty cell inside the grid is still obtained successfully,
    // with an empty text, and a zero return means the position is outside the grid. The value 0 in
    // row 0 reads as "0", which is not empty, so the walk goes on to row 3.
    while (in.ObtainCellString(rows, 0) != 0 && !CExcelFile::GetCellString().empty()) {
        ++rows;
    }
    EXPECT_EQ(rows, 3);
    ASSERT_NE(in.ObtainCellString(1, 1), 0);
    EXPECT_EQ(CExcelFile::GetCellString(), "");
    ASSERT_NE(in.ObtainCellString(2, 1), 0);
    EXPECT_EQ(CExcelFile::GetCellString(), "3");
    // Outside the grid nothing can be obtained, and the current text is empty.
    EXPECT_EQ(in.ObtainCellString(-1, 0), 0);
    EXPECT_EQ(CExcelFile::GetCellString(), "");
    // The current cell belongs to the thread that obtained it.
    ASSERT_NE(in.ObtainCellString(0, 1), 0);
    // The initial value differs from the expected empty text, so the check fails if the thread
    // never stores anything. The join comes before the string is read.
    std::string seenByOther = "unset";
    std::thread([&] { seenByOther = CExcelFile::GetCellString(); }).join();
    EXPECT_EQ(seenByOther, "");
    EXPECT_EQ(CExcelFile::GetCellString(), "1");
    // A workbook opened for reading is not written to.
    EXPECT_EQ(in.SetCellString(10, 0, "x"), 0);
    EXPECT_EQ(in.Save(), 0);
}

// Minutes and seconds stop at 59. Hours may pass 23 only without a day part, so "49:00:00" parses
// while "1 day, 24:00:00" does not. "1 day, 01:01:01" gives 86400 + 3661 = 90061.
TEST(ExcelFile, DurationTexts) {
    struct SCase {
        const char* text;
        bool ok;
        int64_t seconds;
    };
    const SCase cases[] = {
        {"00:00:00", true, 0},
        {"23:59:59", true, 86399},
        {"1 day, 00:00:00", true, 86400},
        {"1 day, 01:01:01", true, 90061},
        {"2 days, 00:00:00", true, 172800},
        {"49:00:00", true, 49 * 3600},
        {"00:60:00", false, 0},
        {"00:00:60", false, 0},
        {"1 day, 24:00:00", false, 0},
        {"1:2:3", false, 0},
        {"-01:00:00", false, 0},
        {"01:00:00 ", false, 0},
        {"", false, 0},
    };
    for (const SCase& c : cases) {
        int64_t seconds = -1;
        EXPECT_EQ(ParseDurationText(c.text, seconds), c.ok) << c.text;
        // The output is compared only after a successful parse; its content after a failure is not
        // part of this check.
        if (c.ok) {
            EXPECT_EQ(seconds, c.seconds) << c.text;
        }
    }
    // Formatting moves to the day form at 86400 seconds, with "day" for one and "days" for two, so
    // "49:00:00" parses but is not a form written for that length.
    EXPECT_EQ(FormatDurationText(0), "00:00:00");
    EXPECT_EQ(FormatDurationText(3661), "01:01:01");
    EXPECT_EQ(FormatDurationText(86400), "1 day, 00:00:00");
    EXPECT_EQ(FormatDurationText(172800), "2 days, 00:00:00");
}

TEST(ExcelFile, ChartQueuesCheckTheirInput) {
    CTempFolder folder;
    CExcelFile xls;
    const double x[] = {0, 1};
    const double y[] = {1, 2};
    EXPECT_EQ(xls.AddChart("a", "", 2, x, y, nullptr), 0); // nothing created
    ASSERT_NE(xls.CreateNew(folder.File("c.xlsx")), 0);
    EXPECT_EQ(xls.SaveCharts("t", "x", "y", 1, 1, 0, 0, 0, 0, 1, 1, 0, nullptr), 0); // no curve
    // The bad calls differ from a good one in a single argument: a negative count, a null x array,
    // and then for the grid a zero dimension and a null z array.
    EXPECT_EQ(xls.AddChart("a", "", -1, x, y, nullptr), 0);
    EXPECT_EQ(xls.AddChart("a", "", 2, nullptr, y, nullptr), 0);
    EXPECT_EQ(xls.AddChart3D("y", "x", "z", 0, 2, x, y, x, nullptr), 0);
    EXPECT_EQ(xls.AddChart3D("y", "x", "z", 1, 2, x, y, nullptr, nullptr), 0);
    EXPECT_EQ(xls.SaveCharts3D({}, "x", "y", "z", 0, 0, 0, 0, 0, 0, {}, 0, {}, {}), 0);
    // A chart of curves without points has nothing to draw.
    ASSERT_NE(xls.AddChart("empty", "", 0, nullptr, nullptr, nullptr), 0);
    // Zero points with null arrays are accepted when queued; the refusal comes only here, when the
    // whole chart turns out to have no point.
    EXPECT_EQ(xls.SaveCharts("t", "x", "y", 1, 1, 0, 0, 0, 0, 1, 1, 0, nullptr), 0);
    // The queue is emptied by a failed SaveCharts: the next chart starts afresh.
    ASSERT_NE(xls.AddChart("a", "", 2, x, y, nullptr), 0);
    // Read just before the save, so the difference is what one chart adds: one row more than
    // kChartRows.
    const int before = xls.GetMaxRow();
    EXPECT_NE(xls.SaveCharts("t", "x", "y", 1, 1, 0, 0, 0, 0, 1, 1, 0, nullptr), 0);
    // The chart's rows count as used: a block written after it goes below.
    EXPECT_EQ(xls.GetMaxRow(), before + 1 + CExcelFile::kChartRows);
    EXPECT_NE(xls.Save(), 0);
}

} // namespace
