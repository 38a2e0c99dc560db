// The field forms of parameter values in a CStorage: little-endian, fixed width, no padding.
//
// Values go through StorageWrite / StorageRead byte by byte in little-endian order, so the
// forms are the same on every machine. A read at the end of the data behaves as the byte stream
// does: bytes that are not delivered keep the old value's bytes, and a read past the end
// leaves the stream at its end. Readers that allocate from a count test it against
// GetRemaining() first.
#pragma once

#include <cstdint>

class CStorage;

void ParamWriteInt(CStorage* stream, int32_t value);
void ParamWriteDouble(CStorage* stream, double value);
void ParamReadInt(CStorage* stream, int32_t& value);
void ParamReadDouble(CStorage* stream, double& value);
