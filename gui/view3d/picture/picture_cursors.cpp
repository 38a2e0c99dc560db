#include "gui/view3d/picture/picture_cursors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <functional>

namespace {

constexpr int kSize = 32;

// Draws with a black pen on white; white becomes the transparent ground.
wxImage Draw(int hotX, int hotY, const std::function<void(wxDC&)>& paint) {
    wxBitmap bitmap(kSize, kSize, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(*wxBLACK, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        paint(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    // Two colours: anything darker than mid grey is ink.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool ink = image.GetRed(x, y) < 128;
            const unsigned char v = ink ? 0 : 255;
            image.SetRGB(x, y, v, v, v);
        }
    image.SetMaskColour(255, 255, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return image;
}

void Hand(wxDC& dc, bool open) {
    // Palm, and four fingers: long when open, bent into a fist when closed.
    dc.DrawRoundedRectangle(8, 16, 14, 12, 3);
    for (int f = 0; f < 4; ++f) {
        const int x = 9 + 3 * f;
        if (open)
            dc.DrawLine(x, 16, x, 5 + (f == 0 || f == 3 ? 3 : 0));
        else
            dc.DrawLine(x, 16, x, 13);
    }
    if (open)
        dc.DrawLine(8, 22, 3, 16); // the thumb held out
    else
        dc.DrawLine(8, 21, 6, 18);
}

} // namespace

wxImage LvxPictureCursorImage(ELvxPictureCursor cursor) {
    switch (cursor) {
    case ELvxPictureCursor::Arrow:
        return wxImage();
    case ELvxPictureCursor::Rotate:
        return Draw(16, 16, [](wxDC& dc) {
            // The vertical axis, and an ellipse about it with an arrow head: a turn about it.
            dc.DrawLine(16, 2, 16, 30);
            dc.DrawEllipticArc(3, 10, 26, 12, 200, 520 - 360);
            dc.DrawEllipticArc(3, 10, 26, 12, 0, 160);
            dc.DrawLine(26, 20, 29, 14);
            dc.DrawLine(26, 20, 21, 17);
        });
    case ELvxPictureCursor::MoveOpen:
        return Draw(14, 20, [](wxDC& dc) { Hand(dc, true); });
    case ELvxPictureCursor::MoveClosed:
        return Draw(14, 21, [](wxDC& dc) { Hand(dc, false); });
    case ELvxPictureCursor::Zoom:
        return Draw(11, 11, [](wxDC& dc) {
            dc.DrawCircle(11, 11, 8);
            dc.SetPen(wxPen(*wxBLACK, 4));
            dc.DrawLine(17, 17, 28, 28); // the handle
        });
    }
    return wxImage();
}

wxCursor LvxPictureCursor(ELvxPictureCursor cursor) {
    if (cursor == ELvxPictureCursor::Arrow)
        return wxCursor(wxCURSOR_ARROW);
    return wxCursor(LvxPictureCursorImage(cursor));
}
