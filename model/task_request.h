// The request of a new task as a client sends it to the Solver (common/task_records.h): the
// fields that follow from the task itself. The caller adds its window, the content mask of
// what its input mapping holds and its client type.
#pragma once

#include "common/task_records.h"

#include <cstdint>
#include <string>

class CInParams;

// A check (TASK_ACTION_CHECK) names only its input mapping and asks for no inputs back; a
// solve names both mappings and asks for its inputs back with the results. The cache,
// parallel processing and near field follow the input's switches.
CTaskRequest MakeTaskRequest(const CInParams& in, uint32_t problem, bool check,
                             const std::string& taskName, const std::string& inputName,
                             const std::string& outputName);
