// The rules of the input check: whether the bound problem can be computed, before any thread
// or memory is committed to it; the refractive index of every layer resolved into the input;
// the section counts actually needed; and whether the separating method could serve it.
#include "kernel/input_check_rules.h"

#include "common/constants.h"
#include "kernel/grating_geometry.h"
#include "kernel/incidence_geometry.h"
#include "kernel/mounting.h"
#include "kernel/profile.h"
#include "kernel/profile_sintra.h"
#include "kernel/ri_library_reader.h"
#include "kernel/trapezoid.h"
#include "model/border_params.h"
#include "model/check_exception.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace {

using cd = std::complex<double>;

double Rad(double deg) {
    return deg / kDegreesPerRadian;
}

// Layer k carries the border between itself and layer k − 1. Layer 0 lies above the first border
// and has none, so the loops that call this start at k = 1.
CBorderParams* BorderOfLayer(const CInParams& in, int k) {
    return in.GetLayerBorder(k);
}

// The value stored under this name is used as the number of layers L, top medium and substrate
// included. Layers run from 0 to L − 1 and L − 1 borders lie between them, so a single interface
// has L = 2.
int LayerCount(const CInParams& in) {
    return in.BorderCount().GetValue();
}

// The refusal's origin is the rule that refuses, not this helper.
[[noreturn]] void Refuse(int code, int number = kCheckNoNumber,
                         CSourceLocation origin = CSourceLocation::current()) {
    throw CCheckException(code, number, origin);
}

// A plane wave of polar angle θ and azimuth φ travels along ν k (sin θ cos φ, −cos θ cos φ,
// sin φ), so it meets the grating at acos(cos θ cos φ) from the normal. Each angle alone is
// held within the grazing limit; together they must not tilt the wave further than one angle
// alone may, or the wave's normal component (3e-12 with both angles at −89.9999°) leaves the
// solve nothing to normalise by. The limit is widened by 1e-12 rad so that an angle at the end
// of its range still passes after its conversion between degrees and radians, as it passes its
// own test. Offsets i·d and j·c: the section rows and columns around the centre.
void RefuseGrazingWaves(double polar, double d, int rows, double azimuth, double c, int columns) {
    // The cosine falls as the angle from the normal grows, so a product below this one means a
    // wave beyond the limit, and no arccosine is needed. The integer division in the loops suits
    // odd counts: rows = 3 gives i = −1, 0, 1, and rows = 1 leaves the central section alone.
    const double least = std::cos(kGrazingRadians + 1e-12);
    for (int i = -(rows - 1) / 2; i <= (rows - 1) / 2; ++i)
        for (int j = -(columns - 1) / 2; j <= (columns - 1) / 2; ++j)
            if (std::cos(polar + i * d) * std::cos(azimuth + j * c) < least)
                Refuse(CHECK_OPTICAL_SETTINGS);
}

} // namespace

// The index that includes the permeability: ν = sqrt(n²·μ) on the principal branch, whose real
// part is not negative, negated as a whole when the layer's sign flag is set. With n = 1.5 and μ =
// 1 the result is 1.5, or −1.5 with the flag. Code that takes the index from here must not apply
// the sign a second time.
Cmpl EffectiveIndex(const CLayerParams& layer) {
    auto& l = const_cast<CLayerParams&>(layer);
    const cd n(l.RefractiveIndexRe().GetValue(), l.RefractiveIndexIm().GetValue());
    const cd mu(l.PermeabilityRe().GetValue(), l.PermeabilityIm().GetValue());
    cd nu = std::sqrt(n * n * mu);
    if (l.OpticalConstantSign().GetValue() != 0)
        nu = -nu;
    return Cmpl(nu.real(), nu.imag());
}

void PermittivityToIndex(double re, double im, double* n, double* k) {
    // (n + ik)² = e' + ie'': n² − k² = e', 2nk = e''.
    if (std::fabs(im) < 1e-20) {
        // Without an imaginary part one of the two results is exactly zero: e' = 2.25 gives n =
        // 1.5, k = 0, and e' = −4 gives n = 0, k = 2. The exact zeros matter, because later tests
        // of the top medium compare k with 0 without a tolerance.
        if (re >= 0.0) {
            *n = std::sqrt(re);
            *k = 0.0;
        } else {
            *n = 0.0;
            *k = std::sqrt(-re);
        }
        return;
    }
    // m is the modulus of the permittivity and is at least |re|, so neither root gets a negative
    // argument. For 3 + 4i, m = 5, n = sqrt(4) = 2 and k = sqrt(1) = 1, and (2 + i)² is 3 + 4i
    // again.
    const double m = std::sqrt(re * re + im * im);
    *n = std::sqrt((m + re) / 2.0);
    *k = std::sqrt((m - re) / 2.0);
}

// Finds whether one section can stand for a whole direction. It compares the incidence of section
// (0, 0) with that of its neighbour in each direction, and if the angles agree and the grooves do
// not differ, that direction's count falls to 1. Otherwise the full count of the input is
// returned. The wave (waveM, waveS) is held fixed, so that the difference comes from the section
// alone.
void GetNeededSections(const CInParams& in, int waveM, int waveS, int* rows, int* columns, int nM,
                       int nS) {
    const int L = LayerCount(in);
    bool sectionDependent = false, changing = false;
    for (int k = 1; k <= L - 1; ++k) {
        CBorderParams* b = BorderOfLayer(in, k);
        if (b->ShapeType().GetValue() == BORDER_SECTION_DEPENDENT)
            sectionDependent = true;
        // Any law other than the ideal holographic one on a single border is enough to keep the
        // meridional sections apart. It does not affect the columns, since the profile laws take
        // the meridional section index alone.
        if (b->ProfileChanging().GetValue() != PROFILE_IDEAL_HOLOGRAPHIC)
            changing = true;
    }
    // An elliptical beam on a curved grating keeps the full counts in both directions, whatever
    // the angles say.
    const bool beamAllows = in.BeamShapeType().GetValue() != BEAM_ELLIPTICAL ||
                            in.GratingShapeType().GetValue() == GRATING_PLANE;
    double p0 = 0, a0 = 0, p1 = 0, a1 = 0;
    const bool base = in.GetSectionIncidence(0, 0, waveM, waveS, &p0, &a0, nM, nS);
    // Exact equality is meant here: with no curvature in the sagittal direction
    // GetSectionIncidence adds nothing to the azimuth, so both calls return the same bits. The
    // call fails when section 1 does not exist, and the count is then taken from the input.
    bool one = base && in.GetSectionIncidence(0, 1, waveM, waveS, &p1, &a1, nM, nS) && a0 == a1 &&
               !sectionDependent && beamAllows;
    *columns = one ? 1 : in.SagittalSections().GetValue();
    // The rows compare the polar angle instead and also need an unchanging profile. A curved
    // surface or a wave front that is not plane turns the polar angle from row to row, which keeps
    // the full count.
    one = base && in.GetSectionIncidence(1, 0, waveM, waveS, &p1, &a1, nM, nS) && p0 == p1 &&
          !sectionDependent && !changing && beamAllows;
    *rows = one ? 1 : in.MeridionalSections().GetValue();
}

// ---- border validation -------------------------------------------------------------------

int ValidateTableProfile(const CInParams& in, int border, int sectionM, int sectionS) {
    // Here `border` is a slot of the border pool, not a layer number. A section-dependent border
    // is first resolved to the table that serves this section; the other types hold their table
    // directly. One of the three pointers is chosen on the way, and the matching piece count is
    // then held against the collocation points.
    CBorderParams* b = in.GetBorderPool().GetBorder(border);
    const int P = in.CollocationPoints().GetValue();
    int type = b->ShapeType().GetValue();
    CPolyProfile* poly = nullptr;
    CTrigProfile* trig = nullptr;
    CCubicSplineProfile* spline = nullptr;
    if (type == BORDER_SECTION_DEPENDENT) {
        const int nM = in.MeridionalSections().GetValue(), nS = in.SagittalSections().GetValue();
        switch (b->GetSectionKind(sectionM, sectionS, nM, nS)) {
        case SECTION_POLYGONAL:
            poly = b->ResolveSectionPolyProfile(sectionM, sectionS, nM, nS, false);
            break;
        case SECTION_TRIGONOMETRIC:
            trig = b->ResolveSectionTrigProfile(sectionM, sectionS, nM, nS);
            break;
        case SECTION_CUBIC_SPLINE:
            spline = b->ResolveSectionSplineProfile(sectionM, sectionS, nM, nS);
            break;
        default:
            return CHECK_BORDER_PARAMETERS;
        }
    } else if (type == BORDER_POLYGONAL) {
        poly = &b->PolyProfile();
    } else if (type == BORDER_TRIGONOMETRIC) {
        trig = &b->TrigProfile();
    } else {
        spline = &b->SplineProfile();
    }
    // A table may have at most one piece more than there are collocation points: P = 100 admits
    // 101 segments and refuses 102. The same bound applies to the sine and cosine counts,
    // separately, and to the spline nodes.
    if (poly && P < poly->SegmentCount().GetValue() - 1)
        return CHECK_PROFILE_PIECES;
    if (trig && (P < trig->SineCount().GetValue() - 1 || P < trig->CosineCount().GetValue() - 1))
        return CHECK_PROFILE_PIECES;
    if (spline && P < spline->NodeCount().GetValue() - 1)
        return CHECK_PROFILE_PIECES;
    return CHECK_NO_ERRORS;
}

namespace {

// The trapezoid family with given facet angles (degrees) and depth (ratio); `derived` names
// the value computed from the others (passed as −1).
int ValidateTrapezoidShape(int type, int derived, double left, double right, double ridge,
                           double bottom, double depth, bool section) {
    switch (type) {
    case BORDER_TRAPEZOIDAL: {
        // The order of v is the numbering of `derived`: 0 left angle, 1 right angle, 2 ridge, 3
        // bottom, 4 depth. A marker of −1 makes Set work that value out from the rest, which is
        // why the limit of 100 periods is tested on t.depth and not on the argument.
        double v[5] = {left, right, ridge, bottom, depth};
        if (derived >= 0 && derived <= 4)
            v[derived] = -1.0;
        Profile_tra t;
        if (!t.Set(v[0], v[1], v[2], v[3], v[4]) || t.depth > 100.0)
            return CHECK_BORDER_PARAMETERS;
        return CHECK_NO_ERRORS;
    }
    case BORDER_LAMELLAR: {
        // Ridge and bottom share one period, so the derived one is what the other leaves: a bottom
        // of 0.4 gives a ridge of 0.6. A bottom of 1.2 would give −0.2, which the sign test
        // refuses.
        double e = ridge, h = bottom;
        if (derived == 2)
            e = 1.0 - h;
        else if (derived == 3)
            h = 1.0 - e;
        if (e < 0.0 || h < 0.0 || depth > 100.0)
            return CHECK_BORDER_PARAMETERS;
        // For a single section the facet angles may have been recomputed by a ruling law, and a
        // lamellar groove needs both at 90° within 1e-5 rad. For the border as a whole the stored
        // angles are not looked at.
        if (section &&
            (std::fabs(Rad(left) - kPi / 2) > 1e-5 || std::fabs(Rad(right) - kPi / 2) > 1e-5))
            return CHECK_BORDER_PARAMETERS;
        return CHECK_NO_ERRORS;
    }
    case BORDER_TRIANGULAR: {
        double l = left, r = right, d = depth;
        if (derived == 0)
            l = -1.0;
        else if (derived == 1)
            r = -1.0;
        else if (derived == 4) {
            const double tl = std::tan(Rad(left)), tr = std::tan(Rad(right));
            d = -(tl * tr) / (tl + tr);
        }
        Profile_tra t;
        if (!t.SetTriangular(l, r, d) || std::fabs(t.depth) > 100.0)
            return CHECK_BORDER_PARAMETERS;
        return CHECK_NO_ERRORS;
    }
    // The facets of a sawtooth meet at a right angle, so the blaze is 90° minus the right angle,
    // or follows from the depth: over a period of 1 the height is sin β·cos β = sin(2β)/2. A depth
    // of 0.25 gives asin(0.5)/2 = 15°.
    case BORDER_SAWTOOTH: {
        double blaze = left;
        if (derived == 1)
            blaze = 90.0 - right;
        else if (derived == 4)
            blaze = std::asin(2.0 * depth) / 2.0 * kDegreesPerRadian;
        // Written as a negated range so that NaN is refused too: a depth above 0.5 has no
        // right-angled groove, and asin(2·depth) is then NaN.
        if (!(blaze >= 0.0 && blaze <= 90.0) || depth > 100.0)
            return CHECK_BORDER_PARAMETERS;
        return CHECK_NO_ERRORS;
    }
    default:
        return CHECK_BORDER_PARAMETERS;
    }
}

} // namespace

// Checks a border with the values it holds for the whole grating. Lengths are divided by the
// period first, because the profile classes and the limit of 100 work in periods.
int ValidateTrapezoid(const CInParams& in, int border) {
    CBorderParams* b = in.GetBorderPool().GetBorder(border);
    const double P = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int type = b->ShapeType().GetValue();
    if (type == BORDER_SINE_TRAPEZOIDAL) {
        double v[4] = {b->LeftSineFrequency().GetValue(), b->RightSineFrequency().GetValue(),
                       b->SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM) / P,
                       b->SintraBottomWidth().GetValueIn(LENGTH_UNIT_NM) / P};
        const int derived = b->SintraDependent().GetValue();
        // The dependent value's constant is used directly as an index, so the constants must
        // follow the order of v: left frequency, right frequency, ridge, bottom. The depth is not
        // among them and is always taken as given.
        if (derived >= SINTRA_DERIVED_LEFT_FREQUENCY && derived <= SINTRA_DERIVED_BOTTOM)
            v[derived] = -1.0;
        const double depth = b->SintraDepth().GetValueIn(LENGTH_UNIT_NM) / P;
        Profile_sintra s;
        if (!s.Set(v[0], v[1], v[2], v[3], depth) || depth > 100.0)
            return CHECK_BORDER_PARAMETERS;
        return CHECK_NO_ERRORS;
    }
    if (type == BORDER_SINUSOIDAL)
        return b->SintraDepth().GetValueIn(LENGTH_UNIT_NM) / P > 100.0 ? CHECK_BORDER_PARAMETERS
                                                                       : CHECK_NO_ERRORS;
    return ValidateTrapezoidShape(
        type, b->TraDependent().GetValue(), b->LeftAngle().GetValueIn(ANGLE_UNIT_DEG),
        b->RightAngle().GetValueIn(ANGLE_UNIT_DEG), b->RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / P,
        b->BottomWidth().GetValueIn(LENGTH_UNIT_NM) / P, b->Depth().GetValueIn(LENGTH_UNIT_NM) / P,
        false);
}

// The same check for one meridional section of a ruled grating. ComputeTrapezoidGeometry receives
// the border's own angles and may replace them, and it supplies the depth for that section; ridge
// and bottom widths stay those of the border.
int ValidateSectionTrapezoid(const CInParams& in, int border, int sectionM) {
    CBorderParams* b = in.GetBorderPool().GetBorder(border);
    const double P = in.Period().GetValueIn(LENGTH_UNIT_NM);
    double left = b->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
    double right = b->RightAngle().GetValueIn(ANGLE_UNIT_DEG);
    double depth = 0.0;
    if (!in.ComputeTrapezoidGeometry(b, sectionM, &left, &right, &depth))
        return CHECK_BORDER_PARAMETERS;
    const int type = b->ShapeType().GetValue();
    // Shapes numbered above the sawtooth have no trapezoid geometry to vary by section, so a
    // ruling law on them is refused.
    if (type > BORDER_SAWTOOTH)
        return CHECK_BORDER_PARAMETERS;
    return ValidateTrapezoidShape(type, b->TraDependent().GetValue(), left, right,
                                  b->RidgeWidth().GetValueIn(LENGTH_UNIT_NM) / P,
                                  b->BottomWidth().GetValueIn(LENGTH_UNIT_NM) / P, depth, true);
}

// The order of the tests decides which rules apply. Table shapes are taken first, so a ruled law
// set on such a border has no effect here; the remaining shapes are checked per section under the
// classical ruled law and as a whole otherwise. The first test relies on the four table types
// being numbered without a gap.
int ValidateBorder(const CInParams& in, int border, int sectionM, int sectionS) {
    CBorderParams* b = in.GetBorderPool().GetBorder(border);
    const int type = b->ShapeType().GetValue();
    if (type >= BORDER_TRIGONOMETRIC && type <= BORDER_SECTION_DEPENDENT)
        return ValidateTableProfile(in, border, sectionM, sectionS);
    if (b->ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED)
        return ValidateSectionTrapezoid(in, border, sectionM);
    return ValidateTrapezoid(in, border);
}

// ---- the check ---------------------------------------------------------------------------

namespace {

// Builds every border of every needed section, placed down the stack; with `measure` the
// separation tests of the penetrating method. The profiles are freed on every way out.
void CheckGeometry(const CInParams& in, int rowsNeeded, int columnsNeeded, bool penetrating,
                   uint8_t* separating) {
    const int L = LayerCount(in);
    // A single layer has no border to build, and the flag then keeps the value the caller gave it.
    const int borders = L - 1;
    if (borders < 1)
        return;
    const double P = in.Period().GetValueIn(LENGTH_UNIT_NM);
    // When a direction was reduced to one section, index 0 stands for the others, which is correct
    // because GetNeededSections found them alike.
    for (int i = 0; i < rowsNeeded; ++i) {
        for (int j = 0; j < columnsNeeded; ++j) {
            // Declared before the geometry, which receives plain pointers to these profiles.
            // Locals are destroyed in reverse order, so the profiles outlive the geometry, also
            // when Refuse throws halfway through.
            std::vector<std::unique_ptr<Profile>> profiles(borders);
            GratingGeometry geometry(borders);
            double depth = 0.0;
            for (int b = 0; b < borders; ++b) {
                CLayerParams* layer = in.GetLayerList().GetLayer(b + 1);
                const int slot = layer->GetBorderIndex();
                // The parameters are checked before the profile is built from them, so
                // CreateBorderProfile is not reached with values already known to be refused.
                const int code = ValidateBorder(in, slot, i, j);
                if (code != CHECK_NO_ERRORS)
                    Refuse(code);
                profiles[b].reset(
                    in.CreateBorderProfile(slot, i, j, false, false, nullptr, nullptr, nullptr, 1));
                if (!profiles[b])
                    Refuse(CHECK_BORDER_PARAMETERS);
                // Layer b lies between borders b − 1 and b, so its thickness is added before
                // border b is placed. With a period of 500 nm and thicknesses of 250 and 100 nm
                // the borders lie at depths 0, 0.5 and 0.7.
                if (b >= 1)
                    depth += in.GetLayerList().GetLayer(b)->Shift().GetValueIn(LENGTH_UNIT_NM) / P;
                double dx = layer->ProfileOffset().GetValueIn(LENGTH_UNIT_NM) / P;
                // Whole periods do not move a periodic border: the offset's fraction in [0, 1),
                // taken at once, since an offset is only tested against (−1, 1) later and may
                // still be up to 10¹³ periods here.
                if (!penetrating)
                    dx -= std::floor(dx);
                geometry.SetBorder(b, profiles[b].get(), dx, depth);
            }
            // Without the penetrating method the section is finished once its borders could be
            // built; the flag is not touched.
            if (!penetrating)
                continue;
            // Two tests of different weight. If no horizontal line fits between neighbouring
            // borders, the flag is cleared but the input stands: with the upper border's lowest
            // point at 0 and the lower one's top at 0.3, a shift of 0.5 leaves a gap of 0.2, while
            // a shift of 0.2 gives −0.1. A negative GetMinDistance refuses the input. The flag is
            // only ever cleared here, so one such pair in one section decides it.
            for (int b = 1; b < borders; ++b) {
                const double shift =
                    in.GetLayerList().GetLayer(b)->Shift().GetValueIn(LENGTH_UNIT_NM) / P;
                // Lowest point of the upper border against the highest of the lower one, both
                // in the upper border's frame.
                if (profiles[b - 1]->bottomY - (profiles[b]->topY - shift) < 1e-11)
                    *separating = 0;
                if (geometry.GetMinDistance(b) < 0.0)
                    Refuse(CHECK_BORDER_PARAMETERS);
            }
        }
    }
}

} // namespace

// ---- the numbered steps -------------------------------------------------------------------

void CheckStackSize(const CInParams& in) {
    if (LayerCount(in) > 10000)
        Refuse(CHECK_TOO_MANY_LAYERS);
}

// Reads the indices the layers hold at the time of the call, so values from library files or
// permittivities appear once ResolveOpticalConstants has stored them. With a single layer the top
// medium is also the substrate.
StoredIndices GetStoredIndices(const CInParams& in) {
    const int L = LayerCount(in);
    const CLayerList& layers = in.GetLayerList();
    StoredIndices nu;
    nu.top = EffectiveIndex(*layers.GetLayer(0));
    nu.substrate = EffectiveIndex(*layers.GetLayer(L > 1 ? L - 1 : 0));
    // In the blazed mounting the order number names a layer. N = 3 takes layers 3 and 2, and N = 0
    // or 1 takes layers 1 and 0. A number beyond the stack leaves both indices unset;
    // SeparatingPolarAngle refuses such a number before it reads them.
    if (in.MountingType().GetValue() == MOUNTING_BLAZED) {
        const int blazedLayer = std::max(1, in.OrderNumber().GetValue());
        const int above = in.OrderNumber().GetValue() <= 1 ? 0 : in.OrderNumber().GetValue() - 1;
        if (blazedLayer <= L - 1) {
            nu.blazed = EffectiveIndex(*layers.GetLayer(blazedLayer));
            nu.aboveBlazed = EffectiveIndex(*layers.GetLayer(above));
        }
    }
    return nu;
}

// Brings every layer it visits to a refractive index stored in the input itself. There are three
// sources: a custom permittivity is converted, a library file is read at the wavelength, and a
// custom index is left as it is. The input is changed in place, so the steps that read the indices
// belong after this one.
void ResolveOpticalConstants(CInParams& in) {
    const int L = LayerCount(in);
    const int calc = in.CalculationMode().GetValue();
    const int res = in.ResonanceCalculationMode().GetValue();
    // The penetrating method without resonances takes the substrate's constants as they are.
    const int R = (calc == CALCULATION_PENETRATING && res == CONDUCTIVITY_PERFECT) ? L - 1 : L;
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const CLayerList& layers = in.GetLayerList();
    for (int i = 0; i < R; ++i) {
        CLayerParams& layer = *layers.GetLayer(i);
        const bool customRI = layer.UseCustomRI().GetValue() != 0;
        const bool customEps = layer.UseCustomPermittivity().GetValue() == 1;
        if (customRI && customEps) {
            double n = 0, k = 0;
            PermittivityToIndex(layer.PermittivityRe().GetValue(),
                                layer.PermittivityIm().GetValue(), &n, &k);
            // The top medium must let the incident wave arrive, so it needs n > 0 and no
            // absorption. The substrate is refused only if both parts vanish, since a metal may
            // well have n near 0 with a large k.
            if (i == 0 && n == 0.0)
                Refuse(CHECK_TOP_INDEX_ZERO);
            if (i == 0 && k > 0.0)
                Refuse(CHECK_TOP_INDEX_LOSSY);
            if (i == L - 1 && n == 0.0 && k == 0.0)
                Refuse(CHECK_BOTTOM_INDEX_ZERO);
            // Tested before the values are stored, so that a permittivity out of range is reported
            // with its own code and layer and leaves the layer's index as it was.
            if (n < 0.0 || n > 10000.0 || k < 0.0 || k > 10000.0)
                Refuse(CHECK_PERMITTIVITY_TO_INDEX, i);
            layer.RefractiveIndexRe() = n;
            layer.RefractiveIndexIm() = k;
        } else if (!customRI) {
            // A layer cannot take its index from a file and from a permittivity at once, and
            // neither source is given precedence.
            if (customEps)
                Refuse(CHECK_RIL_WITH_PERMITTIVITY, i);
            const char* file = layer.FileName().GetString();
            LogLibraryPath(file);
            double n = 0, k = 0;
            const int kind = layer.InterpolationType().GetValue();
            const int r = ReadRefractiveIndexFile(file ? file : "", lambda, i, L - 1, &n, &k, kind);
            if (r == 1)
                Refuse(CHECK_RIL_NOT_FOUND, i);
            if (r == 2)
                Refuse(CHECK_RIL_DAMAGED, i);
            if (r == 3)
                Refuse(CHECK_RI_INTERPOLATION, i);
            layer.RefractiveIndexRe() = n;
            layer.RefractiveIndexIm() = k;
        }
        // This last range test sees the index from whichever source it came. For a custom index
        // without a permittivity it is the only test made here.
        const double n = layer.RefractiveIndexRe().GetValue();
        const double k = layer.RefractiveIndexIm().GetValue();
        if (n < 0.0 || n > 10000.0 || k < 0.0 || k > 10000.0)
            Refuse(CHECK_RI_INTERPOLATION, i);
    }
}

// The angles are worked out from the real part of the top medium, so its index and permeability
// must both be exactly real. They are tested apart because their product can hide the loss: n = 1
// + i and μ = −i give n²·μ = 2. An index from a file is seen here only after
// ResolveOpticalConstants.
void CheckIncidenceMedium(const CInParams& in) {
    CLayerParams& top = *in.GetLayerList().GetLayer(0);
    if (top.RefractiveIndexIm().GetValue() != 0.0)
        Refuse(CHECK_TOP_INDEX_LOSSY);
    if (top.PermeabilityIm().GetValue() != 0.0)
        Refuse(CHECK_TOP_PERMEABILITY_LOSSY);
}

void CheckSectionCounts(const CInParams& in) {
    const int M = in.MeridionalSections().GetValue(), S = in.SagittalSections().GetValue();
    const int Mw = in.WaveFrontMeridionalSections().GetValue();
    const int Sw = in.WaveFrontSagittalSections().GetValue();
    // An odd count has a section in the centre, and the loops from −(n − 1)/2 to (n − 1)/2 then
    // visit all n of them. A count of 4 would give −1, 0, 1 and leave one out.
    if (M % 2 == 0 || S % 2 == 0 || Mw % 2 == 0 || Sw % 2 == 0)
        Refuse(CHECK_EVEN_SECTIONS);
    const int shape = in.GratingShapeType().GetValue();
    const int front = in.WaveFrontShape().GetValue();
    // The limits apply crosswise: a curved grating limits the plane waves of the front, and a
    // curved front limits the sections of the grating. A plane grating under a plane front has
    // neither limit here.
    if (shape != GRATING_PLANE && (Mw > 33 || Sw > 33))
        Refuse(CHECK_PLANE_WAVE_COUNT);
    if (front != WAVE_FRONT_PLANE && (M > 33 || S > 33))
        Refuse(CHECK_SECTION_COUNT);
}

// A chord cannot be longer than the diameter of its circle: a radius of 40 mm carries at most 80
// mm of grooves. A spherical surface uses the meridional radius in both directions, an aspherical
// one has its own sagittal radius, and a cylindrical one is straight along the grooves, which
// leaves their height free. The sign of a radius does not matter.
void CheckGratingSurface(const CInParams& in) {
    if (in.GratingShapeType().GetValue() == GRATING_PLANE)
        return;
    const int concave = in.ConcaveShape().GetValue();
    const double W = in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM);
    const double H = in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM);
    const double Rm = in.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM);
    const double Rs = in.SagittalRadius().GetValueIn(LENGTH_UNIT_MM);
    if (W > 2 * std::fabs(Rm))
        Refuse(CHECK_GRATING_SHAPE);
    if (concave == CONCAVE_SPHERICAL && H > 2 * std::fabs(Rm))
        Refuse(CHECK_GRATING_SHAPE);
    if (concave == CONCAVE_ASPHERICAL && H > 2 * std::fabs(Rs))
        Refuse(CHECK_GRATING_SHAPE);
}

void CheckWaveFrontCover(const CInParams& in) {
    const int front = in.WaveFrontShape().GetValue();
    if (front == WAVE_FRONT_PLANE)
        return;
    const int shape = in.GratingShapeType().GetValue();
    const int concave = in.ConcaveShape().GetValue();
    const double W = in.GroovedWidth().GetValueIn(LENGTH_UNIT_MM);
    const double H = in.GrooveHeight().GetValueIn(LENGTH_UNIT_MM);
    const double Rm = in.MeridionalRadius().GetValueIn(LENGTH_UNIT_MM);
    const double Rs = in.SagittalRadius().GetValueIn(LENGTH_UNIT_MM);
    const double Rw = in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_MM);
    // With a negative radius the front must still span the grating: a cylindrical one its width, a
    // spherical one its diagonal. For W = 60 and H = 80 mm the diagonal is 100 mm, so |Rw| must be
    // at least 50 mm.
    if (front == WAVE_FRONT_CYLINDRICAL && Rw < 0 && 2 * std::fabs(Rw) < W)
        Refuse(CHECK_WAVE_FRONT_CURVATURE);
    if (front == WAVE_FRONT_SPHERICAL && Rw < 0 && (2 * Rw) * (2 * Rw) < H * H + W * W)
        Refuse(CHECK_WAVE_FRONT_CURVATURE);
    if (shape != GRATING_PLANE) {
        // Rm − sqrt(Rm² − W²/4) is the depth of the grating's bowl, and the front's radius may not
        // be smaller. For Rm = 50 and W = 60 mm, D = 1600 and the depth is 50 − 40 = 10 mm. D < 0
        // is tested first, as its root would be NaN.
        const double D = Rm * Rm - W * W / 4;
        if (D < 0 || std::fabs(Rw) < Rm - std::sqrt(D))
            Refuse(CHECK_WAVE_FRONT_CURVATURE);
        if (concave == CONCAVE_SPHERICAL || concave == CONCAVE_ASPHERICAL) {
            // The same bowl test along the grooves, with the height H and the radius that the
            // surface has in that direction.
            const double r = concave == CONCAVE_SPHERICAL ? Rm : Rs;
            const double E = r * r - H * H / 4;
            if (E < 0 || std::fabs(Rw) < r - std::sqrt(E))
                Refuse(CHECK_WAVE_FRONT_CURVATURE);
        }
    }
}

// Gives the angle in radians between neighbouring sections, d meridional and c sagittal. A chord x
// on a circle of radius r subtends 2·atan(x/(2r)), split evenly over the count: 100 mm at 1000 mm
// is 0.0999 rad, or about 0.02 rad per section for five sections.
void GetSectionAngleSteps(const CInParams& in, double* d, double* c) {
    const int M = in.MeridionalSections().GetValue(), S = in.SagittalSections().GetValue();
    const int shape = in.GratingShapeType().GetValue();
    const int front = in.WaveFrontShape().GetValue();
    const int concave = in.ConcaveShape().GetValue();
    const double Wn = in.GroovedWidth().GetValueIn(LENGTH_UNIT_NM);
    const double Hn = in.GrooveHeight().GetValueIn(LENGTH_UNIT_NM);
    const double Rmn = in.MeridionalRadius().GetValueIn(LENGTH_UNIT_NM);
    const double Rsn = in.SagittalRadius().GetValueIn(LENGTH_UNIT_NM);
    const double Rwn = in.WaveFrontRadius().GetValueIn(LENGTH_UNIT_NM);
    auto a = [](double x, double r) { return std::atan(x / (2 * r)); };
    // Spherical and Gaussian fronts curve in both directions and are treated alike as 2. The tests
    // below expect 0 for the plane front, and the remaining value, the cylindrical front, turns
    // the meridional angle alone.
    const int f = front >= WAVE_FRONT_SPHERICAL ? 2 : front;
    const double gS =
        concave == CONCAVE_ASPHERICAL ? Rsn : Rmn; // the sagittal radius of the surface
    // On a plane grating the steps come from the wave front alone. On a curved one the front's
    // turn is subtracted from the tilt of the surface, so a front with the grating's own radius
    // reaches the sections at equal angles and the step is 0.
    if (shape == GRATING_PLANE) {
        *d = f == 0 ? 0.0 : 2 * a(Wn, Rwn) / M;
        *c = f == 2 ? 2 * a(Hn, Rwn) / S : 0.0;
    } else {
        *d = f == 0 ? 2 * a(Wn, Rmn) / M : 2 * (a(Wn, Rmn) - a(Wn, Rwn)) / M;
        // A cylindrical surface is straight along the grooves and adds no sagittal tilt of its
        // own, so c depends on the front as it does for a plane grating.
        if (concave == CONCAVE_CYLINDRICAL)
            *c = f == 2 ? 2 * a(Hn, Rwn) / S : 0.0;
        else
            *c = f == 2 ? 2 * (a(Hn, gS) - a(Hn, Rwn)) / S : 2 * a(Hn, gS) / S;
    }
}

namespace {

// Every needed sagittal section's azimuth within the grazing limit.
void RefuseGrazingAzimuths(double azimuth, double c, int columns) {
    for (int j = -(columns - 1) / 2; j <= (columns - 1) / 2; ++j)
        if (std::fabs(azimuth + j * c) > kGrazingRadians)
            Refuse(CHECK_OPTICAL_SETTINGS);
}

// The plain index, without permeability or sign. IncidenceGeometry takes those two separately and
// combines them itself; EffectiveIndex already contains both, and the two forms must not be mixed.
Cmpl IndexOf(CLayerParams& layer) {
    return Cmpl(layer.RefractiveIndexRe().GetValue(), layer.RefractiveIndexIm().GetValue());
}

Cmpl PermeabilityOf(CLayerParams& layer) {
    return Cmpl(layer.PermeabilityRe().GetValue(), layer.PermeabilityIm().GetValue());
}

int SignOf(CLayerParams& layer) {
    return layer.OpticalConstantSign().GetValue() != 0 ? -1 : 1;
}

// The penetrating method's mounting rules: the incidence set on `geo` (code 4) and the order
// the mounting works in within the collocation points (code 23).
void SetPenetratingMounting(const CInParams& in, IncidenceGeometry& geo) {
    const int L = LayerCount(in);
    const CLayerList& layers = in.GetLayerList();
    CLayerParams& top = *layers.GetLayer(0);
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const int P = in.CollocationPoints().GetValue();
    const int N = in.OrderNumber().GetValue();
    switch (in.MountingType().GetValue()) {
    case MOUNTING_GENERAL:
    case MOUNTING_FIX_FOCUS:
        if (!geo.SetAngle(in.PolarAngle().GetValueIn(ANGLE_UNIT_DEG)))
            Refuse(CHECK_OPTICAL_SETTINGS);
        break;
    case MOUNTING_CONSTANT_DEVIATION:
        // The order is held against the collocation points before the angle is sought, so an input
        // that breaks both rules is reported for its order.
        if (P < std::abs(N))
            Refuse(CHECK_MOUNTING_ORDER);
        if (!geo.SetDeviationAngle(N, in.DeviationAngle().GetValueIn(ANGLE_UNIT_DEG)))
            Refuse(CHECK_OPTICAL_SETTINGS);
        break;
    case MOUNTING_BRAGG:
        if (P < std::abs(N))
            Refuse(CHECK_MOUNTING_ORDER);
        // In this mounting the deviation field is passed as the angle phi of the search. FindAngle
        // also fails for an absorbing substrate, which is therefore refused as an optical setting.
        if (!geo.FindAngle(N, in.DeviationAngle().GetValueIn(ANGLE_UNIT_DEG)))
            Refuse(CHECK_OPTICAL_SETTINGS);
        break;
    case MOUNTING_ECHELLE: {
        const double facet = in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_DEG);
        if (!geo.SetLittrowAngle(facet))
            Refuse(CHECK_OPTICAL_SETTINGS);
        // The order in which light returns along the incident wave, rounded to the nearest
        // integer. A facet of 30° with a period of 1000 nm, an index of 1 and a wavelength of 500
        // nm gives −2·0.5·1000/500 = −2, so at least 2 collocation points are needed.
        const int m = static_cast<int>(std::lround(-2 * std::sin(Rad(facet)) * period *
                                                   top.RefractiveIndexRe().GetValue() / lambda));
        if (P < std::abs(m))
            Refuse(CHECK_MOUNTING_ORDER);
        break;
    }
    case MOUNTING_BLAZED: {
        // The order number is a layer number here, and its range must be settled before layers N
        // and N − 1 are fetched below. Setting normal incidence makes the later grazing tests
        // start from 0°.
        if (!geo.SetNormalIncidence() || N < 1 || N > L - 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        CLayerParams& bl = *layers.GetLayer(N);
        CLayerParams& ab = *layers.GetLayer(N - 1);
        const double blaze = BorderOfLayer(in, N)->LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
        const Cmpl n1 = IndexOf(ab), m1 = PermeabilityOf(ab);
        const Cmpl n2 = IndexOf(bl), m2 = PermeabilityOf(bl);
        const int s2 = SignOf(bl);
        // The geometry of the blaze does not exist (0) or is the marker of a failed
        // search: no fixed-focus order, refused as a bad optical setting.
        const int first = geo.FixedFocusOrder(blaze, n1, m1, n2, m2, n2, m2, s2, s2);
        // FixedFocusOrder truncates towards 0, so a facet that deflects by less than one full
        // order, say 0.8, also ends here and not only one whose refraction does not exist.
        if (first == 0 || first == 11111)
            Refuse(CHECK_OPTICAL_SETTINGS);
        const int m = geo.FixedFocusOrder(blaze, n1, m1, n2, m2, n2, m2, s2, s2);
        if (P < std::abs(m))
            Refuse(CHECK_MOUNTING_ORDER);
        break;
    }
    default:
        break;
    }
}

// The separating method's mounting rules: the polar angle of incidence (radians) the mounting
// gives (code 4), and the order it works in within the collocation points (code 23).
double SeparatingPolarAngle(const CInParams& in, const StoredIndices& nu) {
    const int L = LayerCount(in);
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const double azimuth = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    const int P = in.CollocationPoints().GetValue();
    const int N = in.OrderNumber().GetValue();
    // These are effective indices with permeability and sign already included, so the formulas
    // below use them without further factors.
    const double re0 = nu.top.re, reS = nu.substrate.re;
    switch (in.MountingType().GetValue()) {
    case MOUNTING_CONSTANT_DEVIATION: {
        if (P < std::abs(N))
            Refuse(CHECK_MOUNTING_ORDER);
        const double D = in.DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        // Solves the grating equation for the mean angle t − D/2. With N = −1, λ = 500, period
        // 1000, index 1, azimuth 0 and D = 0, s = 0.25 and t is about 14.5°. Beyond ±1 no angle
        // exists, and the arcsine would give NaN.
        const double s = N * lambda / (-2 * period * re0 * std::cos(azimuth) * std::cos(D / 2));
        if (std::fabs(s) > 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        const double t = std::asin(s) + D / 2;
        if (std::fabs(t) * kDegreesPerRadian > kMountingAngleLimit)
            Refuse(CHECK_OPTICAL_SETTINGS);
        // The deviation reached by order N at that incidence, t + asin(sin t + Nλ/(d n cos φ)),
        // must be D, within the tolerance the mounting dialogs use too.
        if (!DeviationAngleHolds(t * kDegreesPerRadian,
                                 N * lambda / (period * re0 * std::cos(azimuth)),
                                 D * kDegreesPerRadian))
            Refuse(CHECK_OPTICAL_SETTINGS);
        return t;
    }
    case MOUNTING_BRAGG: {
        if (P < std::abs(N))
            Refuse(CHECK_MOUNTING_ORDER);
        const double D = in.DeviationAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        // The deviation is solved inside the substrate, with its index, and the resulting
        // direction is then carried up to the top medium by the law of refraction.
        const double s = N * lambda / (-2 * period * reS * std::cos(azimuth) * std::cos(D / 2));
        if (std::fabs(s) > 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        // With a substrate of 1.5 under a top medium of 1, a sine of 0.4 becomes 0.6, while 0.8
        // becomes 1.2: no incident wave can reach that direction, and the input is refused.
        const double u = std::sin(std::asin(s) + D / 2) * reS / re0;
        if (std::fabs(u) > 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        return std::asin(u);
    }
    case MOUNTING_ECHELLE: {
        const double facet = in.LeftFacetAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const int m = static_cast<int>(
            std::lround(-2 * std::sin(facet) * std::cos(azimuth) * period * re0 / lambda));
        if (P < std::abs(m))
            Refuse(CHECK_MOUNTING_ORDER);
        // The angle is recomputed from the whole order and so differs from the facet angle. A
        // facet of 30° with a period of 1000, a wavelength of 600 and index 1 gives −1.67, rounded
        // to −2, and s = 0.6, about 36.9°. Rounding away from zero can push s past 1: facet 70°
        // and period 500 give order −2 and s = 1.2.
        const double s = -m * lambda / (2 * period * std::cos(azimuth) * re0);
        if (std::fabs(s) > 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        return std::asin(s);
    }
    case MOUNTING_BLAZED: {
        // This must precede the use of nu.blazed and nu.aboveBlazed, which GetStoredIndices leaves
        // unset for a layer number beyond the stack.
        if (N > L - 1 || N < 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        const double blaze = BorderOfLayer(in, N)->LeftAngle().GetValueIn(ANGLE_UNIT_RADIAN);
        const double s = std::sin(blaze) * nu.aboveBlazed.re / nu.blazed.re;
        if (std::fabs(s) > 1)
            Refuse(CHECK_OPTICAL_SETTINGS);
        // The facet deflects light by the blaze angle minus its refracted angle, and the order
        // nearest to that direction is taken. A blaze of 30° from 1.5 into 1 refracts to 48.6°;
        // with a period of 2000 and a wavelength of 600 the value is −1.06, so m = −1. The order
        // is needed for the test alone, since the incidence itself is normal.
        const int m = static_cast<int>(std::floor(
            period * std::cos(azimuth) * std::sin(blaze - std::asin(s)) * nu.blazed.re / lambda +
            0.5));
        if (P < std::abs(m))
            Refuse(CHECK_MOUNTING_ORDER);
        return 0.0;
    }
    default:
        return in.PolarAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    }
}

} // namespace

void CheckPenetratingIncidence(const CInParams& in, int rows, int columns, double d, double c,
                               uint8_t* separating) {
    const int L = LayerCount(in);
    const CLayerList& layers = in.GetLayerList();
    CLayerParams& top = *layers.GetLayer(0);
    CLayerParams& sub = *layers.GetLayer(L > 1 ? L - 1 : 0);
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const double lambda = in.Wavelength().GetValueIn(LENGTH_UNIT_NM);
    const double azimuth = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    // The geometry works in units of the period, with the azimuth's cosine folded into the wave
    // number. The last two arguments are the period and then the wavelength; exchanging them would
    // invert the ratio in its grating equation.
    IncidenceGeometry geo(period * (2 * kPi / lambda) * std::cos(azimuth), IndexOf(top),
                          IndexOf(sub), PermeabilityOf(top), PermeabilityOf(sub), SignOf(top),
                          SignOf(sub), azimuth, period, lambda);
    // The mounting has to come first, because it sets the angle that GetAngle returns below. The
    // borders are built last, after the cheaper tests of the angles have passed.
    SetPenetratingMounting(in, geo);
    RefuseGrazingAzimuths(azimuth, c, columns);
    // The geometry holds its angle in degrees while the section steps are in radians, so the
    // offsets are converted for this test and the angle is converted back for the next one.
    const double t0 = geo.GetAngle();
    for (int j = -(rows - 1) / 2; j <= (rows - 1) / 2; ++j)
        if (std::fabs(j * d * kDegreesPerRadian + t0) > kGrazingDegrees)
            Refuse(CHECK_OPTICAL_SETTINGS);
    RefuseGrazingWaves(Rad(t0), d, rows, azimuth, c, columns);
    CheckGeometry(in, rows, columns, true, separating);
}

void CheckSeparatingIncidence(const CInParams& in, const StoredIndices& nu, int rows, int columns,
                              double d, double c, uint8_t* separating) {
    const double azimuth = in.AzimuthAngle().GetValueIn(ANGLE_UNIT_RADIAN);
    RefuseGrazingAzimuths(azimuth, c, columns);
    // This angle is in radians, unlike the one held by IncidenceGeometry, and so are the steps and
    // the limit compared with it.
    const double t = SeparatingPolarAngle(in, nu);
    for (int j = -(rows - 1) / 2; j <= (rows - 1) / 2; ++j)
        if (std::fabs(j * d + t) > kGrazingRadians)
            Refuse(CHECK_OPTICAL_SETTINGS);
    RefuseGrazingWaves(t, d, rows, azimuth, c, columns);
    *separating = 0;
    // The borders are built and validated as for the other method, but no separation is measured,
    // so the flag stays at the 0 set above.
    CheckGeometry(in, rows, columns, false, separating);
}

void CheckPeriodLaw(const CInParams& in) {
    // The outermost sections, at ±x from the centre, change the period (or the frequency) by
    // A·x² ± B·x, and neither change may exceed the period (the frequency) itself. The larger
    // of the two is |A|·x² + |B|·x.
    const int L = LayerCount(in);
    // The law is tested only if every border is section-dependent. One border of another type ends
    // the check, and so does a stack without borders.
    bool allDependent = L > 1;
    for (int k = 1; k <= L - 1; ++k)
        if (BorderOfLayer(in, k)->ShapeType().GetValue() != BORDER_SECTION_DEPENDENT)
            allDependent = false;
    if (!allDependent)
        return;
    const int M = in.MeridionalSections().GetValue();
    const bool byPeriod = in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD;
    const int unit = byPeriod ? LENGTH_UNIT_MKM : LENGTH_UNIT_MM;
    // The centre of the outermost section: five sections over 50 mm give 2·50/5 = 20 mm. The unit
    // is micrometres when the period varies and millimetres when the frequency does, so that A and
    // B act on x in the unit of their law. With A = 0.01 and B = 0.5 at 20 mm the change is 4 + 10
    // = 14, and a frequency of exactly 14 still passes.
    const double x = ((M - 1) / 2) * in.GroovedWidth().GetValueIn(unit) / M;
    const double A = in.PeriodA().GetValue(), B = in.PeriodB().GetValue();
    const double dP = std::fabs(A) * x * x + std::fabs(B) * x;
    if (byPeriod ? in.Period().GetValueIn(unit) < dP : dP > in.Frequency().GetValue())
        Refuse(CHECK_PERIPHERY_PERIOD);
}

void CheckLayerSpacing(const CInParams& in) {
    const int L = LayerCount(in);
    const CLayerList& layers = in.GetLayerList();
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    // The inner layers, which have a border above and one below. Their thickness must be positive,
    // or two borders would share one depth; both limits are in periods.
    for (int j = 1; j <= L - 2; ++j) {
        CLayerParams& l = *layers.GetLayer(j);
        const double t = l.Shift().GetValueIn(LENGTH_UNIT_NM) / period;
        if (t < 1e-12 || t > 1e15)
            Refuse(CHECK_LAYER_SHIFT, j);
        // The offset must stay below one whole period in either direction; the margin of 1e-8
        // keeps values that round to ±1 out.
        const double h = l.ProfileOffset().GetValueIn(LENGTH_UNIT_NM) / period;
        if (h < -0.99999999 || h > 0.99999999)
            Refuse(CHECK_PROFILE_OFFSET, j);
    }
    // The substrate's offset places the lowest border, over a medium or a perfect conductor.
    if (L >= 2) {
        const double h =
            layers.GetLayer(L - 1)->ProfileOffset().GetValueIn(LENGTH_UNIT_NM) / period;
        if (h < -0.99999999 || h > 0.99999999)
            Refuse(CHECK_PROFILE_OFFSET, L - 1);
    }
}

// The two counts may be equal; more Green terms than collocation points are refused.
void CheckTermCount(const CInParams& in) {
    if (in.GreenTerms().GetValue() > in.CollocationPoints().GetValue())
        Refuse(CHECK_TERM_COUNT);
}
