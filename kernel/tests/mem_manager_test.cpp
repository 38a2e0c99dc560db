// The kernel's memory manager: array blocks with their size header, refused requests, the
// process heap, the once-only set-up and the error texts.

#include "model/base/mem_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Turns the outcome of a call into one number: the code of the CMemException it throws, or -1 when
// it returns normally. An exception of another type passes through and fails the test.
template <class F> int MemCode(F&& f) {
    try {
        f();
    } catch (const CMemException& e) {
        return e.GetCode();
    }
    return -1;
}

// Reads the 32-bit size word stored in the four bytes just before the payload. The block must
// therefore come from the array functions; memcpy keeps the read free of alignment and aliasing
// rules.
uint32_t Header(const void* block) {
    uint32_t h;
    std::memcpy(&h, static_cast<const unsigned char*>(block) - 4, sizeof h);
    return h;
}

TEST(MemManager, EmptyAndOneByteArraysComeFromTheHeapLargerOnesFromTheAllocator) {
    MemHeap heap = MemGetArrayHeap(8, 20000);
    ASSERT_NE(heap, nullptr);
    void* empty = MemArrayAlloc(heap, 8, 0);
    ASSERT_NE(empty, nullptr);
    // The top bit marks a block taken from the heap, and the remaining bits hold the payload
    // bytes: 0 here, 1 for the next block. From two bytes on, the bit is clear.
    EXPECT_EQ(Header(empty), 0x80000000u);
    void* one = MemArrayAlloc(heap, 1, 1);
    EXPECT_EQ(Header(one), 0x80000001u);
    void* two = MemArrayAlloc(heap, 1, 2);
    EXPECT_EQ(Header(two), 2u);
    double* d = AllocDoubleArray(heap, 3);
    EXPECT_EQ(Header(d), 24u);
    // The header takes only four bytes, yet the payload behind it must still start on a double
    // boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % alignof(double), 0u);
    MemArrayFree(heap, empty);
    MemArrayFree(heap, one);
    MemArrayFree(heap, two);
    FreeArray(heap, d);
}

TEST(MemManager, ReallocationKeepsExactlyTheLeadingPayload) {
    MemHeap heap = CreateDoubleArrayHeap(20000);
    double* a = AllocDoubleArray(heap, 3);
    a[0] = 1.5;
    a[1] = -2;
    a[2] = 3.25;
    // Growing from 3 to 5 doubles changes the header from 24 to 40 bytes. The result replaces the
    // old pointer, since the block may have moved.
    a = ReallocDoubleArray(heap, a, 5);
    EXPECT_EQ(Header(a), 40u);
    EXPECT_EQ(a[0], 1.5);
    EXPECT_EQ(a[1], -2);
    EXPECT_EQ(a[2], 3.25);
    a[3] = a[4] = 9;
    a = ReallocDoubleArray(heap, a, 2);
    EXPECT_EQ(Header(a), 16u);
    EXPECT_EQ(a[1], -2);
    // Shrinking to nothing gives a real block with the heap mark, not null, so it still has to be
    // freed below.
    a = ReallocDoubleArray(heap, a, 0);
    EXPECT_EQ(Header(a), 0x80000000u);
    int32_t* n = AllocIntArray(heap, 2);
    n[0] = 7;
    n[1] = 8;
    n = ReallocIntArray(heap, n, 1);
    EXPECT_EQ(n[0], 7);
    FreeArray(heap, a);
    FreeArray(heap, n);
    DestroyArrayHeap(heap);
}

TEST(MemManager, NegativeAndOverflowingRequestsAreRefused) {
    MemHeap heap = MemGetArrayHeap(8, 0);
    struct Case {
        int elementSize, count;
    };
    // A negative count; 2^31 bytes, one more than the header holds; and 65536 × 65537, whose
    // 32-bit product would wrap to a small positive size.
    const Case cases[] = {{8, -1}, {-8, -3}, {8, 268435456}, {65536, 65537}, {8, 2147483647}};
    void* block = AllocDoubleArray(heap, 1);
    // Both operands need a sign check: -8 × -3 gives a plausible 24 bytes. The one block serves
    // every round because a refused reallocation must not release it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(MemCode([&] { MemArrayAlloc(heap, c.elementSize, c.count); }), MEM_ALLOC_FAILED);
        EXPECT_EQ(MemCode([&] { MemArrayRealloc(heap, block, c.elementSize, c.count); }),
                  MEM_REALLOC_FAILED);
    }
    // The refused reallocation left the old block valid.
    EXPECT_EQ(Header(block), 8u);
    MemArrayFree(heap, block);
}

TEST(MemManager, MissingHeapsAndBlocksAreReported) {
    MemHeap heap = MemGetArrayHeap(8, 0);
    EXPECT_EQ(MemCode([] { MemArrayAlloc(nullptr, 8, 1); }), MEM_ERROR);
    // With both arguments null the heap is reported, not the block.
    EXPECT_EQ(MemCode([] { MemArrayFree(nullptr, nullptr); }), MEM_ERROR);
    EXPECT_EQ(MemCode([&] { MemArrayRealloc(heap, nullptr, 8, 1); }), MEM_NULL_POINTER);
    EXPECT_EQ(MemCode([&] { MemArrayFree(heap, nullptr); }), MEM_NULL_POINTER);
    EXPECT_EQ(MemCode([] { MemDestroyArrayHeap(nullptr); }), MEM_ERROR);
    // The process heap outlives every array heap request.
    EXPECT_EQ(MemCode([&] { MemDestroyArrayHeap(heap); }), -1);
    // Even after the destroy call, and for another element size and count, the same handle comes
    // back.
    EXPECT_EQ(MemGetArrayHeap(4, 10), heap);
    // A handle the manager never gave out is not destroyed.
    int notAHeap = 0;
    EXPECT_EQ(MemCode([&] { MemDestroyArrayHeap(reinterpret_cast<MemHeap>(&notAHeap)); }),
              MEM_HEAP_DESTROY_FAILED);
}

TEST(MemManager, FirstRequestsFromManyThreadsSetTheManagerUpOnce) {
    // Earlier tests may have set the manager up already, so it is shut down to make the threads
    // race for the first request.
    MemShutdown();
    ASSERT_FALSE(MemIsInitialized());
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element without a lock or a
    // reallocation.
    std::vector<MemHeap> heaps(8, nullptr);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&heaps, t] {
            heaps[t] = MemGetArrayHeap(8, 20000);
            double* a = AllocDoubleArray(heaps[t], 100 + t);
            a = ReallocDoubleArray(heaps[t], a, 7);
            FreeArray(heaps[t], a);
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(MemIsInitialized());
    for (MemHeap h : heaps)
        EXPECT_EQ(h, heaps[0]);
}

TEST(MemException, CodesAndTexts) {
    CMemException e(5);
    EXPECT_STREQ(e.GetMessage(), "Memory allocation failed");
    // SetCode returns the code it replaces.
    EXPECT_EQ(e.SetCode(10), 5);
    EXPECT_EQ(e.GetCode(), 10);
    EXPECT_STREQ(CMemException::GetMessageText(0), "Successful memory operation");
    EXPECT_STREQ(CMemException::GetMessageText(11), "Memory error");
    EXPECT_STREQ(CMemException::GetMessageText(MEM_OUT_OF_MEMORY),
                 "The task needs more memory than is available");
    for (int code : {13, -1, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(CMemException::GetMessageText(code), "Unknown memory manager error code");
    }
}

} // namespace
