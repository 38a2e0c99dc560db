// Shared helpers of the sources of the editor's input; not for use outside gui/input/.
#pragma once

#include "model/param_codes.h"

#include <string>

class CInParams;
class CRealParam;

namespace lvx_input_detail {

// A value given with its unit: the unit becomes the display unit, then the value is set in it.
void SetInUnit(CRealParam& param, double value, int unit);
// The run-time factors of "1/wavelength" and "eV" from the block's wavelength.
void SetWavelengthUnitFactors(const CInParams& in);
// Profile types 0 … 3: trapezoidal, lamellar, triangular, sawtooth.
bool IsTrapezoidFamily(int profileType);
// A notice with one "%i".
std::string FormatNotice(const char* format, int value);

} // namespace lvx_input_detail
