// The transmitted-order record: allocation, setters and getters, the existing range and the
// stream form.

#include "lvx_code.h"
#include "model/out_params_for_transmitted_orders.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A record for orders -2..1 whose entries tell which array and order they belong to.
COutParamsForTransmittedOrders Filled(bool both) {
    COutParamsForTransmittedOrders r;
    EXPECT_TRUE(r.Allocate(-2, 1, both));
    for (int n = -2; n <= 1; ++n) {
        EXPECT_TRUE(r.SetEfficiency(n, 0.1 + n));
        EXPECT_TRUE(r.SetEfficiencyTE(n, 0.2 + n));
        EXPECT_TRUE(r.SetEfficiencyTM(n, 0.3 + n));
        EXPECT_TRUE(r.SetPolarAngle(n, 10.0 * n));
        EXPECT_EQ(r.SetPhase(n, 0.4 + n), !both);
        EXPECT_EQ(r.SetAmplitude(n, 0.5 + n), !both);
        EXPECT_TRUE(r.SetExists(n, n == 0 ? 2 : 1));
    }
    return r;
}

TEST(TransmittedOrders, EmptyRecordStoresOneZeroByteAndLoadsBackEmpty) {
    COutParamsForTransmittedOrders r;
    CStorage s;
    EXPECT_EQ(r.Store(&s), 1);
    EXPECT_EQ(StoredBytes(s), Bytes{0});

    COutParamsForTransmittedOrders back = Filled(false);
    back.Load(&s);
    EXPECT_FALSE(back.IsAllocated());
    EXPECT_EQ(back.GetFirstOrder(), 0);
    EXPECT_EQ(back.GetLastOrder(), -1);
    EXPECT_EQ(back.GetEfficiency(0), 0.0);
}

TEST(TransmittedOrders, StreamFormsOfOneAndBothPolarizations) {
    for (bool both : {false, true}) {
        const COutParamsForTransmittedOrders r = Filled(both);
        Bytes expected = {1};
        PutI32(expected, -2);
        PutI32(expected, 1);
        expected.push_back(both ? 1 : 0);
        auto array = [&](double base, double step) {
            for (int n = -2; n <= 1; ++n)
                PutF64(expected, base + step * n);
        };
        array(0.1, 1);
        array(0.2, 1);
        array(0.3, 1);
        if (!both) {
            array(0.4, 1);
            array(0.5, 1);
        }
        array(0, 10);
        for (int n = -2; n <= 1; ++n)
            PutI32(expected, n == 0 ? 2 : 1);
        expected.push_back(0); // reserved
        EXPECT_EQ(expected.size(), both ? 155u : 219u);

        CStorage s;
        EXPECT_EQ(r.Store(&s), 1);
        EXPECT_EQ(StoredBytes(s), expected);

        COutParamsForTransmittedOrders back;
        EXPECT_EQ(back.Load(&s), 1);
        EXPECT_EQ(s.GetRemaining(), 0);
        EXPECT_EQ(back.IsBothPolarizations(), both);
        EXPECT_EQ(back.GetFirstOrder(), -2);
        EXPECT_EQ(back.GetLastOrder(), 1);
        CStorage again;
        back.Store(&again);
        EXPECT_EQ(StoredBytes(again), expected);
    }
}

TEST(TransmittedOrders, GettersAndSettersOutsideTheRangeOrThePolarizationMode) {
    COutParamsForTransmittedOrders both = Filled(true);
    for (int n = -2; n <= 1; ++n) {
        EXPECT_EQ(both.GetPhase(n), 0.0);
        EXPECT_EQ(both.GetAmplitude(n), 0.0);
        EXPECT_EQ(both.GetEfficiencyTM(n), 0.3 + n);
    }
    EXPECT_FALSE(both.SetPhase(0, 1.0));
    EXPECT_TRUE(both.SetEfficiencyTE(0, 0.75));
    EXPECT_EQ(both.GetEfficiencyTE(0), 0.75);

    COutParamsForTransmittedOrders one = Filled(false);
    EXPECT_EQ(one.GetPhase(1), 1.4);
    EXPECT_EQ(one.GetAmplitude(-2), -1.5);
    for (int outside : {-3, 2}) {
        EXPECT_FALSE(one.IsInRange(outside));
        EXPECT_FALSE(one.SetEfficiency(outside, 1));
        EXPECT_FALSE(one.SetPhase(outside, 1));
        EXPECT_FALSE(one.SetExists(outside, 1));
        EXPECT_EQ(one.GetEfficiency(outside), 0.0);
        EXPECT_EQ(one.GetPolarAngle(outside), 0.0);
        EXPECT_EQ(one.Exists(outside), 0);
    }
    // Allocation marks every order existing; Free empties but keeps the polarization mode.
    COutParamsForTransmittedOrders fresh;
    ASSERT_TRUE(fresh.Allocate(3, 5, true));
    EXPECT_EQ(fresh.Exists(3) + fresh.Exists(4) + fresh.Exists(5), 3);
    fresh.Free();
    EXPECT_FALSE(fresh.IsAllocated());
    EXPECT_TRUE(fresh.IsBothPolarizations());
    EXPECT_FALSE(fresh.Allocate(1, 0, false));
    EXPECT_EQ(fresh.GetLastOrder(), -1);
}

TEST(TransmittedOrders, ExistingRangeNarrowsToTheExistingOrders) {
    COutParamsForTransmittedOrders r;
    ASSERT_TRUE(r.Allocate(-3, 3, true));
    for (int n = -3; n <= 3; ++n)
        r.SetExists(n, (n == -1 || n == 2) ? 1 : 0);
    int first = 99, last = 99;
    EXPECT_TRUE(r.GetExistingRange(&first, &last));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, 2);

    // No order exists: the walks run out at the order limits and the range is empty.
    for (int n = -3; n <= 3; ++n)
        r.SetExists(n, 0);
    EXPECT_FALSE(r.GetExistingRange(&first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);

    COutParamsForTransmittedOrders empty;
    first = last = 7;
    EXPECT_FALSE(empty.GetExistingRange(&first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
}

TEST(TransmittedOrders, DamagedStreamsFailBeforeAllocating) {
    auto load = [](const Bytes& b) {
        CStorage s;
        LoadBytes(s, b);
        COutParamsForTransmittedOrders r;
        const int code = LvxCode([&] { r.Load(&s); });
        EXPECT_FALSE(r.IsAllocated());
        return code;
    };
    // A range of two billion orders announced by a 10-byte stream.
    Bytes huge = {1};
    PutI32(huge, INT32_MIN);
    PutI32(huge, INT32_MAX);
    huge.push_back(0);
    EXPECT_EQ(load(huge), LVX_ILLEGAL_FORMAT);

    // A valid record cut short by one byte.
    CStorage s;
    Filled(false).Store(&s);
    Bytes cut = StoredBytes(s);
    cut.pop_back();
    EXPECT_EQ(load(cut), LVX_ILLEGAL_FORMAT);

    // An allocated record with an empty range: nothing to allocate, its reserved byte read.
    Bytes emptyRange = {1};
    PutI32(emptyRange, 4);
    PutI32(emptyRange, 3);
    emptyRange.push_back(0);
    emptyRange.push_back(0);
    CStorage e;
    LoadBytes(e, emptyRange);
    COutParamsForTransmittedOrders r;
    r.Load(&e);
    EXPECT_FALSE(r.IsAllocated());
    EXPECT_EQ(e.GetRemaining(), 0);
}

// A reader walks a record's range order by order (the existing range first): orders outside
// the limits of the input (-10000 ... 10000) are refused when read, not walked for seconds.
TEST(TransmittedOrders, OrdersBeyondTheOrderLimitsAreRefusedWhenRead) {
    struct {
        int first;
        int last;
        bool accepted;
    } cases[] = {
        {INT32_MIN, INT32_MIN, false}, {-10001, -10001, false}, {10001, 10001, false},
        {9999, 10001, false},          {-10001, -9999, false},  {-10000, -10000, true},
        {10000, 10000, true},          {-3, 4, true},
    };
    for (const auto& c : cases) {
        Bytes b = {1};
        PutI32(b, c.first);
        PutI32(b, c.last);
        b.push_back(1); // both polarizations: 36 bytes an order
        b.resize(b.size() + 36 * static_cast<size_t>(c.last - c.first + 1) + 1, 0);
        CStorage s;
        LoadBytes(s, b);
        COutParamsForTransmittedOrders r;
        const int code = LvxCode([&] { r.Load(&s); });
        EXPECT_EQ(code, c.accepted ? -1 : LVX_ILLEGAL_FORMAT) << c.first << " ... " << c.last;
        EXPECT_EQ(r.IsAllocated(), c.accepted) << c.first << " ... " << c.last;
    }
}

// The record a fuzzer found: one order at -2^31 that does not exist, which sent the
// existing-range walk through two billion orders.
TEST(TransmittedOrders, TheFarRangeRecordOfTheRegressionCorpusIsRefused) {
    const char* source = std::getenv("LVX_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) +
                         "/fuzz/corpus/transmitted_orders/transmitted_orders_far_range.bin",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), 47u);
    CStorage s;
    LoadBytes(s, b);
    COutParamsForTransmittedOrders r;
    const auto start = std::chrono::steady_clock::now();
    const int code = LvxCode([&] {
        r.Load(&s);
        int first = 0, last = 0;
        r.GetExistingRange(&first, &last);
    });
    EXPECT_EQ(code, LVX_ILLEGAL_FORMAT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

} // namespace
