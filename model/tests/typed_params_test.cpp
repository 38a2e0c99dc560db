// The typed parameters and their value views: initial values, range checks, integer text,
// string and array byte forms, array indexing and resizing.

#include "lvx_code.h"
#include "model/buffer_params.h"
#include "model/scalar_params.h"
#include "stream_bytes.h"
#include "test_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The range 1..99 leaves out 0, so the tests below can tell a refused zero from a stored one: both
// Clear and an empty text fail against this description and leave the old value in place.
constexpr SParamDesc kCountDesc =
    MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, 99, 3), InitScalarShape(), 0, "count");
constexpr SParamDesc kRealDesc =
    MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1, 3, 3), InitScalarShape(), 0, "real");
constexpr SParamDesc kEnumDesc =
    MakeParamDesc(InitEnumType(0, 0, 3, 0), InitScalarShape(), 0, "mode");
constexpr SParamDesc kTextDesc = MakeParamDesc(InitStringType(0), InitScalarShape(), 0, "text");
// The size source names offset 0 of an owner block. The tests attach this description with a null
// owner or to a scalar parameter, so Init has to refuse it rather than look up a count.
constexpr SParamDesc kRealArrayDesc =
    MakeParamDesc(InitRealType(0, 0, 1, 3, 3), InitArrayShape(InitMemberSizeSource(0)), 0, "reals");

// A free-standing scalar parameter bound to a description (scalars need no block).
template <class P> void Bind(P& p, const SParamDesc& d) {
    // Init takes no arguments and works from the description given to Attach, so the order is
    // fixed; Init without a description ends in LVX_INIT_FAILED.
    p.Attach(nullptr, &d);
    p.Init();
}

TEST(IntParam, RangeIsInclusiveAndARefusedSetKeepsTheValue) {
    CIntParam p;
    Bind(p, kCountDesc);
    EXPECT_EQ(p.GetValue(), 1); // the range minimum
    EXPECT_EQ(LvxCode([&] { p.SetValue(0); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { p.SetValue(100); }), LVX_OUT_OF_RANGE);
    p.SetValue(99);
    // From 99 this would reach 100, so stepping obeys the same inclusive limit as SetValue and the
    // value stays at 99.
    EXPECT_EQ(LvxCode([&] { p.Increment(); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(p.GetValue(), 99);
    p.Decrement();
    EXPECT_EQ(static_cast<int>(p), 98);
    // Clearing is range-checked too: it is refused under 1..99, and the 98 left by Decrement
    // survives.
    EXPECT_EQ(LvxCode([&] { p.Clear(); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(p.GetValue(), 98);
}

TEST(IntParam, ParseAcceptsADecimalIntegerWithBlanksOnly) {
    struct Case {
        const char* text;
        int code; // -1: accepted
        int value;
    };
    // 4294967301 is 2^32 + 5. Cut to 32 bits it would be 5, which lies inside 1..99, so the size
    // must be checked before the number is narrowed. "12a", "1.5" and "0x10" all begin with valid
    // digits, so a parser that stops at the first odd character would wrongly accept them.
    const Case cases[] = {
        {"12", -1, 12},
        {"   12", -1, 12},
        {"12   ", -1, 12},
        {"+7", -1, 7},
        {"12a", LVX_ILLEGAL_FORMAT, 0},
        {"1.5", LVX_ILLEGAL_FORMAT, 0},
        {"-", LVX_ILLEGAL_FORMAT, 0},
        {"0x10", LVX_ILLEGAL_FORMAT, 0},
        // An empty text is 0, which this range refuses.
        {"", LVX_OUT_OF_RANGE, 0},
        {"   ", LVX_OUT_OF_RANGE, 0},
        // Beyond 32 bits is out of range, never wrapped into range.
        {"4294967301", LVX_OUT_OF_RANGE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CIntParam p;
        Bind(p, kCountDesc);
        // 50 is in range and is the result of no case, so finding it afterwards proves that a
        // refused text changed nothing.
        p.SetValue(50);
        EXPECT_EQ(LvxCode([&] { p.Parse(c.text); }), c.code);
        EXPECT_EQ(p.GetValue(), c.code < 0 ? c.value : 50);
    }
}

TEST(IntParam, FormatIsDecimal) {
    // This test needs its own description because -12345 lies far outside the 1..99 of the shared
    // one.
    constexpr SParamDesc wide =
        MakeParamDesc(InitIntType(0, -100000, 100000, 6), InitScalarShape(), 0, "n");
    CIntParam p;
    Bind(p, wide);
    p.SetValue(-12345);
    EXPECT_STREQ(p.Format(), "-12345");
}

// Each parameter meets a different mismatch: an integer with a real type, a real with the right
// type but an array shape, a string with an enumeration, and an enumeration with no description.
// Both type and shape therefore count.
TEST(ScalarParams, InitRefusesADescriptionOfAnotherKind) {
    CIntParam i;
    i.Attach(nullptr, &kRealDesc);
    EXPECT_EQ(LvxCode([&] { i.Init(); }), LVX_INIT_FAILED);
    CRealParam r;
    r.Attach(nullptr, &kRealArrayDesc);
    EXPECT_EQ(LvxCode([&] { r.Init(); }), LVX_INIT_FAILED);
    CStrParam t;
    t.Attach(nullptr, &kEnumDesc);
    EXPECT_EQ(LvxCode([&] { t.Init(); }), LVX_INIT_FAILED);
    CEnumParam e;
    EXPECT_EQ(LvxCode([&] { e.Init(); }), LVX_INIT_FAILED); // no description at all
}

// Neither parameter was attached or initialized. Use in that state has its own code,
// LVX_REGISTRATION, distinct from the LVX_INIT_FAILED of a bad Init.
TEST(ScalarParams, UseBeforeInitIsRegistrationFailure) {
    CRealParam r;
    CIntParam i;
    EXPECT_EQ(LvxCode([&] { r.SetValue(1); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { r.Parse("1 nm"); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { i.SetValue(1); }), LVX_REGISTRATION);
}

TEST(EnumParam, ChecksItsRangeAndWritesFourBytes) {
    CEnumParam p;
    Bind(p, kEnumDesc);
    // Plain assignment runs the range check as well; 3 is the last accepted value of 0..3.
    EXPECT_EQ(LvxCode([&] { p = 4; }), LVX_OUT_OF_RANGE);
    p = 3;
    CStorage s;
    p.Write(&s);
    Bytes expected;
    PutI32(expected, 3);
    EXPECT_EQ(StoredBytes(s), expected);
}

TEST(StrParam, TextIsItsLengthThenItsCharacters) {
    CStrParam p;
    Bind(p, kTextDesc);
    // A parameter without text returns a null pointer, not an empty string, so callers must test
    // for it before use.
    EXPECT_EQ(p.GetString(), nullptr);
    p.SetString("abc");
    CStorage s;
    p.Write(&s);
    Bytes expected;
    PutI32(expected, 3);
    PutText(expected, "abc");
    EXPECT_EQ(StoredBytes(s), expected);

    CStrParam empty;
    Bind(empty, kTextDesc);
    CStorage e;
    empty.Write(&e);
    // Having no text is stored as length 0 with no characters after it, which makes four zero
    // bytes.
    EXPECT_EQ(StoredBytes(e), Bytes(4, 0));

    // Reading the empty form into a parameter that holds text leaves it without text.
    p.Read(&e);
    EXPECT_EQ(p.GetString(), nullptr);
    EXPECT_EQ(p.GetLength(), 0);
}

TEST(StrParam, ReadTextIsTerminatedAndReleaseFreesIt) {
    Bytes in;
    PutI32(in, 5);
    PutText(in, "hello");
    CStorage s;
    LoadBytes(s, in);
    CStrParam p;
    Bind(p, kTextDesc);
    p.Read(&s);
    // The stream holds 4 length bytes and 5 characters but no terminator. Building a std::string
    // from the pointer needs one, so Read has to add it.
    EXPECT_EQ(std::string(p.GetString()), "hello");
    p.Release();
    EXPECT_EQ(p.GetString(), nullptr);
}

// ---- arrays, through a block (their count is a member of the same block)

TEST(RealBufParam, CountZeroStoresOnlyTheFirstIndex) {
    // The count starts at its range minimum, 0, so after Init the array has no elements and Write
    // puts out just the four bytes of the first index.
    CCountArrayTextBlock b;
    b.Init();
    b.Values().SetFirstIndex(-7);
    CStorage s;
    b.Values().Write(&s);
    Bytes expected;
    PutI32(expected, -7);
    EXPECT_EQ(StoredBytes(s), expected);
}

TEST(RealBufParam, IndicesRunFromTheFirstIndex) {
    CCountArrayTextBlock b;
    b.Init();
    b.Count().SetValue(5);
    // The array takes its size from the count member when sizes are updated, so this call must
    // come between changing the count and touching the elements.
    b.UpdateSizes();
    // With 5 elements, a first index of -2 makes -2..2 the valid indices; -3 and 3 are the nearest
    // ones refused.
    b.Values().SetFirstIndex(-2);
    for (int i = -2; i <= 2; ++i)
        b.Values().GetAt(i).SetValue(i);
    EXPECT_EQ(b.Values().GetAt(-2).GetValue(), -2);
    EXPECT_EQ(b.Values().ElementAt(2).GetValue(), 2);
    EXPECT_EQ(LvxCode([&] { b.Values().GetAt(3); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { b.Values().GetAt(-3); }), LVX_OUT_OF_RANGE);
    // A first index near the end of the int range must not wrap the bounds check.
    b.Values().SetFirstIndex(2147483646);
    // In 32 bits, -2147483648 - 2147483646 wraps to 2, a valid position among 5 elements, so a
    // wrapped subtraction would let this index through. The minimum is written as a difference
    // because 2147483648 does not fit an int.
    EXPECT_EQ(LvxCode([&] { b.Values().GetAt(-2147483647 - 1); }), LVX_OUT_OF_RANGE);
}

TEST(RealBufParam, ShrinkingKeepsTheLeadingElementsAndZeroEmpties) {
    CCountArrayTextBlock b;
    b.Init();
    b.Count().SetValue(4);
    b.UpdateSizes();
    for (int k = 0; k < 4; ++k)
        b.Values().GetAt(k).SetValue(k + 0.5);
    b.Count().SetValue(2);
    // Here the array updates itself alone, while the other steps go through the block's
    // UpdateSizes; both read the count member.
    b.Values().UpdateSize();
    ASSERT_EQ(b.Values().GetCount(), 2);
    EXPECT_EQ(b.Values().GetAt(1).GetValue(), 1.5);
    b.Count().SetValue(0);
    b.UpdateSizes();
    EXPECT_EQ(b.Values().GetCount(), 0);
    EXPECT_EQ(LvxCode([&] { b.Values().GetAt(0); }), LVX_OUT_OF_RANGE);
}

TEST(RealBufParam, GrownElementsStartAtZero) {
    CCountArrayTextBlock b;
    b.Init();
    b.Count().SetValue(4);
    b.UpdateSizes();
    for (int k = 0; k < 4; ++k)
        b.Values().GetAt(k).SetValue(k + 0.5);
    // Shrunk and grown again in place, the memory would still hold the old values.
    b.Count().SetValue(1);
    b.UpdateSizes();
    b.Count().SetValue(4);
    b.UpdateSizes();
    EXPECT_EQ(b.Values().GetAt(0).GetValue(), 0.5);
    // Positions 1 to 3 held 1.5, 2.5 and 3.5 before shrinking. They must read 0 now, while
    // position 0 was never dropped and keeps its 0.5.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(b.Values().GetAt(k).GetValue(), 0.0) << k;
}

TEST(RealBufParam, ElementsShareOneDisplayUnitAndValidateEachElement) {
    CCountArrayTextBlock b;
    b.Init();
    b.Count().SetValue(2);
    b.UpdateSizes();
    b.Values().GetAt(0).SetValue(5);
    b.Values().GetAt(1).SetValue(-5);
    // The unit is set through element 0 but belongs to the whole array: element 1, stored as -5
    // nm, then reads as -50 A.
    b.Values().GetAt(0).SetUnit(LENGTH_UNIT_A);
    EXPECT_EQ(b.Values().GetAt(1).GetValue(), -50);
    EXPECT_STREQ(b.Values().GetAt(1).GetUnitName(), "A");
    // The limits of ±10 apply in nm. The elements must pass although they now show as 50 and -50,
    // because changing the unit does not change what is stored.
    b.Values().Validate();
}

TEST(RealBufParam, InitRequiresAnArrayDescription) {
    CRealBufParam p;
    p.Attach(nullptr, &kRealDesc);
    EXPECT_EQ(LvxCode([&] { p.Init(); }), LVX_INIT_FAILED);
    // An array description without an owner block has nowhere to find its count.
    CRealBufParam q;
    q.Attach(nullptr, &kRealArrayDesc);
    EXPECT_EQ(LvxCode([&] { q.Init(); }), LVX_INIT_FAILED);
    // Release is also called on an array whose Init failed, so it must cope with one that never
    // got its elements.
    q.Release();
}

TEST(EnumBufParam, WritesItsElementsThenItsFirstIndex) {
    CMixedBlock b;
    b.Init();
    // Flags() is the count and FlagArray() the array it sizes; three elements from first index -1
    // give the indices -1, 0 and 1.
    b.Flags().SetValue(3);
    b.UpdateSizes();
    b.FlagArray().SetFirstIndex(-1);
    b.FlagArray().GetAt(-1) = 1;
    b.FlagArray().GetAt(0) = 0;
    b.FlagArray().GetAt(1) = 3;
    // The refused 4 must leave the 3 assigned just before, as the expected bytes confirm. The
    // final -1 in them is the first index, not an element.
    EXPECT_EQ(LvxCode([&] { b.FlagArray().GetAt(1) = 4; }), LVX_OUT_OF_RANGE);
    CStorage s;
    b.FlagArray().Write(&s);
    Bytes expected;
    for (int v : {1, 0, 3, -1})
        PutI32(expected, v);
    EXPECT_EQ(StoredBytes(s), expected);
}

} // namespace
