// The accuracy view's rules over a project's input and scanning plan, without a display: the
// spins of N and L for every scroll code, the plan's ranges after a change of solver type when
// their slots have gaps, and L taken from the table of propagating orders (the grating
// equation) by the view's refresh.
#include "gui/editor/accuracy_view_rules.h"
#include "gui/input/tests/input_test_support.h"
#include "model/param_codes.h"
#include "model/scan_int.h"
#include "model/scan_params.h"
#include "model/units.h"

#include <gtest/gtest.h>

namespace {

using lvxtest::NewProject;

TEST(AccuracyViewRules, TheTermsSpinNeverLeavesZeroToN) {
    struct Case {
        int step, L, N, position, expected;
    };
    const Case cases[] = {
        {kScrollLineUp, 49, 50, 0, 50},
        {kScrollLineUp, 50, 50, 0, 50},
        {kScrollLineDown, 1, 50, 0, 0},
        {kScrollLineDown, 0, 50, 0, 0},
        {kScrollPageUp, 45, 50, 0, 50},
        {kScrollPageUp, 20, 50, 0, 30},
        {kScrollPageDown, 5, 50, 0, 0},
        {kScrollPageDown, 25, 50, 0, 15},
        {kScrollThumbPosition, 7, 50, 51, 50},
        {kScrollThumbPosition, 7, 50, 12, 12},
        {kScrollTop, 7, 50, 0, 50},
        {kScrollBottom, 7, 50, 0, 1},
        {kScrollThumbTrack, 7, 50, 30, 7},
        {kScrollEnd, 7, 50, 30, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermsSpinValue(c.step, c.L, c.N, c.position), c.expected)
            << c.step << " from " << c.L << " at " << c.position;
}

TEST(AccuracyViewRules, TheCollocationSpinStaysWithinTenToTenThousand) {
    struct Case {
        int step, N, position, expected;
    };
    const Case cases[] = {
        {kScrollLineUp, 9999, 0, 10000},
        {kScrollLineUp, 10000, 0, 10000},
        {kScrollLineDown, 11, 0, 10},
        {kScrollLineDown, 10, 0, 10},
        {kScrollPageUp, 9995, 0, 10000},
        {kScrollPageDown, 15, 0, 10},
        {kScrollPageDown, 100, 0, 90},
        {kScrollThumbPosition, 100, 9, 10},
        {kScrollThumbPosition, 100, 10, 10},
        {kScrollThumbPosition, 100, 102, 102},
        {kScrollThumbPosition, 100, 10001, 10000},
        {kScrollTop, 100, 0, 10000},
        {kScrollBottom, 100, 0, 10},
        {kScrollThumbTrack, 100, 300, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollocationSpinValue(c.step, c.N, c.position), c.expected)
            << c.step << " from " << c.N << " at " << c.position;
}

// The ranges of a kind, as (slot, start, end, step, N) of every used slot.
struct SRange {
    int slot, start, end, step, N;
    bool operator==(const SRange&) const = default;
};
std::vector<SRange> RangesOf(CScanParams& plan, int kind) {
    std::vector<SRange> ranges;
    for (int slot = 0; slot < kScanRanges; ++slot) {
        const ScanIntRange& r = plan.intTables[kind].ranges[slot];
        if (r.used)
            ranges.push_back({slot, r.start, r.end, r.step, r.N});
    }
    return ranges;
}

// A removed range leaves its slot free: the ranges after it are rewritten all the same, the
// free slot is not, and the N scan keeps its steps. The term ranges move towards L in the
// order that lets no range run into its neighbour.
TEST(AccuracyViewRules, TheSolverRangesAreRewrittenInEveryUsedSlotPastAGap) {
    CScanParams plan;
    const int n = SCAN_INT_COLLOCATION_POINTS, t = SCAN_INT_TERM_COUNT;
    ASSERT_TRUE(ScanInt_InsertRange(&plan, n, 100, 1000, 100, 100, 50, false, false, 18));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, n, 1100, 1200, 50, 100, 50, false, false, 18));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, n, 2000, 3000, 500, 100, 50, false, false, 18));
    ASSERT_TRUE(ScanInt_RemoveRange(&plan, n, 1));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, t, 10, 20, 2, 100, 50, false, false, 19));
    ASSERT_TRUE(ScanInt_InsertRange(&plan, t, 30, 40, 2, 100, 50, false, false, 19));
    plan.errorCode = SCAN_NO_ERROR;

    // The penetrating solver's L (half of N) lies above both term ranges.
    RewriteSolverRanges(plan, 60, true);
    EXPECT_EQ(plan.errorCode, SCAN_NO_ERROR);
    EXPECT_EQ(RangesOf(plan, n),
              (std::vector<SRange>{{0, 100, 1000, 100, 60}, {2, 2000, 3000, 500, 60}}));
    int steps = 0;
    ASSERT_TRUE(ScanInt_GetRangeStepCount(&plan, n, 0, &steps, nullptr));
    EXPECT_EQ(steps, 10) << "N from 100 to 1000 by 100";
    EXPECT_FALSE(plan.intTables[n].ranges[1].used) << "the free slot stays free";
    EXPECT_EQ(plan.intTables[n].ranges[1].N, 100);
    // Each term range is the one value L, one step.
    EXPECT_EQ(RangesOf(plan, t), (std::vector<SRange>{{0, 60, 60, 1, 100}, {1, 60, 60, 1, 100}}));
    EXPECT_EQ(plan.defaultL, 60);
    EXPECT_EQ(plan.intTables[t].ranges[0].L, 60);

    // The separating solver's L lies below them: first to last.
    ASSERT_TRUE(ScanInt_SetRangeEnd(&plan, t, 1, 70));
    ASSERT_TRUE(ScanInt_SetRangeStart(&plan, t, 1, 65));
    RewriteSolverRanges(plan, 3, false);
    EXPECT_EQ(plan.errorCode, SCAN_NO_ERROR);
    EXPECT_EQ(RangesOf(plan, t), (std::vector<SRange>{{0, 3, 3, 1, 100}, {1, 3, 3, 1, 100}}));
    EXPECT_EQ(RangesOf(plan, n)[1], (SRange{2, 2000, 3000, 500, 3}));
}

// A project under the separating solver over a lossless substrate of index n: λ 800 nm, θ 40°.
void SeparatingProject(CLvxInParams& in, double frequency, double n, int conductivity) {
    NewProject(in, 2);
    lvxtest::SetIndex(in.GetLayerList().GetLayer(1), n, 0.0);
    // The period and the frequency as the light view keeps them: one the inverse of the other.
    in.Frequency().SetValue(frequency);
    in.Period().SetValueIn(1000.0 / frequency, LENGTH_UNIT_MKM);
    in.CalculationMode().SetValue(CALCULATION_SEPARATING);
    in.NormalCalculationMode().SetValue(conductivity);
    in.SetOrderTableStale(1);
}

// The refresh's rule: min(largest |m| + 1, N) over the propagating orders, reflected
// (sin θm = sin θ + m λ/d) and, through a lossless substrate of index n under finite
// conductivity, transmitted (n sin θ'm = sin θ + m λ/d).
TEST(AccuracyViewRules, TheRefreshTakesLFromThePropagatingOrdersOfTheGratingEquation) {
    struct Case {
        const char* name;
        double frequency; // lines per mm: λ/d = 0.0008 · frequency
        double n;
        int conductivity;
        int N;
        int L;
    };
    const Case cases[] = {
        // λ/d 0.8: reflected m = -2 ... 0.
        {"perfect conductor", 1000, 1.0, CONDUCTIVITY_PERFECT, 100, 3},
        // |0.643 + 0.8 m| <= 3: transmitted m = -4 ... 2.
        {"into glass of index 3", 1000, 3.0, CONDUCTIVITY_FINITE, 100, 5},
        // λ/d 0.08: reflected m = -20 ... 4, more than N allows.
        {"a coarse grating", 100, 1.0, CONDUCTIVITY_PERFECT, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLvxInParams in;
        SeparatingProject(in, c.frequency, c.n, c.conductivity);
        in.CollocationPoints().SetValue(c.N);
        ASSERT_TRUE(in.UpdateGreenTermsFromOrderTable());
        EXPECT_EQ(in.GreenTerms().GetValue(), c.L);
        EXPECT_EQ(in.GetOrderTableStale(), 0);
        // The light view sees a new table and builds its picture from it.
        EXPECT_TRUE(in.IsOrderTableStale(40.0));
    }

    CLvxInParams in;
    SeparatingProject(in, 1000, 1.0, CONDUCTIVITY_PERFECT);
    ASSERT_TRUE(in.UpdateGreenTermsFromOrderTable());
    int lo = 0, hi = 0;
    in.GetReflectedRange(lo, hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 0);
    EXPECT_EQ(in.GetOrderSelection().reflected.minOrder, -2);
    EXPECT_EQ(in.GetOrderSelection().reflected.maxOrder, 0);

    // A table that is not stale keeps the person's L, and so does the penetrating solver.
    in.GreenTerms().SetValue(7);
    EXPECT_FALSE(in.UpdateGreenTermsFromOrderTable());
    EXPECT_EQ(in.GreenTerms().GetValue(), 7);
    in.SetOrderTableStale(1);
    in.CalculationMode().SetValue(CALCULATION_PENETRATING);
    EXPECT_FALSE(in.UpdateGreenTermsFromOrderTable());
    EXPECT_EQ(in.GreenTerms().GetValue(), 7);
}

} // namespace
