#pragma once

#include "kernel/green_function.h"

#include <map>

// Key of a cached value: the offset (dx, |dy|) at which the series is summed. dx is taken
// modulo the period (the kernel's values are periodic in dx), and both parts are quantised to
// a grid of 1e-10 and stored as the grid cell (a whole number held in a double), so keys
// compare exactly and form a strict ordering. Two offsets 5e-11 apart may thus fall into
// neighbouring cells and be summed twice; offsets in one cell share one value.
class CDxDyKey {
public:
    double dx = 0.0;
    double dy = 0.0;
};

// Key of a cached normal derivative: the signed vertical offset (negated for derivatives at
// the first point), both components of the normal that enters the value (the x component alone
// does not identify the normal of an overhanging curve or of a polygon vertex) and the kind of
// the derivative (1 at the first, 2 at the second point), which enter the value with different
// signs. Quantised like CDxDyKey.
class CDxDyDnKey {
public:
    double dx = 0.0;
    double dy = 0.0;
    double dn = 0.0;  // x component of the normal
    double dnY = 0.0; // y component of the normal
    int kind = 0;
};

class CDxDyKeyLess {
public:
    bool operator()(const CDxDyKey& a, const CDxDyKey& b) const;
};

class CDxDyDnKeyLess {
public:
    bool operator()(const CDxDyDnKey& a, const CDxDyDnKey& b) const;
};

// The Green function with the values it has summed kept per offset during one attachment: on
// equidistant borders many point pairs share an offset. Bits of cacheMode select the families
// that are cached: 1 the same-border values and derivatives of border 0, 2 those of border 1,
// 4 the cross values and derivatives. One map of each kind serves both borders and the cross
// terms, so a value summed for one border may be returned for the other or for a cross pair
// with the same offset (summed with the order limit of the request that first computed it).
// Diagonal values are never cached. The maps are emptied at every Attach and Detach and grow
// without bound in between; the whole-matrix fills of the solver (FillScaledMatrices) form
// their matrices as products and leave them empty, unless the sharing below needs them.
class GF_withCache : public GreenFunction {
public:
    GF_withCache() = default;
    ~GF_withCache() override;

    void Attach(ScalarPlaneWave* waves, const Profile* border0, const Profile* border1, int orders0,
                int orders1) override;
    void Detach() override;
    Cmpl Value(int b, int i, int j) override;
    Cmpl DerivativeAtSecond(int b, int i, int j) override;
    Cmpl DerivativeAtFirst(int b, int i, int j) override;
    Cmpl Value01(int i, int j) override;
    Cmpl DerivativeAtSecond01(int i, int j) override;
    Cmpl DerivativeAtFirst01(int i, int j) override;
    Cmpl Value10(int i, int j) override;
    Cmpl DerivativeAtSecond10(int i, int j) override;
    Cmpl DerivativeAtFirst10(int i, int j) override;

    // Whole matrices as products, as the base class forms them, unless this request's values
    // may be answered from entries that another family summed with a different order limit
    // (the borders of the medium have different point counts and share the cache): then
    // element by element through the cache, so that cached values equal summed ones.
    void FillScaledMatrices(int a, int b, Cmpl* values, int64_t valueStride, int derivativeKind,
                            Cmpl* derivatives, int64_t derivativeStride) override;

    // Cache-mode bits of the next attachment.
    void SetCacheMode(int mode) { cacheMode = mode; }

    // All families cached until the owner says otherwise.
    int cacheMode = 7;
    std::map<CDxDyKey, Cmpl, CDxDyKeyLess> valueCache;
    std::map<CDxDyKey, Cmpl, CDxDyKeyLess>::iterator lastValueEntry;
    std::map<CDxDyDnKey, Cmpl, CDxDyDnKeyLess> derivativeCache;
    std::map<CDxDyDnKey, Cmpl, CDxDyDnKeyLess>::iterator lastDerivativeEntry;
    CDxDyKey valueKey;
    CDxDyDnKey derivativeKey;
    Cmpl lastResult{0.0, 0.0};

private:
    void ClearCaches();
    // Forms valueKey (derivativeKey) from the raw offset and normal.
    void MakeValueKey(double dx, double dy);
    void MakeDerivativeKey(double dx, double dy, double nx, double ny, int kind);
    // The cached value of the key just formed, computed by sum() on a miss.
    template <class Sum> Cmpl LookupValue(Sum sum);
    template <class Sum> Cmpl LookupDerivative(Sum sum);
    bool Cached(int bit) const { return (cacheMode & bit) != 0; }
};
