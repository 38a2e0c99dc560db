// Stored forms written out by hand for the tests of the readers and writers: the fields one
// after the other as the project file and the Solver blob lay them, little-endian ints and
// doubles, archive text lines and blob texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lvxtest {

struct Form {
    Form& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Form& F64(double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Form& Byte(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Form& Line(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
        return *this;
    }
    Form& Text(const std::string& text) {
        I32(static_cast<int32_t>(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    Form& Add(const Form& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The little-endian int32 or double at an offset of a stored form.
inline int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return static_cast<int32_t>(u);
}
inline double DoubleAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(bytes.at(offset + i)) << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, 8);
    return v;
}
inline void PutInt32At(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace lvxtest
