// The Solver program and its clients over a /dev/shm that another user has filled (a private
// tmpfs of this test program, platform/tests/private_shared_memory.h). Before, the first write
// into a mapping the filesystem could not supply killed the writer with SIGBUS: the Solver at
// its start and at the end of every task (all its tasks lost), a client in its send.
#include "common/storage.h"
#include "common/task_mappings.h"
#include "common/task_records.h"
#include "platform/shared_mapping.h"
#include "platform/tests/private_shared_memory.h"
#include "server/tests/solve_fixture.h"
#include "server/tests/solver_process.h"
#include "server/tests/test_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace std::chrono_literals;

namespace {

constexpr size_t kSharedMemoryBytes = 2 * 1024 * 1024;

#define SKIP_WITHOUT_PRIVATE_SHARED_MEMORY()                                                       \
    if (!lvxtest::PrivateSharedMemory().empty())                                                   \
    GTEST_SKIP() << "no private /dev/shm: " << lvxtest::PrivateSharedMemory()

class SolverOverFullSharedMemory : public ::testing::Test {
protected:
    CSolverTestHome home;
    std::vector<std::unique_ptr<platform::SharedMapping>> inputs;

    // Sends a solve task whose input mapping the client made (and keeps); true when the Solver
    // read it.
    bool Submit(CTestClient& client, uint64_t solver, const std::string& name) {
        const std::string mapName = UniqueMappingName("full");
        inputs.push_back(MakeInputMapping(mapName, {QuickProblemBytes(), EmptyPlanBytes()}));
        if (inputs.back() == nullptr)
            return false;
        CTaskRequest r = MakeRequest(client.Handle(), name, TASK_ACTION_SOLVE, mapName,
                                     CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
        r.returnInputs = 1;
        if (!client.Send(solver, NEW_TASK, r).Ok())
            return false;
        auto read = client.WaitReply(READ_NOTIFICATION, 10s);
        return read && read->transferResult.ok == 1;
    }
};

TEST_F(SolverOverFullSharedMemory, ATaskWhoseOutputCannotBeMadeFailsAndTheNextIsSolved) {
    SKIP_WITHOUT_PRIVATE_SHARED_MEMORY();
    CSolverProcess solver(home);
    const uint64_t window = WaitForSolverWindow();
    ASSERT_NE(window, 0u) << solver.Output();
    CTestClient client;

    // The input is in shared memory before the memory fills up; the output never fits.
    const std::string mapName = UniqueMappingName("full");
    inputs.push_back(MakeInputMapping(mapName, {QuickProblemBytes(), EmptyPlanBytes()}));
    ASSERT_NE(inputs.back(), nullptr);
    auto filler = std::make_unique<lvxtest::CSharedMemoryFiller>();
    ASSERT_TRUE(filler->Made());
    CTaskRequest r = MakeRequest(client.Handle(), "refused", TASK_ACTION_SOLVE, mapName,
                                 CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN);
    r.returnInputs = 1;
    ASSERT_TRUE(client.Send(window, NEW_TASK, r).Ok());
    ASSERT_TRUE(client.WaitReply(READ_NOTIFICATION, 10s));
    auto refused = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(refused) << solver.Output();
    // Solved, but not handed over: the second outcome block says why.
    EXPECT_EQ(refused->result.ok, 1);
    EXPECT_EQ(refused->transferResult.ok, 0);
    EXPECT_EQ(refused->transferResult.category, CATEGORY_MAP_FILE);
    EXPECT_EQ(refused->transferResult.value, ENOSPC);
    EXPECT_EQ(refused->contentMask, 0) << "no block lies in a mapping that was not made";
    EXPECT_EQ(GetTaskCategoryText(refused->transferResult.category, refused->transferResult.value),
              "Can't map file: the shared memory of the system (/dev/shm) is full");
    EXPECT_TRUE(solver.Running()) << solver.Output();

    // Memory again: the Solver goes on with the next task as if nothing had happened.
    filler.reset();
    inputs.clear();
    ASSERT_TRUE(Submit(client, window, "solved"));
    auto solved = client.WaitReply(OUTPUTREADY_NOTIFICATION, 30s);
    ASSERT_TRUE(solved) << solver.Output();
    EXPECT_EQ(solved->result.ok, 1);
    EXPECT_EQ(solved->transferResult.ok, 1);
    EXPECT_NE(solved->contentMask & CONTENT_RESULTS, 0);
    auto output = platform::SharedMapping::Open(solved->outputName,
                                                platform::SharedMapping::Access::ReadOnly);
    ASSERT_NE(output, nullptr);
    STaskOutputBlocks blocks;
    EXPECT_TRUE(
        ReadTaskOutputBlocks({output->Data(), output->Size()}, solved->contentMask, blocks));
    EXPECT_FALSE(blocks.input.empty());
    output.reset();

    solver.Signal(SIGTERM);
    EXPECT_EQ(solver.WaitExit(20s), 0) << solver.Output();
}

TEST_F(SolverOverFullSharedMemory, AStartWithoutSharedMemoryIsRefusedWithTheReason) {
    SKIP_WITHOUT_PRIVATE_SHARED_MEMORY();
    lvxtest::CSharedMemoryFiller filler;
    ASSERT_TRUE(filler.Made());
    CSolverProcess solver(home);
    EXPECT_EQ(solver.WaitExit(20s), 1) << solver.Output();
    EXPECT_NE(solver.Output().find("Cannot create MMF! (the shared memory of the system "
                                   "(/dev/shm) is full)"),
              std::string::npos)
        << solver.Output();
}

TEST(ClientOverFullSharedMemory, TheInputMappingIsRefusedWithTheReason) {
    SKIP_WITHOUT_PRIVATE_SHARED_MEMORY();
    CSolverTestHome home;
    CStorage params;
    const std::vector<uint8_t> bytes = QuickProblemBytes();
    params.Write(bytes.data(), 1, static_cast<int>(bytes.size()));
    lvxtest::CSharedMemoryFiller filler;
    ASSERT_TRUE(filler.Made());
    std::error_code error;
    auto mapping = CreateTaskInputMapping(TaskInputMappingName(4), {&params, nullptr}, &error);
    EXPECT_EQ(mapping, nullptr);
    EXPECT_EQ(error, std::errc::no_space_on_device);
    filler.Release();
    mapping = CreateTaskInputMapping(TaskInputMappingName(4), {&params, nullptr}, &error);
    ASSERT_NE(mapping, nullptr);
    EXPECT_FALSE(error);
    // And a second mapping of a live name is never written into.
    EXPECT_EQ(CreateTaskInputMapping(TaskInputMappingName(4), {&params}, &error), nullptr);
    EXPECT_EQ(error, std::errc::file_exists);
}

} // namespace

int main(int argc, char** argv) {
    // Before gtest or anything else can start a thread.
    lvxtest::PrivateSharedMemory() = lvxtest::EnterPrivateSharedMemory(kSharedMemoryBytes);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
