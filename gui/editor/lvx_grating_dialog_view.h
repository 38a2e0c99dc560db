// CLvxGratingDialogView: the grating view (view 2 of the right pane, template 102), which the
// General tab shows for "Grating working area". On the right it edits the working area of the
// grating in the project's input: the incident beam's outline (rectangular or elliptical) with
// its width, height and turn, the shape of the grating surface (plane, cylindrical, spherical,
// aspherical) with its radii, the grooved area the beam covers (shown, never typed: it follows
// the beam) and the numbers of meridional and sagittal plane sections. On the left a 3D picture
// of the whole grating with its grooves and plane sections (CLvx3DFullGrating), built again
// whenever one of the values it is drawn from changes (grating_view_rules.h); for a shape whose
// surface does not exist over the grooved area it shows "Grating shape doesn't exist!" (the
// frame's Start and Check refuse such a project).
//
// One refresh path: every handler changes the input and ends with UpdateData(false), whose
// exchange applies the enable flags and check states, shows the fields and rebuilds the picture
// when its key changed. While the main frame solves or checks a task every control is disabled
// and nothing changes. Showing the view offers the picture tools with none chosen.
//
//   views.rightPane[CLvxGratingDialogView::kViewId] = [](wxWindow* parent) {
//       return new CLvxGratingDialogView(parent);
//   };
#pragma once

#include "gui/editor/grating_view_rules.h"
#include "gui/shell/form_view_ex.h"
#include "gui/view3d/lvx3d_font.h"

#include <array>
#include <memory>

class CLvx3DFullGrating;
class CLvx3DPicture;
class CLvxInParams;
class CLvxParamEdit;
class CMainFrame;
class CProjectDoc;
class wxRadioButton;
class wxSpinEvent;

class CLvxGratingDialogView : public CFormViewEx {
public:
    static constexpr int kViewId = 2;
    static constexpr int kTemplateId = 102;

    explicit CLvxGratingDialogView(wxWindow* parent);
    // The picture lets go of the scene before the scene and the fonts go.
    ~CLvxGratingDialogView() override;

    // ---- CFormViewEx
    void OnInitialUpdateSafe() override;
    // False: every button and field disabled; true: the shape, radius and beam controls by
    // their flags, the beam sizes and the section counts enabled, the grooved area never.
    void EnableControls(bool enable) override;
    // The checked shape button (a click that activated the view keeps its control).
    void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) override;

    // The scene built from the input: the grating with its grooves, or the no-shape text.
    void UpdateGratingPicture(const CLvxInParams& in);
    // The scene built again and the picture redrawn only when the picture's key changed.
    void RefreshGratingPicture();

    // ---- parts, for the tests
    CLvx3DPicture* GetPicture() const { return m_picture; }
    const CLvx3DFullGrating* GetScene() const { return m_scene.get(); }
    CLvxParamEdit* GetField(int id) const;
    wxRadioButton* GetButton(int id) const;
    // Rebuilds of the scene by RefreshGratingPicture (each redraws the picture).
    int GetPictureRebuilds() const { return m_pictureRebuilds; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    // The refresh's part towards the controls while no task is under way.
    void ShowEnables(const CLvxInParams& in);
    void ShowChecks(const CLvxInParams& in);
    void ExchangeField(CDataExchange* pDX, int id);
    void FocusCheckedShape();
    // A button while the view is being activated: the checks as they were, the focus on the
    // checked shape; true then.
    bool KeepChoiceWhileActivating();

    // ---- handlers
    void OnShape(int shape);
    void OnBeamShape(int shape);
    void OnFieldKillFocus();
    void OnSectionSpin(wxSpinEvent& event);
    void OnPictureTool(int tool);
    void OnZoomExtents();
    void OnShow(bool shown);

    // "Symbol" and "MS Sans Serif".
    std::array<CLvx3DFont, 2> m_fonts;
    std::unique_ptr<CLvx3DFullGrating> m_scene;
    CLvx3DPicture* m_picture = nullptr;
    // The values the picture was last built again from; zero before the first rebuild.
    SGratingPictureKey m_pictureKey;
    int m_pictureRebuilds = 0;
    bool m_inKillFocus = false;
};

// Template 102 (371 x 265 dialog units).
SDialogTemplate GratingViewTemplate();
