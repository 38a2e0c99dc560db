// A fixture for the tests of solve tasks: a server on its own thread with scripted
// computations, a test client, submissions of single-point and scanning tasks, and waits.
#pragma once

#include "common/storage.h"
#include "model/out_params.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"
#include "server/tests/fake_computation.h"
#include "server/tests/server_fixtures.h"
#include "server/tests/test_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace servertest {

using namespace std::chrono_literals;

inline uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

template <class F> bool WaitFor(F done, std::chrono::milliseconds timeout = 5s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}

// A grating of period 1000 nm in air (N = 100, L = 20) at 600 nm, scanned over `steps`
// wavelengths from 500 nm in steps of 10 nm; no plan without steps.
inline std::vector<std::vector<uint8_t>> WavelengthTask(int steps) {
    CStack stack(3);
    stack.in.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
    stack.in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    stack.in.CollocationPoints() = 100;
    stack.in.GreenTerms() = 20;
    CStorage in;
    stack.in.Write(&in);
    CScanParams plan;
    if (steps > 0)
        EXPECT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 500 + 10.0 * (steps - 1), 10, 100, 20,
                                         false, false, 1, 1));
    CStorage ps;
    Scan_Write(&plan, &ps, false);
    return {Bytes(in), Bytes(ps)};
}

// The wavelength of a step's input in nm, rounded.
inline int WavelengthNm(CInParams* input) {
    return static_cast<int>(input->Wavelength().GetValueIn(LENGTH_UNIT_NM) + 0.5);
}

// The six blocks of an output mapping.
inline std::vector<std::vector<uint8_t>> OutputBlocks(const std::string& name) {
    std::vector<std::vector<uint8_t>> blocks;
    auto out = platform::SharedMapping::Open(name, platform::SharedMapping::Access::ReadOnly);
    if (out == nullptr)
        return blocks;
    const uint8_t* p = out->Data();
    size_t offset = 0;
    while (offset + 4 <= out->Size() && blocks.size() < 6) {
        const uint32_t n = U32(p + offset);
        offset += 4;
        if (n > out->Size() - offset)
            break;
        blocks.emplace_back(p + offset, p + offset + n);
        offset += n;
    }
    return blocks;
}

struct SSubmit {
    std::string name = "task";
    std::vector<std::vector<uint8_t>> blocks; // default: the default input and an empty plan
    uint16_t clientType = CLIENT_INTERACTIVE;
    uint8_t returnInputs = 1;
    uint8_t parallel = 1;
    uint8_t nearField = 0;
};

class SolveFixture : public ::testing::Test {
protected:
    std::shared_ptr<SFakeScript> script = std::make_shared<SFakeScript>();
    std::unique_ptr<CServerThread> server;
    CTestClient client;
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;

    void Start(int slots = 1, std::chrono::milliseconds tickPeriod = 0ms,
               const std::string& resultsFolder = std::string()) {
        STaskServerOptions o;
        o.progressTickPeriod = tickPeriod;
        o.title.clear();
        o.slots = slots;
        o.sendTimeout = 2000ms;
        o.resultsFolder = resultsFolder;
        o.computationFactory = FakeFactory(script);
        server = std::make_unique<CServerThread>(o);
    }

    // Submits a solve task from `from` and waits for its read notification; returns the
    // output mapping's name.
    std::string Submit(const SSubmit& s, CTestClient* from = nullptr) {
        CTestClient& c = from != nullptr ? *from : client;
        const std::string mapName = UniqueMappingName("solve");
        std::vector<std::vector<uint8_t>> blocks = s.blocks;
        if (blocks.empty())
            blocks = {DefaultInputBytes(), EmptyPlanBytes()};
        inputs.push_back(MakeInputMapping(mapName, blocks));
        CTaskRequest r = MakeRequest(c.Handle(), s.name, TASK_ACTION_SOLVE, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN, s.clientType);
        r.returnInputs = s.returnInputs;
        r.parallel = s.parallel;
        r.nearField = s.nearField;
        EXPECT_TRUE(c.Send(server->Handle(), NEW_TASK, r).Ok());
        auto read = c.WaitReply(READ_NOTIFICATION);
        EXPECT_TRUE(read && read->transferResult.ok == 1);
        return mapName + ".out";
    }
    std::string Submit(const std::string& name) {
        SSubmit s;
        s.name = name;
        return Submit(s);
    }

    // The id of the task running in a slot; -1 for none.
    int32_t RunningId(int slot = 0) {
        CTask t;
        return server->Server().GetSlotTask(slot, &t) ? t.id : -1;
    }
    std::vector<int32_t> QueuedIds() {
        std::vector<int32_t> ids;
        for (const CTask& t : server->Server().Lists().toSolve.GetAll())
            ids.push_back(t.id);
        return ids;
    }
    void SendStop(CTestClient& from, const std::string& name = std::string()) {
        CTaskRequest stop = MakeRequest(from.Handle(), name, 0, "", 0);
        EXPECT_TRUE(from.Send(server->Handle(), STOP_TASK, stop).Ok());
    }
};

} // namespace servertest
