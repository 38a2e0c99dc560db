// Border numbers of a stack: layers that share one border count it once.
#include "model/in_params.h"

#include <gtest/gtest.h>

namespace {

// An input whose stack holds layers 0 … n with the given border slots for layers 1 …; a slot
// of -1 gives the layer a new border, another value makes it share the border of that layer.
class Stack {
public:
    explicit Stack(const std::vector<int>& shareWith) {
        in.Init();
        CLayerList& list = in.GetLayerList();
        // Init made one node (the list's last, outside the stack); insert before it.
        for (size_t k = 0; k < shareWith.size(); ++k) {
            const int position = static_cast<int>(k) + 1;
            if (shareWith[k] < 0)
                list.InsertLayer(position);
            else
                list.InsertLayerWithBorder(position, list.GetLayer(shareWith[k])->GetBorderIndex());
        }
    }
    int Slot(int layer) const { return in.GetLayerList().GetLayer(layer)->GetBorderIndex(); }

    CInParams in;
};

TEST(BorderNumbering, LayersSharingABorderCountItOnce) {
    // Layers 1 to 3 share one border, layer 4 has another; layer 5 closes the stack.
    Stack s({-1, 1, 1, -1, -1});
    ASSERT_EQ(s.in.GetLayerList().GetCount(), 6);
    EXPECT_EQ(s.in.GetBorderIndexByNumber(1), s.Slot(1));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(2), s.Slot(4));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(3), s.Slot(5));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(4), -1);
    EXPECT_EQ(s.in.GetBorderIndexByNumber(0), -1);
    EXPECT_EQ(s.in.GetBorderIndexByNumber(-3), -1);
}

TEST(BorderNumbering, OnlyTheStackCounts) {
    // Layers 1 … 3 with one shared border; the list's last node (layer 4) is outside the
    // stack and its own border gets no number.
    Stack s({-1, 1, 1});
    ASSERT_EQ(s.in.GetLayerList().GetCount(), 4);
    EXPECT_EQ(s.in.GetBorderIndexByNumber(1), s.Slot(1));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(2), -1);

    // A fresh input has the top layer alone in its stack: no border at all.
    CInParams fresh;
    fresh.Init();
    EXPECT_EQ(fresh.GetBorderIndexByNumber(1), -1);
}

TEST(BorderNumbering, ABorderUsedAgainLowerDownGetsANewNumber) {
    // Layers 1, 2 hold border A, layer 3 border B, layer 4 border A again: the walk counts
    // changes of slot, so A is border 1 and border 3.
    Stack s({-1, 1, -1, 1, -1});
    EXPECT_EQ(s.in.GetBorderIndexByNumber(1), s.Slot(1));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(2), s.Slot(3));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(3), s.Slot(1));
    EXPECT_EQ(s.in.GetBorderIndexByNumber(4), s.Slot(5));
}

} // namespace
