#include "common/failure_origin.h"

#include "common/log_session.h"

#include <cstring>

std::string OriginFunctionName(const CSourceLocation& where) {
    const std::string full = where.function_name() != nullptr ? where.function_name() : "";
    // "void CSolver::Check(uint8_t*)": the name ends at the parameter list and starts after the
    // return type. A lambda or a template argument list holds further parentheses and blanks;
    // those names are kept whole rather than cut wrongly.
    const size_t open = full.find('(');
    if (open == std::string::npos || full.find('<') != std::string::npos)
        return full;
    const size_t blank = full.rfind(' ', open);
    const size_t start = blank == std::string::npos ? 0 : blank + 1;
    // A pointer or reference return type leaves its mark in front of the name.
    size_t from = start;
    while (from < open && (full[from] == '*' || full[from] == '&'))
        ++from;
    return full.substr(from, open - from);
}

std::string FormatFailureRecord(const std::string& text, const CSourceLocation& where) {
    // A record is one line: a message of several lines (the check messages have them) is
    // joined with blanks, so that its origin stays on the line of its text.
    std::string record = text;
    for (char& c : record)
        if (c == '\n' || c == '\r')
            c = ' ';
    // An origin nobody filled in (a failure of a foreign type) names no place.
    if (where.line() == 0 && (where.file_name() == nullptr || *where.file_name() == '\0'))
        return record;
    const std::string function = OriginFunctionName(where);
    if (!function.empty())
        record += ", in " + function;
    record += "  ###  ";
    record += LogSourceName(where.file_name());
    record += ": " + std::to_string(where.line());
    return record;
}

void LogFailureOrigin(const std::string& text, const CSourceLocation& where) {
    const char* component = GetSessionLogComponent();
    if (component == nullptr || GetLogLevel(component) == 0)
        return;
    CLogLine(component) << FormatFailureRecord(text, where) << logend;
}
