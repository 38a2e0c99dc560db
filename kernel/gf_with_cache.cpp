/*
 * Answers Green-function requests from two ordered maps keyed by rounded point offsets, so that
 * the base class sums its series only for offsets not met before. Each element method forms a key
 * from the two points, and for a derivative also from the normal, then passes the base-class call
 * as a lambda that runs only on a miss. Maps, keys and last result are members changed without a
 * lock, so element calls on one object must not overlap. Whole-matrix requests go to the base
 * class unless differing order limits could mix in the maps.
 */
#include "kernel/gf_with_cache.h"

#include <cmath>
#include <tuple>

namespace {
// Keys are counted in cells of 1e-10.
constexpr double kCellsPerUnit = 1e10;

// Rounds to the nearest whole cell: 0.25 gives 2.5e9. A tiny negative such as -4e-11 gives -0.0,
// which compares equal to 0.0 and so lands in the same key.
double Cell(double v) {
    return std::nearbyint(v * kCellsPerUnit);
}

// Horizontal offsets modulo the period: the cell of dx − floor(dx), with a value that rounds
// up to the end of the period counted as 0.
double PeriodicCell(double dx) {
    // floor also brings negative offsets into the period: -0.25 becomes 0.75, cell 7.5e9, the same
    // as for an offset of 0.75.
    double c = Cell(dx - std::floor(dx));
    // For dx = -1e-12 the difference is 0.999999999999, which rounds to cell 1e10. Without the
    // wrap it would miss the entry of dx = 0.
    if (c >= kCellsPerUnit)
        c -= kCellsPerUnit;
    return c;
}
} // namespace

bool CDxDyKeyLess::operator()(const CDxDyKey& a, const CDxDyKey& b) const {
    return std::tie(a.dx, a.dy) < std::tie(b.dx, b.dy);
}

bool CDxDyDnKeyLess::operator()(const CDxDyDnKey& a, const CDxDyDnKey& b) const {
    return std::tie(a.dx, a.dy, a.dn, a.dnY, a.kind) < std::tie(b.dx, b.dy, b.dn, b.dnY, b.kind);
}

GF_withCache::~GF_withCache() {
    ClearCaches();
}

void GF_withCache::ClearCaches() {
    valueCache.clear();
    derivativeCache.clear();
    // Clearing invalidates iterators to the erased entries, so both are set back to end().
    lastValueEntry = valueCache.end();
    lastDerivativeEntry = derivativeCache.end();
}

void GF_withCache::Attach(ScalarPlaneWave* w, const Profile* b0, const Profile* b1, int o0,
                          int o1) {
    GreenFunction::Attach(w, b0, b1, o0, o1);
    // Keys hold neither the medium nor the order limits, so entries left from an earlier
    // attachment would be returned as hits for the new one.
    ClearCaches();
}

void GF_withCache::Detach() {
    ClearCaches();
    GreenFunction::Detach();
}

void GF_withCache::MakeValueKey(double dx, double dy) {
    valueKey.dx = PeriodicCell(dx);
    valueKey.dy = Cell(dy);
}

void GF_withCache::MakeDerivativeKey(double dx, double dy, double nx, double ny, int kind) {
    derivativeKey.dx = PeriodicCell(dx);
    derivativeKey.dy = Cell(dy);
    derivativeKey.dn = Cell(nx);
    derivativeKey.dnY = Cell(ny);
    derivativeKey.kind = kind;
}

template <class Sum> Cmpl GF_withCache::LookupValue(Sum sum) {
    // lower_bound gives the first entry not less than the key; it is a hit exactly when the key is
    // not less than that entry either. On a miss the same position serves as the insertion hint,
    // which saves a second search. The sum runs before the insertion, so it must leave this map
    // and valueKey unchanged, and nothing is stored if it throws.
    auto it = valueCache.lower_bound(valueKey);
    if (it == valueCache.end() || CDxDyKeyLess()(valueKey, it->first))
        it = valueCache.emplace_hint(it, valueKey, sum());
    lastValueEntry = it;
    lastResult = it->second;
    return lastResult;
}

template <class Sum> Cmpl GF_withCache::LookupDerivative(Sum sum) {
    auto it = derivativeCache.lower_bound(derivativeKey);
    if (it == derivativeCache.end() || CDxDyDnKeyLess()(derivativeKey, it->first))
        it = derivativeCache.emplace_hint(it, derivativeKey, sum());
    lastDerivativeEntry = it;
    lastResult = it->second;
    return lastResult;
}

// Same-border families. The value depends on (dx, |dy|); a derivative on the signed dy, the
// normal and the kind. The offsets are those at which the series is summed.

Cmpl GF_withCache::Value(int b, int i, int j) {
    // Every diagonal pair would have the key (0, 0), so one point's diagonal value would be
    // returned for all the others.
    if (!Cached(b == 0 ? 1 : 2) || i == j)
        return GreenFunction::Value(b, i, j);
    const Profile* p = Border(b);
    MakeValueKey(p->X(i) - p->X(j), std::fabs(p->Y(i) - p->Y(j)));
    // The qualified name bypasses virtual dispatch; a plain call would come back into this method
    // and never end.
    return LookupValue([&] { return GreenFunction::Value(b, i, j); });
}

Cmpl GF_withCache::DerivativeAtSecond(int b, int i, int j) {
    if (!Cached(b == 0 ? 1 : 2) || i == j)
        return GreenFunction::DerivativeAtSecond(b, i, j);
    const Profile* p = Border(b);
    MakeDerivativeKey(p->X(i) - p->X(j), p->Y(i) - p->Y(j), p->NormalX(j), p->NormalY(j), 2);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtSecond(b, i, j); });
}

Cmpl GF_withCache::DerivativeAtFirst(int b, int i, int j) {
    if (!Cached(b == 0 ? 1 : 2) || i == j)
        return GreenFunction::DerivativeAtFirst(b, i, j);
    const Profile* p = Border(b);
    // Only dy changes sign against the derivative at the second point; dx remains first minus
    // second, and the normal is taken at i instead of j.
    MakeDerivativeKey(p->X(i) - p->X(j), p->Y(j) - p->Y(i), p->NormalX(i), p->NormalY(i), 1);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtFirst(b, i, j); });
}

// Cross families: the offset of a point of the upper border from one of the lower border is
// (X₀ − X₁ − h, Y₀ − Y₁ + v), with h and v the horizontal and vertical shift of the medium's
// lower border relative to its upper one.

Cmpl GF_withCache::Value01(int i, int j) {
    if (!Cached(4))
        return GreenFunction::Value01(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    // Equal indices need no exception here, since i and j count points of different borders. With
    // X₀ = 0.7, X₁ = 0.1 and h = 0.2 the offset is 0.4.
    MakeValueKey(border0->X(i) - border1->X(j) - h, std::fabs(border0->Y(i) - border1->Y(j) + v));
    return LookupValue([&] { return GreenFunction::Value01(i, j); });
}

Cmpl GF_withCache::DerivativeAtSecond01(int i, int j) {
    if (!Cached(4))
        return GreenFunction::DerivativeAtSecond01(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    // With Y₀ = 0.3, Y₁ = 0.1 and v = 0.5 the signed offset is 0.7; the derivative at the first
    // point uses -0.7.
    MakeDerivativeKey(border0->X(i) - border1->X(j) - h, border0->Y(i) - border1->Y(j) + v,
                      border1->NormalX(j), border1->NormalY(j), 2);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtSecond01(i, j); });
}

Cmpl GF_withCache::DerivativeAtFirst01(int i, int j) {
    if (!Cached(4))
        return GreenFunction::DerivativeAtFirst01(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    MakeDerivativeKey(border0->X(i) - border1->X(j) - h, -(border0->Y(i) - border1->Y(j) + v),
                      border0->NormalX(i), border0->NormalY(i), 1);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtFirst01(i, j); });
}

Cmpl GF_withCache::Value10(int i, int j) {
    if (!Cached(4))
        return GreenFunction::Value10(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    // The reverse of the Value01 offset: 0.4 there becomes -0.4 here, stored as 0.6, so the two
    // directions generally use separate entries although |dy| agrees.
    MakeValueKey(border1->X(i) - border0->X(j) + h, std::fabs(border0->Y(j) - border1->Y(i) + v));
    return LookupValue([&] { return GreenFunction::Value10(i, j); });
}

Cmpl GF_withCache::DerivativeAtSecond10(int i, int j) {
    if (!Cached(4))
        return GreenFunction::DerivativeAtSecond10(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    MakeDerivativeKey(border1->X(i) - border0->X(j) + h, border1->Y(i) - border0->Y(j) - v,
                      border0->NormalX(j), border0->NormalY(j), 2);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtSecond10(i, j); });
}

Cmpl GF_withCache::DerivativeAtFirst10(int i, int j) {
    if (!Cached(4))
        return GreenFunction::DerivativeAtFirst10(i, j);
    const double h = waves->horizontalShift, v = waves->verticalShift;
    // The two negations cancel to Y₀ − Y₁ + v, the sign opposite to the one used for the second
    // point.
    MakeDerivativeKey(border1->X(i) - border0->X(j) + h, -(border1->Y(i) - border0->Y(j) - v),
                      border1->NormalX(i), border1->NormalY(i), 1);
    return LookupDerivative([&] { return GreenFunction::DerivativeAtFirst10(i, j); });
}

void GF_withCache::FillScaledMatrices(int a, int b, Cmpl* values, int64_t valueStride,
                                      int derivativeKind, Cmpl* derivatives,
                                      int64_t derivativeStride) {
    // The families of the attachment that answer from the shared maps, with their limits.
    const int bit = a == b ? (a == 0 ? 1 : 2) : 4;
    // The cross terms have an order limit of their own in orders[2].
    const int limit = a == b ? orders[a] : orders[2];
    bool shared = false;
    // A family that is not cached never reads the maps, so other limits cannot affect it.
    if (Cached(bit)) {
        const bool both = border0 != nullptr && border1 != nullptr;
        // An absent border, or a cross family without both borders, is given the request's own
        // limit, so it never counts as different.
        const int family[3][2] = {{1, border0 != nullptr ? orders[0] : limit},
                                  {2, border1 != nullptr ? orders[1] : limit},
                                  {4, both ? orders[2] : limit}};
        // With limits 200 and 100 for the two borders and mode 7, a request for border 0 finds 100
        // ≠ 200 and goes element by element. With mode 1 only its own family is cached, nothing
        // differs, and the product route is kept.
        for (const auto& f : family)
            shared = shared || (Cached(f[0]) && f[1] != limit);
    }
    if (shared)
        FillScaledByElements(a, b, values, valueStride, derivativeKind, derivatives,
                             derivativeStride);
    else
        GreenFunction::FillScaledMatrices(a, b, values, valueStride, derivativeKind, derivatives,
                                          derivativeStride);
}
