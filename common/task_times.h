// The times of a task as the clients print them: the progress of a running task, and the
// final total calculating time and time of one unit of the work (a step, a plane section, a
// plane wave, a stage), both in the day form of elapsed_time.h. Which unit lines a client
// shows, and the time it puts before the progress, are its own rules.
#pragma once

#include <cstdint>
#include <string>

class CStatusReport;
class CTaskReply;

// The progress part of a running task's status line, the text after its time: " Paused...",
// " Trying to stop...", or the counters ", Step i of n, section i of n, <wave> i of n, stage i
// of n, p%" without the step counter when the Solver counts no steps (-1) and without the
// wave counter when it counts no plane waves (-1), the first counter capitalised. `wave` names
// the plane waves.
std::string FormatStatusProgress(const CStatusReport& report, const char* wave);

// "Total calculating time: " and the day form of the reply's elapsed seconds.
std::string FormatCalculatingTime(const CTaskReply& reply);

// "<label>: " and the day form of t / divisor with hundredths: q = t / D whole seconds and
// (t - D·q)·100 / D hundredths, both by integer division (cut, not rounded). A divisor of 0
// counts as 1; negative parts show as 0.
std::string FormatUnitTime(const char* label, int32_t t, int64_t divisor);
