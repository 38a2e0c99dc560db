#include "model/profile_params.h"

#include "common/storage.h"

namespace {

// The coordinate and coefficient arrays: real family, unit 0 (the unit with the empty name),
// width 3, 13 decimals, of the length that the count member at `countOffset` gives.
constexpr SParamShape ArrayOf(int countOffset) {
    return InitArrayShape(InitMemberSizeSource(countOffset));
}

} // namespace

void CopyBlockThroughStream(CParamsBlock& to, const CParamsBlock& from) {
    if (!from.IsInitialized())
        return;
    // Writing resizes arrays whose count changed since their last use; that leaves the
    // source's values as they are, so the const source may be written.
    CStorage stream;
    const_cast<CParamsBlock&>(from).Write(&stream);
    to.Init();
    to.Read(&stream);
}

// ---- CPolyProfile

const SParamDesc* CPolyProfile::GetTable() {
    constexpr int count = LVX_PARAM_OFFSET(CPolyProfile, m_segmentCount);
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, kMaxSegmentCount, 5), InitScalarShape(),
                      count, "number of segments"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1, 2, 3, 13), ArrayOf(count),
                      LVX_PARAM_OFFSET(CPolyProfile, m_x), "real x-coordinate"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -100, 100, 3, 13), ArrayOf(count),
                      LVX_PARAM_OFFSET(CPolyProfile, m_y), "real y-coordinate"),
        MakeParamDesc(InitStringType(0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_fileName), "file name"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10000, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_segmentsBeforeRandomization),
                      "amount of segments before randomization"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1, 1, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_randomShiftFromBegin),
                      "X randomization shift fr. begin"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1, 1, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_randomShiftFromEnd),
                      "X randomization shift fr. end"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10000, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_randomizedSectionCount),
                      "randomized sections count"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10001, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_randomizedPointCount),
                      "amount of randomized points"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 10, 1, 11), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_rmsRoughness), "Rms roughness"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10000, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_maxDeviationToRms), "Max Deviation To Rms"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10001, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_totalPointCount), "Total amount of points"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_wasRandomized), "was randomized"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_absolutePlane), "absolute plane profile"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_wasCorrLengthRandomized),
                      "was corr. length randomized"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 10, 1, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_correlationLength), "correlation Length"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1, 10, 1, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_randomizationStep), "step of randomization"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CPolyProfile, m_wasConverted), "was converted"),
    };
    return table;
}

CPolyProfile::CPolyProfile() : CParamsBlock(kEntryCount, GetTable()) {}

CPolyProfile::CPolyProfile(const CPolyProfile& other) : CPolyProfile() {
    CopyBlockThroughStream(*this, other);
}

// ---- CCubicSplineProfile

const SParamDesc* CCubicSplineProfile::GetTable() {
    constexpr int count = LVX_PARAM_OFFSET(CCubicSplineProfile, m_nodeCount);
    constexpr SParamType node_x = InitRealType(REAL_UNIT_PLAIN, -1, 2, 3, 13);
    constexpr SParamType node_y = InitRealType(REAL_UNIT_PLAIN, -100, 100, 3, 13);
    constexpr SParamType coeff = InitRealType(REAL_UNIT_PLAIN, -1e12, 1e12, 3, 13);
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 3, 10000, 5), InitScalarShape(), count,
                      "spline nodes count"),
        MakeParamDesc(node_x, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_nodeX),
                      "real x-coordinate of node"),
        MakeParamDesc(node_y, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_nodeY),
                      "real y-coordinate of node"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_xa),
                      "real a (x(t) = a + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_xb),
                      "real b (x(t) = ... + b * t + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_xc),
                      "real c (x(t) = ... + c * t^2 + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_xd),
                      "real d (x(t) = ... + d * t^3) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_ya),
                      "real a (y(t) = a + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_yb),
                      "real b (y(t) = ... + b * t + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_yc),
                      "real c (y(t) = ... + c * t^2 + ...) coeff"),
        MakeParamDesc(coeff, ArrayOf(count), LVX_PARAM_OFFSET(CCubicSplineProfile, m_yd),
                      "real d (y(t) = ... + d * t^3) coeff"),
        MakeParamDesc(InitStringType(0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CCubicSplineProfile, m_fileName), "file name"),
    };
    return table;
}

CCubicSplineProfile::CCubicSplineProfile() : CParamsBlock(kEntryCount, GetTable()) {}

CCubicSplineProfile::CCubicSplineProfile(const CCubicSplineProfile& other) : CCubicSplineProfile() {
    CopyBlockThroughStream(*this, other);
}

// ---- CTrigProfile

const SParamDesc* CTrigProfile::GetTable() {
    constexpr int sines = LVX_PARAM_OFFSET(CTrigProfile, m_sineCount);
    constexpr int cosines = LVX_PARAM_OFFSET(CTrigProfile, m_cosineCount);
    constexpr SParamType coeff = InitRealType(REAL_UNIT_PLAIN, -50, 50, 3, 13);
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, 10000, 5), InitScalarShape(), sines,
                      "max index of sine"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10000, 5), InitScalarShape(), cosines,
                      "max index of cosine"),
        MakeParamDesc(coeff, ArrayOf(sines), LVX_PARAM_OFFSET(CTrigProfile, m_sines),
                      "coefficients of the Fourier series of the profile"),
        MakeParamDesc(coeff, ArrayOf(cosines), LVX_PARAM_OFFSET(CTrigProfile, m_cosines),
                      "coefficients of the Fourier series of the profile"),
        MakeParamDesc(InitStringType(0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CTrigProfile, m_fileName), "file name"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CTrigProfile, m_convertedFromPoly), "converted from poly"),
    };
    return table;
}

CTrigProfile::CTrigProfile() : CParamsBlock(kEntryCount, GetTable()) {}

CTrigProfile::CTrigProfile(const CTrigProfile& other) : CTrigProfile() {
    CopyBlockThroughStream(*this, other);
}
