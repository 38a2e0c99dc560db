// The rules of the accuracy view (CLvxAccuracyDialogView) as plain code over the project's input
// and scanning plan, so that they hold without a window: what the solver-type and conductivity
// buttons change, and where the spins of the number of collocation points N and of the number
// of Green function terms L go.
//
// The number of terms L follows N by four rules, one per place, and they differ on purpose:
//   - the Separating button: min(N, CountPropagatingOrders() + 1), the orders the kernel counts;
//   - the view's refresh under the separating solver: min(largest |order| of the order table
//     + 1, N) (CLvxInParams::UpdateGreenTermsFromOrderTable);
//   - the Penetrating button: trunc(N / 2);
//   - the N spin and a typed N under the penetrating solver: ceil(N / 2) (the exchange's rule
//     for a typed N, param_exchange.h).
//
//   if (ApplySeparatingSolver(in, plan)) view->UpdateData(false);
#pragma once

#include "gui/editor/scroll_codes.h"

class CLvxInParams;
class CScanParams;

// ---- the controls of template 112

enum EAccuracyControl : int {
    kAccuracyPenetrating = 1011,
    kAccuracySeparating = 1082,
    kAccuracyGauss = 1085,
    kAccuracyFom = 1086,
    kAccuracyPerfect = 1083,
    kAccuracyFinite = 1084,
    kAccuracyConvergence = 1295,
    kAccuracyEqualS = 1076,
    kAccuracyEqualX = 1077,
    kAccuracyCollocation = 1297, // N
    kAccuracyTerms = 1319,       // L
    kAccuracyCache = 1010,
    kAccuracyParalleling = 1015,
    kAccuracyNearField = 1021,
};

// The spins' ranges: N within 10 ... 10000, L within 0 ... 10000 and never above N.
inline constexpr int kMinCollocationPoints = 10;
inline constexpr int kMaxCollocationPoints = 10000;

// ---- spins

// The new L from L by a turn of its spin with N collocation points: lines of 1 and pages of 10
// within 0 ... N, the thumb's position up to N, the top N, the bottom 1; any other code keeps L.
int TermsSpinValue(int step, int L, int N, int position);
// The new N from N by a turn of its spin: lines of 1 and pages of 10 within 10 ... 10000, the
// thumb's position within them, the top 10000, the bottom 10; any other code keeps N.
int CollocationSpinValue(int step, int N, int position);

// ---- what the buttons change

// The separating solver: the conductivity chosen for the penetrating one carries over, L :=
// min(N, CountPropagatingOrders() + 1), and the scanning plan follows L (RewriteSolverRanges,
// first range to last). False, nothing changed, when the solver is separating already.
bool ApplySeparatingSolver(CLvxInParams& in, CScanParams& plan);
// The penetrating solver: the Gauss algorithm always (the penetrating solver has no other);
// then, unless the solver is penetrating already (false), the conductivity of the separating
// one carries over, L := trunc(N / 2), and the plan follows L (last range to first).
bool ApplyPenetratingSolver(CLvxInParams& in, CScanParams& plan);
// The plan after L changed with the solver: every range's L (Scan_SetAllRangesL); every range
// of "Number of collocation points" (integer kind 3) gets the N L, its step kept as the person
// set it; every range of "Maximal number of +/- terms or orders" (kind 4) becomes the single
// value L (start, end L, unit step), taken from the first range to the last or, with
// `lastToFirst`, from the last to the first: L grows with the penetrating solver and falls
// with the separating one, and a range is moved before the neighbour it would run into.
// Refusals (ranges that would cross) stay in the plan's error code.
void RewriteSolverRanges(CScanParams& plan, int L, bool lastToFirst);

// The conductivity of the lowest border under the current solver (perfect or finite), with the
// mountings that depend on it: perfect takes Bragg and Blazed away (their notices) and a
// current one falls back to General; finite re-evaluates them and the echelle and blaze
// candidates. Under the separating solver the order table becomes stale: the transmitted
// orders come or go, and with them L.
void ApplyConductivity(CLvxInParams& in, bool finite);
