// The MD5 message digest (RFC 1321) and the digest text that keys the border cache.
//
// The border cache compares borders by digests of their long descriptive texts; a digest is
// kept as its text form, 32 lower-case hexadecimal digits and a terminating zero.
#pragma once

#include <cstdint>
#include <memory>

// The running state of one digest, as RFC 1321 defines it.
class CMD5Context {
public:
    static constexpr int kDigestBytes = 16;
    static constexpr int kHexChars = 2 * kDigestBytes + 1; // digits and the terminating zero

    CMD5Context() { Init(); }

    // The initial chaining words A, B, C, D of RFC 1321 (3.3), no bits counted.
    void Init();
    // Feeds length bytes; every complete 64-byte block goes through the compression function.
    // Ignored once the digest is final.
    void Update(const char* data, unsigned length);
    // Pads the message (0x80, zeros to 56 mod 64, the 64-bit bit count low word first) and
    // stores the digest. Ignored when already final.
    void Final();
    // A new 33-byte text of the 16 digest bytes as "%02x" each; an empty text before Final.
    std::unique_ptr<char[]> GetHexDigest() const;

private:
    void Transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint32_t m_count[2]; // message length in bits: low word, high word
    unsigned char m_buffer[64];
    unsigned char m_digest[kDigestBytes];
    unsigned char m_finalized;
};

// Digest of the bytes of a zero-terminated text (the terminator not included), as text.
std::unique_ptr<char[]> MD5HexDigest(const char* text);

// One digest text owned by a border-cache key; null for an empty key.
class CMD5HashCode {
public:
    CMD5HashCode() = default;
    // Takes ownership of a digest text as MD5HexDigest returns it.
    explicit CMD5HashCode(std::unique_ptr<char[]> text) : m_text(std::move(text)) {}
    CMD5HashCode(const CMD5HashCode& other);
    CMD5HashCode& operator=(const CMD5HashCode& other);
    // Copies a digest text; a null text makes the key empty.
    CMD5HashCode& operator=(const char* text);
    virtual ~CMD5HashCode() = default;

    bool IsEmpty() const { return !m_text; }
    // True when both digest texts are equal. Keys compared by the cache are never empty; two
    // empty keys count as equal and an empty key equals no digest.
    bool IsEqual(const CMD5HashCode& other) const;
    // The digest text, or null for an empty key.
    const char* GetText() const { return m_text.get(); }

private:
    std::unique_ptr<char[]> m_text;
};
