// Heights of a Gaussian random process with a given rms and correlation length, by spectral
// synthesis: independent normal deviates weighted by the square root of the process's power
// spectrum and transformed back to positions. The N samples span the length 1, so the
// correlation length is measured in units of the whole sequence.
#pragma once

#include <complex>
#include <vector>

class RandgenNorm;

// n values of Normal(0, 1) from `generator`, drawn in order.
std::vector<double> DrawNormalDeviates(RandgenNorm& generator, int n);

// weights[i] = spectrum[i]·sqrt(2π·length)·sqrt(W(k_i)/(2π)) for the n wave numbers k_i, with
//   W(k) = ∫ σ² exp(−x²/ξ²) exp(−ikx) dx = σ²ξ√π exp(−(ξk/2)²),
// the power spectrum of the correlation function σ² exp(−x²/ξ²) (σ = rms, ξ = correlation
// length). A unit complex deviate at every wave number k = 2πm/length then gives heights of
// variance Σ_m W(2πm)/length = σ² and correlation σ² exp(−x²/ξ²) (summed over the periods).
void ApplyGaussianSpectrum(std::complex<double>* weights, int n, const double* waveNumbers,
                           const std::complex<double>* spectrum, double rms,
                           double correlationLength, double length);

// The correlated profile of the n (even, at least 2) standard normal `deviates` before its real
// part is taken: the spectrum is made conjugate-symmetric, so the imaginary parts are rounding.
// Sample i belongs to the position i/n.
std::vector<std::complex<double>> SynthesizeCorrelatedProfile(const double* deviates, int n,
                                                              double rms, double correlationLength);

// The n heights: the real parts of SynthesizeCorrelatedProfile.
std::vector<double> MakeCorrelatedHeights(const double* deviates, int n, double rms,
                                          double correlationLength);
