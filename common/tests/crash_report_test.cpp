// Crash reports written by a crashing child program, and the pieces of the report that can be
// checked in this process.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/data_folders.h"
#include "common/tests/services_fixture.h"
#include "common/unhandled_exception_filter.h"
#include "platform/crash_handler.h"
#include "platform/known_folders.h"

using lvxtest::PrivateHome;

namespace {

// Runs a private copy of the child from `folder`, so that its program folder (where the
// report goes) is private to the test; returns the exit code and the report file it named.
int RunCrashChild(const std::string& folder, const char* how, std::string& report,
                  const std::string& outputFolder = std::string()) {
    // A caller names a separate output folder when the program folder cannot take new files;
    // otherwise the output files lie beside the program.
    const std::string output = outputFolder.empty() ? folder : outputFolder;
    const std::string program = folder + "/common_services_child";
    // A copy already in the folder is reused, because copy_file without options fails on an
    // existing target. Tests can thus start several children from one folder, or place the copy
    // before they make the folder read-only.
    if (!std::filesystem::exists(program))
        std::filesystem::copy_file(lvxtest::kChild, program);
    const std::string out = output + "/stdout";
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output tells where its report file is.
        freopen(out.c_str(), "w", stdout);
        freopen((output + "/stderr").c_str(), "w", stderr);
        execl(program.c_str(), program.c_str(), "crash", how, static_cast<char*>(nullptr));
        // Reached just when execl fails. _exit ends the forked copy without running the test
        // program's exit handlers or flushing the buffers it inherited.
        _exit(127);
    }
    int code = -1;
    if (!platform::WaitProgram(pid, &code))
        return -1;
    // Read after the child has ended, so the file is complete. The first line is the report's
    // path; a child that printed nothing gives an empty name.
    const std::vector<std::string> lines = lvxtest::Lines(lvxtest::ReadFile(out));
    report = lines.empty() ? std::string() : lines[0];
    return code;
}

// Shell patterns (fnmatch) describe the report's lines: "[0-9A-F]" repeated n times etc.
std::string Repeat(const char* cls, int n) {
    // fnmatch has no repeat count, so the class is written out: Repeat("[0-9]", 2) gives
    // "[0-9][0-9]".
    std::string out;
    for (int i = 0; i < n; ++i)
        out += cls;
    return out;
}

// The pattern must cover the whole text, not a part of it. With flags 0 a "*" or "?" also matches
// a slash.
bool Matches(const std::string& text, const std::string& pattern) {
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

// Sixteen letters, enough for one per half byte, so a byte takes two. An empty text fails, so that
// a missing field cannot pass as a valid one.
bool AllLettersAToP(const std::string& text) {
    for (char ch : text) {
        if (ch < 'A' || ch > 'P')
            return false;
    }
    return !text.empty();
}

const char kSeparator[] = "======================================================================";

// Checks the report's sections and their order and returns its lines.
std::vector<std::string> CheckReportLayout(const std::string& text) {
    const std::vector<std::string> lines = lvxtest::Lines(text);
    // EXPECT instead of ASSERT, since a gtest ASSERT can return from void functions only. The
    // empty check below therefore has to guard lines[0] by itself.
    EXPECT_GE(lines.size(), 40u);
    if (lines.empty())
        return lines;
    const std::string d2 = Repeat("[0-9]", 2);
    // Matches a title ending such as "(Jan  5 2030, 07:08:09)": the day may be padded with a
    // blank. The parentheses are plain characters for fnmatch with flags 0.
    EXPECT_TRUE(Matches(lines[0], "Lumavex Release Build ([A-Z][a-z][a-z] [ 0-9][0-9] " +
                                      Repeat("[0-9]", 4) + ", " + d2 + ":" + d2 + ":" + d2 + ")"))
        << lines[0];
    const std::vector<std::string> headings = {"CRASH INFORMATION:",
                                               "CPU REGISTERS:",
                                               "STACK TRACE:",
                                               "SYSTEM INFORMATION:",
                                               "OPERATING SYSTEM VERSION INFORMATION:",
                                               "LIBRARIES VERSIONS:",
                                               "BINARY DUMP:",
                                               "SIGNATURE:"};
    // h counts the separators met so far and is at the same time the index of the heading that
    // must follow the next one.
    size_t h = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == kSeparator) {
            EXPECT_LT(h, headings.size());
            if (h < headings.size() && i + 1 < lines.size()) {
                EXPECT_EQ(lines[i + 1], headings[h]);
            }
            // Counted past the end of the list too, so the comparison after the loop fails both
            // for a missing section and for one too many. The index check above keeps headings[h]
            // in range meanwhile.
            ++h;
        }
    }
    EXPECT_EQ(h, headings.size());
    return lines;
}

// Finds the first line equal to the whole text. A missing line gives lines.size(), so a caller's
// check that "index + n" is less than the size fails for it as well.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line)
            return i;
    }
    return lines.size();
}

// One way to crash: the argument given to the child, the signal it must end by, and the code line
// and parameter count its report must show.
struct SCrashCase {
    const char* how;
    int signal;
    const char* codeLine;
    int parameters;
};

class CrashReport : public ::testing::TestWithParam<SCrashCase> {};

} // namespace

TEST_P(CrashReport, ChildLeavesAReportWithItsOwnFrames) {
    const SCrashCase& c = GetParam();
    lvxtest::TempFolder folder;
    std::string report;
    // An end by signal is expected as 128 plus its number, as shells report it: SIGSEGV, 11 on
    // Linux, gives 139.
    EXPECT_EQ(RunCrashChild(folder.Path(), c.how, report), 128 + c.signal)
        << "the program must still end by its signal";
    const std::string d2 = Repeat("[0-9]", 2);
    // Year, then month, day, hour, minute and second with two digits each, as in
    // "_2030_01_05_07_08_09.txt". The folder path becomes part of the pattern, so it has to be
    // free of pattern characters.
    const std::string name = folder.Path() + "/Lumavex Crash Report File_" + Repeat("[0-9]", 4) +
                             "_" + d2 + "_" + d2 + "_" + d2 + "_" + d2 + "_" + d2 + ".txt";
    // ASSERT, since everything below reads the file of this name.
    ASSERT_TRUE(Matches(report, name)) << report;
    const std::string text = lvxtest::ReadFile(report);
    const std::vector<std::string> lines = CheckReportLayout(text);

    const size_t info = IndexOf(lines, "CRASH INFORMATION:");
    ASSERT_LT(info + 5, lines.size());
    EXPECT_TRUE(Matches(lines[info + 1], "Crash address:" + Repeat("[0-9a-f]", 8)));
    EXPECT_EQ(lines[info + 2], c.codeLine);
    EXPECT_EQ(lines[info + 3], "Exception flags: 00000000");
    EXPECT_EQ(lines[info + 4], "Number of parameters: " + std::to_string(c.parameters));
    // Of the cases listed below the suite only the access violation carries parameters: the kind
    // of access, 1 for a write, and the address, hexadecimal 10 for 16.
    if (c.parameters == 2) {
        EXPECT_EQ(lines[info + 5], "Parameter #0: 0000000000000001") << "a write access";
        EXPECT_EQ(lines[info + 6], "Parameter #1: 0000000000000010") << "at address 16";
    }
    const size_t registers = IndexOf(lines, "CPU REGISTERS:");
    ASSERT_LT(registers + 1, lines.size());
    EXPECT_EQ(lines[registers + 1], "");

    // Frames: address, four parameters and module; the crashing module is among them.
    const std::string hex8 = Repeat("[0-9A-F]", 8);
    // The final "?*" asks for at least one character of module name after the parameters.
    const std::string frame = "0x" + Repeat("[0-9A-F]", 16) + " (0x" + hex8 + " 0x" + hex8 + " 0x" +
                              hex8 + " 0x" + hex8 + ") ?*";
    std::set<std::string> modules;
    // If the heading is missing, i starts past the end, the loop does nothing and modules stays
    // empty; the check for the child's own module then fails.
    size_t i = IndexOf(lines, "STACK TRACE:") + 1;
    for (; i < lines.size() && lines[i] != kSeparator; ++i) {
        ASSERT_TRUE(Matches(lines[i], frame)) << lines[i];
        // The first ") " closes the four parameters, and the 2 skips both characters. The match
        // just asserted guarantees that it is found.
        const std::string module = lines[i].substr(lines[i].find(") ") + 2);
        EXPECT_EQ(module.find(' '), std::string::npos) << lines[i];
        modules.insert(module);
    }
    EXPECT_TRUE(modules.count("common_services_child")) << text;
    // abort raises its signal from inside the C library, so the stack must show a frame of that
    // library too.
    if (c.signal == SIGABRT) {
        EXPECT_TRUE(modules.count("libc.so.6")) << text;
    }

    const size_t system = IndexOf(lines, "SYSTEM INFORMATION:");
    ASSERT_LT(system + 10, lines.size());
    // rfind with position 0 can match at the start only, which makes it a test for a prefix.
    EXPECT_EQ(lines[system + 1].rfind("wProcessorArchitecture == ", 0), 0u);
    // The child ran on this machine, so the page size asked for here is the one its report must
    // hold.
    EXPECT_EQ(lines[system + 2], "dwPageSize == " + std::to_string(sysconf(_SC_PAGESIZE)));
    const size_t libraries = IndexOf(lines, "LIBRARIES VERSIONS:");
    ASSERT_LT(libraries + 3, lines.size());
    // In a shell pattern "[0-9]*" is one digit followed by anything, not a run of digits; "2.31"
    // and "2.4" both fit.
    EXPECT_TRUE(Matches(lines[libraries + 1], "libc.so.6: [0-9]*.[0-9]*, Build [0-9]*"))
        << lines[libraries + 1];
    EXPECT_TRUE(Matches(lines[libraries + 3], "libstdc++.so.6: [0-9]*.[0-9]*, Build [0-9]*"))
        << lines[libraries + 3];
    // IndexOf gives the size for a missing line, so "not equal" means that the line is there.
    EXPECT_NE(IndexOf(lines, "libGLU.so.1 NOT FOUND"), lines.size())
        << "not loaded in this program";

    // Binary dump: 1024 bytes after two 8-character fields, 80 characters a line, then an
    // empty line; the signature is 16 characters without a line break.
    const size_t dump = IndexOf(lines, "BINARY DUMP:");
    // The letters are summed over the lines, whatever the line lengths: 16 for the two fields and
    // 2048 for 1024 bytes, 2064 in all. At 80 a line that takes at least 26 lines.
    size_t characters = 0;
    size_t j = dump + 1;
    for (; j < lines.size() && !lines[j].empty(); ++j) {
        EXPECT_TRUE(AllLettersAToP(lines[j])) << lines[j];
        EXPECT_LE(lines[j].size(), 80u);
        characters += lines[j].size();
    }
    EXPECT_EQ(characters, 16u + 2 * 1024u);
    // Searched in the raw text, because splitting into lines would hide a line break at the end.
    // The search runs backwards, since the signature is the last section.
    const size_t signature = text.rfind("SIGNATURE:\n");
    ASSERT_NE(signature, std::string::npos);
    // 11 is the length of "SIGNATURE:" with its line break. A line break after the signature would
    // make the rest 17 characters long and fail the next check.
    const std::string folded = text.substr(signature + 11);
    EXPECT_EQ(folded.size(), 16u) << folded;
    EXPECT_TRUE(AllLettersAToP(folded)) << folded;

    const std::string message = lvxtest::ReadFile(folder.Path() + "/stderr");
    EXPECT_NE(message.find("Lumavex error: ATTENTION! The program performed an illegal operation "
                           "and will be closed now. Please, send the crash report to the "
                           "developers."),
              std::string::npos)
        << message;
}

// The last argument names each test after its `how` text. gtest wants such names unique and made
// of letters, digits and underscores, which binds the texts chosen here.
INSTANTIATE_TEST_SUITE_P(
    Signals, CrashReport,
    ::testing::Values(
        SCrashCase{"segv", SIGSEGV, "Exception code:c0000005, EXCEPTION_ACCESS_VIOLATION", 2},
        SCrashCase{"abort", SIGABRT, "Exception code:40000015", 0},
        SCrashCase{"fpe", SIGFPE, "Exception code:c000008e, EXCEPTION_FLT_DIVIDE_BY_ZERO", 0}),
    [](const auto& info) { return std::string(info.param.how); });

// The child waiting in `folder` (a private copy of it), its report named; -1 when it did not
// start.
pid_t StartWaitingChild(const std::string& folder, std::string& report) {
    const std::string program = folder + "/common_services_child";
    if (!std::filesystem::exists(program))
        std::filesystem::copy_file(lvxtest::kChild, program);
    const std::string out = folder + "/stdout";
    // The output of an earlier child in this folder must go first: the loop below could otherwise
    // read the old report name before the new child has reopened the file.
    std::filesystem::remove(out);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen(out.c_str(), "w", stdout);
        execl(program.c_str(), program.c_str(), "crash", "wait", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls up to 500 times with 10 ms between tries, about five seconds. `report` must come in
    // empty, or the loop is skipped and the old name is taken for an answer.
    for (int i = 0; i < 500 && report.empty(); ++i) {
        const std::vector<std::string> lines = lvxtest::Lines(lvxtest::ReadFile(out));
        if (!lines.empty())
            report = lines[0];
        else
            usleep(10000);
    }
    return report.empty() ? -1 : pid;
}

// Gives the file names without the folder, sorted because a directory iterator promises no order.
// The prefix leaves out the program copy and its output files.
std::vector<std::string> ReportsIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Lumavex Crash Report File_", 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Ended by a person or a session (Ctrl+C, kill, logout), the program leaves no empty report,
// and still ends by the signal.
TEST(CrashReportFile, SigintAndSigtermRemoveTheReservation) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        lvxtest::TempFolder folder;
        std::string report;
        const pid_t pid = StartWaitingChild(folder.Path(), report);
        ASSERT_GT(pid, 0);
        struct stat st {};
        // The file is there although nothing has crashed: the name is reserved while the program
        // runs.
        ASSERT_EQ(stat(report.c_str(), &st), 0);
        // The mask keeps the permission bits and drops the file type, so 0600 means reading and
        // writing for the owner and nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "registers and addresses are the user's alone";
        ASSERT_EQ(kill(pid, signal), 0);
        int code = -1;
        ASSERT_TRUE(platform::WaitProgram(pid, &code));
        EXPECT_EQ(code, 128 + signal);
        EXPECT_EQ(ReportsIn(folder.Path()), std::vector<std::string>{});
    }
}

// What a run ended by kill -9 left is swept at the next start: the empty reports no process
// holds. The reservation of a running instance, a report with content, another program's
// report and a file that only looks like a report stay.
TEST(CrashReportFile, AStartRemovesTheEmptyReportsOfProcessesThatAreGone) {
    lvxtest::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    std::string live;
    // Started before the abandoned files are written, so that the sweep tested here is the one of
    // the clean run further down.
    const pid_t running = StartWaitingChild(folder.Path(), live);
    ASSERT_GT(running, 0);
    const std::string title = "Lumavex Crash Report File";
    // Both forms of a report's name: the plain one and the one with a number at its end.
    const std::vector<std::string> abandoned = {title + "_2026_01_02_03_04_05.txt",
                                                title + "_2026_01_02_03_04_05_2.txt"};
    for (const std::string& name : abandoned)
        lvxtest::WriteFile(dir + name, "");
    const std::vector<std::string> kept = {
        title + "_2026_01_02_03_04_06.txt",   // a crash's record
        title + "_2026_01_02_03_04.txt",      // not a report's name
        title + "_2026_01_02_03_04_07_x.txt", // nor this
        "Sulcarel Crash Report_2026_01_02_03_04_05.txt",
    };
    // Only this one has content. The empty ones after it must stay because of their names alone.
    lvxtest::WriteFile(dir + kept[0], "report");
    for (size_t i = 1; i < kept.size(); ++i)
        lvxtest::WriteFile(dir + kept[i], "");
    std::string report;
    // The start of this run does the sweeping. It writes to the same stdout file as the waiting
    // child, whose report name therefore had to be read earlier.
    EXPECT_EQ(RunCrashChild(folder.Path(), "clean", report), 0);
    for (const std::string& name : abandoned)
        EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(live)) << "a running instance keeps its reservation";
    // The waiting child is ended and waited for here, so that it does not outlive the test; its
    // own reservation must go with it.
    ASSERT_EQ(kill(running, SIGTERM), 0);
    int code = -1;
    ASSERT_TRUE(platform::WaitProgram(running, &code));
    EXPECT_FALSE(std::filesystem::exists(live));
}

TEST(CrashReportFile, CleanExitLeavesNoReport) {
    lvxtest::TempFolder folder;
    std::string report;
    EXPECT_EQ(RunCrashChild(folder.Path(), "clean", report), 0);
    // Without this check an empty name would pass the last one, since no file of an empty name
    // exists.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.rfind(folder.Path() + "/Lumavex Crash Report File_", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(report)) << "the unused report file must be removed";
}

TEST_F(PrivateHome, ReportGoesToUserDataWhenTheProgramFolderIsReadOnly) {
    // Root could write to the folder in spite of its mode, and the report would not move to the
    // user's data.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    lvxtest::TempFolder folder;
    // Copied before the folder loses its write permission; RunCrashChild then finds the program
    // there and copies nothing.
    std::filesystem::copy_file(lvxtest::kChild, folder.Path() + "/common_services_child");
    chmod(folder.Path().c_str(), 0555);
    std::string report;
    // The child's output goes to the home folder, since stdout and stderr files could not be
    // created in the read-only one.
    const int code = RunCrashChild(folder.Path(), "segv", report, home.Path());
    // Made writable again before the checks, so that the folder's content can be deleted however
    // they turn out.
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(code, 128 + SIGSEGV);
    EXPECT_EQ(report.rfind(UserData() + "Lumavex Crash Report File_", 0), 0u) << report;
    EXPECT_TRUE(std::filesystem::exists(report));
}

TEST(CrashReportFile, ReservedInTheProgramFolderAndRemovedOnDestruction) {
    std::string name;
    {
        // The inner block sets the filter's lifetime: the file must exist until the closing brace
        // and be gone after it.
        CUnhandledExceptionFilter filter("Sulcarel Crash Report");
        name = CUnhandledExceptionFilter::GetReportFileName();
        // Beside the program, unless the user may not write there.
        const std::string program = platform::ProgramFolder();
        if (platform::IsWritableDirectory(program)) {
            EXPECT_EQ(std::filesystem::path(name).parent_path(), program);
        } else {
            // parent_path drops the last slash, which the user data folder's name carries, so it
            // is added for the comparison.
            EXPECT_EQ(std::filesystem::path(name).parent_path().string() + "/",
                      GetUserDataFolder());
        }
        EXPECT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(std::filesystem::file_size(name), 0u);
        // A second instance started in the same second takes its own name.
        const pid_t pid = fork();
        if (pid == 0) {
            bool own = false;
            {
                // Gone before _exit, which runs no destructor: its reserved file goes with it.
                CUnhandledExceptionFilter second("Sulcarel Crash Report");
                const std::string other = CUnhandledExceptionFilter::GetReportFileName();
                own = other != name && !other.empty();
            }
            // The result travels as the exit code, because a failed EXPECT in the child would not
            // reach the parent's test results.
            _exit(own ? 0 : 1);
        }
        int code = -1;
        ASSERT_TRUE(platform::WaitProgram(pid, &code));
        EXPECT_EQ(code, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(CrashReportParts, ExceptionNamesAndCodes) {
    EXPECT_STREQ(CUnhandledExceptionFilter::GetExceptionName(0xC0000005u),
                 "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(CUnhandledExceptionFilter::GetExceptionName(0xC00000FDu),
                 "EXCEPTION_STACK_OVERFLOW");
    // A code without a name gives a null pointer, not an empty string.
    EXPECT_EQ(CUnhandledExceptionFilter::GetExceptionName(0xE06D7363u), nullptr);
    struct Case {
        int signal;
        int code;
        uint32_t expected;
    };
    // The signal alone does not decide the result: SIGBUS, SIGILL and SIGFPE each give different
    // codes depending on the signal's own code.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005u}, {SIGBUS, BUS_ADRALN, 0x80000002u},
        {SIGBUS, BUS_ADRERR, 0xC0000006u},   {SIGILL, ILL_ILLOPC, 0xC000001Du},
        {SIGILL, ILL_PRVOPC, 0xC0000096u},   {SIGFPE, FPE_INTDIV, 0xC0000094u},
        {SIGFPE, FPE_FLTDIV, 0xC000008Eu},   {SIGFPE, FPE_FLTINV, 0xC0000090u},
        {SIGABRT, 0, 0x40000015u},
    };
    for (const Case& c : cases) {
        platform::CrashContext context;
        context.signal = c.signal;
        context.code = c.code;
        // Far away from the stack pointer below, so that the SIGSEGV case counts as an ordinary
        // access violation and not as a stack overflow.
        context.faultAddress = 0x10;
        context.stack = 0x7ffc00000000u;
        EXPECT_EQ(CUnhandledExceptionFilter::GetExceptionCode(context), c.expected)
            << c.signal << "/" << c.code;
    }
    // A fault just below the stack pointer is the stack's guard page.
    platform::CrashContext overflow;
    overflow.signal = SIGSEGV;
    overflow.stack = 0x7ffc00001000u;
    // Eight bytes below the stack pointer: 0x1000 less 0xff8 in the low digits.
    overflow.faultAddress = 0x7ffc00000ff8u;
    EXPECT_EQ(CUnhandledExceptionFilter::GetExceptionCode(overflow), 0xC00000FDu);
}

TEST(CrashReportParts, LibraryVersionsFromTheMappedFiles) {
    uint32_t major = 0, minor = 0, build = 0;
    // The major number must agree with the 6 in the library's file name.
    ASSERT_TRUE(CUnhandledExceptionFilter::GetDllVersion("libstdc++.so.6", &major, &minor, &build));
    EXPECT_EQ(major, 6u);
    // A library that is not mapped into this process gives false.
    EXPECT_FALSE(CUnhandledExceptionFilter::GetDllVersion("libGLU.so.1", &major, &minor, &build));
    EXPECT_FALSE(CUnhandledExceptionFilter::GetDllVersion("libgcc_s.so", &major, &minor, &build))
        << "a prefix of a name is no match";
}
