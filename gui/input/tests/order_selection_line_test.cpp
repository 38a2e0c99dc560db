#include "gui/input/order_selection_line.h"

#include "common/archive.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A line over `min..max` with the listed orders hidden.
CLvxOrderSelectionLine Line(int min, int max, std::initializer_list<int> hiddenOrders = {}) {
    CLvxOrderSelectionLine line;
    line.SetRange(min, max);
    for (int order : hiddenOrders)
        line.SetOrderHidden(order, 1);
    return line;
}

TEST(OrderSelectionLine, ANewLineIsEmptyAndHidingDoesNothing) {
    CLvxOrderSelectionLine line;
    EXPECT_TRUE(line.IsEmpty());
    for (int order : {-10000, -1, 0, 1, 10000}) {
        EXPECT_FALSE(line.IsOrderInRange(order)) << order;
        EXPECT_FALSE(line.IsOrderShown(order)) << order;
        line.SetOrderHidden(order, 1);
        EXPECT_FALSE(line.IsOrderHidden(order)) << order;
    }
    int order = 0;
    EXPECT_FALSE(line.FindNextShownOrder(order));
    EXPECT_FALSE(line.SetRange(5, 4)); // still empty
    EXPECT_EQ(line.GetCurrentOrder(), 0);
}

TEST(OrderSelectionLine, WithEveryOrderHiddenTheOrderNearestZeroIsShownAndMadeCurrent) {
    struct Case {
        int min, max, expected;
    };
    const Case cases[] = {{-3, 3, 0}, {2, 5, 2}, {-5, -2, -2}};
    for (const Case& c : cases) {
        CLvxOrderSelectionLine line = Line(c.min, c.max);
        for (int o = c.min; o <= c.max; ++o)
            line.SetOrderHidden(o, 1);
        // Asked for the far end of the range, it still settles on the order nearest 0.
        EXPECT_EQ(line.SetCurrentOrder(c.max), c.expected) << c.min;
        EXPECT_EQ(line.GetCurrentOrder(), c.expected);
        for (int o = c.min; o <= c.max; ++o)
            EXPECT_EQ(line.IsOrderShown(o), o == c.expected) << c.min << ": " << o;
    }
}

TEST(OrderSelectionLine, FindNextShownOrderWrapsAndSkipsHiddenOrders) {
    const CLvxOrderSelectionLine line = Line(-5, 5, {-5, -4});
    struct Case {
        int from, expected;
    };
    const Case cases[] = {
        {5, -3},  // after max comes min; -5 and -4 are hidden
        {7, 5},   // above the range: the search starts at max itself
        {-9, -3}, // below the range: at min, hidden, then on
        {-4, -3}, // from a hidden order: the order itself, then on
        {0, 1},   // from a shown order: the one after it
    };
    for (const Case& c : cases) {
        int order = c.from;
        EXPECT_TRUE(line.FindNextShownOrder(order)) << c.from;
        EXPECT_EQ(order, c.expected) << c.from;
    }

    // The only shown order is found from itself; with none shown nothing is found.
    CLvxOrderSelectionLine single = Line(1, 3, {1, 3});
    int order = 2;
    EXPECT_TRUE(single.FindNextShownOrder(order));
    EXPECT_EQ(order, 2);
    single.SetOrderHidden(2, 1);
    order = 2;
    EXPECT_FALSE(single.FindNextShownOrder(order));
    EXPECT_EQ(order, 2);
}

TEST(OrderSelectionLine, SetRangeKeepsTheCurrentOrderShown) {
    CLvxOrderSelectionLine line = Line(-5, 5);
    EXPECT_EQ(line.SetCurrentOrder(4), 4);
    // 4 falls out of the range: the search starts at the new max, which is shown.
    EXPECT_TRUE(line.SetRange(-2, 2));
    EXPECT_EQ(line.GetCurrentOrder(), 2);
    // A shown current order stays.
    EXPECT_FALSE(line.SetRange(-3, 3));
    EXPECT_EQ(line.GetCurrentOrder(), 2);
    // The current order hidden: the next shown one after it.
    line.SetOrderHidden(2, 1);
    line.SetOrderHidden(3, 1);
    EXPECT_TRUE(line.SetRange(-3, 3));
    EXPECT_EQ(line.GetCurrentOrder(), -3);
    // No order of the new range shown: the one nearest 0 is shown again.
    line.SetOrderHidden(1, 1);
    EXPECT_TRUE(line.SetRange(1, 3));
    EXPECT_EQ(line.GetCurrentOrder(), 1);
    EXPECT_TRUE(line.IsOrderShown(1));
    // An empty range changes nothing but the range.
    EXPECT_FALSE(line.SetRange(3, 1));
    EXPECT_EQ(line.GetCurrentOrder(), 1);
}

TEST(OrderSelectionLine, HiddenBitsOutsideTheRangeStayForLater) {
    CLvxOrderSelectionLine line = Line(-2, 2);
    line.SetOrderHidden(8, 1); // outside the range, but the line is not empty
    EXPECT_TRUE(line.IsOrderHidden(8));
    EXPECT_FALSE(line.IsOrderShown(8));
    line.SetRange(-10, 10);
    EXPECT_FALSE(line.IsOrderShown(8));
    EXPECT_TRUE(line.IsOrderShown(9));
    // Only 1 hides; any other value shows.
    line.SetOrderHidden(8, 2);
    EXPECT_TRUE(line.IsOrderShown(8));
    line.SetOrderHidden(0, 1);
    line.ShowAllOrders();
    EXPECT_TRUE(line.IsOrderShown(0));
}

TEST(OrderSelectionLine, StoredFormHoldsTheBitOfEachHiddenOrder) {
    const CLvxOrderSelectionLine line = Line(-6, 6, {-3, 5});
    CArchive out = CArchive::StoreToMemory();
    line.Store(out);
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    ASSERT_EQ(bytes.size(), size_t(kOrderLineStoredSize));
    EXPECT_EQ(bytes[0], 0xFA); // min -6
    EXPECT_EQ(bytes[4], 6);    // max
    // Order -3 is bit 9997 = word 312 bit 13, order 5 bit 10005 = word 312 bit 21.
    const size_t word = 12 + 4 * 312;
    for (size_t i = 12; i < bytes.size(); ++i) {
        const uint8_t expected = i == word + 1 ? 0x20 : i == word + 2 ? 0x20 : 0;
        ASSERT_EQ(bytes[i], expected) << "byte " << i;
    }
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    CLvxOrderSelectionLine back;
    back.Serialize(in);
    EXPECT_EQ(back.hidden, line.hidden);
    EXPECT_EQ(back.minOrder, -6);
    EXPECT_EQ(back.maxOrder, 6);
}

TEST(OrderSelectionLine, OrdersBeyondTheStoredSetCanBeHiddenButAreShownAfterARoundTrip) {
    CLvxOrderSelectionLine line = Line(-10000, 10000, {7000, 10000, 5999});
    EXPECT_FALSE(line.IsOrderShown(7000));
    EXPECT_FALSE(line.IsOrderShown(10000));
    CArchive out = CArchive::StoreToMemory();
    line.Serialize(out);
    const std::vector<uint8_t> bytes = out.GetStoredBytes();
    CArchive in = CArchive::LoadFromMemory(bytes.data(), bytes.size());
    // Loaded over the same line: the bits the record does not carry are cleared.
    line.Serialize(in);
    EXPECT_TRUE(line.IsOrderShown(7000));
    EXPECT_TRUE(line.IsOrderShown(10000));
    EXPECT_FALSE(line.IsOrderShown(5999)); // the last order the record carries
}

TEST(OrderSelectionLine, OrdersOutsideTheSpanAreIgnored) {
    auto table = std::make_unique<OrderPalette>();
    table->fill(0x111111);
    CLvxOrderSelectionLine line = Line(-10000, 10000);
    line.palette = table.get();
    line.SetCurrentOrder(3);
    for (int order : {-10001, 10001, 20000, -2147483647 - 1, 2147483647}) {
        line.SetOrderHidden(order, 1);
        EXPECT_FALSE(line.IsOrderHidden(order)) << order;
        EXPECT_FALSE(line.IsOrderShown(order)) << order;
        line.SetColor(order, 0xABCDEF);
        EXPECT_EQ(line.GetColor(order), 0u) << order;
        EXPECT_EQ(line.SetCurrentOrder(order), 3) << order;
    }
    for (ColorRef c : *table)
        ASSERT_EQ(c, 0x111111u);
    EXPECT_FALSE(line.SetRange(-10001, 0));
    EXPECT_FALSE(line.SetRange(0, 20000));
    int min = 0, max = 0;
    line.GetRange(min, max);
    EXPECT_EQ(min, -10000);
    EXPECT_EQ(max, 10000);
}

TEST(OrderSelectionLine, ALineWithoutATableHasNoColours) {
    CLvxOrderSelectionLine line;
    line.SetColor(1, 0xFF);
    EXPECT_EQ(line.GetColor(1), 0u);
    line.FillDefaultReflectedPalette(); // nothing to fill, no fault
}

// (f, g) of the default palettes at the orders whose values are known.
struct PaletteValue {
    int k, f, g;
};
constexpr PaletteValue kPaletteValues[] = {
    {1, 253, 150},    {20, 205, 136},  {63, 98, 65},   {127, 255, 148},
    {1000, 198, 132}, {5000, 235, 71}, {9450, 203, 0}, {10000, 215, 0},
};

TEST(OrderPalettes, DefaultColoursFollowTheBrightnessWaveAndFade) {
    auto reflectedTable = std::make_unique<OrderPalette>();
    auto transmittedTable = std::make_unique<OrderPalette>();
    CLvxOrderSelectionLine reflected, transmitted;
    reflected.palette = reflectedTable.get();
    transmitted.palette = transmittedTable.get();
    reflected.FillDefaultReflectedPalette();
    transmitted.FillDefaultTransmittedPalette();
    for (const PaletteValue& v : kPaletteValues) {
        EXPECT_EQ(reflected.GetColor(v.k), MakeRgb(v.f, v.g, v.g)) << v.k;
        EXPECT_EQ(reflected.GetColor(-v.k), MakeRgb(v.g, v.g, v.f)) << v.k;
        EXPECT_EQ(transmitted.GetColor(v.k), MakeRgb(v.f, v.f, v.g)) << v.k;
        EXPECT_EQ(transmitted.GetColor(-v.k), MakeRgb(v.g, v.f, v.f)) << v.k;
    }
    EXPECT_EQ(reflected.GetColor(1), MakeRgb(253, 150, 150));
    EXPECT_EQ(reflected.GetColor(-1), MakeRgb(150, 150, 253));
    EXPECT_EQ(transmitted.GetColor(1), MakeRgb(253, 253, 150));
    EXPECT_EQ(transmitted.GetColor(-1), MakeRgb(150, 253, 253));
    EXPECT_EQ(reflected.GetColor(0), MakeRgb(255, 127, 255));
    EXPECT_EQ(transmitted.GetColor(0), MakeRgb(127, 255, 127));
    EXPECT_EQ(MakeRgb(255, 127, 255), 0x00FF7FFFu); // red in the low byte
    // From 9450 on the weak channels are gone: pure red and blue.
    for (int k = 9450; k <= 10000; ++k) {
        ASSERT_EQ(reflected.GetColor(k) & 0xFFFF00u, 0u) << k;
        ASSERT_EQ(reflected.GetColor(-k) & 0x00FFFFu, 0u) << k;
    }
    EXPECT_NE(reflected.GetColor(9449) & 0x00FF00u, 0u);
}

} // namespace
