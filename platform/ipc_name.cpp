/*
 * Builds file-name-friendly text from arbitrary strings, by escaping bytes or by hashing a path.
 */
#include "platform/ipc_name.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string EncodeIpcName(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    // Unsigned, so that bytes above 127 give valid indexes into kHex.
    for (unsigned char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
        // A leading '.' would hide the entry and "." / ".." name folders.
        if (keep && !(c == '.' && out.empty())) {
            out += static_cast<char>(c);
        } else {
            // '%' is itself escaped, which keeps the encoding reversible: "a b" becomes "a%20b",
            // "a%20b" becomes "a%2520b".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string RuntimeFolderTag(const std::string& runtimeDir) {
    // FNV-1a, 64-bit: offset basis 14695981039346656037, prime 1099511628211.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : runtimeDir) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[9];
    // The cast keeps the low 32 bits, now mixed with the high ones; eight digits and the
    // terminator fill text exactly.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>((h >> 32) ^ h));
    return text;
}

} // namespace platform
