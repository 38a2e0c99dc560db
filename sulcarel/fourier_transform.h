// The discrete Fourier transform of the random rough profiles: a radix-2 transform of a power
// of two values, and a transform of any length built on it by Bluestein's chirp method.
//
//   forward  X_j = Σ_{k=0..n−1} x_k exp(−2πi·jk/n)
//   inverse  X_j = (1/n) Σ_{k=0..n−1} x_k exp(+2πi·jk/n)
#pragma once

#include <complex>
#include <vector>

// The n/2 twiddle factors w_k = exp(−2πi·k/n), k = 0 .. n/2 − 1, of a radix-2 transform of
// n values (a power of two, n ≥ 2). Each factor is a product of at most log2(n) of the roots
// exp(−2πi/2^p), so its error stays a few units of the last place.
std::vector<std::complex<double>> MakeTwiddleTable(int n);

// In-place radix-2 transform of the 2^log2n values of `data` (log2n from 1 to 30) with the
// table of MakeTwiddleTable(2^log2n): bit-reversed reordering, then the butterflies of spans
// 2, 4, ..., n. The inverse uses the conjugate factors; neither direction divides by n.
void Fft2InPlace(std::complex<double>* data, int log2n, bool inverse,
                 const std::complex<double>* twiddles);

// In-place transform of n ≥ 1 values of any length (see the top of this file), exact to the
// rounding of a radix-2 transform: with 2jk = (j + k)² − j² − k² the sum becomes
//   X_j = exp(iπj²/n) Σ_k [x_k exp(iπk²/n)] exp(−iπ(j + k)²/n),
// a convolution with a chirp, computed with three radix-2 transforms of M ≥ 2n values.
void FourierTransform(std::complex<double>* data, int n, bool inverse);
