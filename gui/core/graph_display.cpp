/*
 * Works out what a graph picture shows: its bounds from the drawable points, its axis captions
 * from the stored texts and units, and the captions and scan steps of its functions. The
 * function-level calls unpack the packed keys of a function and pass the fields on, to the caption
 * builders or to the step lookup that fits the key's class. Bounds accumulate in the options
 * object, so ResetBounds has to run before RecomputeBounds whenever the boxes should be able to
 * shrink.
 */
#include "gui/core/graph_display.h"

#include "gui/core/function_key.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/core/plottable_function.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

#include <algorithm>
#include <cmath>
#include <limits>

void SGraphDisplayOptions::ResetBounds() {
    // Starting inside out lets the first drawable point set both minimum and maximum, with no
    // special case for it. The Z limits are left as they are.
    const double big = std::numeric_limits<double>::max();
    extents.xMin = big;
    extents.yMin = big;
    extents.xMax = -big;
    extents.yMax = -big;
    dataBounds = extents;
    view = extents;
}

bool SGraphDisplayOptions::RecomputeBounds(CFunctionSet& graph) {
    // Compared at the end to detect growth. Bounds of 0 to 10 with points from 2 to 8 stay
    // unchanged, while a point at 12 widens them to 0 to 12.
    const SBoundsBox before = dataBounds;
    for (const auto& entry : graph.GetEntries()) {
        const SFunctionPoints* points = entry.second.GetPoints();
        if (points == nullptr)
            continue;
        for (const SFunctionPoint& p : points->points) {
            if (!IsDrawablePoint(p))
                continue;
            dataBounds.xMin = std::min(dataBounds.xMin, p.x);
            dataBounds.xMax = std::max(dataBounds.xMax, p.x);
            dataBounds.yMin = std::min(dataBounds.yMin, p.y);
            dataBounds.yMax = std::max(dataBounds.yMax, p.y);
        }
    }
    extents = dataBounds;
    const bool changed = !(dataBounds == before);
    // The view is replaced only when the data bounds moved, so a zoomed view survives a
    // recomputation that finds nothing new.
    if (changed)
        view = dataBounds;
    return changed;
}

bool IsDrawablePoint(const SFunctionPoint& point) {
    return !point.IsInvalid() && std::isfinite(point.x) && std::isfinite(point.y);
}

namespace {

std::string WithoutAt(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '@'), text.end());
    return text;
}

} // namespace

std::string FormatArgumentCaption(const std::string& stored, int axisType, int unit,
                                  bool hasFunctions) {
    std::string text = stored;
    // An "@" in the stored text suppresses the unit, except for diffraction angles. With unit deg,
    // "Angle" on an angle axis becomes "Angle, deg" and "Angle@" becomes "Angle"; on a diffraction
    // angle axis both become "Angle, deg".
    const bool noAt = text.find('@') == std::string::npos;
    if (hasFunctions && ((axisType != AXIS_TYPE_REAL && axisType != AXIS_TYPE_DISCRETE && noAt) ||
                         axisType == AXIS_TYPE_DIFFRACTION_ANGLE)) {
        text += ", ";
        text += GetAxisUnitName(unit);
    }
    return WithoutAt(text);
}

std::string GetXAxisCaption(const CFunctionSet& graph) {
    return FormatArgumentCaption(graph.GetXCaption(), graph.GetXType(), graph.GetXUnit(),
                                 !graph.IsEmpty());
}

// Unlike the X rule, this one gives "@" no meaning and leaves it in the text, and a discrete axis
// does get its unit.
std::string GetYAxisCaption(const CFunctionSet& graph) {
    std::string text = graph.GetYCaption();
    if (!graph.IsEmpty() && graph.GetYType() != AXIS_TYPE_REAL) {
        text += ", ";
        text += GetAxisUnitName(graph.GetYUnit());
    }
    return text;
}

std::string GetZAxisCaption(const CFunctionSet& graph) {
    return FormatArgumentCaption(graph.GetZCaption(), graph.GetXType(), graph.GetZUnit(),
                                 !graph.IsEmpty());
}

std::string GetFunctionLegendName(const CFunction& fn, const CFunctionSet& graph) {
    const SFunctionKeyFields k = UnpackFunctionKey(fn.firstKey);
    return GetFunctionName(k.id, k.variant, k.orderOrStep, graph.GetXType(), graph.GetYType());
}

std::string GetFunctionListCaption(const CFunction& fn) {
    const SFunctionKeyFields first = UnpackFunctionKey(fn.firstKey);
    std::string prefix;
    // A fixed step of -1 means there is no step of another parameter to name: the second key is
    // then not unpacked and the prefix stays empty.
    if (first.fixedStep != -1) {
        const SFunctionKeyFields second = UnpackFunctionKey(fn.secondKey);
        prefix =
            GetScanStepCaption(second.kind, second.parameterClass, second.variant, second.range,
                               second.orderOrStep, -1, second.item, false, first.scanning + 50, "");
    }
    return GetScanStepCaption(first.kind, first.parameterClass, first.variant, first.range,
                              first.orderOrStep, first.fixedStep, first.item, false,
                              first.scanning + 50, prefix);
}

// The key's class selects the lookup, and the index is handed on without a range check here.
// Callers must expect null, which also comes back when no plan is open.
CStepOutParams* GetPointStepOut(const CFunction& fn, int index) {
    CScanParams* plan = GetOpenScanParams();
    if (plan == nullptr)
        return nullptr;
    const SFunctionKeyFields k = UnpackFunctionKey(fn.firstKey);
    switch (k.parameterClass) {
    case FUNCTION_KEY_CLASS_INT:
        return ScanInt_FindStepOut(plan, k.kind, k.range, index);
    case FUNCTION_KEY_CLASS_REAL:
        return ScanReal_FindStepOut(plan, k.kind, k.range, index);
    case FUNCTION_KEY_CLASS_ITEM:
        return ScanLB_FindStepOut(plan, k.kind, k.item, k.range, index, k.scanning + 50);
    default:
        return nullptr;
    }
}

bool PointHasBalanceWarning(const CFunction& fn, int index) {
    // Tested before the lookup, so functions of other variants never search the plan.
    if (UnpackFunctionKey(fn.firstKey).variant != 0)
        return false;
    const CStepOutParams* step = GetPointStepOut(fn, index);
    return step != nullptr && HasBalanceWarning(*step);
}
