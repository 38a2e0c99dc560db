// The output parameter block: its shape after SetReflectedOrders and its byte-stream form.

#include "lvx_code.h"
#include "model/out_params.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

// Measures the stream form by writing the block to a fresh storage, so the size cannot include
// bytes from an earlier write.
int StreamSize(COutParams& b) {
    CStorage s;
    b.Write(&s);
    return s.GetSize();
}

// Every per-order array of the block, with its first index and length.
struct ArrayShape {
    // An empty array still has a first index, so both numbers are needed to describe a shape.
    int first;
    int count;
};

// The arrays are listed in the order in which the block streams them. The numbers are copied, so a
// later reshape does not alter a result already taken.
std::vector<ArrayShape> Shapes(COutParams& b) {
    return {{b.Efficiency().GetFirstIndex(), b.Efficiency().GetCount()},
            {b.Amplitude().GetFirstIndex(), b.Amplitude().GetCount()},
            {b.Phase().GetFirstIndex(), b.Phase().GetCount()},
            {b.DiffractionAngle().GetFirstIndex(), b.DiffractionAngle().GetCount()},
            {b.EfficiencyTE().GetFirstIndex(), b.EfficiencyTE().GetCount()},
            {b.EfficiencyTM().GetFirstIndex(), b.EfficiencyTM().GetCount()},
            {b.OrderFlag().GetFirstIndex(), b.OrderFlag().GetCount()}};
}

// An order takes 8 bytes in each real array and 4 in the flags: 6 * 8 + 4 = 52 with amplitude and
// phase, 4 * 8 + 4 = 36 without. For six orders that gives 312 + 192 = 504 and 216 + 192 = 408.
TEST(OutParams, SingleAndBothPolarizationShapesAndStreamSizes) {
    // Orders -3..2: 6 orders. TE/TM light keeps amplitudes and phases, 52N + 192 bytes;
    // non-polarised/general light leaves them empty, 36N + 192.
    COutParams te;
    te.Init();
    te.SetReflectedOrders(-3, 2, false);
    EXPECT_EQ(te.ReflectedOrderCount().GetValue(), 6);
    EXPECT_EQ(te.GetMinReflectedOrder(), -3);
    EXPECT_EQ(te.GetMaxReflectedOrder(), 2);
    // Exactly one of the two counts holds the number of orders, depending on the last argument.
    // Amplitude and phase follow the second; the TE and TM efficiencies have six elements although
    // the first is 0 here.
    EXPECT_EQ(te.FirstUnnamedCount().GetValue(), 0);
    EXPECT_EQ(te.SecondUnnamedCount().GetValue(), 6);
    for (const ArrayShape& a : Shapes(te)) {
        EXPECT_EQ(a.first, -3);
        EXPECT_EQ(a.count, 6);
    }
    EXPECT_EQ(StreamSize(te), 504);

    COutParams general;
    general.Init();
    general.SetReflectedOrders(-3, 2, true);
    EXPECT_EQ(general.FirstUnnamedCount().GetValue(), 6);
    EXPECT_EQ(general.SecondUnnamedCount().GetValue(), 0);
    EXPECT_EQ(general.Amplitude().GetCount(), 0);
    EXPECT_EQ(general.Phase().GetCount(), 0);
    // Amplitude and phase keep the first index they had.
    EXPECT_EQ(general.Amplitude().GetFirstIndex(), 0);
    EXPECT_EQ(general.Efficiency().GetCount(), 6);
    EXPECT_EQ(general.OrderFlag().GetFirstIndex(), -3);
    EXPECT_EQ(StreamSize(general), 408);
    te.Release();
    general.Release();
}

// Init sets each scalar to the lower end of its range, not to zero. The size is the constant part
// of the stream: 16 bytes of counts and lowest order, 28 for the empty arrays, 136 for 17 reals
// and 12 for three integers.
TEST(OutParams, FreshBlockStreamsItsRangeMinima) {
    COutParams b;
    b.Init();
    Bytes expected;
    PutI32(expected, 0);      // number of orders
    PutI32(expected, 0);      // first count
    PutI32(expected, 0);      // second count
    PutI32(expected, -10000); // lowest order: the range minimum
    for (int i = 0; i < 7; ++i)
        PutI32(expected, 0); // seven empty arrays, each followed by its first index
    const double minima[17] = {-180, 0,   -10, 0,  -1,       0,        -10,      0,       -1,
                               0,    -10, 0,   -1, -DBL_MAX, -DBL_MAX, -89.9999, -89.9999};
    for (double m : minima)
        PutF64(expected, m);
    PutI32(expected, 0);
    PutI32(expected, 0);
    PutI32(expected, 0);
    ASSERT_EQ(expected.size(), 192u);
    CStorage s;
    b.Write(&s);
    EXPECT_EQ(StoredBytes(s), expected);
}

// The bytes are built by hand from distinct values, so a field written out of order shows up even
// where a write and a read would agree with each other.
TEST(OutParams, FilledBlockStreamsFieldByFieldAndReadsBack) {
    COutParams a;
    a.Init();
    // Two orders, -1 and 0. The arrays are indexed by the order itself, so GetAt(-1) is the first
    // element.
    a.SetReflectedOrders(-1, 0, false);
    a.Efficiency().GetAt(-1).SetValue(0.25);
    a.Efficiency().GetAt(0).SetValue(0.5);
    a.Amplitude().GetAt(-1).SetValue(0.5);
    a.Amplitude().GetAt(0).SetValue(0.75);
    a.Phase().GetAt(-1).SetValue(-90);
    a.Phase().GetAt(0).SetValue(45);
    a.DiffractionAngle().GetAt(-1).SetValue(-30);
    a.DiffractionAngle().GetAt(0).SetValue(10);
    a.EfficiencyTE().GetAt(-1).SetValue(0.25);
    a.EfficiencyTE().GetAt(0).SetValue(0.5);
    a.EfficiencyTM().GetAt(-1).SetValue(0);
    a.EfficiencyTM().GetAt(0).SetValue(0);
    a.OrderFlag().GetAt(-1).SetValue(ORDER_FLAG_RAYLEIGH);
    a.OrderFlag().GetAt(0).SetValue(ORDER_FLAG_PROPAGATING);
    a.EnergyBalance().SetValue(1);
    a.ConditionNumber().SetValue(1e300);
    a.PolarizationType().SetValue(OUT_POLARIZATION_TE);
    a.ExtrapolationFlag().SetValue(1);
    a.FirstExtrapolatedLayer().SetValue(3);

    Bytes expected;
    // Number of orders, first count, second count and lowest order, the last being the -1 given
    // above.
    for (int v : {2, 0, 2, -1})
        PutI32(expected, v);
    // Each array stores its elements first and its first index after them. The elements have no
    // length of their own in front; the length comes from the counts at the start of the stream.
    auto array = [&](double x, double y) {
        PutF64(expected, x);
        PutF64(expected, y);
        PutI32(expected, -1);
    };
    array(0.25, 0.5);
    array(0.5, 0.75);
    array(-90, 45);
    array(-30, 10);
    array(0.25, 0.5);
    array(0, 0);
    // The flags are 4-byte integers, so they do not go through the lambda: Rayleigh is 0,
    // propagating is 1, and then comes the first index.
    PutI32(expected, 0);
    PutI32(expected, 1);
    PutI32(expected, -1);
    // Only the energy balance (1) and the condition number (1e300) were set; the other scalars
    // keep their minima.
    const double scalars[17] = {-180, 1,   -10, 0,  -1,    0,        -10,      0,       -1,
                                0,    -10, 0,   -1, 1e300, -DBL_MAX, -89.9999, -89.9999};
    for (double v : scalars)
        PutF64(expected, v);
    for (int v : {0, 1, 3})
        PutI32(expected, v);
    ASSERT_EQ(expected.size(), 52u * 2 + 192);

    CStorage s;
    a.Write(&s);
    EXPECT_EQ(StoredBytes(s), expected);

    // Read into a block last shaped for general light over another range: every array
    // reshapes from the stream's counts and first indices.
    COutParams b;
    b.Init();
    // Eleven orders with empty amplitude and phase. The read must shrink five arrays and fill the
    // two empty ones.
    b.SetReflectedOrders(-5, 5, true);
    b.Read(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(b.GetMinReflectedOrder(), -1);
    EXPECT_EQ(b.GetMaxReflectedOrder(), 0);
    for (const ArrayShape& sh : Shapes(b)) {
        EXPECT_EQ(sh.first, -1);
        EXPECT_EQ(sh.count, 2);
    }
    EXPECT_EQ(b.Phase().GetAt(-1).GetValue(), -90);
    EXPECT_EQ(b.OrderFlag().GetAt(0).GetValue(), ORDER_FLAG_PROPAGATING);
    EXPECT_EQ(b.FirstExtrapolatedLayer().GetValue(), 3);
    CStorage again;
    b.Write(&again);
    EXPECT_EQ(StoredBytes(again), expected);
}

TEST(OutParams, OrderRangesAtAndBeyondTheLimits) {
    COutParams b;
    b.Init();
    b.SetReflectedOrders(0, 0, false);
    EXPECT_EQ(b.ReflectedOrderCount().GetValue(), 1);
    EXPECT_EQ(b.GetMaxReflectedOrder(), 0);
    // The widest range allowed: 10000 + 10000 + 1 = 20001 orders.
    b.SetReflectedOrders(-10000, 10000, true);
    EXPECT_EQ(b.ReflectedOrderCount().GetValue(), 20001);
    EXPECT_EQ(b.Efficiency().GetCount(), 20001);

    // Refused ranges: code 3, and the block keeps the shape it had.
    const int refused[][2] = {{-10000, 10001},         // 20002 orders
                              {-10001, -10001},        // lowest order below the range
                              {10001, 10001},          // lowest order above the range
                              {5, 3},                  // fewer than no orders
                              {INT32_MIN, INT32_MAX}}; // a count that overflows 32 bits
    // The refused calls pass false while the block was shaped with true. Had one of them got as
    // far as the counts, the first count would have become 0 instead of staying 20001.
    for (const auto& r : refused) {
        EXPECT_EQ(LvxCode([&] { b.SetReflectedOrders(r[0], r[1], false); }), LVX_OUT_OF_RANGE)
            << r[0] << ".." << r[1];
        EXPECT_EQ(b.GetMinReflectedOrder(), -10000);
        EXPECT_EQ(b.ReflectedOrderCount().GetValue(), 20001);
        EXPECT_EQ(b.FirstUnnamedCount().GetValue(), 20001);
    }
    // No orders at all (max = min - 1) is a valid empty range.
    b.SetReflectedOrders(4, 3, false);
    // The count is max - min + 1, here 3 - 4 + 1 = 0, whereas the refused 5..3 gives -1.
    EXPECT_EQ(b.ReflectedOrderCount().GetValue(), 0);
    EXPECT_EQ(b.Efficiency().GetCount(), 0);
    b.Release();
}

TEST(OutParams, HoldsEveryEnergyBalanceTheSolverAccepts) {
    // The Solver accepts balances in [0.1, 10]; each of the three balances must take them.
    COutParams b;
    b.Init();
    // The three balances have separate entries in the table, so each range is tested by itself.
    // Both ends matter: 10 is accepted and 10.001 refused, and so is anything below 0.
    for (CRealParam* p : {&b.EnergyBalance(), &b.EnergyBalanceTE(), &b.EnergyBalanceTM()}) {
        for (double v : {0.1, 1.0, 9.995, 10.0}) {
            p->SetValue(v);
            EXPECT_EQ(p->GetValue(), v);
        }
        EXPECT_EQ(LvxCode([&] { p->SetValue(10.001); }), LVX_OUT_OF_RANGE);
        EXPECT_EQ(LvxCode([&] { p->SetValue(-0.001); }), LVX_OUT_OF_RANGE);
    }
    // Index 12 is the second scalar: four counts and seven arrays come before the scalars and take
    // the indices 0 to 10.
    EXPECT_STREQ(b.GetDescTable()[12].name, "energy balance");
}

TEST(OutParams, DamagedStreamsAreRefusedBeforeAllocating) {
    COutParams good;
    good.Init();
    // Four orders, -2 to 1, make a stream of 4 * 52 + 192 = 400 bytes.
    good.SetReflectedOrders(-2, 1, false);
    CStorage s;
    good.Write(&s);
    Bytes bytes = StoredBytes(s);

    // Each stream is read into a new block, so no case depends on what an earlier failure left
    // behind. The result is -1 when the read succeeds.
    auto readBack = [](const Bytes& b) {
        CStorage in;
        LoadBytes(in, b);
        COutParams r;
        r.Init();
        return LvxCode([&] { r.Read(&in); });
    };
    // The undamaged stream must read first; otherwise the refusals below would prove nothing about
    // the changed field.
    EXPECT_EQ(readBack(bytes), -1);

    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // The offsets address the four leading integers: 0 the number of orders, 4 the first count, 8
    // the second count and 12 the lowest order. 20001 is a permitted count, so only a comparison
    // with the bytes left in the 400-byte stream can refuse it.
    const Case cases[] = {
        {"order count beyond the table", 0, 20002},
        {"negative order count", 0, -1},
        {"order count beyond the bytes present", 0, 20001},
        {"second count beyond the bytes present", 8, 20001},
        {"first count beyond its range", 4, 30000},
        {"lowest order below its range", 12, INT32_MIN},
        {"lowest order above its range", 12, 10001},
    };
    for (const Case& c : cases) {
        Bytes damaged = bytes;
        Bytes field;
        PutI32(field, c.value);
        std::copy(field.begin(), field.end(), damaged.begin() + static_cast<long>(c.offset));
        // A value outside its range raises the format code when it comes from a stream, not the
        // out-of-range code that SetReflectedOrders raises for a bad argument.
        EXPECT_EQ(readBack(damaged), LVX_ILLEGAL_FORMAT) << c.what;
    }
    // A stream cut inside the arrays.
    Bytes cut(bytes.begin(), bytes.begin() + 60);
    // The header takes 16 bytes and the efficiencies 4 * 8 + 4 = 36, so amplitude begins at byte
    // 52 and the cut at 60 leaves one of its four elements.
    EXPECT_EQ(readBack(cut), LVX_ILLEGAL_FORMAT);
}

} // namespace
