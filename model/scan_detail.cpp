#include "model/scan_detail.h"

#include "common/number_text.h"
#include "model/scan_range_table.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace scan_detail {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The part of a text between its leading and its trailing blanks and tabs.
std::string Trimmed(const char* text) {
    const char* b = text;
    while (IsBlank(*b))
        ++b;
    const char* e = b + std::strlen(b);
    while (e > b && IsBlank(e[-1]))
        --e;
    return std::string(b, e);
}

// Margin of the range end, in steps: a value within 1e-5 of a step beyond the end still
// belongs to the range, so that rounding of the entered values cannot drop the last step.
constexpr double kEndMargin = 1e-5;

// Counts k = 0, 1, ... with start + k s on the inner side of `limit` (s is signed; strict
// excludes the limit itself). The count follows from t = (limit - start) / s, which the
// values x_k = start + k s checked on both sides of floor(t) or ceil(t) then settle exactly,
// as repeated addition of the step would (each x_k is rounded once instead of k times).
int CountUpTo(double start, double limit, double s, bool strict, int* steps) {
    auto inside = [&](double k) {
        const double x = start + k * s;
        const double d = s > 0 ? limit - x : x - limit;
        return strict ? d > 0 : d >= 0;
    };
    const double t = (limit - start) / s;
    if (!std::isfinite(t) || t > kScanMaxSteps + 1.0)
        return SCAN_ERR_STEP;
    double k = strict ? std::ceil(t) - 1 : std::floor(t); // last index inside
    if (k < -1)
        k = -1;
    while (k >= 0 && !inside(k))
        --k;
    while (k + 1 <= kScanMaxSteps && inside(k + 1))
        ++k;
    if (k + 1 > kScanMaxSteps)
        return SCAN_ERR_STEP;
    *steps = static_cast<int>(k + 1);
    return 0;
}

} // namespace

bool Fail(CScanParams* plan, int code) {
    plan->errorCode = code;
    return false;
}

bool RealKindOk(CScanParams* plan, int kind) {
    return (kind >= 0 && kind < kScanRealKinds) || Fail(plan, SCAN_ERR_KIND);
}

bool IntKindOk(CScanParams* plan, int kind) {
    return (kind >= 0 && kind < kScanIntKinds) || Fail(plan, SCAN_ERR_KIND);
}

bool LBKindOk(CScanParams* plan, int kind) {
    return (kind >= 0 && kind < kScanLBKinds) || Fail(plan, SCAN_ERR_KIND);
}

bool SlotOk(CScanParams* plan, int range) {
    return (range >= 0 && range < kScanRanges) || Fail(plan, SCAN_ERR_RANGE_INDEX);
}

bool BelowCountOk(CScanParams* plan, int range, int count) {
    return (range >= 0 && range < count && range < kScanRanges) || Fail(plan, SCAN_ERR_RANGE_INDEX);
}

bool ScanningOk(CScanParams* plan, int scanning) {
    return (scanning >= 0 && scanning <= kScanMax2D) || Fail(plan, SCAN_ERR_UNKNOWN);
}

int RealStepCount(double start, double end, double* step, int* steps) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(*step))
        return SCAN_ERR_VALUES;
    if (*step == 0) {
        *steps = 1;
        return 0;
    }
    const double s = start <= end ? std::fabs(*step) : -std::fabs(*step);
    *step = s;
    // x_k = start + k s counted while x_k <= end + 1e-5 s (rising) or >= (falling).
    return CountUpTo(start, end + kEndMargin * s, s, false, steps);
}

int LBStepCount(double start, double end, double step, int* steps) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step))
        return SCAN_ERR_VALUES;
    if (step == 0) {
        *steps = 1;
        return 0;
    }
    const double s = start <= end ? std::fabs(step) : -std::fabs(step);
    // x_k = start + k s counted while strictly before end + 1e-5 s.
    return CountUpTo(start, end + kEndMargin * s, s, true, steps);
}

int IntStepCount(int32_t start, int32_t end, int32_t step, int* steps) {
    int64_t n = 1;
    if (step != 0 && start != end) {
        const int64_t d = static_cast<int64_t>(end) - start;
        if ((d > 0 && step > 0) || (d < 0 && step < 0))
            n = d / step + 1; // both of one sign: |d| / |step| + 1
    }
    if (n > kScanMaxSteps)
        return SCAN_ERR_STEP;
    *steps = static_cast<int>(n);
    return 0;
}

int ParseRealText(const char* text, double* value, int* unit) {
    if (!text)
        return SCAN_ERR_NULL;
    const char* end = nullptr;
    const double v = ParseNumberC(text, &end);
    const std::string rest = Trimmed(end);
    int code = -1;
    if (!rest.empty() && !Scan_ParseUnit(nullptr, &code, rest.c_str()))
        return SCAN_ERR_UNIT_TEXT;
    if (!std::isfinite(v))
        return SCAN_ERR_VALUES;
    *value = v;
    *unit = code;
    return 0;
}

int ParseIntText(const char* text, int32_t* value) {
    if (!text)
        return SCAN_ERR_NULL;
    const char* end = nullptr;
    const int64_t v = ParseIntegerC(text, &end);
    while (IsBlank(*end))
        ++end;
    if (*end != '\0')
        return SCAN_ERR_UNIT_TEXT;
    // A 32-bit long, as the stored integers are: out-of-range numbers saturate.
    *value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    return 0;
}

int32_t LeadingInt(const char* text) {
    if (!text)
        return 0;
    const int64_t v = ParseIntegerC(text, nullptr);
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

bool CopyText(CScanParams* plan, char* buffer, int size, const char* text) {
    if (!buffer || !text)
        return Fail(plan, SCAN_ERR_NULL);
    const size_t n = std::strlen(text);
    if (size <= 0 || n + 1 > static_cast<size_t>(size))
        return Fail(plan, SCAN_ERR_OUTPUT);
    std::memcpy(buffer, text, n + 1);
    return true;
}

bool PrintReal(CScanParams* plan, char* buffer, int size, double value, int decimals,
               bool shortForm) {
    if (!buffer)
        return Fail(plan, SCAN_ERR_NULL);
    // printf takes a negative precision as if none were given: six decimals.
    const std::string text =
        shortForm ? FormatGeneralC(value) : FormatFixedC(value, decimals < 0 ? 6 : decimals);
    if (text.empty())
        return Fail(plan, SCAN_ERR_OUTPUT);
    return CopyText(plan, buffer, size, text.c_str());
}

bool PrintInt(CScanParams* plan, char* buffer, int size, int32_t value) {
    if (!buffer)
        return Fail(plan, SCAN_ERR_NULL);
    return CopyText(plan, buffer, size, std::to_string(value).c_str());
}

double RoundG(double value) {
    const std::string text = FormatGeneralC(value);
    return ParseNumberC(text.c_str(), nullptr);
}

void ResetTable(ScanRealTable& table, const ScanKindInfo& info, bool keepSpare) {
    for (ScanRange& r : table.ranges)
        r = ScanRange{};
    table.count = 0;
    table.unit = info.defaultUnit;
    table.factor = 1.0;
    table.decimalsShift = 0;
    if (!keepSpare)
        table.spare = 0;
}

bool TableAddRange(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int column,
                   int number) {
    const int i = FreeSlot(table);
    if (table.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    ScanRange& r = table.ranges[i];
    if (i == 0) {
        // The kind's default is given in its default unit; the table may show another.
        double v = info.defaultValue;
        if (table.unit != info.defaultUnit)
            v = RoundG(v * Scan_GetUnitFactor(plan, info.defaultUnit, table.unit, info.unitGroup));
        if (!std::isfinite(v))
            v = 0;
        r.start = r.end = v;
        r.nOwn = r.lOwn = false;
    } else {
        // A new range is a single point that continues where the previous one ended.
        const ScanRange& before = table.ranges[i - 1];
        r.start = r.end = before.end;
        r.nOwn = before.nOwn;
        r.lOwn = before.lOwn;
    }
    r.used = true;
    r.step = 0;
    r.N = plan->defaultN;
    r.L = plan->defaultL;
    r.reserved = 0;
    r.SquareScanIndex = column;
    r.number = number < 0 ? i + 1 : number;
    ++table.count;
    return true;
}

namespace {

// Whether two closed intervals share more than an end point.
bool Overlap(double a0, double a1, double b0, double b1) {
    if (a0 > a1)
        std::swap(a0, a1);
    if (b0 > b1)
        std::swap(b0, b1);
    return a0 < b1 && b0 < a1;
}

} // namespace

bool TableInsertRange(CScanParams* plan, ScanRealTable& table, const ScanRange& range,
                      bool overlapCheck, bool lbRule) {
    if (range.SquareScanIndex < 0 || range.SquareScanIndex >= kScanColumns)
        return Fail(plan, SCAN_ERR_UNKNOWN);
    ScanRange r = range;
    if (r.start > r.end && r.step > 0)
        r.step = -r.step;
    double step = r.step;
    int steps = 0;
    const int refused = lbRule ? LBStepCount(r.start, r.end, step, &steps)
                               : RealStepCount(r.start, r.end, &step, &steps);
    if (refused)
        return Fail(plan, refused);
    const int i = FreeSlot(table);
    if (table.count >= kScanRanges || i >= kScanRanges)
        return Fail(plan, SCAN_ERR_NO_FREE_RANGE);
    if (overlapCheck)
        for (const ScanRange& o : table.ranges)
            if (o.used && o.SquareScanIndex == r.SquareScanIndex &&
                Overlap(r.start, r.end, o.start, o.end))
                return Fail(plan, SCAN_ERR_INTERSECT);
    r.used = true;
    r.reserved = 0;
    table.ranges[i] = r;
    ++table.count;
    return true;
}

bool TableSetUnit(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int unit) {
    if (unit == table.unit)
        return true;
    const int group = Scan_GetUnitGroup(plan, unit);
    if (group == SCAN_UNIT_GROUP_UNKNOWN)
        return Fail(plan, SCAN_ERR_UNIT);
    if (group != info.unitGroup)
        return false;
    const double f = Scan_GetUnitFactor(plan, table.unit, unit, group);
    // Convert into a copy first: a value that leaves the doubles (a period or wavelength of 0
    // for the relative units) refuses the change and leaves the table as it was. Converted
    // values keep six significant digits, as the editor shows them.
    ScanRange converted[kScanRanges];
    for (int i = 0; i < kScanRanges; ++i) {
        ScanRange r = table.ranges[i];
        if (r.used) {
            r.end = RoundG(r.end * f);
            r.start = RoundG(r.start * f);
            r.step = RoundG(r.step * f);
            if (!std::isfinite(r.start) || !std::isfinite(r.end) || !std::isfinite(r.step))
                return Fail(plan, SCAN_ERR_VALUES);
        }
        converted[i] = r;
    }
    std::copy(std::begin(converted), std::end(converted), std::begin(table.ranges));
    table.unit = unit;
    table.factor = Scan_GetUnitFactor(plan, unit, info.defaultUnit, group);
    table.decimalsShift = Scan_GetUnitDigitShift(plan, info.defaultUnit, unit);
    return true;
}

bool TableSetValueText(CScanParams* plan, ScanRealTable& table, const ScanKindInfo& info, int range,
                       const char* text, int which) {
    if (!SlotOk(plan, range))
        return false;
    double v = 0;
    int unit = -1;
    if (const int refused = ParseRealText(text, &v, &unit))
        return Fail(plan, refused);
    // A unit name switches the table to that unit first; the number is then a value in it.
    if (unit >= 0 && unit != table.unit && !TableSetUnit(plan, table, info, unit))
        return false;
    ScanRange& r = table.ranges[range];
    if (which == 0)
        r.start = v;
    else if (which == 1)
        r.end = v;
    else
        r.step = r.start <= r.end ? std::fabs(v) : -std::fabs(v);
    return true;
}

bool TableGetValueText(CScanParams* plan, const ScanRealTable& table, const ScanKindInfo& info,
                       int range, char* buffer, int size, bool shortForm, int which) {
    if (!SlotOk(plan, range))
        return false;
    const ScanRange& r = table.ranges[range];
    const double v = which == 0 ? r.start : which == 1 ? r.end : std::fabs(r.step);
    return PrintReal(plan, buffer, size, v, info.decimals + table.decimalsShift, shortForm);
}

bool TableValuesInUnit(CScanParams* plan, const ScanRealTable& table, const ScanKindInfo& info,
                       int range, int unit, double* start, double* end, double* step) {
    const int group = Scan_GetUnitGroup(plan, unit);
    if (group == SCAN_UNIT_GROUP_UNKNOWN)
        return Fail(plan, SCAN_ERR_UNIT);
    if (group != info.unitGroup)
        return Fail(plan, SCAN_ERR_UNIT_GROUPS);
    const ScanRange& r = table.ranges[range];
    const double f = Scan_GetUnitFactor(plan, table.unit, unit, group);
    if (start)
        *start = r.start * f;
    if (end)
        *end = r.end * f;
    if (step)
        *step = r.step * f;
    return true;
}

int TableStepsInColumn(const ScanRealTable& table, int column, int below, bool lbRule,
                       int64_t* steps) {
    int64_t total = 0;
    for (int i = 0; i < below && i < kScanRanges; ++i) {
        const ScanRange& r = table.ranges[i];
        if (!r.used || r.SquareScanIndex != column)
            continue;
        int n = 0;
        double step = r.step; // the lookups count without correcting the stored step
        const int refused = lbRule ? LBStepCount(r.start, r.end, step, &n)
                                   : RealStepCount(r.start, r.end, &step, &n);
        if (refused)
            return refused;
        total += n;
    }
    *steps = total;
    return 0;
}

} // namespace scan_detail
