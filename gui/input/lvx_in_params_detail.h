// Shared helpers of the sources of the editor's input; not for use outside gui/input/.
#pragma once

#include "model/param_codes.h"

#include <string>

class CInParams;
class CRealParam;

namespace lvx_input_detail {

// A value given with its unit: the unit becomes the display unit, then the value is set in it.
void SetInUnit(CRealParam& param, double value, int unit);
// Puts a kept value back exactly: `unit` becomes the display unit, then the stored value (base
// unit) is written through its byte form. Setting it through the display unit would round it
// to the digits shown and check it again; what the person typed must come back as it was.
void RestoreStoredValue(CRealParam& param, double stored, int unit);
// The run-time factors of "1/wavelength" and "eV" from the block's wavelength.
void SetWavelengthUnitFactors(const CInParams& in);
// Profile types 0 … 3: trapezoidal, lamellar, triangular, sawtooth.
bool IsTrapezoidFamily(int profileType);
// A notice with one "%i".
std::string FormatNotice(const char* format, int value);

} // namespace lvx_input_detail
