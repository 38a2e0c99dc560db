#include "common/processor_count.h"

#include <fstream>
#include <sched.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// Logical processors by the topology files: the distinct (package, core) pairs of the
// processors in `cpus`. 0 when the topology cannot be read.
uint32_t CountCores(const std::set<int>& cpus) {
    std::set<std::pair<int, int>> cores;
    for (int cpu : cpus) {
        const std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        std::ifstream package(base + "physical_package_id");
        std::ifstream core(base + "core_id");
        int p = 0, c = 0;
        if (!(package >> p) || !(core >> c))
            return 0;
        cores.insert({p, c});
    }
    return static_cast<uint32_t>(cores.size());
}

} // namespace

int CountLogicalProcessors(uint32_t* logical, uint32_t* cores, bool* sharedCores) {
    uint32_t l = 0, c = 0;
    // The processors this process may run on: a process confined to some of the machine's
    // processors gets no more solver threads than it can run.
    std::set<int> cpus;
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mask))
                cpus.insert(cpu);
        }
    }
    l = static_cast<uint32_t>(cpus.size());
    if (l == 0) {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        l = online > 0 ? static_cast<uint32_t>(online) : 0;
    }
    if (l != 0) {
        c = cpus.empty() ? 0 : CountCores(cpus);
        if (c == 0 || c > l)
            c = l;
    }
    if (logical != nullptr)
        *logical = l;
    if (cores != nullptr)
        *cores = c;
    if (sharedCores != nullptr)
        *sharedCores = l != 0 && c < l;
    return l == 0 ? 1 : 0;
}
