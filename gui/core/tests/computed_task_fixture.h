// A computed task as the Solver returns one: the input of the interactive program and a
// wavelength scan of three steps whose second step holds a far-field result.
#pragma once

#include "gui/input/lvx_in_params.h"
#include "model/out_params.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

struct SComputedTask {
    explicit SComputedTask(double wavelengthNm = 600, double efficiency = 0.375) {
        input.Init();
        input.Wavelength().SetValueIn(wavelengthNm, LENGTH_UNIT_NM);
        EXPECT_TRUE(ScanReal_InsertRange(&plan, SCAN_REAL_WAVELENGTH, 500, 600, 50, 100, 20, false,
                                         false, 1, 1));
        EXPECT_TRUE(Scan_CreateStepOuts(&plan));
        CStepOutParams& step = plan.stepOuts[1][1];
        step.status.ok = 1;
        step.outParams->SetReflectedOrders(-1, 1, false);
        step.outParams->Efficiency().GetAt(0).SetValue(efficiency);
        step.polarAngle = 0.125;
    }
    CLvxInParams input;
    CScanParams plan;
};
