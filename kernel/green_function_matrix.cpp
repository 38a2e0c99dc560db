// The Green-function matrices of a pair of borders as matrix products.
//
// Every term of the Rayleigh series factors into a factor of the first point and one of the
// second. With (x, y) the placed point (the lower border of a medium shifted by its horizontal
// offset and lowered by the layer thickness, as the series offsets take it) and the offset
// dx = x_i − x_j, dy = y_i − y_j,
//   e^{i(2πn·dx + β_n|dy|)} = e^{i(2πn·x_i ± β_n y_i)} · e^{−i(2πn·x_j ± β_n y_j)},
// + where dy ≥ 0 ("up" table), − where dy < 0 ("down" table), the dead zone |dy| ≤ 1e-12
// counting as up (the sign the series takes there). So the sum over the orders −L..L of a
// whole block of point pairs is the product of a points × orders matrix and an orders × points
// matrix (ZGEMM), with the order's weight 1/β_n (values) or α_n/β_n and 1 (the two parts of
// a normal derivative, n_x·α_n/β_n + n_y·sgn dy) on the inner dimension.
//
// Evanescent orders: e^{iβ_n y} of a single point overflows or underflows for deep grooves and
// thick layers although the product of the two factors, e^{−Im β_n·|dy|}, never exceeds 1. The
// points are therefore sorted by height and grouped into blocks of at most kBlockPoints points
// whose height range is at most kFactorExponent / max Im β_n: each point's factor is taken
// relative to the middle height c of its block, e^{±iβ_n(y − c)}, and the pair of blocks I, J
// multiplies in e^{±iβ_n(c_I − c_J)} per order, which is at most 1 in magnitude whenever the
// table of the pair is the right one. A pair of blocks in which every pair of points has the
// same table (and the same sgn dy) needs one product per matrix; a pair that mixes them takes
// both tables and picks per element.
//
// What the product cannot carry stays per element and is that of the series: the diagonal
// values (the points coincide), and the geometric tail estimate of each half-series beyond
// ±L from the terms of orders ±L and ±(L + 1). The series of GreenFunction::Evaluate stops a
// half-series after its first negligible term (the second for derivatives); the product sums
// every order up to ±L instead, so an element takes at least the terms the series takes, and
// the further ones are below that negligible size and decay. A tail is added where the series
// adds it: at a term of order ±L that is not negligible (values) or not vanishing
// (derivatives, whose terms may pass close to zero once on the way).
#include "kernel/dense_algebra.h"
#include "kernel/green_function.h"
#include "kernel/parallel_for.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// A series term below this (|re| + |im|) counts as zero; the series' own threshold.
constexpr double kSmallTerm = 1e-12;
// A term below this is zero to the series: the split numbers of the plane-wave tables give
// exactly 0 for magnitudes below 1e-30 (an exponent of 1e20 more than one apart). The tail of
// such a term is of its size; its quotient would underflow.
constexpr double kVanishingTerm = 1e-30;
// |dy| at or below this is the dead zone of the vertical offset (sgn dy = 0).
constexpr double kZeroOffset = 1e-12;
// Points per block: large enough that a block product runs near the BLAS peak, small enough
// that the blocks that mix the two tables (about one per block row) add little.
constexpr int kBlockPoints = 64;
// Runs of at least this many points at one height (the ridges and lands of lamellar and
// trapezoidal grooves) get blocks of their own: pairs inside them all lie in the dead zone.
constexpr int kFlatRun = 16;
// The largest exponent Im β·(y − c) a point factor may carry. Within a block pair that mixes
// the tables an element of the unused table is at most e^{4·this} (about 1e260), still a
// finite double; the elements used are at most 1.
constexpr double kFactorExponent = 150.0;
// Below this average block size the products are too small to pay: the matrix is summed
// element by element (the series) instead.
constexpr double kLeastMeanBlock = 6.0;

// The placed points of one border, sorted by height (highest first) and cut into blocks.
struct SPointBlocks {
    std::vector<double> x, y;        // placed coordinates, in the border's point order
    std::vector<int> order;          // point indices sorted by decreasing y
    std::vector<int> start;          // block k is order[start[k] .. start[k + 1] − 1]
    std::vector<double> top, bottom; // height range of each block
    std::vector<double> centre;      // reference height c of each block
    std::vector<uint8_t> noNormalX;  // every point of the block has n_x = 0 exactly

    int Blocks() const { return static_cast<int>(start.size()) - 1; }
    int Size(int k) const { return start[k + 1] - start[k]; }
};

void BuildBlocks(const Profile* p, double dx, double dy, double widest, SPointBlocks* s) {
    const int n = p->pointCount;
    s->x.resize(n);
    s->y.resize(n);
    for (int i = 0; i < n; ++i) {
        s->x[i] = p->X(i) + dx;
        s->y[i] = p->Y(i) - dy;
    }
    s->order.resize(n);
    std::iota(s->order.begin(), s->order.end(), 0);
    std::stable_sort(s->order.begin(), s->order.end(),
                     [&](int a, int b) { return s->y[a] > s->y[b]; });
    s->start.clear();
    int r = 0;
    auto close = [&](int end) {
        if (s->start.empty() || s->start.back() != end)
            s->start.push_back(end);
    };
    s->start.push_back(0);
    int blockStart = 0;
    while (r < n) {
        // The run of equal heights that starts at r.
        int e = r + 1;
        while (e < n && s->y[s->order[e]] == s->y[s->order[r]])
            ++e;
        if (e - r >= kFlatRun) {
            close(r);
            for (int q = r; q < e; q += kBlockPoints)
                close(std::min(q + kBlockPoints, e));
            blockStart = e;
            r = e;
            continue;
        }
        for (; r < e; ++r) {
            if (r - blockStart >= kBlockPoints ||
                (r > blockStart && s->y[s->order[blockStart]] - s->y[s->order[r]] > widest)) {
                close(r);
                blockStart = r;
            }
        }
    }
    close(n);
    const int blocks = s->Blocks();
    s->top.resize(blocks);
    s->bottom.resize(blocks);
    s->centre.resize(blocks);
    s->noNormalX.resize(blocks);
    for (int k = 0; k < blocks; ++k) {
        s->top[k] = s->y[s->order[s->start[k]]];
        s->bottom[k] = s->y[s->order[s->start[k + 1] - 1]];
        s->centre[k] = 0.5 * (s->top[k] + s->bottom[k]);
        bool zero = true;
        for (int q = s->start[k]; q < s->start[k + 1]; ++q)
            zero = zero && p->NormalX(s->order[q]) == 0.0;
        s->noNormalX[k] = zero ? 1 : 0;
    }
}

// Sign classes of a pair of blocks: every pair up with dy > 0, every pair in the dead zone,
// every pair down, or mixed.
enum class EPairClass { Up, Level, Down, Mixed };

EPairClass Classify(const SPointBlocks& rows, int I, const SPointBlocks& cols, int J) {
    const double low = rows.bottom[I] - cols.top[J];
    const double high = rows.top[I] - cols.bottom[J];
    if (low > kZeroOffset)
        return EPairClass::Up;
    if (high < -kZeroOffset)
        return EPairClass::Down;
    if (low >= -kZeroOffset && high <= kZeroOffset)
        return EPairClass::Level;
    return EPairClass::Mixed;
}

int SignOf(double dy) {
    return dy > kZeroOffset ? 1 : (dy < -kZeroOffset ? -1 : 0);
}

} // namespace

void GreenFunction::FillScaledMatrices(int a, int b, Cmpl* values, int64_t valueStride,
                                       int derivativeKind, Cmpl* derivatives,
                                       int64_t derivativeStride) {
    const Profile* pa = Border(a);
    const Profile* pb = Border(b);
    const int na = pa->pointCount, nb = pb->pointCount;
    if (na <= 0 || nb <= 0 || (values == nullptr && derivatives == nullptr))
        return;
    const bool same = a == b;
    const int L = std::max(same ? orders[a] : orders[2], 1);
    const int K = 2 * L + 1; // orders −L..L of the product
    const int KT = K + 2;    // with the tail orders −L − 1 and L + 1, index n + L + 1
    const double step = pb->step;
    const bool tails = noTailEstimate == 0;
    const bool wantValues = values != nullptr;
    const bool wantDerivatives = derivatives != nullptr;
    const int kind = derivativeKind;

    // Per order: 1/β_n, α_n/β_n and Im β_n.
    std::vector<Cmpl> beta(KT), inverseBeta(KT), alphaOverBeta(KT);
    double largest = 0.0;
    for (int k = 0; k < KT; ++k) {
        const int n = k - L - 1;
        beta[k] = waves->Beta(n);
        inverseBeta[k] = InvertCmpl(beta[k]);
        alphaOverBeta[k] = inverseBeta[k] * waves->Alpha(n);
        largest = std::max(largest, beta[k].im);
    }
    const double widest = largest > 0.0 ? 2.0 * kFactorExponent / largest : 1e300;

    // The lower border of the medium is placed at its horizontal shift and the layer
    // thickness below the upper one; the same-border offsets need neither.
    SPointBlocks rowBlocks, colBlocks;
    const double h = waves->horizontalShift, v = waves->verticalShift;
    BuildBlocks(pa, !same && a == 1 ? h : 0.0, !same && a == 1 ? v : 0.0, widest, &rowBlocks);
    if (!same)
        BuildBlocks(pb, b == 1 ? h : 0.0, b == 1 ? v : 0.0, widest, &colBlocks);
    const SPointBlocks& cols = same ? rowBlocks : colBlocks;
    const SPointBlocks& rows = rowBlocks;

    if (static_cast<double>(na) / rows.Blocks() < kLeastMeanBlock ||
        static_cast<double>(nb) / cols.Blocks() < kLeastMeanBlock) {
        FillScaledByElements(a, b, values, valueStride, derivativeKind, derivatives,
                             derivativeStride);
        return;
    }

    // Point factors relative to the block's height: up e^{i(2πn·x + β_n(y − c))}, down
    // e^{i(2πn·x − β_n(y − c))}, row-major by sorted position, orders −L − 1 … L + 1.
    auto buildFactors = [&](const SPointBlocks& s, std::vector<Cmpl>& up, std::vector<Cmpl>& dn) {
        const int n = static_cast<int>(s.order.size());
        up.resize(static_cast<size_t>(n) * KT);
        dn.resize(static_cast<size_t>(n) * KT);
        for (int blk = 0; blk < s.Blocks(); ++blk) {
            for (int q = s.start[blk]; q < s.start[blk + 1]; ++q) {
                const int i = s.order[q];
                const double x = s.x[i], y = s.y[i] - s.centre[blk];
                Cmpl* u = up.data() + static_cast<size_t>(q) * KT;
                Cmpl* d = dn.data() + static_cast<size_t>(q) * KT;
                for (int k = 0; k < KT; ++k) {
                    const int order = k - L - 1;
                    // e^{iβy} = r·e^{iφ}; its inverse is e^{−iφ}/r.
                    const double r = std::exp(-beta[k].im * y);
                    const double phi = beta[k].re * y;
                    const double c = std::cos(phi), sn = std::sin(phi);
                    Cmpl dxPhase;
                    dxPhase.SetPhase(kTwoPi * order * x);
                    u[k] = dxPhase * Cmpl(r * c, r * sn);
                    d[k] = dxPhase * Cmpl(c / r, -sn / r);
                }
            }
        }
    };
    std::vector<Cmpl> rowUp, rowDn, colUpStore, colDnStore;
    buildFactors(rows, rowUp, rowDn);
    if (!same)
        buildFactors(cols, colUpStore, colDnStore);
    const std::vector<Cmpl>& colUp = same ? rowUp : colUpStore;
    const std::vector<Cmpl>& colDn = same ? rowDn : colDnStore;

    const Cmpl one(1.0, 0.0), zero(0.0, 0.0);
    // One block column J: its elements of every row. Block columns write disjoint columns of
    // the matrices and read the shared tables only, so threads take them one at a time.
    auto blockColumn = [&](int J) {
        // Work storage of one pair of blocks.
        std::vector<Cmpl> inverseUp, inverseDn; // 1 / column factor, |J| × KT
        std::vector<Cmpl> shiftUp(KT), shiftDn(KT);
        std::vector<Cmpl> rhs;     // the column operand, up to 3·|J| × K
        std::vector<Cmpl> lhs;     // a weighted row operand, |I| × K
        std::vector<Cmpl> product; // up to 2 tables × 3 parts × |I| × |J|
        const int nJ = cols.Size(J);
        const int j0 = cols.start[J];
        // The column factors are the inverses of the point's own row factors.
        inverseUp.resize(static_cast<size_t>(nJ) * KT);
        inverseDn.resize(static_cast<size_t>(nJ) * KT);
        for (int q = 0; q < nJ; ++q)
            for (int k = 0; k < KT; ++k) {
                const size_t s = static_cast<size_t>(j0 + q) * KT + k;
                inverseUp[static_cast<size_t>(q) * KT + k] = InvertCmpl(colUp[s]);
                inverseDn[static_cast<size_t>(q) * KT + k] = InvertCmpl(colDn[s]);
            }
        // The column normals of kind-2 derivatives, negated: the normal at the second point.
        std::vector<double> cnx(nJ), cny(nJ);
        for (int q = 0; q < nJ; ++q) {
            const int j = cols.order[j0 + q];
            cnx[q] = -pb->NormalX(j);
            cny[q] = -pb->NormalY(j);
        }

        for (int I = 0; I < rows.Blocks(); ++I) {
            const int nI = rows.Size(I);
            const int i0 = rows.start[I];
            const EPairClass cls = Classify(rows, I, cols, J);
            const bool useUp = cls != EPairClass::Down;
            const bool useDn = cls == EPairClass::Down || cls == EPairClass::Mixed;
            const bool mixed = cls == EPairClass::Mixed;
            const int constSign = cls == EPairClass::Up ? 1 : (cls == EPairClass::Down ? -1 : 0);
            // e^{±iβ_n(c_I − c_J)}, the pair's share of the heights.
            const double dc = rows.centre[I] - cols.centre[J];
            for (int k = 0; k < KT; ++k) {
                const Cmpl z = beta[k] * dc;
                shiftUp[k] = ExpCmpl(Cmpl(-z.im, z.re));
                shiftDn[k] = ExpCmpl(Cmpl(z.im, -z.re));
            }
            // Parts per table: values, then (mixed) α/β and 1, or (one sign) the merged
            // derivative, in the column operand of one product; a derivative at the first
            // point of one sign has its weights on the row side and a product of its own. A
            // level pair of blocks with n_x = 0 throughout has no derivative.
            const bool derivativeZero =
                cls == EPairClass::Level && (kind == 1 ? rows.noNormalX[I] : cols.noNormalX[J]);
            const bool doDerivatives = wantDerivatives && !derivativeZero;
            const bool rowMerged = doDerivatives && !mixed && kind == 1;
            const bool colMerged = doDerivatives && !mixed && kind == 2;
            const int rhsParts =
                (wantValues ? 1 : 0) + (doDerivatives ? (mixed ? 2 : (colMerged ? 1 : 0)) : 0);
            const size_t block = static_cast<size_t>(nI) * nJ;
            const size_t region = block * (rhsParts + (rowMerged ? 1 : 0));
            product.resize(region * 2);

            for (int t = 0; t < 2; ++t) {
                if (!(t == 0 ? useUp : useDn))
                    continue;
                const std::vector<Cmpl>& inv = t == 0 ? inverseUp : inverseDn;
                const std::vector<Cmpl>& shift = t == 0 ? shiftUp : shiftDn;
                const Cmpl* rowFactors = (t == 0 ? rowUp : rowDn).data() +
                                         static_cast<size_t>(i0) * KT + 1; // from order −L
                Cmpl* out = product.data() + static_cast<size_t>(t) * region;
                // The column operand: one row of K weights per column point and part.
                rhs.resize(static_cast<size_t>(std::max(rhsParts, 1)) * nJ * K);
                int part = 0;
                auto fill = [&](auto weight) {
                    for (int q = 0; q < nJ; ++q) {
                        Cmpl* dst = rhs.data() + (static_cast<size_t>(part) * nJ + q) * K;
                        const Cmpl* src = inv.data() + static_cast<size_t>(q) * KT + 1;
                        for (int k = 0; k < K; ++k)
                            dst[k] = src[k] * shift[k + 1] * weight(q, k + 1);
                    }
                    ++part;
                };
                if (wantValues)
                    fill([&](int, int k) { return inverseBeta[k]; });
                if (doDerivatives && mixed) {
                    fill([&](int, int k) { return alphaOverBeta[k]; });
                    fill([&](int, int) { return one; });
                } else if (colMerged) {
                    fill([&](int q, int k) {
                        Cmpl f = alphaOverBeta[k] * cnx[q];
                        f.re += constSign * cny[q];
                        return f;
                    });
                }
                if (rhsParts > 0)
                    dense::Gemm(false, true, nI, rhsParts * nJ, K, one, rowFactors, KT, rhs.data(),
                                K, zero, out, static_cast<int64_t>(rhsParts) * nJ);
                if (rowMerged) {
                    lhs.resize(static_cast<size_t>(nI) * K);
                    for (int r = 0; r < nI; ++r) {
                        const int i = rows.order[i0 + r];
                        const double nx = pa->NormalX(i), ny = pa->NormalY(i);
                        const Cmpl* src = rowFactors + static_cast<size_t>(r) * KT;
                        Cmpl* dst = lhs.data() + static_cast<size_t>(r) * K;
                        for (int k = 0; k < K; ++k) {
                            Cmpl f = alphaOverBeta[k + 1] * nx;
                            f.re += constSign * ny;
                            dst[k] = src[k] * f;
                        }
                    }
                    part = 0;
                    fill([&](int, int) { return one; });
                    dense::Gemm(false, true, nI, nJ, K, one, lhs.data(), K, rhs.data(), K, zero,
                                out + block * rhsParts, nJ);
                }
            }

            // Element by element: the table of the pair, the tails, the diagonal, the factors.
            for (int r = 0; r < nI; ++r) {
                const int i = rows.order[i0 + r];
                const double rnx = pa->NormalX(i), rny = pa->NormalY(i);
                for (int q = 0; q < nJ; ++q) {
                    const int j = cols.order[j0 + q];
                    const int s = mixed ? SignOf(rows.y[i] - cols.y[j]) : constSign;
                    const int t = s >= 0 ? 0 : 1;
                    const Cmpl* out = product.data() + static_cast<size_t>(t) * region;
                    // Part p of the fused product, or the row-merged derivative after them.
                    auto part = [&](int p) {
                        if (p < rhsParts)
                            return out[(static_cast<size_t>(r) * rhsParts + p) * nJ + q];
                        return out[block * rhsParts + static_cast<size_t>(r) * nJ + q];
                    };
                    const bool diagonal = same && i == j;
                    // The terms of order n at this pair, for the tails: row · column · shift.
                    const std::vector<Cmpl>& rf = t == 0 ? rowUp : rowDn;
                    const std::vector<Cmpl>& cf = t == 0 ? inverseUp : inverseDn;
                    const std::vector<Cmpl>& sh = t == 0 ? shiftUp : shiftDn;
                    auto wave = [&](int k) {
                        return rf[static_cast<size_t>(i0 + r) * KT + k] *
                               cf[static_cast<size_t>(q) * KT + k] * sh[k];
                    };
                    auto addTails = [&](Cmpl& sum, auto weight, bool derivative) {
                        if (!tails)
                            return;
                        for (int dir = 0; dir < 2; ++dir) {
                            const int kLimit = dir == 0 ? 1 : K;    // order −L or +L
                            const int kNext = dir == 0 ? 0 : K + 1; // order −L − 1 or L + 1
                            const Cmpl pl = wave(kLimit) * weight(kLimit);
                            if (pl.AbsSum() < (derivative ? kVanishingTerm : kSmallTerm))
                                continue;
                            // t·p/(p − t): the geometric series of ratio t/p beyond the limit.
                            const Cmpl next = wave(kNext) * weight(kNext);
                            sum += next * pl / (pl - next);
                        }
                    };
                    int p = 0;
                    if (wantValues) {
                        Cmpl v;
                        if (diagonal) {
                            v = SelfTerm(0, a, i);
                        } else {
                            Cmpl sum = part(p);
                            addTails(
                                sum, [&](int k) { return inverseBeta[k]; }, false);
                            v = Cmpl(sum.im, -sum.re) * 0.5; // −(i/2)·Σ
                        }
                        values[static_cast<int64_t>(i) * valueStride + j] = v * step;
                        ++p;
                    }
                    if (wantDerivatives) {
                        const double nx = kind == 1 ? rnx : cnx[q];
                        const double ny = kind == 1 ? rny : cny[q];
                        Cmpl d;
                        if (diagonal) {
                            d = SelfTerm(kind, a, i);
                        } else {
                            Cmpl sum(0.0, 0.0);
                            if (doDerivatives) {
                                if (mixed) {
                                    sum = part(p) * nx;
                                    if (s != 0)
                                        sum += part(p + 1) * (s * ny);
                                } else {
                                    sum = part(p);
                                }
                            }
                            addTails(
                                sum,
                                [&](int k) {
                                    Cmpl f = alphaOverBeta[k] * nx;
                                    f.re += s * ny;
                                    return f;
                                },
                                true);
                            d = sum * 0.5;
                        }
                        derivatives[static_cast<int64_t>(i) * derivativeStride + j] = d * step;
                    }
                }
            }
        }
    };
    ParallelFor(cols.Blocks(), threads, blockColumn);
}

void GreenFunction::FillScaledByElements(int a, int b, Cmpl* values, int64_t valueStride,
                                         int derivativeKind, Cmpl* derivatives,
                                         int64_t derivativeStride) {
    const Profile* pa = Border(a);
    const Profile* pb = Border(b);
    const double step = pb->step;
    for (int i = 0; i < pa->pointCount; ++i)
        for (int j = 0; j < pb->pointCount; ++j) {
            if (values != nullptr)
                values[static_cast<int64_t>(i) * valueStride + j] = Slot(0, a, i, b, j) * step;
            if (derivatives != nullptr)
                derivatives[static_cast<int64_t>(i) * derivativeStride + j] =
                    Slot(derivativeKind, a, i, b, j) * step;
        }
}

Cmpl GreenFunction::Slot(int kind, int a, int i, int b, int j) {
    if (a == b)
        return kind == 0 ? Value(a, i, j)
                         : (kind == 1 ? DerivativeAtFirst(a, i, j) : DerivativeAtSecond(a, i, j));
    if (a == 0)
        return kind == 0 ? Value01(i, j)
                         : (kind == 1 ? DerivativeAtFirst01(i, j) : DerivativeAtSecond01(i, j));
    return kind == 0 ? Value10(i, j)
                     : (kind == 1 ? DerivativeAtFirst10(i, j) : DerivativeAtSecond10(i, j));
}
