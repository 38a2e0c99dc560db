#include "kernel/plane_wave.h"

#include "common/constants.h"
#include "kernel/parallel_for.h"
#include "kernel/thread_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// S, the power in which tabulated magnitudes are counted, and 1/S, multiplied rather than
// divided by.
constexpr double kScale = 1e20;
const double kInverseScale = 1.0 / 1e20;
// |β_n|² below this is an exact Rayleigh anomaly; β_n then gets sqrt(1e-15) added to its
// imaginary part, so that the terms stay finite.
constexpr double kAnomalyNorm = 1e-15;
constexpr double kZeroOffset = 1e-12;

// v · S^e, one factor at a time (a product that left the range of doubles stays 0 or ∞).
Cmpl ScaleByPower(Cmpl v, int e) {
    const double f = e > 0 ? kScale : kInverseScale;
    for (int m = e > 0 ? e : -e; m > 0; --m) {
        v *= f;
        if ((v.re == 0.0 && v.im == 0.0) || !std::isfinite(v.re) || !std::isfinite(v.im))
            break;
    }
    return v;
}
} // namespace

SPW_Optimized::SPW_Optimized() : logScale(std::log(1e20)) {
    // Answers come from the tables where they exist; until Prepare there are none, so every
    // answer is the plain formula.
    tablesOn = true;
    tableRange = ::OrderRange(0, -1, 1);
}

SPW_Optimized::~SPW_Optimized() {
    SPW_Optimized::Release();
}

void SPW_Optimized::SplitExponent(int32_t* exponent, Cmpl* mantissa, const Cmpl& z) {
    // e^{iz} = M·S^e with e = round(−Im z / ln S) (halves away from zero) and
    // M = e^{iz − e·ln S} = e^{−Im z − e·ln S}·e^{i Re z}.
    static const double lnS = std::log(1e20);
    double e = std::round(-z.im / lnS);
    if (!std::isfinite(e))
        e = 0.0;
    e = std::clamp(e, static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    *exponent = static_cast<int32_t>(e);
    *mantissa = ExpCmpl(Cmpl(-z.im - e * lnS, z.re));
}

Cmpl SPW_Optimized::RegularBeta(int n) const {
    Cmpl b = PlainBeta(n);
    if (b.Norm() < kAnomalyNorm)
        b.im += std::sqrt(kAnomalyNorm);
    return b;
}

Cmpl SPW_Optimized::Beta(int n) const {
    if (Tabulated(n))
        return InvertCmpl(inverseBeta[n + tableOrders]);
    return RegularBeta(n);
}

bool SPW_Optimized::Prepare(int orders, const Profile* upper, const Profile* lower) {
    tableOrders = orders > 0 ? orders : 0;
    tablesOn = true;
    tableBorders[0] = upper;
    tableBorders[1] = lower;
    BuildBetaTable();
    BuildShiftTable();
    return BuildWaveTables(0) && BuildWaveTables(1);
}

void SPW_Optimized::Release() {
    // Only the object's own tables and row counts are touched, never the border profiles.
    inverseBeta = {};
    shiftExponent = {};
    shiftMantissa = {};
    for (int b = 0; b < 2; ++b) {
        waveExponent[b].Release();
        upWave[b].Release();
        downWave[b].Release();
        tableRows[b] = 0;
    }
    tablesOn = false;
    tableRange = ::OrderRange(0, -1, 1);
}

void SPW_Optimized::BuildBetaTable() {
    const int N = tableOrders;
    // Filled before the range opens, so Beta reads the plain (regularised) values here.
    tableRange = ::OrderRange(0, -1, 1);
    inverseBeta.assign(2 * static_cast<size_t>(N) + 1, Cmpl(0.0, 0.0));
    for (int n = -N; n <= N; ++n)
        inverseBeta[n + N] = InvertCmpl(RegularBeta(n));
    tableRange = ::OrderRange(-N, N, 1);
}

void SPW_Optimized::BuildShiftTable() {
    const int N = tableOrders;
    shiftExponent.assign(2 * static_cast<size_t>(N) + 1, 0);
    shiftMantissa.assign(2 * static_cast<size_t>(N) + 1, Cmpl(0.0, 0.0));
    // e^{iβ_n·verticalShift}: the phase and decay across the layer thickness.
    for (int n = -N; n <= N; ++n)
        SplitExponent(&shiftExponent[n + N], &shiftMantissa[n + N], Beta(n) * verticalShift);
}

bool SPW_Optimized::BuildWaveTables(int border) {
    const Profile* p = tableBorders[border];
    waveExponent[border].Release();
    upWave[border].Release();
    downWave[border].Release();
    tableRows[border] = 0;
    if (p == nullptr)
        return true;
    const int N = tableOrders;
    const int rows = p->pointCount > 0 ? p->pointCount : 0;
    const size_t count = static_cast<size_t>(rows) * (2 * static_cast<size_t>(N) + 1);
    // Every entry is written below, by the thread that computes it.
    waveExponent[border].Allocate(count);
    upWave[border].Allocate(count);
    downWave[border].Allocate(count);
    tableRows[border] = rows;
    // The lower border's abscissas are counted from the upper border's origin.
    const double h = border == 1 ? horizontalShift : 0.0;
    // Rows of points apart on the computation's threads; each entry is computed alone.
    constexpr double kEntryNs = 40.0; // one entry: an exponential, a phase and two quotients
    ParallelForRanges(
        rows, LoopThreadsFor(static_cast<double>(count) * kEntryNs), 8, [&](int first, int end) {
            for (int i = first; i < end; ++i) {
                const double x = p->X(i) + h, y = p->Y(i);
                for (int n = -N; n <= N; ++n) {
                    const size_t s = Slot(i, n);
                    Cmpl m;
                    SplitExponent(&waveExponent[border][s], &m, Beta(n) * y); // e^{iβ_n y} = M·S^e
                    Cmpl d;
                    d.SetPhase(kTwoPi * n * x);  // e^{i2πn·x}
                    upWave[border][s] = m * d;   // e^{i(2πn·x + β_n y)} / S^e
                    downWave[border][s] = d / m; // e^{i(2πn·x − β_n y)} · S^e
                }
            }
        });
    return true;
}

int SPW_Optimized::TableRow(const Profile* p) const {
    if (p == tableBorders[0] && tableRows[0] > 0)
        return 0;
    if (p == tableBorders[1] && tableRows[1] > 0)
        return 1;
    return -1;
}

Cmpl SPW_Optimized::Wave(int n, const Profile* p, int i, bool up) const {
    const int b = Tabulated(n) ? TableRow(p) : -1;
    if (b < 0)
        return ScalarPlaneWave::Wave(n, p, i, up);
    const size_t s = Slot(i, n);
    const int e = waveExponent[b][s];
    // up: e^{i(2πn·x + β y)} = upWave·S^e; down: e^{i(2πn·x − β y)} = downWave·S^{−e}.
    return ScaleByPower(up ? upWave[b][s] : downWave[b][s], up ? e : -e);
}

Cmpl SPW_Optimized::WaveNormalDerivative(int n, const Profile* p, int i, bool up) const {
    if (!Tabulated(n) || TableRow(p) < 0)
        return ScalarPlaneWave::WaveNormalDerivative(n, p, i, up);
    // i(n_x α_n ± n_y β_n)·Wave
    const Cmpl b = Beta(n);
    const double ny = p->NormalY(i);
    Cmpl f = up ? b * ny : b * (-ny);
    f.re += p->NormalX(i) * Alpha(n);
    f.MultiplyByI();
    return f * Wave(n, p, i, up);
}

Cmpl SPW_Optimized::ProductTerm(int n, const Profile* a, int i, const Profile* b, int j,
                                int* sign) const {
    const int ra = TableRow(a), rc = TableRow(b);
    if (ra < 0 || rc < 0 || !Tabulated(n)) {
        // Not a pair of the tabulated borders: the plain term times β_n, in the direction the
        // borders imply.
        const bool reverse = a == tableBorders[1] && b == tableBorders[0] && a != b;
        double dy = a->Y(i) - b->Y(j);
        if (a != b)
            dy += reverse ? -verticalShift : verticalShift;
        *sign = dy > kZeroOffset ? 1 : (dy < -kZeroOffset ? -1 : 0);
        const Cmpl t = reverse ? ScalarPlaneWave::GreenTermReverse(n, a, i, b, j)
                               : ScalarPlaneWave::GreenTerm(n, a, i, b, j);
        return t * Beta(n);
    }
    const size_t si = Slot(i, n), sj = Slot(j, n);
    // Powers of S of e^{iβ(y_i − y_j (± thickness))}.
    int e = waveExponent[ra][si] - waveExponent[rc][sj];
    double h = a->Y(i) - b->Y(j);
    if (ra != rc) {
        // Upper-to-lower offsets gain the thickness, lower-to-upper ones lose it.
        e += ra == 0 ? shiftExponent[n + tableOrders] : -shiftExponent[n + tableOrders];
        h += ra == 0 ? verticalShift : -verticalShift;
    }
    const int s = h > kZeroOffset ? 1 : (h < -kZeroOffset ? -1 : 0);
    *sign = s;
    if (e < -1 || e > 1)
        return Cmpl(0.0, 0.0); // below ~1e-20: beyond the range of the split numbers
    Cmpl q(1.0, 0.0);
    if (ra != rc) {
        const Cmpl& m = shiftMantissa[n + tableOrders];
        q = ((ra == 0 && s >= 0) || (ra == 1 && s < 0)) ? m : InvertCmpl(m);
    }
    // s ≥ 0: e^{i(2πn·dx + β dy)} = up_i/up_j · q · S^e;
    // s < 0: e^{i(2πn·dx − β dy)} = down_i/down_j · q · S^{−e}.
    const CWrittenTable<Cmpl>* t = s >= 0 ? upWave : downWave;
    Cmpl r = t[ra][si] / t[rc][sj];
    r *= q;
    if (e != 0)
        r *= ((e > 0) == (s >= 0)) ? kScale : kInverseScale;
    return r;
}

Cmpl SPW_Optimized::GreenTerm(int n, const Profile* a, int i, const Profile* b, int j) const {
    if (Tabulated(n) && TableRow(a) >= 0 && TableRow(b) >= 0) {
        // The tables know which border each point lies on, so the direction of the offset
        // follows from the rows: e^{i(2πn·dx + β_n|dy|)} / β_n.
        int s;
        return ProductTerm(n, a, i, b, j, &s) * inverseBeta[n + tableOrders];
    }
    if (a != b && a == tableBorders[1] && b == tableBorders[0])
        return ScalarPlaneWave::GreenTermReverse(n, a, i, b, j);
    return ScalarPlaneWave::GreenTerm(n, a, i, b, j);
}

Cmpl SPW_Optimized::GreenTermReverse(int n, const Profile* a, int i, const Profile* b,
                                     int j) const {
    if (Tabulated(n) && TableRow(a) >= 0 && TableRow(b) >= 0)
        return GreenTerm(n, a, i, b, j);
    // Without tables for the pair the caller's direction holds (a on the lower border).
    return ScalarPlaneWave::GreenTermReverse(n, a, i, b, j);
}

Cmpl SPW_Optimized::GreenTermDn(int n, const Profile* a, int i, const Profile* b, int j, double nx,
                                double ny) const {
    if (Tabulated(n) && TableRow(a) >= 0 && TableRow(b) >= 0) {
        // e^{i(2πn·dx + β_n|dy|)} · (nx·α_n/β_n + ny·sgn dy)
        int s;
        const Cmpl t = ProductTerm(n, a, i, b, j, &s);
        Cmpl f = inverseBeta[n + tableOrders] * (Alpha(n) * nx);
        if (s > 0)
            f.re += ny;
        else if (s < 0)
            f.re -= ny;
        return t * f;
    }
    if (a != b && a == tableBorders[1] && b == tableBorders[0])
        return ScalarPlaneWave::GreenTermDnReverse(n, a, i, b, j, nx, ny);
    return ScalarPlaneWave::GreenTermDn(n, a, i, b, j, nx, ny);
}

Cmpl SPW_Optimized::GreenTermDnReverse(int n, const Profile* a, int i, const Profile* b, int j,
                                       double nx, double ny) const {
    if (Tabulated(n) && TableRow(a) >= 0 && TableRow(b) >= 0)
        return GreenTermDn(n, a, i, b, j, nx, ny);
    return ScalarPlaneWave::GreenTermDnReverse(n, a, i, b, j, nx, ny);
}
