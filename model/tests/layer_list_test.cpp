// Layers and the layer list: insertion positions, border references, the walk, removal and
// the stream form of a layer.

#include "input_fixtures.h"
#include "lvx_code.h"
#include "model/layer_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A count member with a small maximum, so that a full list is quick to reach.
class CCountBlock : public CParamsBlock {
public:
    CCountBlock() : CParamsBlock(1, Table()) {}
    CIntParam& Count() { return m_count; }

private:
    static const SParamDesc* Table() {
        static constexpr SParamDesc table[] = {
            MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, 4, 6), InitScalarShape(),
                          LVX_PARAM_OFFSET(CCountBlock, m_count), "number of borders"),
        };
        return table;
    }
    CIntParam m_count;
};

struct LayerListTest : ::testing::Test {
    LayerListTest() {
        counts.Init();
        list.Init(&counts.Count(), &pool);
    }
    ~LayerListTest() override { list.Release(); }

    // The border slots of the nodes, first to last.
    std::vector<int> Slots() {
        std::vector<int> slots;
        for (LayerIterator it(list, false); it.HasMore(); it.Next())
            slots.push_back(it.GetItem()->GetBorderIndex());
        return slots;
    }

    CCountBlock counts;
    CBorderPool pool;
    CLayerList list;
};

TEST_F(LayerListTest, InitHoldsOneNodeOnANewBorderAndTheTopLayer) {
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Slots(), std::vector<int>({0}));
    EXPECT_EQ(pool.GetRefCount(0), 1);
    EXPECT_EQ(list.GetLayer(0), list.GetTopLayer());
    EXPECT_EQ(list.GetLayer(1), &list.First()->layer);
    EXPECT_EQ(LvxCode([&] { list.GetLayer(2); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { list.GetLayer(-1); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(list.GetTopLayer()->GetBorderIndex(), -1);
    EXPECT_EQ(LvxCode([&] { list.GetTopLayer()->GetBorder(); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(list.First(), list.Last());
    EXPECT_EQ(list.First()->next, list.First());
}

TEST_F(LayerListTest, InsertionPositionsAtTheFrontBetweenAndAtTheEnd) {
    list.InsertLayer(1); // slot 1 goes first
    EXPECT_EQ(Slots(), std::vector<int>({1, 0}));
    CLayerNode* tail = list.InsertAt(2); // appended, not initialised yet
    EXPECT_EQ(list.Last(), tail);
    EXPECT_EQ(list.GetCount(), 3);
    tail->layer.Init();
    tail->layer.SetBorderPool(&pool);
    tail->layer.SetBorder(1);
    EXPECT_EQ(Slots(), std::vector<int>({1, 0, 1}));
    EXPECT_EQ(LvxCode([&] { list.InsertAt(4); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { list.InsertAt(-1); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { list.InsertLayer(0); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(list.GetCount(), 3);
    // Before node 1 (1-based position 2).
    list.InsertLayer(2);
    EXPECT_EQ(Slots(), std::vector<int>({1, 2, 0, 1}));
    // The ring stays closed both ways.
    EXPECT_EQ(list.Last()->next, list.First());
    EXPECT_EQ(list.First()->prev, list.Last());
}

TEST_F(LayerListTest, InsertingWithABorderSharesItJustBeforeTheLastNode) {
    list.InsertLayer(1);
    list.InsertLayerWithBorder(list.GetCount(), 1);
    EXPECT_EQ(Slots(), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(pool.GetRefCount(1), 2);
    // A slot not in use is refused and nothing is inserted.
    EXPECT_EQ(LvxCode([&] { list.InsertLayerWithBorder(1, 7); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(Slots(), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(LayerListTest, AFullListRefusesAnInsertionAndStaysAsItWas) {
    list.InsertLayer(1);
    list.InsertLayer(1);
    list.InsertLayer(1);
    ASSERT_EQ(list.GetCount(), 4);
    const std::vector<int> before = Slots();
    EXPECT_EQ(LvxCode([&] { list.InsertLayer(2); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { list.InsertAt(4); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(pool.GetCount(), 4);
}

TEST_F(LayerListTest, SetBorderTakesTheNewReferenceBeforeDroppingTheOld) {
    CLayerParams* layer = list.GetLayer(1);
    EXPECT_EQ(LvxCode([&] { layer->SetBorder(5); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(layer->GetBorderIndex(), 0);
    EXPECT_EQ(pool.GetRefCount(0), 1);
    layer->SetBorder(0); // its own slot: nothing changes
    EXPECT_EQ(pool.GetRefCount(0), 1);
    const int other = pool.NewBorder();
    layer->SetBorder(other);
    EXPECT_EQ(pool.GetRefCount(other), 2);
    EXPECT_EQ(pool.GetRefCount(0), 0); // its last reference went, the border with it
}

TEST_F(LayerListTest, NewBorderReusesTheSlotItJustFreed) {
    CLayerParams* layer = list.GetLayer(1);
    layer->GetBorder()->Depth() = 10;
    EXPECT_EQ(layer->NewBorder(), 0);
    EXPECT_EQ(layer->GetBorder()->Depth().GetStoredValue(), 0.0); // a new border
    EXPECT_EQ(pool.GetCount(), 1);
}

TEST_F(LayerListTest, WalkYieldsTheTopLayerOnlyWithTheFlag) {
    list.InsertLayer(1);
    list.InsertLayer(1);
    std::vector<CLayerParams*> with, without;
    for (LayerIterator it(list, true); it.HasMore(); it.Next())
        with.push_back(it.GetItem());
    for (LayerIterator it(list, false); it.HasMore(); it.Next())
        without.push_back(it.GetItem());
    ASSERT_EQ(with.size(), 4u);
    EXPECT_EQ(with[0], list.GetTopLayer());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(with[k], list.GetLayer(k));
        EXPECT_EQ(without[k - 1], list.GetLayer(k));
    }
    EXPECT_EQ(without.size(), 3u);
    CLayerList empty;
    LayerIterator none(empty, true);
    EXPECT_FALSE(none.HasMore());
    EXPECT_EQ(none.GetItem(), nullptr);
}

TEST_F(LayerListTest, RemovingANodeDropsItsReferenceAndLowersTheCount) {
    list.InsertLayer(1);
    list.InsertLayerWithBorder(2, 1);
    ASSERT_EQ(Slots(), std::vector<int>({1, 1, 0}));
    list.RemoveNode(list.GetNode(1));
    EXPECT_EQ(Slots(), std::vector<int>({1, 0}));
    EXPECT_EQ(pool.GetRefCount(1), 1);
    list.RemoveNode(list.Last()); // the tail goes, its predecessor takes its place
    EXPECT_EQ(Slots(), std::vector<int>({1}));
    EXPECT_EQ(list.Last(), list.First());
    EXPECT_EQ(pool.GetRefCount(0), 0);
    EXPECT_EQ(LvxCode([&] { list.RemoveNode(list.First()); }), LVX_OUT_OF_RANGE);
    CLayerNode stranger;
    EXPECT_EQ(LvxCode([&] { list.RemoveNode(&stranger); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(LayerListTest, ReleaseDropsEveryBorderReference) {
    list.InsertLayer(1);
    list.InsertLayerWithBorder(1, 0);
    ASSERT_EQ(pool.GetCount(), 2);
    list.Release();
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(list.GetTopLayer(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
    list.Init(&counts.Count(), &pool);
    EXPECT_EQ(Slots(), std::vector<int>({0}));
}

// Layer k is the k-th node of the ring, however the list came to be: the lookup by index
// agrees with a walk after every insertion at any place, removal, clearing and read.
TEST_F(LayerListTest, LayerKIsTheKthNodeAfterEveryChange) {
    const auto agrees = [](CLayerList& l) {
        int k = 1;
        for (CLayerNode* node = l.First(); node != nullptr; node = node->next, ++k) {
            if (l.GetNode(k - 1) != node || l.GetLayer(k) != &node->layer)
                return false;
            if (node == l.Last())
                break;
        }
        return k == l.GetCount() && LvxCode([&] { l.GetNode(l.GetCount()); }) == LVX_SYSTEM_ERROR;
    };
    // (insert at a 1-based position, or remove the node at a 0-based one when negative: -1 - i)
    // (the list holds four at most)
    const int steps[] = {1, 2, 2, -1 - 1, 4, -1 - 0, -1 - 2, 2, 1, -1 - 2, -1 - 1, 1, 3, -1 - 3};
    for (const int step : steps) {
        SCOPED_TRACE(step);
        if (step > 0)
            list.InsertLayer(step);
        else
            list.RemoveNode(list.GetNode(-1 - step));
        ASSERT_TRUE(agrees(list));
    }
    ASSERT_EQ(list.GetCount(), 3);

    // A list read from another's stream form.
    CCountBlock otherCounts;
    otherCounts.Init();
    CBorderPool otherPool;
    CLayerList other;
    other.Init(&otherCounts.Count(), &otherPool);
    CStorage stream;
    list.Write(&stream);
    other.Read(&stream);
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_TRUE(agrees(other));
    other.InsertLayer(3);
    EXPECT_TRUE(agrees(other));
    other.Release();
}

TEST(LayerParams, StreamFormIs84BytesPlusTheFileName) {
    CLayerParams layer;
    layer.Init();
    layer.Shift() = 150;
    layer.PermittivityRe() = -12.5;
    layer.FileName().SetString("Au.ri");
    layer.UseCustomRI() = 1;
    layer.InterpolationType() = 2;
    layer.ProfileOffset() = -20;
    layer.OpticalConstantSign() = 1;
    const Bytes b = WrittenBytes(layer);
    ASSERT_EQ(b.size(), 84u + 5);
    EXPECT_EQ(GetF64(b, 0), 150.0);
    EXPECT_EQ(GetF64(b, 32), -12.5);
    EXPECT_EQ(GetI32(b, 40), 0);   // use custom electric permittivity
    EXPECT_EQ(GetF64(b, 44), 0.0); // imaginary part of permeability, its minimum
    EXPECT_EQ(GetF64(b, 52), -1e8);
    EXPECT_EQ(GetI32(b, 60), 5);
    EXPECT_EQ(GetI32(b, 64 + 5), 1);
    EXPECT_EQ(GetI32(b, 68 + 5), 2);
    EXPECT_EQ(GetF64(b, 72 + 5), -20.0);
    EXPECT_EQ(GetI32(b, 80 + 5), 1);
    // Just initialised: the minima (shift 0.001 nm) and no file name.
    CLayerParams fresh;
    fresh.Init();
    const Bytes f = WrittenBytes(fresh);
    ASSERT_EQ(f.size(), 84u);
    EXPECT_EQ(GetF64(f, 0), 0.001);
    EXPECT_EQ(GetI32(f, 60), 0);
}

TEST(LayerParams, InterpolationKindOfTheRefractiveIndexReader) {
    EXPECT_EQ(RIInterpolationKind(0), 0);
    EXPECT_EQ(RIInterpolationKind(1), 1);
    EXPECT_EQ(RIInterpolationKind(2), 2);
    EXPECT_EQ(RIInterpolationKind(5), 2);
    EXPECT_EQ(RIInterpolationKind(-1), 2);
}

} // namespace
