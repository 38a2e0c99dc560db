/*
 * Draws one period of a groove profile in a child window and lets the mouse edit, pan and zoom it.
 * The window keeps pointers to its callers' data; m_kind and m_variant choose the drawing, which
 * goes through m_mapping into the off-screen m_shadow and from there to the screen. The mouse
 * works on that same picture: HoverTest looks for black pixels in m_shadow to choose a mode and a
 * handle, OnLeftDown makes the hovered handle active, and DragStep changes the groove, tells its
 * edit owner and redraws. Pen colours are therefore part of the hit test.
 */
#include "gui/editor/graph_wnd.h"

#include "common/mul_div.h"
#include "common/ui/node_marker.h"
#include "gui/core/project_doc.h"
#include "gui/shell/command_forwarding.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/lvx_images.h"
#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"
#include "model/check_exception.h"
#include "model/lvx_exception.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

const wxColour kFrameRed(255, 0, 0);
const wxColour kMarkGrey(150, 150, 150);
// This grey and kMarkGrey must stay at 40 or above in some channel, because IsProfileInk takes any
// darker pixel for the profile.
const wxColour kControlPolygonGrey(100, 100, 100);
constexpr const char* kNoProfileText = "Profile doesn't exist";
constexpr double kMaxDepth = 100.0;

// "n points" on a device of `dpi` pixels per inch.
int Points(int n, int dpi) {
    // At 96 dpi, 9 points are 9 · 96 / 72 = 12 pixels, so distances given in points keep their
    // physical size on other devices.
    return MulDiv(n, dpi, 72);
}

bool DepthDrawable(double depth) {
    // Both limits are drawable. A depth that is not a number fails the comparisons and ends in the
    // notice instead of reaching the pixel conversion.
    return depth >= 0.0 && depth <= kMaxDepth;
}

// A polyline that stays inside the range of the drawing coordinates.
void DrawPolyline(wxDC& dc, const std::vector<wxPoint>& points) {
    if (points.size() >= 2)
        dc.DrawLines(static_cast<int>(points.size()), points.data());
}

} // namespace

CGraphWnd::CGraphWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS) {
    // The picture paints every pixel itself, through its off-screen surface.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CGraphWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CGraphWnd::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CGraphWnd::OnLeftDown, this);
    // The second press of a double click arrives as this event instead of a left-down; without the
    // binding a quick second press would not start a drag.
    Bind(wxEVT_LEFT_DCLICK, &CGraphWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CGraphWnd::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &CGraphWnd::OnRightUp, this);
    Bind(wxEVT_MOTION, &CGraphWnd::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CGraphWnd::OnCaptureLost, this);
    m_mapping.view = m_fullRange;
    ShowCursor(0);
}

CGraphWnd::~CGraphWnd() {
    // wxWidgets expects a window to give up the mouse capture before it is destroyed, which
    // matters when the window goes away in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

// ---- the shape

void CGraphWnd::SetShapeData(SGrooveShape* shape) {
    // Clearing first keeps at most one of the four shape pointers set, in this overload and the
    // three below. Only the pointer is stored, so the caller must keep the data alive until
    // another shape or ClearShape replaces it. Nothing is redrawn here; that takes a call of
    // Redraw.
    ClearShape();
    m_groove = shape;
}

void CGraphWnd::SetShapeData(const std::vector<SGraphHarmonic>* terms) {
    ClearShape();
    m_harmonics = terms;
}

void CGraphWnd::SetShapeData(const CGTPolygon* polygon) {
    ClearShape();
    m_polygon = polygon;
}

void CGraphWnd::SetShapeData(const SCubicSplineCurve* curve) {
    ClearShape();
    m_curve = curve;
}

void CGraphWnd::ClearShape() {
    m_groove = nullptr;
    m_harmonics = nullptr;
    m_polygon = nullptr;
    m_curve = nullptr;
    // A handle locked while there was no shape would otherwise keep the mouse from editing
    // the next one for good.
    if (m_activeHandle == GROOVE_HANDLE_LOCKED)
        m_activeHandle = GROOVE_HANDLE_NONE;
}

bool CGraphWnd::HasShape() const {
    // The pointer must fit the current kind: a polygon set while m_kind is 4 counts as no shape.
    // The drawing and mouse code dereference the pointer of the kind without a further test,
    // relying on this answer.
    switch (m_kind) {
    case kGrooveKindTrapezoid:
    case kGrooveKindSineTrapezoid:
        return m_groove != nullptr;
    case 2:
        return m_harmonics != nullptr;
    case 3:
        return m_polygon != nullptr;
    case 4:
        return m_curve != nullptr;
    default:
        return false;
    }
}

bool CGraphWnd::ShowsData(const void* data) const {
    // Compares addresses, not contents. The null test comes first because the unused shape
    // pointers are null and would otherwise match a null argument.
    return data != nullptr &&
           (data == m_groove || data == m_harmonics || data == m_polygon || data == m_curve);
}

void CGraphWnd::Redraw() {
    // Rendering before the refresh brings the off-screen picture up to date even when no paint
    // event follows, as for a hidden window; IsProfileInk and GetPictureImage read that picture.
    RenderPicture();
    Refresh(false);
    Update();
}

// ---- tools

void CGraphWnd::SetToolMode(int mode) {
    m_mode = mode;
    m_hoveredHandle = GROOVE_HANDLE_NONE;
    // The lock of a refused press outlives a change of tool, while a handle being dragged is
    // dropped.
    if (m_activeHandle != GROOVE_HANDLE_LOCKED)
        m_activeHandle = GROOVE_HANDLE_NONE;
    ShowModeCursor();
}

void CGraphWnd::ZoomExtents() {
    m_mapping.view = m_fullRange;
    Redraw();
}

void CGraphWnd::SetEditOwners(IGraphEditOwner* trapezoid, IGraphEditOwner* sineTrapezoid) {
    m_trapezoidOwner = trapezoid;
    m_sineOwner = sineTrapezoid;
}

void CGraphWnd::ForgetEditOwner(const IGraphEditOwner* owner) {
    if (m_trapezoidOwner == owner)
        m_trapezoidOwner = nullptr;
    if (m_sineOwner == owner)
        m_sineOwner = nullptr;
}

IGraphEditOwner* CGraphWnd::Owner() const {
    if (m_kind == kGrooveKindTrapezoid)
        return m_trapezoidOwner;
    if (m_kind == kGrooveKindSineTrapezoid)
        return m_sineOwner;
    // Kinds 2, 3 and 4 have no edit owner, so callers must expect null.
    return nullptr;
}

bool CGraphWnd::ViewControlsEnabled() const {
    if (!IsEnabled())
        return false;
    // The nearest form view above this window decides. The search stops before the top-level
    // window, and a graph outside any form view counts as enabled.
    for (const wxWindow* w = GetParent(); w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        if (const auto* view = dynamic_cast<const CFormViewEx*>(w))
            return view->AreControlsEnabled();
    return true;
}

void CGraphWnd::ShowCursor(int cursorId) {
    m_cursorId = cursorId;
    SetCursor(cursorId == 0 ? wxCursor(wxCURSOR_ARROW) : LoadLvxCursor(cursorId));
}

void CGraphWnd::ShowModeCursor() {
    switch (m_mode) {
    case MODE_MOVE:
        ShowCursor(kLvxMoveCursor);
        break;
    case MODE_MOVING:
        ShowCursor(kLvxDragCursor);
        break;
    case MODE_HORIZONTAL:
        ShowCursor(kLvxHorizontalCursor);
        break;
    case MODE_DEPTH:
        ShowCursor(kLvxDepthCursor);
        break;
    case MODE_APEX:
        ShowCursor(kLvxApexCursor);
        break;
    case MODE_ZOOM:
        ShowCursor(kLvxZoomCursor);
        break;
    default:
        ShowCursor(0);
        break;
    }
}

// ---- the navigator

void CGraphWnd::CreatePositionPanel() {
    // A second call changes nothing. The panel is created as a child of this window, which
    // destroys it along with itself.
    if (m_panel != nullptr)
        return;
    m_panel = new CPositionOnGratingDlg(this);
    LayoutPositionPanel();
    m_panel->Show();
}

void CGraphWnd::LayoutPositionPanel() {
    if (m_panel == nullptr)
        return;
    m_panel->LayoutInPicture();
}

void CGraphWnd::UpdatePositionPanel() {
    if (m_panel != nullptr)
        m_panel->UpdateData(false);
}

// ---- painting

void CGraphWnd::OnPaint(wxPaintEvent&) {
    // Constructed before any early return: on Windows a paint handler that makes no wxPaintDC
    // leaves the area invalid and is called for it again and again.
    wxPaintDC dc(this);
    // The navigator, a child window, paints its own part over the picture.
    if (!m_shadow.Prepare(&dc, GetClientSize()))
        return;
    if (RenderPicture())
        m_shadow.BlitTo(dc);
}

void CGraphWnd::OnSize(wxSizeEvent& event) {
    LayoutPositionPanel();
    Refresh(false);
    event.Skip();
}

bool CGraphWnd::RenderPicture() {
    const wxSize size = GetClientSize();
    // The surface is also checked here, not just in OnPaint, because Redraw and DragStep come this
    // way without a paint event and may find the surface missing or still of the size before a
    // resize.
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
    DrawPicture(dc, wxRect(wxPoint(0, 0), size));
    return true;
}

wxImage CGraphWnd::GetPictureImage() const {
    // Before the first rendering there is no surface, and the caller gets an invalid image, to be
    // tested with IsOk.
    if (m_shadow.GetDC() == nullptr)
        return wxImage();
    // Copied out through the surface: the bitmap selected into it may still hold an older
    // picture in the toolkit's other representation of its pixels.
    const wxSize size = m_shadow.GetSize();
    wxBitmap copy(size, 24);
    {
        // The inner scope ends the memory DC, and so deselects the bitmap, before the conversion
        // below; wxWidgets does not allow a bitmap to be used freely while it is selected into a
        // DC.
        wxMemoryDC dc(copy);
        dc.Blit(0, 0, size.x, size.y, m_shadow.GetDC(), 0, 0, wxCOPY);
    }
    return copy.ConvertToImage();
}

bool CGraphWnd::IsProfileInk(int px, int py) const {
    const wxMemoryDC* dc = m_shadow.GetDC();
    // A pointer outside the picture, possible during a captured drag, counts as no ink.
    if (dc == nullptr || px < 0 || py < 0 || px >= m_shadow.GetSize().x ||
        py >= m_shadow.GetSize().y)
        return false;
    // The pixel copied out through the surface, which holds the picture drawn last (reading the
    // surface's own bitmap may give an older one).
    wxBitmap pixel(1, 1, 24);
    {
        wxMemoryDC one(pixel);
        one.Blit(0, 0, 1, 1, const_cast<wxMemoryDC*>(dc), px, py, wxCOPY);
    }
    const wxImage image = pixel.ConvertToImage();
    // The profile's pen and its markers are black; the marks and texts are grey, the frame red.
    return image.GetRed(0, 0) < 40 && image.GetGreen(0, 0) < 40 && image.GetBlue(0, 0) < 40;
}

void CGraphWnd::DrawPicture(wxDC& dc, const wxRect& rect) {
    // wxRect's right and bottom are the last pixels inside, while the mapping gets the edges one
    // past them: a picture 400 pixels wide from 0 has GetRight() = 399 and is mapped as 0 to 400.
    m_mapping.rect = {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
    const wxSize dpi = dc.GetPPI();
    const auto ptX = [&](int n) { return Points(n, dpi.x); };
    const auto ptY = [&](int n) { return Points(n, dpi.y); };
    const auto X = [&](double x) { return m_mapping.ToPixelX(x); };
    const auto Y = [&](double y) { return m_mapping.ToPixelY(y); };
    const auto P = [&](double x, double y) { return wxPoint(X(x), Y(y)); };

    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const auto fillWhite = [&] {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(rect);
    };
    m_labels.clear();
    // A text placed in a box as the alignment says (left and top unless told otherwise), its
    // place kept.
    const auto label = [&](const char* text, const wxRect& box, int alignment) {
        const wxSize e = dc.GetTextExtent(text);
        // For a box at x = 10 of width 100 and a text 40 wide, right alignment gives 109 + 1 − 40
        // = 70 and centring gives 10 + (100 − 40) / 2 = 40. The left and top flags need no test,
        // being the fallback.
        const int x = (alignment & wxALIGN_RIGHT)               ? box.GetRight() + 1 - e.x
                      : (alignment & wxALIGN_CENTRE_HORIZONTAL) ? box.x + (box.width - e.x) / 2
                                                                : box.x;
        const int y = (alignment & wxALIGN_BOTTOM)            ? box.GetBottom() + 1 - e.y
                      : (alignment & wxALIGN_CENTRE_VERTICAL) ? box.y + (box.height - e.y) / 2
                                                              : box.y;
        dc.DrawText(text, x, y);
        m_labels.push_back({text, wxRect(x, y, e.x, e.y)});
    };
    // May be called after the frame and "Period" have been drawn, as when the depth is out of
    // range. It therefore paints over everything and drops the labels recorded so far, leaving the
    // notice as the single one.
    const auto noProfile = [&] {
        fillWhite();
        m_labels.clear();
        dc.SetTextForeground(*wxBLACK);
        label(kNoProfileText, rect, wxALIGN_CENTRE);
    };
    // 1. White, or only the notice without a shape.
    fillWhite();
    if (!HasShape()) {
        noProfile();
        return;
    }
    // 2. The pens and the vertical font.
    const wxPen red(kFrameRed, 1, wxPENSTYLE_SHORT_DASH);
    const wxPen grey(kMarkGrey, 1, wxPENSTYLE_SOLID);
    const wxPen greyDotted(kMarkGrey, 1, wxPENSTYLE_DOT);
    const wxPen black(*wxBLACK, 1, wxPENSTYLE_SOLID);
    const wxFont vertical(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_SWISS));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);

    // 3. The frame of the period.
    dc.SetPen(red);
    // The end is one pixel beyond the last row because wxDC::DrawLine leaves out its end point.
    dc.DrawLine(X(0.0), rect.GetTop(), X(0.0), rect.GetBottom() + 1);
    dc.DrawLine(X(1.0), rect.GetTop(), X(1.0), rect.GetBottom() + 1);
    dc.DrawLine(X(0.0), Y(0.0), X(1.0), Y(0.0));

    // 4. "Period" under the base line, when a period is wide enough for it.
    dc.SetTextForeground(kMarkGrey);
    if (X(1.0) - X(0.0) > ptX(40))
        label("Period",
              wxRect(wxPoint(X(0.0), Y(0.0) + ptY(10)), wxPoint(X(1.0), Y(0.0) + ptY(35))),
              wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);

    // The columns worth a vertex of a curve: the visible ones, and one beyond each edge.
    const auto columns = [&](int from, int to) {
        // Zoomed in so that a period runs from column −5000 to 5000 in a picture 400 wide at 0,
        // this gives −1 to 400: 402 vertices instead of 10001. For a stretch wholly outside the
        // picture the start exceeds the end, and the callers' loops add nothing.
        return std::pair{std::max(from, rect.GetLeft() - 1), std::min(to, rect.GetRight() + 1)};
    };
    const auto marker = [&](double x, double y) { DrawNodeMarker(dc, P(x, y), *wxBLACK); };
    // "Depth" turned a quarter turn counter-clockwise, placed as the rotated font's text is
    // placed: the text's unturned extent aligned right and centred vertically in the box,
    // then turned about its top left corner.
    const auto depthLabel = [&](int right, int top, int bottom) {
        wxDCFontChanger font(dc, vertical);
        const wxSize extent = dc.GetTextExtent("Depth");
        const int x = right - extent.x, y = top + (bottom - top - extent.y) / 2;
        dc.DrawRotatedText("Depth", x, y, 90.0);
        // Turned counter-clockwise, the text runs upwards from (x, y), so its width becomes the
        // height. An extent of 40 × 14 drawn at (100, 200) covers x from 100 to 114 and y from 160
        // to 200.
        m_labels.push_back({"Depth", wxRect(x, y - extent.x, extent.y, extent.x)});
    };

    // 5. and 6. The profile, its marks and labels.
    if (m_kind == kGrooveKindTrapezoid) {
        const SGrooveShape& s = *m_groove;
        if (!DepthDrawable(s.depth)) {
            noProfile();
            return;
        }
        // The period runs from 0 to 1 along x. With wL = 0.3, r = 0.2 and wR = 0.3 the outline
        // passes (0, 0), (0.3, h), (0.5, h), (0.8, 0) and (1, 0).
        const double h = s.depth, r = s.ridge, l = s.land;
        const double wL = s.GetLeftSlopeWidth(), wR = s.GetRightSlopeWidth();
        if (m_variant == 3) {
            // Where the apex of a right-angled tooth can lie (Thales' circle).
            dc.SetPen(greyDotted);
            // The box is one period wide and reaches from height 0.5 down to −0.5, so the centre
            // is the middle of the base line; the upper half passes through (0, 0), (0.5, 0.5) and
            // (1, 0).
            dc.DrawEllipticArc(X(0.0), Y(0.5), X(1.0) - X(0.0), Y(-0.5) - Y(0.5), 0.0, 180.0);
        }
        dc.SetPen(black);
        marker(0.0, 0.0);
        dc.DrawLine(P(0.0, 0.0), P(wL, h));
        marker(wL, h);
        dc.DrawLine(P(wL, h), P(wL + r, h));
        marker(wL + r, h);
        dc.DrawLine(P(wL + r, h), P(wL + r + wR, 0.0));
        marker(wL + r + wR, 0.0);
        dc.DrawLine(P(wL + r + wR, 0.0), P(1.0, 0.0));
        marker(1.0, 0.0);

        // The angle marks: about (0, 0) from the base line up to the left flank, and two about
        // the foot of the right flank from it down to the base line.
        dc.SetPen(grey);
        // The radii are 0.3 of the flank's width in pixels, so a flank 100 pixels wide gets an arc
        // of radius 30 and the marks grow with the zoom.
        const double g = 0.3 * (X(wL) - X(0.0));
        const double q = 0.3 * (X(wL + r + wR) - X(wL + r));
        const int foot = X(wL + r + wR);
        const auto arc = [&](int cx, int cy, double radius, double from, double to) {
            const int rr = static_cast<int>(radius);
            // wxDC draws a complete ellipse when both angles are equal, so an angle of 0 must not
            // reach it. The radius test also drops the second right-hand arc when q − 3 falls
            // below one pixel.
            if (rr >= 1 && to > from)
                dc.DrawEllipticArc(cx - rr, cy - rr, 2 * rr, 2 * rr, from, to);
        };
        if (m_variant != 1) {
            arc(X(0.0), Y(0.0), g, 0.0, s.left);
            // Angles count counter-clockwise from three o'clock, so the base line, left of the
            // foot, lies at 180 degrees. A right angle of 30 gives an arc from 150 to 180.
            arc(foot, Y(0.0), q, 180.0 - s.right, 180.0);
            arc(foot, Y(0.0), q - 3.0, 180.0 - s.right, 180.0);
        }
        dc.SetPen(greyDotted);
        dc.DrawLine(P(wL + r, h), P(1.0, h));

        const bool wide = X(1.0 - l) - X(0.0) > ptX(200);
        // The height of the arc's upper end above the base line decides whether the text has room.
        // With g = 30 pixels and an angle of 45 degrees it is about 21 pixels, enough at 96 dpi,
        // where 10 points are 13 pixels. Variant 1 draws no arcs, and the 0 suppresses the label
        // too.
        const double leftRise = m_variant != 1 ? g * std::sin(s.left * std::numbers::pi / 180) : 0;
        if (wide && leftRise > ptY(10))
            label("Left angle",
                  wxRect(wxPoint(X(0.0), Y(0.0) - ptY(20)), wxPoint(X(0.0) + ptX(60), Y(0.0))),
                  wxALIGN_LEFT | wxALIGN_TOP);
        // The label is left out when the ridge is not wider than its text, so it never spills over
        // the flanks; "Land" below follows the same rule.
        if (X(wL + r) - X(wL) > dc.GetTextExtent("Ridge").x)
            label("Ridge", wxRect(wxPoint(X(wL), Y(h) - ptY(20)), wxPoint(X(wL + r), Y(h))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        if (Y(0.0) - Y(h) > ptY(40))
            depthLabel(X(1.0) + ptX(35), Y(h), Y(0.0) + ptY(50));
        const double inner = q - 3.0;
        const double rightRise =
            m_variant != 1 ? inner * std::sin(s.right * std::numbers::pi / 180) : 0;
        if (wide && rightRise > ptY(12)) {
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

    if (m_kind == kGrooveKindSineTrapezoid) {
        const SGrooveShape& s = *m_groove;
        if (!DepthDrawable(s.depth)) {
            noProfile();
            return;
        }
        const double h = s.depth, r = s.ridge, l = s.land;
        const double fL = s.left, fR = s.right;
        const double wL = s.GetLeftSineWidth(), wR = s.GetRightSineWidth();
        // The flanks are half cosines: y = h (1 − cos 2π fL x) / 2 rising, and
        // y = h (1 + cos 2π fR (x − r − wL)) / 2 falling.
        dc.SetPen(black);
        marker(0.0, 0.0);
        std::vector<wxPoint> rising{P(0.0, 0.0)};
        // One vertex for each visible pixel column keeps the flank smooth at any zoom. With fL = 2
        // and x = 0.25 the phase is π, its cosine −1 and the height h; at x = 0.125 the height is
        // h / 2.
        for (auto [c, end] = columns(X(0.0), X(wL)); c <= end; ++c) {
            const double x = m_mapping.ToWorldX(c);
            rising.push_back(
                wxPoint(c, Y(h * (1.0 - std::cos(2.0 * std::numbers::pi * fL * x)) / 2)));
        }
        // The exact ends are added apart from the columns, so the line meets its markers even when
        // the flank is clipped; the long segments to clipped ends run outside the picture.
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
            const double x = m_mapping.ToWorldX(c);
            // The phase is measured from the end of the ridge: at x = wL + r the cosine is 1 and
            // the height h, and half a wave later it is −1 and the height 0.
            falling.push_back(wxPoint(
                c, Y(h * (1.0 + std::cos(2.0 * std::numbers::pi * fR * (x - r - wL))) / 2)));
        }
        falling.push_back(P(wL + r + wR, 0.0));
        DrawPolyline(dc, falling);
        marker(wL + r + wR, 0.0);
        dc.DrawLine(P(wL + r + wR, 0.0), P(1.0, 0.0));
        marker(1.0, 0.0);

        if (X(wL + r) - X(wL) > dc.GetTextExtent("Ridge").x)
            label("Ridge", wxRect(wxPoint(X(wL), Y(h) - ptY(20)), wxPoint(X(wL + r), Y(h))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        if (Y(0.0) - Y(h) > ptY(40))
            depthLabel(X(1.0) + ptX(30), Y(h), Y(0.0) + ptY(50));
        const int foot = X(wL + r + wR);
        if (X(1.0) - foot > dc.GetTextExtent("Land").x)
            label("Land", wxRect(wxPoint(foot, Y(0.0) - ptY(20)), wxPoint(X(1.0), Y(0.0))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
        if (X(wL) - X(0.0) > dc.GetTextExtent("Period/2*L.freq").x)
            label("Period/2*L.freq",
                  wxRect(wxPoint(X(0.0), Y(0.0)), wxPoint(X(wL), Y(0.0) + ptY(20))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
        if (X(1.0 - l) - X(wL + r) > dc.GetTextExtent("Period/2*R.freq").x)
            label("Period/2*R.freq",
                  wxRect(wxPoint(X(wL + r), Y(0.0)), wxPoint(X(1.0 - l), Y(0.0) + ptY(20))),
                  wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
        return;
    }

    dc.SetPen(black);
    if (m_kind == 2) {
        // y(x) = Σ value · cos(2π k x) or · sin(2π k x).
        const auto series = [&](double x) {
            double y = 0.0;
            // The terms are summed at each column. A cosine term of harmonic 0 and value 0.1 with
            // a sine term of harmonic 1 and value 0.2 gives 0.1 + 0.2 · sin(π / 2) = 0.3 at x =
            // 0.25. m_verticalScale does not act on this kind.
            for (const SGraphHarmonic& t : *m_harmonics) {
                const double phase = 2.0 * std::numbers::pi * t.harmonic * x;
                y += t.value * (t.cosine ? std::cos(phase) : std::sin(phase));
            }
            return y;
        };
        std::vector<wxPoint> curve{P(0.0, series(0.0))};
        for (auto [c, end] = columns(X(0.0) + 1, X(1.0) - 1); c <= end; ++c)
            curve.push_back(wxPoint(c, Y(series(m_mapping.ToWorldX(c)))));
        DrawPolyline(dc, curve);
        return;
    }

    // Kinds 3 and 4: a polyline from (0, 0) through nodes, their ordinates scaled.
    const auto nodeLine = [&](const std::vector<SGTNode>& nodes, bool closeAtOne) {
        // The starting point, and with closeAtOne the end point (1, 0), are added whatever the
        // nodes hold. A node (0.5, 0.2) with a vertical scale of 2 is drawn at height 0.4.
        std::vector<wxPoint> line{P(0.0, 0.0)};
        for (const SGTNode& n : nodes)
            line.push_back(P(n.x, n.y * m_verticalScale));
        if (closeAtOne)
            line.push_back(P(1.0, 0.0));
        return line;
    };
    if (m_kind == 3) {
        const std::vector<wxPoint> line = nodeLine(m_polygon->nodes, true);
        DrawPolyline(dc, line);
        // Goes over the finished line, not the nodes, so the two added end points get markers as
        // well.
        for (const wxPoint& p : line)
            DrawNodeMarker(dc, p, *wxBLACK);
        return;
    }
    if (m_kind == 4) {
        // Drawn first and in grey, so the black curve lies over it and the control polygon is not
        // taken for profile ink.
        dc.SetPen(wxPen(kControlPolygonGrey, 1, wxPENSTYLE_SOLID));
        DrawPolyline(dc, nodeLine(m_curve->nodes, false));
        dc.SetPen(black);
        try {
            const std::unique_ptr<CGTPolygon> polygon = m_curve->ToPolygon();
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
    // The capture keeps the motion and release events coming when the pointer leaves the window
    // during a drag. It is taken even without a shape, and OnLeftUp gives it back whatever the
    // mode.
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    if (!HasShape())
        return;
    const wxPoint p = event.GetPosition();
    switch (m_mode) {
    case MODE_MOVE:
        m_mode = MODE_MOVING;
        // Keeps the pointer's offset from the origin's pixel. With the origin at (50, 200), a
        // press at (120, 80) stores (70, −120); moving to (130, 85) then gives (60, 205) in
        // OnMotion, the origin shifted by the same (10, 5) as the pointer.
        m_dragReference = p - wxPoint(m_mapping.ToPixelX(0.0), m_mapping.ToPixelY(0.0));
        break;
    case MODE_HORIZONTAL:
    case MODE_DEPTH:
    case MODE_APEX: {
        IGraphEditOwner* owner = Owner();
        const bool central = owner == nullptr || owner->IsCentralMeridionalSection();
        // A drag starts only with the controls enabled, the owner in the central meridional
        // section (no owner counts as such) and a handle numbered 2 or higher under the pointer.
        // Otherwise the lock makes OnMotion ignore the gesture until the button is released.
        m_activeHandle = ViewControlsEnabled() && central && m_hoveredHandle >= 2
                             ? m_hoveredHandle
                             : GROOVE_HANDLE_LOCKED;
        break;
    }
    case MODE_ZOOM:
        m_dragReference = p;
        break;
    default:
        // A lock from a refused press ends with the next one.
        m_activeHandle = GROOVE_HANDLE_NONE;
        break;
    }
    ShowModeCursor();
}

void CGraphWnd::OnLeftUp(wxMouseEvent&) {
    if (HasCapture())
        ReleaseMouse();
    if (m_mode == MODE_MOVING) {
        m_mode = MODE_MOVE;
    } else if (m_mode == MODE_HORIZONTAL || m_mode == MODE_DEPTH || m_mode == MODE_APEX) {
        // The edit modes come from hovering, so they end with the button and the next motion finds
        // them anew. Zooming stays on until another tool is chosen.
        m_mode = MODE_NONE;
        m_activeHandle = GROOVE_HANDLE_NONE;
    }
    ShowModeCursor();
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone by then, which is why OnLeftUp tests HasCapture before releasing.
void CGraphWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // As a release: a drag never outlives the capture.
    wxMouseEvent up(wxEVT_LEFT_UP);
    OnLeftUp(up);
}

void CGraphWnd::OnRightUp(wxMouseEvent&) {
    wxWindow* parent = GetParent();
    // Successive right clicks go round from no tool to move, to zoom and back. The command is only
    // posted and m_mode stays as it is here; the cursor is changed at once, ahead of the command.
    // While panning or over a handle the click does nothing.
    switch (m_mode) {
    case MODE_NONE:
        PostCommandTo(parent, kMoveCommand, this);
        ShowCursor(kLvxMoveCursor);
        break;
    case MODE_MOVE:
        PostCommandTo(parent, kZoomCommand, this);
        ShowCursor(kLvxZoomCursor);
        break;
    case MODE_ZOOM:
        PostCommandTo(parent, kNoToolCommand, this);
        ShowCursor(0);
        break;
    default:
        break;
    }
}

void CGraphWnd::DragStep(double x, double y) {
    if (CProjectDoc* doc = GetActiveProjectDoc())
        doc->SetModifiedFlag(true);
    if (m_groove == nullptr || m_activeHandle < 2)
        return;
    // The groove is changed in place through the pointer set by SetShapeData. A false result skips
    // both the owner and the redraw; otherwise the owner is told first, so the redraw shows the
    // groove as the owner leaves it.
    if (!DragGrooveHandle(*m_groove, m_kind, m_variant, m_activeHandle, x, y))
        return;
    if (IGraphEditOwner* owner = Owner())
        owner->ApplyGraphEdit();
    Redraw();
}

void CGraphWnd::HoverTest(int px, int py, bool leftDown) {
    const bool dragging = m_activeHandle >= 2;
    if (!IsProfileInk(px, py)) {
        // During a drag the pointer may leave the line, for instance where the handle cannot
        // follow it; the mode is then kept, or the drag would break off. Without a drag, leaving
        // the ink ends the edit mode.
        if (!dragging)
            m_mode = MODE_NONE;
        return;
    }
    SGrooveHover hover;
    // A trapezoid or sine trapezoid that shows "Profile doesn't exist" has no handles.
    if ((m_kind == kGrooveKindTrapezoid || m_kind == kGrooveKindSineTrapezoid) &&
        DepthDrawable(m_groove->depth))
        hover = FindGrooveHandle(*m_groove, m_kind, m_variant, m_mapping, px);
    if (hover.mode == GROOVE_HOVER_NONE) {
        // An apex being dragged stays in hand when the pointer runs ahead of it.
        if (!(m_mode == MODE_APEX && leftDown))
            m_mode = MODE_NONE;
        return;
    }
    m_mode = hover.mode;
    // Only the hovered handle is updated. The one being dragged is m_activeHandle, fixed at the
    // press, so passing over another handle does not change what is dragged.
    m_hoveredHandle = hover.handle;
}

void CGraphWnd::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    const bool leftDown = event.LeftIsDown();
    if (!HasShape()) {
        m_mode = MODE_NONE;
        // Keeps presses and motions from editing until a shape arrives; SetShapeData lifts the
        // lock through ClearShape.
        m_activeHandle = GROOVE_HANDLE_LOCKED;
        ShowModeCursor();
        return;
    }
    if (m_activeHandle == GROOVE_HANDLE_LOCKED) {
        ShowCursor(0);
        return;
    }
    const double x = m_mapping.ToWorldX(p.x), y = m_mapping.ToWorldY(p.y);
    const bool editMode = m_mode == MODE_HORIZONTAL || m_mode == MODE_DEPTH || m_mode == MODE_APEX;
    if (editMode && leftDown)
        DragStep(x, y);
    // Runs after DragStep, whose redraw has already renewed the off-screen picture, so the test
    // reads the profile where it lies now.
    if (m_mode == MODE_NONE || m_mode == MODE_HORIZONTAL || m_mode == MODE_DEPTH ||
        m_mode == MODE_APEX)
        HoverTest(p.x, p.y, leftDown);
    if (m_mode == MODE_MOVING) {
        if (leftDown) {
            PanGrooveView(m_mapping, p.x - m_dragReference.x, p.y - m_dragReference.y);
            Redraw();
        } else {
            // The button is up although no release was seen; without this step the view would stay
            // in the dragging state.
            m_mode = MODE_MOVE;
        }
    }
    if (m_mode == MODE_ZOOM && leftDown) {
        if (ZoomGrooveView(m_mapping.view, m_mapping.Scale(), p.y > m_dragReference.y))
            Redraw();
        // The reference moves along with each motion, so the zoom direction depends on the latest
        // step of the pointer and not on its distance from the press; reversing the pointer
        // reverses the zoom at once.
        m_dragReference = p;
    }
    ShowModeCursor();
}

// ---- the templates

FCustomControlFactory BorderGraphControlFactory() {
    return [](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
              const wxSize& size) -> wxWindow* {
        // Null tells the caller that the class name is not this control's. A created window
        // belongs to its wxWidgets parent, so the caller must not delete it.
        if (c.className != CGraphWnd::kClassName)
            return nullptr;
        return new CGraphWnd(parent, c.id, pos, size);
    };
}

SDialogControl DlgGraphWnd(int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    // Must be the name BorderGraphControlFactory compares with, or no window would be made for
    // this template entry.
    c.className = CGraphWnd::kClassName;
    c.text = "Custom1";
    return At(c, x, y, width, height);
}
