/*
 * Fills a SystemInfo from uname, sysconf, /proc, the scheduler and the user database. Each source
 * is asked on its own, so one that fails leaves its fields at zero or empty and the rest are still
 * gathered. The /proc/cpuinfo lines go through two small parsers that report whether a line
 * matched. Streams, strings and a vector allocate memory here, so this must run before a signal
 * handler needs the result.
 */
#include "platform/system_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gnu/libc-version.h>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Cuts text that is too long and still terminates it; null becomes an empty string.
void Copy(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// The number behind "key<blanks>: " in a /proc/cpuinfo line, in decimal or 0x hexadecimal.
bool CpuInfoNumber(const std::string& line, const char* key, int& value) {
    const size_t n = std::strlen(key);
    if (line.compare(0, n, key) != 0)
        return false;
    size_t pos = n;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    // Requiring the colon right after the blanks keeps a key from matching a longer one: "model"
    // is a prefix of "model name", but there the next character is 'n', so the line is refused.
    if (pos >= line.size() || line[pos] != ':')
        return false;
    // Base 0 lets strtol take both forms: "0xd08" gives 3336 and "6" gives 6. It skips the blanks
    // after the colon itself.
    value = static_cast<int>(std::strtol(line.c_str() + pos + 1, nullptr, 0));
    return true;
}

// The text behind "key<blanks>: " in a /proc/cpuinfo line.
bool CpuInfoText(const std::string& line, const char* key, char* out, size_t size) {
    const size_t n = std::strlen(key);
    if (line.compare(0, n, key) != 0)
        return false;
    size_t pos = n;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
    if (pos >= line.size() || line[pos] != ':')
        return false;
    ++pos;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    Copy(out, size, line.c_str() + pos);
    return true;
}

} // namespace

void GatherSystemInfo(SystemInfo& info) {
    // Clears what an earlier call left, and zeroes the last byte of hostName, which the
    // gethostname call below relies on.
    info = SystemInfo{};
    struct utsname u {};
    if (uname(&u) == 0) {
        info.haveRelease = true;
        Copy(info.machine, sizeof info.machine, u.machine);
        Copy(info.systemName, sizeof info.systemName, u.sysname);
        Copy(info.release, sizeof info.release, u.release);
        Copy(info.version, sizeof info.version, u.version);
        const char* p = u.release;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            info.releaseNumbers[i] = static_cast<int>(std::strtol(p, &end, 10));
            // "6.1.0-18-amd64" gives 6, 1, 0. A release with fewer numbers ends the loop early,
            // and the remaining entries stay 0.
            if (end == p || *end != '.')
                break;
            p = end + 1;
        }
    }
    const long page = sysconf(_SC_PAGESIZE);
    info.pageSize = page > 0 ? static_cast<uint32_t>(page) : 0;
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    info.processorCount = cpus > 0 ? static_cast<uint32_t>(cpus) : 0;

    std::ifstream minAddr("/proc/sys/vm/mmap_min_addr");
    unsigned long long minimum = 0;
    if (minAddr >> minimum)
        info.minimumAddress = minimum;
#if defined(__x86_64__)
    // Four-level paging leaves 47 bits of user addresses; the top page is never mapped.
    info.maximumAddress = (uint64_t{1} << 47) - info.pageSize - 1;
#elif defined(__aarch64__)
    info.maximumAddress = (uint64_t{1} << 48) - 1;
#else
    info.maximumAddress = UINTPTR_MAX;
#endif

    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int i = 0; i < 64 && i < CPU_SETSIZE; ++i) {
            // Processors 0 and 2 give the mask 5.
            if (CPU_ISSET(i, &set))
                info.affinityMask |= uint64_t{1} << i;
        }
    }

    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    bool family = false, model = false, stepping = false, name = false;
    while (std::getline(cpuinfo, line) && !(family && model && stepping && name)) {
        if (line.empty())
            break; // the first processor is enough
        // The trailing "|| family" keeps the flag set on later lines that don't match. The x86 key
        // is tried first, then the ARM one. Where a key is missing altogether, the loop ends at
        // the blank line after the first processor.
        family = CpuInfoNumber(line, "cpu family", info.cpuFamily) ||
                 CpuInfoNumber(line, "CPU architecture", info.cpuFamily) || family;
        model = CpuInfoNumber(line, "model", info.cpuModel) ||
                CpuInfoNumber(line, "CPU part", info.cpuModel) || model;
        stepping = CpuInfoNumber(line, "stepping", info.cpuStepping) ||
                   CpuInfoNumber(line, "CPU revision", info.cpuStepping) || stepping;
        name = CpuInfoText(line, "model name", info.cpuName, sizeof info.cpuName) || name;
    }

    struct sysinfo memory {};
    if (sysinfo(&memory) == 0)
        info.physicalMemory = static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
    std::ifstream meminfo("/proc/meminfo");
    while (std::getline(meminfo, line)) {
        unsigned long long kilobytes = 0;
        // The blank in the format matches any run of blanks, and other lines convert nothing.
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kilobytes) == 1) {
            info.availableMemory = kilobytes * 1024;
            break;
        }
    }

    // One byte is held back so that a cut name still ends in the zero set at the start.
    if (gethostname(info.hostName, sizeof info.hostName - 1) != 0)
        info.hostName[0] = '\0';
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    // A user without an entry gives 0 with a null found, hence both tests. The name points into
    // buffer, so it is copied out here.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        Copy(info.userName, sizeof info.userName, found->pw_name);
    else if (const char* user = std::getenv("USER"))
        Copy(info.userName, sizeof info.userName, user);
    Copy(info.libcVersion, sizeof info.libcVersion, gnu_get_libc_version());
}

} // namespace platform
