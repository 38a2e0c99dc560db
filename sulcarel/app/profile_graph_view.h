// CProfileGraphView: the right pane of a Sulcarel document's window, which shows the document's
// picture window (CGraphWnd) over its whole area.
//
// CGraphWnd draws one period of the document's profile (DrawProfile: the red dashed frame of
// the period, the outline in black with its dimension marks and the labels that fit, a
// polygon's nodes while they are shown, "Profile doesn't exist" without a profile or for a
// shape deeper than 100 periods) through its off-screen surface, which draws without
// antialiasing: the handles are found on the pixel under the pointer, and an antialiased
// 1-pixel sloped line has no black pixel at all. The mouse edits the profile (CProfilePicture,
// sulcarel/profile_picture.h); the cursor shows the mode, pane 0 of the status bar the pointer's
// position or the node under it, and a right click opens the frame's context menu. The picture
// takes the keyboard focus: the period bar's Enter and the closing of the document's window
// hand it here, which ends an edit in progress elsewhere (an in-place cell edit, a period being
// typed).
#pragma once

#include "common/ui/shadow_dc.h"
#include "sulcarel/profile_picture.h"

#include <wx/image.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

class CSulcarelDocument;
class wxDC;
class wxMenu;

class CGraphWnd : public wxWindow {
public:
    CGraphWnd(wxWindow* parent, CSulcarelDocument& document);
    ~CGraphWnd() override;

    CSulcarelDocument& GetDocument() const { return m_document; }
    CProfilePicture& GetPicture() { return m_picture; }
    // Drawn again at once: the off-screen surface first, so that the pointer's tests see it,
    // then the screen.
    void Redraw();

    // The drawing routine of the screen and the page: `rect` is the mapping rectangle (the
    // client area, or the page's print rectangle while `printing`, which draws the outline
    // MulDiv(2, dpi, 108) pixels wide). Distances in points use `pixelsPerInch` (the printer's
    // while printing; the DC's when none is given). A page leaves the screen's mapping, which
    // the pointer's tests use, as it was.
    void DrawProfile(wxDC& dc, bool printing, const wxRect& rect,
                     const wxSize& pixelsPerInch = wxDefaultSize);

    // A tool of the frame: 0 arrow, 1 hand, 7 scissors, 8 zoom.
    void SelectTool(int mode);
    // The resource of the cursor shown (0 the arrow; editors/common/ui/editor_cursors.h).
    int GetCursorId() const { return m_cursorId; }
    static int CursorOfMode(int mode);

    // The picture of the last screen drawing (an invalid image before the first one).
    wxImage GetPictureImage() const;
    // The texts of the last drawing and where their ink may lie ("Depth" turned upright).
    struct SLabel {
        std::string text;
        wxRect place;
    };
    const std::vector<SLabel>& GetLabels() const { return m_labels; }
    // The menu a right click opens (the frame's context menu, the popup of menu 160); null
    // without a frame.
    wxMenu* GetPopupMenu() const;
    // How the menu is popped up at a point of the window (the toolkit's popup, tracking the
    // right button); a test replaces it to see the menu without a modal loop.
    using FPopup = std::function<void(wxMenu& menu, const wxPoint& at)>;
    void SetPopup(FPopup popup) { m_popup = std::move(popup); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // Draws into the off-screen surface for the client size; false without one.
    bool RenderPicture();
    bool IsProfileInk(int px, int py) const;
    bool IsLoadFailed() const;
    void ShowModeCursor();
    void ShowStatus(const std::string& text);

    CSulcarelDocument& m_document;
    CProfilePicture m_picture;
    CShadowDC m_shadow;
    FPopup m_popup;
    int m_cursorId = -1;
    std::vector<SLabel> m_labels;
};

class CProfileGraphView : public wxWindow {
public:
    CProfileGraphView(wxWindow* parent, CSulcarelDocument& document);

    CGraphWnd* GetGraphWnd() const { return m_graph; }
    // Whether the keyboard focus is on this view or its picture.
    bool HasFocusWithin() const;

private:
    void OnSize(wxSizeEvent& event);

    CGraphWnd* m_graph = nullptr;
};
