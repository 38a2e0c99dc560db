// The size of a block's table part in its byte-stream form, and a reader that insists on it.
//
// The table part of a block's stream is the parameters' forms in table order: 8 bytes a real,
// 4 an integer or enumeration, 4 + n a string of n characters, 8 (4) bytes an element of a
// real (enumeration) array followed by the array's 4-byte first index. Its size follows from
// the block's current values, so after a read it says how many bytes the read should have
// taken from the stream. A stream that ends early delivers fewer, and the scalar fields read
// past its end silently keep their old bytes; comparing the two is how the readers of nested
// records (layers, borders, profiles) refuse a cut stream instead of taking it for data.
#pragma once

#include <cstdint>

class CParamsBlock;
class CStorage;

// Bytes of the table part of an initialised block as it would be written now.
int64_t BlockStreamSize(const CParamsBlock& block);

// CParamsBlock::Read of the table part, then CLvxException 1 (illegal format) unless the
// stream delivered exactly BlockStreamSize bytes for it. Failures of the read itself (a count
// or text length beyond the bytes present) propagate unchanged.
void ReadTablePartExactly(CParamsBlock& block, CStorage* stream);
