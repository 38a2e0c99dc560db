// Test helpers: the shared-memory objects of this user and runtime folder, and a mapping left
// behind the way a killed program leaves one.
#pragma once

#include "platform/shared_mapping.h"

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lvxtest {

// The names in /dev/shm that begin with this user's and runtime folder's prefix.
inline std::vector<std::string> OurSharedObjects() {
    std::vector<std::string> names;
    const std::string prefix = platform::SharedMapping::ObjectPrefix();
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error)) {
        std::string name = e.path().filename().string();
        if (!prefix.empty() && name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// Makes the mapping in a child process that ends without closing it, as a killed program
// does: its object stays, and no live process holds it. False when the child failed.
inline bool LeaveStaleMapping(const std::string& name, size_t size) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto held = platform::SharedMapping::Create(name, size);
        ::_exit(held != nullptr ? 0 : 1); // no destructor runs
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace lvxtest
