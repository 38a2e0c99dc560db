// The node marker drawn into white bitmaps: exactly its square of pixels around the point, at
// the screen's resolution and at twice it.
#include "common/ui/node_marker.h"
#include "common/ui/tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <wx/dc.h>

#include <string>

namespace {

struct SMarkerCase {
    int ppiX, ppiY;
    // The reach of the square from the point: x - before .. x + after inclusive.
    int beforeX, afterX, beforeY, afterY;
};

// The pixels of `colour` form exactly `square`: each pixel inside it is the colour, each
// outside is white.
void ExpectOnly(const wxImage& image, const wxRect& square, const wxColour& colour,
                const std::string& what) {
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const wxColour pixel = lvxtest::PixelAt(image, x, y);
            if (square.Contains(x, y))
                wrongInside += pixel == colour ? 0 : 1;
            else
                wrongOutside += pixel == *wxWHITE ? 0 : 1;
        }
    EXPECT_EQ(wrongInside, 0) << what << ": pixels of the square not in the colour";
    EXPECT_EQ(wrongOutside, 0) << what << ": pixels outside the square coloured";
}

TEST(NodeMarker, FillsExactlyItsSquareAtEachResolution) {
    // 3/144 and 4/144 of an inch, rounded to the nearest pixel: at 96 dpi 2 and 2.67 -> 3, the
    // right and bottom edges excluded (2 before, 2 after); at 192 dpi 4 and 5.33 -> 5 (4, 4);
    // the directions apart at 96 by 192.
    const SMarkerCase cases[] = {
        {96, 96, 2, 2, 2, 2},
        {192, 192, 4, 4, 4, 4},
        {96, 192, 2, 2, 4, 4},
        {600, 600, 13, 16, 13, 16}, // 12.5 -> 13 and 16.67 -> 17
    };
    const wxColour colour(200, 30, 40);
    const wxPoint point(20, 17);
    for (const SMarkerCase& c : cases) {
        const std::string what = std::to_string(c.ppiX) + " by " + std::to_string(c.ppiY) + " dpi";
        const wxImage image = lvxtest::Render(wxSize(48, 40), [&](wxDC& dc) {
            DrawNodeMarker(dc, point, colour, wxSize(c.ppiX, c.ppiY));
        });
        const wxRect square(point.x - c.beforeX, point.y - c.beforeY, c.beforeX + c.afterX + 1,
                            c.beforeY + c.afterY + 1);
        ExpectOnly(image, square, colour, what);
        if (c.ppiX == 192 && c.ppiY == 192)
            lvxtest::SaveScreenshot(image.Scale(480, 400), "node_marker_192");
    }
}

TEST(NodeMarker, TakesTheResolutionOfTheDcAndKeepsItsPenAndBrush) {
    const wxColour colour(0, 0, 150);
    wxSize ppi;
    const wxImage own = lvxtest::Render(wxSize(40, 40), [&](wxDC& dc) {
        ppi = dc.GetPPI();
        dc.SetPen(*wxRED_PEN);
        dc.SetBrush(*wxGREEN_BRUSH);
        DrawNodeMarker(dc, wxPoint(20, 20), colour);
        EXPECT_EQ(dc.GetPen().GetColour(), *wxRED);
        EXPECT_EQ(dc.GetBrush().GetColour(), *wxGREEN);
    });
    ASSERT_GT(ppi.x, 0);
    const wxImage given = lvxtest::Render(
        wxSize(40, 40), [&](wxDC& dc) { DrawNodeMarker(dc, wxPoint(20, 20), colour, ppi); });
    ASSERT_GT(lvxtest::CountInk(given, wxRect(0, 0, 40, 40)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(own.GetData()), 40 * 40 * 3),
              std::string(reinterpret_cast<const char*>(given.GetData()), 40 * 40 * 3))
        << "drawn at " << ppi.x << " by " << ppi.y << " dpi";
}

} // namespace
