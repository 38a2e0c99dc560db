#include "reports/border_text_report.h"

#include "kernel/shape_solvers.h"
#include "model/border_params.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/profile_params.h"
#include "model/units.h"
#include "reports/in_params_copy.h"
#include "reports/report_text.h"

#include <map>
#include <string>
#include <utility>

namespace {

constexpr const char kNotDefined[] = "Not defined";
constexpr const char kIndent[] = "    ";

const char* const kFunctionNames[10] = {
    "Trapezoidal\n", "Lammelar\n",      "Triangular\n",   "Sawtooth\n",     "Sine trapezoidal\n",
    "Sinusoidal\n",  "Trigonometric\n", "User defined\n", "Cubic spline\n", "Section-dependent\n"};

// The sizes of a trapezoid-family groove that a report line shows.
enum Quantity : unsigned {
    Q_DEPTH = 1u << 0,
    Q_LEFT = 1u << 1,
    Q_RIGHT = 1u << 2,
    Q_RIDGE = 1u << 3,
    Q_LAND = 1u << 4,
    Q_LEFT_FREQUENCY = 1u << 5,
    Q_RIGHT_FREQUENCY = 1u << 6,
};

// The dependent size of a choice: its printed name, the solver's code, what it derives.
struct SDependent {
    const char* name = nullptr;
    int code = -1;
    unsigned derives = 0;
};

SDependent DependentOf(int function, int choice) {
    switch (function) {
    case BORDER_TRAPEZOIDAL:
        switch (choice) {
        case 0:
            return {"Left angle\n", 0, Q_LEFT};
        case 1:
            return {"Right angle\n", 1, Q_RIGHT};
        case 2:
            return {"Ridge\n", 2, Q_RIDGE};
        case 3:
            return {"Land\n", 3, Q_LAND};
        case 4:
            return {"Depth\n", 4, Q_DEPTH};
        }
        break;
    case BORDER_LAMELLAR:
        if (choice == 2)
            return {"Ridge\n", 2, Q_RIDGE};
        if (choice == 3)
            return {"Land\n", 3, Q_LAND};
        break;
    case BORDER_TRIANGULAR:
        if (choice == 0)
            return {"Left angle\n", 0, Q_LEFT};
        if (choice == 1)
            return {"Right angle\n", 1, Q_RIGHT};
        if (choice == 4)
            return {"Depth\n", 4, Q_DEPTH};
        break;
    case BORDER_SAWTOOTH:
        // A sawtooth's choice names what is given; the solver derives the other two sizes of
        // a groove with a right angle at its apex.
        if (choice == 0)
            return {"Depth and Right angle\n", 6, Q_RIGHT | Q_DEPTH};
        if (choice == 1)
            return {"Depth and Left angle\n", 7, Q_LEFT | Q_DEPTH};
        if (choice == 4)
            return {"Left angle and Right angle\n", 5, Q_LEFT | Q_RIGHT};
        break;
    case BORDER_SINE_TRAPEZOIDAL:
        switch (choice) {
        case 0:
            return {"Left frequency\n", 0, Q_LEFT_FREQUENCY};
        case 1:
            return {"Right frequency\n", 1, Q_RIGHT_FREQUENCY};
        case 2:
            return {"Ridge\n", 2, Q_RIDGE};
        case 3:
            return {"Land\n", 3, Q_LAND};
        }
        break;
    default:
        break;
    }
    // A choice the function has no dependent size for: nothing is named, nothing derived.
    return {};
}

// Solves the dependent size(s) and stores them into the border (of the report's private
// copy); the sizes that could not be solved are returned.
unsigned SolveDependent(CBorderParams& b, int function, const SDependent& d, double period) {
    if (d.code < 0)
        return 0;
    try {
        if (function == BORDER_SINE_TRAPEZOIDAL) {
            double a = b.LeftSineFrequency().GetValue();
            double top = b.SintraRidgeWidth().GetValueIn(LENGTH_UNIT_NM);
            double c = b.RightSineFrequency().GetValue();
            double bottom = b.SintraBottomWidth().GetValueIn(LENGTH_UNIT_NM);
            if (!SolveSintraShape(&a, &top, &c, &bottom, period, d.code))
                return d.derives;
            if (d.derives & Q_LEFT_FREQUENCY)
                b.LeftSineFrequency().SetValue(a);
            if (d.derives & Q_RIGHT_FREQUENCY)
                b.RightSineFrequency().SetValue(c);
            if (d.derives & Q_RIDGE)
                b.SintraRidgeWidth().SetValueIn(top, LENGTH_UNIT_NM);
            if (d.derives & Q_LAND)
                b.SintraBottomWidth().SetValueIn(bottom, LENGTH_UNIT_NM);
            return 0;
        }
        double left = b.LeftAngle().GetValueIn(ANGLE_UNIT_DEG);
        double right = b.RightAngle().GetValueIn(ANGLE_UNIT_DEG);
        double top = b.RidgeWidth().GetValueIn(LENGTH_UNIT_NM);
        double bottom = b.BottomWidth().GetValueIn(LENGTH_UNIT_NM);
        double depth = b.Depth().GetValueIn(LENGTH_UNIT_NM);
        // The groove the kernel builds for the function: a lamellar groove has vertical walls
        // (ridge + land = period), triangles and sawtooth have no flats.
        if (function == BORDER_LAMELLAR)
            left = right = 90.0;
        if (function == BORDER_TRIANGULAR || function == BORDER_SAWTOOTH)
            top = bottom = 0.0;
        if (!SolveTrapezoidShape(&left, &top, &depth, &right, &bottom, period, d.code))
            return d.derives;
        if (d.derives & Q_LEFT)
            b.LeftAngle().SetValueIn(left, ANGLE_UNIT_DEG);
        if (d.derives & Q_RIGHT)
            b.RightAngle().SetValueIn(right, ANGLE_UNIT_DEG);
        if (d.derives & Q_RIDGE)
            b.RidgeWidth().SetValueIn(top, LENGTH_UNIT_NM);
        if (d.derives & Q_LAND)
            b.BottomWidth().SetValueIn(bottom, LENGTH_UNIT_NM);
        if (d.derives & Q_DEPTH)
            b.Depth().SetValueIn(depth, LENGTH_UNIT_NM);
        return 0;
    } catch (const CLvxException&) {
        // A solved size outside its parameter's range is no size of this groove.
        return d.derives;
    }
}

// "<label> = %s (%.10lf)\n": the display form and the length relative to the period.
void LengthLine(FILE* f, const char* label, const CRealParam& p, double period, bool undefined) {
    if (undefined)
        PrintC(f, "%s = %s\n", label, kNotDefined);
    else
        PrintC(f, "%s = %s (%.10lf)\n", label, p.FormatWithUnit(),
               p.GetValueIn(LENGTH_UNIT_NM) / period);
}

void ValueLine(FILE* f, const char* label, const CRealParam& p, bool undefined) {
    PrintC(f, "%s = %s\n", label, undefined ? kNotDefined : p.FormatWithUnit());
}

void TrapezoidFamily(CBorderParams& b, int function, double period, FILE* f) {
    const int choice = function == BORDER_SINE_TRAPEZOIDAL ? b.SintraDependent().GetValue()
                                                           : b.TraDependent().GetValue();
    const SDependent d = DependentOf(function, choice);
    PutText(f, function == BORDER_SAWTOOTH ? "Dependent parameters = " : "Dependent parameter = ");
    if (d.name)
        PutText(f, d.name);
    const unsigned undefined = SolveDependent(b, function, d, period);
    switch (function) {
    case BORDER_TRAPEZOIDAL:
        LengthLine(f, "Depth", b.Depth(), period, undefined & Q_DEPTH);
        ValueLine(f, "Left angle", b.LeftAngle(), undefined & Q_LEFT);
        ValueLine(f, "Right angle", b.RightAngle(), undefined & Q_RIGHT);
        LengthLine(f, "Ridge", b.RidgeWidth(), period, undefined & Q_RIDGE);
        LengthLine(f, "Land", b.BottomWidth(), period, undefined & Q_LAND);
        break;
    case BORDER_LAMELLAR:
        LengthLine(f, "Depth", b.Depth(), period, undefined & Q_DEPTH);
        LengthLine(f, "Ridge", b.RidgeWidth(), period, undefined & Q_RIDGE);
        LengthLine(f, "Land", b.BottomWidth(), period, undefined & Q_LAND);
        break;
    case BORDER_TRIANGULAR:
    case BORDER_SAWTOOTH:
        LengthLine(f, "Depth", b.Depth(), period, undefined & Q_DEPTH);
        ValueLine(f, "Left angle", b.LeftAngle(), undefined & Q_LEFT);
        ValueLine(f, "Right angle", b.RightAngle(), undefined & Q_RIGHT);
        break;
    default:
        LengthLine(f, "Depth", b.SintraDepth(), period, false);
        ValueLine(f, "Left frequency", b.LeftSineFrequency(), undefined & Q_LEFT_FREQUENCY);
        ValueLine(f, "Right frequency", b.RightSineFrequency(), undefined & Q_RIGHT_FREQUENCY);
        LengthLine(f, "Ridge", b.SintraRidgeWidth(), period, undefined & Q_RIDGE);
        LengthLine(f, "Land", b.SintraBottomWidth(), period, undefined & Q_LAND);
        break;
    }
}

// The groove height of the border for plane section (i, j): h periods, h · period nm.
void HeightLine(FILE* f, const CInParams& in, int slot, int i, int j, double period,
                const char* indent) {
    double h = 0;
    if (in.GetProfileHeight(slot, i, j, &h))
        PrintC(f, "%sProfile height (relative to period) = %.10lf nm (%.10lf)\n", indent,
               h * period, h);
    else
        PrintC(f, "%sProfile height (relative to period) = %s\n", indent, kNotDefined);
}

const char* FileName(const CStrParam& name) {
    const char* s = name.GetString();
    return s ? s : "";
}

// Element k of an array counted from its first index. The arrays of a block are read through
// the element views, which are not const.
double Element(const CRealBufParam& a, int k) {
    return const_cast<CRealBufParam&>(a).GetAt(a.GetFirstIndex() + k).GetStoredValue();
}

void RandomizationBlock(FILE* f, const CPolyProfile& p, const char* indent) {
    PrintC(f, "%sNumber of segments before randomization = %i\n", indent,
           p.SegmentsBeforeRandomization().GetValue());
    PrintC(f, "%sShift from beginning for randomizing = %5lf\n", indent,
           p.RandomShiftFromBegin().GetValue());
    PrintC(f, "%sShift from end for randomizing = %5lf\n", indent,
           p.RandomShiftFromEnd().GetValue());
    PrintC(f, "%sNumber of randomized segments = %i\n", indent,
           p.RandomizedSectionCount().GetValue());
    PrintC(f, "%sAmount of randomized points = %i\n", indent, p.RandomizedPointCount().GetValue());
    PrintC(f, "%sRms roughness = %.5lf\n", indent, p.RmsRoughness().GetValue());
    if (p.WasCorrLengthRandomized().GetValue() != 0)
        PrintC(f, "%sCorrelation length = %.5lf\n", indent, p.CorrelationLength().GetValue());
    else
        PrintC(f, "%sStep of randomization = %.5lf\n", indent, p.RandomizationStep().GetValue());
    PrintC(f, "%sMax Deviation / Rms roughness  = %i\n", indent, p.MaxDeviationToRms().GetValue());
}

void PolygonPoints(FILE* f, const CPolyProfile& p, const char* indent) {
    const int n = p.SegmentCount().GetValue();
    PrintC(f, "%sPoints from 1 to %d:\n", indent, n);
    const int available = std::min(p.X().GetCount(), p.Y().GetCount());
    for (int k = 0; k < n && k < available; ++k)
        PrintC(f, "%s% .13lf  % .13lf\n", indent, Element(p.X(), k), Element(p.Y(), k));
}

void SplinePoints(FILE* f, const CCubicSplineProfile& p, const char* indent) {
    const int n = p.NodeCount().GetValue();
    PrintC(f, "%sPoints from 1 to %d:\n", indent, n);
    const int available = std::min(p.NodeX().GetCount(), p.NodeY().GetCount());
    for (int k = 0; k < n && k < available; ++k)
        PrintC(f, "%s% .13lf  % .13lf\n", indent, Element(p.NodeX(), k), Element(p.NodeY(), k));
}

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

void SectionDependent(CInParams& in, CBorderParams& b, int slot, double period, FILE* f) {
    if (b.CountSectionProfiles(SECTION_POLYGONAL, kDefaultProfileFileName) > 1)
        PrintC(f, "Scaling coefficient for polygonal profiles = %.10lf\n",
               b.ScaleCoeffPoly().GetValue());
    if (b.CountSectionProfiles(SECTION_TRIGONOMETRIC, kDefaultProfileFileName) > 0)
        PrintC(f, "Scaling coefficient for trigonometric profiles = %.10lf\n",
               b.ScaleCoeffTrig().GetValue());
    const int M = in.MeridionalSections().GetValue();
    const int S = in.SagittalSections().GetValue();
    SectionUse used[3];
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < S; ++j) {
            PrintC(f, "Section [%d, %d] - ", i - M / 2, j - S / 2);
            const int kind = b.GetSectionKind(i, j, M, S);
            const int n = b.GetSectionIndex(i, j, M, S);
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
            if (kind >= SECTION_POLYGONAL && kind <= SECTION_CUBIC_SPLINE &&
                key < CBorderParams::kSectionProfileCount)
                used[kind][key] = {i, j};
        }

    for (const auto& [n, section] : used[SECTION_POLYGONAL]) {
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
        HeightLine(f, in, slot, section.first, section.second, period, kIndent);
    }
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
        Harmonics(f, t.CosineCoefficients(), t.CosineCount().GetValue(), kIndent);
        PrintC(f, "%sOdd harmonics:\n", kIndent);
        Harmonics(f, t.SineCoefficients(), t.SineCount().GetValue(), kIndent);
        HeightLine(f, in, slot, section.first, section.second, period, kIndent);
    }
    PutText(f, "\n");
}

} // namespace

bool WriteBorderReportOnCopy(CInParams& in, int slot, FILE* f) {
    CBorderParams& b = *in.GetBorderPool().GetAt(slot);
    const double period = in.Period().GetValueIn(LENGTH_UNIT_NM);
    const int function = b.ShapeType().GetValue();
    PutText(f, "Function of profile = ");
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
    if (function == BORDER_SECTION_DEPENDENT)
        PutText(f, "User defined (section-dependent profile)\n");
    else if (b.ProfileChanging().GetValue() == 0)
        PutText(f, "Ideal holographic\n");
    else if (b.ProfileChanging().GetValue() == 1)
        PutText(f, "Classical ruled\n");
    PutText(f, "Type of profile size change (for scanning in period) = ");
    PutText(f, b.ResizingForScanning().GetValue() == 1 ? "Resize the whole profile\n"
                                                       : "Affect dependent parameter only\n");
    return true;
}

bool WriteBorderReport(const CInParams& in, int slot, FILE* f, const CInParams*) {
    if (!f)
        return true;
    std::unique_ptr<CInParams> copy = CopyInParams(in);
    return WriteBorderReportOnCopy(*copy, slot, f);
}
