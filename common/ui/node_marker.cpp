#include "common/ui/node_marker.h"

#include "common/mul_div.h"

#include <wx/dc.h>

namespace {

// The marker's reach from the point, in 144ths of an inch (half points): 1.5 points before it
// and 2 points after it, so that its middle lies on the point's pixel once the excluded edge
// is counted.
constexpr int kBefore = 3;
constexpr int kAfter = 4;
constexpr int kPerInch = 144;

} // namespace

wxRect NodeMarkerRect(const wxPoint& point, const wxSize& pixelsPerInch) {
    const int left = point.x - MulDiv(kBefore, pixelsPerInch.x, kPerInch);
    const int top = point.y - MulDiv(kBefore, pixelsPerInch.y, kPerInch);
    const int right = point.x + MulDiv(kAfter, pixelsPerInch.x, kPerInch);
    const int bottom = point.y + MulDiv(kAfter, pixelsPerInch.y, kPerInch);
    return wxRect(left, top, right - left, bottom - top);
}

void DrawNodeMarker(wxDC& dc, const wxPoint& point, const wxColour& colour) {
    DrawNodeMarker(dc, point, colour, dc.GetPPI());
}

void DrawNodeMarker(wxDC& dc, const wxPoint& point, const wxColour& colour,
                    const wxSize& pixelsPerInch) {
    const wxRect square = NodeMarkerRect(point, pixelsPerInch);
    if (square.width <= 0 || square.height <= 0)
        return;
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(square);
}
