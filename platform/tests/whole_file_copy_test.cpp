// Copies as whole-file writes: a copy replaces its target in one step, a failed one leaves the
// target as it was and no temporary file, and a copy onto itself under another spelling of its
// path (a linked folder, a link to the file) leaves it whole.
#include "platform/whole_file_copy.h"

#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using lvxtest::FileState;
using platform::CopyWholeFile;
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(WholeFileCopy, ACopyReplacesTheTargetAndAFailedOneLeavesItAsItWas) {
    lvxtest::TempFolder tmp;
    const std::string source = tmp.Path() + "/source.dat";
    const std::string target = tmp.Path() + "/target.dat";
    const std::string big(256 * 1024, 's');
    Write(source, big);
    Write(target, "the old target");
    ASSERT_TRUE(CopyWholeFile(source, target));
    EXPECT_EQ(FileState::Of(target).bytes, big);

    Write(target, "the old target");
    const FileState before = FileState::Of(target);
    std::error_code error;
    {
        // The disk fills up part way.
        lvxtest::ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(CopyWholeFile(source, target, &error));
    }
    EXPECT_EQ(error.value(), EFBIG);
    EXPECT_EQ(FileState::Of(target), before);
    // A source that is missing touches nothing.
    EXPECT_FALSE(CopyWholeFile(tmp.Path() + "/missing.dat", target, &error));
    EXPECT_EQ(error.value(), ENOENT);
    EXPECT_EQ(FileState::Of(target), before);
    EXPECT_FALSE(CopyWholeFile(source, tmp.Path() + "/no such folder/target.dat", &error));
    EXPECT_EQ(FileState::Of(target), before);
}

TEST(WholeFileCopy, ACopyOntoItselfThroughAnotherSpellingLeavesItWhole) {
    lvxtest::TempFolder tmp;
    const std::string folder = tmp.Path() + "/real";
    fs::create_directory(folder);
    const std::string file = folder + "/result.lvx";
    const std::string bytes(100 * 1024, 'r');
    Write(file, bytes);
    fs::create_directory_symlink(folder, tmp.Path() + "/alias");
    fs::create_symlink(file, tmp.Path() + "/link.lvx");
    const FileState before = FileState::Of(file);
    for (const std::string& spelling :
         {tmp.Path() + "/alias/result.lvx", tmp.Path() + "/link.lvx", folder + "/./result.lvx"}) {
        EXPECT_TRUE(CopyWholeFile(file, spelling)) << spelling;
        EXPECT_EQ(FileState::Of(file), before) << spelling;
    }
    EXPECT_TRUE(fs::is_symlink(tmp.Path() + "/link.lvx"));
}

} // namespace
