/*
 * Describes the input block's 50 scalars in one constant table and runs the block's life cycle
 * around three parts: those parameters, the layer list and the border pool. The table goes to the
 * base class, which then handles the scalars by index, while the code here adds the layers and
 * borders in a fixed order. Init must succeed before Read; the list is tied to m_borderCount and
 * m_pool from then on. Derived blocks extend the byte form through two hooks that run last.
 */
#include "model/in_params.h"

#include "common/constants.h"
#include "model/border_params.h"
#include "model/lvx_exception.h"

#include <limits>

namespace {

// The radii of curved wave fronts and gratings may take any finite value, of either sign.
constexpr double kLargest = std::numeric_limits<double>::max();

} // namespace

// Ties a table entry to its member by position within CInParams, so one static table serves every
// instance. The entry's type must suit the member's class: real, integer or enumerated.
#define IN_MEMBER(member) LVX_PARAM_OFFSET(CInParams, member)

// The position of an entry is both its index in Entry and its place in the byte form, so enum,
// table and documented offsets must change together. An entry put in the middle shifts all later
// values and makes stored data unreadable. The array bound rejects surplus entries at compile
// time, but a missing one would leave a zeroed last entry.
const SParamDesc* CInParams::GetTable() {
    constexpr SParamShape scalar = InitScalarShape();
    constexpr SParamType enum01 = InitEnumType(0, 0, 1, 0);
    // Shared by the four propagating-order limits and "order number"; changing the range here
    // changes all five.
    constexpr SParamType order = InitIntType(AMOUNT_UNIT_PLAIN, -10000, 10000, 4);
    constexpr SParamType sections = InitIntType(AMOUNT_UNIT_PLAIN, 1, 99, 3);
    // The range is symmetric because the sign of a radius is allowed to vary. Init starts values
    // at their table minimum, so a fresh block holds -kLargest in all three radii until they are
    // set.
    constexpr SParamType radius = InitLengthType(LENGTH_UNIT_MM, -kLargest, kLargest, 10, 5);
    // The lower bound keeps widths and heights above zero; a fresh block starts them at 0.001 mm.
    constexpr SParamType size = InitLengthType(LENGTH_UNIT_MM, 0.001, 1e10, 10, 5);
    constexpr SParamType incidence =
        InitAngleType(ANGLE_UNIT_DEG, -kGrazingDegrees, kGrazingDegrees, 3, 6);
    constexpr SParamType variation = InitRealType(REAL_UNIT_PLAIN, -500000, 500000, 6, 15);
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitEnumType(0, 0, 3, 0), scalar, IN_MEMBER(m_waveFrontShape),
                      "incidence wave front shape"),
        MakeParamDesc(radius, scalar, IN_MEMBER(m_waveFrontRadius), "wave front radius"),
        MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0.01, 1e11, 12, 4), scalar,
                      IN_MEMBER(m_wavelength), "wavelength"),
        MakeParamDesc(incidence, scalar, IN_MEMBER(m_polarAngle), "polar angle"),
        MakeParamDesc(incidence, scalar, IN_MEMBER(m_azimuthAngle), "azimuth angle"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, 0, 90, 3, 6), scalar,
                      IN_MEMBER(m_polarizationAngle), "polarization angle"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -179.9999, 180, 3, 6), scalar,
                      IN_MEMBER(m_phaseDifference), "phase difference"),
        MakeParamDesc(InitEnumType(0, 0, 3, 0), scalar, IN_MEMBER(m_polarizationType),
                      "type of polarization"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_gratingShapeType), "type of grating shape"),
        MakeParamDesc(InitEnumType(0, 0, 2, 0), scalar, IN_MEMBER(m_concaveShape), "concave"),
        MakeParamDesc(size, scalar, IN_MEMBER(m_groovedWidth), "grooved width"),
        MakeParamDesc(size, scalar, IN_MEMBER(m_grooveHeight), "groove height"),
        MakeParamDesc(radius, scalar, IN_MEMBER(m_meridionalRadius), "meridional radius"),
        MakeParamDesc(radius, scalar, IN_MEMBER(m_sagittalRadius), "sagittal radius"),
        MakeParamDesc(sections, scalar, IN_MEMBER(m_meridionalSections),
                      "number of meridional plane sections"),
        MakeParamDesc(sections, scalar, IN_MEMBER(m_sagittalSections),
                      "number of sagittal plane sections"),
        MakeParamDesc(InitLengthType(LENGTH_UNIT_MKM, 5e-6, 5e7, 11, 11), scalar,
                      IN_MEMBER(m_period), "period"),
        MakeParamDesc(InitFrequencyType(0, 2e-5, 2e8, 7, 8), scalar, IN_MEMBER(m_frequency),
                      "frequency"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, 100000, 6), scalar,
                      IN_MEMBER(m_borderCount), "number of borders"),
        MakeParamDesc(variation, scalar, IN_MEMBER(m_periodA), "period A"),
        MakeParamDesc(variation, scalar, IN_MEMBER(m_periodB), "period B"),
        MakeParamDesc(InitEnumType(0, 0, 5, 0), scalar, IN_MEMBER(m_mountingType),
                      "type of optical mounting"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_diffractionType), "type of diffraction"),
        MakeParamDesc(order, scalar, IN_MEMBER(m_reflectedMinusOrder),
                      "reflected propagating minus order"),
        MakeParamDesc(order, scalar, IN_MEMBER(m_reflectedPlusOrder),
                      "reflected propagating plus order"),
        MakeParamDesc(order, scalar, IN_MEMBER(m_transmittedMinusOrder),
                      "transmitted propagating minus order"),
        MakeParamDesc(order, scalar, IN_MEMBER(m_transmittedPlusOrder),
                      "transmitted propagating plus order"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -179.9999, 179.9999, 3, 6), scalar,
                      IN_MEMBER(m_deviationAngle), "deviation angle"),
        MakeParamDesc(order, scalar, IN_MEMBER(m_orderNumber), "order number"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, 0.0001, kGrazingDegrees, 3, 6), scalar,
                      IN_MEMBER(m_leftFacetAngle), "left facet angle"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 1e-8, 1e8, 6, 8), scalar,
                      IN_MEMBER(m_fixFocusConst), "fix focus const."),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_calculationMode), "calculation mode"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_normalCalculationMode),
                      "normal calculation mode"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_resonanceCalculationMode),
                      "resonance calculation mode"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_acceleratingConvergence),
                      "Accelerating ?onvergence"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_integrationStepType), "type of integration step"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_algorithmType), "type of algorithm"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 10, 10000, 5), scalar,
                      IN_MEMBER(m_collocationPoints), "General number of collocation points"),
        MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 10000, 4), scalar, IN_MEMBER(m_greenTerms),
                      "number of Green function (or its normal derivatives) terms"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_enableCache), "enable cache"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_parallelProcessing), "parallel processing"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_nearZoneOut), "nearzone out"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_periodFrequencyChoice),
                      "period frequency choice"),
        MakeParamDesc(enum01, scalar, IN_MEMBER(m_beamShapeType), "type of incedent beam shape"),
        MakeParamDesc(size, scalar, IN_MEMBER(m_beamWidth), "Incident beam width"),
        MakeParamDesc(size, scalar, IN_MEMBER(m_beamHeight), "Incident beam height"),
        MakeParamDesc(incidence, scalar, IN_MEMBER(m_beamTurn), "Beam turn"),
        MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, 1e-6, 179.9999, 3, 6), scalar,
                      IN_MEMBER(m_angularDivergence), "angular divergence"),
        MakeParamDesc(sections, scalar, IN_MEMBER(m_waveFrontMeridionalSections),
                      "number of meridional plane sections of wave front"),
        MakeParamDesc(sections, scalar, IN_MEMBER(m_waveFrontSagittalSections),
                      "number of sagittal plane sections of wave front"),
    };
    // The table has static storage, so the pointer stays valid for the whole run and all blocks
    // share it.
    return table;
}

#undef IN_MEMBER

// The base constructor runs before the members of this class exist. That works because GetTable is
// static and hands over offsets, not member values.
CInParams::CInParams() : CParamsBlock(kEntryCount, GetTable()) {}

// Inside a destructor the virtual call resolves to CInParams::Release, even for a derived object,
// so a derived block has to free its own data itself.
CInParams::~CInParams() {
    if (!IsInitialized())
        return;
    try {
        Release();
    } catch (...) {
        // A destructor must not throw; the members free what they still own.
    }
}

int CInParams::Init() {
    // Stays outside the try: a second Init is refused here, and the layers and borders already in
    // place are not torn down by the handler. It also has to come first, because the list works on
    // m_borderCount.
    const int count = CParamsBlock::Init();
    try {
        m_layers.Init(&m_borderCount, &m_pool);
    } catch (...) {
        // Undoes the parameter part by the qualified base call, since the full Release would also
        // release a list that never finished its Init. Clearing the pool then drops any border
        // created before the failure.
        CParamsBlock::Release();
        m_pool.Clear();
        throw;
    }
    return count;
}

void CInParams::Release() {
    CParamsBlock::Release();
    m_layers.Release();
    // Comes last because the layers refer to pool slots until the list has been released.
    m_pool.Clear();
}

// The returned count is that of the parameter part alone; layers and extra data are not included.
int CInParams::Write(CStorage* stream) {
    const int count = CParamsBlock::Write(stream);
    m_layers.Write(stream);
    WriteExtra(stream);
    return count;
}

int CInParams::Read(CStorage* stream) {
    // Must precede the read of m_borderCount below, which has a meaningful value only in an
    // initialised block.
    CheckInitialized();
    // The parameter part holds its own copy of "number of borders"; a refused layer part must
    // not leave that copy describing layers the block does not have.
    const int nodes = m_borderCount.GetValue();
    const int count = CParamsBlock::Read(stream);
    try {
        m_layers.Read(stream);
    } catch (...) {
        // Example: a block with 3 borders reads a stream that says 5. The parameter part has
        // already stored 5 when the layer part is refused, so 3 is put back to match the layers
        // still held.
        m_borderCount.SetValue(nodes);
        throw;
    }
    // Reached only once the layers are accepted, so an override can rely on the new layers and
    // borders.
    ReadExtra(stream);
    return count;
}

void CInParams::UpdateSizes() {
    CParamsBlock::UpdateSizes();
    // With true the walk includes the top layer, which has no border but does have sizes to
    // update.
    for (LayerIterator it(m_layers, true); it.HasMore(); it.Next())
        it.GetItem()->UpdateSizes();
}

// An override needs a matching ReadExtra that consumes exactly what was written, or data following
// in the stream would be misread.
void CInParams::WriteExtra(CStorage*) {}

void CInParams::ReadExtra(CStorage*) {}

// Layers sharing a slot get the same object, so a change made through one shows in the others. The
// pool keeps ownership.
CBorderParams* CInParams::GetLayerBorder(int layer) const {
    if (layer == 0)
        throw CLvxException(LVX_OUT_OF_RANGE);
    return m_layers.GetLayer(layer)->GetBorder();
}
