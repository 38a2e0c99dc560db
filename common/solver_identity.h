// How the clients find and recognise the running Solver: the title of its window and the named
// mapping in which it publishes its build.
//
// The mapping is the Solver's single-instance token as well: the first Solver of a user creates
// it and holds it until it ends; a Solver that finds it already there knows another one runs.
// Its content is the build text with its terminating zero, the rest of the block zero. A client
// talks only to a Solver whose build text equals its own, byte for byte with the zero.
#pragma once

#include <cstddef>

namespace solver_identity {

inline constexpr const char* kWindowTitle = "Lumavex Solver";
inline constexpr const char* kVersionMappingName = "Lumavex Solver Version MMF";
inline constexpr size_t kVersionMappingSize = 1024;
inline constexpr const char* kBuildText = "Lumavex Solver Build (June, 2019; 17:22)";

} // namespace solver_identity
