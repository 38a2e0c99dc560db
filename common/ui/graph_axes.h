// The axes of the graph windows: the mappings between values and pixels of a plot rectangle, and
// the ticks and tick labels of a linear X axis, a linear Y axis and a logarithmic Y axis. The 2D
// graph window, the 3D graph view's printout and both editors' graph windows draw with them.
//
// A plot rectangle is given by its edges as the windows compute them (right and bottom are the
// first column and row outside it); a range by its two limits. Lengths in points become device
// pixels with the pixels per inch of the target (the DC's own unless given): MulDiv(n, ppi, 72).
//
// The tick positions and labels come from plain functions that measure text through a callback,
// so that they can be checked without a display; the Draw... functions draw what they give:
//
//   SAxisRange x{view.xMin, view.xMax};
//   DrawXAxisTicks(x, dc, area, plot, grid, printing, reversed, discreteAxis);
//
// A tick loop ends when a step no longer changes the value (a narrow view over large values) or
// when the range is not finite; such a range gets no ticks.
#pragma once

#include "common/ui/print_margins.h"

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

class wxDC;

// A plot rectangle by its edges, as the page arithmetic's rectangle (right and bottom are the
// first column and row outside it).
using SPlotRect = SPrintRect;
inline SPlotRect PlotRectOf(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The two limits of an axis range (x0 and x1, or y0 and y1).
struct SAxisRange {
    double v0 = 0.0;
    double v1 = 0.0;
};

// The logarithmic Y scale: the decimal exponents of the largest and the smallest Y of the data
// and the decimal logarithm of the smallest Y's mantissa; the bottom edge shows the data's
// smallest Y.
struct SLogScale {
    int upperExponent = 0;
    int lowerExponent = 0;
    double logMantissa = 0.0;
};

// Value to pixel and back; a pixel is the value truncated toward zero, kept within ±2^30.
int ValueToPixelX(double x, const SPlotRect& plot, const SAxisRange& range, bool reversed);
double PixelToValueX(int px, const SPlotRect& plot, const SAxisRange& range);
int ValueToPixelY(double y, const SPlotRect& plot, const SAxisRange& range, bool logarithmic,
                  int upperExponent, int lowerExponent, double logMantissa);
double PixelToValueY(int py, const SPlotRect& plot, const SAxisRange& range, bool logarithmic,
                     int upperExponent, int lowerExponent, double logMantissa);

// The size of a text in the font the ticks are drawn with.
struct STextSize {
    int width = 0;
    int height = 0;
};
using FTextMeasure = std::function<STextSize(const std::string& text)>;

struct SAxisTick {
    double value = 0.0;
    std::string label;
    int pixel = 0; // column of an X tick, row of a Y tick
};

// The step the X ticks are drawn with: the largest power of ten whose labels ("MMMMMMM" wide)
// fit the plot width, times ten; with limitStep (a discrete axis) never below a hundredth of
// the start step's tenth. 0 for a range that is not finite or not wider than 0.
double XAxisTickStep(const SAxisRange& range, int plotWidth, int labelWidth, bool limitStep);
// The step of the Y ticks: as for X with the height of a label, stopping also where two
// neighbouring labels of "%.12lg" would read alike.
double YAxisTickStep(const SAxisRange& range, int plotHeight, int labelHeight);
// The tick values of step t from the first multiple of t not below v0 up to v1; a value within
// `zero` of 0 is 0. Empty for a step or range that is not finite.
std::vector<double> AxisTickValues(const SAxisRange& range, double step, double minStep,
                                   double zero);

// The ticks of the X axis ("%.12lg" labels; v0 and v1 swapped in `range` when v1 < v0).
std::vector<SAxisTick> ComputeXAxisTicks(SAxisRange& range, const SPlotRect& plot, bool reversed,
                                         bool limitStep, const FTextMeasure& measure);
// The ticks of the linear Y axis (v0 and v1 swapped in `range` when v1 < v0). A tick within
// `zero` of 0 is 0, and the ticks advance by at least `zero` (Indexelle's axis: 1e-7).
std::vector<SAxisTick> ComputeYAxisTicks(SAxisRange& range, const SPlotRect& plot,
                                         const FTextMeasure& measure, double zero = 1e-11);

// A tick of the logarithmic Y axis over the data range: a minor tick at 2 to 9 times a decade
// value, a major tick at a decade value 10^exponent; only those strictly inside the plot.
struct SLogAxisTick {
    double value = 0.0;
    int pixel = 0;
    bool major = false;
    int exponent = 0;
};
std::vector<SLogAxisTick> ComputeLogYAxisTicks(const SAxisRange& range, const SPlotRect& plot,
                                               const SLogScale& scale);

// A print preview's DC: the rectangle's corners from printer to screen pixels, offset by the
// DC's device origin. Any other DC: the rectangle as it is.
wxRect PreviewDeviceRect(wxDC& dc, const wxRect& rect);
// Makes the rectangle (through PreviewDeviceRect) the DC's clip region.
void SelectClipRect(wxDC& dc, const wxRect& rect);
// Tells PreviewDeviceRect which DC is a print preview's and the scale from its printer pixels
// to screen pixels (x, y); null ends it.
void SetPreviewDC(wxDC* dc, double scaleX = 1.0, double scaleY = 1.0);

// The grid pen: dotted RGB(180, 180, 180) on screen, solid black when printing; one pixel.
void SelectGridPen(wxDC& dc, bool printing);

// The ticks drawn with the DC's current pen and font. `area` is the whole drawing, `plot` the
// framed plot area; the labels lie between them. ppi: the target's pixels per inch
// (wxDefaultSize: the DC's own).
void DrawXAxisTicks(SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                    bool grid, bool printing, bool reversed, bool limitStep,
                    wxSize ppi = wxDefaultSize);
void DrawYAxisTicks(SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                    int labelOffset, bool grid, bool printing, wxSize ppi = wxDefaultSize,
                    double zero = 1e-11);
void DrawLogYAxisTicks(const SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                       int labelOffset, bool grid, bool printing, const SLogScale& scale,
                       wxSize ppi = wxDefaultSize);

// n points as horizontal (vertical) device pixels of the target.
int PointsX(int points, const wxSize& ppi);
int PointsY(int points, const wxSize& ppi);
// The pixels per inch to draw with: `ppi` unless it is wxDefaultSize, else the DC's.
wxSize TargetPpi(wxDC& dc, const wxSize& ppi);
// Text as "%.12lg" (and other formats) gives it, in the C locale.
std::string FormatTickValue(const char* format, double value);
