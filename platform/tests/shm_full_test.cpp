// Named mappings over a /dev/shm that another user has filled: the creation is refused with
// ENOSPC, and a mapping once made stays writable whatever fills the memory afterwards. Before,
// a mapping was only sized, and the first write to a page the filesystem could not supply
// killed the writer with SIGBUS.
#include "platform/runtime_dir.h"
#include "platform/shared_mapping.h"
#include "platform/tests/private_runtime_folder.h"
#include "platform/tests/private_shared_memory.h"
#include "platform/tests/shm_objects.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using platform::SharedMapping;

// The shared memory of these tests; a mapping of kBig bytes never fits once it is filled.
constexpr size_t kSharedMemoryBytes = 1024 * 1024;
constexpr size_t kBig = 256 * 1024;

[[maybe_unused]] ::testing::Environment* const g_runtime =
    ::testing::AddGlobalTestEnvironment(new lvxtest::PrivateRuntimeFolder("lvx-shm-full"));

#define SKIP_WITHOUT_PRIVATE_SHARED_MEMORY()                                                       \
    if (!lvxtest::PrivateSharedMemory().empty())                                                   \
    GTEST_SKIP() << "no private /dev/shm: " << lvxtest::PrivateSharedMemory()

std::vector<std::string> RuntimeEntries() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(platform::RuntimeDir(), error))
        names.push_back(e.path().filename().string());
    return names;
}

// Writes every byte, as the Solver writes its results into a new output mapping.
void WriteAll(SharedMapping& mapping, uint8_t value) {
    std::memset(mapping.WritableData(), value, mapping.Size());
}

TEST(SharedMemoryFull, CreationIsRefusedAndLeavesNothing) {
    SKIP_WITHOUT_PRIVATE_SHARED_MEMORY();
    lvxtest::CSharedMemoryFiller filler;
    ASSERT_TRUE(filler.Made());
    for (const size_t size : {size_t{1024}, kBig}) {
        SCOPED_TRACE(size);
        std::error_code error;
        bool existed = true;
        std::unique_ptr<SharedMapping> mapping =
            SharedMapping::Create("Lumavex Output File for Problem 7", size, &existed, &error);
        if (mapping != nullptr)
            WriteAll(*mapping, 0x5a); // where the old code died
        EXPECT_EQ(mapping, nullptr);
        EXPECT_EQ(error, std::errc::no_space_on_device);
        EXPECT_EQ(SharedMapping::DescribeError(error), SharedMapping::kSharedMemoryFullText);
        EXPECT_FALSE(existed);
    }
    EXPECT_EQ(RuntimeEntries(), std::vector<std::string>()) << "no holders file of a refusal";
    EXPECT_EQ(lvxtest::OurSharedObjects(), std::vector<std::string>());

    // Once the memory is free again, the same name is made as if nothing had happened.
    filler.Release();
    auto mapping = SharedMapping::Create("Lumavex Output File for Problem 7", kBig);
    ASSERT_NE(mapping, nullptr);
    WriteAll(*mapping, 0x5a);
    EXPECT_EQ(mapping->Data()[kBig - 1], 0x5a);
}

TEST(SharedMemoryFull, AMappingMadeBeforeTheMemoryFillsUpStaysWritable) {
    SKIP_WITHOUT_PRIVATE_SHARED_MEMORY();
    auto early = SharedMapping::Create("Lumavex MIDetector HWND Array 6.5", kBig);
    ASSERT_NE(early, nullptr);
    lvxtest::CSharedMemoryFiller filler;
    ASSERT_TRUE(filler.Made());
    ASSERT_LT(lvxtest::SharedMemoryLeft(), size_t{4096});
    // Its pages were taken when it was made: every one of them can be written now.
    WriteAll(*early, 0x33);
    EXPECT_EQ(early->Data()[0], 0x33);
    EXPECT_EQ(early->Data()[kBig - 1], 0x33);
    // And another holder opens it with its content.
    auto other =
        SharedMapping::Open("Lumavex MIDetector HWND Array 6.5", SharedMapping::Access::ReadOnly);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Data()[kBig / 2], 0x33);
}

} // namespace

int main(int argc, char** argv) {
    // Before gtest or anything else can start a thread.
    lvxtest::PrivateSharedMemory() = lvxtest::EnterPrivateSharedMemory(kSharedMemoryBytes);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
