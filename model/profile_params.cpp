/*
 * Supplies the three groove-profile blocks with their description tables, their default contents
 * and their copying. Each constructor hands its table to CParamsBlock, whose Init, Write and Read
 * walk the rows in order, so the row order is also the stored byte order. The default setters work
 * on an initialised block and go through SetArray, which fixes the count before the array is sized
 * and filled. The copy constructors first build an empty block and then pass the source's bytes
 * through a temporary CStorage.
 */
#include "model/profile_params.h"

#include "common/storage.h"
#include "model/base/numerics.h"

#include <cmath>

namespace {

// The coordinate and coefficient arrays: real family, unit 0 (the unit with the empty name),
// width 3, 13 decimals, of the length that the count member at `countOffset` gives.
constexpr SParamShape ArrayOf(int countOffset) {
    return InitArrayShape(InitMemberSizeSource(countOffset));
}

// The default groove of every new section profile: a blazed-like polygon over one period,
// rising from (0, 0) to (0.625, 0.25) and falling back to (1, 0).
constexpr int kDefaultPointCount = 4;
// The polygon and the spline defaults share these points. The height is 0 at both x = 0 and x = 1,
// so neighbouring periods join without a step.
constexpr double kDefaultX[kDefaultPointCount] = {0, 0.375, 0.625, 1};
constexpr double kDefaultY[kDefaultPointCount] = {0, 0.0625, 0.25, 0};

// Sets the count, sizes the array and stores the n values through the element setters.
void SetArray(CIntParam& count, CRealBufParam& array, const double* values, int n) {
    // The count has to come first, because UpdateSize takes the array's length from it; elements
    // set before the resize might not exist yet. Elements are addressed from GetFirstIndex(), so
    // the loop holds for arrays that do not start at 0.
    count.SetValue(n);
    array.UpdateSize();
    for (int k = 0; k < n; ++k)
        array.GetAt(array.GetFirstIndex() + k).SetValue(values[k]);
}

// For a further array governed by a count that is already set. The count is not touched here, so n
// must equal it: Y follows X with the same 4 points in the default polygon.
void SetArray(CRealBufParam& array, const double* values, int n) {
    array.UpdateSize();
    for (int k = 0; k < n; ++k)
        array.GetAt(array.GetFirstIndex() + k).SetValue(values[k]);
}

// The recorded randomization settings of a polygon that was never randomized.
void ClearRandomization(CPolyProfile& p) {
    // The total point count is left to the callers because it depends on the polygon they store: 4
    // for the default groove, 2 for the absolute plane.
    p.SegmentsBeforeRandomization() = 0;
    p.RandomShiftFromBegin() = 0;
    p.RandomShiftFromEnd() = 0;
    p.RandomizedSectionCount() = 0;
    p.RandomizedPointCount() = 0;
    p.RmsRoughness() = 0;
    p.RandomizationStep() = 0;
    p.MaxDeviationToRms() = 0;
}

} // namespace

void SetDefaultPolyProfile(CPolyProfile& p) {
    // This call sets the shared count to 4, which the next one relies on when it sizes Y. Swapping
    // the two would size Y from whatever count the block held before.
    SetArray(p.SegmentCount(), p.X(), kDefaultX, kDefaultPointCount);
    SetArray(p.Y(), kDefaultY, kDefaultPointCount);
    p.FileName().SetString(kDefaultProfileFileName);
    ClearRandomization(p);
    p.TotalPointCount() = kDefaultPointCount;
    p.WasRandomized() = 0;
    p.WasCorrLengthRandomized() = 0;
    p.WasConverted() = 0;
}

void SetAbsolutePlaneProfile(CPolyProfile& p) {
    const double x[2] = {0, 1};
    const double y[2] = {0, 0};
    SetArray(p.SegmentCount(), p.X(), x, 2);
    SetArray(p.Y(), y, 2);
    p.TotalPointCount() = 2;
    // SetDefaultPolyProfile keeps this flag, so it stays set when a plane block is later given the
    // default points; whoever wants an ordinary polygon clears it separately.
    p.AbsolutePlane() = 1;
    p.FileName().SetString(kAbsolutePlaneProfileFileName);
    ClearRandomization(p);
    p.UpdateSizes();
}

void SetDefaultTrigProfile(CTrigProfile& p) {
    // Cosine element 0 is the constant term, so two cosines cover k = 0 and 1, while the single
    // sine is k = 1. The constant cancels the cosine at x = 0, giving height 0 there; at x = 0.25
    // the height is 0.0001 − 0 + 0.07 = 0.0701.
    const double cosines[2] = {0.0001, -0.0001};
    const double sines[1] = {0.07};
    // Sines and cosines have separate counts, so both calls use the overload that sets one.
    SetArray(p.CosineCount(), p.CosineCoefficients(), cosines, 2);
    SetArray(p.SineCount(), p.SineCoefficients(), sines, 1);
    p.ConvertedFromPoly() = 0;
    p.FileName().SetString(kDefaultProfileFileName);
}

namespace {

// The coefficients of the default spline through the default polygon's points, computed once.
struct SDefaultSpline {
    // One row per coefficient and one column per node, so a whole row can be passed to SetArray as
    // the values of one parameter array.
    double x[4][kDefaultPointCount]; // a, b, c, d of x(t)
    double y[4][kDefaultPointCount]; // a, b, c, d of y(t)

    SDefaultSpline() {
        // The curve parameter is the cumulative chord length: t_0 = 0,
        // t_k = t_{k−1} + |P_k − P_{k−1}|.
        double t[kDefaultPointCount] = {0};
        // For the default points the chords are about 0.3802, 0.3125 and 0.4507, which gives t =
        // 0, 0.3802, 0.6927, 1.1434. The parameter therefore runs past 1 although x ends at 1.
        for (int k = 1; k < kDefaultPointCount; ++k)
            t[k] = t[k - 1] +
                   std::hypot(kDefaultX[k] - kDefaultX[k - 1], kDefaultY[k] - kDefaultY[k - 1]);
        // x and y are fitted over the same t, so evaluating both at one parameter value yields a
        // point of the curve.
        PeriodicCubicSplineCoefficients(kDefaultPointCount, t, kDefaultX, x[0], x[1], x[2], x[3]);
        PeriodicCubicSplineCoefficients(kDefaultPointCount, t, kDefaultY, y[0], y[1], y[2], y[3]);
    }
};

const SDefaultSpline& DefaultSpline() {
    // Built on the first call, and concurrent first calls wait for it to finish. The returned
    // reference stays valid for later callers, who only read it.
    static const SDefaultSpline spline;
    return spline;
}

} // namespace

void SetDefaultCubicSplineProfile(CCubicSplineProfile& p) {
    const SDefaultSpline& s = DefaultSpline();
    // Sets the node count that all ten arrays share; the calls after it only resize to that count
    // and fill.
    SetArray(p.NodeCount(), p.NodeX(), kDefaultX, kDefaultPointCount);
    SetArray(p.NodeY(), kDefaultY, kDefaultPointCount);
    // The order a, b, c, d must match the rows of SDefaultSpline, since the loop pairs them by
    // index alone.
    CRealBufParam* xs[4] = {&p.XA(), &p.XB(), &p.XC(), &p.XD()};
    CRealBufParam* ys[4] = {&p.YA(), &p.YB(), &p.YC(), &p.YD()};
    for (int c = 0; c < 4; ++c) {
        SetArray(*xs[c], s.x[c], kDefaultPointCount);
        SetArray(*ys[c], s.y[c], kDefaultPointCount);
    }
    p.FileName().SetString(kDefaultProfileFileName);
}

void CopyBlockThroughStream(CParamsBlock& to, const CParamsBlock& from) {
    // Lets a block that was only constructed be copied: the copy stays uninitialised too, where
    // Write would throw.
    if (!from.IsInitialized())
        return;
    // Writing resizes arrays whose count changed since their last use; that leaves the
    // source's values as they are, so the const source may be written.
    CStorage stream;
    // The default polygon, with 4 points and a 25-character file name, takes 16 · 4 + 92 + 25 =
    // 181 bytes here.
    const_cast<CParamsBlock&>(from).Write(&stream);
    // Read throws on an uninitialised block, so Init comes first. Init in turn throws if the
    // target is already initialised, which is why the target must be freshly constructed.
    to.Init();
    to.Read(&stream);
}

// ---- CPolyProfile

const SParamDesc* CPolyProfile::GetTable() {
    // The count's row stands before the arrays that refer to it, because Read sizes each array
    // from the count it has just read.
    constexpr int count = LVX_PARAM_OFFSET(CPolyProfile, m_segmentCount);
    // Rows must follow the Entry enumeration, since GetParam looks parameters up by row number.
    // Moving, inserting or retyping a row changes the stored form, and data written earlier would
    // no longer read back. The table is static because the block keeps only a pointer to it.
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

// GetTable is static and touches no member, so it may run before the parameters are constructed.
// They are bound to their rows only by Init, which the owner has to call.
CPolyProfile::CPolyProfile() : CParamsBlock(kEntryCount, GetTable()) {}

// Delegating first gives the base its table and constructs the parameters. The object then counts
// as constructed, so if the copy throws, the destructor runs and frees what was already taken.
CPolyProfile::CPolyProfile(const CPolyProfile& other) : CPolyProfile() {
    CopyBlockThroughStream(*this, other);
}

// ---- CCubicSplineProfile

const SParamDesc* CCubicSplineProfile::GetTable() {
    // One count governs all ten arrays, so changing it affects nodes and coefficients together;
    // after a change the coefficients have to be computed anew for the new nodes.
    constexpr int count = LVX_PARAM_OFFSET(CCubicSplineProfile, m_nodeCount);
    constexpr SParamType node_x = InitRealType(REAL_UNIT_PLAIN, -1, 2, 3, 13);
    constexpr SParamType node_y = InitRealType(REAL_UNIT_PLAIN, -100, 100, 3, 13);
    // Coefficients need a far wider range than coordinates. Over chord length, c grows roughly
    // like 1/h and d like 1/h² for a chord h, so at h = 0.001 they can reach the order of 1000 and
    // 1000000.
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

// The coefficients are copied as stored values, not fitted again, so the copy keeps them even if
// they came from elsewhere than the default spline.
CCubicSplineProfile::CCubicSplineProfile(const CCubicSplineProfile& other) : CCubicSplineProfile() {
    CopyBlockThroughStream(*this, other);
}

// ---- CTrigProfile

const SParamDesc* CTrigProfile::GetTable() {
    constexpr int sines = LVX_PARAM_OFFSET(CTrigProfile, m_sineCount);
    // Despite the row's text, the value is a length: 2 cosines have the highest index 1. For
    // sines, which start at k = 1, length and highest index agree.
    constexpr int cosines = LVX_PARAM_OFFSET(CTrigProfile, m_cosineCount);
    constexpr SParamType coeff = InitRealType(REAL_UNIT_PLAIN, -50, 50, 3, 13);
    // Both counts precede both arrays, so each array finds its own length already read. The cosine
    // count may be 0, a series without constant term or cosines, whereas at least one sine is
    // required.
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

// As with the other profiles, the base's copy constructor is deleted, so the contents have to
// travel through the byte form.
CTrigProfile::CTrigProfile(const CTrigProfile& other) : CTrigProfile() {
    CopyBlockThroughStream(*this, other);
}
