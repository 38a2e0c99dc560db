/*
 * Turns the picture's whole-pixel primitives into calls on a borrowed wxDC, which must outlive the
 * canvas. The constructor takes the context's drawing state and switches antialiasing off where it
 * can, and the destructor puts the state back; in between, each method selects the tools it needs
 * and may leave them selected. Only VerticalLine relies on tools left from an earlier call:
 * m_lineColour names the brush it last set, so a method that changes pen or brush must reset that
 * field to -1.
 */
#include "gui/editor/layer_picture_dc.h"

#include "common/ui/wx_text.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
wxColour ToWxColour(ColorRef colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

CLayerPictureDC::CLayerPictureDC(wxDC& dc, const wxFont& font)
    : m_dc(dc), m_font(font.IsOk() ? font : *wxNORMAL_FONT), m_savedPen(dc.GetPen()),
      m_savedBrush(dc.GetBrush()), m_savedFont(dc.GetFont()),
      m_savedForeground(dc.GetTextForeground()), m_savedBackground(dc.GetTextBackground()),
      m_savedMode(dc.GetBackgroundMode()) {
    // The toolkit's drawing contexts blend the edges of every line and shape by default: a
    // one-pixel line between two pixel rows would then colour both rows half.
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext()) {
        // Without a graphics context this stays -1, which tells the destructor that there is no
        // mode to put back.
        m_savedAntialias = gc->GetAntialiasMode();
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
}

CLayerPictureDC::~CLayerPictureDC() {
    if (wxGraphicsContext* gc = m_dc.GetGraphicsContext(); gc != nullptr && m_savedAntialias >= 0)
        gc->SetAntialiasMode(static_cast<wxAntialiasMode>(m_savedAntialias));
    m_dc.SetPen(m_savedPen);
    m_dc.SetBrush(m_savedBrush);
    // The context may have had no font selected when the canvas was made; an invalid font is not
    // set back.
    if (m_savedFont.IsOk())
        m_dc.SetFont(m_savedFont);
    m_dc.SetTextForeground(m_savedForeground);
    m_dc.SetTextBackground(m_savedBackground);
    m_dc.SetBackgroundMode(m_savedMode);
}

const wxBitmap& CLayerPictureDC::BackgroundTile() {
    // Built on the first call, not during static initialisation, because a wxBitmap needs the
    // toolkit running.
    static const wxBitmap tile = [] {
        wxImage image(kLayerTileSize, kLayerTileSize);
        for (int row = 0; row < kLayerTileSize; ++row)
            for (int column = 0; column < kLayerTileSize; ++column) {
                const wxColour c = ToWxColour(LayerBackgroundTilePixel(column, row));
                image.SetRGB(column, row, c.Red(), c.Green(), c.Blue());
            }
        return wxBitmap(image);
    }();
    return tile;
}

void CLayerPictureDC::FillBackground(const SLvxRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(BackgroundTile()));
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    m_lineColour = -1;
}

void CLayerPictureDC::VerticalLine(int x, int y0, int y1, ColorRef colour) {
    if (y1 <= y0)
        return;
    // Successive columns of one colour reuse the brush. The field is wider than a colour so that
    // -1 can mean "none" without matching any 0x00BBGGRR value.
    if (m_lineColour != static_cast<long long>(colour)) {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxBrush(ToWxColour(colour)));
        m_lineColour = colour;
    }
    // A rectangle one pixel wide covers exactly the column's pixels y0 … y1 − 1.
    m_dc.DrawRectangle(x, y0, 1, y1 - y0);
}

void CLayerPictureDC::Polyline(const std::vector<SLvxPoint>& points) {
    if (points.empty())
        return;
    m_dc.SetPen(wxPen(*wxBLACK, 1));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_lineColour = -1;
    std::vector<wxPoint> line;
    line.reserve(points.size());
    for (const SLvxPoint& p : points)
        line.emplace_back(p.x, p.y);
    // DrawLines needs at least two points, so a single one is set as a pixel.
    if (line.size() == 1)
        m_dc.DrawPoint(line[0]);
    else
        m_dc.DrawLines(static_cast<int>(line.size()), line.data());
}

void CLayerPictureDC::Pie(SLvxPoint centre, int radius, SLvxPoint from, SLvxPoint to,
                          ColorRef fill) {
    if (radius <= 0)
        return;
    m_dc.SetPen(wxPen(*wxBLACK, 1));
    m_dc.SetBrush(wxBrush(ToWxColour(fill)));
    m_lineColour = -1;
    // The toolkit's arc also runs counter-clockwise from its start to its end point; the two
    // points are brought onto the circle.
    const auto onCircle = [&](SLvxPoint p) {
        // Only the direction from the centre counts, not the distance: with centre (100, 100) and
        // radius 10, the point (130, 140) becomes (106, 108).
        const double a = std::atan2(p.y - centre.y, p.x - centre.x);
        return wxPoint(centre.x + static_cast<int>(std::lround(radius * std::cos(a))),
                       centre.y + static_cast<int>(std::lround(radius * std::sin(a))));
    };
    const wxPoint start = onCircle(from), end = onCircle(to);
    m_dc.DrawArc(start, end, wxPoint(centre.x, centre.y));
}

void CLayerPictureDC::TextOnBackground(int x, int baseline, const std::string& text,
                                       ColorRef background) {
    const wxString label = ToWx(text);
    m_dc.SetFont(m_font);
    wxCoord width = 0, height = 0, descent = 0;
    m_dc.GetTextExtent(label, &width, &height, &descent);
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    m_dc.SetTextBackground(ToWxColour(background));
    m_dc.SetTextForeground(*wxBLACK);
    // DrawText takes the top left corner, and the baseline lies height − descent below it. A label
    // 41 wide and 16 high with descent 4, asked for at x = 100 and baseline 50, starts at (80,
    // 38).
    m_dc.DrawText(label, x - width / 2, baseline - (height - descent));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

wxFont CLayerPictureDC::SymbolFont(int tenths) {
    // The float divisor keeps the fraction: 125 tenths give 12.5 points, where an integer division
    // would give 12.
    return wxFont(wxFontInfo(tenths / 10.0f));
}

void CLayerPictureDC::SymbolText(int x, int y, const std::string& text, int tenths) {
    m_dc.SetFont(SymbolFont(tenths));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m_dc.SetTextForeground(*wxBLACK);
    m_dc.DrawText(ToWx(text), x, y);
}

int CLayerPictureDC::TextWidth(const std::string& text, int tenths) {
    // Measures in the font SymbolText draws with, so the width fits the drawn text; that font
    // stays selected afterwards.
    m_dc.SetFont(SymbolFont(tenths));
    return m_dc.GetTextExtent(ToWx(text)).x;
}
