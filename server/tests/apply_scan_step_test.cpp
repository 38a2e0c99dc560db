// Applying a step of a scanning plan to a copy of the task input: the values written, the
// numbers of collocation points and terms, the borders that follow the period, the incidence of
// the mounting and the optics of the layers, and the refusals.
#include "server/apply_scan_step.h"

#include "common/constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/storage.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "model/scan_int.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "server/step_task.h"
#include "server/tests/server_fixtures.h"

using servertest::AddItem;
using servertest::AddItemRange;
using servertest::CStack;

namespace {

// A grating of period 1000 nm in air at 600 nm, normal incidence, separating solver with a
// reflecting substrate only: N = 100 collocation points, L = 20 terms. Orders reflected at
// normal incidence satisfy |m| λ / d ≤ 1, so 1 order propagates at 600 nm, 2 at 450 nm and 3
// at 300 nm.
class ApplyStepTest : public ::testing::Test {
protected:
    explicit ApplyStepTest(int media = 3, const std::vector<int>& share = {})
        : stack(media, share) {
        CInParams& in = stack.in;
        in.Wavelength().SetValueIn(600, LENGTH_UNIT_NM);
        in.Period().SetValueIn(1000, LENGTH_UNIT_NM);
        in.Frequency().SetValueIn(1000, 0);
        in.CollocationPoints() = 100;
        in.GreenTerms() = 20;
        in.BeamWidth() = 10;
        in.BeamHeight() = 10;
    }

    // What the solver thread does for each step: the plan's defaults are the input's N and L,
    // the step works on its own copy of the input.
    std::vector<CStepTask> Steps(bool withRecords = false) {
        Scan_SetDefaultN(&plan, stack.in.CollocationPoints().GetValue());
        Scan_SetDefaultL(&plan, stack.in.GreenTerms().GetValue());
        if (withRecords) {
            EXPECT_TRUE(Scan_CreateStepOuts(&plan));
        }
        CStepTaskList list;
        BuildStepList(list, &plan, !withRecords);
        return std::vector<CStepTask>(list.begin(), list.end());
    }

    std::unique_ptr<CInParams> Apply(CStepTask step, int* rangeNumber = nullptr) {
        auto copy = std::make_unique<CInParams>();
        CStorage s;
        stack.in.Write(&s);
        s.Rewind();
        copy->Init();
        copy->Read(&s);
        step.input = copy.get();
        ApplyScanStep(&plan, step, rangeNumber);
        return copy;
    }

    CStack stack;
    CScanParams plan;
};

struct SCountsCase {
    const char* name;
    int mode; // "calculation mode"
    double start, end, step;
    int rangeN;            // own N when > 0
    int rangeL;            // own L when > 0
    std::vector<int> N, L; // per step
};

TEST_F(ApplyStepTest, WavelengthStepsCarryTheirNumbersOfPointsAndTerms) {
    const SCountsCase cases[] = {
        // Separating solver: one more term per order that starts to propagate.
        {"separating", 0, 300, 600, 150, 0, 0, {100, 100, 100}, {22, 21, 20}},
        // ... but never more terms than collocation points.
        {"separating, capped by N", 0, 300, 600, 150, 21, 0, {21, 21, 21}, {21, 21, 20}},
        // Penetrating solver: L follows N, L·N_r/N = 20·200/100.
        {"penetrating", 1, 300, 600, 150, 200, 0, {200, 200, 200}, {40, 40, 40}},
        // A range with its own L sets it.
        {"own L", 0, 300, 600, 150, 0, 35, {100, 100, 100}, {35, 35, 35}},
    };
    for (const SCountsCase& c : cases) {
        SCOPED_TRACE(c.name);
        plan = CScanParams();
        stack.in.CalculationMode() = c.mode;
        ASSERT_TRUE(
            ScanReal_InsertRange(&plan, 1, c.start, c.end, c.step, c.rangeN > 0 ? c.rangeN : 100,
                                 c.rangeL > 0 ? c.rangeL : 20, c.rangeN > 0, c.rangeL > 0, 1, 4));
        const std::vector<CStepTask> steps = Steps();
        ASSERT_EQ(steps.size(), c.N.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            int rangeNumber = 0;
            auto in = Apply(steps[i], &rangeNumber);
            EXPECT_NEAR(in->Wavelength().GetValueIn(LENGTH_UNIT_NM), c.start + c.step * i, 1e-9);
            EXPECT_EQ(in->CollocationPoints().GetValue(), c.N[i]);
            EXPECT_EQ(in->GreenTerms().GetValue(), c.L[i]);
            EXPECT_EQ(rangeNumber, 4);
        }
    }
}

TEST_F(ApplyStepTest, TheSecondParameterOnlyRaisesTheNumbers) {
    // Wavelength (N 300) by polar angle (N 150), penetrating solver: N stays the first range's;
    // the polar angle's L, 60·150/300 = 30, does not lower the wavelength's 20·300/100 = 60.
    stack.in.CalculationMode() = 1;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 500, 0, 300, 20, true, false, 51, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 0, 10, 10, 150, 20, true, false, 51, 7));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    for (size_t i = 0; i < steps.size(); ++i) {
        int rangeNumber = 0;
        auto in = Apply(steps[i], &rangeNumber);
        EXPECT_EQ(in->CollocationPoints().GetValue(), 300);
        EXPECT_EQ(in->GreenTerms().GetValue(), 60);
        EXPECT_NEAR(in->PolarAngle().GetValueIn(ANGLE_UNIT_DEG), 10.0 * i, 1e-6);
        // The last parameter's range number remains.
        EXPECT_EQ(rangeNumber, 7);
    }
}

TEST_F(ApplyStepTest, ScanningTheCountsThemselves) {
    stack.in.CalculationMode() = 1;
    // Collocation points 150, 200: L scales from the reference N 100.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 3, 150, 200, 50, 100, 20, false, false, 18));
    // Terms 10, 20 with the plan's N.
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 4, 10, 20, 10, 100, 20, false, false, 19));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 4u);
    const int N[] = {150, 200, 100, 100};
    const int L[] = {30, 40, 10, 20};
    for (size_t i = 0; i < steps.size(); ++i) {
        auto in = Apply(steps[i]);
        EXPECT_EQ(in->CollocationPoints().GetValue(), N[i]) << i;
        EXPECT_EQ(in->GreenTerms().GetValue(), L[i]) << i;
    }

    // No step may have more terms than points: a terms range ending above its N is refused.
    plan = CScanParams();
    ASSERT_TRUE(ScanInt_InsertRange(&plan, 4, 10, 30, 10, 20, 20, true, false, 19));
    const std::vector<CStepTask> refused = Steps();
    ASSERT_FALSE(refused.empty());
    try {
        Apply(refused[0]);
        ADD_FAILURE() << "accepted";
    } catch (const CLvxException& e) {
        EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
    }
}

TEST_F(ApplyStepTest, PolarizationAnglesOfATwoParameterScanComeFromTheirOwnSteps) {
    // Wavelength 500, 600 by polarization angle 0, 45, 90: the angle of each step is that of
    // its own position in its range, so every step lies inside 0 … 90 degrees.
    stack.in.PolarizationType() = 3;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 600, 100, 100, 20, false, false, 51, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 4, 0, 90, 45, 100, 20, false, false, 51, 1));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 6u);
    for (const CStepTask& s : steps) {
        auto in = Apply(s);
        EXPECT_NEAR(in->PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG), 45.0 * s.step[1], 1e-9);
        EXPECT_NEAR(in->Wavelength().GetValueIn(LENGTH_UNIT_NM), 500 + 100.0 * s.step[0], 1e-9);
    }
}

// Borders: layer 1 holds border A, layer 2 border B, layer 3 border A again (three border
// numbers, two borders).
class PeriodScanTest : public ApplyStepTest {
protected:
    PeriodScanTest() : ApplyStepTest(4, {-1, -1, 1}) {
        a = stack.Border(1);
        b = stack.Border(2);
        EXPECT_EQ(stack.Border(3), a);
        a->ResizingForScanning() = 1;
        b->ResizingForScanning() = 0;
        for (CBorderParams* x : {a, b}) {
            x->RidgeWidth().SetValueIn(300, LENGTH_UNIT_NM);
            x->BottomWidth().SetValueIn(200, LENGTH_UNIT_NM);
            x->Depth().SetValueIn(100, LENGTH_UNIT_NM);
            x->SintraRidgeWidth().SetValueIn(310, LENGTH_UNIT_NM);
            x->SintraBottomWidth().SetValueIn(210, LENGTH_UNIT_NM);
            x->SintraDepth().SetValueIn(110, LENGTH_UNIT_NM);
        }
    }
    static std::vector<double> Lengths(CInParams& in, int number) {
        CBorderParams* x = in.GetBorderPool().GetAt(in.GetBorderIndexByNumber(number));
        std::vector<double> v;
        for (CRealParam* p : {&x->RidgeWidth(), &x->BottomWidth(), &x->Depth(),
                              &x->SintraRidgeWidth(), &x->SintraBottomWidth(), &x->SintraDepth()})
            v.push_back(p->GetValueIn(LENGTH_UNIT_NM));
        return v;
    }
    CBorderParams* a = nullptr;
    CBorderParams* b = nullptr;
};

TEST_F(PeriodScanTest, BordersMarkedForResizingFollowThePeriodOnce) {
    // Period 1000 nm to 2000 nm by the period itself and by the frequency 500 lines/mm.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 8, 2, 2, 0, 100, 20, false, false, 8, 1));
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 8, SCAN_UNIT_MKM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 9, 500, 500, 0, 100, 20, false, false, 9, 1));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    for (const CStepTask& s : steps) {
        SCOPED_TRACE(s.kind[0]);
        auto in = Apply(s);
        EXPECT_NEAR(in->Period().GetValueIn(LENGTH_UNIT_NM), 2000, 1e-9);
        EXPECT_NEAR(in->Frequency().GetValueIn(0), 500, 1e-9);
        // Border A doubled (once, though it has two numbers), border B as it was.
        const std::vector<double> doubled = {600, 400, 200, 620, 420, 220};
        const std::vector<double> kept = {300, 200, 100, 310, 210, 110};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(Lengths(*in, 1)[i], doubled[i], 1e-6) << i;
            EXPECT_NEAR(Lengths(*in, 3)[i], doubled[i], 1e-6) << i;
            EXPECT_NEAR(Lengths(*in, 2)[i], kept[i], 1e-6) << i;
        }
    }
}

TEST_F(PeriodScanTest, AStepAtTheInputsOwnPeriodLeavesTheGroovesExactlyAsStored) {
    // A length as a stored input may carry it, with digits below those an entry is rounded to
    // (four decimals of a nanometre): rescaling by 1 would round it away.
    const double stored = 300.000012345678;
    CStorage raw;
    raw << stored;
    raw.Rewind();
    a->RidgeWidth().Read(&raw);
    ASSERT_EQ(a->RidgeWidth().GetValueIn(LENGTH_UNIT_NM), stored);
    // The input's own period, 1000 nm, by the period and by the frequency 1000 lines/mm.
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 8, 1, 1, 0, 100, 20, false, false, 8, 1));
    ASSERT_TRUE(ScanReal_SetUnit(&plan, 8, SCAN_UNIT_MKM));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 9, 1000, 1000, 0, 100, 20, false, false, 9, 1));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    for (const CStepTask& s : steps) {
        SCOPED_TRACE(s.kind[0]);
        auto in = Apply(s);
        ASSERT_EQ(in->Period().GetValueIn(LENGTH_UNIT_NM), 1000);
        EXPECT_EQ(Lengths(*in, 1)[0], stored);
    }
}

TEST_F(ApplyStepTest, TheMountingFixesTheIncidenceOfEveryStep) {
    // Constant deviation δ = 20° in order m = −1: the incident and the diffracted wave stay 20°
    // apart, sin θ + sin(θ − δ) = −m λ / d, whatever the wavelength.
    CInParams& in0 = stack.in;
    in0.MountingType() = 1;
    in0.OrderNumber() = -1;
    in0.DeviationAngle().SetValueIn(20, ANGLE_UNIT_DEG);
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 400, 500, 100, 100, 20, false, false, 1, 1));
    const std::vector<CStepTask> steps = Steps(true);
    ASSERT_EQ(steps.size(), 2u);
    for (const CStepTask& s : steps) {
        auto in = Apply(s);
        const double lambda = 400 + 100.0 * s.step[0];
        const double theta = in->PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        // The angle is stored to the digits its parameter shows (1e-6 degree).
        EXPECT_NEAR(std::sin(theta) + std::sin(theta - 20 * kRadiansPerDegree), lambda / 1000,
                    1e-7);
        // The step's record holds the incidence it was computed with.
        EXPECT_DOUBLE_EQ(s.result->polarAngle, theta);
        EXPECT_DOUBLE_EQ(s.result->minusAzimuth, -in->AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN));
    }

    // Under the general mounting the scanned polar angle stays.
    plan = CScanParams();
    in0.MountingType() = 0;
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 12.5, 12.5, 0, 100, 20, false, false, 2, 1));
    auto in = Apply(Steps()[0]);
    EXPECT_NEAR(in->PolarAngle().GetValueIn(ANGLE_UNIT_DEG), 12.5, 1e-6);
}

class LayerStepTest : public ApplyStepTest {
protected:
    LayerStepTest() : ApplyStepTest(5) {}
};

TEST_F(LayerStepTest, LayerKindsWriteEveryLayerOfTheIntervalAndBorderKindsTheirBorder) {
    // Vertical shift of layers 1 and 3 (interval 1 … 3 by 2) to 250 nm.
    AddItem(plan, 0, 1, 0, 1, 3, 2);
    ASSERT_TRUE(AddItemRange(plan, 0, 1, 0, 250, 250, 0));
    stack.Layer(2)->Shift().SetValueIn(77, LENGTH_UNIT_NM);
    // Depth of border 2 to 120 nm, in both of its shape sets.
    AddItem(plan, 8, 2);
    ASSERT_TRUE(AddItemRange(plan, 8, 2, 0, 120, 120, 0));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);

    auto shifted = Apply(steps[0]);
    CLayerList& layers = shifted->GetLayerList();
    EXPECT_NEAR(layers.GetLayer(1)->Shift().GetValueIn(LENGTH_UNIT_NM), 250, 1e-9);
    EXPECT_NEAR(layers.GetLayer(2)->Shift().GetValueIn(LENGTH_UNIT_NM), 77, 1e-9);
    EXPECT_NEAR(layers.GetLayer(3)->Shift().GetValueIn(LENGTH_UNIT_NM), 250, 1e-9);

    auto deepened = Apply(steps[1]);
    CBorderParams* border = deepened->GetBorderPool().GetAt(deepened->GetBorderIndexByNumber(2));
    EXPECT_NEAR(border->Depth().GetValueIn(LENGTH_UNIT_NM), 120, 1e-9);
    EXPECT_NEAR(border->SintraDepth().GetValueIn(LENGTH_UNIT_NM), 120, 1e-9);
    CBorderParams* other = deepened->GetBorderPool().GetAt(deepened->GetBorderIndexByNumber(1));
    EXPECT_NE(other->Depth().GetValueIn(LENGTH_UNIT_NM), 120);
}

TEST_F(LayerStepTest, ALayerMayNotBeMadeOpticallyVoid) {
    struct {
        const char* name;
        int kind, start, end;
    } cases[] = {
        // A real index scan starting at 0 in the medium of incidence.
        {"top medium", 1, 0, 1},
        // ... or in a substrate without absorption (end layer 4 = "number of borders" − 1).
        {"transparent substrate", 1, 3, 4},
        {"substrate permeability", 6, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plan = CScanParams();
        AddItem(plan, c.kind, 1, 0, c.start, c.end, 1);
        ASSERT_TRUE(AddItemRange(plan, c.kind, 1, 0, 0, 1, 0.5));
        const std::vector<CStepTask> steps = Steps();
        ASSERT_EQ(steps.size(), 3u);
        // Every step is refused, the non-zero ones too: the range as a whole is.
        for (const CStepTask& s : steps) {
            try {
                Apply(s);
                ADD_FAILURE() << "accepted step " << s.step[0];
            } catch (const CLvxException& e) {
                EXPECT_EQ(e.GetCode(), LVX_OUT_OF_RANGE);
            }
        }
    }
    // An absorbing substrate may take a zero real index.
    plan = CScanParams();
    stack.Layer(4)->RefractiveIndexIm() = 0.5;
    AddItem(plan, 1, 1, 0, 3, 4, 1);
    ASSERT_TRUE(AddItemRange(plan, 1, 1, 0, 0, 0, 0));
    auto in = Apply(Steps()[0]);
    EXPECT_EQ(in->GetLayerList().GetLayer(4)->RefractiveIndexRe().GetValue(), 0);
}

TEST_F(ApplyStepTest, LayerOpticsAreTakenAtTheStepsWavelength) {
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 20, false, false, 1, 1));
    const CStepTask step = Steps()[0];

    // Permittivity 2.25 + 0i: n = 1.5, k = 0; a metal-like −4 + 1i: n + ik = sqrt(ε), k > 0.
    CLayerParams* glass = stack.Layer(1);
    glass->UseCustomPermittivity() = 1;
    glass->PermittivityRe() = 2.25;
    CLayerParams* metal = stack.Layer(2);
    metal->UseCustomPermittivity() = 1;
    metal->PermittivityRe() = -4;
    metal->PermittivityIm() = 1;
    {
        auto in = Apply(step);
        EXPECT_NEAR(in->GetLayerList().GetLayer(1)->RefractiveIndexRe().GetValue(), 1.5, 1e-9);
        EXPECT_NEAR(in->GetLayerList().GetLayer(1)->RefractiveIndexIm().GetValue(), 0, 1e-12);
        const double n = in->GetLayerList().GetLayer(2)->RefractiveIndexRe().GetValue();
        const double k = in->GetLayerList().GetLayer(2)->RefractiveIndexIm().GetValue();
        // (n + ik)² = ε: n² − k² = −4, 2nk = 1, within the index's stored digits.
        EXPECT_NEAR(n * n - k * k, -4, 1e-6);
        EXPECT_NEAR(2 * n * k, 1, 1e-6);
        EXPECT_GT(k, 0);
    }

    // A library file that cannot be read leaves the layer transparent for the step.
    glass->UseCustomRI() = 0;
    glass->FileName().SetString("no such library file.ri");
    glass->RefractiveIndexRe() = 2;
    glass->RefractiveIndexIm() = 0.5;
    {
        auto in = Apply(step);
        EXPECT_EQ(in->GetLayerList().GetLayer(1)->RefractiveIndexRe().GetValue(), 1);
        EXPECT_EQ(in->GetLayerList().GetLayer(1)->RefractiveIndexIm().GetValue(), 0);
    }

    // The medium of incidence must let the wave in: a permittivity giving n = 0 (ε = −1) or an
    // absorbing medium (k > 0) is refused, without a layer number.
    CLayerParams* top = stack.Layer(0);
    top->UseCustomPermittivity() = 1;
    const struct {
        double re, im;
        int code;
    } refusals[] = {{-1, 0, 18}, {1, 0.5, 16}};
    for (const auto& r : refusals) {
        top->PermittivityRe() = r.re;
        top->PermittivityIm() = r.im;
        try {
            Apply(step);
            ADD_FAILURE() << "accepted " << r.re << " + " << r.im << "i";
        } catch (const CCheckException& e) {
            EXPECT_EQ(CheckCode_GetIndex(e.GetCode()), r.code);
            EXPECT_EQ(CheckCode_GetNumber(e.GetCode()), -1);
        }
    }
}

TEST_F(ApplyStepTest, RangesWithoutAUsableUnitAreRefused) {
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 20, false, false, 1, 1));
    ASSERT_TRUE(ScanReal_InsertRange(&plan, 2, 5, 5, 0, 100, 20, false, false, 2, 1));
    const std::vector<CStepTask> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    // A wavelength table without unit, and a polar angle kept in micrometres.
    plan.realTables[1].unit = SCAN_UNIT_NONE;
    plan.realTables[2].unit = SCAN_UNIT_MKM;
    for (const CStepTask& s : steps) {
        try {
            Apply(s);
            ADD_FAILURE() << "accepted kind " << s.kind[0];
        } catch (const CLvxException& e) {
            EXPECT_EQ(e.GetCode(), 11);
        }
    }
}

} // namespace
