// The output mapping of a finished solve task: the named block of shared memory from which the
// client reads the results.
//
// Form, from the first byte; every length uint32 little-endian, followed by that many bytes:
//   inputs included (return-inputs flag and an ok outcome):
//     L1 input parameters (with the client's extension block), L2 scanning plan with the step
//     results, L3 the opaque blob (its bytes only when L3 is not 0)
//   always: L4 the results (0 when the outcome is not ok), L5 the transmitted orders,
//     L6 the near field
// Size: (L1 + L2 + 8 with inputs) + L3 + L4 + L5 + L6 + 16; without inputs 4 bytes more than
// the data written.
#pragma once
#include <cstdint>
#include <memory>

class CTask;
class CTaskReply;
namespace platform {
class SharedMapping;
}

// Serialises the task's output into a new mapping named by its output mapping name and fills
// the reply's content mask, inputs-included flag, transfer mode and mapping name. Throws
// CLocalException: 6 or 7 for a memory-manager or kernel error while serialising, 5 when the
// mapping cannot be created or a mapping of that name already exists (a solved task whose
// client has not read it: it is never overwritten).
std::shared_ptr<platform::SharedMapping> WriteOutputMapping(CTask& task, CTaskReply& reply);
