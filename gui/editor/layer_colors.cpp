#include "gui/editor/layer_colors.h"

#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/param_codes.h"

#include <cmath>

namespace {

// trunc of a value that fits an int (the tables' values all do).
int Trunc(double x) {
    return static_cast<int>(std::trunc(x));
}

// The loss scale: 10000·b on a logarithmic scale up to 1e16.
int LossScale(int hi, double b) {
    return LogScale(0, hi, 0.0, 1e16, 10000.0 * b);
}

struct SHueLightness {
    int hue;
    int lightness;
};

// A medium with a real strength of a ≥ 0 (a ≠ 1): the optically thin media blue-violet to
// green, the denser ones yellow to red, each darker towards the top of its decade.
SHueLightness PositiveStrength(double a) {
    if (a < 0.01)
        return {200, a >= 0.0001 ? 160 - Trunc((a - 0.0001) * 100.0 / 0.0099) : 160};
    if (a < 0.1)
        return {150, 160 - Trunc((a - 0.01) * 100.0 / 0.09)};
    if (a < 1.0)
        return {70, 160 - Trunc((a - 0.1) * 100.0 / 0.9)};
    if (a < 10.0)
        return {40, 160 - Trunc((a - 1.0) * 100.0 / 9.0)};
    if (a < 100.0)
        return {20, 160 - Trunc((a - 10.0) * 100.0 / 90.0)};
    if (a <= 1000.0)
        return {0, 160 - Trunc((a - 100.0) * 20.0 / 900.0)};
    if (a <= 1e16)
        return {0, 140 - LogScale(0, 80, 1000.0, 1e16, a)};
    return {0, 0}; // beyond the scale (and a value that is not a number)
}

// A medium of negative real strength (a metal below its plasma frequency, a′ = −a): the hue runs
// back from 240 the stronger it is.
SHueLightness NegativeStrength(double a) {
    if (a > 1e16)
        return {0, 60};
    int h = 0;
    if (a < 0.01)
        h = LogScale(0, 10, 0.0, 0.01, a);
    else if (a < 0.1)
        h = 10 + Trunc(40.0 * (a - 0.01) / 0.09);
    else if (a < 1.0)
        h = 50 + Trunc(30.0 * (a - 0.1) / 0.9);
    else if (a < 10.0)
        h = 80 + Trunc(30.0 * (a - 1.0) / 9.0);
    else if (a < 100.0)
        h = 110 + Trunc(40.0 * (a - 10.0) / 90.0);
    else if (a <= 1000.0)
        h = 150 + Trunc(30.0 * (a - 100.0) / 900.0);
    else
        h = LogScale(180, 235, 1000.0, 100000.0, a);
    return {240 - h, 180 - Trunc(a * 120.0 / 1e16)};
}

} // namespace

int LogScale(int lo, int hi, double xmin, double xmax, double x) {
    if (x < xmin)
        return lo;
    if (x > xmax)
        return hi;
    if (xmin == xmax)
        return (lo + hi) / 2;
    return lo + Trunc((hi - lo) * std::log(x - xmin + 1.0) / std::log(xmax - xmin + 1.0));
}

int HueToRGB(int m1, int m2, int x) {
    if (x < 0)
        x += 240;
    if (x > 240)
        x -= 240;
    if (x < 40)
        return m1 + ((m2 - m1) * x + 20) / 40;
    if (x < 120)
        return m2;
    if (x < 160)
        return m1 + ((m2 - m1) * (160 - x) + 20) / 40;
    return m1;
}

ColorRef HLSToRGB(int hue, int lightness, int saturation) {
    if (saturation == 0) {
        const int grey = 255 * lightness / 240;
        return MakeRgb(grey, grey, grey);
    }
    const int m2 = lightness <= 120 ? (lightness * (240 + saturation) + 120) / 240
                                    : lightness + saturation - (lightness * saturation + 120) / 240;
    const int m1 = 2 * lightness - m2;
    const auto channel = [&](int x) { return (HueToRGB(m1, m2, x) * 255 + 120) / 240; };
    return MakeRgb(channel(hue + 80), channel(hue), channel(hue - 80));
}

ColorRef MediumColor(double a, double b) {
    if (a == 1.0)
        return HLSToRGB(160, 240 - LossScale(160, b), 0);
    const SHueLightness hl = a < 0.0 ? NegativeStrength(-a) : PositiveStrength(a);
    return HLSToRGB(hl.hue, hl.lightness, 240 - LossScale(240, b));
}

ColorRef GetLayerColor(const CInParams& in, int k) {
    const CLayerList& layers = in.GetLayerList();
    if (k == layers.GetCount() - 1) {
        const int mode = in.CalculationMode().GetValue();
        const bool perfect = (mode == CALCULATION_SEPARATING &&
                              in.NormalCalculationMode().GetValue() == CONDUCTIVITY_PERFECT) ||
                             (mode == CALCULATION_PENETRATING &&
                              in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT);
        if (perfect)
            return MakeRgb(0, 0, 0);
    }
    const CLayerParams* layer = layers.GetLayer(k);
    const double n = layer->RefractiveIndexRe().GetStoredValue();
    const double kappa = layer->RefractiveIndexIm().GetStoredValue();
    const double muRe = layer->PermeabilityRe().GetStoredValue();
    const double muIm = layer->PermeabilityIm().GetStoredValue();
    const double a = n * n * std::fabs(muRe);
    double b;
    if (kappa * muIm >= 1e-24)
        b = kappa * n * muIm;
    else if (kappa < 1e-12)
        b = muIm;
    else
        b = kappa * n;
    return MediumColor(a, b);
}
