// The fixed set of gratings the solver benchmarks time and the figures tool compares, each a
// complete input for one computation (CSolver: set-up, input check, solve):
//   aluminium_lamellar   1200 lines/mm lamellar aluminium grating (ridge half the period,
//                        depth 150 nm), Littrow at 632.8 nm, the separating method; aluminium
//                        n + ik = 1.3729 + 7.6177i (Rakic 1995, as examples/).
//   gold_sinusoid        1800 lines/mm sinusoid in gold, depth 200 nm, Littrow at 632.8 nm,
//                        separating; gold n + ik = 0.1838 + 3.4313i (Johnson and Christy 1972).
//   echelette            the examples' 1200 lines/mm aluminium echelette blazed at 22.31
//                        degrees, Littrow at 632.8 nm, the penetrating method.
//   five_border_stack    five conformal sinusoidal borders (depth 100 nm, period 1000 nm) of
//                        alternating n = 1.9 and 1.45 layers of 150 nm on glass, 1053 nm at 30
//                        degrees, separating.
// Collocation points are spaced by arc length with the analytic Green-function terms on.
#pragma once

#include "model/border_params.h"
#include "model/in_params.h"
#include "solver/tests/stage_fixture.h"

#include <memory>
#include <string>

namespace bench_gratings {

enum EGrating { kAluminiumLamellar, kGoldSinusoid, kEchelette, kFiveBorderStack, kGratings };

inline const char* Name(int g) {
    static const char* const names[] = {"aluminium_lamellar", "gold_sinusoid", "echelette",
                                        "five_border_stack"};
    return names[g];
}

// polarization: 0 TE, 1 TM, 2 unpolarised.
inline std::unique_ptr<stage_test::StackInput> Make(int g, int points, int polarization) {
    using stage_test::StackInput;
    const int media = g == kFiveBorderStack ? 6 : 2;
    auto s = std::make_unique<StackInput>(media);
    CInParams& in = s->in;
    in.CollocationPoints() = points;
    in.GreenTerms() = 10;
    in.PolarizationType() = polarization;
    in.IntegrationStepType() = 1;     // steps of arc length
    in.AcceleratingConvergence() = 0; // "Yes"
    in.ReflectedMinusOrder() = -3;
    in.ReflectedPlusOrder() = 3;
    in.TransmittedMinusOrder() = -3;
    in.TransmittedPlusOrder() = 3;
    in.EnableCache() = 1;
    in.Wavelength().SetValueIn(632.8, LENGTH_UNIT_NM);
    for (int k = 1; k < media; ++k)
        s->Layer(k).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    switch (g) {
    case kAluminiumLamellar: {
        s->SetMedium(1, 1.3729, 7.6177);
        in.Period().SetValueIn(833.333333333333, LENGTH_UNIT_NM);
        in.PolarAngle().SetValueIn(22.3139, ANGLE_UNIT_DEG);
        CBorderParams& b = *in.GetLayerBorder(1);
        b.ShapeType() = BORDER_LAMELLAR;
        b.TraDependent() = 0;
        b.RidgeWidth().SetValueIn(416.666666666667, LENGTH_UNIT_NM);
        b.Depth().SetValueIn(150.0, LENGTH_UNIT_NM);
        break;
    }
    case kGoldSinusoid: {
        s->SetMedium(1, 0.1838, 3.4313);
        in.Period().SetValueIn(555.555555555556, LENGTH_UNIT_NM);
        in.PolarAngle().SetValueIn(34.7155, ANGLE_UNIT_DEG);
        in.GetLayerBorder(1)->SintraDepth().SetValueIn(200.0, LENGTH_UNIT_NM);
        break;
    }
    case kEchelette: {
        s->SetMedium(1, 1.3729, 7.6177);
        in.Period().SetValueIn(833.333333333333, LENGTH_UNIT_NM);
        in.PolarAngle().SetValueIn(22.3139, ANGLE_UNIT_DEG);
        in.CalculationMode() = 1; // penetrating
        CBorderParams& b = *in.GetLayerBorder(1);
        b.ShapeType() = BORDER_SAWTOOTH;
        b.ProfileChanging() = 0; // classical ruled
        b.TraDependent() = 0;
        b.LeftAngle().SetValueIn(22.31, ANGLE_UNIT_DEG);
        break;
    }
    case kFiveBorderStack: {
        in.Wavelength().SetValueIn(1053.0, LENGTH_UNIT_NM);
        in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.PolarAngle().SetValueIn(30.0, ANGLE_UNIT_DEG);
        for (int k = 1; k < media; ++k) {
            s->SetMedium(k, k % 2 == 1 ? 1.9 : 1.45, 0.0);
            in.GetLayerBorder(k)->SintraDepth().SetValueIn(100.0, LENGTH_UNIT_NM);
            if (k < media - 1)
                s->SetThickness(k, 150.0);
        }
        s->SetMedium(media - 1, 1.5, 0.0);
        break;
    }
    default:
        break;
    }
    return s;
}

} // namespace bench_gratings
