// The toolkit's fonts for the suite's face names (common/font_face.h): "MS Sans Serif",
// "Microsoft Sans Serif" and "Arial" sans-serif, "Courier New" monospace, "Times New Roman"
// serif, point sizes as given; "Symbol" text is drawn as the Greek letters its Latin letters
// stand for, with the sans-serif face.
//
//   title->SetFont(MakeFont("Times New Roman", 12));
//   symbol->SetFont(MakeFont("Symbol", 10));
//   symbol->SetLabel(FaceText("Symbol", "(l)"));          // "(λ)"
//
// Printing measures in device pixels: MakeDeviceFont gives a font that is `points` high on a
// device of `pixelsPerInch`, whatever the DC takes a point to be (a memory DC drawing a 600 dpi
// page takes it at screen size, a printer DC at paper size).
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <string>

class wxDC;

struct SFontStyle {
    bool bold = false;
    bool italic = false;
    bool underlined = false;
};

// A font of the face's family at `points` (tenths allowed).
wxFont MakeFont(const std::string& faceName, double points, SFontStyle style = {});

// A font `points` high on `dc` taken as a device of `pixelsPerInch` vertically: its text is
// points * pixelsPerInch / 72 device pixels high, as a font of that size on paper would be.
wxFont MakeDeviceFont(wxDC& dc, int pixelsPerInch, const std::string& faceName, double points,
                      SFontStyle style = {});

// The text to show in a face: converted when the face is "Symbol" (common/font_face.h).
wxString FaceText(const std::string& faceName, const std::string& text);
