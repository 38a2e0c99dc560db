// A write interrupted by a failed block allocation stores what fitted and reports it.
// The stream allocates with the non-throwing array new; this test replaces that one form so
// that it can be made to fail on demand. Sanitizer builds keep their own allocator.
#include "common/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LVX_NO_ALLOC_INJECTION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LVX_NO_ALLOC_INJECTION 1
#endif
#endif

#ifndef LVX_NO_ALLOC_INJECTION
namespace {
int g_nothrowArraysLeft = -1; // -1: never fail
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (g_nothrowArraysLeft == 0)
        return nullptr;
    if (g_nothrowArraysLeft > 0)
        --g_nothrowArraysLeft;
    return std::malloc(n ? n : 1);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void* operator new[](std::size_t n) {
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
#endif

namespace {

TEST(StorageAllocation, FailedBlockEndsTheWriteWithTheShorterCount) {
#ifdef LVX_NO_ALLOC_INJECTION
    GTEST_SKIP() << "allocation failure injection is off under the sanitizer";
#else
    CStorage s(16);
    std::vector<unsigned char> data(40, 0x5A);
    g_nothrowArraysLeft = 2; // two blocks of 16 bytes, then failure
    const int stored = s.Write(data.data(), 1, 40);
    g_nothrowArraysLeft = -1;
    EXPECT_EQ(stored, 32);
    EXPECT_EQ(s.GetSize(), 32);
    std::vector<unsigned char> flat(32);
    s.CopyTo(flat.data());
    EXPECT_EQ(flat, std::vector<unsigned char>(32, 0x5A));
    // The stream still works once memory is back.
    EXPECT_EQ(s.Write(data.data(), 1, 8), 8);
    EXPECT_EQ(s.GetSize(), 40);
#endif
}

TEST(StorageAllocation, FirstBlockFailureStoresNothing) {
#ifdef LVX_NO_ALLOC_INJECTION
    GTEST_SKIP() << "allocation failure injection is off under the sanitizer";
#else
    CStorage s;
    int v = 1;
    g_nothrowArraysLeft = 0;
    EXPECT_EQ(s.Write(&v, 4, 1), 0);
    g_nothrowArraysLeft = -1;
    EXPECT_EQ(s.GetSize(), 0);
#endif
}

} // namespace
