// Vestrel's command line, its file names and the texts it makes of the Solver's counters.
#include "common/task_records.h"
#include "vestrel/app/arg_parser.h"
#include "vestrel/app/command_line.h"
#include "vestrel/app/common_data.h"
#include "vestrel/app/solver_link.h"
#include "vestrel/tests/fake_solver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Runs one command line through the real parser and returns its verdict; the caller then reads the
// parsed settings from GetCommonData(). The Reset() comes first because that object is shared, and
// values from an earlier case would otherwise leak into this one. Standard output is captured and
// dropped, so text the parser prints stays out of the test log.
bool Parse(std::vector<std::string> args) {
    GetCommonData().Reset();
    args.insert(args.begin(), "vestrel");
    std::vector<const char*> argv;
    // The pointers are collected only after the program name has been inserted, since the
    // insertion moves the strings and would leave earlier c_str() pointers dangling.
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    bool ok = ParseVestrelCommandLine(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    return ok;
}

// Member order matters: home has to be constructed before examples, because the examples folder is
// expected to lie under home.Path() and is asked for in the initialiser.
class VestrelCommandLine : public ::testing::Test {
protected:
    CClientTestHome home;
    std::string examples = GetExamplesFolder();
};

TEST_F(VestrelCommandLine, ExamplesFolderLiesUnderTheLocalDataFolder) {
    EXPECT_EQ(examples, home.Path() + "/data/BrenvikInc/Lumavex/VestrelExamples/");
}

TEST_F(VestrelCommandLine, RefusalsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Help and refusal both make the parser return false, so only the exit code tells them apart.
    // Two actions together are refused, as are an action without a file, more than two file names
    // and a lone dash.
    const Case cases[] = {
        {{}, VESTREL_EXIT_COMMAND_LINE},
        {{"-?"}, VESTREL_EXIT_OK},
        {{"/?"}, VESTREL_EXIT_OK},
        {{"?"}, VESTREL_EXIT_OK},
        {{"-so", "in.xml"}, VESTREL_EXIT_COMMAND_LINE},
        {{"-s", "-c", "in.xml"}, VESTREL_EXIT_COMMAND_LINE},
        {{"-run", "-s"}, VESTREL_EXIT_COMMAND_LINE},
        {{"-s"}, VESTREL_EXIT_COMMAND_LINE},
        {{"-s", "a.xml", "b.xml", "c.xml"}, VESTREL_EXIT_COMMAND_LINE},
        {{"-", "in.xml"}, VESTREL_EXIT_COMMAND_LINE},
        // A slash before a word that is no switch name is a path: no action is named.
        {{"/so", "in.xml"}, VESTREL_EXIT_COMMAND_LINE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Parse(c.args)) << testing::PrintToString(c.args);
        EXPECT_EQ(GetCommonData().exitCode, c.exitCode) << testing::PrintToString(c.args);
    }
}

TEST_F(VestrelCommandLine, FileNames) {
    struct Case {
        std::vector<std::string> args;
        std::string input, output;
        bool check;
    };
    // A bare name with an extension is looked up in the examples folder, while a name holding a
    // slash or backslash stays as typed. A bare name without an extension stays as typed too, yet
    // its output still goes to the examples folder. "_results" goes before the last dot of the
    // last path part: "sub/in.v2.xml" gives "sub/in.v2_results.xml", and "dir.d/in" gives
    // "dir.d/in_results".
    const Case cases[] = {
        {{"-s", "in.xml"}, examples + "in.xml", examples + "in_results.xml", false},
        {{"/CHECK", "/data/run/in.xml"}, "/data/run/in.xml", "/data/run/in_results.xml", true},
        {{"/c", "./in.xml"}, "./in.xml", "./in_results.xml", true},
        {{"-S", "sub/in.v2.xml"}, "sub/in.v2.xml", "sub/in.v2_results.xml", false},
        {{"-s", "in"}, "in", examples + "in_results", false},
        {{"-s", "dir.d/in"}, "dir.d/in", "dir.d/in_results", false},
        {{"-s", "D:\\data\\in.xml"}, "D:\\data\\in.xml", "D:\\data\\in_results.xml", false},
        // The optional output file of the usage is taken as given.
        {{"-s", "in.xml", "out/res.xml"}, examples + "in.xml", "out/res.xml", false},
    };
    for (const Case& c : cases) {
        // A refused line ends the test here, as the names compared below mean something only after
        // a successful parse.
        ASSERT_TRUE(Parse(c.args)) << testing::PrintToString(c.args);
        const CCommonData& d = GetCommonData();
        EXPECT_EQ(d.inputFileName, c.input);
        EXPECT_EQ(d.outputFileName, c.output);
        EXPECT_EQ(d.check, c.check);
    }
}

TEST(VestrelFileNames, AFileIsNamedFromTheRoot) {
    // Not normalised: the name the user gave stays recognisable after the current folder.
    const std::string cwd = std::filesystem::current_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"/data/run/in.xml", "/data/run/in.xml"},
        {"in.xml", cwd + "/in.xml"},
        {"./sub/in.xml", cwd + "/./sub/in.xml"},
        {"../in.xml", cwd + "/../in.xml"},
    };
    for (const auto& [name, full] : cases)
        EXPECT_EQ(FullFileName(name), full) << name;
}

TEST_F(VestrelCommandLine, OptionsAndLogNames) {
    // Dash and slash switches may be mixed in either case, and the quotes around a log name are
    // stripped.
    ASSERT_TRUE(Parse({"-f", "/RENAME", "-solve", "/l:\"my log.txt\"", "/x/in.xml"}));
    CCommonData& d = GetCommonData();
    EXPECT_TRUE(d.force && d.rename && !d.quiet && d.logToFile);
    EXPECT_EQ(d.logFileName, "my log.txt");

    // Without a name of its own the log takes the input's path with the extension replaced by
    // ".log".
    ASSERT_TRUE(Parse({"-s", "-log", "/x/in.xml"}));
    EXPECT_EQ(GetCommonData().logFileName, "/x/in.log");
    // An input whose own extension is ".log" never becomes its own log.
    ASSERT_TRUE(Parse({"-s", "-l", "/x/in.log"}));
    EXPECT_EQ(GetCommonData().logFileName, "/x/in.log.log");

    // Quiet wins over a log switch, even one that names a file: both the flag and the name end up
    // cleared.
    ASSERT_TRUE(Parse({"-q", "-l:x.log", "-s", "in.xml"}));
    EXPECT_TRUE(GetCommonData().quiet);
    EXPECT_FALSE(GetCommonData().logToFile);
    EXPECT_TRUE(GetCommonData().logFileName.empty());

    // The run action also leaves logging off, although a log file is named.
    ASSERT_TRUE(Parse({"-run", "-l:x.log", "whatever"}));
    EXPECT_TRUE(GetCommonData().run);
    EXPECT_FALSE(GetCommonData().logToFile);
}

// The star in a pattern ends the shortest abbreviation, so "s*olve" matches "s" and "solve" but
// nothing between or beyond. A pattern without a star needs the whole name. The last argument
// turns on case-sensitive comparison.
TEST(VestrelArgParser, PatternsAcceptTheFullNameAndTheShortestAbbreviationOnly) {
    EXPECT_TRUE(CArgParser::NameMatches("s", "s*olve", false));
    EXPECT_TRUE(CArgParser::NameMatches("SOLVE", "s*olve", false));
    EXPECT_FALSE(CArgParser::NameMatches("so", "s*olve", false));
    EXPECT_FALSE(CArgParser::NameMatches("solves", "s*olve", false));
    EXPECT_FALSE(CArgParser::NameMatches("r", "run", false));
    EXPECT_FALSE(CArgParser::NameMatches("SOLVE", "s*olve", true));
    EXPECT_FALSE(CArgParser::NameMatches("", "s*olve", false));
}

TEST(VestrelArgParser, OnlyTheFirstHundredArgumentsAreSeen) {
    std::vector<std::string> args{"vestrel"};
    // The only switch sits at index 120, past the limit, so the search must return 0 for not
    // found.
    for (int i = 1; i < 150; ++i)
        args.push_back(i == 120 ? "-s" : "a" + std::to_string(i));
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    CArgParser p("-/", static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(p.Count(), 100);
    EXPECT_EQ(p.FindSwitch("s*olve", false), 0);
}

class VestrelOutputName : public ::testing::Test {
protected:
    // Creates a small file so that the name is already taken. The temporary stream closes at the
    // end of its statement, so the file is complete before the path is returned.
    std::string Make(const char* name) {
        std::string path = home.File(name);
        std::ofstream(path) << "old";
        return path;
    }
    CClientTestHome home;
};

TEST_F(VestrelOutputName, ModesChooseTheNameAsTheirRulesSay) {
    std::string free = home.File("free.xml");
    for (int mode : {OUTPUT_NAME_RENAME, OUTPUT_NAME_FORCE, OUTPUT_NAME_DEFAULT})
        EXPECT_EQ(MakeOutputFileName(free, mode), free);

    std::string taken = Make("taken.xml");
    // With the plain name and number 1 both taken, renaming has to go on to number 2. The default
    // mode keeps a taken name as long as the file is writable.
    Make("taken (1).xml");
    EXPECT_EQ(MakeOutputFileName(taken, OUTPUT_NAME_RENAME), home.File("taken (2).xml"));
    EXPECT_EQ(MakeOutputFileName(taken, OUTPUT_NAME_DEFAULT), taken);

    std::string locked = Make("locked.xml");
    ::chmod(locked.c_str(), 0444);
    // The default mode has to be checked before the forced one, because forcing lifts the
    // read-only mode that makes the default choose a new name.
    EXPECT_EQ(MakeOutputFileName(locked, OUTPUT_NAME_DEFAULT), home.File("locked (1).xml"));
    EXPECT_EQ(MakeOutputFileName(locked, OUTPUT_NAME_FORCE), locked);
    struct stat st {};
    ASSERT_EQ(::stat(locked.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "forcing makes the file writable";

    // A folder of that name is never the output; an extension belongs to the last part only.
    std::filesystem::create_directory(home.File("dir.d"));
    EXPECT_EQ(MakeOutputFileName(home.File("dir.d"), OUTPUT_NAME_DEFAULT), home.File("dir (1).d"));
    std::filesystem::create_directory(home.File("x.y"));
    // The dot belongs to the parent folder, so the number is appended at the very end instead of
    // being put inside "x.y".
    std::string noExtension = home.File("x.y/plain");
    std::filesystem::create_directory(noExtension);
    EXPECT_EQ(MakeOutputFileName(noExtension, OUTPUT_NAME_RENAME), noExtension + " (1)");
}

TEST(VestrelTexts, StatusLines) {
    CStatusReport r;
    // Two days, one hour and 62 seconds, which print as "2 days, 01:01:02". The same report is
    // changed step by step below, so each expected line also depends on the values set earlier.
    r.elapsedSeconds = 86400 * 2 + 3600 + 62;
    r.sections = 5;
    r.section = 1;
    r.stages = 2;
    r.stage = 2;
    r.percent = 7;
    EXPECT_EQ(FormatStatusLine(r), "2 days, 01:01:02, Section 1 of 5, stage 2 of 2, 7%");
    r.elapsedSeconds = 86400;
    r.planeWaves = 9;
    r.planeWave = 3;
    EXPECT_EQ(FormatStatusLine(r),
              "1 day, 00:00:00, Section 1 of 5, wave 3 of 9, stage 2 of 2, 7%");
    // Below one day the day part disappears. Once steps are counted, the step part leads and takes
    // the capital letter, leaving "section" in lower case.
    r.elapsedSeconds = 5;
    r.steps = 10;
    r.step = 4;
    EXPECT_EQ(FormatStatusLine(r),
              "00:00:05, Step 4 of 10, section 1 of 5, wave 3 of 9, stage 2 of 2, 7%");
    // A negative count hides the wave part, even though planeWave still holds 3.
    r.planeWaves = -1;
    EXPECT_EQ(FormatStatusLine(r), "00:00:05, Step 4 of 10, section 1 of 5, stage 2 of 2, 7%");
    r.stopping = 1;
    EXPECT_EQ(FormatStatusLine(r), "00:00:05 Trying to stop...");
    // Paused outranks stopping, which is still set, and drops the elapsed time as well.
    r.paused = 1;
    EXPECT_EQ(FormatStatusLine(r), " Paused...");
}

TEST(VestrelTexts, CalculatingTimes) {
    CTaskReply reply;
    // One second short of a day, the largest value printed without a day part.
    reply.elapsedSeconds = 86399;
    EXPECT_EQ(FormatCalculatingTime(reply), "Total calculating time: 23:59:59");
    reply.elapsedSeconds = 86400 + 61;
    EXPECT_EQ(FormatCalculatingTime(reply), "Total calculating time: 1 day, 00:01:01");
    reply.elapsedSeconds = 3 * 86400;
    EXPECT_EQ(FormatCalculatingTime(reply), "Total calculating time: 3 days, 00:00:00");
    // 10 s over 3 steps: 3 s and a third, shown in hundredths cut, not rounded.
    EXPECT_EQ(FormatUnitTime("Time of one step calculation", 10, 3),
              "Time of one step calculation: 00:00:03.33");
    EXPECT_EQ(FormatUnitTime("Time of one stage calculation", 2 * 86400 + 1, 1),
              "Time of one stage calculation: 2 days, 00:00:01.00");
    EXPECT_EQ(FormatUnitTime("Time of one stage calculation", 86400, 1),
              "Time of one stage calculation: 1 day, 00:00:00.00");
}

} // namespace
