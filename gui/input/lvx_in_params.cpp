/*
 * Keeps the editor's state next to the grating input: control flags, remembered mounting values,
 * the tree selection and the candidates for echelle and blazed mounting. The state travels through
 * a stream as a length-prefixed block, and CopyFrom goes through a stream as well.
 * UpdateEchelleBlazeLists rebuilds the candidates from the layer list, sets the availability flags
 * from them and renews the selections; the combo and selection methods work on those lists, so
 * they show changed layers, borders or media only after it has run. The selected mounting falls
 * back to General when its flag is found to be 0.
 */
#include "gui/input/lvx_in_params.h"

#include "common/status_pane.h"
#include "common/storage.h"
#include "common/wire.h"
#include "gui/input/lvx_in_params_detail.h"
#include "kernel/input_check_rules.h"
#include "kernel/layer_media.h"
#include "kernel/mounting.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/unit_copy.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

using namespace lvx_input_detail;

CLvxInParams::CLvxInParams() : m_orderTable(kOrderTableSize, 0.0) {}

CLvxInParams::~CLvxInParams() = default;

// ---- extra part

void CLvxInParams::WriteExtra(CStorage* stream) {
    // The length does not count its own four bytes: 6 integers, 3 doubles, the flags and 2 more
    // integers follow it. ReadExtra takes the fields in the same order, so a change here must be
    // made there and in kExtraLength too.
    WireWriteI32(stream, kExtraLength);
    WireWriteI32(stream, m_memory.constantDeviationUnit);
    WireWriteI32(stream, m_memory.braggUnit);
    WireWriteI32(stream, m_memory.fixFocusUnit);
    WireWriteI32(stream, m_memory.constantDeviationOrder);
    WireWriteI32(stream, m_memory.braggOrder);
    WireWriteI32(stream, m_memory.fixFocusOrder);
    WireWriteF64(stream, m_memory.braggDeviation);
    WireWriteF64(stream, m_memory.constantDeviation);
    WireWriteF64(stream, m_memory.fixFocusConstant);
    for (int32_t flag : m_flags)
        WireWriteI32(stream, flag);
    // Of the echelle choice the number alone is kept; UpdateEchelleBlazeLists finds its border and
    // angle again. The blaze choice is not written.
    WireWriteI32(stream, m_echelleSelection.number);
    WireWriteI32(stream, m_reserved);
}

void CLvxInParams::ReadExtra(CStorage* stream) {
    // The block as the Solver hands it back: its length, then that many bytes. A console
    // client sends no block (the stream ends here) or, through the Solver, an empty one.
    m_readExtraLength = -1;
    if (stream->GetRemaining() > 0) {
        CWireReader reader(stream);
        int32_t length = 0;
        if (!reader.I32(length))
            throw CLvxException(LVX_ILLEGAL_FORMAT);
        // The member tells the cases apart afterwards: -1 for no block, 0 for an empty one,
        // otherwise the length read. With no block or an empty one the flags and remembered values
        // stay as they were.
        m_readExtraLength = length;
        if (length != 0) {
            // Any other length is not an editor state this program wrote; reading it by the
            // fixed layout would take whatever follows the block (a task file's scanning plan)
            // for flags and units.
            if (length != kExtraLength || stream->GetRemaining() < kExtraLength)
                throw CLvxException(LVX_ILLEGAL_FORMAT);
            // Fields are read into locals and taken over together at the end, so a bad block
            // throws without leaving the flags or mounting values half replaced.
            SMountingMemory memory;
            std::array<int32_t, kControlFlagCount> flags{};
            int32_t echelle = -1, reserved = 0;
            reader.I32(memory.constantDeviationUnit);
            reader.I32(memory.braggUnit);
            reader.I32(memory.fixFocusUnit);
            reader.I32(memory.constantDeviationOrder);
            reader.I32(memory.braggOrder);
            reader.I32(memory.fixFocusOrder);
            reader.F64(memory.braggDeviation);
            reader.F64(memory.constantDeviation);
            reader.F64(memory.fixFocusConstant);
            for (int32_t& flag : flags)
                reader.I32(flag);
            reader.I32(echelle);
            reader.I32(reserved);
            // The units are indices into the unit tables that the mounting pages switch to.
            if (!reader.Ok() || !IsValidUnit(UNIT_FAMILY_ANGLE, memory.constantDeviationUnit) ||
                !IsValidUnit(UNIT_FAMILY_ANGLE, memory.braggUnit) ||
                !IsValidUnit(UNIT_FAMILY_REAL, memory.fixFocusUnit))
                throw CLvxException(LVX_ILLEGAL_FORMAT);
            m_memory = memory;
            m_flags = flags;
            m_echelleSelection.number = echelle;
            m_reserved = reserved;
        }
    }
    // Runs for a missing block too, so order-table inputs cached for the previous data are dropped
    // and the editor returns to the central section.
    ResetMountingState();
    SetCurrentSections(0, 0);
}

// ---- copies and defaults

void CLvxInParams::CopyFrom(const CLvxInParams& other) {
    if (&other == this)
        return;
    CStorage stream(CStorage::kDefaultBlockSize);
    // Writing brings the array lengths in line with their counts, which changes neither the
    // values nor the byte form of the other block.
    const_cast<CLvxInParams&>(other).Write(&stream);
    stream.Rewind();
    Read(&stream);
    CopyInputUnits(*this, other);
}

// Resets the input values and the editor state but keeps the layers and borders, apart from
// clearing ProfileChanging. Flags start at 1, and those listed further down are then set to 0.
void CLvxInParams::ResetToDefaults() {
    m_flags.fill(1);

    GratingShapeType() = 0;
    MeridionalSections() = 1;
    SagittalSections() = 1;
    SetInUnit(GroovedWidth(), 100, LENGTH_UNIT_MM);
    SetInUnit(GrooveHeight(), 50, LENGTH_UNIT_MM);
    SetInUnit(MeridionalRadius(), 20, LENGTH_UNIT_MM);
    SetInUnit(SagittalRadius(), 50, LENGTH_UNIT_MM);
    BeamShapeType() = 0;
    SetInUnit(BeamWidth(), 10, LENGTH_UNIT_MM);
    SetInUnit(BeamHeight(), 10, LENGTH_UNIT_MM);
    SetInUnit(BeamTurn(), 0, ANGLE_UNIT_DEG);
    Frequency() = 1000;
    WaveFrontMeridionalSections() = 1;
    WaveFrontSagittalSections() = 1;
    WaveFrontShape() = 0;
    SetInUnit(WaveFrontRadius(), 100, LENGTH_UNIT_MM);
    SetInUnit(AngularDivergence(), 30, ANGLE_UNIT_DEG);
    SetInUnit(AzimuthAngle(), 0, ANGLE_UNIT_DEG);
    PolarizationType() = 2;
    SetInUnit(PolarizationAngle(), 45, ANGLE_UNIT_DEG);
    SetInUnit(PhaseDifference(), 0, ANGLE_UNIT_DEG);
    MountingType() = MOUNTING_GENERAL;
    DiffractionType() = 0;
    SetInUnit(PolarAngle(), 40, ANGLE_UNIT_DEG);
    SetInUnit(DeviationAngle(), 0, ANGLE_UNIT_DEG);
    OrderNumber() = 0;
    FixFocusConst() = 2.25;
    ReflectedMinusOrder() = -kMaxOrder;
    ReflectedPlusOrder() = kMaxOrder;
    TransmittedMinusOrder() = -kMaxOrder;
    TransmittedPlusOrder() = kMaxOrder;
    CalculationMode() = CALCULATION_PENETRATING;
    ResonanceCalculationMode() = 1;
    AcceleratingConvergence() = 0;
    IntegrationStepType() = 1;
    AlgorithmType() = 0;
    CollocationPoints() = 100;
    GreenTerms() = 50;
    EnableCache() = 0;
    ParallelProcessing() = 0;
    NearZoneOut() = 0;
    PeriodFrequencyChoice() = 0;

    SetInUnit(Period(), 1, LENGTH_UNIT_MKM);
    PeriodA() = 0;
    PeriodB() = 0;
    SetInUnit(Wavelength(), 800, LENGTH_UNIT_NM);
    // The period and wavelength have to be set by now, since the conversion factors are computed
    // from them.
    ApplyRunTimeUnitFactors();

    // The grooved area the default beam lights at the default incidence.
    GroovedWidth().SetValueIn(BeamWidth().GetValueIn(LENGTH_UNIT_MM) /
                                  std::cos(PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN)),
                              LENGTH_UNIT_MM);
    // Like the width above, this replaces the size set earlier. A beam 10 mm wide at 40 degrees
    // lights 10 / cos 40° = 13.05 mm; one 10 mm high at azimuth 0 lights 10 / cos 0 = 10 mm.
    GrooveHeight().SetValueIn(BeamHeight().GetValueIn(LENGTH_UNIT_MM) /
                                  std::cos(AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN)),
                              LENGTH_UNIT_MM);

    // Set directly, so that a new project starts without availability notices.
    for (int flag : {5, 6, 11, 12, 13, 19, 20, 21, 24, 25, 33})
        m_flags[static_cast<size_t>(flag)] = 0;

    m_memory.constantDeviationUnit = 0;
    m_memory.braggUnit = 0;
    m_memory.fixFocusUnit = 0;
    // The three resets share OrderNumber, so the last one decides. Fix focus leaves the order at
    // -1, and Bragg, coming after it, brings it back to the 0 set above for the general mounting.
    ResetConstantDeviationValues();
    ResetFixFocusValues();
    ResetBraggValues();
    m_echelleSelection.number = -1;

    const CLayerList& layers = GetLayerList();
    const int count = layers.GetCount();
    for (int i = 1; i < count; ++i)
        GetLayerBorder(i)->ProfileChanging() = 0;

    ResetTreeSelection();
    m_reserved = 0;
    ResetMountingState();
    SetCurrentSections(0, 0);
}

// Selects layer 0 and the border of layer 1, or border -1 when the list is empty. The folder range
// is emptied by setting both ends to -1.
void CLvxInParams::ResetTreeSelection() {
    const CLayerList& layers = GetLayerList();
    m_currentBorder = layers.GetCount() >= 1 ? layers.GetLayer(1)->GetBorderIndex() : -1;
    m_previewShown = 0;
    m_currentLayer = 0;
    m_folderFirstLayer = -1;
    m_folderLastLayer = -1;
}

// Const for this object, yet it sets conversion factors outside it. They follow the period and
// wavelength of this moment: a period of 1 micrometre gives 1 / 0.000001 = 1000000, and a period
// of 0 has no finite factor.
void CLvxInParams::ApplyRunTimeUnitFactors() const {
    SetInversePeriodUnitFactor(1.0 / Period().GetValueIn(LENGTH_UNIT_M));
    SetWavelengthUnitFactors(*this);
}

// ---- mounting state

void CLvxInParams::ResetMountingState() {
    m_orderTableStale = 1;
    m_cached = SOrderTableInputs{};
    m_cached.topSign = 1;
    m_cached.lastSign = 1;
}

void CLvxInParams::ResetConstantDeviationValues() {
    OrderNumber() = 0;
    DeviationAngle().SetValue(0);
    m_memory.constantDeviationOrder = 0;
    m_memory.constantDeviation = 0.0;
}

void CLvxInParams::ResetBraggValues() {
    OrderNumber() = 0;
    DeviationAngle().SetValue(0);
    m_memory.braggOrder = 0;
    m_memory.braggDeviation = 0.0;
}

// Sets the live fields and their remembered copies together so that the two agree. Unlike the
// other two mountings, this one starts from order -1.
void CLvxInParams::ResetFixFocusValues() {
    OrderNumber() = -1;
    FixFocusConst().SetValue(2.25);
    m_memory.fixFocusOrder = -1;
    m_memory.fixFocusConstant = 2.25;
}

void CLvxInParams::SetDefaultConicalAzimuth() {
    AzimuthAngle().SetValueIn(25, ANGLE_UNIT_DEG);
}

// The argument is inverted: a nonzero unavailable stores 0. The notice is written when the flag
// changes, so repeated updates with the same result stay silent.
void CLvxInParams::SetMountingAvailability(int flag, int unavailable, const char* availableText,
                                           const char* unavailableText) {
    const int32_t value = unavailable ? 0 : 1;
    int32_t& current = m_flags[static_cast<size_t>(flag)];
    if (current == value)
        return;
    current = value;
    WriteStatusPane(value ? availableText : unavailableText, 0);
}

void CLvxInParams::SetEchelleAvailability(int unavailable) {
    SetMountingAvailability(FLAG_MOUNTING_ECHELLE, unavailable,
                            "Now you are enabled to select an Echelle optical mounting.",
                            "An Echelle optical mounting is not available now.");
}

void CLvxInParams::SetBraggAvailability(int unavailable) {
    SetMountingAvailability(FLAG_MOUNTING_BRAGG, unavailable,
                            "Now you are enabled to select a Bragg optical mounting.",
                            "A Bragg optical mounting is not available now.");
}

void CLvxInParams::SetBlazedAvailability(int unavailable) {
    SetMountingAvailability(FLAG_MOUNTING_BLAZED, unavailable,
                            "Now you are enabled to select a Blazed optical mounting.",
                            "A Blazed optical mounting is not available now.");
}

void CLvxInParams::SetFixFocusAvailability(int unavailable) {
    SetMountingAvailability(FLAG_MOUNTING_FIX_FOCUS, unavailable,
                            "Now you are enabled to select a Fix Focus optical mounting.",
                            "A Fix Focus optical mounting is not available now.");
}

// Looks at the four mountings that have an availability flag; other types, General included,
// return at default. The flags must be up to date before the call, which is why both update
// methods make it their last step.
void CLvxInParams::FallBackToGeneralMounting() {
    int flag = -1;
    switch (MountingType().GetValue()) {
    case MOUNTING_BRAGG:
        flag = FLAG_MOUNTING_BRAGG;
        break;
    case MOUNTING_ECHELLE:
        flag = FLAG_MOUNTING_ECHELLE;
        break;
    case MOUNTING_BLAZED:
        flag = FLAG_MOUNTING_BLAZED;
        break;
    case MOUNTING_FIX_FOCUS:
        flag = FLAG_MOUNTING_FIX_FOCUS;
        break;
    default:
        return;
    }
    if (m_flags[static_cast<size_t>(flag)] != 0)
        return;
    WriteStatusPane("Optical mounting has been automatically set to General", 0);
    MountingType() = MOUNTING_GENERAL;
}

// The conductivity setting lives in a different field for each calculation mode; a mode other than
// the two named here gives false.
bool CLvxInParams::IsFiniteConductivity() const {
    const int mode = CalculationMode().GetValue();
    return (mode == CALCULATION_SEPARATING &&
            NormalCalculationMode().GetValue() == CONDUCTIVITY_FINITE) ||
           (mode == CALCULATION_PENETRATING &&
            ResonanceCalculationMode().GetValue() == CONDUCTIVITY_FINITE);
}

int CLvxInParams::GetConductivityMode() const {
    return CalculationMode().GetValue() == CALCULATION_SEPARATING
               ? NormalCalculationMode().GetValue()
               : ResonanceCalculationMode().GetValue();
}

// Goes by the last medium and the calculation settings alone. UpdateEchelleBlazeLists sets the
// blazed flag under a stricter condition, which also asks for a candidate.
void CLvxInParams::UpdateMountingAvailability() {
    // Both mountings send the light into the last medium: it must be lossless and the solver
    // must let light through the lowest border.
    const bool lossless = GetLastMedium(*this).Effective().im == 0.0;
    const int unavailable = IsFiniteConductivity() && lossless ? 0 : 1;
    SetBraggAvailability(unavailable);
    SetBlazedAvailability(unavailable);
    FallBackToGeneralMounting();
}

// ---- candidates

CBorderParams* CLvxInParams::GetPoolBorder(int slot) const {
    return GetBorderPool().GetBorder(slot);
}

// The argument is a pool slot, not a layer index. The result tells whether a Littrow angle exists
// for the facet, taken as the border's left angle; the angle itself goes out through the pointer.
bool CLvxInParams::ComputeEchelleIncidence(int border, double* angle) const {
    const SLayerMedium top = GetTopMedium(*this);
    return SolveLittrowAngle(
        AzimuthRad(*this), WavelengthNm(*this), PeriodNm(*this), top.n, top.k, top.muRe, top.muIm,
        top.signFlag, GetPoolBorder(border)->LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN), angle);
}

int CLvxInParams::GetEchelleOrder() const {
    const SLayerMedium top = GetTopMedium(*this);
    return GetLittrowOrder(
        AzimuthRad(*this), WavelengthNm(*this), PeriodNm(*this), top.n, top.k, top.muRe, top.muIm,
        top.signFlag,
        GetPoolBorder(m_echelleSelection.index)->LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN));
}

// The selection holds a layer index here, where the echelle one holds a pool slot. Three media go
// in: layer 0, the one just above the chosen border and the one below it. Candidates start at
// layer 1, so layer - 1 exists once one has been chosen.
int CLvxInParams::GetBlazeOrder() const {
    const int layer = m_blazeSelection.index;
    const CLayerList& layers = GetLayerList();
    const SLayerMedium m1 = GetLayerMedium(*layers.GetLayer(0));
    const SLayerMedium m2 = GetLayerMedium(*layers.GetLayer(layer - 1));
    const SLayerMedium m3 = GetLayerMedium(*layers.GetLayer(layer));
    return ComputeBlazeOrder(AzimuthRad(*this), WavelengthNm(*this), PeriodNm(*this), m1.n, m2.n,
                             m3.n, m1.muRe, m2.muRe, m3.muRe, m1.k, m2.k, m3.k, m1.muIm, m2.muIm,
                             m3.muIm, m1.signFlag, m2.signFlag, m3.signFlag,
                             GetLayerBorder(layer)->LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN));
}

void CLvxInParams::UpdateEchelleBlazeLists() {
    m_echelleEntries.clear();
    m_blazeEntries.clear();
    const CLayerList& layers = GetLayerList();
    const int count = layers.GetCount();

    // Echelle: one candidate per distinct border of the trapezoid family whose Littrow
    // incidence exists; the running number counts every distinct border.
    std::vector<int> seen;
    int number = 0;
    for (int i = 1; i < count; ++i) {
        const int slot = layers.GetLayer(i)->GetBorderIndex();
        if (std::find(seen.begin(), seen.end(), slot) != seen.end())
            continue;
        seen.push_back(slot);
        // Counted before the tests, so a rejected border still uses up a number. Layers on slots
        // 4, 4, 7 give slot 4 number 1 and slot 7 number 2, even if slot 4 is no trapezoid.
        ++number;
        double angle = 0.0;
        if (IsTrapezoidFamily(GetPoolBorder(slot)->ShapeType().GetValue()) &&
            ComputeEchelleIncidence(slot, &angle))
            m_echelleEntries.push_back({number, slot, angle});
    }
    SetEchelleAvailability(m_echelleEntries.empty() ? 1 : 0);

    // Blaze: one candidate per layer on a trapezoid-family border whose medium above is
    // lossless; a border shared by several layers counts once per layer.
    for (int i = 1; i < count; ++i) {
        if (!IsTrapezoidFamily(GetLayerBorder(i)->ShapeType().GetValue()))
            continue;
        if (GetLayerMedium(*layers.GetLayer(i - 1)).Effective().im != 0.0)
            continue;
        // This number is the position in the list plus one, so rejected layers leave no gap: if
        // layer 2 of 1 to 3 drops out, layer 3 becomes number 2. No angle is computed here, hence
        // 0.0.
        m_blazeEntries.push_back({static_cast<int>(m_blazeEntries.size()) + 1, i, 0.0});
    }
    const bool lossless = GetLastMedium(*this).Effective().im == 0.0;
    SetBlazedAvailability(IsFiniteConductivity() && lossless && !m_blazeEntries.empty() ? 0 : 1);

    const int mounting = MountingType().GetValue();
    // A nonzero flag means that the list has entries, because the flag was just set from it;
    // front() below depends on that.
    if (m_flags[FLAG_MOUNTING_ECHELLE] != 0) {
        // The old choice is looked up by number, and copying the entry found renews its slot and
        // angle. The number -1 from the defaults matches nothing, so the first candidate is taken.
        const CIPEchelleBlaze* entry = FindEchelleEntry(m_echelleSelection.number);
        if (!entry) {
            entry = &m_echelleEntries.front();
            if (mounting == MOUNTING_ECHELLE)
                WriteStatusPane(FormatNotice("Border %i has been automatically chosen for "
                                             "Echelle mounting",
                                             entry->number)
                                    .c_str(),
                                0);
        }
        m_echelleSelection = *entry;
        LeftFacetAngle().SetUnit(ANGLE_UNIT_DEG);
        if (mounting == MOUNTING_ECHELLE)
            LeftFacetAngle().SetValue(
                GetPoolBorder(entry->index)->LeftAngle().GetValueIn(ANGLE_UNIT_DEG));
    }
    if (m_flags[FLAG_MOUNTING_BLAZED] != 0) {
        const CIPEchelleBlaze* entry = FindBlazeEntry(m_blazeSelection.number);
        if (!entry) {
            entry = &m_blazeEntries.front();
            if (mounting == MOUNTING_BLAZED)
                WriteStatusPane(
                    FormatNotice("Border %i has been automatically chosen for Blaze mounting",
                                 entry->number)
                        .c_str(),
                    0);
        }
        m_blazeSelection = *entry;
        LeftFacetAngle().SetUnit(ANGLE_UNIT_DEG);
        if (mounting == MOUNTING_BLAZED) {
            LeftFacetAngle().SetValue(
                GetLayerBorder(entry->index)->LeftAngle().GetValueIn(ANGLE_UNIT_DEG));
            // In blazed mounting this field takes the layer index of the candidate, as in
            // SelectBlazeEntry; GetBlazeOrder computes the order from the media and the facet
            // angle.
            OrderNumber() = entry->index;
        }
    }
    FallBackToGeneralMounting();
}

// The pointer leads into the vector and is no longer valid once UpdateEchelleBlazeLists clears it,
// so a choice is stored as a copy. Null means that the number is not on offer.
const CLvxInParams::CIPEchelleBlaze* CLvxInParams::FindEchelleEntry(int number) const {
    for (const CIPEchelleBlaze& e : m_echelleEntries)
        if (e.number == number)
            return &e;
    return nullptr;
}

const CLvxInParams::CIPEchelleBlaze* CLvxInParams::FindBlazeEntry(int number) const {
    for (const CIPEchelleBlaze& e : m_blazeEntries)
        if (e.number == number)
            return &e;
    return nullptr;
}

namespace {

// CandidateNumber reads back what this writes, so the number has to stay in the first pair of
// brackets: candidate 2 starts with "(2) ", followed by the angle and its unit.
std::string CandidateText(int number, const CBorderParams& border) {
    return "(" + std::to_string(number) + ") " + border.LeftAngle().FormatWithUnit();
}

// The number between the first "(" and the first ")" after it; false when there is none.
bool CandidateNumber(const std::string& text, int* number) {
    const size_t open = text.find('(');
    if (open == std::string::npos)
        return false;
    const size_t close = text.find(')', open + 1);
    if (close == std::string::npos)
        return false;
    const std::string digits = text.substr(open + 1, close - open - 1);
    size_t used = 0;
    // std::stoi throws when the text does not start with a number or the number does not fit an
    // int; both become false, so the caller sees no exception.
    try {
        *number = std::stoi(digits, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

// The selected row is found by comparing texts. The leading number differs between entries, so at
// most one row matches; without a match, selected keeps its initial value.
CLvxInParams::SComboContent CLvxInParams::FillEchelleCombo() const {
    SComboContent content;
    for (const CIPEchelleBlaze& e : m_echelleEntries)
        content.items.push_back(CandidateText(e.number, *GetPoolBorder(e.index)));
    if (FindEchelleEntry(m_echelleSelection.number)) {
        const std::string current =
            CandidateText(m_echelleSelection.number, *GetPoolBorder(m_echelleSelection.index));
        const auto it = std::find(content.items.begin(), content.items.end(), current);
        if (it != content.items.end())
            content.selected = static_cast<int>(it - content.items.begin());
    }
    return content;
}

CLvxInParams::SComboContent CLvxInParams::FillBlazeCombo() const {
    SComboContent content;
    for (const CIPEchelleBlaze& e : m_blazeEntries)
        content.items.push_back(CandidateText(e.number, *GetLayerBorder(e.index)));
    if (FindBlazeEntry(m_blazeSelection.number)) {
        const std::string current =
            CandidateText(m_blazeSelection.number, *GetLayerBorder(m_blazeSelection.index));
        const auto it = std::find(content.items.begin(), content.items.end(), current);
        if (it != content.items.end())
            content.selected = static_cast<int>(it - content.items.begin());
    }
    return content;
}

// Returns false without changing anything when the text has no number or the number is not in the
// list. The angle is read before the selection is replaced, so a failing read leaves the old
// choice whole.
bool CLvxInParams::SelectEchelleEntry(const std::string& text) {
    int number = 0;
    if (!CandidateNumber(text, &number))
        return false;
    const CIPEchelleBlaze* entry = FindEchelleEntry(number);
    if (!entry)
        return false;
    const double angle = GetPoolBorder(entry->index)->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    m_echelleSelection = *entry;
    LeftFacetAngle().SetUnit(ANGLE_UNIT_DEG);
    LeftFacetAngle().SetValue(angle);
    return true;
}

bool CLvxInParams::SelectBlazeEntry(const std::string& text) {
    int number = 0;
    if (!CandidateNumber(text, &number))
        return false;
    const CIPEchelleBlaze* entry = FindBlazeEntry(number);
    if (!entry)
        return false;
    const double angle = GetLayerBorder(entry->index)->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    m_blazeSelection = *entry;
    LeftFacetAngle().SetUnit(ANGLE_UNIT_DEG);
    LeftFacetAngle().SetValue(angle);
    OrderNumber() = m_blazeSelection.index;
    return true;
}

// ---- editor state

int CLvxInParams::GetControlFlag(int flag) const {
    if (flag < 0 || flag >= kControlFlagCount)
        throw CLvxException(LVX_OUT_OF_RANGE);
    return m_flags[static_cast<size_t>(flag)];
}

void CLvxInParams::SetControlFlag(int flag, int value) {
    if (flag < 0 || flag >= kControlFlagCount)
        throw CLvxException(LVX_OUT_OF_RANGE);
    m_flags[static_cast<size_t>(flag)] = value;
}

// The preview belongs to the border it was shown for, so choosing another one drops it and
// choosing the same one again keeps it.
void CLvxInParams::SetCurrentBorder(int slot) {
    if (slot != m_currentBorder)
        m_previewShown = 0;
    m_currentBorder = slot;
}

void CLvxInParams::SetFolderLayers(int first, int last) {
    m_folderFirstLayer = first;
    m_folderLastLayer = last;
}

// The comparison follows the clamping, so a request that is cut back to the present section keeps
// the preview.
void CLvxInParams::SetCurrentSections(int meridional, int sagittal) {
    const int oldMeridional = m_currentMeridional, oldSagittal = m_currentSagittal;
    m_currentMeridional = meridional;
    m_currentSagittal = sagittal;
    ClampCurrentSections();
    if (m_currentMeridional != oldMeridional || m_currentSagittal != oldSagittal)
        m_previewShown = 0;
}

// Offsets count from the central section: 5 sections allow -2 to 2, which GetCurrentSectionProfile
// turns into indices 0 to 4, and 1 section allows 0 alone.
void CLvxInParams::ClampCurrentSections() {
    const int m = (MeridionalSections().GetValue() - 1) / 2;
    const int s = (SagittalSections().GetValue() - 1) / 2;
    m_currentMeridional = std::clamp(m_currentMeridional, -m, m);
    m_currentSagittal = std::clamp(m_currentSagittal, -s, s);
}

bool CLvxInParams::GetCurrentSectionProfile(int border, double* bottom, double* top) const {
    // The editor's offsets count from the central section; the section indices of the profile
    // construction count from the first one.
    const int i = m_currentMeridional + MeridionalSections().GetValue() / 2;
    const int j = m_currentSagittal + SagittalSections().GetValue() / 2;
    return GetBorderExtent(border, i, j, true, bottom, top);
}

// ---- free functions

bool CheckGratingShape(const CInParams* in) {
    if (in->GratingShapeType().GetValue() == GRATING_PLANE)
        return true;
    const int concave = in->ConcaveShape().GetValue();
    if (concave < 0 || concave > 2)
        return false;
    // CheckGratingSurface reports by throwing. CCheckException alone is turned into false; other
    // exceptions pass on to the caller.
    try {
        CheckGratingSurface(*in);
    } catch (const CCheckException&) {
        return false;
    }
    return true;
}

// The result is the local period or groove frequency at section k, not a position; with relative
// set it is the ratio to the central value. The unnamed argument has no effect. The section count
// and, for the ratio, the central value must not be 0.
double GetSectionCoordinate(const CInParams* in, int k, int, bool relative) {
    const bool periodGiven = in->PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    // The width is taken in micrometres with a period and in millimetres with a frequency, so
    // PeriodA and PeriodB apply to x in that unit.
    const int unit = periodGiven ? LENGTH_UNIT_MKM : LENGTH_UNIT_MM;
    // For a width of 100 mm in 5 sections, k = 2 gives x = 40 mm. With PeriodA = 0, PeriodB = 0.1
    // and a frequency of 1000, v is 4, so the result is 1004, or 1.004 when relative.
    const double x = k * in->GroovedWidth().GetValueIn(unit) / in->MeridionalSections().GetValue();
    // The groove spacing of a varied-line-space grating changes quadratically across it.
    const double v = in->PeriodA().GetValue() * x * x + in->PeriodB().GetValue() * x;
    const double centre = periodGiven ? in->Period().GetValueIn(unit) : in->Frequency().GetValue();
    return relative ? (v + centre) / centre : v + centre;
}
