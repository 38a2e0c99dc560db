// The solver's writes into the result blocks: the per-order setters of the transmitted-order
// record and the allocation of near-field sides and their arrays, as the drivers use them: one
// block refilled for every section and scan step, so a refused write or a new allocation must
// never leave values of an earlier fill behind.

#include "common/storage.h"
#include "model/near_field_side_params.h"
#include "model/out_params_for_transmitted_orders.h"
#include "model/smart_array_d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const COutParamsForTransmittedOrders& r) {
    CStorage s;
    r.Store(&s);
    std::vector<unsigned char> out(static_cast<size_t>(s.GetSize()));
    s.CopyTo(out.data());
    return out;
}

using Setter = std::function<bool(COutParamsForTransmittedOrders&, int, double)>;

struct SSetterCase {
    const char* name;
    Setter set;
    bool refusedWithBoth; // phase and amplitude exist only for one polarization
};

const std::vector<SSetterCase>& SetterCases() {
    static const std::vector<SSetterCase> cases = {
        {"efficiency", [](auto& r, int n, double v) { return r.SetEfficiency(n, v); }, false},
        {"TE efficiency", [](auto& r, int n, double v) { return r.SetEfficiencyTE(n, v); }, false},
        {"TM efficiency", [](auto& r, int n, double v) { return r.SetEfficiencyTM(n, v); }, false},
        {"polar angle", [](auto& r, int n, double v) { return r.SetPolarAngle(n, v); }, false},
        {"phase", [](auto& r, int n, double v) { return r.SetPhase(n, v); }, true},
        {"amplitude", [](auto& r, int n, double v) { return r.SetAmplitude(n, v); }, true},
        {"exists", [](auto& r, int n, double v) { return r.SetExists(n, static_cast<int>(v)); },
         false},
    };
    return cases;
}

// Every setter, on both polarization modes, at the orders just outside the range and at its
// two ends: a refusal stores nothing anywhere (the whole stored form is unchanged), an
// acceptance changes the record.
TEST(SolverResultStorage, SettersStoreOnlyInsideTheRangeAndThePolarizationMode) {
    for (bool both : {false, true}) {
        for (const SSetterCase& c : SetterCases()) {
            SCOPED_TRACE(std::string(c.name) + (both ? ", both polarizations" : ", one"));
            COutParamsForTransmittedOrders r;
            ASSERT_TRUE(r.Allocate(-3, 2, both));
            const std::vector<unsigned char> before = Bytes(r);
            for (int order : {-4, 3}) {
                EXPECT_FALSE(c.set(r, order, 7.0)) << "order " << order;
                EXPECT_EQ(Bytes(r), before);
            }
            for (int order : {-3, 2}) {
                COutParamsForTransmittedOrders one = r;
                const bool refused = both && c.refusedWithBoth;
                EXPECT_EQ(c.set(one, order, 7.0), !refused) << "order " << order;
                EXPECT_EQ(Bytes(one) == before, refused) << "order " << order;
            }
        }
    }
    COutParamsForTransmittedOrders both;
    ASSERT_TRUE(both.Allocate(0, 1, true));
    EXPECT_FALSE(both.SetPhase(1, 45.0));
    EXPECT_TRUE(both.SetEfficiencyTE(1, 0.25));
    EXPECT_EQ(both.GetEfficiencyTE(1), 0.25);
    EXPECT_EQ(both.GetPhase(1), 0.0);
}

// A side refilled for a later section with other polarizations keeps nothing of the earlier
// fill; a refused allocation leaves it empty, not as it was.
TEST(SolverResultStorage, NearFieldSideReallocationDropsTheEarlierFill) {
    CNearFieldSideParams side;
    ASSERT_EQ(side.Allocate(3, 1, 1), 0);
    side.collocationX.SetAt(0.5, 4);
    side.te.amplitudeRe.SetAt(1.5, 2);
    side.tm.amplitudeIm.SetAt(-2.5, 1);

    ASSERT_EQ(side.Allocate(5, 0, 1), 0);
    EXPECT_EQ(side.lastPoint, 5);
    EXPECT_EQ(side.hasTE, 0);
    EXPECT_EQ(side.hasTM, 1);
    for (const CSmartArrayD* a :
         {&side.collocationX, &side.collocationY, &side.tm.amplitudeRe, &side.tm.amplitudeIm,
          &side.tm.normalDerivativeRe, &side.tm.normalDerivativeIm, &side.tm.tangentialDerivativeRe,
          &side.tm.tangentialDerivativeIm}) {
        EXPECT_EQ(a->GetLo(), 1);
        EXPECT_EQ(a->GetHi(), 6);
    }
    for (const CSmartArrayD* a : {&side.te.amplitudeRe, &side.te.amplitudeIm,
                                  &side.te.normalDerivativeRe, &side.te.normalDerivativeIm,
                                  &side.te.tangentialDerivativeRe, &side.te.tangentialDerivativeIm})
        EXPECT_TRUE(a->IsEmpty());
    // The new arrays do not carry the values of the old ones.
    EXPECT_EQ(side.collocationX.GetAt(4), 0.0);
    EXPECT_EQ(side.tm.amplitudeIm.GetAt(1), 0.0);

    for (auto [n, te, tm] : {std::tuple{0, 1, 1}, std::tuple{4, 0, 0}, std::tuple{-2, 1, 0}}) {
        ASSERT_EQ(side.Allocate(5, 1, 1), 0);
        EXPECT_EQ(side.Allocate(n, te, tm), 1) << n << " " << te << " " << tm;
        EXPECT_EQ(side.lastPoint, -1);
        EXPECT_EQ(side.hasTE, 0);
        EXPECT_EQ(side.hasTM, 0);
        EXPECT_TRUE(side.collocationX.IsEmpty());
        EXPECT_TRUE(side.collocationY.IsEmpty());
        EXPECT_TRUE(side.te.amplitudeRe.IsEmpty());
        EXPECT_TRUE(side.tm.tangentialDerivativeIm.IsEmpty());
    }
}

TEST(SolverResultStorage, SmartArrayReallocationAndBoundedStore) {
    CSmartArrayD a;
    EXPECT_EQ(a.SetAt(1.0, 0), 1); // empty: nothing to store into
    ASSERT_EQ(a.Allocate(-2, 2), 0);
    EXPECT_EQ(a.GetCount(), 5);
    for (int i = -2; i <= 2; ++i)
        EXPECT_EQ(a.SetAt(10.0 + i, i), 0);
    EXPECT_EQ(a.SetAt(99.0, -3), 1);
    EXPECT_EQ(a.SetAt(99.0, 3), 1);
    EXPECT_EQ(a.GetAt(-2), 8.0);
    EXPECT_EQ(a.GetAt(2), 12.0);

    // A refused range frees the old storage: the array is empty, stores nothing, reads 0.
    EXPECT_EQ(a.Allocate(3, 2), 1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.SetAt(1.0, 2), 1);
    EXPECT_EQ(a.GetAt(2), 0.0);

    // A single-element range is valid.
    ASSERT_EQ(a.Allocate(7, 7), 0);
    EXPECT_EQ(a.SetAt(3.25, 7), 0);
    EXPECT_EQ(a.GetAt(7), 3.25);
    EXPECT_EQ(a.SetAt(1.0, 8), 1);
}

} // namespace
