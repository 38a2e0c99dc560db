// The MD5 digest against the test suite of RFC 1321 (appendix A.5) and the key semantics the
// border cache relies on.
#include "solver/md5_hash_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct SDigestCase {
    const char* text;
    const char* digest;
};

// RFC 1321, A.5 "Test suite".
const SDigestCase kRfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
     "0",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

class Rfc1321Suite : public ::testing::TestWithParam<SDigestCase> {};

TEST_P(Rfc1321Suite, DigestTextMatchesTheStandard) {
    const auto digest = MD5HexDigest(GetParam().text);
    EXPECT_STREQ(digest.get(), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Md5, Rfc1321Suite, ::testing::ValuesIn(kRfc1321Suite));

// Feeding a text in pieces that straddle the 64-byte blocks (and the 56-byte padding limit)
// must give the digest of the whole text: the buffer and the bit count carry across calls.
TEST(Md5, PiecewiseUpdateEqualsWholeText) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>('0' + i % 75);
    const auto whole = MD5HexDigest(text.c_str());
    for (unsigned piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u}) {
        CMD5Context context;
        for (size_t pos = 0; pos < text.size(); pos += piece) {
            const unsigned n = static_cast<unsigned>(std::min<size_t>(piece, text.size() - pos));
            context.Update(text.data() + pos, n);
        }
        context.Final();
        EXPECT_STREQ(context.GetHexDigest().get(), whole.get()) << "piece " << piece;
    }
}

// One million 'a': the long-message vector published with the MD5 test suites; its 8,000,000
// bits exercise the bit counter far beyond a single block.
TEST(Md5, MillionLetterA) {
    const std::string text(1000000, 'a');
    EXPECT_STREQ(MD5HexDigest(text.c_str()).get(), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5, UpdateAndFinalAfterFinalLeaveTheDigest) {
    CMD5Context context;
    context.Update("abc", 3);
    context.Final();
    context.Update("more", 4);
    context.Final();
    EXPECT_STREQ(context.GetHexDigest().get(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Md5, DigestBeforeFinalIsEmptyText) {
    CMD5Context context;
    context.Update("abc", 3);
    const auto text = context.GetHexDigest();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "");
}

TEST(Md5HashCode, CopiesAreDeepAndCompareEqual) {
    CMD5HashCode a(MD5HexDigest("abc"));
    CMD5HashCode b(a);
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_NE(a.GetText(), b.GetText()); // own storage, not a shared pointer
    EXPECT_TRUE(a.IsEqual(b));

    CMD5HashCode c(MD5HexDigest("abd"));
    EXPECT_FALSE(a.IsEqual(c));
    c = a;
    EXPECT_TRUE(c.IsEqual(a));
    EXPECT_NE(c.GetText(), a.GetText());
}

TEST(Md5HashCode, EmptyKeys) {
    CMD5HashCode empty;
    EXPECT_TRUE(empty.IsEmpty());
    CMD5HashCode copy(empty);
    EXPECT_TRUE(copy.IsEmpty());

    CMD5HashCode key(MD5HexDigest("abc"));
    key = empty;
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_EQ(key.GetText(), nullptr);

    CMD5HashCode other(MD5HexDigest("abc"));
    other = static_cast<const char*>(nullptr);
    EXPECT_TRUE(other.IsEmpty());
    // An empty key never matches a computed digest.
    EXPECT_FALSE(other.IsEqual(CMD5HashCode(MD5HexDigest(""))));
}

TEST(Md5HashCode, AssignmentFromTextCopiesIt) {
    auto digest = MD5HexDigest("message digest");
    CMD5HashCode key;
    key = digest.get();
    digest[0] = 'X'; // the key keeps its own copy
    EXPECT_STREQ(key.GetText(), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_TRUE(key.IsEqual(CMD5HashCode(MD5HexDigest("message digest"))));
}

} // namespace
