// Helpers of the order selection tests: a selection's stored record and whole files.
#pragma once

#include "common/archive.h"
#include "gui/input/order_selection.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lvxtest {

// Two selections that give equal bytes here have the same stored settings; the colours of the
// palettes are not part of these bytes.
inline std::vector<uint8_t> Record(const CLvxOrderSelection& selection) {
    CArchive out = CArchive::StoreToMemory();
    selection.Store(out);
    return out.GetStoredBytes();
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the path held before; size 0 leaves an empty file.
inline void PutFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace lvxtest
