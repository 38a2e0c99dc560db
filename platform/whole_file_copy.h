// Copying one file onto another as a whole-file write (whole_file.h): the source's bytes are
// streamed into a temporary file beside the target, which then replaces the target in one step.
// A failed copy leaves the target as it was (or absent), never half-written; a copy of a file
// onto itself, under any spelling of its path or through a symbolic link, leaves it whole,
// since the source is read to its end before the target is replaced.
//
//   std::error_code why;
//   if (!platform::CopyWholeFile(from, to, &why)) ... why.message() ...
#pragma once

#include <string>
#include <system_error>

namespace platform {

// False, with the reason in *error (may be null), when the source cannot be opened or read or
// the target cannot be written; an existing target is replaced (through a symbolic link, at
// the file it leads to).
bool CopyWholeFile(const std::string& source, const std::string& target,
                   std::error_code* error = nullptr);

} // namespace platform
