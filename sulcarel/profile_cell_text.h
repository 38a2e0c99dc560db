// The texts of a profile table's cells (profile_table.h), locale-free: a value the user typed
// is written back with twelve significant digits ("%.12lg"), a value the shape made follow
// from it with six decimals ("%lf"), a row number or a harmonic as a plain integer ("%i"), and
// every angle ends with a degree sign. Cells are UTF-8, so the sign is "°" (the Windows-1252
// byte 0xB0 of old files becomes it when a file is read).
#pragma once

#include "common/constants.h"

#include <string>

inline constexpr const char* kProfileDegreeSign = "\xC2\xB0";
// The walls of a lamellar groove: upright but for the 1e-4° that keeps their slope finite.
inline constexpr double kLamellarWallAngle = kGrazingDegrees;

// "%.12lg": the text an edited cell is rewritten with.
std::string EditedCellText(double value);
// "%lf": the text of a value that follows from an edit.
std::string DependentCellText(double value);
// "%lf" followed by the degree sign: an angle that follows from an edit.
std::string DependentAngleText(double degrees);
// "%i".
std::string IntegerCellText(int value);
// "89.9999°": the angle cells of a lamellar groove.
std::string LamellarWallText();
// `text` with a degree sign appended unless one stands after its first character.
std::string WithDegreeSign(std::string text);
// `text` without one trailing degree sign (UTF-8 "°", or the lone byte 0xB0 of text taken from
// an older program).
std::string WithoutTrailingDegreeSign(std::string text);
// The number a cell holds: the longest number at its start ("45°" is 45), 0 when none.
double CellNumber(const std::string& text);
