// The step rule for the numbers of collocation points and of ±terms: each case is worked out by
// hand from the rule as the task server states it.
#include "model/term_count_rule.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSeparating = 0;
constexpr int kPenetrating = 1;

STermStep Step(TermCountRule rule, int rangeN, int rangeL, bool lOwn, int before = 0, int now = 0,
               int value = 0) {
    STermStep s;
    s.rule = rule;
    s.rangeN = rangeN;
    s.rangeL = rangeL;
    s.lOwn = lOwn;
    s.ordersBefore = before;
    s.ordersNow = now;
    s.scannedValue = value;
    return s;
}

struct RuleCase {
    const char* what;
    int parameter;
    STermStep step;
    STermCounts before;
    int mode;
    STermCounts expected;
};

class TermCountRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TermCountRuleTable, GivesTheHandWorkedCounts) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(ApplyTermCountRule(c.parameter, c.step, c.before, c.mode), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TermCountRuleTable,
    ::testing::Values(
        // own L wins over every kind's rule; parameter 0 sets it, parameter 1 only raises
        RuleCase{"own L, first",
                 0,
                 Step(TERM_RULE_ORDERS, 300, 40, true, 5, 9),
                 {200, 60},
                 kSeparating,
                 {300, 40}},
        RuleCase{"own L, second, lower",
                 1,
                 Step(TERM_RULE_SCALE, 300, 40, true),
                 {200, 60},
                 kPenetrating,
                 {300, 60}},
        RuleCase{"own L, second, higher",
                 1,
                 Step(TERM_RULE_SCALE, 100, 80, true),
                 {200, 60},
                 kPenetrating,
                 {200, 80}},
        // scale rule: 60 · 300 / 200 = 90 under the penetrating solver
        RuleCase{"scale, penetrating",
                 0,
                 Step(TERM_RULE_SCALE, 300, 0, false),
                 {200, 60},
                 kPenetrating,
                 {300, 90}},
        // 61 · 150 / 200 = 45.75 rounds to 46; 61 · 130 / 200 = 39.65 rounds to 40
        RuleCase{"scale rounds half up",
                 0,
                 Step(TERM_RULE_SCALE, 150, 0, false),
                 {200, 61},
                 kPenetrating,
                 {150, 46}},
        RuleCase{"scale rounds",
                 0,
                 Step(TERM_RULE_SCALE, 130, 0, false),
                 {200, 61},
                 kPenetrating,
                 {130, 40}},
        // 3 · 100 / 200 = 1.5 is exactly a half: it goes up
        RuleCase{"scale exact half",
                 0,
                 Step(TERM_RULE_SCALE, 100, 0, false),
                 {200, 3},
                 kPenetrating,
                 {100, 2}},
        RuleCase{"scale, separating keeps L",
                 0,
                 Step(TERM_RULE_SCALE, 300, 0, false, 2, 7),
                 {200, 60},
                 kSeparating,
                 {300, 60}},
        // second parameter: L = max(L, 60·100/300 = 20), N = max(N, 100)
        RuleCase{"scale, second lower",
                 1,
                 Step(TERM_RULE_SCALE, 100, 0, false),
                 {300, 60},
                 kPenetrating,
                 {300, 60}},
        RuleCase{"scale, second higher",
                 1,
                 Step(TERM_RULE_SCALE, 600, 0, false),
                 {300, 60},
                 kPenetrating,
                 {600, 120}},
        // orders rule under the separating solver: one more propagating order, one more term
        RuleCase{"orders, one more",
                 0,
                 Step(TERM_RULE_ORDERS, 200, 0, false, 3, 4),
                 {200, 60},
                 kSeparating,
                 {200, 61}},
        RuleCase{"orders, two fewer",
                 0,
                 Step(TERM_RULE_ORDERS, 200, 0, false, 5, 3),
                 {200, 60},
                 kSeparating,
                 {200, 58}},
        RuleCase{"orders, capped by the range's N",
                 0,
                 Step(TERM_RULE_ORDERS, 62, 0, false, 1, 9),
                 {200, 60},
                 kSeparating,
                 {62, 62}},
        RuleCase{"orders, never below 0",
                 0,
                 Step(TERM_RULE_ORDERS, 200, 0, false, 9, 1),
                 {200, 3},
                 kSeparating,
                 {200, 0}},
        RuleCase{"orders, penetrating scales",
                 0,
                 Step(TERM_RULE_ORDERS, 100, 0, false, 1, 9),
                 {200, 60},
                 kPenetrating,
                 {100, 30}},
        RuleCase{"orders, second raises only",
                 1,
                 Step(TERM_RULE_ORDERS, 100, 0, false, 4, 2),
                 {200, 60},
                 kSeparating,
                 {200, 60}},
        // points (integer kind 3): reference N_r = 200, N = v = 300, L = 60·300/200 = 90
        RuleCase{"points, penetrating",
                 0,
                 Step(TERM_RULE_POINTS, 200, 0, false, 0, 0, 300),
                 {100, 60},
                 kPenetrating,
                 {300, 90}},
        RuleCase{"points, separating",
                 0,
                 Step(TERM_RULE_POINTS, 200, 0, false, 2, 3, 300),
                 {100, 60},
                 kSeparating,
                 {300, 61}},
        RuleCase{"points, own L",
                 0,
                 Step(TERM_RULE_POINTS, 200, 45, true, 0, 0, 300),
                 {100, 60},
                 kPenetrating,
                 {300, 45}},
        // second parameter: reference max(400, 200) = 400, L = max(60, 60·300/400 = 45)
        RuleCase{"points, second",
                 1,
                 Step(TERM_RULE_POINTS, 200, 0, false, 0, 0, 300),
                 {400, 60},
                 kPenetrating,
                 {300, 60}},
        // terms (integer kind 4): L is the scanned value, then the N rule
        RuleCase{"terms",
                 0,
                 Step(TERM_RULE_TERMS, 250, 0, false, 0, 0, 33),
                 {100, 60},
                 kSeparating,
                 {250, 33}},
        RuleCase{"terms, second",
                 1,
                 Step(TERM_RULE_TERMS, 50, 0, false, 0, 0, 33),
                 {100, 60},
                 kPenetrating,
                 {100, 33}},
        RuleCase{"no rule",
                 0,
                 Step(TERM_RULE_NONE, 999, 999, true),
                 {100, 60},
                 kPenetrating,
                 {100, 60}}));

TEST(TermCountRule, KindTableFollowsWhatChangesThePropagatingOrders) {
    // Wavelength, polar angle, period and frequency move the orders; the other real kinds
    // do not.
    for (int k = 0; k < 15; ++k) {
        const bool orders = k == 1 || k == 2 || k == 8 || k == 9;
        EXPECT_EQ(GetTermCountRule(1, k), orders ? TERM_RULE_ORDERS : TERM_RULE_SCALE) << k;
    }
    EXPECT_EQ(GetTermCountRule(2, 3), TERM_RULE_POINTS);
    EXPECT_EQ(GetTermCountRule(2, 4), TERM_RULE_TERMS);
    for (int k : {0, 1, 2, 5, 6})
        EXPECT_EQ(GetTermCountRule(2, k), TERM_RULE_SCALE) << k;
    // The optical constants of the layers move the orders (through the top and bottom media);
    // shifts, offsets and the border shapes do not.
    for (int k = 0; k < 16; ++k) {
        const bool orders = (k >= 1 && k <= 4) || k == 6 || k == 7;
        EXPECT_EQ(GetTermCountRule(3, k), orders ? TERM_RULE_ORDERS : TERM_RULE_SCALE) << k;
    }
    EXPECT_EQ(GetTermCountRule(1, 15), TERM_RULE_NONE);
    EXPECT_EQ(GetTermCountRule(2, 7), TERM_RULE_NONE);
    EXPECT_EQ(GetTermCountRule(3, -1), TERM_RULE_NONE);
    EXPECT_EQ(GetTermCountRule(4, 0), TERM_RULE_NONE);
}

TEST(TermCountRule, OrdersAreNeededOnlyByTheSeparatingOrderRules) {
    EXPECT_TRUE(TermCountRuleNeedsOrders(TERM_RULE_ORDERS, false, 0));
    EXPECT_TRUE(TermCountRuleNeedsOrders(TERM_RULE_POINTS, false, 0));
    EXPECT_FALSE(TermCountRuleNeedsOrders(TERM_RULE_ORDERS, true, 0));
    EXPECT_FALSE(TermCountRuleNeedsOrders(TERM_RULE_ORDERS, false, 1));
    EXPECT_FALSE(TermCountRuleNeedsOrders(TERM_RULE_SCALE, false, 0));
    EXPECT_FALSE(TermCountRuleNeedsOrders(TERM_RULE_TERMS, false, 0));
}

TEST(TermCountRule, TwoParameterStepChainsBothUpdates) {
    // Wavelength (one order more) then a polar angle whose range asks for more points: the
    // second update raises N to 400 and scales nothing under the separating solver, but its
    // own order count (two more than before the step) raises L once more.
    STermCounts c{200, 60};
    c = ApplyTermCountRule(0, Step(TERM_RULE_ORDERS, 200, 0, false, 3, 4), c, kSeparating);
    EXPECT_EQ(c, (STermCounts{200, 61}));
    c = ApplyTermCountRule(1, Step(TERM_RULE_ORDERS, 400, 0, false, 3, 5), c, kSeparating);
    EXPECT_EQ(c, (STermCounts{400, 63}));
}

} // namespace
