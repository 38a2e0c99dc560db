/*
 * Applies edits of the period, the wavelength, a layer's index or a whole border to the project's
 * input. A period or wavelength edit notes the old value, sets the new one, refreshes the factor
 * of the matching relative unit and passes the ratio new/old to RescaleRelativeLengths, so that
 * lengths shown in that unit keep their number. A changed wavelength then also re-reads the
 * library indices and derives the permittivities from them.
 */
#include "gui/input/input_edit.h"

#include "common/status_pane.h"
#include "common/storage.h"
#include "gui/input/input_document.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/lvx_in_params_detail.h"
#include "gui/input/report_exception.h"
#include "kernel/input_check_rules.h"
#include "kernel/ri_library_reader.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/lvx_exception.h"
#include "model/unit_copy.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace lvx_input_detail;

namespace {

// value (in `unit`) × ratio, set back in the same unit.
void Scale(CRealParam& param, int unit, double ratio) {
    // The ratio is one of lengths, so `unit` has to be proportional to length: doubling a number
    // in eV would halve the wavelength.
    param.SetValueIn(param.GetValueIn(unit) * ratio, unit);
}

// Sets the period through `set`, then the factor of "1/d" and the rescaling of everything shown
// relative to the period.
void ApplyPeriod(IInputDocument* doc, const std::function<void(CRealParam&)>& set) {
    CLvxInParams& in = doc->GetInParams();
    CRealParam& period = in.Period();
    const int unit = period.GetUnit();
    const double old = period.GetValue();
    set(period);
    // Read in the old unit even if `set` changed it, so that the ratio compares like with like:
    // 1000 nm replaced by 0.5 µm gives 500 / 1000 = 0.5.
    const double now = period.GetValueIn(unit);
    // A change of unit alone counts too. Under another choice than VARY_PERIOD the period is still
    // set and the lengths rescaled, but the project is not marked here.
    if (in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD &&
        (now != old || period.GetUnit() != unit))
        doc->SetModifiedFlag(true);
    SetInversePeriodUnitFactor(1.0 / period.GetValueIn(LENGTH_UNIT_M));
    RescaleRelativeLengths(doc, now / old, LENGTH_UNIT_INVERSE_PERIOD);
}

} // namespace

// ---- units, index and permittivity

int UnitIdFromName(const char* name) {
    if (name == nullptr)
        return -1;
    // Length names are tried first, so a name found in both families gives the length id. The id
    // alone does not tell its family.
    for (int family : {UNIT_FAMILY_LENGTH, UNIT_FAMILY_ANGLE})
        for (int unit = 0; unit < GetUnitCount(family); ++unit)
            if (std::strcmp(GetUnitName(family, unit), name) == 0)
                return unit;
    return -1;
}

// With re = n and im = k this turns an index into a permittivity: 1.5 + 0.1i gives 2.25 - 0.01 =
// 2.24 and 2 · 1.5 · 0.1 = 0.3.
void ComplexSquare(double re, double im, double* outRe, double* outIm) {
    *outRe = re * re - im * im;
    *outIm = 2.0 * re * im;
}

void ComplexSqrt(double re, double im, double* n, double* k) {
    // The index of a permittivity, the rule the Solver's input check resolves layers by.
    PermittivityToIndex(re, im, n, k);
}

bool UpdatePermittivityFromIndex(CLayerParams* layer) {
    return RunReported([layer] {
        double re = 0.0, im = 0.0;
        ComplexSquare(layer->RefractiveIndexRe().GetValueIn(REAL_UNIT_PLAIN),
                      layer->RefractiveIndexIm().GetValueIn(REAL_UNIT_PLAIN), &re, &im);
        layer->PermittivityRe().SetValueIn(re, REAL_UNIT_PLAIN);
        layer->PermittivityIm().SetValueIn(im, REAL_UNIT_PLAIN);
    });
}

// ---- border copy

bool CopyBorderParams(CInParams* in, int src, int dst) {
    return RunReported([in, src, dst] {
        CBorderParams* from = in->GetBorderPool().GetBorder(src);
        CBorderParams* to = in->GetBorderPool().GetBorder(dst);
        // Source and target may be the same border, which then needs no copy.
        if (from == to)
            return;
        CStorage stream(CStorage::kDefaultBlockSize);
        // The values travel through the border's own serialisation, so Write and Read must agree
        // on the order of the fields.
        from->Write(&stream);
        stream.Rewind();
        to->Read(&stream);
        CopyBorderUnits(*to, *from);
    });
}

// ---- period and wavelength

void ApplyPeriodText(IInputDocument* doc, const char* text) {
    ApplyPeriod(doc, [text](CRealParam& period) { period.Parse(text, false); });
}

void SetPeriodAndRescale(IInputDocument* doc, double value, int unit) {
    ApplyPeriod(doc, [value, unit](CRealParam& period) {
        // -1 means that the caller names no unit, and the number goes to SetValue as it is.
        if (unit == -1)
            period.SetValue(value);
        else
            period.SetValueIn(value, unit);
    });
}

// Halving a period of 1000 nm gives ratio 0.5: a beam width of 2000 nm, shown as 2 periods,
// becomes 1000 nm and still shows 2. A beam width shown in nm stays as it is.
void RescaleRelativeLengths(IInputDocument* doc, double ratio, int unit) {
    CLvxInParams& in = doc->GetInParams();
    // A wavelength shown in wavelengths is always 1: scaling it would undo the wavelength just
    // typed.
    if (unit != LENGTH_UNIT_INVERSE_WAVELENGTH && in.Wavelength().GetUnit() == unit)
        Scale(in.Wavelength(), LENGTH_UNIT_M, ratio);
    for (CRealParam* p :
         {&in.WaveFrontRadius(), &in.BeamWidth(), &in.BeamHeight(), &in.GroovedWidth(),
          &in.GrooveHeight(), &in.MeridionalRadius(), &in.SagittalRadius()})
        if (p->GetUnit() == unit)
            Scale(*p, LENGTH_UNIT_M, ratio);
    // A ratio of 1 within rounding leaves the borders untouched and shows no notice about
    // resizing.
    if (std::fabs(ratio - 1.0) <= 1e-15)
        return;

    // Border sizes are lengths of the groove, which is drawn to the period: after a period
    // change they all follow it; otherwise only those shown in the changed unit.
    const int periodUnit = in.Period().GetUnit();
    const CLayerList& layers = in.GetLayerList();
    const int count = layers.GetCount();
    std::vector<int> seen;
    // Layer 0 is left out, so its border index, shift and profile offset are not looked at.
    for (int i = 1; i < count; ++i) {
        CLayerParams* layer = layers.GetLayer(i);
        const int slot = layer->GetBorderIndex();
        // Layers can share a border slot, and a shared border must be scaled once: ratio 0.5
        // applied for two layers would leave a quarter of the size. A negative slot has no border
        // to scale.
        if (slot >= 0 && std::find(seen.begin(), seen.end(), slot) == seen.end()) {
            seen.push_back(slot);
            CBorderParams* border = in.GetBorderPool().GetBorder(slot);
            for (CRealParam* size : {&border->RidgeWidth(), &border->BottomWidth(),
                                     &border->Depth(), &border->SintraRidgeWidth(),
                                     &border->SintraBottomWidth(), &border->SintraDepth()})
                if (unit == LENGTH_UNIT_INVERSE_PERIOD || size->GetUnit() == unit)
                    Scale(*size, periodUnit, ratio);
        }
        // These belong to the layer and not to the border, so they need no check for sharing, and
        // even a period change scales them only when they are shown in the relative unit.
        for (CRealParam* length : {&layer->Shift(), &layer->ProfileOffset()})
            if (length->GetUnit() == unit)
                Scale(*length, periodUnit, ratio);
    }
    if (unit == LENGTH_UNIT_INVERSE_PERIOD)
        WriteStatusPane("All borders have been resized according to new period/frequency", 0);
}

void ApplyWavelengthText(IInputDocument* doc, const char* text) {
    CLvxInParams& in = doc->GetInParams();
    CRealParam& wavelength = in.Wavelength();
    const int unit = wavelength.GetUnit();
    const double shown = wavelength.GetValue();
    // Taken before parsing, which overwrites the wavelength; the ratio below needs the old length.
    const double oldNm = wavelength.GetValueIn(LENGTH_UNIT_NM);
    wavelength.ParseWavelength(text, unit == LENGTH_UNIT_EV);
    SetWavelengthUnitFactors(in);
    // The ratio of the wavelengths themselves: a length in wavelengths keeps its relative value
    // whatever unit the wavelength is shown in (an energy falls as the wavelength grows).
    RescaleRelativeLengths(doc, wavelength.GetValueIn(LENGTH_UNIT_NM) / oldNm,
                           LENGTH_UNIT_INVERSE_WAVELENGTH);
    // Number and unit are both compared, since 500 nm and 500 µm show the same number. A change of
    // unit alone goes on and reads the libraries again.
    if (wavelength.GetValue() == shown && wavelength.GetUnit() == unit)
        return;

    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    WriteStatusPane("Recalculating refractive indices...", 0);
    const double lambda = wavelength.GetValueIn(LENGTH_UNIT_NM);
    const CLayerList& layers = in.GetLayerList();
    const int count = layers.GetCount();
    bool library = false;
    for (int i = 0; i < count; ++i) {
        CLayerParams* layer = layers.GetLayer(i);
        if (layer->UseCustomRI().GetValue() != 0)
            continue;
        library = true;
        double n = 0.0, k = 0.0;
        const int result =
            ReadRefractiveIndexFile(layer->FileName().GetString(), lambda, i, count - 1, &n, &k,
                                    RIInterpolationKind(layer->InterpolationType().GetValue()));
        // An extrapolated index is accepted like one read within the table.
        if (result == RI_READ_OK || result == RI_READ_EXTRAPOLATED) {
            layer->RefractiveIndexRe().SetValueIn(n, REAL_UNIT_PLAIN);
            layer->RefractiveIndexIm().SetValueIn(k, REAL_UNIT_PLAIN);
            UpdatePermittivityFromIndex(layer);
            continue;
        }
        const char* notice =
            result == RI_READ_BAD_KIND
                ? "RI library for layer %i doesn't match, custom refractive index was set"
                : "RI library error at layer %i, custom refractive index was set";
        WriteStatusPane(FormatNotice(notice, i).c_str(), 0);
        // The layer keeps the index it had and becomes custom, so later wavelength changes skip it
        // until a library is chosen again.
        layer->UseCustomRI() = 1;
        layer->FileName().SetString("none");
    }
    WriteStatusPane(library ? "Refractive indices updated."
                            : "All refractive indices are custom and remain unchanged.",
                    0);
    // Run last, once the new wavelength and indices are in place.
    in.UpdateMountingAvailability();
    in.UpdateEchelleBlazeLists();
}
