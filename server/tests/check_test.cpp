// Check tasks through the server: the client's CHECKED_NOTIFICATION with the memory estimates,
// the separating-solver flag and, for a failing scan step, the step's context.
#include "server/tests/fake_computation.h"
#include "server/tests/server_fixtures.h"
#include "server/tests/test_client.h"

#include "common/storage.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/units.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs check tasks through a server thread whose computations are scripted fakes, and reads the
// outcome from the client's CHECKED_NOTIFICATION. A test fills the shared script first, then calls
// Start, then SubmitCheck, which packs the serialised input and an optional scan plan into a
// shared mapping and sends the request. The script's callbacks run on the server's side while the
// test waits, so what they capture by reference is looked at or changed by the test only after a
// reply has arrived.
std::vector<uint8_t> Bytes(CStorage& s) {
    std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
    // The data() of an empty vector may be null, so an empty storage is not copied at all.
    if (!out.empty())
        s.CopyTo(out.data());
    return out;
}

// A grating of period 1000 nm in air at 600 nm with N = 100 and L = 20.
std::vector<uint8_t> StackInputBytes() {
    servertest::CStack stack(3);
    stack.in.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
    stack.in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
    stack.in.CollocationPoints() = 100;
    stack.in.GreenTerms() = 20;
    CStorage s;
    stack.in.Write(&s);
    return Bytes(s);
}

// Wavelengths 500, 550, 600 nm: three steps of one range.
std::vector<uint8_t> ThreeStepPlanBytes() {
    CScanParams plan;
    // Both ends count: (600 - 500) / 50 + 1 = 3 steps, which the scanning tests below rely on.
    EXPECT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 50, 100, 20, false, false, 1, 1));
    CStorage s;
    Scan_Write(&plan, &s, false);
    return Bytes(s);
}

class CheckTest : public ::testing::Test {
protected:
    // Shared with the factory and through it with each fake, so the counters and callbacks seen
    // here are the ones the server's computations use.
    std::shared_ptr<SFakeScript> script = std::make_shared<SFakeScript>();
    std::unique_ptr<CServerThread> server;
    CTestClient client;
    // Kept until the fixture goes, so a mapping outlives the submit that made it, however late the
    // server turns to its blocks.
    std::vector<std::unique_ptr<platform::SharedMapping>> mappings;

    // Call this after the script is filled: the fakes read its callbacks without a lock.
    void Start() {
        STaskServerOptions o;
        o.title.clear();
        o.sendTimeout = 2000ms;
        o.computationFactory = FakeFactory(script);
        server = std::make_unique<CServerThread>(o);
    }

    // Returns once the server has confirmed reading the input, not when the check is done; the
    // caller still has to wait for CHECKED_NOTIFICATION. A failed ASSERT in here leaves only this
    // helper, and the test body goes on.
    void SubmitCheck(const std::string& name, const std::vector<uint8_t>& plan = {}) {
        const std::string mapName = UniqueMappingName("check");
        std::vector<std::vector<uint8_t>> blocks = {StackInputBytes()};
        uint16_t mask = CONTENT_INPUT_PARAMS;
        if (!plan.empty()) {
            blocks.push_back(plan);
            // The mask has to agree with the blocks in the mapping: input alone for a single
            // check, input and then plan for a scan.
            mask |= CONTENT_SCAN_PLAN;
        }
        // The mapping must exist before the request goes out, since the request carries only its
        // name.
        mappings.push_back(MakeInputMapping(mapName, blocks));
        CTaskRequest r = MakeRequest(client.Handle(), name, TASK_ACTION_CHECK, mapName, mask);
        ASSERT_TRUE(client.Send(server->Handle(), NEW_TASK, r).Ok());
        auto read = client.WaitReply(READ_NOTIFICATION);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->transferResult.ok, 1);
    }
};

TEST_F(CheckTest, SingleCheckAnswersTheEstimatesAndTheSeparatingFlag) {
    // Differs from the script's default of 1, so the 0 in the reply shows that the flag was really
    // passed on.
    script->separating = 0;
    // Three different numbers, so that a mix-up of the fields in the reply would be noticed.
    script->estimate = [](int, CInParams*) { return STaskMemoryEstimate{1000, 3000, 2000}; };
    Start();
    SubmitCheck("single");
    auto reply = client.WaitReply(CHECKED_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->taskName, "single");
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->result.physicalMemory, 1000);
    EXPECT_EQ(reply->result.virtualMemoryWithCache, 3000);
    EXPECT_EQ(reply->result.virtualMemoryWithoutCache, 2000);
    EXPECT_EQ(reply->result.separatingSolverUsable, 0);
    // A check without a scan plan has no step to point to and answers -1; the failing scan step
    // further down answers 1.
    EXPECT_EQ(reply->result.contextCount, -1);
}

TEST_F(CheckTest, FailuresBecomeTheirCategories) {
    struct Case {
        std::function<void()> fail;
        int32_t category;
        int32_t value;
    };
    // A check exception is answered with its GetCode(), an LVX exception with the number it was
    // made with, and another standard exception with the unknown category and 0.
    const std::vector<Case> cases = {
        {[] { throw CCheckException(12); }, CATEGORY_CHECK, CCheckException(12).GetCode()},
        {[] { throw CLvxException(4); }, CATEGORY_LVX, 4},
        {[] { throw std::runtime_error("unforeseen"); }, CATEGORY_UNKNOWN, 0},
    };
    size_t next = 0;
    // The callback picks its case through next, which advances only after the reply is in. One
    // server takes all the cases in turn, so a failed check must leave it able to run the
    // following one.
    script->onCheck = [&](int, CInParams*) { cases[next].fail(); };
    Start();
    for (; next < cases.size(); ++next) {
        SubmitCheck("failing");
        auto reply = client.WaitReply(CHECKED_NOTIFICATION);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result.ok, 0);
        EXPECT_EQ(reply->result.category, cases[next].category);
        EXPECT_EQ(reply->result.value, cases[next].value);
    }
}

TEST_F(CheckTest, ScanningCheckTakesTheLargestEstimatesOverTheSteps) {
    // The physical maximum comes from step 1, the virtual ones from step 3.
    script->estimate = [](int call, CInParams*) {
        // Step 1 gives 900/100/100, step 2 gives 100/100/140 and step 3 gives 100/150/210. The
        // expected 900/150/210 belongs to no single step, so each field needs its own maximum. The
        // call number is the one the fake stored in Check, so the estimate has to follow the check
        // of the same step.
        return call == 1 ? STaskMemoryEstimate{900, 100, 100}
                         : STaskMemoryEstimate{100, 50u * call, 70u * call};
    };
    std::vector<double> wavelengths;
    script->onCheck = [&](int, CInParams* in) {
        wavelengths.push_back(in->Wavelength().GetValueIn(LENGTH_UNIT_NM));
    };
    Start();
    SubmitCheck("scan", ThreeStepPlanBytes());
    auto reply = client.WaitReply(CHECKED_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 1);
    EXPECT_EQ(reply->result.physicalMemory, 900);
    EXPECT_EQ(reply->result.virtualMemoryWithCache, 150);
    EXPECT_EQ(reply->result.virtualMemoryWithoutCache, 210);
    ASSERT_EQ(wavelengths.size(), 3u);
    // The submitted input itself holds 600 nm, so 500 here proves that the step's wavelength was
    // put into it before the check.
    EXPECT_NEAR(wavelengths[0], 500, 1e-9);
    EXPECT_NEAR(wavelengths[2], 600, 1e-9);
}

TEST_F(CheckTest, AFailingStepIsAnsweredWithItsContext) {
    script->onCheck = [](int call, CInParams*) {
        if (call == 3)
            throw CCheckException(7);
    };
    Start();
    SubmitCheck("scan", ThreeStepPlanBytes());
    auto reply = client.WaitReply(CHECKED_NOTIFICATION);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.ok, 0);
    EXPECT_EQ(reply->result.category, CATEGORY_CHECK);
    EXPECT_EQ(reply->result.value, CCheckException(7).GetCode()); // the code word
    EXPECT_EQ(reply->result.contextCount, 1);
    EXPECT_EQ(reply->result.group[0], SCAN_GROUP_REAL);
    // Parameter, step and range count from 1: the third wavelength, 600 nm, is step 3 of range 1.
    EXPECT_EQ(reply->result.parameter[0], 1);
    EXPECT_EQ(reply->result.step[0], 3);
    EXPECT_EQ(reply->result.range[0], 1);
    // The two good steps and the failing one are checked once each, with no repeat after the
    // failure.
    EXPECT_EQ(script->checks.load(), 3);
}

TEST_F(CheckTest, ChecksSubmittedTogetherAreAllAnswered) {
    std::atomic<int> inside{0};
    script->onCheck = [&](int, CInParams*) {
        ++inside;
        // Holds each check for a while so that the three can overlap.
        std::this_thread::sleep_for(50ms);
    };
    Start();
    SubmitCheck("a");
    SubmitCheck("b");
    SubmitCheck("c");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        auto reply = client.WaitReply(CHECKED_NOTIFICATION);
        ASSERT_TRUE(reply);
        names.push_back(reply->taskName);
    }
    // Checks that overlap may finish in any order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // How many threads are used depends on timing, so only the bounds are tested: at least one,
    // and no more than one for each task.
    EXPECT_GE(server->Server().GetCheckThreadCount(), 1);
    EXPECT_LE(server->Server().GetCheckThreadCount(), 3);
}

} // namespace
