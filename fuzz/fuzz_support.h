// What the fuzz targets share: a private scratch folder that stands for the user's settings,
// data and runtime folders, and a way to hand an input to readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A folder of its own for this fuzzing process, made at the first call. XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR point into it from then on, so no
// target reads or changes the settings, data or mappings of the user who runs the fuzzer. The
// folder is removed when the process exits normally.
const std::string& ScratchFolder();

// Writes the bytes into `name` inside the scratch folder (replacing what was there) and
// returns the file's path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

} // namespace fuzz
