/*
 * Draws one period of a document's groove profile and passes mouse input to the picture object
 * that works the tools. Painting and Redraw both go through RenderPicture, which has DrawProfile
 * fill the off-screen surface m_shadow; the paint handler then copies it to the window. The
 * pointer's ink test reads the same surface, so its answers are those of the picture drawn last.
 * After a mouse event the cursor is brought in line with the picture's mode. With its printing
 * flag set, DrawProfile leaves the pointer's mapping alone.
 */
#include "sulcarel/app/profile_graph_view.h"

#include "common/mul_div.h"
#include "common/ui/fonts.h"
#include "common/ui/node_marker.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/editor_child_frame.h"
#include "editors/common/ui/editor_cursors.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

const wxColour kFrameRed(255, 0, 0);
const wxColour kMarkGrey(150, 150, 150);
const wxColour kControlPolygonGrey(100, 100, 100);
constexpr const char* kNoProfileText = "Profile doesn't exist";

// "n pt" on a device of `dpi` pixels per inch.
int Points(int n, int dpi) {
    // A point is 1/72 inch: 60 pt at 96 dpi is 60 * 96 / 72 = 80 pixels.
    return MulDiv(n, dpi, 72);
}

// Depth is in periods, and both limits are allowed. A NaN fails both comparisons, so it also ends
// in the notice instead of reaching the pixel mapping.
bool DepthDrawable(double depth) {
    return depth >= 0.0 && depth <= 100.0;
}

// A line needs two points; a shorter list draws nothing.
void DrawPolyline(wxDC& dc, const std::vector<wxPoint>& points) {
    if (points.size() >= 2)
        dc.DrawLines(static_cast<int>(points.size()), points.data());
}

// Null while there is no application object, so callers test the result before they use it.
CMainFrame* MainFrame() {
    CSulcarelApp* app = CSulcarelApp::GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

} // namespace

CGraphWnd::CGraphWnd(wxWindow* parent, CSulcarelDocument& document)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
               wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_document(document), m_picture(document.Core()) {
    // The picture paints every pixel itself, through its off-screen surface.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CGraphWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CGraphWnd::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CGraphWnd::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click and not as another button-down;
    // without this binding it would be lost to the tools.
    Bind(wxEVT_LEFT_DCLICK, &CGraphWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CGraphWnd::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CGraphWnd::OnRightDown, this);
    Bind(wxEVT_MOTION, &CGraphWnd::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CGraphWnd::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGraphWnd::OnCaptureLost, this);
    // Both callbacks hold this window's pointer. They are stored in its own member m_picture,
    // which asks for ink and redraws through them without knowing the window.
    m_picture.SetInkTest([this](int px, int py) { return IsProfileInk(px, py); });
    m_picture.SetRedraw([this] { Redraw(); });
    ShowModeCursor();
}

// wxWidgets does not allow a window to be destroyed while it still holds the mouse.
CGraphWnd::~CGraphWnd() {
    if (HasCapture())
        ReleaseMouse();
}

// The surface is brought up to date first, so ink tests see the new picture. Refresh without
// erasing avoids a flash, and Update paints at once instead of waiting for the event loop, which
// keeps a drag in step with the pointer.
void CGraphWnd::Redraw() {
    RenderPicture();
    Refresh(false);
    Update();
}

// Without a main frame nothing counts as failed, so the picture is still drawn.
bool CGraphWnd::IsLoadFailed() const {
    const CMainFrame* frame = MainFrame();
    return frame != nullptr && frame->IsLoadFailed();
}

// ---- tools and cursors

int CGraphWnd::CursorOfMode(int mode) {
    // Indexed by the picture's mode: 1 gives the hand, 8 the zoom cursor. Mode 0 and numbers
    // outside the table, such as 9, give 0. A new mode needs its entry at the matching place.
    static constexpr int kCursors[] = {0,
                                       kEditorHandCursor,
                                       kEditorClosedHandCursor,
                                       kEditorHorizontalCursor,
                                       kEditorVerticalCursor,
                                       kEditorNodeCursor,
                                       kEditorInsertCursor,
                                       kEditorScissorsCursor,
                                       kEditorZoomCursor};
    return mode >= 0 && mode < static_cast<int>(std::size(kCursors)) ? kCursors[mode] : 0;
}

void CGraphWnd::SelectTool(int mode) {
    // The cursor is looked up again only when the picture reports true for the selection.
    if (m_picture.SelectTool(mode))
        ShowModeCursor();
}

void CGraphWnd::ShowModeCursor() {
    const int id = CursorOfMode(m_picture.GetMode());
    // This runs on every mouse move, so an unchanged cursor is not loaded and set again.
    if (id == m_cursorId)
        return;
    m_cursorId = id;
    SetCursor(LoadEditorCursor(id));
}

void CGraphWnd::ShowStatus(const std::string& text) {
    // The text goes to the first status field; without a frame or a status bar it is dropped.
    if (CMainFrame* frame = MainFrame(); frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(ToWx(text), 0);
}

wxMenu* CGraphWnd::GetPopupMenu() const {
    // The frame keeps menu 160's popup itself.
    const CMainFrame* frame = MainFrame();
    return frame != nullptr ? frame->GetContextMenu() : nullptr;
}

// ---- painting

void CGraphWnd::OnPaint(wxPaintEvent&) {
    // Constructed before any early return: a paint handler has to create its paint DC even if it
    // draws nothing, or the window stays invalid and may be asked to paint again and again.
    wxPaintDC dc(this);
    // A document whose file failed to load is closing: nothing of it is drawn.
    if (IsLoadFailed())
        return;
    if (!m_shadow.Prepare(&dc, GetClientSize()))
        return;
    // The profile is drawn afresh for each paint, and only a finished picture is copied to the
    // window.
    if (RenderPicture())
        m_shadow.BlitTo(dc);
}

void CGraphWnd::OnSize(wxSizeEvent& event) {
    // Only marks the window for painting; the surface takes the new size when the picture is next
    // rendered.
    Refresh(false);
    event.Skip();
}

bool CGraphWnd::RenderPicture() {
    if (IsLoadFailed())
        return false;
    const wxSize size = GetClientSize();
    // Redraw can come before the first paint or after a size change, so the surface is made here
    // too when it is missing or of another size.
    if (m_shadow.GetDC() == nullptr || m_shadow.GetSize() != size) {
        wxClientDC target(this);
        if (!m_shadow.Prepare(&target, size))
            return false;
    }
    wxMemoryDC& dc = *m_shadow.GetDC();
    // The pointer's tests read the profile's pixels back: a line drawn antialiased has no pixel
    // of the pen's black at all when it slopes.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    DrawProfile(dc, false, wxRect(wxPoint(0, 0), size));
    return true;
}

wxImage CGraphWnd::GetPictureImage() const {
    // Gives an invalid image until a surface exists. The pixels are those of the last rendering;
    // nothing is redrawn here.
    if (m_shadow.GetDC() == nullptr)
        return wxImage();
    const wxSize size = m_shadow.GetSize();
    wxBitmap copy(size, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted; a
        // bitmap should not be read while it is still selected into a DC.
        wxMemoryDC dc(copy);
        dc.Blit(0, 0, size.x, size.y, m_shadow.GetDC(), 0, 0, wxCOPY);
    }
    return copy.ConvertToImage();
}

bool CGraphWnd::IsProfileInk(int px, int py) const {
    // A position outside the surface is never ink. This matters during a drag, when the captured
    // mouse can report negative coordinates or ones past the edge.
    const wxMemoryDC* dc = m_shadow.GetDC();
    if (dc == nullptr || px < 0 || py < 0 || px >= m_shadow.GetSize().x ||
        py >= m_shadow.GetSize().y)
        return false;
    // The pixel copied out through the surface, which holds the picture drawn last.
    wxBitmap pixel(1, 1, 24);
    {
        wxMemoryDC one(pixel);
        // Blit takes a non-const source, hence the cast; the surface is only read.
        one.Blit(0, 0, 1, 1, const_cast<wxMemoryDC*>(dc), px, py, wxCOPY);
    }
    // Each channel must lie below 40. The greys at 150 and 100 fail on all three, and the red
    // frame fails on its red channel, so a new guide colour must keep at least one channel at 40
    // or more.
    const wxImage image = pixel.ConvertToImage();
    // The profile's pen and its markers are black; the marks and texts grey, the frame red.
    return image.GetRed(0, 0) < 40 && image.GetGreen(0, 0) < 40 && image.GetBlue(0, 0) < 40;
}

void CGraphWnd::DrawProfile(wxDC& dc, bool printing, const wxRect& rect,
                            const wxSize& pixelsPerInch) {
    // Coordinates are in periods: x runs from 0 to 1 over one period and heights use the same
    // unit. The lambdas below turn them into device pixels for whichever rectangle is given.
    CProfileGraph& graph = m_document.Core().GetGraph();
    // GetRight and GetBottom name the last pixel inside, while the mapping takes the edge after
    // it: left 0 and width 400 give 399, passed on as 400.
    const SGroovePixelRect mappingRect{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
                                       rect.GetBottom() + 1};
    // The picture keeps the window's rectangle for the pointer. A printed page must not replace
    // it, or later clicks would be read in the page's coordinates.
    if (!printing)
        m_picture.SetMappingRect(mappingRect);
    const SGrooveMapping mapping = CProfilePicture::MappingOf(graph, mappingRect);
    // The resolution handed in counts only if both its parts are positive; otherwise the device's
    // own is used.
    const wxSize dpi = pixelsPerInch.x > 0 && pixelsPerInch.y > 0 ? pixelsPerInch : dc.GetPPI();
    const auto ptX = [&](int n) { return Points(n, dpi.x); };
    const auto ptY = [&](int n) { return Points(n, dpi.y); };
    const auto X = [&](double x) { return mapping.ToPixelX(x); };
    const auto Y = [&](double y) { return mapping.ToPixelY(y); };
    const auto P = [&](double x, double y) { return wxPoint(X(x), Y(y)); };

    // On paper the texts keep their size in points: the window's font and the vertical font's
    // 14 screen pixels (10.5 points) in the device's pixels.
    dc.SetFont(printing
                   ? MakeDeviceFont(dc, dpi.y, "MS Sans Serif", GetFont().GetFractionalPointSize())
                   : GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const auto fillWhite = [&] {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(rect);
    };
    // The list describes one drawing only, so places from the previous one are dropped.
    m_labels.clear();
    // A text placed in a box as the alignment says, its place kept.
    const auto label = [&](const char* text, const wxRect& box, int alignment) {
        // Left and top have no flag bits and are the fallback. In a box at x 100 and 80 wide, a
        // text 30 wide starts at 150 when aligned right and at 125 when centred. Nothing is
        // clipped, so a wider text sticks out of the box.
        const wxSize e = dc.GetTextExtent(text);
        const int x = (alignment & wxALIGN_RIGHT)               ? box.GetRight() + 1 - e.x
                      : (alignment & wxALIGN_CENTRE_HORIZONTAL) ? box.x + (box.width - e.x) / 2
                                                                : box.x;
        const int y = (alignment & wxALIGN_BOTTOM)            ? box.GetBottom() + 1 - e.y
                      : (alignment & wxALIGN_CENTRE_VERTICAL) ? box.y + (box.height - e.y) / 2
                                                              : box.y;
        dc.DrawText(text, x, y);
        m_labels.push_back({text, wxRect(x, y, e.x, e.y)});
    };
    const auto noProfile = [&] {
        // Also called after the frame and perhaps "Period" are drawn, so it paints over them and
        // forgets their labels, leaving the notice alone.
        fillWhite();
        m_labels.clear();
        dc.SetTextForeground(*wxBLACK);
        label(kNoProfileText, rect, wxALIGN_CENTRE);
    };
    // 1. White; 2. only the notice without a profile.
    fillWhite();
    if (!graph.HasProfile()) {
        noProfile();
        return;
    }
    const CProfileRecord& record = graph.GetRecord();
    const int kind = graph.GetShapeKind(), variant = graph.GetShapeVariant();
    const double psc = graph.GetScalingCoefficient();
    // 3. The pens and the vertical font.
    const int w = printing ? MulDiv(2, dpi.y, 108) : 1;
    const wxPen red(kFrameRed, 1, wxPENSTYLE_SHORT_DASH);
    const wxPen grey(kMarkGrey, 1, wxPENSTYLE_SOLID);
    const wxPen greyDotted(kMarkGrey, 1, wxPENSTYLE_DOT);
    // On paper the profile's line grows with the resolution: at 600 dpi it is 2 * 600 / 108, about
    // 11 pixels. The lower limit of 1 covers coarse devices. The guide pens stay one pixel wide.
    const wxPen black(*wxBLACK, std::max(w, 1), wxPENSTYLE_SOLID);
    const wxFont vertical = printing ? MakeDeviceFont(dc, dpi.y, "MS Sans Serif", 10.5)
                                     : wxFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_SWISS));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    // 4. The frame of the period.
    dc.SetPen(red);
    // DrawLine leaves out its end point, so the line runs one pixel further to cover the bottom
    // row.
    dc.DrawLine(X(0.0), rect.GetTop(), X(0.0), rect.GetBottom() + 1);
    dc.DrawLine(X(1.0), rect.GetTop(), X(1.0), rect.GetBottom() + 1);
    dc.DrawLine(X(0.0), Y(0.0), X(1.0), Y(0.0));
    dc.SetTextForeground(kMarkGrey);
    // 5. "Period" under the base line, when a period is wide enough for it.
    if (X(1.0) - X(0.0) > ptX(40))
        label("Period",
              wxRect(wxPoint(X(0.0), Y(0.0) + ptY(10)), wxPoint(X(1.0), Y(0.0) + ptY(35))),
              wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);

    // The columns worth a vertex of a curve: the visible ones, and one beyond each edge.
    const auto columns = [&](int from, int to) {
        // With visible columns 0 to 399, a range of -1000 to 5000 becomes -1 to 400, which bounds
        // the work at high zoom. A range wholly to the right, 500 to 900, becomes 500 to 400, and
        // the loops over it do not run.
        return std::pair{std::max(from, rect.GetLeft() - 1), std::min(to, rect.GetRight() + 1)};
    };
    const auto marker = [&](double x, double y) { DrawNodeMarker(dc, P(x, y), *wxBLACK, dpi); };
    // "Depth" turned a quarter turn counter-clockwise: its unturned extent aligned right and
    // centred vertically in the box, then turned about its top left corner.
    const auto depthLabel = [&](int right, int top, int bottom) {
        // The changer puts the former font back when the lambda ends, so later labels stay in the
        // horizontal font.
        wxDCFontChanger font(dc, vertical);
        const wxSize extent = dc.GetTextExtent("Depth");
        // For a text 40 by 14, right 500, top 100 and bottom 300, the corner is x 460, y 100 +
        // (200 - 14) / 2 = 193. Turned, the text runs upward from there, so the place kept is 14
        // wide and 40 high with its top at 153.
        const int x = right - extent.x, y = top + (bottom - top - extent.y) / 2;
        dc.DrawRotatedText("Depth", x, y, 90.0);
        m_labels.push_back({"Depth", wxRect(x, y - extent.x, extent.y, extent.x)});
    };

    // 6. The profile, its marks and labels.
    if (kind == kSulcarelTrapezoidal && record.GetTrapezoid() != nullptr) {
        const SGrooveShape& s = *record.GetTrapezoid();
        if (!DepthDrawable(s.depth)) {
            noProfile();
            return;
        }
        const double h = s.depth, r = s.ridge, l = s.land;
        // The corners lie at 0, wL, wL + r, 1 - l and 1. With a left slope 0.2 wide, ridge 0.3 and
        // land 0.1, the ridge runs from 0.2 to 0.5, the right slope falls until 0.9 and the land
        // fills the rest.
        const double wL = s.GetLeftSlopeWidth();
        if (variant == 3) {
            // Where the apex of a right-angled tooth can lie (Thales' circle).
            dc.SetPen(greyDotted);
            // The box reaches from height 0.5 to -0.5 over a whole period, and 0 to 180 degrees
            // takes its upper half, so the arc peaks at 0.5 in the middle.
            dc.DrawEllipticArc(X(0.0), Y(0.5), X(1.0) - X(0.0), Y(-0.5) - Y(0.5), 0.0, 180.0);
        }
        dc.SetPen(black);
        marker(0.0, 0.0);
        dc.DrawLine(P(0.0, 0.0), P(wL, h));
        marker(wL, h);
        dc.DrawLine(P(wL, h), P(wL + r, h));
        marker(wL + r, h);
        dc.SetPen(greyDotted);
        dc.DrawLine(P(wL + r, h), P(1.0, h));
        dc.SetPen(black);
        dc.DrawLine(P(wL + r, h), P(1.0 - l, 0.0));
        marker(1.0 - l, 0.0);
        dc.DrawLine(P(1.0 - l, 0.0), P(1.0, 0.0));
        marker(1.0, 0.0);

        // The angle marks: about (0, 0) from the base line up to the left slope, and two about
        // the foot of the right slope from it down to the base line.
        dc.SetPen(grey);
        // Each mark's radius is 0.3 of its slope's width in pixels: a slope 100 pixels wide gets a
        // radius of 30.
        const double g = 0.3 * (X(wL) - X(0.0));
        const double q = 0.3 * (X(1.0 - l) - X(wL + r));
        const int foot = X(1.0 - l);
        const auto arc = [&](int cx, int cy, double radius, double from, double to) {
            // An arc with equal start and end would be drawn as a full ellipse, so an empty angle
            // is skipped, as is a radius under one pixel.
            const int rr = static_cast<int>(radius);
            if (rr >= 1 && to > from)
                dc.DrawEllipticArc(cx - rr, cy - rr, 2 * rr, 2 * rr, from, to);
        };
        if (variant != 1) {
            arc(X(0.0), Y(0.0), g, 0.0, s.left);
            // Arc angles count counter-clockwise from the right. The right slope rises to the left
            // of its foot, so an angle of 60 degrees is marked from 120 to 180. The second arc
            // lies 3 pixels inside the first.
            arc(foot, Y(0.0), q, 180.0 - s.right, 180.0);
            arc(foot, Y(0.0), q - 3.0, 180.0 - s.right, 180.0);
        }
        const bool wide = X(1.0 - l) - X(0.0) > ptX(200);
        // The height of the arc's upper end decides whether its text has room: radius 30 at 45
        // degrees rises about 21 pixels, more than the 13 that 10 pt take at 96 dpi. Variant 1 has
        // no marks, and its 0 suppresses the text as well.
        const double leftRise = variant != 1 ? g * std::sin(s.left * std::numbers::pi / 180) : 0;
        if (wide && leftRise > ptY(10))
            label("Left angle",
                  wxRect(wxPoint(X(0.0), Y(0.0) - ptY(20)), wxPoint(X(0.0) + ptX(60), Y(0.0))),
                  wxALIGN_LEFT | wxALIGN_TOP);
        if (X(wL + r) - X(wL) > dc.GetTextExtent("Ridge").x)
            label("Ridge", wxRect(wxPoint(X(wL), Y(h) - ptY(20)), wxPoint(X(wL + r), Y(h))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        if (Y(0.0) - Y(h) > ptY(40))
            depthLabel(X(1.0) + ptX(35), Y(h), Y(0.0) + ptY(50));
        const double inner = q - 3.0;
        const double rightRise =
            variant != 1 ? inner * std::sin(s.right * std::numbers::pi / 180) : 0;
        if (wide && rightRise > ptY(12)) {
            // The inner arc meets the base line here; the text's box starts 70 pt to the left of
            // that point.
            const int innerEnd = foot - static_cast<int>(inner);
            label("Right angle",
                  wxRect(wxPoint(innerEnd - ptX(70), Y(0.0) - ptY(20)), wxPoint(foot, Y(0.0))),
                  wxALIGN_LEFT | wxALIGN_TOP);
        }
        if (X(1.0) - foot > dc.GetTextExtent("Land").x)
            label("Land", wxRect(wxPoint(foot, Y(0.0) - ptY(20)), wxPoint(X(1.0), Y(0.0))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        return;
    }

    if (kind == kSulcarelSineTrapezoidal && record.GetSineTrapezoid() != nullptr) {
        const SGrooveShape& s = *record.GetSineTrapezoid();
        if (!DepthDrawable(s.depth)) {
            noProfile();
            return;
        }
        const double h = s.depth, r = s.ridge, l = s.land;
        const double fL = s.left, fR = s.right;
        const double wL = s.GetLeftSineWidth(), wR = s.GetRightSineWidth();
        // The flanks are half cosines, drawn a pixel column at a time.
        dc.SetPen(black);
        marker(0.0, 0.0);
        std::vector<wxPoint> rising{P(0.0, 0.0)};
        // The flank's two ends are added exactly, outside the loop, so the curve meets its markers
        // even when the visible columns cut off part of it.
        for (auto [c, end] = columns(X(0.0), X(wL)); c <= end; ++c) {
            const double x = mapping.ToWorldX(c);
            // Half a cosine wave climbs from 0 to h: with frequency 2, the cosine is 1 at x = 0
            // and -1 at x = 0.25, where the height is 2 * h / 2 = h.
            rising.push_back(
                wxPoint(c, Y((1.0 - std::cos(2.0 * std::numbers::pi * fL * x)) * h / 2)));
        }
        rising.push_back(P(wL, h));
        DrawPolyline(dc, rising);
        marker(wL, h);
        dc.SetPen(greyDotted);
        dc.DrawLine(P(wL, h), P(wL, 0.0));
        dc.SetPen(black);
        dc.DrawLine(P(wL, h), P(wL + r, h));
        marker(wL + r, h);
        dc.SetPen(greyDotted);
        dc.DrawLine(P(wL + r, h), P(wL + r, 0.0));
        dc.DrawLine(P(wL + r, h), P(1.0, h));
        dc.SetPen(black);
        std::vector<wxPoint> falling{P(wL + r, h)};
        for (auto [c, end] = columns(X(wL + r), X(wL + r + wR)); c <= end; ++c) {
            const double x = mapping.ToWorldX(c);
            // The same wave started at its top: x is measured from the ridge's end, where the
            // cosine is 1 and the height h.
            falling.push_back(wxPoint(
                c, Y((1.0 + std::cos(2.0 * std::numbers::pi * fR * (x - r - wL))) * h / 2)));
        }
        falling.push_back(P(wL + r + wR, 0.0));
        DrawPolyline(dc, falling);
        marker(wL + r + wR, 0.0);
        dc.DrawLine(P(wL + r + wR, 0.0), P(1.0, 0.0));
        marker(1.0, 0.0);

        if (X(wL) - X(0.0) > dc.GetTextExtent("Period/2*L.freq").x)
            label("Period/2*L.freq",
                  wxRect(wxPoint(X(0.0), Y(0.0)), wxPoint(X(wL), Y(0.0) + ptY(20))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
        if (X(1.0 - l) - X(wL + r) > dc.GetTextExtent("Period/2*R.freq").x)
            label("Period/2*R.freq",
                  wxRect(wxPoint(X(wL + r), Y(0.0)), wxPoint(X(1.0 - l), Y(0.0) + ptY(20))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
        if (X(wL + r) - X(wL) > dc.GetTextExtent("Ridge").x)
            label("Ridge", wxRect(wxPoint(X(wL), Y(h) - ptY(20)), wxPoint(X(wL + r), Y(h))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        if (Y(0.0) - Y(h) > ptY(40))
            depthLabel(X(1.0) + ptX(30), Y(h), Y(0.0) + ptY(50));
        const int foot = X(wL + r + wR);
        if (X(1.0) - foot > dc.GetTextExtent("Land").x)
            label("Land", wxRect(wxPoint(foot, Y(0.0) - ptY(20)), wxPoint(X(1.0), Y(0.0))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        return;
    }

    // From here on the record's contents choose the drawing, not the kind. A record that holds no
    // series, polygon or spline shows only the frame.
    dc.SetPen(black);
    if (const STrigProfile* series = record.GetTrig()) {
        // y(x) = PSC · Σ coefficient · (cos or sin)(2π k x).
        const auto sum = [&](double x) {
            // A series without terms gives 0 everywhere and draws as the base line. A lone cosine
            // term of 0.2 with harmonic 1 gives -0.2 times the PSC at x = 0.5.
            double y = 0.0;
            for (const STrigTerm& t : series->terms) {
                const double phase = 2.0 * std::numbers::pi * t.harmonic * x;
                y += t.coefficient * (t.cosine ? std::cos(phase) : std::sin(phase));
            }
            return y * psc;
        };
        std::vector<wxPoint> curve{P(0.0, sum(0.0))};
        for (auto [c, end] = columns(X(0.0) + 1, X(1.0) - 1); c <= end; ++c)
            curve.push_back(wxPoint(c, Y(sum(mapping.ToWorldX(c)))));
        DrawPolyline(dc, curve);
        return;
    }

    // Kinds 3 and 4: lines from (0, 0) through nodes, their heights times the PSC.
    const auto nodeLine = [&](const std::vector<SGTNode>& nodes, bool closeAtOne) {
        // The starting point is added here, so callers pass nodes without it; the two extra places
        // reserved are for it and the optional end at (1, 0).
        std::vector<wxPoint> line{P(0.0, 0.0)};
        line.reserve(nodes.size() + 2);
        for (const SGTNode& n : nodes)
            line.push_back(P(n.x, n.y * psc));
        if (closeAtOne)
            line.push_back(P(1.0, 0.0));
        return line;
    };
    if (const CGTPolygon* polygon = record.GetPolygon()) {
        const std::vector<wxPoint> line = nodeLine(polygon->nodes, true);
        DrawPolyline(dc, line);
        // The markers follow the finished line, so the added ends at (0, 0) and (1, 0) get one
        // too.
        if (graph.IsShowingNodes())
            for (const wxPoint& p : line)
                DrawNodeMarker(dc, p, *wxBLACK, dpi);
        return;
    }
    if (const SCubicSplineCurve* curve = record.GetSpline()) {
        dc.SetPen(wxPen(kControlPolygonGrey, 1, wxPENSTYLE_SHORT_DASH));
        // A copy, because the first node may be removed below; otherwise nodeLine's own starting
        // point would be doubled.
        std::vector<SGTNode> control = curve->nodes;
        // The control polygon starts at (0, 0), which the curve's first node is.
        if (!control.empty() && control.front().x == 0.0 && control.front().y == 0.0)
            control.erase(control.begin());
        DrawPolyline(dc, nodeLine(control, false));
        dc.SetPen(black);
        try {
            // Drawn after the control polygon, so the black curve lies on top of the grey lines.
            // The conversion may throw, and an exception must not leave a paint handler.
            const std::unique_ptr<CGTPolygon> polygon = curve->ToPolygon();
            if (polygon != nullptr)
                DrawPolyline(dc, nodeLine(polygon->nodes, false));
        } catch (const CCheckException&) {
            // A curve too long for a polygon has no picture of its own; its nodes show.
        } catch (const CLvxException&) {
        }
    }
}

// ---- the mouse

void CGraphWnd::OnLeftDown(wxMouseEvent& event) {
    // Captures nest in wxWidgets, so a second press while the mouse is held must not add another
    // that one release would leave behind. The capture keeps a drag alive outside the window.
    if (!HasCapture())
        CaptureMouse();
    // A click puts the keyboard focus here, as on any window that takes it.
    SetFocus();
    const wxPoint p = event.GetPosition();
    // A true result means the press changed what is shown, and the picture is drawn again at once.
    if (m_picture.Press(p.x, p.y))
        Redraw();
    ShowModeCursor();
}

void CGraphWnd::OnLeftUp(wxMouseEvent&) {
    // The button may come up here without having gone down here, and releasing a mouse that is not
    // held is an error in wxWidgets.
    if (HasCapture())
        ReleaseMouse();
    m_picture.Release();
    ShowModeCursor();
}

void CGraphWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // As a release: a drag never outlives the capture.
    m_picture.Release();
    // The capture is already gone at this point, so ReleaseMouse is not called; only the picture's
    // state and the cursor are put back.
    ShowModeCursor();
}

void CGraphWnd::OnRightDown(wxMouseEvent& event) {
    // The menu belongs to the main frame and is only borrowed here; without a frame the click does
    // nothing.
    wxMenu* menu = GetPopupMenu();
    if (menu == nullptr)
        return;
    // A handler set in m_popup takes the place of the real popup and receives the same menu and
    // position.
    if (m_popup)
        m_popup(*menu, event.GetPosition());
    else
        PopupMenu(menu, event.GetPosition());
}

void CGraphWnd::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // False during a drag that has left the window, since the capture keeps the moves coming; the
    // picture gets this beside the raw position.
    const bool inside = wxRect(GetClientSize()).Contains(p);
    // No value leaves the status text as it is, while an empty string clears it.
    if (const std::optional<std::string> status =
            m_picture.Move(p.x, p.y, event.LeftIsDown(), inside))
        ShowStatus(*status);
    ShowModeCursor();
}

void CGraphWnd::OnLeave(wxMouseEvent& event) {
    // The pointer went out without the button: a shape's position text goes.
    if (!event.LeftIsDown() && m_document.Core().GetType() == kSulcarelTrapezoidal)
        ShowStatus(std::string());
    event.Skip();
}

// ---- the view

CProfileGraphView::CProfileGraphView(wxWindow* parent, CSulcarelDocument& document)
    : wxWindow(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    // The parent window owns its child and destroys it, so there is no delete for it.
    m_graph = new CGraphWnd(this, document);
    Bind(wxEVT_SIZE, &CProfileGraphView::OnSize, this);
}

bool CProfileGraphView::HasFocusWithin() const {
    // A click gives the focus to the graph window inside, so a test of the view alone would miss
    // it.
    return IsWindowWithin(wxWindow::FindFocus(), this);
}

void CProfileGraphView::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The graph window fills the view; its own size event then asks for a repaint.
    m_graph->SetSize(GetClientSize());
}
