#include "common/ui/fonts.h"

#include "common/font_face.h"
#include "common/ui/wx_text.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

wxFontFamily FamilyOf(EFontFamily family) {
    switch (family) {
    case EFontFamily::SansSerif:
        return wxFONTFAMILY_SWISS;
    case EFontFamily::Serif:
        return wxFONTFAMILY_ROMAN;
    case EFontFamily::Monospace:
        return wxFONTFAMILY_TELETYPE;
    }
    return wxFONTFAMILY_SWISS;
}

// The height of a line of text in a font on a DC, in its device pixels.
int LineHeight(wxDC& dc, const wxFont& font) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("Hg", &w, &h, nullptr, nullptr, &font);
    return h;
}

} // namespace

wxFont MakeFont(const std::string& faceName, double points, SFontStyle style) {
    const SFontFace face = MapFontFace(faceName);
    wxFontInfo info(points);
    info.Family(FamilyOf(face.family))
        .Bold(style.bold)
        .Italic(style.italic)
        .Underlined(style.underlined);
    return wxFont(info);
}

wxFont MakeDeviceFont(wxDC& dc, int pixelsPerInch, const std::string& faceName, double points,
                      SFontStyle style) {
    // DCs differ in how many device pixels they give a point: a memory DC draws it at the
    // screen's size whatever page it holds, a printer DC at the paper's. Both are measured with
    // a reference size: a memory DC on the screen draws at its own resolution, which gives the
    // face's line height per point; the DC's measurement then gives its pixels per point, and
    // the font is made with the points that give pixelsPerInch / 72 pixels per point.
    constexpr double kReference = 100.0;
    const wxFont reference = MakeFont(faceName, kReference, style);
    wxBitmap probe(8, 8);
    wxMemoryDC screen(probe);
    const int screenPpi = screen.GetPPI().y;
    const int onScreen = LineHeight(screen, reference);
    const int onDc = LineHeight(dc, reference);
    if (screenPpi <= 0 || onScreen <= 0 || onDc <= 0 || pixelsPerInch <= 0)
        return MakeFont(faceName, points, style);
    // Line height of the face per point, in points (about 1.2).
    const double linePerPoint = onScreen / kReference * 72.0 / screenPpi;
    const double wanted = linePerPoint * pixelsPerInch / 72.0; // device pixels per point
    const double drawn = onDc / kReference;                    // what the DC gives one
    return MakeFont(faceName, std::max(0.1, points * wanted / drawn), style);
}

wxString FaceText(const std::string& faceName, const std::string& text) {
    return ToWx(TextForFace(faceName, text));
}
