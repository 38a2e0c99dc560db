// The day form of a span of time, the one text every program of the suite shows a duration in:
// the Solver's task lists, the clients' progress and final times, the reports' and the
// workbooks' calculating time.
#pragma once

#include <cstdint>
#include <string>

// "%02d:%02d:%02d" (hours, minutes, seconds) below one day, "%d day, %02d:%02d:%02d" from one
// day and "%d days, %02d:%02d:%02d" from two days on, the hours then counted within the day; a
// negative span shows as 0. With `hundredths` (0..99) the seconds get ".%02d" of it.
std::string FormatElapsedTime(int64_t seconds, int hundredths = -1);
