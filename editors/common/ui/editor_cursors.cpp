#include "editors/common/ui/editor_cursors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <iterator>

namespace {

// Drawn in black with a white rim on magenta, which becomes transparent.
wxImage DrawCursor(const wxPoint& hot, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(32, 32, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 0, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hot.x);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hot.y);
    return image;
}

void Polygon(wxDC& dc, const wxPoint* points, int count) {
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(count, points);
}

// A double arrow through (16, 16), horizontal or vertical.
void DoubleArrow(wxDC& dc, bool horizontal) {
    const wxPoint half[] = {{16, 14}, {24, 14}, {24, 10}, {30, 16}, {24, 22}, {24, 18}, {16, 18}};
    for (int side = 0; side < 2; ++side) {
        wxPoint points[std::size(half)];
        for (size_t i = 0; i < std::size(half); ++i) {
            const int x = side == 0 ? half[i].x : 32 - half[i].x;
            points[i] = horizontal ? wxPoint(x, half[i].y) : wxPoint(half[i].y, x);
        }
        Polygon(dc, points, static_cast<int>(std::size(points)));
    }
}

// An open hand (fingers spread) or a closed one (a fist), the palm around (16, 16).
void Hand(wxDC& dc, bool open) {
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    const int fingerTop = open ? 4 : 10;
    for (int f = 0; f < 4; ++f)
        dc.DrawRoundedRectangle(9 + f * 4, fingerTop + (f == 0 || f == 3 ? 2 : 0), 4,
                                16 - fingerTop, 2);
    dc.DrawRoundedRectangle(9, 14, 16, 12, 3);
    // The thumb.
    if (open)
        dc.DrawRoundedRectangle(4, 14, 7, 4, 2);
    else
        dc.DrawRoundedRectangle(6, 16, 5, 4, 2);
}

} // namespace

wxPoint GetEditorCursorHotSpot(int id) {
    switch (id) {
    case kEditorHandCursor:
    case kEditorClosedHandCursor:
    case kEditorVerticalCursor:
    case kEditorHorizontalCursor:
    case kEditorNodeCursor:
        return {16, 16};
    case kEditorInsertCursor:
        return {8, 8};
    case kEditorScissorsCursor:
        return {4, 4};
    case kEditorZoomCursor:
        return {12, 12};
    case kIndexelleAimCursor:
    case kIndexelleCentreCursor:
        return {15, 15};
    case kIndexelleZoomCursor:
        return {11, 11};
    default:
        return {0, 0};
    }
}

wxCursor LoadEditorCursor(int id) {
    const wxImage image = DrawEditorCursorImage(id);
    return image.IsOk() ? wxCursor(image) : wxCursor(wxCURSOR_ARROW);
}

wxImage DrawEditorCursorImage(int id) {
    const wxPoint hot = GetEditorCursorHotSpot(id);
    switch (id) {
    case kEditorHandCursor:
    case kEditorClosedHandCursor:
        return DrawCursor(hot, [id](wxDC& dc) { Hand(dc, id == kEditorHandCursor); });
    case kEditorVerticalCursor:
    case kEditorHorizontalCursor:
        return DrawCursor(hot, [id](wxDC& dc) { DoubleArrow(dc, id == kEditorHorizontalCursor); });
    case kEditorNodeCursor:
        // A square ring around the node, with a four-way cross: the node goes where it is
        // dragged.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxWHITE, 4));
            dc.DrawRectangle(10, 10, 13, 13);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawRectangle(10, 10, 13, 13);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(16, 2, 16, 31);
            dc.DrawLine(2, 16, 31, 16);
        });
    case kEditorInsertCursor:
        // A cross whose centre is where the node goes, and a small node with a plus beside it.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxWHITE, 3));
            dc.DrawLine(8, 0, 8, 17);
            dc.DrawLine(0, 8, 17, 8);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(8, 0, 8, 17);
            dc.DrawLine(0, 8, 17, 8);
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(16, 16, 12, 12);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawLine(19, 22, 26, 22);
            dc.DrawLine(22, 19, 22, 26);
        });
    case kEditorScissorsCursor:
        // Two blades crossing, their tips at the top left where they cut, and the two rings.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxWHITE, 4));
            dc.DrawLine(4, 4, 20, 20);
            dc.DrawLine(4, 4, 12, 22);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawLine(4, 4, 20, 20);
            dc.DrawLine(4, 4, 12, 22);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(23, 23, 5);
            dc.DrawCircle(11, 26, 5);
        });
    case kEditorZoomCursor:
        // A magnifier whose lens centre is the hot spot.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxBLACK, 5));
            dc.DrawLine(18, 18, 28, 28);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(12, 12, 9);
            dc.DrawLine(8, 12, 17, 12);
            dc.DrawLine(12, 8, 12, 17);
        });
    case kIndexelleAimCursor:
        // A thin cross over the whole cursor, open at its centre so the point aimed at shows.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxWHITE, 3));
            dc.DrawLine(15, 1, 15, 13);
            dc.DrawLine(15, 18, 15, 30);
            dc.DrawLine(1, 15, 13, 15);
            dc.DrawLine(18, 15, 30, 15);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(15, 1, 15, 13);
            dc.DrawLine(15, 18, 15, 30);
            dc.DrawLine(1, 15, 13, 15);
            dc.DrawLine(18, 15, 30, 15);
        });
    case kIndexelleZoomCursor:
        // A magnifying glass, the lens centre where the rectangle starts.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxBLACK, 5));
            dc.DrawLine(17, 17, 28, 28);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(11, 11, 8);
        });
    case kIndexelleCentreCursor:
        // A ring with cross hairs: the click becomes the middle of the view.
        return DrawCursor(hot, [](wxDC& dc) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxWHITE, 4));
            dc.DrawCircle(15, 15, 9);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawCircle(15, 15, 9);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(15, 2, 15, 29);
            dc.DrawLine(2, 15, 29, 15);
        });
    default:
        return wxImage();
    }
}
