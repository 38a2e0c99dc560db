// The optical constants of the media of an input block as the grating equations read them.
#pragma once

#include "model/base/cmpl.h"

class CInParams;
class CLayerParams;

// One medium: the stored index, permeability and sign flag of a layer.
struct SLayerMedium {
    double n = 1.0;
    double k = 0.0;
    double muRe = 1.0;
    double muIm = 0.0;
    int signFlag = 0; // "optical constant sign": 0 gives +1, any other value −1

    // s·sqrt((n + ik)²·(μ′ + iμ″)), the root with non-negative imaginary part.
    Cmpl Effective() const;
};

// The stored values of a layer ("real part of refractive index" and so on).
SLayerMedium GetLayerMedium(const CLayerParams& layer);
// Layer 0 (the medium of incidence) and layer L − 1 (the last medium) of a block.
SLayerMedium GetTopMedium(const CInParams& in);
SLayerMedium GetLastMedium(const CInParams& in);
// L − 1, the index of the last medium (0 for a stack of the top medium alone).
int GetLastLayerIndex(const CInParams& in);

// Block values in the units the grating equations use.
double WavelengthNm(const CInParams& in);
double PeriodNm(const CInParams& in);
// "frequency" in lines per nanometre.
double FrequencyPerNm(const CInParams& in);
double PolarRad(const CInParams& in);
double AzimuthRad(const CInParams& in);
