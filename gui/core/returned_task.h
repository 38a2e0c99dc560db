// The objects a solved task brings back in its output mapping (common/task_mappings.h): the
// input as the Solver returned it, with the editor's block it was sent with, and the scanning
// plan with the record of every computed step. The layer-tree blob comes back as bytes.
#pragma once

#include <cstdint>
#include <span>

class CLvxInParams;
class CScanParams;

// Reads the returned input (initialised first, then read from `input` when it is not empty)
// and plan (read from `plan` when it is not empty). An error of the parameter model or of the
// memory manager is shown (ReportKernelException, ReportMemException) and the objects keep
// what was read before it; that is still true. False only when the plan's bytes were refused
// (the plan is then empty: a damaged record of the steps).
bool LoadReturnedTask(std::span<const uint8_t> input, std::span<const uint8_t> plan,
                      CLvxInParams& inParams, CScanParams& scanParams);
