// The number of a new task of a client (Vestrel, Lumavex): it names the task's mappings
// ("Lumavex Input File for Problem %lu", "Lumavex Output File for Problem %lu") and the task, so
// no two tasks alive at once may share it, whichever clients made them.
#pragma once

#include <cstdint>

// The shared counter "Amount of solved tasks", taken and advanced under the settings lock, when
// the settings can be used; two clients never get the same count. When they cannot (a damaged
// or unreadable settings file, no configuration folder, a counter at 2^31 or beyond), a number
// of this process: bit 31 set, the process id in bits 9-30 (process ids stay below 2^22 on
// Linux), and a count of this process's tasks in bits 0-8. Such numbers never meet a counter's,
// nor those of another live process, nor the last 511 of the same process.
uint32_t TakeProblemNumber();

// The process's number alone, as TakeProblemNumber gives it without the counter.
uint32_t TakeProcessProblemNumber();
