// A task solved by the Solver's own computation through the server gives the same blocks as
// a direct CSolver run of the same input; the input comes back as the client sent it; the
// near-field files a task asks for are written; a client process killed mid-task leaves the
// server serving the others.
#include "model/near_field_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "platform/process.h"
#include "platform/shared_mapping.h"
#include "platform/tests/temp_folder.h"
#include "server/solve_in_params.h"
#include "server/solver_computation.h"
#include "server/tests/solve_fixture.h"
#include "solver/solver.h"
#include "solver/tests/stage_fixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace servertest;

namespace {

// Air over glass (n = 1.5) with a sinusoidal border of 60 nm depth, period 300 nm at 1000 nm,
// 32 points and 8 Green terms, orders −2 … 2 on both sides: a problem solved in moments.
std::vector<uint8_t> SinusoidInput(int points = 32, int sections = 1, int mode = 0) {
    stage_test::StackInput stack(2);
    stack.in.CollocationPoints() = points;
    // "calculation mode": 0 the separating method, 1 the penetrating one.
    stack.in.CalculationMode() = mode;
    if (sections > 1) {
        // A concave grating: its plane sections are solved one by one.
        stack.in.GratingShapeType() = 1;
        stack.in.MeridionalRadius().SetValueIn(100.0, LENGTH_UNIT_MM);
        stack.in.GroovedWidth().SetValueIn(20.0, LENGTH_UNIT_MM);
        stack.in.MeridionalSections() = sections;
    }
    stack.SetMedium(1, 1.5, 0.0);
    stack.in.GreenTerms() = 8;
    stack.in.ReflectedMinusOrder() = -2;
    stack.in.ReflectedPlusOrder() = 2;
    stack.in.TransmittedMinusOrder() = -2;
    stack.in.TransmittedPlusOrder() = 2;
    stack.in.GetLayerBorder(1)->SintraDepth().SetValueIn(60.0, LENGTH_UNIT_NM);
    stack.Layer(1).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    CStorage s;
    stack.in.Write(&s);
    return Bytes(s);
}

struct SDirect {
    std::vector<uint8_t> input, results, transmitted, nearField;
};

// The same input read and solved by a CSolver of its own, on one thread.
SDirect SolveDirectly(const std::vector<uint8_t>& bytes, bool nearField) {
    CStorage s;
    s.Load(bytes.data(), static_cast<int>(bytes.size()));
    CSolveInParams in;
    in.Init();
    in.Read(&s);
    in.UpdateSizes();
    COutParams out;
    out.Init();
    COutParamsForTransmittedOrders transmitted;
    CNearFieldParams nf;
    CSolver solver;
    solver.Setup(&in, &out, &transmitted, &nf, 1, nearField ? "near field" : nullptr);
    uint8_t separating = 1;
    solver.Check(&separating);
    solver.Solve(false, 1, false);
    SDirect d;
    CStorage a, b, c, e;
    in.UpdateSizes();
    in.Write(&a);
    out.UpdateSizes();
    out.Write(&b);
    transmitted.Store(&c);
    nf.Store(&e);
    d.input = Bytes(a);
    d.results = Bytes(b);
    d.transmitted = Bytes(c);
    d.nearField = Bytes(e);
    out.Release();
    in.Release();
    return d;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SolverRoadTest : public SolveFixture {
protected:
    void StartSolver(const std::string& resultsFolder = std::string(), int slots = 1) {
        STaskServerOptions o;
        o.slots = slots;
        o.title.clear();
        o.sendTimeout = 2000ms;
        o.resultsFolder = resultsFolder;
        o.progressTickPeriod = 0ms;
        o.computationFactory = SolverComputationFactory();
        server = std::make_unique<CServerThread>(o);
    }

    // Sends the solve and pauses it while it runs; returns its task id, or -1. On a loaded
    // machine a short solve may end before the pause reaches it: it is then sent again with
    // twice the points, up to four times, so that the test does not depend on the machine's
    // speed. `input` and `outName` are those of the task paused.
    int32_t SubmitPaused(const char* name, int points, int sections, int mode,
                         std::vector<uint8_t>* input, std::string* outName) {
        int32_t previous = -1;
        for (int attempt = 0; attempt < 4; ++attempt, points *= 2) {
            *input = SinusoidInput(points, sections, mode);
            SSubmit s;
            s.name = name;
            s.blocks = {*input, EmptyPlanBytes()};
            *outName = Submit(s);
            const bool seen = WaitFor([&] {
                const int32_t running = RunningId();
                return running >= 0 && running != previous;
            });
            const int32_t id = seen ? RunningId() : -1;
            if (id >= 0 &&
                server->Invoke([=](CTaskServer& t) { return t.SetTaskPaused(id, true); }))
                return id;
            // It ended first: its reply is taken, so that the next one waited for is the next
            // task's.
            if (!client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s))
                return -1;
            if (id >= 0)
                previous = id;
        }
        return -1;
    }
};

TEST_F(SolverRoadTest, TheOutputBlocksAreThoseOfADirectRun) {
    lvxtest::TempFolder results;
    StartSolver(results.Path() + "/");
    const std::vector<uint8_t> input = SinusoidInput();
    SSubmit s;
    s.name = "sinusoid";
    s.blocks = {input, EmptyPlanBytes()};
    s.nearField = 1;
    const std::string outName = Submit(s);
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->result.ok, 1) << reply->result.category << " " << reply->result.value;
    const auto blocks = OutputBlocks(outName);
    ASSERT_EQ(blocks.size(), 6u);

    const SDirect direct = SolveDirectly(input, true);
    EXPECT_EQ(blocks[0], direct.input);
    EXPECT_EQ(blocks[3], direct.results);
    EXPECT_EQ(blocks[4], direct.transmitted);
    EXPECT_EQ(blocks[5], direct.nearField);
    // The client's input comes back as it was sent, with the empty extension block a client
    // without one is given.
    std::vector<uint8_t> sent = input;
    sent.insert(sent.end(), 4, 0);
    EXPECT_EQ(blocks[0], sent);

    // The near field asked for is in its text file.
    CNearFieldParams nf;
    CStorage ns;
    ns.Load(blocks[5].data(), static_cast<int>(blocks[5].size()));
    nf.Load(&ns);
    ASSERT_EQ(nf.filled, 1);
    const std::string file = results.Path() + "/sinusoid Near Field Parameters.txt";
    std::FILE* f = std::tmpfile();
    nf.WriteText(f);
    std::fflush(f);
    std::rewind(f);
    std::string expected;
    for (int c; (c = std::fgetc(f)) != EOF;)
        expected += static_cast<char>(c);
    std::fclose(f);
    EXPECT_EQ(Read(file), expected);
}

TEST_F(SolverRoadTest, APausedSolveHoldsUntilResumedAndGivesTheSameResults) {
    struct Case {
        const char* name;
        int points, sections, mode, slots;
    };
    const Case cases[] = {
        {"sections over a pool of three", 48, 5, 0, 3},
        {"the whole stack at once", 120, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartSolver(std::string(), c.slots);
        std::vector<uint8_t> input;
        std::string outName;
        const int32_t id = SubmitPaused(c.name, c.points, c.sections, c.mode, &input, &outName);
        ASSERT_GE(id, 0);
        // Held: a solve of a tenth of a second does not end while paused.
        EXPECT_FALSE(client.WaitReply(OUTPUTREADY_NOTIFICATION, 500ms));
        ASSERT_TRUE(server->Invoke([=](CTaskServer& t) { return t.SetTaskPaused(id, false); }));
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->result.ok, 1);
        const auto blocks = OutputBlocks(outName);
        ASSERT_EQ(blocks.size(), 6u);
        EXPECT_EQ(blocks[3], SolveDirectly(input, false).results);
        server.reset();
    }
}

TEST_F(SolverRoadTest, APausedSolveStopsAtOnce) {
    StartSolver(std::string(), 3);
    std::vector<uint8_t> input;
    std::string outName;
    const int32_t id = SubmitPaused("task", 48, 5, 0, &input, &outName);
    ASSERT_GE(id, 0);
    std::this_thread::sleep_for(100ms);
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(server->Invoke([=](CTaskServer& t) { return t.StopRunningTask(id); }));
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.stopped, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
}

TEST_F(SolverRoadTest, TheInputComesBackAsTheClientSentIt) {
    // Through the scripted computation nothing touches the input: every byte returns.
    Start();
    SSubmit s;
    s.blocks = {DefaultInputBytes(), EmptyPlanBytes()};
    const std::string outName = Submit(s);
    ASSERT_TRUE(client.WaitReply(OUTPUTREADY_NOTIFICATION));
    const auto blocks = OutputBlocks(outName);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0], DefaultInputBytes());
}

TEST_F(SolverRoadTest, EveryScanStepWritesItsOwnNearFieldFile) {
    lvxtest::TempFolder results;
    const std::string folder = results.Path() + "/";
    script->onSolveCall = [](SFakeSolve& call) {
        // One point whose abscissa is the step's wavelength, no field values.
        CNearFieldParams& nf = *call.nearField;
        nf.filled = 1;
        nf.upper.lastPoint = 0;
        nf.upper.collocationX.Allocate(1, 1);
        nf.upper.collocationY.Allocate(1, 1);
        nf.upper.collocationX.SetAt(WavelengthNm(call.input), 1);
    };
    Start(2, 0ms, folder);
    // An earlier report that must survive.
    const std::string earlier =
        folder + "scan Near Field Parameters (Wavelength, Range 1, Step 2).txt";
    std::ofstream(earlier) << "earlier";
    for (uint8_t parallel : {0, 1}) {
        SCOPED_TRACE(parallel);
        SSubmit s;
        s.name = "scan";
        s.parallel = parallel;
        s.nearField = 1;
        s.blocks = WavelengthTask(3);
        Submit(s);
        auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.ok, 1) << reply->result.category << " " << reply->result.value;
    }
    EXPECT_EQ(Read(earlier), "earlier");
    // The base name of the first run is free, so both runs take it; the second run's files
    // and the one kept by the earlier report are numbered.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(results.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "scan Near Field Parameters (Wavelength, Range 1, Step 1) (1).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 1).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 2) (1).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 2) (2).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 2).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 3) (1).txt",
                         "scan Near Field Parameters (Wavelength, Range 1, Step 3).txt",
                     }));
    const std::string third =
        Read(folder + "scan Near Field Parameters (Wavelength, Range 1, Step 3).txt");
    EXPECT_EQ(third.rfind("Upper border, top side:\nCollocations points from 1 to 1, ", 0), 0u);
    EXPECT_NE(third.find("X-coordinate =  520.0000000000"), std::string::npos);
}

TEST_F(SolverRoadTest, AClientProcessKilledMidTaskLeavesTheServerServing) {
    std::atomic<bool> release{false};
    script->onSolveCall = [&](SFakeSolve& call) {
        if (call.call == 1)
            while (!release)
                std::this_thread::sleep_for(1ms);
    };
    Start();
    lvxtest::TempFolder dir;
    const std::string ready = dir.Path() + "/ready";
    int pid = -1;
    ASSERT_TRUE(platform::StartProgram(LVX_SERVER_CLIENT_CHILD,
                                       {std::to_string(server->Handle()), ready}, false, &pid));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ready); }, 10s));
    ASSERT_TRUE(WaitFor([&] { return script->solves.load() == 1; }));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int code = 0;
    ASSERT_TRUE(platform::WaitProgram(pid, &code));
    EXPECT_EQ(code, 128 + SIGKILL);
    // What the killed client left behind goes with the sweep every program makes at start.
    platform::SharedMapping::RemoveStale();

    // The dead client's answer goes nowhere; the next client is served.
    Submit("alive");
    release = true;
    auto reply = client.WaitReply(OUTPUTREADY_NOTIFICATION, 5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "alive");
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(script->solves.load(), 2);
}

} // namespace
