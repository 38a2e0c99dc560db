// The colours of the layers in the pictures of the grating stack: each medium is painted in a
// colour that tells its optical constants at a glance.
//
// With n + iκ the refractive index and μ′ + iμ″ the magnetic permeability of a layer, its "real
// strength" a = n²·|μ′| (the real part of ε·μ for a weakly absorbing medium) picks the hue and
// the lightness from a table, and its loss b (κ·n·μ″, or μ″ alone for a medium without
// extinction, or κ·n for one without magnetic loss) takes the saturation away on a logarithmic
// scale. Vacuum (a = 1, b = 0) is white; a denser lossless medium is a saturated yellow, green or
// red the denser it is; a lossy one greys out; a perfectly conducting substrate is black.
//
// Hue, lightness and saturation are on the 0 … 240 scale of the classic integer conversion to
// RGB, whose channels run to 255. All arithmetic is integer where the conversion has it so: the
// same constants always give the same colour.
//
//   ColorRef fill = GetLayerColor(in, k);
//
// No toolkit.
#pragma once

#include "gui/input/order_selection_line.h" // ColorRef, MakeRgb

class CInParams;

// The colour of layer k (0 the medium of incidence, count − 1 the substrate). The substrate is
// black when the lowest border conducts perfectly: the separating method with "normal
// calculation mode" 0, or the penetrating method with "resonance calculation mode" 0. Raises
// the parameter model's CLvxException for a layer outside the list.
ColorRef GetLayerColor(const CInParams& in, int k);
// The colour of a medium of real strength a and loss b (see above).
ColorRef MediumColor(double a, double b);
// lo when x < xmin, hi when x > xmax, (lo + hi) / 2 when xmin = xmax; otherwise
// lo + trunc((hi − lo)·ln(x − xmin + 1) / ln(xmax − xmin + 1)).
int LogScale(int lo, int hi, double xmin, double xmax, double x);
// Hue, lightness and saturation (0 … 240) to RGB (0 … 255).
ColorRef HLSToRGB(int hue, int lightness, int saturation);
// One channel of HLSToRGB: the hue x (brought into 0 … 240) between the two magnitudes m1, m2.
int HueToRGB(int m1, int m2, int x);
