// Profile files of Sulcarel's window tests, in the form the program's writer leaves them.
#pragma once

namespace lvxtest {

// A polygon of period 2 through (0.3, 0.2) and (0.6, 0.4) in period units.
inline constexpr const char* kPolygonFile = "3 0 - Polygonal type\r\n"
                                            "Period: 2 PSC: 1\r\n"
                                            "0 0\r\n0.3 0.2\r\n0.6 0.4\r\n1 0\r\n";
// A polygon of period 1 with the one node (0.2, 0.1).
inline constexpr const char* kOneNodePolygonFile = "3 0 - Polygonal type\r\n"
                                                   "Period: 1 PSC: 1\r\n"
                                                   "0 0\r\n0.2 0.1\r\n1 0\r\n";
// A common trapezoid of period 1: 45°, 45°, ridge, land and depth 0.25.
inline constexpr const char* kTrapezoidFile = "0 0 - Trapezoidal type\r\n"
                                              "Period: 1\r\n"
                                              "45 \r\n45 \r\n0.25 \r\n0.25 \r\n0.25 \r\n";
// A header that names no profile type.
inline constexpr const char* kBadTypeFile = "9 0 - Unknown type\r\nPeriod: 1\r\n";
// A polygon whose rows do not end at (1, 0).
inline constexpr const char* kBrokenPolygonFile = "3 0 - Polygonal type\r\n"
                                                  "Period: 1 PSC: 1\r\n"
                                                  "0 0\r\n0.5 0.2\r\n";

} // namespace lvxtest
