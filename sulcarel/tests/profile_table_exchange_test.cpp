// The rows of Sulcarel's table exports and imports: what an export writes for each type, what
// an import accepts as the cells of a polygon, and the road of a polygon through a CSV file and
// back into a profile file.
#include "common/message_reporter.h"
#include "editors/common/table_exchange.h"
#include "platform/tests/temp_folder.h"
#include "sulcarel/initial_profile.h"
#include "sulcarel/profile_file_reader.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_table_exchange.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Copies the table into plain nested vectors, so that one comparison covers the row count, the
// column count and every cell.
Rows RowsOf(const CTextTable& table) {
    Rows rows;
    for (int r = 0; r < table.GetRowCount(); ++r)
        rows.push_back(table.GetRow(r));
    return rows;
}

// The first row sets the column count and the cells are read without a bounds check, so no later
// row may be shorter than the first.
CTextTable TableOf(const Rows& rows) {
    CTextTable table(static_cast<int>(rows.size()),
                     rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            table.SetCell(r, c, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    return table;
}

CProfileRecord OneNodePolygon() {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = {{0.2, 0.1}};
    return CProfileRecord(std::move(polygon));
}

TEST(SulcarelExport, APolygonGoesAsItsNodesInPeriodUnitsWithTheHeightsScaled) {
    // The table of period 3 and PSC 2 shows x · 3 and y · 3 · 2; the export has neither period.
    const CTextTable shown = TableOf({{"1", "0", "0"}, {"2", "0.6", "0.6"}, {"3", "3", "0"}});
    // The heights come from the node times the scale, 0.1 · 2 = 0.2, and x stays 0.2. The row
    // number column is dropped, and the ends (0, 0) and (1, 0), which the polygon does not store,
    // become rows.
    EXPECT_EQ(RowsOf(ProfileExportTable(3, shown, OneNodePolygon(), 2.0)),
              (Rows{{"0", "0"}, {"0.2", "0.2"}, {"1", "0"}}));
}

TEST(SulcarelExport, ShapesAndSeriesGoAsTheirValueColumnsAndASplineAsItsNodes) {
    CTextTable table;
    // One table serves all types: each call refills it and returns the matching record, so every
    // export must be made before the next call.
    const CProfileRecord series = MakeInitialProfile(2, 0, table);
    EXPECT_EQ(RowsOf(ProfileExportTable(2, table, series, 1.0)),
              (Rows{{"C", "0", "0.0001"}, {"S", "1", "0.07"}, {"C", "1", "-0.0001"}}));
    const CProfileRecord trapezoid = MakeInitialProfile(0, 0, table);
    const Rows values = RowsOf(ProfileExportTable(0, table, trapezoid, 1.0));
    // Stops the test before the rows are indexed if the trapezoid does not give its five values.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], (std::vector<std::string>{"45\xC2\xB0"}));
    EXPECT_EQ(values[4], (std::vector<std::string>{"0.25"}));
    const CProfileRecord spline = MakeInitialProfile(4, 0, table);
    EXPECT_EQ(RowsOf(ProfileExportTable(4, table, spline, 1.0)),
              (Rows{{"0", "0"}, {"0.375", "0.0625"}, {"0.625", "0.25"}, {"1", "0"}}));
    EXPECT_EQ(ProfileExportTable(5, CTextTable(), CProfileRecord(), 1.0).GetRowCount(), 0);
}

TEST(SulcarelImport, EveryCellMustHoldOneNumber) {
    struct SCase {
        const char* cell;
        const char* written; // null: the table is refused
    } cases[] = {
        {"0.25", "0.25"}, {" 0.25 ", "0.25"},   {"1.5e-3", "0.0015"},
        {"-7", "-7"},     {"0.5 0.2", nullptr}, {"0.5\n0.2", nullptr},
        {"", nullptr},    {"abc", nullptr},     {"0.5x", nullptr},
        {"nan", nullptr}, {"inf", nullptr},     {"0.1234567890123456", "0.123456789012"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.cell);
        // Only the middle height varies and the cells around it are valid, so a refusal can be
        // blamed on that cell. An accepted cell is rewritten as a plain number without blanks, cut
        // to twelve digits.
        CTextTable rows = TableOf({{"0", "0"}, {"0.5", c.cell}, {"1", "0"}});
        const bool taken = NormalizeImportedPolygonRows(rows);
        EXPECT_EQ(taken, c.written != nullptr);
        if (taken) {
            EXPECT_EQ(rows.GetCell(1, 1), c.written);
        }
    }
}

TEST(SulcarelImport, APolygonExportedToCsvComesBackAsTheScaledPolygon) {
    lvxtest::TempFolder folder;
    // Declared before the scope that holds its address, so it is destroyed after it.
    CRecordingMessageReporter messages;
    CScopedMessageReporter scope(&messages);
    const std::string csv = folder.Path() + "/table.csv";
    const CTextTable shown = TableOf({{"1", "0", "0"}, {"2", "0.2", "0.2"}, {"3", "1", "0"}});
    ASSERT_TRUE(ExportTableToCsv(ProfileExportTable(3, shown, OneNodePolygon(), 2.0), csv, ';'));

    CTextTable rows(10001, 2);
    // The table is made large beforehand and the return value tells how many rows were filled. The
    // separator must be the one used for the export.
    const int count = ImportTableFromCsv(csv, rows, ';');
    ASSERT_EQ(count, 3);
    // The unfilled rows have to go before the check, because a single empty cell makes it refuse
    // the whole table.
    rows.SetRowCount(count);
    ASSERT_TRUE(NormalizeImportedPolygonRows(rows));
    const std::string ggp = folder.Path() + "/imported.ggp";
    ASSERT_TRUE(WriteImportedPolygonFile(ggp, rows));
    SProfileDocumentFile file;
    ASSERT_TRUE(ReadProfileDocument(ggp, true, file));
    ASSERT_NE(file.record.GetPolygon(), nullptr);
    // Three rows give one node, since the first and last are the implied ends.
    ASSERT_EQ(file.record.GetPolygon()->NodeCount(), 1);
    EXPECT_EQ(file.record.GetPolygon()->nodes[0].x, 0.2);
    // The export multiplied the height 0.1 by the scale 2, and the import does not undo this, so
    // the polygon returns twice as high as it was.
    EXPECT_EQ(file.record.GetPolygon()->nodes[0].y, 0.2);
}

} // namespace
