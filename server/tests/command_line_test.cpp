// The Solver's command line: the two switches after "/" or "-", whole words in any case;
// everything else ignored.
#include "server/app/solver_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SCommandLineCase {
    std::vector<const char*> args;
    bool run;
    bool minimise;
};

TEST(SolverCommandLine, SwitchesAreWholeWordsAfterSlashOrDash) {
    const SCommandLineCase cases[] = {
        {{}, true, false},
        {{"/minimize"}, true, true},
        {{"-minimize"}, true, true},
        {{"/MINIMIZE"}, true, true},
        {{"-MiniMize"}, true, true},
        {{"/stop"}, false, false},
        {{"-STOP"}, false, false},
        {{"/stop", "-minimize"}, false, true},
        // A longer switch that merely begins with a known one is ignored, as are the words
        // without "/" or "-", file names and unknown switches.
        {{"/minimized"}, true, false},
        {{"-stopped"}, true, false},
        {{"minimize", "stop"}, true, false},
        {{"/home/user/task.xml"}, true, false},
        {{"--minimize"}, true, false},
        {{"/"}, true, false},
        {{"-x", "input.xml", "/Stop"}, false, false},
    };
    for (const SCommandLineCase& c : cases) {
        std::vector<const char*> argv = {"lumavex-solver"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CCommandLine line;
        line.Parse(static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char* a : c.args)
            shown += std::string(a) + " ";
        EXPECT_EQ(line.run, c.run) << shown;
        EXPECT_EQ(line.minimise, c.minimise) << shown;
    }
}

} // namespace
