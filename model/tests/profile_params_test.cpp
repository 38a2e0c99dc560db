// The groove-profile blocks: their exact stream forms and sizes, the lengths of their arrays,
// and copies that own their storage.

#include "input_fixtures.h"
#include "lvx_code.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ProfileBlocks, PolygonOfFourPointsWritesItsFieldsIn181Bytes) {
    CPolyProfile p;
    p.Init();
    const double x[4] = {0, 0.375, 0.625, 1};
    const double y[4] = {0, 0.0625, 0.25, 0};
    p.SegmentCount() = 4;
    p.UpdateSizes();
    for (int k = 0; k < 4; ++k) {
        SetElement(p.X(), k, x[k]);
        SetElement(p.Y(), k, y[k]);
    }
    p.FileName().SetString(kDefaultProfileFileName);
    p.RmsRoughness() = 0.5;
    p.CorrelationLength() = 0.25;
    p.RandomizationStep() = -0.5;
    p.WasConverted() = 1;

    Bytes e;
    PutI32(e, 4);
    for (double v : x)
        PutF64(e, v);
    PutI32(e, 0);
    for (double v : y)
        PutF64(e, v);
    PutI32(e, 0);
    PutI32(e, 25);
    PutText(e, "no path (default profile)");
    PutI32(e, 0);    // amount of segments before randomization
    PutF64(e, 0);    // X randomization shift fr. begin
    PutF64(e, 0);    // X randomization shift fr. end
    PutI32(e, 0);    // randomized sections count
    PutI32(e, 0);    // amount of randomized points
    PutF64(e, 0.5);  // Rms roughness
    PutI32(e, 0);    // Max Deviation To Rms
    PutI32(e, 0);    // Total amount of points
    PutI32(e, 0);    // was randomized
    PutI32(e, 0);    // absolute plane profile
    PutI32(e, 0);    // was corr. length randomized
    PutF64(e, 0.25); // correlation Length
    PutF64(e, -0.5); // step of randomization
    PutI32(e, 1);    // was converted
    ASSERT_EQ(e.size(), 181u);
    EXPECT_EQ(WrittenBytes(p), e);
}

TEST(ProfileBlocks, SeriesWithOneSineAndTwoCosinesIs73BytesAndReadsBack) {
    CTrigProfile t;
    t.Init();
    t.SineCount() = 1;
    t.CosineCount() = 2;
    t.UpdateSizes();
    SetElement(t.SineCoefficients(), 0, 0.07);
    SetElement(t.CosineCoefficients(), 0, 0.0001);
    SetElement(t.CosineCoefficients(), 1, -0.0001);
    t.FileName().SetString(kDefaultProfileFileName);
    const Bytes b = WrittenBytes(t);
    ASSERT_EQ(b.size(), 73u);
    // s, c, the sine, its first index, the two cosines, their first index, the text.
    EXPECT_EQ(GetI32(b, 0), 1);
    EXPECT_EQ(GetI32(b, 4), 2);
    EXPECT_EQ(GetF64(b, 8), 0.07);
    EXPECT_EQ(GetF64(b, 20), 0.0001);
    EXPECT_EQ(GetF64(b, 28), -0.0001);
    EXPECT_EQ(GetI32(b, 40), 25);

    CTrigProfile r;
    r.Init();
    CStorage s;
    LoadBytes(s, b);
    r.Read(&s);
    EXPECT_EQ(Element(r.SineCoefficients(), 0), 0.07);
    EXPECT_EQ(Element(r.CosineCoefficients(), 0), 0.0001);
    EXPECT_EQ(Element(r.CosineCoefficients(), 1), -0.0001);
    EXPECT_STREQ(r.FileName().GetString(), kDefaultProfileFileName);
}

TEST(ProfileBlocks, InitGivesTheCountMinimaAndArraysOfThatLength) {
    CPolyProfile p;
    CCubicSplineProfile c;
    CTrigProfile t;
    p.Init();
    c.Init();
    t.Init();
    EXPECT_EQ(p.X().GetCount(), 1);
    EXPECT_EQ(c.NodeCount().GetValue(), 3);
    EXPECT_EQ(c.YD().GetCount(), 3);
    EXPECT_EQ(t.SineCoefficients().GetCount(), 1);
    EXPECT_EQ(t.CosineCoefficients().GetCount(), 0);
    EXPECT_EQ(p.FileName().GetString(), nullptr);
    EXPECT_EQ(p.RandomizationStep().GetStoredValue(), -1);
    // A spline needs three nodes.
    EXPECT_EQ(LvxCode([&] { c.NodeCount() = 2; }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(c.NodeCount().GetValue(), 3);
}

TEST(ProfileBlocks, StreamSizesFollowTheCounts) {
    // 16 n + 92 + L, 80 m + 48 + L, 8 s + 8 c + 24 + L.
    CPolyProfile p;
    p.Init();
    FillPolygon(p, 7, "abc");
    EXPECT_EQ(WrittenBytes(p).size(), 16u * 7 + 92 + 3);

    CCubicSplineProfile c;
    c.Init();
    c.NodeCount() = 5;
    c.FileName().SetString("spline");
    EXPECT_EQ(WrittenBytes(c).size(), 80u * 5 + 48 + 6);

    // No cosine: the empty array still writes its first index.
    CTrigProfile t;
    t.Init();
    t.SineCount() = 3;
    const Bytes b = WrittenBytes(t);
    ASSERT_EQ(b.size(), 8u * 3 + 24);
    EXPECT_EQ(GetI32(b, 4), 0);
    EXPECT_EQ(GetI32(b, 8 + 24 + 4), 0); // the cosines' first index right after the sines'
}

TEST(ProfileBlocks, ReadTakesTheArrayLengthFromTheCountRead) {
    CPolyProfile src;
    src.Init();
    FillPolygon(src, 5, "five");
    CStorage s;
    src.Write(&s);
    CPolyProfile p;
    p.Init();
    p.Read(&s);
    ASSERT_EQ(p.X().GetCount(), 5);
    ASSERT_EQ(p.Y().GetCount(), 5);
    EXPECT_EQ(Element(p.X(), 4), 1.0);
    EXPECT_DOUBLE_EQ(Element(p.Y(), 3), 0.03);
    EXPECT_EQ(s.GetRemaining(), 0);
}

TEST(ProfileBlocks, CopyOwnsItsArraysAndText) {
    auto src = std::make_unique<CPolyProfile>();
    src->Init();
    FillPolygon(*src, 4, "original");
    CPolyProfile copy(*src);
    const Bytes before = WrittenBytes(copy);
    EXPECT_EQ(before, WrittenBytes(*src));
    // Changing and then destroying the source leaves the copy as it was.
    FillPolygon(*src, 2, "changed");
    src->Release();
    src.reset();
    EXPECT_EQ(WrittenBytes(copy), before);
    EXPECT_STREQ(copy.FileName().GetString(), "original");

    // A copy of a block that was never initialised is just as uninitialised.
    CTrigProfile blank;
    CTrigProfile blankCopy(blank);
    EXPECT_FALSE(blankCopy.IsInitialized());
}

} // namespace
