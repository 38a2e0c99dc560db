#include "model/term_count_rule.h"

#include "common/task_records.h"
#include "model/scan_params.h"

#include <algorithm>
#include <cmath>

namespace {

// ⌊L·numerator / denominator + 0.5⌋: L scaled with the number of collocation points, the
// product in 64-bit integers, the division in double. A denominator that is not positive
// (no input has one) leaves L as it is.
int32_t ScaleTerms(int32_t L, int32_t numerator, int32_t denominator) {
    if (denominator <= 0)
        return L;
    const int64_t product = static_cast<int64_t>(L) * numerator;
    return static_cast<int32_t>(std::floor(static_cast<double>(product) / denominator + 0.5));
}

// The separating solver's order rule: every order that starts (stops) propagating needs one
// more (one less) term, but never more terms than collocation points.
int32_t OrderTerms(int32_t L, int32_t rangeN, int32_t ordersBefore, int32_t ordersNow) {
    const int64_t terms = std::max<int64_t>(0, static_cast<int64_t>(L) + ordersNow - ordersBefore);
    return static_cast<int32_t>(std::min<int64_t>(rangeN, terms));
}

// Parameter 0 sets a value outright, parameter 1 only raises it.
int32_t Take(int parameterIndex, int32_t current, int32_t value) {
    return parameterIndex == 0 ? value : std::max(current, value);
}

} // namespace

TermCountRule GetTermCountRule(int group, int kind) {
    switch (group) {
    case SCAN_GROUP_REAL:
        if (kind < 0 || kind >= kScanRealKinds)
            return TERM_RULE_NONE;
        return (kind == SCAN_REAL_WAVELENGTH || kind == SCAN_REAL_POLAR_ANGLE ||
                kind == SCAN_REAL_PERIOD || kind == SCAN_REAL_FREQUENCY)
                   ? TERM_RULE_ORDERS
                   : TERM_RULE_SCALE;
    case SCAN_GROUP_INT:
        if (kind < 0 || kind >= kScanIntKinds)
            return TERM_RULE_NONE;
        if (kind == SCAN_INT_COLLOCATION_POINTS)
            return TERM_RULE_POINTS;
        if (kind == SCAN_INT_TERM_COUNT)
            return TERM_RULE_TERMS;
        return TERM_RULE_SCALE;
    case SCAN_GROUP_LB:
        if (kind < 0 || kind >= kScanLBKinds)
            return TERM_RULE_NONE;
        // The optical constants of a layer move the orders' angles.
        return ((kind >= SCAN_LB_INDEX_RE && kind <= SCAN_LB_PERMITTIVITY_IM) ||
                kind == SCAN_LB_PERMEABILITY_RE || kind == SCAN_LB_PERMEABILITY_IM)
                   ? TERM_RULE_ORDERS
                   : TERM_RULE_SCALE;
    default:
        return TERM_RULE_NONE;
    }
}

bool TermCountRuleNeedsOrders(TermCountRule rule, bool lOwn, int calculationMode) {
    return calculationMode == 0 && !lOwn && (rule == TERM_RULE_ORDERS || rule == TERM_RULE_POINTS);
}

STermCounts ApplyTermCountRule(int parameterIndex, const STermStep& step, STermCounts current,
                               int calculationMode) {
    STermCounts out = current;
    const bool penetrating = calculationMode != 0;
    switch (step.rule) {
    case TERM_RULE_NONE:
        return out;
    case TERM_RULE_SCALE:
    case TERM_RULE_ORDERS:
        if (step.lOwn)
            out.L = Take(parameterIndex, out.L, step.rangeL);
        else if (penetrating)
            out.L = Take(parameterIndex, out.L, ScaleTerms(out.L, step.rangeN, out.N));
        else if (step.rule == TERM_RULE_ORDERS)
            out.L = Take(parameterIndex, out.L,
                         OrderTerms(out.L, step.rangeN, step.ordersBefore, step.ordersNow));
        out.N = Take(parameterIndex, out.N, step.rangeN);
        return out;
    case TERM_RULE_POINTS: {
        // The range's N is only the reference the scanned number of points is compared with.
        const int32_t reference = Take(parameterIndex, out.N, step.rangeN);
        out.N = step.scannedValue;
        if (step.lOwn)
            out.L = Take(parameterIndex, out.L, step.rangeL);
        else if (penetrating)
            out.L = Take(parameterIndex, out.L, ScaleTerms(out.L, out.N, reference));
        else
            out.L = Take(parameterIndex, out.L,
                         OrderTerms(out.L, step.rangeN, step.ordersBefore, step.ordersNow));
        return out;
    }
    case TERM_RULE_TERMS:
        out.L = step.scannedValue;
        out.N = Take(parameterIndex, out.N, step.rangeN);
        return out;
    }
    return out;
}
