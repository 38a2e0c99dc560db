// CLvx3DPicture: the window that shows one 3D scene and lets the user turn, move and zoom it
// with the mouse. The grating, optics and orders views place one on their forms, create their
// fonts with the picture as owner, hand it their scene, the command ids of the four mouse tools,
// the lights and a scroll size.
//
// It paints in one of two modes, chosen anew at every paint:
//   - bitmap mode: the frame is rendered off screen into an OSMesa buffer of the client size
//     and copied to the window as a bitmap; an unchanged frame is only copied again;
//   - direct mode: a wxGLCanvas child filling the control, with a double-buffered GLX context,
//     shown only in this mode.
// The first paint after creation renders through the buffer (the window may not be on the
// screen yet); later paints go direct unless the process-wide indirect-painting flag is set, or
// the host's scroll size does not fit in the parent's client area (the host is being scrolled,
// and a direct context would draw over the parent's other children). A context that cannot be
// made leaves the picture painting its background with "OpenGL is not available" and no GL call;
// RedrawAll tries again.
//
// The view of the scene (angles, camera, lights) is a CLvx3DPictureState; the picture keeps the
// mouse tools, the modes and the contexts. User-interface thread only.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/window.h>

#include <memory>
#include <vector>

#include "gui/view3d/lvx3d_font.h"
#include "gui/view3d/lvx3d_picture_state.h"

class wxGLCanvas;
class wxUpdateUIEvent;
class CLvx3DPrimitive;
class CLvxGLContext;
class CLvxOSMesaContext;
class CLvxWindowGLContext;

class CLvx3DPicture : public wxWindow, public ILvx3DFontOwner {
public:
    enum ETool { kToolNone = 0, kToolRotate = 1, kToolMove = 2, kToolZoom = 3 };
    static constexpr int kToolCount = 4;

    // The commands the hosts give the four tools, and the hosts' zoom extents and the main
    // frame's indirect-painting commands (wx ids as the Lumavex frame uses them).
    static constexpr int kCommandNoTool = 32782;
    static constexpr int kCommandRotate = 32779;
    static constexpr int kCommandMove = 32780;
    static constexpr int kCommandZoom = 32781;
    static constexpr int kCommandZoomExtents = 32794;
    static constexpr int kCommandIndirectPainting = 32881;

    static constexpr const char* kUnavailableText = "OpenGL is not available";

    // The road of the last paint, for the host's status and the tests.
    enum EPaintRoad { kNoPaint, kBitmapRendered, kBitmapCopied, kDirectRendered, kUnavailable };
    struct SPaintCounts {
        int bitmapFrames = 0; // frames rendered into the buffer
        int bitmapCopies = 0; // the buffer copied to the window (rendered or not)
        int directFrames = 0; // frames rendered into the window context
        int unavailable = 0;  // paints of the message
        EPaintRoad last = kNoPaint;
        // The roads of the first kHistory paints that drew something.
        static constexpr size_t kHistory = 32;
        std::vector<EPaintRoad> first;
    };

    // Not yet a window: Create makes it (two-step creation, for hosts that place it later).
    // Create also sets the scenes' screen resolution (lvx3d_screen.h) from the toolkit's, so
    // that the scenes the hosts build afterwards place their window texts for it.
    CLvx3DPicture();
    CLvx3DPicture(wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    // Releases the contexts; leaves the list of pictures. The scene and fonts are the host's.
    ~CLvx3DPicture() override;

    // ---- process-wide

    // Inverts the indirect-painting flag and invalidates every picture.
    static void ToggleIndirectPainting();
    static bool GetIndirectPainting();
    // Sets the flag (as the application does from its stored setting) and invalidates every
    // picture when it changed.
    static void SetIndirectPainting(bool on);
    // Every picture that has a window releases its context at its next paint, and is
    // invalidated (after a display change, or once the setting is loaded).
    static void RedrawAll();
    // The check mark of command 32881 follows the flag.
    static void UpdateIndirectPaintingCommand(wxUpdateUIEvent& event);

    // The indirect-painting switch as the application shell reaches it without knowing the
    // picture control (the shell lies below the view libraries): the program installs this in
    // the shell, which loads "OpenGL.Indirect" into it at start (then RedrawAll), stores it at
    // exit, calls RedrawAll on a display change and toggles it from command 32881.
    struct SIndirectPaintingHook {
        bool (*get)();
        void (*set)(bool on);
        void (*toggle)();
        void (*redrawAll)();
    };
    static const SIndirectPaintingHook& GetIndirectPaintingHook();

    // ---- for the host views

    // The scene (not owned; null: none). A scene without bounding box or centre is refused and
    // the picture keeps none. A kept scene gets its radius and camera, the angles stay.
    void SetPrimitive(CLvx3DPrimitive* scene);
    CLvx3DPrimitive* GetPrimitive() const { return m_state.GetScene(); }
    // Above this size of the host's scrolled area, when the parent's client area is smaller,
    // the picture paints through its buffer; (0, 0): none.
    void SetScrollSize(const wxSize& size) { m_scrollSize = size; }
    // Button up, tool = `tool` (0 ... 3); with `notify`, posts the tool's command (when greater
    // than 1) to the parent as a menu command whose object is the picture.
    void SetToolMode(int tool, bool notify);
    int GetToolMode() const { return m_tool; }
    // The command of tool 0 ... 3; other numbers are ignored.
    void SetToolSelectionCommand(int tool, int command);
    // Light 0 ... 5 placed beside the scene's box and switched on; needs a scene.
    void SetLight(int light);
    void AskForRedraw(bool redraw) { m_redrawNeeded = redraw; }
    void CalculateRadius() { m_state.CalculateRadius(); }
    void CalculateCamera() { m_state.CalculateCamera(); }
    // The hosts' zoom extents (32794): radius and camera anew, the angles kept, repainted.
    void ZoomExtents();
    // Releases the context and buffer; the next paint makes a new one (the optics view calls it
    // when it is hidden).
    void UninitializeGL();

    // The glyph lists of a font, in the context current on the thread, else in the picture's
    // own (ILvx3DFontOwner).
    void BuildFontLists(CLvx3DFont& font, int firstGlyph, int lastGlyph, int listBase) override;
    // The advance of a glyph of the font's rasters, for centred texts.
    double GetGlyphAdvance(const CLvx3DFont& font, int code) override;

    // The current frame rendered off screen at width x height: for copying, printing and
    // tests. A picture in bitmap mode asked for its client size renders in its own buffer;
    // otherwise a temporary context is used, after which every font rebuilds its lists at its
    // next text. An empty image without a scene, or when no off-screen context can be made.
    wxImage GetPictureImage(int width, int height);

    // Turns, moves the camera, repainting at once when `repaint`.
    void Rotate(double dAzimuth, double dElevation, bool repaint);
    void MoveCamera(double dx, double dy, double dz, bool repaint);

    // ---- state, for the hosts and the tests

    CLvx3DPictureState& GetState() { return m_state; }
    bool IsBitmapMode() const { return m_bitmapMode; }
    bool IsGLReady() const { return m_glReady; }
    const SPaintCounts& GetPaintCounts() const { return m_counts; }
    wxGLCanvas* GetCanvas() const { return m_canvas; }
    // The last frame copied in bitmap mode.
    const wxBitmap& GetFrameBitmap() const { return m_frameBitmap; }
    // Every context the pictures try to make fails while this is set (tests of the message).
    static void FailContextsForTesting(bool fail);

protected:
    // The steps a derived control (the 3D graph control) changes:
    // whether this paint goes through the buffer (not the first paint, which always does):
    // here the indirect-painting flag or a host's scroll size larger than the parent;
    virtual bool ChooseBitmap() const;
    // the right button released over the picture (at `position`, client coordinates): here
    // the next tool;
    virtual void RightButtonReleased(const wxPoint& position);
    // whether a mouse move repaints after its tool has acted: here yes;
    virtual bool RepaintsAfterMove() const { return true; }
    // the ends of Rotate and MoveCamera, after the state changed and before the repaint.
    virtual void Rotated() {}
    virtual void CameraMoved() {}

    // The host's scroll size is set and larger than the parent's client area.
    bool ScrolledPastParent() const;
    // Invalidate, and paint at once.
    void RedrawNow();
    bool InputActive() const { return m_glReady && m_state.GetScene() != nullptr; }

private:
    void Init();
    void OnPaintPicture(wxPaintEvent& event);
    void OnPaintCanvas(wxPaintEvent& event);
    void Paint(wxWindow* target);
    void PaintUnavailable(wxDC& dc);
    void Painted(EPaintRoad road);
    // Make the context of a mode; true when a new one was made.
    bool InitializeGL_Bitmap();
    bool InitializeGL_Direct();
    bool AttachGLContext();
    void DetachGLContext();
    CLvxGLContext* Context() const;
    void RenderBitmapFrame();
    void RenderDirectFrame();
    void Invalidate();

    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void UpdateCursor();
    // The window depth of the centre, and two window points unprojected at it.
    bool Unproject2(const wxPoint& a, const wxPoint& b, double* x1, double* y1, double* x2,
                    double* y2);

    CLvx3DPictureState m_state;
    wxGLCanvas* m_canvas = nullptr;
    std::unique_ptr<CLvxOSMesaContext> m_bitmapContext;
    std::unique_ptr<CLvxWindowGLContext> m_windowContext;
    wxBitmap m_frameBitmap;
    wxSize m_bitmapSize;

    bool m_needsSetUp = false;
    bool m_reinitialise = false;
    bool m_bitmapMode = false;
    bool m_glReady = false;
    bool m_redrawNeeded = false;
    bool m_projectionPending = false;
    bool m_contextFailed = false;
    int m_attachCount = 0;
    wxSize m_scrollSize{0, 0};

    int m_tool = kToolNone;
    bool m_buttonDown = false;
    wxPoint m_lastPoint{0, 0};
    int m_toolCommands[kToolCount] = {0, 0, 0, 0};
    wxCursor m_cursors[kToolCount];
    wxCursor m_pressedCursors[kToolCount];

    SPaintCounts m_counts;
};
