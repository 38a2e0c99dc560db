#include "model/out_params.h"

#include "common/constants.h"
#include "model/lvx_exception.h"

#include <cfloat>
#include <cstdint>

namespace {

// Unbounded reals (condition number, critical-angles parameter) range over every double.
constexpr double kDbl = DBL_MAX;
// The Solver accepts a computation whose energy balance lies in [0.1, 10] (bounds included)
// and stores the balance, and its TE and TM parts, in this block; the block must hold every
// balance the Solver accepts, so its upper bound is that of the Solver's energy test.
constexpr double kMaxEnergyBalance = 10;

// Every array of the block is sized by one of the counts, factor 1, addend 0.
#define OUT_SIZE(member) InitArrayShape(InitMemberSizeSource(LVX_PARAM_OFFSET(COutParams, member)))
#define OUT_AT(member) LVX_PARAM_OFFSET(COutParams, member)

} // namespace

const SParamDesc* COutParams::Table() {
    // Storage order: the number of orders comes first, so that a reader has it before the
    // arrays it sizes.
    static constexpr SParamDesc table[kParamCount] = {
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, kMaxOrderCount, 5), InitScalarShape(),
                      OUT_AT(m_orderCount), "reflected propagating orders amount"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, kMaxOrderCount, 5), InitScalarShape(),
                      OUT_AT(m_firstCount), ""),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, kMaxOrderCount, 5), InitScalarShape(),
                      OUT_AT(m_secondCount), ""),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, kMinOrder, kMaxOrder, 5), InitScalarShape(),
                      OUT_AT(m_minOrder), "reflected minus order"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), OUT_SIZE(m_orderCount),
                      OUT_AT(m_efficiency), "effeciency"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), OUT_SIZE(m_secondCount),
                      OUT_AT(m_amplitude), "amplitude"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -180, 180, 1, 20), OUT_SIZE(m_secondCount),
                      OUT_AT(m_phase), "phase"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -90, 90, 3, 20), OUT_SIZE(m_orderCount),
                      OUT_AT(m_angle), "thetam"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), OUT_SIZE(m_orderCount),
                      OUT_AT(m_efficiencyTE), "TE effeciency"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), OUT_SIZE(m_orderCount),
                      OUT_AT(m_efficiencyTM), "TM effeciency"),
        MakeParamDesc(InitEnumType(0, 0, 3, 1), OUT_SIZE(m_orderCount), OUT_AT(m_orderFlag),
                      "rayleigh order flag"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -180, 180, 1, 20), InitScalarShape(),
                      OUT_AT(m_phaseOfIncidence), "phase of incidence"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, kMaxEnergyBalance, 1, 20), InitScalarShape(),
                      OUT_AT(m_energyBalance), "energy balance"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -10, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_absorption), "absorption"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_reflectedEnergy), "reflected energy"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_transmittedEnergy), "transmitted energy"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, kMaxEnergyBalance, 1, 20), InitScalarShape(),
                      OUT_AT(m_energyBalanceTE), "energy balance TE"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -10, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_absorptionTE), "absorption TE"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_reflectedEnergyTE), "reflected energy TE"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_transmittedEnergyTE), "transmitted energy TE"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, kMaxEnergyBalance, 1, 20), InitScalarShape(),
                      OUT_AT(m_energyBalanceTM), "energy balance TM"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -10, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_absorptionTM), "absorption TM"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_reflectedEnergyTM), "reflected energy TM"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1, 1000, 1, 20), InitScalarShape(),
                      OUT_AT(m_transmittedEnergyTM), "transmitted energy TM"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -kDbl, kDbl, 20, 20), InitScalarShape(),
                      OUT_AT(m_conditionNumber), "conditional number"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -kDbl, kDbl, 20, 20), InitScalarShape(),
                      OUT_AT(m_criticalAngles), "rayleigh shift"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -kGrazingDegrees, kGrazingDegrees, 3, 6),
                      InitScalarShape(), OUT_AT(m_azimuthTransmitted),
                      "azimuth angle for transmitted orders"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -kGrazingDegrees, kGrazingDegrees, 3, 6),
                      InitScalarShape(), OUT_AT(m_azimuthReflected),
                      "azimuth angle for reflected orders"),
        MakeParamDesc(InitEnumType(0, 0, 3, 0), InitScalarShape(), OUT_AT(m_polarizationType),
                      "type of polarization"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(), OUT_AT(m_extrapolation),
                      "extrapolation/interpolation"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10001, 5), InitScalarShape(),
                      OUT_AT(m_firstExtrapolatedLayer), "number of first layer with extrapolation"),
    };
    return table;
}

#undef OUT_SIZE
#undef OUT_AT

COutParams::COutParams() : CParamsBlock(kParamCount, Table()) {}

int COutParams::Read(CStorage* stream) {
    const int n = CParamsBlock::Read(stream);
    // A stored block comes from SetReflectedOrders, so its counts and its lowest order lie in
    // their table ranges; anything else is a damaged stream.
    try {
        m_orderCount.Validate();
        m_firstCount.Validate();
        m_secondCount.Validate();
        m_minOrder.Validate();
    } catch (const CLvxException&) {
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    }
    return n;
}

void COutParams::SetReflectedOrders(int minOrder, int maxOrder, bool noAmplitudes) {
    // Both values are checked before anything changes, so a refused range leaves the block
    // as it was; the count is formed in 64 bits so that no pair of bounds can overflow.
    const int64_t count = static_cast<int64_t>(maxOrder) - minOrder + 1;
    m_orderCount.CheckRange(count);
    m_minOrder.CheckRange(minOrder);
    const int n = static_cast<int>(count);

    m_orderCount.SetValue(n);
    m_minOrder.SetValue(minOrder);
    m_efficiency.SetFirstIndex(minOrder);
    m_angle.SetFirstIndex(minOrder);
    m_orderFlag.SetFirstIndex(minOrder);
    if (noAmplitudes) {
        m_firstCount.SetValue(n);
        m_secondCount.SetValue(0);
    } else {
        m_secondCount.SetValue(n);
        m_firstCount.SetValue(0);
        m_amplitude.SetFirstIndex(minOrder);
        m_phase.SetFirstIndex(minOrder);
    }
    m_efficiencyTE.SetFirstIndex(minOrder);
    m_efficiencyTM.SetFirstIndex(minOrder);
    UpdateSizes();
}

int COutParams::GetMinReflectedOrder() const {
    return m_minOrder.GetValue();
}

int COutParams::GetMaxReflectedOrder() const {
    return static_cast<int>(static_cast<int64_t>(m_minOrder.GetValue()) + m_orderCount.GetValue() -
                            1);
}
