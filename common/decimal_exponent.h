// Decimal exponent and mantissa of a number, for the ticks and labels of logarithmic axes.
//
// x = DecimalMantissa(x) * 10^DecimalExponent(x) with the mantissa in [1, 10): the number of
// divisions by 10 that bring x below 10, or of multiplications that bring it to 1, counted on x
// as it reads with the 15 significant digits a double holds (so 1e-12 and 1e-307 have their own
// exponents and mantissa 1, which repeated floating-point steps miss), and the mantissa of
// those digits. The callers pass axis spans, axis limits and plotted values, which may be 0 or
// negative; a number without a decimal exponent (0, negative, not a number, infinite) gives
// exponent -10 and mantissa 1, the bottom of the scale.
#pragma once

// For x >= 1 the number of divisions by 10 that bring x below 10; for 0 < x < 1 minus the
// number of multiplications by 10 that bring x to at least 1; -10 for any other x.
int DecimalExponent(double x);

// x scaled by the same powers of 10 into [1, 10); 1 where the exponent is -10 by convention.
double DecimalMantissa(double x);
