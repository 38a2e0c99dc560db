/*
 * Decides from the input parameters which layer controls can be edited and which texts replace
 * their values, and changes the current layer's source of optical constants. GetLayerRole sorts
 * the layer by its index and, for the last one, by the conductivity setting;
 * ComputeLayerViewEnables turns the role into maps that the caller applies to the controls.
 * RefreshLayerFromLibrary and SetLayerCustomSource write to the layer itself inside RunReported,
 * then re-evaluate the mountings, since these follow the changed input. The formatting functions
 * at the end do not depend on the locale.
 */
#include "gui/editor/layer_view_rules.h"

#include "common/data_folders.h"
#include "common/status_pane.h"
#include "gui/input/input_edit.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "kernel/ri_library_reader.h"
#include "model/check_exception.h"
#include "model/layer_params.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <charconv>

namespace {

// Every constant edit, the lists, Browse and the interpolation buttons; the interpolation
// buttons and the constants take turns by the source.
void ChooseBySource(SLayerViewEnables& on, bool custom) {
    // These writes replace earlier entries, so a role that keeps one of these controls fixed has
    // to set it after this call, as Top does with kLayerConstantIm.
    on.enabled[kLayerConstantRe] = custom;
    on.enabled[kLayerConstantIm] = custom;
    for (int id : kLayerInterpolationButtons)
        on.enabled[id] = !custom;
}

void SetListsAndBrowse(SLayerViewEnables& on, bool enabled) {
    on.enabled[kLayerQuantity] = enabled;
    on.enabled[kLayerSource] = enabled;
    on.enabled[kLayerBrowse] = enabled;
}

// The infinite constants of a perfect conductor, as the quantity chosen shows them.
void SetPerfectConductorTexts(SLayerViewEnables& on, bool permittivity) {
    // The index is 0 + i∞ and the permittivity its square, −∞, so the infinite part moves from the
    // imaginary field to the real one. The permeability texts are the same for both quantities.
    on.texts[kLayerConstantRe] = permittivity ? kMinusInfinityText : "0";
    on.texts[kLayerConstantIm] = permittivity ? "0" : kInfinityText;
    on.texts[kLayerPermeabilityRe] = kMinusInfinityText;
    on.texts[kLayerPermeabilityIm] = "0";
}

void SetSemiInfiniteDistances(SLayerViewEnables& on) {
    on.texts[kLayerMinThickness] = kSemiInfinityText;
    on.texts[kLayerMaxDistance] = kSemiInfinityText;
}

} // namespace

// Each of the two modes has its own conductivity parameter, and the one belonging to the other
// mode is ignored. In any further mode the last layer counts as finite.
bool IsLastLayerPerfectlyConducting(const CLvxInParams& in) {
    const int mode = in.CalculationMode().GetValue();
    return (mode == CALCULATION_PENETRATING &&
            in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT) ||
           (mode == CALCULATION_SEPARATING &&
            in.NormalCalculationMode().GetValue() == CONDUCTIVITY_PERFECT);
}

// With n = 4, layer 0 is Top, 1 and 2 are Inner and 3 is one of the Last roles. Top is tested
// before the last index, so with n = 1 the single layer is Top.
ELayerRole GetLayerRole(const CLvxInParams& in, int layer) {
    const int n = in.BorderCount().GetValue();
    if (layer < 0 || layer >= n)
        return ELayerRole::None;
    if (layer == 0)
        return ELayerRole::Top;
    if (layer < n - 1)
        return ELayerRole::Inner;
    return IsLastLayerPerfectlyConducting(in) ? ELayerRole::LastPerfect : ELayerRole::LastFinite;
}

CLayerParams* GetCurrentLayerParams(const CLvxInParams& in) {
    const int layer = in.GetCurrentLayer();
    if (layer < 0 || layer > in.GetLayerList().GetCount())
        return nullptr;
    return in.GetLayerList().GetLayer(layer);
}

// Only reads the input. The role's own rules are written first and the rules shared by several
// roles after them, so a later write to the same id wins. An id missing from a map is one the rule
// says nothing about: an inner layer gets no texts, and its fields keep showing their real values.
SLayerViewEnables ComputeLayerViewEnables(const CLvxInParams& in, bool enable) {
    SLayerViewEnables on;
    const ELayerRole role = GetLayerRole(in, in.GetCurrentLayer());
    const CLayerParams* layer = GetCurrentLayerParams(in);
    // Both maps are still empty here, so a caller that walks them leaves its controls as they are.
    if (role == ELayerRole::None || layer == nullptr)
        return on;
    const bool custom = layer->UseCustomRI().GetValue() == 1;
    const bool permittivity = layer->UseCustomPermittivity().GetValue() == 1;
    const bool last = role == ELayerRole::LastFinite || role == ELayerRole::LastPerfect;

    // Locked controls still need the substitute texts, or they would go on showing values that
    // mean nothing for this layer. forceCustom and hideLibrary stay false on this path, and the
    // facet controls get no entry.
    if (!enable) {
        if (last) {
            on.texts[kLayerShift] = kSemiInfinityText;
            // The distances of the layer shown before would stand for this one.
            SetSemiInfiniteDistances(on);
            if (role == ELayerRole::LastPerfect)
                SetPerfectConductorTexts(on, permittivity);
        } else if (role == ELayerRole::Top) {
            on.texts[kLayerShift] = kSemiInfinityText;
            on.texts[kLayerOffset] = "0";
            SetSemiInfiniteDistances(on);
        }
        SetListsAndBrowse(on, false);
        for (int id : {kLayerOffset, kLayerShift, kLayerConstantRe, kLayerConstantIm,
                       kLayerPermeabilityRe, kLayerPermeabilityIm, kLayerPositive, kLayerNegative})
            on.enabled[id] = false;
        for (int id : kLayerInterpolationButtons)
            on.enabled[id] = false;
        return on;
    }

    switch (role) {
    case ELayerRole::Top:
        SetListsAndBrowse(on, true);
        on.texts[kLayerShift] = kSemiInfinityText;
        on.enabled[kLayerShift] = false;
        on.enabled[kLayerPermeabilityRe] = true;
        on.enabled[kLayerPermeabilityIm] = false;
        on.texts[kLayerOffset] = "0";
        on.enabled[kLayerOffset] = false;
        ChooseBySource(on, custom);
        // Light comes from a lossless medium: its index has no imaginary part.
        on.enabled[kLayerConstantIm] = false;
        SetSemiInfiniteDistances(on);
        break;
    case ELayerRole::LastFinite:
        ChooseBySource(on, custom);
        on.enabled[kLayerPermeabilityRe] = true;
        on.enabled[kLayerPermeabilityIm] = true;
        SetListsAndBrowse(on, true);
        break;
    case ELayerRole::LastPerfect:
        SetPerfectConductorTexts(on, permittivity);
        for (int id :
             {kLayerConstantRe, kLayerConstantIm, kLayerPermeabilityRe, kLayerPermeabilityIm})
            on.enabled[id] = false;
        // The input is const here, so the switch to custom values is passed to the caller as a
        // flag.
        on.forceCustom = true;
        on.hideLibrary = true;
        // The quantity stays selectable because it decides which pair of infinite constants is
        // shown.
        on.enabled[kLayerQuantity] = true;
        on.enabled[kLayerSource] = false;
        on.enabled[kLayerBrowse] = false;
        for (int id : kLayerInterpolationButtons)
            on.enabled[id] = false;
        break;
    // None has already returned above, so only Inner arrives here.
    default: // Inner
        ChooseBySource(on, custom);
        on.enabled[kLayerShift] = true;
        on.enabled[kLayerPermeabilityRe] = true;
        on.enabled[kLayerPermeabilityIm] = true;
        SetListsAndBrowse(on, true);
        break;
    }
    // Shared by both Last roles, whose own cases leave kLayerShift unset; the medium has no lower
    // border, hence no finite thickness to enter.
    if (last) {
        on.texts[kLayerShift] = kSemiInfinityText;
        on.enabled[kLayerShift] = false;
        SetSemiInfiniteDistances(on);
    }
    // The branches differ only in kLayerOffset, which the Top case has already locked at "0".
    if (role != ELayerRole::Top) {
        on.enabled[kLayerOffset] = true;
        on.enabled[kLayerPositive] = true;
        on.enabled[kLayerNegative] = true;
    } else {
        on.enabled[kLayerPositive] = true;
        on.enabled[kLayerNegative] = true;
    }
    for (int id : {kLayerLeftFacet, kLayerRightFacet, kLayerLeftFacetUnit, kLayerRightFacetUnit})
        on.enabled[id] = true;
    return on;
}

void UpdateMountingsInBlock(CLvxInParams& in) {
    // Declared outside RunReported so that the block spans both updates and any error report. An
    // error in the first update skips the second.
    CStatusPaneBlock block;
    RunReported([&] {
        in.UpdateMountingAvailability();
        in.UpdateEchelleBlazeLists();
    });
}

SLibraryRefresh RefreshLayerFromLibrary(CLvxInParams& in, const std::string& fileName,
                                        bool reportMissing) {
    SLibraryRefresh r;
    // Returns before anything is touched: the code stays -1, and the mountings are not
    // re-evaluated either.
    if (fileName.empty())
        return r;
    const bool ran = RunReported([&] {
        // Without a current layer the lambda just ends, so RunReported does not fail; the result
        // keeps success false and code -1.
        CLayerParams* layer = GetCurrentLayerParams(in);
        if (layer == nullptr)
            return;
        double n = 0.0, k = 0.0;
        // The layer's own kind as it stands: a kind no reader knows is the reader's to refuse.
        r.code = ReadRefractiveIndexFile(
            fileName.c_str(), in.Wavelength().GetValueIn(LENGTH_UNIT_NM), in.GetCurrentLayer(),
            in.BorderCount().GetValue() - 1, &n, &k, layer->InterpolationType().GetValue());
        // An extrapolated value is accepted like one from the table; only the bitmap tells them
        // apart.
        if (r.code == RI_READ_OK || r.code == RI_READ_EXTRAPOLATED) {
            std::string folder, fullPath, stored;
            GetRefractiveIndicesFolder(folder);
            // Done before the first write, so an error while finding the folder or splitting the
            // name leaves the layer unchanged.
            SplitLibraryFileName(fileName.c_str(), folder, fullPath, stored);
            layer->RefractiveIndexRe().SetValueIn(n, REAL_UNIT_PLAIN);
            layer->RefractiveIndexIm().SetValueIn(k, REAL_UNIT_PLAIN);
            // Has to follow both index writes, because the permittivity is the square of the index
            // just stored: 1.5 + 2i gives −1.75 + 6i.
            UpdatePermittivityFromIndex(layer);
            layer->FileName().SetString(stored.c_str());
            layer->UseCustomRI() = 0;
            r.success = true;
            r.changed = true;
            r.status = "RI updated";
            r.bitmap =
                r.code == RI_READ_EXTRAPOLATED ? kLibraryExtrapolatedBitmap : kLibraryInTableBitmap;
            return;
        }
        // The quiet case: the layer keeps its source, file name and constants, and the caller
        // learns of the absent file only through r.code.
        if (r.code == RI_READ_NO_FILE && !reportMissing)
            return;
        switch (r.code) {
        case RI_READ_NO_FILE:
            r.message = "Error: can't find RI library";
            r.status = "Error updating RI";
            break;
        case RI_READ_BAD_DATA:
            r.message = "Error: RI library contains errors";
            r.status = "Error updating RI";
            break;
        case RI_READ_BAD_KIND:
            r.message = "RI library doesn't match: bad results of interpolation/extrapolation";
            r.status = "RI library doesn't match";
            break;
        default:
            r.status = "Error updating RI";
            break;
        }
        // Reached by each reported failure. The numeric constants are kept and become custom
        // values; only the source flag and the file name change.
        layer->UseCustomRI() = 1;
        layer->FileName().SetString("none");
        r.changed = true;
    });
    // r.code still holds the reader's result if the error came after the reading, and -1 if it
    // came before the reader returned.
    if (!ran) {
        r.success = false;
        r.bitmap = kLibraryInTableBitmap;
    }
    UpdateMountingsInBlock(in);
    return r;
}

void SetLayerCustomSource(CLvxInParams& in) {
    RunReported([&] {
        CLayerParams* layer = GetCurrentLayerParams(in);
        if (layer == nullptr)
            return;
        layer->UseCustomRI() = 1;
        if (in.GetCurrentLayer() == 0) {
            // The medium of incidence back to vacuum: ε = n² = 1.
            layer->RefractiveIndexRe().SetValue(1.0);
            // Index and permittivity are reset together, since the view can show either and the
            // two must agree.
            layer->RefractiveIndexIm().SetValue(0.0);
            layer->PermittivityRe().SetValue(1.0);
            layer->PermittivityIm().SetValue(0.0);
        }
    });
    UpdateMountingsInBlock(in);
}

// The catch stands around RunReported because a CCheckException passes through it. A false result
// tells the caller not to go on with the steps that depend on this one.
bool RunViewStep(const std::function<void()>& body) {
    try {
        return RunReported(body);
    } catch (const CCheckException& e) {
        // A profile that cannot be built for measuring (a wall a polygon turns back on) is the
        // person's to mend; the command stops here.
        ReportInputError(e.GetMessage());
        return false;
    }
}

std::string FormatFacetThickness(bool ok, double value) {
    // The exact comparison works because −1 is a marker that a double holds exactly; any other
    // value, negative ones included, is printed as a number.
    if (!ok || value == -1.0)
        return kNotDefinedText;
    // As "%.10lf" writes it, whatever numeric locale the desktop gave the process.
    char text[400];
    // The largest double has 309 digits before the point; with sign, point and ten decimals that
    // makes 321 characters, so 400 suffice. to_chars writes no terminating zero, hence the string
    // built from the end pointer. 2.5 gives "2.5000000000".
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 10);
    return std::string(text, end.ptr);
}

std::string FormatExchangeDouble(double value) {
    // As "%.15g" writes it, whatever numeric locale the desktop gave the process.
    char text[64];
    // Trailing zeros are dropped and large or tiny values take an exponent: 0.1 + 0.2 gives "0.3"
    // and 1e20 gives "1e+20". Fifteen digits with sign, point and exponent stay far below 64
    // characters.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, end.ptr);
}
