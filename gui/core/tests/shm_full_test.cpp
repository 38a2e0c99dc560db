// Lumavex's start over a /dev/shm that another user has filled (a private tmpfs of this test
// program, platform/tests/private_shared_memory.h): the table of running instances cannot be
// made and the start is refused with the reason. Before, the first write into the table killed
// the program with SIGBUS.
#include "gui/core/instance_registry.h"
#include "platform/tests/private_runtime_folder.h"
#include "platform/tests/private_shared_memory.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t kSharedMemoryBytes = 512 * 1024;

[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-registry-full"));

TEST(InstanceRegistryOverFullSharedMemory, RegistrationFailsWithTheReasonAndWorksOnceThereIsRoom) {
    if (!lvxtest::PrivateSharedMemory().empty())
        GTEST_SKIP() << "no private /dev/shm: " << lvxtest::PrivateSharedMemory();
    auto filler = std::make_unique<lvxtest::CSharedMemoryFiller>();
    ASSERT_TRUE(filler->Made());
    {
        CInstanceRegistry registry;
        EXPECT_FALSE(registry.RegisterInstance());
        EXPECT_EQ(registry.GetTableError(), std::errc::no_space_on_device);
        EXPECT_EQ(registry.GetOwnInstanceSlot(), -1);
    }
    filler.reset();
    CInstanceRegistry registry;
    ASSERT_TRUE(registry.RegisterInstance());
    EXPECT_FALSE(registry.GetTableError());
    EXPECT_EQ(registry.GetOwnInstanceSlot(), 0);
    EXPECT_EQ(registry.CountRunningInstances(), 1);
}

} // namespace

int main(int argc, char** argv) {
    // Before gtest or anything else can start a thread.
    lvxtest::PrivateSharedMemory() = lvxtest::EnterPrivateSharedMemory(kSharedMemoryBytes);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
