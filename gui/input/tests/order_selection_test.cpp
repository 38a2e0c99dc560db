/*
 * Checks the stored record of an order selection and the rules for loading it. A record holds the
 * mode, twelve column settings and two order lines, one for reflected and one for transmitted
 * orders. The tests write a selection to bytes, compare or patch single fields at fixed offsets,
 * and load the result into another selection, which must either take over the whole record or stay
 * as it was. The colours lie in separate palette tables with a stored form of their own. Live
 * selections are also listed in a registry shared by the program, through which a load marks them
 * all as modified.
 */
#include "gui/input/order_selection.h"

#include "common/archive.h"
#include "gui/input/tests/order_test_support.h"
#include "gui/input/tests/stored_form.h"
#include "model/lvx_exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using lvxtest::Int32At;
using lvxtest::PutInt32At;
using lvxtest::Record;

// The registry outlives a single test, so it is emptied on both sides of each one; otherwise
// selections from elsewhere would upset the counts below. The locals of a test body are already
// destroyed when TearDown runs.
class OrderSelectionTest : public ::testing::Test {
protected:
    void SetUp() override { COrderSelectionRegistry::Get().Reset(); }
    void TearDown() override { COrderSelectionRegistry::Get().Reset(); }

    // A selection with a value of its own in every stored field.
    static void Fill(CLvxOrderSelection& s) {
        s.mode = ORDER_MODE_TRANSMITTED;
        // In order: visible, angle unit, exponential, digits. Each differs from the default of a
        // new selection, so a field that is skipped or swapped shows up.
        s.columns[3] = {false, ORDER_ANGLE_RADIAN, true, 5};
        s.columns[11].digits = 12;
        s.columns[7].angleUnit = ORDER_ANGLE_GRAD;
        s.reflected.SetRange(-3, 4);
        // Hiding works only after SetRange, because an empty line ignores it. The current order is
        // set last, since it has to be a shown order of the range.
        s.reflected.SetOrderHidden(-3, 1);
        s.reflected.SetCurrentOrder(2);
        s.transmitted.SetRange(-10000, 10000);
        // Order 5999 owns the last bit of the stored set, the edge where a word count that is one
        // too small would lose it.
        s.transmitted.SetOrderHidden(5999, 1);
        s.transmitted.SetCurrentOrder(-7);
    }
};

// The size adds up as 4 bytes for the mode, 12 columns of 16 bytes and two lines of 2012 bytes: 4
// + 192 + 4024 = 4220. A line has three integers and 2000 bytes of hidden bits, so the lines start
// at 196 and 2208.
TEST_F(OrderSelectionTest, RecordHasItsFieldsAtTheirOffsets) {
    CLvxOrderSelection selection;
    Fill(selection);
    const std::vector<uint8_t> bytes = Record(selection);
    ASSERT_EQ(bytes.size(), size_t(kOrderSelectionRecordSize));
    ASSERT_EQ(kOrderSelectionRecordSize, 4220);
    EXPECT_EQ(Int32At(bytes, 0), 1);
    for (int i = 0; i < kOrderColumnCount; ++i) {
        const OrderColumnSetting& c = selection.columns[size_t(i)];
        const size_t at = 4 + 16 * size_t(i);
        EXPECT_EQ(Int32At(bytes, at), c.visible ? 1 : 0) << i;
        EXPECT_EQ(Int32At(bytes, at + 4), c.angleUnit) << i;
        EXPECT_EQ(Int32At(bytes, at + 8), c.exponential ? 1 : 0) << i;
        EXPECT_EQ(Int32At(bytes, at + 12), c.digits) << i;
    }
    // Column 3 again as literal numbers, so that the check does not rest on the constants used to
    // fill it.
    EXPECT_EQ(Int32At(bytes, 4 + 16 * 3), 0);
    EXPECT_EQ(Int32At(bytes, 8 + 16 * 3), 2);
    EXPECT_EQ(Int32At(bytes, 12 + 16 * 3), 1);
    EXPECT_EQ(Int32At(bytes, 16 + 16 * 3), 5);
    EXPECT_EQ(Int32At(bytes, 196), -3);
    EXPECT_EQ(Int32At(bytes, 200), 4);
    EXPECT_EQ(Int32At(bytes, 204), 2);
    // An order's bit number is the order plus 10000: 9997 = 312·32 + 13, hence word 312, bit 13.
    EXPECT_EQ(Int32At(bytes, 208 + 4 * 312), 1 << 13); // order -3: bit 9997
    EXPECT_EQ(Int32At(bytes, 2208), -10000);
    EXPECT_EQ(Int32At(bytes, 2212), 10000);
    EXPECT_EQ(Int32At(bytes, 2216), -7);
    // 15999 = 499·32 + 31 is the top bit of the last word, so the word reads as the smallest
    // negative integer.
    EXPECT_EQ(Int32At(bytes, 2220 + 4 * 499), int32_t(0x80000000u)); // order 5999: bit 15999
}

// Reads the record into a selection that has other palette tables attached. The stored fields must
// arrive, while the table pointers and the colours behind them stay those of the reader.
TEST_F(OrderSelectionTest, RecordRoundTripsWithoutTouchingTheColours) {
    OrderPalette tables[4];
    CLvxOrderSelection written;
    written.AttachPalettes(&tables[0], &tables[1]);
    Fill(written);
    const std::vector<uint8_t> bytes = Record(written);

    CLvxOrderSelection read;
    read.AttachPalettes(&tables[2], &tables[3]);
    // A marker colour that a load writing into the table would overwrite.
    tables[2].fill(0x010203);
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    read.Serialize(in);
    EXPECT_EQ(in.GetBytesLeft(), 0);
    EXPECT_EQ(read.mode, written.mode);
    for (int i = 0; i < kOrderColumnCount; ++i) {
        const OrderColumnSetting& a = read.columns[size_t(i)];
        const OrderColumnSetting& b = written.columns[size_t(i)];
        EXPECT_EQ(a.visible, b.visible) << i;
        EXPECT_EQ(a.angleUnit, b.angleUnit) << i;
        EXPECT_EQ(a.exponential, b.exponential) << i;
        EXPECT_EQ(a.digits, b.digits) << i;
    }
    for (auto [r, w] : {std::pair{&read.reflected, &written.reflected},
                        std::pair{&read.transmitted, &written.transmitted}}) {
        EXPECT_EQ(r->minOrder, w->minOrder);
        EXPECT_EQ(r->maxOrder, w->maxOrder);
        EXPECT_EQ(r->currentOrder, w->currentOrder);
        EXPECT_EQ(r->hidden, w->hidden);
    }
    EXPECT_EQ(read.reflected.palette, &tables[2]); // the attachment stays
    EXPECT_EQ(tables[2][0], 0x010203u);
    // Writing the loaded selection again gives the same bytes, which covers the stored fields as a
    // whole.
    EXPECT_EQ(Record(read), bytes);
}

// Flags are stored as 32-bit integers, and zero alone means false. The patched values are the
// opposite of the defaults for columns 1 and 2: a new selection shows each column, none of them
// exponential.
TEST_F(OrderSelectionTest, AnyNonZeroFlagReadsAsTrue) {
    CLvxOrderSelection selection;
    std::vector<uint8_t> bytes = Record(selection);
    PutInt32At(bytes, 4, 7);          // column 0 visible
    PutInt32At(bytes, 12 + 16, -1);   // column 1 exponential
    PutInt32At(bytes, 4 + 16 * 2, 0); // column 2 hidden
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    selection.Load(in);
    EXPECT_TRUE(selection.columns[0].visible);
    EXPECT_TRUE(selection.columns[1].exponential);
    EXPECT_FALSE(selection.columns[2].visible);
}

// Selections enter the registry when constructed and leave it when destroyed. A load marks the
// others too, not just the selection being loaded.
TEST_F(OrderSelectionTest, LoadingMarksEveryLiveSelectionModified) {
    auto other = std::make_unique<CLvxOrderSelection>();
    CLvxOrderSelection loaded;
    EXPECT_EQ(COrderSelectionRegistry::Get().GetSelections().size(), 2u);
    const std::vector<uint8_t> bytes = Record(loaded);
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    loaded.Serialize(in);
    EXPECT_EQ(other->changed, 1);
    EXPECT_EQ(loaded.changed, 1);
    // Cleared by hand so that the next call is seen to set it again on its own, without a load.
    other->changed = 0;
    MarkAllOrderSelectionsModified();
    EXPECT_EQ(other->changed, 1);
    other.reset();
    EXPECT_EQ(COrderSelectionRegistry::Get().GetSelections(),
              std::vector<CLvxOrderSelection*>{&loaded});
    // A selection from before a reset goes away without fault.
    auto early = std::make_unique<CLvxOrderSelection>();
    // Empties the list while `early` is still alive. Its destructor then finds no entry for itself
    // and must cope with that; the same holds for `loaded` at the end of the test.
    COrderSelectionRegistry::Get().Reset();
    early.reset();
    EXPECT_TRUE(COrderSelectionRegistry::Get().GetSelections().empty());
}

// Tries each length from 0 to 4219 bytes. The same target is used throughout, so a change left by
// any failed load would remain visible. The load therefore has to read the whole record before it
// assigns the first field.
TEST_F(OrderSelectionTest, ARecordCutAnywhereFailsAndChangesNothing) {
    CLvxOrderSelection source;
    Fill(source);
    const std::vector<uint8_t> bytes = Record(source);
    CLvxOrderSelection target;
    const std::vector<uint8_t> before = Record(target);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CArchive in = CArchive::LoadFromMemory(bytes.data(), cut);
        try {
            target.Serialize(in);
            // Reached only if the load did not throw. The failure is reported without leaving the
            // loop, so the comparison below still runs.
            ADD_FAILURE() << "a record cut at " << cut << " loaded";
        } catch (const CArchiveException& e) {
            ASSERT_EQ(e.GetCause(), CArchiveException::kEndOfFile) << cut;
        }
        // Compares the stored form, so equality means that no stored field changed.
        ASSERT_EQ(Record(target), before) << cut;
    }
}

// The records are complete, so a refusal comes from checking the values and carries
// LVX_OUT_OF_RANGE, not the archive's end-of-file error. Both sides of the limits are tried, so a
// check that is too strict fails as well.
TEST_F(OrderSelectionTest, AModeAnAngleUnitOrDigitsOutOfRangeAreRefused) {
    CLvxOrderSelection source;
    Fill(source);
    const std::vector<uint8_t> good = Record(source);
    struct Case {
        size_t offset; // of the field changed
        int32_t value;
        bool refused;
    };
    // The offsets follow from the layout: column i starts at 4 + 16·i, with the angle unit 4 bytes
    // and the digits 12 bytes into it. Column 5 thus has its digits at 4 + 80 + 12 = 96.
    const Case cases[] = {
        {0, 3, true},  // mode after the incident radiation
        {0, -1, true}, // mode
        {0, ORDER_MODE_REFLECTED, false},
        {0, ORDER_MODE_INCIDENT, false},
        {8, 3, true},            // column 0 angle unit
        {8 + 16 * 11, -1, true}, // column 11 angle unit
        {8, ORDER_ANGLE_RADIAN, false},
        {16, -1, true},          // column 0 digits
        {16 + 16 * 5, 32, true}, // column 5 digits
        {16 + 16 * 5, 2147483647, true},
        {16, 0, false},
        {16 + 16 * 5, kOrderMaxDigits, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutInt32At(bytes, c.offset, c.value);
        CLvxOrderSelection target;
        const std::vector<uint8_t> before = Record(target);
        CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
        bool refused = false;
        try {
            target.Serialize(in);
        } catch (const CLvxException& e) {
            EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
            refused = true;
        }
        // Catches both errors, a bad value that loads and a good one that is refused. A refused
        // record then leaves the target as it was; an accepted one is written back byte for byte.
        EXPECT_EQ(refused, c.refused) << c.offset << " = " << c.value;
        if (refused)
            EXPECT_EQ(Record(target), before) << c.offset << " = " << c.value;
        else
            EXPECT_EQ(Record(target), bytes) << c.offset << " = " << c.value;
    }
}

// Orders must lie within -10000 to 10000. A line that is not empty is refused when its min, max or
// current order lies outside this span, because orders serve as indices into the hidden set and
// the colour table.
TEST_F(OrderSelectionTest, ALineOutOfTheOrderSpanIsRefused) {
    CLvxOrderSelection source;
    source.reflected.SetRange(-3, 3);
    source.transmitted.SetRange(0, 10);
    const std::vector<uint8_t> good = Record(source);
    struct Case {
        size_t offset; // of the field changed
        int32_t value;
        bool refused;
    };
    const Case cases[] = {
        {204, 20000, true},   // reflected current order
        {196, -10001, true},  // reflected min
        {200, 10001, true},   // reflected max
        {2216, -20000, true}, // transmitted current order
        {2212, 2147483647, true},
        {204, 10000, false}, // the edge of the span is an order like any other
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutInt32At(bytes, c.offset, c.value);
        CLvxOrderSelection target;
        CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
        bool refused = false;
        try {
            target.Serialize(in);
        } catch (const CLvxException& e) {
            EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.offset << " = " << c.value;
        if (refused) {
            // Both lines must still be empty even if only the transmitted one is bad: the
            // reflected line, which comes first in the record, may not be taken over on its own.
            EXPECT_TRUE(target.reflected.IsEmpty() && target.transmitted.IsEmpty());
        }
    }

    // An empty line shows nothing, so its stored orders cannot reach the set or the table: it
    // loads, and the line's operations stay inside the span.
    std::vector<uint8_t> bytes = Record(CLvxOrderSelection());
    // Puts a current order far outside the span into a record whose lines are both empty.
    PutInt32At(bytes, 204, 20000);
    CLvxOrderSelection target;
    OrderPalette tables[2];
    target.AttachPalettes(&tables[0], &tables[1]);
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    target.Serialize(in);
    // The load keeps the number as it stands; GetColor then answers 0 for it although a table is
    // attached.
    EXPECT_EQ(target.reflected.GetCurrentOrder(), 20000);
    EXPECT_EQ(target.reflected.GetColor(target.reflected.GetCurrentOrder()), 0u);
    // Given a range, the line repairs its current order: from above the range, the max.
    EXPECT_TRUE(target.reflected.SetRange(-2, 2));
    EXPECT_EQ(target.reflected.GetCurrentOrder(), 2);
}

// Checks the default record for each polarization mask. Column 0 and columns 7 to 11 are shown for
// all of them; columns 1 to 6 depend on the mask.
TEST_F(OrderSelectionTest, DefaultRecordShowsTheColumnsOfThePolarization) {
    struct Case {
        int mask;
        int visible[kOrderColumnCount];
    };
    const Case cases[] = {
        {ORDER_POLARIZATION_TE, {1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1}},
        {ORDER_POLARIZATION_TM, {1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {ORDER_POLARIZATION_NP, {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {ORDER_POLARIZATION_GENERAL, {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {ORDER_POLARIZATION_ANY, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        CArchive out = CArchive::StoreToMemory();
        WriteDefaultOrderSelection(c.mask, out);
        const std::vector<uint8_t> bytes = out.GetStoredBytes();
        ASSERT_EQ(bytes.size(), 4220u);
        EXPECT_EQ(Int32At(bytes, 0), ORDER_MODE_INCIDENT);
        for (int i = 0; i < kOrderColumnCount; ++i) {
            EXPECT_EQ(Int32At(bytes, 4 + 16 * size_t(i)), c.visible[i]) << c.mask << ": " << i;
            EXPECT_EQ(Int32At(bytes, 8 + 16 * size_t(i)), 0);
            EXPECT_EQ(Int32At(bytes, 12 + 16 * size_t(i)), 0);
            EXPECT_EQ(Int32At(bytes, 16 + 16 * size_t(i)), 8);
        }
        for (size_t line : {size_t(196), size_t(2208)}) {
            // The min is above the max, which is how an empty line is stored. A range given later
            // replaces both.
            EXPECT_EQ(Int32At(bytes, line), 10000);
            EXPECT_EQ(Int32At(bytes, line + 4), -10000);
            EXPECT_EQ(Int32At(bytes, line + 8), 0);
            // The 2000 bytes of the hidden set are zero, so no order starts out hidden.
            for (size_t i = line + 12; i < line + 2012; ++i)
                ASSERT_EQ(bytes[i], 0) << i;
        }
    }
    // Every column shown: the record of a new selection.
    CArchive out = CArchive::StoreToMemory();
    WriteDefaultOrderSelection(ORDER_POLARIZATION_ANY, out);
    EXPECT_EQ(out.GetStoredBytes(), Record(CLvxOrderSelection()));
}

// The refusal must come before the archive is touched: its single byte is still unread afterwards.
TEST_F(OrderSelectionTest, DefaultRecordIsNotWrittenIntoALoadingArchive) {
    const uint8_t byte = 0;
    CArchive in = CArchive::LoadFromMemory(&byte, 1);
    try {
        WriteDefaultOrderSelection(ORDER_POLARIZATION_TE, in);
        ADD_FAILURE() << "written into a loading archive";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::kReadOnly);
    }
    EXPECT_EQ(in.GetBytesLeft(), 1);
}

TEST_F(OrderSelectionTest, ColumnTables) {
    EXPECT_STREQ(CLvxOrderSelection::GetColumnName(0), "Eff.");
    EXPECT_STREQ(CLvxOrderSelection::GetColumnName(9), "Polariz. angle");
    EXPECT_STREQ(CLvxOrderSelection::GetColumnName(11), "Comment");
    // The last column is 11. The lookups answer an index outside the table with an empty name or a
    // zero mask, so a caller need not check it first.
    EXPECT_STREQ(CLvxOrderSelection::GetColumnName(12), "");
    EXPECT_EQ(CLvxOrderSelection::GetColumnPolarizationMask(2), 11);
    EXPECT_EQ(CLvxOrderSelection::GetColumnPolarizationMask(-1), 0);
    EXPECT_EQ(CLvxOrderSelection::GetDefaultAngleUnit(7), ORDER_ANGLE_DEG);
}

// A table is indexed by order + 10000, so the stored half holds indices 0 to 10000, which are
// orders -10000 to 0. That is 10001 colours of 4 bytes, or 40004 bytes per table, the reflected
// one first.
TEST_F(OrderSelectionTest, PaletteHalvesCarryTheNonPositiveOrdersOnly) {
    auto tables = std::make_unique<std::array<OrderPalette, 4>>();
    auto& [r, t, r2, t2] = *tables;
    for (size_t i = 0; i < r.size(); ++i) {
        // Each entry holds its own index, and the second table is offset by 0x100000, so a colour
        // read from the wrong place or table is recognised.
        r[i] = static_cast<ColorRef>(i);
        t[i] = static_cast<ColorRef>(0x100000 + i);
    }
    CArchive out = CArchive::StoreToMemory();
    StoreOrderPaletteHalves(out, r, t);
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    ASSERT_EQ(bytes.size(), 2u * 40004u);
    EXPECT_EQ(Int32At(bytes, 4 * 10000), 10000); // order 0 of the reflected table
    EXPECT_EQ(Int32At(bytes, 40004), 0x100000);  // order -10000 of the transmitted one

    r2.fill(0xAAAAAAAA);
    t2.fill(0xBBBBBBBB);
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    LoadOrderPaletteHalves(in, r2, t2);
    for (size_t i = 0; i < r.size(); ++i) {
        // Entries above index 10000 belong to positive orders and must keep the fill value, since
        // the stored halves do not carry them.
        ASSERT_EQ(r2[i], i <= 10000 ? r[i] : 0xAAAAAAAAu) << i;
        ASSERT_EQ(t2[i], i <= 10000 ? t[i] : 0xBBBBBBBBu) << i;
    }

    // A pair that ends inside its third colour: two colours and the low bytes of the third.
    r2.fill(0xAAAAAAAA);
    t2.fill(0xBBBBBBBB);
    CArchive shortIn = CArchive::LoadFromMemory(bytes.data(), 10);
    // Unlike a selection record, a short pair does not throw. Ten bytes hold two colours and the
    // low half of the third: its bytes 02 00 replace the lower AAAA, giving 0xAAAA0002. What
    // follows, including the whole transmitted table, keeps its old colours.
    LoadOrderPaletteHalves(shortIn, r2, t2);
    EXPECT_EQ(r2[0], 0u);
    EXPECT_EQ(r2[1], 1u);
    EXPECT_EQ(r2[2], 0xAAAA0002u);
    EXPECT_EQ(r2[3], 0xAAAAAAAAu);
    EXPECT_EQ(t2[0], 0xBBBBBBBBu);
}

} // namespace
