// Reading a task's input mapping: the named block of shared memory in which a client hands the
// Solver the input of a NEW_TASK.
//
// Form, from the first byte, for each content-mask bit that is set, in the order 1, 4, 8:
//   uint32 n, then n bytes
//   bit 1: the input parameters (CSolveInParams stream, maybe ending with the client's
//          extension block); bit 4: the scanning plan (Scan_Read form); bit 8: an opaque
//          blob kept with the task and returned with its results.
// Bytes behind the last block (clients append a 32-bit zero) are not read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CTask;

// Largest block accepted (the stream class counts bytes in a signed 32-bit int; no real input
// comes near it).
constexpr uint32_t kMaxInputBlockBytes = 1u << 30;

// Opens the mapping named `name` read-only and reads the blocks of `contentMask` into the
// task's parameter objects (which the task must hold) and blob. Every length is checked
// against the bytes the mapping really holds and kMaxInputBlockBytes before anything is
// copied. Throws CLocalException with category 5: the system's error code when the mapping
// cannot be opened (ENOENT, 2, for a missing or empty name), EINVAL for a length that runs
// past the mapping or the limit and for a scanning plan the plan reader refuses. The
// CLvxException and CMemException of the parameter objects propagate.
void ReadInputMapping(const std::string& name, uint16_t contentMask, CTask& task);
// The same over bytes already at hand (the mapped block): `size` bytes from `data`, with the
// failures above but the opening.
void ReadInputBlocks(const uint8_t* data, size_t size, uint16_t contentMask, CTask& task);
