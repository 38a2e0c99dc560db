// The steps of every spreadsheet export: what runs after a failure, and what is left on disk.
#include "gui/core/spreadsheet_export.h"

#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SCase {
    const char* name;
    const char* file;
    ESpreadsheetExport kind;
    bool headerOk, bodyOk;
    bool headerRuns, bodyRuns, result, fileLeft;
};

TEST(SpreadsheetExport, SavesOnlyWhatHeaderAndBodyCompleted) {
    const SCase cases[] = {
        {"complete", "a.xls", ESpreadsheetExport::Cells, true, true, true, true, true, true},
        {"header fails", "b.xlsx", ESpreadsheetExport::Cells, false, true, true, false, false,
         false},
        {"body fails", "c.xlsx", ESpreadsheetExport::Cells, true, false, true, true, false, false},
        {"3D complete", "d.xlsx", ESpreadsheetExport::Chart3D, true, true, true, true, true, true},
        // A workbook that cannot be created: the cell exports still try their header (whose
        // first cell then fails), the 3D chart export ends at once.
        {"no folder", "none/e.xlsx", ESpreadsheetExport::Cells, true, true, true, false, false,
         false},
        {"3D no folder", "none/f.xlsx", ESpreadsheetExport::Chart3D, true, true, false, false,
         false, false},
    };
    CTempFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool headerRan = false, bodyRan = false;
        const auto header = [&](CExcelFile& xls) {
            headerRan = true;
            return xls.SetCellString(xls.GetMaxRow() + 1, 0, "header") != 0 && c.headerOk;
        };
        const auto body = [&](CExcelFile& xls) {
            bodyRan = true;
            return xls.SetCellString(xls.GetMaxRow() + 1, 0, "body") != 0 && c.bodyOk;
        };
        std::string written;
        EXPECT_EQ(RunSpreadsheetExport(folder.File(c.file), header, body, c.kind, &written),
                  c.result);
        EXPECT_EQ(headerRan, c.headerRuns);
        EXPECT_EQ(bodyRan, c.bodyRuns);
        // The facade writes the workbook form its name ends with: ".xls" becomes ".xlsx".
        std::string expected = folder.File(c.file);
        if (expected.ends_with(".xls"))
            expected += "x";
        const bool created = std::string(c.file).find('/') == std::string::npos;
        EXPECT_EQ(written, created ? expected : std::string());
        EXPECT_EQ(PathExists(expected), c.fileLeft);
        if (expected != folder.File(c.file)) {
            EXPECT_FALSE(PathExists(folder.File(c.file)));
        }
    }
}

} // namespace
