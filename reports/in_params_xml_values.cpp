/*
 * Turns parameter values into the strings, words and plain doubles that the XML input file is
 * written from.
 */
#include "reports/in_params_xml_values.h"

#include "common/number_text.h"
#include "model/real_data.h"
#include "model/units.h"

namespace in_params_xml {

std::string Int(int v) {
    return std::to_string(v);
}

std::string Real(double v) {
    return FormatFixedC(v, 20);
}

std::string Real12(double v) {
    return FormatFixedC(v, 12);
}

const char* Flag(bool b) {
    return b ? "true" : "false";
}

const char* Word(const char* const* words, int n, int v) {
    // With n = 3, v = 2 gives words[2], while v = 3 and v = -1 give null, so a caller must test
    // the result before it builds a string from it.
    return v >= 0 && v < n ? words[v] : nullptr;
}

double Stored(const CRealData& value) {
    return value.GetStoredValue();
}

double InNm(const CRealData& value) {
    return value.GetValueIn(LENGTH_UNIT_NM);
}
double InMm(const CRealData& value) {
    return value.GetValueIn(LENGTH_UNIT_MM);
}
double InDeg(const CRealData& value) {
    return value.GetValueIn(ANGLE_UNIT_DEG);
}

} // namespace in_params_xml
