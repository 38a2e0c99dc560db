// CLvxOpticsDialogView: the light and optics view (view 3 of the right pane, template 101), which
// the General tab shows for "Beam and mounting geometry". On the right it edits the light and
// the optical geometry of the project's input: wavelength, wave front shape with its radius,
// divergence and plane waves, classical or conical diffraction with the azimuth, polarization,
// frequency or period, and on an embedded sheet the optical mounting, one page per mounting
// (lvx_mounting_pages.h) under a row of six lights that show which mountings are available.
// On the left a 3D picture of the incident radiation and the propagating orders
// (CLvx3DDiffraction) over the order strip (CLvxOrderDialog) that chooses the orders shown.
//
// One refresh path: every handler changes the input and ends with UpdateData(false), whose
// exchange applies the enable rules (optics_view_rules.h), the check states, the pages' locks
// and the lights, shows the fields, rebuilds the picture when the input changed and shows the
// order strip again. While the main frame solves or checks a task, every control of the view
// and of the shown page is disabled, every page locked and every light dark; the first refresh
// after the task enables them again.
//
// The frame's Start and Check store the view (UpdateData(true)) and then its shown page
// (IMountingPageView::UpdateMountPage); a refused value stops them.
#pragma once

#include "gui/editor/lvx_mounting_pages.h"
#include "gui/editor/optics_view_rules.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/main_frame.h"
#include "gui/view3d/lvx3d_font.h"

#include <array>
#include <memory>

class CLvx3DDiffraction;
class CLvx3DPicture;
class CLvxLight;
class CLvxOrderDialog;
class CLvxOrderSelection;
class CLvxParamEdit;
class CPropertySheetGood;
class CProjectDoc;
class wxSpinEvent;
class wxToggleButton;

class CLvxOpticsDialogView : public CFormViewEx,
                             public IMountingPageView,
                             public IMountingPageHost {
public:
    static constexpr int kViewId = 3;
    static constexpr int kTemplateId = 101;
    // The sheet's own help topic.
    static constexpr const char* kSheetHelpTopic = "The Light and Optical Geometry Item.htm";
    // The lights' bitmaps (lit, dark) and the size they are drawn at, in pixels.
    static constexpr int kLightOnBitmapId = 152;
    static constexpr int kLightOffBitmapId = 154;
    static constexpr int kLightWidth = 32;
    static constexpr int kLightHeight = 10;

    explicit CLvxOpticsDialogView(wxWindow* parent);
    // The scene goes first; the picture is taken down before the fonts it draws with.
    ~CLvxOpticsDialogView() override;

    // ---- CFormViewEx
    // Also puts the order strip onto the selection of the project's input, which opening a
    // project replaces.
    void OnInitialUpdate() override;
    void OnInitialUpdateSafe() override;
    // Busy (false): every button and field disabled and every page locked; true: each by its
    // flag.
    void EnableControls(bool enable) override;
    // The checked wave front, polarization and diffraction buttons in turn, then the wavelength.
    void ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) override;

    // ---- IMountingPageView: the shown page stores its fields (the frame's Start and Check).
    bool UpdateMountPage() override { return UpdateMountPage(true); }
    // True at once while a page exchanges its fields, or before the shown page was initialised;
    // otherwise the shown page's UpdateData(save).
    bool UpdateMountPage(bool save);

    // ---- IMountingPageHost
    bool IsFirstRefresh() const override { return m_firstRefresh != 0; }
    void SetPageExchange(bool exchanging) override { m_pageExchange = exchanging ? 1 : 0; }
    bool IsPageExchange() const { return m_pageExchange != 0; }
    // Once initialised: the scene rebuilt from the input; when that changed it, the picture
    // and the view are redrawn.
    void RefreshMountingState() override;
    void RefreshOrderStrip() override;

    // Each: true when the mounting has an incidence with the current values; otherwise the
    // mounting's defaults with their notice ("Default Constant A.D. parameters have been set",
    // ... Bragg ..., ... Fix Focus ...) and false.
    bool EnsureConstantDeviationIncidence();
    bool EnsureBraggIncidence();
    bool EnsureFixFocusIncidence();

    // ---- parts, for the frame and the tests
    CPropertySheetGood* GetSheet() const { return m_sheet; }
    CLvxMountingPage* GetPage(int page) const;
    CLvx3DPicture* GetPicture() const { return m_picture; }
    CLvx3DDiffraction* GetScene() const { return m_scene.get(); }
    CLvxOrderDialog* GetOrderStrip() const { return m_orderStrip; }
    CLvxLight* GetLight(int page) const;
    CLvxParamEdit* GetField(int id) const;
    wxToggleButton* GetButton(int id) const;
    // Rebuilds of the scene that changed it (each redraws the picture).
    int GetSceneChanges() const { return m_sceneChanges; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProjectDoc* Document() const;
    CMainFrame* Frame() const;
    // The view's own child of that id, not a part of a parameter edit field, the order strip
    // or a page (null: none).
    wxWindow* OwnChild(int id) const;
    bool IsTaskBusy() const;
    // The refresh's part towards the controls while no task is under way.
    void ShowEnables(const CLvxInParams& in);
    void ShowChecks(const CLvxInParams& in);
    void ShowPages(const CLvxInParams& in);
    void ShowLights(const CLvxInParams& in, bool busy);
    void SetUnitMenus(const CLvxInParams& in);
    // A field exchanged with its parameter, the error reported (the first bad field ends it).
    void ExchangeField(CDataExchange* pDX, int id);

    void MakeSheet(const wxRect& place);
    void MakeOrderStrip();
    void OnPageChanged();

    // ---- handlers
    // A push-like radio button while the view is being activated: the check states as they
    // were, the focus on the checked one of its group; true then.
    bool KeepChoiceWhileActivating(int id);
    void OnWaveFront(int shape);
    void OnPolarization(int type);
    void OnClassical();
    void OnConical();
    void OnGivenQuantity(bool period);
    void OnFieldKillFocus();
    void OnPlaneWaveSpin(wxSpinEvent& event);
    void OnPictureTool(int tool);
    void OnZoomExtents();
    void OnShow(bool shown);

    CPropertySheetGood* m_sheet = nullptr;
    std::array<CLvxMountingPage*, kMountingPageCount> m_pages{};
    std::array<CLvx3DFont, 4> m_fonts;
    CLvx3DPicture* m_picture = nullptr;
    std::array<CLvxLight*, kMountingPageCount> m_lights{};
    CLvxOrderDialog* m_orderStrip = nullptr;
    const CLvxOrderSelection* m_stripSelection = nullptr;
    int m_firstRefresh = 1;
    int m_pageExchange = 0;
    bool m_inKillFocus = false;
    int m_sceneChanges = 0;
    std::unique_ptr<CLvx3DDiffraction> m_scene;
};

// Template 101 (390 x 400 dialog units).
SDialogTemplate OpticsViewTemplate();
