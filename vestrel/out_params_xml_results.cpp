// The results under a Step: Far_field with its Order elements, Near_field with its Point
// elements, or the Error of a step without result.
#include "common/constants.h"
#include "common/task_records.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "vestrel/out_params_xml_saver.h"
#include "vestrel/result_xml_values.h"

namespace {

// Existence flags of a transmitted order that the Comment names.
constexpr int kTransmittedRayleigh = 2;
// These values are compared with what Exists returns for transmitted orders. Reflected orders
// carry the ORDER_FLAG_ values instead, so the two sets must not be mixed.
constexpr int kTransmittedNotInCentral = 3;

// An unknown type gives an empty string, and WriteFarField then still writes the Polarization
// attribute, with an empty value.
const char* PolarizationName(int pol) {
    switch (pol) {
    case OUT_POLARIZATION_TE:
        return "TE";
    case OUT_POLARIZATION_TM:
        return "TM";
    case OUT_POLARIZATION_NON_POLARIZED:
        return "NP";
    case OUT_POLARIZATION_GENERAL:
        return "General";
    default:
        return "";
    }
}

// Tests whether n lies in the count elements that begin at first. The sum is formed in 64 bits, as
// first + count could overflow an int. With first -2 and count 5, the orders -2 to 2 are inside
// and 3 is not; a count of 0 holds nothing.
bool InArray(int first, int count, int n) {
    return static_cast<int64_t>(first) <= n && n < static_cast<int64_t>(first) + count;
}

// Model text of element n of a per-order array; empty when the block holds no such element
// (a block shaped for the other polarization kind).
std::string ElementText(CRealBufParam& array, int n, bool degrees) {
    // The arrays are indexed by order number, which may be negative, so the test uses the array's
    // own first index and not 0.
    if (!InArray(array.GetFirstIndex(), array.GetCount(), n))
        return std::string();
    return degrees ? ResultModelDegrees(array.GetAt(n)) : ResultModelText(array.GetAt(n));
}

// The order flag of reflected order n; ORDER_FLAG_OMITTED outside the array, so that the
// ends of a range the block does not cover are dropped like omitted orders.
int ReflectedFlag(CEnumBufParam& flags, int n) {
    // The test must come before GetAt, since the trimming loops may ask for orders that the flag
    // array does not hold.
    if (!InArray(flags.GetFirstIndex(), flags.GetCount(), n))
        return ORDER_FLAG_OMITTED;
    return flags.GetAt(n).GetValue();
}

// A Step without usable results has no record of the step: the Error's fixed text.
constexpr const char* kNoRecordText = "Error during calculation step";

} // namespace

// Writes either an Error or the fields, never both. The tests run from left to right, so step and
// outParams are known to be non-null before they are used, and WriteFarField relies on that.
void COutParamsXMLSaver::WriteStepResults(CStepOutParams* step, CXmlNode stepElement) {
    if (step == nullptr || !step->status.ok || step->outParams == nullptr ||
        !step->outParams->IsInitialized()) {
        WriteStepError(step, stepElement);
        return;
    }
    WriteFarField(*step, stepElement);
    WriteNearField(*step, stepElement);
}

// Accepts a null step, for which the fixed text is used. A failed step gets the text that belongs
// to its status category and value.
void COutParamsXMLSaver::WriteStepError(const CStepOutParams* step, CXmlNode stepElement) {
    CXmlNode error = AppendElement(stepElement, "Error");
    // A record that says it succeeded but holds no far field has no result either; its status
    // text ("No errors") would tell the opposite.
    if (step == nullptr ||
        (step->status.ok && (step->outParams == nullptr || !step->outParams->IsInitialized())))
        SetText(error, kNoRecordText);
    else
        SetText(error, GetTaskCategoryText(step->status.category, step->status.value));
}

// Writes the totals as attributes, then one Order element per reflected order and after them the
// transmitted ones. SetAttribute throws when a value cannot be written, and SaveToFile saves only
// after the document is complete, so such a failure leaves no half-written result from this run.
void COutParamsXMLSaver::WriteFarField(CStepOutParams& step, CXmlNode stepElement) {
    COutParams& out = *step.outParams;
    const int pol = out.PolarizationType().GetValue();
    // For a polarization type outside the four known ones, single and both are both false. The
    // orders then get no efficiency, phase or amplitude, although the TM and TE totals below are
    // still written.
    const bool single = pol == OUT_POLARIZATION_TE || pol == OUT_POLARIZATION_TM;
    const bool both = pol == OUT_POLARIZATION_NON_POLARIZED || pol == OUT_POLARIZATION_GENERAL;

    CXmlNode farField = AppendElement(stepElement, "Far_field");
    SetAttribute(farField, "Polarization", PolarizationName(pol));
    // The totals without a suffix are written only when both polarizations take part; a pure TE or
    // TM step has just its suffixed ones.
    if (both) {
        SetAttribute(farField, "Energy_balance", ResultModelText(out.EnergyBalance()));
        SetAttribute(farField, "Absorption", ResultModelText(out.Absorption()));
        SetAttribute(farField, "Reflected_energy", ResultModelText(out.ReflectedEnergy()));
        SetAttribute(farField, "Transmitted_energy", ResultModelText(out.TransmittedEnergy()));
    }
    SetAttribute(farField, "Phase_of_incident_radiation",
                 ResultModelDegrees(out.PhaseOfIncidence()));
    SetAttribute(farField, "Condition_number", ResultModelText(out.ConditionNumber()));
    SetAttribute(farField, "Critical_angles_parameter", ResultModelText(out.CriticalAngles()));
    // Excluding the opposite pure type lets the mixed types pass this test and the next one, so
    // they receive both the TM and the TE sets.
    if (pol != OUT_POLARIZATION_TE) {
        SetAttribute(farField, "Energy_balance_TM", ResultModelText(out.EnergyBalanceTM()));
        SetAttribute(farField, "Absorption_TM", ResultModelText(out.AbsorptionTM()));
        SetAttribute(farField, "Reflected_energy_TM", ResultModelText(out.ReflectedEnergyTM()));
        SetAttribute(farField, "Transmitted_energy_TM", ResultModelText(out.TransmittedEnergyTM()));
    }
    if (pol != OUT_POLARIZATION_TM) {
        SetAttribute(farField, "Energy_balance_TE", ResultModelText(out.EnergyBalanceTE()));
        SetAttribute(farField, "Absorption_TE", ResultModelText(out.AbsorptionTE()));
        SetAttribute(farField, "Reflected_energy_TE", ResultModelText(out.ReflectedEnergyTE()));
        SetAttribute(farField, "Transmitted_energy_TE", ResultModelText(out.TransmittedEnergyTE()));
    }

    // These two values belong to the step and are held in radians. They are converted once and
    // repeated on each order, reflected or transmitted; a polarization angle of pi/2 is written as
    // 90 degrees.
    const std::string polarizationAngle =
        ResultFixed(step.polarizationAngle * kDegreesPerRadian, 6);
    const std::string phaseDifference = ResultFixed(step.phaseDifference * kDegreesPerRadian, 6);

    // Reflected orders: the block's range without the omitted orders at its two ends.
    int low = out.GetMinReflectedOrder();
    // Only the ends are trimmed. If orders -3 to 3 have omitted flags at -3, -2 and 3, the loops
    // leave -1 to 2. An omitted order between two others keeps its element, so the numbering has
    // no gaps.
    int high = out.GetMaxReflectedOrder();
    // The comparison with high ends the loop when no order is left. Low is then high + 1, the
    // second loop does not start and no reflected Order is written.
    while (low <= high && ReflectedFlag(out.OrderFlag(), low) == ORDER_FLAG_OMITTED)
        ++low;
    while (high >= low && ReflectedFlag(out.OrderFlag(), high) == ORDER_FLAG_OMITTED)
        --high;
    // One azimuth holds for the reflected orders as a group; the transmitted ones use a separate
    // value.
    const std::string reflectedAzimuth = ResultModelDegrees(out.AzimuthReflected());
    for (int n = low; n <= high; ++n) {
        CXmlNode order = AppendElement(farField, "Order");
        SetAttribute(order, "Order_number", ResultInt(n));
        if (pol == OUT_POLARIZATION_TE)
            SetAttribute(order, "Efficiency_TE", ElementText(out.EfficiencyTE(), n, false));
        if (pol == OUT_POLARIZATION_TM)
            SetAttribute(order, "Efficiency_TM", ElementText(out.EfficiencyTM(), n, false));
        if (both)
            SetAttribute(order, "Efficiency", ElementText(out.Efficiency(), n, false));
        // The reflected angles go through the degree conversion of ElementText, unlike the
        // transmitted ones further down. An order outside the array gets an empty attribute rather
        // than none.
        SetAttribute(order, "Polar_angle", ElementText(out.DiffractionAngle(), n, true));
        SetAttribute(order, "Azimuth_angle", reflectedAzimuth);
        SetAttribute(order, "Polarization_angle", polarizationAngle);
        SetAttribute(order, "Phase_difference", phaseDifference);
        SetAttribute(order, "IsTransmitted", "false");
        // Flags other than the two named below give an empty Comment, and so does an omitted order
        // inside the range.
        const int flag = ReflectedFlag(out.OrderFlag(), n);
        SetAttribute(order, "Comment",
                     flag == ORDER_FLAG_RAYLEIGH ? "This order is rayleigh"
                     : flag == ORDER_FLAG_NOT_IN_CENTRAL
                         ? "This order does not exist for the central plane section and central "
                           "plane wave"
                         : "");
        // Phase and amplitude are written only for a pure polarization, where the block's single
        // Phase and Amplitude arrays belong to the type that pol names.
        if (single) {
            const char* phase = pol == OUT_POLARIZATION_TE ? "Phase_TE" : "Phase_TM";
            const char* amplitude = pol == OUT_POLARIZATION_TE ? "Amplitude_TE" : "Amplitude_TM";
            SetAttribute(order, phase, ElementText(out.Phase(), n, true));
            SetAttribute(order, amplitude, ElementText(out.Amplitude(), n, false));
        }
        // Mixed types get the two partial efficiencies in addition to the Efficiency written
        // above.
        if (both) {
            SetAttribute(order, "Efficiency_TE", ElementText(out.EfficiencyTE(), n, false));
            SetAttribute(order, "Efficiency_TM", ElementText(out.EfficiencyTM(), n, false));
        }
    }

    // Transmitted orders: the existing range without the orders whose flag is negative at its
    // ends.
    const COutParamsForTransmittedOrders* transmitted = step.transmittedOrders.get();
    // Starts as an empty range. Without a transmitted record, or without an existing range in it,
    // the Far_field ends after its reflected orders, which is not an error.
    int first = 0, last = -1;
    if (transmitted == nullptr || !transmitted->GetExistingRange(&first, &last))
        return;
    // Trims as for the reflected orders, but by a negative result of Exists. The limits kMaxOrder
    // here and kMinOrder below stop the search at the ends of the order range. With Exists(-2)
    // negative and Exists(-1) not, a range from -2 starts at -1.
    while (first <= last && first <= COutParams::kMaxOrder && transmitted->Exists(first) < 0)
        ++first;
    while (last >= first && last >= COutParams::kMinOrder && transmitted->Exists(last) < 0)
        --last;
    const std::string transmittedAzimuth = ResultModelDegrees(out.AzimuthTransmitted());
    for (int n = first; n <= last; ++n) {
        CXmlNode order = AppendElement(farField, "Order");
        SetAttribute(order, "Order_number", ResultInt(n));
        // The record returns plain numbers, so they are formatted here with ResultFixedWidth,
        // while the reflected efficiencies come from parameter arrays and use ElementText.
        if (pol == OUT_POLARIZATION_TE)
            SetAttribute(order, "Efficiency_TE",
                         ResultFixedWidth(transmitted->GetEfficiencyTE(n), 9, 20));
        if (pol == OUT_POLARIZATION_TM)
            SetAttribute(order, "Efficiency_TM",
                         ResultFixedWidth(transmitted->GetEfficiencyTM(n), 9, 20));
        if (both)
            SetAttribute(order, "Efficiency",
                         ResultFixedWidth(transmitted->GetEfficiency(n), 9, 20));
        // The record keeps its angles in degrees.
        SetAttribute(order, "Polar_angle", ResultFixed(transmitted->GetPolarAngle(n), 6));
        SetAttribute(order, "Azimuth_angle", transmittedAzimuth);
        SetAttribute(order, "Polarization_angle", polarizationAngle);
        SetAttribute(order, "Phase_difference", phaseDifference);
        SetAttribute(order, "IsTransmitted", "true");
        // A negative flag can still occur between the trimmed ends. Like other values without a
        // text, it gives an empty Comment.
        const int flag = transmitted->Exists(n);
        SetAttribute(order, "Comment",
                     flag == kTransmittedRayleigh ? "This order is rayleigh"
                     : flag == kTransmittedNotInCentral
                         ? "This order does not exist for the central plane section and central "
                           "plane wave"
                         : "");
        if (single) {
            const char* phase = pol == OUT_POLARIZATION_TE ? "Phase_TE" : "Phase_TM";
            const char* amplitude = pol == OUT_POLARIZATION_TE ? "Amplitude_TE" : "Amplitude_TM";
            // The phase is written as the record gives it, without the factor kDegreesPerRadian
            // that the step's own angles need.
            SetAttribute(order, phase, ResultFixed(transmitted->GetPhase(n), 6));
            SetAttribute(order, amplitude, ResultFixed(transmitted->GetAmplitude(n), 6));
        }
        if (both) {
            SetAttribute(order, "Efficiency_TE",
                         ResultFixedWidth(transmitted->GetEfficiencyTE(n), 9, 20));
            SetAttribute(order, "Efficiency_TM",
                         ResultFixedWidth(transmitted->GetEfficiencyTM(n), 9, 20));
        }
    }
}

// A step without near field data, or with a record that was not filled, gets no Near_field element
// at all, so a reader must not expect one after each Far_field.
void COutParamsXMLSaver::WriteNearField(const CStepOutParams& step, CXmlNode stepElement) {
    const CNearFieldParams* nearField = step.nearField.get();
    if (nearField == nullptr || !nearField->filled)
        return;
    CXmlNode element = AppendElement(stepElement, "Near_field");
    // Serves both borders, so they have the same layout. It captures the Near_field element by
    // reference and is used only within this method.
    auto writeSide = [&](const CNearFieldSideParams& side, const char* name) {
        CXmlNode border = AppendElement(element, name);
        // The points are numbered from 1; the arrays hold point p at index p.
        for (int64_t p = 1; p <= static_cast<int64_t>(side.lastPoint) + 1; ++p) {
            // The loop runs to lastPoint + 1, so lastPoint counts from 0 while p counts from 1:
            // lastPoint 3 gives the points 1 to 4, and -1 gives none. The sum is formed in 64 bits
            // to keep it from overflowing.
            const int i = static_cast<int>(p);
            CXmlNode point = AppendElement(border, "Point");
            SetAttribute(point, "Point_number", ResultInt(p));
            SetAttribute(point, "X_coordinate", ResultFixed(side.collocationX.GetAt(i), 6));
            SetAttribute(point, "Y_coordinate", ResultFixed(side.collocationY.GetAt(i), 6));
            // Adds six attributes for one polarization to the current point, with names built from
            // the prefix, such as "TE_amplitude_real". Each joined name is a temporary that lives
            // until its SetAttribute call has returned.
            auto writeField = [&](const SNearFieldPolarization& f, const char* prefix) {
                const std::string pre = prefix;
                SetAttribute(point, (pre + "_amplitude_real").c_str(),
                             ResultFixed(f.amplitudeRe.GetAt(i), 6));
                SetAttribute(point, (pre + "_amplitude_imaginary").c_str(),
                             ResultFixed(f.amplitudeIm.GetAt(i), 6));
                SetAttribute(point, (pre + "_normal_derivative_real").c_str(),
                             ResultFixed(f.normalDerivativeRe.GetAt(i), 6));
                SetAttribute(point, (pre + "_normal_derivative_imaginary").c_str(),
                             ResultFixed(f.normalDerivativeIm.GetAt(i), 6));
                SetAttribute(point, (pre + "_tangential_derivative_real").c_str(),
                             ResultFixed(f.tangentialDerivativeRe.GetAt(i), 6));
                SetAttribute(point, (pre + "_tangential_derivative_imaginary").c_str(),
                             ResultFixed(f.tangentialDerivativeIm.GetAt(i), 6));
            };
            // The two flags are independent: a side may hold one polarization, both or neither.
            // With neither, the point keeps just its number and coordinates.
            if (side.hasTE)
                writeField(side.te, "TE");
            if (side.hasTM)
                writeField(side.tm, "TM");
        }
    };
    // The upper border is written whenever the record is filled; the lower one is added only for a
    // two-sided record, so its element may be absent.
    writeSide(nearField->upper, "Upper_border");
    if (nearField->twoSides)
        writeSide(nearField->lower, "Lower_border");
}
