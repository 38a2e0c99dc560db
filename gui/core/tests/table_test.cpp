// User tables: row ids and their text, the table record and its refusals, cell texts over
// fixture plans (1D, 2D, no scanning), the row checks, and the export read by openpyxl.
#include "gui/core/table.h"

#include "gui/core/tests/open_result_fixture.h"

#include "common/archive.h"
#include "common/message_reporter.h"
#include "model/output_quantity.h"
#include "reports/excel_file.h"
#include "reports/tests/text_report_fixtures.h"
#include "reports/tests/workbook_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies the stored bytes one for one, so the line ends in the result are exactly those the table
// wrote and can be compared as "\r\n".
std::string TextOf(CArchive& out) {
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Takes the table by non-const reference because writing changes it: the saved name takes the
// current name and the modified flag is cleared. The check is an EXPECT since an ASSERT returns
// without a value and can't stand in a function that returns a string.
std::string Written(CTable& table) {
    CArchive out = CArchive::StoreToMemory();
    EXPECT_TRUE(table.Write(out));
    return TextOf(out);
}

// With LVX_WRITE_FUZZ_CORPUS set to a folder, records of these tests are written there as
// seeds of the record reader's fuzz target.
void KeepAsSeed(const std::string& name, const std::string& bytes) {
    const char* folder = std::getenv("LVX_WRITE_FUZZ_CORPUS");
    // An unset variable and an empty one both mean that nothing is written, so a plain test run
    // leaves no files behind.
    if (folder == nullptr || *folder == 0)
        return;
    // Binary mode keeps CR LF and bare LF records apart on Windows. The stream does not create the
    // folder, and a failed open passes silently, so the folder has to exist beforehand.
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}

// Id of a step of a real parameter. The item field stays 0, as only the layer/border ids in these
// tests carry an item. Real1D(1, 0, 4) is written as "4,9".
TableItemId Real1D(int kind, int range, int step) {
    return PackTableItemId(true, SCAN_GROUP_REAL, kind, 0, range, step);
}

// Builds a quantity column from the fields a test cares about. Whether it is unitless is derived
// from the quantity, so a test can't give a combination that contradicts it.
ColumnId Quantity(int quantity, int digits, bool transmitted = false, int order = 0,
                  int angleUnit = 0, bool exponential = false) {
    return ColumnId_Make(false, quantity, transmitted, order,
                         OutputQuantity_IsUnitless(quantity) != 0, angleUnit, exponential, digits);
}

// The first argument marks the column as the scan step. The quantity, order and unit fields then
// stay 0, and only the digits vary between the tests.
ColumnId ScanStep(int digits) {
    return ColumnId_Make(true, 0, false, 0, false, 0, false, digits);
}

// Starts from an empty text because a scan step column appends to what it is given. The two ids of
// the row go in as separate arguments, with the column between them.
std::string Cell(CScanParams& plan, const CInParams* in, const STableRow& row, ColumnId column,
                 int mode = TABLE_CELL_VIEW) {
    std::string text;
    CTable::GetCellText(row.first, column, &plan, in, text, mode, row.second);
    return text;
}

// The wavelength scanned from 400 to 800 nm by 100: five steps, the third of which failed;
// step s has the energy balance 1 + s / 100, absorption s / 10 and the reflected orders
// -1..1 with efficiency 0.1 (order + 2).
struct SWavelengthPlan {
    CScanParams plan;
    std::unique_ptr<CInParams> in = MakeGrating();

    SWavelengthPlan() {
        AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 800, 100, 100, 20, false,
                     false);
        // The records have to exist before the loop below, which dereferences the looked-up step
        // and its outParams without a check.
        CreateAndStampRecords(plan);
        for (int s = 0; s < 5; ++s) {
            CStepOutParams* step = ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, s);
            step->outParams->EnergyBalance().SetValue(1 + s / 100.0);
            step->outParams->Absorption().SetValue(s / 10.0);
            // The order range is set before the efficiencies, as GetAt(m) is asked for orders -1
            // to 1. The values become 0.1, 0.2 and 0.3, different for each order, so reading a
            // neighbouring order would show.
            step->outParams->SetReflectedOrders(-1, 1, true);
            for (int m = -1; m <= 1; ++m)
                step->outParams->Efficiency().GetAt(m).SetValue(0.1 * (m + 2));
        }
        // Only the status is changed. The step keeps its balance of 1.02, so a "--" in its cells
        // comes from the status and not from a missing value.
        ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, 2)->status.ok = 0;
        in->PolarizationType() = 2; // non-polarized
    }
};

// Checks the packed id both ways: fields to text, text to id, and id back to fields. An unscanned
// id packed with group 0 reads back as group 4, because the expected words hold the group less one
// in two bits, where -1 becomes 3. In the last case 0x20000b is made of 1 for scanned, 2 for group
// 2, 8 for kind 1 and 0x200000 for range 2.
TEST(TableItemId, PacksFieldsAndWritesTheStepFirst) {
    struct SCase {
        TableItemId id;
        const char* text;
        int group, kind, item, range, step;
    };
    const SCase cases[] = {
        {PackTableItemId(false, 0, 0, 0, 0, 0), "0,6", 4, 0, 0, 0, 0},
        {PackTableItemId(true, 1, 1, 0, 0, 3), "3,9", 1, 1, 0, 0, 3},
        {PackTableItemId(true, 3, 15, 8191, 99, -1), "ffffffff,63ffffd", 3, 15, 8191, 99, -1},
        // Every field is masked to its width: kind 17 keeps 1, range 130 keeps 2.
        {PackTableItemId(true, 2, 17, 0, 130, 7), "7,20000b", 2, 1, 0, 2, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text;
        FormatTableItemId(c.id, text);
        EXPECT_EQ(text, c.text);
        // On well-formed text the plain and the strict parser have to agree. Only the strict one
        // reports a refusal through its return value.
        EXPECT_EQ(ParseTableItemId(text), c.id);
        TableItemId strict = 0;
        EXPECT_TRUE(ParseTableItemIdStrict(text, &strict));
        EXPECT_EQ(strict, c.id);
        EXPECT_EQ(TableItemIdA(c.id), c.group);
        EXPECT_EQ(TableItemIdB(c.id), c.kind);
        EXPECT_EQ(TableItemIdC(c.id), c.item);
        EXPECT_EQ(TableItemIdD(c.id), c.range);
        EXPECT_EQ(TableItemIdE(c.id), c.step);
    }
    // The strict parser takes exactly two hexadecimal numbers with one comma between them. A
    // trailing blank, a third number and a ninth digit are all refused, and the output keeps its
    // 42, so a caller's default survives a refusal.
    for (const char* bad : {"", "3", "3,", ",9", "3,9 ", "3;9", "123456789,0", "3,9,1", "x,9"}) {
        TableItemId id = 42;
        EXPECT_FALSE(ParseTableItemIdStrict(bad, &id)) << bad;
        EXPECT_EQ(id, 42u);
    }
}

TEST(TableRecord, NewTableIsSevenLinesAndReadsBack) {
    CTable table = CTable::MakeNew("Table 0");
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(table.Columns().size(), 1u);
    EXPECT_EQ(table.Columns()[0], ColumnId_Make(true, 0, false, 0, false, 0, false, 8));
    // Set by hand so that the check after writing shows the flag being cleared, not merely never
    // set.
    table.SetModified(true);
    const std::string text = Written(table);
    std::string hex;
    // The id's text comes from the column code itself, so this test fixes the layout of the record
    // but not the bits of a column id.
    ColumnId_ToHexText(table.Columns()[0], hex);
    EXPECT_EQ(text, "TableBegin\r\nTable 0\r\nColumns = 1\r\nColumn 0 -> CID = " + hex +
                        "\r\nRows = 0\r\nRows2 = 0\r\nTableEnd\r\n");
    EXPECT_EQ(table.GetSavedName(), "Table 0");
    EXPECT_FALSE(table.IsModified());
    KeepAsSeed("new_table", text);

    // "Rows = 0" goes on with "Rows2" at once; LF line ends read alike.
    for (const std::string& form : {text, std::string("TableBegin\nTable 0\nColumns = 1\nColumn "
                                                      "0 -> CID = ") +
                                              hex + "\nRows = 0\nRows2 = 0\nTableEnd\n"}) {
        CTable back;
        CArchive in = CArchive::LoadFromMemory(form.data(), form.size());
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(back.GetName(), "Table 0");
        EXPECT_EQ(back.GetSavedName(), "Table 0");
        EXPECT_EQ(back.Columns(), table.Columns());
        EXPECT_TRUE(back.Rows().empty());
    }
}

TEST(TableRecord, RowsAndColumnsRoundTripInTheirPlaces) {
    CTable table = CTable::MakeNew("Wavelength");
    // Each field here differs from the helper's default, so a field lost in writing or reading
    // would make the columns unequal.
    table.Columns().push_back(Quantity(OUTPUT_EFFICIENCY, 4, true, -2, 2, true));
    table.Rows().push_back(
        {PackTableItemId(false, 0, 0, 0, 0, 0), PackTableItemId(false, 0, 0, 0, 0, 0)});
    // The two ids of this row differ. They are stored in separate lists, "Row" and "Row2", and a
    // reader that filled both from one list would fail the comparison below.
    table.Rows().push_back({Real1D(1, 0, 4), Real1D(2, 1, 0)});
    const std::string text = Written(table);
    EXPECT_NE(text.find("Row 0 -> RID = 0,6\r\n"), std::string::npos);
    EXPECT_NE(text.find("Row2 0 -> RID = 0,6\r\n"), std::string::npos);
    KeepAsSeed("two_rows", text);

    // Entries are placed at the index of their line, whatever their order in the file.
    std::string shuffled = text;
    const std::string row0 = "Row 0 -> RID = 0,6\r\n";
    const std::string row1 = "Row 1 -> RID = 4,9\r\n";
    // Stops the test if the two lines are not adjacent: replace with a position of npos would
    // throw.
    ASSERT_NE(shuffled.find(row0 + row1), std::string::npos);
    // Only the "Row" lines swap places while the "Row2" lines keep theirs. A reader that appended
    // entries instead of using their index would pair the ids wrongly.
    shuffled.replace(shuffled.find(row0 + row1), (row0 + row1).size(), row1 + row0);
    CTable back;
    // Set before reading so that the check below proves that a successful read resets the flag.
    back.SetModified(true);
    CArchive in = CArchive::LoadFromMemory(shuffled.data(), shuffled.size());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.Columns(), table.Columns());
    EXPECT_EQ(back.Rows(), table.Rows());
    EXPECT_FALSE(back.IsModified());

    // Copies are whole; Clear keeps the saved name and the modified flag.
    back.SetModified(true);
    CTable copy = back;
    EXPECT_EQ(copy.GetSavedName(), "Wavelength");
    EXPECT_TRUE(copy.IsModified());
    copy.Clear();
    EXPECT_EQ(copy.GetName(), "");
    EXPECT_TRUE(copy.Columns().empty());
    EXPECT_TRUE(copy.Rows().empty());
    EXPECT_EQ(copy.GetSavedName(), "Wavelength");
    EXPECT_TRUE(copy.IsModified());
}

TEST(TableRecord, MalformedRecordsAreRefusedAndLeaveTheTableCleared) {
    // The bad records are mostly built from these two pieces with one part altered. The unaltered
    // record is read successfully further down, which shows that a refusal comes from the
    // alteration and not from the shared pieces.
    const std::string head = "TableBegin\nT\nColumns = 1\nColumn 0 -> CID = 1\n";
    const std::string rows = "Rows = 1\nRow 0 -> RID = 0,6\nRows2 = 1\nRow2 0 -> RID = 0,6\n";
    const std::string good = head + rows + "TableEnd\n";
    // The lower-case opening line heads a record that is otherwise complete, so only its spelling
    // can cause the refusal. The id 100000000 has nine hexadecimal digits, one more than 32 bits
    // hold.
    const std::vector<std::string> bad = {
        "",
        "tablebegin\nT\nColumns = 0\nRows = 0\nRows2 = 0\nTableEnd\n",
        head + rows,                    // ends with the file
        head + rows + "TableEnd2\n",    // not the closing line
        head + rows + "TableBegin\n",   // the next record, no end
        "TableBegin\nT\nColumns = x\n", // a count off its pattern
        "TableBegin\nT\nColumns = -1\nRows = 0\nRows2 = 0\nTableEnd\n",
        "TableBegin\nT\nColumns = 1\nColumn 1 -> CID = 1\n" + rows + "TableEnd\n", // index out
        "TableBegin\nT\nColumns = 2\nColumn 0 -> CID = 1\nColumn 0 -> CID = 2\n" + rows +
            "TableEnd\n",                                                          // index twice
        "TableBegin\nT\nColumns = 2\nColumn 0 -> CID = 1\n" + rows + "TableEnd\n", // missing
        "TableBegin\nT\nColumns = 1\nColumn 0 -> CID = 1g\n" + rows + "TableEnd\n",
        "TableBegin\nT\nColumns = 1\nColumn 0 -> CID = 100000000\n" + rows + "TableEnd\n",
        "TableBegin\nT\nColumns = 1\nColumn 0 => CID = 1\n" + rows + "TableEnd\n",
        head + "Rows = 1\nRow 0 -> RID = 0,6\nRows2 = 0\nTableEnd\n", // Rows2 differs
        head + "Rows = 1\nRow 0 -> RID = 6\nRows2 = 1\nRow2 0 -> RID = 0,6\nTableEnd\n",
        head + "Rows = 2147483647\nRow 0 -> RID = 0,6\nTableEnd\n", // more than the bytes hold
        "TableBegin\nT\nColumns = 99999999999\n",
    };
    // Has a name and a column, so that the emptied name and column list below are the work of the
    // failed read.
    CTable sample = CTable::MakeNew("Before");
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i]);
        // A fresh copy for each record keeps one refusal from hiding that the next one cleared
        // nothing.
        CTable table = sample;
        CArchive in = CArchive::LoadFromMemory(bad[i].data(), bad[i].size());
        EXPECT_FALSE(table.Read(in));
        EXPECT_EQ(table.GetName(), "");
        EXPECT_TRUE(table.Columns().empty());
        EXPECT_TRUE(table.Rows().empty());
        // The seed takes its name from the position in the list, so inserting a record in the
        // middle renames the seeds after it.
        KeepAsSeed("refused_" + std::to_string(i), bad[i]);
    }
    CTable table;
    CArchive in = CArchive::LoadFromMemory(good.data(), good.size());
    EXPECT_TRUE(table.Read(in));

    // Two records, the second without "TableEnd": the first reads, the second fails.
    const std::string two = good + head + rows;
    // Both tables read from one archive. The first read has to stop right after its own "TableEnd"
    // line, or the second would not start at "TableBegin".
    CArchive both = CArchive::LoadFromMemory(two.data(), two.size());
    CTable first, second;
    EXPECT_TRUE(first.Read(both));
    EXPECT_FALSE(second.Read(both));
}

TEST(TableCells, ScanStepColumnInTheThreeModes) {
    SWavelengthPlan f;
    // Step 4 is the last one: 400 + 4 * 100 = 800 nm. For a 1D scan both ids of the row are the
    // same.
    const STableRow last{Real1D(1, 0, 4), Real1D(1, 0, 4)};
    EXPECT_EQ(Cell(f.plan, f.in.get(), last, ScanStep(3)), " Wav. (800.000 nm)");
    EXPECT_EQ(Cell(f.plan, f.in.get(), last, ScanStep(3), TABLE_CELL_SCAN_NAMES), " Wav., nm");
    EXPECT_EQ(Cell(f.plan, f.in.get(), last, ScanStep(3), TABLE_CELL_SCAN_VALUES), " 800.000");
    // A mode outside the known three gives the same text as the view mode.
    EXPECT_EQ(Cell(f.plan, f.in.get(), last, ScanStep(3), 7), " Wav. (800.000 nm)");
    const ColumnId exponential = ColumnId_Make(true, 0, false, 0, false, 0, true, 2);
    EXPECT_EQ(Cell(f.plan, f.in.get(), last, exponential), " Wav. (8.00e+02 nm)");
    // The cell text grows: the scan step is appended to what the caller passed.
    std::string text = "Step";
    CTable::GetCellText(last.first, ScanStep(0), &f.plan, f.in.get(), text, 0, last.second);
    EXPECT_EQ(text, "Step Wav. (800 nm)");
    // A step the plan does not hold leaves the text as it was.
    text = "kept";
    // The range has steps 0 to 4, so step 5 is the first one past its end.
    CTable::GetCellText(Real1D(1, 0, 5), ScanStep(0), &f.plan, f.in.get(), text, 0,
                        Real1D(1, 0, 5));
    EXPECT_EQ(text, "kept");
}

TEST(TableCells, QuantitiesFollowTheStepThePolarizationAndTheOrder) {
    SWavelengthPlan f;
    // Step 1 has balance 1.01, absorption 0.1 and efficiency 0.3 in order 1, which gives the texts
    // "1.010", "1.00e-01" and "0.30" below.
    const STableRow second{Real1D(1, 0, 1), Real1D(1, 0, 1)};
    const STableRow failed{Real1D(1, 0, 2), Real1D(1, 0, 2)};
    struct SCase {
        const STableRow* row;
        ColumnId column;
        int polarization;
        const char* text;
    };
    const SCase cases[] = {
        {&second, Quantity(OUTPUT_ENERGY_BALANCE, 3), 2, "1.010"},
        {&second, Quantity(OUTPUT_ABSORPTION, 2, false, 0, 0, true), 2, "1.00e-01"},
        {&failed, Quantity(OUTPUT_ENERGY_BALANCE, 3), 2, "--"}, // computed with an error
        {&second, Quantity(OUTPUT_EFFICIENCY, 2, false, 1), 2, "0.30"},
        {&second, Quantity(OUTPUT_EFFICIENCY, 2, false, -1), 2, "0.10"},
        {&second, Quantity(OUTPUT_EFFICIENCY, 2, false, 2), 2, "--"}, // not a reflected order
        {&second, Quantity(OUTPUT_EFFICIENCY, 2, true, 0), 2, "--"},  // no transmitted orders
        // TE light: the TE balance has a value, the balance of both polarizations none.
        {&second, Quantity(OUTPUT_ENERGY_BALANCE_TE, 1), 0, "0.0"},
        {&second, Quantity(OUTPUT_ENERGY_BALANCE, 1), 0, "--"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The polarization is changed on the shared parameters, and the last cases leave it at 0.
        // That is why it is set back to 2 before the transmitted orders are read.
        f.in->PolarizationType() = c.polarization;
        // A quantity replaces the passed text, unlike a scan step, which is appended to it. "old"
        // must not remain, even where the cell becomes "--".
        std::string text = "old";
        CTable::GetCellText(c.row->first, c.column, &f.plan, f.in.get(), text, 0, c.row->second);
        EXPECT_EQ(text, c.text);
    }

    // Transmitted orders -1..1: order 1 holds a value, order 2 lies outside their range.
    f.in->PolarizationType() = 2;
    COutParamsForTransmittedOrders& t =
        *ScanReal_FindStepOut(&f.plan, SCAN_REAL_WAVELENGTH, 0, 1)->transmittedOrders;
    // The range has to be allocated before values are set in it. Until here the step had no
    // transmitted orders, which is what the "--" case for order 0 above relies on.
    ASSERT_TRUE(t.Allocate(-1, 1, true));
    t.SetEfficiency(1, 0.25);
    // The angle is given in degrees: 90 degrees are 100 grad and pi / 2 = 1.57080 radian, as the
    // two angle cells below show.
    t.SetPolarAngle(1, 90);
    EXPECT_EQ(Cell(f.plan, f.in.get(), second, Quantity(OUTPUT_EFFICIENCY, 3, true, 1)), "0.250");
    EXPECT_EQ(Cell(f.plan, f.in.get(), second, Quantity(OUTPUT_EFFICIENCY, 3, true, 2)), "--");
    // Its angle in grad and radian.
    EXPECT_EQ(Cell(f.plan, f.in.get(), second, Quantity(OUTPUT_DIFFRACTION_ANGLE, 2, true, 1, 1)),
              "100.00");
    EXPECT_EQ(Cell(f.plan, f.in.get(), second, Quantity(OUTPUT_DIFFRACTION_ANGLE, 5, true, 1, 2)),
              "1.57080");
}

TEST(TableCells, RowChecksAtTheBoundsOfTheBalance) {
    struct SCase {
        double balance, absorption;
        bool valid, nearOne, nonNegative;
    };
    // The bounds belong to their ranges: a balance is valid from 0.1 to 9.99 and near one from 0.9
    // to 1.1, while absorption 0 still counts as non-negative. The three answers are independent,
    // as balance 1.1 with absorption -0.001 is valid and near one but negative.
    const SCase cases[] = {
        {0.9, 0, true, true, true},     {1.1, -0.001, true, true, false},
        {0.1, 0.2, true, false, true},  {9.99, 0, true, false, true},
        {9.991, 0, false, false, true}, {0.0999, 0, false, false, true},
    };
    SWavelengthPlan f;
    const STableRow row{Real1D(1, 0, 0), Real1D(1, 0, 0)};
    // A reference into the plan, so each case rewrites the values of the one record that the three
    // checks look up through the row's ids.
    COutParams& out = *ScanReal_FindStepOut(&f.plan, SCAN_REAL_WAVELENGTH, 0, 0)->outParams;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.balance);
        out.EnergyBalance().SetValue(c.balance);
        out.Absorption().SetValue(c.absorption);
        EXPECT_EQ(CTable::IsRowResultValid(&f.plan, row.first, row.second), c.valid);
        EXPECT_EQ(CTable::IsEnergyBalanceNearOne(&f.plan, row.first, row.second), c.nearOne);
        EXPECT_EQ(CTable::IsAbsorptionNonNegative(&f.plan, row.first, row.second), c.nonNegative);
    }
    // A failed step and a step the plan does not hold are not valid.
    EXPECT_FALSE(CTable::IsRowResultValid(&f.plan, Real1D(1, 0, 2), Real1D(1, 0, 2)));
    // The plan has only range 0 of the wavelength. The first id names a range that was not added,
    // the second a kind that has no range, and both are answered with false.
    EXPECT_FALSE(CTable::IsRowResultValid(&f.plan, Real1D(1, 1, 0), Real1D(1, 1, 0)));
    EXPECT_FALSE(CTable::IsRowResultValid(&f.plan, Real1D(3, 0, 0), Real1D(3, 0, 0)));
}

TEST(TableCells, UnscannedRowReadsTheSingleResult) {
    CScanParams plan;
    // Start and end are equal and the step is 0, which still gives one record, at step 0. The row
    // finds that record without naming a kind or a step.
    AddRealRange(plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 600, 600, 0, 100, 20, false, false);
    CreateAndStampRecords(plan);
    plan.noScanning = 1;
    ScanReal_FindStepOut(&plan, SCAN_REAL_WAVELENGTH, 0, 0)
        ->outParams->EnergyBalance()
        .SetValue(0.5);
    const auto in = MakeGrating();
    in->PolarizationType() = 3;
    const TableItemId none = PackTableItemId(false, 0, 0, 0, 0, 0);
    // The text has no leading blank, unlike the parts of a scanned row, and the 8 digits of the
    // column have no effect on it.
    EXPECT_EQ(Cell(plan, in.get(), {none, none}, ScanStep(8)), "No scanning");
    EXPECT_EQ(Cell(plan, in.get(), {none, none}, Quantity(OUTPUT_ENERGY_BALANCE, 2)), "0.50");
}

// Wavelength (3 steps, 400..600 nm) by polar angle (4 steps, 0..30 deg) in 2D scanning 1. The
// polar angle also has a 1D range of 2 steps in its first slot, so that the steps of its 2D
// range are not those of its first ranges. The record of the pair (s1, s2) has absorption
// 10 s1 + s2.
struct S2DPlan {
    CScanParams plan;
    std::unique_ptr<CInParams> in = MakeGrating();

    S2DPlan() {
        EXPECT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM));
        EXPECT_TRUE(ScanReal_SetUnit(&plan, SCAN_REAL_POLAR_ANGLE, SCAN_UNIT_DEG));
        // This range goes to slot 1 and has values that the 2D range lacks. A lookup that took
        // range 0 for the polar angle would show 40 or 50 degrees, or find no step 2 or 3.
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 40, 50, 10, 100, 20, false,
                                         false, SCAN_REAL_POLAR_ANGLE, 1));
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 400, 600, 100, 100, 20, false,
                                         false, kScan2DBase + 1, 1));
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_POLAR_ANGLE, 0, 30, 10, 100, 20, false,
                                         false, kScan2DBase + 1, 2));
        CreateAndStampRecords(plan);
        // The counts 3 and 4 have to match the two ranges inserted above, and the loops below rely
        // on the same numbers.
        Stamp2D(plan, 1, SCAN_GROUP_REAL, SCAN_REAL_WAVELENGTH, -1, 3, SCAN_GROUP_REAL,
                SCAN_REAL_POLAR_ANGLE, -1, 4);
        // The second parameter runs fastest: the pair (2, 3) is record 2 * 4 + 3 = 11 and holds
        // absorption 23. The twelve values all differ, so a swapped or shifted index can't pass.
        for (int s1 = 0; s1 < 3; ++s1)
            for (int s2 = 0; s2 < 4; ++s2)
                plan.stepOuts[kScan2DBase + 1][s1 * 4 + s2].outParams->Absorption().SetValue(
                    10 * s1 + s2);
        in->PolarizationType() = 2;
    }
};

TEST(TableCells, TwoDimensionalRowShowsBothParametersAndItsOwnStep) {
    S2DPlan f;
    for (int s1 = 0; s1 < 3; ++s1)
        for (int s2 = 0; s2 < 4; ++s2) {
            SCOPED_TRACE(10 * s1 + s2);
            // The polar angle id names range 1, the one in the 2D scanning, and its steps count
            // from 0 within that range.
            const STableRow row{Real1D(SCAN_REAL_WAVELENGTH, 0, s1),
                                Real1D(SCAN_REAL_POLAR_ANGLE, 1, s2)};
            EXPECT_EQ(Cell(f.plan, f.in.get(), row, Quantity(OUTPUT_ABSORPTION, 0)),
                      std::to_string(10 * s1 + s2));
        }
    const STableRow row{Real1D(SCAN_REAL_WAVELENGTH, 0, 2), Real1D(SCAN_REAL_POLAR_ANGLE, 1, 3)};
    EXPECT_EQ(Cell(f.plan, f.in.get(), row, ScanStep(1)), " Wav. (600.0 nm) P. ang. (30.0 deg)");
    EXPECT_EQ(Cell(f.plan, f.in.get(), row, ScanStep(1), TABLE_CELL_SCAN_NAMES),
              " Wav., nm P. ang., deg");
    EXPECT_EQ(Cell(f.plan, f.in.get(), row, ScanStep(1), TABLE_CELL_SCAN_VALUES), " 600.0 30.0");
}

// Collocation points 100..120 by 10 (integer) by the depth of border 1, 100..130 nm by 10, in
// 2D scanning 1: the layer/border part of a row is read from the item of that scanning.
TEST(TableCells, IntegerByBorderRowReadsTheBorderOfItsScanning) {
    CScanParams plan;
    EXPECT_TRUE(ScanInt_InsertRange(&plan, SCAN_INT_COLLOCATION_POINTS, 100, 120, 10, 100, 20,
                                    false, false, kScan2DBase + 1));
    // The item has to be added before its unit and range can be set for it. The row below names
    // the same item, 1.
    EXPECT_EQ(ScanLB_AddItem(&plan, SCAN_LB_DEPTH, 1, 1), 1);
    EXPECT_TRUE(ScanLB_SetUnit(&plan, SCAN_LB_DEPTH, 1, 1, SCAN_UNIT_NM));
    EXPECT_TRUE(ScanLB_InsertRange(&plan, SCAN_LB_DEPTH, 1, 100, 130, 10, 100, 20, false, false,
                                   kScan2DBase + 1, 1));
    CreateAndStampRecords(plan);
    Stamp2D(plan, 1, SCAN_GROUP_INT, SCAN_INT_COLLOCATION_POINTS, -1, 3, SCAN_GROUP_LB,
            SCAN_LB_DEPTH, 1, 4);
    // A result read from its file: the scanning marks are not stored, the lookups write them.
    for (int i = 0; i < 12; ++i)
        plan.stepOuts[kScan2DBase + 1][i].status.scan2D[0] =
            plan.stepOuts[kScan2DBase + 1][i].status.scan2D[1] = 0;
    const auto in = MakeGrating();
    // Step 2 of the first parameter is 100 + 2 * 10 = 120, and step 3 of the second is 100 + 3 *
    // 10 = 130 nm. This is the last of the 3 * 4 records.
    const STableRow row{PackTableItemId(true, SCAN_GROUP_INT, SCAN_INT_COLLOCATION_POINTS, 0, 0, 2),
                        PackTableItemId(true, SCAN_GROUP_LB, SCAN_LB_DEPTH, 1, 0, 3)};
    // The names are asked from the plan's own functions, so the test fixes how a cell is put
    // together but not the wording of the names.
    char intName[32] = {}, depthName[32] = {};
    ScanInt_GetKindShortName(&plan, SCAN_INT_COLLOCATION_POINTS, intName, sizeof intName);
    ScanLB_GetKindShortName(&plan, SCAN_LB_DEPTH, depthName, sizeof depthName);
    // The integer value shows neither decimals nor a unit, although the column asks for one digit.
    // Only the depth follows the column's digits.
    EXPECT_EQ(Cell(plan, in.get(), row, ScanStep(1)),
              std::string(" ") + intName + "(120) " + depthName + ", Item: 1 (130.0 nm)");
    EXPECT_EQ(Cell(plan, in.get(), row, ScanStep(1), TABLE_CELL_SCAN_NAMES),
              std::string(" ") + intName + " " + depthName + ", Item: 1, nm");
    EXPECT_EQ(Cell(plan, in.get(), row, ScanStep(1), TABLE_CELL_SCAN_VALUES), " 120 130.0");
}

// The task header as the result store writes it, for the export tests: the title, the task
// name two rows below, one blank row after.
bool FakeTaskHeader(CExcelFile& xls) {
    const int r = xls.GetMaxRow();
    const bool ok =
        xls.SetCellString(r + 1, 0, "Lumavex task") && xls.SetCellString(r + 3, 0, "Task A");
    // Counts the blank row without writing a cell. In a new workbook the title goes to row 0 and
    // the name to row 2, so the next free row becomes 4.
    xls.IncMaxRow(1);
    return ok;
}

TEST(TableExport, WorkbookHoldsHeaderCaptionsAndSplitScanSteps) {
    const std::string python = FindOpenpyxlPython();
    if (python.empty())
        GTEST_SKIP() << "no Python with openpyxl";
    SWavelengthPlan f;
    CTable table = CTable::MakeNew("Wavelength");
    // Replaces the 8-digit scan step column of a new table, so the expected values have one
    // decimal.
    table.Columns()[0] = ScanStep(1);
    table.Columns().push_back(Quantity(OUTPUT_ENERGY_BALANCE, 3));
    for (int s = 0; s < 5; ++s)
        table.Rows().push_back({Real1D(1, 0, s), Real1D(1, 0, s)});
    CTempFolder folder;
    ASSERT_TRUE(
        table.ExportToSpreadsheet(&f.plan, f.in.get(), folder.File("wave.xls"), FakeTaskHeader));
    // The export was asked for "wave.xls" but writes "wave.xlsx", and no file may be left under
    // the requested name.
    ASSERT_FALSE(PathExists(folder.File("wave.xls")));
    const SProbeResult probe = ProbeWorkbook(python, folder.File("wave.xlsx"));
    ASSERT_TRUE(probe.ok) << probe.output;
    const std::string sheet = probe.sheets.at(0);
    const auto text = [&](int row, int column) {
        const SProbeCell* cell = probe.Find(sheet, row, column);
        // A missing cell gets a text of its own, so it can't be mistaken for a cell that holds an
        // empty string.
        return cell != nullptr ? cell->value : std::string("<empty>");
    };
    EXPECT_EQ(text(0, 0), "Lumavex task");
    EXPECT_EQ(text(2, 0), "Task A");
    // The header's last row was 2, and it counted one blank row: the captions go to row 4.
    EXPECT_EQ(text(3, 0), "<empty>");
    EXPECT_EQ(text(4, 0), "<empty>");
    // The scan step column takes two columns in the sheet, names and then values, with its caption
    // over the values. The balance, column 1 of the table, therefore moves to column 2.
    EXPECT_EQ(text(4, 1), "Scan Step");
    std::string caption;
    EXPECT_EQ(text(4, 2), ColumnId_FormatCaption(table.Columns()[1], caption));
    EXPECT_EQ(caption, "Bal.");
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(text(5 + s, 0), " Wav., nm");
        EXPECT_EQ(text(5 + s, 1), " " + std::to_string(400 + 100 * s) + ".0");
        // Step 1 gives "1.010" and step 4 "1.040". The failed step keeps its row and its scan
        // value, and only the quantity becomes "--".
        EXPECT_EQ(text(5 + s, 2), s == 2 ? "--" : "1.0" + std::to_string(s) + "0");
    }
    // The five rows fill sheet rows 5 to 9, so nothing may follow in row 10.
    EXPECT_EQ(text(10, 0), "<empty>");
}

TEST(TableExport, NoColumnsOrAFailingHeaderLeaveNoFile) {
    SWavelengthPlan f;
    CTempFolder folder;
    CTable empty;
    EXPECT_FALSE(
        empty.ExportToSpreadsheet(&f.plan, f.in.get(), folder.File("a.xlsx"), FakeTaskHeader));
    EXPECT_FALSE(PathExists(folder.File("a.xlsx")));

    CTable table = CTable::MakeNew("T");
    // Writes a cell before it fails, so the export has to go by the returned value and drop a
    // workbook that already has content.
    const auto failingHeader = [](CExcelFile& xls) {
        xls.SetCellString(0, 0, "half a header");
        return false;
    };
    EXPECT_FALSE(
        table.ExportToSpreadsheet(&f.plan, f.in.get(), folder.File("b.xlsx"), failingHeader));
    EXPECT_FALSE(PathExists(folder.File("b.xlsx")));
    // A folder that does not exist: nothing is created, the export fails.
    EXPECT_FALSE(
        table.ExportToSpreadsheet(&f.plan, f.in.get(), folder.File("none/c.xlsx"), FakeTaskHeader));
}

TEST(TableExport, OpenResultGivesThePlanAndTheTaskHeader) {
    CTempFolder folder;
    CTable table = CTable::MakeNew("T");
    table.Rows().push_back({Real1D(1, 0, 4), Real1D(1, 0, 4)});
    const auto in = MakeGrating();
    {
        // Stands for the active document as long as it lives. The inner block ends its life, so
        // the same calls can be checked without a document afterwards.
        CFixtureOpenResult result;
        AddRealRange(result.plan, SCAN_REAL_WAVELENGTH, SCAN_UNIT_NM, 400, 800, 100, 100, 20, false,
                     false);
        CreateAndStampRecords(result.plan);
        COutParams& out = *result.plan.stepOuts[SCAN_REAL_WAVELENGTH][4].outParams;
        out.EnergyBalance().SetValue(1);
        out.Absorption().SetValue(0);
        // Compares addresses, not values: the call without a plan has to return the very record of
        // the open result's plan.
        EXPECT_EQ(CTable::GetRowResult(Real1D(1, 0, 4), Real1D(1, 0, 4)),
                  &result.plan.stepOuts[SCAN_REAL_WAVELENGTH][4]);
        EXPECT_TRUE(CTable::IsRowResultValid(Real1D(1, 0, 4), Real1D(1, 0, 4)));
        EXPECT_TRUE(CTable::IsEnergyBalanceNearOne(Real1D(1, 0, 4), Real1D(1, 0, 4)));
        EXPECT_TRUE(CTable::IsAbsorptionNonNegative(Real1D(1, 0, 4), Real1D(1, 0, 4)));
        // With no header function passed, the header comes from the open result. Its failure stops
        // the export just as a failing function passed by the caller does.
        result.headerWorks = false;
        EXPECT_FALSE(table.ExportToSpreadsheet(&result.plan, in.get(), folder.File("a.xlsx")));
        EXPECT_FALSE(PathExists(folder.File("a.xlsx")));
        result.headerWorks = true;
        EXPECT_TRUE(table.ExportToSpreadsheet(&result.plan, in.get(), folder.File("b.xlsx")));
        EXPECT_TRUE(PathExists(folder.File("b.xlsx")));
    }
    // No active document: no plan to look a row up in, no header, no file.
    EXPECT_EQ(CTable::GetRowResult(Real1D(1, 0, 4), Real1D(1, 0, 4)), nullptr);
    EXPECT_FALSE(CTable::IsRowResultValid(Real1D(1, 0, 4), Real1D(1, 0, 4)));
    CScanParams plan;
    // A plan is passed here, yet the export still fails, because the header needs the active
    // document.
    EXPECT_FALSE(table.ExportToSpreadsheet(&plan, in.get(), folder.File("c.xlsx")));
    EXPECT_FALSE(PathExists(folder.File("c.xlsx")));
}

} // namespace
