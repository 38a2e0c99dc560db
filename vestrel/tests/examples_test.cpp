// Every sample input of examples/ read by Vestrel's XML reader and solved in this process by the
// Solver's computation, step by step as the task server prepares scan steps: each must load,
// pass the input check and solve; every step obeys the grating equation, a lossless grating
// returns all the light it receives (energy balance 1), and each case shows what its head
// comment promises a designer.
#include "common/constants.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/units.h"
#include "vestrel/tests/example_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <map>

namespace {

// The energy balance of a lossless grating, and the one an absorbing grating closes with its
// absorbed energy, may miss 1 by the discretisation error of the examples' point counts.
constexpr double kBalanceTolerance = 1e-3;
// Diffraction angles against the grating equation, degrees: the incidence is stored to the
// parameter's display precision.
constexpr double kAngleTolerance = 1e-3;
// Orders this close to grazing are left out of the comparison: their angle is ill-conditioned.
constexpr double kGrazingSine = 0.999;

// The grating equation of classical diffraction: order m leaves into a medium of index n at
// n·sin θ_m = n₀·sin θ + m·λ/d (the Solver's orders count towards negative angles from the
// incidence side). Every order it lets propagate, and only those, must be listed as propagating
// at that angle.
void ExpectGratingEquation(SSolvedStep& s, const std::string& where) {
    CInParams& in = *s.in;
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const double d = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const double theta = in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const CLayerParams& top = *in.GetLayerList().GetLayer(0);
    const double n0 = top.RefractiveIndexRe().GetValue();
    for (int m = -20; m <= 20; ++m) {
        const double sine = std::sin(theta) + m * lambda / (d * n0);
        if (std::fabs(sine) >= 1.0) {
            EXPECT_FALSE(s.Propagates(m)) << where << ": evanescent reflected order " << m;
            continue;
        }
        if (std::fabs(sine) > kGrazingSine)
            continue;
        ASSERT_TRUE(s.Propagates(m)) << where << ": reflected order " << m << " missing";
        EXPECT_NEAR(s.out.DiffractionAngle().GetAt(m).GetValue(),
                    std::asin(sine) * kDegreesPerRadian, kAngleTolerance)
            << where << ": reflected order " << m;
    }
    // Transmitted orders leave only into a transparent substrate.
    const CLayerParams& bottom = *in.GetLayerList().GetLayer(in.BorderCount().GetValue() - 1);
    if (s.transmitted.GetLastOrder() < s.transmitted.GetFirstOrder() ||
        bottom.RefractiveIndexIm().GetValue() != 0.0)
        return;
    const double nb = bottom.RefractiveIndexRe().GetValue();
    for (int m = -20; m <= 20; ++m) {
        const double sine = (n0 * std::sin(theta) + m * lambda / d) / nb;
        const bool listed = s.transmitted.IsInRange(m) && s.transmitted.Exists(m) == 1;
        if (std::fabs(sine) >= 1.0) {
            EXPECT_FALSE(listed) << where << ": evanescent transmitted order " << m;
            continue;
        }
        if (std::fabs(sine) > kGrazingSine)
            continue;
        ASSERT_TRUE(listed) << where << ": transmitted order " << m << " missing";
        EXPECT_NEAR(s.transmitted.GetPolarAngle(m), std::asin(sine) * kDegreesPerRadian,
                    kAngleTolerance)
            << where << ": transmitted order " << m;
    }
}

// The energy balance of every polarisation the step computed.
void ExpectBalance(SSolvedStep& s, const std::string& where) {
    switch (s.in->PolarizationType().GetValue()) {
    case 0:
        EXPECT_NEAR(s.out.EnergyBalanceTE().GetValue(), 1.0, kBalanceTolerance) << where;
        break;
    case 1:
        EXPECT_NEAR(s.out.EnergyBalanceTM().GetValue(), 1.0, kBalanceTolerance) << where;
        break;
    default:
        EXPECT_NEAR(s.out.EnergyBalance().GetValue(), 1.0, kBalanceTolerance) << where;
        EXPECT_NEAR(s.out.EnergyBalanceTE().GetValue(), 1.0, kBalanceTolerance) << where;
        EXPECT_NEAR(s.out.EnergyBalanceTM().GetValue(), 1.0, kBalanceTolerance) << where;
        break;
    }
}

using Steps = SolvedSteps;

// What each case's head comment promises beyond the laws every example obeys.
const std::map<std::string, std::function<void(Steps&)>>& CaseChecks() {
    static const std::map<std::string, std::function<void(Steps&)>> checks = {
        {"blazed_aluminium_1200_littrow",
         [](Steps& steps) {
             SSolvedStep& s = *steps[0];
             // The echelette sends most of the light into the order it is blazed for.
             EXPECT_EQ(s.Strongest(), -1);
             EXPECT_GT(s.R(-1), 0.5);
             // The metal absorbs about what a flat aluminium mirror absorbs at normal incidence,
             // 1 − |(ñ − 1)/(ñ + 1)|² (Fresnel), ñ = n + ik of the substrate.
             const CLayerParams& al = *s.in->GetLayerList().GetLayer(1);
             const std::complex<double> n(al.RefractiveIndexRe().GetValue(),
                                          al.RefractiveIndexIm().GetValue());
             const double flat = 1.0 - std::norm((n - 1.0) / (n + 1.0));
             const double absorbed = s.out.Absorption().GetValue();
             EXPECT_GT(absorbed, 0.5 * flat);
             EXPECT_LT(absorbed, 2.0 * flat);
             EXPECT_NEAR(s.out.ReflectedEnergy().GetValue() + absorbed, 1.0, kBalanceTolerance);
         }},
        {"multilayer_dielectric_grating_1740",
         [](Steps& steps) {
             // What the grating is made for: TE light all in the -1st order.
             EXPECT_GT(steps[0]->RTE(-1), 0.95);
         }},
        {"wavelength_scan_echelette_littrow",
         [](Steps& steps) {
             // The -1st order peaks near the blaze wavelength 2·d·sin(blaze) = 633 nm, not at the
             // ends of the 450 – 900 nm scan.
             size_t best = 0;
             for (size_t i = 0; i < steps.size(); ++i)
                 if (steps[i]->R(-1) > steps[best]->R(-1))
                     best = i;
             const double lambda = steps[best]->in->Wavelength().GetValueIn(LENGTH_UNIT_NM);
             EXPECT_GE(lambda, 550.0);
             EXPECT_LE(lambda, 700.0);
         }},
    };
    return checks;
}

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, LoadsSolvesAndObeysItsPhysics) {
    const std::string name = ExampleName(GetParam());
    Steps steps = SolveExample(GetParam());
    ASSERT_FALSE(steps.empty()) << name;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string where = name + ", step " + std::to_string(i + 1);
        ExpectGratingEquation(*steps[i], where);
        if (IsLossless(*steps[i]->in)) {
            EXPECT_NEAR(steps[i]->out.Absorption().GetValue(), 0.0, kBalanceTolerance) << where;
            ExpectBalance(*steps[i], where);
        }
    }
    auto check = CaseChecks().find(name);
    if (check != CaseChecks().end())
        check->second(steps);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    return ExampleName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(ExampleFiles()), TestName);

// The cases the examples promise are there, so that none disappears unnoticed.
TEST(Examples, EveryCaseWithChecksHasItsFile) {
    std::vector<std::string> names;
    for (const std::string& f : ExampleFiles())
        names.push_back(ExampleName(f));
    for (const auto& [name, check] : CaseChecks())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace
