// Where a failure came from: the source line that raised it, carried by the exception types of
// the suite (CLvxException, CCheckException, CSolvException, CMemException) and written to the
// diagnostic log where a failure ends a task or a program.
//
// A code says what went wrong; the same code is raised in many places (26 throws of "Illegal
// format" alone), so the log also names the file, line and function of the throw. Codes, texts
// and wire forms do not change: the origin never leaves the process.
#pragma once

#include "common/source_location.h"

#include <string>

// The function of an origin without its return type and parameters ("CheckTermCount",
// "CSolver::Check"); the whole name as the compiler gives it when it has no such form.
std::string OriginFunctionName(const CSourceLocation& where);

// "<text>  ###  <file>: <line>" with ", in <function>" before the mark when the origin names
// one: the form of every trace record, so the log's readers find the file name where they
// always do.
std::string FormatFailureRecord(const std::string& text, const CSourceLocation& where);

// Writes FormatFailureRecord into the log of the program's session component (the component
// its CLogSession was made for); nothing when the program has no session or that log is off.
void LogFailureOrigin(const std::string& text, const CSourceLocation& where);
