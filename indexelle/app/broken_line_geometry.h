// The arithmetic of Indexelle's graph window, without a window: where the plot rectangle lies
// in a drawing area, where a table point is drawn, which value a pixel shows, the range a zoom
// rectangle or a centring click gives, and the coordinates written into the status bar.
//
// They all work on the plot rectangle of the last drawing and the graph's current range, with
// the value axis linear or in decades (0 counts as 1e-10 there), through the shared axis
// mappings of the graph windows (common/ui/graph_axes.h); the wavelength axis is never
// reversed.
#pragma once

#include "common/ui/graph_axes.h"
#include "indexelle/broken_line_graph.h"

#include <wx/gdicmn.h>

#include <optional>
#include <string>

// The plot rectangle inside a drawing area: margins of 45, 10, 20 and 30 points (left, top,
// right, bottom) at the target's resolution.
SPlotRect BrokenLinePlotRect(const wxRect& area, const wxSize& ppi);

// The device column of a wavelength and the wavelength of a column.
int BrokenLineWavelengthToPixel(const CBrokenLineGraph& graph, const SPlotRect& plot, double x);
double BrokenLinePixelToWavelength(const CBrokenLineGraph& graph, const SPlotRect& plot, int px);
// The device row of a value and the value of a row, linear or logarithmic as the graph shows.
int BrokenLineValueToPixel(const CBrokenLineGraph& graph, const SPlotRect& plot, double y);
double BrokenLinePixelToValue(const CBrokenLineGraph& graph, const SPlotRect& plot, int py);
// The device point of a data pair; a negative value lies on the plot's lower edge.
wxPoint BrokenLineDataToPoint(const CBrokenLineGraph& graph, const SPlotRect& plot, double x,
                              double y);
// Inside the plot rectangle, right and bottom edges excluded.
bool BrokenLineInside(const SPlotRect& plot, const wxPoint& p);

// The range a zoom rectangle (its two corners, dragged either way) selects, or nothing where it
// is too narrow, too high or, in logarithmic view, reaches 1e-9 or below.
std::optional<SRIRange> BrokenLineZoomRange(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                            const wxPoint& from, const wxPoint& to);
// The range centred on a click, or nothing on the same conditions. In linear view a lower half
// reaching 0 or below shows 0 up to the current upper bound.
std::optional<SRIRange> BrokenLineCentreRange(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                              const wxPoint& click);

// "wavelength, value" with six decimals each under a point of the plot rectangle (edges
// included); empty over the margins.
std::string BrokenLineStatusText(const CBrokenLineGraph& graph, const SPlotRect& plot,
                                 const wxPoint& p);
