#include "kernel/green_function.h"

#include "common/constants.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kInversePi = 1.0 / kPi; // 0.3183098861837907
constexpr double kFourPi = 4.0 * kPi;    // 12.566370614359172
// A series term below this (|re| + |im|) counts as zero.
constexpr double kSmallTerm = 1e-12;
} // namespace

GreenFunction::GreenFunction() {
    for (int b = 0; b < 2; ++b) {
        valueConst[b] = Cmpl(0.0, 0.0);
        derivConst[b] = Cmpl(0.0, 0.0);
    }
}

GreenFunction::~GreenFunction() {
    GreenFunction::Detach();
}

void GreenFunction::Attach(ScalarPlaneWave* w, const Profile* b0, const Profile* b1, int o0,
                           int o1) {
    waves = w;
    border0 = b0;
    border1 = b1;
    if (b0 != nullptr) {
        orders[0] = o0;
        PrepareSelfTerms(0);
    }
    if (b1 != nullptr) {
        orders[1] = o1;
        PrepareSelfTerms(1);
    }
    if (b0 != nullptr && b1 != nullptr)
        orders[2] = std::max(o0, o1);
}

void GreenFunction::Detach() {
    border0 = nullptr;
    border1 = nullptr;
}

void GreenFunction::PrepareSelfTerms(int b) {
    const int N = std::max(orders[b], 0);
    const bool singular = noSingularTerms == 0;
    // Regular part of the diagonal value:
    //   S = −(1/2) Σ_{n=−N..N} (i/β_n − c_n),  c_n = 1/(πn) for n > 0 (0 otherwise),
    // i/β_n ≈ 1/(2π|n|) for large |n|, so the pair ±n loses its 1/(πn) asymptote: what is left
    // is summable, and the subtracted series Σ cos(2πn·dx)/(πn) is the logarithm that the
    // quadrature of the diagonal cell integrates (the ln h / 2π below).
    // D = i·α₀/π + Σ α_n/β_n, the constant of the diagonal normal derivative (the α₀ term is
    // the limit of e^{−iα₀dx} times the 1/r singularity of the gradient along the border).
    // Pairs ±n are summed together: each half grows like N while their sum converges.
    const auto valueTerm = [&](int n) {
        Cmpl t = InvertCmpl(waves->Beta(n));
        t.MultiplyByI(); // i/β_n
        if (singular && n > 0)
            t.re -= kInversePi / n;
        return t;
    };
    const auto derivTerm = [&](int n) { return waves->Alpha(n) / waves->Beta(n); };
    Cmpl s = valueTerm(0), d = derivTerm(0);
    for (int n = 1; n <= N; ++n) {
        s += valueTerm(n) + valueTerm(-n);
        d += derivTerm(n) + derivTerm(-n);
    }
    s *= -0.5;
    if (singular) {
        const Profile* p = Border(b);
        s.re += std::log(p->step) / kTwoPi; // ln h / 2π
    }
    valueConst[b] = s;
    const double a = noAlpha0Term == 0 ? waves->alpha0 : 0.0;
    d.im += a / kPi;
    derivConst[b] = d * 0.5;
}

Cmpl GreenFunction::SelfTerm(int kind, int b, int i) const {
    const Profile* p = Border(b);
    if (kind == 0) {
        // The logarithm of the diagonal cell is that of its arc length h·J.
        Cmpl v = valueConst[b];
        if (noSingularTerms == 0)
            v.re += std::log(p->Jacobian(i)) / kTwoPi;
        return v;
    }
    // ±D/2 · n_x (minus for the derivative at the second point, whose normal enters negated),
    // plus the limit κ/4π of the double-layer kernel on a curve of curvature κ, the same for
    // both kinds; at a corner of angle a the turning 2a′ of the normal over the cell (a′ the
    // deviation from a straight continuation) replaces the curvature.
    Cmpl v = derivConst[b] * p->NormalX(i);
    if (kind == 2)
        v = -v;
    if (noCurvatureTerm == 0) {
        const double kappa = p->Curvature(i);
        double c = 0.0;
        if (p->IsCorner(i)) {
            const double a = p->CornerAngle(i);
            const double ap = a > 0.0 ? a - kPi : a + kPi;
            c = CornerCorrection(b, i, 2.0 * ap / p->step);
        }
        v.re += (kappa - c) / kFourPi;
    }
    return v;
}

double GreenFunction::CornerCorrection(int b, int i, double x) const {
    return Border(b)->InverseJacobian(i) * x;
}

Cmpl GreenFunction::Evaluate(int kind, int L, int A, int i, int B, int j) const {
    if (i == j && A == B)
        return SelfTerm(kind, A, i);
    const Profile* pa = Border(A);
    const Profile* pb = Border(B);
    // Pairs from the lower to the upper border take the reverse offset.
    const bool reverse = A == 1 && B == 0;
    // The normal of the derivative: at the first point (kind 1) or negated at the second.
    double nx = 0.0, ny = 0.0;
    if (kind == 1) {
        nx = pa->NormalX(i);
        ny = pa->NormalY(i);
    } else if (kind == 2) {
        nx = -pb->NormalX(j);
        ny = -pb->NormalY(j);
    }
    const auto term = [&](int n) {
        if (kind == 0)
            return reverse ? waves->GreenTermReverse(n, pa, i, pb, j)
                           : waves->GreenTerm(n, pa, i, pb, j);
        return reverse ? waves->GreenTermDnReverse(n, pa, i, pb, j, nx, ny)
                       : waves->GreenTermDn(n, pa, i, pb, j, nx, ny);
    };
    // Values stop after their first negligible term; derivative terms may pass close to zero
    // once (n_x α_n/β_n + n_y can cancel), so they stop after the second.
    const int smallNeeded = kind == 0 ? 1 : 2;
    L = std::max(L, 0);
    Cmpl sum(0.0, 0.0);
    // Two half-series, n = 0, −1, −2, … to −L and n = 1, 2, … to +L.
    for (int dir = -1; dir <= 1; dir += 2) {
        const int limit = L == 0 ? dir : dir * L;
        int small = 0;
        for (int n = dir < 0 ? 0 : 1;; n += dir) {
            const Cmpl t = term(n);
            sum += t;
            if (t.AbsSum() < kSmallTerm && ++small >= smallNeeded)
                break;
            if (n == limit) {
                if (noTailEstimate == 0) {
                    // The terms decay (or turn) geometrically with ratio r = t_{n+1}/t_n
                    // beyond the limit: their sum is t_{n+1}/(1 − r) = t_{n+1}·t_n/(t_n − t_{n+1}).
                    Cmpl next = term(n + dir);
                    if (t != 0.0)
                        next = next * t / (t - next);
                    sum += next;
                }
                break;
            }
        }
    }
    if (kind == 0)
        sum = Cmpl(sum.im, -sum.re); // −i·sum
    return sum * 0.5;
}

Cmpl GreenFunction::Value(int b, int i, int j) {
    return Evaluate(0, orders[b], b, i, b, j);
}
Cmpl GreenFunction::DerivativeAtSecond(int b, int i, int j) {
    return Evaluate(2, orders[b], b, i, b, j);
}
Cmpl GreenFunction::DerivativeAtFirst(int b, int i, int j) {
    return Evaluate(1, orders[b], b, i, b, j);
}
Cmpl GreenFunction::Value01(int i, int j) {
    return Evaluate(0, orders[2], 0, i, 1, j);
}
Cmpl GreenFunction::DerivativeAtSecond01(int i, int j) {
    return Evaluate(2, orders[2], 0, i, 1, j);
}
Cmpl GreenFunction::DerivativeAtFirst01(int i, int j) {
    return Evaluate(1, orders[2], 0, i, 1, j);
}
Cmpl GreenFunction::Value10(int i, int j) {
    return Evaluate(0, orders[2], 1, i, 0, j);
}
Cmpl GreenFunction::DerivativeAtSecond10(int i, int j) {
    return Evaluate(2, orders[2], 1, i, 0, j);
}
Cmpl GreenFunction::DerivativeAtFirst10(int i, int j) {
    return Evaluate(1, orders[2], 1, i, 0, j);
}

Cmpl GreenFunction::ScaledValue(int b, int i, int j) {
    return Value(b, i, j) * Border(b)->step;
}
Cmpl GreenFunction::ScaledDnFirst(int b, int i, int j) {
    return DerivativeAtFirst(b, i, j) * Border(b)->step;
}
Cmpl GreenFunction::ScaledDnSecond(int b, int i, int j) {
    return DerivativeAtSecond(b, i, j) * Border(b)->step;
}
Cmpl GreenFunction::ScaledValue01(int i, int j) {
    return Value01(i, j) * border1->step;
}
Cmpl GreenFunction::ScaledDnSecond01(int i, int j) {
    return DerivativeAtSecond01(i, j) * border1->step;
}
Cmpl GreenFunction::ScaledValue10(int i, int j) {
    return Value10(i, j) * border0->step;
}
