// The value texts of Vestrel's result file (out_params_xml_saver.h).
//
// Numbers are written as printf writes them in the "C" locale, whatever the process locale:
// "." as decimal point, no grouping.
#pragma once

#include <cstdint>
#include <string>

class CRealData;

// printf "%.<decimals>lf".
std::string ResultFixed(double value, int decimals);
// printf "%<width>.<decimals>lf": the fixed form padded with blanks on the left to `width`.
std::string ResultFixedWidth(double value, int width, int decimals);
// printf "%d".
std::string ResultInt(int64_t value);

// The parameter's text in its display unit as the parameter model forms it (CRealData::Format,
// one decimal more than the precision printed and cut off, no leading blanks). A value too
// long for the model's text buffer (a huge condition number) is written in the same form
// without that limit rather than lost.
std::string ResultModelText(CRealData value);
// The same after switching the parameter to degrees (its display unit stays degrees).
std::string ResultModelDegrees(CRealData value);

// An elapsed time of s whole seconds: "hh:mm:ss" below one day, "d day, hh:mm:ss" for one day
// and "d days, hh:mm:ss" from two days on. A negative time counts as 0.
std::string ResultCalculatingTime(int64_t seconds);
