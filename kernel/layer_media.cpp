/*
 * Turns an input block into plain numbers for the grating equations: a layer's constants are
 * copied into an SLayerMedium, which derives its effective index on request, and lengths and
 * angles are converted to nanometres and radians.
 */
#include "kernel/layer_media.h"

#include "kernel/mounting.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/units.h"

Cmpl SLayerMedium::Effective() const {
    return EffectiveIndex(n, k, muRe, muIm, signFlag);
}

SLayerMedium GetLayerMedium(const CLayerParams& layer) {
    // The result is a snapshot, so one taken before ResolveOpticalConstants writes the layer's
    // constants keeps the earlier values.
    SLayerMedium m;
    m.n = layer.RefractiveIndexRe().GetStoredValue();
    m.k = layer.RefractiveIndexIm().GetStoredValue();
    m.muRe = layer.PermeabilityRe().GetStoredValue();
    m.muIm = layer.PermeabilityIm().GetStoredValue();
    m.signFlag = layer.OpticalConstantSign().GetValue();
    return m;
}

int GetLastLayerIndex(const CInParams& in) {
    // A count of 3 gives 2; counts of 0 and 1 both give 0, making the last medium the top one.
    const int count = in.BorderCount().GetValue();
    return count > 0 ? count - 1 : 0;
}

SLayerMedium GetTopMedium(const CInParams& in) {
    return GetLayerMedium(*in.GetLayerList().GetLayer(0));
}

SLayerMedium GetLastMedium(const CInParams& in) {
    return GetLayerMedium(*in.GetLayerList().GetLayer(GetLastLayerIndex(in)));
}

double WavelengthNm(const CInParams& in) {
    return in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
}

double PeriodNm(const CInParams& in) {
    return in.Period().GetValueIn(LENGTH_UNIT_NM);
}

double FrequencyPerNm(const CInParams& in) {
    // Scales the stored number from lines per millimetre, so 1200 becomes 0.0012.
    return in.Frequency().GetStoredValue() * 1e-6;
}

double PolarRad(const CInParams& in) {
    return in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
}

double AzimuthRad(const CInParams& in) {
    return in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
}
