// The penetrating stage driver on inputs built as a task sends them: its output blocks against
// thin-film formulas, energy conservation and the whole-stack solver it drives; the near field
// against the closed-form field above a flat border; stop requests and the abort-flag slot.

#include "common/constants.h"
#include "common/solv_exception.h"
#include "solver/stop_exception.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using stage_test::cd;
using stage_test::DriverRun;
using stage_test::SFilmStack;

namespace {

// A penetrating run over sinusoidal borders of the given depths in periods (0 flat), at θ in
// degrees, in the input's "type of polarization".
struct SPenetratingRun : DriverRun {
    explicit SPenetratingRun(int media, int points = 64) : DriverRun(media, points, 0) {}
    void Run(const std::vector<double>& depths, double thetaDeg) {
        for (size_t i = 0; i < depths.size(); ++i)
            shapes[i].depth = depths[i];
        s.in.PolarAngle() = thetaDeg;
        DriverRun::Run(s.in.PolarizationType().GetValue(), true);
    }
};

TEST(PenetratingDriverTest, FilmOnGlassGivesThinFilmEfficiencies) {
    // n = 1 | 2.0, 150 nm | 1.5 at 700 nm, period 300 nm, 25 degrees: only order 0 propagates.
    for (int type : {0, 1}) {
        SPenetratingRun run(3);
        run.s.SetMedium(1, 2.0, 0.0);
        run.s.SetMedium(2, 1.5, 0.0);
        run.s.SetThickness(1, 150.0);
        run.s.in.Wavelength().SetValueIn(700.0, LENGTH_UNIT_NM);
        run.s.in.PolarizationType() = type;
        run.Run({0.0, 0.0}, 25.0);
        SFilmStack ref;
        ref.n = {1.0, 2.0, 1.5};
        ref.d = {150.0};
        ref.wavelength = 700.0;
        ref.theta = 25.0 * kRadiansPerDegree;
        cd r, t;
        ref.Amplitudes(type == 1, &r, &t);
        const double R = std::norm(r);
        EXPECT_NEAR(run.R(0), R, 2e-4) << "type " << type;
        EXPECT_NEAR(run.out.ReflectedEnergy().GetValue(), R, 2e-4);
        EXPECT_NEAR(run.transmitted.GetEfficiency(0), 1.0 - R, 2e-4);
        EXPECT_NEAR(run.out.EnergyBalance().GetValue(), 1.0, 2e-4);
        EXPECT_EQ(run.out.Absorption().GetValue(), 0.0);
        EXPECT_GT(run.out.ConditionNumber().GetValue(), 1.0);
        EXPECT_EQ(run.out.OrderFlag().GetAt(0).GetValue(), 1);
        EXPECT_NEAR(run.out.DiffractionAngle().GetAt(0).GetValue(), 25.0, 1e-3);
        EXPECT_NEAR(run.transmitted.GetPolarAngle(0),
                    std::asin(std::sin(25.0 * kRadiansPerDegree) / 1.5) * kDegreesPerRadian, 1e-3);
        // Amplitude and phase of the specular order are those of r (phase in radians; the
        // transmitted phase in degrees).
        EXPECT_NEAR(run.out.Amplitude().GetAt(0).GetValue(), std::abs(r), 2e-4);
        EXPECT_NEAR(run.transmitted.GetAmplitude(0), std::abs(t), 2e-4);
    }
}

TEST(PenetratingDriverTest, BothPolarisationsWeighTEAndTMByThePolarisationAngle) {
    // A glass sinusoid of 100 nm at 350 nm (orders −1, 0 reflected): the unpolarised run holds
    // the TE and TM runs' efficiencies, weighted by cos²ψ and sin²ψ, and conserves energy.
    auto setup = [](SPenetratingRun& run, int type) {
        run.s.SetMedium(1, 1.5, 0.0);
        run.s.in.Wavelength().SetValueIn(350.0, LENGTH_UNIT_NM);
        run.s.in.PolarizationType() = type;
        run.s.in.PolarizationAngle().SetValueIn(30.0, ANGLE_UNIT_DEG);
        run.s.in.ReflectedMinusOrder() = -3;
        run.s.in.ReflectedPlusOrder() = 3;
        run.Run({100.0 / 300.0}, 20.0);
    };
    SPenetratingRun te(2), tm(2), both(2);
    setup(te, 0);
    setup(tm, 1);
    setup(both, 2);
    const double cc = 0.75, ss = 0.25;
    for (int k = -1; k <= 0; ++k) {
        const double eTE = te.R(k), eTM = tm.R(k);
        EXPECT_GT(eTE, 1e-4) << k;
        EXPECT_NEAR(both.out.EfficiencyTE().GetAt(k).GetValue(), eTE, 1e-12) << k;
        EXPECT_NEAR(both.out.EfficiencyTM().GetAt(k).GetValue(), eTM, 1e-12) << k;
        EXPECT_NEAR(both.R(k), cc * eTE + ss * eTM, 1e-12) << k;
        EXPECT_EQ(both.out.OrderFlag().GetAt(k).GetValue(), 1);
    }
    // Orders asked for that do not propagate are marked left out, with zero efficiency.
    EXPECT_EQ(both.out.OrderFlag().GetAt(2).GetValue(), 3);
    EXPECT_EQ(both.R(2), 0.0);
    for (SPenetratingRun* r : {&te, &tm})
        EXPECT_NEAR(r->out.EnergyBalance().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.out.EnergyBalanceTE().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.out.EnergyBalanceTM().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.out.ReflectedEnergy().GetValue(),
                cc * te.out.ReflectedEnergy().GetValue() + ss * tm.out.ReflectedEnergy().GetValue(),
                1e-12);
}

TEST(PenetratingDriverTest, AbsorptionOfAMetalGratingClosesTheBalance) {
    // Aluminium-like n = 1.2 + 7i, sinusoid 60 nm, 600 nm, TM: the flux absorption makes the
    // energy balance 1.
    SPenetratingRun run(2, 96);
    run.s.SetMedium(1, 1.2, 7.0);
    run.s.in.Wavelength().SetValueIn(600.0, LENGTH_UNIT_NM);
    run.s.in.PolarizationType() = 1;
    run.Run({60.0 / 300.0}, 10.0);
    const double A = run.out.Absorption().GetValue();
    EXPECT_GT(A, 0.01);
    EXPECT_NEAR(run.out.EnergyBalance().GetValue(), 1.0, 5e-4)
        << "R " << run.out.ReflectedEnergy().GetValue() << " A " << A;
    EXPECT_FALSE(run.transmitted.IsAllocated());
}

TEST(PenetratingDriverTest, NearFieldAboveAFlatBorderIsIncidentPlusReflectedWave) {
    // Above a flat border at y = 0 the total field is e^{iαx}(1 + r), its normal derivative
    // iβ(r − 1)e^{iαx}. At 60 degrees with λ/d = 4/3 the incident order is c = 1, so the
    // phase factor of the Bloch wave must be the full α, not α + 2πc.
    for (double theta : {20.0, 60.0}) {
        SPenetratingRun run(2);
        run.s.SetMedium(1, 1.5, 0.0);
        run.s.in.Wavelength().SetValueIn(400.0, LENGTH_UNIT_NM);
        run.s.in.PolarizationType() = 0;
        run.nearFieldOn = true;
        run.Run({0.0}, theta);
        SFilmStack ref;
        ref.n = {1.0, 1.5};
        ref.wavelength = 400.0 / 300.0; // in periods
        ref.theta = theta * kRadiansPerDegree;
        cd r, t;
        ref.Amplitudes(false, &r, &t);
        const double alpha = 2.0 * kPi / ref.wavelength * std::sin(ref.theta);
        const double beta = 2.0 * kPi / ref.wavelength * std::cos(ref.theta);
        ASSERT_EQ(run.nearField.filled, 1);
        ASSERT_EQ(run.nearField.twoSides, 1);
        const CNearFieldSideParams& up = run.nearField.upper;
        double worst = 0.0, worstDn = 0.0, worstT = 0.0;
        for (int j = 1; j <= up.lastPoint + 1; ++j) {
            const double x = up.collocationX.GetAt(j);
            const cd e = std::exp(cd(0.0, alpha * x));
            const cd u(up.te.amplitudeRe.GetAt(j), up.te.amplitudeIm.GetAt(j));
            const cd dn(up.te.normalDerivativeRe.GetAt(j), up.te.normalDerivativeIm.GetAt(j));
            const cd dt(up.te.tangentialDerivativeRe.GetAt(j),
                        up.te.tangentialDerivativeIm.GetAt(j));
            worst = std::max(worst, std::abs(u - e * (1.0 + r)));
            worstDn = std::max(worstDn, std::abs(dn - cd(0.0, beta) * (r - 1.0) * e) / beta);
            // Along the tangent (n_y, −n_x) = (1, 0): ∂_x u = iα u.
            worstT = std::max(worstT, std::abs(dt - cd(0.0, alpha) * e * (1.0 + r)) / alpha);
        }
        EXPECT_LT(worst, 1e-3) << theta;
        EXPECT_LT(worstDn, 1e-3) << theta;
        EXPECT_LT(worstT, 1e-2) << theta;
        // Below the border the field is t·e^{iαx}.
        const CNearFieldSideParams& low = run.nearField.lower;
        const double x = low.collocationX.GetAt(5);
        const cd v(low.te.amplitudeRe.GetAt(5), low.te.amplitudeIm.GetAt(5));
        EXPECT_LT(std::abs(v - t * std::exp(cd(0.0, alpha * x))), 1e-3) << theta;
    }
}

TEST(PenetratingDriverTest, StopRequestRaisesTheStopException) {
    SPenetratingRun run(2);
    run.s.SetMedium(1, 1.5, 0.0);
    run.stop = 1;
    EXPECT_THROW(run.Run({0.1}, 10.0), CStopException);
    EXPECT_FALSE(run.slot.IsPublished());
}

TEST(PenetratingDriverTest, PerfectConductorHasNoTransmissionAndNoLowerRecord) {
    SPenetratingRun run(2);
    run.s.SetMedium(1, 1.5, 0.0);
    run.s.in.ResonanceCalculationMode() = 0;
    run.s.in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
    run.s.in.PolarizationType() = 1;
    run.nearFieldOn = true;
    run.Run({0.3}, 15.0);
    EXPECT_FALSE(run.transmitted.IsAllocated());
    EXPECT_EQ(run.nearField.twoSides, 0);
    // The kernel's events advanced the stages (bottom, top, fields: at least 5), and the
    // abort flag is no longer published once the kernel solve is over.
    EXPECT_GE(run.progress.GetStage(), 5);
    EXPECT_FALSE(run.slot.IsPublished());
    EXPECT_NEAR(run.out.ReflectedEnergy().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(run.out.EnergyBalance().GetValue(), 1.0, 1e-4);
}

// The phase of an order near 0, ±π/2 or ±π must follow its amplitude: a phase taken as
// acos(cos 2φ)/2 loses its digits there (to some 1e-8 rad: every phase within 4e-9 of π/2 came
// out as π/2 itself), atan(b/a) keeps them. Each case finds, by secant steps on the reported
// phase, the angle of incidence at which an order's phase is π/2, and solves five plane waves
// around it whose phases lie 1e-9 rad apart: an amplitude that changes smoothly with the angle
// gives phases on a straight line, to rounding. Both phases are reported in degrees.
TEST(PenetratingDriverTest, PhasesNearAQuarterTurnFollowTheAmplitude) {
    struct Case {
        const char* name;
        bool transmitted;
        double from, to; // degrees: the phase passes π/2 between them
        std::function<void(SPenetratingRun&)> make;
    } cases[] = {
        {"reflection from a flat metal, TM", false, 78.0, 82.0,
         [](SPenetratingRun& run) {
             run.s.SetMedium(1, 1.2, 7.0);
             run.s.in.Wavelength().SetValueIn(600.0, LENGTH_UNIT_NM);
             run.s.in.PolarizationType() = 1;
         }},
        {"transmission through 2 um of n = 2 on glass, TE", true, 34.0, 38.0,
         [](SPenetratingRun& run) {
             run.s.SetMedium(1, 2.0, 0.0);
             run.s.SetMedium(2, 1.5, 0.0);
             run.s.SetThickness(1, 2000.0);
             run.s.in.Wavelength().SetValueIn(900.0, LENGTH_UNIT_NM);
             run.s.in.PolarizationType() = 0;
         }},
    };
    const double quarter = kPi / 2.0;
    for (const Case& c : cases) {
        // The order-0 phase at θ (radians) less π/2.
        auto offset = [&](double theta) {
            SPenetratingRun run(c.transmitted ? 3 : 2);
            c.make(run);
            run.polarAngle = theta;
            run.DriverRun::Run(run.s.in.PolarizationType().GetValue(), true);
            const double phase = (c.transmitted ? run.transmitted.GetPhase(0)
                                                : run.out.Phase().GetAt(0).GetValue()) *
                                 kRadiansPerDegree;
            return phase - quarter;
        };
        double a = c.from * kRadiansPerDegree, b = c.to * kRadiansPerDegree;
        double fa = offset(a), fb = offset(b);
        ASSERT_LT(fa * fb, 0.0) << c.name;
        for (int step = 0; step < 12 && std::fabs(fb) > 1e-15 && fb != fa; ++step) {
            const double next = std::clamp(b - fb * (b - a) / (fb - fa), c.from * kRadiansPerDegree,
                                           c.to * kRadiansPerDegree);
            a = b, fa = fb;
            b = next, fb = offset(b);
        }
        const double slope = (offset(b + 1e-6) - offset(b - 1e-6)) / 2e-6;
        const double dTheta = 1e-9 / std::fabs(slope);
        const double centre = offset(b);
        EXPECT_LT(std::fabs(centre), 1e-9) << c.name;
        for (int k : {-2, -1, 1, 2}) {
            const double expected = centre + k * slope * dTheta;
            EXPECT_NEAR(offset(b + k * dTheta), expected, 2e-12) << c.name << ", step " << k;
        }
    }
}

} // namespace
