// The archive form of the editor's input: the last part of a project file (layout in
// lvx_in_params.h). Its records are written once, over the field operations that the layer
// tree's project-file form uses (lb_tree_fields.h), for both directions.
#include "common/archive.h"
#include "gui/input/lb_tree_fields.h"
#include "gui/input/lvx_in_params.h"
#include "model/border_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <cstdint>

using namespace lb_tree_detail;

namespace {

// A unit field of the mounting memory: loading refuses an index its family does not have.
void MemoryUnit(CLBTreeFields& f, int32_t& unit, int family) {
    f.Int(unit);
    if (f.IsLoading() && !IsValidUnit(family, unit))
        throw CLvxException(LVX_ILLEGAL_UNIT);
}

// One of the 18 reals: the display unit, the unit of the value, the value in it. Loading takes
// the value the way a person's entry in that unit is taken (rounded to the digits the unit
// shows, range-checked) and then shows it in the display unit.
void UnitAndValue(CLBTreeFields& f, CRealParam& p) {
    int32_t display = p.GetUnit();
    int32_t stored = p.GetBaseUnit();
    double value = p.GetStoredValue();
    f.Int(display);
    f.Int(stored);
    f.Double(value);
    if (!f.IsLoading())
        return;
    p.CheckUnit(display);
    p.CheckUnit(stored);
    p.SetUnit(display);
    p.SetValueIn(value, stored);
}

// A real in its display unit, set as a person's entry in that unit.
void DisplayValue(CLBTreeFields& f, CRealParam& p) {
    double value = p.GetValue();
    f.Double(value);
    if (f.IsLoading())
        p.SetValue(value);
}

void Flag(CArchive& ar, bool& value) {
    if (ar.IsLoading())
        value = ar.ReadFlag();
    else
        ar.WriteFlag(value);
}

// The fields of a polygonal section profile, as the block lists them.
void ExchangeSectionPoly(CLBTreeFields& f, CPolyProfile& poly) {
    f.String(poly.FileName());
    f.Arrays(poly.SegmentCount(), 1, CPolyProfile::kMaxSegmentCount, {&poly.X(), &poly.Y()});
    f.Enum(poly.AbsolutePlane());
    f.Real(poly.CorrelationLength());
    f.Integer(poly.MaxDeviationToRms());
    f.Integer(poly.RandomizedPointCount());
    f.Integer(poly.RandomizedSectionCount());
    f.Real(poly.RmsRoughness());
    f.Integer(poly.SegmentsBeforeRandomization());
    f.Real(poly.RandomizationStep());
    f.Integer(poly.TotalPointCount());
    f.Enum(poly.WasConverted());
    f.Enum(poly.WasCorrLengthRandomized());
    f.Enum(poly.WasRandomized());
    f.Real(poly.RandomShiftFromBegin());
    f.Real(poly.RandomShiftFromEnd());
}

void ExchangeSectionTrig(CLBTreeFields& f, CTrigProfile& trig) {
    f.String(trig.FileName());
    f.Enum(trig.ConvertedFromPoly());
    f.Arrays(trig.CosineCount(), kMinCosineCount, kMaxProfileCount, {&trig.CosineCoefficients()});
    f.Arrays(trig.SineCount(), kMinSineCount, kMaxProfileCount, {&trig.SineCoefficients()});
}

void ExchangeSectionSpline(CLBTreeFields& f, CCubicSplineProfile& spline) {
    f.String(spline.FileName());
    f.Arrays(spline.NodeCount(), kMinSplineNodes, kMaxProfileCount,
             {&spline.NodeX(), &spline.NodeY(), &spline.XA(), &spline.XB(), &spline.XC(),
              &spline.XD(), &spline.YA(), &spline.YB(), &spline.YC(), &spline.YD()});
}

// The section-dependent data of one border: the made flags, the section profiles of the made
// kinds interleaved by index, and the cells of the current ni × nj plane sections.
void ExchangeSectionData(CArchive& ar, CLBTreeFields& f, CBorderParams& border, int ni, int nj) {
    bool made[3] = {false, false, false};
    for (int kind = 0; kind < 3; ++kind) {
        made[kind] = border.IsSectionKindMade(kind);
        Flag(ar, made[kind]);
    }
    for (int j = 0; j < CBorderParams::kSectionProfileCount; ++j) {
        // The first request of a kind makes all its profiles with their defaults, which the
        // stored ones then overwrite.
        if (made[SECTION_POLYGONAL])
            ExchangeSectionPoly(f, *border.GetSectionPolyProfile(j));
        if (made[SECTION_TRIGONOMETRIC])
            ExchangeSectionTrig(f, *border.GetSectionTrigProfile(j));
        if (made[SECTION_CUBIC_SPLINE])
            ExchangeSectionSpline(f, *border.GetSectionSplineProfile(j));
    }
    for (int i = 0; i < ni; ++i) {
        for (int j = 0; j < nj; ++j) {
            const int row = CBorderParams::SectionRow(i, ni);
            const int column = CBorderParams::SectionColumn(j, nj);
            const SSectionCell* cell = border.GetCell(row, column);
            SSectionCell value = cell != nullptr ? *cell : SSectionCell{};
            f.Int(value.index);
            f.Int(value.kind);
            if (f.IsLoading())
                border.SetCell(row, column, value.kind, value.index);
        }
    }
    // A kind the form does not mark made keeps no section profiles.
    if (f.IsLoading())
        for (int kind = 0; kind < 3; ++kind)
            if (!made[kind])
                border.FreeSectionKind(kind);
}

} // namespace

void CLvxInParams::Serialize(CArchive& archive) {
    CArchiveFields f(archive);
    try {
        for (CRealParam* p :
             {&WaveFrontRadius(), &AngularDivergence(), &Wavelength(), &PolarAngle(),
              &AzimuthAngle(), &PolarizationAngle(), &PhaseDifference(), &GroovedWidth(),
              &GrooveHeight(), &BeamWidth(), &BeamHeight(), &BeamTurn(), &MeridionalRadius(),
              &SagittalRadius(), &Period(), &Frequency(), &DeviationAngle(), &LeftFacetAngle()}) {
            UnitAndValue(f, *p);
            // A photon energy is scaled by the wavelength it shows.
            if (p == &Wavelength() && f.IsLoading())
                p->UpdateEnergyScale();
        }
        for (CRealParam* p : {&PeriodA(), &PeriodB(), &FixFocusConst()})
            DisplayValue(f, *p);

        f.Enum(WaveFrontShape());
        f.Enum(BeamShapeType());
        f.Enum(PolarizationType());
        f.Enum(GratingShapeType());
        f.Enum(ConcaveShape());
        f.Integer(MeridionalSections());
        f.Integer(SagittalSections());
        f.Integer(WaveFrontMeridionalSections());
        f.Integer(WaveFrontSagittalSections());
        f.Enum(MountingType());
        f.Enum(DiffractionType());
        f.Integer(ReflectedMinusOrder());
        f.Integer(ReflectedPlusOrder());
        f.Integer(TransmittedMinusOrder());
        f.Integer(TransmittedPlusOrder());
        f.Integer(OrderNumber());
        f.Enum(CalculationMode());
        f.Enum(NormalCalculationMode());
        f.Enum(ResonanceCalculationMode());
        f.Enum(AcceleratingConvergence());
        f.Enum(IntegrationStepType());
        f.Enum(AlgorithmType());
        f.Integer(CollocationPoints());
        f.Integer(GreenTerms());
        f.Enum(EnableCache());
        f.Enum(ParallelProcessing());
        f.Enum(NearZoneOut());
        f.Enum(PeriodFrequencyChoice());

        // Layer k holds the border between layers k − 1 and k; layers sharing a border store
        // it once each.
        const int layers = BorderCount().GetValue();
        const int ni = MeridionalSections().GetValue();
        const int nj = SagittalSections().GetValue();
        for (int k = 1; k < layers; ++k)
            ExchangeSectionData(archive, f, *GetLayerBorder(k), ni, nj);

        SMountingMemory memory = m_memory;
        std::array<int32_t, kControlFlagCount> flags = m_flags;
        int32_t echelle = m_echelleSelection.number;
        int32_t reserved = m_reserved;
        f.Int(memory.constantDeviationOrder);
        MemoryUnit(f, memory.constantDeviationUnit, UNIT_FAMILY_ANGLE);
        f.Double(memory.constantDeviation);
        f.Int(memory.braggOrder);
        MemoryUnit(f, memory.braggUnit, UNIT_FAMILY_ANGLE);
        f.Double(memory.braggDeviation);
        f.Int(memory.fixFocusOrder);
        MemoryUnit(f, memory.fixFocusUnit, UNIT_FAMILY_REAL);
        f.Double(memory.fixFocusConstant);
        for (int32_t& flag : flags)
            f.Int(flag);
        f.Int(echelle);
        f.Int(reserved);
        if (f.IsLoading()) {
            m_memory = memory;
            m_flags = flags;
            m_echelleSelection.number = echelle;
            m_reserved = reserved;
            ResetMountingState();
            SetCurrentSections(0, 0);
        }
    } catch (const SFormFailure&) {
        // A count beyond the bytes the file still holds: the form is cut short.
        throw CArchiveException(CArchiveException::kEndOfFile, archive.GetFileName());
    }

    m_orderSelection.Serialize(archive);
}
