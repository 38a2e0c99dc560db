// The numbers of collocation points N and of ±terms or orders L of a scan step.
//
// Every step of a scanning plan is computed with its own N ("General number of collocation
// points") and L ("number of Green function (or its normal derivatives) terms"). They start at
// the task input's values and are updated once per scanned parameter of the step, in the order
// of the step (parameter 0, then parameter 1 of a two-dimensional step), right after the
// parameter's value has been written into the step's input. This file is the one place that
// says how: the task server applies it when it builds a step, and the reports apply the same
// function when they show a step's "Current" and "Default" numbers, so that what a report shows
// is what the step was computed with.
//
// The rules, with N_r, L_r the range's N and L (the task input's N and L where the range has
// no own value), N, L the step input's current values:
//
//   N rule      parameter 0: N = N_r; parameter 1: N = N_r only when N < N_r.
//   own L       (the range has its own L, any kind) parameter 0: L = L_r; parameter 1: only
//               when L < L_r.
//   scale       (S) penetrating solver ("calculation mode" ≠ 0): L = ⌊L·N_r / N + 0.5⌋ with N
//               before the N rule; separating solver: L unchanged.
//   orders      (O) penetrating solver: as scale. Separating solver: the order count of the
//               step tells how many more terms are needed,
//                   L = min(N_r, max(0, L + orders_now − orders_before)),
//               orders_before counted on the step input before any value was written, orders_now
//               right after this parameter's value was written.
//   points      (integer kind 3, the scanned value v is N itself) reference = N after the N
//               rule; N = v; then without own L: penetrating L = ⌊L·v / reference + 0.5⌋,
//               separating as the orders rule; with own L the own-L rule.
//   terms       (integer kind 4, the scanned value v is L itself) L = v, then the N rule.
//
// For parameter 1 every L rule only raises L (the larger of the current and the rule's value);
// the scanned value of kinds 3 and 4 is written as it is. L rules run before the N rule.
// Products are formed in 64-bit integers, the division in double.
//
// The report's "Default" number of terms is the same chain with every own-L flag ignored.
#pragma once

#include <cstdint>

// How a kind's L follows its step when its range has no own L.
enum TermCountRule : int32_t {
    TERM_RULE_NONE = -1,  // not a scannable kind: N and L unchanged
    TERM_RULE_SCALE = 0,  // S
    TERM_RULE_ORDERS = 1, // O: the kind changes the number of propagating orders
    TERM_RULE_POINTS = 2, // integer kind 3, "Number of collocation points"
    TERM_RULE_TERMS = 3,  // integer kind 4, "Maximal number of  +/- terms or orders"
};

// The rule of a kind: group 1 (real kinds 0..14), 2 (integer kinds 0..6), 3 (layer and border
// kinds 0..15); TERM_RULE_NONE for any other group or kind.
//   real:    O for 1 wavelength, 2 polar angle, 8 period, 9 frequency; S for the others
//   integer: P for 3, T for 4; S for the others
//   layer:   O for 1..4 (refractive index, permittivity) and 6, 7 (permeability); S for 0, 5
//            and the border kinds 8..15
TermCountRule GetTermCountRule(int group, int kind);

// N and L of a step input.
struct STermCounts {
    int32_t N = 0;
    int32_t L = 0;
    bool operator==(const STermCounts&) const = default;
};

// What one scanned parameter of the step brings.
struct STermStep {
    TermCountRule rule = TERM_RULE_NONE;
    int32_t rangeN = 0;       // N_r: the range's own N, else the task input's N
    int32_t rangeL = 0;       // L_r: the range's own L, else the task input's L
    bool lOwn = false;        // the range has its own L
    int32_t scannedValue = 0; // v for TERM_RULE_POINTS and TERM_RULE_TERMS
    int32_t ordersBefore = 0; // propagating orders of the step input before any value
    int32_t ordersNow = 0;    // propagating orders after this parameter's value
};

// The counts after parameter `parameterIndex` (0 or 1) of a step; `current` are the counts
// before it, calculationMode the input's "calculation mode" (0 separating solver).
STermCounts ApplyTermCountRule(int parameterIndex, const STermStep& step, STermCounts current,
                               int calculationMode);

// Whether the update reads orders_now (the separating solver's orders rule, and the points
// rule without own L): a caller need count the propagating orders only then.
bool TermCountRuleNeedsOrders(TermCountRule rule, bool lOwn, int calculationMode);
