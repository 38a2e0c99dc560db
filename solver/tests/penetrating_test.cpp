// The penetrating stage driver on inputs built as a task sends them: its output blocks against
// thin-film formulas, energy conservation and the whole-stack solver it drives; the near field
// against the closed-form field above a flat border; stop requests and the abort-flag slot.

#include "common/solv_exception.h"
#include "kernel/profile_sintra.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "solver/abort_flag_slot.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/stage_driver_penetrating.h"
#include "solver/stop_exception.h"
#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

using stage_test::cd;
using stage_test::kPi;
using stage_test::SFilmStack;
using stage_test::StackInput;

namespace {

// The per-plane-wave context around a StackInput: output blocks, border profiles (flat or
// sinusoids of the given depths in periods), progress record and stop flag.
struct SPenetratingRun {
    StackInput s;
    COutParams reflected;
    COutParamsForTransmittedOrders transmitted;
    CNearFieldParams nearField;
    std::vector<std::unique_ptr<Profile_sintra>> profiles;
    std::vector<Profile*> profilePointers;
    std::unique_ptr<bool[]> flat;
    CSolverProgress progress;
    std::atomic<int32_t> stop{0};
    CAbortFlagSlot slot;
    bool withNearField = false;

    explicit SPenetratingRun(int media) : s(media) {
        reflected.Init();
        s.in.CalculationMode() = 1;
        s.in.CollocationPoints() = 64;
        s.in.GreenTerms() = 128;
        for (int k = 1; k < media; ++k)
            s.Layer(k).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    }
    ~SPenetratingRun() { reflected.Release(); }

    void Run(std::vector<double> depths, double thetaDeg, double phiDeg = 0.0) {
        profiles.clear();
        profilePointers.clear();
        const int points = s.in.CollocationPoints().GetValue();
        for (double d : depths) {
            auto p = std::make_unique<Profile_sintra>();
            p->SetSinusoidal(d);
            p->pointCount = points;
            p->halfStep = true;
            p->Discretize();
            profilePointers.push_back(p.get());
            profiles.push_back(std::move(p));
        }
        flat = std::make_unique<bool[]>(depths.size()); // none marked flat
        SStageSolverLink link;
        link.progress = &progress;
        link.stopRequested = &stop;
        link.nearField = withNearField;
        CStageDriver d(&s.in, &reflected, &transmitted, &nearField, nullptr, profilePointers.data(),
                       flat.get(), link, thetaDeg * kPi / 180.0, phiDeg * kPi / 180.0);
        SolvePenetratingStage(d, &slot);
    }
    double R(int k) { return reflected.Efficiency().GetAt(k).GetValue(); }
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
        ref.theta = 25.0 * kPi / 180.0;
        cd r, t;
        ref.Amplitudes(type == 1, &r, &t);
        const double R = std::norm(r);
        EXPECT_NEAR(run.R(0), R, 2e-4) << "type " << type;
        EXPECT_NEAR(run.reflected.ReflectedEnergy().GetValue(), R, 2e-4);
        EXPECT_NEAR(run.transmitted.GetEfficiency(0), 1.0 - R, 2e-4);
        EXPECT_NEAR(run.reflected.EnergyBalance().GetValue(), 1.0, 2e-4);
        EXPECT_EQ(run.reflected.Absorption().GetValue(), 0.0);
        EXPECT_GT(run.reflected.ConditionNumber().GetValue(), 1.0);
        EXPECT_EQ(run.reflected.OrderFlag().GetAt(0).GetValue(), 1);
        EXPECT_NEAR(run.reflected.DiffractionAngle().GetAt(0).GetValue(), 25.0, 1e-3);
        EXPECT_NEAR(run.transmitted.GetPolarAngle(0),
                    std::asin(std::sin(25.0 * kPi / 180.0) / 1.5) * 180.0 / kPi, 1e-3);
        // Amplitude and phase of the specular order are those of r (phase in radians; the
        // transmitted phase in degrees).
        EXPECT_NEAR(run.reflected.Amplitude().GetAt(0).GetValue(), std::abs(r), 2e-4);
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
        EXPECT_NEAR(both.reflected.EfficiencyTE().GetAt(k).GetValue(), eTE, 1e-12) << k;
        EXPECT_NEAR(both.reflected.EfficiencyTM().GetAt(k).GetValue(), eTM, 1e-12) << k;
        EXPECT_NEAR(both.R(k), cc * eTE + ss * eTM, 1e-12) << k;
        EXPECT_EQ(both.reflected.OrderFlag().GetAt(k).GetValue(), 1);
    }
    // Orders asked for that do not propagate are marked left out, with zero efficiency.
    EXPECT_EQ(both.reflected.OrderFlag().GetAt(2).GetValue(), 3);
    EXPECT_EQ(both.R(2), 0.0);
    for (SPenetratingRun* r : {&te, &tm})
        EXPECT_NEAR(r->reflected.EnergyBalance().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.reflected.EnergyBalanceTE().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.reflected.EnergyBalanceTM().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(both.reflected.ReflectedEnergy().GetValue(),
                cc * te.reflected.ReflectedEnergy().GetValue() +
                    ss * tm.reflected.ReflectedEnergy().GetValue(),
                1e-12);
}

TEST(PenetratingDriverTest, AbsorptionOfAMetalGratingClosesTheBalance) {
    // Aluminium-like n = 1.2 + 7i, sinusoid 60 nm, 600 nm, TM: the flux absorption makes the
    // energy balance 1.
    SPenetratingRun run(2);
    run.s.SetMedium(1, 1.2, 7.0);
    run.s.in.Wavelength().SetValueIn(600.0, LENGTH_UNIT_NM);
    run.s.in.PolarizationType() = 1;
    run.s.in.CollocationPoints() = 96;
    run.s.in.GreenTerms() = 192;
    run.Run({60.0 / 300.0}, 10.0);
    const double A = run.reflected.Absorption().GetValue();
    EXPECT_GT(A, 0.01);
    EXPECT_NEAR(run.reflected.EnergyBalance().GetValue(), 1.0, 5e-4)
        << "R " << run.reflected.ReflectedEnergy().GetValue() << " A " << A;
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
        run.withNearField = true;
        run.Run({0.0}, theta);
        SFilmStack ref;
        ref.n = {1.0, 1.5};
        ref.wavelength = 400.0 / 300.0; // in periods
        ref.theta = theta * kPi / 180.0;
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
    run.withNearField = true;
    run.Run({0.3}, 15.0);
    EXPECT_FALSE(run.transmitted.IsAllocated());
    EXPECT_EQ(run.nearField.twoSides, 0);
    // The kernel's events advanced the stages (bottom, top, fields: at least 5), and the
    // abort flag is no longer published once the kernel solve is over.
    EXPECT_GE(run.progress.GetStage(), 5);
    EXPECT_FALSE(run.slot.IsPublished());
    EXPECT_NEAR(run.reflected.ReflectedEnergy().GetValue(), 1.0, 1e-4);
    EXPECT_NEAR(run.reflected.EnergyBalance().GetValue(), 1.0, 1e-4);
}

} // namespace
