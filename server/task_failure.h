// The outcome of a task (or of one scan step) whose computation failed.
#pragma once

#include "common/source_location.h"

#include <cstdint>

class CTaskResult;

// Writes the failure that becomes an outcome of category and value, with the source line that
// raised it, to the Solver's diagnostic log.
void LogTaskFailure(int32_t category, int32_t value, const CSourceLocation& origin);

// Turns the exception being handled (call it from a catch block) into the outcome: a stop sets
// only the stopped flag; the memory manager's, the parameter model's and the input check's
// errors keep their categories and codes; memory the system refuses (std::bad_alloc) is the
// memory category with MEM_OUT_OF_MEMORY; anything else is category 1 with value 0, so that
// every failure still reaches the client. `solverCategory`: a CSolvException keeps its own
// category (a solve) or counts as anything else (a check, which raises none of its own).
void StoreTaskFailure(CTaskResult& outcome, bool solverCategory);
