// COutParams: the far-field results of one computation (one step of a scanning plan).
//
// A described parameter block: the range of reflected orders found, per reflected order the
// efficiency, amplitude, phase, diffraction angle, TE and TM efficiency and an order flag, and
// the scalar results. Every per-order array is indexed by the order itself: the block lists
// the orders m … m + N − 1 (m the lowest reflected order, N their number) and each array's
// first index is m. The transmitted orders of the same step are kept in
// COutParamsForTransmittedOrders, the near field in CNearFieldParams.
//
// Values are stored in base units: efficiencies and energies as fractions (not percent),
// angles and phases in degrees.
//
// Byte-stream form, that of every block (table order, little-endian, no padding), with
// N = number of orders and B = the second count:
//   N, first count, second count B, lowest order   4 × int32
//   efficiencies        N doubles, first index
//   amplitudes          B doubles, first index
//   phases              B doubles, first index
//   diffraction angles  N doubles, first index
//   TE, TM efficiencies N doubles, first index, each
//   order flags         N int32, first index
//   17 doubles: phase of incidence, energy balance, absorption, reflected and transmitted
//   energy, the same four for TE and for TM, condition number, critical-angles parameter,
//   azimuth of the transmitted and of the reflected orders
//   polarization type, extrapolation flag, first extrapolated layer   3 × int32
// that is 36N + 16B + 192 bytes: 52N + 192 for TE or TM light, 36N + 192 otherwise.
#pragma once

#include "model/buffer_params.h"
#include "model/param_codes.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

class COutParams : public CParamsBlock {
public:
    static constexpr int kParamCount = 31;
    // Largest number of reflected orders and range of the lowest order.
    static constexpr int kMaxOrderCount = 20001;
    static constexpr int kMinOrder = -10000;
    static constexpr int kMaxOrder = 10000;

    COutParams();

    // The base Read, then the check that the counts and the lowest order read lie within
    // their table ranges, so that no reader of the block meets an order range it cannot
    // index: CLvxException 1 when they do not (the arrays were already bounded by the bytes
    // present before anything was allocated for them).
    int Read(CStorage* stream) override;

    // Shapes the block for the reflected orders minOrder … maxOrder: the number of orders and
    // the lowest order, the first index minOrder of every per-order array, and the two counts:
    // with noAmplitudes (non-polarised or general light) the first count is the number of
    // orders and the second 0, leaving amplitudes and phases empty (their first indices are
    // not changed); otherwise the reverse. Then every array takes its length (UpdateSizes).
    // CLvxException 3, the block unchanged, for more than 20001 orders, fewer than none
    // (maxOrder < minOrder − 1) or a lowest order outside −10000 … 10000.
    void SetReflectedOrders(int minOrder, int maxOrder, bool noAmplitudes);
    int GetMinReflectedOrder() const;
    // m + N − 1 (m − 1 when there are no orders).
    int GetMaxReflectedOrder() const;

    // The parameters ("table name" in quotes).
    CIntParam& ReflectedOrderCount() { return m_orderCount; } // "reflected propagating ..."
    CIntParam& FirstUnnamedCount() { return m_firstCount; }   // N for non-polarised/general
    CIntParam& SecondUnnamedCount() { return m_secondCount; } // N for TE/TM; sizes ampl./phase
    CIntParam& MinReflectedOrder() { return m_minOrder; }     // "reflected minus order"
    CRealBufParam& Efficiency() { return m_efficiency; }      // "effeciency"
    CRealBufParam& Amplitude() { return m_amplitude; }        // "amplitude"
    CRealBufParam& Phase() { return m_phase; }                // "phase", degrees
    CRealBufParam& DiffractionAngle() { return m_angle; }     // "thetam", degrees
    CRealBufParam& EfficiencyTE() { return m_efficiencyTE; }  // "TE effeciency"
    CRealBufParam& EfficiencyTM() { return m_efficiencyTM; }  // "TM effeciency"
    CEnumBufParam& OrderFlag() { return m_orderFlag; }        // "rayleigh order flag"
    CRealParam& PhaseOfIncidence() { return m_phaseOfIncidence; }
    CRealParam& EnergyBalance() { return m_energyBalance; }
    CRealParam& Absorption() { return m_absorption; }
    CRealParam& ReflectedEnergy() { return m_reflectedEnergy; }
    CRealParam& TransmittedEnergy() { return m_transmittedEnergy; }
    CRealParam& EnergyBalanceTE() { return m_energyBalanceTE; }
    CRealParam& AbsorptionTE() { return m_absorptionTE; }
    CRealParam& ReflectedEnergyTE() { return m_reflectedEnergyTE; }
    CRealParam& TransmittedEnergyTE() { return m_transmittedEnergyTE; }
    CRealParam& EnergyBalanceTM() { return m_energyBalanceTM; }
    CRealParam& AbsorptionTM() { return m_absorptionTM; }
    CRealParam& ReflectedEnergyTM() { return m_reflectedEnergyTM; }
    CRealParam& TransmittedEnergyTM() { return m_transmittedEnergyTM; }
    CRealParam& ConditionNumber() { return m_conditionNumber; } // "conditional number"
    CRealParam& CriticalAngles() { return m_criticalAngles; }   // "rayleigh shift"
    CRealParam& AzimuthTransmitted() { return m_azimuthTransmitted; }
    CRealParam& AzimuthReflected() { return m_azimuthReflected; }
    CEnumParam& PolarizationType() { return m_polarizationType; } // OutPolarizationType
    CEnumParam& ExtrapolationFlag() { return m_extrapolation; }   // 1: an RI was extrapolated
    CIntParam& FirstExtrapolatedLayer() { return m_firstExtrapolatedLayer; }

    // Read-only views for the readers of a result (reports, tables, graphs).
    const CIntParam& ReflectedOrderCount() const { return m_orderCount; }
    const CIntParam& FirstUnnamedCount() const { return m_firstCount; }
    const CIntParam& SecondUnnamedCount() const { return m_secondCount; }
    const CIntParam& MinReflectedOrder() const { return m_minOrder; }
    const CRealParam& PhaseOfIncidence() const { return m_phaseOfIncidence; }
    const CRealParam& EnergyBalance() const { return m_energyBalance; }
    const CRealParam& Absorption() const { return m_absorption; }
    const CRealParam& ReflectedEnergy() const { return m_reflectedEnergy; }
    const CRealParam& TransmittedEnergy() const { return m_transmittedEnergy; }
    const CRealParam& EnergyBalanceTE() const { return m_energyBalanceTE; }
    const CRealParam& AbsorptionTE() const { return m_absorptionTE; }
    const CRealParam& ReflectedEnergyTE() const { return m_reflectedEnergyTE; }
    const CRealParam& TransmittedEnergyTE() const { return m_transmittedEnergyTE; }
    const CRealParam& EnergyBalanceTM() const { return m_energyBalanceTM; }
    const CRealParam& AbsorptionTM() const { return m_absorptionTM; }
    const CRealParam& ReflectedEnergyTM() const { return m_reflectedEnergyTM; }
    const CRealParam& TransmittedEnergyTM() const { return m_transmittedEnergyTM; }
    const CRealParam& ConditionNumber() const { return m_conditionNumber; }
    const CRealParam& CriticalAngles() const { return m_criticalAngles; }
    const CRealParam& AzimuthTransmitted() const { return m_azimuthTransmitted; }
    const CRealParam& AzimuthReflected() const { return m_azimuthReflected; }
    const CEnumParam& PolarizationType() const { return m_polarizationType; }
    const CEnumParam& ExtrapolationFlag() const { return m_extrapolation; }
    const CIntParam& FirstExtrapolatedLayer() const { return m_firstExtrapolatedLayer; }

private:
    static const SParamDesc* Table();

    CIntParam m_firstCount;
    CIntParam m_secondCount;
    CIntParam m_orderCount;
    CIntParam m_minOrder;
    CRealBufParam m_efficiency;
    CRealBufParam m_amplitude;
    CRealBufParam m_phase;
    CRealBufParam m_angle;
    CRealBufParam m_efficiencyTE;
    CRealBufParam m_efficiencyTM;
    CEnumBufParam m_orderFlag;
    CRealParam m_phaseOfIncidence;
    CRealParam m_energyBalance;
    CRealParam m_absorption;
    CRealParam m_reflectedEnergy;
    CRealParam m_transmittedEnergy;
    CRealParam m_energyBalanceTE;
    CRealParam m_absorptionTE;
    CRealParam m_reflectedEnergyTE;
    CRealParam m_transmittedEnergyTE;
    CRealParam m_energyBalanceTM;
    CRealParam m_absorptionTM;
    CRealParam m_reflectedEnergyTM;
    CRealParam m_transmittedEnergyTM;
    CRealParam m_conditionNumber;
    CRealParam m_criticalAngles;
    CRealParam m_azimuthTransmitted;
    CRealParam m_azimuthReflected;
    CEnumParam m_polarizationType;
    CEnumParam m_extrapolation;
    CIntParam m_firstExtrapolatedLayer;
};
