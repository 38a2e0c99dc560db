// FormatReal: a real number as text with a fixed number of digits after the point.
#pragma once

#include <string>

// "%.*le" when `exponential`, else "%.*lf", with `precision` digits after the point; written
// the same in every locale (always a '.' as decimal point).
std::string FormatReal(double value, bool exponential, int precision);
