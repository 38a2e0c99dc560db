/*
 * Moves values between a dialog's edit fields and the input parameters, driven by a table keyed by
 * control id: a row tells how to reach the parameter, how to show it and what must follow when it
 * is saved. DDX_ParamEdit clears the shared error state, finds the row and loads or saves;
 * failures end up as a code in that state, so the matching report routine has to run before the
 * next exchange starts. The trapezoid routines compute sizes from the other sizes instead of
 * reading text, after keeping the old ones in the same shared state. The restore routines put
 * those kept sizes back when the shape is impossible. The mounting checks run on values already
 * stored and fall back to the mounting memory of the input.
 */
#include "gui/input/param_exchange.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/status_pane.h"
#include "gui/input/input_edit.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/lvx_in_params_detail.h"
#include "gui/input/report_exception.h"
#include "kernel/shape_solvers.h"
#include "model/base/mem_manager.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

using namespace lvx_input_detail;

namespace {

// Two values differ when they are further apart than this: a change below it is the round-off
// of a unit conversion, not an edit.
constexpr double kChangeTolerance = 1e-16;

// Looked up anew on each call, so the getters in the table follow a change of the current layer; a
// pointer held across such a change would still name the old one.
CLayerParams* CurrentLayer(CLvxInParams& in) {
    return in.GetLayerList().GetLayer(in.GetCurrentLayer());
}
CBorderParams* CurrentBorder(CLvxInParams& in) {
    return in.GetBorderPool().GetBorder(in.GetCurrentBorder());
}
// Only the value 1 selects the permittivity; any other value means that the layer is given by its
// refractive index.
bool UsesPermittivity(CLvxInParams& in) {
    return CurrentLayer(in)->UseCustomPermittivity().GetValue() == 1;
}

using RealOf = CRealParam* (*)(CLvxInParams&);
using IntOf = CIntParam* (*)(CLvxInParams&);

// Each of these macros fills two neighbouring columns of a row, the real getter and the integer
// getter, with one of them null. LoadField tells the two kinds of row apart by that null. The plus
// sign turns the captureless lambda into a plain function pointer.
#define LVX_IN_REAL(member) +[](CLvxInParams& in) -> CRealParam* { return &in.member(); }, nullptr
#define LVX_IN_INT(member) nullptr, +[](CLvxInParams& in) -> CIntParam* { return &in.member(); }
#define LVX_LAYER_REAL(member)                                                                     \
    +[](CLvxInParams& in) -> CRealParam* { return &CurrentLayer(in)->member(); }, nullptr
#define LVX_BORDER_REAL(member)                                                                    \
    +[](CLvxInParams& in) -> CRealParam* { return &CurrentBorder(in)->member(); }, nullptr

using E = EParamSave;
using L = EParamLoad;
using O = EParamOwner;

// The index or the permittivity, whichever the layer is given by.
CRealParam* IndexRe(CLvxInParams& in) {
    CLayerParams* layer = CurrentLayer(in);
    return UsesPermittivity(in) ? &layer->PermittivityRe() : &layer->RefractiveIndexRe();
}
CRealParam* IndexIm(CLvxInParams& in) {
    CLayerParams* layer = CurrentLayer(in);
    return UsesPermittivity(in) ? &layer->PermittivityIm() : &layer->RefractiveIndexIm();
}

// Rows must stay in ascending order of id, without duplicates, because FindParamExchangeRow
// searches by halving. Several ids may reach the same parameter: 1047, 1055 and 1356 all edit
// OrderNumber, but their save kinds compare it with different mounting memories. The number before
// the getters is the slot in which the old size is kept, and -1 marks rows that keep nothing; a
// KeepSize row needs a real slot, since it is used as an index. The trapezoid and the sine
// trapezoid share slots, for example 1059 and 1069 both use KEPT_LEFT.
const SParamExchangeRow kTable[] = {
    {1019, O::Input, "period", L::ValueUnit, E::Period, -1, LVX_IN_REAL(Period)},
    {1022, O::Input, "frequency", L::ValueUnit, E::Frequency, -1, LVX_IN_REAL(Frequency)},
    {1023, O::Layer, "imaginary part of refractive index or electric permittivity", L::Value,
     E::IndexLayer, -1, IndexIm, nullptr},
    {1024, O::Input, "wavelength", L::ValueUnit, E::Wavelength, -1, LVX_IN_REAL(Wavelength)},
    {1025, O::Input, "grooved width", L::ValueUnit, E::None, -1, LVX_IN_REAL(GroovedWidth)},
    {1027, O::Input, "Incident beam width", L::ValueUnit, E::BeamFootprint, -1,
     LVX_IN_REAL(BeamWidth)},
    {1028, O::Layer, "profile horizontal offset", L::ValueUnit, E::None, -1,
     LVX_LAYER_REAL(ProfileOffset)},
    {1029, O::Input, "groove height", L::ValueUnit, E::None, -1, LVX_IN_REAL(GrooveHeight)},
    {1031, O::Input, "Incident beam height", L::ValueUnit, E::BeamFootprint, -1,
     LVX_IN_REAL(BeamHeight)},
    {1032, O::Input, "wave front radius", L::ValueUnit, E::None, -1, LVX_IN_REAL(WaveFrontRadius)},
    {1033, O::Input, "angular divergence", L::ValueUnit, E::AngularDivergence, -1,
     LVX_IN_REAL(AngularDivergence)},
    {1034, O::Input, "meridional radius", L::ValueUnit, E::Symmetric, -1,
     LVX_IN_REAL(MeridionalRadius)},
    {1035, O::Input, "polarization angle", L::ValueUnit, E::None, -1,
     LVX_IN_REAL(PolarizationAngle)},
    {1037, O::Input, "sagittal radius", L::ValueUnit, E::Symmetric, -1,
     LVX_IN_REAL(SagittalRadius)},
    {1039, O::Input, "phase difference", L::ValueUnit, E::None, -1, LVX_IN_REAL(PhaseDifference)},
    {1040, O::Input, "number of meridional plane sections", L::Count, E::SectionCount, -1,
     LVX_IN_INT(MeridionalSections)},
    {1041, O::Input, "number of sagittal plane sections", L::Count, E::SectionCount, -1,
     LVX_IN_INT(SagittalSections)},
    {1042, O::Input, "polar angle", L::ValueUnit, E::PolarAngle, -1, LVX_IN_REAL(PolarAngle)},
    {1043, O::Input, "azimuth angle", L::ValueUnit, E::BeamFootprint, -1,
     LVX_IN_REAL(AzimuthAngle)},
    {1045, O::Input, "deviation angle", L::ValueUnit, E::BraggAngle, -1,
     LVX_IN_REAL(DeviationAngle)},
    {1047, O::Input, "order number", L::Integer, E::BraggOrder, -1, LVX_IN_INT(OrderNumber)},
    {1052, O::Layer, "real part of refractive index or electric permittivity", L::Value,
     E::IndexLayer, -1, IndexRe, nullptr},
    {1054, O::Input, "deviation angle", L::ValueUnit, E::ConstantDeviationAngle, -1,
     LVX_IN_REAL(DeviationAngle)},
    {1055, O::Input, "order number", L::Integer, E::ConstantDeviationOrder, -1,
     LVX_IN_INT(OrderNumber)},
    {1059, O::Border, "left angle", L::ValueUnit, E::KeepSize, KEPT_LEFT,
     LVX_BORDER_REAL(LeftAngle)},
    {1060, O::Border, "right angle", L::ValueUnit, E::KeepSize, KEPT_RIGHT,
     LVX_BORDER_REAL(RightAngle)},
    {1061, O::Border, "ridge width", L::ValueUnit, E::KeepSize, KEPT_RIDGE,
     LVX_BORDER_REAL(RidgeWidth)},
    {1062, O::Border, "plane bottom width", L::ValueUnit, E::KeepSize, KEPT_LAND,
     LVX_BORDER_REAL(BottomWidth)},
    {1063, O::Border, "depth", L::ValueUnit, E::KeepSize, KEPT_DEPTH, LVX_BORDER_REAL(Depth)},
    {1069, O::Border, "left sine frequency", L::Value, E::KeepSize, KEPT_LEFT,
     LVX_BORDER_REAL(LeftSineFrequency)},
    {1070, O::Border, "right sine frequency", L::Value, E::KeepSize, KEPT_RIGHT,
     LVX_BORDER_REAL(RightSineFrequency)},
    {1071, O::Border, "ridge width (sine trapezoid)", L::ValueUnit, E::KeepSize, KEPT_RIDGE,
     LVX_BORDER_REAL(SintraRidgeWidth)},
    {1072, O::Border, "plane bottom width (sine trapezoid)", L::ValueUnit, E::KeepSize, KEPT_LAND,
     LVX_BORDER_REAL(SintraBottomWidth)},
    {1073, O::Border, "depth (sine trapezoid)", L::ValueUnit, E::KeepSize, KEPT_DEPTH,
     LVX_BORDER_REAL(SintraDepth)},
    {1093, O::Layer, "shift", L::ValueUnit, E::None, -1, LVX_LAYER_REAL(Shift)},
    {1267, O::Border, "Scale coeff trig", L::Value, E::Example, -1,
     LVX_BORDER_REAL(ScaleCoeffTrig)},
    {1268, O::Border, "Scale coeff poly", L::Value, E::Example, -1,
     LVX_BORDER_REAL(ScaleCoeffPoly)},
    {1297, O::Input, "General number of collocation points", L::CountSpin, E::Collocation, -1,
     LVX_IN_INT(CollocationPoints)},
    {1304, O::Layer, "real part of magnetic permeability", L::Value, E::PermeabilityRe, -1,
     LVX_LAYER_REAL(PermeabilityRe)},
    {1305, O::Layer, "imaginary part of magnetic permeability", L::Value, E::PermeabilityIm, -1,
     LVX_LAYER_REAL(PermeabilityIm)},
    {1315, O::Input, "number of meridional plane sections of wave front", L::Count, E::WaveCount,
     -1, LVX_IN_INT(WaveFrontMeridionalSections)},
    {1316, O::Input, "number of sagittal plane sections of wave front", L::Count, E::WaveCount, -1,
     LVX_IN_INT(WaveFrontSagittalSections)},
    {1319, O::Input, "number of Green function (or its normal derivatives) terms", L::CountSpin,
     E::GreenTerms, -1, LVX_IN_INT(GreenTerms)},
    {1332, O::Input, "Beam turn", L::ValueUnit, E::BeamFootprint, -1, LVX_IN_REAL(BeamTurn)},
    {1335, O::Input, "period A", L::Value, E::None, -1, LVX_IN_REAL(PeriodA)},
    {1336, O::Input, "period B", L::Value, E::None, -1, LVX_IN_REAL(PeriodB)},
    {1356, O::Input, "order number", L::Integer, E::FixFocusOrder, -1, LVX_IN_INT(OrderNumber)},
    {1357, O::Input, "fix focus const.", L::ValueUnit, E::FixFocusConst, -1,
     LVX_IN_REAL(FixFocusConst)},
};

#undef LVX_IN_REAL
#undef LVX_IN_INT
#undef LVX_LAYER_REAL
#undef LVX_BORDER_REAL

// The control ids of the four odd plane counts, whose values every exchange remembers.
constexpr int kCountIds[4] = {1040, 1041, 1315, 1316};

// A real parameter's value and display unit, to be put back exactly.
struct SRealMemo {
    // The raw stored number, not a value converted to the display unit, so that putting it back
    // adds no round-off.
    double stored = 0.0;
    int unit = 0;
};

SRealMemo Remember(const CRealParam& p) {
    return {p.GetStoredValue(), p.GetUnit()};
}

void Restore(CRealParam& p, const SRealMemo& m) {
    RestoreStoredValue(p, m.stored, m.unit);
}

// Compares exactly, without kChangeTolerance, and counts a new display unit as a change even when
// the quantity is the same. This decides whether the document is marked; whether dependent values
// are recomputed is decided separately, with the tolerance.
bool Changed(const CRealParam& p, const SRealMemo& m) {
    return p.GetStoredValue() != m.stored || p.GetUnit() != m.unit;
}

// The exchange marks the document modified with false while its views receive their first
// update after a load: showing a just-opened project is no edit.
void MarkModified(IParamExchangeDocument* doc) {
    doc->SetModifiedFlag(!doc->IsLoading());
}

// The document as the period and wavelength operations see it: their marks follow the same
// loading rule.
class CExchangeInputDocument : public IInputDocument {
public:
    explicit CExchangeInputDocument(IParamExchangeDocument* doc) : m_doc(doc) {}
    CLvxInParams& GetInParams() override { return m_doc->GetInParams(); }
    void SetModifiedFlag(bool modified) override {
        m_doc->SetModifiedFlag(modified && !m_doc->IsLoading());
    }

private:
    // Not owned. The wrappers are locals of SaveField and do not outlive the call that made them.
    IParamExchangeDocument* m_doc;
};

// A later error replaces the code of an earlier one, so the report names the last failure of the
// exchange.
void SetError(int code) {
    SParamExchangeState& s = GetParamExchangeState();
    s.error = true;
    s.code = code;
}

// Resets only the error part. The kept sizes and exampleFlag must survive from one exchange to the
// next, because a restore uses what an earlier exchange has kept.
void StartExchange() {
    SParamExchangeState& s = GetParamExchangeState();
    s.error = false;
    s.code = PARAM_EXCHANGE_NO_MESSAGE;
}

// The error mapping of every exchange routine: the parameter model's format, unit and range
// errors become the exchange's codes; other failures are shown at once.
void MapKernelException(const CLvxException& e) {
    switch (e.GetCode()) {
    case LVX_ILLEGAL_FORMAT:
        SetError(PARAM_EXCHANGE_ILLEGAL_FORMAT);
        break;
    case LVX_ILLEGAL_UNIT:
    case LVX_UNIT_INCOMPATIBLE:
        SetError(PARAM_EXCHANGE_INVALID_UNIT);
        break;
    case LVX_OUT_OF_RANGE:
        SetError(PARAM_EXCHANGE_OUT_OF_RANGE);
        break;
    default:
        // The message is shown here, so the code set next is the one without a text. The error
        // flag still makes ReportParamExchangeError fail the exchange.
        ReportKernelException(e);
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
        break;
    }
}

// Runs one step of an exchange; an exception is mapped and never leaves.
template <class Body> void Guarded(Body&& body) {
    try {
        body();
    } catch (const CLvxException& e) {
        MapKernelException(e);
    } catch (const CMemException& e) {
        ReportMemException(e);
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
    } catch (const std::bad_alloc&) {
        // Wrapped so that both kinds of memory failure are shown through the same report.
        ReportMemException(CMemException(MEM_ALLOC_FAILED));
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
    }
}

// The number a text starts with; false when it starts with none (the parse then reports the
// format).
bool LeadingNumber(const std::string& text, double* x) {
    const char* end = nullptr;
    *x = ParseNumberC(text.c_str(), &end);
    // For "1.5 nm" the end lies behind the number and the result is true with 1.5; the unit is not
    // looked at. For "abc" the end stays at the start and the result is false.
    return end != text.c_str();
}

std::string CountText(int n) {
    // Room for the longest int: "-2147483648" has 11 characters, 12 with the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", n);
    return buffer;
}

void ShowBox(const char* text, EMessageIcon icon) {
    SMessageBox box;
    box.text = text;
    box.caption = "Lumavex";
    box.icon = icon;
    box.buttons = EMessageButtons::Ok;
    box.defaultButton = EMessageAnswer::Ok;
    ReportMessage(box);
}

// ---- loading

void LoadField(const SParamExchangeRow& row, IParamEditField* field, CLvxInParams& in) {
    // A row without a real getter has an integer one, which the code below relies on without
    // testing it.
    if (row.real) {
        CRealParam* p = row.real(in);
        field->SetText(p->Format(false));
        // Rows loaded as L::Value show a bare number, so their unit caption is left alone.
        if (row.load == L::ValueUnit) {
            field->SetUnitCaption(p->GetUnitName());
            field->UpdateUnitChecks();
        }
        return;
    }
    CIntParam* p = row.integer(in);
    const int n = p->GetValue();
    switch (row.load) {
    case L::Integer:
        field->SetText(p->Format());
        break;
    case L::Count:
        // The text is set before the parity test, so an even count stays visible beside its error.
        // For an odd count the position is the index in the series: 7 is the fourth odd number and
        // gets position 3.
        field->SetText(CountText(n));
        // The spin of an odd count steps through 1, 3, 5, …; an even stored count has no
        // position and is reported.
        if (n % 2 != 0)
            field->SetSpinPos((n - 1) / 2);
        else
            SetError(PARAM_EXCHANGE_EVEN_COUNT);
        break;
    // Here the spin position is the count itself, with no mapping to odd numbers.
    default: // CountSpin
        field->SetText(CountText(n));
        field->SetSpinPos(n);
        break;
    }
}

// ---- saving

// The real parameter parsed from the text with the general rule: remembered, parsed, marked
// modified when value or display unit changed. A refused text leaves value and unit as they
// were. Returns what it remembered.
SRealMemo ParseReal(CRealParam& p, const std::string& text, bool symmetric,
                    IParamExchangeDocument* doc) {
    const SRealMemo old = Remember(p);
    try {
        // The symmetric flag is true only for the E::Symmetric rows, the two radii 1034 and 1037;
        // the other callers pass false.
        p.Parse(text.c_str(), symmetric);
    } catch (...) {
        // The parameter model makes a typed unit the display unit even for a refused value.
        Restore(p, old);
        throw;
    }
    if (Changed(p, old))
        MarkModified(doc);
    return old;
}

// A refused text leaves by the exception without any restore here. SaveMountingOrder, whose later
// steps can throw as well, puts the old number back itself.
void ParseInt(CIntParam& p, const std::string& text, IParamExchangeDocument* doc) {
    const int old = p.GetValue();
    p.Parse(text.c_str());
    if (p.GetValue() != old)
        MarkModified(doc);
}

// Runs `effect`; when it throws, the remembered value goes back before the error is mapped.
template <class Effect> void WithRestore(CRealParam& p, const SRealMemo& old, Effect&& effect) {
    // Catches everything, memory failures included, and rethrows so that Guarded can map the
    // error. Only this one parameter goes back; whatever the effect has already changed elsewhere
    // stays changed.
    try {
        effect();
    } catch (...) {
        Restore(p, old);
        throw;
    }
}

// Layers count from 0, so with a count of 3 the last one has index 2. The range checks treat index
// 0 as the medium of incidence.
bool IsLastLayer(CLvxInParams& in, int layer) {
    return layer == in.BorderCount().GetValue() - 1;
}

// The index and permittivity checks of 1023 (imaginary part) and 1052 (real part).
void SaveIndexLayer(const SParamExchangeRow& row, const std::string& text, CLvxInParams& in,
                    IParamExchangeDocument* doc) {
    const bool imaginary = row.id == 1023;
    const int L = in.GetCurrentLayer();
    const bool last = IsLastLayer(in, L);
    CLayerParams* layer = CurrentLayer(in);
    CRealParam& p = *row.real(in);
    double x = 0.0;
    // The number is read ahead of the parse, so that the checks below can judge it while the
    // parameter still holds the old value to compare with.
    if (!LeadingNumber(text, &x)) {
        ParseReal(p, text, false, doc); // raises the format error
        return;
    }

    // The flag carries the decision over the parse: it is set while the old value is still there
    // and acted on after the new one is stored.
    in.SetOrderTableStale(0);
    // The media above and below the stack decide which orders propagate: their index is an
    // input of the Green terms, the index of an inner layer is not.
    if (std::fabs(x - p.GetValue()) >= kChangeTolerance && (imaginary ? last : (L == 0 || last)))
        in.SetOrderTableStale(1);

    bool refused = false;
    // The typed part is joined with the stored other part and converted to an index before the
    // test, because zero in one part of the permittivity says nothing about the index. A
    // permittivity of -4 with no imaginary part has the root n = 0 with k of size 2: refused for
    // layer 0, where n alone decides, but accepted for the last layer, where n and k must both be
    // 0.
    if (UsesPermittivity(in)) {
        const double re = imaginary ? layer->PermittivityRe().GetValue() : x;
        const double im = imaginary ? x : layer->PermittivityIm().GetValue();
        double n = 0.0, k = 0.0;
        ComplexSqrt(re, im, &n, &k);
        // No wave can enter a medium of incidence of index 0, nor leave through a last medium
        // without any index.
        refused = (L == 0 && n == 0.0) || (last && n == 0.0 && k == 0.0);
    } else if (imaginary) {
        // Layer 0 needs no test here: its condition concerns the real index alone, which an
        // imaginary part typed in this mode does not touch.
        refused = last && layer->RefractiveIndexRe().GetValue() == 0.0 && x == 0.0;
    } else {
        refused = (L == 0 && x == 0.0) ||
                  (last && layer->RefractiveIndexIm().GetValue() == 0.0 && x == 0.0);
    }
    // Thrown before the parse, so a refused number reaches neither the parameter nor its display
    // unit.
    if (refused)
        throw CLvxException(LVX_OUT_OF_RANGE);

    // Must come before UpdateGreenTerms, which takes no value as an argument and works from what
    // the input holds.
    ParseReal(p, text, false, doc);
    if (in.GetOrderTableStale() == 1)
        in.UpdateGreenTerms();
}

void SavePermeability(const SParamExchangeRow& row, const std::string& text, CLvxInParams& in,
                      IParamExchangeDocument* doc) {
    const bool real = row.save == E::PermeabilityRe;
    const int L = in.GetCurrentLayer();
    const bool last = IsLastLayer(in, L);
    CLayerParams* layer = CurrentLayer(in);
    CRealParam& p = *row.real(in);
    double x = 0.0;
    if (!LeadingNumber(text, &x)) {
        ParseReal(p, text, false, doc); // raises the format error
        return;
    }

    in.SetOrderTableStale(0);
    // The same split as for the index: the real part matters at both outer media, the imaginary
    // part only at the last one, and inner layers leave the terms alone.
    if (std::fabs(x - p.GetValue()) >= kChangeTolerance && (real ? (L == 0 || last) : last))
        in.SetOrderTableStale(1);
    // Only the real part is checked against zero, again on the typed number, so that a refusal
    // leaves the parameter as it was.
    if (real && ((L == 0 && x == 0.0) ||
                 (last && layer->RefractiveIndexIm().GetValue() == 0.0 && x == 0.0)))
        throw CLvxException(LVX_OUT_OF_RANGE);

    const SRealMemo old = ParseReal(p, text, false, doc);
    if (in.GetOrderTableStale() == 1)
        in.UpdateGreenTerms();

    // Skipped when only the display unit changed or the same value was typed again, so a sign
    // chosen before is not overwritten without cause.
    if (real && p.GetStoredValue() != old.stored) {
        // A medium with ε < 0 and µ < 0 has a negative index: the sign follows the medium.
        double epsRe = 0.0;
        if (UsesPermittivity(in)) {
            epsRe = layer->PermittivityRe().GetValue();
        } else {
            double im = 0.0;
            // The permittivity is the square of the index, so its real part is n² - k². For n = 1
            // and k = 3 that is -8; the imaginary part is computed along with it but not used.
            ComplexSquare(layer->RefractiveIndexRe().GetValue(),
                          layer->RefractiveIndexIm().GetValue(), &epsRe, &im);
        }
        // Read back after the parse, so it is the accepted value. With a real permittivity of -8,
        // a permeability of -1 sets the sign to 1, while +1 gives mixed signs and leaves the sign
        // as it was. A zero in either quantity also leaves it.
        const double mu = p.GetValue();
        if (epsRe < 0.0 && mu < 0.0)
            layer->OpticalConstantSign().SetValue(1);
        else if (epsRe > 0.0 && mu > 0.0)
            layer->OpticalConstantSign().SetValue(0);
    }
}

// The mounting angle rule (1045, 1054, 1357): `storedValue` in `storedUnit` is what the
// mounting keeps.
void SaveMountingAngle(const SParamExchangeRow& row, IParamEditField* field,
                       const std::string& text, CLvxInParams& in, IParamExchangeDocument* doc,
                       double storedValue, int storedUnit) {
    CRealParam& p = *row.real(in);
    // Remembered before SetUnit, so that a refused text undoes the change of unit too.
    const SRealMemo old = Remember(p);
    WithRestore(p, old, [&] {
        if (row.id != 1357) {
            // The unit menu may have changed the caption without a refresh: what the person
            // sees beside the number is the unit it is typed in.
            const int unit = UnitIdFromName(field->GetUnitText().c_str());
            // An unknown caption gives no unit, and the parameter then keeps the one it has.
            if (unit >= 0)
                p.SetUnit(unit);
        }
        // Runs after SetUnit, so a unit written in the text itself still wins over the caption.
        p.Parse(text.c_str(), false);
        if (Changed(p, old))
            MarkModified(doc);
        // Compared with the mounting memory and not with the value before the edit, in the unit in
        // which the memory was kept. Typing the kept angle again in another unit therefore does
        // not call for new terms.
        if (std::fabs(p.GetValueIn(storedUnit) - storedValue) > kChangeTolerance)
            in.UpdateGreenTerms();
        // Called even when the value has not changed. It may refuse the new geometry, and
        // WithRestore then puts the old angle back.
        in.UpdateBeamFootprint(row.id);
    });
}

void SaveMountingOrder(const SParamExchangeRow& row, const std::string& text, CLvxInParams& in,
                       IParamExchangeDocument* doc, int storedOrder) {
    CIntParam& p = *row.integer(in);
    const int old = p.GetValue();
    try {
        ParseInt(p, text, doc);
        // Like the angle rule, this measures against the order the mounting keeps, not against the
        // previous content of the field.
        if (p.GetValue() != storedOrder)
            in.UpdateGreenTerms();
        in.UpdateBeamFootprint(row.id);
    } catch (...) {
        // Also undoes an order that parsed well but was refused by the terms or the footprint.
        p.SetValue(old);
        throw;
    }
}

void SaveOddCount(const SParamExchangeRow& row, IParamEditField* field, const std::string& text,
                  CLvxInParams& in, IParamExchangeDocument* doc, int remembered) {
    CIntParam& p = *row.integer(in);
    // The count is stored first and its parity tested afterwards, so an even number has to be
    // taken out again with the value DDX_ParamEdit read before the save.
    p.Parse(text.c_str());
    const int n = p.GetValue();
    if (n % 2 == 0) {
        // A plane-wave or plane-section fan is symmetric about its central member.
        p.SetValue(remembered);
        SetError(PARAM_EXCHANGE_EVEN_COUNT);
        return;
    }
    if (n != remembered)
        MarkModified(doc);
    // The inverse of the series 1, 3, 5: a count of 5 puts the spin at 2.
    field->SetSpinPos((n - 1) / 2);
    // Only the plane section counts 1040 and 1041 have a current section to keep in bounds; the
    // wave front counts skip this.
    if (row.save == E::SectionCount)
        in.ClampCurrentSections();
}

// The collocation points typed into 1297 when that field's exchange can store them: a decimal
// integer followed by nothing but blanks, within the parameter's range. Otherwise the stored
// count: the field's own exchange then refuses the text, and the terms must not have followed
// it already.
int TypedCollocationPoints(CDataExchange* pDX, const CIntParam& points) {
    // The dialog may not contain this field; then no new count can have been typed.
    IParamEditField* field = pDX->GetParamEdit(1297);
    if (field == nullptr)
        return points.GetValue();
    const std::string t = field->GetText();
    const char* end = nullptr;
    // Read as 64 bits, so that a number too large for an int reaches CheckRange whole instead of
    // being cut to a smaller one that might pass.
    const int64_t typed = ParseIntegerC(t.c_str(), &end);
    if (end == t.c_str())
        return points.GetValue();
    // "40" followed by blanks is accepted. "40.5" and "40x" leave other characters behind the
    // integer and fall back to the stored count.
    for (const char* p = end; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return points.GetValue();
    try {
        // Used as a test only: the exception means that the count would be refused, and it is
        // swallowed here because the field's own exchange reports it.
        points.CheckRange(typed);
    } catch (const CLvxException&) {
        return points.GetValue();
    }
    return static_cast<int>(typed);
}

void SaveGreenTerms(CDataExchange* pDX, IParamEditField* field, const std::string& text,
                    CLvxInParams& in, IParamExchangeDocument* doc) {
    CIntParam& terms = in.GreenTerms();
    const int collocation = in.CollocationPoints().GetValue();
    const int c = TypedCollocationPoints(pDX, in.CollocationPoints());
    const int old = terms.GetValue();
    // When the points change in the same save, the text typed for the terms is not parsed at all.
    // In the penetrating method, 41 points give 41 / 2 + 41 % 2 = 20 + 1 = 21 terms; in the other
    // methods the terms stay as they were.
    if (c != collocation) {
        // The collocation points typed at the same time are stored after this field; the
        // penetrating method then needs half of them, rounded up, as terms.
        if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING)
            terms.SetValue(c / 2 + c % 2);
    } else {
        terms.Parse(text.c_str());
        // As many terms as points are still allowed. The parse has already stored the number, so
        // the old one is put back before the throw.
        if (terms.GetValue() > c) {
            // More expansion terms than collocation points leave the system underdetermined.
            terms.SetValue(old);
            throw CLvxException(LVX_OUT_OF_RANGE);
        }
    }
    if (terms.GetValue() != old)
        MarkModified(doc);
    // Set from the stored count, which may differ from the text when the points have decided it.
    field->SetSpinPos(terms.GetValue());
}

void SaveCollocation(IParamEditField* field, const std::string& text, CLvxInParams& in,
                     IParamExchangeDocument* doc) {
    const char* end = nullptr;
    // A text that starts with no number skips the comparison and goes on to ParseInt, which raises
    // the format error. The comparison relies on the terms having been saved first: with 50 terms
    // stored and 40 points typed, the penetrating method has already lowered the terms to 20, and
    // 40 passes.
    const double typed = ParseNumberC(text.c_str(), &end);
    if (end != text.c_str() && typed < in.GreenTerms().GetValue())
        return; // fewer points than terms: kept as it was, the reload shows the stored value
    ParseInt(in.CollocationPoints(), text, doc);
    field->SetSpinPos(in.CollocationPoints().GetValue());
}

void SaveExample(CRealParam& p, const std::string& text, IParamExchangeDocument* doc) {
    ParseReal(p, text, false, doc);
    SParamExchangeState& s = GetParamExchangeState();
    const std::string title = doc->GetTitle();
    // The title matches with or without the file extension.
    const bool example =
        title == kExampleProjectTitle || title == std::string(kExampleProjectTitle) + ".grt";
    // Saving a coefficient in any other project arms the flag. The typed value stands.
    if (!example) {
        s.exampleFlag = true;
        return;
    }
    // The first such save in the example project after the flag was armed replaces the typed value
    // with the example's coefficient and disarms the flag. Later saves there keep what was typed
    // until another project arms it again.
    if (s.exampleFlag) {
        p.SetValue(kExampleScaleCoefficient);
        s.exampleFlag = false;
    }
}

// The wavelength typed, with everything that follows it (the library indices, the lengths in
// wavelengths, the mountings, the footprint), applied to a copy of the input: its refusal is
// thrown here and the input is untouched. The copy writes nothing into the status pane, and the
// program's wavelength factors are put back.
void TryWavelengthApart(const CLvxInParams& in, const std::string& text, int controlId) {
    class CScratchDocument : public IInputDocument {
    public:
        CLvxInParams& GetInParams() override { return params; }
        // The trial must not mark the real document, so the request is dropped.
        void SetModifiedFlag(bool) override {}
        CLvxInParams params;
    } scratch;
    scratch.params.Init();
    scratch.params.CopyFrom(in);
    try {
        // Lives only inside the try, so the status pane is no longer quiet when the real
        // wavelength is applied.
        CQuietStatusPane quiet;
        ApplyWavelengthText(&scratch, text.c_str());
        scratch.params.UpdateBeamFootprint(controlId);
    } catch (...) {
        // The factors belong to the program and not to the copy, so the trial has moved them for
        // the real input as well. They are set again from the unchanged input.
        SetWavelengthUnitFactors(in);
        throw;
    }
    // Needed after a successful trial too: the real run that follows has to start from factors
    // that match the wavelength still stored.
    SetWavelengthUnitFactors(in);
}

void SaveField(CDataExchange* pDX, const SParamExchangeRow& row, IParamEditField* field,
               IParamExchangeDocument* doc, const int* remembered) {
    CLvxInParams& in = doc->GetInParams();
    const std::string text = field->GetText();
    CLvxInParams::SMountingMemory& memory = in.GetMountingMemory();
    // The save kind of the row decides what follows the parse. Refusals leave as exceptions for
    // Guarded to map, except for an even count, which is recorded directly, and too few
    // collocation points, which are passed over without an error.
    switch (row.save) {
    case E::None:
        ParseReal(*row.real(in), text, false, doc);
        break;
    case E::Symmetric:
        ParseReal(*row.real(in), text, true, doc);
        break;
    case E::Period: {
        CRealParam& p = in.Period();
        const SRealMemo old = Remember(p);
        // Taken in nm, so that the terms follow the length itself and not the unit in which it is
        // shown.
        const double nm = p.GetValueIn(LENGTH_UNIT_NM);
        CExchangeInputDocument input(doc);
        WithRestore(p, old, [&] { ApplyPeriodText(&input, text.c_str()); });
        // The period operation marks only a period that is the given quantity; the exchange
        // marks every change of what the field shows.
        if (Changed(p, old))
            MarkModified(doc);
        if (std::fabs(p.GetValueIn(LENGTH_UNIT_NM) - nm) > kChangeTolerance)
            in.UpdateGreenTerms();
        break;
    }
    case E::Frequency: {
        CRealParam& p = in.Frequency();
        const double shown = p.GetValue();
        ParseReal(p, text, false, doc);
        if (std::fabs(p.GetValue() - shown) > kChangeTolerance)
            in.UpdateGreenTerms();
        break;
    }
    case E::Wavelength: {
        CRealParam& p = in.Wavelength();
        const SRealMemo old = Remember(p);
        const double nm = p.GetValueIn(LENGTH_UNIT_NM);
        // Tried on a copy first: a wavelength the footprint check refuses has already reloaded
        // the layers' library indices and rescaled the lengths given in wavelengths, and the
        // next Check or Start would solve what the project does not show.
        TryWavelengthApart(in, text, row.id);
        // Marking is left to the wavelength operation, which reaches the document through this
        // wrapper. Unlike the period case, this one does not call MarkModified itself.
        CExchangeInputDocument input(doc);
        try {
            ApplyWavelengthText(&input, text.c_str());
            in.UpdateBeamFootprint(row.id);
        } catch (...) {
            Restore(p, old);
            // The energy scale and the unit factors depend on the wavelength, so they are set
            // again only after the old value is back.
            p.UpdateEnergyScale();
            SetWavelengthUnitFactors(in);
            throw;
        }
        if (std::fabs(p.GetValueIn(LENGTH_UNIT_NM) - nm) > kChangeTolerance)
            in.UpdateGreenTerms();
        break;
    }
    case E::BeamFootprint: {
        CRealParam& p = *row.real(in);
        // The value has to be stored before the footprint is computed from the input, so a
        // footprint that refuses it is answered by putting the old value back.
        const SRealMemo old = ParseReal(p, text, false, doc);
        WithRestore(p, old, [&] { in.UpdateBeamFootprint(row.id); });
        break;
    }
    case E::PolarAngle: {
        CRealParam& p = in.PolarAngle();
        const double deg = p.GetValueIn(ANGLE_UNIT_DEG);
        const SRealMemo old = ParseReal(p, text, false, doc);
        // Measured in degrees, so a mere change of unit leaves both the footprint and the terms
        // alone. Both updates sit in one guarded step, and a failure of either brings the old
        // angle back.
        if (std::fabs(p.GetValueIn(ANGLE_UNIT_DEG) - deg) > kChangeTolerance)
            WithRestore(p, old, [&] {
                in.UpdateBeamFootprint(row.id);
                in.UpdateGreenTerms();
            });
        break;
    }
    case E::AngularDivergence:
        ParseReal(*row.real(in), text, false, doc);
        in.UpdateGaussianWaveFrontRadius();
        break;
    case E::SectionCount:
    case E::WaveCount: {
        // Finds the count's place in kCountIds, whose order matches that of the remembered values.
        // The loop has no end test: a new row with one of these two save kinds also needs its id
        // in kCountIds and its value among those DDX_ParamEdit remembers.
        int slot = 0;
        while (kCountIds[slot] != row.id)
            ++slot;
        SaveOddCount(row, field, text, in, doc, remembered[slot]);
        break;
    }
    case E::IndexLayer:
        SaveIndexLayer(row, text, in, doc);
        break;
    case E::PermeabilityRe:
    case E::PermeabilityIm:
        SavePermeability(row, text, in, doc);
        break;
    // The mounting kinds edit shared parameters and differ in the memory they are compared with:
    // 1045 uses the Bragg values and 1054 the constant deviation values, though both store into
    // DeviationAngle.
    case E::BraggAngle:
        SaveMountingAngle(row, field, text, in, doc, memory.braggDeviation, memory.braggUnit);
        break;
    case E::ConstantDeviationAngle:
        SaveMountingAngle(row, field, text, in, doc, memory.constantDeviation,
                          memory.constantDeviationUnit);
        break;
    case E::FixFocusConst:
        SaveMountingAngle(row, field, text, in, doc, memory.fixFocusConstant, memory.fixFocusUnit);
        break;
    case E::BraggOrder:
        SaveMountingOrder(row, text, in, doc, memory.braggOrder);
        break;
    case E::ConstantDeviationOrder:
        SaveMountingOrder(row, text, in, doc, memory.constantDeviationOrder);
        break;
    case E::FixFocusOrder:
        SaveMountingOrder(row, text, in, doc, memory.fixFocusOrder);
        break;
    case E::KeepSize: {
        CRealParam& p = *row.real(in);
        SParamExchangeState& s = GetParamExchangeState();
        // Kept before the parse, because the typed size may turn out to make the profile
        // impossible only when the dependent size is solved. The restore then needs the typed
        // size's old value as well as that of the solved one.
        const SRealMemo old = Remember(p);
        s.keptValue[row.keptSlot] = old.stored;
        s.keptUnit[row.keptSlot] = old.unit;
        s.kept[row.keptSlot] = true;
        ParseReal(p, text, false, doc);
        break;
    }
    case E::Example:
        SaveExample(*row.real(in), text, doc);
        break;
    case E::Collocation:
        SaveCollocation(field, text, in, doc);
        break;
    case E::GreenTerms:
        // Gets the whole exchange, not just its own field, because it has to look at the
        // collocation points typed beside it.
        SaveGreenTerms(pDX, field, text, in, doc);
        break;
    }
}

// ---- dependent profile sizes

CRealParam* TrapezoidSize(CBorderParams* b, int id) {
    // Null for an id outside 1059 to 1063. The callers use the result without a test, so they must
    // check the range first.
    switch (id) {
    case 1059:
        return &b->LeftAngle();
    case 1060:
        return &b->RightAngle();
    case 1061:
        return &b->RidgeWidth();
    case 1062:
        return &b->BottomWidth();
    case 1063:
        return &b->Depth();
    default:
        return nullptr;
    }
}

// The depth, 1073, is absent because the sine trapezoid solver neither takes nor yields it.
CRealParam* SintraSize(CBorderParams* b, int id) {
    switch (id) {
    case 1069:
        return &b->LeftSineFrequency();
    case 1070:
        return &b->RightSineFrequency();
    case 1071:
        return &b->SintraRidgeWidth();
    case 1072:
        return &b->SintraBottomWidth();
    default:
        return nullptr;
    }
}

// The id must be in the table and have a slot; neither is tested. Keeping a size again overwrites
// what the slot held.
void Keep(int id, const CRealParam& p) {
    const SParamExchangeRow* row = FindParamExchangeRow(id);
    SParamExchangeState& s = GetParamExchangeState();
    s.keptValue[row->keptSlot] = p.GetStoredValue();
    s.keptUnit[row->keptSlot] = p.GetUnit();
    s.kept[row->keptSlot] = true;
}

// Solves the trapezoid with the solver's code; `lengthUnit` is the unit of the lengths and the
// period handed to the solver. Stores only the sizes `solved` names (ids), angles in deg and
// lengths in lengthUnit. False for an impossible shape.
bool SolveTrapezoid(CLvxInParams& in, CBorderParams* b, int code, int lengthUnit,
                    std::initializer_list<int> solved, IParamExchangeDocument* doc) {
    double left = b->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    double right = b->RightAngle().GetValueIn(ANGLE_UNIT_DEG);
    double top = b->RidgeWidth().GetValueIn(lengthUnit);
    double bottom = b->BottomWidth().GetValueIn(lengthUnit);
    double depth = b->Depth().GetValueIn(lengthUnit);
    const double period = in.Period().GetValueIn(lengthUnit);
    // The code names the unknowns: 0 to 4 stand for the left angle, right angle, ridge width,
    // bottom width and depth, in the order of ids 1059 to 1063. 5 solves both angles, 6 the depth
    // and the right angle, 7 the depth and the left angle. The solver works on the local copies,
    // so an impossible shape leaves the border untouched.
    if (!SolveTrapezoidShape(&left, &top, &depth, &right, &bottom, period, code))
        return false;
    // Only the unknowns are written back. The given sizes went through a unit conversion on the
    // way to the solver, and storing them would change them by round-off and mark the document for
    // nothing.
    for (int id : solved) {
        CRealParam* p = TrapezoidSize(b, id);
        const SRealMemo old = Remember(*p);
        const bool angle = id == 1059 || id == 1060;
        const double v = id == 1059   ? left
                         : id == 1060 ? right
                         : id == 1061 ? top
                         : id == 1062 ? bottom
                                      : depth;
        p->SetValueIn(v, angle ? ANGLE_UNIT_DEG : lengthUnit);
        if (Changed(*p, old))
            MarkModified(doc);
    }
    return true;
}

bool SolveSintra(CLvxInParams& in, CBorderParams* b, int id, IParamExchangeDocument* doc) {
    // Ids 1069 to 1072 become codes 0 to 3: left frequency, right frequency, ridge width, bottom
    // width. An id outside that range would make SintraSize return null below.
    const int code = id - 1069;
    const bool frequency = code <= 1;
    // The widths and the period must reach the solver in one common unit. A solved width uses its
    // own display unit; a frequency has no length unit, so the period's serves.
    const int lengthUnit = frequency ? in.Period().GetUnit() : SintraSize(b, id)->GetUnit();
    double left = b->LeftSineFrequency().GetValue();
    double right = b->RightSineFrequency().GetValue();
    double top = b->SintraRidgeWidth().GetValueIn(lengthUnit);
    double bottom = b->SintraBottomWidth().GetValueIn(lengthUnit);
    const double period = in.Period().GetValueIn(lengthUnit);
    if (!SolveSintraShape(&left, &top, &right, &bottom, period, code))
        return false;
    CRealParam* p = SintraSize(b, id);
    const SRealMemo old = Remember(*p);
    const double v = code == 0 ? left : code == 1 ? right : code == 2 ? top : bottom;
    // A frequency is a plain number and is stored without a unit.
    if (frequency)
        p->SetValue(v);
    else
        p->SetValueIn(v, lengthUnit);
    if (Changed(*p, old))
        MarkModified(doc);
    return true;
}

void RestoreKept(CRealParam& p, int slot) {
    SParamExchangeState& s = GetParamExchangeState();
    if (!s.kept[slot])
        return; // this slot was not changed since the last restore
    RestoreStoredValue(p, s.keptValue[slot], s.keptUnit[slot]);
    // Each kept value is used once; a second restore must not bring back a size from an earlier
    // edit.
    s.kept[slot] = false;
}

// The mounting check: `found` false puts the kept values back and fails the exchange.
void FailMounting(CDataExchange* pDX) {
    // The mounting checks call this last, after the kept values are back in the input.
    SetError(PARAM_EXCHANGE_NO_MESSAGE);
    pDX->Fail();
}

} // namespace

// ---- state and table

SParamExchangeState& GetParamExchangeState() {
    // One state for the whole program. Exchanges cannot be interleaved, since each start wipes the
    // error of the one before.
    static SParamExchangeState state;
    return state;
}

void ResetParamExchangeState() {
    // Unlike StartExchange, this also forgets the kept sizes and the example flag.
    GetParamExchangeState() = SParamExchangeState{};
}

std::span<const SParamExchangeRow> GetParamExchangeTable() {
    return kTable;
}

const SParamExchangeRow* FindParamExchangeRow(int id) {
    // Finds the first row whose id is not smaller and then tests for equality. For 1020 it lands
    // on the row of 1022, the ids differ, and the result is null.
    const auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                                     [](const SParamExchangeRow& r, int v) { return r.id < v; });
    return it != std::end(kTable) && it->id == id ? &*it : nullptr;
}

// ---- routines

void DDX_ParamEdit(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc) {
    StartExchange();
    CLvxInParams& in = doc->GetInParams();
    // Read before anything is parsed, in the order of kCountIds, so that an even count can be
    // replaced by the number that was there before.
    const int remembered[4] = {in.MeridionalSections().GetValue(), in.SagittalSections().GetValue(),
                               in.WaveFrontMeridionalSections().GetValue(),
                               in.WaveFrontSagittalSections().GetValue()};
    in.SetOrderTableStale(0);

    IParamEditField* field = pDX->PrepareParamEdit(nIDC);
    const SParamExchangeRow* row = FindParamExchangeRow(nIDC);
    // An id without a row or without a field fails the exchange with no text of its own, and
    // neither the field nor the parameter is touched.
    if (row == nullptr || field == nullptr) {
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
        return;
    }
    Guarded([&] {
        // The save leaves early, because each save kind runs the footprint update itself where it
        // needs one; the update below belongs to loading.
        if (pDX->IsSaving()) {
            SaveField(pDX, *row, field, doc, remembered);
            return;
        }
        LoadField(*row, field, in);
        // The grooved width and height follow the beam after every load.
        if (!GetParamExchangeState().error)
            in.UpdateBeamFootprint(nIDC);
    });
}

void ReportParamExchangeError(CDataExchange* pDX) {
    // Reads the state of the last exchange, so it must run before another one starts and clears
    // it.
    const SParamExchangeState& s = GetParamExchangeState();
    if (!s.error)
        return;
    // The order must match the exchange codes: code 1 takes the first text, code 4 the last. Any
    // other code fails the exchange without a box here.
    static const char* const kTexts[] = {"Invalid unit", "Illegal format", "Value out of range",
                                         "Please enter odd value"};
    if (s.code >= 1 && s.code <= 4)
        ShowBox(kTexts[s.code - 1], EMessageIcon::Warning);
    pDX->Fail();
}

void DDX_TrapezoidParam(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc) {
    // Loading shows the stored size like any other field; only a save computes it.
    if (!pDX->IsSaving()) {
        DDX_ParamEdit(pDX, nIDC, doc);
        return;
    }
    StartExchange();
    // The field is prepared but its text is never read: on saving, this size is the unknown and
    // comes from the other sizes.
    pDX->PrepareParamEdit(nIDC);
    CLvxInParams& in = doc->GetInParams();
    bool solved = true;
    // A failure of the parameter model here is no typing error: it shows its own box, and the
    // report routine then restores the profile.
    const bool ran = RunReported([&] {
        CBorderParams* b = CurrentBorder(in);
        // An id outside both ranges solves nothing and counts as solved, so no error is set.
        if (nIDC >= 1059 && nIDC <= 1063) {
            CRealParam* p = TrapezoidSize(b, nIDC);
            // Kept before solving, so that the report routine can undo this size together with the
            // typed one.
            Keep(nIDC, *p);
            const bool angle = nIDC <= 1060;
            // A solved length uses its own display unit. An angle has none to offer for the
            // widths, so the period's unit is used to bring them together.
            const int unit = angle ? in.Period().GetUnit() : p->GetUnit();
            solved = SolveTrapezoid(in, b, nIDC - 1059, unit, {nIDC}, doc);
        } else if (nIDC >= 1069 && nIDC <= 1072) {
            Keep(nIDC, *SintraSize(b, nIDC));
            solved = SolveSintra(in, b, nIDC, doc);
        }
    });
    if (!ran || !solved)
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
}

void DDX_TrapezoidParamPair(CDataExchange* pDX, int id1, int id2, IParamExchangeDocument* doc) {
    if (!pDX->IsSaving()) {
        DDX_ParamEdit(pDX, id1, doc);
        // Tested between the two loads, because the second one starts by clearing the error and
        // would hide a failure of the first.
        if (GetParamExchangeState().error)
            return;
        DDX_ParamEdit(pDX, id2, doc);
        return;
    }
    StartExchange();
    pDX->PrepareParamEdit(id1);
    CLvxInParams& in = doc->GetInParams();
    bool solved = true;
    const bool ran = RunReported([&] {
        CBorderParams* b = CurrentBorder(in);
        // Both angles are the default unknowns. Depth with the left angle is solver code 7 and
        // depth with any other partner is code 6, which takes the right angle. A first id other
        // than 1063 ends up with the two angles, whatever the second id is.
        int code = 5;
        int a = 1059, c = 1060;
        if (id1 == 1063 && id2 == 1059) {
            code = 7;
            a = 1063;
            c = 1059;
        } else if (id1 == 1063) {
            code = 6;
            a = 1063;
            c = 1060;
        }
        // Both unknowns are kept before the solver's results are stored, since one impossible pair
        // has to be undone as a whole.
        Keep(a, *TrapezoidSize(b, a));
        Keep(c, *TrapezoidSize(b, c));
        solved = SolveTrapezoid(in, b, code, in.Period().GetUnit(), {a, c}, doc);
    });
    if (!ran || !solved)
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
}

void ReportProfileExchangeError(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc) {
    if (!GetParamExchangeState().error)
        return;
    // The profile is back in its old state before the box appears. An id outside both ranges fails
    // the exchange with neither a restore nor a box.
    if (nIDC >= 1059 && nIDC <= 1063) {
        RestoreTrapezoidParams(doc);
        ShowBox("ERROR: Trapezoid impossible", EMessageIcon::Error);
    } else if (nIDC >= 1069 && nIDC <= 1072) {
        RestoreSintraParams(doc);
        ShowBox("ERROR: Sine trapezoid impossible", EMessageIcon::Error);
    }
    pDX->Fail();
}

void ReportTrapezoidExchangeError(CDataExchange* pDX, IParamExchangeDocument* doc) {
    if (!GetParamExchangeState().error)
        return;
    // The same as for a single trapezoid size, but without an id to choose the profile, so it fits
    // only exchanges of the plain trapezoid, such as a solved pair.
    RestoreTrapezoidParams(doc);
    ShowBox("ERROR: Trapezoid impossible", EMessageIcon::Error);
    pDX->Fail();
}

void RestoreTrapezoidParams(IParamExchangeDocument* doc) {
    RunReported([&] {
        CBorderParams* b = CurrentBorder(doc->GetInParams());
        // Only slots marked as kept are written, so sizes untouched since the last restore stay as
        // they are. Because the sine trapezoid shares these slots, the restore called must fit the
        // profile whose sizes were kept.
        RestoreKept(b->RidgeWidth(), KEPT_RIDGE);
        RestoreKept(b->BottomWidth(), KEPT_LAND);
        RestoreKept(b->Depth(), KEPT_DEPTH);
        RestoreKept(b->LeftAngle(), KEPT_LEFT);
        RestoreKept(b->RightAngle(), KEPT_RIGHT);
    });
}

void RestoreSintraParams(IParamExchangeDocument* doc) {
    RunReported([&] {
        CBorderParams* b = CurrentBorder(doc->GetInParams());
        RestoreKept(b->SintraRidgeWidth(), KEPT_RIDGE);
        RestoreKept(b->SintraBottomWidth(), KEPT_LAND);
        // The solver never changes this depth, but a save of field 1073 keeps its old value in
        // this slot.
        RestoreKept(b->SintraDepth(), KEPT_DEPTH);
        RestoreKept(b->LeftSineFrequency(), KEPT_LEFT);
        RestoreKept(b->RightSineFrequency(), KEPT_RIGHT);
    });
}

void ValidateConstantDeviationMounting(CDataExchange* pDX, IParamExchangeDocument* doc) {
    CLvxInParams& in = doc->GetInParams();
    double angle = 0.0;
    // Only the existence of a solution matters here; the computed angle is dropped.
    if (in.ComputeConstantDeviationIncidence(&angle))
        return;
    const CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    RunReported([&] {
        // Returns to the deviation and order the mounting keeps, not to the content before the
        // last edit. Both go back together, as the check judged them together.
        SetInUnit(in.DeviationAngle(), m.constantDeviation, m.constantDeviationUnit);
        in.OrderNumber().SetValue(m.constantDeviationOrder);
    });
    FailMounting(pDX);
}

void ValidateBraggMounting(CDataExchange* pDX, IParamExchangeDocument* doc) {
    CLvxInParams& in = doc->GetInParams();
    double angle = 0.0;
    // Success changes nothing, so the check can be repeated freely.
    if (in.ComputeBraggIncidence(&angle))
        return;
    const CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    RunReported([&] {
        // Writes the same two parameters as the constant deviation check, but from the Bragg
        // memory, so the check called has to fit the mounting in use.
        SetInUnit(in.DeviationAngle(), m.braggDeviation, m.braggUnit);
        in.OrderNumber().SetValue(m.braggOrder);
    });
    FailMounting(pDX);
}

void ValidateFixFocusMounting(CDataExchange* pDX, IParamExchangeDocument* doc) {
    CLvxInParams& in = doc->GetInParams();
    double angle = 0.0;
    // This check is given the stored order and constant explicitly, so both fields must have been
    // saved before it runs.
    if (in.ComputeFixFocusIncidence(in.OrderNumber().GetValue(), in.FixFocusConst().GetValue(),
                                    &angle))
        return;
    const CLvxInParams::SMountingMemory& m = in.GetMountingMemory();
    RunReported([&] {
        SetInUnit(in.FixFocusConst(), m.fixFocusConstant, m.fixFocusUnit);
        in.OrderNumber().SetValue(m.fixFocusOrder);
    });
    FailMounting(pDX);
}

void DDX_PermittivityPair(CDataExchange* pDX, int idRe, int idIm, IParamExchangeDocument* doc) {
    StartExchange();
    CLvxInParams& in = doc->GetInParams();
    // Both fields are looked up before any text is read, so a dialog that lacks one of them fails
    // without a half-stored pair.
    IParamEditField* im = pDX->GetParamEdit(idIm);
    IParamEditField* re = pDX->PrepareParamEdit(idRe);
    if (re == nullptr || im == nullptr) {
        SetError(PARAM_EXCHANGE_NO_MESSAGE);
        return;
    }
    Guarded([&] {
        CLayerParams* layer = CurrentLayer(in);
        CRealParam& epsRe = layer->PermittivityRe();
        CRealParam& epsIm = layer->PermittivityIm();
        if (!pDX->IsSaving()) {
            re->SetText(epsRe.Format(false));
            im->SetText(epsIm.Format(false));
            return;
        }
        CRealParam& nRe = layer->RefractiveIndexRe();
        CRealParam& nIm = layer->RefractiveIndexIm();
        // The index pair is remembered too, because it is recomputed from the permittivity below
        // and has to go back with it.
        const SRealMemo old[4] = {Remember(nRe), Remember(nIm), Remember(epsRe), Remember(epsIm)};
        try {
            ParseReal(epsRe, re->GetText(), false, doc);
            // The fields are prepared in the order in which their texts are parsed: idRe while the
            // real part is read, idIm from here on.
            pDX->PrepareParamEdit(idIm);
            ParseReal(epsIm, im->GetText(), false, doc);
            const int L = in.GetCurrentLayer();
            const bool last = IsLastLayer(in, L);
            // Decided from the stored values, so a change of unit alone does not count. The real
            // part matters for layer 0 and the last layer, the imaginary part only for the last.
            const bool stale = (epsIm.GetStoredValue() != old[3].stored && last) ||
                               (epsRe.GetStoredValue() != old[2].stored && (L == 0 || last));
            double n = 0.0, k = 0.0;
            // The pair is judged as a whole, after both texts are in; a test after the first one
            // would mix a new real part with an old imaginary part. A permittivity of 4 with no
            // imaginary part gives n = 2, k = 0 and passes.
            ComplexSqrt(epsRe.GetValue(), epsIm.GetValue(), &n, &k);
            // Checked before anything follows from it: a refused pair must leave no trace.
            if ((L == 0 && n == 0.0) || (last && n == 0.0 && k == 0.0))
                throw CLvxException(LVX_OUT_OF_RANGE);
            // Keeps the refractive index in step with the permittivity, so both descriptions of
            // the layer name the same medium.
            nRe.SetValueIn(n, REAL_UNIT_PLAIN);
            nIm.SetValueIn(k, REAL_UNIT_PLAIN);
            in.SetOrderTableStale(stale ? 1 : 0);
            // Runs after the index pair is stored, so that the terms are computed from a layer
            // whose two descriptions agree.
            if (stale)
                in.UpdateGreenTerms();
        } catch (...) {
            // ParseReal undoes only the text it refused. When the imaginary part fails, the real
            // part has already been accepted, so the whole set goes back here before the error is
            // mapped.
            Restore(nRe, old[0]);
            Restore(nIm, old[1]);
            Restore(epsRe, old[2]);
            Restore(epsIm, old[3]);
            throw;
        }
    });
}
