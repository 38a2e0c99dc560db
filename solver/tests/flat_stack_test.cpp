// Flat film stacks, where the answer is known in closed form: first the closed form itself (the
// characteristic matrix of stage_fixture.h) against the Airy sum of a film's multiple
// reflections, energy conservation and the geometry of conical incidence worked out with
// vectors; then both stage drivers against it: the efficiencies and the absorption of conical
// incidence at several azimuths, and the phases of the reflected and transmitted orders, which
// both drivers refer to the same points, in degrees. A grooved stack, where no closed form
// exists, shows that the two drivers' phases agree order by order.

#include "solver/tests/stage_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace stage_test;

namespace {

const cd kI(0.0, 1.0);

// ---- the closed form ----

// One film between two half-spaces by the sum of its multiple reflections (Airy):
//   r = (r₀₁ + r₁₂ e^{2iδ}) / (1 + r₀₁ r₁₂ e^{2iδ}),   t = t₀₁ t₁₂ e^{iδ} / (1 + r₀₁ r₁₂ e^{2iδ}),
// with the interface coefficients r_ij = (q_i − q_j)/(q_i + q_j), t_ij = 2q_i/(q_i + q_j) of the
// field that is continuous (E for TE, H for TM) and q = β/μ (TE) or β/ε (TM), δ = β₁d.
void AiryFilm(const SFilmStack& f, bool tm, cd* r, cd* t) {
    const double alpha = f.Alpha();
    auto q = [&](int j) {
        const size_t k = static_cast<size_t>(j);
        return f.Beta(j, alpha) / (tm ? f.n[k] * f.n[k] : f.Mu(k));
    };
    const cd q0 = q(0), q1 = q(1), q2 = q(2);
    const cd r01 = (q0 - q1) / (q0 + q1), r12 = (q1 - q2) / (q1 + q2);
    const cd t01 = 2.0 * q0 / (q0 + q1), t12 = 2.0 * q1 / (q1 + q2);
    const cd e = std::exp(kI * f.Beta(1, alpha) * f.d[0]);
    const cd den = 1.0 + r01 * r12 * e * e;
    *r = (r01 + r12 * e * e) / den;
    *t = t01 * t12 * e / den;
}

struct SFilm {
    const char* name;
    std::vector<cd> n, mu;
    double thickness; // nm, at λ = 1000 nm
};

// The films of these tests: 150 nm of n = 1.6 on glass, the same film absorbing, the lossless
// film on a magnetic glass, and a gap of air between two glasses (frustrated total reflection
// beyond 41.8 degrees).
const std::vector<SFilm>& Films() {
    static const std::vector<SFilm> films = {
        {"lossless film", {1.0, 1.6, 1.5}, {1.0, 1.0, 1.0}, 150.0},
        {"absorbing film", {1.0, cd(1.6, 0.2), 1.5}, {1.0, 1.0, 1.0}, 150.0},
        {"magnetic substrate", {1.0, 1.6, 1.5}, {1.0, 1.0, 2.0}, 150.0},
        {"air gap between glasses", {1.5, 1.0, 1.5}, {1.0, 1.0, 1.0}, 300.0},
    };
    return films;
}

SFilmStack Stack(const SFilm& film, double thetaDeg) {
    SFilmStack f;
    f.n = film.n;
    f.mu = film.mu;
    f.d = {film.thickness};
    f.wavelength = 1000.0;
    f.theta = thetaDeg * kPi / 180.0;
    return f;
}

bool Lossless(const SFilm& film) {
    for (size_t k = 0; k < film.n.size(); ++k)
        if (film.n[k].imag() != 0.0 || film.mu[k].imag() != 0.0)
            return false;
    return true;
}

// The characteristic matrix of one film is the Airy sum, complex amplitudes and all, at normal,
// oblique and grazing incidence and beyond the critical angle of the gap; a lossless film
// returns all the light (R + T = 1), an absorbing one less; a film of no thickness is the bare
// interface between its neighbours.
TEST(FlatStackClosedForm, CharacteristicMatrixIsTheAirySumAndConservesEnergy) {
    for (const SFilm& film : Films()) {
        for (double theta : {0.0, 20.0, 50.0, 85.0}) {
            for (int tm = 0; tm < 2; ++tm) {
                const std::string where =
                    std::string(film.name) + " at " + std::to_string(theta) + (tm ? " TM" : " TE");
                const SFilmStack f = Stack(film, theta);
                cd r, t, ra, ta;
                f.Amplitudes(tm != 0, &r, &t);
                AiryFilm(f, tm != 0, &ra, &ta);
                EXPECT_LT(std::abs(r - ra), 1e-13) << where;
                EXPECT_LT(std::abs(t - ta), 1e-13) << where;
                const double R = std::norm(r), T = f.Transmittance(tm != 0, t);
                if (Lossless(film)) {
                    EXPECT_NEAR(R + T, 1.0, 1e-13) << where;
                } else {
                    EXPECT_LT(R + T, 0.99) << where;
                    EXPECT_GT(R, 0.0) << where;
                }

                SFilmStack bare = f;
                bare.d = {0.0};
                SFilmStack interface = f;
                interface.n = {film.n[0], film.n[2]};
                interface.mu = {film.mu[0], film.mu[2]};
                interface.d.clear();
                cd rb, tb, ri, ti;
                bare.Amplitudes(tm != 0, &rb, &tb);
                interface.Amplitudes(tm != 0, &ri, &ti);
                EXPECT_LT(std::abs(rb - ri), 1e-14) << where;
                EXPECT_LT(std::abs(tb - ti), 1e-14) << where;
            }
        }
    }
}

// Conical incidence worked out with vectors: the wave k̂ = (cos φ sin θ, −cos φ cos θ, sin φ)
// meets the normal ŷ at the true angle, and its plane of incidence (spanned by k̂ and ŷ) crosses
// the grating's plane x–z along (k_x, 0, k_z), at the azimuth γ from the plane x–y by which the
// closed form mixes s and p. A lossless stack so lit returns all the light in either field.
TEST(FlatStackClosedForm, ConicalGeometryFollowsFromTheWaveVector) {
    for (double thetaDeg : {0.5, 20.0, 60.0}) {
        for (double phiDeg : {10.0, 30.0, 45.0, 80.0}) {
            const double theta = thetaDeg * kPi / 180.0, phi = phiDeg * kPi / 180.0;
            const std::array<double, 3> k = {std::cos(phi) * std::sin(theta),
                                             -std::cos(phi) * std::cos(theta), std::sin(phi)};
            const SConicalGeometry g(theta, phi);
            const std::string where = std::to_string(thetaDeg) + ", " + std::to_string(phiDeg);
            EXPECT_NEAR(std::cos(g.trueAngle), -k[1], 1e-15) << where;
            EXPECT_NEAR(std::sin(g.trueAngle), std::hypot(k[0], k[2]), 1e-15) << where;
            const double trace = std::hypot(k[0], k[2]);
            EXPECT_NEAR(std::cos(g.azimuth), k[0] / trace, 1e-14) << where;
            EXPECT_NEAR(std::sin(g.azimuth), k[2] / trace, 1e-14) << where;
            for (const SFilm& film : Films()) {
                if (!Lossless(film))
                    continue;
                const SConicalPowers p = ConicalStack(Stack(film, 0.0), theta, phi);
                for (int tm = 0; tm < 2; ++tm)
                    EXPECT_NEAR(p.R[tm] + p.T[tm], 1.0, 1e-13) << where << " " << film.name;
            }
        }
    }
}

// ---- the drivers on flat stacks ----

struct SDriverCase {
    const char* name;
    bool penetrating;
    int conicalPoints, phasePoints;
    double tolerance;          // on efficiencies, absorption and balance
    double amplitudeTolerance; // on the moduli of the amplitudes (at phasePoints)
    double phaseTolerance;     // degrees (at phasePoints)
};

void PrintTo(const SDriverCase& c, std::ostream* os) {
    *os << c.name;
}

// A run of one driver on a film of Films(): the borders flat (absolutely plane for the
// separating driver, whose analytic path is exact; grooves of zero depth solved by the kernel's
// integral equations for the penetrating driver), period 300 nm at 1000 nm.
void SetUpFilm(DriverRun& run, const SFilm& film, const SDriverCase& c) {
    for (int k = 0; k < 3; ++k) {
        run.s.SetMedium(k, film.n[static_cast<size_t>(k)].real(),
                        film.n[static_cast<size_t>(k)].imag());
        run.s.SetPermeability(k, film.mu[static_cast<size_t>(k)]);
    }
    run.s.SetThickness(1, film.thickness);
    for (SBorderShape& b : run.shapes)
        b.flagFlat = !c.penetrating;
}

class DriverOnFlatStack : public ::testing::TestWithParam<SDriverCase> {};

// Conical incidence at θ = 20° and φ = 10, 30 and 45 degrees on the films lit from air: TE and TM
// reflect and transmit what the characteristic matrix gives at the true angle, mixed by the
// rotation of the plane of incidence; the absorption is what that leaves (0 for the lossless
// films) and the balance 1. The penetrating driver took its in-plane reference at k·d, not at
// the k·d·cos φ of the problem it solved: 150 nm of n = 1.6 on glass reflected 0.05294 of TE
// light at φ = 30° instead of 0.05455, 10 % too little at 45°, and absorbed −0.00076; the
// separating driver balanced TM to 1.02 on that lossless film (on grooves, where its absorption
// is what the balance leaves, that was 0.02 absorbed). The penetrating driver's integral path
// converges as 1/N on these stacks: its largest deviation at 256 points is 8.2e-7 (the magnetic
// substrate, TM, 45 degrees), at 128 points 1.6e-6.
TEST_P(DriverOnFlatStack, ConicalIncidenceIsTheClosedFormAtTheTrueAngle) {
    const SDriverCase& c = GetParam();
    const double theta = 20.0;
    for (const SFilm& film : Films()) {
        if (film.n[0] != 1.0)
            continue;
        for (double phi : {10.0, 30.0, 45.0}) {
            const SConicalPowers want =
                ConicalStack(Stack(film, 0.0), theta * kPi / 180.0, phi * kPi / 180.0);
            for (int tm = 0; tm < 2; ++tm) {
                std::ostringstream where;
                where << c.name << ", " << film.name << ", phi " << phi << (tm ? " TM" : " TE");
                DriverRun run(3, c.conicalPoints, 4);
                SetUpFilm(run, film, c);
                run.s.in.PolarAngle() = theta;
                ASSERT_NO_THROW(run.Run(tm, c.penetrating, phi)) << where.str();
                const double absorbed = 1.0 - want.R[tm] - want.T[tm];
                EXPECT_NEAR(run.R(0), want.R[tm], c.tolerance) << where.str();
                EXPECT_NEAR(run.T(0), want.T[tm], c.tolerance) << where.str();
                EXPECT_NEAR(run.Absorption(), absorbed, c.tolerance) << where.str();
                EXPECT_NEAR(run.Balance(), 1.0, c.tolerance) << where.str();
                if (Lossless(film)) {
                    EXPECT_LT(absorbed, 1e-14);
                } else {
                    EXPECT_GT(absorbed, 0.1);
                }
            }
        }
    }
}

// In the plane of incidence, on every film at 20 degrees (the gap beyond its critical angle at
// 50): the reflected order's phase is that of the characteristic matrix's r, the transmitted
// one's that of its t, both in degrees, with the moduli |r| and |t| as amplitudes. Both drivers
// wrote the reflected phase in radians (3.1199 for the lossless film in TE, which is 178.76
// degrees), and the penetrating driver referred the transmitted one to the top border instead
// of the lowest, β_sub·d (78.9 degrees) away from the separating driver's.
TEST_P(DriverOnFlatStack, PhasesAreThoseOfTheClosedFormInDegrees) {
    const SDriverCase& c = GetParam();
    for (const SFilm& film : Films()) {
        const double theta = film.n[0] != 1.0 ? 50.0 : 20.0;
        for (int tm = 0; tm < 2; ++tm) {
            const std::string where = std::string(c.name) + ", " + film.name + (tm ? " TM" : " TE");
            DriverRun run(3, c.phasePoints, 4);
            SetUpFilm(run, film, c);
            run.s.in.PolarAngle() = theta;
            ASSERT_NO_THROW(run.Run(tm, c.penetrating)) << where;
            cd r, t;
            Stack(film, theta).Amplitudes(tm != 0, &r, &t);
            const double reflected = run.out.Phase().GetAt(0).GetValue();
            EXPECT_NEAR(std::remainder(reflected - std::arg(r) * 180.0 / kPi, 360.0), 0.0,
                        c.phaseTolerance)
                << where << ": " << reflected << " degrees";
            EXPECT_NEAR(run.out.Amplitude().GetAt(0).GetValue(), std::abs(r), c.amplitudeTolerance)
                << where;
            const bool transmits = film.n[2].imag() == 0.0 && film.mu[2].imag() == 0.0;
            if (!transmits)
                continue;
            const double transmitted = run.transmitted.GetPhase(0);
            EXPECT_NEAR(std::remainder(transmitted - std::arg(t) * 180.0 / kPi, 360.0), 0.0,
                        c.phaseTolerance)
                << where << ": " << transmitted << " degrees";
            EXPECT_NEAR(run.transmitted.GetAmplitude(0), std::abs(t), c.amplitudeTolerance)
                << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothDrivers, DriverOnFlatStack,
    ::testing::Values(SDriverCase{"separating", false, 32, 32, 1e-12, 1e-12, 1e-9},
                      SDriverCase{"penetrating", true, 256, 128, 1e-6, 5e-6, 2e-4}),
    [](const ::testing::TestParamInfo<SDriverCase>& info) {
        return std::string(info.param.penetrating ? "Penetrating" : "Separating");
    });

// ---- phases on grooves ----

struct SGrooveCase {
    const char* name;
    int media;
    double theta;            // degrees
    double period;           // nm
    double offset1, offset2; // "profile horizontal offset" of layers 1 and 2, in periods
    double lowerDepth;       // depth of the lower border (3 media), in periods
};

// The two drivers on grooved stacks, where no closed form exists, give each propagating order
// the same phase, reflected and transmitted (to their discretisation, a few tenths of a degree
// at 128 points): a sinusoid of 0.1 period on glass, and a film of n = 1.8 and 200 nm between it
// and a second sinusoid or a flat border, at incidences whose incident order in the penetrating
// driver's reduced problem is 0, 1 and 2 (its orders are counted from it), the borders moved
// sideways by their horizontal offsets. The phase of incidence is the incident wave's at the
// highest point of border 0, α₀x − β₀y, in degrees in both. Before, the penetrating driver
// referred its reflected phases to the origin of border 0 rather than to its highest point, its
// transmitted ones to the top border, and either to a border that an offset carried along; the
// separating driver gave its phase of incidence in radians.
TEST(GroovedStackPhases, BothDriversGiveEveryOrderTheSamePhase) {
    const SGrooveCase cases[] = {
        {"sinusoid, 5 degrees", 2, 5.0, 1500.0, 0.0, 0.0, 0.0},
        {"sinusoid, 20 degrees, offset", 2, 20.0, 1500.0, 0.1, 0.0, 0.0},
        {"film on a sinusoid, 20 degrees", 3, 20.0, 1500.0, 0.0, 0.0, 0.05},
        {"film, offsets, 5 degrees", 3, 5.0, 1500.0, 0.1, 0.35, 0.05},
        {"film, offsets, -30 degrees", 3, -30.0, 1500.0, 0.6, 0.2, 0.05},
        {"film on a flat border, offsets, 40 degrees", 3, 40.0, 3000.0, 0.3, 0.8, 0.0},
    };
    for (const SGrooveCase& c : cases) {
        // Order → phase of the orders with some light, away from grazing (where the phase is
        // ill-conditioned), reflected and transmitted, per driver.
        std::map<int, double> phases[2][2];
        for (int penetrating = 0; penetrating < 2; ++penetrating) {
            DriverRun run(c.media, 128, 12);
            run.s.SetMedium(1, c.media == 3 ? 1.8 : 1.5, 0.0);
            if (c.media == 3) {
                run.s.SetMedium(2, 1.5, 0.0);
                run.s.SetThickness(1, 200.0);
                run.shapes[1].depth = c.lowerDepth;
                run.s.Layer(2).ProfileOffset().SetValueIn(c.offset2 * c.period, LENGTH_UNIT_NM);
            }
            run.s.Layer(1).ProfileOffset().SetValueIn(c.offset1 * c.period, LENGTH_UNIT_NM);
            run.s.in.Period().SetValueIn(c.period, LENGTH_UNIT_NM);
            run.s.in.PolarAngle() = c.theta;
            run.s.in.ReflectedMinusOrder() = -3;
            run.s.in.ReflectedPlusOrder() = 3;
            run.shapes[0].depth = 0.1;
            ASSERT_NO_THROW(run.Run(0, penetrating != 0)) << c.name;
            for (int k = run.out.GetMinReflectedOrder(); k <= run.out.GetMaxReflectedOrder(); ++k)
                if (run.R(k) > 1e-4 &&
                    std::fabs(run.out.DiffractionAngle().GetAt(k).GetValue()) < 85.0)
                    phases[penetrating][0][k] = run.out.Phase().GetAt(k).GetValue();
            for (int k = run.transmitted.GetFirstOrder(); k <= run.transmitted.GetLastOrder(); ++k)
                if (run.T(k) > 1e-4 && std::fabs(run.transmitted.GetPolarAngle(k)) < 85.0)
                    phases[penetrating][1][k] = run.transmitted.GetPhase(k);

            // α₀·x − β₀·y at the highest point of border 0, in degrees within ±180.
            const double kd = 2.0 * kPi * c.period / 1000.0, th = c.theta * kPi / 180.0;
            const Profile& top = *run.profiles[0];
            const double want =
                (kd * std::sin(th) * top.topX - kd * std::cos(th) * top.topY) * 180.0 / kPi;
            const double incidence = run.out.PhaseOfIncidence().GetValue();
            EXPECT_NEAR(std::remainder(incidence - want, 360.0), 0.0, 1e-9)
                << c.name << (penetrating ? ", penetrating" : ", separating");
            EXPECT_LE(std::fabs(incidence), 180.0) << c.name;
        }
        for (int side = 0; side < 2; ++side) {
            const char* what = side ? ", transmitted" : ", reflected";
            EXPECT_GE(phases[0][side].size(), 2u) << c.name << what;
            for (const auto& [k, phase] : phases[0][side]) {
                const auto other = phases[1][side].find(k);
                ASSERT_NE(other, phases[1][side].end()) << c.name << what << " order " << k;
                EXPECT_NEAR(std::remainder(phase - other->second, 360.0), 0.0, 0.5)
                    << c.name << what << " order " << k << ": separating " << phase
                    << ", penetrating " << other->second;
            }
        }
    }
}

} // namespace
