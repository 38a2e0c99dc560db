#include "model/base/cmpl.h"

#include <numbers>
#include <type_traits>

static_assert(sizeof(Cmpl) == 2 * sizeof(double), "Cmpl must stay a bare (re, im) pair");
static_assert(std::is_standard_layout_v<Cmpl> && std::is_trivially_copyable_v<Cmpl>,
              "arrays of Cmpl are read as consecutive double pairs");

double Cmpl::Arg() const {
    // Half-angle form: cos 2phi = (re² − im²) / (re² + im²) gives |phi| or pi − |phi| in
    // [0, pi/2]; the quadrant comes from the signs of the parts.
    const double c = std::acos((re * re - im * im) / (re * re + im * im)) / 2.0;
    if (re < 0.0)
        return im >= 0.0 ? std::numbers::pi - c : c - std::numbers::pi;
    return im >= 0.0 ? c : -c;
}

void Cmpl::ToPolar(double& r, double& phi) const {
    r = Abs();
    phi = (re == 0.0 && im == 0.0) ? 0.0 : Arg();
}

Cmpl ExpCmpl(const Cmpl& z) {
    // e^(x + iy) = e^x (cos y + i sin y)
    const double e = std::exp(z.re);
    return Cmpl(e * std::cos(z.im), e * std::sin(z.im));
}

Cmpl SqrtCmpl(const Cmpl& z) {
    if (z.im == 0.0) {
        // Real argument: a negative one gives the positive imaginary root.
        if (z.re >= 0.0)
            return Cmpl(std::sqrt(z.re), 0.0);
        return Cmpl(0.0, std::sqrt(-z.re));
    }
    // With r = |z|: |Re sqrt| = sqrt((r + re)/2), |Im sqrt| = sqrt((r − re)/2), and
    // 2·Re·Im = im. The larger of the two is taken from the half-angle formula (no cancellation)
    // and the other from im / (2·larger); the signs keep Im ≥ 0.
    const double r = std::sqrt(z.re * z.re + z.im * z.im);
    if (z.re < 0.0) {
        const double i = std::sqrt((r - z.re) * 0.5);
        return Cmpl(z.im / (2.0 * i), i);
    }
    double x = std::sqrt((z.re + r) * 0.5);
    if (z.im < 0.0)
        x = -x;
    return Cmpl(x, z.im / (2.0 * x));
}
