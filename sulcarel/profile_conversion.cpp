/*
 * Turns a profile record into a polygon, a trigonometric series or a cubic spline, returned as a
 * new object. The polygon path starts from InitialConvertToPolyChoices; ConvertToPolygon then
 * checks the edited choices and translates them into settings for the sampler. The series path
 * relies on CanConvertToTrigSeries and ReadHarmonicCount having passed first, since
 * ConvertToTrigSeries tests neither the kind of profile nor the upper limit. StoreHarmonicCount
 * alone changes a record, so that ProposedHarmonicCount can return the last count.
 */
#include "sulcarel/profile_conversion.h"

#include "sulcarel/profile_record.h"
#include "sulcarel/profile_sampling.h"
#include "sulcarel/trig_series_fit.h"

#include <charconv>

namespace {

constexpr int kLamellar = 1;
constexpr int kDefaultHarmonics = 20;

} // namespace

bool IsRecordFunctionOfX(const CProfileRecord& record) {
    if (const CGTPolygon* polygon = record.GetPolygon())
        return polygon->IsFunction();
    if (const SCubicSplineCurve* curve = record.GetSpline())
        return curve->IsFunction();
    return true;
}

SConvertToPolyChoices InitialConvertToPolyChoices(const CProfileRecord& record) {
    const int type = record.GetType();
    SConvertToPolyChoices c;
    c.enableEqualXInterval = IsRecordFunctionOfX(record);
    // One test sets both flags, so the choice does not start out ticked while it is disabled.
    c.equalXInterval = c.enableEqualXInterval;
    c.showEffectNodesOnly = type == kSulcarelTrapezoidal;
    c.enableIncludeNodes = type == kSulcarelTrapezoidal || type == kSulcarelPolygonal;
    return c;
}

int TrapezoidConversionPointCount(int subtype, const SConvertToPolyChoices& c) {
    const int n = c.nodeCount;
    // For n = 10 the general rule gives 10 with vertices kept and no shift, 9 with neither, and 8
    // with the shift alone. A lamellar groove with the shift alone gets 10 by arc length but still
    // 8 by equal x.
    if (subtype == kLamellar && c.halfStepShift && (c.includeNodes || !c.equalXInterval))
        return n;
    return n - (c.includeNodes ? 0 : 1) - (c.halfStepShift ? 1 : 0);
}

std::unique_ptr<CGTPolygon> ConvertToPolygon(const CProfileRecord& record, int subtype,
                                             const SConvertToPolyChoices& choices,
                                             std::string* message) {
    message->clear();
    const int type = record.GetType();
    if (type == kSulcarelNoProfile)
        return nullptr;
    const CGTPolygon* source = record.GetPolygon();
    // This comes before the effect-nodes branch, so a count of 0 is refused there too. A polygon
    // with 5 nodes has 6 segments between (0, 0) and (1, 0), so keeping its vertices takes at
    // least 7 points.
    if (choices.nodeCount < 1 ||
        (source && choices.includeNodes && choices.nodeCount < source->NodeCount() + 2)) {
        *message = kTooFewConversionPointsMessage;
        return nullptr;
    }

    auto polygon = std::make_unique<CGTPolygon>();
    polygon->converted = true;
    polygon->randomized = false;
    const STrapezoidProfile* trapezoid = record.GetTrapezoid();
    if (trapezoid && choices.effectNodesOnly) {
        polygon->nodes = TrapezoidOutline(*trapezoid, subtype);
        return polygon;
    }

    SProfileSampling sampling;
    // Steps of x need a height that is a function of x; the dialog offers them only then.
    sampling.byArcLength = !(choices.equalXInterval && IsRecordFunctionOfX(record));
    sampling.halfStep = choices.halfStepShift;
    sampling.pointCount = choices.nodeCount;
    if (trapezoid || source) {
        // Kept vertices are points of their own: the remaining ones are spread between them.
        sampling.equidistant = !choices.includeNodes;
        if (trapezoid)
            sampling.pointCount = TrapezoidConversionPointCount(subtype, choices);
    }
    // A failed sampling returns null with the message still empty, so an empty message alone does
    // not mean success.
    if (!SampleRecordProfile(record, subtype, sampling, &polygon->nodes))
        return nullptr;
    return polygon;
}

bool CanConvertToTrigSeries(const CProfileRecord& record, std::string* message) {
    message->clear();
    if (record.GetTrapezoid())
        return true;
    if (const CGTPolygon* polygon = record.GetPolygon()) {
        if (polygon->IsFunction())
            return true;
        *message = kNotFunctionConversionMessage;
    }
    return false;
}

int ProposedHarmonicCount(const CProfileRecord& record) {
    if (const STrapezoidProfile* t = record.GetTrapezoid())
        return t->typeTextNumber;
    if (const CGTPolygon* polygon = record.GetPolygon())
        return polygon->typeTextNumber;
    return kDefaultHarmonics;
}

std::optional<int> ReadHarmonicCount(const std::string& text) {
    // The edit takes digits only; anything else, or nothing, is no count.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first unusable character: "12a" reads 12 but leaves `at` short of the
    // end. A number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    // A minus sign gets through from_chars, hence the lower test.
    if (value < 0 || value > kMaxConvertedHarmonics)
        return std::nullopt;
    return value;
}

void StoreHarmonicCount(CProfileRecord& record, int harmonics) {
    if (STrapezoidProfile* t = record.GetTrapezoid())
        t->typeTextNumber = harmonics;
    else if (CGTPolygon* polygon = record.GetPolygon())
        polygon->typeTextNumber = harmonics;
}

std::vector<SGTNode> TrigConversionOutline(const CProfileRecord& record, int subtype) {
    if (const STrapezoidProfile* t = record.GetTrapezoid())
        return TrapezoidOutline(*t, subtype);
    std::vector<SGTNode> outline;
    if (const CGTPolygon* polygon = record.GetPolygon()) {
        // The nodes leave out both ends of the period. Only the start is added, because the
        // polyline is periodic and (1, 0) would repeat it.
        outline.push_back({0.0, 0.0});
        outline.insert(outline.end(), polygon->nodes.begin(), polygon->nodes.end());
    }
    return outline;
}

std::vector<STrigTerm> ConvertToTrigSeries(const CProfileRecord& record, int subtype,
                                           int harmonics) {
    const std::vector<SGTNode> outline = TrigConversionOutline(record, subtype);
    const int b = harmonics > 0 ? harmonics : 0;
    // c[0] is the mean, c[1] to c[b] the cosines, c[b + 1] to c[2b] the sines. With b = 2 the
    // terms take c[1], c[2], c[3], c[4], then c[0].
    std::vector<double> c(2 * static_cast<size_t>(b) + 1, 0.0);
    std::vector<double> x, y;
    for (const SGTNode& p : outline) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    FitTrigSeries(b, c.data(), static_cast<int>(outline.size()), x.data(), y.data());

    std::vector<STrigTerm> terms;
    terms.reserve(2 * static_cast<size_t>(b) + 1);
    for (int k = 1; k <= b; ++k)
        terms.push_back({true, k, c[k]});
    for (int k = 1; k <= b; ++k)
        terms.push_back({false, k, c[b + k]});
    terms.push_back({true, 0, c[0]});
    return terms;
}

SConvertedSeriesSettings ConvertedSeriesSettingsOf(const CProfileRecord& record) {
    SConvertedSeriesSettings s;
    if (const STrapezoidProfile* t = record.GetTrapezoid()) {
        s.rmsRoughness = t->randomize.rmsRoughness;
        s.unusedCount = 0;
        s.randomizedPoints = t->randomize.randomizedPoints;
        s.shiftFromBegin = t->randomize.shiftFromBegin;
        s.shiftFromEnd = t->randomize.shiftFromEnd;
        s.maxDeviationToRms = t->randomize.maxDeviationToRms;
    } else if (const CGTPolygon* polygon = record.GetPolygon()) {
        s.rmsRoughness = polygon->rmsRoughness;
        // The file reader scans this count only to reach the values after it.
        s.unusedCount = polygon->NodeCount();
        s.randomizedPoints = polygon->randomizedPoints;
        s.shiftFromBegin = polygon->shiftFromBegin;
        s.shiftFromEnd = polygon->shiftFromEnd;
        s.maxDeviationToRms = polygon->maxDeviationToRms;
    }
    return s;
}

SCubicSplineCurve ConvertToCubicSpline(const CGTPolygon& polygon) {
    SCubicSplineCurve curve;
    curve.nodes = PolygonPath(polygon);
    // Build comes after the nodes are set, the order the file reader also keeps.
    curve.Build();
    return curve;
}
