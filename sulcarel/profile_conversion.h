// Sulcarel's conversions of a profile into another type: into a polygon (any type), into a
// trigonometric series (trapezoid family and polygons) and into a cubic spline (polygons). Each
// makes a new record from the source record and the user's choices and leaves the source as it
// was; the caller writes the result to a new file and opens it.
#pragma once

#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"
#include "sulcarel/profile_file_writer.h"
#include "sulcarel/profile_records.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CProfileRecord;

// The messages of the conversions.
inline constexpr const char* kTooFewConversionPointsMessage =
    "You must specify the number of points greater than amount of segments.";
inline constexpr const char* kNotFunctionConversionMessage =
    "This profile cannot be converted (it isn't function)";
inline constexpr const char* kBadHarmonicCountMessage = "The harmonic's number is incorrect!";

// The largest harmonic count of a conversion to a series.
inline constexpr int kMaxConvertedHarmonics = 10001;

// The choices of the conversion to a polygon, and which of them the dialog offers.
struct SConvertToPolyChoices {
    // The vertices of a trapezoid or polygon are kept among the points.
    bool includeNodes = false;
    int nodeCount = 10;
    // The outline nodes of a trapezoid themselves become the polygon.
    bool effectNodesOnly = false;
    // Points at equal steps of x; otherwise at equal steps of arc length.
    bool equalXInterval = true;
    bool halfStepShift = false;

    bool showEffectNodesOnly = false;
    bool enableIncludeNodes = false;
    bool enableEqualXInterval = true;
};

// Whether the record's profile is a function of x (a polygon or curve by its own test, every
// other type always).
bool IsRecordFunctionOfX(const CProfileRecord& record);

// The choices when the dialog opens on the record: equal x-intervals offered and chosen only
// for a function of x (else equal arc lengths), "Effect nodes only" shown only for the
// trapezoid family, "Include nodes" offered only for the trapezoid family and polygons, every
// box clear, 10 nodes.
SConvertToPolyChoices InitialConvertToPolyChoices(const CProfileRecord& record);

// The number of points the kernel places for a trapezoid-family profile of `subtype` with the
// choices: the node count less one when the vertices are not kept and one more with the
// half-step shift, except for a lamellar groove with the half-step shift when it keeps its
// vertices or is sampled by arc length without them, which gets the node count itself.
int TrapezoidConversionPointCount(int subtype, const SConvertToPolyChoices& choices);

// The record as a polygon (the was-converted flag set, not randomised), whose nodes are the
// points of its profile placed as chosen (profile_sampling.h), or with "Effect nodes only" the
// outline nodes of a trapezoid. Null with `*message` set when the node count is below 1 or,
// with "Include nodes" on a polygon, below its node count + 2; null without a message for a
// record without a profile. Equal x-intervals are used only for a function of x. The caller
// writes the polygon with CGTPolygon::SaveToFile and the document's PSC and period.
std::unique_ptr<CGTPolygon> ConvertToPolygon(const CProfileRecord& record, int subtype,
                                             const SConvertToPolyChoices& choices,
                                             std::string* message);

// Whether the conversion to a series applies: true for the trapezoid family and for a polygon
// that is a function of x; false with `*message` for a polygon that is not, false without a
// message for every other type (the command does nothing).
bool CanConvertToTrigSeries(const CProfileRecord& record, std::string* message);

// The harmonic count the dialog proposes: the record's type-text number (trapezoid family or
// polygon), 20 for other records.
int ProposedHarmonicCount(const CProfileRecord& record);

// The entered harmonic count, a decimal integer within 0 … 10001; none (the caller shows
// kBadHarmonicCountMessage) for anything else.
std::optional<int> ReadHarmonicCount(const std::string& text);

// Keeps `harmonics` as the record's type-text number, the count proposed next time.
void StoreHarmonicCount(CProfileRecord& record, int harmonics);

// The points whose periodic polyline is the record's outline for the series: a trapezoid's
// TrapezoidOutline, a polygon's (0, 0) followed by its nodes; empty for other types.
std::vector<SGTNode> TrigConversionOutline(const CProfileRecord& record, int subtype);

// The series of the outline up to B = `harmonics` as the term list of the converted file:
// 2B + 1 terms, the cosines 1 … B, the sines 1 … B, last the cosine 0 holding the mean height.
std::vector<STrigTerm> ConvertToTrigSeries(const CProfileRecord& record, int subtype,
                                           int harmonics);

// The settings line of the converted file (WriteConvertedSeriesFile): a trapezoid's rms
// roughness, 0, its randomised points, both shifts and largest deviation; a polygon's rms
// roughness, node count, randomised points, both shifts and largest deviation.
SConvertedSeriesSettings ConvertedSeriesSettingsOf(const CProfileRecord& record);

// The polygon as a cubic-spline curve through (0, 0), its nodes and (1, 0), built; written with
// SCubicSplineCurve::SaveToFile and the period 1.
SCubicSplineCurve ConvertToCubicSpline(const CGTPolygon& polygon);
