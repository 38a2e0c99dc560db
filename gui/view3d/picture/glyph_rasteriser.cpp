/*
 * Turns the characters of a font into 1-bit rasters and compiles them into OpenGL bitmap lists.
 * LvxFontRasters() maps each code to a character, has LvxRasteriseCharacter() draw it in white on
 * black, and caches the whole set. LvxBuildGlyphLists() needs a current context, since it issues
 * GL calls, while the rasters themselves depend on none.
 */
#include "gui/view3d/picture/glyph_rasteriser.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <map>
#include <tuple>

#include "common/font_face.h"
#include "common/ui/fonts.h"
#include "gui/view3d/gl_facade.h"

namespace {

// Windows-1252 at 0x80 ... 0x9F (the rest above 127 is Latin-1); 0 where the code page has no
// character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A glyph pixel is ink from half intensity of the white text on black.
constexpr int kInkThreshold = 128;

} // namespace

bool SLvxGlyphRaster::Ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // For a width of 10 the stride is 2 bytes, so pixel (9, 1) lies in byte 1 * 2 + 1 = 3 under
    // the mask 0x80 >> 1 = 0x40.
    const int stride = (width + 7) / 8;
    return (bits[size_t(y) * size_t(stride) + size_t(x / 8)] & (0x80 >> (x % 8))) != 0;
}

char32_t LvxWindows1252ToUnicode(unsigned char code) {
    // 0x80 gives entry 0, the euro sign U+20AC. 0x81 gives 0, which LvxRasteriseCharacter()
    // answers with an empty raster.
    if (code >= 0x80 && code < 0xA0)
        return kHighControls[code - 0x80];
    return code;
}

SLvxGlyphRaster LvxRasteriseCharacter(const wxFont& font, char32_t character) {
    SLvxGlyphRaster raster;
    if (character < 32 || character == 127)
        return raster;
    const wxString text(wxUniChar(static_cast<wxUint32>(character)));

    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough for
    // that.
    wxBitmap measureBitmap(1, 1, 24);
    wxMemoryDC measure(measureBitmap);
    measure.SetFont(font);
    wxCoord w = 0, h = 0, descent = 0;
    measure.GetTextExtent(text, &w, &h, &descent);
    measure.SelectObject(wxNullBitmap);
    raster.advance = float(w);
    // The advance is already stored, so a character without a box can still move the raster
    // position.
    if (w <= 0 || h <= 0)
        return raster;

    wxBitmap bitmap(w, h, 24);
    {
        // The inner block destroys the DC, and so frees the bitmap from it, before the bitmap is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    raster.width = w;
    raster.height = h;
    raster.xOrigin = 0;
    // The base line lies `descent` pixels above the bottom of the text's box.
    raster.yOrigin = float(descent);
    const int stride = (w + 7) / 8;
    raster.bits.assign(size_t(stride) * size_t(h), 0);
    for (int row = 0; row < h; ++row) {
        // With h = 12, image row 0 fills raster row 11 and image row 11 fills raster row 0.
        const int y = h - 1 - row; // bitmap rows run bottom up
        for (int x = 0; x < w; ++x) {
            const int level =
                (image.GetRed(x, row) + image.GetGreen(x, row) + image.GetBlue(x, row)) / 3;
            // The mean of the three channels also serves text smoothed per colour channel: (200,
            // 120, 70) gives 130, which is ink.
            if (level >= kInkThreshold)
                raster.bits[size_t(y) * size_t(stride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return raster;
}

const std::vector<SLvxGlyphRaster>& LvxFontRasters(const std::string& faceName, int pointSizeTenths,
                                                   int count) {
    // References handed out stay valid, because a std::map does not move its elements when others
    // are inserted.
    static std::map<std::tuple<std::string, int, int>, std::vector<SLvxGlyphRaster>> cache;
    auto key = std::make_tuple(faceName, pointSizeTenths, count);
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const bool symbol = MapFontFace(faceName).symbol;
    const wxFont font = MakeFont(faceName, pointSizeTenths / 10.0);
    std::vector<SLvxGlyphRaster> rasters;
    // A negative count would become a huge size_t; it is taken as 0 and gives an empty set.
    rasters.reserve(size_t(count > 0 ? count : 0));
    for (int code = 0; code < count; ++code) {
        const auto byte = static_cast<unsigned char>(code & 0xFF);
        const char32_t character =
            symbol ? SymbolCharToUnicode(byte) : LvxWindows1252ToUnicode(byte);
        // Codes from 256 up get empty rasters, so that the index in the vector remains the code.
        rasters.push_back(code < 256 ? LvxRasteriseCharacter(font, character) : SLvxGlyphRaster{});
    }
    return cache.emplace(key, std::move(rasters)).first->second;
}

void LvxBuildGlyphLists(const std::vector<SLvxGlyphRaster>& rasters, int first, int last,
                        int listBase) {
    ILvxGL& gl = LvxGL();
    GLint alignment = 4;
    gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows are packed without padding. At an alignment of 4, a glyph 8 pixels wide would be
    // read 4 bytes per row instead of 1.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = first; code < last; ++code) {
        if (code < 0 || size_t(code) >= rasters.size())
            continue;
        const SLvxGlyphRaster& r = rasters[size_t(code)];
        gl.NewList(GLuint(listBase + code), GL_COMPILE);
        // An empty raster passes a size of 0 x 0 and no data, so the list draws nothing and just
        // moves the raster position by the advance.
        gl.Bitmap(r.width, r.height, r.xOrigin, r.yOrigin, r.advance, 0,
                  r.bits.empty() ? nullptr : r.bits.data());
        gl.EndList();
    }
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
