#include "gui/editor/border_intersection.h"

#include "gui/input/lvx_in_params.h"
#include "kernel/grating_geometry.h"
#include "kernel/profile.h"
#include "model/layer_params.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Distances at or below this (in periods) are a contact: the kernel measures in single
// precision, and two borders that meet give 0.
constexpr double kContact = 1e-12;
// The sampling's profiles: 500 points, spaced by arc length (the builder's measure mode 1), so
// a steep flank gets as many points as a flat bottom of the same length.
constexpr int kMeasureByArcLength = 1;

// The profile of a border for the editor's current plane section; null when none can be built.
std::unique_ptr<Profile> BuildProfile(const CLvxInParams& in, int border, bool measure) {
    const int i = in.GetCurrentMeridionalSection() + in.MeridionalSections().GetValue() / 2;
    const int j = in.GetCurrentSagittalSection() + in.SagittalSections().GetValue() / 2;
    // Measuring: the 500 points of the sampling. Otherwise the ordinary discretisation, fine
    // (at least 1000 points), so that the distance between two close borders is not missed
    // between coarse points.
    return std::unique_ptr<Profile>(in.CreateBorderProfile(border, i, j, measure, !measure, nullptr,
                                                           nullptr, nullptr, kMeasureByArcLength));
}

// An offset brought into [0, 0.99999999] periods the way the sampling has always done it. A
// value far outside a period is first reduced by whole periods, so the loops stay short.
double WrapOffset(double offset) {
    if (!std::isfinite(offset))
        return 0.0;
    if (std::fabs(offset) > 4.0)
        offset -= std::floor(offset);
    while (offset > 0.99999999)
        offset -= 1.0;
    while (offset < 0.0)
        offset += 1.0;
    return offset;
}

// The layer's pair: its two borders, both offsets and its shift relative to the period, the
// lengths taken in `unit`. False for a layer without two borders.
struct SLayerPair {
    int upperBorder = -1;
    int lowerBorder = -1;
    double upperOffset = 0.0;
    double lowerOffset = 0.0;
    double shift = 0.0;
};

bool IsInnerLayer(const CLvxInParams& in, int layer) {
    return layer >= 1 && layer <= in.GetLayerList().GetCount() - 2;
}

// `unit` < 0: the display unit of the layer's shift.
SLayerPair ReadLayerPair(const CLvxInParams& in, int layer, int unit) {
    const CLayerList& layers = in.GetLayerList();
    CLayerParams* upper = layers.GetLayer(layer);
    CLayerParams* lower = layers.GetLayer(layer + 1);
    if (unit < 0)
        unit = upper->Shift().GetUnit();
    const double period = in.Period().GetValueIn(unit);
    SLayerPair pair;
    pair.upperBorder = upper->GetBorderIndex();
    pair.lowerBorder = lower->GetBorderIndex();
    pair.upperOffset = upper->ProfileOffset().GetValueIn(unit) / period;
    pair.lowerOffset = lower->ProfileOffset().GetValueIn(unit) / period;
    pair.shift = upper->Shift().GetValueIn(unit) / period;
    return pair;
}

} // namespace

int MeasureBorderGap(const CLvxInParams& in, int upperBorder, int lowerBorder, double upperOffset,
                     double lowerOffset, double shift, double* distance) {
    const std::unique_ptr<Profile> upper = BuildProfile(in, upperBorder, false);
    const std::unique_ptr<Profile> lower = BuildProfile(in, lowerBorder, false);
    if (!upper || !lower) {
        if (distance != nullptr)
            *distance = 0.0;
        return 0;
    }
    upper->SetHorizontalShift(upperOffset);
    lower->SetHorizontalShift(lowerOffset);
    // Border 0 on top; border 1 `shift` below it (the geometry measures its vertical offsets
    // downwards). Destroyed before the profiles it points to.
    GratingGeometry geometry(2);
    geometry.SetBorder(0, upper.get(), 0.0, 0.0);
    geometry.SetBorder(1, lower.get(), 0.0, shift);
    const double d = geometry.GetMinDistance(1);
    if (distance != nullptr)
        *distance = d;
    return d <= kContact ? 1 : 0;
}

int TestLayerBorderIntersection(const CLvxInParams& in, int layer, double* distance) {
    if (!IsInnerLayer(in, layer))
        return 0;
    const SLayerPair p = ReadLayerPair(in, layer, -1);
    return MeasureBorderGap(in, p.upperBorder, p.lowerBorder, p.upperOffset, p.lowerOffset, p.shift,
                            distance);
}

double GetLayerMinThickness(const CLvxInParams& in, int layer) {
    double distance = 0.0;
    if (!IsInnerLayer(in, layer))
        return 0.0;
    TestLayerBorderIntersection(in, layer, &distance);
    return distance;
}

double GetLayerMaxVerticalDistance(const CLvxInParams& in, int layer) {
    if (!IsInnerLayer(in, layer))
        return 0.0;
    const SLayerPair p = ReadLayerPair(in, layer, in.Period().GetUnit());
    return ComputeVerticalDistances(in, p.upperBorder, p.lowerBorder, p.upperOffset, p.lowerOffset,
                                    nullptr, p.shift);
}

double GetLayerSeparatingShift(const CLvxInParams& in, int layer) {
    if (!IsInnerLayer(in, layer))
        return 0.0;
    const SLayerPair p = ReadLayerPair(in, layer, LENGTH_UNIT_NM);
    return ComputeVerticalDistances(in, p.upperBorder, p.lowerBorder, p.upperOffset, p.lowerOffset,
                                    nullptr, 0.0);
}

double ComputeVerticalDistances(const CLvxInParams& in, int upperBorder, int lowerBorder,
                                double upperOffset, double lowerOffset, double* result,
                                double shift) {
    upperOffset = WrapOffset(upperOffset);
    lowerOffset = WrapOffset(lowerOffset);
    double gap = 0.0;
    const std::unique_ptr<Profile> upper = BuildProfile(in, upperBorder, true);
    const std::unique_ptr<Profile> lower = BuildProfile(in, lowerBorder, true);
    if (upper && lower) {
        CBorderColumns columns;
        const int points = std::min(
            {upper->pointCount, lower->pointCount, static_cast<int>(CBorderColumns::kColumns)});
        for (int i = 1; i < points; ++i) {
            columns.AddSegment(upper->X(i - 1) + upperOffset, upper->Y(i - 1) + shift,
                               upper->X(i) + upperOffset, upper->Y(i) + shift,
                               CBorderColumns::kUpperTag);
            columns.AddSegment(lower->X(i - 1) + lowerOffset, lower->Y(i - 1),
                               lower->X(i) + lowerOffset, lower->Y(i), CBorderColumns::kLowerTag);
        }
        gap = columns.LargestTaggedGap();
    }
    if (result != nullptr)
        *result = gap;
    return gap;
}

// ---- the columns

CBorderColumns::CBorderColumns() : m_columns(kColumns) {}

void CBorderColumns::AddSegment(double x0, double y0, double x1, double y1, int tag) {
    const double a = kColumns * x0, c = kColumns * x1;
    // A vertical wall spans no column; nor does a segment without a place.
    if (a == c || !std::isfinite(a) || !std::isfinite(c) || !std::isfinite(y0) ||
        !std::isfinite(y1))
        return;
    const double slope = (y1 - y0) / (c - a);
    // The integer columns strictly between a and c, from the a end; a segment longer than two
    // periods is not a profile's and is cut there.
    const int step = a < c ? 1 : -1;
    double g = a < c ? std::floor(a) + 1.0 : std::ceil(a) - 1.0;
    for (int n = 0; n < 2 * kColumns && (a < c ? g < c : g > c); ++n, g += step) {
        const long long whole = static_cast<long long>(g);
        const int column = static_cast<int>(((whole % kColumns) + kColumns) % kColumns);
        std::vector<SSample>& samples = m_columns[column];
        const double height = y0 + (g - a) * slope;
        // After every sample of the same height: equal heights keep the order of insertion.
        auto at = std::upper_bound(samples.begin(), samples.end(), height,
                                   [](double h, const SSample& s) { return h < s.height; });
        samples.insert(at, SSample{height, tag});
    }
}

double CBorderColumns::LargestTaggedGap() const {
    double largest = 0.0;
    for (const std::vector<SSample>& samples : m_columns)
        for (size_t k = 1; k < samples.size(); ++k)
            if (samples[k].tag != samples[k - 1].tag)
                largest = std::max(largest, std::fabs(samples[k].height - samples[k - 1].height));
    return largest;
}

int CBorderColumns::CountSamples() const {
    size_t n = 0;
    for (const std::vector<SSample>& samples : m_columns)
        n += samples.size();
    return static_cast<int>(n);
}
