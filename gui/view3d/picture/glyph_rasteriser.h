// The glyphs of the 3D fonts as 1-bit rasters: each code of a font drawn with the toolkit into
// a small bitmap and thresholded, then given to OpenGL as one glBitmap list per code. This
// stands in for the desktop call that builds bitmap-font lists on another system, and works in
// any context, off screen too, since the lists are made through the facade.
//
// Codes below 128 are ASCII, codes above Windows-1252 (the byte texts of the pictures); text of
// the "Symbol" face is drawn as the Greek letters its Latin letters stand for
// (common/font_face.h).
#pragma once

#include <wx/font.h>

#include <cstdint>
#include <string>
#include <vector>

struct SLvxGlyphRaster {
    int width = 0;
    int height = 0;
    // Where the raster position lies in the raster (pixels from its lower-left corner): the
    // glyph's origin on its base line.
    float xOrigin = 0;
    float yOrigin = 0;
    // How far the raster position moves after the glyph.
    float advance = 0;
    // height rows of (width + 7) / 8 bytes, the bottom row first, the leftmost pixel in the
    // high bit of a byte: glBitmap's form with an unpack alignment of 1.
    std::vector<uint8_t> bits;

    bool Ink(int x, int y) const; // (x, y) from the lower-left corner
};

// The character byte `code` of a text stands for: ASCII, Windows-1252 above 127.
char32_t LvxWindows1252ToUnicode(unsigned char code);

// One character of `font` as a raster; anti-aliased edges count as ink from half intensity.
SLvxGlyphRaster LvxRasteriseCharacter(const wxFont& font, char32_t character);

// The rasters of codes 0 ... count - 1 of a face at a size (tenths of a point), kept for the
// life of the process: fonts rebuild their lists after every new context, the rasters stay.
// Control codes (below 32, and 127) are empty and do not advance.
const std::vector<SLvxGlyphRaster>& LvxFontRasters(const std::string& faceName, int pointSizeTenths,
                                                   int count);

// One display list per code first ... last - 1 at `listBase + code`, each drawing its raster
// with glBitmap, through the current facade; the unpack alignment is restored afterwards.
void LvxBuildGlyphLists(const std::vector<SLvxGlyphRaster>& rasters, int first, int last,
                        int listBase);
