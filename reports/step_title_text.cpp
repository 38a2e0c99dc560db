/*
 * Builds the title block of a step's report as one string, and prints it to a stream for three of
 * the report kinds. WriteReportTitle first settles which of three forms applies: the plain task
 * title when there is no scanning, the brief form, or the full form. For the last two it turns the
 * step's status and column into a place in the plan, reads each scanned parameter there into an
 * STitleParameter, and lets the line functions format from that record. RangeLine and ItemLine go
 * back to the plan for what the record lacks. The print functions differ only in their title pair
 * and in the sense of their flag.
 */
#include "reports/step_title_text.h"

#include "model/in_params.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "reports/report_text.h"
#include "reports/step_in_params.h"

#include <algorithm>
#include <optional>

// The extern declarations in the included header give these const arrays external linkage; without
// them each would be local to this source file and other files could not link to it.
const char kFarFieldReportTitle[] = "Far Field Parameters Report";
const char kFarFieldReportStepTitle[] = "Far Field Parameters Report for scanning step";
const char kInputReportTitle[] = "Input Parameters Report";
const char kInputReportStepTitle[] = "Input Parameters Report for scanning step";
const char kNearFieldReportTitle[] = "Near Field Parameters Report";
const char kNearFieldReportStepTitle[] = "Near Field Parameters Report for scanning step";
const char kReflectedOrdersReportTitle[] = "Reflected Orders Report";
const char kReflectedOrdersReportStepTitle[] = "Reflected Order Report for scanning step";
const char kTransmittedOrdersReportTitle[] = "Transmitted Orders Report";
const char kTransmittedOrdersReportStepTitle[] = "Transmitted Order Report for scanning step";

namespace {

// One size for every text query, since ReadParameter passes the same buffer to all of them.
constexpr int kTextSize = 256;

// What the title shows of one scanned parameter.
struct STitleParameter {
    int group = 0;
    int kind = 0;
    int item = 0;
    int scanning = 0;
    int rangeIndex = 0;
    int stepIndex = 0;
    double start = 0, end = 0, step = 0; // in the plan's unit of the kind
    int iStart = 0, iEnd = 0, iStep = 0; // integer kinds
    int N = 0;                           // the range's N (own, else the task input's)
    // Decides two special cases in PointsAndTerms: a collocation-point range without its own L
    // takes the scanned value as its default number of points, and a layer or border range with
    // its own L may show a negative default number of terms.
    bool lOwn = false;
    // The plan column that holds the range. RangeNumber and ScanDimension compare it with
    // kScan2DBase to tell one- from two-dimensional scanning.
    int squareScanIndex = 0;
    std::string name;
    std::string unit;
    // Range limits as the plan formats them. The value in the step line is calculated from the
    // numbers above instead, so the two may differ in their digits.
    std::string startText, endText, stepText;
};

// The query that fills the buffer is written as the first argument, and all arguments are
// evaluated before the body runs, so the copy sees the finished text. A failed query gives an
// empty string instead of what the previous query left in the shared buffer.
std::string Text(bool ok, const char* buffer) {
    return ok ? std::string(buffer) : std::string();
}

// Reads parameter i of the step from the plan; nothing for a group without queries or a range
// the plan does not hold.
std::optional<STitleParameter> ReadParameter(CScanParams* plan, const SScanStepPlace& place, int i,
                                             const CInParams& input) {
    STitleParameter p;
    p.group = place.group[i];
    p.kind = place.kind[i];
    p.item = place.item[i];
    p.rangeIndex = place.range[i];
    p.stepIndex = place.step[i];
    p.scanning = place.scanning[i];
    // The title shows the range as the plan's table holds it, in the table's unit.
    SScanStepRange r;
    // A range that cannot be read drops this parameter alone; WriteReportTitle still lists the
    // others.
    if (!ReadScanStepRange(plan, place, i, EScanRangeUnit::Table, &r))
        return std::nullopt;
    p.start = r.start;
    p.end = r.end;
    p.step = r.step;
    // The range arrives as doubles for every group. These truncated copies are used for the
    // integer kinds only; a real range such as 0.5 to 0.9 would become 0 to 0 here.
    p.iStart = static_cast<int>(r.start);
    p.iEnd = static_cast<int>(r.end);
    p.iStep = static_cast<int>(r.step);
    p.lOwn = r.lOwn;
    p.squareScanIndex = r.column;
    // Only the number of points falls back to the task input here; the terms come later from
    // ComputeStepTermCounts.
    p.N = r.nOwn ? r.N : input.CollocationPoints().GetValue();
    char buf[kTextSize];
    switch (p.group) {
    case SCAN_GROUP_REAL:
        p.name = Text(ScanReal_GetKindName(plan, p.kind, buf, kTextSize), buf);
        p.unit = Text(ScanReal_GetUnitName(plan, p.kind, buf, kTextSize), buf);
        p.startText = Text(
            ScanReal_GetRangeStartText(plan, p.kind, p.rangeIndex, buf, kTextSize, false), buf);
        p.endText =
            Text(ScanReal_GetRangeEndText(plan, p.kind, p.rangeIndex, buf, kTextSize, false), buf);
        p.stepText =
            Text(ScanReal_GetRangeStepText(plan, p.kind, p.rangeIndex, buf, kTextSize, false), buf);
        break;
    // Integer kinds have no unit query, so the unit stays empty and RangeLine takes a form without
    // units.
    case SCAN_GROUP_INT:
        p.name = Text(ScanInt_GetKindName(plan, p.kind, buf, kTextSize), buf);
        p.startText =
            Text(ScanInt_GetRangeStartText(plan, p.kind, p.rangeIndex, buf, kTextSize), buf);
        p.endText = Text(ScanInt_GetRangeEndText(plan, p.kind, p.rangeIndex, buf, kTextSize), buf);
        p.stepText =
            Text(ScanInt_GetRangeStepText(plan, p.kind, p.rangeIndex, buf, kTextSize), buf);
        break;
    // Layer and border ranges are addressed by kind, item and scanning together, so each range
    // query here needs all three besides the range index.
    default:
        p.name = Text(ScanLB_GetKindName(plan, p.kind, buf, kTextSize), buf);
        p.unit = Text(ScanLB_GetUnitName(plan, p.kind, p.item, p.scanning, buf, kTextSize), buf);
        p.startText = Text(ScanLB_GetRangeStartText(plan, p.kind, p.item, p.scanning, p.rangeIndex,
                                                    buf, kTextSize, false),
                           buf);
        p.endText = Text(ScanLB_GetRangeEndText(plan, p.kind, p.item, p.scanning, p.rangeIndex, buf,
                                                kTextSize, false),
                         buf);
        p.stepText = Text(ScanLB_GetRangeStepText(plan, p.kind, p.item, p.scanning, p.rangeIndex,
                                                  buf, kTextSize, false),
                          buf);
        break;
    }
    return p;
}

// 1 + the ranges of the kind before this one that lie in the same scanning (the same column,
// or both in a one-dimensional column).
int RangeNumber(CScanParams* plan, const STitleParameter& p) {
    // The range index already counts within one item and scanning here, so it only has to be made
    // one-based.
    if (p.group == SCAN_GROUP_LB)
        return p.rangeIndex + 1;
    int number = 1;
    // Real and integer kinds keep the ranges of all scannings in one list, so the index alone
    // would count foreign ranges. With ranges in columns 0, kScan2DBase + 1 and 0, the third has
    // index 2 but number 2, because the middle one is passed over.
    for (int r = 0; r < p.rangeIndex; ++r) {
        int column = -1;
        const bool ok = p.group == SCAN_GROUP_REAL
                            ? ScanReal_GetRangeScanIndex(plan, p.kind, r, &column)
                            : ScanInt_GetRangeScanIndex(plan, p.kind, r, &column);
        if (!ok)
            continue;
        // All columns below kScan2DBase count as one scanning, so ranges in two different
        // one-dimensional columns are numbered on from each other. Two-dimensional scannings match
        // only on the same column.
        const bool same = column == p.squareScanIndex ||
                          (column < kScan2DBase && p.squareScanIndex < kScan2DBase);
        if (same)
            ++number;
    }
    return number;
}

// Each group tells the dimension from another source: real kinds from the number of scanned
// parameters, integer kinds from the column, layer and border kinds from the scanning index.
const char* ScanDimension(const STitleParameter& p, int parameterCount) {
    switch (p.group) {
    case SCAN_GROUP_REAL:
        return parameterCount == 2 ? "2D" : "1D";
    case SCAN_GROUP_INT:
        return p.squareScanIndex > kScan2DBase ? "2D" : "1D";
    default:
        return p.scanning > 0 ? "2D" : "1D";
    }
}

std::string ItemLine(CScanParams* plan, const STitleParameter& p) {
    if (p.group != SCAN_GROUP_LB)
        return std::string();
    // Border kinds come after the layer kinds in the numbering, so this one comparison separates
    // them.
    if (p.kind >= kScanFirstBorderKind)
        return FormatC("Border number: %d\n", p.item);
    if (p.kind == SCAN_LB_PERMITTIVITY_RE || p.kind == SCAN_LB_PERMITTIVITY_IM)
        return std::string();
    // Only the interval is printed; the other values are there because the query returns them
    // together. If the query fails, the line is left out and the rest of the block still appears.
    int first = 0, last = 0, step = 0, N = 0, L = 0;
    bool nOwn = false, lOwn = false;
    if (!ScanLB_GetItemHeader(plan, p.kind, p.item, p.scanning, &first, &last, &step, &N, &L, &nOwn,
                              &lOwn))
        return std::string();
    return FormatC("Layer interval from %d to %d by %d\n", first, last, step);
}

std::string RangeLine(CScanParams* plan, const STitleParameter& p, int parameterCount) {
    const char* dim = ScanDimension(p, parameterCount);
    const int number = RangeNumber(plan, p);
    const char* s = p.startText.c_str();
    const char* e = p.endText.c_str();
    const char* d = p.stepText.c_str();
    // With a unit, it is repeated after each of the three numbers, as in "(from 400 nm to 700 nm
    // by 10 nm)".
    if (!p.unit.empty()) {
        const char* u = p.unit.c_str();
        return FormatC("In %s-scan range number: %d (from %s %s to %s %s by %s %s)\n", dim, number,
                       s, u, e, u, d, u);
    }
    // The real kinds without a unit have a comma after the range number, which the other forms
    // lack; keep the two formats apart if the report text must stay the same.
    if (p.group == SCAN_GROUP_REAL)
        return FormatC("In %s-scan range number: %d, (from %s to %s by %s)\n", dim, number, s, e,
                       d);
    return FormatC("In %s-scan range number: %d (from %s to %s by %s)\n", dim, number, s, e, d);
}

// The four lines of points and terms, each starting with a line end.
struct SPointsTerms {
    std::string defaultPoints, currentPoints, defaultTerms, currentTerms;
};

SPointsTerms PointsAndTerms(const STitleParameter& p, const SStepTermCounts& counts) {
    int defaultPoints = p.N;
    const int currentPoints = counts.current.N;
    int defaultTerms = counts.withoutOwnL.L;
    int currentTerms = counts.current.L;
    // When the number of points is itself scanned, the default follows the step: start 50, step 10
    // and step index 2 give 70, whatever N the range holds.
    if (p.group == SCAN_GROUP_INT && p.kind == SCAN_INT_COLLOCATION_POINTS && !p.lOwn)
        defaultPoints = p.iStart + p.stepIndex * p.iStep;
    // Negative counts cannot be shown as such (a layer or border range with its own L shows
    // the rule's value unclamped).
    if (defaultTerms < 0 && !(p.group == SCAN_GROUP_LB && p.lOwn))
        defaultTerms = 0;
    // The current number is clamped without exception, unlike the default above: -3 is shown as 0
    // for every group.
    if (currentTerms < 0)
        currentTerms = 0;
    SPointsTerms t;
    t.defaultPoints = FormatC("\nDefault number of collocation points = %d", defaultPoints);
    t.currentPoints = FormatC("\nCurrent number of collocation points = %d", currentPoints);
    t.defaultTerms =
        FormatC("\nDefault Maximal number of accountable +/- terms/orders = %d", defaultTerms);
    t.currentTerms =
        FormatC("\nCurrent Maximal number of accountable +/- terms/orders = %d", currentTerms);
    return t;
}

// Null counts select the short line of the brief form, which ends after the parenthesis.
std::string StepLine(const STitleParameter& p, const SStepTermCounts* counts) {
    const int number = p.stepIndex + 1;
    const char* name = p.name.c_str();
    if (p.group == SCAN_GROUP_INT) {
        const int v = p.iStart + p.stepIndex * p.iStep;
        const bool pointsOrTerms =
            p.kind == SCAN_INT_COLLOCATION_POINTS || p.kind == SCAN_INT_TERM_COUNT;
        // The empty text stands where the full form puts its first line, so the short line keeps a
        // blank before the parenthesis, as in "= 50 )".
        if (!counts)
            return pointsOrTerms ? FormatC("Step number: %d (%s = %i %s)\n", number, name, v, "")
                                 : FormatC("Step number: %d (%s = %d)\n", number, name, v);
        const SPointsTerms t = PointsAndTerms(p, *counts);
        if (pointsOrTerms)
            // The first of the four texts stands where the unit would be, inside the
            // parentheses.
            return FormatC("Step number: %d (%s = %i %s)%s%s%s\n", number, name, v,
                           t.defaultPoints.c_str(), t.currentPoints.c_str(), t.defaultTerms.c_str(),
                           t.currentTerms.c_str());
        return FormatC("Step number: %d (%s = %d)%s%s%s%s\n", number, name, v,
                       t.defaultPoints.c_str(), t.currentPoints.c_str(), t.defaultTerms.c_str(),
                       t.currentTerms.c_str());
    }
    // Calculated from the start rather than added up step by step, so rounding errors do not pile
    // up: 400 with step 10 gives 430.000000 at index 3.
    const double v = p.start + p.stepIndex * p.step;
    if (!counts)
        return p.unit.empty()
                   ? FormatC("Step number: %d (%s = %lf)\n", number, name, v)
                   : FormatC("Step number: %d (%s = %lf %s)\n", number, name, v, p.unit.c_str());
    const SPointsTerms t = PointsAndTerms(p, *counts);
    if (p.unit.empty())
        return FormatC("Step number: %d (%s = %lf)%s%s%s%s\n", number, name, v,
                       t.defaultPoints.c_str(), t.currentPoints.c_str(), t.defaultTerms.c_str(),
                       t.currentTerms.c_str());
    return FormatC("Step number: %d (%s = %lf %s)%s%s%s%s\n", number, name, v, p.unit.c_str(),
                   t.defaultPoints.c_str(), t.currentPoints.c_str(), t.defaultTerms.c_str(),
                   t.currentTerms.c_str());
}

// Takes the text from WriteReportTitle unchanged, so a printed block and one fetched as a string
// are the same.
bool PrintTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input, FILE* f,
                const char* title, const char* stepTitle, const char* taskName,
                std::time_t solvedAt, const int64_t* calculatingSeconds, int column, bool brief) {
    if (!f)
        return false;
    PutText(f, WriteReportTitle(step, plan, input, title, stepTitle, taskName, solvedAt,
                                calculatingSeconds, column, brief));
    return true;
}

} // namespace

std::string WriteReportTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                             const char* title, const char* stepTitle, const char* taskName,
                             std::time_t solvedAt, const int64_t* calculatingSeconds, int column,
                             bool brief) {
    std::string out;
    // This form comes before the test of brief and never reads the step, so a task without
    // scanning gets its full title even when the brief form is asked for.
    if (!plan || !input || Scan_GetNoScanning(plan)) {
        out = FormatReportHeader(taskName, solvedAt, calculatingSeconds);
        out += "\n";
        out += title ? title : "";
        out += "\n\n";
        out += kReportRule;
        out += "\n";
        return out;
    }
    const SScanStepPlace place = ScanStepPlaceOf(step.status, column);
    // Taken from the place, not from the list below, so a two-dimensional step is still labelled
    // 2D when one of its parameters could not be read.
    const int count = place.count;
    std::vector<STitleParameter> parameters;
    for (int i = 0; i < place.count; ++i)
        if (auto p = ReadParameter(plan, place, i, *input))
            parameters.push_back(*p);

    // Returns before the term counts are calculated, since the short step lines do not show them.
    if (brief) {
        out = kReportRule;
        out += "SCANNING PARAMETERS\n";
        for (const STitleParameter& p : parameters)
            out += StepLine(p, nullptr);
        out += kReportRule;
        out += "\n";
        return out;
    }
    // Calculated once for the step; in two-dimensional scanning both parameters print from the
    // same counts.
    const SStepTermCounts counts = ComputeStepTermCounts(step, plan, input, column);
    out = FormatReportHeader(taskName, solvedAt, calculatingSeconds);
    out += "\n";
    out += stepTitle ? stepTitle : "";
    out += "\n\n";
    out += kReportRule;
    out += "SCANNING PARAMETERS\n";
    for (const STitleParameter& p : parameters) {
        AppendC(out, "\nScanning over: %s\n", p.name.c_str());
        out += ItemLine(plan, p);
        out += RangeLine(plan, p, count);
        out += StepLine(p, &counts);
    }
    out += kReportRule;
    out += "\n";
    return out;
}

bool WriteFarFieldTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                        FILE* f, const char* taskName, std::time_t solvedAt,
                        const int64_t* calculatingSeconds, int column, bool flag) {
    return PrintTitle(step, plan, input, f, kFarFieldReportTitle, kFarFieldReportStepTitle,
                      taskName, solvedAt, calculatingSeconds, column, flag);
}

// The flag has the opposite sense here: it is negated, so a set flag gives the full title, while
// the far- and near-field functions pass it on as brief.
bool WriteInputTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input, FILE* f,
                     const char* taskName, std::time_t solvedAt, const int64_t* calculatingSeconds,
                     int column, bool flag) {
    return PrintTitle(step, plan, input, f, kInputReportTitle, kInputReportStepTitle, taskName,
                      solvedAt, calculatingSeconds, column, !flag);
}

bool WriteNearFieldTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                         FILE* f, const char* taskName, std::time_t solvedAt,
                         const int64_t* calculatingSeconds, int column, bool flag) {
    return PrintTitle(step, plan, input, f, kNearFieldReportTitle, kNearFieldReportStepTitle,
                      taskName, solvedAt, calculatingSeconds, column, flag);
}
