/*
 * Shows a scene in a window by one of two roads: rendered into an off-screen buffer and copied to
 * the window, or drawn straight onto a child GL canvas. Paint() chooses the road, makes or
 * replaces the context and has m_state render. Other methods mostly set flags for it:
 * m_redrawNeeded asks for a new frame, m_projectionPending for a new projection, m_reinitialise
 * for a new context. Mouse handlers turn drags and wheel notches into Rotate() and MoveCamera().
 * Every AttachGLContext() is followed by a DetachGLContext(), even when attaching failed.
 */
#include "gui/view3d/picture/lvx3d_picture.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/event.h>
#include <wx/glcanvas.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "gui/view3d/gl_context.h"
#include "gui/view3d/lvx3d_screen.h"
#include "gui/view3d/offscreen_render.h"
#include "gui/view3d/osmesa_context.h"
#include "gui/view3d/picture/glyph_rasteriser.h"
#include "gui/view3d/picture/picture_cursors.h"
#include "gui/view3d/picture/window_gl_context.h"

namespace {

// The pictures alive, and the flag that sends all of them through their buffers.
std::vector<CLvx3DPicture*>& Pictures() {
    // Built at the first call, so the list exists whenever the first picture registers itself.
    static std::vector<CLvx3DPicture*> pictures;
    return pictures;
}
bool g_indirectPainting = false;
// While set, both InitializeGL functions give up before making a context, which leads Paint() to
// the "unavailable" road.
bool g_failContexts = false;

// A wheel notch turns the rotate tool by this many degrees.
constexpr double kDegreesPerNotch = 10.0;
// The zoom tool's wheel moves the camera by the scene distance of this many pixels per notch;
// a zoom drag moves it by this many times the dragged scene distance.
constexpr int kZoomPixelsPerNotch = 50;
constexpr double kZoomDragFactor = 5.0;

// Drops the alpha byte of each pixel. The image is created uncleared because the loops write every
// byte of it.
wxImage FrameToImage(const SLvx3DFrame& frame) {
    wxImage image(frame.width, frame.height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < frame.height; ++y) {
        // The buffer's rows run bottom up, the image's top down.
        const uint8_t* row = frame.Pixel(0, frame.height - 1 - y);
        for (int x = 0; x < frame.width; ++x) {
            *out++ = row[4 * x];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x + 2];
        }
    }
    return image;
}

} // namespace

CLvx3DPicture::CLvx3DPicture() {
    Init();
}

CLvx3DPicture::CLvx3DPicture(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size) {
    Init();
    Create(parent, id, pos, size);
}

void CLvx3DPicture::Init() {
    // Registered before any window exists, which is why the loops over Pictures() test GetHandle()
    // first.
    Pictures().push_back(this);
    // The application's views, and with them every picture, exist before the stored setting is
    // loaded; a new picture starts the process in the default mode.
    g_indirectPainting = false;
}

bool CLvx3DPicture::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size) {
    if (!wxWindow::Create(parent, id, pos, size,
                          wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN | wxBORDER_NONE))
        return false;
    // The whole client area is painted every time: no erasing before.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().MinRGBA(8, 8, 8, 0).Depth(16).EndList();
    // Without a suitable display format m_canvas stays null; the direct road then fails, while the
    // buffered one still works.
    if (wxGLCanvas::IsDisplaySupported(attributes)) {
        m_canvas = new wxGLCanvas(this, attributes, wxID_ANY, wxPoint(0, 0), GetClientSize(),
                                  wxFULL_REPAINT_ON_RESIZE);
        m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // Hidden until Paint() takes the direct road; until then the picture paints itself.
        m_canvas->Hide();
        // The canvas covers the picture when shown and receives the mouse in its place, so both
        // windows share the same handlers.
        m_canvas->Bind(wxEVT_PAINT, &CLvx3DPicture::OnPaintCanvas, this);
        m_canvas->Bind(wxEVT_LEFT_DOWN, &CLvx3DPicture::OnLeftDown, this);
        m_canvas->Bind(wxEVT_LEFT_UP, &CLvx3DPicture::OnLeftUp, this);
        m_canvas->Bind(wxEVT_MOTION, &CLvx3DPicture::OnMotion, this);
        m_canvas->Bind(wxEVT_RIGHT_UP, &CLvx3DPicture::OnRightUp, this);
        m_canvas->Bind(wxEVT_MOUSEWHEEL, &CLvx3DPicture::OnWheel, this);
    }
    Bind(wxEVT_PAINT, &CLvx3DPicture::OnPaintPicture, this);
    Bind(wxEVT_SIZE, &CLvx3DPicture::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CLvx3DPicture::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CLvx3DPicture::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CLvx3DPicture::OnMotion, this);
    Bind(wxEVT_RIGHT_UP, &CLvx3DPicture::OnRightUp, this);
    Bind(wxEVT_MOUSEWHEEL, &CLvx3DPicture::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLvx3DPicture::OnCaptureLost, this);

    m_cursors[kToolNone] = m_pressedCursors[kToolNone] = LvxPictureCursor(ELvxPictureCursor::Arrow);
    m_cursors[kToolRotate] = m_pressedCursors[kToolRotate] =
        LvxPictureCursor(ELvxPictureCursor::Rotate);
    m_cursors[kToolMove] = LvxPictureCursor(ELvxPictureCursor::MoveOpen);
    m_pressedCursors[kToolMove] = LvxPictureCursor(ELvxPictureCursor::MoveClosed);
    m_cursors[kToolZoom] = m_pressedCursors[kToolZoom] = LvxPictureCursor(ELvxPictureCursor::Zoom);
    // The scenes place their window texts for the screen's resolution when they are built,
    // which the hosts do after their picture exists.
    SetLvx3DScreenPixelsPerInch(wxScreenDC().GetPPI().y);
    // Consumed by the first Paint() that has a scene, which then takes the buffered road whatever
    // the mode.
    m_needsSetUp = true;
    return true;
}

CLvx3DPicture::~CLvx3DPicture() {
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
    // The context must go while the canvas still exists; child windows are destroyed later, in the
    // base class.
    UninitializeGL();
    auto& pictures = Pictures();
    pictures.erase(std::remove(pictures.begin(), pictures.end(), this), pictures.end());
}

// ---- process-wide

void CLvx3DPicture::ToggleIndirectPainting() {
    // No context is touched here: each picture changes its road at its next paint, when
    // ChooseBitmap() reads the flag.
    g_indirectPainting = !g_indirectPainting;
    for (CLvx3DPicture* picture : Pictures())
        if (picture->GetHandle() != nullptr)
            picture->Invalidate();
}

bool CLvx3DPicture::GetIndirectPainting() {
    return g_indirectPainting;
}

void CLvx3DPicture::SetIndirectPainting(bool on) {
    if (on != g_indirectPainting)
        ToggleIndirectPainting();
}

void CLvx3DPicture::RedrawAll() {
    for (CLvx3DPicture* picture : Pictures())
        if (picture->GetHandle() != nullptr) {
            // Makes the next Paint() drop its context and clear m_contextFailed, so this is also
            // how a picture leaves the "unavailable" state.
            picture->m_reinitialise = true;
            picture->Invalidate();
        }
}

void CLvx3DPicture::UpdateIndirectPaintingCommand(wxUpdateUIEvent& event) {
    event.Check(g_indirectPainting);
}

const CLvx3DPicture::SIndirectPaintingHook& CLvx3DPicture::GetIndirectPaintingHook() {
    static const SIndirectPaintingHook hook = {&GetIndirectPainting, &SetIndirectPainting,
                                               &ToggleIndirectPainting, &RedrawAll};
    return hook;
}

void CLvx3DPicture::FailContextsForTesting(bool fail) {
    g_failContexts = fail;
}

// ---- for the hosts

void CLvx3DPicture::SetPrimitive(CLvx3DPrimitive* scene) {
    if (!m_state.SetScene(scene) || scene == nullptr)
        return;
    // Marks the frame as stale without invalidating the window; the new scene appears with the
    // next paint.
    m_redrawNeeded = true;
    if (m_glReady) {
        // The projection is set with the context current. Before there is a context nothing needs
        // doing, since making one sets m_projectionPending.
        if (AttachGLContext()) {
            const wxSize size = GetClientSize();
            m_state.AdjustProjection(size.x, size.y);
        }
        DetachGLContext();
    }
}

void CLvx3DPicture::SetToolMode(int tool, bool notify) {
    if (tool < 0 || tool >= kToolCount)
        return;
    // Ends a drag in progress: OnMotion() ignores further movement until the button is pressed
    // again.
    m_buttonDown = false;
    m_tool = tool;
    UpdateCursor();
    // Ids 0 and 1 are no commands (a host that set none).
    if (notify && m_toolCommands[tool] > 1 && GetParent() != nullptr) {
        wxCommandEvent command(wxEVT_MENU, m_toolCommands[tool]);
        command.SetEventObject(this);
        // Posted, not processed at once, so the parent handles the command after the current mouse
        // handler has returned.
        wxPostEvent(GetParent(), command);
    }
}

void CLvx3DPicture::SetToolSelectionCommand(int tool, int command) {
    if (tool >= 0 && tool < kToolCount)
        m_toolCommands[tool] = command;
}

void CLvx3DPicture::SetLight(int light) {
    m_state.SetLight(light);
}

void CLvx3DPicture::ZoomExtents() {
    CalculateRadius();
    CalculateCamera();
    AskForRedraw(true);
    RedrawNow();
}

void CLvx3DPicture::Rotate(double dAzimuth, double dElevation, bool repaint) {
    m_state.Rotate(dAzimuth, dElevation);
    Rotated();
    // Set even when `repaint` is false, so several changes can be gathered into one frame. Without
    // it a buffered picture would copy its old frame again.
    m_redrawNeeded = true;
    if (repaint)
        RedrawNow();
}

void CLvx3DPicture::MoveCamera(double dx, double dy, double dz, bool repaint) {
    m_state.MoveCamera(dx, dy, dz);
    CameraMoved();
    m_redrawNeeded = true;
    if (repaint)
        RedrawNow();
}

// ---- contexts

CLvxGLContext* CLvx3DPicture::Context() const {
    // At most one of the two contexts exists, because each InitializeGL function tears down the
    // other's before making its own.
    if (m_bitmapContext)
        return m_bitmapContext.get();
    return m_windowContext.get();
}

// True means that a new context was made. False means either that the present one still fits or
// that none could be made; Paint() tells the two apart by m_glReady.
bool CLvx3DPicture::InitializeGL_Bitmap() {
    const wxSize size = GetClientSize();
    // A collapsed window has a client size of 0, which CLvxOSMesaContext::Create() refuses.
    const wxSize wanted(std::max(1, size.x), std::max(1, size.y));
    if (m_glReady) {
        // The buffer's size is fixed: a picture that grows from 400 x 300 to 500 x 300 gets a new
        // context, an unchanged one keeps its own.
        if (m_bitmapMode && m_bitmapSize == wanted)
            return false;
        UninitializeGL();
    }
    if (g_failContexts)
        return false;
    m_bitmapContext = CLvxOSMesaContext::Create(wanted.x, wanted.y);
    if (!m_bitmapContext)
        return false;
    m_bitmapSize = wanted;
    m_bitmapMode = true;
    m_glReady = true;
    // A new context starts with default matrices, so the first frame has to set the projection.
    m_projectionPending = true;
    // The new context has no glyph lists.
    CLvx3DFont::Prepare();
    return true;
}

bool CLvx3DPicture::InitializeGL_Direct() {
    // Unlike the buffer, a window context survives a change of size; OnSize() takes care of the
    // projection.
    if (m_glReady) {
        if (!m_bitmapMode)
            return false;
        UninitializeGL();
    }
    if (g_failContexts || m_canvas == nullptr)
        return false;
    m_windowContext = CLvxWindowGLContext::Create(m_canvas);
    if (!m_windowContext)
        return false;
    m_bitmapMode = false;
    m_glReady = true;
    m_projectionPending = true;
    CLvx3DFont::Prepare();
    return true;
}

void CLvx3DPicture::UninitializeGL() {
    if (!m_glReady)
        return;
    if (m_bitmapContext) {
        m_bitmapContext->Release();
        m_bitmapContext.reset();
    }
    if (m_windowContext) {
        m_windowContext->Release();
        m_windowContext.reset();
    }
    m_bitmapMode = false;
    m_glReady = false;
    // Attachments still open end with the context; their later DetachGLContext() calls find 0 and
    // do nothing.
    m_attachCount = 0;
}

bool CLvx3DPicture::AttachGLContext() {
    CLvxGLContext* context = Context();
    if (!m_glReady || context == nullptr)
        return false;
    // Counted before MakeCurrent(), so a failure there still needs its DetachGLContext(). When
    // there is no context the count is 0 and the extra call is harmless.
    ++m_attachCount;
    // Another context may have been made current meanwhile (an off-screen picture image).
    if (context->IsCurrent())
        return true;
    return context->MakeCurrent();
}

void CLvx3DPicture::DetachGLContext() {
    if (m_attachCount == 0)
        return;
    // Nested users keep the context: going from 2 to 1 leaves it current, going from 1 to 0
    // releases it.
    if (--m_attachCount == 0 && Context() != nullptr)
        Context()->Release();
}

void CLvx3DPicture::BuildFontLists(CLvx3DFont& font, int firstGlyph, int lastGlyph, int listBase) {
    const std::vector<SLvxGlyphRaster>& rasters =
        LvxFontRasters(font.GetFaceName(), font.GetPointSizeTenths(), font.GetGlyphCount());
    // The lists belong to the context in which the text is being drawn.
    if (CurrentLvxGLContext() != nullptr) {
        // During a frame the current context may be a temporary one made for an image, not this
        // picture's own, so it is used as it stands.
        LvxBuildGlyphLists(rasters, firstGlyph, lastGlyph, listBase);
        return;
    }
    if (AttachGLContext())
        LvxBuildGlyphLists(rasters, firstGlyph, lastGlyph, listBase);
    DetachGLContext();
}

double CLvx3DPicture::GetGlyphAdvance(const CLvx3DFont& font, int code) {
    const std::vector<SLvxGlyphRaster>& rasters =
        LvxFontRasters(font.GetFaceName(), font.GetPointSizeTenths(), font.GetGlyphCount());
    // Codes beyond the font's glyph count have no raster and take no width.
    if (code < 0 || size_t(code) >= rasters.size())
        return 0.0;
    return rasters[size_t(code)].advance;
}

// ---- painting

bool CLvx3DPicture::ChooseBitmap() const {
    return g_indirectPainting || ScrolledPastParent();
}

bool CLvx3DPicture::ScrolledPastParent() const {
    // Both scroll sizes must be set for this to apply. With a scroll size of 800 x 600, a parent
    // of 800 x 500 sends the picture through the buffer, one of 800 x 600 does not.
    if (m_scrollSize.x != 0 && m_scrollSize.y != 0 && GetParent() != nullptr) {
        const wxSize parent = GetParent()->GetClientSize();
        return parent.x < m_scrollSize.x || parent.y < m_scrollSize.y;
    }
    return false;
}

void CLvx3DPicture::OnPaintPicture(wxPaintEvent&) {
    Paint(this);
}

void CLvx3DPicture::OnPaintCanvas(wxPaintEvent&) {
    Paint(m_canvas);
}

void CLvx3DPicture::Paint(wxWindow* target) {
    // Created even when nothing will be drawn: a paint handler without a wxPaintDC leaves the area
    // invalid on some platforms, and the event keeps coming.
    wxPaintDC dc(target);
    if (m_state.GetScene() == nullptr)
        return;
    if (m_reinitialise) {
        UninitializeGL();
        m_reinitialise = false;
        m_contextFailed = false;
    }
    // A failure is remembered, so later paints do not try to open a context each time.
    if (!m_contextFailed) {
        bool made = false;
        if (m_needsSetUp) {
            // The window may not be on the screen yet: the first frame goes through the buffer.
            made = InitializeGL_Bitmap();
            m_needsSetUp = false;
        } else if (ChooseBitmap()) {
            made = InitializeGL_Bitmap();
        } else {
            made = InitializeGL_Direct();
        }
        m_contextFailed = !m_glReady;
        // A new context has no frame yet, and the direct road keeps no copy of the last one, so
        // both must render. A kept buffer may be copied.
        if (made || (m_glReady && !m_bitmapMode))
            m_redrawNeeded = true;
    }

    if (m_contextFailed || m_bitmapMode) {
        // The picture paints itself; a canvas still shown is hidden, which exposes it.
        if (m_canvas != nullptr && m_canvas->IsShown()) {
            m_canvas->Hide();
            Refresh();
        }
        // A paint event of the canvas has nothing to draw to on this road; the picture's own event
        // does the work.
        if (target != this)
            return;
        if (m_contextFailed) {
            PaintUnavailable(dc);
            return;
        }
        const bool render = m_redrawNeeded;
        if (render)
            RenderBitmapFrame();
        // Holds the last frame that was read back, and is not valid until there has been one.
        if (m_frameBitmap.IsOk())
            dc.DrawBitmap(m_frameBitmap, 0, 0);
        ++m_counts.bitmapCopies;
        Painted(render ? kBitmapRendered : kBitmapCopied);
        m_redrawNeeded = false;
        return;
    }

    // Direct mode: the canvas draws.
    if (!m_canvas->IsShown()) {
        // When the road changes from buffered to direct, this paint shows the canvas and stops;
        // the canvas's own paint event then renders the frame.
        m_canvas->SetSize(GetClientSize());
        m_canvas->Show();
        m_canvas->Refresh();
        return;
    }
    if (target != m_canvas) {
        // The picture lies beneath the canvas, so its paint event is passed on to the window that
        // has the GL surface.
        m_canvas->Refresh();
        return;
    }
    RenderDirectFrame();
    m_redrawNeeded = false;
}

void CLvx3DPicture::PaintUnavailable(wxDC& dc) {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize size = GetClientSize();
    const wxSize text = dc.GetTextExtent(kUnavailableText);
    dc.DrawText(kUnavailableText, (size.x - text.x) / 2, (size.y - text.y) / 2);
    ++m_counts.unavailable;
    Painted(kUnavailable);
}

void CLvx3DPicture::Painted(EPaintRoad road) {
    m_counts.last = road;
    // Keeps the first kHistory roads and then stops growing, whereas `last` follows every paint.
    if (m_counts.first.size() < SPaintCounts::kHistory)
        m_counts.first.push_back(road);
}

void CLvx3DPicture::RenderBitmapFrame() {
    if (!AttachGLContext()) {
        DetachGLContext();
        return;
    }
    if (m_projectionPending) {
        // Uses the size of the buffer, not of the window, because the buffer is what the scene is
        // drawn into.
        m_state.AdjustProjection(m_bitmapSize.x, m_bitmapSize.y);
        m_projectionPending = false;
    }
    m_state.RenderFrame();
    SLvx3DFrame frame;
    frame.width = m_bitmapSize.x;
    frame.height = m_bitmapSize.y;
    // ReadPixels ends the frame with glFinish.
    const bool read = m_bitmapContext->ReadPixels(&frame.rgba);
    // Comes after ReadPixels(), which refuses a context that is not current.
    DetachGLContext();
    if (read) {
        m_frameBitmap = wxBitmap(FrameToImage(frame));
        ++m_counts.bitmapFrames;
    }
}

void CLvx3DPicture::RenderDirectFrame() {
    if (!AttachGLContext()) {
        DetachGLContext();
        return;
    }
    if (m_projectionPending) {
        const wxSize size = m_canvas->GetClientSize();
        m_state.AdjustProjection(size.x, size.y);
        m_projectionPending = false;
    }
    m_state.RenderFrame();
    // The canvas is double-buffered: the frame becomes visible here, while the context is still
    // attached.
    m_windowContext->SwapBuffers();
    DetachGLContext();
    ++m_counts.directFrames;
    Painted(kDirectRendered);
}

void CLvx3DPicture::Invalidate() {
    Refresh();
    if (m_canvas != nullptr && m_canvas->IsShown())
        m_canvas->Refresh();
}

void CLvx3DPicture::RedrawNow() {
    Invalidate();
    // The picture goes first because its paint may show the canvas; the test below then sees it
    // and paints it in the same call.
    Update();
    if (m_canvas != nullptr && m_canvas->IsShown())
        m_canvas->Update();
}

// Renders the scene for the caller, not for the window. An invalid image is returned when there is
// no scene, the size is below 1, or the context or the read fails.
wxImage CLvx3DPicture::GetPictureImage(int width, int height) {
    if (m_state.GetScene() == nullptr || width < 1 || height < 1)
        return wxImage();
    SLvx3DFrame frame;
    // When the requested size is that of the picture's own buffer, its context is used and no
    // second one is created.
    if (m_glReady && m_bitmapMode && m_bitmapSize == wxSize(width, height)) {
        bool done = false;
        if (AttachGLContext()) {
            if (m_projectionPending) {
                m_state.AdjustProjection(width, height);
                m_projectionPending = false;
            }
            m_state.RenderFrame();
            frame.width = width;
            frame.height = height;
            done = m_bitmapContext->ReadPixels(&frame.rgba);
        }
        DetachGLContext();
        return done ? FrameToImage(frame) : wxImage();
    }
    std::unique_ptr<CLvxOSMesaContext> context = CLvxOSMesaContext::Create(width, height);
    if (!context)
        return wxImage();
    // The new context has no glyph lists: the fonts build theirs in it, and those go with it.
    CLvx3DFont::Prepare();
    const bool done = RenderPictureFrame(*context, m_state, &frame);
    context->Release();
    // The lists built for the image vanished with its context, so the fonts must build them again
    // for the picture's own.
    CLvx3DFont::Prepare();
    return done ? FrameToImage(frame) : wxImage();
}

// ---- size and mouse

void CLvx3DPicture::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    if (m_canvas != nullptr)
        m_canvas->SetSize(size);
    if (size.x > 0 && size.y > 0 && m_glReady) {
        // A canvas on the screen gets its projection at once. In every other case it waits for the
        // next frame, where Paint() may also replace a buffer of the wrong size.
        if (!m_bitmapMode && m_canvas->IsShownOnScreen()) {
            if (AttachGLContext()) {
                m_state.AdjustProjection(size.x, size.y);
                m_projectionPending = false;
            }
            DetachGLContext();
        } else {
            m_projectionPending = true;
        }
    }
    event.Skip();
}

void CLvx3DPicture::UpdateCursor() {
    const wxCursor& cursor = m_buttonDown ? m_pressedCursors[m_tool] : m_cursors[m_tool];
    SetCursor(cursor);
    if (m_canvas != nullptr)
        m_canvas->SetCursor(cursor);
}

void CLvx3DPicture::OnLeftDown(wxMouseEvent& event) {
    if (InputActive()) {
        // The window that already holds the capture must not take it again. The capture keeps a
        // drag alive when the mouse leaves the picture.
        if (!HasCapture())
            CaptureMouse();
        m_buttonDown = true;
        UpdateCursor();
        // The anchor of the drag: the first motion event measures its distance from here.
        if (m_tool != kToolNone)
            m_lastPoint = event.GetPosition();
    }
    event.Skip();
}

void CLvx3DPicture::OnLeftUp(wxMouseEvent& event) {
    if (InputActive()) {
        if (HasCapture())
            ReleaseMouse();
        m_buttonDown = false;
        UpdateCursor();
    }
    event.Skip();
}

void CLvx3DPicture::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The button's release may never arrive once the capture is gone, so the drag ends here.
    m_buttonDown = false;
    UpdateCursor();
}

// Converts two mouse points into scene coordinates at the depth of the scene's centre. The centre
// is first projected to find its window depth, then both points are taken back at that depth, so
// their difference is a scene distance. The outputs may be used only when the result is true.
bool CLvx3DPicture::Unproject2(const wxPoint& a, const wxPoint& b, double* x1, double* y1,
                               double* x2, double* y2) {
    bool done = false;
    if (AttachGLContext()) {
        const double* c = m_state.GetCenter();
        double wx, wy, wz, z;
        done = m_state.TransformCoordsGLtoW(c[0], c[1], c[2], &wx, &wy, &wz) &&
               m_state.TransformCoordsWtoGL(a.x, a.y, wz, x1, y1, &z) &&
               m_state.TransformCoordsWtoGL(b.x, b.y, wz, x2, y2, &z);
    }
    DetachGLContext();
    return done;
}

void CLvx3DPicture::OnMotion(wxMouseEvent& event) {
    if (!InputActive()) {
        event.Skip();
        return;
    }
    UpdateCursor();
    const wxPoint point = event.GetPosition();
    // m_buttonDown also demands that the press was accepted here, so a button pressed elsewhere
    // and dragged in does nothing.
    if (m_tool != kToolNone && event.LeftIsDown() && m_buttonDown && point != m_lastPoint) {
        if (m_tool == kToolRotate) {
            // In a window 400 pixels wide, a drag of 40 pixels to the right gives 40 * 180 / 400 =
            // 18 degrees of azimuth.
            const wxSize size = GetClientSize();
            // A drag across the whole width (height) turns the scene by 180°.
            Rotate((point.x - m_lastPoint.x) * 180.0 / std::max(1, size.x),
                   (point.y - m_lastPoint.y) * 180.0 / std::max(1, size.y), true);
        } else {
            double x1, y1, x2, y2;
            if (Unproject2(m_lastPoint, point, &x1, &y1, &x2, &y2)) {
                if (m_tool == kToolMove)
                    MoveCamera(x1 - x2, y2 - y1, 0, true); // the scene follows the mouse
                else
                    MoveCamera(0, 0, kZoomDragFactor * (y2 - y1), true); // down: away
            }
        }
    }
    // Updated without a drag too, because OnWheel() starts its zoom from the last mouse position.
    m_lastPoint = point;
    if (RepaintsAfterMove())
        RedrawNow();
    event.Skip();
}

void CLvx3DPicture::OnRightUp(wxMouseEvent& event) {
    if (InputActive()) {
        // The canvas reports in its own coordinates, which are the picture's (it fills it).
        RightButtonReleased(event.GetPosition());
    }
    event.Skip();
}

void CLvx3DPicture::RightButtonReleased(const wxPoint&) {
    // Steps to the next tool, returns to kToolNone after the last one, and notifies the parent.
    SetToolMode(m_tool + 1 < kToolCount ? m_tool + 1 : kToolNone, true);
}

void CLvx3DPicture::OnWheel(wxMouseEvent& event) {
    // A wheel that reports no delta is given the usual 120, which also avoids a division by zero.
    // A rotation of 240 is then 2 notches, one of -120 is -1.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const int notches = event.GetWheelRotation() / delta;
    if (!InputActive() || (m_tool != kToolRotate && m_tool != kToolZoom)) {
        event.Skip();
        return;
    }
    if (m_tool == kToolRotate) {
        Rotate(kDegreesPerNotch * notches, 0, true);
        return;
    }
    double x1, y1, x2, y2;
    // Two notches measure the scene distance between the last mouse position and a point 2 * 50 =
    // 100 pixels below it. The difference is taken the other way round than in a zoom drag, and
    // without kZoomDragFactor.
    if (Unproject2(m_lastPoint, m_lastPoint + wxPoint(0, kZoomPixelsPerNotch * notches), &x1, &y1,
                   &x2, &y2))
        MoveCamera(0, 0, y1 - y2, true);
}
