/*
 * Scans a range of layers with TestLayerBorderIntersection, which decides both what the search
 * reports and when the repair may stop. The repair changes the layers' shifts in place, in
 * ascending order, and returns the indices it touched.
 */
#include "gui/editor/folder_intersections.h"

#include "gui/editor/border_intersection.h"
#include "gui/input/lvx_in_params.h"
#include "model/layer_params.h"

#include <algorithm>

namespace {

// Layer k's shift := `relative` periods, given and shown in the period's display unit.
void SetRelativeShift(CLvxInParams& in, int layer, double relative) {
    const int unit = in.Period().GetUnit();
    CRealParam& shift = in.GetLayerList().GetLayer(layer)->Shift();
    shift.SetUnit(unit);
    shift.SetValue(relative * in.Period().GetValueIn(unit));
}

} // namespace

int FindIntersectingLayer(const CLvxInParams& in, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (TestLayerBorderIntersection(in, i))
            return i;
    return -1;
}

bool HasLayersToSeparate(const CLvxInParams& in, int first, int last) {
    if (first == 0 && (last == 0 || last == 1))
        return false;
    return in.BorderCount().GetValue() != first + 1;
}

std::vector<int> RemoveFolderIntersections(CLvxInParams& in, int first, int last) {
    std::vector<int> changed;
    const int count = in.BorderCount().GetValue();
    for (int i = std::max(first, 1); i <= last; ++i) {
        if (i == count - 1 || !TestLayerBorderIntersection(in, i))
            continue;
        const double separating = GetLayerSeparatingShift(in, i);
        SetRelativeShift(in, i, separating);
        double margin = kSeparationMargin;
        for (int n = 0; n <= kSeparationDoublings && TestLayerBorderIntersection(in, i); ++n) {
            // The margin is added to the separating shift, not to the previous try: the tries are
            // separating + 1e-6, + 2e-6, + 4e-6 and so on. Counting n = 0 to 20 gives at most 21
            // of them, the last with 1e-6 · 2^20 ≈ 1.05 periods.
            SetRelativeShift(in, i, separating + margin);
            margin *= 2.0;
        }
        changed.push_back(i);
    }
    return changed;
}
