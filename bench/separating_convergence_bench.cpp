// Convergence of the separating stage driver with the number of collocation points, printed as
// tables of efficiency, error and time per point count:
//   1. a flat border solved by its boundary-integral problem (not flagged flat) against the
//      Fresnel reflectance, for glass and aluminium, with the Green function's analytic terms
//      on and off ("Accelerating ?onvergence");
//   2. the energy balance |1 − ΣR − ΣT| of lossless sinusoidal and lamellar gratings.
#include "kernel/profile_sintra.h"
#include "kernel/trapezoid.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "solver/solver_progress.h"
#include "solver/stage_driver.h"
#include "solver/tests/stage_fixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace stage_test;

namespace {

// The sums run over the whole order range of each side, while R0 is the reflected order 0 alone;
// seconds covers the solve call and not the set-up.
struct SResult {
    double R0 = 0.0, sumR = 0.0, sumT = 0.0, seconds = 0.0;
};

// One border between medium 0 (n = 1) and medium 1; shape 0 flat, 1 sinusoid, 2 lamellar.
SResult Solve(cd nSub, int shape, double depth, int points, int tm, int accelerate, int mode,
              double periodNm, double thetaDeg) {
    // Everything the driver receives by address below is a local of this function, so each call
    // starts from fresh input and output and the table rows do not influence each other.
    StackInput s(2);
    s.SetMedium(1, nSub.real(), nSub.imag());
    s.in.Period().SetValueIn(periodNm, LENGTH_UNIT_NM);
    s.in.PolarAngle() = thetaDeg;
    s.in.CollocationPoints() = points;
    s.in.GreenTerms() = 8;
    // The value runs opposite to the printed column: main labels 0 as "yes" and 1 as "no", so a
    // caller passing 0 gets the row marked as accelerated.
    s.in.AcceleratingConvergence() = accelerate;
    s.in.PolarizationType() = tm;
    COutParams out;
    out.Init();
    COutParamsForTransmittedOrders transmitted;
    CNearFieldParams near;
    std::unique_ptr<Profile> p;
    if (shape == 2) {
        auto t = std::make_unique<Profile_tra>();
        t->SetLamellar(0.5, depth);
        // Only the lamellar profile takes a mode; for shapes 0 and 1 the argument is ignored.
        t->mode = mode;
        p = std::move(t);
    } else {
        auto t = std::make_unique<Profile_sintra>();
        // The flat border is a sinusoid of zero depth, so it is discretised like the curved one.
        t->SetSinusoidal(shape == 0 ? 0.0 : depth);
        p = std::move(t);
    }
    // Must equal the CollocationPoints set in the input, and be set before Discretize.
    p->pointCount = points;
    p->Discretize();
    // The array holds a bare pointer; p keeps ownership and has to outlive the driver.
    Profile* profiles[1] = {p.get()};
    bool flat[1] = {false};
    CSolverProgress progress;
    SStageSolverLink link;
    link.progress = &progress;
    // The angle goes in twice, in degrees through the input and in radians here, and both come
    // from thetaDeg.
    CStageDriver d(&s.in, &out, &transmitted, &near, profiles, flat, link,
                   thetaDeg * kRadiansPerDegree, 0.0);
    // The clock starts after discretisation and driver construction, so seconds measures
    // SolveSeparating alone.
    const auto t0 = std::chrono::steady_clock::now();
    d.SolveSeparating(0, 0, false);
    SResult r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.R0 = out.Efficiency().GetAt(0).GetValue();
    for (int k = out.GetMinReflectedOrder(); k <= out.GetMaxReflectedOrder(); ++k)
        r.sumR += out.Efficiency().GetAt(k).GetValue();
    for (int k = transmitted.GetFirstOrder(); k <= transmitted.GetLastOrder(); ++k)
        r.sumT += transmitted.GetEfficiency(k);
    // The figures are already copied into r, so the output's buffers can go.
    out.Release();
    return r;
}

// Reflectance of the bare interface: two media and no layer between them, so the wavelength does
// not affect the result. std::norm gives the squared modulus of r; t is required by the call but
// unused.
double Fresnel(cd n, double thetaDeg, int tm) {
    SFilmStack f;
    f.n = {1.0, n};
    f.wavelength = 1000.0;
    f.theta = thetaDeg * kRadiansPerDegree;
    cd r, t;
    f.Amplitudes(tm == 1, &r, &t);
    return std::norm(r);
}

} // namespace

int main() {
    // Each count doubles the last, so the order of convergence can be read down a column: an error
    // falling as 1/N² drops fourfold per row.
    const int counts[] = {64, 128, 256, 512};
    std::printf("Flat border on the integral path, 30 degrees, period 300 nm, lambda 1000 nm\n");
    std::printf("%-10s %-3s %-5s %6s %16s %12s %9s\n", "medium", "pol", "accel", "points", "R0",
                "R0 - Fresnel", "seconds");
    // With period 300 and wavelength 1000 neighbouring orders lie 3.33 apart in sine, so from sin
    // 30° = 0.5 only order 0 propagates and R0 can be compared directly with Fresnel.
    for (const cd n : {cd(1.5, 0.0), cd(1.2, 7.26)})
        for (int tm = 0; tm < 2; ++tm)
            for (int acc = 0; acc < 2; ++acc)
                for (int N : counts) {
                    const SResult r = Solve(n, 0, 0.0, N, tm, acc, 0, 300.0, 30.0);
                    std::printf("%-10s %-3s %-5s %6d %16.12f %12.3e %9.3f\n",
                                n.imag() != 0.0 ? "aluminium" : "glass", tm ? "TM" : "TE",
                                acc ? "no" : "yes", N, r.R0, r.R0 - Fresnel(n, 30.0, tm),
                                r.seconds);
                }
    std::printf("\nEnergy balance of lossless gratings on glass, period 1500 nm, 20 degrees\n");
    std::printf("%-22s %-3s %6s %14s %14s %12s %9s\n", "grating", "pol", "points", "sum R", "sum T",
                "1 - R - T", "seconds");
    struct SCase {
        const char* name;
        int shape;
        double depth;
        int mode;
    };
    // The two lamellar cases differ only in mode, so their rows compare the two point
    // distributions on one shape.
    const SCase cases[] = {{"sinusoid h=0.2", 1, 0.2, 0},
                           {"lamellar h=0.15 arc", 2, 0.15, 1},
                           {"lamellar h=0.15 crowded", 2, 0.15, 2}};
    for (const SCase& c : cases)
        for (int tm = 0; tm < 2; ++tm)
            for (int N : counts) {
                // The real index 1.5 means no absorption, so 1 - R - T is purely numerical error.
                // At 20° the sine is 0.342 and orders lie 0.667 apart, giving three propagating
                // orders in air and four in glass.
                const SResult r = Solve(1.5, c.shape, c.depth, N, tm, 0, c.mode, 1500.0, 20.0);
                std::printf("%-22s %-3s %6d %14.10f %14.10f %12.3e %9.3f\n", c.name,
                            tm ? "TM" : "TE", N, r.sumR, r.sumT, 1.0 - r.sumR - r.sumT, r.seconds);
            }
    return 0;
}
