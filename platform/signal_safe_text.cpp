/*
 * Builds text in a fixed buffer without allocating and writes bytes out with write(2). The numeric
 * appenders collect digits in a small stack array, lowest first, then emit them backwards through
 * AppendChar, so every byte passes the bounds check in the counted Append.
 */
#include "platform/signal_safe_text.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

size_t SignalSafeLength(const char* text) {
    size_t n = 0;
    if (text != nullptr) {
        while (text[n] != '\0')
            ++n;
    }
    return n;
}

SignalSafeText& SignalSafeText::Append(const char* text, size_t n) {
    // Stopping at kCapacity leaves the array's extra last byte for the terminator. A null text
    // arrives here with length 0 and is never read.
    for (size_t i = 0; i < n && m_size < kCapacity; ++i)
        m_text[m_size++] = text[i];
    m_text[m_size] = '\0';
    return *this;
}

SignalSafeText& SignalSafeText::Append(const char* text) {
    return Append(text, SignalSafeLength(text));
}

SignalSafeText& SignalSafeText::AppendChar(char c) {
    return Append(&c, 1);
}

SignalSafeText& SignalSafeText::AppendHex(uint64_t value, int width, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    int n = 0;
    // Runs once even for 0, which gives "0". For 0x2A with width 4, buffer holds 'A', '2'; two
    // zeros are padded first, giving "002A". Padding stops at 16 digits.
    do {
        buffer[n++] = digits[value & 15];
        value >>= 4;
    } while (value != 0 && n < 16);
    for (int i = n; i < width && i < 16; ++i)
        AppendChar('0');
    while (n > 0)
        AppendChar(buffer[--n]);
    return *this;
}

SignalSafeText& SignalSafeText::AppendUnsigned(uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
    char buffer[20];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        AppendChar(buffer[--n]);
    return *this;
}

SignalSafeText& SignalSafeText::AppendSigned(int64_t value) {
    if (value < 0) {
        AppendChar('-');
        // Negate in unsigned arithmetic so that the most negative value survives.
        return AppendUnsigned(0 - static_cast<uint64_t>(value));
    }
    return AppendUnsigned(static_cast<uint64_t>(value));
}

bool SignalSafeWrite(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace platform
