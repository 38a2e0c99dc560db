#include "kernel/plane_wave.h"

#include "common/constants.h"

#include <cmath>

namespace {
// Below this a vertical offset counts as zero.
constexpr double kZeroOffset = 1e-12;

// e^{i(phase + β·y)} = e^{−Im β·y} · (cos(phase + Re β·y), i sin(…)).
Cmpl PhaseExp(double phase, const Cmpl& beta, double y) {
    return ExpCmpl(Cmpl(-beta.im * y, phase + beta.re * y));
}

// Whether x is a whole number: a Rayleigh anomaly of the order sitting on a light line.
bool IsWhole(double x) {
    return x == std::floor(x);
}
} // namespace

int NearestOrder(double x) {
    return static_cast<int>(std::round(x / kTwoPi));
}

ScalarPlaneWave::ScalarPlaneWave() : k(0.0, 0.0), kSquared(0.0, 0.0) {}

ScalarPlaneWave::~ScalarPlaneWave() = default;

bool ScalarPlaneWave::Prepare(int, const Profile*, const Profile*) {
    return true;
}

void ScalarPlaneWave::Release() {}

double ScalarPlaneWave::Alpha(int n) const {
    return kTwoPi * n + alpha0;
}

Cmpl ScalarPlaneWave::PlainBeta(int n) const {
    const double a = Alpha(n);
    if (absorbing) // β_n = sqrt(k² − α_n²) on the branch Im β ≥ 0
        return SqrtCmpl(Cmpl(kSquared.re - a * a, kSquared.im));
    // Lossless: real for a propagating order, positive imaginary for an evanescent one. The
    // magnitude of k² − α_n² is taken so that rounding at the edge of the range cannot turn a
    // root into a NaN.
    const double d = std::fabs(kSquaredReal - a * a);
    if (propagating.Contains(n))
        return Cmpl(std::sqrt(d), 0.0);
    return Cmpl(0.0, std::sqrt(d));
}

Cmpl ScalarPlaneWave::Beta(int n) const {
    return PlainBeta(n);
}

void ScalarPlaneWave::Setup(const Cmpl& kIn, double alpha) {
    alpha0 = alpha;
    k = kIn;
    kSquared = SquareCmpl(k);
    verticalShift = 0.0;
    horizontalShift = 0.0;
    // The orders counted from the one nearest to the incidence: α_n = c + 2π(a + n) with the
    // reduced incidence c in [−π, π].
    const int a = NearestOrder(alpha);
    const double c = alpha - kTwoPi * a;
    kReal = std::fabs(k.re);
    kSquaredReal = kReal * kReal;
    // α_n = +kReal at n = v − a and −kReal at n = −u − a.
    const double u = (kReal + c) / kTwoPi;
    const double v = (kReal - c) / kTwoPi;
    if (k.im != 0.0) {
        absorbing = true;
        propagating = ::OrderRange(0, -1, 1);
        // No order propagates; the distance is the smallest |β_n| of the two orders on either
        // side of each light line.
        const int f = static_cast<int>(std::floor(u));
        const int g = static_cast<int>(std::floor(v));
        const int next[4] = {-f - a - 1, -f - a, g - a, g - a + 1};
        double d = PlainBeta(next[0]).Abs();
        for (int q = 1; q < 4; ++q)
            d = std::fmin(d, PlainBeta(next[q]).Abs());
        anomalyDistance = d;
        return;
    }
    absorbing = false;
    // −kReal < α_n < kReal strictly: an order exactly on a light line does not propagate.
    const double fu = std::floor(u), fv = std::floor(v);
    int first = static_cast<int>(-fu) - a;
    int last = static_cast<int>(fv) - a;
    const double p = u - fu, q = v - fv;
    double distance = 1.0;
    if (p == 0.0) {
        ++first;
        distance = 0.0;
    }
    if (p - 1.0 == 0.0)
        distance = 0.0;
    if (q == 0.0) {
        --last;
        distance = 0.0;
    }
    if (q - 1.0 == 0.0)
        distance = 0.0;
    propagating = ::OrderRange(first, last, 1);
    if (distance != 0.0) {
        // With w = kReal/π: the outermost propagating order at the left light line has
        // α = −kReal + 2πp, so β² = k² − α² = 4π²·p(w − p); the first evanescent one beyond it
        // has |β|² = 4π²·(p − 1)(p − 1 − w); likewise with q at the right light line. The
        // magnitudes keep the formula valid when no order propagates (w < p): the nearest
        // orders are then evanescent on both sides.
        const double w = kReal / kPi;
        const double m =
            std::fmin(std::fmin(std::fabs(p * (w - p)), std::fabs((p - 1.0) * (p - 1.0 - w))),
                      std::fmin(std::fabs(q * (w - q)), std::fabs((q - 1.0) * (q - 1.0 - w))));
        distance = kTwoPi * std::sqrt(m);
    }
    anomalyDistance = distance;
}

::OrderRange ScalarPlaneWave::OrderRange() const {
    ::OrderRange r(propagating.first, propagating.last, 1);
    if (anomalyDistance > 0.0 || absorbing)
        return r;
    // At an exact anomaly the grazing order (α_n = ∓Re k) is part of the range of orders that
    // carry energy. It is recognised by the same whole-number test that excluded it, so the
    // widening cannot miss it by rounding.
    const int a = NearestOrder(alpha0);
    const double c = alpha0 - kTwoPi * a;
    if (IsWhole((kReal + c) / kTwoPi))
        --r.first;
    if (IsWhole((kReal - c) / kTwoPi))
        ++r.last;
    return r;
}

double ScalarPlaneWave::Angle(int n, bool negate) const {
    if (absorbing)
        return kNoValue;
    // sin θ_n = α_n / Re k; a negative optical-constant sign refracts negatively.
    double x = Alpha(n) / k.re;
    if (negate)
        x = -x;
    if (!(std::fabs(x) <= 1.0))
        return kNoValue;
    return std::asin(x) * kDegreesPerRadian;
}

Cmpl ScalarPlaneWave::WaveAt(int n, double x, double y, bool up) const {
    // e^{i(2πn·x ± β_n·y)}; an evanescent order gives e^{∓b·y}·e^{i2πn·x} (β = ib).
    return PhaseExp(kTwoPi * n * x, Beta(n), up ? y : -y);
}

Cmpl ScalarPlaneWave::GreenTermAt(int n, double dx, double dy) const {
    // e^{i(2πn·dx + β_n|dy|)} / β_n
    const Cmpl b = Beta(n);
    return PhaseExp(kTwoPi * n * dx, b, std::fabs(dy)) / b;
}

Cmpl ScalarPlaneWave::GreenTermDnAt(int n, double dx, double dy, double nx, double ny) const {
    // e^{i(2πn·dx + β_n|dy|)} · (nx·α_n/β_n + ny·sgn dy): for dy < 0 the offset and ny change
    // sign together; within the dead zone the dy-derivative of the even function is 0.
    if (dy < -kZeroOffset) {
        dy = -dy;
        ny = -ny;
    } else if (std::fabs(dy) < kZeroOffset) {
        dy = 0.0;
        ny = 0.0;
    }
    const Cmpl b = Beta(n);
    Cmpl f = Alpha(n) * nx / b;
    f.re += ny;
    return PhaseExp(kTwoPi * n * dx, b, dy) * f;
}

Cmpl ScalarPlaneWave::Wave(int n, const Profile* p, int i, bool up) const {
    return WaveAt(n, p->X(i), p->Y(i), up);
}

Cmpl ScalarPlaneWave::WaveNormalDerivative(int n, const Profile* p, int i, bool up) const {
    // ∂/∂n e^{i(α_n x ± β_n y)} = i(n_x α_n ± n_y β_n)·e^{…}
    const Cmpl b = Beta(n);
    const double ny = p->NormalY(i);
    Cmpl f = up ? b * ny : b * (-ny);
    f.re += p->NormalX(i) * Alpha(n);
    f.MultiplyByI();
    return f * Wave(n, p, i, up);
}

Cmpl ScalarPlaneWave::GreenTerm(int n, const Profile* a, int i, const Profile* b, int j) const {
    double dx = a->X(i) - b->X(j), dy = a->Y(i) - b->Y(j);
    if (a != b) { // a on the upper border, b on the lower one
        dx -= horizontalShift;
        dy += verticalShift;
    }
    return GreenTermAt(n, dx, dy);
}

Cmpl ScalarPlaneWave::GreenTermReverse(int n, const Profile* a, int i, const Profile* b,
                                       int j) const {
    double dx = a->X(i) - b->X(j), dy = a->Y(i) - b->Y(j);
    if (a != b) { // a on the lower border, b on the upper one
        dx += horizontalShift;
        dy -= verticalShift;
    }
    return GreenTermAt(n, dx, dy);
}

Cmpl ScalarPlaneWave::GreenTermDn(int n, const Profile* a, int i, const Profile* b, int j,
                                  double nx, double ny) const {
    double dx = a->X(i) - b->X(j), dy = a->Y(i) - b->Y(j);
    if (a != b) {
        dx -= horizontalShift;
        dy += verticalShift;
    }
    return GreenTermDnAt(n, dx, dy, nx, ny);
}

Cmpl ScalarPlaneWave::GreenTermDnReverse(int n, const Profile* a, int i, const Profile* b, int j,
                                         double nx, double ny) const {
    double dx = a->X(i) - b->X(j), dy = a->Y(i) - b->Y(j);
    if (a != b) {
        dx += horizontalShift;
        dy -= verticalShift;
    }
    return GreenTermDnAt(n, dx, dy, nx, ny);
}

Cmpl ScalarPlaneWave::GreenTermDnByKind(int n, const Profile* a, int i, const Profile* b, int j,
                                        int kind) const {
    if (kind == 1)
        return GreenTermDn(n, a, i, b, j, a->NormalX(i), a->NormalY(i));
    return GreenTermDn(n, a, i, b, j, -b->NormalX(j), -b->NormalY(j));
}

Cmpl ScalarPlaneWave::GreenTermDnByKindReverse(int n, const Profile* a, int i, const Profile* b,
                                               int j, int kind) const {
    if (kind == 1)
        return GreenTermDnReverse(n, a, i, b, j, a->NormalX(i), a->NormalY(i));
    return GreenTermDnReverse(n, a, i, b, j, -b->NormalX(j), -b->NormalY(j));
}

Cmpl ScalarPlaneWave::OrderWave(int n, const Profile* p, int i, bool signX, bool signY) const {
    // e^{i(2πn·(±X) + β_n·(±Y))}
    const double x = signX ? p->X(i) : -p->X(i);
    const double y = signY ? p->Y(i) : -p->Y(i);
    return PhaseExp(kTwoPi * n * x, Beta(n), y);
}

Cmpl ScalarPlaneWave::OrderWaveNormalDerivative(int n, const Profile* p, int i, bool signX,
                                                bool signY) const {
    // i·(α_n·(±n_x) + β_n·(±n_y))·OrderWave
    const double nx = signX ? p->NormalX(i) : -p->NormalX(i);
    const double ny = signY ? p->NormalY(i) : -p->NormalY(i);
    Cmpl f = Beta(n) * ny;
    f.re += Alpha(n) * nx;
    f.MultiplyByI();
    return f * OrderWave(n, p, i, signX, signY);
}
