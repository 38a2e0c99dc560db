/*
 * Holds a copy of the command line and answers questions about it. IsSwitch draws the line between
 * switches and plain arguments, and the counting, joining and searching methods go through it.
 * FindSwitch builds on IsSwitch, SwitchName and NameMatches, and the value readers build on
 * FindSwitch. Searches begin at argument 1, the program name being argument 0, so an index of 0 is
 * free to mean "not found". The members are set in the constructor alone, and the queries can be
 * called in whatever order suits.
 */
#include "vestrel/app/arg_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Compares bytes after the lengths are known to agree, so one index serves both strings. The casts
// to unsigned char matter because std::tolower is undefined for negative values other than EOF.
bool EqualText(const std::string& a, const std::string& b, bool caseSensitive) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (caseSensitive ? x != y : std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

// "/l:x.log" gives "l". The argument must not be empty, or substr(1) throws; callers make sure of
// this by asking IsSwitch first.
std::string SwitchName(const std::string& argument) {
    std::string name = argument.substr(1);
    size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon);
}

// Reads digits up to the first character that is none: "12x" gives 12, and text without a leading
// number gives 0.
int ReadLeadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

CArgParser::CArgParser(const char* switchChars, int argc, const char* const* argv,
                       std::vector<std::string> slashNames)
    : m_switchChars(switchChars ? switchChars : ""), m_slashNames(std::move(slashNames)) {
    // A null entry is stored as an empty string, so that later arguments keep their argv
    // positions.
    for (int i = 0; i < argc && i < kMaxArguments; ++i)
        m_args.emplace_back(argv[i] ? argv[i] : "");
}

bool CArgParser::NameMatches(const std::string& name, const char* pattern, bool caseSensitive) {
    if (pattern == nullptr || pattern[0] == '\0')
        return false;
    // The pattern is cut to 254 characters, and a leading switch character is dropped before the
    // star is located, so its position counts within the bare name.
    std::string p(pattern, std::min<size_t>(std::strlen(pattern), 254));
    if (p[0] == '-' || p[0] == '/')
        p.erase(0, 1);
    size_t star = p.find('*');
    std::string full = p;
    size_t shortest = std::string::npos;
    if (star != std::string::npos) {
        // For "s*olve" the star is at 1: full becomes "solve" and the abbreviation is its first 1
        // character, "s". A pattern without a star accepts its full name alone.
        full.erase(star, 1);
        shortest = star;
    }
    if (EqualText(name, full, caseSensitive))
        return true;
    return shortest != std::string::npos && name.size() == shortest &&
           EqualText(name, full.substr(0, shortest), caseSensitive);
}

bool CArgParser::IsHelpRequest(bool whenEmpty) const {
    if (Count() < 2)
        return whenEmpty;
    const std::string& a = m_args[1];
    return a == "-?" || a == "/?" || a == "?";
}

bool CArgParser::IsSwitch(const std::string& argument) const {
    if (argument.empty() || m_switchChars.find(argument[0]) == std::string::npos)
        return false;
    if (argument[0] != '/')
        return true;
    // A slash also begins every path: it is a switch only in front of a known name.
    if (argument == "/?")
        return true;
    // For "/home/me/in.xml" the name is "home/me/in.xml", which equals no pattern, so the argument
    // stays a file name. Case is ignored here, whatever a later lookup asks for.
    std::string name = SwitchName(argument);
    for (const std::string& pattern : m_slashNames)
        if (NameMatches(name, pattern.c_str(), false))
            return true;
    return false;
}

int CArgParser::CountSwitches() const {
    int n = 0;
    for (int i = 1; i < Count(); ++i)
        n += IsSwitch(m_args[i]) ? 1 : 0;
    return n;
}

int CArgParser::FirstPlainIndex() const {
    for (int i = 1; i < Count(); ++i)
        if (!IsSwitch(m_args[i]))
            return i;
    return 0;
}

// With stopAtSwitch a switch ends the text, even one in front of the first plain argument;
// otherwise switches are skipped. From "a -f b" the results are "a" and "a b".
std::string CArgParser::JoinPlainArgs(bool stopAtSwitch, bool firstOnly) const {
    std::string text;
    for (int i = 1; i < Count(); ++i) {
        if (IsSwitch(m_args[i])) {
            if (stopAtSwitch)
                break;
            continue;
        }
        if (!text.empty())
            text += ' ';
        text += m_args[i];
        if (firstOnly)
            break;
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string CArgParser::FirstPlainArg() const {
    return JoinPlainArgs(false, true);
}

// Unlike JoinPlainArgs, joinRest takes switches along too. An index out of range gives an empty
// string.
std::string CArgParser::GetArg(int index, bool joinRest) const {
    if (index < 0 || index >= Count())
        return std::string();
    std::string text = m_args[index];
    if (joinRest)
        for (int i = index + 1; i < Count(); ++i)
            text += ' ' + m_args[i];
    return text;
}

int CArgParser::FindSwitch(const char* pattern, bool caseSensitive) const {
    if (pattern == nullptr || pattern[0] == '\0')
        return 0;
    for (int i = 1; i < Count(); ++i)
        if (IsSwitch(m_args[i]) && NameMatches(SwitchName(m_args[i]), pattern, caseSensitive))
            return i;
    return 0;
}

std::string CArgParser::GetSwitchValue(const char* pattern, const std::string& defaultValue,
                                       bool caseSensitive) const {
    int i = FindSwitch(pattern, caseSensitive);
    if (i == 0)
        return defaultValue;
    // The first colon ends the name, so later ones stay in the value: "-l:C:\x.log" gives
    // "C:\x.log".
    size_t colon = m_args[i].find(':');
    if (colon == std::string::npos)
        return defaultValue;
    std::string value = m_args[i].substr(colon + 1);
    size_t first = value.find_first_not_of('"');
    // Nothing but quotation marks, or nothing at all after the colon, is an empty value and not
    // the default.
    if (first == std::string::npos)
        return std::string();
    value.erase(0, first);
    while (!value.empty() && value.back() == '"')
        value.pop_back();
    return value;
}

int CArgParser::GetSwitchInt(const char* pattern, int defaultValue, bool caseSensitive) const {
    if (FindSwitch(pattern, caseSensitive) == 0)
        return defaultValue;
    // The empty default makes a switch without a colon and one with an empty value look alike:
    // both give defaultValue. A value without a leading number gives 0 instead.
    std::string value = GetSwitchValue(pattern, std::string(), caseSensitive);
    return value.empty() ? defaultValue : ReadLeadingInt(value);
}

int CArgParser::GetArgInt(int index) const {
    return ReadLeadingInt(GetArg(index, false));
}

std::string CArgParser::GetCommandLineText() const {
    return GetArg(0, true);
}

std::string CArgParser::GetCommandTail() const {
    return Count() > 1 ? GetArg(1, true) : "";
}
