// CSmartArrayD: doubles over an index range, with its byte form.

#include "lvx_code.h"
#include "model/smart_array_d.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks CSmartArrayD by its return codes, its reads outside the range and its stored form: low
// and high bound as 32-bit integers, then one 8-byte double per index. Expected and damaged
// streams are built by hand with PutI32 and PutF64, so the layout is tested apart from Write.
TEST(SmartArrayD, EmptyArrayWritesItsBoundsOnlyAndReadsZeroEverywhere) {
    CSmartArrayD a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetAt(0), 0.0);
    EXPECT_EQ(a.GetAt(-5), 0.0);
    EXPECT_EQ(a.SetAt(1.0, 0), 1);
    CStorage s;
    a.Write(&s);
    Bytes expected;
    PutI32(expected, 0);
    PutI32(expected, -1);
    EXPECT_EQ(StoredBytes(s), expected);
}

TEST(SmartArrayD, AllocateTakesTheRangeAndSetAtStoresInsideIt) {
    CSmartArrayD a;
    // A low bound above the high one is refused with 1 and leaves the array empty; 0 means
    // success.
    EXPECT_EQ(a.Allocate(3, 2), 1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Allocate(1, 3), 0);
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.SetAt(2.5, 3), 0);
    EXPECT_EQ(a.SetAt(9.0, 4), 1);
    EXPECT_EQ(a.SetAt(9.0, 0), 1);
    EXPECT_EQ(a.GetAt(3), 2.5);
    EXPECT_EQ(a.GetAt(4), 0.0);
}

TEST(SmartArrayD, WrittenArrayReadsBackWithItsRangeAndCopiesAreDeep) {
    CSmartArrayD a;
    a.Allocate(-1, 2);
    for (int i = -1; i <= 2; ++i)
        a.SetAt(i * 1.25, i);
    CStorage s;
    a.Write(&s);
    EXPECT_EQ(s.GetSize(), 8 + 4 * 8);

    CSmartArrayD b;
    // A different range beforehand shows that Read replaces the old bounds.
    b.Allocate(0, 10);
    b.Read(&s);
    EXPECT_EQ(b.GetLo(), -1);
    EXPECT_EQ(b.GetHi(), 2);
    for (int i = -1; i <= 2; ++i)
        EXPECT_EQ(b.GetAt(i), i * 1.25);

    CSmartArrayD c = b;
    c.SetAt(100, 0);
    EXPECT_EQ(b.GetAt(0), 0.0);
    EXPECT_EQ(c.GetAt(0), 100);
}

TEST(SmartArrayD, RangeBeyondTheBytesPresentIsRefusedBeforeAllocating) {
    struct Case {
        int32_t lo, hi;
    };
    // Four doubles follow in the stream; neither a fifth nor two billion fit.
    for (const Case c : {Case{1, 5}, Case{INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(c.hi);
        Bytes in;
        // Bounds 1 to 5 need 40 bytes where 32 follow; INT_MIN to INT_MAX spans 2^32 indices, a
        // count that overflows 32 bits.
        PutI32(in, c.lo);
        PutI32(in, c.hi);
        for (int k = 0; k < 4; ++k)
            PutF64(in, k);
        CStorage s;
        LoadBytes(s, in);
        CSmartArrayD a;
        a.Allocate(0, 1);
        EXPECT_EQ(LvxCode([&] { a.Read(&s); }), LVX_ILLEGAL_FORMAT);
        EXPECT_TRUE(a.IsEmpty());
    }
}

} // namespace
