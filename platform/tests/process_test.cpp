// Known folders, starting programs without a shell, handing a URL to the desktop viewer, and
// the fatal-signal handler, each in real processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/desktop_open.h"
#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/tests/temp_folder.h"

namespace {

// Exercises the platform's folder, process, desktop-viewer and crash code against real files and
// real processes. Several tests start the child program at LVX_PLATFORM_CHILD with a mode word,
// then judge the call by the child's exit code or by the file it wrote. Files go into a temporary
// folder made by the test, which must exist before an environment variable can point into it. Work
// that finishes in the background is polled for about five seconds at most, so a slow machine does
// not fail at once and a broken one does not hang.
const std::string kChild = LVX_PLATFORM_CHILD;

// Binary mode keeps the NULs that SplitNul needs. A file that cannot be opened reads as empty, so
// it shows up as a failed comparison in the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each piece must be closed by a NUL: "a\0\0" gives "a" and "", so empty arguments survive, while
// text after the last NUL is dropped.
std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\0') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Gives up after 500 waits of 10 ms. Size above zero only shows that something was written, so the
// writer has to move a finished file into place for the content to be complete.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && st.st_size > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(KnownFolders, XdgFoldersWhenAbsoluteElseUnderHome) {
    lvxtest::TempFolder tmp;
    lvxtest::ScopedEnv home("HOME", tmp.Path());
    {
        // The trailing slash must be gone from the result, so callers can append "/name" without
        // doubling it.
        lvxtest::ScopedEnv data("XDG_DATA_HOME", "/somewhere/data/");
        lvxtest::ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
        lvxtest::ScopedEnv docs("XDG_DOCUMENTS_DIR", "/somewhere/Documents");
        EXPECT_EQ(platform::LocalDataFolder(), "/somewhere/data");
        EXPECT_EQ(platform::ConfigHomeFolder(), "/somewhere/config");
        EXPECT_EQ(platform::DocumentsFolder(), "/somewhere/Documents");
    }
    // A relative path, a null and an empty string must each fall back to HOME. Documents falls
    // back to the home folder itself, not to a folder below it.
    lvxtest::ScopedEnv data("XDG_DATA_HOME", "data");
    lvxtest::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    lvxtest::ScopedEnv docs("XDG_DOCUMENTS_DIR", "");
    EXPECT_EQ(platform::LocalDataFolder(), tmp.Path() + "/.local/share");
    EXPECT_EQ(platform::ConfigHomeFolder(), tmp.Path() + "/.config");
    EXPECT_EQ(platform::DocumentsFolder(), tmp.Path());
}

TEST(KnownFolders, ProgramFolderIsTheFolderOfTheRunningExecutable) {
    const std::string file = platform::ProgramFile();
    // Tied to the name of the test executable: renaming the program means changing this string.
    EXPECT_EQ(std::filesystem::path(file).filename(), "platform_services_tests");
    EXPECT_EQ(platform::ProgramFolder(), std::filesystem::path(file).parent_path().string());
    EXPECT_TRUE(platform::IsDirectory(platform::ProgramFolder()));
}

TEST(KnownFolders, MakeFoldersCreatesParentsAndAcceptsExisting) {
    lvxtest::TempFolder tmp;
    const std::string deep = tmp.Path() + "/a/b c/d";
    EXPECT_TRUE(platform::MakeFolders(deep, 0700));
    EXPECT_TRUE(platform::IsDirectory(deep));
    EXPECT_TRUE(platform::MakeFolders(deep + "/", 0700));
    std::ofstream(tmp.Path() + "/file") << "x";
    // A regular file in the middle of the path cannot become a parent folder, so the call has to
    // fail.
    EXPECT_FALSE(platform::MakeFolders(tmp.Path() + "/file/sub", 0700));
    EXPECT_FALSE(platform::IsDirectory(tmp.Path() + "/file"));
    EXPECT_FALSE(platform::MakeFolders("", 0700));
}

TEST(Process, ArgumentsArriveVerbatimWithoutAnyShell) {
    lvxtest::TempFolder tmp;
    const std::string out = tmp.Path() + "/args";
    const std::string marker = tmp.Path() + "/injected";
    // The first two entries are the child's mode and output file. The rest would each be altered
    // by a shell: split, unquoted, run, expanded or lost.
    const std::vector<std::string> args = {
        "args", out, "two words", "\"quoted\"", "$(touch " + marker + ")", "; touch " + marker,
        "*",    ""};
    int pid = 0, code = -1;
    ASSERT_TRUE(platform::StartProgram(kChild, args, false, &pid));
    ASSERT_TRUE(platform::WaitProgram(pid, &code));
    EXPECT_EQ(code, 0);
    const std::vector<std::string> got = SplitNul(ReadFile(out));
    // The child records from its argv[3], which is args[2] here because argv[0] is the program
    // itself.
    EXPECT_EQ(got, std::vector<std::string>(args.begin() + 2, args.end()));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(Process, RefusedStartsAreReported) {
    lvxtest::TempFolder tmp;
    int error = 0;
    EXPECT_FALSE(platform::StartProgram(tmp.Path() + "/missing", {}, true, nullptr, &error));
    EXPECT_EQ(error, ENOENT);
    const std::string plain = tmp.Path() + "/plain";
    std::ofstream(plain) << "not a program";
    chmod(plain.c_str(), 0644);
    EXPECT_FALSE(platform::IsExecutableFile(plain));
    EXPECT_FALSE(platform::StartProgram(plain, {}, true, nullptr, &error));
    // The variable still held ENOENT from the first start, so EACCES also proves that the second
    // failure wrote its own code.
    EXPECT_EQ(error, EACCES);
    // Folders normally carry execute bits too, meaning search permission, so testing the mode bits
    // alone would accept this one.
    EXPECT_FALSE(platform::IsExecutableFile(tmp.Path()));
    EXPECT_TRUE(platform::IsExecutableFile(kChild));
}

TEST(Process, ExitStatusAndDetachedChildrenAreReaped) {
    int pid = 0, code = -1;
    ASSERT_TRUE(platform::StartProgram(kChild, {"exit", "7"}, false, &pid));
    ASSERT_TRUE(platform::WaitProgram(pid, &code));
    EXPECT_EQ(code, 7);
    ASSERT_TRUE(platform::StartProgram(kChild, {"exit", "0"}, true, &pid));
    // The reaper thread collects the child: soon it is no child of ours any more.
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Signal 0 only asks whether the id exists. A zombie still answers, so ESRCH appears only
        // once the child has been collected.
        reaped = kill(pid, 0) != 0 && errno == ESRCH;
    }
    EXPECT_TRUE(reaped) << "a detached child was left as a zombie";
}

TEST(Process, AnEndedChildCountsAsEndedBeforeItsParentCollectsIt) {
    EXPECT_FALSE(platform::HasProcessEnded(static_cast<int>(::getpid())));
    const pid_t child = ::fork();
    // _exit keeps the forked copy from running the test program's exit handlers and flushing its
    // buffered output a second time.
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    // Not collected yet: the process id still answers kill 0 as a zombie.
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = platform::HasProcessEnded(child);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
    int status = 0;
    // Getting the child's id back proves that HasProcessEnded only looked and did not collect the
    // child itself.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(platform::HasProcessEnded(child));
    // Zero is no process id; kill would take it as the caller's own process group and report it
    // alive.
    EXPECT_TRUE(platform::HasProcessEnded(0));
}

TEST(DesktopOpen, FileUrlEncodesEverythingThatIsNotPlain) {
    // Slashes stay, but a raw # would start a fragment and a raw % an escape, so they become %23
    // and %25.
    EXPECT_EQ(platform::FileUrl("/usr/share/doc/a b/#x%.html"),
              "file:///usr/share/doc/a%20b/%23x%25.html");
    // The second argument follows a literal # and is encoded as well.
    EXPECT_EQ(platform::FileUrl("/h/t.htm", "part 2"), "file:///h/t.htm#part%202");
    EXPECT_EQ(platform::FileUrl("/h/\xc3\xa9.htm"), "file:///h/%C3%A9.htm");
}

TEST(DesktopOpen, ViewerGetsFileUrlsAndWebAddressesAsOneArgument) {
    lvxtest::TempFolder tmp;
    // A stand-in viewer on PATH that records its arguments.
    const std::string fake = tmp.Path() + "/xdg-open";
    // The script writes the argument count and the first argument, then renames the result so that
    // it appears whole, as WaitForFile needs. mv has a full path because PATH holds only the
    // temporary folder.
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << tmp.Path()
                        << "/seen.tmp\"\n/bin/mv \"" << tmp.Path() << "/seen.tmp\" \"" << tmp.Path()
                        << "/seen\"\n";
    chmod(fake.c_str(), 0755);
    lvxtest::ScopedEnv path("PATH", tmp.Path());
    // Anything that could be taken for an option, another scheme, or split by the desktop's
    // helpers is refused before anything starts.
    for (const char* refused :
         {"--help", "-http://x", "ftp://example.invalid/", "javascript:alert(1)", "http://",
          "https:///etc/passwd", "http://a b/", "http://a\tb/", "http://a\nb/", "file:/etc/passwd",
          "/etc/passwd", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(platform::OpenWithDesktopViewer(refused));
    }
    for (const std::string& url : {platform::FileUrl("/doc/Lumavex Help/index.htm", "top"),
                                   std::string("http://example.invalid/a?b=c&d=%20e;f"),
                                   std::string("HTTPS://example.invalid/Path#part")}) {
        SCOPED_TRACE(url);
        // Without this, the file from the previous address would end the wait at once.
        std::remove((tmp.Path() + "/seen").c_str());
        ASSERT_TRUE(platform::OpenWithDesktopViewer(url));
        ASSERT_TRUE(WaitForFile(tmp.Path() + "/seen"));
        EXPECT_EQ(ReadFile(tmp.Path() + "/seen"), "1\n" + url + "\n");
    }
}

class CrashHandler : public ::testing::TestWithParam<const char*> {};

TEST_P(CrashHandler, ChildReportsItsOwnFramesAndDiesOfTheSignal) {
    lvxtest::TempFolder tmp;
    const std::string report = tmp.Path() + "/report";
    int pid = 0, code = -1;
    ASSERT_TRUE(platform::StartProgram(kChild, {"crash", GetParam(), report}, false, &pid));
    ASSERT_TRUE(platform::WaitProgram(pid, &code));
    const int sig = std::string(GetParam()) == "segv" ? SIGSEGV : SIGABRT;
    // On Linux SIGSEGV is 11 and SIGABRT 6, so the codes are 139 and 134. A child that survived
    // its crash would return 0.
    EXPECT_EQ(code, 128 + sig) << "the process must still end by its signal";
    const std::string text = ReadFile(report);
    // Searching backwards from position 0 can match only at the very start, so the signal line
    // must come first.
    EXPECT_EQ(text.rfind("signal " + std::to_string(sig) + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(" platform_services_child\n"), std::string::npos) << text;
    if (sig == SIGABRT) {
        // abort raises its signal from inside the C library, so a libc frame must be on the stack;
        // the bad write faults in the child's own code.
        EXPECT_NE(text.find(" libc.so.6\n"), std::string::npos) << text;
    }
}

// The child and the test both treat any word other than "segv" as an abort, so a new signal needs
// a branch in each.
INSTANTIATE_TEST_SUITE_P(Signals, CrashHandler, ::testing::Values("segv", "abort"));
