// Number and word texts of the XML input file.
//
// Numbers may be surrounded by blanks, tabs and line ends and are otherwise exact: an integer
// is an optional sign and decimal digits that fit 32 bits; a real is what strtod reads in the
// "C" locale (sign, digits, ".", exponent) and must be finite. Anything else, an empty text
// included, is malformed.
#pragma once

#include <string>

bool ParseXmlInteger(const std::string& text, int* value);
bool ParseXmlReal(const std::string& text, double* value);
// ASCII comparison without regard to case.
bool EqualsNoCase(const std::string& a, const char* b);
