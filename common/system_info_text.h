// The text of the About boxes' "System Info..." dialog: the system, the processors and the
// memory of the machine, from the platform layer's description.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {
struct SystemInfo;
}

// Rows of (label, value), in the order shown: system, release, version, machine, C library,
// host, user; processor, logical processors, physical cores, processors of this process;
// memory, available memory. A value that could not be learnt reads "Not available".
std::vector<std::pair<std::string, std::string>>
MakeSystemInfoRows(const platform::SystemInfo& info, unsigned logicalProcessors,
                   unsigned physicalCores);

// A byte count for people: "15.6 GB", "512.0 MB", "980 KB" (binary units, one decimal above
// KB), independent of the locale.
std::string FormatByteCount(unsigned long long bytes);
