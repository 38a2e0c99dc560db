/*
 * Turns the size parameters of a computation into byte counts by closed formulas and allocates
 * nothing. The mode branches weigh the square of the collocation point count, the term that grows
 * fastest. The cache estimate asks for a factor per medium, which in turn asks whether the borders
 * on either side are cached; the virtual estimate then adds that cache figure to its own sum. Both
 * kilobyte results leave through one clamp. No state is kept between calls, so the estimates may
 * be asked for in any order.
 */
#include "solver/memory_estimate.h"

#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/profile_params.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int ClampKB(double kb) {
    // Written as a negated test so that NaN also gives 0, like zero and negative values.
    if (!(kb > 0.0))
        return 0;
    // Tested before the cast, because converting a double outside the range of int is undefined.
    if (kb >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int>(kb);
}

// Here k is a layer number counted from 1, not an index into the border pool.
int TypeOfLayerBorder(const CInParams& in, int k) {
    return in.GetLayerBorder(k)->ShapeType().GetValue();
}

bool BothPolarizations(const CInParams& in) {
    const int pol = in.PolarizationType().GetValue();
    return pol == OUT_POLARIZATION_NON_POLARIZED || pol == OUT_POLARIZATION_GENERAL;
}

} // namespace

// The border argument is a pool index. The first layer's shape decides for the whole stack: if it
// is in the trapezoid family, a border of another shape is cached too, even without withCache.
bool IsBorderGreenCached(const CInParams& in, bool withCache, int border) {
    const int type = in.GetBorderPool().GetBorder(border)->ShapeType().GetValue();
    if (type == BORDER_TRIGONOMETRIC || type == BORDER_POLYGONAL)
        return false;
    // With fewer than two borders there is no layer 1 to look up; -1 lies outside the family
    // range, so withCache alone decides.
    const int first = in.BorderCount().GetValue() >= 2 ? TypeOfLayerBorder(in, 1) : -1;
    return (first >= BORDER_TRAPEZOIDAL && first <= BORDER_SAWTOOTH) || withCache;
}

// Factor for medium i, which lies between layer borders i and i + 1; the outermost media have one
// border only. Needs at least two borders, since layer 1 is read even for i = 0.
int GetBorderCacheFactor(const CInParams& in, bool withCache, int i) {
    const int L = in.BorderCount().GetValue();
    auto cachedLayer = [&](int k) {
        return IsBorderGreenCached(in, withCache, in.GetLayerList().GetLayer(k)->GetBorderIndex());
    };
    if (i == 0)
        return cachedLayer(1) ? 2 : 0;
    if (i == L - 1)
        return cachedLayer(L - 1) ? 2 : 0;
    int r = (cachedLayer(i) ? 2 : 0) + (cachedLayer(i + 1) ? 2 : 0);
    const int a = in.GetLayerList().GetLayer(i)->GetBorderIndex();
    const int b = in.GetLayerList().GetLayer(i + 1)->GetBorderIndex();
    // Two layers sharing one pool border add 3 whatever its shape or the flag, so a shared cached
    // border gives 2 + 2 + 3 = 7.
    if (a == b)
        r += 3;
    else {
        const int ta = TypeOfLayerBorder(in, i), tb = TypeOfLayerBorder(in, i + 1);
        const bool table = ta == BORDER_TRIGONOMETRIC || ta == BORDER_POLYGONAL ||
                           tb == BORDER_TRIGONOMETRIC || tb == BORDER_POLYGONAL;
        if (!table && withCache)
            r += 3;
    }
    return r;
}

uint64_t EstimateGreenCacheBytes(const CInParams& in, bool withCache) {
    // Negative counts become 0 before the cast, which would otherwise wrap them to huge unsigned
    // values.
    const uint64_t P = static_cast<uint64_t>(std::max(0, in.CollocationPoints().GetValue()));
    const int L = in.BorderCount().GetValue();
    const int calc = in.CalculationMode().GetValue();
    const int finite = in.NormalCalculationMode().GetValue();
    const int res = in.ResonanceCalculationMode().GetValue();
    const bool both = BothPolarizations(in);
    if (L < 2)
        return 0;
    if (calc == CALCULATION_SEPARATING) {
        const int t = TypeOfLayerBorder(in, 1);
        const bool cached = (t >= BORDER_TRAPEZOIDAL && t <= BORDER_SAWTOOTH) ||
                            (finite == CONDUCTIVITY_FINITE && both) ||
                            (withCache && t != BORDER_TRIGONOMETRIC && t != BORDER_POLYGONAL);
        return cached ? (finite == CONDUCTIVITY_FINITE ? 64 : 16) * P * P : 0;
    }
    if (L != 2 && res != CONDUCTIVITY_PERFECT)
        return 0;
    // A perfectly conducting bottom leaves out the last medium.
    const int n = res == CONDUCTIVITY_PERFECT ? L - 1 : L;
    uint64_t largest = 0;
    for (int i = 0; i < n; ++i) {
        const int F = GetBorderCacheFactor(in, withCache, i);
        // The largest medium counts, not the sum. A single polarization caps the factor at 4: with
        // P = 100 and F = 7 it gives 640000 bytes instead of 1120000.
        const uint64_t v = 16 * P * P * static_cast<uint64_t>(both ? F : std::min(F, 4));
        largest = std::max(largest, v);
    }
    return largest;
}

int EstimatePhysicalMemoryKB(const CInParams& in) {
    const uint64_t P = static_cast<uint64_t>(std::max(0, in.CollocationPoints().GetValue()));
    const int L = in.BorderCount().GetValue();
    const uint64_t MS = static_cast<uint64_t>(std::max(0, in.MeridionalSections().GetValue())) *
                        static_cast<uint64_t>(std::max(0, in.SagittalSections().GetValue()));
    const bool both = BothPolarizations(in);
    uint64_t a;
    if (in.CalculationMode().GetValue() == CALCULATION_SEPARATING)
        a = (in.NormalCalculationMode().GetValue() == CONDUCTIVITY_FINITE ? 48 : 32) * P * P;
    else if (L == 2)
        a = (both ? 64 : 48) * P * P;
    else
        a = (both ? 80 : 64) * P * P;
    // The shift drops a partial kilobyte: P = 100, two borders, both polarizations and MS = 1 give
    // 646720 bytes, hence 631.
    return ClampKB(static_cast<double>((MS * 2856 + 3864 + a) >> 10));
}

int EstimateVirtualMemoryKB(const CInParams& in, bool withCache) {
    const double P = std::max(0, in.CollocationPoints().GetValue());
    const double G = in.GreenTerms().GetValue();
    const int L = in.BorderCount().GetValue();
    const double MS =
        static_cast<double>(in.MeridionalSections().GetValue()) * in.SagittalSections().GetValue();
    const bool both = BothPolarizations(in);
    const int calc = in.CalculationMode().GetValue();
    const int finite = in.NormalCalculationMode().GetValue();
    const int res = in.ResonanceCalculationMode().GetValue();

    double b;
    if (calc == CALCULATION_SEPARATING) {
        const double q = (finite == CONDUCTIVITY_FINITE ? 5 : 2) * P * P;
        b = 16 * (q + 20 * P);
    } else {
        double f, u;
        if (L != 2 && res != CONDUCTIVITY_PERFECT)
            f = both ? 13 : 8;
        else
            f = both ? 10 : 6;
        if (res != CONDUCTIVITY_PERFECT)
            u = both ? 8 * P : 4 * P;
        else
            u = both ? 4 * P : 2 * P;
        b = 16 * f * P * P + 16 * u + (68 * G + 36 * P + 42) + 100 * P;
    }
    b += MS * 285600;

    double s = 3864;
    // Layers 1 … L − 1 are the list's nodes from the first on: walked once, not looked up one
    // by one from the head (10000 layers are allowed).
    const CLayerNode* node = in.GetLayerList().First();
    // Counted per layer, so a pool border used by two layers adds its profile cost twice.
    for (int k = 1; k <= L - 1 && node; ++k, node = node->next) {
        CBorderParams* border = node->layer.GetBorder();
        switch (border->ShapeType().GetValue()) {
        case BORDER_TRIGONOMETRIC:
            s += 80.0 * border->TrigProfile().CosineCount().GetValue();
            break;
        case BORDER_POLYGONAL:
            s += 80.0 * border->PolyProfile().SegmentCount().GetValue();
            break;
        case BORDER_CUBIC_SPLINE:
            s += 80.0 * border->SplineProfile().NodeCount().GetValue();
            break;
        case BORDER_SECTION_DEPENDENT:
            s += MS * 32000 + 1090000;
            break;
        default:
            s += 83432;
            break;
        }
        s += 80 * P;
    }
    double T = (s + b) / 1024;
    if (calc != CALCULATION_SEPARATING) {
        // The first factor runs linearly with G / P: 0.9 at 0, 1 at 0.5, 1.1 at 1. The test on P
        // avoids a division by zero.
        T = T * (1 - (0.5 - (P > 0 ? G / P : 0.0)) * 0.2) + 8 * P * (16 * P / 1024);
    } else {
        double h = both ? 24 : 12;
        // Halved once, even when both modes are perfect.
        if (finite == CONDUCTIVITY_PERFECT || res == CONDUCTIVITY_PERFECT)
            h /= 2;
        // One factor is divided by 1024 to stay in kilobytes: G = 10 and h = 24 add 16 * 28 * 20 *
        // 20 / 1024 = 175.
        T += 16 * (h + 4) * (2 * G) * (2 * G / 1024);
    }
    T += 48.0 * in.GetBorderPool().GetCount() * P / 10000;
    const double cacheKB = static_cast<double>(EstimateGreenCacheBytes(in, withCache) / 1024);
    return ClampKB(std::floor(cacheKB + T + 10000));
}
