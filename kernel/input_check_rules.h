// The rules of the input check of a computation, on the input block alone: each throws the
// first failing check code as CCheckException (the rules of a step in the order the check
// takes them), and the border validations return theirs (0 valid, 2 bad sizes, 11 more profile
// pieces than collocation points). CSolver::Check runs them in their numbered order; the
// section grid and the input dialogs share them.
#pragma once

#include "model/base/cmpl.h"

#include <cstdint>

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

// ---- the numbered steps of the check ------------------------------------------------------

// 1. At most 10000 layers (code 27).
void CheckStackSize(const CInParams& in);

// 2. The effective indices the separating method's mounting rules use, taken from the input as
// it stands before the optical constants are resolved: the medium of incidence, the substrate
// and, for the fixed-focus mounting, the blazed layer (the order number's layer) and the one
// above it (1 when the order number names no border).
struct StoredIndices {
    Cmpl top;
    Cmpl substrate;
    Cmpl aboveBlazed{1.0};
    Cmpl blazed{1.0};
};
StoredIndices GetStoredIndices(const CInParams& in);

// 3. The optical constants of every layer the computation resolves, from the custom
// permittivity or the refractive-index library, written into the input (codes 5 … 9, 16, 18,
// 20). The library files' paths are logged.
void ResolveOpticalConstants(CInParams& in);

// 4. The medium of incidence is lossless (codes 16, 17).
void CheckIncidenceMedium(const CInParams& in);

// 5., 6. Odd section and plane-wave counts, at most 33 where the surface or the wave front is
// curved (codes 13, 14, 15).
void CheckSectionCounts(const CInParams& in);

// 7. The grating surface exists over the grooved area: a curved surface's radius reaches half
// the grooved width and, for a concave surface, half the groove height (code 10).
void CheckGratingSurface(const CInParams& in);

// 8. The wave front covers the grooved area (code 22).
void CheckWaveFrontCover(const CInParams& in);

// 9. The angular steps between neighbouring sections, meridionally (d) and sagittally (c), in
// radians: a(x, R) = atan(x / 2R) of the surface and the wave front.
void GetSectionAngleSteps(const CInParams& in, double* d, double* c);

// 11. The incidence of the penetrating method over the needed sections, and the geometry of
// every border of every needed section; clears *separating when two borders come closer than
// the separating method allows (codes 2, 4, 11, 23).
void CheckPenetratingIncidence(const CInParams& in, int rows, int columns, double d, double c,
                               uint8_t* separating);

// 12. The incidence of the separating method over the needed sections, and the geometry of
// every border of every needed section; clears *separating (codes 2, 4, 11, 23).
void CheckSeparatingIncidence(const CInParams& in, const StoredIndices& nu, int rows, int columns,
                              double d, double c, uint8_t* separating);

// 13. The period law of section-dependent borders keeps the outermost sections' period (or
// frequency) positive (code 29).
void CheckPeriodLaw(const CInParams& in);

// 14. Layer thicknesses and horizontal offsets relative to the period (codes 24, 25).
void CheckLayerSpacing(const CInParams& in);

// 15. No more Green function terms than collocation points (code 12).
void CheckTermCount(const CInParams& in);
