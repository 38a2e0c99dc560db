/*
 * Writes the text report of one border of a parameter set. The entry point makes a private copy of
 * the parameters, because solving a dependent size stores it into the border being printed. The
 * border's function then picks the block to write: sizes for the trapezoid family, one depth for a
 * sinusoid, file and points or harmonics for a single profile, or a table of sections followed by
 * each profile in use. Two lines on profile changes along the aperture and during scanning close
 * every report.
 */
#include "reports/border_text_report.h"

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"
#include "reports/border_dependent.h"
#include "reports/in_params_copy.h"
#include "reports/report_text.h"

#include <map>
#include <string>
#include <utility>

namespace {

// Stands in for the number when a dependent size could not be solved or a profile height is not
// available.
constexpr const char kNotDefined[] = "Not defined";
// Sets off the profile blocks of a section-dependent border; single-profile borders pass an empty
// indent to the same helpers.
constexpr const char kIndent[] = "    ";

// Indexed by the function's value, so the order must follow the border function constants. Each
// name carries its own line end.
const char* const kFunctionNames[10] = {
    "Trapezoidal\n", "Lammelar\n",      "Triangular\n",   "Sawtooth\n",     "Sine trapezoidal\n",
    "Sinusoidal\n",  "Trigonometric\n", "User defined\n", "Cubic spline\n", "Section-dependent\n"};

// "<label> = %s (%.10lf)\n": the display form and the length relative to the period.
void LengthLine(FILE* f, const char* label, const CRealParam& p, double period, bool undefined) {
    // The ratio is taken in nanometres on both sides, whatever unit the display form uses: a depth
    // of 250 nm with a period of 1000 nm ends in (0.2500000000). An undefined size gets no ratio,
    // since the stored value is not the groove's.
    if (undefined)
        PrintC(f, "%s = %s\n", label, kNotDefined);
    else
        PrintC(f, "%s = %s (%.10lf)\n", label, p.FormatWithUnit(),
               p.GetValueIn(LENGTH_UNIT_NM) / period);
}

// For angles and frequencies, which have no meaning relative to the period.
void ValueLine(FILE* f, const char* label, const CRealParam& p, bool undefined) {
    PrintC(f, "%s = %s\n", label, undefined ? kNotDefined : p.FormatWithUnit());
}

// Solving must come before the size lines, because it puts the derived values into the border they
// are read from. The mask it returns uses the BORDER_Q bits, and each line tests its own bit.
void TrapezoidFamily(CBorderParams& b, int function, double period, FILE* f) {
    const SBorderDependent d = GetBorderDependent(b);
    // Plural for a sawtooth, whose choices each derive two sizes.
    PutText(f, function == BORDER_SAWTOOTH ? "Dependent parameters = " : "Dependent parameter = ");
    if (d.name) {
        PutText(f, d.name);
        PutText(f, "\n");
    }
    const unsigned undefined = SolveBorderDependent(b, d, period);
    switch (function) {
    case BORDER_TRAPEZOIDAL:
        LengthLine(f, "Depth", b.Depth(), period, undefined & BORDER_Q_DEPTH);
        ValueLine(f, "Left angle", b.LeftAngle(), undefined & BORDER_Q_LEFT);
        ValueLine(f, "Right angle", b.RightAngle(), undefined & BORDER_Q_RIGHT);
        LengthLine(f, "Ridge", b.RidgeWidth(), period, undefined & BORDER_Q_RIDGE);
        LengthLine(f, "Land", b.BottomWidth(), period, undefined & BORDER_Q_LAND);
        break;
    // The angles are left out: lamellar walls are vertical, and the stored angles play no part in
    // the groove.
    case BORDER_LAMELLAR:
        LengthLine(f, "Depth", b.Depth(), period, undefined & BORDER_Q_DEPTH);
        LengthLine(f, "Ridge", b.RidgeWidth(), period, undefined & BORDER_Q_RIDGE);
        LengthLine(f, "Land", b.BottomWidth(), period, undefined & BORDER_Q_LAND);
        break;
    // These grooves have no flats, so stored ridge and land widths are not shown.
    case BORDER_TRIANGULAR:
    case BORDER_SAWTOOTH:
        LengthLine(f, "Depth", b.Depth(), period, undefined & BORDER_Q_DEPTH);
        ValueLine(f, "Left angle", b.LeftAngle(), undefined & BORDER_Q_LEFT);
        ValueLine(f, "Right angle", b.RightAngle(), undefined & BORDER_Q_RIGHT);
        break;
    // Reached only by the sine trapezoid, which keeps its sizes in separate parameters. No choice
    // derives its depth, so that line is never undefined.
    default:
        LengthLine(f, "Depth", b.SintraDepth(), period, false);
        ValueLine(f, "Left frequency", b.LeftSineFrequency(), undefined & BORDER_Q_LEFT_FREQUENCY);
        ValueLine(f, "Right frequency", b.RightSineFrequency(),
                  undefined & BORDER_Q_RIGHT_FREQUENCY);
        LengthLine(f, "Ridge", b.SintraRidgeWidth(), period, undefined & BORDER_Q_RIDGE);
        LengthLine(f, "Land", b.SintraBottomWidth(), period, undefined & BORDER_Q_LAND);
        break;
    }
}

// The groove height of the border for plane section (i, j): h periods, h · period nm.
void HeightLine(FILE* f, const CInParams& in, int slot, int i, int j, double period,
                const char* indent) {
    // GetProfileHeight reports by its result whether a height exists. With h = 0.25 and a period
    // of 1000 nm the line shows 250.0000000000 nm (0.2500000000).
    double h = 0;
    if (in.GetProfileHeight(slot, i, j, &h))
        PrintC(f, "%sProfile height (relative to period) = %.10lf nm (%.10lf)\n", indent,
               h * period, h);
    else
        PrintC(f, "%sProfile height (relative to period) = %s\n", indent, kNotDefined);
}

// Replaces a null string by an empty one, because a null pointer must not reach a %s conversion.
const char* FileName(const CStrParam& name) {
    const char* s = name.GetString();
    return s ? s : "";
}

// Element k of an array counted from its first index. The arrays of a block are read through
// the element views, which are not const.
double Element(const CRealBufParam& a, int k) {
    // Callers count k from 0 whatever the array's first index is, and must keep it below GetCount:
    // with a first index of 1, k = 0 reads element 1.
    return const_cast<CRealBufParam&>(a).GetAt(a.GetFirstIndex() + k).GetStoredValue();
}

void RandomizationBlock(FILE* f, const CPolyProfile& p, const char* indent) {
    PrintC(f, "%sNumber of segments before randomization = %i\n", indent,
           p.SegmentsBeforeRandomization().GetValue());
    // In %5lf the 5 is a minimum width and the precision is the default six digits, so 0.1 prints
    // as 0.100000; the %.5lf lines below give 0.10000.
    PrintC(f, "%sShift from beginning for randomizing = %5lf\n", indent,
           p.RandomShiftFromBegin().GetValue());
    PrintC(f, "%sShift from end for randomizing = %5lf\n", indent,
           p.RandomShiftFromEnd().GetValue());
    PrintC(f, "%sNumber of randomized segments = %i\n", indent,
           p.RandomizedSectionCount().GetValue());
    PrintC(f, "%sAmount of randomized points = %i\n", indent, p.RandomizedPointCount().GetValue());
    PrintC(f, "%sRms roughness = %.5lf\n", indent, p.RmsRoughness().GetValue());
    // The flag tells which of the two quantities was used for the randomization, and just that one
    // is printed.
    if (p.WasCorrLengthRandomized().GetValue() != 0)
        PrintC(f, "%sCorrelation length = %.5lf\n", indent, p.CorrelationLength().GetValue());
    else
        PrintC(f, "%sStep of randomization = %.5lf\n", indent, p.RandomizationStep().GetValue());
    PrintC(f, "%sMax Deviation / Rms roughness  = %i\n", indent, p.MaxDeviationToRms().GetValue());
}

// The heading gives the profile's own segment count, while the loop also stops at the end of the
// shorter array, so no element outside X or Y is read: a count of 10 with 8 stored Y values prints
// 8 lines.
void PolygonPoints(FILE* f, const CPolyProfile& p, const char* indent) {
    const int n = p.SegmentCount().GetValue();
    PrintC(f, "%sPoints from 1 to %d:\n", indent, n);
    const int available = std::min(p.X().GetCount(), p.Y().GetCount());
    // The space flag in the format keeps a column for the sign, so positive and negative
    // coordinates line up.
    for (int k = 0; k < n && k < available; ++k)
        PrintC(f, "%s% .13lf  % .13lf\n", indent, Element(p.X(), k), Element(p.Y(), k));
}

// Follows the same bounds as PolygonPoints, with the node count and node arrays of the spline.
void SplinePoints(FILE* f, const CCubicSplineProfile& p, const char* indent) {
    const int n = p.NodeCount().GetValue();
    PrintC(f, "%sPoints from 1 to %d:\n", indent, n);
    const int available = std::min(p.NodeX().GetCount(), p.NodeY().GetCount());
    for (int k = 0; k < n && k < available; ++k)
        PrintC(f, "%s% .13lf  % .13lf\n", indent, Element(p.NodeX(), k), Element(p.NodeY(), k));
}

// Prints at most count coefficients, fewer if the array is shorter. The number in front is the
// position counted from 0, for the even and the odd list alike, not the harmonic's order in a
// joint series.
void Harmonics(FILE* f, const CRealBufParam& a, int count, const char* indent) {
    const int available = a.GetCount();
    for (int k = 0; k < count && k < available; ++k)
        PrintC(f, "%s%10d  % .13lf\n", indent, k, Element(a, k));
}

void ConvertedLine(FILE* f, const CTrigProfile& t, const char* indent) {
    PrintC(f, "%sConverted from polygonal = ", indent);
    const int v = t.ConvertedFromPoly().GetValue();
    if (v == 1)
        PutText(f, "Yes\n");
    else if (v == 0)
        PutText(f, "No\n");
}

// ---- section-dependent borders

// The profiles the sections use, per kind: the common one (index -1) and the section profiles
// by index, each with the last section that uses it.
using SectionUse = std::map<int, std::pair<int, int>>;

// Works in two passes. The first prints one line per section and notes which profiles are used;
// the second prints each noted profile once, however many sections share it.
void SectionDependent(CInParams& in, CBorderParams& b, int slot, double period, FILE* f) {
    // The two limits differ: the polygonal coefficient is shown from a count of two, the
    // trigonometric one from a count of one.
    if (b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName) > 1)
        PrintC(f, "Scaling coefficient for polygonal profiles = %.10lf\n",
               b.ScaleCoeffPoly().GetValue());
    if (b.CountSectionProfiles(SECTION_TRIGONOMETRIC, kDefaultProfileFileName) > 0)
        PrintC(f, "Scaling coefficient for trigonometric profiles = %.10lf\n",
               b.ScaleCoeffTrig().GetValue());
    const int M = in.MeridionalSections().GetValue();
    const int S = in.SagittalSections().GetValue();
    // One map per section kind, indexed by the kind's value, which is why kinds are range-checked
    // before being noted.
    SectionUse used[3];
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            // Sections are shown counted from the middle one, while every lookup uses the indices
            // from 0. Five sections print as -2 to 2, four as -2 to 1.
            PrintC(f, "Section [%d, %d] - ", i - M / 2, j - S / 2);
            const int kind = b.GetSectionKind(i, j, M, S);
            const int n = b.GetSectionIndex(i, j, M, S);
            // Any negative index means the common profile; folding them all into -1 gives it a
            // single entry.
            const int key = n < 0 ? -1 : n;
            switch (kind) {
            case SECTION_POLYGONAL:
                if (n < 0)
                    PutText(f, b.PolyProfile().AbsolutePlane().GetValue() != 0
                                   ? "absolute plane border"
                                   : "common polygonal profile");
                else if (n == 0)
                    PutText(f, "absolute plane profile ");
                else
                    PrintC(f, "custom polygonal profile #%i", n);
                break;
            case SECTION_TRIGONOMETRIC:
                if (n < 0)
                    PutText(f, "common trigonometric profile");
                else
                    PrintC(f, "custom trigonometric profile #%i", n + 1);
                break;
            case SECTION_CUBIC_SPLINE:
                if (n < 0)
                    PutText(f, "common cubic spline profile");
                else
                    PrintC(f, "custom cubic spline profile #%i", n + 1);
                break;
            default:
                break;
            }
            PutText(f, "\n");
            // Keeps the kind inside the array of maps and the index inside the section profile
            // slots, as the second pass dereferences what those slots return. A later section
            // overwrites an earlier one: if sections (0, 0), (1, 0) and (2, 0) all use the common
            // profile, the entry ends as {2, 0}.
            if (kind >= SECTION_POLYGONAL && kind <= SECTION_CUBIC_SPLINE &&
                key < CBorderParams::kSectionProfileCount)
                used[kind][key] = {i, j};
        }

    // The map is ordered by key, so the common profile (-1) comes first, then the absolute plane
    // (0), then the custom ones in rising order.
    for (const auto& [n, section] : used[SECTION_POLYGONAL]) {
        // Both arms are lvalues, so the reference binds to the profile inside the border and
        // nothing is copied.
        const CPolyProfile& p = n < 0 ? b.PolyProfile() : *b.GetSectionPolyProfile(n);
        if (n < 0)
            PutText(f, "\n * Common polygonal profile:\n");
        else if (n == 0)
            PutText(f, "\n * Absolute plane profile :\n");
        else
            PrintC(f, "\n * Custom polygonal profile #%i:\n", n);
        PrintC(f, "%sFile = %s\n", kIndent, FileName(p.FileName()));
        PrintC(f, "%sScaling coefficient = %.10lf\n", kIndent, b.ScaleCoeffPoly().GetValue());
        RandomizationBlock(f, p, kIndent);
        PolygonPoints(f, p, kIndent);
        // The height is asked for by section, not by profile, so the section noted for this
        // profile stands for all that share it. Its indices are the ones from 0, not the centred
        // ones printed above.
        HeightLine(f, in, slot, section.first, section.second, period, kIndent);
    }
    // Splines are printed before the trigonometric profiles, in the order of these loops rather
    // than by the kind's value.
    for (const auto& [n, section] : used[SECTION_CUBIC_SPLINE]) {
        const CCubicSplineProfile& p = n < 0 ? b.SplineProfile() : *b.GetSectionSplineProfile(n);
        if (n < 0)
            PutText(f, "\n * Common cubic spline profile:\n");
        else
            PrintC(f, "\n * Custom cubic spline profile #%i:\n", n + 1);
        PrintC(f, "%sFile = %s\n", kIndent, FileName(p.FileName()));
        SplinePoints(f, p, kIndent);
        HeightLine(f, in, slot, section.first, section.second, period, kIndent);
    }
    for (const auto& [n, section] : used[SECTION_TRIGONOMETRIC]) {
        const CTrigProfile& t = n < 0 ? b.TrigProfile() : *b.GetSectionTrigProfile(n);
        if (n < 0)
            PutText(f, "\n * Common trigonometric profile:\n");
        else
            PrintC(f, "\n * Custom trigonometric profile #%i:\n", n + 1);
        PrintC(f, "%sFile = %s\n", kIndent, FileName(t.FileName()));
        ConvertedLine(f, t, kIndent);
        PrintC(f, "%sEven harmonics:\n", kIndent);
        // Cosine coefficients are reported as the even harmonics and sine coefficients as the odd
        // ones, here and for a border with a single trigonometric profile.
        Harmonics(f, t.CosineCoefficients(), t.CosineCount().GetValue(), kIndent);
        PrintC(f, "%sOdd harmonics:\n", kIndent);
        Harmonics(f, t.SineCoefficients(), t.SineCount().GetValue(), kIndent);
        HeightLine(f, in, slot, section.first, section.second, period, kIndent);
    }
    PutText(f, "\n");
}

} // namespace

// Changes the parameters it is given: for the trapezoid family the solved sizes are stored into
// the border. Callers must therefore pass a set they can afford to have altered, and a slot that
// holds a border, since it is dereferenced at once.
bool WriteBorderReportOnCopy(CInParams& in, int slot, FILE* f) {
    CBorderParams& b = *in.GetBorderPool().GetAt(slot);
    // One value in nanometres serves the whole report, as the solver's period and as the divisor
    // of the relative lengths.
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int function = b.ShapeType().GetValue();
    PutText(f, "Function of profile = ");
    // Keeps the index within the ten names.
    if (function >= 0 && function <= 9)
        PutText(f, kFunctionNames[function]);
    switch (function) {
    case BORDER_TRAPEZOIDAL:
    case BORDER_LAMELLAR:
    case BORDER_TRIANGULAR:
    case BORDER_SAWTOOTH:
    case BORDER_SINE_TRAPEZOIDAL:
        TrapezoidFamily(b, function, period, f);
        break;
    case BORDER_SINUSOIDAL:
        // The sinusoid shares its depth parameter with the sine trapezoid. Nothing is solved for
        // it, so the depth is always defined.
        LengthLine(f, "Depth", b.SintraDepth(), period, false);
        break;
    case BORDER_TRIGONOMETRIC: {
        const CTrigProfile& t = b.TrigProfile();
        PrintC(f, "File = %s\n", FileName(t.FileName()));
        PrintC(f, "Scaling coefficient = %.10lf\n", b.ScaleCoeffTrig().GetValue());
        ConvertedLine(f, t, "");
        PrintC(f, "Number of even harmonics: %i\n", t.CosineCount().GetValue());
        PrintC(f, "Number of odd harmonics: %i\n", t.SineCount().GetValue());
        PutText(f, "Even harmonics:\n");
        Harmonics(f, t.CosineCoefficients(), t.CosineCount().GetValue(), "");
        PutText(f, "Odd harmonics:\n");
        Harmonics(f, t.SineCoefficients(), t.SineCount().GetValue(), "");
        // A border with one profile gets one height line, taken at section (0, 0); the polygonal
        // and spline cases below do the same.
        HeightLine(f, in, slot, 0, 0, period, "");
        break;
    }
    case BORDER_POLYGONAL: {
        const CPolyProfile& p = b.PolyProfile();
        PrintC(f, "File = %s\n", FileName(p.FileName()));
        PrintC(f, "Scaling coefficient = %.10lf\n", b.ScaleCoeffPoly().GetValue());
        RandomizationBlock(f, p, "");
        PolygonPoints(f, p, "");
        HeightLine(f, in, slot, 0, 0, period, "");
        PutText(f, p.AbsolutePlane().GetValue() == 1 ? "Absolute plane border =  Yes\n"
                                                     : "Absolute plane border =  No\n");
        break;
    }
    case BORDER_CUBIC_SPLINE: {
        const CCubicSplineProfile& p = b.SplineProfile();
        PrintC(f, "File = %s\n", FileName(p.FileName()));
        SplinePoints(f, p, "");
        HeightLine(f, in, slot, 0, 0, period, "");
        break;
    }
    case BORDER_SECTION_DEPENDENT:
        SectionDependent(in, b, slot, period, f);
        break;
    default:
        break;
    }
    PutText(f, "Type of profile changing along aperture = ");
    // Section dependence takes precedence: the border's own setting for profile changing is not
    // consulted then.
    if (function == BORDER_SECTION_DEPENDENT)
        PutText(f, "User defined (section-dependent profile)\n");
    else if (b.ProfileChanging().GetValue() == PROFILE_IDEAL_HOLOGRAPHIC)
        PutText(f, "Ideal holographic\n");
    else if (b.ProfileChanging().GetValue() == PROFILE_CLASSICAL_RULED)
        PutText(f, "Classical ruled\n");
    PutText(f, "Type of profile size change (for scanning in period) = ");
    // Every value other than RESIZE_WHOLE_PROFILE is reported as affecting the dependent parameter
    // only.
    PutText(f, b.ResizingForScanning().GetValue() == RESIZE_WHOLE_PROFILE
                   ? "Resize the whole profile\n"
                   : "Affect dependent parameter only\n");
    return true;
}

bool WriteBorderReport(const CInParams& in, int slot, FILE* f, const CInParams*) {
    // No file means nothing to write, which counts as success; testing first also spares the copy.
    if (!f)
        return true;
    // The copy takes the solved sizes, so the caller's parameters stay as they were, and it is
    // freed on return.
    std::unique_ptr<CInParams> copy = CopyInParams(in);
    return WriteBorderReportOnCopy(*copy, slot, f);
}
