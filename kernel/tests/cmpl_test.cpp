/*
 * Checks the complex number type against std::complex, which serves as the independent reference
 * for the arithmetic. The square root has its own table because it follows a different branch rule
 * from the standard one. Further cases cover operands that alias the object being written and
 * exact comparison with a double.
 */
#include "model/base/cmpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace {

std::complex<double> Std(const Cmpl& z) {
    return {z.re, z.im};
}

// SqrtCmpl keeps the root with Im >= 0 (outgoing / decaying Rayleigh wave), which differs
// from the principal root in the lower half plane.
TEST(CmplSqrt, BranchTable) {
    struct Case {
        Cmpl z;
        // A tolerance of 0 demands exact parts for real arguments. The row next to the negative
        // real axis is looser because its 2.0 is rounded: the true imaginary part is about 1.6e-14
        // larger.
        double re, im, tol;
    } cases[] = {
        {Cmpl(4.0, 0.0), 2.0, 0.0, 0.0},          {Cmpl(-4.0, 0.0), 0.0, 2.0, 0.0},
        {Cmpl(3.0, -4.0), -2.0, 1.0, 1e-15},      {Cmpl(3.0, 4.0), 2.0, 1.0, 1e-15},
        {Cmpl(-3.0, 4.0), 1.0, 2.0, 1e-15},       {Cmpl(-3.0, -4.0), -1.0, 2.0, 1e-15},
        {Cmpl(-4.0, -1e-6), -2.5e-7, 2.0, 1e-12}, {Cmpl(0.0, 2.0), 1.0, 1.0, 1e-15},
        {Cmpl(0.0, -2.0), -1.0, 1.0, 1e-15},
    };
    for (const Case& c : cases) {
        // For 3 - 4i the principal root is 2 - i, and the one expected here is its negative, -2 +
        // i.
        const Cmpl s = SqrtCmpl(c.z);
        EXPECT_NEAR(s.re, c.re, c.tol) << c.z.re << " " << c.z.im;
        EXPECT_NEAR(s.im, c.im, c.tol) << c.z.re << " " << c.z.im;
        // Squaring gives the same result for either sign of the root, so the check below cannot
        // notice a wrong branch.
        EXPECT_GE(s.im, 0.0);
        // squaring gives back the argument
        const std::complex<double> back = Std(s) * Std(s);
        EXPECT_NEAR(back.real(), c.z.re, 1e-12);
        EXPECT_NEAR(back.imag(), c.z.im, 1e-12);
    }
}

TEST(CmplArithmetic, AgreesWithStdComplex) {
    const Cmpl a(1.5, -2.25), b(-0.75, 3.5);
    const std::complex<double> sa = Std(a), sb = Std(b);
    // The tolerance is absolute, which suits these operands: no part of a result compared here
    // reaches 10 in size.
    auto expectEq = [](const Cmpl& z, std::complex<double> w) {
        EXPECT_NEAR(z.re, w.real(), 1e-14);
        EXPECT_NEAR(z.im, w.imag(), 1e-14);
    };
    expectEq(a * b, sa * sb);
    expectEq(a / b, sa / sb);
    expectEq(a + b, sa + sb);
    expectEq(a - b, sa - sb);
    expectEq(2.0 - a, 2.0 - sa);
    expectEq(2.0 / a, 2.0 / sa);
    expectEq(InvertCmpl(a), 1.0 / sa);
    expectEq(ExpCmpl(a), std::exp(sa));
    expectEq(SquareCmpl(a), sa * sa);
    // The in-place forms overwrite t, so it is reset to a before each one.
    Cmpl t = a;
    expectEq(t.AddProduct(a, b), sa + sa * sb);
    t = a;
    expectEq(t.SubtractProduct(a, b), sa - sa * sb);
    t = a;
    expectEq(t.MultiplyConjugate(b), sa * std::conj(sb));
    t = a;
    expectEq(t.MultiplyByI(), sa * std::complex<double>(0, 1));
    EXPECT_NEAR(a.Norm(), std::norm(sa), 1e-14);
    EXPECT_NEAR(a.Abs(), std::abs(sa), 1e-14);
    // The sum of the absolute parts, 1.5 + 2.25, not the modulus.
    EXPECT_DOUBLE_EQ(Cmpl::AbsSum(a), 3.75);
    // The phases stay between -π and π, so Arg can return them without a turn of 2π added.
    for (double phi : {0.3, 2.0, -0.4, -2.9, 3.14159})
        EXPECT_NEAR(Cmpl().SetPhase(phi).Arg(), phi, 1e-7) << phi;
    double r, phi;
    // Zero has no direction; its phase is fixed at exactly 0.
    Cmpl(0.0, 0.0).ToPolar(r, phi);
    EXPECT_EQ(phi, 0.0);
}

// Every in-place form must work when its operands are the object itself.
TEST(CmplArithmetic, AliasedOperands) {
    const Cmpl a0(1.5, -2.25), b(-0.75, 3.5);
    const std::complex<double> sa = Std(a0), sb = Std(b);
    Cmpl a = a0;
    a.SetProduct(a, b);
    EXPECT_NEAR(a.re, (sa * sb).real(), 1e-14);
    a = a0;
    // If the real part were stored before the imaginary one is computed, a.re would already be
    // 6.75 and the imaginary part would come out as 25.3125 instead of 6.9375.
    a.SetProduct(b, a);
    EXPECT_NEAR(a.im, (sa * sb).imag(), 1e-14);
    a = a0;
    a.SetProduct(a, a);
    EXPECT_NEAR(a.re, (sa * sa).real(), 1e-14);
    EXPECT_NEAR(a.im, (sa * sa).imag(), 1e-14);
    a = a0;
    a.SetQuotient(b, a);
    EXPECT_NEAR(a.re, (sb / sa).real(), 1e-14);
    EXPECT_NEAR(a.im, (sb / sa).imag(), 1e-14);
    a = a0;
    a.SetQuotient(a, b);
    EXPECT_NEAR(a.im, (sa / sb).imag(), 1e-14);
    a = a0;
    a.AddProduct(a, a);
    EXPECT_NEAR(a.re, (sa + sa * sa).real(), 1e-14);
    EXPECT_NEAR(a.im, (sa + sa * sa).imag(), 1e-14);
    a = a0;
    a.MultiplyConjugate(a);
    EXPECT_NEAR(a.re, std::norm(sa), 1e-14);
    EXPECT_EQ(a.im, 0.0);
    for (Cmpl z : {Cmpl(0.0, 0.0), Cmpl(3.0, -1.0)}) {
        // Division by itself must give exactly 1 even for zero, where the plain formula would
        // produce 0/0, a NaN.
        z /= z;
        EXPECT_EQ(z.re, 1.0);
        EXPECT_EQ(z.im, 0.0);
    }
}

TEST(CmplCompare, WithDouble) {
    EXPECT_TRUE(Cmpl(2.0, 0.0) != 3.0);
    // Comparison has no tolerance: an imaginary part of 1e-300 already makes the number differ
    // from a real one.
    EXPECT_TRUE(Cmpl(2.0, 1e-300) != 2.0);
    EXPECT_FALSE(Cmpl(2.0, 0.0) != 2.0);
    EXPECT_TRUE(Cmpl(std::numeric_limits<double>::quiet_NaN(), 0.0) != 0.0);
    EXPECT_TRUE(Cmpl(2.0, 0.0) == 2.0);
}

} // namespace
