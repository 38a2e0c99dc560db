// Test helper for memory that runs out: lets the address space of the process grow by a given
// number of bytes at most, so that an allocation past it fails (std::bad_alloc) as when the
// system has no more memory, for root as for any user. Meant for a child process
// (platform::RunInChildProcess): the limit is never lifted. The sanitizers reserve terabytes of
// address space up front: under them (LVX_UNDER_ADDRESS_SANITIZER, LVX_UNDER_THREAD_SANITIZER)
// no limit can be set.
#pragma once

#include "platform/address_sanitizer.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

#if defined(__SANITIZE_THREAD__)
#define LVX_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LVX_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace lvxtest {

// The process's address space now, in bytes (0 when /proc does not say).
inline size_t VirtualBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<size_t>(std::strtoull(line.c_str() + 7, nullptr, 10)) * 1024;
    return 0;
}

// Lets the address space grow by `budget` bytes from now on; false when the limit was refused.
inline bool LimitAddressSpaceGrowth(size_t budget) {
    const rlim_t bytes = VirtualBytes() + budget;
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace lvxtest
