#include "gui/core/diffraction_picture.h"

#include "common/constants.h"
#include "common/number_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/input/diffraction_scene.h"
#include "kernel/layer_media.h"
#include "kernel/mounting.h"
#include "model/step_out_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The four angles of the incidence, degrees: θ, φ (the step's, which is the negated azimuth of
// the input, or the input's own without a step), the polarization angle and the phase
// difference.
struct SIncidence {
    double polar = 0.0;
    double azimuth = 0.0;
    double polarizationAngle = 0.0;
    double phaseDifference = 0.0;
};

double Degrees(double radians) {
    return radians / kRadiansPerDegree;
}

// A mounting's answer as the picture takes it: the angle the kernel wrote, 0 where it wrote
// none (a configuration the Solver's input check would have refused).
double Answer(double angle) {
    return std::isfinite(angle) ? angle : 0.0;
}

// θ of the optical mounting of an input (degrees); false for a mounting the picture does not
// know, which then shows no orders.
bool MountingPolarAngle(const CInParams& in, double* theta) {
    double angle = 0.0;
    switch (in.MountingType().GetValue()) {
    case MOUNTING_GENERAL:
    case MOUNTING_FIX_FOCUS:
        *theta = in.PolarAngle().GetValueIn(ANGLE_UNIT_DEG);
        return true;
    case MOUNTING_CONSTANT_DEVIATION:
        in.ComputeConstantDeviationIncidence(&angle);
        *theta = Answer(angle);
        return true;
    case MOUNTING_BRAGG:
        in.ComputeBraggIncidence(&angle);
        *theta = Answer(angle);
        return true;
    case MOUNTING_ECHELLE: {
        // The facet sends the light back along itself: the Littrow angle of the facet's order.
        const SLayerMedium top = GetTopMedium(in);
        SolveLittrowAngle(AzimuthRad(in), WavelengthNm(in), PeriodNm(in), top.n, top.k, top.muRe,
                          top.muIm, top.signFlag, in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_RADIAN),
                          &angle);
        *theta = Answer(angle);
        return true;
    }
    case MOUNTING_BLAZED:
        *theta = 0.0;
        return true;
    default:
        return false;
    }
}

bool Labelled(int order, int step) {
    return step < 2 || order % step == 0;
}

double Relative(double efficiency, double largest) {
    return largest == 0.0 ? 0.0 : efficiency / largest;
}

std::string General(double value) {
    return FormatGeneralC(value);
}

// The labels of the first three rows of an order's panel, by the input's polarization.
struct SOrderLabels {
    const char* efficiency;
    const char* second;
    const char* third;
};

SOrderLabels OrderLabels(int polarization, bool reflected) {
    switch (polarization) {
    case OUT_POLARIZATION_TE:
        return {"Eff TE", reflected ? "Ampl.TE" : "Ampl. TE", "Phase TE"};
    case OUT_POLARIZATION_TM:
        return {"Eff TM", reflected ? "Ampl.TM" : "Ampl. TM", "Phase TM"};
    default:
        return {"Eff", "Eff TE", "Eff TM"};
    }
}

bool SinglePolarization(int polarization) {
    return polarization == OUT_POLARIZATION_TE || polarization == OUT_POLARIZATION_TM;
}

// An energy of the incident radiation's panel: the total for one polarization, or the total
// with its TE and TM parts.
std::string Energy(int polarization, double total, double te, double tm) {
    if (polarization == OUT_POLARIZATION_TE)
        return FormatC("TE %.3lf", total);
    if (polarization == OUT_POLARIZATION_TM)
        return FormatC("TM %.3lf", total);
    return FormatC("%.3lf (TE %.2lf/TM %.2lf)", total, te, tm);
}

IDiffractionScene::InfoTexts ReflectedPanel(COutParams& out, int k, int polarization) {
    IDiffractionScene::InfoTexts t{};
    const SOrderLabels labels = OrderLabels(polarization, true);
    t[0] = labels.efficiency;
    t[1] = General(out.Efficiency().GetAt(k).GetValue());
    t[2] = labels.second;
    t[4] = labels.third;
    if (SinglePolarization(polarization)) {
        t[3] = General(out.Amplitude().GetAt(k).GetValue());
        t[5] = General(out.Phase().GetAt(k).GetValueIn(ANGLE_UNIT_DEG)) + " deg";
    } else {
        t[3] = General(out.EfficiencyTE().GetAt(k).GetValue());
        t[5] = General(out.EfficiencyTM().GetAt(k).GetValue());
    }
    const int kind = out.OrderFlag().GetAt(k).GetValue();
    if (kind == ORDER_FLAG_RAYLEIGH)
        t[6] = "Rayleigh order";
    else if (kind == ORDER_FLAG_NOT_IN_CENTRAL)
        t[6] = "Additional order";
    return t;
}

IDiffractionScene::InfoTexts TransmittedPanel(const COutParamsForTransmittedOrders& orders, int k,
                                              int polarization) {
    IDiffractionScene::InfoTexts t{};
    const SOrderLabels labels = OrderLabels(polarization, false);
    t[0] = labels.efficiency;
    t[1] = General(orders.GetEfficiency(k));
    t[2] = labels.second;
    t[4] = labels.third;
    if (SinglePolarization(polarization)) {
        t[3] = General(orders.GetAmplitude(k));
        t[5] = General(orders.GetPhase(k)) + " deg";
    } else {
        t[3] = General(orders.GetEfficiencyTE(k));
        t[5] = General(orders.GetEfficiencyTM(k));
    }
    if (orders.Exists(k) == 2)
        t[6] = "Rayleigh order";
    return t;
}

IDiffractionScene::InfoTexts IncidentPanel(const COutParams& out, int polarization) {
    IDiffractionScene::InfoTexts t{};
    t[0] = "Phase of i.r.";
    t[1] = General(out.PhaseOfIncidence().GetValueIn(ANGLE_UNIT_DEG)) + " deg";
    t[2] = "Balance";
    t[3] = Energy(polarization, out.EnergyBalance().GetValue(), out.EnergyBalanceTE().GetValue(),
                  out.EnergyBalanceTM().GetValue());
    t[4] = "Absorption";
    t[5] = Energy(polarization, out.Absorption().GetValue(), out.AbsorptionTE().GetValue(),
                  out.AbsorptionTM().GetValue());
    t[6] = "Refl. eng.";
    t[7] = Energy(polarization, out.ReflectedEnergy().GetValue(),
                  out.ReflectedEnergyTE().GetValue(), out.ReflectedEnergyTM().GetValue());
    t[8] = "Trans. eng.";
    t[9] = Energy(polarization, out.TransmittedEnergy().GetValue(),
                  out.TransmittedEnergyTE().GetValue(), out.TransmittedEnergyTM().GetValue());
    return t;
}

} // namespace

void FillDiffractionPicture(CLvxTaskParams& store, IDiffractionScene& picture,
                            CStepOutParams* step) {
    if (store.GetNames().empty())
        return;
    picture.RemoveAllOrders();
    const CLvxInParams& in = store.GetInParams();

    SIncidence incidence;
    if (step != nullptr) {
        incidence.polar = Degrees(step->polarAngle);
        incidence.azimuth = Degrees(step->minusAzimuth);
        incidence.polarizationAngle = Degrees(step->polarizationAngle);
        incidence.phaseDifference = Degrees(step->phaseDifference);
    } else {
        if (!MountingPolarAngle(in, &incidence.polar))
            return;
        incidence.azimuth = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_DEG);
        incidence.polarizationAngle = in.PolarizationAngle().GetValueIn(ANGLE_UNIT_DEG);
        incidence.phaseDifference = in.PhaseDifference().GetValueIn(ANGLE_UNIT_DEG);
    }
    // The step keeps the azimuth mirrored, as the reflected orders leave; the incident ray
    // comes in at the input's own azimuth.
    const double incidentAzimuth = step != nullptr ? -incidence.azimuth : incidence.azimuth;
    const double reflectedAzimuth = step != nullptr ? incidence.azimuth : -incidence.azimuth;
    picture.SetIncidentRadiation(-incidence.polar, incidentAzimuth, incidence.polarizationAngle,
                                 incidence.phaseDifference, kIncidentRadiationColor);

    store.SetOrderRangesFromOutput(step);
    CLvxOrderSelection& selection = store.GetOrderSelection();
    const CLvxOrderSelectionLine& reflected = selection.reflected;
    const CLvxOrderSelectionLine& transmitted = selection.transmitted;
    COutParams* out = step != nullptr ? step->outParams.get() : nullptr;
    const COutParamsForTransmittedOrders* through =
        step != nullptr ? step->transmittedOrders.get() : nullptr;
    int rMin = 0, rMax = 0, tMin = 0, tMax = 0;
    reflected.GetRange(rMin, rMax);
    transmitted.GetRange(tMin, tMax);

    // Each order's polarisation figure is scaled by its efficiency over the largest of its
    // side; the ray's length does not follow it.
    double largestReflected = 0.0, largestTransmitted = 0.0;
    if (out != nullptr)
        for (int k = rMin; k <= rMax; ++k)
            largestReflected = std::max(largestReflected, out->Efficiency().GetAt(k).GetValue());
    if (through != nullptr)
        for (int k = tMin; k <= tMax; ++k)
            largestTransmitted = std::max(largestTransmitted, through->GetEfficiency(k));
    selection.changed = 0;

    SDiffractionOrder ray;
    ray.polarizationAngle = incidence.polarizationAngle;
    ray.phaseDifference = incidence.phaseDifference;
    if (out != nullptr) {
        const int labelStep = picture.GetOrderLabelStep(rMax - rMin);
        ray.azimuth = reflectedAzimuth;
        for (int k = rMin; k <= rMax; ++k) {
            if (reflected.IsOrderHidden(k))
                continue;
            // Orders the solver added for the other plane sections have no direction here.
            if (out->OrderFlag().GetAt(k).GetValue() == ORDER_FLAG_NOT_IN_CENTRAL)
                continue;
            ray.polar = out->DiffractionAngle().GetAt(k).GetValueIn(ANGLE_UNIT_DEG);
            ray.relativeEfficiency =
                Relative(out->Efficiency().GetAt(k).GetValue(), largestReflected);
            ray.colour = reflected.GetColor(k);
            picture.SetOrder(k, Labelled(k, labelStep), ray, true);
        }
    }

    // The transmitted side's azimuth: the step's, or the one refracted into the last medium.
    double transmittedAzimuth = 0.0;
    bool transmittedKnown = true;
    if (out != nullptr) {
        transmittedAzimuth = out->AzimuthTransmitted().GetValueIn(ANGLE_UNIT_DEG);
    } else {
        double phiT = 0.0;
        transmittedKnown = in.GetTransmittedAzimuth(&phiT);
        transmittedAzimuth = -Degrees(phiT);
    }
    if (through != nullptr && transmittedKnown) {
        const int labelStep = picture.GetOrderLabelStep(tMax - tMin);
        ray.azimuth = transmittedAzimuth;
        for (int k = tMin; k <= tMax; ++k) {
            if (transmitted.IsOrderHidden(k) || through->Exists(k) == 2)
                continue;
            // Transmitted rays leave below the grating plane.
            ray.polar = -through->GetPolarAngle(k);
            ray.relativeEfficiency = Relative(through->GetEfficiency(k), largestTransmitted);
            ray.colour = transmitted.GetColor(k);
            picture.SetOrder(k, Labelled(k, labelStep), ray, false);
        }
    }

    // A picture cannot highlight an order of a line that has none.
    if ((reflected.IsEmpty() && selection.mode == ORDER_MODE_REFLECTED) ||
        (transmitted.IsEmpty() && selection.mode == ORDER_MODE_TRANSMITTED))
        selection.mode = ORDER_MODE_INCIDENT;

    picture.ClearHighlight();
    const int mode = selection.mode;
    const int polarization = in.PolarizationType().GetValue();
    std::string polarText, azimuthText;
    IDiffractionScene::InfoTexts info{};
    if (mode == ORDER_MODE_REFLECTED) {
        const int k = reflected.GetCurrentOrder();
        picture.SelectOrder(k, 1);
        polarText =
            DiffractionAngleText(out->DiffractionAngle().GetAt(k).GetValueIn(ANGLE_UNIT_DEG));
        azimuthText = DiffractionAngleText(reflectedAzimuth);
        info = ReflectedPanel(*out, k, polarization);
    } else if (mode == ORDER_MODE_TRANSMITTED) {
        const int k = transmitted.GetCurrentOrder();
        picture.SelectOrder(k, 0);
        polarText = DiffractionAngleText(through->GetPolarAngle(k));
        if (transmittedKnown)
            azimuthText = DiffractionAngleText(transmittedAzimuth);
        info = TransmittedPanel(*through, k, polarization);
    } else if (mode == ORDER_MODE_INCIDENT) {
        picture.SelectIncidentRadiation();
        polarText = DiffractionAngleText(incidence.polar);
        azimuthText = DiffractionAngleText(incidentAzimuth);
        // Without the step's output block there is nothing to say about the incident
        // radiation: its phase, balance and energies are that block's.
        if (out != nullptr)
            info = IncidentPanel(*out, polarization);
    }
    picture.SetAngleValues(polarText, azimuthText,
                           DiffractionAngleText(incidence.polarizationAngle),
                           DiffractionAngleText(incidence.phaseDifference));
    picture.SetInfoTexts(info);
}
