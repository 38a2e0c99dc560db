/*
 * Exercises a byte stream kept in blocks: what is written at the end comes back through one read
 * cursor, within a block or across several. Writes, reads and the stream operators are checked by
 * returned byte counts and by the bytes themselves. Two local helpers make patterned input and
 * flatten a whole stream for comparison. The later tests pin down what Rewind, Load and Clear do
 * to the cursor, which is the state that the order of calls depends on.
 */
#include "common/storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

// The step of 7 is odd, so 256 consecutive bytes all differ before the pattern repeats; a copy
// shifted by a few bytes or by a 100-byte block therefore compares unequal.
std::vector<unsigned char> Sequence(int n) {
    std::vector<unsigned char> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
    return v;
}

// CopyTo starts at the first byte whatever has been read and leaves the cursor alone, so this can
// be called between reads.
std::vector<unsigned char> Flat(const CStorage& s) {
    std::vector<unsigned char> v(static_cast<size_t>(s.GetSize()));
    s.CopyTo(v.data());
    return v;
}

TEST(Storage, ZeroByteRequestsMoveNothingAndAllocateNothing) {
    CStorage s;
    int x = 5;
    EXPECT_EQ(s.Write(&x, 4, 0), 0);
    EXPECT_EQ(s.Write(&x, 0, 4), 0);
    EXPECT_EQ(s.GetSize(), 0);
    // Nothing was allocated: a read finds no block.
    EXPECT_EQ(s.Read(&x, 4, 1), 0);
    // Now a block exists, so the next read returns 0 because of its zero count and not for lack of
    // data.
    s << 9;
    EXPECT_EQ(s.Read(&x, 4, 0), 0);
}

TEST(Storage, NegativeOrOverflowingRequestsAreRefused) {
    CStorage s;
    char c = 0;
    // The source is a single byte, so a refusal has to come before any copying.
    EXPECT_EQ(s.Write(&c, -1, 1), 0);
    EXPECT_EQ(s.Write(&c, 65536, 65536), 0); // product wraps 32 bits
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(Storage, FreshStreamReadsBackWithoutRewind) {
    CStorage s;
    s << 42 << 2.5;
    int i = 0;
    double d = 0;
    s >> i >> d;
    EXPECT_EQ(i, 42);
    EXPECT_EQ(d, 2.5);
}

TEST(Storage, ValueStraddlingABlockBoundaryReadsBackWhole) {
    CStorage s(16);
    const auto pad = Sequence(12);
    s.Write(pad.data(), 1, 12); // 4 bytes of the block remain
    const double value = -1234.5678e-9;
    // The 8 bytes split four and four over two blocks.
    EXPECT_EQ(s.Write(&value, sizeof value, 1), 8);
    unsigned char skip[12];
    ASSERT_EQ(s.Read(skip, 1, 12), 12);
    double back = 0;
    EXPECT_EQ(s.Read(&back, sizeof back, 1), 8);
    EXPECT_EQ(back, value);
}

TEST(Storage, FullBlockThenOneMoreByteMakesASecondBlock) {
    CStorage s;
    const auto block = Sequence(8192);
    EXPECT_EQ(s.Write(block.data(), 1, 8192), 8192);
    EXPECT_EQ(s.GetSize(), 8192);
    const unsigned char extra = 0xAB;
    EXPECT_EQ(s.Write(&extra, 1, 1), 1);
    EXPECT_EQ(s.GetSize(), 8193);
    auto flat = Flat(s);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), flat.begin()));
    EXPECT_EQ(flat.back(), 0xAB);
}

TEST(Storage, LargeWriteSpansManyBlocksAndCopiesOut) {
    CStorage s(100);
    // With blocks of 100 bytes this fills ten and puts 37 bytes in an eleventh.
    const auto data = Sequence(1037);
    EXPECT_EQ(s.Write(data.data(), 1, 1037), 1037);
    EXPECT_EQ(Flat(s), data);
    std::vector<unsigned char> back(1037);
    EXPECT_EQ(s.Read(back.data(), 1, 1037), 1037);
    EXPECT_EQ(back, data);
}

TEST(Storage, ReadingPastTheEndStopsUntilRewind) {
    CStorage s;
    s << 1 << 2;
    int a = 0, b = 0, c = 77;
    s >> a >> b;
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(s.Read(&c, 4, 1), 0);
    EXPECT_EQ(c, 77);
    s << 3; // not seen: the cursor has left the data
    EXPECT_EQ(s.Read(&c, 4, 1), 0);
    s.Rewind();
    s >> a >> b >> c;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
}

TEST(Storage, ShortReadCopiesWhatIsLeftAndKeepsTheRest) {
    CStorage s;
    const unsigned char six[6] = {1, 2, 3, 4, 5, 6};
    s.Write(six, 1, 6);
    unsigned char dest[8];
    std::memset(dest, 0xEE, sizeof dest);
    // The result counts bytes, not items: one 8-byte item is asked for and 6 bytes arrive.
    EXPECT_EQ(s.Read(dest, 8, 1), 6);
    EXPECT_EQ(0, std::memcmp(dest, six, 6));
    EXPECT_EQ(dest[6], 0xEE);
    EXPECT_EQ(dest[7], 0xEE);
}

TEST(Storage, CopyToAfterPartialReadCopiesAllAndKeepsCursor) {
    CStorage s(8);
    const auto data = Sequence(20);
    s.Write(data.data(), 1, 20);
    unsigned char first[10];
    // Ten bytes from blocks of 8 leave the cursor two bytes into the second block.
    s.Read(first, 1, 10);
    EXPECT_EQ(s.GetRemaining(), 10);
    EXPECT_EQ(Flat(s), data);
    unsigned char next = 0;
    s.Read(&next, 1, 1);
    EXPECT_EQ(next, data[10]);
}

TEST(Storage, LoadTakesABufferWithTheCursorAtTheStart) {
    CStorage s;
    const auto data = Sequence(300);
    s.Load(data.data(), 300);
    EXPECT_EQ(s.GetSize(), 300);
    EXPECT_EQ(s.GetRemaining(), 300);
    unsigned char b0 = 0;
    s.Read(&b0, 1, 1);
    EXPECT_EQ(b0, data[0]);
}

TEST(Storage, LoadAppendsAndRewindsToTheVeryFirstByte) {
    CStorage s;
    s << 11;
    int v = 0;
    s >> v;
    const int more = 22;
    s.Load(&more, 4);
    EXPECT_EQ(s.GetSize(), 8);
    // Load moved the cursor from offset 4 back to 0, so 11 is delivered a second time before 22.
    s >> v;
    EXPECT_EQ(v, 11);
    s >> v;
    EXPECT_EQ(v, 22);
}

TEST(Storage, ClearEmptiesAndAReadAfterRewindSeesNewData) {
    CStorage s;
    s << 1 << 2 << 3;
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetRemaining(), 0);
    s << 9;
    s.Rewind();
    int v = 0;
    s >> v;
    EXPECT_EQ(v, 9);
}

TEST(Storage, ClearKeepsTheOldReadOffsetForTheNextFirstBlock) {
    // A cleared stream is read only after Rewind or Load: the first write after Clear makes
    // its block the read block again, at the read offset the stream had before.
    CStorage s;
    s << 1 << 2;
    int v = 0;
    s >> v; // offset 4
    s.Clear();
    s << 7 << 8;
    // The kept offset 4 skips the 7 in bytes 0 to 3.
    s >> v;
    EXPECT_EQ(v, 8);
}

TEST(Storage, FreeFunctionsFollowFwriteArgumentOrder) {
    CStorage s;
    const int32_t values[3] = {5, -6, 7};
    // Size comes before count as in fwrite, but the result is 12 bytes where fwrite would return 3
    // items.
    EXPECT_EQ(StorageWrite(values, 4, 3, &s), 12);
    int32_t back[3] = {};
    EXPECT_EQ(StorageRead(back, 4, 3, &s), 12);
    EXPECT_EQ(back[1], -6);
}

} // namespace
