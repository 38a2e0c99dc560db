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
#include "common/constants.h"
#include "kernel/dense_algebra.h"
#include "kernel/green_function.h"
#include "kernel/parallel_for.h"
#include "kernel/thread_budget.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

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

// The order tables of one product, index k = n + L + 1 for the orders n = −L − 1 … L + 1 (the
// orders −L … L of the sums and the two tail orders beyond them).
struct SOrderTables {
    int L = 0;
    int K = 0;  // 2L + 1: the orders of the product
    int KT = 0; // K + 2: with the tail orders
    std::vector<Cmpl> beta, inverseBeta, alphaOverBeta;
    double largestImBeta = 0.0;
};

// Per order the normal wave number β_n, its inverse 1/β_n (the weight of a value) and α_n/β_n
// (the weight of a normal derivative's x part), and the largest Im β_n, which bounds how far
// apart in height the points of one block may lie.
SOrderTables MakeOrderTables(const ScalarPlaneWave& waves, int L) {
    SOrderTables o;
    o.L = L;
    o.K = 2 * L + 1;
    o.KT = o.K + 2;
    o.beta.resize(o.KT);
    o.inverseBeta.resize(o.KT);
    o.alphaOverBeta.resize(o.KT);
    for (int k = 0; k < o.KT; ++k) {
        const int n = k - L - 1;
        o.beta[k] = waves.Beta(n);
        o.inverseBeta[k] = InvertCmpl(o.beta[k]);
        o.alphaOverBeta[k] = o.inverseBeta[k] * waves.Alpha(n);
        o.largestImBeta = std::max(o.largestImBeta, o.beta[k].im);
    }
    return o;
}

// The point factors of a border's blocks relative to each block's height c, row-major by sorted
// position, orders −L − 1 … L + 1:
//   up   e^{i(2πn·x + β_n(y − c))} = e^{i2πn·x} · r·e^{iφ},
//   down e^{i(2πn·x − β_n(y − c))} = e^{i2πn·x} · e^{−iφ}/r,
// with r·e^{iφ} = e^{iβ_n(y − c)}: r = e^{−Im β_n·(y − c)}, φ = Re β_n·(y − c).
// The tables are left unset until the blocks' threads write them: at a thousand points and
// orders they are some 30 MB, whose clearing and first page faults on one thread cost more than
// their filling shared out.
void BuildPointFactors(const SPointBlocks& s, const SOrderTables& o, int threads,
                       std::unique_ptr<Cmpl[]>& up, std::unique_ptr<Cmpl[]>& dn) {
    const int n = static_cast<int>(s.order.size());
    const int KT = o.KT;
    up = std::make_unique_for_overwrite<Cmpl[]>(static_cast<size_t>(n) * KT);
    dn = std::make_unique_for_overwrite<Cmpl[]>(static_cast<size_t>(n) * KT);
    ParallelFor(s.Blocks(), threads, [&](int blk) {
        for (int q = s.start[blk]; q < s.start[blk + 1]; ++q) {
            const int i = s.order[q];
            const double x = s.x[i], y = s.y[i] - s.centre[blk];
            Cmpl* u = up.get() + static_cast<size_t>(q) * KT;
            Cmpl* d = dn.get() + static_cast<size_t>(q) * KT;
            for (int k = 0; k < KT; ++k) {
                const int order = k - o.L - 1;
                const double r = std::exp(-o.beta[k].im * y);
                const double phi = o.beta[k].re * y;
                const double c = std::cos(phi), sn = std::sin(phi);
                Cmpl dxPhase;
                dxPhase.SetPhase(kTwoPi * order * x);
                u[k] = dxPhase * Cmpl(r * c, r * sn);
                d[k] = dxPhase * Cmpl(c / r, -sn / r);
            }
        }
    });
}

// What every block column of one matrix pair reads: the two borders' blocks and factors, the
// order tables and the targets. Block columns write disjoint columns of the matrices.
struct SProductShared {
    const GreenFunction* green = nullptr;
    int a = 0;
    const Profile* pa = nullptr;
    const Profile* pb = nullptr;
    bool same = false;
    const SPointBlocks* rows = nullptr;
    const SPointBlocks* cols = nullptr;
    const SOrderTables* orders = nullptr;
    const Cmpl* rowUp = nullptr; // the point factors, points × KT
    const Cmpl* rowDn = nullptr;
    const Cmpl* colUp = nullptr;
    const Cmpl* colDn = nullptr;
    bool tails = true;
    double step = 0.0; // the quadrature step of the second border
    Cmpl* values = nullptr;
    int64_t valueStride = 0;
    int kind = 0; // 1: the normal derivative at the first point, 2: at the second
    Cmpl* derivatives = nullptr;
    int64_t derivativeStride = 0;
};

// The elements of one block column J of the matrices, pair of blocks (I, J) by pair, with its
// own work storage.
class CBlockColumn {
public:
    CBlockColumn(const SProductShared& shared, int J);
    // The pairs (I, J) of the row blocks firstI … endI − 1.
    void Fill(int firstI, int endI);

private:
    void InvertColumnFactors();
    void PairShifts(int I);
    void PairProducts(int I);
    void PairElements(int I);
    // The column operand of one table's product: a row of K weights per column point and part,
    // inverse column factor × pair shift × weight(q, k).
    template <class FWeight> void FillColumnOperand(int table, int part, const FWeight& weight);
    // The terms of order index k at the pair (row r of block I, column point q) in table t,
    // row factor × inverse column factor × shift, for the tails.
    Cmpl Wave(int t, int i0, int r, int q, int k) const;
    // The geometric tail of each half-series beyond ±L, added where the series adds it.
    template <class FWeight>
    void AddTails(Cmpl& sum, int t, int i0, int r, int q, const FWeight& weight,
                  bool derivative) const;

    const SProductShared& m_s;
    const SPointBlocks& m_rows;
    const SPointBlocks& m_cols;
    const SOrderTables& m_o;
    const int m_J;
    const int m_nJ;
    const int m_j0;
    // Work storage of one pair of blocks.
    std::vector<Cmpl> m_inverseUp, m_inverseDn; // 1 / column factor, |J| × KT
    std::vector<Cmpl> m_shiftUp, m_shiftDn;     // KT
    std::vector<double> m_cnx, m_cny;           // the negated column normals, |J|
    std::vector<Cmpl> m_rhs;                    // the column operand, up to 3·|J| × K
    std::vector<Cmpl> m_lhs;                    // a weighted row operand, |I| × K
    std::vector<Cmpl> m_product;                // up to 2 tables × 3 parts × |I| × |J|
    // The pair now filled.
    EPairClass m_class = EPairClass::Level;
    bool m_mixed = false;
    int m_constSign = 0;
    bool m_doDerivatives = false;
    bool m_rowMerged = false;
    bool m_colMerged = false;
    int m_rhsParts = 0;
    size_t m_block = 0;
    size_t m_region = 0;
};

CBlockColumn::CBlockColumn(const SProductShared& shared, int J)
    : m_s(shared), m_rows(*shared.rows), m_cols(*shared.cols), m_o(*shared.orders), m_J(J),
      m_nJ(m_cols.Size(J)), m_j0(m_cols.start[J]), m_shiftUp(m_o.KT), m_shiftDn(m_o.KT) {}

void CBlockColumn::Fill(int firstI, int endI) {
    InvertColumnFactors();
    for (int I = firstI; I < endI; ++I) {
        PairShifts(I);
        PairProducts(I);
        PairElements(I);
    }
}

// The column factors are the inverses of the point's own row factors, e^{−i(2πn·x_j ± β_n y_j)}
// relative to the block's height; the column normals of kind-2 derivatives are negated: the
// normal at the second point.
void CBlockColumn::InvertColumnFactors() {
    const int KT = m_o.KT;
    m_inverseUp.resize(static_cast<size_t>(m_nJ) * KT);
    m_inverseDn.resize(static_cast<size_t>(m_nJ) * KT);
    for (int q = 0; q < m_nJ; ++q)
        for (int k = 0; k < KT; ++k) {
            const size_t s = static_cast<size_t>(m_j0 + q) * KT + k;
            m_inverseUp[static_cast<size_t>(q) * KT + k] = InvertCmpl(m_s.colUp[s]);
            m_inverseDn[static_cast<size_t>(q) * KT + k] = InvertCmpl(m_s.colDn[s]);
        }
    m_cnx.resize(m_nJ);
    m_cny.resize(m_nJ);
    for (int q = 0; q < m_nJ; ++q) {
        const int j = m_cols.order[m_j0 + q];
        m_cnx[q] = -m_s.pb->NormalX(j);
        m_cny[q] = -m_s.pb->NormalY(j);
    }
}

// The pair's share of the heights, e^{±iβ_n(c_I − c_J)}: at most 1 in magnitude in the table
// the pair uses. And what the pair's products hold: per table the values, then (a mixed pair)
// the α/β and 1 parts of the derivative, or (one sign) the merged derivative
// n_x·α_n/β_n + n_y·sgn dy, in the column operand of one product; a derivative at the first
// point of one sign has its weights on the row side and a product of its own. A level pair of
// blocks with n_x = 0 throughout has no derivative.
void CBlockColumn::PairShifts(int I) {
    m_class = Classify(m_rows, I, m_cols, m_J);
    m_mixed = m_class == EPairClass::Mixed;
    m_constSign = m_class == EPairClass::Up ? 1 : (m_class == EPairClass::Down ? -1 : 0);
    const double dc = m_rows.centre[I] - m_cols.centre[m_J];
    for (int k = 0; k < m_o.KT; ++k) {
        const Cmpl z = m_o.beta[k] * dc;
        m_shiftUp[k] = ExpCmpl(Cmpl(-z.im, z.re));
        m_shiftDn[k] = ExpCmpl(Cmpl(z.im, -z.re));
    }
    const int kind = m_s.kind;
    const bool derivativeZero =
        m_class == EPairClass::Level && (kind == 1 ? m_rows.noNormalX[I] : m_cols.noNormalX[m_J]);
    m_doDerivatives = m_s.derivatives != nullptr && !derivativeZero;
    m_rowMerged = m_doDerivatives && !m_mixed && kind == 1;
    m_colMerged = m_doDerivatives && !m_mixed && kind == 2;
    m_rhsParts = (m_s.values != nullptr ? 1 : 0) +
                 (m_doDerivatives ? (m_mixed ? 2 : (m_colMerged ? 1 : 0)) : 0);
    m_block = static_cast<size_t>(m_rows.Size(I)) * m_nJ;
    m_region = m_block * (m_rhsParts + (m_rowMerged ? 1 : 0));
    m_product.resize(m_region * 2);
}

template <class FWeight>
void CBlockColumn::FillColumnOperand(int table, int part, const FWeight& weight) {
    const int K = m_o.K, KT = m_o.KT;
    const std::vector<Cmpl>& inv = table == 0 ? m_inverseUp : m_inverseDn;
    const std::vector<Cmpl>& shift = table == 0 ? m_shiftUp : m_shiftDn;
    for (int q = 0; q < m_nJ; ++q) {
        Cmpl* dst = m_rhs.data() + (static_cast<size_t>(part) * m_nJ + q) * K;
        const Cmpl* src = inv.data() + static_cast<size_t>(q) * KT + 1;
        for (int k = 0; k < K; ++k)
            dst[k] = src[k] * shift[k + 1] * weight(q, k + 1);
    }
}

// Per table the up table (dy ≥ 0) where any pair of points is up or level, the down table where
// any is down: Σ_n row factor · column operand over the orders −L … L, one ZGEMM for the parts
// of the column operand and one for a row-merged derivative.
void CBlockColumn::PairProducts(int I) {
    const int K = m_o.K, KT = m_o.KT;
    const int nI = m_rows.Size(I);
    const int i0 = m_rows.start[I];
    const Cmpl one(1.0, 0.0), zero(0.0, 0.0);
    const bool useUp = m_class != EPairClass::Down;
    const bool useDn = m_class == EPairClass::Down || m_mixed;
    for (int t = 0; t < 2; ++t) {
        if (!(t == 0 ? useUp : useDn))
            continue;
        const Cmpl* rowFactors =
            (t == 0 ? m_s.rowUp : m_s.rowDn) + static_cast<size_t>(i0) * KT + 1; // from order −L
        Cmpl* out = m_product.data() + static_cast<size_t>(t) * m_region;
        m_rhs.resize(static_cast<size_t>(std::max(m_rhsParts, 1)) * m_nJ * K);
        int part = 0;
        if (m_s.values != nullptr)
            FillColumnOperand(t, part++, [&](int, int k) { return m_o.inverseBeta[k]; });
        if (m_doDerivatives && m_mixed) {
            FillColumnOperand(t, part++, [&](int, int k) { return m_o.alphaOverBeta[k]; });
            FillColumnOperand(t, part++, [&](int, int) { return one; });
        } else if (m_colMerged) {
            FillColumnOperand(t, part++, [&](int q, int k) {
                Cmpl f = m_o.alphaOverBeta[k] * m_cnx[q];
                f.re += m_constSign * m_cny[q];
                return f;
            });
        }
        if (m_rhsParts > 0)
            dense::Gemm(false, true, nI, m_rhsParts * m_nJ, K, one, rowFactors, KT, m_rhs.data(), K,
                        zero, out, static_cast<int64_t>(m_rhsParts) * m_nJ);
        if (m_rowMerged) {
            // The row operand weighted by n_x·α_n/β_n + n_y·sgn dy of the first point.
            m_lhs.resize(static_cast<size_t>(nI) * K);
            for (int r = 0; r < nI; ++r) {
                const int i = m_rows.order[i0 + r];
                const double nx = m_s.pa->NormalX(i), ny = m_s.pa->NormalY(i);
                const Cmpl* src = rowFactors + static_cast<size_t>(r) * KT;
                Cmpl* dst = m_lhs.data() + static_cast<size_t>(r) * K;
                for (int k = 0; k < K; ++k) {
                    Cmpl f = m_o.alphaOverBeta[k + 1] * nx;
                    f.re += m_constSign * ny;
                    dst[k] = src[k] * f;
                }
            }
            FillColumnOperand(t, 0, [&](int, int) { return one; });
            dense::Gemm(false, true, nI, m_nJ, K, one, m_lhs.data(), K, m_rhs.data(), K, zero,
                        out + m_block * m_rhsParts, m_nJ);
        }
    }
}

Cmpl CBlockColumn::Wave(int t, int i0, int r, int q, int k) const {
    const int KT = m_o.KT;
    const Cmpl* rf = t == 0 ? m_s.rowUp : m_s.rowDn;
    const std::vector<Cmpl>& cf = t == 0 ? m_inverseUp : m_inverseDn;
    const std::vector<Cmpl>& sh = t == 0 ? m_shiftUp : m_shiftDn;
    return rf[static_cast<size_t>(i0 + r) * KT + k] * cf[static_cast<size_t>(q) * KT + k] * sh[k];
}

// With p the term of order ±L and t that of ±(L + 1), the half-series beyond the limit is the
// geometric series of ratio t/p, Σ = t·p/(p − t). A term p below the series' negligible size
// (values) or vanishing (derivatives, whose terms may pass close to zero once on the way) ended
// the series before the limit: no tail then.
template <class FWeight>
void CBlockColumn::AddTails(Cmpl& sum, int t, int i0, int r, int q, const FWeight& weight,
                            bool derivative) const {
    if (!m_s.tails)
        return;
    const int K = m_o.K;
    for (int dir = 0; dir < 2; ++dir) {
        const int kLimit = dir == 0 ? 1 : K;    // order −L or +L
        const int kNext = dir == 0 ? 0 : K + 1; // order −L − 1 or L + 1
        const Cmpl pl = Wave(t, i0, r, q, kLimit) * weight(kLimit);
        if (pl.AbsSum() < (derivative ? kVanishingTerm : kSmallTerm))
            continue;
        const Cmpl next = Wave(t, i0, r, q, kNext) * weight(kNext);
        sum += next * pl / (pl - next);
    }
}

// Element by element: the table of each pair of points (a mixed pair of blocks picks per
// element by sgn dy), the tails, the diagonal, and the factors of the series:
//   value       G = −(i/2)·Σ_n e^{i(2πn·dx + β_n|dy|)}/β_n · step,
//   derivative  ∂G/∂n = (1/2)·Σ_n (n_x·α_n/β_n + n_y·sgn dy)·e^{i(2πn·dx + β_n|dy|)} · step,
// the coinciding points (the diagonal of a border with itself) from the series' self terms.
void CBlockColumn::PairElements(int I) {
    const int nI = m_rows.Size(I);
    const int i0 = m_rows.start[I];
    const int kind = m_s.kind;
    for (int r = 0; r < nI; ++r) {
        const int i = m_rows.order[i0 + r];
        const double rnx = m_s.pa->NormalX(i), rny = m_s.pa->NormalY(i);
        for (int q = 0; q < m_nJ; ++q) {
            const int j = m_cols.order[m_j0 + q];
            const int s = m_mixed ? SignOf(m_rows.y[i] - m_cols.y[j]) : m_constSign;
            const int t = s >= 0 ? 0 : 1;
            const Cmpl* out = m_product.data() + static_cast<size_t>(t) * m_region;
            // Part p of the fused product, or the row-merged derivative after them.
            auto part = [&](int p) {
                if (p < m_rhsParts)
                    return out[(static_cast<size_t>(r) * m_rhsParts + p) * m_nJ + q];
                return out[m_block * m_rhsParts + static_cast<size_t>(r) * m_nJ + q];
            };
            const bool diagonal = m_s.same && i == j;
            int p = 0;
            if (m_s.values != nullptr) {
                Cmpl v;
                if (diagonal) {
                    v = m_s.green->SelfTerm(0, m_s.a, i);
                } else {
                    Cmpl sum = part(p);
                    AddTails(
                        sum, t, i0, r, q, [&](int k) { return m_o.inverseBeta[k]; }, false);
                    v = Cmpl(sum.im, -sum.re) * 0.5; // −(i/2)·Σ
                }
                m_s.values[static_cast<int64_t>(i) * m_s.valueStride + j] = v * m_s.step;
                ++p;
            }
            if (m_s.derivatives != nullptr) {
                const double nx = kind == 1 ? rnx : m_cnx[q];
                const double ny = kind == 1 ? rny : m_cny[q];
                Cmpl d;
                if (diagonal) {
                    d = m_s.green->SelfTerm(kind, m_s.a, i);
                } else {
                    Cmpl sum(0.0, 0.0);
                    if (m_doDerivatives) {
                        if (m_mixed) {
                            sum = part(p) * nx;
                            if (s != 0)
                                sum += part(p + 1) * (s * ny);
                        } else {
                            sum = part(p);
                        }
                    }
                    AddTails(
                        sum, t, i0, r, q,
                        [&](int k) {
                            Cmpl f = m_o.alphaOverBeta[k] * nx;
                            f.re += s * ny;
                            return f;
                        },
                        true);
                    d = sum * 0.5;
                }
                m_s.derivatives[static_cast<int64_t>(i) * m_s.derivativeStride + j] = d * m_s.step;
            }
        }
    }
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

    // 1. The orders −L … L of the product and their tables.
    const SOrderTables tables = MakeOrderTables(*waves, std::max(same ? orders[a] : orders[2], 1));
    const double widest =
        tables.largestImBeta > 0.0 ? 2.0 * kFactorExponent / tables.largestImBeta : 1e300;

    // 2. The blocks of points. The lower border of the medium is placed at its horizontal shift
    // and the layer thickness below the upper one; the same-border offsets need neither.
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

    // 3. The point factors of both borders.
    // About a nanosecond a multiply-add of the products, K of them per element and part.
    const double work = static_cast<double>(na) * nb * tables.K * 3.0;
    const int loopThreads = threads > 0 ? threads : LoopThreadsFor(work);
    std::unique_ptr<Cmpl[]> rowUp, rowDn, colUpStore, colDnStore;
    BuildPointFactors(rows, tables, loopThreads, rowUp, rowDn);
    if (!same)
        BuildPointFactors(cols, tables, loopThreads, colUpStore, colDnStore);

    // 4. The block columns, one piece at a time per thread. With few columns per thread each
    // column is cut into ranges of row blocks, so that no thread is left with a last long
    // column while the others wait; every pair of blocks is formed as on one thread.
    SProductShared shared;
    shared.green = this;
    shared.a = a;
    shared.pa = pa;
    shared.pb = pb;
    shared.same = same;
    shared.rows = &rows;
    shared.cols = &cols;
    shared.orders = &tables;
    shared.rowUp = rowUp.get();
    shared.rowDn = rowDn.get();
    shared.colUp = same ? rowUp.get() : colUpStore.get();
    shared.colDn = same ? rowDn.get() : colDnStore.get();
    shared.tails = noTailEstimate == 0;
    shared.step = pb->step;
    shared.values = values;
    shared.valueStride = valueStride;
    shared.kind = derivativeKind;
    shared.derivatives = derivatives;
    shared.derivativeStride = derivativeStride;
    const int columns = cols.Blocks(), rowRanges = rows.Blocks();
    const int cuts =
        loopThreads > 1 ? std::clamp((4 * loopThreads + columns - 1) / columns, 1, rowRanges) : 1;
    ParallelFor(columns * cuts, loopThreads, [&](int item) {
        const int J = item / cuts, c = item % cuts;
        const int first = rowRanges * c / cuts, end = rowRanges * (c + 1) / cuts;
        if (first < end)
            CBlockColumn(shared, J).Fill(first, end);
    });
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
