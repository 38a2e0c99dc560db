// The final times of a solved task as the clients print them: the total calculating time and
// the time of one unit of the work (a step, a plane section, a plane wave, a stage), both in
// the day form of elapsed_time.h. Which unit lines a client shows is its own rule.
#pragma once

#include <cstdint>
#include <string>

class CTaskReply;

// "Total calculating time: " and the day form of the reply's elapsed seconds.
std::string FormatCalculatingTime(const CTaskReply& reply);

// "<label>: " and the day form of t / divisor with hundredths: q = t / D whole seconds and
// (t - D·q)·100 / D hundredths, both by integer division (cut, not rounded). A divisor of 0
// counts as 1; negative parts show as 0.
std::string FormatUnitTime(const char* label, int32_t t, int64_t divisor);
