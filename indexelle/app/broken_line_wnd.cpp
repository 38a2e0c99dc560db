#include "indexelle/app/broken_line_wnd.h"

#include "common/mul_div.h"
#include "common/ui/fonts.h"
#include "common/ui/node_marker.h"
#include "editors/common/ui/editor_cursors.h"
#include "editors/common/ui/editor_main_frame.h"
#include "indexelle/app/broken_line_geometry.h"
#include "indexelle/broken_line_graph.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/menu.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const wxColour kReColour(0, 0, 150);
const wxColour kImColour(150, 0, 0);
const wxColour kSplineReColour(250, 0, 250);
const wxColour kSplineImColour(0, 250, 0);
const wxColour kSplineReSwatch(200, 0, 200);
const wxColour kSplineImSwatch(0, 200, 0);
const wxColour kLegendColour(255, 255, 200);

wxRect RectOf(const SPlotRect& p) {
    return wxRect(p.left, p.top, p.right - p.left, p.bottom - p.top);
}

// Collects the visible segments of a broken line. A segment whose two ends lie beyond the same
// edge of the plot cannot cross it and is left out; any other is drawn and the clip region cuts
// it (a segment from the lower edge, where negative values lie, up to a point beyond the right
// edge still crosses the plot). The pen always moves on.
class CSegments {
public:
    CSegments(const SPlotRect& plot, const wxPoint& start) : m_plot(plot), m_current(start) {}
    // False when the segment to p was not drawn.
    bool LineTo(const wxPoint& p) {
        const bool drawn = (Outcode(m_current) & Outcode(p)) == 0;
        if (drawn) {
            if (m_run.empty())
                m_run.push_back(m_current);
            m_run.push_back(p);
        } else {
            Flush();
        }
        m_current = p;
        return drawn;
    }
    void Flush() {
        if (m_run.size() >= 2)
            m_runs.push_back(std::move(m_run));
        m_run.clear();
    }
    void Draw(wxDC& dc) {
        Flush();
        for (const std::vector<wxPoint>& run : m_runs)
            dc.DrawLines(static_cast<int>(run.size()), run.data());
    }

private:
    // The edges a point lies beyond (right and bottom edges excluded from the plot).
    int Outcode(const wxPoint& p) const {
        return (p.x < m_plot.left ? 1 : 0) | (p.x >= m_plot.right ? 2 : 0) |
               (p.y < m_plot.top ? 4 : 0) | (p.y >= m_plot.bottom ? 8 : 0);
    }

    SPlotRect m_plot;
    wxPoint m_current;
    std::vector<wxPoint> m_run;
    std::vector<std::vector<wxPoint>> m_runs;
};

// The cursor of each tool: arrow, aim, zoom rectangle, centre.
int CursorOfTool(int tool) {
    switch (tool) {
    case kBrokenLineAim:
        return kIndexelleAimCursor;
    case kBrokenLineZoom:
        return kIndexelleZoomCursor;
    case kBrokenLineCentre:
        return kIndexelleCentreCursor;
    default:
        return 0;
    }
}

} // namespace

CBrokenLineWnd::CBrokenLineWnd(wxWindow* parent, CBrokenLineGraph& graph)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_graph(graph) {
    // Painted whole each time, through a bitmap of its own: nothing flickers while it is
    // redrawn or resized.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CBrokenLineWnd::OnPaint, this);
    Bind(wxEVT_MOTION, &CBrokenLineWnd::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CBrokenLineWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CBrokenLineWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CBrokenLineWnd::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CBrokenLineWnd::OnRightDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBrokenLineWnd::OnCaptureLost, this);
    m_plot = BrokenLinePlotRect(wxRect(GetClientSize()), wxSize(96, 96));
    ShowToolCursor();
}

void CBrokenLineWnd::Redraw() {
    Refresh(true);
    Update();
}

void CBrokenLineWnd::ShowToolCursor() {
    const int id = m_graph.GetPointCount() < 2 ? 0 : CursorOfTool(m_graph.GetToolMode());
    if (id == m_cursorId)
        return;
    m_cursorId = id;
    SetCursor(LoadEditorCursor(id));
}

void CBrokenLineWnd::ShowStatus(const std::string& text) {
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

wxImage CBrokenLineWnd::GetPictureImage() const {
    if (m_shadow.GetDC() == nullptr)
        return wxImage();
    const wxSize size = m_shadow.GetSize();
    wxBitmap copy(size, 24);
    {
        wxMemoryDC dc(copy);
        dc.Blit(0, 0, size.x, size.y, m_shadow.GetDC(), 0, 0, wxCOPY);
    }
    return copy.ConvertToImage();
}

// ---- drawing

void CBrokenLineWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (!m_shadow.Prepare(&dc, GetClientSize()))
        return;
    wxMemoryDC& shadow = *m_shadow.GetDC();
    // The tests read the curves back by their colours: no antialiased blends.
    if (wxGraphicsContext* gc = shadow.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    DrawGraph(shadow, false, wxRect(GetClientSize()));
    m_shadow.BlitTo(dc);
    if (m_dragFrom) {
        // The zoom rectangle over the picture, in whichever direction it is dragged.
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(*m_dragFrom, m_dragTo));
    }
}

void CBrokenLineWnd::DrawGraph(wxDC& dc, bool printing, const wxRect& page,
                               const wxSize& pixelsPerInch) {
    // 1. The drawing area and the plot rectangle inside its margins.
    const wxSize ppi = TargetPpi(dc, pixelsPerInch);
    const wxRect area = printing ? page : wxRect(GetClientSize());
    const SPlotRect plot = BrokenLinePlotRect(area, ppi);
    // The mouse works on the screen's plot; a page's would mislead it until the next paint.
    if (!printing)
        m_plot = plot;
    const auto ptX = [&](int n) { return PointsX(n, ppi); };
    const auto ptY = [&](int n) { return PointsY(n, ppi); };

    // 2. White, clipped to the plot for the curves.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(area);
    dc.DestroyClippingRegion();
    SelectClipRect(dc, RectOf(plot));
    // 3. Fewer than two rows: nothing but white.
    const int count = m_graph.GetPointCount();
    if (count < 2) {
        dc.DestroyClippingRegion();
        return;
    }
    // 4. The range in order; the decades from its bounds.
    SRIRange range = m_graph.GetCurrentRange();
    if (range.x1 < range.x0)
        std::swap(range.x0, range.x1);
    if (range.y1 < range.y0)
        std::swap(range.y0, range.y1);
    m_graph.SetCurrentRange(range);
    if (m_graph.Switches().logarithmic)
        m_graph.UpdateExponents();
    const SBrokenLineSwitches& switches = m_graph.Switches();
    const auto point = [&](double x, double y) {
        return BrokenLineDataToPoint(m_graph, plot, x, y);
    };

    // 5. Curve pens: 2/108 inch on paper.
    const int width = printing ? std::max(1, MulDiv(2, ppi.y, 108)) : 1;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    // 6. The spline's n and k, once per pixel column.
    if (switches.spline) {
        for (int part = 0; part < 2; ++part) {
            const auto value = [&](double x) {
                const Cmpl v = m_graph.SplineValue(x);
                return part == 0 ? v.re : v.im;
            };
            dc.SetPen(
                wxPen(part == 0 ? kSplineReColour : kSplineImColour, width, wxPENSTYLE_SHORT_DASH));
            CSegments curve(plot, point(range.x0, value(range.x0)));
            for (int i = 1; i <= plot.right - plot.left; ++i) {
                const double x = BrokenLinePixelToWavelength(m_graph, plot, plot.left + i);
                curve.LineTo(point(x, value(x)));
            }
            curve.Draw(dc);
        }
    }

    // 7, 8. The table's n and k from the last row before the view to the first beyond it.
    const double* wl = m_graph.GetWavelengths();
    int first = 0;
    while (first < count - 2 && wl[first + 1] < range.x0)
        ++first;
    for (int part = 0; part < 2; ++part) {
        const double* column = part == 0 ? m_graph.GetN() : m_graph.GetK();
        const wxColour& colour = part == 0 ? kReColour : kImColour;
        dc.SetPen(wxPen(colour, width, wxPENSTYLE_SOLID));
        std::vector<wxPoint> markers;
        const wxPoint start = point(wl[first], column[first]);
        markers.push_back(start);
        CSegments line(plot, start);
        for (int r = first + 1; r < count && wl[r - 1] < range.x1; ++r) {
            const wxPoint p = point(wl[r], column[r]);
            if (line.LineTo(p))
                markers.push_back(p);
        }
        line.Draw(dc);
        if (switches.nodes)
            for (const wxPoint& p : markers)
                DrawNodeMarker(dc, p, colour, ppi);
    }

    // 9. The frame, then the whole area again.
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(RectOf(plot));
    dc.DestroyClippingRegion();

    // 10. The wavelength axis and its title. The labels lie on white.
    const wxFont font = MakeDeviceFont(dc, ppi.y, "MS Sans Serif", 8);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetPen(*wxBLACK_PEN);
    SAxisRange xs{range.x0, range.x1};
    DrawXAxisTicks(xs, dc, area, plot, switches.grid, printing, false, false, ppi);
    {
        const wxString title = "Wavelength, nm";
        const wxSize e = dc.GetTextExtent(title);
        dc.DrawText(title, plot.left + (plot.right - plot.left - e.x) / 2,
                    area.GetBottom() + 1 - e.y);
    }
    // 11. The value axis: decades, or this program's linear ticks (zero within 1e-7).
    dc.SetPen(*wxBLACK_PEN);
    SAxisRange ys{range.y0, range.y1};
    if (switches.logarithmic)
        DrawLogYAxisTicks(ys, dc, area, plot, 0, switches.grid, printing,
                          SLogScale{m_graph.GetUpperExponent(), m_graph.GetLowerExponent(),
                                    m_graph.GetLogMantissa()},
                          ppi);
    else
        DrawYAxisTicks(ys, dc, area, plot, 0, switches.grid, printing, ppi, 1e-7);

    // 12. The value-axis title turned to run upwards, at the left edge and centred along the
    // plot's height (9 points on screen, 8 on paper).
    {
        const wxFont rotated = MakeDeviceFont(dc, ppi.y, "MS Sans Serif", printing ? 8.0 : 9.0);
        wxDCFontChanger changer(dc, rotated);
        const wxString title = "Refractive Index";
        const wxSize e = dc.GetTextExtent(title);
        dc.DrawRotatedText(title, area.GetLeft() + ptX(1),
                           plot.top + (plot.bottom - plot.top + e.x) / 2, 90.0);
    }

    // 13. The legend at the plot's top right.
    if (switches.legend) {
        const bool spline = switches.spline;
        const int left = plot.right - ptX(spline ? 120 : 60);
        const int top = plot.top;
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(kLegendColour));
        dc.DrawRectangle(
            wxRect(wxPoint(left, top), wxPoint(plot.right - 1, top + ptY(spline ? 53 : 28) - 1)));
        dc.SetTextBackground(kLegendColour);
        // The rows' texts in one line inside the box: the 8-point font, smaller where this
        // system's face is wider than the box allows.
        const int room = plot.right - 2 - (left + ptX(22));
        const char* widest = spline ? "Spline approximation (Re)" : "Data (Re)";
        wxFont legendFont = font;
        for (double size = 8.0; size > 5.0 && dc.GetTextExtent(widest).x > room; size -= 0.5) {
            legendFont = MakeDeviceFont(dc, ppi.y, "MS Sans Serif", size - 0.5);
            dc.SetFont(legendFont);
        }
        struct SRow {
            const char* text;
            wxColour colour;
            int swatchTop, swatchBottom, textTop;
        };
        std::vector<SRow> rows = {{"Data (Re)", kReColour, 4, 10, 1}};
        if (spline) {
            rows.push_back({"Data (Im)", kImColour, 17, 23, 14});
            rows.push_back({"Spline approximation (Re)", kSplineReSwatch, 30, 36, 27});
            rows.push_back({"Spline approximation (Im)", kSplineImSwatch, 43, 48, 40});
        } else {
            rows.push_back({"Data (Im)", kImColour, 16, 22, 14});
        }
        for (const SRow& row : rows) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(row.colour));
            dc.DrawRectangle(wxRect(wxPoint(left + ptX(5), top + ptY(row.swatchTop)),
                                    wxPoint(left + ptX(17) - 1, top + ptY(row.swatchBottom) - 1)));
            // One line from 22 points in, cut at the legend's right edge.
            wxDCClipper clip(dc, wxRect(wxPoint(left + ptX(22), top + ptY(row.textTop)),
                                        wxPoint(plot.right - 2, top + ptY(row.textTop + 12) - 1)));
            dc.DrawText(row.text, left + ptX(22), top + ptY(row.textTop));
        }
        // The axis labels of the next drawing on this surface keep their white.
        dc.SetTextBackground(*wxWHITE);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(wxNullFont);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

// ---- the mouse

void CBrokenLineWnd::TakeRange(const std::optional<SRIRange>& range) {
    // A refused zoom or centring leaves the range; the picture is drawn again either way.
    if (range)
        m_graph.SetCurrentRange(*range);
    Redraw();
}

void CBrokenLineWnd::OnMotion(wxMouseEvent& event) {
    ShowToolCursor();
    if (m_graph.GetPointCount() < 2)
        return;
    const wxPoint p = event.GetPosition();
    if (m_dragFrom) {
        m_dragTo = p;
        Refresh(false);
    }
    ShowStatus(BrokenLineStatusText(m_graph, m_plot, p));
    event.Skip();
}

void CBrokenLineWnd::OnLeftDown(wxMouseEvent& event) {
    // A click puts the keyboard focus here: printing goes to the graph that has it.
    SetFocus();
    event.Skip();
    if (m_graph.GetPointCount() < 2)
        return;
    const wxPoint p = event.GetPosition();
    switch (m_graph.GetToolMode()) {
    case kBrokenLineZoom:
        m_dragFrom = p;
        m_dragTo = p;
        if (!HasCapture())
            CaptureMouse();
        break;
    case kBrokenLineCentre:
        TakeRange(BrokenLineCentreRange(m_graph, m_plot, p));
        break;
    default:
        Redraw();
        break;
    }
}

void CBrokenLineWnd::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    if (!m_dragFrom)
        return;
    const wxPoint from = *m_dragFrom;
    m_dragFrom.reset();
    TakeRange(BrokenLineZoomRange(m_graph, m_plot, from, event.GetPosition()));
}

void CBrokenLineWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // A rectangle whose drag was taken away selects nothing.
    if (m_dragFrom) {
        m_dragFrom.reset();
        Refresh(false);
    }
}

void CBrokenLineWnd::OnRightDown(wxMouseEvent& event) {
    auto* frame = dynamic_cast<CEditorMainFrame*>(wxGetTopLevelParent(this));
    wxMenu* menu = frame != nullptr ? frame->GetContextMenu() : nullptr;
    if (menu == nullptr)
        return;
    if (m_popup)
        m_popup(*menu, event.GetPosition());
    else
        PopupMenu(menu, event.GetPosition());
}
