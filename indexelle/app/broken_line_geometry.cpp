/*
 * Converts between table values and device pixels, and turns mouse positions into new ranges or
 * status text. The conversion functions hand the graph's current range, and for values its decade
 * scale, to the shared axis mappings; the point, range and text functions are built on them.
 * Nothing is stored here: graph and plot are only read, and a caller applies a returned range
 * itself. In logarithmic view the graph's exponents must already match its current range, or rows
 * and values no longer correspond.
 */
#include "indexelle/app/broken_line_geometry.h"

#include "common/mul_div.h"
#include "common/number_text.h"

#include <algorithm>
#include <cmath>

namespace {

// The zoom and centre limits: narrower ranges lose their ticks and the spline's resolution,
// higher ones leave the pixel arithmetic, and decades below 1e-9 hold nothing of a table.
constexpr double kMinWavelengthSpan = 1e-6;
constexpr double kMinValueSpan = 1e-7;
constexpr double kMaxValue = 2147483647.0;
constexpr double kMinLogValue = 1e-9;

SAxisRange XRange(const CBrokenLineGraph& graph) {
    return {graph.GetCurrentRange().x0, graph.GetCurrentRange().x1};
}

SAxisRange YRange(const CBrokenLineGraph& graph) {
    return {graph.GetCurrentRange().y0, graph.GetCurrentRange().y1};
}

// The zoom rectangle compares its bounds as leading digits: each divided by 10 until it is at
// most 1 in magnitude.
double Scaled(double v) {
    // 550 becomes 55, 5.5 and then 0.55. A finite double needs at most 309 divisions, so the guard
    // ends the loop only for infinity, which no division reduces; NaN fails the comparison and is
    // returned at once.
    int guard = 0;
    while (std::fabs(v) > 1.0 && guard++ < 400)
        v /= 10.0;
    return v;
}

bool Acceptable(const CBrokenLineGraph& graph, const SRIRange& r, double dx, double dy) {
    // Because the comparisons are negated, a NaN span or upper bound is refused too. A span
    // exactly at its limit is refused as well.
    if (!(dx > kMinWavelengthSpan) || !(dy > kMinValueSpan) || !(r.y1 < kMaxValue))
        return false;
    return !graph.Switches().logarithmic || r.y0 > kMinLogValue;
}

} // namespace

// A point is 1/72 inch, so at 96 pixels per inch the left margin is 60 pixels and the bottom one
// 40. Left plus width is one past the last column, which makes right and bottom exclusive edges.
SPlotRect BrokenLinePlotRect(const wxRect& area, const wxSize& ppi) {
    return {area.GetLeft() + MulDiv(45, ppi.x, 72), area.GetTop() + MulDiv(10, ppi.y, 72),
            area.GetLeft() + area.GetWidth() - MulDiv(20, ppi.x, 72),
            area.GetTop() + area.GetHeight() - MulDiv(30, ppi.y, 72)};
}

int BrokenLineWavelengthToPixel(const CBrokenLineGraph& graph, const SPlotRect& plot, double x) {
    return ValueToPixelX(x, plot, XRange(graph), false);
}

double BrokenLinePixelToWavelength(const CBrokenLineGraph& graph, const SPlotRect& plot, int px) {
    return PixelToValueX(px, plot, XRange(graph));
}

// Passes the same scale as BrokenLinePixelToValue; change the two together, or a drawn point and
// the value read under it drift apart.
int BrokenLineValueToPixel(const CBrokenLineGraph& graph, const SPlotRect& plot, double y) {
    return ValueToPixelY(y, plot, YRange(graph), graph.Switches().logarithmic,
                         graph.GetUpperExponent(), graph.GetLowerExponent(),
                         graph.GetLogMantissa());
}

double BrokenLinePixelToValue(const CBrokenLineGraph& graph, const SPlotRect& plot, int py) {
    return PixelToValueY(py, plot, YRange(graph), graph.Switches().logarithmic,
                         graph.GetUpperExponent(), graph.GetLowerExponent(),
                         graph.GetLogMantissa());
}

wxPoint BrokenLineDataToPoint(const CBrokenLineGraph& graph, const SPlotRect& plot, double x,
                              double y) {
    const int px = BrokenLineWavelengthToPixel(graph, plot, x);
    // A negative value has no logarithm, so it skips the mapping in both views.
    if (y < 0.0)
        return {px, plot.bottom};
    return {px, BrokenLineValueToPixel(graph, plot, y)};
}

bool BrokenLineInside(const SPlotRect& plot, const wxPoint& p) {
    return p.x >= plot.left && p.x < plot.right && p.y >= plot.top && p.y < plot.bottom;
}

std::optional<SRIRange> BrokenLineZoomRange(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                            const wxPoint& from, const wxPoint& to) {
    // The rectangle as the user sees it, whichever corner the drag started from.
    const int left = std::min(from.x, to.x);
    const int right = std::max(from.x, to.x);
    const int top = std::min(from.y, to.y);
    const int bottom = std::max(from.y, to.y);
    SRIRange r;
    r.x0 = BrokenLinePixelToWavelength(graph, plot, left);
    r.x1 = BrokenLinePixelToWavelength(graph, plot, right);
    // Device rows grow downwards, so the top row gives the upper bound.
    r.y1 = std::max(0.0, BrokenLinePixelToValue(graph, plot, top));
    r.y0 = std::max(0.0, BrokenLinePixelToValue(graph, plot, bottom));
    if (std::isnan(r.y0) || std::isnan(r.y1))
        return std::nullopt;
    // The limits apply to the scaled bounds: 500 to 500.0005 gives a difference of 5e-7 and is
    // refused, though the plain span is 5e-4.
    const double dx = std::fabs(Scaled(r.x1) - Scaled(r.x0));
    const double dy = std::fabs(Scaled(r.y1) - Scaled(r.y0));
    if (!Acceptable(graph, r, dx, dy))
        return std::nullopt;
    return r;
}

std::optional<SRIRange> BrokenLineCentreRange(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                              const wxPoint& click) {
    // Half the plot on either side of the click keeps the scale: with columns 100 to 700, a click
    // at 500 asks for 200 to 800, partly beyond the plot.
    const int hw = (plot.right - plot.left) / 2;
    const int hh = (plot.bottom - plot.top) / 2;
    SRIRange r;
    r.x0 = BrokenLinePixelToWavelength(graph, plot, click.x - hw);
    r.x1 = BrokenLinePixelToWavelength(graph, plot, click.x + hw);
    r.y0 = BrokenLinePixelToValue(graph, plot, click.y + hh);
    if (r.y0 > 0.0) {
        r.y1 = BrokenLinePixelToValue(graph, plot, click.y - hh);
    } else {
        // The click's height no longer counts here: with 0 to 4 in view, a click at 1 would reach
        // -1, so 0 to 4 stays. In logarithmic view a lower bound of 0 is then refused below.
        r.y0 = 0.0;
        r.y1 = BrokenLinePixelToValue(graph, plot, plot.top);
    }
    // Unlike the zoom, this compares the plain spans.
    if (!Acceptable(graph, r, std::fabs(r.x1 - r.x0), std::fabs(r.y1 - r.y0)))
        return std::nullopt;
    return r;
}

std::string BrokenLineStatusText(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                 const wxPoint& p) {
    // Unlike BrokenLineInside, the right and bottom edges count, so the range's end values can be
    // read there.
    if (p.x < plot.left || p.x > plot.right || p.y < plot.top || p.y > plot.bottom)
        return {};
    return FormatC("%lf", BrokenLinePixelToWavelength(graph, plot, p.x)) + ", " +
           FormatC("%lf", BrokenLinePixelToValue(graph, plot, p.y));
}
