// Vestrel against the Solver's own task server core (run on a thread of the test, with a
// stand-in computation): the check task travels the whole road of the real protocol, intake,
// read notification, check thread and checked notification, and Vestrel prints the estimates.
#include "model/in_params.h"
#include "model/scan_params.h"
#include "platform/shared_mapping.h"
#include "reports/in_params_xml_saver.h"
#include "server/task_computation.h"
#include "server/task_server.h"
#include "vestrel/tests/fake_solver.h"
#include "vestrel/tests/xml_input_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

namespace {

// A computation whose check passes with fixed estimates (KB).
class CEstimateOnly : public ITaskComputation {
public:
    void Setup(CInParams*, COutParams*, COutParamsForTransmittedOrders*, CNearFieldParams*, int,
               const char*) override {}
    void Check(uint8_t*) override {}
    // The three figures differ, so a swapped pair would show in the printed text. 2048, 4096 and
    // 3072 KB divided by 1024 are the 2.000, 4.000 and 3.000 Mb that the test looks for.
    STaskMemoryEstimate EstimateMemory() override {
        STaskMemoryEstimate e;
        e.physical = 2048;
        e.virtualWithCache = 4096;
        e.virtualWithoutCache = 3072;
        return e;
    }
    void Solve(bool, int, bool) override {}
    bool RequestStop() override { return true; }
    void Reset() override {}
    STaskProgress GetProgress() const override { return STaskProgress(); }
    int GetSectionCount() const override { return 1; }
    int GetPlaneWaveCount() const override { return 1; }
};

TEST(VestrelWithTaskServer, CheckTaskEndToEnd) {
    CClientTestHome home;
    std::string input = home.File("grating.xml");
    {
        CInParams in;
        BuildInput(in, SInputCase{});
        CScanParams plan;
        ASSERT_TRUE(CInParamsXMLSaver::SaveToFile(input.c_str(), &in, &plan));
        in.Release();
    }
    // The server is a local of the owner thread, so its address reaches the test through this
    // promise. The get() below blocks until the server is constructed. The address is good until
    // Run returns, which Quit brings about, so it must not be used after Quit.
    std::promise<CTaskServer*> started;
    std::thread owner([&] {
        // The version mapping is created before the promise is fulfilled, so it exists when the
        // program starts, and it stays until this thread's function ends. The + 1 copies the
        // terminating zero as well.
        auto version = platform::SharedMapping::Create("Lumavex Solver Version MMF", 1024);
        const char* build = "Lumavex Solver Build (June, 2019; 17:22)";
        std::memcpy(version->WritableData(), build, std::strlen(build) + 1);
        STaskServerOptions options;
        options.resultsFolder = home.Path() + "/";
        options.computationFactory = [] { return std::make_unique<CEstimateOnly>(); };
        CTaskServer server(options);
        started.set_value(&server);
        server.Run();
    });
    CTaskServer* server = started.get_future().get();

    SProgramRun run = RunProgram(VESTREL_PROGRAM, {"-c", input});
    // Quit has to come before the join: the thread ends when Run returns, and the join would
    // otherwise wait for ever.
    server->Quit();
    owner.join();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // One search for the whole block also checks the order of the lines: the figure without cache
    // is printed before the one with cache.
    EXPECT_NE(run.output.find("Input parameters have been checked successfully.\n"
                              "Approximate memory requirements for the task are:\n"
                              "Physical memory: 2.000 Mb\n"
                              "Virtual memory without cache: 3.000 Mb\n"
                              "Virtual memory with cache: 4.000 Mb\n"),
              std::string::npos)
        << run.output;
}

} // namespace
