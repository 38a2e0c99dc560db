// A description of the machine and the system, gathered ahead of time for crash reports
// (nothing here may be asked from inside a signal handler).
#pragma once

#include <cstdint>

namespace platform {

struct SystemInfo {
    char machine[65] = {};      // uname: "x86_64", "aarch64", ...
    char systemName[65] = {};   // uname: "Linux"
    char release[65] = {};      // uname: "6.1.0-18-amd64"
    char version[65] = {};      // uname: "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 ..."
    bool haveRelease = false;   // uname succeeded
    int releaseNumbers[3] = {}; // leading numbers of the release: 6, 1, 0
    uint32_t pageSize = 0;
    uint64_t minimumAddress = 0; // lowest address a program may map (vm.mmap_min_addr)
    uint64_t maximumAddress = 0; // highest user-space address
    uint64_t affinityMask = 0;   // processors 0..63 this process may run on
    uint32_t processorCount = 0; // processors online
    int cpuFamily = 0;           // /proc/cpuinfo "cpu family" (x86) or "CPU architecture"
    int cpuModel = 0;            // "model" (x86) or "CPU part"
    int cpuStepping = 0;         // "stepping" (x86) or "CPU revision"
    char hostName[65] = {};
    char userName[257] = {};
    char libcVersion[33] = {}; // "2.36"
    // For the Solver's system information dialog.
    char cpuName[129] = {};       // "model name" (x86, some others); empty when not given
    uint64_t physicalMemory = 0;  // bytes of main memory
    uint64_t availableMemory = 0; // bytes the system could give programs now (MemAvailable)
};

// Fills `info`; fields that cannot be learnt stay zero or empty.
void GatherSystemInfo(SystemInfo& info);

} // namespace platform
