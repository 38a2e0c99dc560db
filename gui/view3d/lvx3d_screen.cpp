/*
 * Converts lengths laid out for 96 pixels per inch to the stored resolution: at 144, 25 becomes
 * 37.5 and is cut to 37.
 */
#include "gui/view3d/lvx3d_screen.h"

namespace {

int g_pixelsPerInch = kLvx3DDefaultPixelsPerInch;

} // namespace

int GetLvx3DScreenPixelsPerInch() {
    return g_pixelsPerInch;
}

void SetLvx3DScreenPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch > 0)
        g_pixelsPerInch = pixelsPerInch;
}

double GetLvx3DScreenScale() {
    return double(g_pixelsPerInch) / double(kLvx3DDefaultPixelsPerInch);
}

int Lvx3DScreenPixels(double length) {
    return int(length * GetLvx3DScreenScale());
}
