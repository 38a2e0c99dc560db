/*
 * Draws small command pictures from a set of shared shapes. StandardCommandPicture picks a painter
 * by command id, PaintPicture runs it on a scaled bitmap and turns the untouched background into a
 * mask, and ToolBarPicture trims the result for a toolbar. The shapes set the pen, and where they
 * fill or outline an area the brush, on the device context and leave them set, so later drawing
 * starts from that state.
 */
#include "common/ui/command_pictures.h"

#include <wx/dcmemory.h>

#include <cmath>

namespace pictures {

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to this file.
const wxColour kInk(40, 40, 40);
const wxColour kPaper(255, 255, 255);
const wxColour kBlue(40, 90, 190);
const wxColour kGreen(30, 150, 50);
const wxColour kRed(200, 40, 40);
const wxColour kYellow(220, 180, 40);

void Pen(wxDC& dc, const wxColour& colour, int width) {
    dc.SetPen(wxPen(colour, width));
}

void Fill(wxDC& dc, const wxColour& colour) {
    dc.SetBrush(wxBrush(colour));
}

void NoFill(wxDC& dc) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void Page(wxDC& dc) {
    Pen(dc, kInk);
    Fill(dc, kPaper);
    const wxPoint sheet[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
    dc.DrawPolygon(5, sheet);
    dc.DrawLine(10, 1, 10, 4);
    dc.DrawLine(10, 4, 13, 4);
}

void Folder(wxDC& dc, const wxColour& colour) {
    Pen(dc, kInk);
    Fill(dc, colour);
    dc.DrawRectangle(1, 4, 13, 9);
    // The tab is drawn after the body and shares row 4 with it, so the two outlines join.
    dc.DrawRectangle(1, 2, 5, 3);
}

void Floppy(wxDC& dc, const wxColour& colour) {
    Pen(dc, kInk);
    Fill(dc, colour);
    dc.DrawRectangle(2, 1, 12, 13);
    Fill(dc, kPaper);
    dc.DrawRectangle(4, 1, 8, 5);
    Fill(dc, kInk);
    dc.DrawRectangle(5, 9, 6, 5);
}

void Magnifier(wxDC& dc, int x, int y) {
    Pen(dc, kInk, 2);
    NoFill(dc);
    dc.DrawCircle(x, y, 4);
    dc.DrawLine(x + 3, y + 3, x + 7, y + 7);
}

void Arrow(wxDC& dc, int x0, int y0, int x1, int y1, const wxColour& colour) {
    Pen(dc, colour, 2);
    dc.DrawLine(x0, y0, x1, y1);
    // With y growing downwards, an arrow from (8, 9) to (13, 4) has an angle of -45 degrees. The
    // offsets of 2.6 / 3 radians to either side then end the head's strokes at (9, 4) and (13, 8).
    const double angle = std::atan2(y1 - y0, x1 - x0);
    // The two strokes of the head, 50 degrees off the shaft.
    for (double side : {2.6, -2.6}) {
        const int hx = x1 - static_cast<int>(std::lround(4 * std::cos(angle + side / 3)));
        const int hy = y1 - static_cast<int>(std::lround(4 * std::sin(angle + side / 3)));
        dc.DrawLine(x1, y1, hx, hy);
    }
}

void Plus(wxDC& dc, int x, int y) {
    Pen(dc, kGreen, 2);
    dc.DrawLine(x - 3, y, x + 3, y);
    dc.DrawLine(x, y - 3, x, y + 3);
}

void Cross(wxDC& dc, int x, int y, int reach) {
    Pen(dc, kRed, 2);
    dc.DrawLine(x - reach, y - reach, x + reach, y + reach);
    dc.DrawLine(x - reach, y + reach, x + reach, y - reach);
}

} // namespace pictures

using namespace pictures;

wxBitmap PaintPicture(const FPicturePainter& painter, int width, int height) {
    if (!painter || width <= 0 || height <= 0)
        return wxNullBitmap;
    // Magenta is in no picture: where it stays, the picture is transparent.
    const wxColour key(255, 0, 255);
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the device context, which releases the bitmap before the mask is
        // made from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        // Painters keep to grid coordinates at any size: at 32 by 32 the factor is 2, and grid
        // point (3, 1) lands on pixel (6, 2).
        dc.SetUserScale(width / 16.0, height / 16.0);
        painter(dc);
    }
    // The bitmap takes ownership of the mask.
    bitmap.SetMask(new wxMask(bitmap, key));
    return bitmap;
}

wxBitmap ToolBarPicture(const FPicturePainter& painter) {
    const wxBitmap full = PaintPicture(painter, 16, 16);
    // Cutting a row instead of scaling to 15 keeps every grid line on a whole pixel. An invalid
    // picture has no part to cut, hence the check.
    return full.IsOk() ? full.GetSubBitmap(wxRect(0, 0, 16, 15)) : wxNullBitmap;
}

FPicturePainter StandardCommandPicture(int commandId) {
    switch (commandId) {
    case 57600: // New
        return [](wxDC& dc) { Page(dc); };
    case 57601: // Open
        return [](wxDC& dc) {
            Folder(dc, kYellow);
            Arrow(dc, 8, 9, 13, 4, kGreen);
        };
    case 57603: // Save
        return [](wxDC& dc) { Floppy(dc, kBlue); };
    case 57634: // Copy: two sheets
        return [](wxDC& dc) {
            Pen(dc, kInk);
            Fill(dc, kPaper);
            dc.DrawRectangle(1, 1, 8, 10);
            dc.DrawRectangle(6, 4, 8, 10);
        };
    case 57637: // Paste: a sheet on a clipboard
        return [](wxDC& dc) {
            Pen(dc, kInk);
            Fill(dc, wxColour(190, 140, 70));
            dc.DrawRectangle(1, 2, 10, 12);
            Fill(dc, wxColour(160, 160, 160));
            dc.DrawRectangle(4, 1, 4, 3);
            Fill(dc, kPaper);
            dc.DrawRectangle(6, 6, 9, 9);
        };
    case 57607: // Print
        return [](wxDC& dc) {
            Pen(dc, kInk);
            Fill(dc, kPaper);
            dc.DrawRectangle(4, 1, 8, 5);
            Fill(dc, wxColour(160, 160, 160));
            dc.DrawRectangle(1, 6, 14, 6);
            Fill(dc, kPaper);
            dc.DrawRectangle(4, 10, 8, 4);
        };
    case 57609: // Print Preview
        return [](wxDC& dc) {
            Page(dc);
            Magnifier(dc, 7, 7);
        };
    case 57664: // About: the question mark
        return [](wxDC& dc) {
            Pen(dc, kBlue, 2);
            NoFill(dc);
            // The arc runs counter-clockwise from the bottom through right and top to the left, so
            // its lower end meets the stem at (8, 8).
            dc.DrawEllipticArc(4, 1, 8, 7, -90, 180);
            dc.DrawLine(8, 8, 8, 10);
            Fill(dc, kBlue);
            dc.DrawRectangle(7, 12, 2, 2);
        };
    default:
        // An empty painter, which PaintPicture answers with an invalid bitmap.
        return {};
    }
}
