/*
 * Draws a graph of functions with its axes, captions, range marks and legend, on the screen or
 * into a printing rectangle, and turns mouse, menu and dialog input into changes of the graph's
 * state. OnPaint draws into an off-screen picture and copies it to the window; DrawGraph does the
 * drawing for both targets. It first stores the plot area, which the steps for ranges, curves and
 * legend read back. The mouse handlers let the state react first, then redraw if it changed, and
 * finally set the cursor, because a gesture may have switched the tool mode.
 */
#include "gui/graphs/functions_wnd.h"

#include "common/mul_div.h"
#include "common/ui/fonts.h"
#include "common/ui/menu_resource.h"
#include "common/ui/node_marker.h"
#include "gui/core/function_set.h"
#include "gui/core/function_units.h"
#include "gui/core/open_result.h"
#include "gui/core/project_doc.h"
#include "gui/graphs/functions_wnd_host.h"
#include "gui/graphs/graph_menus.h"
#include "gui/graphs/lvx_plot_dialog.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const char* const kFace = "MS Sans Serif";
const wxColour kLegendFill(255, 255, 200);
const wxColour kArrowOutline(0, 0, 120);
const wxColour kArrowFill(0, 0, 190);
const wxColour kRangeColour(180, 0, 180);

// One hook shared by all these windows and built on first use. While it is empty, TrackPopup shows
// menus itself.
CFunctionsWnd::FPopupHook& PopupHook() {
    static CFunctionsWnd::FPopupHook hook;
    return hook;
}

// The balance-warning marker: a white disc of `radius` ringed by a one-pixel circle of the
// colour, centred in a square of 2 radius + 3 pixels, transparent around it.
wxBitmap DiscBitmap(int radius, const wxColour& colour) {
    // For a radius of 7 the side is 17 and the centre is pixel 8, so the ring runs from pixel 1 to
    // 15 with a transparent pixel left on each side.
    const int side = 2 * radius + 3;
    wxImage image(side, side);
    // A wxImage has no alpha channel until this call, and SetAlpha needs one.
    image.InitAlpha();
    const double centre = radius + 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            // The ring is tested before the disc because the two overlap by half a pixel. With
            // radius 7 a distance of 6.8 is ring, 6.4 is white inside and 7.6 is transparent.
            if (std::fabs(d - radius) < 0.5) {
                image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
                image.SetAlpha(x, y, 255);
            } else if (d < radius) {
                image.SetRGB(x, y, 255, 255, 255);
                image.SetAlpha(x, y, 255);
            } else {
                image.SetAlpha(x, y, 0);
            }
        }
    return wxBitmap(image);
}

// A function's colour, 0x00BBGGRR.
wxColour ColourOf(const CFunction& fn) {
    // Red sits in the lowest byte: 0x0000B4FF gives red 255, green 180 and blue 0.
    const uint32_t c = fn.GetColor();
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A point size suits the device when it already has the wanted resolution; otherwise the font is
// sized for the vertical resolution asked for, so that text keeps its proportion to the layout.
wxFont GraphFont(wxDC& dc, const wxSize& ppi, double points) {
    const wxSize own = dc.GetPPI();
    if (own == ppi)
        return MakeFont(kFace, points);
    return MakeDeviceFont(dc, ppi.y, kFace, points);
}

// The text drawn on one line in a rectangle, vertically centred; horizontally at its left,
// centred or at its right.
enum class EAlign { Left, Centre, Right };
void DrawTextIn(wxDC& dc, const wxString& text, int left, int top, int right, int bottom,
                EAlign align) {
    // Nothing is cut or wrapped here: a text wider than the rectangle runs out past its left edge
    // when right-aligned and past both edges when centred. Centred between 100 and 200, a text 60
    // wide starts at 120.
    const wxSize size = dc.GetTextExtent(text);
    int x = left;
    if (align == EAlign::Centre)
        x = (left + right - size.x) / 2;
    else if (align == EAlign::Right)
        x = right - size.x;
    dc.DrawText(text, x, (top + bottom - size.y) / 2);
}

} // namespace

CFunctionsWnd::CFunctionsWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    // Keeps the system from erasing the background before a paint, which would flicker between two
    // pictures.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CFunctionsWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CFunctionsWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CFunctionsWnd::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CFunctionsWnd::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CFunctionsWnd::OnWheel, this);
    Bind(wxEVT_RIGHT_UP, &CFunctionsWnd::OnRightUp, this);
    Bind(wxEVT_RIGHT_DCLICK, &CFunctionsWnd::OnRightDClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CFunctionsWnd::OnCaptureLost, this);
    // The unit popups are tracked with this window as their owner, so their commands arrive here
    // and not at the parent.
    for (const auto* table : {&GraphUnitCommands()})
        for (const SUnitCommand& c : *table)
            Bind(wxEVT_MENU, &CFunctionsWnd::OnUnitCommand, this, WxIdOfResource(c.id));
    m_mode = GRAPH_TOOL_NONE;
    ShowModeCursor();
}

CFunctionsWnd::~CFunctionsWnd() {
    // wxWidgets wants the capture given back before its window goes, which matters when the window
    // is destroyed in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
    m_shadow.Release();
}

void CFunctionsWnd::SetPopupHook(FPopupHook hook) {
    PopupHook() = std::move(hook);
}

// Returns a copy of the last picture drawn off-screen, or an invalid image while there is no such
// picture.
wxImage CFunctionsWnd::GetPictureImage() const {
    if (m_shadow.GetDC() == nullptr)
        return wxImage();
    const wxSize size = m_shadow.GetSize();
    wxBitmap copy(size);
    wxMemoryDC target(copy);
    target.Blit(0, 0, size.x, size.y, m_shadow.GetDC(), 0, 0);
    // The bitmap has to leave the DC before it is read, or the copied pixels may not have reached
    // it yet.
    target.SelectObject(wxNullBitmap);
    return copy.ConvertToImage();
}

// Update paints at once instead of waiting for the event queue, so the picture keeps up with a
// drag.
void CFunctionsWnd::RedrawNow() {
    Refresh(false);
    Update();
}

// ---- painting

void CFunctionsWnd::OnPaint(wxPaintEvent&) {
    // The paint DC is created even when nothing is drawn: on Windows it is what marks the area as
    // painted, and without it paint events would keep coming.
    wxPaintDC dc(this);
    if (GetCurrentGraph() == nullptr)
        return;
    if (!m_shadow.Prepare(&dc, GetClientSize()))
        return;
    DrawGraph(*m_shadow.GetDC(), nullptr);
    m_shadow.BlitTo(dc);
}

// A null rectangle means the screen and the whole client area; a given one means printing, which
// changes the line widths and makes the legend start at its first entry without scroll arrows. The
// font and the smoothing mode are restored at the end, but not the pen, brush or text colour.
void CFunctionsWnd::DrawGraph(wxDC& dc, const wxRect* rect, wxSize ppi) {
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    const bool printing = rect != nullptr;
    const wxRect drawing = printing ? *rect : wxRect(GetClientSize());
    ppi = TargetPpi(dc, ppi);
    const wxFont oldFont = dc.GetFont();
    // Lines, frames and markers on whole pixels, as the picture's sizes are given: no smoothing
    // (which also makes a frame of many curves several times slower to draw).
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // A DC without a graphics context has no smoothing to turn off, so nothing is restored for it
    // either.
    const wxAntialiasMode oldAntialias = gc != nullptr ? gc->GetAntialiasMode() : wxANTIALIAS_NONE;
    if (gc != nullptr)
        gc->SetAntialiasMode(wxANTIALIAS_NONE);

    SelectClipRect(dc, drawing);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(drawing);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);

    const SPlotRect r = PlotRectOf(drawing);
    const SPlotRect p = PlotAreaOf(r, ppi);
    // Must come before the ranges, curves and legend, which take the plot area from m_plot and not
    // from a parameter.
    SetPlotArea(p);
    UpdateLogScale(*graph);

    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(p.ToWx());

    const wxFont font10 = GraphFont(dc, ppi, 10);
    const wxFont font8 = GraphFont(dc, ppi, 8);

    // The X caption, centred below the plot.
    dc.SetFont(font10);
    const wxString xCaption = wxString::FromUTF8(GetXAxisCaption(*graph));
    const int middle = (p.left + p.right) / 2;
    const int xWidth = dc.GetTextExtent(xCaption).x + 2;
    DrawTextIn(dc, xCaption, middle - xWidth / 2, p.bottom, middle + xWidth / 2, r.bottom,
               EAlign::Centre);
    // The Y caption reads upward along the right side, centred on the plot's middle.
    const wxString yCaption = wxString::FromUTF8(GetYAxisCaption(*graph));
    const wxSize yExtent = dc.GetTextExtent(yCaption);
    const int m = (p.top + p.bottom) / 2;
    // Text turned by 90 degrees runs upward from its starting point, so it starts half its length
    // below the middle. With a middle of 200 and a length of 80 it reaches from row 240 up to 160.
    dc.DrawRotatedText(yCaption, p.right + PointsX(6, ppi), m + yExtent.x / 2, 90.0);

    dc.SetFont(font8);
    dc.SetPen(wxPen(*wxBLACK, 1));
    const SBoundsBox& v = m_options.view;
    if (!graph->IsEmpty()) {
        // A view without width has no interval to divide, so it gets no x ticks.
        if (std::fabs(v.xMax - v.xMin) > 1e-12) {
            SAxisRange x{v.xMin, v.xMax};
            DrawXAxisTicks(x, dc, drawing, p, m_options.showGrid, printing, m_options.reverseX,
                           graph->GetXType() == AXIS_TYPE_DISCRETE, ppi);
        }
        const int g = PointsX(2, ppi);
        // Tested before the flat case, so a logarithmic axis gets its ticks even when the view has
        // no height. It is also labelled from the data bounds, whereas the linear axes use the
        // view.
        if (graph->logY) {
            DrawLogYAxisTicks({m_options.dataBounds.yMin, m_options.dataBounds.yMax}, dc, drawing,
                              p, g, m_options.showGrid, printing, m_log, ppi);
        } else if (std::fabs(v.yMax - v.yMin) > 1e-11) {
            SAxisRange y{v.yMin, v.yMax};
            DrawYAxisTicks(y, dc, drawing, p, g, m_options.showGrid, printing, ppi);
        } else if (graph->GetFunctionCount() == 1) {
            // A flat view has no span for ticks. A single function gets one value beside the
            // middle row, the same row on which DrawCurves draws it; with several functions no
            // label is drawn.
            const int mr = r.top + (r.bottom - r.top) / 2;
            const wxString label = wxString::FromUTF8(FormatTickValue("%lg", RowToValue(mr)));
            const int h = dc.GetTextExtent(label).y;
            DrawTextIn(dc, label, r.left, mr - h / 2, p.left - g, mr + h / 2, EAlign::Right);
        }
    }
    if (m_options.showRanges)
        DrawRanges(dc, *graph, ppi);
    // Curves of a zoomed view would otherwise run over the ticks and captions. The legend replaces
    // this region with its own, so it is removed again afterwards.
    SelectClipRect(dc, p.ToWx());
    DrawCurves(dc, *graph, r, printing, ppi);
    if (m_options.showLegend)
        DrawLegend(dc, *graph, printing, ppi);
    dc.DestroyClippingRegion();
    dc.SetFont(oldFont);
    if (gc != nullptr)
        gc->SetAntialiasMode(oldAntialias);
}

// Marks the scanned ranges of the current function's parameter along the lower edge of the plot: a
// short tick at each end and a two-pixel bar between them. Nothing is drawn without a current
// function or an open plan, or when the key's variant is not 0.
void CFunctionsWnd::DrawRanges(wxDC& dc, const CFunctionSet& graph, const wxSize&) {
    const CFunction* fn = graph.FindFunction(GetCurrentFunctionKey());
    CScanParams* plan = GetOpenScanParams();
    if (fn == nullptr || plan == nullptr)
        return;
    const SFunctionKeyFields k = UnpackFunctionKey(fn->firstKey);
    if (k.variant != 0)
        return;
    // The ranges are asked for in the unit of the x axis, so their ends can go straight into
    // ValueToColumn.
    const int unit = ParamUnitFromAxisUnit(graph.GetXUnit());
    int count = 0;
    std::vector<std::pair<double, double>> ranges;
    // The range getters fill these along with the limits; only start and end are used here.
    int n = 0, l = 0, index = 0, number = 0;
    bool nOwn = false, lOwn = false;
    switch (k.parameterClass) {
    case FUNCTION_KEY_CLASS_INT:
        if (ScanInt_GetRangeCount(plan, k.kind, &count))
            for (int i = 0; i < count; ++i) {
                int start = 0, end = 0, step = 0;
                if (ScanInt_GetRangeInUnit(plan, k.kind, i, unit, &start, &end, &step, &n, &l,
                                           &nOwn, &lOwn, &index, &number))
                    ranges.emplace_back(start, end);
            }
        break;
    case FUNCTION_KEY_CLASS_REAL:
        if (ScanReal_GetRangeCount(plan, k.kind, &count))
            for (int i = 0; i < count; ++i) {
                double start = 0, end = 0, step = 0;
                if (ScanReal_GetRangeInUnit(plan, k.kind, i, unit, &start, &end, &step, &n, &l,
                                            &nOwn, &lOwn, &index, &number))
                    ranges.emplace_back(start, end);
            }
        break;
    case FUNCTION_KEY_CLASS_ITEM:
        // The count and the ranges are asked for with the same scanning value plus 50, so the loop
        // limit belongs to the ranges being read.
        if (ScanLB_GetRangeCount(plan, k.kind, k.item, k.scanning + 50, &count))
            for (int i = 0; i < count; ++i) {
                double start = 0, end = 0, step = 0;
                if (ScanLB_GetRangeInUnit(plan, k.kind, k.item, i, unit, &start, &end, &step, &n,
                                          &l, &nOwn, &lOwn, k.scanning + 50, &number))
                    ranges.emplace_back(start, end);
            }
        break;
    default:
        return;
    }
    const SPlotRect& p = m_plot;
    dc.SetPen(wxPen(kRangeColour, 1));
    for (const auto& [start, end] : ranges) {
        // An end outside the plot gets no tick and is moved to the nearest edge. In a plot from
        // column 100 to 500, ends at 50 and 300 give one tick at 300 and a bar from 100 to 300. A
        // range wholly to one side has both ends moved to the same edge and draws no bar.
        int c[2] = {ValueToColumn(start), ValueToColumn(end)};
        for (int& column : c) {
            if (column > p.left && column < p.right)
                dc.DrawLine(column, p.bottom - 10, column, p.bottom);
            else
                column = std::clamp(column, p.left, p.right);
        }
        // Compared for inequality, not order, because on a reversed axis the start lies to the
        // right of the end.
        if (c[0] != c[1]) {
            dc.DrawLine(c[0], p.bottom - 1, c[1], p.bottom - 1);
            dc.DrawLine(c[0], p.bottom - 2, c[1], p.bottom - 2);
        }
    }
}

void CFunctionsWnd::DrawPointMarker(wxDC& dc, const wxPoint& point, int plotBottom,
                                    const wxColour& colour, bool warning, const wxSize& ppi) {
    if (!warning) {
        DrawNodeMarker(dc, point, colour, ppi);
    } else {
        // The radius grows with the resolution: 7 pixels at 144 ppi, 14 at 288. Shifting the
        // bitmap by radius + 1 puts its centre pixel on the point.
        const int radius = MulDiv(7, ppi.x, 144);
        dc.DrawBitmap(DiscBitmap(radius, colour), point.x - radius - 1, point.y - radius - 1, true);
    }
    if (m_options.showRanges) {
        const wxPen pen = dc.GetPen();
        dc.SetPen(wxPen(kRangeColour, 1));
        dc.DrawLine(point.x, plotBottom, point.x, plotBottom - 8);
        dc.SetPen(pen);
    }
}

// Draws the functions in entry order, so later curves cover earlier ones. A view without height
// turns each function into a level line or a single marker; otherwise solid runs join neighbouring
// drawable points, dashes bridge the gaps, and points that no solid line reaches get a marker.
void CFunctionsWnd::DrawCurves(wxDC& dc, const CFunctionSet& graph, const SPlotRect& area,
                               bool printing, const wxSize& ppi) {
    const SBoundsBox& v = m_options.view;
    const SPlotRect& p = m_plot;
    const FunctionKey current = GetCurrentFunctionKey();
    // The linear y ticks in DrawGraph use the opposite test with the same limit; change the two
    // together.
    const bool flat = std::fabs(v.yMax - v.yMin) <= 1e-11;
    const bool narrowX = std::fabs(v.xMax - v.xMin) < 1e-12;
    const int mr = area.top + (area.bottom - area.top) / 2;
    const int mc = area.left + (area.right - area.left) / 2;
    for (const auto& entry : graph.GetEntries()) {
        const CFunction& fn = entry.second;
        const SFunctionPoints* points = fn.GetPoints();
        if (points == nullptr || points->points.empty())
            continue;
        const std::vector<SFunctionPoint>& pts = points->points;
        const int count = static_cast<int>(pts.size());
        const wxColour colour = ColourOf(fn);
        const bool variant0 = UnpackFunctionKey(fn.firstKey).variant == 0;
        // Only functions of variant 0 can show a warning, so PointWarning isn't asked about the
        // others.
        auto warningAt = [&](int k) { return variant0 && PointWarning(fn, k); };
        if (flat) {
            dc.SetPen(wxPen(colour, 1));
            if (v.xMin == v.xMax) {
                // Stays -1 when no point is drawable; the marker is then a plain one and the
                // warning test is never given a negative index.
                int firstValid = -1;
                for (int k = 0; k < count && firstValid < 0; ++k)
                    if (IsDrawablePoint(pts[static_cast<size_t>(k)]))
                        firstValid = k;
                DrawPointMarker(dc, wxPoint(mc, mr), p.bottom, colour,
                                firstValid >= 0 && warningAt(firstValid), ppi);
            } else {
                // The level line spans from the first to the last x, whatever lies between, and
                // its end markers carry no warning.
                const wxPoint a(ValueToColumn(pts.front().x), mr);
                const wxPoint b(ValueToColumn(pts.back().x), mr);
                dc.DrawLine(a, b);
                if (m_options.showNodes) {
                    DrawPointMarker(dc, a, p.bottom, colour, false, ppi);
                    DrawPointMarker(dc, b, p.bottom, colour, false, ppi);
                }
            }
            continue;
        }
        // On the screen the current function is drawn twice as wide as the others to stand out; in
        // print all have the same width. The pen below takes at least 1, as two points may round
        // down to nothing at a low resolution.
        const int width = printing ? PointsY(2, ppi) : (fn.firstKey == current ? 2 : 1);
        const wxPen solid(colour, std::max(1, width), wxPENSTYLE_SOLID);
        const wxPen dashed(colour, 1, wxPENSTYLE_LONG_DASH);
        auto at = [&](int k) {
            const SFunctionPoint& q = pts[static_cast<size_t>(k)];
            // In a view without width the points share the plot's middle column, so the curve
            // becomes a vertical line there.
            return wxPoint(narrowX ? (p.left + p.right) / 2 : ValueToColumn(q.x), ValueToRow(q.y));
        };
        // Indexes before the start or past the end count as not drawable, so the neighbour tests
        // below can ask for k - 1 and k + 1 freely.
        auto valid = [&](int k) {
            return k >= 0 && k < count && IsDrawablePoint(pts[static_cast<size_t>(k)]);
        };
        // Markers go on top of the line: drawn as the line reaches them, and for a function of
        // variant 0 once more after the whole line. The first drawing of those is left out (the
        // second covers it exactly), and the line's solid runs are drawn as one polyline each,
        // which the toolkit strokes at once.
        std::vector<int> markers;
        std::vector<wxPoint> run;
        // Draws the solid line gathered so far and starts afresh. It has to run before anything
        // that must lie on top of that line, and once after the loop for the last run.
        auto flush = [&] {
            if (run.size() >= 2) {
                dc.SetPen(solid);
                dc.DrawLines(static_cast<int>(run.size()), run.data());
            }
            run.clear();
        };
        auto mark = [&](int k, const wxPoint& at) {
            markers.push_back(k);
            if (!variant0) {
                // Puts the line under the marker. The run is empty afterwards, and the loop begins
                // the next one at the marked point, so the curve continues without a gap.
                flush();
                DrawPointMarker(dc, at, p.bottom, colour, warningAt(k), ppi);
            }
        };
        wxPoint position = valid(0) ? at(0) : wxPoint(0, 0);
        // Set when the curve starts with undrawable points, which get no dashes. With points bad,
        // good, good, bad, good, the second only sets the position, the third makes a solid line
        // from it, and the fifth is reached by dashes and gets a marker.
        bool movePending = !valid(0);
        if (valid(0) && (m_options.showNodes || (count > 1 && !valid(1))))
            mark(0, position);
        for (int k = 1; k < count; ++k) {
            if (!valid(k))
                continue;
            const wxPoint target = at(k);
            if (movePending) {
                movePending = false;
            } else if (valid(k - 1)) {
                // A run begins with the point before the current one, so it holds at least two
                // points once anything is in it.
                if (run.empty())
                    run.push_back(position);
                run.push_back(target);
            } else {
                // A run of invalid points inside the curve, bridged by a dashed segment (as wide
                // as the curve in one-pixel lines).
                flush();
                dc.SetPen(dashed);
                if (width > 1) {
                    const bool horizontal =
                        std::abs(target.x - position.x) > std::abs(target.y - position.y);
                    // The offsets go across the segment's main direction, since along it the lines
                    // would mostly cover each other. Width 3 gives offsets -1, 0 and 1; width 2
                    // gives -1 and 0.
                    for (int o = -width / 2; o < width - width / 2; ++o) {
                        const wxPoint d = horizontal ? wxPoint(0, o) : wxPoint(o, 0);
                        dc.DrawLine(position + d, target + d);
                    }
                } else {
                    dc.DrawLine(position, target);
                }
            }
            position = target;
            // A point with no drawable neighbour belongs to no solid line, so it is marked even
            // when nodes are switched off.
            if (m_options.showNodes || (!valid(k - 1) && (k == count - 1 || !valid(k + 1))))
                mark(k, position);
        }
        flush();
        if (variant0)
            DrawPointMarkers(dc, fn, markers, at, colour, ppi);
    }
}

void CFunctionsWnd::DrawPointMarkers(wxDC& dc, const CFunction& fn, const std::vector<int>& markers,
                                     const std::function<wxPoint(int)>& at, const wxColour& colour,
                                     const wxSize& ppi) {
    // The markers of one function as DrawPointMarker draws them, by kind: one brush and pen per
    // kind instead of per marker, which a picture of thousands of points repaints at every
    // gesture step.
    std::vector<wxPoint> squares, discs;
    // Splitting by warning also sets the order: discs are drawn after the squares, so a
    // neighbouring square can't hide a warning.
    for (int k : markers)
        (PointWarning(fn, k) ? discs : squares).push_back(at(k));
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    for (const wxPoint& q : squares) {
        const wxRect square = NodeMarkerRect(q, ppi);
        if (square.width > 0 && square.height > 0)
            dc.DrawRectangle(square);
    }
    if (!discs.empty()) {
        // The disc stamped from one picture of it: the toolkit fills and strokes a circle far
        // more slowly than it copies a small bitmap.
        const int radius = MulDiv(7, ppi.x, 144);
        const wxBitmap disc = DiscBitmap(radius, colour);
        for (const wxPoint& q : discs)
            dc.DrawBitmap(disc, q.x - radius - 1, q.y - radius - 1, true);
    }
    if (m_options.showRanges) {
        dc.SetPen(wxPen(kRangeColour, 1));
        for (int k : markers) {
            const wxPoint q = at(k);
            dc.DrawLine(q.x, m_plot.bottom, q.x, m_plot.bottom - 8);
        }
    }
    dc.SetPen(pen);
    dc.SetBrush(brush);
}

// Lists the functions in a box at the plot's upper right, two lines of text each. While drawing,
// it records the rectangles of the scroll arrows and the last scroll position, and it leaves its
// own clipping region set for the caller to remove.
void CFunctionsWnd::DrawLegend(wxDC& dc, const CFunctionSet& graph, bool printing,
                               const wxSize& ppi) {
    const SPlotRect& p = m_plot;
    const int row = PointsY(22, ppi);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(wxBrush(kLegendFill));
    if (graph.IsEmpty()) {
        const wxRect box(wxPoint(p.right - PointsX(160, ppi), p.top),
                         wxPoint(p.right - PointsX(5, ppi) - 1, p.top + PointsY(100, ppi) - 1));
        // The box has a fixed size in points and may be larger than a small plot, so the plot's
        // clipping is lifted first.
        dc.DestroyClippingRegion();
        dc.DrawRectangle(box);
        DrawTextIn(dc, "There are no functions.", box.x, box.y, box.x + box.width,
                   box.y + box.height, EAlign::Centre);
        return;
    }
    const int n = graph.GetFunctionCount();
    // The texts are gathered before anything is drawn because the widest one sets the width of the
    // box.
    std::vector<std::pair<wxString, wxString>> lines;
    int widest = 0;
    for (const auto& entry : graph.GetEntries()) {
        const wxString name = wxString::FromUTF8(GetFunctionLegendName(entry.second, graph));
        const wxString caption = wxString::FromUTF8(GetFunctionListCaption(entry.second));
        widest = std::max({widest, dc.GetTextExtent(name).x, dc.GetTextExtent(caption).x});
        lines.emplace_back(name, caption);
    }
    SPlotRect l = p;
    l.left = p.right - widest - PointsX(27, ppi);
    l.right = p.right - PointsX(5, ppi);
    // The height is 22 points per function plus 4, so 3 functions take 70 points; it is limited to
    // end 10 points above the bottom of the plot.
    l.bottom = std::min(p.bottom - PointsY(10, ppi), p.top + n * row + PointsY(4, ppi));
    const int arrowLeft = l.left - PointsX(12, ppi);
    SetLegendArrows(wxRect(wxPoint(arrowLeft, l.top), wxPoint(l.left, l.top + row - 1)),
                    wxRect(wxPoint(arrowLeft, l.bottom - row), wxPoint(l.left, l.bottom - 1)));
    dc.DestroyClippingRegion();
    dc.DrawRectangle(l.ToWx());
    // The region reaches left to the arrows and leaves out the frame's top and bottom lines, so
    // rows that don't fit are cut without covering the frame.
    SelectClipRect(dc, wxRect(wxPoint(arrowLeft, l.top + 1), wxPoint(l.right - 1, l.bottom - 2)));

    // Paper can't be scrolled, so a print ignores the scroll position.
    const int first = printing ? 0 : m_legendFirst;
    for (int k = 1; k <= n; ++k) {
        if (k <= first)
            continue;
        // Counts rows from 1 after the scrolled-off entries: with first = 2 the third function
        // gets row 1. Its base y0 lies one row below the top, and name, caption and colour square
        // are placed relative to it.
        const int j = k - first;
        const int y0 = l.top + j * row;
        const CFunction& fn = graph.GetEntries()[static_cast<size_t>(k - 1)].second;
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.SetBrush(wxBrush(ColourOf(fn)));
        dc.DrawRectangle(wxRect(wxPoint(l.left + PointsX(6, ppi), y0 - PointsY(11, ppi)),
                                wxPoint(l.left + PointsX(12, ppi) - 1, y0 - PointsY(5, ppi) - 1)));
        const int textLeft = l.left + PointsX(18, ppi);
        DrawTextIn(dc, lines[static_cast<size_t>(k - 1)].first, textLeft, y0 - PointsY(18, ppi),
                   l.right, y0 - PointsY(8, ppi), EAlign::Left);
        DrawTextIn(dc, lines[static_cast<size_t>(k - 1)].second, textLeft, y0 - PointsY(8, ppi),
                   l.right, y0 + PointsY(2, ppi), EAlign::Left);
    }
    // The number of entries less the rows that fit. In points, a box 180 high holds (180 - 2) / 22
    // = 8 rows, so 12 functions can scroll by 4; 3 functions in a box of 70 give 0 and no arrows.
    SetLegendLastScroll(std::max(0, n - (l.bottom - l.top - PointsY(2, ppi)) / row));
    if (m_legendLastScroll > 0 && !printing) {
        for (int down = 0; down < 2; ++down) {
            const wxRect box = down ? m_downArrow : m_upArrow;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(kLegendFill));
            dc.DrawRectangle(box);
            const int lx = box.x, ty = box.y, by = box.y + box.height;
            const int x2 = PointsX(2, ppi), x4 = PointsX(4, ppi), x6 = PointsX(6, ppi);
            const int x8 = PointsX(8, ppi), x10 = PointsX(10, ppi);
            const int y2 = PointsY(2, ppi), y12 = PointsY(12, ppi);
            std::vector<wxPoint> arrow;
            // The outline starts at the foot of the shaft and goes round the head. The down arrow
            // has the same x values with top and bottom exchanged.
            if (!down)
                arrow = {{lx + x4, by - y2}, {lx + x4, ty + y12},  {lx + x2, ty + y12},
                         {lx + x6, ty + y2}, {lx + x10, ty + y12}, {lx + x8, ty + y12},
                         {lx + x8, by - y2}};
            else
                arrow = {{lx + x4, ty + y2}, {lx + x4, by - y12},  {lx + x2, by - y12},
                         {lx + x6, by - y2}, {lx + x10, by - y12}, {lx + x8, by - y12},
                         {lx + x8, ty + y2}};
            // The dark fill shows that the legend can still scroll that way; at the end of the
            // list the arrow keeps the legend's background colour.
            const bool possible = down ? m_legendFirst < m_legendLastScroll : m_legendFirst > 0;
            dc.SetPen(wxPen(kArrowOutline, 1));
            dc.SetBrush(wxBrush(possible ? kArrowFill : kLegendFill));
            dc.DrawPolygon(static_cast<int>(arrow.size()), arrow.data());
        }
    }
}

// ---- the mouse

void CFunctionsWnd::ShowModeCursor() {
    switch (m_mode) {
    case GRAPH_TOOL_MOVE:
        m_cursorId = kLvxMoveCursor;
        break;
    case GRAPH_TOOL_MOVING:
        m_cursorId = kLvxDragCursor;
        break;
    case GRAPH_TOOL_ZOOM:
        m_cursorId = kLvxZoomCursor;
        break;
    default:
        m_cursorId = 0;
        break;
    }
    SetCursor(m_cursorId == 0 ? wxCursor(wxCURSOR_ARROW) : LoadLvxCursor(m_cursorId));
}

void CFunctionsWnd::SelectToolMode(int mode) {
    m_mode = mode;
    ShowModeCursor();
}

void CFunctionsWnd::ShowStatusText(const std::string& text) {
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (frame == nullptr || frame->GetStatusBar() == nullptr)
        return;
    frame->SetStatusText(wxString::FromUTF8(text), 0);
    // Paints the bar at once, so the text follows the mouse while moves keep arriving.
    frame->GetStatusBar()->Update();
}

void CFunctionsWnd::OnLeftDown(wxMouseEvent& event) {
    // With the capture a drag goes on outside the window and its release still arrives here.
    // Captures are stacked in wxWidgets, so a second one would need a second release.
    if (!HasCapture())
        CaptureMouse();
    LeftButtonDown(event.GetPosition());
    ShowModeCursor();
    event.Skip();
}

void CFunctionsWnd::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    LeftButtonUp();
    ShowModeCursor();
    event.Skip();
}

// The capture is already gone, so there is nothing to release; the gesture ends as if the button
// had been let go. wxWidgets expects a capturing window to handle this event.
void CFunctionsWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    LeftButtonUp();
    ShowModeCursor();
}

void CFunctionsWnd::OnMotion(wxMouseEvent& event) {
    if (GetCurrentGraph() != nullptr) {
        std::string status;
        const bool changed = MouseMove(event.GetPosition(), event.LeftIsDown(), &status);
        if (!status.empty())
            ShowStatusText(status);
        if (changed)
            RedrawNow();
        ShowModeCursor();
    }
    event.Skip();
}

void CFunctionsWnd::OnWheel(wxMouseEvent& event) {
    Wheel(event.GetWheelRotation());
    event.Skip();
}

void CFunctionsWnd::OnRightUp(wxMouseEvent& event) {
    RightClick(event.GetPosition());
    event.Skip();
}

void CFunctionsWnd::OnRightDClick(wxMouseEvent& event) {
    RightClick(event.GetPosition());
    event.Skip();
}

// Takes over the menu and deletes it once the popup has closed. The point is in this window's
// coordinates; it is converted for another owner, while the hook gets it unconverted.
void CFunctionsWnd::TrackPopup(wxWindow* owner, wxMenu* menu, const wxPoint& point) {
    if (PopupHook()) {
        PopupHook()(owner, *menu, point);
    } else {
        const wxPoint at = owner == this ? point : owner->ScreenToClient(ClientToScreen(point));
        owner->PopupMenu(menu, at);
    }
    delete menu;
}

void CFunctionsWnd::RightClick(const wxPoint& point) {
    if (GetCurrentGraph() == nullptr)
        return;
    // The class name is needed here: a plain RightClick(point) would call this same method again
    // without end.
    const SRightClick click = CFunctionsWndState::RightClick(point);
    if (click.popup != EUnitPopup::None) {
        const int popup = click.popup == EUnitPopup::Length ? kUnitPopupLength : kUnitPopupAngle;
        wxMenu* menu = MakeMenu(GraphUnitMenu()[popup].popup, LumavexToolkitIds(), {});
        if (click.popup == EUnitPopup::Length) {
            menu->Enable(WxIdOfResource(kCmdUnitPerPeriod), m_lengthStates.perPeriodEnabled);
            menu->Enable(WxIdOfResource(kCmdUnitPerWavelength),
                         m_lengthStates.perWavelengthEnabled);
            menu->Enable(WxIdOfResource(kCmdUnitEv), m_lengthStates.evEnabled);
        }
        TrackPopup(this, menu, point);
    }
    // A right click can end the active tool; the main frame is then told, so that its own tool
    // selection follows. Under another kind of top-level window this step is left out.
    if (click.toolEnded)
        if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
            frame->SelectToolNone();
    ShowModeCursor();
    if (click.contextMenu)
        ShowContextMenu(point);
}

void CFunctionsWnd::ShowContextMenu(const wxPoint& point) {
    wxMenu* menu = MakeMenu(GraphContextMenu().popup, LumavexToolkitIds(), {});
    // The commands of this menu go to the parent window, unlike the unit popups, whose commands
    // are handled here.
    wxWindow* receiver = GetParent() != nullptr ? GetParent() : this;
    if (m_host != nullptr) {
        for (int id : {kCmdRearrangeColors, kCmdGrid, kCmdLogY, kCmdRanges, kCmdNodes, kCmdLegend,
                       kCmdReverse, kCmdAddFunction, kCmdChangeColor, kCmdRemoveFunction}) {
            wxMenuItem* item = menu->FindItem(WxIdOfResource(id));
            if (item == nullptr)
                continue;
            item->Enable(m_host->IsControlEnabled(id));
            // wxWidgets allows Check only on checkable items. A state other than 1 leaves the item
            // unticked.
            if (item->IsCheckable())
                item->Check(m_host->GetControlCheck(id) == 1);
        }
    }
    // A move in progress is shown as the move tool, and an unlisted mode gives 0, which ticks
    // nothing.
    const int modeItem = m_mode == GRAPH_TOOL_NONE ? kCmdPictureNone
                         : (m_mode == GRAPH_TOOL_MOVE || m_mode == GRAPH_TOOL_MOVING)
                             ? kCmdPictureMove
                         : m_mode == GRAPH_TOOL_ZOOM ? kCmdPictureZoom
                                                     : 0;
    if (wxMenuItem* item = modeItem != 0 ? menu->FindItem(WxIdOfResource(modeItem)) : nullptr)
        item->Check(true);
    TrackPopup(receiver, menu, point);
}

void CFunctionsWnd::OnUnitCommand(wxCommandEvent& event) {
    // Menu events carry wxWidgets ids, so the id is turned back into the resource id that the unit
    // table knows; a negative unit means the command isn't a unit.
    const int unit = UnitOfGraphUnitCommand(ResourceIdOfWx(event.GetId()));
    if (unit < 0)
        return;
    SetAxisUnit(unit);
    ZoomExtents();
}

// ---- adding

void CFunctionsWnd::AddFunctionByDialog() {
    // The dialog is set up from the current graph, so without one it isn't opened. Cancelling
    // returns before AddDialogPlot and adds nothing.
    CFunctionSet* graph = GetCurrentGraph();
    if (graph == nullptr)
        return;
    CLvxPlotDialog dialog(this);
    dialog.InitForGraph(*graph);
    if (dialog.ShowModal() != wxID_OK)
        return;
    AddDialogPlot(dialog.GetPlot());
}
