// The solve of one plane wave on one plane section, with the second pass of conical light
// that leaves the grating through the bottom medium under other angles.
#include "solver/plane_wave_solve.h"

#include "common/constants.h"
#include "common/storage.h"
#include "model/in_params.h"
#include "model/near_field_params.h"
#include "model/out_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/units.h"
#include "solver/sect_params.h"
#include "solver/solver.h"
#include "solver/stage_driver.h"
#include "solver/stage_driver_penetrating.h"

#include <algorithm>
#include <cmath>

namespace {}

double VectorAngle(double x, double y) {
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return y < 0 ? std::atan(y / x) - kPi : std::atan(y / x) + kPi;
    return y < 0 ? -kPi / 2 : kPi / 2;
}

void WrapAngle(double& a) {
    if (a > kPi)
        a -= 2 * kPi;
    if (a < -kPi)
        a += 2 * kPi;
}

namespace {

int StageCount(const CInParams& copy, bool twoPasses) {
    const int L = copy.BorderCount().GetValue();
    if (copy.CalculationMode().GetValue() == CALCULATION_SEPARATING) {
        const bool perfect = copy.NormalCalculationMode().GetValue() == CONDUCTIVITY_PERFECT;
        return twoPasses ? 16 * L - 13 - (perfect ? 6 : 0) : 4 * L - 2 - (perfect ? 1 : 0);
    }
    const bool finite = copy.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE;
    return twoPasses ? 28 * L - 39 + (finite ? 6 : 0) : 10 * L - 13 + (finite ? 1 : 0);
}

struct InputCopy {
    CInParams in;
    ~InputCopy() { in.Release(); }
};

struct ResultCopy {
    COutParams out;
    bool live = false;
    ~ResultCopy() {
        if (live)
            out.Release();
    }
};

} // namespace

void SolvePlaneWave(CSectParams& item, CSolveRun& solver, int sectionM, int sectionS) {
    const CInParams& in = *item.input;
    const int L = in.BorderCount().GetValue();
    // 1., 2. A flat grating lit at polar 0 with an azimuth is the same problem turned by 90°.
    bool flat = true;
    for (int b = 0; b < L - 1; ++b)
        if (!item.flatFlags || !item.flatFlags[b])
            flat = false;
    bool swapped = false;
    if (std::fabs(item.azimuthAngle) > kNullThreshold && flat &&
        std::fabs(item.polarAngle) < kNullThreshold) {
        std::swap(item.polarAngle, item.azimuthAngle);
        swapped = true;
    }
    // 3., 4. The private copy with the item's order range.
    InputCopy copy;
    copy.in.Init();
    {
        CStorage transfer(8192);
        const_cast<CInParams&>(in).Write(&transfer);
        transfer.Rewind();
        copy.in.Read(&transfer);
    }
    copy.in.ReflectedMinusOrder() = -item.orderBound;
    copy.in.ReflectedPlusOrder() = item.orderBound;
    // 5. Snapshot of the result as it stands.
    CStorage snapshot(8192);
    item.result->Write(&snapshot);
    // 6., 7.
    item.result->AzimuthTransmitted().SetValueIn(-item.azimuthAngle, ANGLE_UNIT_RADIAN);
    item.result->AzimuthReflected().SetValueIn(-item.azimuthAngle, ANGLE_UNIT_RADIAN);
    copy.in.PolarAngle().SetValueIn(item.polarAngle, ANGLE_UNIT_RADIAN);
    copy.in.AzimuthAngle().SetValueIn(item.azimuthAngle, ANGLE_UNIT_RADIAN);
    const bool conical = std::fabs(item.azimuthAngle) >= 1e-10 &&
                         in.DiffractionType().GetValue() != DIFFRACTION_CLASSICAL;
    // 8. Angles in the bottom medium.
    bool twoPasses = false;
    double tAzimuth = item.azimuthAngle, tPolar = item.polarAngle;
    if (conical && in.GetTransmittedAzimuth(&tAzimuth, &copy.in) &&
        in.GetTransmittedPolar(&tPolar, &copy.in))
        twoPasses = true;
    // 9. Each plane wave is plane; its source lies at the section's distance.
    const bool curvedFront = in.WaveFrontShape().GetValue() != WAVE_FRONT_PLANE;
    copy.in.WaveFrontShape() = 0;
    if (curvedFront)
        copy.in.WaveFrontRadius().SetValueIn(in.GetSourceDistance(sectionM, sectionS),
                                             LENGTH_UNIT_NM);
    // 10. First pass.
    SStageSolverLink link;
    link.progress = &solver.Progress();
    link.stopRequested = solver.StopRequestedFlag();
    link.pause = solver.GetPauseGate();
    link.algorithm = solver.GetAlgorithm();
    link.cacheFlag = solver.GetCacheFlag();
    link.nearField = solver.GetNearFieldName() != nullptr;
    const bool separating = copy.in.CalculationMode().GetValue() == CALCULATION_SEPARATING;
    auto run = [&](CStageDriver& driver) {
        if (separating)
            driver.SolveSeparating(sectionM, sectionS, swapped);
        else
            SolvePenetratingStage(driver, &solver.AbortSlot());
    };
    const double polarFirst = copy.in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const double azimuthFirst = copy.in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    {
        CStageDriver driver(&copy.in, item.result.get(), item.transmitted.get(),
                            item.nearField.get(), item.profiles.data(), item.flatFlags, link,
                            polarFirst, azimuthFirst);
        solver.Progress().SetStage(1);
        solver.Progress().SetStages(StageCount(copy.in, twoPasses));
        run(driver);
    }
    if (!twoPasses)
        return;
    // 11. Second pass at the refracted angles; its transmitted side replaces the first's.
    ResultCopy second;
    second.out.Init();
    second.live = true;
    snapshot.Rewind();
    second.out.Read(&snapshot);
    copy.in.PolarAngle().SetValueIn(tPolar, ANGLE_UNIT_RADIAN);
    copy.in.AzimuthAngle().SetValueIn(tAzimuth, ANGLE_UNIT_RADIAN);
    copy.in.WaveFrontShape() = 0;
    // The source distance belongs to a curved wave front (the same test as the first pass).
    if (curvedFront)
        copy.in.WaveFrontRadius().SetValueIn(in.GetSourceDistance(sectionM, sectionS),
                                             LENGTH_UNIT_NM);
    {
        CStageDriver driver(&copy.in, &second.out, item.transmitted.get(), item.nearField.get(),
                            item.profiles.data(), item.flatFlags, link, tPolar, tAzimuth);
        // The light is still the first pass's: its transmitted efficiencies are rescaled to the
        // flat stack at that light's true angle of incidence and plane of incidence. (The
        // refracted angles as light of medium 0 would give the transmittance of a steeper
        // incidence: 0.99 of a glass surface at any azimuth, R + T = 1.49 at 85 degrees.)
        driver.lightPolarAngle = polarFirst;
        driver.lightAzimuthAngle = azimuthFirst;
        run(driver);
    }
    COutParams& r = *item.result;
    const double transmittedEnergy = second.out.TransmittedEnergy().GetValue();
    const double transmittedTE = second.out.TransmittedEnergyTE().GetValue();
    const double transmittedTM = second.out.TransmittedEnergyTM().GetValue();
    // The balances first, as in the drivers: one the energy test refuses fails the plane wave
    // before the energies change.
    StoreEnergyBalance(r.EnergyBalance(), transmittedEnergy + r.ReflectedEnergy().GetValue() +
                                              r.Absorption().GetValue());
    StoreEnergyBalance(r.EnergyBalanceTE(), transmittedTE + r.ReflectedEnergyTE().GetValue() +
                                                r.AbsorptionTE().GetValue());
    StoreEnergyBalance(r.EnergyBalanceTM(), transmittedTM + r.ReflectedEnergyTM().GetValue() +
                                                r.AbsorptionTM().GetValue());
    r.TransmittedEnergy() = transmittedEnergy;
    r.TransmittedEnergyTE() = transmittedTE;
    r.TransmittedEnergyTM() = transmittedTM;
    r.ConditionNumber() =
        std::max(r.ConditionNumber().GetValue(), second.out.ConditionNumber().GetValue());
    r.CriticalAngles() =
        std::max(r.CriticalAngles().GetValue(), second.out.CriticalAngles().GetValue());
    r.AzimuthTransmitted().SetValueIn(-tAzimuth, ANGLE_UNIT_RADIAN);
}
