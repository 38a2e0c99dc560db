// The processors of the machine as the programs see them: the Solver sizes its thread slots by
// them, and the About boxes' system information shows them.
#pragma once

#include <cstdint>

// The logical processors this process may run on, the physical cores among them (the logical
// count when the topology cannot be read) and whether some core carries more than one logical
// processor. Status 0 on success; 1 when the processor count cannot be learnt (counts 0, flag
// false). Any pointer may be null.
int CountLogicalProcessors(uint32_t* logical, uint32_t* cores, bool* sharedCores);
