// The Solver's command line: two switches, each after "/" or "-", compared as whole words
// without regard to case:
//   minimize   start minimised behind the tray icon
//   stop       start with the dispatching of queued tasks off (tasks are accepted and wait)
// Every other token, switch or file name, is ignored.
#pragma once

#include <string>

class CCommandLine {
public:
    // Reads one token. `isFlag`: the token began with "/" or "-", which `text` no longer
    // holds. `isLast` is not used: no switch takes a value.
    void ParseParam(const std::string& text, bool isFlag, bool isLast);
    // Splits argv (without argv[0]) into tokens and reads each.
    void Parse(int argc, const char* const* argv);

    bool run = true;       // false after "stop"
    bool minimise = false; // true after "minimize"
};
