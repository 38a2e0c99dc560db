// SignalSafeText: text formatting for code that runs inside a signal handler.
//
// Inside a handler for a fatal signal only async-signal-safe calls are allowed: no malloc, no
// stdio, no locale. This builder appends into a fixed buffer it owns (silently cutting what
// does not fit) and writes with write(2) alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class SignalSafeText {
public:
    static constexpr size_t kCapacity = 1024;

    // constexpr: a module-level builder is ready before any static constructor runs.
    constexpr SignalSafeText() : m_text{}, m_size(0) {}
    void Clear() {
        m_size = 0;
        m_text[0] = '\0';
    }

    SignalSafeText& Append(const char* text);
    SignalSafeText& Append(const char* text, size_t n);
    SignalSafeText& AppendChar(char c);
    // Hexadecimal digits of `value`, at least `width` of them (zero-padded).
    SignalSafeText& AppendHex(uint64_t value, int width, bool upper);
    SignalSafeText& AppendUnsigned(uint64_t value);
    SignalSafeText& AppendSigned(int64_t value);

    const char* Text() const { return m_text; }
    size_t Size() const { return m_size; }

private:
    char m_text[kCapacity + 1];
    size_t m_size;
};

// write(2) of all n bytes, resuming after partial writes and EINTR. False on an error.
bool SignalSafeWrite(int fd, const char* data, size_t n);
// strlen without the C library (which is safe too, but this keeps the handler's needs plain).
size_t SignalSafeLength(const char* text);

} // namespace platform
