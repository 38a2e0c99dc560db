// Both stage drivers on whole stacks, checked against each other and against what nobody here
// wrote: the two methods agree where both apply, a film at zero propagation constant converges
// to its closed form on the integral path, efficiencies settle as "General number of
// collocation points" grows, and conical incidence on a flat interface is Fresnel's reflection
// at the true angle of incidence, split between s and p by the azimuth of the plane of
// incidence. The separating driver's conical correction of TM is pinned as it stands.
// Every convergence check prints its sequence on failure.

#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace stage_test;

namespace {

// The efficiencies of a run with both polarisations (types 2, 3): reflected orders of the
// output range, transmitted orders of the transmitted block; TE, then TM.
std::vector<double> OrderEfficiencies(DriverRun& run) {
    std::vector<double> e;
    for (int k = run.out.GetMinReflectedOrder(); k <= run.out.GetMaxReflectedOrder(); ++k) {
        e.push_back(run.RTE(k));
        e.push_back(run.RTM(k));
    }
    for (int k = run.transmitted.GetFirstOrder(); k <= run.transmitted.GetLastOrder(); ++k) {
        e.push_back(run.transmitted.GetEfficiencyTE(k));
        e.push_back(run.transmitted.GetEfficiencyTM(k));
    }
    return e;
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double d = a.size() == b.size() ? 0.0 : 1.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

std::string Row(int points, const std::vector<double>& e) {
    std::ostringstream s;
    s << "  " << points << ":";
    for (double v : e)
        s << " " << v;
    s << "\n";
    return s.str();
}

// ---- the two drivers on one stack ----

// Air | sinusoid of 0.1 period | 2 periods of silica | flat | 0.3 period of n = 2.1 | flat |
// glass, period 1.5 λ at 20 degrees: three reflected and five transmitted orders. The borders
// lie far apart, so the separating driver's Rayleigh basis of 2L + 1 = 17 orders between them
// is as good as exact, and the flat borders are marked absolutely plane (its analytic path).
// Its sinusoid's border problem converges to first order in the points (R₀ TE moves 8e-5,
// 4e-5, 2e-5 from 32 to 256 points), the penetrating driver faster (2e-4, 3e-5, 5e-6), so
// their difference is the separating driver's error: 2.6e-4 at 32 points, 2.9e-5 at 128.
TEST(DriverAgreement, WellSeparatedBordersGiveTheSameOrders) {
    std::ostringstream seq;
    double worst[2] = {0.0, 0.0};
    const int points[2] = {32, 128};
    for (int p = 0; p < 2; ++p) {
        std::vector<double> e[2];
        for (int penetrating = 0; penetrating < 2; ++penetrating) {
            DriverRun run(4, points[p], 8);
            run.s.in.Period().SetValueIn(1500.0, LENGTH_UNIT_NM);
            run.s.SetMedium(1, 1.46, 0.0);
            run.s.SetMedium(2, 2.1, 0.0);
            run.s.SetMedium(3, 1.5, 0.0);
            run.s.SetThickness(1, 3000.0);
            run.s.SetThickness(2, 450.0);
            run.s.in.PolarAngle() = 20.0;
            run.s.in.ReflectedMinusOrder() = -3;
            run.s.in.ReflectedPlusOrder() = 3;
            run.shapes[0].depth = 0.1;
            run.shapes[1].flagFlat = run.shapes[2].flagFlat = true;
            run.Run(2, penetrating != 0);
            e[penetrating] = OrderEfficiencies(run);
            seq << (penetrating ? "  penetrating" : "  separating ")
                << Row(points[p], e[penetrating]);
        }
        ASSERT_EQ(e[0].size(), e[1].size());
        worst[p] = LargestDifference(e[0], e[1]);
    }
    const std::string msg = "TE, TM of each order, reflected then transmitted:\n" + seq.str();
    EXPECT_LT(worst[1], 5e-5) << msg;
    EXPECT_LT(worst[1], worst[0]) << msg;
}

// ---- a film at zero propagation constant ----

// The film of the tests below (n = 1 of thickness 1/(π√3) λ between half-spaces of n = 2, at
// 30 degrees) solved at each point count by either driver, the separating one with border
// `analytic` (−1: none) marked absolutely plane; the largest error of TE R, T and TM R, T
// against 1/2, 1/2, 1/17, 16/17 per count, the figures written into seq.
std::vector<double> ZeroBetaFilmErrors(const std::vector<int>& points, bool penetrating,
                                       int analytic, std::ostringstream& seq) {
    const double expected[4] = {0.5, 0.5, 1.0 / 17.0, 16.0 / 17.0};
    std::vector<double> errors;
    for (int p : points) {
        DriverRun run(3, p, penetrating ? 0 : 4);
        run.s.SetMedium(0, 2.0, 0.0);
        run.s.SetMedium(1, 1.0, 0.0);
        run.s.SetMedium(2, 2.0, 0.0);
        run.s.SetThickness(1, 1000.0 / (kPi * std::sqrt(3.0)));
        run.s.in.PolarAngle() = 30.0;
        if (analytic >= 0)
            run.shapes[static_cast<size_t>(analytic)].flagFlat = true;
        run.Run(2, penetrating);
        const double got[4] = {run.RTE(0), run.transmitted.GetEfficiencyTE(0), run.RTM(0),
                               run.transmitted.GetEfficiencyTM(0)};
        double e = 0.0;
        seq << "  " << p << ":";
        for (int i = 0; i < 4; ++i) {
            e = std::max(e, std::fabs(got[i] - expected[i]));
            seq << " " << got[i];
        }
        seq << "\n";
        errors.push_back(e);
    }
    return errors;
}

// Between two half-spaces of n = 2, a film of n = 1 and thickness 1/(π√3) λ, at 30 degrees:
// the incidence runs along the film's light line (β = 0 there), and its field is linear in y
// instead of a pair of plane waves. The closed form of the characteristic matrix in that limit
// gives TE R = T = 1/2 and TM R = 1/17, T = 16/17. The penetrating driver's integral path
// gets there, at first order in the end: largest errors 5e-5, 1.1e-5, 4.4e-6, 2.2e-6 from 16
// to 128 points. (The separating driver's analytic path reaches the limit to 3e-8, FlatDriver;
// with both borders solved by their border problems it converges too, FlatIntegralPath, and
// with one of each, SeparatingMixedBorders below.)
TEST(ZeroBetaFilm, ConvergesToTheClosedFormOnTheIntegralPath) {
    std::ostringstream seq;
    const std::vector<double> errors = ZeroBetaFilmErrors({16, 32, 64, 128}, true, -1, seq);
    const std::string msg = "TE R, T and TM R, T (1/2, 1/2, 1/17, 16/17):\n" + seq.str();
    for (size_t i = 1; i < errors.size(); ++i)
        EXPECT_LT(errors[i], errors[i - 1]) << msg;
    EXPECT_LT(errors.back(), 5e-6) << msg;
}

// The same film with one border analytic and the other solved by its border problem: the two
// plane waves of the order coincide in the film, so the layer's combination is a 0/0 whose limit
// is reached only when the flat border's matrices, the border problem's and the propagation
// through the film take one and the same β (the border problem's regularised i·sqrt(1e-15)).
// With the exact β = 0 in the analytic parts the separating driver returned R + T = 1.92 (top
// border analytic) and 2.74 (bottom border analytic) for TE, as a success. Largest errors of
// R and T at 32, 64, 128 points: 3.0e-4, 1.6e-4, 8.2e-5 either way.
TEST(ZeroBetaFilm, SeparatingMixedBordersConvergeToTheClosedForm) {
    for (int analytic = 0; analytic < 2; ++analytic) {
        std::ostringstream seq;
        const std::vector<double> errors = ZeroBetaFilmErrors({32, 64, 128}, false, analytic, seq);
        const std::string msg = std::string(analytic ? "bottom" : "top") +
                                " border analytic; TE R, T and TM R, T (1/2, 1/2, 1/17, 16/17):\n" +
                                seq.str();
        for (size_t i = 1; i < errors.size(); ++i)
            EXPECT_LT(errors[i], errors[i - 1]) << msg;
        EXPECT_LT(errors.back(), 2e-4) << msg;
    }
}

// ---- convergence in the point count ----

struct SSettleCase {
    const char* name;
    bool penetrating;
    bool lamellar;
    double bound; // on the largest change of an efficiency from 64 to 128 points
};

class CollocationPoints : public ::testing::TestWithParam<SSettleCase> {};

// A glass grating of period 1.5 λ at 20 degrees, a sinusoid of 0.2 or a lamellar groove of 0.15
// period: three reflected and four transmitted orders. Every order's TE and TM efficiency
// moves less from 64 to 128 points than from 32 to 64, and less than the bound. Measured
// largest changes (32 → 64, 64 → 128): separating sinusoid 9.7e-6, 5.3e-6 (its border
// problems converge at first order here); separating lamellar
// 5.7e-4, 1.6e-4; penetrating sinusoid 2.7e-5, 3.4e-6; penetrating lamellar 5.6e-4, 1.6e-4.
TEST_P(CollocationPoints, EfficienciesSettle) {
    const SSettleCase& c = GetParam();
    std::ostringstream seq;
    std::vector<std::vector<double>> e;
    for (int p : {32, 64, 128}) {
        DriverRun run(2, p, 8);
        run.s.in.Period().SetValueIn(1500.0, LENGTH_UNIT_NM);
        run.s.SetMedium(1, 1.5, 0.0);
        run.s.in.PolarAngle() = 20.0;
        run.s.in.ReflectedMinusOrder() = -3;
        run.s.in.ReflectedPlusOrder() = 3;
        run.shapes[0].depth = c.lamellar ? 0.15 : 0.2;
        run.shapes[0].lamellar = c.lamellar;
        run.Run(2, c.penetrating);
        EXPECT_EQ(run.s.in.CollocationPoints().GetValue(), p);
        e.push_back(OrderEfficiencies(run));
        seq << Row(p, e.back());
    }
    const double first = LargestDifference(e[0], e[1]), second = LargestDifference(e[1], e[2]);
    const std::string msg =
        std::string(c.name) + ", TE, TM of each order, reflected then transmitted:\n" + seq.str();
    EXPECT_LT(second, first) << msg;
    EXPECT_LT(second, c.bound) << msg;
}

INSTANTIATE_TEST_SUITE_P(Drivers, CollocationPoints,
                         ::testing::Values(SSettleCase{"separating sinusoid", false, false, 1e-5},
                                           SSettleCase{"separating lamellar", false, true, 3e-4},
                                           SSettleCase{"penetrating sinusoid", true, false, 1e-5},
                                           SSettleCase{"penetrating lamellar", true, true, 3e-4}),
                         [](const ::testing::TestParamInfo<SSettleCase>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// ---- absorbing media under grooves of straight segments ----

struct SAbsorbingCase {
    const char* name;
    int media;
    std::function<void(DriverRun&)> make;
    double bound; // on the largest difference of an absorption or an efficiency
};

class AbsorbingStack : public ::testing::TestWithParam<SAbsorbingCase> {};

// The separating driver takes the absorption from the flux into the stack through border 0
// and out of it through the lowest border. Over grooves with corners the Rayleigh expansion of
// the reflected field diverges on the border itself (its evanescent coefficients grow like
// e^{|β_k|·depth}); summed there, an echelette in aluminium gave an absorbed flux of 1e12 and
// the step ended with a parameter error, whatever the absorption of the substrate (k = 0.01
// too). Taken through the horizontal lines at the highest and the lowest point, where the
// expansions hold, the flux is the same by the divergence theorem. It is checked against the
// penetrating driver, whose absorption is the flux of its own boundary fields, and whose orders
// come from another method. Both polarisations, the orders of the separating driver's first-
// order convergence; a lossy film on glass also checks the flux leaving into the substrate
// (TM carries ε₀/ε_sub, as in the transmitted efficiencies: with ε_sub/ε₀ the balance went
// negative and the step failed). Measured largest differences at 128 points: echelette in
// aluminium 2.5e-4, lamellar in aluminium 5.1e-4, echelette on a weak absorber 2.3e-5, film
// 1.5e-4.
TEST_P(AbsorbingStack, SeparatingAbsorptionIsThePenetratingOne) {
    const SAbsorbingCase& c = GetParam();
    std::vector<double> figures[2];
    std::ostringstream seq;
    for (int penetrating = 0; penetrating < 2; ++penetrating) {
        DriverRun run(c.media, 128, 10);
        c.make(run);
        ASSERT_NO_THROW(run.Run(2, penetrating != 0)) << c.name;
        std::vector<double>& f = figures[penetrating];
        f = {run.out.AbsorptionTE().GetValue(), run.out.AbsorptionTM().GetValue()};
        for (double e : OrderEfficiencies(run))
            f.push_back(e);
        seq << (penetrating ? "  penetrating" : "  separating ") << Row(128, f);
        EXPECT_GT(f[0], 0.0) << c.name;
        EXPECT_GT(f[1], 0.0) << c.name;
    }
    ASSERT_EQ(figures[0].size(), figures[1].size()) << c.name;
    EXPECT_LT(LargestDifference(figures[0], figures[1]), c.bound)
        << c.name << ", absorption TE, TM, then TE, TM of each order:\n"
        << seq.str();
}

// The blazed aluminium grating of the examples: 1200 lines/mm at 632.8 nm in Littrow, the
// echelette blazed at 22.31 degrees; aluminium n = 1.3729 + 7.6177i.
void AluminiumEchelette(DriverRun& run, cd n) {
    run.s.SetMedium(1, n.real(), n.imag());
    run.s.in.Period().SetValueIn(833.3333, LENGTH_UNIT_NM);
    run.s.in.Wavelength().SetValueIn(632.8, LENGTH_UNIT_NM);
    run.s.in.PolarAngle() = 22.3139;
    run.s.in.ReflectedMinusOrder() = -1;
    run.s.in.ReflectedPlusOrder() = 0;
    run.shapes[0].blaze = 22.31;
}

INSTANTIATE_TEST_SUITE_P(
    Separating, AbsorbingStack,
    ::testing::Values(
        SAbsorbingCase{"echelette in aluminium", 2,
                       [](DriverRun& run) { AluminiumEchelette(run, cd(1.3729, 7.6177)); }, 1e-3},
        SAbsorbingCase{"lamellar in aluminium", 2,
                       [](DriverRun& run) {
                           AluminiumEchelette(run, cd(1.3729, 7.6177));
                           run.shapes[0].blaze = 0.0;
                           run.shapes[0].lamellar = true;
                           run.shapes[0].depth = 0.2;
                       },
                       1.5e-3},
        SAbsorbingCase{"echelette on a weak absorber", 2,
                       [](DriverRun& run) { AluminiumEchelette(run, cd(1.5, 0.01)); }, 1e-4},
        SAbsorbingCase{"lossy film on glass", 3,
                       [](DriverRun& run) {
                           // Air, a sinusoid, 200 nm of n = 2 + 0.1i, a flat border, glass.
                           run.s.SetMedium(1, 2.0, 0.1);
                           run.s.SetMedium(2, 1.5, 0.0);
                           run.s.SetThickness(1, 200.0);
                           run.s.in.Period().SetValueIn(800.0, LENGTH_UNIT_NM);
                           run.s.in.PolarAngle() = 10.0;
                           run.s.in.ReflectedMinusOrder() = -1;
                           run.s.in.ReflectedPlusOrder() = 1;
                           run.shapes[0].depth = 0.05;
                       },
                       5e-4}),
    [](const ::testing::TestParamInfo<SAbsorbingCase>& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// ---- magnetic media ----

struct SMagneticCase {
    const char* name;
    std::vector<cd> n, mu;         // media 0 … last
    std::vector<double> thickness; // of media 1 … last − 1, nm
};

class MagneticFlatStack : public ::testing::TestWithParam<bool> {}; // penetrating

// Flat stacks of magnetic media, TE and TM, against the characteristic matrix: the reflected and
// the transmitted efficiency, and where a medium absorbs the absorption that the driver takes
// from the fluxes through the top and the lowest border, with the balance. The power of a TE
// wave carries 1/μ of its medium, that of a TM wave 1/ε, so the transmitted order and the flux
// into the substrate take μ₀/μ_sub and ε₀/ε_sub: with the ratio of the squared wave numbers,
// or none, an absorbing film on glass of μ = 2 balanced to 0.43 (TE) and 1.29 (TM). The borders
// are solved as grooves of zero depth, not as absolutely plane ones (the separating driver's
// border problems on 128 points, for its error of 2.4e-4 on 64). 900 nm over a period of
// 300 nm: only the specular orders propagate.
TEST_P(MagneticFlatStack, AgreesWithTheCharacteristicMatrix) {
    const bool penetrating = GetParam();
    const cd i(0.0, 1.0);
    const SMagneticCase cases[] = {
        {"lossless film on magnetic glass", {1.0, 2.0, 1.5}, {1.0, 1.0, 2.0}, {150.0}},
        {"absorbing film on magnetic glass", {1.0, 2.0 + 0.3 * i, 1.5}, {1.0, 1.0, 2.0}, {150.0}},
        {"film absorbing by its permeability", {1.0, 1.8, 1.5}, {1.0, 1.5 + 0.2 * i, 2.0}, {120.0}},
        {"magnetic medium of incidence", {1.0, 2.0 + 0.3 * i, 1.5}, {1.3, 1.0, 0.8}, {150.0}},
        {"absorbing magnetic substrate", {1.0, 1.5 + 0.2 * i}, {1.0, 2.0}, {}},
    };
    const double theta = 25.0;
    for (const SMagneticCase& c : cases) {
        for (int type : {0, 1}) {
            const int media = static_cast<int>(c.n.size());
            const std::string where = std::string(c.name) + (type == 1 ? ", TM" : ", TE");
            DriverRun run(media, penetrating ? 64 : 128, 8);
            bool lossless = true;
            for (int k = 0; k < media; ++k) {
                run.s.SetMedium(k, c.n[k].real(), c.n[k].imag());
                run.s.SetPermeability(k, c.mu[k]);
                lossless = lossless && c.n[k].imag() == 0.0 && c.mu[k].imag() == 0.0;
            }
            for (int k = 1; k + 1 < media; ++k)
                run.s.SetThickness(k, c.thickness[static_cast<size_t>(k - 1)]);
            run.s.in.Wavelength().SetValueIn(900.0, LENGTH_UNIT_NM);
            run.s.in.PolarAngle() = theta;
            ASSERT_NO_THROW(run.Run(type, penetrating)) << where;

            SFilmStack ref;
            ref.n = c.n;
            ref.mu = c.mu;
            ref.d = c.thickness;
            ref.wavelength = 900.0;
            ref.theta = theta * kRadiansPerDegree;
            cd r, t;
            ref.Amplitudes(type == 1, &r, &t);
            const bool transmits = c.n.back().imag() == 0.0 && c.mu.back().imag() == 0.0;
            const double R = std::norm(r);
            const double T = transmits ? ref.Transmittance(type == 1, t) : 0.0;
            EXPECT_NEAR(run.R(0), R, 2e-4) << where;
            if (transmits) {
                EXPECT_NEAR(run.T(0), T, 2e-4) << where;
            }
            if (lossless) {
                EXPECT_EQ(run.Absorption(), 0.0) << where;
            } else {
                EXPECT_GT(run.Absorption(), 0.01) << where;
            }
            EXPECT_NEAR(run.Absorption(), 1.0 - R - T, 2e-4) << where;
            EXPECT_NEAR(run.Balance(), 1.0, 2e-4) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, MagneticFlatStack, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Penetrating" : "Separating");
                         });

// ---- conical incidence ----

// θ = 15°, and φ with cos φ = 0.8, so that the in-plane problem k·d·cos φ is that of a
// wavelength the input holds exactly (its four decimals of nanometres).
const double kTheta = 15.0;
const double kPhi = std::acos(0.8) * kDegreesPerRadian; // 36.87 degrees

struct SConicalFlatCase {
    const char* name;
    cd n;
    bool penetrating;
    bool flagFlat;
    double tolerance;
};

class ConicalFlatInterface : public ::testing::TestWithParam<SConicalFlatCase> {};

// A flat interface at θ = 15°, φ = 36.87°: TE reflects cos²γ·R_s + sin²γ·R_p of the true angle,
// TM sin²γ·R_s + cos²γ·R_p, and the transmitted order likewise with T_s, T_p; a lossless one
// conserves energy. On the integral paths the in-plane solve carries its discretisation error.
TEST_P(ConicalFlatInterface, IsFresnelAtTheTrueAngle) {
    const SConicalFlatCase& c = GetParam();
    const SConicalGeometry g(kTheta * kRadiansPerDegree, kPhi * kRadiansPerDegree);
    const SInterfacePowers f = Fresnel(c.n, g.trueAngle);
    const SConicalPowers expected =
        ConicalFresnel(c.n, kTheta * kRadiansPerDegree, kPhi * kRadiansPerDegree);
    for (int tm = 0; tm < 2; ++tm) {
        DriverRun run(2, 64, 4);
        run.s.SetMedium(1, c.n.real(), c.n.imag());
        run.s.in.PolarAngle() = kTheta;
        run.shapes[0].flagFlat = c.flagFlat;
        run.Run(tm, c.penetrating, kPhi);
        const double R = expected.R[tm];
        EXPECT_NEAR(run.R(0), R, c.tolerance) << c.name << (tm ? " TM" : " TE");
        EXPECT_GT(std::fabs(R - (tm ? f.Rp : f.Rs)), 10.0 * c.tolerance); // the mixing shows
        if (c.n.imag() == 0.0) {
            const double T = expected.T[tm];
            EXPECT_NEAR(run.T(0), T, c.tolerance) << c.name << (tm ? " TM" : " TE");
            EXPECT_NEAR(run.R(0) + run.T(0), 1.0, 2.0 * c.tolerance) << c.name;
        } else {
            EXPECT_FALSE(run.transmitted.IsAllocated() && run.transmitted.Exists(0));
        }
    }
}

// Measured largest deviations: glass below 1e-15 (analytic), 4.3e-8 (the separating driver's
// border problem), 8e-12 (penetrating); aluminium below 1e-15, 5.2e-5, 4.3e-6.
INSTANTIATE_TEST_SUITE_P(
    Drivers, ConicalFlatInterface,
    ::testing::Values(SConicalFlatCase{"glass, analytic", 1.5, false, true, 1e-12},
                      SConicalFlatCase{"glass, separating", 1.5, false, false, 1e-7},
                      SConicalFlatCase{"glass, penetrating", 1.5, true, false, 1e-10},
                      SConicalFlatCase{"aluminium, analytic", cd(1.2, 7.26), false, true, 1e-12},
                      SConicalFlatCase{"aluminium, separating", cd(1.2, 7.26), false, false, 1e-4},
                      SConicalFlatCase{"aluminium, penetrating", cd(1.2, 7.26), true, false, 1e-5}),
    [](const ::testing::TestParamInfo<SConicalFlatCase>& info) {
        std::string n = info.param.name;
        n.erase(std::remove(n.begin(), n.end(), ','), n.end());
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// The conical correction as each driver writes it, on a sinusoid of 0.12 period (1200 nm) at
// 800 nm, θ = 15°, φ = 36.87°, ψ = 45°. Both solve the grating in the plane of incidence with
// k·d·cos φ, that is at the wavelength λ/cos φ with φ = 0, and rescale every order by flat
// ratios: the penetrating driver TE by ρ_TE/R_s(θ) and TM by ρ_TM/R_p(θ) of its own TM
// amplitudes; the separating driver TE the same, but TM by ρ_TM/R_s(θ) of the TE amplitudes
// (its TM amplitudes only over a perfect conductor solved by its border problem), where
// ρ_TE = cos²γ R_s + sin²γ R_p and ρ_TM = sin²γ R_s + cos²γ R_p at the true angle. At φ = 30°
// and 128 points (bench/conical_correction_bench) the order 0 of glass (aluminium) then gets
// separating TM 0.0411 (0.794) against the penetrating 0.0321 (0.501); with its own TM
// amplitudes and reference it would get 0.0319 (0.470): the TE amplitudes are the large error of
// the separating driver's TM correction. The separating driver's in-plane reference at
// k·d·cos φ (the penetrating driver's at k·d) makes no difference on a single border.
struct SConicalRuns {
    std::vector<double> conical[2]; // TE, TM of orders −1 … 1
    std::vector<double> inPlane[2];
};

SConicalRuns RunConical(cd n, bool penetrating, bool perfect, int type = 3, bool inPlane = true) {
    SConicalRuns out;
    for (int conical = inPlane ? 0 : 1; conical < 2; ++conical) {
        DriverRun run(2, 64, 10);
        run.s.SetMedium(1, n.real(), n.imag());
        run.s.in.Period().SetValueIn(1200.0, LENGTH_UNIT_NM);
        const double lambda = conical ? 800.0 : 1000.0; // 800 nm / cos φ
        run.s.in.Wavelength().SetValueIn(lambda, LENGTH_UNIT_NM);
        run.s.in.PolarAngle() = kTheta;
        run.s.in.PolarizationAngle().SetValueIn(45.0, ANGLE_UNIT_DEG);
        run.s.in.ReflectedMinusOrder() = -1;
        run.s.in.ReflectedPlusOrder() = 1;
        if (perfect) {
            run.s.in.NormalCalculationMode() = 0;
            run.s.in.ResonanceCalculationMode() = 0;
        }
        run.shapes[0].depth = 0.12;
        run.Run(type, penetrating, conical ? kPhi : 0.0);
        std::vector<double>* e = conical ? out.conical : out.inPlane;
        for (int k = -1; k <= 1; ++k) {
            e[0].push_back(type == 0 ? run.R(k) : run.RTE(k));
            e[1].push_back(type == 1 ? run.R(k) : run.RTM(k));
        }
    }
    return out;
}

TEST(ConicalCorrection, EachDriverRescalesItsInPlaneOrders) {
    const SConicalGeometry g(kTheta * kRadiansPerDegree, kPhi * kRadiansPerDegree);
    const double cc = std::cos(g.azimuth) * std::cos(g.azimuth), ss = 1.0 - cc;
    const double theta = kTheta * kRadiansPerDegree;
    struct SCase {
        cd n;
        bool penetrating, perfect;
    } cases[] = {{1.5, false, false},
                 {cd(0.18, 5.1), false, false},
                 {1.5, true, false},
                 {cd(0.18, 5.1), true, false},
                 {1.5, false, true}};
    for (const SCase& c : cases) {
        const SConicalRuns r = RunConical(c.n, c.penetrating, c.perfect);
        const SInterfacePowers atTrue =
            c.perfect ? SInterfacePowers{1, 1, 0, 0} : Fresnel(c.n, g.trueAngle);
        const SInterfacePowers inPlane =
            c.perfect ? SInterfacePowers{1, 1, 0, 0} : Fresnel(c.n, theta);
        const double rhoTE = cc * atTrue.Rs + ss * atTrue.Rp,
                     rhoTM = ss * atTrue.Rs + cc * atTrue.Rp;
        // Which in-plane efficiency and reference the TM correction takes.
        const bool ownTM = c.penetrating || c.perfect;
        const std::vector<double>& tmSource = ownTM ? r.inPlane[1] : r.inPlane[0];
        const double tmReference = c.penetrating ? inPlane.Rp : inPlane.Rs;
        for (int k = 0; k < 3; ++k) {
            const std::string where = std::string(c.penetrating ? "penetrating" : "separating") +
                                      (c.perfect ? " perfect" : "") + " n " +
                                      std::to_string(c.n.real()) + " order " +
                                      std::to_string(k - 1);
            const double te = r.inPlane[0][k] / inPlane.Rs * rhoTE;
            const double tm = tmSource[k] / tmReference * rhoTM;
            EXPECT_NEAR(r.conical[0][k], te, 1e-10 * (1.0 + te)) << where;
            EXPECT_NEAR(r.conical[1][k], tm, 1e-10 * (1.0 + tm)) << where;
        }
    }
}

// A run of one polarisation gives the efficiencies of its column in a run of both. In conical
// incidence the separating driver's TM correction reads the TE amplitudes, which a TM run
// computes for it (without them its every order came out 0).
TEST(ConicalCorrection, OnePolarisationMatchesItsColumnOfBoth) {
    for (bool penetrating : {false, true}) {
        const SConicalRuns both = RunConical(1.5, penetrating, false, 3, false);
        for (int type = 0; type < 2; ++type) {
            const SConicalRuns one = RunConical(1.5, penetrating, false, type, false);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(one.conical[type][k], both.conical[type][k], 1e-12)
                    << (penetrating ? "penetrating" : "separating") << " type " << type << " order "
                    << k - 1;
            }
            EXPECT_GT(one.conical[type][1], 0.01);
        }
    }
}

} // namespace
