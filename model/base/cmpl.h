#pragma once

#include "model/base/lvx6s_object.h"

#include <cmath>

// Complex value of the grating kernel: refractive indices n + ik, wave numbers of absorbing
// media, Rayleigh propagation constants, Green-function values.
//
// Two doubles and nothing else (the empty base takes no room): arrays of `Cmpl` are consecutive
// (re, im) pairs. The default constructor leaves both parts unset, as the inner loops fill
// their arrays themselves. Every in-place form is correct when its arguments alias the object;
// the kernel's loops use them to avoid temporaries, so they are defined inline below.
// Division is not scaled and not guarded: a zero divisor follows IEEE arithmetic.
class Cmpl : public lvx6s_Object {
public:
    double re;
    double im;

    Cmpl() = default;
    Cmpl(const Cmpl&) = default;
    Cmpl& operator=(const Cmpl&) = default;
    Cmpl(double re_) : re(re_), im(0.0) {}
    Cmpl(double re_, double im_) : re(re_), im(im_) {}

    Cmpl& operator=(double v);

    // True unless the value is exactly the real number v; a NaN part compares as different.
    bool operator!=(double v) const;
    bool operator==(double v) const;

    Cmpl& operator+=(const Cmpl& z);
    Cmpl& operator-=(const Cmpl& z);
    Cmpl& operator+=(double v);
    Cmpl& operator-=(double v);
    Cmpl& operator*=(double v);
    Cmpl& operator/=(double v);
    Cmpl& operator*=(const Cmpl& z);
    Cmpl& operator/=(const Cmpl& z);

    Cmpl& AddProduct(const Cmpl& a, const Cmpl& b);      // this += a·b
    Cmpl& SubtractProduct(const Cmpl& a, const Cmpl& b); // this -= a·b
    Cmpl& SetProduct(const Cmpl& a, const Cmpl& b);      // this = a·b
    Cmpl& SetQuotient(const Cmpl& a, const Cmpl& b);     // this = a / b
    Cmpl& Invert();                                      // this = 1 / this
    Cmpl& Square();                                      // this = this²
    Cmpl& MultiplyByI();                                 // this = i·this
    Cmpl& SetPhase(double phi);                          // this = cos phi + i sin phi
    Cmpl& Conjugate();                                   // this = re − i·im
    Cmpl& MultiplyConjugate(const Cmpl& w);              // this = this · conj(w)

    double Norm() const; // squared modulus re² + im²
    double Abs() const;  // modulus sqrt(re² + im²)
    double Arg() const;  // argument in (−pi, pi]
    double AbsSum() const;
    static double AbsSum(const Cmpl& z); // |re| + |im|, a cheap magnitude for cut-off tests
    void ToPolar(double& r, double& phi) const;
};

Cmpl AddCmpl(const Cmpl& a, const Cmpl& b);
Cmpl AddRealToCmpl(double v, const Cmpl& z);
Cmpl SubtractCmpl(const Cmpl& a, const Cmpl& b);
Cmpl SubtractCmplFromReal(double v, const Cmpl& z);
Cmpl DivideCmpl(const Cmpl& z, double v);
Cmpl DivideRealByCmpl(double v, const Cmpl& z);
Cmpl InvertCmpl(const Cmpl& z);
Cmpl ConjugateCmpl(const Cmpl& z);
Cmpl SquareCmpl(const Cmpl& z);
Cmpl ScaleCmpl(double x, const Cmpl& z);
Cmpl ExpCmpl(const Cmpl& z);
// Square root on the branch with non-negative imaginary part (strictly positive when im ≠ 0):
// for a Rayleigh constant beta = sqrt(k² − alpha²) this is the outgoing or decaying wave.
// It is not the principal root when im < 0: sqrt(3 − 4i) is (−2, 1).
Cmpl SqrtCmpl(const Cmpl& z);

Cmpl operator-(const Cmpl& z);
Cmpl operator+(const Cmpl& a, const Cmpl& b);
Cmpl operator-(const Cmpl& a, const Cmpl& b);
Cmpl operator*(const Cmpl& a, const Cmpl& b);
Cmpl operator/(const Cmpl& a, const Cmpl& b);
Cmpl operator+(const Cmpl& a, double v);
Cmpl operator+(double v, const Cmpl& a);
Cmpl operator-(const Cmpl& a, double v);
Cmpl operator-(double v, const Cmpl& a);
Cmpl operator*(const Cmpl& a, double v);
Cmpl operator*(double v, const Cmpl& a);
Cmpl operator/(const Cmpl& a, double v);
Cmpl operator/(double v, const Cmpl& a);

// ---- inline definitions: the solver's inner loops call these per matrix element ----

inline Cmpl& Cmpl::operator=(double v) {
    re = v;
    im = 0.0;
    return *this;
}
inline bool Cmpl::operator!=(double v) const {
    return !(im == 0.0 && re == v);
}
inline bool Cmpl::operator==(double v) const {
    return re == v && im == 0.0;
}

inline Cmpl& Cmpl::operator+=(const Cmpl& z) {
    re += z.re;
    im += z.im;
    return *this;
}
inline Cmpl& Cmpl::operator-=(const Cmpl& z) {
    re -= z.re;
    im -= z.im;
    return *this;
}
inline Cmpl& Cmpl::operator+=(double v) {
    re += v;
    return *this;
}
inline Cmpl& Cmpl::operator-=(double v) {
    re -= v;
    return *this;
}
inline Cmpl& Cmpl::operator*=(double v) {
    re *= v;
    im *= v;
    return *this;
}
inline Cmpl& Cmpl::operator/=(double v) {
    re /= v;
    im /= v;
    return *this;
}

inline Cmpl& Cmpl::Square() {
    // (re + i im)² = (re − im)(re + im) + i 2 re im
    const double r = (re - im) * (re + im);
    im = 2.0 * re * im;
    re = r;
    return *this;
}

inline Cmpl& Cmpl::operator*=(const Cmpl& z) {
    if (&z == this)
        return Square();
    const double r = re * z.re - im * z.im;
    im = re * z.im + im * z.re;
    re = r;
    return *this;
}

inline Cmpl& Cmpl::operator/=(const Cmpl& z) {
    if (&z == this) {
        // z / z is exactly one, also for a zero value (no 0/0 NaN here).
        re = 1.0;
        im = 0.0;
        return *this;
    }
    // a / b = a·conj(b) / |b|², unscaled
    const double e = z.re * z.re + z.im * z.im;
    const double r = (re * z.re + im * z.im) / e;
    im = (im * z.re - re * z.im) / e;
    re = r;
    return *this;
}

inline Cmpl& Cmpl::AddProduct(const Cmpl& a, const Cmpl& b) {
    const double r = a.re * b.re - a.im * b.im;
    const double i = a.re * b.im + a.im * b.re;
    re += r;
    im += i;
    return *this;
}

inline Cmpl& Cmpl::SubtractProduct(const Cmpl& a, const Cmpl& b) {
    const double r = a.re * b.re - a.im * b.im;
    const double i = a.re * b.im + a.im * b.re;
    re -= r;
    im -= i;
    return *this;
}

inline Cmpl& Cmpl::SetProduct(const Cmpl& a, const Cmpl& b) {
    if (&a == this)
        return *this *= b; // b == this as well ends in Square()
    if (&b == this)
        return *this *= a;
    re = a.re * b.re - a.im * b.im;
    im = a.re * b.im + a.im * b.re;
    return *this;
}

inline Cmpl& Cmpl::SetQuotient(const Cmpl& a, const Cmpl& b) {
    if (&a == this)
        return *this /= b;
    if (&b == this) {
        Invert();
        return *this *= a;
    }
    const double e = b.re * b.re + b.im * b.im;
    re = (a.re * b.re + a.im * b.im) / e;
    im = (a.im * b.re - a.re * b.im) / e;
    return *this;
}

inline Cmpl& Cmpl::Invert() {
    // 1 / z = conj(z) / |z|²
    const double s = 1.0 / (re * re + im * im);
    re *= s;
    im = -im * s;
    return *this;
}

inline Cmpl& Cmpl::MultiplyByI() {
    const double r = -im;
    im = re;
    re = r;
    return *this;
}

inline Cmpl& Cmpl::SetPhase(double phi) {
    re = std::cos(phi);
    im = std::sin(phi);
    return *this;
}

inline Cmpl& Cmpl::Conjugate() {
    im = -im;
    return *this;
}

inline Cmpl& Cmpl::MultiplyConjugate(const Cmpl& w) {
    if (&w == this) {
        // z·conj(z) = |z|², real
        re = re * re + im * im;
        im = 0.0;
        return *this;
    }
    const double r = re * w.re + im * w.im;
    im = im * w.re - re * w.im;
    re = r;
    return *this;
}

inline double Cmpl::Norm() const {
    return re * re + im * im;
}
inline double Cmpl::Abs() const {
    return std::sqrt(re * re + im * im);
}
inline double Cmpl::AbsSum() const {
    return std::fabs(re) + std::fabs(im);
}
inline double Cmpl::AbsSum(const Cmpl& z) {
    return z.AbsSum();
}

inline Cmpl AddCmpl(const Cmpl& a, const Cmpl& b) {
    return Cmpl(a.re + b.re, a.im + b.im);
}
inline Cmpl AddRealToCmpl(double v, const Cmpl& z) {
    return Cmpl(v + z.re, z.im);
}
inline Cmpl SubtractCmpl(const Cmpl& a, const Cmpl& b) {
    return Cmpl(a.re - b.re, a.im - b.im);
}
inline Cmpl SubtractCmplFromReal(double v, const Cmpl& z) {
    return Cmpl(v - z.re, -z.im);
}
inline Cmpl DivideCmpl(const Cmpl& z, double v) {
    return Cmpl(z.re / v, z.im / v);
}
inline Cmpl DivideRealByCmpl(double v, const Cmpl& z) {
    const double s = v / (z.re * z.re + z.im * z.im);
    return Cmpl(z.re * s, -z.im * s);
}
inline Cmpl InvertCmpl(const Cmpl& z) {
    const double s = 1.0 / (z.re * z.re + z.im * z.im);
    return Cmpl(z.re * s, -z.im * s);
}
inline Cmpl ConjugateCmpl(const Cmpl& z) {
    return Cmpl(z.re, -z.im);
}
inline Cmpl SquareCmpl(const Cmpl& z) {
    return Cmpl((z.re - z.im) * (z.re + z.im), 2.0 * z.re * z.im);
}
inline Cmpl ScaleCmpl(double x, const Cmpl& z) {
    return Cmpl(x * z.re, x * z.im);
}

inline Cmpl operator-(const Cmpl& z) {
    return Cmpl(-z.re, -z.im);
}
inline Cmpl operator+(const Cmpl& a, const Cmpl& b) {
    return AddCmpl(a, b);
}
inline Cmpl operator-(const Cmpl& a, const Cmpl& b) {
    return SubtractCmpl(a, b);
}
inline Cmpl operator*(const Cmpl& a, const Cmpl& b) {
    return Cmpl(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}
inline Cmpl operator/(const Cmpl& a, const Cmpl& b) {
    Cmpl r;
    return r.SetQuotient(a, b);
}
inline Cmpl operator+(const Cmpl& a, double v) {
    return Cmpl(a.re + v, a.im);
}
inline Cmpl operator+(double v, const Cmpl& a) {
    return AddRealToCmpl(v, a);
}
inline Cmpl operator-(const Cmpl& a, double v) {
    return Cmpl(a.re - v, a.im);
}
inline Cmpl operator-(double v, const Cmpl& a) {
    return SubtractCmplFromReal(v, a);
}
inline Cmpl operator*(const Cmpl& a, double v) {
    return Cmpl(a.re * v, a.im * v);
}
inline Cmpl operator*(double v, const Cmpl& a) {
    return ScaleCmpl(v, a);
}
inline Cmpl operator/(const Cmpl& a, double v) {
    return DivideCmpl(a, v);
}
inline Cmpl operator/(double v, const Cmpl& a) {
    return DivideRealByCmpl(v, a);
}
