// Shared pieces of the common-services tests: a private settings and data home per test
// (tests of one executable run side by side), file helpers and starting the child program.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

namespace lvxtest {

inline const std::string kChild = LVX_COMMON_CHILD;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::vector<std::string> Lines(const std::string& text, const std::string& end = "\n") {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(end, start)) != std::string::npos; start = pos + end.size())
        lines.push_back(text.substr(start, pos - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Runs the child with `args`, waits, returns its exit code (128 + signal when killed).
inline int RunChild(const std::vector<std::string>& args, const std::string& program = kChild) {
    int pid = 0, code = -1;
    if (!platform::StartProgram(program, args, false, &pid))
        return -1;
    if (!platform::WaitProgram(pid, &code))
        return -1;
    return code;
}

// Starts `processes` copies of the child at once, each with {mode, count, <its own file>},
// waits for them (each must end with 0) and returns every number they wrote, one a line.
inline std::vector<unsigned long> NumbersOfChildren(const std::string& mode, int processes,
                                                    int count, const std::string& folder) {
    std::vector<int> pids;
    for (int p = 0; p < processes; ++p) {
        int pid = 0;
        EXPECT_TRUE(platform::StartProgram(
            kChild, {mode, std::to_string(count), folder + "/numbers" + std::to_string(p)}, false,
            &pid));
        pids.push_back(pid);
    }
    for (int pid : pids) {
        int code = -1;
        EXPECT_TRUE(platform::WaitProgram(pid, &code));
        EXPECT_EQ(code, 0);
    }
    std::vector<unsigned long> numbers;
    for (int p = 0; p < processes; ++p)
        for (const std::string& line : Lines(ReadFile(folder + "/numbers" + std::to_string(p))))
            numbers.push_back(std::stoul(line));
    return numbers;
}

// Settings and data of one test in its own temporary folders.
class PrivateHome : public ::testing::Test {
protected:
    TempFolder home;
    std::string config = home.Path() + "/config";
    std::string data = home.Path() + "/data";
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data};
    std::string SettingsFile() const { return config + "/Brenvik Inc./Lumavex 6.7.1.conf"; }
    std::string UserData() const { return data + "/BrenvikInc./Lumavex/6.7.1/"; }
};

} // namespace lvxtest
