// The 64-bit function keys: every field where the layout puts it, and back.

#include "gui/core/function_key.h"

#include <gtest/gtest.h>

// The arguments are id 44, kind 13, item 7, scanning 2, range 9, order -1, variant 2 and fixed
// step 5. The key keeps another order: from bit 8 up come id, variant, class, kind, range, item,
// order, scanning and fixed step.
TEST(FunctionKeyTest, FieldsLandInTheirBits) {
    const FunctionKey key = PackFunctionKeyItem(44, 13, 7, 2, 9, -1, 2, 5);
    // Unsigned, so that the right shifts bring in zeros whatever the sign of the key.
    const uint64_t k = static_cast<uint64_t>(key);
    EXPECT_EQ(k & 0xFF, 0u);
    EXPECT_EQ((k >> 8) & 0x7F, 44u);
    EXPECT_EQ((k >> 15) & 0x3, 2u);
    EXPECT_EQ((k >> 17) & 0x3, 3u); // layer/border class
    EXPECT_EQ((k >> 19) & 0x1F, 13u);
    EXPECT_EQ((k >> 24) & 0xFF, 9u);
    EXPECT_EQ((k >> 32) & 0xFF, 7u);
    EXPECT_EQ((k >> 40) & 0xFF, 0xFFu); // order -1
    EXPECT_EQ((k >> 48) & 0xFF, 2u);
    EXPECT_EQ((k >> 56) & 0xFF, 5u);
}

TEST(FunctionKeyTest, PackedAndUnpacked) {
    struct SCase {
        const char* what;
        FunctionKey key;
        SFunctionKeyFields expected; // id variant class kind item range order scanning fixed
    };
    // Range, item, order, scanning and fixed step have one byte each. A range of 300 keeps its low
    // byte, 300 - 256 = 44, and step 128 is 0x80, which reads back signed as -128. Real and
    // integer keys come back with item 0.
    const SCase cases[] = {
        {"real, order -1, fixed step -1",
         PackFunctionKeyReal(23, 1, 0, 2, -1, 0, -1),
         {23, 0, 1, 1, 0, 2, -1, 0, -1}},
        {"integer, range 300 stored as 44",
         PackFunctionKeyInt(15, 4, 3, 300, 127, 1, 0),
         {15, 1, 0, 4, 0, 44, 127, 3, 0}},
        {"item, order -128, fixed step 127",
         PackFunctionKeyItem(0, 15, 255, 49, 99, -128, 2, 127),
         {0, 2, 3, 15, 255, 99, -128, 49, 127}},
        {"step 128 comes back as -128",
         PackFunctionKeyReal(38, 0, 1, 0, 128, 2, -1),
         {38, 2, 1, 0, 0, 0, -128, 1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SFunctionKeyFields f = UnpackFunctionKey(c.key);
        EXPECT_EQ(f.id, c.expected.id);
        EXPECT_EQ(f.variant, c.expected.variant);
        EXPECT_EQ(f.parameterClass, c.expected.parameterClass);
        EXPECT_EQ(f.kind, c.expected.kind);
        EXPECT_EQ(f.item, c.expected.item);
        EXPECT_EQ(f.range, c.expected.range);
        EXPECT_EQ(f.orderOrStep, c.expected.orderOrStep);
        EXPECT_EQ(f.scanning, c.expected.scanning);
        EXPECT_EQ(f.fixedStep, c.expected.fixedStep);
    }
    // A fixed step of -1 makes the key negative: that is how the files store it.
    EXPECT_LT(PackFunctionKeyReal(0, 1, 0, 0, 0, 0, -1), 0);
    // A fixed step of 1 leaves bit 63 clear, so the key stays positive.
    EXPECT_GT(PackFunctionKeyReal(0, 1, 0, 0, 0, 0, 1), 0);
}
