#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame_resources.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

namespace {

// What an icon shows in the trees: a shape and a colour of its own, so that the items of the
// trees (grating, layers, borders, profiles, scan ranges, results, graphs, tables) differ at a
// glance.
enum class EGlyph {
    Page,
    Layer,
    Border,
    Range,
    Result,
    Graph,
    Table,
    Folder,
    Step,
    Dot,
    Scan2D,
    Scan1D,
    // The computed steps of a result's step tree: computed (175's table), with a balance
    // warning, not computed or failed; each also as the current step, on a dark square.
    StepCurrent,
    Warning,
    WarningCurrent,
    Failed,
    FailedCurrent,
    // The buttons that move the chosen rows or columns of the table views up or down.
    ArrowUp,
    ArrowDown
};

struct SIconLook {
    int id;
    EGlyph glyph;
    uint8_t r, g, b;
};

const SIconLook kLooks[] = {
    {131, EGlyph::Page, 40, 90, 170},    {132, EGlyph::Layer, 60, 140, 210},
    {133, EGlyph::Border, 170, 100, 30}, {134, EGlyph::Layer, 90, 170, 90},
    {135, EGlyph::Border, 200, 60, 60},  {136, EGlyph::Range, 130, 60, 170},
    {137, EGlyph::Range, 60, 130, 130},  {138, EGlyph::Step, 30, 120, 60},
    {139, EGlyph::Step, 160, 140, 30},   {140, EGlyph::Folder, 200, 160, 40},
    {145, EGlyph::Result, 40, 120, 40},  {147, EGlyph::Graph, 30, 80, 200},
    {148, EGlyph::Table, 110, 110, 110}, {164, EGlyph::Dot, 200, 40, 40},
    {167, EGlyph::Dot, 40, 160, 40},     {173, EGlyph::Page, 120, 60, 30},
    {174, EGlyph::Graph, 180, 50, 140},  {162, EGlyph::Folder, 120, 120, 40},
    {163, EGlyph::Folder, 60, 100, 160}, {175, EGlyph::Table, 40, 110, 160},
    {182, EGlyph::Result, 170, 60, 60},  {183, EGlyph::Range, 200, 120, 30},
    {184, EGlyph::Step, 90, 60, 160},    {186, EGlyph::Table, 160, 90, 40},
    {236, EGlyph::Border, 40, 150, 150}, {261, EGlyph::Scan2D, 150, 40, 140},
    {262, EGlyph::Scan1D, 200, 90, 20},
};

// The steps of a result's step tree.
const SIconLook kStepLooks[] = {
    {176, EGlyph::StepCurrent, 40, 110, 160},    {178, EGlyph::Warning, 230, 160, 20},
    {231, EGlyph::WarningCurrent, 230, 160, 20}, {228, EGlyph::Failed, 200, 40, 40},
    {250, EGlyph::FailedCurrent, 230, 60, 60},
};

// The Up and Down buttons of the table views and their dialogs.
const SIconLook kButtonLooks[] = {
    {206, EGlyph::ArrowUp, 30, 70, 160},
    {207, EGlyph::ArrowDown, 30, 70, 160},
};

template <size_t N> const SIconLook* FindLook(const SIconLook (&looks)[N], int iconId) {
    const auto look = std::find_if(std::begin(looks), std::end(looks),
                                   [&](const SIconLook& l) { return l.id == iconId; });
    return look == std::end(looks) ? nullptr : look;
}

// The square behind the current step's icon.
void DrawCurrentSquare(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(10, 20, 70)));
    dc.SetBrush(wxBrush(wxColour(30, 50, 130)));
    dc.DrawRectangle(0, 0, 16, 16);
}

void DrawGlyph(wxDC& dc, EGlyph glyph, const wxColour& ink) {
    const wxColour dark(ink.Red() / 2, ink.Green() / 2, ink.Blue() / 2);
    dc.SetPen(wxPen(dark));
    dc.SetBrush(wxBrush(ink));
    switch (glyph) {
    case EGlyph::Page:
        dc.DrawRectangle(3, 1, 10, 14);
        dc.SetPen(wxPen(*wxWHITE));
        for (int y = 4; y <= 11; y += 3)
            dc.DrawLine(5, y, 11, y);
        break;
    case EGlyph::Layer:
        dc.DrawRectangle(1, 4, 14, 4);
        dc.SetBrush(wxBrush(dark));
        dc.DrawRectangle(1, 9, 14, 4);
        break;
    case EGlyph::Border: {
        // A groove profile: a saw tooth.
        dc.SetPen(wxPen(ink, 2));
        const wxPoint tooth[] = {{1, 12}, {5, 4}, {8, 12}, {12, 4}, {15, 12}};
        dc.DrawLines(static_cast<int>(std::size(tooth)), tooth);
        break;
    }
    case EGlyph::Range:
        dc.DrawRectangle(1, 6, 14, 4);
        dc.SetBrush(wxBrush(dark));
        dc.DrawRectangle(1, 4, 3, 8);
        dc.DrawRectangle(12, 4, 3, 8);
        break;
    case EGlyph::Result:
        dc.DrawEllipse(2, 2, 12, 12);
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.DrawLine(5, 8, 7, 11);
        dc.DrawLine(7, 11, 11, 5);
        break;
    case EGlyph::Graph: {
        dc.SetPen(wxPen(dark));
        dc.DrawLine(2, 1, 2, 14);
        dc.DrawLine(2, 14, 15, 14);
        dc.SetPen(wxPen(ink, 2));
        const wxPoint curve[] = {{3, 12}, {6, 6}, {9, 9}, {14, 2}};
        dc.DrawLines(static_cast<int>(std::size(curve)), curve);
        break;
    }
    case EGlyph::Table:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 2, 14, 12);
        dc.SetPen(wxPen(ink));
        dc.DrawLine(1, 6, 15, 6);
        dc.DrawLine(1, 10, 15, 10);
        dc.DrawLine(6, 2, 6, 14);
        break;
    case EGlyph::Folder:
        dc.DrawRectangle(1, 5, 14, 9);
        dc.DrawRectangle(1, 3, 6, 3);
        break;
    case EGlyph::Step:
        dc.DrawRectangle(2, 10, 4, 4);
        dc.DrawRectangle(6, 6, 4, 8);
        dc.DrawRectangle(10, 2, 4, 12);
        break;
    case EGlyph::Dot:
        dc.DrawEllipse(4, 4, 8, 8);
        break;
    case EGlyph::Scan2D:
        // The points of a two-parameter scanning: a grid of three by three.
        dc.SetPen(wxPen(dark));
        dc.DrawLine(1, 14, 15, 14);
        dc.DrawLine(1, 1, 1, 15);
        for (int y = 2; y <= 10; y += 4)
            for (int x = 4; x <= 12; x += 4)
                dc.DrawRectangle(x, y, 3, 3);
        break;
    case EGlyph::StepCurrent:
        DrawCurrentSquare(dc);
        DrawGlyph(dc, EGlyph::Table, ink);
        break;
    case EGlyph::Warning: {
        // A warning sign: a triangle with an exclamation mark.
        const wxPoint triangle[] = {{8, 1}, {15, 14}, {1, 14}};
        dc.DrawPolygon(static_cast<int>(std::size(triangle)), triangle);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(7, 5, 2, 5);
        dc.DrawRectangle(7, 11, 2, 2);
        break;
    }
    case EGlyph::WarningCurrent:
        DrawCurrentSquare(dc);
        DrawGlyph(dc, EGlyph::Warning, ink);
        break;
    case EGlyph::Failed:
        // A cross: no result.
        dc.SetPen(wxPen(ink, 3));
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
        break;
    case EGlyph::FailedCurrent:
        DrawCurrentSquare(dc);
        DrawGlyph(dc, EGlyph::Failed, ink);
        break;
    case EGlyph::ArrowUp:
    case EGlyph::ArrowDown: {
        // A broad arrow, its head towards where the rows go.
        const wxPoint up[] = {{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}};
        wxPoint points[std::size(up)];
        for (size_t i = 0; i < std::size(up); ++i)
            points[i] = glyph == EGlyph::ArrowUp ? up[i] : wxPoint(up[i].x, 16 - up[i].y);
        dc.DrawPolygon(static_cast<int>(std::size(points)), points);
        break;
    }
    case EGlyph::Scan1D:
        // The points of a one-parameter scanning: ticks along one axis.
        dc.SetPen(wxPen(dark, 2));
        dc.DrawLine(1, 9, 15, 9);
        dc.SetPen(wxPen(ink));
        for (int x = 2; x <= 14; x += 4)
            dc.DrawRectangle(x - 1, 5, 3, 8);
        break;
    }
}

// The light: a lamp lit (green with a bright core) or dark, in a sunken rim.
wxBitmap DrawLight(bool on) {
    wxBitmap bitmap(32, 10, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(wxBrush(on ? wxColour(0, 200, 0) : wxColour(0, 64, 0)));
    dc.DrawRectangle(1, 1, 30, 8);
    if (on) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(160, 255, 160)));
        dc.DrawRectangle(4, 3, 24, 3);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The navigator's buttons: an arrow towards the neighbouring plane section (right and left
// along the meridional sections, up and down along the sagittal ones) or a target for the
// central section, dark blue on the button's own face. The shape is drawn black on white and
// becomes the alpha of the ink, so that its smoothed edges blend with any face colour.
enum class ENavigation { Next, Previous, Upper, Lower, Central };

wxBitmap DrawNavigation(ENavigation kind) {
    wxBitmap shape(16, 16, 24);
    {
        wxMemoryDC dc(shape);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        if (kind == ENavigation::Central) {
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawCircle(8, 8, 5);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawCircle(8, 8, 2);
        } else {
            // The arrow pointing right; the others are it mirrored or turned.
            const wxPoint right[] = {{2, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {2, 10}};
            wxPoint points[std::size(right)];
            for (size_t i = 0; i < std::size(right); ++i) {
                const wxPoint p = right[i];
                if (kind == ENavigation::Previous)
                    points[i] = wxPoint(16 - p.x, p.y);
                else if (kind == ENavigation::Upper)
                    points[i] = wxPoint(p.y, 16 - p.x);
                else if (kind == ENavigation::Lower)
                    points[i] = wxPoint(p.y, p.x);
                else
                    points[i] = p;
            }
            dc.DrawPolygon(static_cast<int>(std::size(points)), points);
        }
    }
    const wxImage grey = shape.ConvertToImage();
    wxImage image(16, 16);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            image.SetRGB(x, y, 20, 60, 150);
            image.SetAlpha(x, y, static_cast<unsigned char>(255 - grey.GetRed(x, y)));
        }
    return wxBitmap(image);
}

// The library state: a green disc with a white tick for a value within the file's table, an
// amber triangle with a black "!" for one taken from beyond its ends. Drawn four times as large
// and scaled down, so that the edges blend into the view's face through their alpha.
// A picture drawn `scale` times larger on magenta and averaged down to `side` pixels: smooth
// edges, and transparent where no ink fell.
wxBitmap DrawSmooth(int side, int scale, const std::function<void(wxDC&)>& draw) {
    const int big = side * scale;
    wxImage large(big, big);
    {
        wxBitmap canvas(big, big, 24);
        wxMemoryDC dc(canvas);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        draw(dc);
        dc.SelectObject(wxNullBitmap);
        large = canvas.ConvertToImage();
    }
    wxImage image(side, side);
    image.InitAlpha();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int r = 0, g = 0, b = 0, ink = 0;
            for (int v = 0; v < scale; ++v)
                for (int u = 0; u < scale; ++u) {
                    const int px = x * scale + u, py = y * scale + v;
                    const int pr = large.GetRed(px, py), pg = large.GetGreen(px, py),
                              pb = large.GetBlue(px, py);
                    if (pr == 255 && pg == 0 && pb == 255)
                        continue;
                    r += pr;
                    g += pg;
                    b += pb;
                    ++ink;
                }
            if (ink == 0) {
                image.SetRGB(x, y, 0, 0, 0);
                image.SetAlpha(x, y, 0);
                continue;
            }
            image.SetRGB(x, y, static_cast<unsigned char>(r / ink),
                         static_cast<unsigned char>(g / ink), static_cast<unsigned char>(b / ink));
            image.SetAlpha(x, y, static_cast<unsigned char>(255 * ink / (scale * scale)));
        }
    return wxBitmap(image);
}

wxBitmap DrawLibraryState(bool extrapolated) {
    return DrawSmooth(16, 4, [extrapolated](wxDC& dc) {
        if (extrapolated) {
            const wxPoint triangle[] = {{32, 3}, {62, 60}, {2, 60}};
            dc.SetBrush(wxBrush(wxColour(235, 170, 20)));
            dc.DrawPolygon(3, triangle);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(28, 20, 8, 24);
            dc.DrawRectangle(28, 48, 8, 7);
        } else {
            dc.SetBrush(wxBrush(wxColour(30, 150, 60)));
            dc.DrawCircle(32, 32, 29);
            dc.SetPen(wxPen(*wxWHITE, 8));
            dc.DrawLine(17, 33, 28, 45);
            dc.DrawLine(28, 45, 47, 20);
        }
    });
}

// The profile buttons of the border view, 24 by 24 (drawn at 96): a profile over a period
// going into an open folder (load) and out onto a disk (save).
wxBitmap DrawProfileFile(bool save) {
    return DrawSmooth(24, 4, [save](wxDC& dc) {
        const wxColour ink(40, 40, 40);
        if (save) {
            // The disk: a body with its shutter and label.
            const wxPoint body[] = {{10, 34}, {78, 34}, {88, 44}, {88, 92}, {10, 92}};
            dc.SetPen(wxPen(ink, 3));
            dc.SetBrush(wxBrush(wxColour(50, 90, 170)));
            dc.DrawPolygon(5, body);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(200, 205, 215)));
            dc.DrawRectangle(28, 36, 40, 20);
            dc.SetBrush(wxBrush(wxColour(50, 90, 170)));
            dc.DrawRectangle(54, 39, 9, 14);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(22, 64, 54, 26);
        } else {
            // The folder, open towards the viewer.
            const wxPoint back[] = {{6, 40}, {30, 40}, {36, 48}, {84, 48}, {84, 92}, {6, 92}};
            const wxPoint front[] = {{6, 92}, {18, 60}, {94, 60}, {84, 92}};
            dc.SetPen(wxPen(ink, 3));
            dc.SetBrush(wxBrush(wxColour(205, 160, 40)));
            dc.DrawPolygon(6, back);
            dc.SetBrush(wxBrush(wxColour(245, 200, 70)));
            dc.DrawPolygon(4, front);
        }
        // The groove profile over one period, with the arrow of the file's way.
        const wxPoint profile[] = {{4, 26}, {16, 26}, {26, 6}, {38, 6}, {48, 26}, {60, 26}};
        dc.SetPen(wxPen(wxColour(200, 30, 30), 6));
        dc.DrawLines(6, profile);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(30, 140, 60)));
        if (save) {
            // Up and out of the disk.
            const wxPoint arrow[] = {{66, 30}, {74, 30}, {74, 16}, {86, 16},
                                     {70, 0},  {54, 16}, {66, 16}};
            dc.DrawPolygon(7, arrow);
        } else {
            // Down into the folder.
            const wxPoint arrow[] = {{66, 0},  {74, 0},  {74, 30}, {86, 30},
                                     {70, 48}, {54, 30}, {66, 30}};
            dc.DrawPolygon(7, arrow);
        }
    });
}

} // namespace

wxBitmap LoadLvxLargeIcon(int iconId) {
    // The dialogs show the program's icon, the one of its main window.
    return iconId == kLvxProgramIcon ? LoadProgramIcon(kProgramIcon, 32, 32) : wxNullBitmap;
}

wxBitmap LoadLvxIcon(int iconId) {
    const SIconLook* look = FindLook(kLooks, iconId);
    if (look == nullptr)
        look = FindLook(kStepLooks, iconId);
    if (look == nullptr)
        look = FindLook(kButtonLooks, iconId);
    if (look == nullptr)
        return wxNullBitmap;
    // Drawn on magenta, which becomes the mask: the tree's own background shows around it.
    const wxColour key(255, 0, 255);
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        DrawGlyph(dc, look->glyph, wxColour(look->r, look->g, look->b));
    }
    bitmap.SetMask(new wxMask(bitmap, key));
    return bitmap;
}

wxBitmap LoadLvxBitmap(int bitmapId) {
    if (bitmapId == kLightOnBitmap)
        return DrawLight(true);
    if (bitmapId == kLightOffBitmap)
        return DrawLight(false);
    switch (bitmapId) {
    case kNavigationNextBitmap:
        return DrawNavigation(ENavigation::Next);
    case kNavigationPreviousBitmap:
        return DrawNavigation(ENavigation::Previous);
    case kNavigationUpperBitmap:
        return DrawNavigation(ENavigation::Upper);
    case kNavigationLowerBitmap:
        return DrawNavigation(ENavigation::Lower);
    case kNavigationCentralBitmap:
        return DrawNavigation(ENavigation::Central);
    case kLibraryInTableStateBitmap:
        return DrawLibraryState(false);
    case kLibraryExtrapolatedStateBitmap:
        return DrawLibraryState(true);
    case kLoadProfileBitmap:
        return DrawProfileFile(false);
    case kSaveProfileBitmap:
        return DrawProfileFile(true);
    default:
        return wxNullBitmap;
    }
}

namespace {

// A cursor drawn in black with a white rim on magenta, which becomes transparent.
wxCursor DrawCursor(int hotX, int hotY, const std::function<void(wxDC&)>& draw) {
    const wxColour key(255, 0, 255);
    wxBitmap bitmap(32, 32, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 0, 255);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
}

// A double arrow through (16, 16), horizontal or vertical; with both, the four-way arrow.
void DrawDoubleArrow(wxDC& dc, bool horizontal) {
    // Half of the shape, pointing right from the centre; mirrored for the other half.
    const wxPoint half[] = {{16, 14}, {24, 14}, {24, 10}, {30, 16}, {24, 22}, {24, 18}, {16, 18}};
    for (int side = 0; side < 2; ++side) {
        wxPoint points[std::size(half)];
        for (size_t i = 0; i < std::size(half); ++i) {
            const int x = side == 0 ? half[i].x : 32 - half[i].x;
            points[i] = horizontal ? wxPoint(x, half[i].y) : wxPoint(half[i].y, x);
        }
        dc.DrawPolygon(static_cast<int>(std::size(points)), points);
    }
}

} // namespace

wxCursor LoadLvxCursor(int cursorId) {
    switch (cursorId) {
    case kLvxDragCursor:
        // The arrow with its tip at (0, 0), and below its right the item being carried: a
        // small framed page.
        return DrawCursor(0, 0, [](wxDC& dc) {
            const wxPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawPolygon(static_cast<int>(std::size(arrow)), arrow);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(10, 16, 14, 10);
            dc.DrawLine(12, 19, 22, 19);
            dc.DrawLine(12, 22, 22, 22);
        });
    case kLvxHorizontalCursor:
    case kLvxDepthCursor:
        return DrawCursor(16, 16, [cursorId](wxDC& dc) {
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            DrawDoubleArrow(dc, cursorId == kLvxHorizontalCursor);
        });
    case kLvxMoveCursor:
        return DrawCursor(16, 16, [](wxDC& dc) {
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            DrawDoubleArrow(dc, true);
            DrawDoubleArrow(dc, false);
            // The crossing filled again, without the rims the two arrows left in it.
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawRectangle(14, 14, 5, 5);
        });
    case kLvxApexCursor:
        // A ring around the corner being dragged, with a cross through it.
        return DrawCursor(16, 16, [](wxDC& dc) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxWHITE, 4));
            dc.DrawCircle(16, 16, 7);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawCircle(16, 16, 7);
            dc.SetPen(wxPen(*wxWHITE, 3));
            dc.DrawLine(16, 4, 16, 29);
            dc.DrawLine(4, 16, 29, 16);
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(16, 4, 16, 29);
            dc.DrawLine(4, 16, 29, 16);
        });
    case kLvxZoomCursor:
        // A magnifier whose lens centre is the hot spot: the picture grows or shrinks about
        // the place the user looks at.
        return DrawCursor(12, 12, [](wxDC& dc) {
            dc.SetPen(wxPen(*wxBLACK, 5));
            dc.DrawLine(18, 18, 28, 28);
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(12, 12, 9);
            dc.DrawLine(8, 12, 17, 12);
            dc.DrawLine(12, 8, 12, 17);
        });
    default:
        return wxCursor(wxCURSOR_ARROW);
    }
}

CLvxImages::CLvxImages() : CLvxImages(kTreeIconIds) {}

CLvxImages::CLvxImages(std::span<const int> iconIds) : wxImageList(16, 16, true, 10) {
    for (int id : iconIds)
        AddIcon(id);
}

int CLvxImages::IndexOf(int iconId) const {
    const auto at = m_indices.find(iconId);
    return at == m_indices.end() ? -1 : at->second;
}

int CLvxImages::AddIcon(int iconId) {
    const wxBitmap icon = LoadLvxIcon(iconId);
    if (!icon.IsOk())
        return -1;
    const int index = Add(icon);
    if (index >= 0)
        m_indices[iconId] = index;
    return index;
}
