#include "reports/in_params_copy.h"

#include "common/storage.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"

#include <algorithm>

namespace {

// The byte form holds values only; the display unit of each real parameter (in which the
// reports show it) is carried over by hand.
void CopyRealUnits(CParamsBlock& to, const CParamsBlock& from) {
    if (!to.IsInitialized() || !from.IsInitialized())
        return;
    const int n = std::min(to.GetCount(), from.GetCount());
    for (int i = 0; i < n; ++i) {
        auto* t = dynamic_cast<CRealParam*>(to.GetParam(i));
        const auto* f = dynamic_cast<const CRealParam*>(from.GetParam(i));
        if (!t || !f)
            continue;
        t->SetUnit(f->GetUnit());
        // A wavelength shown as a photon energy scales with its own value.
        t->UpdateEnergyScale();
    }
}

void CopyBorderUnits(CBorderParams& to, const CBorderParams& from) {
    CopyRealUnits(to, from);
    CopyRealUnits(to.PolyProfile(), from.PolyProfile());
    CopyRealUnits(to.TrigProfile(), from.TrigProfile());
    CopyRealUnits(to.SplineProfile(), from.SplineProfile());
    // Section profiles that exist already are only looked up (nothing is made), so reading
    // them through the non-const lookups leaves the source as it is.
    auto& source = const_cast<CBorderParams&>(from);
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n) {
        if (from.IsSectionKindMade(SECTION_POLYGONAL) && to.IsSectionKindMade(SECTION_POLYGONAL))
            CopyRealUnits(*to.GetSectionPolyProfile(n), *source.GetSectionPolyProfile(n));
        if (from.IsSectionKindMade(SECTION_TRIGONOMETRIC) &&
            to.IsSectionKindMade(SECTION_TRIGONOMETRIC))
            CopyRealUnits(*to.GetSectionTrigProfile(n), *source.GetSectionTrigProfile(n));
        if (from.IsSectionKindMade(SECTION_CUBIC_SPLINE) &&
            to.IsSectionKindMade(SECTION_CUBIC_SPLINE))
            CopyRealUnits(*to.GetSectionSplineProfile(n), *source.GetSectionSplineProfile(n));
    }
}

} // namespace

std::unique_ptr<CInParams> CopyInParams(const CInParams& in) {
    CStorage stream(8192);
    // Writing brings the array lengths of the block in line with their counts first, which
    // changes neither its values nor its byte form: writing a const input is safe.
    const_cast<CInParams&>(in).Write(&stream);
    auto copy = std::make_unique<CInParams>();
    copy->Init();
    stream.Rewind();
    copy->Read(&stream);

    CopyRealUnits(*copy, in);
    const CLayerList& from = in.GetLayerList();
    const CLayerList& to = copy->GetLayerList();
    const int layers = std::min(from.GetCount(), to.GetCount());
    for (int k = 0; k <= layers; ++k)
        CopyRealUnits(*to.GetLayer(k), *from.GetLayer(k));
    const CBorderPool& pool = in.GetBorderPool();
    for (int slot = 0; slot < pool.GetCapacity(); ++slot)
        if (pool.GetRefCount(slot) > 0 && copy->GetBorderPool().GetRefCount(slot) > 0)
            CopyBorderUnits(*copy->GetBorderPool().GetAt(slot), *pool.GetAt(slot));
    return copy;
}
