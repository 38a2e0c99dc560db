// A minimal PNG writer for the pictures the tests render: 8-bit RGBA, no filtering, the image
// data in stored (uncompressed) deflate blocks, so it needs no library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lvxtest {

// Writes width x height RGBA pixels given bottom row first (as OpenGL reads them back).
bool WritePngBottomUp(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba);

} // namespace lvxtest
