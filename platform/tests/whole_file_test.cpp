// The whole-file writer: the old file survives any failure byte for byte, no temporary file is
// left, a replaced file keeps its mode and a new one gets 0644 less the umask.
#include "platform/whole_file.h"

#include "platform/tests/temp_folder.h"
#include "platform/tests/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using lvxtest::FileState;
using platform::ReadWholeFile;
using platform::WholeFileRead;
using platform::WholeFileStep;
using platform::WriteWholeFile;

namespace {

bool Write(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, text.data(), text.size(), true);
}

} // namespace

TEST(WholeFile, AFailurePartWayLeavesTheOldFileAndNoTemporary) {
    lvxtest::TempFolder tmp;
    const std::string path = tmp.Path() + "/target.dat";
    ASSERT_TRUE(Write(path, "the old content"));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const FileState before = FileState::Of(path);
    const std::string big(64 * 1024, 'x');

    // A writer that fails after half its bytes (an injected failure).
    std::error_code error;
    WholeFileStep step = WholeFileStep::None;
    EXPECT_FALSE(WriteWholeFile(
        path,
        [&](int fd, const std::string&) {
            return ::write(fd, big.data(), big.size() / 2) < 0 ? errno : EIO;
        },
        true, &error, &step));
    EXPECT_EQ(error.value(), EIO);
    EXPECT_EQ(step, WholeFileStep::Write);
    EXPECT_EQ(FileState::Of(path), before);

    // A disk that fills up part way.
    {
        lvxtest::ScopedFileSizeLimit limit(1024);
        EXPECT_FALSE(WriteWholeFile(path, big.data(), big.size(), true, &error, &step));
    }
    EXPECT_EQ(error.value(), EFBIG);
    EXPECT_EQ(step, WholeFileStep::Write);
    EXPECT_EQ(FileState::Of(path), before);
}

TEST(WholeFile, ARenameThatFailsLeavesNoTemporary) {
    lvxtest::TempFolder tmp;
    const std::string path = tmp.Path() + "/taken";
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((path + "/inside").c_str(), 0755), 0);
    const FileState before = FileState::Of(path + "/inside");
    std::error_code error;
    WholeFileStep step = WholeFileStep::None;
    EXPECT_FALSE(WriteWholeFile(path, "x", 1, true, &error, &step));
    EXPECT_EQ(step, WholeFileStep::Replace);
    EXPECT_EQ(FileState::Of(path + "/inside").folder, before.folder);
    EXPECT_EQ(FileState::Of(path).folder, (std::set<std::string>{"taken"}));
}

TEST(WholeFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    lvxtest::TempFolder tmp;
    const std::string kept = tmp.Path() + "/kept";
    ASSERT_TRUE(Write(kept, "one"));
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    ASSERT_TRUE(Write(kept, "two"));
    EXPECT_EQ(FileState::Of(kept).mode, 0600u);
    EXPECT_EQ(FileState::Of(kept).bytes, "two");

    const mode_t old = ::umask(027);
    const std::string fresh = tmp.Path() + "/fresh";
    const bool written = Write(fresh, "new");
    ::umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(FileState::Of(fresh).mode, 0640u);
}

TEST(WholeFile, RefusedReplacementNeverTouchesTheTarget) {
    lvxtest::TempFolder tmp;
    const std::string path = tmp.Path() + "/mine";
    ASSERT_TRUE(Write(path, "mine"));
    const FileState before = FileState::Of(path);
    std::error_code error;
    EXPECT_FALSE(WriteWholeFile(path, "theirs", 6, false, &error));
    EXPECT_EQ(error.value(), EEXIST);
    EXPECT_EQ(FileState::Of(path), before);
}

TEST(WholeFile, AWriterByNameFillsTheTemporaryInPlace) {
    lvxtest::TempFolder tmp;
    const std::string path = tmp.Path() + "/named";
    ASSERT_TRUE(WriteWholeFile(
        path,
        [](int, const std::string& temporary) {
            std::FILE* f = std::fopen(temporary.c_str(), "wb");
            if (f == nullptr)
                return errno;
            std::fputs("by name", f);
            return std::fclose(f) == 0 ? 0 : errno;
        },
        true));
    EXPECT_EQ(FileState::Of(path).bytes, "by name");
    EXPECT_EQ(FileState::Of(path).folder, (std::set<std::string>{"named"}));
}

// A name of 255 bytes is one the system takes; the temporary beside it has a short name of its
// own, so every legal name can be written (with the target's name and an ending added, names
// of 241 bytes and more failed with ENAMETOOLONG).
TEST(WholeFile, ANameAsLongAsTheSystemAllowsIsWritten) {
    lvxtest::TempFolder tmp;
    const long limit = ::pathconf(tmp.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GE(limit, 255);
    for (size_t length : {200u, 241u, 250u, 255u}) {
        const std::string name(length, 'n');
        const std::string path = tmp.Path() + "/" + name;
        std::error_code error;
        EXPECT_TRUE(WriteWholeFile(path, "long", 4, true, &error)) << length << ": " << error;
        EXPECT_EQ(FileState::Of(path).bytes, "long") << length;
        EXPECT_TRUE(WriteWholeFile(path, "again", 5, true, &error)) << length << ": " << error;
        EXPECT_EQ(FileState::Of(path).bytes, "again") << length;
        EXPECT_EQ(FileState::Of(path).folder, (std::set<std::string>{name})) << length;
        ::unlink(path.c_str());
    }
}

// A settings or result file that is a symbolic link is written through it: the file it leads to
// gets the bytes (keeping its mode), the link stays a link, and a relative link counts from its
// own folder, link after link. Before, the rename put a plain file in the link's place and left
// the target as it was.
TEST(WholeFile, ASymbolicLinkIsWrittenThrough) {
    lvxtest::TempFolder tmp;
    const std::string real = tmp.Path() + "/elsewhere";
    ASSERT_EQ(::mkdir(real.c_str(), 0755), 0);
    const std::string target = real + "/settings.dat";
    ASSERT_TRUE(Write(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    const std::string absolute = tmp.Path() + "/absolute";
    const std::string relative = tmp.Path() + "/relative";
    const std::string chained = tmp.Path() + "/chained";
    ASSERT_EQ(::symlink(target.c_str(), absolute.c_str()), 0);
    ASSERT_EQ(::symlink("elsewhere/settings.dat", relative.c_str()), 0);
    ASSERT_EQ(::symlink("relative", chained.c_str()), 0);
    for (const std::string& link : {absolute, relative, chained}) {
        const std::string text = "through " + link;
        std::error_code error;
        ASSERT_TRUE(WriteWholeFile(link, text.data(), text.size(), true, &error)) << error;
        struct stat st {};
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
        EXPECT_EQ(FileState::Of(target).bytes, text);
        EXPECT_EQ(FileState::Of(target).mode, 0600u);
        EXPECT_EQ(FileState::Of(target).folder, (std::set<std::string>{"settings.dat"}));
    }
    // A link that leads nowhere yet names the file to make.
    const std::string dangling = tmp.Path() + "/dangling";
    ASSERT_EQ(::symlink("elsewhere/new.dat", dangling.c_str()), 0);
    ASSERT_TRUE(Write(dangling, "made"));
    EXPECT_EQ(FileState::Of(real + "/new.dat").bytes, "made");
    // Refused replacement takes the link as the name it is.
    std::error_code error;
    EXPECT_FALSE(WriteWholeFile(tmp.Path() + "/absolute", "x", 1, false, &error));
    EXPECT_EQ(error.value(), EEXIST);
    // A loop of links is refused, and the links stay.
    const std::string a = tmp.Path() + "/loop-a", b = tmp.Path() + "/loop-b";
    ASSERT_EQ(::symlink("loop-b", a.c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", b.c_str()), 0);
    EXPECT_FALSE(WriteWholeFile(a, "x", 1, true, &error));
    EXPECT_EQ(error.value(), ELOOP);
    struct stat st {};
    ASSERT_EQ(::lstat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(WholeFile, AReadTakesTheWholeFileUpToItsLimit) {
    lvxtest::TempFolder tmp;
    const std::string path = tmp.Path() + "/data";
    // Larger than one read's buffer, so that the limit is met across reads.
    const std::string content(70000, 'x');
    ASSERT_TRUE(WriteWholeFile(path, content.data(), content.size(), true));
    struct Case {
        size_t limit;
        WholeFileRead result;
    } const cases[] = {
        {content.size(), WholeFileRead::Read},
        {content.size() + 1, WholeFileRead::Read},
        {content.size() - 1, WholeFileRead::TooLarge},
        {0, WholeFileRead::TooLarge},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        EXPECT_EQ(ReadWholeFile(path, c.limit, &bytes), c.result) << c.limit;
        EXPECT_EQ(bytes, c.result == WholeFileRead::Read ? content : std::string()) << c.limit;
    }
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(tmp.Path() + "/missing", 100, &bytes), WholeFileRead::NotOpened);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(tmp.Path(), 100, &bytes), WholeFileRead::Failed); // a folder
}
