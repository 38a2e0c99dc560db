// The two named mappings through which a client and the Solver hand a task's bulk data to each
// other, as the clients (Vestrel, Lumavex) write and read them.
//
// Input mapping "Lumavex Input File for Problem %lu", made by the client and held until the
// Solver's READ_NOTIFICATION: a row of blocks, each a u32 little-endian byte count and that many
// bytes, exactly as large as its content. The Solver reads the blocks of the request's content
// mask (bits 1, 4, 8 in that order: input parameters, scanning plan, the client's opaque blob);
// a check task ends with a 32-bit 0 after its plan, an empty block.
//
// Output mapping "Lumavex Output File for Problem %lu", made by the Solver for a finished solve
// and alive while the client handles OUTPUTREADY_NOTIFICATION: when the reply says the inputs
// are included, it begins with the blocks of the reply's content mask in the same order and
// form (the plan with the record of every computed step). It comes from another process: every
// length is checked against the bytes the mapping holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <system_error>

class CStorage;

namespace platform {
class SharedMapping;
}

std::string TaskInputMappingName(uint32_t problem);
std::string TaskOutputMappingName(uint32_t problem);

// Creates the input mapping `name` holding the blocks in their order; a null block is an empty
// one (its count 0). Null when the mapping cannot be created (*error: why, ENOSPC for a full
// /dev/shm), and when a live mapping of that name exists already (EEXIST): it belongs to
// another task and is never written into.
std::unique_ptr<platform::SharedMapping>
CreateTaskInputMapping(const std::string& name, std::initializer_list<const CStorage*> blocks,
                       std::error_code* error = nullptr);

// The blocks of an output mapping, as views into its bytes; empty when absent or not read.
struct STaskOutputBlocks {
    std::span<const uint8_t> input; // content-mask bit 1
    std::span<const uint8_t> plan;  // bit 4
    std::span<const uint8_t> blob;  // bit 8
};

// Reads the blocks of the bits of `contentMask` from the start of `mapping`. False at the first
// block whose count or bytes run past the end, or whose count exceeds what a CStorage holds
// (2^31 - 1): that block and the ones after it stay empty, those before it are kept. Bytes
// after the last block read are not looked at.
bool ReadTaskOutputBlocks(std::span<const uint8_t> mapping, uint16_t contentMask,
                          STaskOutputBlocks& blocks);
