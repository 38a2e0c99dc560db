#include "model/term_count_rule.h"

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
    case 1:
        if (kind < 0 || kind > 14)
            return TERM_RULE_NONE;
        return (kind == 1 || kind == 2 || kind == 8 || kind == 9) ? TERM_RULE_ORDERS
                                                                  : TERM_RULE_SCALE;
    case 2:
        if (kind < 0 || kind > 6)
            return TERM_RULE_NONE;
        if (kind == 3)
            return TERM_RULE_POINTS;
        if (kind == 4)
            return TERM_RULE_TERMS;
        return TERM_RULE_SCALE;
    case 3:
        if (kind < 0 || kind > 15)
            return TERM_RULE_NONE;
        return ((kind >= 1 && kind <= 4) || kind == 6 || kind == 7) ? TERM_RULE_ORDERS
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
