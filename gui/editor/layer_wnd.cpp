/*
 * Paints a range of grating layers into a window through an off-screen bitmap. A paint event leads
 * to PaintTo, which sizes the bitmap, asks the derived class for the layers through GetLayerRange,
 * has them drawn and copies the result around the position panel. The derived classes read that
 * range from the active project's input at each paint, so no layer numbers are kept here. The
 * functions at the end describe the windows as template entries and create them by class name.
 */
#include "gui/editor/layer_wnd.h"

#include "common/ui/wx_text.h"
#include "gui/core/active_project_input.h"
#include "gui/editor/layer_picture.h"
#include "gui/editor/layer_picture_dc.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"

#include <wx/dcclient.h>
#include <wx/region.h>

CLayerPictureWnd::CLayerPictureWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE) {
    // Every pixel comes from the off-screen picture: nothing to erase first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CLayerPictureWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CLayerPictureWnd::OnSize, this);
}

CLayerPictureWnd::~CLayerPictureWnd() {
    // The panel goes first, while this window is still whole (its fields report a lost focus
    // to their picture).
    if (m_panel)
        m_panel->Destroy();
    m_shadow.Release();
}

void CLayerPictureWnd::CreatePositionPanel() {
    // The weak reference turns null when the panel is destroyed, so a later call can make a new
    // one.
    if (m_panel)
        return;
    m_panel = new CPositionOnGratingDlg(this);
    LayoutPositionPanel();
    m_panel->Show();
}

void CLayerPictureWnd::LayoutPositionPanel() {
    if (m_panel)
        m_panel->LayoutInPicture();
}

void CLayerPictureWnd::OnSize(wxSizeEvent& event) {
    if (m_panel)
        m_panel->MoveToPlace();
    Refresh(false);
    event.Skip();
}

// The wxPaintDC must be made even when PaintTo paints nothing: on Windows it validates the area,
// and without it the paint events would keep coming.
void CLayerPictureWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintTo(dc, GetClientSize());
}

bool CLayerPictureWnd::PaintTo(wxDC& target, const wxSize& size) {
    if (!m_shadow.Prepare(&target, size))
        return false;
    // The panel draws itself: the copy leaves its pixels alone.
    const bool clipped = m_panel && m_panel->IsShown();
    // With a 200 x 150 client area and an 80 x 40 panel at (120, 110), the copy leaves out x 120
    // to 199 and y 110 to 149.
    if (clipped) {
        wxRegion region(0, 0, size.x, size.y);
        region.Subtract(m_panel->GetRect());
        target.SetDeviceClippingRegion(region);
    }
    int first = -1, last = -1;
    GetLayerRange(&first, &last);
    {
        // The inner scope destroys the canvas before the bitmap it draws on is copied.
        CLayerPictureDC canvas(*m_shadow.GetDC(), GetFont());
        SLvxRect rect{0, 0, size.x, size.y};
        DrawLayerPicture(first, last, canvas, rect);
    }
    m_shadow.BlitTo(target);
    if (clipped)
        target.DestroyClippingRegion();
    return true;
}

// ---- the two pictures

CFolderWnd::CFolderWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CLayerPictureWnd(parent, id, pos, size) {}

void CFolderWnd::GetLayerRange(int* first, int* last) const {
    *first = *last = -1;
    const CLvxInParams* in = GetActiveProjectInput();
    if (in == nullptr)
        return;
    // Both values are set again on failure: if the first layer was read as 3 and reading the last
    // one threw, the range becomes 1 to 1, not 3 to -1.
    if (!RunReported([&] {
            *first = in->GetFolderFirstLayer();
            *last = in->GetFolderLastLayer();
        }))
        *first = *last = 1;
}

CLayerWnd::CLayerWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : CLayerPictureWnd(parent, id, pos, size) {}

void CLayerWnd::GetLayerRange(int* first, int* last) const {
    *first = *last = -1;
    if (const CLvxInParams* in = GetActiveProjectInput())
        *first = *last = in->GetCurrentLayer();
}

// ---- the templates' controls

FCustomControlFactory LayerPictureControlFactory(FCustomControlFactory next) {
    // `next` is captured by value, so the returned factory does not depend on the caller's copy.
    // The new windows belong to `parent`.
    return [next](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                  const wxSize& size) -> wxWindow* {
        if (c.className == CFolderWnd::kClassName)
            return new CFolderWnd(parent, c.id, pos, size);
        if (c.className == CLayerWnd::kClassName)
            return new CLayerWnd(parent, c.id, pos, size);
        return next ? next(parent, c, pos, size) : nullptr;
    };
}

namespace {

SDialogControl Picture(const char* className, int id, const std::string& text, int x, int y,
                       int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.text = text;
    c.className = className;
    return At(c, x, y, width, height);
}

} // namespace

SDialogControl DlgFolderPicture(int id, int x, int y, int width, int height) {
    return Picture(CFolderWnd::kClassName, id, "Folder Picture", x, y, width, height);
}

SDialogControl DlgLayerPicture(int id, int x, int y, int width, int height) {
    return Picture(CLayerWnd::kClassName, id, std::string(), x, y, width, height);
}
