// Whether the two borders of an inner layer touch or cross, how close they come and how far apart
// they are vertically: what the layer view shows ("Minimal metric thickness between borders",
// "Maximal vertical distance between borders") and what the folder view's "Check for" and
// "Remove" commands use.
//
// Layer i of the editor (1 ≤ i ≤ count − 2, count = "number of borders") lies between the border
// of layer i (its upper border, placed with layer i's "profile horizontal offset") and the border
// of layer i + 1 (its lower border, placed with layer i + 1's offset), at the vertical distance of
// layer i's "shift". The outer media, layers 0 and count − 1, have no such pair: every operation
// gives 0 for them. All lengths are relative to the grating period, the results as well.
//
// Every profile is built for the plane section the editor has current (its offsets from the
// central section plus half of each number of plane sections) and freed, with the geometry and
// the columns, before the call returns. Errors raised while a profile is built (CLvxException,
// CMemException, CCheckException) pass to the caller.
//
//   double thickness = GetLayerMinThickness(in, layer) * period;   // in the period's unit
//   if (TestLayerBorderIntersection(in, layer))
//       shift = GetLayerSeparatingShift(in, layer) * period;
//
// User-interface thread only; no toolkit.
#pragma once

#include <vector>

class CLvxInParams;

// Places the upper profile (pool slot `upperBorder`, horizontal offset `upperOffset`) and the
// lower one `shift` below it, both offsets wrapped into one period, and measures the smallest
// distance between them (0 when they touch or cross, also across the period's seam; single
// precision, as the kernel keeps it). 1 when that distance is at most 1e-12, else 0; the
// distance goes to `distance` when given. A border whose profile cannot be built gives 0 and a
// distance of 0: there is nothing to measure.
int MeasureBorderGap(const CLvxInParams& in, int upperBorder, int lowerBorder, double upperOffset,
                     double lowerOffset, double shift, double* distance = nullptr);
// MeasureBorderGap for layer i, its offsets and shift taken in the display unit of layer i's
// "shift" and divided by the period in that unit. 0, and nothing written, for i outside
// 1 … count − 2.
int TestLayerBorderIntersection(const CLvxInParams& in, int layer, double* distance = nullptr);
// The smallest distance between the layer's two borders; 0 for i outside 1 … count − 2.
double GetLayerMinThickness(const CLvxInParams& in, int layer);
// The largest vertical distance between the layer's borders at its own shift; 0 for i outside
// 1 … count − 2.
double GetLayerMaxVerticalDistance(const CLvxInParams& in, int layer);
// The largest vertical difference between the two profiles with no shift between them: a shift
// that lays the upper border wholly above the lower one. 0 for i outside 1 … count − 2.
double GetLayerSeparatingShift(const CLvxInParams& in, int layer);

// The largest vertical gap between the two borders, sampled on 500 columns per period: both
// profiles built with 500 points, each offset brought into [0, 0.99999999], the upper profile
// raised by `shift`; every segment between neighbouring points of a profile gives its height at
// each column it spans (BorderColumns). The result is the largest height difference between
// neighbouring samples of the two borders within one column; 0 when no column holds samples of
// both, or when a profile cannot be built. Also written to `result` when given.
double ComputeVerticalDistances(const CLvxInParams& in, int upperBorder, int lowerBorder,
                                double upperOffset, double lowerOffset, double* result,
                                double shift);

// The 500 columns of the sampling above. A column keeps its samples ordered by height; samples
// of equal height keep the order they were added in.
class CBorderColumns {
public:
    static constexpr int kColumns = 500;
    // Tags of the two borders.
    static constexpr int kLowerTag = 0;
    static constexpr int kUpperTag = 1;

    struct SSample {
        double height;
        int tag;
    };

    CBorderColumns();

    // The segment from (x0, y0) to (x1, y1), abscissas in periods: every column g strictly
    // between a = 500·x0 and c = 500·x1, counted from the a end, gets the height of the segment
    // there, y0 + (g − a)(y1 − y0)/(c − a), in column g reduced into 0 … 499. A vertical segment
    // (a = c) adds nothing.
    void AddSegment(double x0, double y0, double x1, double y1, int tag);
    // The largest height difference between neighbouring samples of different tags in one
    // column, over all columns; 0 without such a pair.
    double LargestTaggedGap() const;

    const std::vector<SSample>& Column(int g) const { return m_columns[g]; }
    int CountSamples() const;

private:
    std::vector<std::vector<SSample>> m_columns;
};
