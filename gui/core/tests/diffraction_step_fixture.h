// A computed step of the diffraction picture's tests: reflected orders and, on request,
// transmitted ones, with efficiencies, angles and polarisation that name their order, so that a
// picture filled from it shows which order went where; and the results store of such a result.
#pragma once

#include "common/constants.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <memory>

namespace lvxtest {

// A computed step: reflected orders first … last with efficiency (k − first + 1) / 100,
// diffraction angle k/2 degrees, every order propagating; with `transmitted` the same orders
// transmitted, efficiency half the reflected one, polar angle 5·k degrees. The incidence is
// θ = 20°, the input's azimuth 10° (stored negated), polarization angle 45° and phase
// difference 90°.
inline std::unique_ptr<CStepOutParams> MakeStep(int first, int last, int polarization,
                                                bool transmitted, bool output = true) {
    auto step = std::make_unique<CStepOutParams>();
    step->polarAngle = 20 * kRadiansPerDegree;
    step->minusAzimuth = -10 * kRadiansPerDegree;
    step->polarizationAngle = 45 * kRadiansPerDegree;
    step->phaseDifference = 90 * kRadiansPerDegree;
    const bool both = polarization >= OUT_POLARIZATION_NON_POLARIZED;
    if (output) {
        step->outParams = std::make_unique<COutParams>();
        step->outParams->Init();
        COutParams& out = *step->outParams;
        out.SetReflectedOrders(first, last, both);
        out.PolarizationType().SetValue(polarization);
        out.AzimuthTransmitted().SetValueIn(-7.5, ANGLE_UNIT_DEG);
        out.PhaseOfIncidence().SetValueIn(12.5, ANGLE_UNIT_DEG);
        out.EnergyBalance().SetValue(1.0);
        out.EnergyBalanceTE().SetValue(0.5);
        out.EnergyBalanceTM().SetValue(0.5);
        out.Absorption().SetValue(0.002);
        out.AbsorptionTE().SetValue(0.001);
        out.AbsorptionTM().SetValue(0.001);
        out.ReflectedEnergy().SetValue(0.75);
        out.ReflectedEnergyTE().SetValue(0.25);
        out.ReflectedEnergyTM().SetValue(0.5);
        out.TransmittedEnergy().SetValue(0.248);
        out.TransmittedEnergyTE().SetValue(0.126);
        out.TransmittedEnergyTM().SetValue(0.123);
        for (int k = first; k <= last; ++k) {
            out.Efficiency().GetAt(k).SetValue((k - first + 1) / 100.0);
            out.EfficiencyTE().GetAt(k).SetValue(0.25);
            out.EfficiencyTM().GetAt(k).SetValue(0.125);
            out.DiffractionAngle().GetAt(k).SetValueIn(0.5 * k, ANGLE_UNIT_DEG);
            out.OrderFlag().GetAt(k).SetValue(ORDER_FLAG_PROPAGATING);
            if (!both) {
                out.Amplitude().GetAt(k).SetValue(0.5);
                out.Phase().GetAt(k).SetValueIn(30, ANGLE_UNIT_DEG);
            }
        }
    }
    if (transmitted) {
        step->transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
        COutParamsForTransmittedOrders& t = *step->transmittedOrders;
        t.Allocate(first, last, both);
        for (int k = first; k <= last; ++k) {
            t.SetEfficiency(k, (k - first + 1) / 200.0);
            t.SetEfficiencyTE(k, 0.0625);
            t.SetEfficiencyTM(k, 0.03125);
            t.SetPolarAngle(k, 5.0 * k);
            t.SetPhase(k, 60);
            t.SetAmplitude(k, 0.25);
        }
    }
    return step;
}

// A results folder of the test's own whose store knows one result, "Result 1", with the
// input's azimuth, polarization angle and phase difference of MakeStep's incidence.
class DiffractionResultTest : public ResultsFolderTest {
public:
    void SetUp() override {
        ResultsFolderTest::SetUp();
        ASSERT_EQ(store.AddTaskName("Result 1"), RESULT_OK);
        CLvxInParams& in = store.GetInParams();
        in.AzimuthAngle().SetValueIn(10, ANGLE_UNIT_DEG);
        in.PolarizationAngle().SetValueIn(45, ANGLE_UNIT_DEG);
        in.PhaseDifference().SetValueIn(90, ANGLE_UNIT_DEG);
    }

    CLvxTaskParams store;
    std::unique_ptr<CStepOutParams> step;
};

} // namespace lvxtest
