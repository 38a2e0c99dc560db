// The outcome of a task (or of one scan step) whose computation failed.
#pragma once

class CTaskResult;

// Turns the exception being handled (call it from a catch block) into the outcome: a stop sets
// only the stopped flag; the memory manager's, the parameter model's and the input check's
// errors keep their categories and codes; anything else is category 1 with value 0, so that
// every failure still reaches the client. `solverCategory`: a CSolvException keeps its own
// category (a solve) or counts as anything else (a check, which raises none of its own).
void StoreTaskFailure(CTaskResult& outcome, bool solverCategory);
