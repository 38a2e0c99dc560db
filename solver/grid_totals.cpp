/*
 * Derives from the input the numbers that size and normalise a computation: the largest order to
 * keep, the divisors that turn section and plane-wave weights into shares, and the number of
 * stages for progress. The functions keep no state and do not call each other, so they may be
 * called in any order. The order bound and the Gaussian total read the layers' refractive indices,
 * which must be in the input by then.
 */
#include "solver/grid_totals.h"

#include "common/constants.h"
#include "kernel/input_check_rules.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

int GetOrderBound(const CInParams& in) {
    const double p = in.PolarAngle().GetValueIn(ANGLE_UNIT_DEG) * kRadiansPerDegree;
    const double a = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG) * kRadiansPerDegree;
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const double P = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int L = in.BorderCount().GetValue();
    const Cmpl nu0 = EffectiveIndex(*in.GetLayerList().GetLayer(0));
    // The guard keeps a border count of 0 from asking for layer −1.
    const Cmpl nuS = EffectiveIndex(*in.GetLayerList().GetLayer(L > 1 ? L - 1 : 0));
    // Reflected orders of the grating equation sin θm = sin θ + mλ/(d cos φ ν0) that propagate.
    const double X = -lambda / (P * std::cos(a) * nu0.re), w = std::sin(p);
    int nPlus = 0, nMinus = 0;
    // Propagating orders form an unbroken run around order 0, so each loop may stop at the first
    // failure. With λ = 600, P = 1000, θ = 30°, φ = 0 and ν0 = 1, X is −0.6: m = 1 gives 1.1 and
    // fails, m = −2 gives 0.7 and passes, m = −3 gives 1.3. The reflected orders are −2 … 0.
    for (int m = 1; m <= 10000 && std::fabs(m * X - w) <= 1; ++m)
        nPlus = m;
    for (int m = -1; m >= -10000 && std::fabs(m * X - w) <= 1; --m)
        nMinus = m;
    int tMinus = 0, tPlus = 0;
    const int calc = in.CalculationMode().GetValue();
    // Each calculation mode has its own conductivity setting, and only that one is consulted.
    const bool finite = (calc == CALCULATION_SEPARATING &&
                         in.NormalCalculationMode().GetValue() == CONDUCTIVITY_FINITE) ||
                        (calc == CALCULATION_PENETRATING &&
                         in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE);
    if (nuS.im == 0.0 && finite) {
        const double g = w * nu0.re / nuS.re, e = lambda / (P * std::cos(a) * nuS.re);
        // Solves m·e + g = ±1 for the ends of the range. The cast cuts toward zero, so the range
        // is widened by one on each side and the loop tests each order. The same example with νS =
        // 1.5 has e = 0.4 and g = 0.333: the ends 1 and −3 widen to −4 … 2, of which −3 … 1 pass.
        const int c1 = static_cast<int>((1 - g) / e), c2 = static_cast<int>((-g - 1) / e);
        const int lo = std::max(-10000, std::min(c1, c2) - 1);
        const int hi = std::min(10000, std::max(c1, c2) + 1);
        // Starts inverted so that the first passing order sets both ends; if none passes, these
        // values cannot win the maximum below.
        tMinus = 10000;
        tPlus = -10000;
        for (int m = lo; m <= hi; ++m)
            if (std::fabs(m * e + g) <= 1) {
                tMinus = std::min(tMinus, m);
                tPlus = std::max(tPlus, m);
            }
    }
    const int K = std::max({nPlus, -nMinus, tPlus, -tMinus});
    // In the example K is 3, giving a bound of 103.
    return std::min(10000, K + 100);
}

double SumWeights(const std::vector<std::vector<double>>& w, int rows, int columns) {
    double s = 0.0;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            s += w[i][j];
    return s;
}

double GetWaveFrontWeightTotal(const CInParams& in, int rows, int columns) {
    switch (in.WaveFrontShape().GetValue()) {
    case WAVE_FRONT_PLANE:
        return 1.0;
    case WAVE_FRONT_CYLINDRICAL:
    case WAVE_FRONT_SPHERICAL:
        // Every plane wave solved weighs 1. A direction whose plane waves all meet the section
        // alike is solved once (rows or columns 1), and that wave then stands for all of them:
        // dividing by the front's own count would scale every efficiency down by that count.
        return static_cast<double>(rows) * columns;
    case WAVE_FRONT_GAUSSIAN: {
        const double p = in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const double a = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const double nI = in.GetLayerList().GetLayer(0)->RefractiveIndexRe().GetValue();
        const double delta = in.AngularDivergence().GetValueIn(ANGLE_UNIT_RADIAN);
        const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
        const double nu0 = EffectiveIndex(*in.GetLayerList().GetLayer(0)).re;
        const double o = lambda / (std::tan(delta / 2) * kPi * nu0);
        double sum = 0.0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                double t = 0, f = 0;
                // Directions are taken at section (0, 0), so one total serves every section.
                in.GetSectionIncidence(0, 0, i, j, &t, &f);
                const double u = std::sin(p) * std::cos(a) - std::cos(f) * std::sin(t);
                const double v = std::sin(p) - std::sin(t);
                sum += std::exp(-(u * u + v * v) * nI) / (2 * o * o);
            }
        return sum;
    }
    default:
        return 0.0;
    }
}

int EstimateStageCount(const CInParams& in) {
    const int L = in.BorderCount().GetValue();
    // For L = 3 this gives 17, or 18 with finite conductivity.
    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING)
        return 10 * L - 13 +
               (in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE ? 1 : 0);
    // For L = 3 this gives 10, or 9 with perfect conductivity.
    return 4 * L - 2 - (in.NormalCalculationMode().GetValue() == CONDUCTIVITY_PERFECT ? 1 : 0);
}
