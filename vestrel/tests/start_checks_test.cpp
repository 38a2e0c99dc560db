// What vestrel finds as it starts: a damaged settings file and an unusable runtime folder are
// reported with their paths and what is wrong, tasks of concurrent clients keep their own
// mappings without the shared counter, and what killed programs left in shared memory goes.
#include "model/in_params.h"
#include "model/scan_params.h"
#include "platform/tests/shm_objects.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/tests/fake_solver.h"
#include "vestrel/tests/xml_input_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

class VestrelStart : public ::testing::Test {
protected:
    void SetUp() override { input = WriteInput("grating.xml"); }

    std::string WriteInput(const std::string& name) {
        const std::string path = home.File(name);
        CInParams in;
        BuildInput(in, SInputCase{});
        CScanParams plan;
        EXPECT_TRUE(CInParamsXMLSaver::SaveToFile(path.c_str(), &in, &plan));
        in.Release();
        return path;
    }
    std::string SettingsFile() const { return home.File("config/Brenvik Inc./Lumavex 6.7.1.conf"); }

    CClientTestHome home;
    std::string input;
};

// A damaged settings file leaves the shared task counter unusable: each of eight clients at
// once still names its own mappings, and each says what is wrong with the file.
TEST_F(VestrelStart, ADamagedSettingsFileIsReportedAndConcurrentTasksKeepTheirOwnMappings) {
    std::filesystem::create_directories(home.File("config/Brenvik Inc."));
    {
        std::ofstream out(SettingsFile());
        out << "\"Amount of solved tasks\"=dword:00000007\n\"Broken\n";
    }
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        CTaskReply read;
        read.kind = 1;
        s.Reply(task, READ_NOTIFICATION, read);
        s.SendSolvedOutput(task, 0.5, 1);
    });
    constexpr int kClients = 8;
    std::vector<std::string> inputs;
    for (int i = 0; i < kClients; ++i)
        inputs.push_back(WriteInput("grating" + std::to_string(i) + ".xml"));
    std::vector<SProgramRun> runs(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            runs[static_cast<size_t>(i)] = RunProgram(VESTREL_PROGRAM, {"-s", inputs[i]});
        });
    for (std::thread& t : threads)
        t.join();
    for (const SProgramRun& run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("Creating file mapping"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("WARNING: The settings file cannot be read (" + SettingsFile() +
                                  ":2: "),
                  std::string::npos)
            << run.output;
    }
    std::set<std::string> names;
    for (const SFakeReceived& r : solver.Received())
        if (r.kind == NEW_TASK)
            names.insert(r.request.inputName);
    EXPECT_EQ(names.size(), static_cast<size_t>(kClients)) << "two tasks shared their mappings";
}

TEST_F(VestrelStart, AnUnusableRuntimeFolderIsReportedWithItsPathAndTheReason) {
    const std::string runtime = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/lumavex";
    std::filesystem::remove_all(runtime);
    { std::ofstream out(runtime); }
    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-s", input});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("WARNING: The runtime folder " + runtime + ": it is not a folder."),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ERROR: Cannot find Lumavex Solver."), std::string::npos)
        << run.output;
}

// A program killed while it held a mapping leaves its object in /dev/shm; the next program of
// the user to start removes it.
TEST_F(VestrelStart, WhatAKilledProgramLeftInSharedMemoryIsRemovedAtTheStart) {
    ASSERT_TRUE(lvxtest::LeaveStaleMapping("Lumavex Input File for Problem 3", 4096));
    ASSERT_EQ(lvxtest::OurSharedObjects().size(), 1u);
    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-s", input});
    EXPECT_EQ(run.exitCode, 3) << run.output; // no Solver
    EXPECT_EQ(lvxtest::OurSharedObjects(), std::vector<std::string>());
}

} // namespace
