#include "solver/md5_hash_code.h"

#include <cstdio>
#include <cstring>

namespace {

// T[i] = floor(2^32 |sin(i + 1)|), i in radians (RFC 1321, 3.4).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round, repeated over the round's sixteen steps.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

uint32_t ReadLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::unique_ptr<char[]> NewEmptyText() {
    auto text = std::make_unique<char[]>(CMD5Context::kHexChars); // zero-filled
    return text;
}

} // namespace

void CMD5Context::Init() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_finalized = 0;
}

void CMD5Context::Transform(const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = ReadLE32(block + 4 * i);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0: // F(b,c,d) = bc | ~b d, words in order
            f = (b & c) | (~b & d);
            k = step;
            break;
        case 1: // G(b,c,d) = bd | c ~d, words 1 + 5i
            f = (b & d) | (c & ~d);
            k = (1 + 5 * step) % 16;
            break;
        case 2: // H(b,c,d) = b ^ c ^ d, words 5 + 3i
            f = b ^ c ^ d;
            k = (5 + 3 * step) % 16;
            break;
        default: // I(b,c,d) = c ^ (b | ~d), words 7i
            f = c ^ (b | ~d);
            k = (7 * step) % 16;
            break;
        }
        // a := b + ((a + f(b,c,d) + X[k] + T[i]) <<< s), then the words rotate one place.
        const uint32_t sum = a + f + x[k] + kSine[step];
        a = d;
        d = c;
        c = b;
        b = b + RotateLeft(sum, kShift[round][step % 4]);
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5Context::Update(const char* data, unsigned length) {
    if (m_finalized || length == 0)
        return;
    const auto* in = reinterpret_cast<const unsigned char*>(data);

    unsigned used = (m_count[0] >> 3) & 0x3F; // bytes already waiting in the buffer
    // Bit count as a 64-bit number in two words: add length * 8 with carry into the high word.
    const uint32_t addBits = static_cast<uint32_t>(length) << 3;
    m_count[0] += addBits;
    if (m_count[0] < addBits)
        ++m_count[1];
    m_count[1] += static_cast<uint32_t>(length) >> 29;

    unsigned pos = 0;
    const unsigned room = 64 - used;
    if (length >= room) {
        std::memcpy(m_buffer + used, in, room);
        Transform(m_buffer);
        for (pos = room; pos + 64 <= length; pos += 64)
            Transform(in + pos);
        used = 0;
    }
    std::memcpy(m_buffer + used, in + pos, length - pos);
}

void CMD5Context::Final() {
    if (m_finalized)
        return;
    unsigned char bits[8];
    WriteLE32(bits, m_count[0]);
    WriteLE32(bits + 4, m_count[1]);

    // Pad with 0x80 and zeros so that the length is 56 mod 64, then append the bit count.
    static const unsigned char kPadding[64] = {0x80};
    const unsigned used = (m_count[0] >> 3) & 0x3F;
    const unsigned padLength = used < 56 ? 56 - used : 120 - used;
    Update(reinterpret_cast<const char*>(kPadding), padLength);
    Update(reinterpret_cast<const char*>(bits), 8);

    for (int i = 0; i < 4; ++i)
        WriteLE32(m_digest + 4 * i, m_state[i]);
    m_finalized = 1;
}

std::unique_ptr<char[]> CMD5Context::GetHexDigest() const {
    auto text = NewEmptyText();
    if (!m_finalized)
        return text;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < kDigestBytes; ++i) {
        text[2 * i] = kHex[m_digest[i] >> 4];
        text[2 * i + 1] = kHex[m_digest[i] & 0x0F];
    }
    return text;
}

std::unique_ptr<char[]> MD5HexDigest(const char* text) {
    CMD5Context context;
    const size_t length = std::strlen(text);
    // Update takes an unsigned count: feed texts beyond its range in pieces.
    size_t done = 0;
    constexpr size_t kPiece = 1u << 30;
    while (done < length) {
        const size_t piece = length - done < kPiece ? length - done : kPiece;
        context.Update(text + done, static_cast<unsigned>(piece));
        done += piece;
    }
    context.Final();
    return context.GetHexDigest();
}

CMD5HashCode::CMD5HashCode(const CMD5HashCode& other) {
    if (other.m_text) {
        m_text = NewEmptyText();
        std::memcpy(m_text.get(), other.m_text.get(), CMD5Context::kHexChars);
    }
}

CMD5HashCode& CMD5HashCode::operator=(const CMD5HashCode& other) {
    if (this != &other)
        *this = other.m_text.get();
    return *this;
}

CMD5HashCode& CMD5HashCode::operator=(const char* text) {
    if (!text) {
        m_text.reset();
        return *this;
    }
    // Read at most the 32 digits: a shorter text must not make us read past its end; the rest
    // of the 33 bytes stays zero so that equal texts compare equal byte for byte.
    auto copy = NewEmptyText();
    std::memcpy(copy.get(), text, strnlen(text, CMD5Context::kHexChars - 1));
    m_text = std::move(copy);
    return *this;
}

bool CMD5HashCode::IsEqual(const CMD5HashCode& other) const {
    if (!m_text || !other.m_text)
        return !m_text && !other.m_text;
    return std::memcmp(m_text.get(), other.m_text.get(), CMD5Context::kHexChars) == 0;
}
