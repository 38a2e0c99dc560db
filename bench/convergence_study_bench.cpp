// Convergence with the collocation points of lamellar gratings, against the coupled-wave
// reference of the tests (solver/tests/rcwa_reference.h), printed as tables: for a dielectric
// (n = 1.5, depth 0.3 period) and a metal (n = 1.2 + 7i, depth 0.15 period) lamellar grating of
// ridge half the period, wavelength 0.55 period at 15 degrees, TE and TM, both solvers, and both
// point spacings the input offers ("type of integration step": equal steps of the abscissa,
// equal steps of the arc length), the largest difference over the orders −2 … 2 of R and T from
// the reference as the point count doubles from 25 to 1600 (terms below). The reference has 40
// harmonics (80 and 40 extrapolated for the metal in TM): its own error, some 1e-5, is where the
// tables level off. Each computation is one CSolver run (set-up, input check, solve). The metal in
// TM converges as 1/N in both methods; its reference is the coupled-wave limit 2R(N) − R(N/2) (see
// rcwa_test.cpp).
#include "common/solv_exception.h"
#include "kernel/trapezoid.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "solver/solver.h"
#include "solver/tests/rcwa_reference.h"
#include "solver/tests/stage_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace stage_test;

namespace {

struct SGrating {
    const char* name;
    cd index;
    double depth;
};

constexpr double kWavelength = 0.55; // periods
constexpr double kTheta = 15.0;      // degrees
constexpr double kPeriodNm = 1000.0;

std::unique_ptr<StackInput> Input(const SGrating& g, bool tm, int method, int spacing, int points) {
    auto s = std::make_unique<StackInput>(2);
    CInParams& in = s->in;
    s->SetMedium(1, g.index.real(), g.index.imag());
    in.Period().SetValueIn(kPeriodNm, LENGTH_UNIT_NM);
    in.Wavelength().SetValueIn(kWavelength * kPeriodNm, LENGTH_UNIT_NM);
    in.PolarAngle().SetValueIn(kTheta, ANGLE_UNIT_DEG);
    in.PolarizationType() = tm ? 1 : 0;
    in.CalculationMode() = method;
    in.IntegrationStepType() = spacing;
    in.CollocationPoints() = points;
    // Separating: the orders of the scattering matrices, 10 as the examples take. Penetrating:
    // the orders of its Green-function series as well, which must grow with the points (they
    // must stay below the point count): half an order per point, as the separating solver's
    // own series takes them.
    in.GreenTerms() = method == 0 ? 10 : std::max(10, points / 2);
    in.ReflectedMinusOrder() = -2;
    in.ReflectedPlusOrder() = 2;
    in.TransmittedMinusOrder() = -2;
    in.TransmittedPlusOrder() = 2;
    s->Layer(1).ProfileOffset().SetValueIn(0.0, LENGTH_UNIT_NM);
    CBorderParams& b = *in.GetLayerBorder(1);
    b.ShapeType() = BORDER_LAMELLAR;
    b.TraDependent() = 0;
    b.RidgeWidth().SetValueIn(0.5 * kPeriodNm, LENGTH_UNIT_NM);
    b.Depth().SetValueIn(g.depth * kPeriodNm, LENGTH_UNIT_NM);
    return s;
}

} // namespace

int main() {
    const SGrating gratings[] = {{"dielectric", cd(1.5, 0.0), 0.3}, {"metal", cd(1.2, 7.0), 0.15}};
    const char* methods[] = {"separating", "penetrating"};
    const char* spacings[] = {"abscissa", "arc length"};
    std::printf("Lamellar gratings, ridge 0.5, lambda %.2f period, %.0f degrees; max |dR|, |dT| "
                "over orders -2..2 against the coupled-wave reference\n",
                kWavelength, kTheta);
    std::printf("%-10s %-3s %-11s %-10s %6s %12s %9s\n", "grating", "pol", "method", "spacing",
                "points", "error", "seconds");
    for (const SGrating& g : gratings)
        for (int tm = 0; tm < 2; ++tm) {
            // The reference: the ridge's walls at their mid-height abscissas, as the input's
            // profile builder places them.
            auto probe = Input(g, tm, 0, 1, 100);
            std::unique_ptr<Profile> p(probe->in.CreateBorderProfile(
                probe->in.GetLayerList().GetLayer(1)->GetBorderIndex(), 0, 0, false, false, nullptr,
                nullptr, nullptr, 1));
            const auto* lam = dynamic_cast<const Profile_tra*>(p.get());
            if (lam == nullptr)
                return 1;
            rcwa::SStaircase ref;
            ref.wavelength = kWavelength;
            ref.theta = kTheta * kRadiansPerDegree;
            ref.epsSubstrate = g.index * g.index;
            ref.tm = tm == 1;
            ref.layers = {rcwa::SLayer{0.5 * (lam->shapeX[0] + lam->shapeX[1]),
                                       0.5 * (lam->shapeX[2] + lam->shapeX[3]), g.depth}};
            const bool extrapolate = g.index.imag() != 0.0 && tm == 1;
            ref.harmonics = extrapolate ? 80 : 40;
            const rcwa::SResult full = rcwa::Solve(ref);
            rcwa::SResult half;
            if (extrapolate) {
                ref.harmonics = 40;
                half = rcwa::Solve(ref);
            }
            auto reference = [&](const std::vector<double>& f, const std::vector<double>& h,
                                 int m) {
                const double v = f[static_cast<size_t>(m + (extrapolate ? 80 : 40))];
                return extrapolate ? 2.0 * v - h[static_cast<size_t>(m + 40)] : v;
            };
            for (int method = 0; method < 2; ++method)
                for (int spacing = 0; spacing < 2; ++spacing)
                    for (int points = 25; points <= 1600; points *= 2) {
                        auto s = Input(g, tm, method, spacing, points);
                        COutParams out;
                        out.Init();
                        COutParamsForTransmittedOrders transmitted;
                        CSolver solver;
                        solver.Setup(&s->in, &out, &transmitted, nullptr, 1, nullptr);
                        uint8_t separating = 1;
                        const auto t0 = std::chrono::steady_clock::now();
                        double error = 0.0;
                        try {
                            solver.Check(&separating);
                            solver.Solve(false, 1, false);
                            for (int m = -2; m <= 2; ++m) {
                                if (m >= out.GetMinReflectedOrder() &&
                                    m <= out.GetMaxReflectedOrder())
                                    error = std::fmax(
                                        error, std::fabs(out.Efficiency().GetAt(m).GetValue() -
                                                         reference(full.R, half.R, m)));
                                if (m >= transmitted.GetFirstOrder() &&
                                    m <= transmitted.GetLastOrder())
                                    error =
                                        std::fmax(error, std::fabs(transmitted.GetEfficiency(m) -
                                                                   reference(full.T, half.T, m)));
                            }
                        } catch (const CCheckException& e) {
                            std::printf("%-10s %-3s %-11s %-10s %6d   refused by the input "
                                        "check (code %d)\n",
                                        g.name, tm ? "TM" : "TE", methods[method],
                                        spacings[spacing], points, e.GetCode() & 0xffff);
                            out.Release();
                            break;
                        } catch (const CLvxException& e) {
                            std::printf("%-10s %-3s %-11s %-10s %6d   failed (parameter %d)\n",
                                        g.name, tm ? "TM" : "TE", methods[method],
                                        spacings[spacing], points, e.GetCode());
                            out.Release();
                            continue;
                        } catch (const CSolvException& e) {
                            std::printf("%-10s %-3s %-11s %-10s %6d   failed (solver %d)\n", g.name,
                                        tm ? "TM" : "TE", methods[method], spacings[spacing],
                                        points, e.GetCode());
                            out.Release();
                            continue;
                        } catch (...) {
                            std::printf("%-10s %-3s %-11s %-10s %6d   failed\n", g.name,
                                        tm ? "TM" : "TE", methods[method], spacings[spacing],
                                        points);
                            out.Release();
                            continue;
                        }
                        const double seconds =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                                .count();
                        std::printf("%-10s %-3s %-11s %-10s %6d %12.3e %9.3f\n", g.name,
                                    tm ? "TM" : "TE", methods[method], spacings[spacing], points,
                                    error, seconds);
                        std::fflush(stdout);
                        out.Release();
                    }
        }
    return 0;
}
