// Texts for a developer's debugger.
//
// The solver marks the start of its border problems with short texts meant for a debugger's
// output window, invisible otherwise. A Linux process has no such channel; the nearest
// equivalent is the standard error of a process that a debugger (any tracer) is attached to.
#pragma once

// Writes text to standard error when a tracer is attached to the process; nothing otherwise.
void DebuggerOutput(const char* text);
