// CLayerPictureDC: the layer and folder pictures' canvas (ILayerCanvas, layer_picture.h) on a
// toolkit drawing context, the off-screen bitmap of the picture windows.
//
// The picture's arithmetic is in whole pixels, so the canvas draws without antialiasing: a
// one-pixel line covers exactly the pixels it names, and a fill meets the border line drawn
// after it without a seam of blended colour. The context's pen, brush, font, text colours and
// background mode are restored when the canvas goes.
//
//   CLayerPictureDC canvas(*shadow.GetDC());
//   DrawLayerPicture(first, last, canvas, rect);
#pragma once

#include "gui/editor/layer_picture.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

class CLayerPictureDC : public ILayerCanvas {
public:
    // `font`: the font of the picture's labels (invalid: the toolkit's normal font).
    explicit CLayerPictureDC(wxDC& dc, const wxFont& font = wxNullFont);
    ~CLayerPictureDC() override;
    CLayerPictureDC(const CLayerPictureDC&) = delete;
    CLayerPictureDC& operator=(const CLayerPictureDC&) = delete;

    void FillBackground(const SLvxRect& rect) override;
    void VerticalLine(int x, int y0, int y1, ColorRef colour) override;
    void Polyline(const std::vector<SLvxPoint>& points) override;
    void Pie(SLvxPoint centre, int radius, SLvxPoint from, SLvxPoint to, ColorRef fill) override;
    void TextOnBackground(int x, int baseline, const std::string& text,
                          ColorRef background) override;
    void SymbolText(int x, int y, const std::string& text, int tenths) override;
    int TextWidth(const std::string& text, int tenths) override;

    // The background tile as a bitmap, made once for the program's run.
    static const wxBitmap& BackgroundTile();

private:
    static wxFont SymbolFont(int tenths);

    wxDC& m_dc;
    wxFont m_font;
    wxPen m_savedPen;
    wxBrush m_savedBrush;
    wxFont m_savedFont;
    wxColour m_savedForeground;
    wxColour m_savedBackground;
    int m_savedMode;
    int m_savedAntialias = -1;
    // The colour of the brush the vertical lines are filled with (none yet: -1).
    long long m_lineColour = -1;
};

// A toolkit colour of a ColorRef (0x00BBGGRR).
wxColour ToWxColour(ColorRef colour);
