#include "reports/step_result_text.h"

#include "common/task_records.h"
#include "model/lvx_exception.h"
#include "model/step_out_params.h"
#include "reports/report_text.h"

std::string GetStatusText(const CStepOutParams& step) {
    // The message tables of categories 6 to 8 belong to the parameter model and the kernel;
    // make sure they are installed even in a program that never raised one of their errors.
    InstallModelMessageLookups();
    const int category = step.status.category;
    // Category 10 has no text of its own; every category the outcome texts know is listed.
    if (category < CATEGORY_NO_ERRORS || category > CATEGORY_OUT_NOT_FILLED || category == 10)
        return std::string();
    return GetTaskCategoryText(category, step.status.value);
}

std::string GetResultText(const CStepOutParams& step) {
    if (!step.status.ok)
        return "Calculation failed\r\n" + GetStatusText(step);
    std::string out;
    const COutParams* o = step.outParams.get();
    if (!o || !o->IsInitialized())
        return out;
    const double absorption = o->Absorption().GetStoredValue();
    const double balance = o->EnergyBalance().GetStoredValue();
    if (!(absorption >= 0))
        AppendC(out, "Absorption = %.20lf\r\n", absorption);
    if (!(balance >= 0.9 && balance <= 1.1))
        AppendC(out, "Energy balance = %.20lf\r\n", balance);
    if (o->ExtrapolationFlag().GetValue() != 0)
        AppendC(out, "RI was extrapolated in layer #%d\r\n",
                o->FirstExtrapolatedLayer().GetValue());
    return out;
}
