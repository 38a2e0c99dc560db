// What the Solver finds as it starts, before it serves: a damaged settings file is reported
// with its path and line (and the Solver serves on its defaults), an unusable runtime folder
// with its path and the reason, and what killed programs left in shared memory is removed.
#include "platform/tests/shm_objects.h"
#include "server/tests/solver_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;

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
    ASSERT_TRUE(lvxtest::LeaveStaleMapping("Lumavex Output File for Problem 9", 4096));
    ASSERT_EQ(lvxtest::OurSharedObjects().size(), 1u);
    {
        CSolverProcess solver(home);
        ASSERT_NE(WaitForSolverWindow(), 0u) << solver.Output();
        // Left: the Solver's own version mapping.
        EXPECT_EQ(lvxtest::OurSharedObjects().size(), 1u);
        EXPECT_TRUE(platform::SharedMapping::Open("Lumavex Solver Version MMF",
                                                  platform::SharedMapping::Access::ReadOnly));
        solver.Signal(SIGTERM);
        EXPECT_EQ(solver.WaitExit(20s), 0);
    }
    EXPECT_EQ(lvxtest::OurSharedObjects(), std::vector<std::string>());
}

} // namespace
