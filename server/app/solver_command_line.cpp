/*
 * Turns argv into two flags: Parse strips one leading switch character from a token, and
 * ParseParam sets a flag when the rest matches a known word, so order and repeats make no
 * difference.
 */
#include "server/app/solver_command_line.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualNoCase(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char can
               // hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void CCommandLine::ParseParam(const std::string& text, bool isFlag, bool /*isLast*/) {
    if (!isFlag)
        return;
    if (EqualNoCase(text, "minimize"))
        minimise = true;
    else if (EqualNoCase(text, "stop"))
        run = false;
}

void CCommandLine::Parse(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        const std::string token(argv[i]);
        const bool isFlag = !token.empty() && (token[0] == '/' || token[0] == '-');
        // One character is removed: "-stop" arrives as "stop" and matches, while "--stop" arrives
        // as "-stop" and is ignored.
        ParseParam(isFlag ? token.substr(1) : token, isFlag, i == argc - 1);
    }
}
