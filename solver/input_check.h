// The input check of a computation and the rules it shares with the section grid.
//
// Border validation returns a check code (0 valid, 2 bad sizes, 11 more profile pieces than
// collocation points); CSolver::Check throws the first failing code as CCheckException.
#pragma once

#include "kernel/cmpl.h"

class CInParams;
class CLayerParams;

// ν = s·sqrt((n + ik)²·(μ' + iμ'')), principal root, s = −1 when "optical constant sign" is set.
Cmpl EffectiveIndex(const CLayerParams& layer);

// The plane sections that must really be solved, one rule for the check, the section grid and
// the section copies: a direction counts 1 when the central plane wave meets section (0, 0)
// and its neighbour in that direction under the same angle (azimuth sagittally, polar angle
// meridionally), no border of layers 1 … L − 1 is section-dependent (type 9), the beam shape
// is not elliptical or the grating is plane, and, meridionally, no border's groove changes
// along the aperture. Otherwise the input's own count. nM, nS: the counts the incidence is
// taken with (−1: the input's own); wave: the plane wave whose incidence is compared.
void GetNeededSections(const CInParams& in, int waveM, int waveS, int* rows, int* columns,
                       int nM = -1, int nS = -1);

int ValidateBorder(const CInParams& in, int border, int sectionM, int sectionS);
int ValidateTableProfile(const CInParams& in, int border, int sectionM, int sectionS);
int ValidateTrapezoid(const CInParams& in, int border);
int ValidateSectionTrapezoid(const CInParams& in, int border, int sectionM);

// The permittivity e' + ie'' as a refractive index n + ik (n, k ≥ 0, (n + ik)² = e).
void PermittivityToIndex(double re, double im, double* n, double* k);
