// The vestrel program end to end against a stand-in Solver: what it sends, what it prints for
// each reply, the file it writes and the exit code it ends with.
#include "common/registry.h"
#include "common/storage.h"
#include "common/task_records.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/scan_params.h"
#include "reports/in_params_xml_saver.h"
#include "vestrel/tests/fake_solver.h"
#include "vestrel/tests/result_xml_fixtures.h"
#include "vestrel/tests/xml_input_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class VestrelClient : public ::testing::Test {
protected:
    void SetUp() override {
        input = home.File("grating.xml");
        output = home.File("grating_results.xml");
        CInParams in;
        BuildInput(in, SInputCase{});
        CScanParams plan;
        ASSERT_TRUE(CInParamsXMLSaver::SaveToFile(input.c_str(), &in, &plan));
        in.Release();
    }

    SProgramRun Vestrel(std::vector<std::string> args) { return RunProgram(VESTREL_PROGRAM, args); }

    static std::vector<SFakeReceived> OfKind(CFakeSolver& s, uint64_t kind) {
        std::vector<SFakeReceived> out;
        for (SFakeReceived& r : s.Received())
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }

    static CTaskReply Accepted() {
        CTaskReply r;
        r.kind = 1;
        return r;
    }

    CClientTestHome home;
    std::string input;
    std::string output;
};

TEST_F(VestrelClient, SolveSendsTheTaskShowsProgressAndWritesTheResults) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CStatusReport status;
        status.sections = 4;
        status.section = 2;
        status.stages = 3;
        status.stage = 1;
        status.percent = 50;
        status.elapsedSeconds = 3661;
        s.Status(task, status);
        CTaskReply renamed = Accepted();
        renamed.taskName = "/elsewhere/chosen by the peer.xml";
        s.Reply(task, TASK_RENAMED_NOTIFICATION, renamed);
        s.SendSolvedOutput(task, 0.75, 3725);
    });
    SProgramRun run = Vestrel({"-s", input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string& o = run.output;
    EXPECT_NE(o.find("Calculation started\nTask name: " + output + "\n"), std::string::npos) << o;
    EXPECT_NE(o.find("01:01:01, Section 2 of 4, stage 1 of 3, 50%\n"), std::string::npos) << o;
    EXPECT_NE(o.find("Task renamed. New task name: /elsewhere/chosen by the peer.xml\n"),
              std::string::npos);
    EXPECT_NE(o.find("Waiting for status information...\n"), std::string::npos);
    EXPECT_NE(o.find("Calculation finished\nTask solved successfully!\n"
                     "Total calculating time: 01:02:05\n"
                     "Time of one section calculation: 01:02:05.00\n"
                     "Time of one stage calculation: 00:31:02.50\n"),
              std::string::npos)
        << o;

    // The request: a console solve task naming both mappings after problem 0.
    auto tasks = OfKind(solver, NEW_TASK);
    ASSERT_EQ(tasks.size(), 1u);
    const CTaskRequest& q = tasks[0].request;
    EXPECT_EQ(q.action, TASK_ACTION_SOLVE);
    EXPECT_EQ(q.kind, 1);
    EXPECT_EQ(q.contentMask, 5);
    EXPECT_EQ(q.namesMask, 3);
    EXPECT_EQ(q.clientType, CLIENT_CONSOLE);
    EXPECT_EQ(q.returnInputs, 1);
    EXPECT_EQ(q.id, 0);
    EXPECT_EQ(q.taskName, output);
    EXPECT_EQ(q.inputName, "Lumavex Input File for Problem 0");
    EXPECT_EQ(q.outputName, "Lumavex Output File for Problem 0");
    EXPECT_EQ(q.window, tasks[0].wparam);

    // The input mapping: L1, the input and four zero bytes, L2, the plan, a final 0.
    const std::vector<uint8_t>& m = tasks[0].input;
    ASSERT_GE(m.size(), 12u);
    uint32_t l1 = U32At(m, 0);
    ASSERT_LE(l1 + 12u, m.size());
    uint32_t l2 = U32At(m, 4 + l1);
    EXPECT_EQ(m.size(), l1 + l2 + 12u);
    EXPECT_EQ(U32At(m, l1), 0u) << "the four zero bytes closing the input block";
    EXPECT_EQ(U32At(m, 8 + l1 + l2), 0u);
    CStorage params;
    params.Load(m.data() + 4, static_cast<int>(l1));
    CInParams back;
    back.Init();
    EXPECT_GT(back.Read(&params), 0);
    EXPECT_EQ(params.GetRemaining(), 4) << "the input parameters, then the four zero bytes";
    back.Release();

    // The acknowledgement, and the counter that the next client goes on from.
    auto acks = OfKind(solver, OUTPUT_READ);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].request.clientType, CLIENT_CONSOLE);
    uint32_t next = 0;
    CRegistry registry;
    ASSERT_TRUE(registry.ReadDword(CRegistry::DwordSolvedTasks, &next));
    EXPECT_EQ(next, 1u);

    // The rename changed the label only: the results are where the user asked.
    ResultFile file;
    ASSERT_TRUE(file.Load(output)) << o;
    auto steps = ResultFile::Children(ResultFile::Children(file.Root(), "Steps").at(0), "Step");
    ASSERT_EQ(steps.size(), 1u);
    auto far = ResultFile::Children(steps[0], "Far_field");
    ASSERT_EQ(far.size(), 1u);
    bool found = false;
    for (xmlNode* order : ResultFile::Children(far[0], "Order"))
        if (ResultFile::AttrOr(order, "Order_number") == "0") {
            EXPECT_DOUBLE_EQ(ResultFile::Number(order, "Efficiency_TE"), 0.75);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(VestrelClient, ChecksTakeTheSharedCounterAndPrintTheEstimates) {
    {
        CRegistry registry;
        ASSERT_TRUE(registry.WriteDword(CRegistry::DwordSolvedTasks, 41));
    }
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CTaskReply checked = Accepted();
        checked.result.physicalMemory = 2048;
        checked.result.virtualMemoryWithoutCache = 1048575;
        checked.result.virtualMemoryWithCache = 3145728;
        s.Reply(task, CHECKED_NOTIFICATION, checked);
    });
    SProgramRun run = Vestrel({"/CHECK", input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Input parameters have been checked successfully.\n"
                              "Approximate memory requirements for the task are:\n"
                              "Physical memory: 2.000 Mb\n"
                              "Virtual memory without cache: 1023.999 Mb\n"
                              "Virtual memory with cache: 3.000 Gb\n"),
              std::string::npos)
        << run.output;
    auto tasks = OfKind(solver, NEW_TASK);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].request.action, TASK_ACTION_CHECK);
    EXPECT_EQ(tasks[0].request.namesMask, 1);
    EXPECT_EQ(tasks[0].request.returnInputs, 0);
    EXPECT_EQ(tasks[0].request.inputName, "Lumavex Input File for Problem 41");
    uint32_t next = 0;
    CRegistry registry;
    ASSERT_TRUE(registry.ReadDword(CRegistry::DwordSolvedTasks, &next));
    EXPECT_EQ(next, 42u);
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST_F(VestrelClient, FailedCheckRunsTheParameterLinesTogetherAndFails) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CTaskReply checked = Accepted();
        checked.result.ok = 0;
        checked.result.category = CATEGORY_MEMORY;
        checked.result.contextCount = 2;
        for (int i = 0; i < 2; ++i) {
            checked.result.group[i] = SCAN_GROUP_4;
            checked.result.item[i] = i + 1;
            checked.result.range[i] = 2;
            checked.result.step[i] = 3 + i;
        }
        s.Reply(task, CHECKED_NOTIFICATION, checked);
    });
    SProgramRun run = Vestrel({"-c", input});
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("Check failed\nMemory error\n"
                              "Parameter: , Item: 1, Range: 2, Step: 3"
                              "Parameter: , Item: 2, Range: 2, Step: 4\n"
                              "Details are written to '" +
                              output + "'.\n"),
              std::string::npos)
        << run.output;
}

TEST_F(VestrelClient, ARefusedCheckEndsItsMessageBeforeSayingWhereTheDetailsAre) {
    const int32_t code = CheckCode_Make(5, kCheckNoNumber);
    CFakeSolver solver([code](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CTaskReply checked = Accepted();
        checked.result.ok = 0;
        checked.result.category = CATEGORY_CHECK;
        checked.result.value = code;
        s.Reply(task, CHECKED_NOTIFICATION, checked);
    });
    SProgramRun run = Vestrel({"-c", input});
    EXPECT_EQ(run.exitCode, 5) << run.output;
    ASSERT_GT(std::string(CCheckException::GetMessageText(code, -1)).size(), 0u);
    EXPECT_NE(run.output.find(std::string("Check failed\n") +
                              CCheckException::GetMessageText(code, -1) +
                              "\nDetails are written to '" + output + "'.\n"),
              std::string::npos)
        << run.output;
}

TEST_F(VestrelClient, StoppedTaskIsNotAcknowledgedAndFails) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CTaskReply stopped = Accepted();
        stopped.result.stopped = 1;
        stopped.result.ok = 0;
        s.Reply(task, OUTPUTREADY_NOTIFICATION, stopped);
    });
    SProgramRun run = Vestrel({"-s", input});
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("Solving stopped!\n"), std::string::npos) << run.output;
    EXPECT_TRUE(OfKind(solver, OUTPUT_READ).empty());
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST_F(VestrelClient, RefusedTransferAndRemovedTaskFail) {
    struct Case {
        uint32_t kind;
        const char* text;
    };
    // A task the Solver removes unsolved (on its close) says so: it read as "Calculation
    // finished" alone, the reason only in the file.
    for (Case c : {Case{READ_NOTIFICATION, "Calculation finished\nERROR: Failed to transfer input "
                                           "parameters.\n"},
                   Case{TASK_REMOVED_NOTIFICATION,
                        "Solving stopped!\nERROR: The Solver removed the task before it was "
                        "solved.\n"}}) {
        CFakeSolver solver([c](CFakeSolver& s, const SFakeReceived& task) {
            CTaskReply r = Accepted();
            if (c.kind == READ_NOTIFICATION)
                r.transferResult.ok = 0;
            else
                s.Reply(task, READ_NOTIFICATION, Accepted());
            s.Reply(task, c.kind, r);
        });
        SProgramRun run = Vestrel({"-s", input});
        EXPECT_EQ(run.exitCode, 5) << run.output;
        EXPECT_NE(run.output.find(c.text), std::string::npos) << run.output;
        if (c.kind == TASK_REMOVED_NOTIFICATION) {
            EXPECT_EQ(run.output.find("Calculation finished"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("Details are written to '" + output + "'.\n"),
                      std::string::npos)
                << run.output;
            ResultFile file;
            ASSERT_TRUE(file.Load(output));
            const auto error = ResultFile::Children(file.Root(), "Error");
            ASSERT_EQ(error.size(), 1u);
            EXPECT_EQ(ResultFile::Text(error[0]), "Solving stopped!");
        }
    }
}

TEST_F(VestrelClient, SolverThatGoesAwayEndsTheWait) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.Vanish();
    });
    SProgramRun run = Vestrel({"-s", input});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("ERROR: Connection to Lumavex Solver lost.\n"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(VestrelClient, SolverOfAnotherBuildIsNotFound) {
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {},
                       "Lumavex Solver Build (May, 2018; 09:00)");
    for (const char* sw : {"-s", "-c"}) {
        SProgramRun run = Vestrel({sw, input});
        EXPECT_EQ(run.exitCode, 3) << run.output;
        EXPECT_NE(run.output.find("ERROR: Cannot find Lumavex Solver.\n"), std::string::npos);
    }
    EXPECT_TRUE(solver.Received().empty());
}

TEST_F(VestrelClient, UnreadableInputIsReportedOnTheConsoleAndInTheFile) {
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {});
    std::string missing = home.File("missing.xml");
    SProgramRun run = Vestrel({"-s", missing});
    EXPECT_EQ(run.exitCode, 4) << run.output;
    EXPECT_NE(run.output.find("ERROR: "), std::string::npos) << run.output;
    EXPECT_TRUE(solver.Received().empty());
    ResultFile file;
    ASSERT_TRUE(file.Load(home.File("missing_results.xml")));
    EXPECT_EQ(ResultFile::Name(ResultFile::Children(file.Root()).at(0)), "Error");
}

TEST_F(VestrelClient, QuietPrintsOnlyTheParserTexts) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    SProgramRun run = Vestrel({"-q", "-l:" + home.File("x.log"), "-s", input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "name = " + input + "\nOut name = " + output + "\n");
    EXPECT_FALSE(std::filesystem::exists(home.File("x.log")));
}

TEST_F(VestrelClient, LogFileTakesEveryTextAsLines) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    SProgramRun run = Vestrel({"-s", "-l", input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::string log = home.File("grating.log");
    EXPECT_NE(run.output.find("Generated log file name: " + log + "\n"), std::string::npos);
    std::ifstream f(log);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("===============================\n Lumavex Vestrel Version 6.7.1\n"
                         "===============================\n\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("Checking parameters and waiting for status information...\n"),
              std::string::npos);
    EXPECT_NE(text.find("Task solved successfully!\n"), std::string::npos);
}

TEST_F(VestrelClient, RunStartsTheRecordedProgramWithAnArgumentVector) {
    std::string marker = home.File("started with");
    std::string program = home.File("fake solver; echo x");
    {
        std::ofstream f(program);
        // Written beside, then renamed: the shell creates a redirected file before it writes
        // into it, and the test must never read the marker half made.
        f << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << marker << ".part' && mv '" << marker
          << ".part' '" << marker << "'\n";
    }
    ::chmod(program.c_str(), 0755);
    CRegistry registry;
    ASSERT_TRUE(registry.WritePath(CRegistry::PathSolver, program.c_str()));
    SProgramRun run = Vestrel({"-run", "-l:" + home.File("never.log")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Lumavex Solver should be started successfully.\n"),
              std::string::npos);
    // Vestrel does not wait for the program it starts; on a busy machine the shell may take
    // seconds to get going.
    for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(10ms);
    std::ifstream f(marker);
    std::string args((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "/minimize|");
    EXPECT_FALSE(std::filesystem::exists(home.File("never.log")));

    ASSERT_TRUE(registry.WritePath(CRegistry::PathSolver, home.File("no such program").c_str()));
    run = Vestrel({"-run"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("ERROR: Cannot start Lumavex Solver.\n"), std::string::npos);

    registry.DeletePath(CRegistry::PathSolver);
    run = Vestrel({"/run"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("ERROR: Cannot read Lumavex Solver path from registry.\n"),
              std::string::npos)
        << run.output;
}

} // namespace

namespace {

TEST_F(VestrelClient, LogNamedAfterTheInputNeverEmptiesIt) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        CTaskReply accepted;
        accepted.kind = 1;
        s.Reply(task, READ_NOTIFICATION, accepted);
        s.SendSolvedOutput(task, 0.5, 1);
    });
    auto size = std::filesystem::file_size(input);
    SProgramRun run = Vestrel({"-s", "-l:" + input, input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(input), size);
    // The log could not be opened, so every text stays on the console.
    EXPECT_NE(run.output.find("Task solved successfully!\n"), std::string::npos) << run.output;
}

} // namespace

namespace {

// Nothing a user has is lost, and every file problem is said with the file's full name.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(VestrelClient, ACheckNeverReplacesTheResultsOfASolve) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        if (task.request.action == TASK_ACTION_CHECK)
            s.Reply(task, CHECKED_NOTIFICATION, Accepted());
        else
            s.SendSolvedOutput(task, 0.5, 1);
    });
    ASSERT_EQ(Vestrel({"-s", input}).exitCode, 0);
    const std::string results = ReadAll(output);
    ASSERT_NE(results.find("<Steps"), std::string::npos);

    // Under every naming mode the check writes beside the results, and says so.
    const std::string beside = home.File("grating_results (1).xml");
    for (const char* mode : {"", "-f"}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> args = {"-c", input};
        if (*mode != '\0')
            args.insert(args.begin(), mode);
        SProgramRun run = Vestrel(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("'" + output +
                                  "' holds the results of a solve: a check does not replace it.\n"
                                  "Output file name changed to the '" +
                                  beside + "'\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(ReadAll(output), results);
        ResultFile check;
        ASSERT_TRUE(check.Load(beside));
        EXPECT_EQ(ResultFile::Children(check.Root(), "Check").size(), 1u);
    }
    // The second check replaced the first one's file, which held no results.
    EXPECT_FALSE(std::filesystem::exists(home.File("grating_results (2).xml")));
}

TEST_F(VestrelClient, AResultFileThatCannotBeWrittenIsRefusedBeforeTheSolve) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    std::ofstream(home.File("plain file")) << "not a folder";
    struct SCase {
        std::string output;
        std::string reason;
    };
    const std::vector<SCase> cases = {
        {home.File("no such folder/out.xml"),
         "the folder '" + home.File("no such folder") + "' does not exist"},
        {home.File("plain file/out.xml"), "'" + home.File("plain file") + "' is not a folder"},
        // No name, a folder, and a name longer than the system takes: refused before the
        // solve, not after it, when the results would be lost.
        {"", "no file name is given"},
        {home.Path(), "it names a folder"},
        {home.File(std::string(256, 'n')),
         "the file name has 256 bytes, more than the system allows (255)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.output);
        SProgramRun run = Vestrel({"-s", input, c.output});
        EXPECT_EQ(run.exitCode, 6) << run.output;
        EXPECT_NE(run.output.find("ERROR: The result file cannot be written: " + c.reason +
                                  ". File: '" + c.output + "'\n"),
                  std::string::npos)
            << run.output;
    }
    // Nothing was sent: no solve whose results would have had nowhere to go.
    EXPECT_TRUE(solver.Received().empty());
}

TEST_F(VestrelClient, AnInputThatCannotBeReadIsNamedWithItsFullPath) {
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {});
    // A file that is not there is "not found"; one that is there but is no document (a folder
    // here) keeps the loader's text.
    const std::string missing = home.File("missing.xml");
    const std::string folder = home.File("folder.xml");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    struct SCase {
        std::string input, text, results;
    };
    const std::vector<SCase> cases = {
        {missing, "Input file not found: '" + missing + "'", home.File("missing_results.xml")},
        {folder, "Unable to load XML document into the parser. File: '" + folder + "'",
         home.File("folder_results.xml")},
    };
    for (const SCase& c : cases) {
        SProgramRun run = Vestrel({"-s", c.input});
        EXPECT_EQ(run.exitCode, 4) << run.output;
        EXPECT_NE(run.output.find("ERROR: " + c.text + "\n"), std::string::npos) << run.output;
        ResultFile file;
        ASSERT_TRUE(file.Load(c.results));
        const auto error = ResultFile::Children(file.Root(), "Error");
        ASSERT_EQ(error.size(), 1u);
        EXPECT_EQ(ResultFile::Text(error[0]), "Error loading input parameters: " + c.text);
    }
}

TEST_F(VestrelClient, AnInputThatIsNotWellFormedSaysItsLineAndColumn) {
    CFakeSolver solver([](CFakeSolver&, const SFakeReceived&) {});
    const std::string input = home.File("broken.xml");
    std::ofstream(input) << "<Grating>\n  <Solver_optimizing>\n  </Grating>\n";
    SProgramRun run = Vestrel({"-s", input});
    EXPECT_EQ(run.exitCode, 4) << run.output;
    const std::string text =
        "Unable to parse XML document. Check syntax. File: '" + input + "', line 3, column ";
    const size_t at = run.output.find("ERROR: " + text);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_NE(line.find(": Opening and ending tag mismatch: Solver_optimizing line 2 and Grating"),
              std::string::npos)
        << line;
    // The result file says the same.
    ResultFile file;
    ASSERT_TRUE(file.Load(home.File("broken_results.xml")));
    const auto error = ResultFile::Children(file.Root(), "Error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(ResultFile::Text(error[0]), "Error loading input parameters: " + line.substr(7));
    EXPECT_TRUE(solver.Received().empty());
}

// The current folder of a test, back to where it was at the end.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::string& folder)
        : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
    }
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

// A file that is not found is told as such, with the path it was looked for at. A bare name is
// looked for in the examples folder only, even when the file lies in the current folder (here
// it does, and the examples folder does not even exist): the message says how to name that one
// instead. Both used to read "Unable to load XML document into the parser" with the examples
// folder's path alone.
TEST_F(VestrelClient, AnInputThatIsNotFoundIsNamedWithThePathTried) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    const std::string examples = home.Path() + "/data/BrenvikInc/Lumavex/VestrelExamples/";
    ASSERT_FALSE(std::filesystem::exists(examples));
    CScopedCurrentFolder here(home.Path());
    std::filesystem::copy_file(input, home.File("in-my-folder.xml"));
    struct SCase {
        std::string argument;
        std::string text;    // the error's text
        std::string results; // the result file's path, when it cannot be written either
    };
    const std::vector<SCase> cases = {
        {"in-my-folder.xml",
         "Input file not found: '" + examples +
             "in-my-folder.xml' (a name without a folder is looked for in the examples folder "
             "only: './in-my-folder.xml' names the file of the current folder)",
         examples + "in-my-folder_results.xml"},
        // A relative path is taken from the current folder.
        {"sub/gone.xml", "Input file not found: '" + home.File("sub/gone.xml") + "'", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.argument);
        SProgramRun run = Vestrel({"-s", c.argument});
        EXPECT_EQ(run.exitCode, 4) << run.output;
        EXPECT_NE(run.output.find("ERROR: " + c.text + "\n"), std::string::npos) << run.output;
        if (!c.results.empty()) {
            EXPECT_NE(
                run.output.find("ERROR: Unable to save XML document. File: '" + c.results + "'\n"),
                std::string::npos)
                << run.output;
        }
    }
    EXPECT_TRUE(solver.Received().empty());
    // "./in-my-folder.xml" is the file of the current folder, solved like any other.
    SProgramRun run = Vestrel({"-s", "./in-my-folder.xml"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(home.File("in-my-folder_results.xml")));
}

// A result file that is the input file (by the same name, another name of it, or a link to it)
// would replace the input with the results, for a solve and for a check alike: refused before
// anything is sent, with both names (exit 6), the input untouched. With -r the results go to a
// new name beside it, which loses nothing.
TEST_F(VestrelClient, AResultFileThatIsTheInputIsRefused) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    const std::string before = ReadAll(input);
    const std::string link = home.File("link.xml"), hard = home.File("hard.xml");
    ASSERT_EQ(::symlink(input.c_str(), link.c_str()), 0);
    ASSERT_EQ(::link(input.c_str(), hard.c_str()), 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-s", input, input},
                                                 {"-c", input, input},
                                                 {"-s", input, link},
                                                 {"-f", "-s", input, hard}}) {
        SCOPED_TRACE(args[args.size() - 1] + " " + args[0]);
        SProgramRun run = Vestrel(args);
        EXPECT_EQ(run.exitCode, 6) << run.output;
        EXPECT_NE(run.output.find("ERROR: The result file is the input file: the results would "
                                  "replace it. Input: '" +
                                  input + "', result file: '" + args.back() + "'\n"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(ReadAll(input), before);
    }
    EXPECT_TRUE(solver.Received().empty());

    SProgramRun run = Vestrel({"-r", "-s", input, input});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadAll(input), before);
    ResultFile file;
    ASSERT_TRUE(file.Load(home.File("grating (1).xml"))) << run.output;
    EXPECT_EQ(ResultFile::Children(file.Root(), "Steps").size(), 1u);
}

// A result file whose name is as long as the system allows is written: the writer's temporary
// file beside it has a short name of its own. With the result file's name and an ending, names
// of 241 bytes and more failed after the whole solve ("Unable to save XML document").
TEST_F(VestrelClient, AResultFileNameAsLongAsTheSystemAllowsIsWritten) {
    CFakeSolver solver([](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        s.SendSolvedOutput(task, 0.5, 1);
    });
    const std::string name = home.File(std::string(251, 'r') + ".xml");
    SProgramRun run = Vestrel({"-s", input, name});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ResultFile file;
    ASSERT_TRUE(file.Load(name)) << run.output;
    EXPECT_EQ(ResultFile::Children(file.Root(), "Steps").size(), 1u);
}

TEST_F(VestrelClient, ASolveRefusedByTheInputCheckSaysWhyAndWhereTheFileIs) {
    const int32_t code = CheckCode_Make(5, kCheckNoNumber);
    CFakeSolver solver([code](CFakeSolver& s, const SFakeReceived& task) {
        s.Reply(task, READ_NOTIFICATION, Accepted());
        CTaskReply refused = Accepted();
        refused.transferFlags = TRANSFER_MAPPING;
        refused.result.ok = 0;
        refused.result.category = CATEGORY_CHECK;
        refused.result.value = code;
        s.Reply(task, OUTPUTREADY_NOTIFICATION, refused);
    });
    SProgramRun run = Vestrel({"-s", input});
    EXPECT_EQ(run.exitCode, 5) << run.output;
    const std::string reason = std::string("Wrong input parameters.\n") + CheckCode_GetText(code);
    ASSERT_GT(std::string(CheckCode_GetText(code)).size(), 0u);
    EXPECT_NE(run.output.find("Calculation finished\nERROR: Solving failed.\n" + reason + "\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Details are written to '" + output + "'.\n"), std::string::npos)
        << run.output;
    ResultFile file;
    ASSERT_TRUE(file.Load(output));
    const auto error = ResultFile::Children(file.Root(), "Error");
    ASSERT_EQ(error.size(), 1u);
    EXPECT_EQ(ResultFile::Text(error[0]), reason);
}

} // namespace
