// Writing a whole file so that no reader ever sees a half-written one.
//
// The bytes go into a new temporary file beside the target (a hidden name in the same
// folder), are flushed to the disk, and the temporary file is then renamed onto the target in
// one step. Whatever fails on the way, the temporary file is removed and the target is left
// as it was. With replacement refused, an existing target is never touched: the rename is
// made only when no file of that name exists at that moment.
#pragma once

#include <cstddef>
#include <string>
#include <system_error>

namespace platform {

// False on failure, with the reason in *error (may be null); EEXIST when the target exists
// and replacement is refused.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, bool replaceExisting,
                    std::error_code* error = nullptr);

} // namespace platform
