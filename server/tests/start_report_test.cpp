// What the Solver finds as it starts, before it serves: a damaged settings file is reported
// with its path and line (and the Solver serves on its defaults), an unusable runtime folder
// with its path and the reason, and what killed programs left in shared memory is removed.
#include "platform/shared_mapping.h"
#include "server/tests/solver_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> OurObjects() {
    std::vector<std::string> names;
    const std::string prefix = platform::SharedMapping::ObjectPrefix();
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator("/dev/shm", error))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

class SolverStart : public ::testing::Test {
protected:
    CSolverTestHome home;
};

TEST_F(SolverStart, ADamagedSettingsFileIsReportedAndTheSolverServesOnItsDefaults) {
    const std::string settings = home.File("config/Brenvik Inc./Lumavex 6.7.1.conf");
    std::filesystem::create_directories(home.File("config/Brenvik Inc."));
    {
        std::ofstream out(settings);
        out << "\"Solver.SolversAmount\"=dword:00000002\n\"Broken\"=dword:zz\n";
    }
    CSolverProcess solver(home);
    ASSERT_NE(WaitForSolverWindow(), 0u) << solver.Output();
    EXPECT_NE(solver.Output().find("Lumavex Solver warning: The settings file cannot be read (" +
                                   settings + ":2: "),
              std::string::npos)
        << solver.Output();
    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(20s), 0);
}

TEST_F(SolverStart, AnUnusableRuntimeFolderIsReportedWithItsPathAndTheReason) {
    std::filesystem::remove_all(home.File("run/lumavex"));
    std::ofstream(home.File("run/lumavex")) << "not a folder";
    CSolverProcess solver(home);
    EXPECT_EQ(solver.WaitExit(10s), 1);
    EXPECT_NE(solver.Output().find("Lumavex Solver warning: The runtime folder " +
                                   home.File("run/lumavex") + ": it is not a folder."),
              std::string::npos)
        << solver.Output();
}

TEST_F(SolverStart, WhatAKilledProgramLeftInSharedMemoryIsRemovedAtTheStart) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto held = platform::SharedMapping::Create("Lumavex Output File for Problem 9", 4096);
        ::_exit(held != nullptr ? 0 : 1); // ends without closing, as a killed program does
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(OurObjects().size(), 1u);
    {
        CSolverProcess solver(home);
        ASSERT_NE(WaitForSolverWindow(), 0u) << solver.Output();
        // Left: the Solver's own version mapping.
        EXPECT_EQ(OurObjects().size(), 1u);
        EXPECT_TRUE(platform::SharedMapping::Open("Lumavex Solver Version MMF",
                                                  platform::SharedMapping::Access::ReadOnly));
        solver.Signal(SIGTERM);
        EXPECT_EQ(solver.WaitExit(20s), 0);
    }
    EXPECT_EQ(OurObjects(), std::vector<std::string>());
}

} // namespace
