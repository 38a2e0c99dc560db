// The border pool: slot reuse, reference counts, the stream form and the refusal of damaged
// pool streams.

#include "input_fixtures.h"
#include "lvx_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// The capacity is 0 until the first request, which makes room for ten slots at once. Slots 0 to 9
// fit in that room, so the capacity stays 10 through the loop.
TEST(BorderPool, FreshPoolHandsOutSlotsInOrderAndGrowsByTen) {
    CBorderPool pool;
    EXPECT_EQ(pool.GetCapacity(), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pool.NewBorder(), i);
        EXPECT_EQ(pool.GetCapacity(), 10);
    }
    // All ten slots are taken, so the eleventh request has to enlarge the table before it can hand
    // out slot 10.
    EXPECT_EQ(pool.NewBorder(), 10);
    EXPECT_EQ(pool.GetCapacity(), 20);
    EXPECT_EQ(pool.GetCount(), 11);
    EXPECT_EQ(pool.GetRefCount(10), 1);
    EXPECT_TRUE(pool.GetBorder(10)->IsInitialized());
    // A border the pool makes has polygonal cells with its own profile, as a new border has.
    const CBorderParams* border = pool.GetBorder(10);
    // Mismatching cells are counted and checked once, so a wrong default gives one failure instead
    // of one for each of the 99 × 99 cells.
    int others = 0;
    for (int r = 0; r < CBorderParams::kSectionTableSize; ++r)
        for (int c = 0; c < CBorderParams::kSectionTableSize; ++c)
            others += border->GetCell(r, c)->kind != SECTION_POLYGONAL ||
                      border->GetCell(r, c)->index != -1;
    EXPECT_EQ(others, 0);
}

TEST(BorderPool, FreedSlotsAreReusedLastInFirstOut) {
    CBorderPool pool;
    for (int i = 0; i < 6; ++i)
        pool.NewBorder();
    // NewBorder gave slot 3 its only reference, so this release frees it, and the next request
    // takes it before the unused slot 6.
    pool.Release(3);
    EXPECT_EQ(pool.GetCount(), 5);
    EXPECT_EQ(pool.NewBorder(), 3);
    // Slot 4 is freed after slot 1 and therefore comes back first.
    pool.Release(1);
    pool.Release(4);
    EXPECT_EQ(pool.NewBorder(), 4);
    EXPECT_EQ(pool.NewBorder(), 1);
    EXPECT_EQ(pool.NewBorder(), 6); // then the slots never used, in order
}

TEST(BorderPool, ReferencesKeepABorderUntilTheLastRelease) {
    CBorderPool pool;
    const int slot = pool.NewBorder();
    // AddRef returns the new count: 1 from NewBorder plus 1. The first release below leaves one
    // reference, the second frees the slot.
    EXPECT_EQ(pool.AddRef(slot), 2);
    pool.Release(slot);
    EXPECT_TRUE(pool.IsValid(slot));
    pool.Release(slot);
    EXPECT_EQ(pool.GetCount(), 0);
    // Asking about a freed slot throws; it does not answer false as it does for slot -1.
    EXPECT_EQ(LvxCode([&] { pool.IsValid(slot); }), LVX_SYSTEM_ERROR);
}

TEST(BorderPool, SlotsThatHoldNoBorderAreRefused) {
    CBorderPool pool;
    pool.NewBorder();
    pool.NewBorder();
    pool.Release(1);
    // Slot -1 stands for no border: AddRef gives 0, Release does nothing and IsValid is false.
    // Only fetching the border fails, with a code of its own.
    EXPECT_EQ(pool.AddRef(-1), 0);
    EXPECT_EQ(pool.GetRefCount(0), 1);
    EXPECT_NO_THROW(pool.Release(-1));
    EXPECT_FALSE(pool.IsValid(-1));
    EXPECT_EQ(LvxCode([&] { pool.GetBorder(-1); }), LVX_OUT_OF_RANGE);
    EXPECT_EQ(LvxCode([&] { pool.GetAt(1); }), LVX_SYSTEM_ERROR);      // free
    EXPECT_EQ(LvxCode([&] { pool.GetBorder(10); }), LVX_SYSTEM_ERROR); // beyond the capacity
    EXPECT_EQ(LvxCode([&] { pool.AddRef(1); }), LVX_SYSTEM_ERROR);
    // Slot 7 lies within the capacity of 10 but was never handed out, so it is refused just like
    // the freed slot 1.
    EXPECT_EQ(LvxCode([&] { pool.Release(7); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(LvxCode([&] { pool.Release(INT_MAX); }), LVX_SYSTEM_ERROR);
    EXPECT_EQ(pool.GetCount(), 1);
}

TEST(BorderPool, EnsureOneMakesSlotZeroOnlyInAnEmptyTable) {
    CBorderPool pool;
    pool.EnsureOne();
    EXPECT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.GetRefCount(0), 1);
    pool.EnsureOne();
    EXPECT_EQ(pool.GetCount(), 1);
}

TEST(BorderPool, ClearedPoolStartsAgainAtSlotZero) {
    CBorderPool pool;
    for (int i = 0; i < 12; ++i)
        pool.NewBorder();
    // Twelve borders have grown the table to 20. Clear drops the borders but keeps that capacity,
    // and the slots come out in increasing order again, so growth is next needed at slot 20.
    pool.Clear();
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(pool.GetCapacity(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pool.NewBorder(), i);
    EXPECT_EQ(pool.NewBorder(), 20);
}

// A pool with borders in slots 1 and 4 of its first 10, slot 4 held twice.
void MakeOneAndFour(CBorderPool& pool) {
    for (int i = 0; i < 5; ++i)
        pool.NewBorder();
    // These releases leave slot 3 as the next one this pool would reuse. The stream holds only the
    // slots in use, so that order is lost when the pool is written and read back.
    pool.Release(0);
    pool.Release(2);
    pool.Release(3);
    pool.AddRef(4);
    pool.GetBorder(1)->Depth() = 111;
    pool.GetBorder(4)->Depth() = 444;
}

TEST(BorderPool, StreamNamesTheSlotsInUseWithTheirReferences) {
    CBorderPool pool;
    MakeOneAndFour(pool);
    CStorage s;
    pool.Write(&s);
    const Bytes b = StoredBytes(s);
    // One border in bytes: 116 of values, a polygon of one point with an empty name, a series, a
    // spline, 99 · 99 · 8 = 78408 of cells and 3 flags, 78955 in all.
    const size_t border = 116 + (16 + 92) + (8 + 24) + (80 * 3 + 48) + 78408 + 3;
    ASSERT_EQ(b.size(), 8 + 2 * (8 + border));
    // The stream opens with capacity and border count. Each entry is slot, references and border,
    // so the first border starts at byte 16 and the second entry at 16 + border.
    EXPECT_EQ(GetI32(b, 0), 10);
    EXPECT_EQ(GetI32(b, 4), 2);
    EXPECT_EQ(GetI32(b, 8), 1);
    EXPECT_EQ(GetI32(b, 12), 1);
    EXPECT_EQ(GetF64(b, 16 + 64), 111.0); // the border's depth
    EXPECT_EQ(GetI32(b, 16 + border), 4);
    EXPECT_EQ(GetI32(b, 20 + border), 2);
}

TEST(BorderPool, ReadRestoresSlotsAndReferencesAndFreesTheRestHighestFirst) {
    CBorderPool source;
    MakeOneAndFour(source);
    CStorage s;
    source.Write(&s);

    CBorderPool pool;
    for (int i = 0; i < 3; ++i)
        pool.NewBorder(); // replaced by the read
    pool.Read(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(pool.GetCapacity(), 10);
    EXPECT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetRefCount(1), 1);
    EXPECT_EQ(pool.GetRefCount(4), 2);
    // A free slot within the capacity reports 0 references, whereas AddRef on such a slot throws.
    EXPECT_EQ(pool.GetRefCount(0), 0);
    EXPECT_EQ(pool.GetBorder(4)->Depth().GetStoredValue(), 444.0);
    // The free list holds 0, 2, 3, 5 … 9 with slot 9 at its head.
    const int expected[] = {9, 8, 7, 6, 5, 3, 2, 0, 10};
    // The first eight requests use up the free slots; the ninth finds none and gets slot 10 from
    // the enlarged table.
    for (int slot : expected)
        EXPECT_EQ(pool.NewBorder(), slot);
}

// ---- damaged pool streams

Bytes PlainBorderBytes() {
    CBorderParams border;
    border.Init();
    return WrittenBytes(border);
}

struct SSlotEntry {
    int32_t slot;
    int32_t references;
};

// Capacity and count are written as given and never matched to the entries, so a stream can
// announce 50 borders and hold one. The border bytes are built once and shared by all entries.
Bytes PoolStream(int32_t capacity, int32_t count, const std::vector<SSlotEntry>& entries) {
    static const Bytes border = PlainBorderBytes();
    Bytes b;
    PutI32(b, capacity);
    PutI32(b, count);
    for (const SSlotEntry& e : entries) {
        PutI32(b, e.slot);
        PutI32(b, e.references);
        b.insert(b.end(), border.begin(), border.end());
    }
    return b;
}

// Takes its own copy, so the caller's bytes stay whole for the next case. n must not exceed the
// size, since resize would then append zeros.
Bytes Cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

struct SDamagedPool {
    const char* what;
    Bytes stream;
    bool accepted;
};

TEST(BorderPool, DamagedStreamsAreRefusedAndLeaveThePoolAsItWas) {
    // The cuts below count from this layout: the pool header ends at byte 8, the first slot header
    // at 16, and that border's cells start 544 bytes further on.
    const Bytes good = PoolStream(10, 2, {{1, 1}, {4, 2}});
    const SDamagedPool cases[] = {
        {"well-formed", good, true},
        {"slots out of order", PoolStream(10, 2, {{4, 1}, {1, 1}}), true},
        {"empty pool", PoolStream(0, 0, {}), true},
        {"slot at the capacity", PoolStream(10, 1, {{10, 1}}), false},
        {"negative slot", PoolStream(10, 1, {{-1, 1}}), false},
        {"slot far beyond", PoolStream(10, 1, {{INT_MAX, 1}}), false},
        {"slot twice", PoolStream(10, 2, {{3, 1}, {3, 1}}), false},
        {"no references", PoolStream(10, 1, {{3, 0}}), false},
        {"negative references", PoolStream(10, 1, {{3, -4}}), false},
        {"count beyond the capacity", PoolStream(2, 3, {{0, 1}, {1, 1}, {2, 1}}), false},
        {"huge count", PoolStream(100010, INT_MAX, {{0, 1}}), false},
        {"count beyond the bytes", PoolStream(100, 50, {{0, 1}}), false},
        {"negative count", PoolStream(10, -1, {}), false},
        {"negative capacity", PoolStream(-10, 0, {}), false},
        {"huge capacity", PoolStream(INT_MAX, 0, {}), false},
        {"cut in the header", Cut(good, 6), false},
        {"cut in a slot header", Cut(good, 12), false},
        {"cut in the border values", Cut(good, 16 + 50), false},
        {"cut in the cells", Cut(good, 16 + 1000), false},
        {"cut before the last flag", Cut(good, good.size() - 1), false},
        {"empty stream", Bytes{}, false},
    };
    for (const SDamagedPool& c : cases) {
        SCOPED_TRACE(c.what);
        CBorderPool pool;
        // Two borders, an extra reference and a distinct depth give the pool a state in which a
        // lost slot, count or value would change the written bytes.
        pool.NewBorder();
        pool.NewBorder();
        pool.AddRef(1);
        pool.GetBorder(1)->Depth() = 77;
        CStorage before;
        pool.Write(&before);
        CStorage s;
        LoadBytes(s, c.stream);
        const int code = LvxCode([&] { pool.Read(&s); });
        if (c.accepted) {
            EXPECT_EQ(code, -1);
            // An accepted stream has replaced the borders, so the comparison with the earlier
            // state applies to refused streams only.
            continue;
        }
        EXPECT_EQ(code, LVX_ILLEGAL_FORMAT);
        CStorage after;
        pool.Write(&after);
        EXPECT_EQ(StoredBytes(after), StoredBytes(before));
        // The written stream does not list free slots, so the free list is probed by a request,
        // made last because it changes the pool.
        EXPECT_EQ(pool.NewBorder(), 2); // the free list is untouched too
    }
}

TEST(BorderPool, SlotsReadOutOfOrderAreWrittenBackInIncreasingOrder) {
    CBorderPool pool;
    CStorage s;
    // Slot 1 comes second here with 3 references; the count must move with its slot when the
    // entries are written in order.
    LoadBytes(s, PoolStream(10, 2, {{4, 1}, {1, 3}}));
    pool.Read(&s);
    CStorage w;
    pool.Write(&w);
    EXPECT_EQ(StoredBytes(w), PoolStream(10, 2, {{1, 3}, {4, 1}}));
}

} // namespace
