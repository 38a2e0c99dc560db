// CArgParser: Vestrel's reading of its command line.
//
// The arguments are those the shell handed to the program (argv), at most 100, argument 0
// being the program name. A switch starts with "-", or with "/" followed by one of the names
// the parser knows (a switch name or its abbreviation, optionally followed by ":value"):
// "/s", "/CHECK", "/l:x.log" are switches, "/home/me/in.xml" is a file name. Switches are
// looked up by patterns in which "*" marks the end of the shortest accepted abbreviation:
// "s*olve" accepts "s" and "solve" but not "so".
#pragma once

#include <string>
#include <vector>

class CArgParser {
public:
    static constexpr int kMaxArguments = 100;

    // switchChars: the characters that start a switch ("-/"); slashNames: the switch
    // patterns for which "/" counts as a switch character (see above).
    CArgParser(const char* switchChars, int argc, const char* const* argv,
               std::vector<std::string> slashNames = {});

    int Count() const { return static_cast<int>(m_args.size()); }
    // With fewer than two arguments, whenEmpty; otherwise true when argument 1 is exactly
    // "-?", "/?" or "?".
    bool IsHelpRequest(bool whenEmpty) const;
    bool IsSwitch(const std::string& argument) const;
    int CountSwitches() const;
    // The first argument from 1 on that is no switch; 0 when none.
    int FirstPlainIndex() const;
    std::string FirstPlainArg() const;
    std::string JoinPlainArgs(bool stopAtSwitch, bool firstOnly) const;
    std::string GetArg(int index, bool joinRest) const;
    // The index of the first switch argument matching the pattern; 0 when none.
    int FindSwitch(const char* pattern, bool caseSensitive) const;
    // The text after the first colon of the switch, with leading and trailing quotation
    // marks removed; the default when the switch is absent or has no colon.
    std::string GetSwitchValue(const char* pattern, const std::string& defaultValue,
                               bool caseSensitive) const;
    int GetSwitchInt(const char* pattern, int defaultValue, bool caseSensitive) const;
    int GetArgInt(int index) const;
    std::string GetCommandLineText() const;
    std::string GetCommandTail() const;

    // Whether a switch name (the text after the switch character up to a colon) matches a
    // pattern: its full name, or exactly its shortest abbreviation.
    static bool NameMatches(const std::string& name, const char* pattern, bool caseSensitive);

private:
    std::string m_switchChars;
    std::vector<std::string> m_args;
    std::vector<std::string> m_slashNames;
};
