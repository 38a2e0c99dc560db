// The check of one task: the computation's set-up and input check and the memory estimates,
// for a task without scanning once, for a scanning plan once per step, each step on a fresh
// copy of the task's input. Nothing is solved: the client decides afterwards whether to
// commit a thread slot.
//
// The result goes into the task's outcome: ok, stopped, category and value of a failure
// (7 kernel error, 6 memory manager, 8 check error with its code word, 1 anything else), the
// three memory estimates (the largest over the steps of a plan), the separating-solver flag
// (of the last step checked) and, for a failing step, its context: the step's number of
// scanned parameters and per parameter its scan group, kind, item, range number and 1-based
// step number.
#pragma once

class CTask;
class ITaskComputation;

// Checks the task with `computation` and fills its outcome; never throws.
void CheckTask(CTask& task, ITaskComputation& computation);
