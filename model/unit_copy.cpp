#include "model/unit_copy.h"

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/params_block.h"
#include "model/profile_params.h"
#include "model/scalar_params.h"

#include <algorithm>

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
    const bool poly =
        from.IsSectionKindMade(SECTION_POLYGONAL) && to.IsSectionKindMade(SECTION_POLYGONAL);
    const bool trig = from.IsSectionKindMade(SECTION_TRIGONOMETRIC) &&
                      to.IsSectionKindMade(SECTION_TRIGONOMETRIC);
    const bool spline =
        from.IsSectionKindMade(SECTION_CUBIC_SPLINE) && to.IsSectionKindMade(SECTION_CUBIC_SPLINE);
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n) {
        if (poly)
            CopyRealUnits(*to.GetSectionPolyProfile(n), *source.GetSectionPolyProfile(n));
        if (trig)
            CopyRealUnits(*to.GetSectionTrigProfile(n), *source.GetSectionTrigProfile(n));
        if (spline)
            CopyRealUnits(*to.GetSectionSplineProfile(n), *source.GetSectionSplineProfile(n));
    }
}

void CopyLayerUnits(CInParams& to, const CInParams& from) {
    // Both lists walked side by side: a lookup by index walks the list each time.
    LayerIterator source(from.GetLayerList(), true);
    for (LayerIterator target(to.GetLayerList(), true); target.HasMore() && source.HasMore();
         target.Next(), source.Next())
        CopyRealUnits(*target.GetItem(), *source.GetItem());
    const CBorderPool& pool = from.GetBorderPool();
    const int slots = std::min(pool.GetCapacity(), to.GetBorderPool().GetCapacity());
    for (int slot = 0; slot < slots; ++slot)
        if (pool.GetRefCount(slot) > 0 && to.GetBorderPool().GetRefCount(slot) > 0)
            CopyBorderUnits(*to.GetBorderPool().GetAt(slot), *pool.GetAt(slot));
}

void CopyInputUnits(CInParams& to, const CInParams& from) {
    CopyRealUnits(to, from);
    CopyLayerUnits(to, from);
}
