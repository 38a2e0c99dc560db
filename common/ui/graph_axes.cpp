/*
 * Converts between axis values and plot pixels, chooses tick positions and draws ticks, labels and
 * grid lines. A Draw function settles the resolution, gets its ticks from the matching Compute
 * function and draws them. For the linear axes that function puts the range in order, searches for
 * a power of ten as step whose labels fit, lists the ticks and maps each to a pixel; the
 * logarithmic axis takes its scale from SLogScale instead. The print preview's DC and scale are
 * state shared by SetPreviewDC and PreviewDeviceRect, so they must be set before clipping on that
 * DC.
 */
#include "common/ui/graph_axes.h"

#include "common/decimal_exponent.h"
#include "common/mul_div.h"
#include "common/number_text.h"

#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace {

// Small enough that adding a plot edge to a clamped pixel still fits an int.
constexpr double kPixelLimit = 1073741824.0; // 2^30

int ToPixel(double v) {
    // Converting NaN or an out-of-range double to int is undefined, and clamp does not remove NaN,
    // so both are dealt with before the cast.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// L(v): the decimal exponent plus the decimal logarithm of the mantissa.
double LogOf(double v) {
    return DecimalExponent(v) + std::log10(DecimalMantissa(v));
}

double LowerLog(const SAxisRange&, int lowerExponent, double logMantissa) {
    return lowerExponent + logMantissa;
}

// Only the mantissa is taken from range.v1, so upperExponent must be the decimal exponent of v1
// for the top edge to stand for v1.
double UpperLog(const SAxisRange& range, int upperExponent) {
    return upperExponent + std::log10(DecimalMantissa(range.v1));
}

// The largest power of ten not above d (at least `floor` when it is above 0); 0 for a d that is
// not finite or not above 0.
double StartStep(double d, double floor) {
    if (!std::isfinite(d) || d <= 0.0)
        return 0.0;
    double s = 1.0;
    double t = d;
    // 250 is divided twice to 2.5, giving s = 100; the loop below multiplies 0.03 twice to 3,
    // giving s = 0.01.
    while (t >= 10.0) {
        t /= 10.0;
        s *= 10.0;
    }
    while (t < 1.0 && s > floor) {
        t *= 10.0;
        s /= 10.0;
    }
    return std::max(s, floor);
}

// The first multiple of t not below v0: from (trunc(v0 / t) - 1) t upward.
bool FirstTick(double v0, double t, double* first) {
    // trunc rounds toward zero, so one more step down puts the start below v0 for either sign:
    // with t = 1, v0 = 2.5 climbs 1, 2, 3 and v0 = -2.5 goes from -3 to -2.
    double v = (std::trunc(v0 / t) - 1.0) * t;
    while (v0 > v) {
        const double next = v + t;
        // The step is lost in rounding at this magnitude and the loop would never end. first stays
        // unwritten.
        if (next == v)
            return false;
        v = next;
    }
    *first = v;
    return std::isfinite(v);
}

void SwapIfReversed(SAxisRange& range) {
    if (range.v1 < range.v0)
        std::swap(range.v0, range.v1);
}

} // namespace

int PointsX(int points, const wxSize& ppi) {
    return MulDiv(points, ppi.x, 72);
}

int PointsY(int points, const wxSize& ppi) {
    return MulDiv(points, ppi.y, 72);
}

wxSize TargetPpi(wxDC& dc, const wxSize& ppi) {
    // Both directions must be positive to count. The last resort of 96 keeps point lengths from
    // scaling by zero.
    if (ppi != wxDefaultSize && ppi.x > 0 && ppi.y > 0)
        return ppi;
    const wxSize own = dc.GetPPI();
    return own.x > 0 && own.y > 0 ? own : wxSize(96, 96);
}

std::string FormatTickValue(const char* format, double value) {
    return FormatC(format, value);
}

int ValueToPixelX(double x, const SPlotRect& plot, const SAxisRange& range, bool reversed) {
    // With edges 100 and 500 and a range of 0 to 10 a unit is 40 pixels, so 2.5 maps to column
    // 200, or to 400 when reversed. Equal limits divide by zero, and ToPixel turns the infinity or
    // NaN into a bounded int.
    const double s = static_cast<double>(plot.right - plot.left) / (range.v1 - range.v0);
    const double u = (x - range.v0) * s;
    return reversed ? ToPixel(plot.right - u) : ToPixel(plot.left + u);
}

// Inverts the unreversed mapping only: for a reversed axis the caller must mirror px within the
// plot first.
double PixelToValueX(int px, const SPlotRect& plot, const SAxisRange& range) {
    return (px - plot.left) /
               (static_cast<double>(plot.right - plot.left) / (range.v1 - range.v0)) +
           range.v0;
}

int ValueToPixelY(double y, const SPlotRect& plot, const SAxisRange& range, bool logarithmic,
                  int upperExponent, int lowerExponent, double logMantissa) {
    const double height = plot.bottom - plot.top;
    if (!logarithmic)
        return ToPixel(plot.bottom - height / (range.v1 - range.v0) * (y - range.v0));
    const double low = LowerLog(range, lowerExponent, logMantissa);
    const double high = UpperLog(range, upperExponent);
    // Here the height above the bottom is truncated, not the row: 10.5 pixels above a bottom of
    // 100 gives row 90, where the linear branch gives 89.
    return plot.bottom - ToPixel((LogOf(y) - low) * height / (high - low));
}

double PixelToValueY(int py, const SPlotRect& plot, const SAxisRange& range, bool logarithmic,
                     int upperExponent, int lowerExponent, double logMantissa) {
    const double height = plot.bottom - plot.top;
    if (!logarithmic)
        return (plot.bottom - py) / (height / (range.v1 - range.v0)) + range.v0;
    const double low = LowerLog(range, lowerExponent, logMantissa);
    const double high = UpperLog(range, upperExponent);
    const double m = low + (plot.bottom - py) * (high - low) / height;
    if (!std::isfinite(m))
        return m;
    // m = 2.5 splits into 2 and 0.5: pow gives about 3.162 and two multiplications make it 316.2.
    // For a negative m neither part is above 0, and the second loop divides.
    const double whole = std::trunc(m);
    double v = std::pow(10.0, m - whole);
    // The whole decades one by one, as a count of multiplications: no rounding of pow at large
    // exponents beyond what each step adds.
    const int decades = static_cast<int>(std::clamp(whole, -400.0, 400.0));
    // The clamp at 400 bounds the loops yet exceeds the exponents of a double, so extreme values
    // still end as infinity or 0.
    for (int k = 0; k < decades; ++k)
        v *= 10.0;
    for (int k = 0; k > decades; --k)
        v /= 10.0;
    return v;
}

double XAxisTickStep(const SAxisRange& range, int plotWidth, int labelWidth, bool limitStep) {
    const double d = range.v1 - range.v0;
    double s = StartStep(d, 1e-12);
    if (s == 0.0)
        return 0.0;
    // Each round counts the labels at step s, then divides s by ten before testing, so at the
    // break 100 * s is ten times the step just tried. With d = 10, labels 50 wide and a plot of
    // 600, step 1 needs 500 and fits, 0.1 needs 5000 and does not, and the result is 1.
    for (;;) {
        const double n = std::trunc(d / s);
        s /= 10.0;
        if (n * labelWidth >= plotWidth)
            break;
        // From a start step of 0.1 or more the search ends once 0.1 has been tried, so the result
        // is not below 1.
        if (limitStep && s <= 0.01)
            break;
        // A label that measures nothing never fills the width: the smallest step a label of
        // "%.12lg" can still tell apart ends the search.
        if (s < d * 1e-15 || s == 0.0)
            break;
    }
    return 100.0 * s;
}

double YAxisTickStep(const SAxisRange& range, int plotHeight, int labelHeight) {
    const double d = range.v1 - range.v0;
    double s = StartStep(d, 0.0);
    if (s == 0.0)
        return 0.0;
    // The search runs as for X, but a step also fails when neighbouring labels read alike: near
    // 123456789012 a step of 0.1 does not show in twelve digits, and the result is then ten times
    // that step.
    for (;;) {
        bool equalLabels = false;
        double v = 0.0;
        if (!FirstTick(range.v0, s, &v)) {
            equalLabels = true; // the step does not change the value: every label reads alike
        } else {
            std::string previous;
            bool first = true;
            while (v <= range.v1) {
                const std::string label = FormatTickValue("%.12lg", v);
                if (!first && label == previous) {
                    equalLabels = true;
                    break;
                }
                previous = label;
                first = false;
                const double next = v + s;
                if (next == v) {
                    equalLabels = true;
                    break;
                }
                v = next;
            }
        }
        const double n = std::trunc(d / s);
        s /= 10.0;
        if (n * labelHeight >= plotHeight || equalLabels)
            break;
        if (s == 0.0)
            break;
    }
    return 100.0 * s;
}

std::vector<double> AxisTickValues(const SAxisRange& range, double step, double minStep,
                                   double zero) {
    std::vector<double> values;
    if (!std::isfinite(step) || step <= 0.0 || !std::isfinite(range.v0) || !std::isfinite(range.v1))
        return values;
    double v = 0.0;
    if (!FirstTick(range.v0, step, &v))
        return values;
    // When step is smaller than minStep the ticks advance by minStep, so those after the first
    // need not be multiples of step.
    const double advance = std::max(minStep, step);
    while (v <= range.v1) {
        // Adding a step such as 0.1 repeatedly can miss 0 by a rounding error, which the label
        // would print. Only the stored value is corrected; v itself runs on unchanged.
        values.push_back(v > -zero && v < zero ? 0.0 : v);
        const double next = v + advance;
        if (next == v)
            break;
        v = next;
    }
    return values;
}

std::vector<SAxisTick> ComputeXAxisTicks(SAxisRange& range, const SPlotRect& plot, bool reversed,
                                         bool limitStep, const FTextMeasure& measure) {
    // The swap changes the caller's range, so later mappings with it agree with these ticks.
    // Unswapped, the width would be negative and yield no ticks. The direction of the axis comes
    // from reversed alone.
    SwapIfReversed(range);
    std::vector<SAxisTick> ticks;
    const double step = XAxisTickStep(range, plot.Width(), measure("MMMMMMM").width, limitStep);
    for (double v : AxisTickValues(range, step, 1e-12, 1e-12))
        ticks.push_back({v, FormatTickValue("%.12lg", v), ValueToPixelX(v, plot, range, reversed)});
    return ticks;
}

std::vector<SAxisTick> ComputeYAxisTicks(SAxisRange& range, const SPlotRect& plot,
                                         const FTextMeasure& measure, double zero) {
    SwapIfReversed(range);
    std::vector<SAxisTick> ticks;
    const double d = range.v1 - range.v0;
    const double start = StartStep(d, 0.0);
    if (start == 0.0)
        return ticks;
    // The label height the step search measures: that of the start step (every "%.8lg" text
    // of a power of ten is one line of the same font).
    const int height = measure(FormatTickValue("%.8lg", start)).height;
    const double step = YAxisTickStep(range, plot.Height(), height);
    for (double v : AxisTickValues(range, step, zero, zero))
        ticks.push_back(
            {v, FormatTickValue("%.12lg", v), ValueToPixelY(v, plot, range, false, 0, 0, 0.0)});
    return ticks;
}

std::vector<SLogAxisTick> ComputeLogYAxisTicks(const SAxisRange& range, const SPlotRect& plot,
                                               const SLogScale& scale) {
    std::vector<SLogAxisTick> ticks;
    if (!std::isfinite(range.v0) || !std::isfinite(range.v1))
        return ticks;
    auto row = [&](double v) {
        return ValueToPixelY(v, plot, range, true, scale.upperExponent, scale.lowerExponent,
                             scale.logMantissa);
    };
    // f is the distance between minor ticks in decade i and u the running value. With
    // lowerExponent 0 and range.v1 = 500, u runs 2 to 10, 20 to 100 and 200 to 500.
    double f = std::pow(10.0, scale.lowerExponent);
    double u = f;
    const int end = DecimalExponent(range.v1 - range.v0) + 1;
    for (int i = scale.lowerExponent; i < end; ++i) {
        int steps = 0;
        // The last u can pass v1 by less than one step; when the top edge stands for v1, the row
        // test drops it.
        while (steps < 9 && u < range.v1) {
            u += f;
            ++steps;
            const int r = row(u);
            if (r > plot.top && r < plot.bottom)
                ticks.push_back({u, r, false, 0});
        }
        // Nine steps of f lead from f to 10 f, the next decade. Its row was just added as a minor
        // tick, and the major entry follows on the same row. A decade cut short by v1 gets no
        // major tick.
        if (steps == 9) {
            const int r = row(u);
            if (r > plot.top && r < plot.bottom)
                ticks.push_back({u, r, true, i + 1});
        }
        f *= 10.0;
    }
    return ticks;
}

// ---- print preview

namespace {

// Compared by address, neither owned nor dereferenced. Reset it with null before that DC goes
// away, as a later DC could get the same address.
wxDC* g_previewDC = nullptr;
double g_previewScaleX = 1.0;
double g_previewScaleY = 1.0;

} // namespace

void SetPreviewDC(wxDC* dc, double scaleX, double scaleY) {
    g_previewDC = dc;
    g_previewScaleX = scaleX;
    g_previewScaleY = scaleY;
}

wxRect PreviewDeviceRect(wxDC& dc, const wxRect& rect) {
    if (&dc != g_previewDC)
        return rect;
    const wxPoint origin = dc.GetDeviceOrigin();
    const int left = static_cast<int>(rect.x * g_previewScaleX) + origin.x;
    const int top = static_cast<int>(rect.y * g_previewScaleY) + origin.y;
    // The far corner is scaled rather than the width, so adjoining rectangles still meet: at scale
    // 0.25, x = 6 and width 6 give 1 to 3, and a neighbour at 12 starts at 3.
    const int right = static_cast<int>((rect.x + rect.width) * g_previewScaleX) + origin.x;
    const int bottom = static_cast<int>((rect.y + rect.height) * g_previewScaleY) + origin.y;
    return wxRect(left, top, right - left, bottom - top);
}

void SelectClipRect(wxDC& dc, const wxRect& rect) {
    // SetClippingRegion intersects with the region already set, so the old one has to go first.
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(PreviewDeviceRect(dc, rect));
}

void SelectGridPen(wxDC& dc, bool printing) {
    if (printing)
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    else
        dc.SetPen(wxPen(wxColour(180, 180, 180), 1, wxPENSTYLE_DOT));
}

// ---- drawing

namespace {

FTextMeasure MeasureWith(wxDC& dc) {
    // The DC is captured by reference: the callback must not outlive it and measures with the font
    // set at the time of the call.
    return [&dc](const std::string& text) {
        const wxSize size = dc.GetTextExtent(wxString::FromUTF8(text));
        return STextSize{size.x, size.y};
    };
}

void DrawRightAligned(wxDC& dc, const wxString& text, int right, int centreY) {
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, right - size.x, centreY - size.y / 2);
}

} // namespace

void DrawXAxisTicks(SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                    bool grid, bool printing, bool reversed, bool limitStep, wxSize ppi) {
    ppi = TargetPpi(dc, ppi);
    (void)area; // the labels hang from the tick marks into the band below the plot
    // A copy, because the grid pen replaces the DC's pen in the loop; it is put back for each tick
    // and at the end.
    const wxPen tickPen = dc.GetPen();
    const std::vector<SAxisTick> ticks =
        ComputeXAxisTicks(range, plot, reversed, limitStep, MeasureWith(dc));
    const int below = plot.bottom + PointsY(4, ppi);
    for (const SAxisTick& tick : ticks) {
        const int c = tick.pixel;
        dc.SetPen(tickPen);
        dc.DrawLine(c, below, c, plot.bottom - PointsY(1, ppi));
        const wxString label = wxString::FromUTF8(tick.label);
        const wxSize size = dc.GetTextExtent(label);
        dc.DrawText(label, c - size.x / 2, below);
        // Grid lines on the plot's edge columns are left out. The others start 3 points above the
        // bottom, clear of the tick mark, which reaches up 1 point.
        if (grid && c > plot.left && c < plot.right - 1) {
            SelectGridPen(dc, printing);
            dc.DrawLine(c, plot.bottom - PointsY(3, ppi), c, plot.top);
        }
    }
    dc.SetPen(tickPen);
}

void DrawYAxisTicks(SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                    int labelOffset, bool grid, bool printing, wxSize ppi, double zero) {
    ppi = TargetPpi(dc, ppi);
    (void)area;
    const wxPen tickPen = dc.GetPen();
    const std::vector<SAxisTick> ticks = ComputeYAxisTicks(range, plot, MeasureWith(dc), zero);
    for (const SAxisTick& tick : ticks) {
        const int r = tick.pixel;
        dc.SetPen(tickPen);
        dc.DrawLine(plot.left - PointsX(4, ppi), r, plot.left + PointsX(1, ppi), r);
        DrawRightAligned(dc, wxString::FromUTF8(tick.label),
                         plot.left - labelOffset - PointsX(4, ppi), r);
        if (grid && r > plot.top && r < plot.bottom - 1) {
            SelectGridPen(dc, printing);
            dc.DrawLine(plot.left + PointsX(1, ppi), r, plot.right - PointsX(1, ppi), r);
        }
    }
    dc.SetPen(tickPen);
}

void DrawLogYAxisTicks(const SAxisRange& range, wxDC& dc, const wxRect& area, const SPlotRect& plot,
                       int labelOffset, bool grid, bool printing, const SLogScale& scale,
                       wxSize ppi) {
    ppi = TargetPpi(dc, ppi);
    (void)area;
    const wxPen tickPen = dc.GetPen();
    for (const SLogAxisTick& tick : ComputeLogYAxisTicks(range, plot, scale)) {
        const int r = tick.pixel;
        dc.SetPen(tickPen);
        if (!tick.major) {
            dc.DrawLine(plot.left - PointsX(2, ppi), r, plot.left + PointsX(1, ppi), r);
            continue;
        }
        dc.DrawLine(plot.left - PointsX(4, ppi), r, plot.left + PointsX(1, ppi), r);
        const wxString exponent = wxString::Format("%i", tick.exponent);
        const wxSize e = dc.GetTextExtent(exponent);
        const int right = plot.left - labelOffset - PointsX(4, ppi);
        DrawRightAligned(dc, exponent, right, r);
        // The 10 ends where the exponent begins and sits 8 points lower, so the pair reads as a
        // power of ten.
        DrawRightAligned(dc, "10", right - e.x, r + PointsY(8, ppi));
        // The top needs no test, since ComputeLogYAxisTicks gives only rows strictly inside the
        // plot.
        if (grid && r < plot.bottom - 1) {
            SelectGridPen(dc, printing);
            dc.DrawLine(plot.left + PointsX(1, ppi), r, plot.right - PointsX(1, ppi), r);
        }
    }
    dc.SetPen(tickPen);
}
