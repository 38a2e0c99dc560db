// How the names of named objects (mappings, single-instance tokens) become file names.
//
// The programs use names such as "Lumavex Solver Version MMF" or a mapping name that a client
// put into its request. Such a name must not be able to reach outside its folder or collide
// with the suite's own entries, so it is encoded: letters, digits, '.', '-' and '_' stay,
// every other byte becomes "%XX" (upper-case hex). The encoding is one-to-one.
#pragma once

#include <string>

namespace platform {

// The encoded form of `name`; empty for an empty name.
std::string EncodeIpcName(const std::string& name);

// Eight hex digits that tell runtime folders apart (FNV-1a of the folder's path, folded to
// 32 bits). Objects outside the runtime folder, such as POSIX shared memory, carry it in their
// names, so that programs (and tests) running with different runtime folders never meet.
std::string RuntimeFolderTag(const std::string& runtimeDir);

} // namespace platform
