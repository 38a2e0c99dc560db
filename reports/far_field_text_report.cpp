/*
 * Prints one computed step as labelled text lines, for the far field or the near field.
 * WriteFarFieldReport decides once whether the result holds both polarizations and hands that flag
 * to the energy and order printers, so they agree on which values exist. The two order loops read
 * different sources with different existence codes, but both fill an SOrderValues and share
 * PrintOrderBlock, which keeps their layout the same. Single prints are not checked; the report
 * writers ask the stream for an error once, before they return.
 */
#include "reports/far_field_text_report.h"

#include "common/constants.h"
#include "model/in_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/report_text.h"
#include "reports/step_result_text.h"
#include "reports/step_title_text.h"

namespace {

// The values of one order block.
struct SOrderValues {
    // Which fields count depends on the polarization: with both, the three efficiencies are
    // printed; with one, `efficiency` belongs to that polarization and is printed with `phase` and
    // `amplitude`. Phase and angles must arrive in degrees, because PrintOrderBlock prints them
    // with "deg" and converts nothing.
    double efficiency = 0, efficiencyTE = 0, efficiencyTM = 0;
    double phase = 0, amplitude = 0;
    double polarAngle = 0, azimuth = 0;
};

// With a single polarization, any type other than OUT_POLARIZATION_TE gets the TM labels.
void PrintOrderBlock(FILE* f, int m, const SOrderValues& v, bool both, int polarization,
                     const CStepOutParams& step) {
    if (both) {
        PrintC(f, "Efficiency (order: %d)         = %.20lf\n", m, v.efficiency);
        PrintC(f, "Efficiency (TE) (order: %d)    = %.20lf\n", m, v.efficiencyTE);
        PrintC(f, "Efficiency (TM) (order: %d)    = %.20lf\n", m, v.efficiencyTM);
    } else if (polarization == OUT_POLARIZATION_TE) {
        PrintC(f, "Efficiency (TE) (order: %d)    = %.20lf\n", m, v.efficiency);
        PrintC(f, "Phase (TE) (order: %d)         = %.20lf deg\n", m, v.phase);
        PrintC(f, "Amplitude (TE) (order: %d)     = %.20lf\n", m, v.amplitude);
    } else {
        PrintC(f, "Efficiency (TM) (order: %d)    = %.20lf\n", m, v.efficiency);
        PrintC(f, "Phase (TM) (order: %d)         = %.20lf deg\n", m, v.phase);
        PrintC(f, "Amplitude (TM) (order: %d)     = %.20lf\n", m, v.amplitude);
    }
    PrintC(f, "Polar angle (order: %d)        = %.20lf deg\n", m, v.polarAngle);
    PrintC(f, "Azimuth angle (order: %d)      = %.20lf deg\n", m, v.azimuth);
    // These two angles belong to the step, not to the order, so every block repeats them. They are
    // converted from radians here, unlike the values in `v`.
    PrintC(f, "Polarization angle (order: %d) = %.20lf deg\n", m,
           step.polarizationAngle * kDegreesPerRadian);
    PrintC(f, "Phase difference (order: %d)   = %.20lf deg\n", m,
           step.phaseDifference * kDegreesPerRadian);
}

constexpr const char kNotInCentral[] =
    "This order does not exist for the central plane section and central plane wave\n";
constexpr const char kRayleigh[] = "This order is rayleigh\n";

// The first four lines read the same getters in every case; only the label follows the
// polarization type. The TE and TM split at the end depends on `both`, which comes from the phase
// array and not from that type.
void PrintEnergies(FILE* f, COutParams& o, bool both) {
    switch (o.PolarizationType().GetValue()) {
    case OUT_POLARIZATION_TE:
        PrintC(f, "Energy balance (TE)             = %.20lf\n", o.EnergyBalance().GetStoredValue());
        PrintC(f, "Absorption (TE)                 = %.20lf\n", o.Absorption().GetStoredValue());
        PrintC(f, "Reflected energy (TE)           = %.20lf\n",
               o.ReflectedEnergy().GetStoredValue());
        PrintC(f, "Transmitted energy (TE)         = %.20lf\n",
               o.TransmittedEnergy().GetStoredValue());
        break;
    case OUT_POLARIZATION_TM:
        PrintC(f, "Energy balance (TM)             = %.20lf\n", o.EnergyBalance().GetStoredValue());
        PrintC(f, "Absorption (TM)                 = %.20lf\n", o.Absorption().GetStoredValue());
        PrintC(f, "Reflected energy (TM)           = %.20lf\n",
               o.ReflectedEnergy().GetStoredValue());
        PrintC(f, "Transmitted energy (TM)         = %.20lf\n",
               o.TransmittedEnergy().GetStoredValue());
        break;
    default:
        PrintC(f, "Energy balance                  = %.20lf\n", o.EnergyBalance().GetStoredValue());
        PrintC(f, "Absorption                      = %.20lf\n", o.Absorption().GetStoredValue());
        PrintC(f, "Reflected energy                = %.20lf\n",
               o.ReflectedEnergy().GetStoredValue());
        PrintC(f, "Transmitted energy              = %.20lf\n",
               o.TransmittedEnergy().GetStoredValue());
        break;
    }
    PrintC(f, "Phase of incident radiation     = %.20lf deg\n",
           o.PhaseOfIncidence().GetValueIn(ANGLE_UNIT_DEG));
    PrintC(f, "Condition number                = %.20lf\n", o.ConditionNumber().GetStoredValue());
    PrintC(f, "Critical angles parameter       = %.20lf\n", o.CriticalAngles().GetStoredValue());
    if (o.ExtrapolationFlag().GetValue() == 1)
        PrintC(f, "RI was extrapolated in layer #%d\n", o.FirstExtrapolatedLayer().GetValue());
    if (!both)
        return;
    // These labels carry TE and TM without brackets, which sets them apart from the "(TE)" and
    // "(TM)" lines of a single-polarization result.
    PrintC(f, "Energy balance TE               = %.20lf\n", o.EnergyBalanceTE().GetStoredValue());
    PrintC(f, "Absorption TE                   = %.20lf\n", o.AbsorptionTE().GetStoredValue());
    PrintC(f, "Reflected energy TE             = %.20lf\n", o.ReflectedEnergyTE().GetStoredValue());
    PrintC(f, "Transmitted energy TE           = %.20lf\n",
           o.TransmittedEnergyTE().GetStoredValue());
    PrintC(f, "Energy balance TM               = %.20lf\n", o.EnergyBalanceTM().GetStoredValue());
    PrintC(f, "Absorption TM                   = %.20lf\n", o.AbsorptionTM().GetStoredValue());
    PrintC(f, "Reflected energy TM             = %.20lf\n", o.ReflectedEnergyTM().GetStoredValue());
    PrintC(f, "Transmitted energy TM           = %.20lf\n",
           o.TransmittedEnergyTM().GetStoredValue());
}

void PrintReflectedOrders(FILE* f, COutParams& o, bool both, const CStepOutParams& step) {
    PutText(f, "\nReflected orders:\n");
    const int polarization = o.PolarizationType().GetValue();
    // One azimuth serves all reflected orders, so it is read once before the loop.
    const double azimuth = o.AzimuthReflected().GetValueIn(ANGLE_UNIT_DEG);
    // Order numbers may be negative, and the arrays are addressed by the order number itself, with
    // both ends of the range included.
    for (int m = o.GetMinReflectedOrder(); m <= o.GetMaxReflectedOrder(); ++m) {
        const int flag = o.OrderFlag().GetAt(m).GetValue();
        if (flag == ORDER_FLAG_OMITTED)
            continue;
        SOrderValues v;
        v.efficiency = o.Efficiency().GetAt(m).GetStoredValue();
        // When both polarizations are present the phase array has no elements, so it must not be
        // read in that case.
        if (both) {
            v.efficiencyTE = o.EfficiencyTE().GetAt(m).GetStoredValue();
            v.efficiencyTM = o.EfficiencyTM().GetAt(m).GetStoredValue();
        } else {
            v.phase = o.Phase().GetAt(m).GetValueIn(ANGLE_UNIT_DEG);
            v.amplitude = o.Amplitude().GetAt(m).GetStoredValue();
        }
        v.polarAngle = o.DiffractionAngle().GetAt(m).GetValueIn(ANGLE_UNIT_DEG);
        v.azimuth = azimuth;
        PutText(f, "\n");
        PrintOrderBlock(f, m, v, both, polarization, step);
        // The remark follows the numbers of its block. A propagating order gets none, and any flag
        // not named here counts as Rayleigh.
        if (flag == ORDER_FLAG_NOT_IN_CENTRAL)
            PutText(f, kNotInCentral);
        else if (flag != ORDER_FLAG_PROPAGATING)
            PutText(f, kRayleigh);
    }
}

// Transmitted orders code their existence differently: 0 absent, 1 present, 2 Rayleigh,
// 3 missing from the central section and plane wave.
void PrintTransmittedOrders(FILE* f, COutParams& o, const COutParamsForTransmittedOrders& t,
                            bool both, const CStepOutParams& step) {
    // Without an existing order the function leaves before the heading, so the section is missing
    // altogether; the reflected section prints its heading in any case.
    int first = 0, last = -1;
    if (!t.GetExistingRange(&first, &last))
        return;
    PutText(f, "\nTransmitted orders:\n");
    const int polarization = o.PolarizationType().GetValue();
    const double azimuth = o.AzimuthTransmitted().GetValueIn(ANGLE_UNIT_DEG);
    for (int m = first; m <= last; ++m) {
        const int exists = t.Exists(m);
        // The range gives only the outer limits; orders inside it can still be absent and are
        // skipped.
        if (exists == 0)
            continue;
        SOrderValues v;
        // All values are fetched whatever the polarization, and PrintOrderBlock picks those it
        // needs. Polarization type and azimuth come from the main result `o`, the rest from `t`.
        v.efficiency = t.GetEfficiency(m);
        v.efficiencyTE = t.GetEfficiencyTE(m);
        v.efficiencyTM = t.GetEfficiencyTM(m);
        v.phase = t.GetPhase(m);
        v.amplitude = t.GetAmplitude(m);
        v.polarAngle = t.GetPolarAngle(m);
        v.azimuth = azimuth;
        PutText(f, "\n");
        PrintOrderBlock(f, m, v, both, polarization, step);
        // These codes must not be mixed with the ORDER_FLAG_ values of the reflected orders: a 3
        // here prints the block with a remark, while the reflected flag 3 leaves the block out.
        if (exists == 2)
            PutText(f, kRayleigh);
        else if (exists == 3)
            PutText(f, kNotInCentral);
    }
}

} // namespace

bool WriteFarFieldReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                         FILE* f, const char* taskName, std::time_t solvedAt,
                         const int64_t* calculatingSeconds, int column, bool continued) {
    if (!f)
        return false;
    // The title's points and terms refer to the task input's N and L, which the task server
    // made the plan's defaults before it computed the steps.
    if (plan && input) {
        Scan_SetDefaultN(plan, input->CollocationPoints().GetValue());
        Scan_SetDefaultL(plan, input->GreenTerms().GetValue());
    }
    COutParams* o = step.outParams.get();
    // Testing `o` first also protects the next line, which reads the phase array only when there
    // are results.
    const bool haveResults = o && o->IsInitialized();
    // Both polarizations leave the phases empty.
    const bool both = haveResults && o->Phase().GetCount() == 0;
    // The title comes before the status is looked at, so a failed step is still identified in the
    // file.
    WriteFarFieldTitle(step, plan, input, f, taskName, solvedAt, calculatingSeconds, column,
                       continued);
    if (!step.status.ok) {
        PutText(f, GetResultText(step) + "\n");
        // The return value speaks of the writing, not of the computation: a failed step whose text
        // was written gives true.
        return !std::ferror(f);
    }
    // A successful step without initialised results ends with its title alone and counts as
    // written.
    if (!haveResults)
        return !std::ferror(f);
    PrintEnergies(f, *o, both);
    PrintReflectedOrders(f, *o, both, step);
    // The transmitted orders are an optional part of the step; without them the report ends after
    // the reflected ones.
    if (step.transmittedOrders)
        PrintTransmittedOrders(f, *o, *step.transmittedOrders, both, step);
    return !std::ferror(f);
}

bool WriteNearFieldReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                          FILE* f, const char* taskName, std::time_t solvedAt,
                          const int64_t* calculatingSeconds, int column, bool continued) {
    if (!f)
        return false;
    // Unlike the far-field writer, this one leaves the plan's default N and L as they are.
    WriteNearFieldTitle(step, plan, input, f, taskName, solvedAt, calculatingSeconds, column,
                        continued);
    if (!step.status.ok)
        PutText(f, GetResultText(step) + "\n");
    else
        WriteNearFieldSides(step.nearField.get(), f);
    return !std::ferror(f);
}

// A null record is accepted and prints nothing, so a successful step without near-field data
// yields only its title.
void WriteNearFieldSides(const CNearFieldParams* nearField, FILE* f) {
    if (nearField != nullptr)
        nearField->WriteText(f);
}
