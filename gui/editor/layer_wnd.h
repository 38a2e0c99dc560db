// CFolderWnd and CLayerWnd: the two small pictures of the grating stack. CFolderWnd shows the
// layers of the current folder in the folder view (custom control 1100 "Folder Picture" of
// template 118), CLayerWnd the current layer between its two borders in the layer view (custom
// control 1098 of template 103). Both draw with DrawLayerPicture (layer_picture.h) on the
// active project's input and differ only in the layers they ask for.
//
// Each paints off screen (CShadowDC: the bitmap lives from paint to paint and is made anew when
// the size changes) and copies the picture in one block, leaving out the section-position panel
// (CPositionOnGratingDlg) that it carries in its lower right corner. The panel is made by
// CreatePositionPanel, which the owning view calls once the window exists; the program-wide
// fold flag decides its place (GetPositionPanelRect), and the panel's fold button has the
// window lay it out again (IPositionPanelHost). The flag is one for all pictures, so a view
// calls LayoutPositionPanel again whenever it is shown: another picture may have folded it.
//
// The views' templates name the windows by class; LayerPictureControlFactory makes them and
// hands every other custom control to the factory it chains:
//
//   BuildDialogTemplate(view, form, LayerPictureControlFactory(EditorControlFactory()));
//   auto* picture = dynamic_cast<CFolderWnd*>(view->FindWindow(1100));
//   picture->CreatePositionPanel();
//   ...
//   picture->LayoutPositionPanel();                     // each time the view is shown
#pragma once

#include "common/ui/dialog_template.h"
#include "common/ui/shadow_dc.h"
#include "gui/shell/position_on_grating_dlg.h"

#include <wx/weakref.h>
#include <wx/window.h>

class CLayerPictureWnd : public wxWindow, public IPositionPanelHost {
public:
    ~CLayerPictureWnd() override;

    // Makes the section-position panel as a child, lays it out and shows it; once.
    void CreatePositionPanel();
    // The panel's place for the client size and the fold flag, its fold text, its controls
    // shown again.
    void LayoutPositionPanel() override;
    // Null until CreatePositionPanel.
    CPositionOnGratingDlg* GetPositionPanel() const { return m_panel; }

    // What the paint handler does, on `target` for a client area of `size`: the off-screen
    // picture prepared for the size (false, nothing painted, when it cannot be made), the
    // picture drawn into it and copied to `target` at (0, 0) except over the panel.
    bool PaintTo(wxDC& target, const wxSize& size);
    const CShadowDC& GetShadow() const { return m_shadow; }

    // The first and the last layer drawn.
    virtual void GetLayerRange(int* first, int* last) const = 0;

protected:
    CLayerPictureWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    CShadowDC m_shadow;
    wxWeakRef<CPositionOnGratingDlg> m_panel;
};

// The layers of the current folder (CLvxInParams' folder first and last layer; none while no
// folder is selected). When they cannot be read the error is shown and layers 1 to 1 drawn.
class CFolderWnd : public CLayerPictureWnd {
public:
    static constexpr const char* kClassName = "CFolderWnd";
    CFolderWnd(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    void GetLayerRange(int* first, int* last) const override;
};

// The current layer with its two borders.
class CLayerWnd : public CLayerPictureWnd {
public:
    static constexpr const char* kClassName = "CLayerWnd";
    CLayerWnd(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
    void GetLayerRange(int* first, int* last) const override;
};

// Makes a CFolderWnd for a custom control of class "CFolderWnd" and a CLayerWnd for "CLayerWnd";
// every other control goes to `next` (none: left out).
FCustomControlFactory LayerPictureControlFactory(FCustomControlFactory next = {});

// Template entries of the two pictures at rectangles in dialog units.
SDialogControl DlgFolderPicture(int id, int x, int y, int width, int height);
SDialogControl DlgLayerPicture(int id, int x, int y, int width, int height);
