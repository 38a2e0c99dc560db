// The text forms of the values of the XML input file, shared by the parts of CInParamsXMLSaver
// (in_params_xml_saver*.cpp: the document and its geometry, the layers and borders, the
// profiles, the scanning options).
#pragma once

#include "model/border_params.h"

#include <string>

class CRealData;

namespace in_params_xml {

constexpr int kProfileSlots = CBorderParams::kSectionProfileCount; // 1090
// The Profile_number that stands for the border's own profile of a kind.
constexpr int kOwnProfileNumber = kProfileSlots - 1; // 1089

std::string Int(int v);
// "%.20lf": the default form of a real.
std::string Real(double v);
// "%.12lf": range starts and ends.
std::string Real12(double v);
const char* Flag(bool b);
// The word of value v in a table of n words; null outside.
const char* Word(const char* const* words, int n, int v);
// A real without unit attribute: the stored value, the unit a fresh input block reads it in.
double Stored(const CRealData& value);
double InNm(const CRealData& value);
double InMm(const CRealData& value);
double InDeg(const CRealData& value);

} // namespace in_params_xml
