// The two error boxes with which every handler of the input views, pages, tree and commands
// shows a failure of the parameter model or of the memory manager: caption "Lumavex", error
// icon, OK, no owner window, through the program's message reporter. They change no state.
#pragma once

#include <functional>
#include <string>

class CLvxException;
class CMemException;

// An error box of these handlers with its own text (the same caption, icon, button and owner).
void ReportInputError(const std::string& text);
// "LVX Kernel ERROR:\n" and the text of the exception's code.
void ReportKernelException(const CLvxException& e);
// "Memory manager reports:\n" and the text of the exception's code.
void ReportMemException(const CMemException& e);

// Runs `body`; a parameter-model or memory-manager exception is shown with its box and gives
// false. The form of every operation that reports its own failures.
bool RunReported(const std::function<void()>& body);
