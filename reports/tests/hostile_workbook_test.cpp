// Workbooks made to hurt the reader: a sheet whose every row holds one cell in the last column
// (a dense row would make a 22 KB file take gigabytes), a sheet larger than the memory at
// hand, and the .xls file on which libfreexl reads outside its buffers. Each is read, or
// refused with a reason, and the program goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "platform/child_process.h"
#include "platform/tests/address_space_limit.h"
#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"
#include "reports/xls_reader.h"
#include "reports/xlsx_reader.h"

namespace {

using namespace std::chrono_literals;

std::string RegressionInput(const std::string& target, const std::string& file) {
    const char* source = std::getenv("LVX_TEST_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/fuzz/corpus/" + target + "/" + file;
}

// Runs `work` in a child whose address space may grow by `budget` bytes at most; its result
// (0 for success) or -1 when the child did not end by itself.
int WithinMemory(size_t budget, const std::function<int()>& work) {
    platform::ChildResult r = platform::RunInChildProcess(
        [&](int) {
            if (!lvxtest::LimitAddressSpaceGrowth(budget))
                return 90;
            return work();
        },
        120s, 1 << 20);
    return r.end == platform::ChildResult::End::Exited ? r.code : -1;
}

TEST(HostileWorkbooks, ASheetKeepsOnlyTheCellsItHolds) {
    CExcelSheet sheet("Sheet1");
    CExcelCell cell;
    cell.kind = CExcelCell::Kind::Double;
    cell.number = 1;
    ASSERT_TRUE(sheet.Set(0, CExcelSheet::kMaxColumns - 1, cell));
    ASSERT_TRUE(sheet.Set(0, 3, cell));
    ASSERT_TRUE(sheet.Set(5, CExcelSheet::kMaxColumns - 1, cell));
    EXPECT_EQ(sheet.GetRows().at(0).size(), 2u);
    EXPECT_EQ(sheet.GetCellCount(), 3u);
    EXPECT_EQ(sheet.GetLastColumn(), CExcelSheet::kMaxColumns - 1);
    EXPECT_EQ(sheet.GetLastRow(), 5);
    ASSERT_TRUE(sheet.Set(0, CExcelSheet::kMaxColumns - 1, CExcelCell()));
    EXPECT_EQ(sheet.GetRows().at(0).size(), 1u);
    ASSERT_TRUE(sheet.Set(5, CExcelSheet::kMaxColumns - 1, CExcelCell()));
    EXPECT_EQ(sheet.GetLastRow(), 0);
    EXPECT_EQ(sheet.GetLastColumn(), 3);
    EXPECT_EQ(sheet.GetCellCount(), 1u);
}

// 4000 rows with one cell each in column XFD: 22 KB of file. Read in far less than the
// 3.5 GB that rows kept dense up to their last column would take.
TEST(HostileWorkbooks, OneCellInTheLastColumnOfEveryRowReadsInLittleMemory) {
    const std::string path = RegressionInput("xlsx", "xlsx_far_column_4000_rows.xlsx");
    auto read = [&] {
        CExcelFile in;
        if (in.OpenExisting(path) == 0)
            return 1;
        const CExcelCell* last = in.GetCell(3999, CExcelSheet::kMaxColumns - 1);
        if (last == nullptr || last->kind != CExcelCell::Kind::Double || last->number != 1.0)
            return 2;
        return in.GetMaxRow() == 3999 && in.GetCell(3999, 0) == nullptr ? 0 : 3;
    };
#ifdef LVX_UNDER_ADDRESS_SANITIZER
    // The sanitizer reserves terabytes of address space: no limit can be set, only the read.
    EXPECT_EQ(read(), 0);
#else
    EXPECT_EQ(WithinMemory(256u << 20, read), 0);
#endif
}

// A sheet of 600,000 cells, with memory for its XML but not for its cells: a failure with a
// reason, not an exception out of the reader.
TEST(HostileWorkbooks, AWorkbookLargerThanTheMemoryAtHandIsRefusedWithAReason) {
#ifdef LVX_UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address space cannot be limited under the address sanitizer";
#else
    CTempFolder folder;
    const std::string path = folder.File("large.xlsx");
    std::string rows;
    for (int r = 1; r <= 100000; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        for (const char* column : {"A", "B", "C", "D", "E", "F"})
            rows += std::string("<c r=\"") + column + std::to_string(r) + "\"><v>1</v></c>";
        rows += "</row>";
    }
    WriteZipPackage(path, MinimalXlsxParts(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                                           R"(<worksheet xmlns="http://schemas.openxmlformats.org/)"
                                           R"(spreadsheetml/2006/main"><sheetData>)" +
                                               rows + "</sheetData></worksheet>",
                                           ""));
    rows.clear();
    rows.shrink_to_fit();
    const int code = WithinMemory(48u << 20, [&] {
        CExcelSheet sheet("Sheet1");
        std::string error;
        if (ReadXlsxWorkbook(path, sheet, error))
            return 1;
        if (error.find("memory") == std::string::npos)
            return 2;
        CExcelFile in;
        return in.OpenExisting(path) == 0 && !in.GetLastError().empty() ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "1: read after all, 2: no reason, 3: OpenExisting, -1: died";
#endif
}

// libfreexl 1.0.6 reads past a stack buffer in freexl_open on this file (the address
// sanitizer reports it; a plain build happens to survive). The library runs apart from the
// program: whatever it does there, the program gets an answer and lives on.
TEST(HostileWorkbooks, TheXlsFileThatMakesTheLibraryOverreadIsAnAnswerNotACrash) {
    const std::string path = RegressionInput("xls", "xls_freexl_open_iconv_overread.xls");
    CExcelSheet sheet("Sheet1");
    std::string error;
    const bool read = ReadXlsWorkbook(path, sheet, error);
    EXPECT_TRUE(read || !error.empty());
    if (!read) {
        EXPECT_EQ(sheet.GetCellCount(), 0u);
    }
    CExcelFile in;
    if (in.OpenExisting(path) == 0) {
        EXPECT_FALSE(in.GetLastError().empty());
    }
}

} // namespace
