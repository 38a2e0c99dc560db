// The cross-section of the grating stack that the folder and layer pictures show: a run of
// consecutive layers with the borders between them, several periods wide, each layer filled with
// the colour of its optical constants (layer_colors.h) and each border drawn as a black line;
// a run that starts at the medium of incidence gets a sketch of the incident light above it.
//
// Layers are numbered as in the layer list: layer 0 is the medium of incidence at the top, layer
// k ≥ 1 lies below its border b_k and above b_(k+1), the last layer (count − 1) is the
// substrate. Every length is scaled into the picture by one factor s (pixels per nanometre) for
// both the stack's height and the borders' heights; horizontally a period is w pixels wide, w
// chosen so that the stack fits with the fewest periods (at least two). A border is drawn from
// its profile at the plane section the editor has current: trapezoid, sine-trapezoid and
// trigonometric profiles as one pixel row per column, polygons and cubic splines as polygons.
//
// All the arithmetic is in whole pixels with the picture's own truncations, so a picture is the
// same on every display. It draws through ILayerCanvas: the picture windows implement it on
// their off-screen bitmap (layer_picture_dc.h), the tests by a recorder.
//
//   SLvxRect rect{0, 0, width, height};
//   DrawLayerPicture(first, last, canvas, rect);   // the active project's input
//
// User-interface thread only; no toolkit.
#pragma once

#include "gui/core/resizer_layout.h"        // SLvxRect
#include "gui/input/order_selection_line.h" // ColorRef

#include <string>
#include <vector>

class CLvxInParams;

struct SLvxPoint {
    int x = 0;
    int y = 0;
    bool operator==(const SLvxPoint&) const = default;
};

// What the picture draws with. Lines are one pixel wide and solid.
class ILayerCanvas {
public:
    virtual ~ILayerCanvas() = default;
    // Fills the rectangle with the picture's background tile (LayerBackgroundTilePixel), the
    // tile repeating from the canvas's origin.
    virtual void FillBackground(const SLvxRect& rect) = 0;
    // Column x, rows y0 … y1 − 1 (nothing when y1 ≤ y0), in `colour`.
    virtual void VerticalLine(int x, int y0, int y1, ColorRef colour) = 0;
    // A black line through the points, in order.
    virtual void Polyline(const std::vector<SLvxPoint>& points) = 0;
    // The sector of the circle around `centre` of radius `radius` from the radius through `from`
    // counter-clockwise (as seen on the screen) to the radius through `to`, filled with `fill`
    // and outlined in black.
    virtual void Pie(SLvxPoint centre, int radius, SLvxPoint from, SLvxPoint to, ColorRef fill) = 0;
    // Black text centred on column x with its baseline on row `baseline`, on an opaque
    // background of `background`, in the canvas's font.
    virtual void TextOnBackground(int x, int baseline, const std::string& text,
                                  ColorRef background) = 0;
    // Black text with its top left corner at (x, y), transparent, in a font of `tenths` tenths
    // of a point.
    virtual void SymbolText(int x, int y, const std::string& text, int tenths) = 0;
    // The width of `text` in pixels in that font.
    virtual int TextWidth(const std::string& text, int tenths) = 0;
};

// The background tile (bitmap 161): 8 by 8 pixels of light grey RGB(192, 192, 192) with a
// scatter of nine darker RGB(128, 128, 128) pixels. Column and row 0 … 7 from the top left.
inline constexpr int kLayerTileSize = 8;
ColorRef LayerBackgroundTilePixel(int column, int row);

// The height of the band above the stack that holds the incidence sketch.
inline constexpr int kIncidenceBand = 70;
// The texts of the picture.
inline constexpr const char* kBorderShiftTooLarge = "Border shift is too large";
inline constexpr const char* kProfileDoesNotExist = "Profile doesn't exist";

// Paints layers first … last (first ≤ last; first = last for one layer) of the active project's
// input (GetActiveProjectInput) into `rect` (the client rectangle, left and top 0), which ends
// as the fitted area of the stack. Without an active project, for a negative first and for a
// picture less than one pixel wide or high only the background is painted. A parameter-model or
// memory-manager error is shown in its box (report_exception.h): while the stack's height is
// read the picture goes on with what was read, in the loop over the borders it stops there.
void DrawLayerPicture(int first, int last, ILayerCanvas& dc, SLvxRect& rect);
// The same on a given input.
void DrawLayerPicture(CLvxInParams& in, int first, int last, ILayerCanvas& dc, SLvxRect& rect);

// The fit of a stack H nm high (period P nm) into W by V pixels: the first n = 2, 3, … whose
// period w = ⌈W / n⌉ leaves a margin m = trunc((V − w·H/P) / 2) ≥ 0 above and below the
// stack, or the n at which w reaches 1 (m < 0 then: the stack does not fit).
struct SLayerPictureFit {
    int n = 0;
    int w = 0;
    int m = 0;
};
SLayerPictureFit FitLayerPicture(int W, int V, double H, double P);

// `text` centred on the rectangle's middle column with its baseline on its middle row, on
// `background`.
void DrawCentredLabel(ILayerCanvas& dc, const SLvxRect& rect, const std::string& text,
                      ColorRef background);
// The incidence sketch in a band hb pixels high above the surface point (150, trunc(0.9 hb)):
// the normal, the incident ray with an arrow at its middle coming in at θ degrees from the
// normal (from the left for θ > 0), the wedge between them in light green, and the symbol
// (the Greek theta) beside it. Nothing for a band lower than 14 pixels.
void DrawIncidenceIndicator(ILayerCanvas& dc, int bandHeight, double theta,
                            const std::string& symbol);
// The line from (x1, y1) to (x2, y2) with an arrowhead at its middle pointing to (x2, y2).
void DrawArrowLine(ILayerCanvas& dc, int x1, int y1, int x2, int y2);
