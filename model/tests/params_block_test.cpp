// Parameter blocks: the table-driven life cycle and the byte-stream form.

#include "lvx_code.h"
#include "platform/address_sanitizer.h"
#include "stream_bytes.h"
#include "test_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#ifdef LVX_UNDER_ADDRESS_SANITIZER
// The sanitizer runtime's count of the bytes in use; declared here, since GCC's runtime has no
// header for its allocator (clang's has sanitizer/allocator_interface.h).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

void FillCountArrayText(CCountArrayTextBlock& b) {
    b.Count().SetValue(3);
    b.UpdateSizes();
    b.Values().GetAt(0).SetValue(1.5);
    b.Values().GetAt(1).SetValue(-2.25);
    b.Values().GetAt(2).SetValue(7);
    b.Name().SetString("abc");
}

TEST(ParamsBlock, CountArrayAndTextWriteTheirExactFieldForms) {
    CCountArrayTextBlock b;
    b.Init();
    FillCountArrayText(b);
    CStorage s;
    EXPECT_EQ(b.Write(&s), 3);

    // count, three doubles, the array's first index, the text length, the three letters.
    Bytes expected;
    PutI32(expected, 3);
    PutF64(expected, 1.5);
    PutF64(expected, -2.25);
    PutF64(expected, 7);
    PutI32(expected, 0);
    PutI32(expected, 3);
    PutText(expected, "abc");
    ASSERT_EQ(expected.size(), 4u + 24 + 4 + 4 + 3);
    EXPECT_EQ(StoredBytes(s), expected);
}

TEST(ParamsBlock, WrittenBlockReadsBackIntoAnotherBlock) {
    CCountArrayTextBlock a;
    a.Init();
    FillCountArrayText(a);
    a.Values().SetFirstIndex(-1);
    CStorage s;
    a.Write(&s);

    CCountArrayTextBlock b;
    b.Init();
    b.Name().SetString("a longer old text");
    EXPECT_EQ(b.Read(&s), 3);
    EXPECT_EQ(b.Count().GetValue(), 3);
    ASSERT_EQ(b.Values().GetCount(), 3);
    EXPECT_EQ(b.Values().GetFirstIndex(), -1);
    EXPECT_EQ(b.Values().GetAt(-1).GetValue(), 1.5);
    EXPECT_EQ(b.Values().GetAt(0).GetValue(), -2.25);
    EXPECT_EQ(b.Values().GetAt(1).GetValue(), 7);
    EXPECT_STREQ(b.Name().GetString(), "abc");
    EXPECT_EQ(b.Name().GetLength(), 3);
    EXPECT_EQ(s.GetRemaining(), 0);
}

TEST(ParamsBlock, RaisedCountKeepsLeadingElementsAndGrowsTheStream) {
    CCountArrayTextBlock b;
    b.Init();
    FillCountArrayText(b);
    b.Count().SetValue(5);
    b.UpdateSizes();
    ASSERT_EQ(b.Values().GetCount(), 5);
    EXPECT_EQ(b.Values().GetAt(0).GetValue(), 1.5);
    EXPECT_EQ(b.Values().GetAt(1).GetValue(), -2.25);
    EXPECT_EQ(b.Values().GetAt(2).GetValue(), 7);

    // Write resizes by itself too: a lowered count shows in the very next stream.
    b.Count().SetValue(4);
    CStorage s;
    b.Write(&s);
    EXPECT_EQ(s.GetSize(), 4 + 4 * 8 + 4 + 4 + 3);
}

TEST(ParamsBlock, LifeCycleMisuseIsRegistrationFailure) {
    CCountArrayTextBlock b;
    CStorage s;
    EXPECT_EQ(LvxCode([&] { b.Write(&s); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { b.Read(&s); }), LVX_REGISTRATION);
    EXPECT_EQ(LvxCode([&] { b.UpdateSizes(); }), LVX_REGISTRATION);
    b.Init();
    EXPECT_EQ(LvxCode([&] { b.Init(); }), LVX_REGISTRATION);
    b.Release();
    EXPECT_FALSE(b.IsInitialized());
    EXPECT_EQ(LvxCode([&] { b.Write(&s); }), LVX_REGISTRATION);
}

TEST(ParamsBlock, InitSetsMinimaAndReleaseThenInitStartsAfresh) {
    CCountArrayTextBlock b;
    b.Init();
    EXPECT_EQ(b.Count().GetValue(), 0);
    EXPECT_EQ(b.Values().GetCount(), 0);
    EXPECT_EQ(b.Name().GetString(), nullptr);
    FillCountArrayText(b);
    b.Values().SetFirstIndex(4);
    b.Release();
    EXPECT_EQ(b.Name().GetString(), nullptr);
    EXPECT_EQ(b.Values().GetCount(), 0);

    b.Init();
    EXPECT_EQ(b.Count().GetValue(), 0);
    EXPECT_EQ(b.Values().GetCount(), 0);
    EXPECT_EQ(b.Values().GetFirstIndex(), 0);
    CStorage s;
    b.Write(&s);
    EXPECT_EQ(s.GetSize(), 4 + 4 + 4);
}

TEST(ParamsBlock, EntryOfTheWrongKindFailsInitAndLeavesTheBlockUninitialised) {
    CMisboundBlock b;
    EXPECT_EQ(LvxCode([&] { b.Init(); }), LVX_INIT_FAILED);
    EXPECT_FALSE(b.IsInitialized());
    CStorage s;
    EXPECT_EQ(LvxCode([&] { b.Write(&s); }), LVX_REGISTRATION);
    // The failure rolled back: a second attempt meets the same entry, not a "twice" error.
    EXPECT_EQ(LvxCode([&] { b.Init(); }), LVX_INIT_FAILED);
}

TEST(ParamsBlock, EveryParameterKindSitsAtItsMemberOffset) {
    // The block finds a parameter by its member offset and uses it as a CParam, so the CParam
    // base must start every parameter object.
    CRealParam r;
    CIntParam i;
    CEnumParam e;
    CStrParam t;
    CRealBufParam rb;
    CEnumBufParam eb;
    const auto same = [](const CParam* base, const void* object) {
        return static_cast<const void*>(base) == object;
    };
    EXPECT_TRUE(same(&r, &r));
    EXPECT_TRUE(same(&i, &i));
    EXPECT_TRUE(same(&e, &e));
    EXPECT_TRUE(same(&t, &t));
    EXPECT_TRUE(same(&rb, &rb));
    EXPECT_TRUE(same(&eb, &eb));

    CMixedBlock b;
    b.Init();
    EXPECT_EQ(b.GetParam(0), static_cast<CParam*>(&b.Mode()));
    EXPECT_EQ(b.GetParam(3), static_cast<CParam*>(&b.FlagArray()));
    EXPECT_EQ(LvxCode([&] { b.GetParam(5); }), LVX_OUT_OF_RANGE);
}

TEST(ParamsBlock, ValuesOutsideTheirRangesReadBackAsStored) {
    Bytes in;
    PutI32(in, 9);     // mode, range 0..3
    PutF64(in, 120.0); // angle, range ±89.9999
    PutI32(in, 1);     // flag count
    PutI32(in, 7);     // the flag, range 0..3
    PutI32(in, 0);     // first index
    PutI32(in, -40);   // tail, range -5..5
    CStorage s;
    LoadBytes(s, in);
    CMixedBlock b;
    b.Init();
    b.Read(&s);
    EXPECT_EQ(b.Mode().GetValue(), 9);
    EXPECT_EQ(b.Angle().GetValue(), 120.0);
    EXPECT_EQ(b.FlagArray().GetAt(0).GetValue(), 7);
    EXPECT_EQ(b.Tail().GetValue(), -40);
    EXPECT_EQ(LvxCode([&] { b.FlagArray().Validate(); }), LVX_OUT_OF_RANGE);
}

TEST(ParamsBlock, ArrayCountBeyondTheBytesPresentFailsAndLeavesTheBlockConsistent) {
    CMixedBlock b;
    b.Init();
    b.Flags().SetValue(2);
    b.UpdateSizes();
    b.FlagArray().GetAt(0).SetValue(1);
    b.FlagArray().GetAt(1).SetValue(2);

    // A damaged stream: the count says 20000 flags (within its table range), two follow.
    Bytes in;
    PutI32(in, 1);
    PutF64(in, 10.0);
    PutI32(in, 20000);
    PutI32(in, 3);
    PutI32(in, 3);
    CStorage s;
    LoadBytes(s, in);
    EXPECT_EQ(LvxCode([&] { b.Read(&s); }), LVX_ILLEGAL_FORMAT);

    // The fields before the array were read; the array kept its elements and its count
    // member describes it again, so the block still writes a consistent stream.
    EXPECT_EQ(b.Mode().GetValue(), 1);
    EXPECT_EQ(b.Angle().GetValue(), 10.0);
    EXPECT_EQ(b.Flags().GetValue(), 2);
    ASSERT_EQ(b.FlagArray().GetCount(), 2);
    EXPECT_EQ(b.FlagArray().GetAt(1).GetValue(), 2);
    CStorage out;
    b.Write(&out);
    EXPECT_EQ(out.GetSize(), 4 + 8 + 4 + 2 * 4 + 4 + 4);
}

TEST(ParamsBlock, ArrayCountsThatNoTableAllowsAreRefusedBeforeAllocating) {
    for (int32_t count : {-1, 20002, 2147483647}) {
        SCOPED_TRACE(count);
        Bytes in;
        PutI32(in, 0);
        PutF64(in, 0.0);
        PutI32(in, count);
        // Enough bytes behind it for a modest count: only the table limit can refuse 20002.
        for (int k = 0; k < 20010; ++k)
            PutI32(in, 0);
        CStorage s;
        LoadBytes(s, in);
        CMixedBlock b;
        b.Init();
        EXPECT_EQ(LvxCode([&] { b.Read(&s); }), LVX_ILLEGAL_FORMAT);
        EXPECT_EQ(b.FlagArray().GetCount(), 0);
        EXPECT_EQ(b.Flags().GetValue(), 0);
    }
}

TEST(ParamsBlock, TextLongerThanTheStreamFailsAndKeepsTheOldText) {
    Bytes in;
    PutI32(in, 0);       // count
    PutI32(in, 0);       // first index of the empty array
    PutI32(in, 1000000); // text length
    PutText(in, "abc");
    CStorage s;
    LoadBytes(s, in);
    CCountArrayTextBlock b;
    b.Init();
    b.Name().SetString("kept");
    EXPECT_EQ(LvxCode([&] { b.Read(&s); }), LVX_ILLEGAL_FORMAT);
    EXPECT_STREQ(b.Name().GetString(), "kept");
}

TEST(ParamsBlock, NegativeTextLengthReadsNothingOfTheText) {
    // A text parameter followed by another field: the field after a negative length is read
    // from the bytes right behind the length.
    class CTextThenInt : public CParamsBlock {
    public:
        CTextThenInt() : CParamsBlock(2, Table()) {}
        static const SParamDesc* Table() {
            static constexpr SParamDesc t[] = {
                MakeParamDesc(InitStringType(0), InitScalarShape(),
                              LVX_PARAM_OFFSET(CTextThenInt, text), "text"),
                MakeParamDesc(InitIntType(0, 0, 100, 3), InitScalarShape(),
                              LVX_PARAM_OFFSET(CTextThenInt, number), "number"),
            };
            return t;
        }
        CStrParam text;
        CIntParam number;
    };
    Bytes in;
    PutI32(in, -5);
    PutI32(in, 42);
    CStorage s;
    LoadBytes(s, in);
    CTextThenInt b;
    b.Init();
    b.text.SetString("old");
    b.Read(&s);
    EXPECT_EQ(b.text.GetString(), nullptr);
    EXPECT_EQ(b.text.GetLength(), 0);
    EXPECT_EQ(b.number.GetValue(), 42);
}

TEST(ParamsBlock, ScalarsAtTheEndOfTheDataKeepTheBytesTheStreamDidNotDeliver) {
    // Two bytes of the trailing int are present: they replace the low bytes of the old value.
    Bytes in;
    PutI32(in, 2);
    PutF64(in, 1.0);
    PutI32(in, 0);
    PutI32(in, 0);
    in.push_back(0x01);
    in.push_back(0x00);
    CStorage s;
    LoadBytes(s, in);
    CMixedBlock b;
    b.Init();
    ASSERT_EQ(b.Tail().GetValue(), -5); // 0xfffffffb
    b.Read(&s);
    EXPECT_EQ(b.Mode().GetValue(), 2);
    EXPECT_EQ(static_cast<uint32_t>(b.Tail().GetValue()), 0xffff0001u);
}

// Parameters point at their own fields and at their block: a copy could only alias them.
static_assert(!std::is_copy_constructible_v<CCountArrayTextBlock>);
static_assert(!std::is_copy_assignable_v<CCountArrayTextBlock>);
static_assert(!std::is_move_constructible_v<CCountArrayTextBlock>);
static_assert(!std::is_copy_constructible_v<CRealParam>);
static_assert(!std::is_copy_assignable_v<CRealBufParam>);

// The bytes the heap has handed out and not taken back.
size_t LiveHeapBytes() {
#ifdef LVX_UNDER_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd; // small blocks and blocks mapped on their own
#endif
}

TEST(ParamsBlock, BlockDestroyedWithoutReleaseFreesItsParameters) {
    const std::string text(200000, 'x');
    auto fill = [&](CCountArrayTextBlock& b) {
        b.Init();
        b.Count().SetValue(100);
        b.UpdateSizes();
        b.Name().SetString(text.c_str());
    };
    // Once first, so that whatever the memory manager sets up on first use is not counted.
    auto warm = std::make_unique<CCountArrayTextBlock>();
    fill(*warm);
    warm.reset();

    const size_t before = LiveHeapBytes();
    auto b = std::make_unique<CCountArrayTextBlock>();
    fill(*b);
    const size_t held = LiveHeapBytes();
    b.reset();
    const size_t after = LiveHeapBytes();
    EXPECT_GE(held, before + text.size() / 2) << "the block held its values";
    EXPECT_LT(after, before + 1024) << "the block kept " << (after - before) << " bytes";
}

} // namespace
