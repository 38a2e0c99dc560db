// Shared helpers of the sources of the editor's input; not for use outside gui/input/.
#pragma once

#include <string>

class CInParams;
class CRealParam;

namespace lvx_input_detail {

// "type of optical mounting".
constexpr int kMountingGeneral = 0;
constexpr int kMountingConstantDeviation = 1;
constexpr int kMountingBragg = 2;
constexpr int kMountingEchelle = 3;
constexpr int kMountingBlazed = 4;
constexpr int kMountingFixFocus = 5;

// "calculation mode".
constexpr int kSeparating = 0;
constexpr int kPenetrating = 1;

// "incidence wave front shape" of the Gaussian beam.
constexpr int kGaussianWaveFront = 3;

// A value given with its unit: the unit becomes the display unit, then the value is set in it.
void SetInUnit(CRealParam& param, double value, int unit);
// The run-time factors of "1/wavelength" and "eV" from the block's wavelength.
void SetWavelengthUnitFactors(const CInParams& in);
// Profile types 0 … 3: trapezoidal, lamellar, triangular, sawtooth.
bool IsTrapezoidFamily(int profileType);
// A notice with one "%i".
std::string FormatNotice(const char* format, int value);

} // namespace lvx_input_detail
