// CGraphWnd: the picture of one period of the current border's groove profile, in the upper part
// of the border view (template 115 names it "CGraphWnd" at control 1058; BorderGraphControlFactory
// makes it there).
//
// The profile pages hand it a shape to draw; they keep the data and change it only through
// their previews and the drags below:
//   kind 0  SGrooveShape of the trapezoid family (left and right angle in degrees; ridge,
//           land and depth in periods); variant 0 common, 1 lamellar, 2 triangular, 3 sawtooth
//   kind 1  SGrooveShape of a sine trapezoid (left and right frequency); variant 0 common,
//           1 sinusoidal
//   kind 2  a harmonic series (SGraphHarmonic terms)
//   kind 3  a polygon (CGTPolygon), drawn from (0, 0) through its nodes to (1, 0)
//   kind 4  a cubic-spline curve (SCubicSplineCurve): its control polygon and the curve
// The picture shows the red dashed frame of the period (x = 0, x = 1, the base line), the
// profile in black with its nodes marked, and for kinds 0 and 1 the dimension marks and the
// labels that fit. "Profile doesn't exist" without a shape, or for a trapezoid or sine trapezoid
// deeper than 100 periods or of negative depth.
//
// Tools (the border view sets them; a right click asks the view for the next one by posting
// 32780 move, 32781 zoom or 32782 no tool to the parent): no tool, where the pointer on the
// profile finds the handles of kinds 0 and 1 and a left drag moves them (every accepted step
// goes back to the owning page at once: ApplyGraphEdit); move (the picture follows the pointer
// while the left button is held); zoom (dragging up grows the picture by a fiftieth of the range
// on each side per move, down shrinks it, between 2 and 10000 pixels per period). Edits happen
// only at the central meridional section and while the view's controls are enabled: elsewhere a
// press locks the handle and the drag changes nothing.
//
// The section navigator (CPositionOnGratingDlg) sits at the bottom right corner, folded or
// unfolded for all pictures at once; the window lays it out (IPositionPanelHost).
//
//   graph->SetEditOwners(&trapezoidPage, &sinePage);     // the pages the drags go back to
//   graph->CreatePositionPanel();
//   graph->SetShapeKind(0);  graph->SetShapeVariant(0);  graph->SetShapeData(&shape);
//   graph->Redraw();
#pragma once

#include "common/ui/dialog_template.h"
#include "common/ui/shadow_dc.h"
#include "gui/shell/position_on_grating_dlg.h"
#include "kernel/groove_picture.h"

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>
#include <vector>

class CGTPolygon;
struct SCubicSplineCurve;
class wxDC;

// One term of a harmonic series as the picture draws it: value · cos(2π k x) (cosine) or
// value · sin(2π k x), k the harmonic number.
struct SGraphHarmonic {
    bool cosine = true;
    int harmonic = 0;
    double value = 0.0;
};

// A page whose shape the picture edits (the trapezoidal and the sine-trapezoidal page).
class IGraphEditOwner {
public:
    virtual ~IGraphEditOwner() = default;
    // Whether the editor's current meridional section is the central one, where the sizes are
    // edited; asked at every press on a handle.
    virtual bool IsCentralMeridionalSection() const = 0;
    // The picture changed the shape the page handed it (and the shape accepted the change):
    // the page writes it back into the border.
    virtual void ApplyGraphEdit() = 0;
};

class CGraphWnd : public wxWindow, public IPositionPanelHost {
public:
    static constexpr const char* kClassName = "CGraphWnd";

    // Tool modes; the cursor of each (the program's resources, 0 the arrow).
    enum EMode : int {
        MODE_NONE = 0,       // arrow
        MODE_MOVE = 1,       // 124
        MODE_MOVING = 2,     // 130, the left button held
        MODE_HORIZONTAL = 3, // 129, a horizontal handle under the pointer or being dragged
        MODE_DEPTH = 4,      // 125, a depth handle
        MODE_APEX = 5,       // 128, the apex of a triangular or sawtooth profile
        MODE_ZOOM = 8,       // 123
    };
    // The commands a right click posts to the parent: the next tool.
    static constexpr int kMoveCommand = 32780;
    static constexpr int kZoomCommand = 32781;
    static constexpr int kNoToolCommand = 32782;

    CGraphWnd(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    ~CGraphWnd() override;

    // ---- the shape (the data stays the caller's; it must live while it is shown)

    void SetShapeKind(int kind) { m_kind = kind; }
    void SetShapeVariant(int variant) { m_variant = variant; }
    int GetShapeKind() const { return m_kind; }
    int GetShapeVariant() const { return m_variant; }
    // The data of the kind set; setting it ends a locked handle. Null: no shape.
    void SetShapeData(SGrooveShape* shape);
    void SetShapeData(const std::vector<SGraphHarmonic>* terms);
    void SetShapeData(const CGTPolygon* polygon);
    void SetShapeData(const SCubicSplineCurve* curve);
    // No shape: "Profile doesn't exist".
    void ClearShape();
    bool HasShape() const;
    // Whether the shape shown is that data (a page going away takes its data back).
    bool ShowsData(const void* data) const;
    // Multiplies the ordinates of polygon and spline nodes (1 by default).
    void SetVerticalScale(double scale) { m_verticalScale = scale; }
    double GetVerticalScale() const { return m_verticalScale; }

    // The picture drawn anew now (the off-screen surface first, so that the pointer's tests
    // see it, then the screen).
    void Redraw();

    // ---- tools and range

    void SetToolMode(int mode);
    int GetMode() const { return m_mode; }
    int GetHoveredHandle() const { return m_hoveredHandle; }
    int GetActiveHandle() const { return m_activeHandle; }
    // The resource id of the cursor shown (0: the arrow).
    int GetCursorId() const { return m_cursorId; }
    // The whole picture (x and y from −0.1 to 1.1) and the part now shown.
    const SGrooveView& GetFullRange() const { return m_fullRange; }
    const SGrooveView& GetDisplayedRange() const { return m_mapping.view; }
    void SetDisplayedRange(const SGrooveView& range) { m_mapping.view = range; }
    // "Zoom extents": the whole picture shown again, redrawn.
    void ZoomExtents();
    // The mapping of the last drawing (the client rectangle and the displayed range).
    const SGrooveMapping& GetMapping() const { return m_mapping; }

    // The pages the drags of kinds 0 and 1 go back to (null: none); a page going away
    // forgets itself.
    void SetEditOwners(IGraphEditOwner* trapezoid, IGraphEditOwner* sineTrapezoid);
    void ForgetEditOwner(const IGraphEditOwner* owner);

    // ---- the section navigator

    // Makes the navigator (once), lays it out and shows it.
    void CreatePositionPanel();
    // Places the navigator for the client size (expanded: its bottom right corner 4 pixels
    // outside the window; folded: a 220 by 30 strip at the bottom right), its fold button reading
    // ">>" expanded and "<<" folded, and shows the project's section in it again.
    void LayoutPositionPanel() override;
    // Shows the project's section in the navigator again.
    void UpdatePositionPanel();
    CPositionOnGratingDlg* GetPositionPanel() const { return m_panel; }

    // ---- the picture

    // The picture of the last drawing, as the off-screen surface holds it (an invalid image
    // before the first one).
    wxImage GetPictureImage() const;
    // Draws the picture into `dc` over `rect` (the window's paint, and the tests).
    void DrawPicture(wxDC& dc, const wxRect& rect);
    // The texts of the last drawing and where their ink may lie ("Depth" turned upright).
    struct SLabel {
        std::string text;
        wxRect place;
    };
    const std::vector<SLabel>& GetLabels() const { return m_labels; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // Draws the picture into the off-screen surface for the client size; false without one.
    bool RenderPicture();
    // Whether the pixel of the last drawing at (px, py) is the profile's black.
    bool IsProfileInk(int px, int py) const;
    // The mouse-edit step of a drag: the document marked modified, the active handle applied,
    // the owner told, the picture redrawn.
    void DragStep(double x, double y);
    void HoverTest(int px, int py, bool leftDown);
    // The page that owns the shape shown (kinds 0 and 1), or null.
    IGraphEditOwner* Owner() const;
    // Whether the view around the picture lets its controls be used.
    bool ViewControlsEnabled() const;
    void ShowModeCursor();
    void ShowCursor(int cursorId);

    CShadowDC m_shadow;
    IGraphEditOwner* m_trapezoidOwner = nullptr;
    IGraphEditOwner* m_sineOwner = nullptr;
    CPositionOnGratingDlg* m_panel = nullptr;
    SGrooveView m_fullRange;
    SGrooveMapping m_mapping;
    double m_verticalScale = 1.0;
    int m_kind = 0;
    int m_variant = 0;
    SGrooveShape* m_groove = nullptr;
    const std::vector<SGraphHarmonic>* m_harmonics = nullptr;
    const CGTPolygon* m_polygon = nullptr;
    const SCubicSplineCurve* m_curve = nullptr;
    int m_mode = MODE_NONE;
    int m_hoveredHandle = GROOVE_HANDLE_NONE;
    int m_activeHandle = GROOVE_HANDLE_NONE;
    // The move tool: the pointer's offset from the pixel of (0, 0); the zoom tool: the last
    // pointer.
    wxPoint m_dragReference;
    int m_cursorId = 0;
    std::vector<SLabel> m_labels;
};

// Makes "CGraphWnd" controls of templates (null for other classes), to chain before the
// editor's factory.
FCustomControlFactory BorderGraphControlFactory();
// A template entry of the picture at a rectangle in dialog units.
SDialogControl DlgGraphWnd(int id, int x, int y, int width, int height);
