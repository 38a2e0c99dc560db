// The edit operations the views, the layer tree and the document apply to the project's input:
// unit names, refractive index and permittivity, the copy of a border, and the typed period and
// wavelength with the rescaling of every length shown relative to them and the reload of the
// library indices. The layer copy and the layer reordering are members of CLvxInParams.
//
// The period and wavelength operations let the parameter model's parse and range errors
// (CLvxException) go to their caller, the data exchange of the light view; the copies report
// them (ReportKernelException, ReportMemException) and return false.
#pragma once

class CInParams;
class CLayerParams;
class IInputDocument;

// The index of a unit within its family from its name, compared exactly: the length units "A",
// "nm", "mkm", "mm", "m", "1/d", "1/wavelength", "eV" (0 … 7) and the angle units "deg",
// "grad", "radian" (0 … 2); −1 for any other text.
int UnitIdFromName(const char* name);

// (re + i·im)².
void ComplexSquare(double re, double im, double* outRe, double* outIm);
// The root n + ik of re + i·im with n, k ≥ 0: the refractive index of a permittivity.
void ComplexSqrt(double re, double im, double* n, double* k);
// The layer's permittivity := the square of its refractive index. False, reported, when a value
// is refused.
bool UpdatePermittivityFromIndex(CLayerParams* layer);

// Border slot src onto slot dst: every value, the three own profiles, the section profiles and
// the section table through the byte form, then the display units. False, reported, on a
// failure (a slot not in use: CLvxException 3 or 6).
bool CopyBorderParams(CInParams* in, int src, int dst);

// The period typed into its edit: parsed (a unit name switches the display unit), the factor of
// "1/d" follows, and every length shown relative to the period keeps its relative value, the
// border sizes follow the period (RescaleRelativeLengths, unit 5). The document is marked
// modified when the period is the given quantity and its value or unit changed.
void ApplyPeriodText(IInputDocument* doc, const char* text);
// The same for a period given as a value in `unit` (−1: the display unit).
void SetPeriodAndRescale(IInputDocument* doc, double value, int unit);
// The wavelength typed into its edit (a bare number is an energy while it is shown in eV): the
// factors of "1/wavelength" and "eV" follow, lengths shown in "1/wavelength" keep their
// relative value, and when what is shown changed the document is marked modified and every
// layer on a library file takes its index at the new wavelength (a layer whose file cannot
// give one falls back to its custom index with a notice), then the mountings and candidates
// are updated.
void ApplyWavelengthText(IInputDocument* doc, const char* text);
// Multiplies by `ratio` every length shown in `unit` (5 "1/d" after a period change, 6
// "1/wavelength" after a wavelength change) among the light and grating sizes; when the ratio
// is not 1, also the trapezoid and sine-trapezoid sizes of each distinct border (all of them
// for unit 5) and the layers' thicknesses and offsets shown in `unit`, in the period's display
// unit; for unit 5 the notice "All borders have been resized according to new
// period/frequency".
void RescaleRelativeLengths(IInputDocument* doc, double ratio, int unit);
