#include "kernel/scan_step_dependents.h"

#include "kernel/beam_footprint.h"
#include "kernel/ri_library_reader.h"
#include "model/base/cmpl.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <string>

namespace {

// Longest library file name handed to the reader (the reader's name buffer).
constexpr size_t kMaxFileName = 254;

// The refractive index of every layer the computation uses.
void UpdateLayerOptics(CInParams& in) {
    const int layers = in.BorderCount().GetValue();
    int treated = layers;
    // The penetrating solver with a perfectly conducting substrate never looks at the
    // substrate's optics.
    if (in.CalculationMode().GetValue() == CALCULATION_PENETRATING &&
        in.ResonanceCalculationMode().GetValue() == CONDUCTIVITY_PERFECT)
        --treated;
    const double wavelength = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    for (int i = 0; i < treated; ++i) {
        CLayerParams* layer = in.GetLayerList().GetLayer(i);
        double n = 1.0, k = 0.0;
        if (layer->UseCustomRI().GetValue() == 0) {
            const char* stored = layer->FileName().GetString();
            std::string name = stored != nullptr ? stored : "";
            if (name.size() > kMaxFileName)
                name.resize(kMaxFileName);
            const int result = ReadRefractiveIndexFile(name.c_str(), wavelength, i, layers - 1, &n,
                                                       &k, layer->InterpolationType().GetValue());
            if (result >= RI_READ_NO_FILE && result <= RI_READ_BAD_KIND) {
                n = 1.0;
                k = 0.0;
            }
        } else if (layer->UseCustomPermittivity().GetValue() == 1) {
            // n + ik = sqrt(ε' + iε''), the principal root (k ≥ 0 for ε'' ≥ 0).
            const Cmpl root = SqrtCmpl(
                Cmpl(layer->PermittivityRe().GetValue(), layer->PermittivityIm().GetValue()));
            n = root.re;
            k = root.im;
            // The medium of incidence must carry the incident wave unattenuated.
            if (i == 0 && n == 0)
                throw CCheckException(CHECK_TOP_INDEX_ZERO);
            if (i == 0 && k > 0)
                throw CCheckException(CHECK_TOP_INDEX_LOSSY);
        } else {
            continue;
        }
        layer->RefractiveIndexRe().SetValue(n);
        layer->RefractiveIndexIm().SetValue(k);
    }
}

} // namespace

void UpdateScanStepDependents(CInParams& in) {
    UpdateLayerOptics(in);
    // The mounting fixes the incidence for each wavelength (and order): recompute it for the
    // step's values. For the general mounting this is the step's polar angle itself.
    in.PolarAngle().SetValueIn(in.ComputeIncidenceAngle(0, 0), ANGLE_UNIT_RADIAN);
    FitGroovedAreaToBeam(&in);
    if (in.WaveFrontShape().GetValue() != WAVE_FRONT_PLANE) {
        const int i = (in.MeridionalSections().GetValue() - 1) / 2;
        const int j = (in.SagittalSections().GetValue() - 1) / 2;
        in.WaveFrontRadius().SetValueIn(in.GetSourceDistance(i, j), LENGTH_UNIT_NM);
    }
}
