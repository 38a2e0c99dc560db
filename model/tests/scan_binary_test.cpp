// The binary form of the scanning plan: its field layout, compaction of the range slots, the
// step blocks with results, the result-free copy and the refusal of damaged forms.

#include "common/storage.h"
#include "common/task_records.h"
#include "model/scan_binary.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "scan_fixture.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Builds plans through the insertion calls, serialises them with Scan_Write and compares the bytes
// with forms assembled by hand, so a moved or resized field shows up as a byte difference. Small
// helpers turn a plan into bytes and back, and the size constants let the tests compute offsets
// into a form. FillResults supplies the plan with step records that the round trip, copy and
// damage tests share. Scan_Read is held to two outcomes: it reports the bytes it consumed, or it
// reports 0 and leaves the plan empty. A bad payload inside a step record is the exception,
// because it costs only that one object.
constexpr int kHeaderBytes = 24;         // period, wavelength, two flags
// With results, the records of a column follow directly behind that column's count, so this fixed
// distance to the range tables holds only while every count is 0.
constexpr int kColumnsBytes = 100 * 4;   // column counts without results
// The parts are 4 + 4 + 4 + 8 + 4 bytes, which puts the count at offset 8 of a table and its first
// range at offset 24.
constexpr int kEmptyRealTableBytes = 24; // unit, spare, count, factor, shift
// Seven integer tables take 8 bytes each and sixteen border/layer kinds take a 4-byte item count
// each: 24 + 400 + 360 + 56 + 64 = 904. Content adds to this sum: 43 bytes for a real or
// border/layer range, 31 for an integer range and 54 for an item without its ranges.
constexpr int kEmptyFormBytes =
    kHeaderBytes + kColumnsBytes + 15 * kEmptyRealTableBytes + 7 * 8 + 16 * 4; // 904

Bytes Written(CScanParams& plan, bool withResults) {
    CStorage s;
    Scan_Write(&plan, &s, withResults);
    return StoredBytes(s);
}

// Reads a form into a fresh plan; returns the bytes Scan_Read reports.
int ReadInto(CScanParams& plan, const Bytes& bytes) {
    CStorage s;
    LoadBytes(s, bytes);
    // A refused form gives 0. On success the count covers the plan's own bytes, which can be fewer
    // than the storage holds.
    return Scan_Read(&plan, &s);
}

// Overwrites four bytes in place and so keeps every later offset valid. The value goes through
// PutI32 to get the same encoding as the form; the caller must keep at + 4 within the buffer.
void PatchI32(Bytes& b, size_t at, int32_t v) {
    Bytes field;
    PutI32(field, v);
    std::memcpy(&b[at], field.data(), 4);
}

// Appends one range in 43 bytes: three doubles (24), N and L (8), three one-byte flags (3), column
// and number (8). The column therefore starts at offset 35, which the damage test relies on. The
// third flag is the used mark and is fixed at 1, because free slots are not written.
void PutRange(Bytes& b, double start, double end, double step, int N, int L, bool nOwn, bool lOwn,
              int column, int number) {
    PutF64(b, start);
    PutF64(b, end);
    PutF64(b, step);
    PutI32(b, N);
    PutI32(b, L);
    b.push_back(nOwn);
    b.push_back(lOwn);
    b.push_back(1);
    PutI32(b, column);
    PutI32(b, number);
}

bool IsEmpty(const CScanParams& plan) {
    // Scan_CountAllRanges takes a plan it may modify, so the count runs on a copy and the plan
    // under test stays const.
    CScanParams copy(plan);
    if (Scan_CountAllRanges(&copy) != 0)
        return false;
    for (int c = 0; c < kScanColumns; ++c)
        if (plan.stepCounts[c] != 0 || plan.stepOuts[c])
            return false;
    // The range count does not include items, so an item without ranges would slip through if the
    // lists were not checked as well.
    for (const auto& list : plan.lbItems)
        if (!list.empty())
            return false;
    return true;
}

TEST(ScanBinary, AnEmptyPlanHasItsFixedForm) {
    CScanParams plan;
    plan.period = 1e-6;
    plan.wavelength = 8e-7;
    Bytes expected;
    PutF64(expected, 1e-6);
    PutF64(expected, 8e-7);
    PutI32(expected, 0);
    PutI32(expected, 0);
    for (int c = 0; c < 100; ++c)
        PutI32(expected, 0);
    // One unit code per real table, in table order. The codes differ between tables, so two tables
    // written in the wrong order would change the bytes.
    const int units[15] = {4, 2, 8, 8, 8, 8, 4, 4, 3, 11, 8, 4, 4, 8, 8};
    for (int unit : units) {
        PutI32(expected, unit);
        PutI32(expected, 0);
        PutI32(expected, 0);
        PutF64(expected, 1.0);
        PutI32(expected, 0);
    }
    for (int k = 0; k < 7; ++k) {
        PutI32(expected, 0);
        PutI32(expected, 0);
    }
    for (int k = 0; k < 16; ++k)
        PutI32(expected, 0);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kEmptyFormBytes));
    EXPECT_EQ(Written(plan, false), expected);
    // With no step records, asking for results must not change a byte: the counts are 0 either way
    // and no block follows them.
    EXPECT_EQ(Written(plan, true), expected);

    CScanParams back;
    EXPECT_EQ(ReadInto(back, expected), kEmptyFormBytes);
    EXPECT_EQ(back.wavelength, 8e-7);
    EXPECT_EQ(Written(back, false), expected);
}

TEST(ScanBinary, RangeItemAndIntegerRecordsAreLaidOutFieldByField) {
    CScanParams plan;
    // The values differ from field to field, with N 120, L 30, only the first own flag set and
    // number 7, so that two swapped fields cannot cancel out in the comparison.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 25, 120, 30, true, false, 1, 7));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 100, 200, 50, 100, 60, false, true, 18));
    ASSERT_EQ(ScanLB_AddItem(&plan, 8, 2, 1), 1);
    ASSERT_TRUE(ScanLB_InsertRange(&plan, 8, 1, 100, 300, 50, 100, 40, false, false, 52, 3));
    const Bytes form = Written(plan, false);
    // The additions are one real range (43), one integer range (31), one item (54) and that item's
    // range (43). The item count word is already part of the empty form.
    ASSERT_EQ(form.size(), static_cast<size_t>(kEmptyFormBytes + 43 + 31 + 54 + 43));

    Bytes real;
    PutI32(real, 2);   // nm
    PutI32(real, 0);   // spare
    PutI32(real, 1);   // count
    PutF64(real, 1.0); // factor
    PutI32(real, 0);   // decimals shift
    PutRange(real, 500, 600, 25, 120, 30, true, false, 1, 7);
    // Table 0 is empty and takes its bare 24 bytes, so table 1 starts right behind it.
    const size_t realAt = kHeaderBytes + kColumnsBytes + kEmptyRealTableBytes;
    EXPECT_EQ(Bytes(form.begin() + realAt, form.begin() + realAt + real.size()), real);

    Bytes ints;
    for (int v : {100, 200, 50, 100, 60})
        PutI32(ints, v);
    ints.push_back(0);
    ints.push_back(1);
    ints.push_back(1);
    PutI32(ints, 18);
    PutI32(ints, 1);
    // Behind real table 1 come the 13 empty real tables 2 to 14, the three empty integer tables 0
    // to 2 at 8 bytes each, and the 8-byte head of integer table 3 itself.
    const size_t intAt = realAt + real.size() + 13 * kEmptyRealTableBytes + 3 * 8 + 8;
    EXPECT_EQ(Bytes(form.begin() + intAt, form.begin() + intAt + ints.size()), ints);

    Bytes item;
    PutI32(item, 1); // one item
    for (int v : {1, 1, 1, 0, 100, 40})
        PutI32(item, v); // number, interval, N, L
    item.push_back(0);
    item.push_back(0);
    PutI32(item, 1);   // count
    PutI32(item, 2);   // nm
    PutI32(item, 0);   // spare
    PutF64(item, 1.0); // factor
    PutI32(item, 0);   // decimals shift
    PutI32(item, 2);   // scanning
    PutRange(item, 100, 300, 50, 100, 40, false, false, 52, 3);
    // Counted from the end, because only the seven zero counts of kinds 9 to 15 follow kind 8. The
    // block compared here includes the leading item count.
    const size_t itemAt = form.size() - 7 * 4 - item.size();
    EXPECT_EQ(Bytes(form.begin() + itemAt, form.begin() + itemAt + item.size()), item);

    CScanParams back;
    EXPECT_EQ(ReadInto(back, form), static_cast<int>(form.size()));
    EXPECT_EQ(back.realTables[1], plan.realTables[1]);
    EXPECT_EQ(back.intTables[3], plan.intTables[3]);
    ASSERT_EQ(back.lbItems[8].size(), 1u);
    EXPECT_EQ(*back.lbItems[8][0], *plan.lbItems[8][0]);
    EXPECT_EQ(back.readOnly, 0);
}

TEST(ScanBinary, ReadingCompactsTheRangeSlots) {
    CScanParams plan;
    // Fills slots 0 to 5, with the own-N flag set on slot 5 alone. That flag has to travel with
    // its range to the new slot and must not stay behind in the old one.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(
            ScanReal_InsertRange(&plan, 2, 10 * i, 10 * i + 5, 5, 100, 50, i == 5, 0, 2, i + 1));
    for (int gap : {1, 3, 4})
        ASSERT_TRUE(ScanReal_RemoveRange(&plan, 2, gap));
    const Bytes form = Written(plan, false);
    EXPECT_EQ(form.size(), static_cast<size_t>(kEmptyFormBytes + 3 * 43));

    CScanParams back;
    ASSERT_EQ(ReadInto(back, form), static_cast<int>(form.size()));
    const ScanRealTable& t = back.realTables[2];
    EXPECT_EQ(t.count, 3);
    // Slots 0, 2 and 5 survive the removals and arrive in slots 0, 1 and 2. Their order is kept,
    // but a slot index remembered from before the write no longer names the same range.
    EXPECT_EQ(t.ranges[0], plan.realTables[2].ranges[0]);
    EXPECT_EQ(t.ranges[1], plan.realTables[2].ranges[2]);
    EXPECT_EQ(t.ranges[2], plan.realTables[2].ranges[5]);
    for (int i = 3; i < kScanRanges; ++i) {
        EXPECT_FALSE(t.ranges[i].used);
        EXPECT_FALSE(t.ranges[i].nOwn);
        EXPECT_FALSE(t.ranges[i].lOwn);
    }
    // The compacted plan says the same: its form is the same bytes.
    EXPECT_EQ(Written(back, false), form);
}

// A plan as the task server returns it: a one-dimensional column of three records, the second
// without its output block, and a two-dimensional column with near fields on one and on two
// sides.
void FillResults(CScanParams& plan) {
    // The wavelengths 500, 550 and 600 give column 1 its three records. Column 51 pairs two polar
    // angles with a depth of zero span and step 0, which counts as one step, so it has 2 x 1
    // records.
    ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 50, 0, 0, 1, 1);
    ScanReal_InsertRange(&plan, 2, 0, 10, 10, 100, 50, 0, 0, 51, 1);
    ScanLB_AddItem(&plan, 8, 1, 1);
    ScanLB_InsertRange(&plan, 8, 1, 100, 100, 0, 100, 50, 0, 0, 51, 1);
    // The ASSERT macros return from the enclosing function, which is why this helper must return
    // void. The records exist only after this call, so the ranges have to be complete before it.
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    ASSERT_EQ(plan.stepCounts[1], 3);
    ASSERT_EQ(plan.stepCounts[51], 2);
    for (int s = 0; s < 3; ++s) {
        CStepOutParams& r = plan.stepOuts[1][s];
        r.status.group[0] = SCAN_GROUP_REAL;
        r.status.parameter[0] = 1;
        r.status.range[0] = 0;
        r.status.step[0] = s;
        r.status.contextCount = 1;
        r.outParams->SetReflectedOrders(-1, 1, false);
        r.outParams->Efficiency().GetAt(0).SetValue(0.25 * (s + 1));
        r.outParams->EnergyBalance().SetValue(1);
        r.transmittedOrders->Allocate(-2, 1, false);
        r.transmittedOrders->SetEfficiency(0, 0.5);
        r.polarAngle = 0.1 * s;
        r.minusAzimuth = -0.2;
        r.polarizationAngle = 0.3;
        r.phaseDifference = 0.4;
    }
    // The failed record keeps its status, orders and angles while its output block is gone. The
    // next record lacks only its near field, so the two optional payloads are tested as absent
    // independently of each other.
    plan.stepOuts[1][1].status.ok = 0;
    plan.stepOuts[1][1].status.category = CATEGORY_CHECK;
    plan.stepOuts[1][1].outParams->Release();
    plan.stepOuts[1][1].outParams.reset();
    plan.stepOuts[1][2].nearField.reset();

    CNearFieldParams& one = *plan.stepOuts[51][0].nearField;
    one.upper.Allocate(2, 1, 0);
    one.upper.collocationX.SetAt(0.25, 2);
    one.filled = 1;
    CNearFieldParams& two = *plan.stepOuts[51][1].nearField;
    two.twoSides = 1;
    two.upper.Allocate(1, 0, 1);
    two.lower.Allocate(1, 1, 1);
    two.filled = 1;
    // The two-dimensional lookup needs to know which quantity was scanned first. It is named here
    // as real kind 2, the polar angle, in the column's first record.
    StampFirstQuantity(plan, 51, SCAN_GROUP_REAL, 2);
}

TEST(ScanBinary, APlanWithResultsRoundTripsByteForByte) {
    CScanParams plan;
    FillResults(plan);
    const Bytes form = Written(plan, true);

    CStorage s;
    LoadBytes(s, form);
    const int trailer = 0;
    // Reading has to stop at the plan's own end: the four extra bytes must remain unread and must
    // not count as damage.
    s.Write(&trailer, 4, 1); // clients append a zero word behind the last block
    CScanParams back;
    EXPECT_EQ(Scan_Read(&back, &s), static_cast<int>(form.size()));
    EXPECT_EQ(s.GetRemaining(), 4);
    EXPECT_EQ(back.errorCode, 0);
    // A plan read with step records becomes read-only, while the same plan read without them below
    // stays editable.
    EXPECT_EQ(back.readOnly, 1);
    // Writing the read plan again compares every stored field at once, so the checks below only
    // need to sample single values.
    EXPECT_EQ(Written(back, true), form);

    ASSERT_EQ(back.stepCounts[1], 3);
    EXPECT_EQ(back.stepOuts[1][1].outParams, nullptr);
    EXPECT_EQ(back.stepOuts[1][1].status.ok, 0);
    EXPECT_EQ(back.stepOuts[1][1].status.category, CATEGORY_CHECK);
    ASSERT_NE(back.stepOuts[1][2].outParams, nullptr);
    EXPECT_DOUBLE_EQ(back.stepOuts[1][2].outParams->Efficiency().GetAt(0).GetValue(), 0.75);
    EXPECT_EQ(back.stepOuts[1][2].nearField, nullptr);
    EXPECT_EQ(back.stepOuts[1][2].polarAngle, 0.2);
    EXPECT_EQ(back.stepOuts[1][2].minusAzimuth, -0.2);
    EXPECT_EQ(back.stepOuts[1][2].status.step[0], 2);
    EXPECT_DOUBLE_EQ(back.stepOuts[1][0].transmittedOrders->GetEfficiency(0), 0.5);
    ASSERT_EQ(back.stepCounts[51], 2);
    EXPECT_EQ(back.stepOuts[51][0].nearField->upper.collocationX.GetAt(2), 0.25);
    EXPECT_EQ(back.stepOuts[51][1].nearField->lower.hasTE, 1);
    // The lookups work on the read plan as on the computed one.
    EXPECT_EQ(ScanReal_FindStepOut(&back, 1, 0, 2), &back.stepOuts[1][2]);
    // Polar step 1 with the only depth step is record 1 x 1 + 0 = 1 of the column.
    EXPECT_EQ(ScanReal_FindStepOut2D(&back, 2, 0, 1, 0, 0, 1, 0, 1, 1), &back.stepOuts[51][1]);

    // Without results the same plan has every column count 0 and no step block.
    CScanParams bare;
    ASSERT_GT(ReadInto(bare, Written(plan, false)), 0);
    EXPECT_EQ(bare.readOnly, 0);
    for (int c = 0; c < kScanColumns; ++c)
        EXPECT_EQ(bare.stepCounts[c], 0);
    EXPECT_EQ(bare.realTables[1], plan.realTables[1]);
}

TEST(ScanBinary, StepBlockPayloadsCarryTheirLengths) {
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, 0, 0, 1, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    CStepOutParams& r = plan.stepOuts[1][0];
    r.outParams->Release();
    r.outParams.reset();
    r.nearField->upper.Allocate(1, 0, 1);
    r.nearField->filled = 1;
    const Bytes form = Written(plan, true);

    // Storing the side and the orders on their own gives the payload sizes to expect, so the test
    // does not depend on how those objects are laid out inside.
    CStorage side;
    r.nearField->upper.Store(&side);
    CStorage orders;
    r.transmittedOrders->Store(&orders); // an empty record: the single byte 0
    ASSERT_EQ(orders.GetSize(), 1);

    // Skips the header and the zero count of column 0. The records of column 1 begin right behind
    // its own count, before the count of column 2.
    size_t at = kHeaderBytes + 4; // column 1's count
    Bytes head;
    PutI32(head, 1);
    EXPECT_EQ(Bytes(form.begin() + at, form.begin() + at + 4), head);
    at += 4 + CTaskResult::kWireSize;
    Bytes lengths;
    // Each optional object is preceded by its length in bytes. A length of 0 means the object is
    // absent, whereas an empty order record is present and has length 1.
    PutI32(lengths, 0);                  // a: no output block
    PutI32(lengths, 1);                  // b
    lengths.push_back(0);                // the empty order record
    PutI32(lengths, 2 + side.GetSize()); // n: two flags and one side
    lengths.push_back(0);                // one side only
    lengths.push_back(1);                // filled
    EXPECT_EQ(Bytes(form.begin() + at, form.begin() + at + lengths.size()), lengths);
    // Besides the range there is the status, three length words (12), the one-byte order record,
    // two near-field flags, the side, and 32 bytes that match four doubles, the record's four
    // angles.
    EXPECT_EQ(form.size(), static_cast<size_t>(kEmptyFormBytes + 43 + CTaskResult::kWireSize + 12 +
                                               1 + 2 + side.GetSize() + 32));
}

TEST(ScanBinary, CopyPlanLeavesTheResultsBehind) {
    CScanParams plan;
    FillResults(plan);
    CScanParams target;
    ASSERT_TRUE(Scan_CopyPlan(&plan, &target));
    for (int c = 0; c < kScanColumns; ++c)
        EXPECT_EQ(target.stepCounts[c], 0);
    EXPECT_EQ(target.readOnly, 0);
    EXPECT_EQ(target.realTables[1], plan.realTables[1]);
    EXPECT_EQ(target.realTables[2], plan.realTables[2]);
    ASSERT_EQ(target.lbItems[8].size(), 1u);
    // One wavelength, one polar angle and one depth range; the copy leaves out only the step
    // records.
    EXPECT_EQ(Scan_CountAllRanges(&target), 3);
    EXPECT_EQ(plan.stepCounts[1], 3); // the source keeps its results

    // A single point computed without scanning copies as an empty plan.
    CScanParams single;
    ScanReal_InsertRange(&single, 1, 632.8, 632.8, 0, 100, 50, 0, 0, 0, 0);
    ASSERT_TRUE(Scan_CreateStepOuts(&single));
    Scan_TestAndSetNoScanning(&single);
    // The target still holds the previous plan here, so the call has to replace its contents and
    // not add to them.
    ASSERT_TRUE(Scan_CopyPlan(&single, &target));
    EXPECT_TRUE(IsEmpty(target));
    EXPECT_EQ(target.noScanning, 0);
}

TEST(ScanBinary, CountAndSetAllRangesWalkEveryItem) {
    CScanParams plan;
    ScanReal_AddRange(&plan, 1, 0);
    ScanInt_AddRange(&plan, 0, 0);
    ScanInt_AddRange(&plan, 0, 0);
    ScanLB_AddItem(&plan, 8, 0, 1);
    ScanLB_AddItem(&plan, 8, 2, 1); // the same number in another scanning
    ScanLB_AddRange(&plan, 8, 1, 0, 1);
    ScanLB_AddRange(&plan, 8, 1, 2, 1);
    ScanReal_SetRangeLOwn(&plan, 1, 0, true);
    // One real range, two integer ranges and one range in each of the two items make 5. The items
    // themselves are not counted.
    EXPECT_EQ(Scan_CountAllRanges(&plan), 5);
    EXPECT_EQ(plan.errorCode, 0);
    ASSERT_TRUE(Scan_SetAllRangesL(&plan, 9));
    EXPECT_EQ(plan.defaultL, 9);
    EXPECT_EQ(plan.realTables[1].ranges[0].L, 9); // own L included
    EXPECT_EQ(plan.intTables[0].ranges[1].L, 9);
    EXPECT_EQ(plan.lbItems[8][1]->table.ranges[0].L, 9);
}

TEST(ScanBinary, DamagedFormsAreRefusedWhole) {
    CScanParams plan;
    FillResults(plan);
    ScanLB_AddItem(&plan, 3, 0, 1);
    ScanLB_AddItem(&plan, 3, 0, 2);
    const Bytes form = Written(plan, true);

    // Every form cut short.
    for (size_t n = 0; n < form.size(); n += (n < 1200 ? 1 : 7)) {
        CScanParams back;
        EXPECT_EQ(ReadInto(back, Bytes(form.begin(), form.begin() + n)), 0) << n;
        EXPECT_EQ(back.errorCode, SCAN_ERR_UNKNOWN);
        // Whatever was read before the cut must be discarded: a caller never gets half a plan.
        EXPECT_TRUE(IsEmpty(back));
    }

    // The form without results has no step blocks, so the positions below can be computed from the
    // fixed sizes.
    const Bytes bare = Written(plan, false);
    const size_t wavelengthTable = kHeaderBytes + kColumnsBytes + kEmptyRealTableBytes;
    // From the end: kinds 9..15 empty, kind 8 with one item of one range, kinds 4..7 empty,
    // then the two items of kind 3.
    const size_t itemsOfKind3 = bare.size() - 7 * 4 - (4 + 54 + 43) - 4 * 4 - 2 * 54;
    // Each entry overwrites one 32-bit field of an otherwise valid form. Within the wavelength
    // table, + 8 is the count and + 24 + 35 the column of its first range. The items of kind 3
    // have numbers 1 and 2 in scanning 0, so writing 1 at the start of the second one repeats the
    // key of the first.
    struct Damage {
        const char* what;
        size_t at;
        int32_t value;
    } const damages[] = {
        {"a column count beyond the bytes", kHeaderBytes + 4, 0x7fffffff},
        {"a negative column count", kHeaderBytes + 8, -1},
        {"a table count above 100", wavelengthTable + 8, 101},
        {"a negative table count", wavelengthTable + 8, -3},
        {"a unit of another group", wavelengthTable, SCAN_UNIT_DEG},
        {"an unknown unit", wavelengthTable, 40},
        {"a column above 99", wavelengthTable + 24 + 35, 150},
        {"a negative column", wavelengthTable + 24 + 35, -1},
        {"an item count beyond the bytes", itemsOfKind3 - 4, 1000},
        {"two items under one key", itemsOfKind3 + 54, 1},
    };
    for (const Damage& d : damages) {
        Bytes broken = bare;
        PatchI32(broken, d.at, d.value);
        CScanParams back;
        EXPECT_EQ(ReadInto(back, broken), 0) << d.what;
        EXPECT_EQ(back.errorCode, SCAN_ERR_UNKNOWN) << d.what;
        EXPECT_TRUE(IsEmpty(back)) << d.what;
    }
    // A start that is not a number.
    Bytes broken = bare;
    Bytes nan;
    PutF64(nan, std::numeric_limits<double>::quiet_NaN());
    // The start is the first field of a range, directly behind the 24-byte table head. A NaN is
    // neither below, equal to nor above any end value, so no step count follows from it.
    std::memcpy(&broken[wavelengthTable + 24], nan.data(), 8);
    CScanParams back;
    EXPECT_EQ(ReadInto(back, broken), 0);
}

TEST(ScanBinary, APayloadThatIsNotItsObjectIsDroppedAndReadingGoesOn) {
    CScanParams plan;
    ScanReal_InsertRange(&plan, 1, 500, 550, 50, 100, 50, 0, 0, 1, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    for (int s = 0; s < 2; ++s)
        plan.stepOuts[1][s].outParams->SetReflectedOrders(0, 0, true);
    const Bytes form = Written(plan, true);
    // The 8 bytes are the counts of columns 0 and 1. Behind them come the first record's status
    // and then the length word of its output block.
    const size_t a = kHeaderBytes + 8 + CTaskResult::kWireSize; // first record's a
    CStorage outBlock;
    plan.stepOuts[1][0].outParams->Write(&outBlock);
    const int32_t length = outBlock.GetSize();

    // Four bytes more than the block takes: the block is dropped, the rest is read.
    Bytes longer(form.begin(), form.begin() + a);
    PutI32(longer, length + 4);
    // Copies the original block from behind its old length word, which the enlarged one above
    // replaces. The four extra bytes are then added inside the announced payload, so the form
    // stays well framed and only the object fails to match its length.
    longer.insert(longer.end(), form.begin() + a + 4, form.begin() + a + 4 + length);
    PutI32(longer, 0x01020304);
    longer.insert(longer.end(), form.begin() + a + 4 + length, form.end());
    CScanParams back;
    // The reader has to continue at the announced end of the payload and not where the object
    // stopped; otherwise the second record and the range tables would be read four bytes off.
    EXPECT_EQ(ReadInto(back, longer), static_cast<int>(longer.size()));
    ASSERT_EQ(back.stepCounts[1], 2);
    EXPECT_EQ(back.stepOuts[1][0].outParams, nullptr);
    EXPECT_NE(back.stepOuts[1][0].transmittedOrders, nullptr);
    EXPECT_NE(back.stepOuts[1][1].outParams, nullptr);
    EXPECT_EQ(back.realTables[1], plan.realTables[1]);

    // Bytes no block can be read from: dropped the same way.
    Bytes garbage = form;
    // Overwrites the payload only. The length word at a stays intact, because it is what lets
    // reading find the next field.
    for (int32_t i = 0; i < length; ++i)
        garbage[a + 4 + i] = 0xff;
    CScanParams back2;
    EXPECT_EQ(ReadInto(back2, garbage), static_cast<int>(garbage.size()));
    EXPECT_EQ(back2.stepOuts[1][0].outParams, nullptr);
    EXPECT_NE(back2.stepOuts[1][1].outParams, nullptr);
}

} // namespace
