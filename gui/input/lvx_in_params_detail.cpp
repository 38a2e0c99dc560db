/*
 * Helpers that write unit-tagged values into parameters, refresh the wavelength-dependent unit
 * factors and format short notices; the factors are program-wide state, not part of any block.
 */
#include "gui/input/lvx_in_params_detail.h"

#include "common/storage.h"
#include "model/in_params.h"
#include "model/param_stream.h"
#include "model/units.h"

#include <cstdio>

namespace lvx_input_detail {

void SetInUnit(CRealParam& param, double value, int unit) {
    param.SetUnit(unit);
    param.SetValue(value);
}

void RestoreStoredValue(CRealParam& param, double stored, int unit) {
    param.SetUnit(unit);
    CStorage bytes;
    ParamWriteDouble(&bytes, stored);
    // The read must start at the bytes just written.
    bytes.Rewind();
    param.Read(&bytes);
    // A photon energy's scale depends on the value itself.
    param.UpdateEnergyScale();
}

void SetWavelengthUnitFactors(const CInParams& in) {
    const double metres = in.Wavelength().GetValueIn(LENGTH_UNIT_M);
    const double nanometres = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    // Both factors hold only for the present wavelength, so a change needs another call: 500 nm
    // gives 1 / 5e-7 = 2e6 here.
    SetInverseWavelengthUnitFactor(1.0 / metres);
    SetElectronVoltUnitFactor(kElectronVoltNanometre / nanometres / metres);
}

bool IsTrapezoidFamily(int profileType) {
    return profileType >= 0 && profileType <= 3;
}

std::string FormatNotice(const char* format, int value) {
    char text[160];
    // Text beyond 159 characters is cut, and the format must consume exactly one int.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace lvx_input_detail
