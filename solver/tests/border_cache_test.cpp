// The border cache: classes of equal borders, each solved once and served to the rest of its
// class, and the keys that decide equality (media with their sign, offset, profile with its
// scale, values independent of their display unit).

#include "model/lvx_exception.h"
#include "solver/cash_border_tree.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace stage_test;

namespace {

// Plays the separating driver's pass over borders B − 1 … 0 and counts the border problems it
// would solve; every solved border stores results whose single element is its index, and a
// served border must receive those of the border that was solved for its class.
struct SPass {
    int solved = 0;
    std::vector<int> servedFrom; // per border: the border whose results it got, −1 when solved
};

SPass RunPass(CInParams& in, int borders) {
    CCashBorderTree cache(&in, 0, 0);
    cache.Build(borders);
    SPass pass;
    pass.servedFrom.assign(borders, -1);
    for (int i = borders - 1; i >= 0; --i) {
        CBorderCash* hit = nullptr;
        if (cache.Get(i, hit)) {
            pass.servedFrom[i] =
                static_cast<int>(hit->GetMatrix(CBorderCash::kTransmitUpTM).At(0, 0).re);
            cache.Store(nullptr);
        } else {
            ++pass.solved;
            CmplMatrix m(1, 1);
            m.At(0, 0) = Cmpl(i, 0.0);
            const CmplMatrix* slots[CBorderCash::kSlotCount] = {&m, &m, &m, &m, &m, &m, &m, &m};
            CBorderCash fresh(slots);
            cache.Store(&fresh);
        }
    }
    EXPECT_EQ(cache.GetEntryCount(), 0); // every class freed after its last border
    return pass;
}

void MakeSinusoid(CBorderParams& b, double depthNm) {
    b.ShapeType() = BORDER_SINUSOIDAL;
    b.SintraDepth().SetValueIn(depthNm, LENGTH_UNIT_NM);
}

TEST(BorderCacheKey, TwoDigitsAByteLowFirst) {
    std::string text;
    CCashBorderTree::AppendValue(text, 0.0);
    EXPECT_EQ(text, "0000000000000000");
    text.clear();
    CCashBorderTree::AppendValue(text, 1.0); // 0x3ff0000000000000
    EXPECT_EQ(text, "000000000000f03f");
    // Bytes below 16 keep their leading zero: 1 + 2^-52 has the low byte 0x01.
    text.clear();
    CCashBorderTree::AppendValue(text, 1.0000000000000002);
    EXPECT_EQ(text, "010000000000f03f");
}

// Borders between equal media with equal profiles: one class, one border problem.
TEST(BorderCache, EqualBordersSolveOnce) {
    StackInput s(5);
    for (int k = 0; k < 5; ++k)
        s.SetMedium(k, 1.5, 0.0);
    for (int k = 1; k < 5; ++k)
        MakeSinusoid(*s.in.GetLayerBorder(k), 120.0);
    const SPass p = RunPass(s.in, 4);
    EXPECT_EQ(p.solved, 1);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{3, 3, 3, -1}));
}

// A/B/A/B alternation: borders A→B and B→A differ, so two classes.
TEST(BorderCache, AlternationSolvesTwo) {
    StackInput s(6);
    for (int k = 0; k < 6; ++k)
        s.SetMedium(k, k % 2 ? 2.0 : 1.3, 0.0);
    for (int k = 1; k < 6; ++k)
        MakeSinusoid(*s.in.GetLayerBorder(k), 120.0);
    const SPass p = RunPass(s.in, 5);
    EXPECT_EQ(p.solved, 2);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{4, 3, 4, -1, -1}));
}

// Equal media but different depths: equal layer keys, different profile keys.
TEST(BorderCache, DifferentProfilesDoNotShare) {
    StackInput s(4);
    for (int k = 0; k < 4; ++k)
        s.SetMedium(k, 1.5, 0.0);
    MakeSinusoid(*s.in.GetLayerBorder(1), 120.0);
    MakeSinusoid(*s.in.GetLayerBorder(2), 121.0);
    MakeSinusoid(*s.in.GetLayerBorder(3), 120.0);
    const SPass p = RunPass(s.in, 3);
    EXPECT_EQ(p.solved, 2);
    EXPECT_EQ(p.servedFrom, (std::vector<int>{2, -1, -1}));
}

// Different media on every border: no profile key is ever computed.
TEST(BorderCache, ProfileKeyOnlyWhenLayerKeysMatch) {
    StackInput s(4);
    for (int k = 0; k < 4; ++k)
        s.SetMedium(k, 1.0 + 0.1 * k, 0.0);
    CCashBorderTree cache(&s.in, 0, 0);
    cache.Build(3);
    EXPECT_EQ(cache.GetEntryCount(), 3);
    for (const CCashBorderTreeHeader* e = cache.GetFirstEntry(); e; e = e->next.get())
        EXPECT_TRUE(e->profileKey.IsEmpty());
    CBorderCash* out = reinterpret_cast<CBorderCash*>(1);
    EXPECT_FALSE(cache.Get(7, out)); // a border no class holds
    EXPECT_EQ(out, nullptr);
}

// Keys tell apart what changes the border's matrices, and nothing else.
TEST(BorderCacheKey, WhatDistinguishesBorders) {
    StackInput s(3);
    s.SetMedium(1, 1.5, 0.0);
    s.SetMedium(2, 1.5, 0.0);
    CBorderParams& b1 = *s.in.GetLayerBorder(1);
    CBorderParams& b2 = *s.in.GetLayerBorder(2);
    s.SetMedium(0, 1.5, 0.0);
    b1.ShapeType() = BORDER_LAMELLAR;
    b2.ShapeType() = BORDER_LAMELLAR;
    b1.Depth().SetValueIn(100.0, LENGTH_UNIT_NM);
    b2.Depth().SetValueIn(0.1, LENGTH_UNIT_MKM); // the same depth shown in another unit
    b2.Depth().SetUnit(LENGTH_UNIT_MKM);
    CCashBorderTree cache(&s.in, 0, 0);
    EXPECT_TRUE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    EXPECT_TRUE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));

    // 100 nm and 100 μm: a value read in its display unit would collide.
    b2.Depth().SetValueIn(100.0, LENGTH_UNIT_MKM);
    b1.Depth().SetUnit(LENGTH_UNIT_NM);
    EXPECT_FALSE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));

    // The sign of the optical constants of one medium.
    s.Layer(2).OpticalConstantSign() = 1;
    EXPECT_FALSE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    s.Layer(2).OpticalConstantSign() = 0;
    EXPECT_TRUE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));

    // The horizontal offset of the border.
    s.Layer(2).ProfileOffset().SetValueIn(50.0, LENGTH_UNIT_NM);
    EXPECT_FALSE(cache.MakeLayerKey(0).IsEqual(cache.MakeLayerKey(1)));
    s.Layer(2).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);

    // Polygons: equal nodes, different scale coefficients (which multiply the heights).
    b1.ShapeType() = BORDER_POLYGONAL;
    b2.ShapeType() = BORDER_POLYGONAL;
    EXPECT_TRUE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));
    b2.ScaleCoeffPoly() = 2.0;
    EXPECT_FALSE(cache.MakeProfileKey(0).IsEqual(cache.MakeProfileKey(1)));
}

TEST(BorderCacheKey, LayerOutsideTheList) {
    StackInput s(2);
    CCashBorderTree cache(&s.in, 0, 0);
    EXPECT_THROW(cache.MakeLayerKey(5), CLvxException);
}

TEST(BorderCash, CopiesItsSources) {
    CmplMatrix a(2, 3);
    a.Fill(Cmpl(1.5, -2.0));
    const CmplMatrix* slots[CBorderCash::kSlotCount] = {&a,      nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, &a};
    CBorderCash c(slots);
    a.Fill(Cmpl(0.0, 0.0)); // the cache keeps its own copy
    EXPECT_EQ(c.GetMatrix(0).Rows(), 2);
    EXPECT_EQ(c.GetMatrix(0).Cols(), 3);
    EXPECT_EQ(c.GetMatrix(7).At(1, 2).re, 1.5);
    EXPECT_EQ(c.GetMatrix(1).Rows(), 0);
    const CBorderCash copy(c);
    EXPECT_EQ(copy.GetMatrix(7).At(1, 2).im, -2.0);
    EXPECT_EQ(copy.GetMatrix(3).Count(), 0);
}

} // namespace
