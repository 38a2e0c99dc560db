#include "gui/input/border_profile_files.h"

#include "common/data_folders.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "kernel/border_profile_format.h"
#include "kernel/cubic_spline_curve.h"
#include "model/border_params.h"
#include "model/border_pool.h"
#include "model/profile_params.h"
#include "model/units.h"

#include <algorithm>
#include <functional>

namespace {

// ---- reading

bool Within(double v, double lo, double hi) {
    // "Lies within": NaN fails both comparisons.
    return lo <= v && v <= hi;
}

// The rest of the header line after "T S" for a header with `suffix`, as fgets gives it.
std::string HeaderRest(int type, const char* suffix) {
    return std::string(" - ") + ProfileFileTypeText(type, 0) + suffix + "\n";
}

// The period line of T 2 and 3: past its first colon, then to a second colon (the PSC follows)
// or the line end (no PSC: 1). The period itself plays no part.
bool ReadPscLine(CProfileTextScanner& s, double& psc) {
    psc = 1.0;
    s.SkipPast(':');
    char c = 0;
    while (s.ScanChar(c) == EProfileScan::Read) {
        if (c == '\n')
            return true;
        if (c == ':') {
            if (s.ScanReal(psc) != EProfileScan::Read || !Within(psc, 1e-6, 1e6))
                return false;
            s.SkipLine();
            return true;
        }
    }
    return true;
}

// The "C i v" and "S i v" rows up to the end. A border takes at most 10001 terms: a file with
// more is refused whole (TooManyTerms), never cut to the first ones.
EProfileFileRead ReadTerms(CProfileTextScanner& s, std::vector<SProfileTerm>& terms) {
    char letter = 0;
    while (s.ScanChar(letter) == EProfileScan::Read) {
        if (terms.size() >= static_cast<size_t>(kMaxProfileFileEntries))
            return EProfileFileRead::TooManyTerms;
        SProfileTerm term;
        int32_t index = 0;
        if (letter != 'S' && letter != 'C')
            return EProfileFileRead::Refused;
        if (s.ScanLong(index) != EProfileScan::Read || s.ScanReal(term.value) != EProfileScan::Read)
            return EProfileFileRead::Refused;
        s.SkipSpace();
        term.cosine = letter == 'C';
        term.index = index;
        if (!Within(term.index, term.cosine ? 0 : 1, kMaxProfileFileEntries) ||
            !Within(term.value, -50, 50))
            return EProfileFileRead::Refused;
        terms.push_back(term);
    }
    return EProfileFileRead::Accepted;
}

bool NodeInRange(const SGTNode& n) {
    return Within(n.x, -1, 2) && Within(n.y, -100, 100);
}

bool ReadNodes(CProfileTextScanner& s, EProfileNodeList rule, std::vector<SGTNode>& nodes) {
    while (nodes.size() < static_cast<size_t>(kMaxProfileFileEntries)) {
        SGTNode n;
        const EProfileScan x = s.ScanReal(n.x);
        if (rule == EProfileNodeList::SectionRule) {
            // The list ends at an x that cannot be read and at a second x of exactly 0.
            if (x != EProfileScan::Read || (!nodes.empty() && n.x == 0))
                break;
            const EProfileScan y = s.ScanReal(n.y);
            if (y == EProfileScan::Mismatch)
                return false;
            if (!NodeInRange(n))
                return false;
            nodes.push_back(n);
            if (y == EProfileScan::End)
                break; // an x at the end stands for a node at height 0
            continue;
        }
        if (x == EProfileScan::End)
            break;
        if (x == EProfileScan::Mismatch)
            return false;
        const EProfileScan y = s.ScanReal(n.y);
        if (y == EProfileScan::End)
            break; // an x without its y is dropped
        if (y == EProfileScan::Mismatch || !NodeInRange(n))
            return false;
        nodes.push_back(n);
    }
    if (nodes.empty())
        return false;
    const SGTNode& first = nodes.front();
    const SGTNode& last = nodes.back();
    return first.x == 0 && first.y == 0 && last.x == 1 && last.y == 0;
}

} // namespace

EProfileFileRead ReadBorderProfileText(const std::string& text, EProfileNodeList nodeList,
                                       SBorderProfileFile& file) {
    file = SBorderProfileFile{};
    CProfileTextScanner s(text);
    int32_t type = -1, subtype = -1;
    if (s.ScanInt(type) != EProfileScan::Read || s.ScanInt(subtype) != EProfileScan::Read)
        return EProfileFileRead::HeaderRefused;
    file.type = type;
    file.subtype = subtype;
    if (!IsProfileFileTypeAccepted(type, subtype))
        return EProfileFileRead::HeaderRefused;

    const auto refused = EProfileFileRead::Refused;
    // The rest of the header: the suffixes are recognised only as the whole rest of the line
    // (read as fgets reads it, 38 and 55 characters at most).
    if (type == PROFILE_FILE_TRIGONOMETRIC) {
        file.converted = s.ReadLine(38) == HeaderRest(type, kProfileConvertedSuffix);
    } else if (type == PROFILE_FILE_POLYGONAL) {
        const std::string rest = s.ReadLine(55);
        file.randomized = rest == HeaderRest(type, kProfileRandomizedSuffix);
        file.converted = !file.randomized && rest == HeaderRest(type, kProfileConvertedSuffix);
    } else {
        s.SkipLine();
    }

    if (file.randomized) {
        // "Correlation length randomize options: " or, read as the plain variant, any other
        // keyword ("Randomize options: ").
        file.correlation = s.ReadLine(11) == "Correlation";
        s.SkipPast(':');
        if (!ScanProfileRandomizeValues(s, file.options))
            return refused;
        s.SkipLine();
    }

    switch (type) {
    case PROFILE_FILE_TRIGONOMETRIC:
    case PROFILE_FILE_POLYGONAL:
        // A settings line the header does not announce (Sulcarel writes one) is skipped.
        if (s.Peek() == 'R')
            s.SkipLine();
        if (s.Peek() == 'A') {
            file.absolutePlane = true;
            s.SkipLine();
        }
        if (!ReadPscLine(s, file.psc))
            return refused;
        break;
    case PROFILE_FILE_TRAPEZOIDAL:
    case PROFILE_FILE_SINE_TRAPEZOIDAL:
        if (s.Peek() == 'R')
            s.SkipLine();
        s.SkipLine();
        break;
    default:
        s.SkipLine();
        break;
    }

    switch (type) {
    case PROFILE_FILE_TRAPEZOIDAL:
    case PROFILE_FILE_SINE_TRAPEZOIDAL: {
        for (double& v : file.values)
            if (s.ScanReal(v) != EProfileScan::Read)
                return refused;
        const double* v = file.values;
        const bool sides =
            type == PROFILE_FILE_TRAPEZOIDAL
                ? Within(v[0], 1e-6, 89.999999) && Within(v[1], 1e-6, 89.999999)
                : Within(v[0], 0.5001, 99999.9999) && Within(v[1], 0.5001, 99999.9999);
        if (!sides || !Within(v[2], 0, 0.9999) || !Within(v[3], 0, 0.9999) || !Within(v[4], 0, 100))
            return refused;
        break;
    }
    case PROFILE_FILE_TRIGONOMETRIC:
        if (const EProfileFileRead terms = ReadTerms(s, file.terms);
            terms != EProfileFileRead::Accepted)
            return terms;
        break;
    case PROFILE_FILE_POLYGONAL:
    case PROFILE_FILE_CUBIC_SPLINE: {
        const EProfileNodeList rule =
            type == PROFILE_FILE_POLYGONAL ? nodeList : EProfileNodeList::ToEnd;
        if (!ReadNodes(s, rule, file.nodes))
            return refused;
        if (type == PROFILE_FILE_POLYGONAL) {
            // Nodes outside [0, 1] reach into the neighbouring periods; there they must not
            // cross the groove.
            CGTPolygon polygon;
            polygon.nodes = file.nodes;
            if (polygon.HasWrapIntersection())
                return refused;
        }
        break;
    }
    default:
        return refused;
    }
    return EProfileFileRead::Accepted;
}

namespace {

// ---- the current plane section

struct SSectionPosition {
    int i = 0, j = 0, ni = 1, nj = 1;
};

SSectionPosition CurrentSection(const CLvxInParams& in) {
    SSectionPosition p;
    p.ni = in.MeridionalSections().GetValue();
    p.nj = in.SagittalSections().GetValue();
    p.i = in.GetCurrentMeridionalSection() + p.ni / 2;
    p.j = in.GetCurrentSagittalSection() + p.nj / 2;
    return p;
}

bool InTable(const CBorderParams& b, const SSectionPosition& p) {
    return b.GetCell(CBorderParams::SectionRow(p.i, p.ni),
                     CBorderParams::SectionColumn(p.j, p.nj)) != nullptr;
}

int KindOfFile(int type) {
    switch (type) {
    case PROFILE_FILE_POLYGONAL:
        return SECTION_POLYGONAL;
    case PROFILE_FILE_TRIGONOMETRIC:
        return SECTION_TRIGONOMETRIC;
    case PROFILE_FILE_CUBIC_SPLINE:
        return SECTION_CUBIC_SPLINE;
    default:
        return SECTION_NONE;
    }
}

// The next free section profile of the kind: 1 + the highest one loaded from a file; a
// polygon at least 1, since polygon 0 is the absolute plane (with `keepPlane`). −1 when the
// list is full.
int NextSectionSlot(const CBorderParams& b, int kind, bool keepPlane) {
    int slot = b.CountSectionProfiles(kind, kDefaultProfileFileName);
    if (keepPlane && kind == SECTION_POLYGONAL)
        slot = std::max(slot, 1);
    return slot < CBorderParams::kSectionProfileCount ? slot : -1;
}

// ---- storing

void SetArray(CRealBufParam& array, const std::vector<double>& values) {
    array.UpdateSize();
    const int first = array.GetFirstIndex();
    for (size_t k = 0; k < values.size(); ++k)
        array.GetAt(first + static_cast<int>(k)).SetValue(values[k]);
}

void StoreTrapezoid(CBorderParams& b, const SBorderProfileFile& f, double period, int unit) {
    const double* v = f.values;
    auto length = [&](CRealParam& r, double relative) {
        r.SetUnit(unit);
        r.SetValue(relative * period);
    };
    if (f.type == PROFILE_FILE_TRAPEZOIDAL) {
        b.LeftAngle().SetUnit(ANGLE_UNIT_DEG);
        b.LeftAngle().SetValue(v[0]);
        b.RightAngle().SetUnit(ANGLE_UNIT_DEG);
        b.RightAngle().SetValue(v[1]);
        length(b.RidgeWidth(), v[2]);
        length(b.BottomWidth(), v[3]);
        length(b.Depth(), v[4]);
        b.ShapeType() = f.subtype;
    } else {
        b.LeftSineFrequency() = v[0];
        b.RightSineFrequency() = v[1];
        length(b.SintraRidgeWidth(), v[2]);
        length(b.SintraBottomWidth(), v[3]);
        length(b.SintraDepth(), v[4]);
        b.ShapeType() = BORDER_SINE_TRAPEZOIDAL + f.subtype;
    }
    b.ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
}

void StorePoly(CPolyProfile& p, const SBorderProfileFile& f, const std::string& name,
               bool absolutePlane) {
    const SProfileRandomizeOptions none;
    const SProfileRandomizeOptions& o = f.randomized ? f.options : none;
    p.SegmentsBeforeRandomization() = o.segmentsBefore;
    p.RandomShiftFromBegin() = o.shiftFromBegin;
    p.RandomShiftFromEnd() = o.shiftFromEnd;
    p.RandomizedSectionCount() = o.sections;
    p.RandomizedPointCount() = o.points;
    p.RmsRoughness() = o.rms;
    p.MaxDeviationToRms() = o.maxDeviation;
    if (f.randomized) {
        // The seventh value is the correlation length of a polygon randomized with one, else
        // the step; the other of the two keeps its value.
        if (f.correlation)
            p.CorrelationLength() = o.step;
        else
            p.RandomizationStep() = o.step;
    }
    p.WasRandomized() = f.randomized ? 1 : 0;
    p.WasCorrLengthRandomized() = f.randomized && f.correlation ? 1 : 0;
    const int n = static_cast<int>(f.nodes.size());
    p.SegmentCount() = n;
    p.TotalPointCount() = n;
    std::vector<double> x(f.nodes.size()), y(f.nodes.size());
    for (size_t k = 0; k < f.nodes.size(); ++k) {
        x[k] = f.nodes[k].x;
        y[k] = f.nodes[k].y;
    }
    SetArray(p.X(), x);
    SetArray(p.Y(), y);
    p.AbsolutePlane() = absolutePlane ? 1 : 0;
    p.WasConverted() = f.converted ? 1 : 0;
    p.FileName().SetString(name.c_str());
}

void StoreTrig(CTrigProfile& p, const SBorderProfileFile& f, const std::string& name) {
    // The counts cover the highest index given, and at least c0, c1 and s1.
    int highestCosine = 1, highestSine = 1;
    for (const SProfileTerm& t : f.terms)
        (t.cosine ? highestCosine : highestSine) =
            std::max(t.cosine ? highestCosine : highestSine, t.index);
    p.ConvertedFromPoly() = f.converted ? 1 : 0;
    p.CosineCount() = highestCosine + 1;
    p.SineCount() = highestSine;
    std::vector<double> cosines(static_cast<size_t>(highestCosine + 1), 0.0);
    std::vector<double> sines(static_cast<size_t>(highestSine), 0.0);
    for (const SProfileTerm& t : f.terms) {
        if (t.cosine)
            cosines[static_cast<size_t>(t.index)] = t.value;
        else
            sines[static_cast<size_t>(t.index - 1)] = t.value;
    }
    SetArray(p.CosineCoefficients(), cosines);
    SetArray(p.SineCoefficients(), sines);
    p.FileName().SetString(name.c_str());
}

void StoreSpline(CCubicSplineProfile& p, const SBorderProfileFile& f, const std::string& name) {
    StoreCubicSplineProfile(p, f.nodes);
    p.FileName().SetString(name.c_str());
}

// The section profile `slot` of the file's kind, filled from the file.
void StoreSectionProfile(CBorderParams& b, int slot, const SBorderProfileFile& f,
                         const std::string& name, bool absolutePlane) {
    switch (KindOfFile(f.type)) {
    case SECTION_POLYGONAL:
        StorePoly(*b.GetSectionPolyProfile(slot), f, name, absolutePlane);
        break;
    case SECTION_TRIGONOMETRIC:
        StoreTrig(*b.GetSectionTrigProfile(slot), f, name);
        break;
    default:
        StoreSpline(*b.GetSectionSplineProfile(slot), f, name);
        break;
    }
}

// Stores what `apply` does into the border only when it succeeds on a copy first: a value
// that a parameter refuses is shown in the parameter model's box and leaves the border as it
// was. `apply` answers false for a load it refuses itself (no box). True when stored.
bool StoreApart(CBorderParams& border, const std::function<bool(CBorderParams&)>& apply) {
    bool accepted = false;
    const bool reported = RunReported([&] {
        CBorderParams scratch(border);
        if (!apply(scratch))
            return;
        // The same values into the border itself: they passed every check on the copy.
        accepted = apply(border);
    });
    return reported && accepted;
}

bool ReadFile(const char* path, EProfileNodeList rule, std::string& storedName,
              SBorderProfileFile& file, EProfileFileRead& result) {
    std::string full, text;
    ResolveBorderProfilePath(path, full, storedName);
    if (!ReadProfileFileText(full, text))
        return false;
    result = ReadBorderProfileText(text, rule, file);
    // Said at once: the load's own message would not tell why a well-formed file is refused.
    if (result == EProfileFileRead::TooManyTerms)
        ReportInputError(kTooManyTermsMessage);
    return true;
}

CBorderParams* BorderOf(CLvxInParams* in, int border) {
    CBorderParams* b = nullptr;
    RunReported([&] { b = in->GetBorderPool().GetBorder(border); });
    return b;
}

// ---- writing

std::string G12(double v) {
    return FormatProfileNumber(v, EProfileNumberForm::General12);
}

// "Period: %lg" and " PSC: %lg", each exact: the "%lg" text when it reads back to the same
// double, else "%.12lg" (a PSC scales every height read back).
std::string PeriodLine(double period) {
    return ProfilePeriodLine(period, EProfileNumberForm::General);
}

std::string PeriodPscLine(double period, double psc) {
    return ProfilePeriodPscLine(period, psc, EProfileNumberForm::General);
}

double Element(CRealBufParam& array, int k) {
    return array.GetAt(array.GetFirstIndex() + k).GetValue();
}

void WritePoly(std::string& t, CPolyProfile& p, double period, double psc) {
    const bool randomized = p.WasRandomized().GetValue() != 0;
    if (randomized) {
        const bool correlation = p.WasCorrLengthRandomized().GetValue() != 0;
        t += ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0, kProfileRandomizedSuffix);
        SProfileRandomizeOptions o;
        o.segmentsBefore = p.SegmentsBeforeRandomization().GetValue();
        o.shiftFromBegin = p.RandomShiftFromBegin().GetValue();
        o.shiftFromEnd = p.RandomShiftFromEnd().GetValue();
        o.sections = p.RandomizedSectionCount().GetValue();
        o.points = p.RandomizedPointCount().GetValue();
        o.rms = p.RmsRoughness().GetValue();
        o.step = correlation ? p.CorrelationLength().GetValue() : p.RandomizationStep().GetValue();
        o.maxDeviation = p.MaxDeviationToRms().GetValue();
        t += correlation ? kCorrelationOptionsKeyword : kRandomizeOptionsKeyword;
        t += FormatProfileRandomizeValues(o) + "\n";
    } else {
        t += ProfileHeaderLine(PROFILE_FILE_POLYGONAL, 0,
                               p.WasConverted().GetValue() != 0 ? kProfileConvertedSuffix : "");
    }
    if (p.AbsolutePlane().GetValue() != 0)
        t += std::string(kAbsolutePlaneLine) + "\n";
    t += PeriodPscLine(period, psc);
    const int n = p.SegmentCount().GetValue();
    for (int k = 0; k < n; ++k)
        t += G12(Element(p.X(), k)) + " " + G12(Element(p.Y(), k)) + "\n";
}

void WriteTrig(std::string& t, CTrigProfile& p, double period, double psc) {
    t += ProfileHeaderLine(PROFILE_FILE_TRIGONOMETRIC, 0,
                           p.ConvertedFromPoly().GetValue() != 0 ? kProfileConvertedSuffix : "");
    t += PeriodPscLine(period, psc);
    const int cosines = p.CosineCount().GetValue();
    const int sines = p.SineCount().GetValue();
    // C0, S1, C1, S2, C2 …, each only when not 0.
    for (int i = 0; i < std::max(cosines, sines); ++i) {
        if (i < cosines && Element(p.CosineCoefficients(), i) != 0)
            t += "C " + FormatProfileInteger(i) + " " + G12(Element(p.CosineCoefficients(), i)) +
                 "\n";
        if (i < sines && Element(p.SineCoefficients(), i) != 0)
            t += "S " + FormatProfileInteger(i + 1) + " " + G12(Element(p.SineCoefficients(), i)) +
                 "\n";
    }
}

void WriteSpline(std::string& t, CCubicSplineProfile& p, double period) {
    t += ProfileHeaderLine(PROFILE_FILE_CUBIC_SPLINE, 0);
    t += PeriodLine(period);
    const int n = p.NodeCount().GetValue();
    for (int k = 0; k < n; ++k)
        t += G12(Element(p.NodeX(), k)) + " " + G12(Element(p.NodeY(), k)) + "\n";
}

// The text of the border's file; false (nothing to write) for a type outside 0 … 9 or a
// section-dependent border whose current position lies outside its table.
bool BorderProfileText(CLvxInParams& in, CBorderParams& b, std::string& t) {
    const double period = in.Period().GetValue();
    const int unit = in.Period().GetUnit();
    const int type = b.ShapeType().GetValue();
    auto relative = [&](const CRealParam& r) { return G12(r.GetValueIn(unit) / period); };
    if (type >= BORDER_TRAPEZOIDAL && type <= BORDER_SAWTOOTH) {
        t += ProfileHeaderLine(PROFILE_FILE_TRAPEZOIDAL, type);
        t += PeriodLine(period);
        t += G12(b.LeftAngle().GetValueIn(ANGLE_UNIT_DEG)) + "\n";
        t += G12(b.RightAngle().GetValueIn(ANGLE_UNIT_DEG)) + "\n";
        t += relative(b.RidgeWidth()) + "\n" + relative(b.BottomWidth()) + "\n" +
             relative(b.Depth()) + "\n";
        return true;
    }
    if (type == BORDER_SINE_TRAPEZOIDAL || type == BORDER_SINUSOIDAL) {
        t += ProfileHeaderLine(PROFILE_FILE_SINE_TRAPEZOIDAL, type - BORDER_SINE_TRAPEZOIDAL);
        t += PeriodLine(period);
        t += G12(b.LeftSineFrequency().GetValue()) + "\n";
        t += G12(b.RightSineFrequency().GetValue()) + "\n";
        t += relative(b.SintraRidgeWidth()) + "\n" + relative(b.SintraBottomWidth()) + "\n" +
             relative(b.SintraDepth()) + "\n";
        return true;
    }
    const double polyScale = b.ScaleCoeffPoly().GetValueIn(REAL_UNIT_PLAIN);
    const double trigScale = b.ScaleCoeffTrig().GetValueIn(REAL_UNIT_PLAIN);
    switch (type) {
    case BORDER_TRIGONOMETRIC:
        WriteTrig(t, b.TrigProfile(), period, trigScale);
        return true;
    case BORDER_POLYGONAL:
        WritePoly(t, b.PolyProfile(), period, polyScale);
        return true;
    case BORDER_CUBIC_SPLINE:
        WriteSpline(t, b.SplineProfile(), period);
        return true;
    case BORDER_SECTION_DEPENDENT: {
        const SSectionPosition p = CurrentSection(in);
        if (!InTable(b, p))
            return false;
        switch (b.GetSectionKind(p.i, p.j, p.ni, p.nj)) {
        case SECTION_POLYGONAL:
            // A cell on the border's own polygon gets the default polygon first, as its
            // page shows it.
            WritePoly(t, *b.ResolveSectionPolyProfile(p.i, p.j, p.ni, p.nj, true), period,
                      polyScale);
            return true;
        case SECTION_TRIGONOMETRIC:
            WriteTrig(t, *b.ResolveSectionTrigProfile(p.i, p.j, p.ni, p.nj), period, trigScale);
            return true;
        case SECTION_CUBIC_SPLINE:
            WriteSpline(t, *b.ResolveSectionSplineProfile(p.i, p.j, p.ni, p.nj), period);
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

} // namespace

void ResolveBorderProfilePath(const char* path, std::string& fullPath, std::string& storedName) {
    std::string folder;
    GetBorderProfilesFolder(folder);
    SplitLibraryFileName(path ? path : "", folder, fullPath, storedName);
}

bool SaveBorderProfile(CLvxInParams* in, int border, const char* path) {
    if (!in || !path)
        return false;
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return false;
    std::string full, stored;
    ResolveBorderProfilePath(path, full, stored);
    // The whole text first: a border that cannot be written leaves an existing file as it was.
    std::string text;
    bool made = false;
    if (!RunReported([&] { made = BorderProfileText(*in, *b, text); }) || !made)
        return false;
    return WriteProfileFileText(full, text);
}

bool LoadBorderProfile(CLvxInParams* in, int border, const char* path) {
    if (!in || !path)
        return false;
    std::string stored;
    SBorderProfileFile f;
    EProfileFileRead read = EProfileFileRead::Refused;
    if (!ReadFile(path, EProfileNodeList::ToEnd, stored, f, read) ||
        read != EProfileFileRead::Accepted)
        return false;
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return false;
    const double period = in->Period().GetValue();
    const int unit = in->Period().GetUnit();
    const SSectionPosition pos = CurrentSection(*in);
    const int kind = KindOfFile(f.type);

    return StoreApart(*b, [&](CBorderParams& t) {
        if (kind == SECTION_NONE) {
            StoreTrapezoid(t, f, period, unit);
            return true;
        }
        const bool sectional = t.ShapeType().GetValue() == BORDER_SECTION_DEPENDENT;
        const int cellKind = t.GetSectionKind(pos.i, pos.j, pos.ni, pos.nj);
        if (sectional && InTable(t, pos) && cellKind != kind) {
            // The current cell holds another kind: the profile takes a new section profile of
            // its own kind, and every cell that shared the current cell's profile moves to it;
            // the border stays section-dependent, so no scaling coefficient is taken.
            const int slot = NextSectionSlot(t, kind, true);
            if (slot < 0)
                return false;
            const int cellIndex = t.GetSectionIndex(pos.i, pos.j, pos.ni, pos.nj);
            StoreSectionProfile(t, slot, f, stored, f.absolutePlane);
            for (int r = 0; r < CBorderParams::kSectionTableSize; ++r)
                for (int c = 0; c < CBorderParams::kSectionTableSize; ++c) {
                    const SSectionCell* cell = t.GetCell(r, c);
                    if (cell->kind == cellKind && cell->index == cellIndex)
                        t.SetCell(r, c, kind, slot);
                }
            if (kind != SECTION_CUBIC_SPLINE)
                t.ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
            return true;
        }
        // Into the block the current cell uses (the border's own for another border).
        const bool staysSectional = sectional && cellKind == kind;
        switch (kind) {
        case SECTION_POLYGONAL:
            StorePoly(*t.ResolveSectionPolyProfile(pos.i, pos.j, pos.ni, pos.nj, true), f, stored,
                      f.absolutePlane);
            if (!staysSectional) {
                t.ShapeType() = BORDER_POLYGONAL;
                t.ScaleCoeffPoly().SetStoredValueExact(f.psc);
            }
            t.ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
            break;
        case SECTION_TRIGONOMETRIC:
            StoreTrig(*t.ResolveSectionTrigProfile(pos.i, pos.j, pos.ni, pos.nj), f, stored);
            if (!staysSectional) {
                t.ShapeType() = BORDER_TRIGONOMETRIC;
                t.ScaleCoeffTrig().SetStoredValueExact(f.psc);
            }
            t.ProfileChanging() = PROFILE_IDEAL_HOLOGRAPHIC;
            break;
        default:
            StoreSpline(*t.ResolveSectionSplineProfile(pos.i, pos.j, pos.ni, pos.nj), f, stored);
            if (!staysSectional)
                t.ShapeType() = BORDER_CUBIC_SPLINE;
            break;
        }
        return true;
    });
}

int LoadSectionProfileFile(CLvxInParams* in, int border, const char* path) {
    if (!in || !path)
        return SECTION_NONE;
    std::string stored;
    SBorderProfileFile f;
    EProfileFileRead read = EProfileFileRead::Refused;
    if (!ReadFile(path, EProfileNodeList::SectionRule, stored, f, read) ||
        read != EProfileFileRead::Accepted)
        return SECTION_NONE;
    const int kind = KindOfFile(f.type);
    if (kind == SECTION_NONE)
        return SECTION_NONE;
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return SECTION_NONE;
    const bool stored_ = StoreApart(*b, [&](CBorderParams& t) {
        const int slot = NextSectionSlot(t, kind, true);
        if (slot < 0)
            return false;
        StoreSectionProfile(t, slot, f, stored, false);
        return true;
    });
    return stored_ ? kind : SECTION_NONE;
}

bool LoadCustomSectionProfile(CLvxInParams* in, int border, int kind, const char* path) {
    if (!in || !path)
        return false;
    std::string stored;
    SBorderProfileFile f;
    EProfileFileRead read = EProfileFileRead::Refused;
    if (!ReadFile(path, EProfileNodeList::SectionRule, stored, f, read) ||
        read == EProfileFileRead::HeaderRefused)
        return false;
    if (KindOfFile(f.type) != kind || kind == SECTION_NONE) {
        static const char* const kNotOfKind[] = {"Can't load profile: it is not polygonal",
                                                 "Can't load profile: it is not trigonometric",
                                                 "Can't load profile: it is not cubic spline"};
        ReportInputError(kind >= 0 && kind < 3 ? kNotOfKind[kind] : "Can't load profile");
        return false;
    }
    if (read == EProfileFileRead::TooManyTerms)
        return false; // its message is shown
    if (read != EProfileFileRead::Accepted) {
        ReportInputError("Error: can't load profile");
        return false;
    }
    CBorderParams* b = BorderOf(in, border);
    if (!b)
        return false;
    bool full = false;
    const bool loaded = StoreApart(*b, [&](CBorderParams& t) {
        // Here the slot is the count itself: the page has made the lists before it asks.
        const int slot = NextSectionSlot(t, kind, false);
        if (slot < 0) {
            full = true;
            return false;
        }
        StoreSectionProfile(t, slot, f, stored, false);
        return true;
    });
    if (full)
        ReportInputError("Error: can't load profile");
    return loaded;
}
