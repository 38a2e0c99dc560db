// The conical correction of the separating driver measured against the penetrating driver.
// The separating driver rescales the TM efficiencies with the TE in-plane reference |R_TE|²
// and, unless the lowest border is perfect, with the TE amplitudes; its in-plane reference
// is the flat stack at k·d·cos φ, where the penetrating driver takes k·d. Printed per order:
// the TM efficiency of the penetrating driver, of the separating driver as it stands, with its
// own TM amplitudes and TM reference, and with the in-plane reference at k·d; and the same for
// TE.
#include "kernel/profile_sintra.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/stage_driver_penetrating.h"
#include "solver/tests/stage_fixture.h"

#include <cmath>
#include <cstdio>
#include <memory>

using namespace stage_test;

namespace {

struct SRun {
    double te[3] = {0, 0, 0}; // orders −1, 0, 1
    double tm[3] = {0, 0, 0};
};

SRun Run(cd nSub, double depth, int points, double wavelength, double theta, double phi,
         bool penetrating, SConicalFactors* inPlane = nullptr,
         SConicalFactors* unscaled = nullptr) {
    StackInput s(2);
    s.SetMedium(1, nSub.real(), nSub.imag());
    s.in.Wavelength().SetValueIn(wavelength, LENGTH_UNIT_NM);
    s.in.Period().SetValueIn(1200.0, LENGTH_UNIT_NM);
    s.in.PolarAngle() = theta;
    s.in.AzimuthAngle() = phi;
    s.in.CollocationPoints() = points;
    s.in.GreenTerms() = 10;
    s.in.PolarizationType() = 3;
    s.in.PolarizationAngle() = 45.0;
    s.in.CalculationMode() = penetrating ? 1 : 0;
    s.in.ReflectedMinusOrder() = -1;
    s.in.ReflectedPlusOrder() = 1;
    COutParams out;
    out.Init();
    COutParamsForTransmittedOrders tr;
    CNearFieldParams near;
    Profile_sintra p;
    p.SetSinusoidal(depth);
    p.pointCount = points;
    p.Discretize();
    Profile* profiles[1] = {&p};
    bool flat[1] = {false};
    CSolverProgress progress;
    SStageSolverLink link;
    link.progress = &progress;
    const double th = theta * kRadiansPerDegree, ph = phi * kRadiansPerDegree;
    CStageDriver d(&s.in, &out, &tr, &near, profiles, flat, link, th, ph);
    if (penetrating)
        SolvePenetratingStage(d, nullptr);
    else
        d.SolveSeparating(0, 0, false);
    if (inPlane != nullptr)
        *inPlane = d.ComputeConicalFactors(th, ph, kPi / 4, std::cos(ph));
    if (unscaled != nullptr)
        *unscaled = d.ComputeConicalFactors(th, ph, kPi / 4, 1.0);
    SRun r;
    for (int k = -1; k <= 1; ++k) {
        r.te[k + 1] = out.EfficiencyTE().GetAt(k).GetValue();
        r.tm[k + 1] = out.EfficiencyTM().GetAt(k).GetValue();
    }
    out.Release();
    return r;
}

} // namespace

int main() {
    const double lambda = 800.0, theta = 15.0, phi = 30.0, depth = 0.12;
    for (const cd n : {cd(1.5, 0.0), cd(0.18, 5.1)}) {
        const int points = 128;
        SConicalFactors f, f1;
        const SRun pen = Run(n, depth, points, lambda, theta, phi, true);
        const SRun sep = Run(n, depth, points, lambda, theta, phi, false, &f, &f1);
        // The in-plane problem the separating driver solves: k·d·cos φ at θ, φ = 0.
        const SRun plane =
            Run(n, depth, points, lambda / std::cos(phi * kRadiansPerDegree), theta, 0.0, false);
        std::printf("sinusoid h=%.2f on n=%.2f%+.2fi, lambda %.0f nm, period 1200 nm, theta %.0f, "
                    "phi %.0f, %d points\n",
                    depth, n.real(), n.imag(), lambda, theta, phi, points);
        std::printf("%5s %12s %12s %12s %12s | %12s %12s %12s\n", "order", "TM pen", "TM sep",
                    "TM own ampl", "TM ref k·d", "TE pen", "TE sep", "TE ref k·d");
        for (int k = 0; k < 3; ++k) {
            // As written: c = |r_TE|²Z/ρ_in,TE · ρ_TM (|r_TE|²Z the in-plane TE efficiency).
            const double ownTM = plane.tm[k] / f.inPlaneTM * f.rhoTM;
            const double tmRef1 = plane.te[k] / f1.inPlaneTE * f1.rhoTM;
            const double teRef1 = plane.te[k] / f1.inPlaneTE * f1.rhoTE;
            std::printf("%5d %12.8f %12.8f %12.8f %12.8f | %12.8f %12.8f %12.8f\n", k - 1,
                        pen.tm[k], sep.tm[k], ownTM, tmRef1, pen.te[k], sep.te[k], teRef1);
        }
        std::printf("\n");
    }
    return 0;
}
