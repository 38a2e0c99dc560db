/*
 * Lays out the optics form and keeps its fields, toggle buttons, mounting pages, lights, order
 * strip and 3D picture in step with the input parameters of the project document. A toggle or spin
 * handler changes the parameters first and then calls UpdateData(false), so DoDataExchange redraws
 * the form from the model; an edited field takes the other way, by UpdateData(true) once it has
 * lost the focus. Both directions end by rebuilding the scene and updating the strip. The current
 * mounting page has an exchange of its own, run through UpdateMountPage. Controls are looked up by
 * id and may be null, so the setup in OnInitialUpdateSafe and the later refreshes test them before
 * use.
 */
#include "gui/editor/lvx_optics_dialog_view.h"

#include "common/status_pane.h"
#include "common/ui/dialog_template.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_order_dialog.h"
#include "gui/editor/optics_view_rules.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_light.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/lvx_property_sheet.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/picture_controls.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/param_codes.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdio>

namespace {

// The picture's, then the editor's controls (which end with the shell's fields and lights).
FCustomControlFactory ViewFactory() {
    return ChainControlFactories({PictureControlFactory(), EditorControlFactory()});
}

// The box gets an empty style list; At then adds the rectangle in the same units as the template's
// size.
SDialogControl Group(const std::string& text, int id, int x, int y, int width, int height) {
    return At(DlgGroup(text, id, {}), x, y, width, height);
}

SDialogControl Etched(int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Frame;
    c.id = id;
    return At(c, x, y, width, height);
}

SDialogControl Push(int id, const std::string& text, int x, int y, int width, int height) {
    return DlgPushLikeCheck(id, text, x, y, width, height);
}

// The fonts of the picture: face, size in tenths of a point, first display list, glyphs.
struct SPictureFont {
    const char* face;
    int size;
    // First of kPictureFontGlyphs consecutive display lists. With 127 glyphs the four fonts take 1
    // to 127, 129 to 255, 257 to 383 and 385 to 511, so the ranges do not overlap. A larger glyph
    // count needs bases further apart, or one font would overwrite the lists of the next.
    int listBase;
};
// The index of a row is the index in m_fonts, and OnInitialUpdateSafe hands the fonts to the scene
// by these indexes, so the rows cannot be reordered alone. A size of 120 is 12 points.
constexpr SPictureFont kPictureFonts[4] = {
    {"Symbol", 160, 1},
    {"MS Sans Serif", 120, 129},
    {"Symbol", 120, 257},
    {"MS Sans Serif", 90, 385},
};
constexpr int kPictureFontGlyphs = 127;
// The scene without its information texts, the incident ray and the axes 2 long, every ray
// reaching 1.8 in the box.
constexpr double kRayLength = 2.0;
constexpr double kBoundingLength = 1.8;

// The picture's tools and the frame's commands that choose them.
constexpr int kToolCommands[CLvx3DPicture::kToolCount] = {
    CLvx3DPicture::kCommandNoTool, CLvx3DPicture::kCommandRotate, CLvx3DPicture::kCommandMove,
    CLvx3DPicture::kCommandZoom};

// Writes the text straight into the field, without an exchange with the document. A null field is
// ignored. Sixteen characters hold the longest 32-bit number, "-2147483648", with its terminator.
void SetIntText(CLvxParamEdit* field, int value) {
    if (field == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    field->SetText(text);
}

} // namespace

// The right column shares one frame: its boxes start at 185 and are 197 wide, so they end at 382,
// eight units inside the width of 390. A control moved here must stay within its box, as nothing
// lays the boxes out again at run time; the resizer only shifts them as they are.
SDialogTemplate OpticsViewTemplate() {
    SDialogTemplate t;
    t.width = 390;
    t.height = 400;
    t.fontFace = "Microsoft Sans Serif";
    // The two hidden buttons just reserve rectangles. The order strip and the property sheet are
    // made later and take their first position from kOpticsOrderStripPlace and kOpticsSheetPlace,
    // so moving these entries moves the real windows.
    t.controls = {
        DlgPicture(kOpticsPicture, 4, 4, 175, 225),
        At(DlgButton(kOpticsOrderStripPlace, "(This will be replaced by order selection dialog)",
                     kDlgHidden),
           3, 234, 175, 74),
        Etched(kOpticsWavelengthFrame, 185, 3, 197, 17),
        DlgParamEdit(kOpticsWavelength, ",25,45,15,0,0,1,0,Wavelength,nm,10,(l)", 195, 7, 175, 11),
        Group("Type of wave front shape", kOpticsWaveFrontGroup, 185, 22, 197, 27),
        Push(kOpticsPlane, "Plane", 189, 33, 42, 11),
        Push(kOpticsCylindrical, "Cylindrical", 235, 33, 42, 11),
        Push(kOpticsSpherical, "Spherical", 281, 33, 42, 11),
        Push(kOpticsGaussian, "Gaussian", 328, 33, 42, 11),
        Group("Wave front parameters", kOpticsWaveFrontParameters, 185, 51, 197, 42),
        DlgParamEdit(kOpticsWaveFrontRadius, ",38,35,15,0,0,1,0,Wave front radius,mm,10,", 195, 63,
                     175, 11),
        DlgParamEdit(kOpticsAngularDivergence, ",38,35,15,0,0,2,0,Angular divergence,deg,10,z", 195,
                     77, 175, 11),
        Group("Number of plane waves", kOpticsPlaneWavesGroup, 185, 95, 197, 28),
        DlgParamEdit(kOpticsMeridionalWaves, ",60,40,0,0,49,0,2,Meridional,", 195, 106, 84, 12),
        DlgParamEdit(kOpticsSagittalWaves, ",60,40,0,0,49,0,2,Sagittal,", 286, 106, 84, 12),
        Group("Type of diffraction", kOpticsDiffractionGroup, 185, 125, 197, 43),
        Push(kOpticsClassical, "Classical (in-plane)", 197, 136, 80, 11),
        Push(kOpticsConical, "Conical (off-plane)", 286, 136, 80, 11),
        DlgParamEdit(kOpticsAzimuth, ",38,35,14,0,0,2,0,Azimuth angle,deg,10,j", 195, 152, 175, 11),
        Group("Type of polarization", kOpticsPolarizationGroup, 185, 171, 197, 57),
        Push(kOpticsTE, "TE (P)", 199, 183, 30, 11),
        Push(kOpticsTM, "TM (S)", 234, 183, 30, 11),
        Push(kOpticsNP, "NP ((P+S)/2)", 269, 183, 46, 11),
        Push(kOpticsGeneralPolarization, "General", 320, 183, 44, 11),
        DlgParamEdit(kOpticsPolarizationAngle, ",38,35,14,0,0,2,0,Polarization angle,deg,10,d", 195,
                     198, 175, 11),
        // One unit higher than the others: the descender of ψ.
        DlgParamEdit(kOpticsPhaseDifference, ",38,35,14,0,0,2,0,Phase difference,deg,10,y", 195,
                     212, 175, 12),
        Etched(kOpticsPeriodFrame, 185, 234, 197, 46),
        Push(kOpticsFrequencyButton, "Frequency (f)", 193, 240, 50, 15),
        // Ten units wider than drawn: the thirteen digits the model shows.
        DlgParamEdit(kOpticsFrequency, ",0,60,30,1,1,3,0,No,1/mm", 249, 242, 95, 11),
        Push(kOpticsPeriodButton, "Period (d)", 193, 256, 50, 15),
        DlgParamEdit(kOpticsPeriod, ",0,60,30,1,1,1,0,No,mkm", 249, 257, 95, 11),
        // 4 units higher than drawn, for the Echelle and Blazed pages' lower order row.
        Group("Optical mount configuration", kOpticsMountingGroup, 185, 284, 197, 83),
        DlgLight(kMountingLights[0], 189, 297, 25, 6),
        DlgLight(kMountingLights[1], 222, 297, 25, 6),
        DlgLight(kMountingLights[2], 255, 297, 25, 6),
        DlgLight(kMountingLights[3], 288, 297, 25, 6),
        DlgLight(kMountingLights[4], 321, 297, 25, 6),
        DlgLight(kMountingLights[5], 354, 297, 25, 6),
        // The sheet lies inside its group box (drawn 176 to 389, over the box's sides), and
        // is as much higher as the box.
        At(DlgButton(kOpticsSheetPlace, "", kDlgHidden), 187, 306, 193, 59),
    };
    return t;
}

// The base class makes the controls from the template, so they can be looked up by id in the body.
// The body binds events only; the sheet, the strip and the contents of the picture wait for
// OnInitialUpdateSafe.
CLvxOpticsDialogView::CLvxOpticsDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, OpticsViewTemplate(), ViewFactory()),
      m_scene(std::make_unique<CLvx3DDiffraction>()) {
    // A missing control, or one of another class, leaves a null pointer here, which the later code
    // tests for.
    m_picture = dynamic_cast<CLvx3DPicture*>(OwnChild(kOpticsPicture));
    for (int page = 0; page < kMountingPageCount; ++page)
        m_lights[static_cast<size_t>(page)] =
            dynamic_cast<CLvxLight*>(OwnChild(kMountingLights[static_cast<size_t>(page)]));

    // Pairs each button with the shape constant it stands for, so the handler does not depend on
    // the order of the buttons.
    const std::pair<int, int> waveFronts[] = {{kOpticsPlane, WAVE_FRONT_PLANE},
                                              {kOpticsCylindrical, WAVE_FRONT_CYLINDRICAL},
                                              {kOpticsSpherical, WAVE_FRONT_SPHERICAL},
                                              {kOpticsGaussian, WAVE_FRONT_GAUSSIAN}};
    // The captures copy id and shape under their own names because a structured binding cannot be
    // captured directly before C++20. They must be copies, as the handlers outlive this loop.
    for (const auto& [id, shape] : waveFronts)
        Bind(
            wxEVT_TOGGLEBUTTON,
            [this, id = id, shape = shape](wxCommandEvent&) {
                // The button has already toggled when the event arrives. A true result means that
                // the press is not to reach the model and that the choice has been dealt with.
                if (!KeepChoiceWhileActivating(id))
                    OnWaveFront(shape);
            },
            id);
    // The index in kPolarizationButtons is itself the polarization type passed on. ShowChecks
    // compares the same index with the stored type, so the order of that array must follow the
    // type values.
    for (int type = 0; type < 4; ++type) {
        const int id = kPolarizationButtons[static_cast<size_t>(type)];
        Bind(
            wxEVT_TOGGLEBUTTON,
            [this, id, type](wxCommandEvent&) {
                if (!KeepChoiceWhileActivating(id))
                    OnPolarization(type);
            },
            id);
    }
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            if (!KeepChoiceWhileActivating(kOpticsClassical))
                OnClassical();
        },
        kOpticsClassical);
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            if (!KeepChoiceWhileActivating(kOpticsConical))
                OnConical();
        },
        kOpticsConical);
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            // The argument tells whether the period is the given quantity: false here, true for
            // the period button below.
            if (!KeepChoiceWhileActivating(kOpticsFrequencyButton))
                OnGivenQuantity(false);
        },
        kOpticsFrequencyButton);
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent&) {
            if (!KeepChoiceWhileActivating(kOpticsPeriodButton))
                OnGivenQuantity(true);
        },
        kOpticsPeriodButton);

    // The fields' spins pass their turns on after they wrote the raw position.
    Bind(wxEVT_SPIN, &CLvxOpticsDialogView::OnPlaneWaveSpin, this, kOpticsMeridionalWaves);
    Bind(wxEVT_SPIN, &CLvxOpticsDialogView::OnPlaneWaveSpin, this, kOpticsSagittalWaves);

    // The tool number is both the index into kToolCommands and the argument of the handler, so
    // that table must be in the order of the picture's tool numbers.
    for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
        Bind(
            wxEVT_MENU, [this, tool](wxCommandEvent&) { OnPictureTool(tool); },
            WxIdOfResource(kToolCommands[tool]));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnZoomExtents(); },
        WxIdOfResource(CLvx3DPicture::kCommandZoomExtents));
    // The event is skipped so that other handlers still see it, and is acted on only when this
    // view itself was shown or hidden.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
}

CLvxOpticsDialogView::~CLvxOpticsDialogView() {
    // The picture and the pages go while this view is whole: the picture lets go of the scene
    // and the fonts' owner, the pages of their host.
    if (m_picture != nullptr)
        m_picture->SetPrimitive(nullptr);
    // Done here and not left to the base class, whose destructor runs after the members of this
    // class are gone. The scene is released after the windows that use it.
    DestroyChildren();
    m_picture = nullptr;
    m_scene.reset();
}

// Prefers the document attached to the view and falls back to the active project. The result can
// still be null, so callers test it, apart from the toggle handlers, which
// KeepChoiceWhileActivating guards.
CProjectDoc* CLvxOpticsDialogView::Document() const {
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

// The cast removes const only because the library function takes a plain pointer. The result is
// null when the top-level window is not a main frame.
CMainFrame* CLvxOpticsDialogView::Frame() const {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CLvxOpticsDialogView*>(this)));
}

bool CLvxOpticsDialogView::IsTaskBusy() const {
    return IsFrameBusy(this);
}

// An index outside 0 to kMountingPageCount - 1 gives null instead of reading past the array.
CLvxMountingPage* CLvxOpticsDialogView::GetPage(int page) const {
    return page >= 0 && page < kMountingPageCount ? m_pages[static_cast<size_t>(page)] : nullptr;
}

CLvxLight* CLvxOpticsDialogView::GetLight(int page) const {
    return page >= 0 && page < kMountingPageCount ? m_lights[static_cast<size_t>(page)] : nullptr;
}

CLvxParamEdit* CLvxOpticsDialogView::GetField(int id) const {
    return FindParamEditField(const_cast<CLvxOpticsDialogView*>(this), id);
}

// Parameter fields are passed over as well, even when the id matches; they are reached through
// GetField. Code that handles mixed ids therefore asks GetField first and GetButton second.
wxWindow* CLvxOpticsDialogView::OwnChild(int id) const {
    // The order strip and the pages have controls of their own ids (the strip's scroll bar is
    // 1104, as the plane waves' group box): only the view's own children count.
    for (wxWindow* child : GetChildren())
        if (child->GetId() == id && dynamic_cast<CLvxParamEdit*>(child) == nullptr)
            return child;
    return nullptr;
}

wxToggleButton* CLvxOpticsDialogView::GetButton(int id) const {
    return dynamic_cast<wxToggleButton*>(OwnChild(id));
}

// ---- initial update

void CLvxOpticsDialogView::OnInitialUpdate() {
    // Opening a project brings an input of its own, with its own order selection.
    if (IsInitialised())
        MakeOrderStrip();
    // On the first run the view is not initialised yet, and the strip is left to
    // OnInitialUpdateSafe. On later runs the strip is exchanged first, so it already belongs to
    // the new project's selection when the base class goes on.
    CFormViewEx::OnInitialUpdate();
}

// Builds what the template cannot describe. The order matters: the sheet, the strip and the
// picture's contents come before the resizer section, which registers only windows that exist by
// then.
void CLvxOpticsDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    // Without the placeholder the sheet is still made, with an empty rectangle.
    wxWindow* sheetPlace = OwnChild(kOpticsSheetPlace);
    MakeSheet(sheetPlace != nullptr ? sheetPlace->GetRect() : wxRect());

    CProjectDoc* doc = Document();
    for (int id : kOpticsFields) {
        CLvxParamEdit* field = GetField(id);
        if (field == nullptr || field->GetEdit() == nullptr)
            continue;
        // Bound to the inner edit control, as that is the window that loses the keyboard focus.
        // Skipping the event lets the edit do its own focus handling.
        field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // Checked once the focus has arrived where it went, and never while the view is
            // taken down.
            wxWeakRef<CLvxOpticsDialogView> self(this);
            // The call runs later from the event loop, so it carries a weak reference and tests
            // both that the view still exists and that its destruction has not begun.
            CallAfter([self] {
                if (self && !self->IsBeingDeleted())
                    self->OnFieldKillFocus();
            });
        });
    }
    if (doc != nullptr)
        SetUnitMenus(doc->GetInParams());

    if (m_picture != nullptr) {
        // The fonts are made before Build, which receives their addresses; m_fonts must therefore
        // stay in place while the scene is in use. By the table, the scene gets 12 point MS Sans
        // Serif (1) and 16 point Symbol (0), and the legend gets 9 point MS Sans Serif (3) and 12
        // point Symbol (2).
        for (size_t i = 0; i < m_fonts.size(); ++i)
            m_fonts[i].Create(m_picture, kPictureFonts[i].face, kPictureFonts[i].size,
                              kPictureFonts[i].listBase, kPictureFontGlyphs);
        // The scene's roles: plain and Greek texts in the scene, small plain texts and the
        // Greek letters of the window legend.
        m_scene->Build(false, kRayLength, kBoundingLength, &m_fonts[1], &m_fonts[0], &m_fonts[3],
                       &m_fonts[2]);
        m_scene->ClearHighlight();
        m_picture->SetPrimitive(m_scene.get());
        for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
            m_picture->SetToolSelectionCommand(tool, WxIdOfResource(kToolCommands[tool]));
        for (int light : {0, 1, 2, 3, 5, 4})
            m_picture->SetLight(light);
    }

    // On the first run this makes the strip at its placeholder. It has to come before the resizer
    // is filled, or the strip would not be registered below.
    MakeOrderStrip();

    for (CLvxLight* light : m_lights)
        if (light != nullptr)
            light->SetBitmaps(kLightOnBitmapId, kLightOffBitmapId, kLightWidth, kLightHeight);

    // The picture takes the pane's growth; the order strip moves down with the bottom edge and
    // widens with the picture; everything on the right follows the right edge.
    CLvxResizer& resizer = GetResizer();
    if (m_picture != nullptr)
        resizer.AddWindow(m_picture, kAnchorReference);
    // The hidden placeholders get the same anchors as the windows that stand in their places, so
    // both keep the same relation to the edges of the pane.
    if (wxWindow* place = OwnChild(kOpticsOrderStripPlace))
        resizer.AddWindow(place, kAnchorMoveDown | kAnchorStretchRight);
    if (m_orderStrip != nullptr)
        resizer.AddWindow(m_orderStrip, kAnchorMoveDown | kAnchorStretchRight);
    for (int id : kOpticsFields)
        if (CLvxParamEdit* field = GetField(id))
            resizer.AddParamEdit(field, kAnchorMoveRight);
    if (m_sheet != nullptr)
        resizer.AddWindow(m_sheet, kAnchorMoveRight);
    for (int id : {kOpticsWaveFrontGroup, kOpticsWaveFrontParameters, kOpticsPlaneWavesGroup,
                   kOpticsDiffractionGroup, kOpticsPolarizationGroup, kOpticsMountingGroup,
                   kOpticsWavelengthFrame, kOpticsPeriodFrame, kOpticsSheetPlace})
        if (wxWindow* w = OwnChild(id))
            resizer.AddWindow(w, kAnchorMoveRight);
    for (int id : {kOpticsPeriodButton, kOpticsFrequencyButton, kOpticsPlane, kOpticsCylindrical,
                   kOpticsSpherical, kOpticsGaussian, kOpticsGeneralPolarization, kOpticsTE,
                   kOpticsTM, kOpticsNP, kOpticsClassical, kOpticsConical})
        if (wxToggleButton* button = GetButton(id))
            resizer.AddWindow(button, kAnchorMoveRight);
    for (CLvxLight* light : m_lights)
        if (light != nullptr)
            resizer.AddWindow(light, kAnchorMoveRight);
    // The form size becomes the minimum and also the picture's scroll size, both taken from the
    // one call so that they agree.
    resizer.EnsureMinSize(GetFormSize());
    if (m_picture != nullptr)
        m_picture->SetScrollSize(GetFormSize());
    // The pane may already be larger than the form.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, false);
}

// The pages are children of the sheet but also receive this view, to which they turn as their
// host. That is why the destructor destroys them while the view is still complete.
void CLvxOpticsDialogView::MakeSheet(const wxRect& place) {
    m_sheet = new CPropertySheetGood(this);
    m_sheet->SetHelpTopic(kSheetHelpTopic);
    // One row of tabs that look like buttons.
    m_sheet->SetTabLook(true, false, wxDefaultSize);
    m_pages[kPageGeneral] = new CLvxGeneralPropertyPage(m_sheet, this);
    m_pages[kPageConstantDeviation] = new CLvxLittrowPropertyPage(m_sheet, this);
    m_pages[kPageEchelle] = new CLvxEchellePropertyPage(m_sheet, this);
    m_pages[kPageBragg] = new CLvxBraggPropertyPage(m_sheet, this);
    m_pages[kPageBlazed] = new CLvxResonancePropertyPage(m_sheet, this);
    m_pages[kPageFixFocus] = new CLvxFixFocusPropertyPage(m_sheet, this);
    // The captions are matched to the pages by index in the loop below, so they must stand in the
    // order of the kPage constants used above. A new page needs an entry in both places.
    constexpr const char* kTabs[kMountingPageCount] = {"General", "Const AD", "Echelle",
                                                       "Bragg",   "Blazed",   "FixFocus"};
    for (int page = 0; page < kMountingPageCount; ++page) {
        m_sheet->AddPage(m_pages[static_cast<size_t>(page)], kTabs[page], page == 0);
        m_sheet->EnablePage(page, true);
    }
    // Bound after the pages were added, so adding them does not run OnPageChanged. Page events
    // travel up from child windows, hence the test that the sheet itself sent this one.
    m_sheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        if (e.GetEventObject() == m_sheet)
            OnPageChanged();
    });
    m_sheet->EmbedInParent(true, true, OwnChild(kOpticsSheetPlace));
    m_sheet->SetSize(place);
    // The sheet made page 0 current: it is brought to the front as the sheet shows it.
    if (!m_pages[kPageGeneral]->IsDialogInitialised() && m_sheet->GetSelection() == 0)
        m_pages[kPageGeneral]->Activate();
}

// Makes the strip, or replaces it when the document's order selection is another object. The strip
// is tied to one selection for its lifetime, so a new project needs a new strip and not just a
// refresh.
void CLvxOpticsDialogView::MakeOrderStrip() {
    CProjectDoc* doc = Document();
    CLvxOrderSelection* selection =
        doc != nullptr ? &doc->GetInParams().GetOrderSelection() : nullptr;
    // The addresses are compared, not the contents. Without a document the selection is null, and
    // a strip made for null is kept in the same way.
    if (m_orderStrip != nullptr && selection == m_stripSelection)
        return;
    wxWindow* place = OwnChild(kOpticsOrderStripPlace);
    wxRect rect = place != nullptr ? place->GetRect() : wxRect();
    if (m_orderStrip != nullptr) {
        // The old strip may have been moved and stretched since it was made, so its present
        // rectangle is used in preference to the placeholder's.
        rect = m_orderStrip->GetRect();
        m_orderStrip->Destroy();
    }
    m_orderStrip = new CLvxOrderDialog(this, selection);
    m_stripSelection = selection;
    m_orderStrip->SetSize(rect);
    // Puts the strip in the tab order at the place the layout reserved, as a window made late
    // would otherwise come last.
    if (place != nullptr)
        m_orderStrip->MoveAfterInTabOrder(place);
}

// ---- exchange

void CLvxOpticsDialogView::SetUnitMenus(const CLvxInParams& in) {
    // The allowed units depend on the current parameters, so the masks are computed again at the
    // end of each completed exchange and not just at the start.
    if (CLvxParamEdit* period = GetField(kOpticsPeriod))
        period->SetUnitMask(PeriodUnitMask(in));
    if (CLvxParamEdit* wavelength = GetField(kOpticsWavelength))
        wavelength->SetUnitMask(WavelengthUnitMask(in));
}

// Sets the enabled state of the controls from the parameters and writes a placeholder text into
// fields that have no value to show. It covers the case without a running task; EnableControls
// handles the change to and from the busy state.
void CLvxOpticsDialogView::ShowEnables(const CLvxInParams& in) {
    const SOpticsViewEnables on = ComputeOpticsViewEnables(in, false);
    for (const auto& [id, enabled] : on.controls) {
        if (CLvxParamEdit* field = GetField(id))
            field->Enable(enabled);
        else if (wxToggleButton* button = GetButton(id))
            button->Enable(enabled);
    }
    for (int id : {kOpticsWaveFrontRadius, kOpticsAngularDivergence, kOpticsMeridionalWaves,
                   kOpticsSagittalWaves}) {
        // An empty string means that the field shows its real value and is left alone. The text
        // stays in a field that IsOpticsFieldExchanged rejects, because DoDataExchange then does
        // not write over it.
        const std::string shown = OpticsFieldPlaceholder(in, id);
        if (!shown.empty())
            if (CLvxParamEdit* field = GetField(id))
                field->SetText(shown);
    }
}

// The push-like buttons do not exclude each other, so all buttons of a group are set, not just the
// chosen one. With a stored shape of 2, the third button goes down and the others come up.
// SetValue sends no toggle event, so the handlers do not run from here.
void CLvxOpticsDialogView::ShowChecks(const CLvxInParams& in) {
    const auto check = [this](const auto& buttons, int chosen) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (wxToggleButton* button = GetButton(buttons[i]))
                button->SetValue(static_cast<int>(i) == chosen);
    };
    check(kWaveFrontButtons, in.WaveFrontShape().GetValue());
    check(kPolarizationButtons, in.PolarizationType().GetValue());
    // Two-button groups are reduced to index 0 or 1. Any diffraction type other than zero selects
    // the second button, so an unexpected value still leaves one button down.
    check(kDiffractionButtons, in.DiffractionType().GetValue() != 0 ? 1 : 0);
    check(kGivenQuantityButtons, in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD ? 1 : 0);
}

// Works in three steps: unlock, select, lock. The sheet refuses a change to a locked page, so the
// target must be unlocked before it is selected, and the page being left can be locked only after
// the selection has moved.
void CLvxOpticsDialogView::ShowPages(const CLvxInParams& in) {
    if (m_sheet == nullptr)
        return;
    const SOpticsViewEnables on = ComputeOpticsViewEnables(in, false);
    for (int page = 0; page < kMountingPageCount; ++page)
        if (on.pagesUnlocked[static_cast<size_t>(page)])
            m_sheet->EnablePage(page, true);
    // A negative result means that the mounting has no page of its own; the selection then stays
    // where it is.
    const int target = MountingPageOf(in.MountingType().GetValue());
    if (target >= 0 && m_sheet->GetSelection() != target) {
        // Changing the page can take the keyboard focus away from the control the user is in. It
        // is given back if it moved and if that window still exists, which the weak reference
        // tells.
        wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
        m_sheet->SetSelection(static_cast<size_t>(target));
        if (focus && focus.get() != wxWindow::FindFocus())
            focus->SetFocus();
    }
    for (int page = 0; page < kMountingPageCount; ++page)
        if (!on.pagesUnlocked[static_cast<size_t>(page)])
            m_sheet->EnablePage(page, false);
}

void CLvxOpticsDialogView::ShowLights(const CLvxInParams& in, bool busy) {
    const SOpticsViewEnables on = ComputeOpticsViewEnables(in, busy);
    for (int page = 0; page < kMountingPageCount; ++page)
        if (CLvxLight* light = m_lights[static_cast<size_t>(page)])
            light->SetState(on.lightsOn[static_cast<size_t>(page)] ? 1 : 0, true);
}

// The error report follows the exchange of each single field, before the next field is handled, so
// a problem is reported for the field that caused it.
void CLvxOpticsDialogView::ExchangeField(CDataExchange* pDX, int id) {
    DDX_ParamEdit(pDX, id, Document());
    ReportParamExchangeError(pDX);
}

// Carries the values both ways. When loading, the state of buttons, pages and lights is set before
// the field values. When saving, only the fields and the strip are read, because the toggle
// handlers have already written their choices to the parameters. Nothing happens before
// initialisation or without a document.
void CLvxOpticsDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (!IsInitialised() || doc == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool saving = pDX->IsSaving();
    if (!saving) {
        if (IsTaskBusy()) {
            // True only on the first refresh after a task started, so the page is reloaded once
            // per change of state. The test must precede EnableControls, which changes the state
            // being tested.
            if (AreControlsEnabled())
                UpdateMountPage(false);
            EnableControls(false);
            ShowLights(in, true);
        } else {
            if (!AreControlsEnabled())
                UpdateMountPage(false);
            EnableControls(true);
            // Needed although EnableControls was just called: that method returns at once when the
            // state is unchanged, while a changed parameter can still enable or disable single
            // controls.
            ShowEnables(in);
            ShowChecks(in);
            m_firstRefresh = 0;
            ShowPages(in);
            ShowLights(in, false);
            CStatusPaneBlock block;
            // When loading, the derived density is brought up to date before the period and
            // frequency fields are filled, so both show values that belong together.
            RunReported([&] { UpdateDerivedGrooveDensity(doc); });
        }
    }

    ExchangeField(pDX, kOpticsWavelength);
    // These four fields may hold a placeholder instead of a number, depending on the wave front.
    // Leaving them out keeps that text when loading, and keeps it from being read as a value when
    // saving.
    for (int id : {kOpticsMeridionalWaves, kOpticsSagittalWaves, kOpticsWaveFrontRadius,
                   kOpticsAngularDivergence})
        if (IsOpticsFieldExchanged(in, id))
            ExchangeField(pDX, id);
    for (int id : {kOpticsAzimuth, kOpticsPolarizationAngle, kOpticsPhaseDifference})
        ExchangeField(pDX, id);
    {
        CStatusPaneBlock block;
        ExchangeField(pDX, kOpticsPeriod);
    }
    ExchangeField(pDX, kOpticsFrequency);

    // When saving, the derivation has to wait until the period and frequency typed by the user are
    // stored; this is the reverse of the order used for loading.
    if (saving) {
        CStatusPaneBlock block;
        RunReported([&] { UpdateDerivedGrooveDensity(doc); });
    }
    // Runs in both directions, so a value just saved from a field shows in the picture without a
    // separate load.
    RefreshMountingState();
    if (m_orderStrip != nullptr) {
        m_orderStrip->SyncScrollBars();
        m_orderStrip->UpdateData(saving);
    }
    SetUnitMenus(in);
}

// Runs the exchange of the current page only. Having nothing to exchange counts as success: no
// sheet, no initialised page, or a nonzero m_pageExchange, which blocks this call while it is set.
// A false result therefore comes from the page's own exchange.
bool CLvxOpticsDialogView::UpdateMountPage(bool save) {
    if (m_pageExchange != 0 || m_sheet == nullptr)
        return true;
    auto* page = dynamic_cast<CLvxMountingPage*>(m_sheet->GetCurrentPage());
    if (page == nullptr || !page->IsDialogInitialised())
        return true;
    return page->UpdateData(save);
}

void CLvxOpticsDialogView::EnableControls(bool enable) {
    // Repeated calls with the same state cost nothing, so DoDataExchange can call this on each
    // load.
    if (enable == AreControlsEnabled())
        return;
    CProjectDoc* doc = Document();
    if (IsInitialised() && doc != nullptr) {
        // The second argument is the busy state, hence the negation: enabling the controls asks
        // for the rules that apply when no task runs.
        const SOpticsViewEnables on = ComputeOpticsViewEnables(doc->GetInParams(), !enable);
        for (const auto& [id, enabled] : on.controls) {
            if (CLvxParamEdit* field = GetField(id))
                field->Enable(enabled);
            else if (wxToggleButton* button = GetButton(id))
                button->Enable(enabled);
        }
        if (m_sheet != nullptr)
            for (int page = 0; page < kMountingPageCount; ++page)
                m_sheet->EnablePage(page, on.pagesUnlocked[static_cast<size_t>(page)]);
    }
    // The base class is called last and also when there is no document, so the state that
    // AreControlsEnabled reports follows in both cases.
    CFormViewEx::EnableControls(enable);
}

// ---- the picture and the strip

void CLvxOpticsDialogView::RefreshMountingState() {
    // Rebuilds the scene from the parameters and redraws only if something in it changed, which
    // keeps frequent exchanges from repainting the picture for nothing.
    CProjectDoc* doc = Document();
    if (!IsInitialised() || doc == nullptr || m_picture == nullptr)
        return;
    bool changed = false;
    try {
        // Parameters in the middle of an edit may not describe a possible scene. An exception of
        // these two types counts as no change: no redraw is asked for and no message is shown,
        // while other exceptions pass on to the caller.
        changed = doc->GetInParams().BuildDiffractionScene(m_scene.get());
    } catch (const CLvxException&) {
        changed = false;
    } catch (const CMemException&) {
        changed = false;
    }
    if (!changed)
        return;
    ++m_sceneChanges;
    m_picture->AskForRedraw(true);
    m_picture->Refresh();
    Refresh();
}

void CLvxOpticsDialogView::RefreshOrderStrip() {
    if (m_orderStrip == nullptr)
        return;
    // The scroll bars are matched to the selection before the strip's values are loaded, in the
    // same order as in DoDataExchange.
    m_orderStrip->SyncScrollBars();
    m_orderStrip->UpdateData(false);
}

// Checks that the constant deviation values still give an angle of incidence; the angle itself is
// not used. True means that the caller goes on, also when there is no document. False means that
// defaults were set and that page and view have already been refreshed, so the caller should not
// do it again.
bool CLvxOpticsDialogView::EnsureConstantDeviationIncidence() {
    CProjectDoc* doc = Document();
    double angle = 0.0;
    if (doc == nullptr || doc->GetInParams().ComputeConstantDeviationIncidence(&angle))
        return true;
    RunReported([&] { doc->GetInParams().ResetConstantDeviationValues(); });
    UpdateMountPage(false);
    UpdateData(false);
    WriteStatusPane("Default Constant A.D. parameters have been set", 0);
    return false;
}

// Follows the same contract as EnsureConstantDeviationIncidence, with the Bragg values: false
// tells the caller that the defaults are in place and shown.
bool CLvxOpticsDialogView::EnsureBraggIncidence() {
    CProjectDoc* doc = Document();
    double angle = 0.0;
    if (doc == nullptr || doc->GetInParams().ComputeBraggIncidence(&angle))
        return true;
    RunReported([&] { doc->GetInParams().ResetBraggValues(); });
    UpdateMountPage(false);
    UpdateData(false);
    WriteStatusPane("Default Bragg parameters have been set", 0);
    return false;
}

// Same contract again, but this computation takes the order number and the focus constant as
// arguments, so both are read from the parameters first.
bool CLvxOpticsDialogView::EnsureFixFocusIncidence() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return true;
    const CLvxInParams& in = doc->GetInParams();
    double angle = 0.0;
    if (in.ComputeFixFocusIncidence(in.OrderNumber().GetValue(), in.FixFocusConst().GetValue(),
                                    &angle))
        return true;
    RunReported([&] { doc->GetInParams().ResetFixFocusValues(); });
    UpdateMountPage(false);
    UpdateData(false);
    WriteStatusPane("Default Fix Focus parameters have been set", 0);
    return false;
}

// ---- pages

void CLvxOpticsDialogView::OnPageChanged() {
    // The selection is negative when no page is current. ShowPages unlocks its target before
    // selecting it, so a change made by the program passes the test below.
    const int selected = m_sheet->GetSelection();
    // A refused change to a locked page is being undone by the sheet.
    if (selected < 0 || m_sheet->IsPageLocked(selected))
        return;
    if (CLvxMountingPage* page = GetPage(selected))
        page->Activate();
}

// ---- focus

void CLvxOpticsDialogView::ActivateFocus(CFormViewEx*, CFormViewEx*) {
    // Moves the focus through the checked button of three groups, then to the wavelength field,
    // and finally back to the control the user had reached, if there was one. The intermediate
    // stops are deliberate, so this cannot be shortened to the last step.
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    const CLvxInParams& in = doc->GetInParams();
    // A view activated by a click or a Tab into one of its controls finds the focus there
    // already; the click's control keeps it, as it gets it after the activation.
    wxWindow* arrived = wxWindow::FindFocus();
    // Focus on the view itself or outside it does not count as an arrival, and the wavelength
    // field then keeps the focus.
    if (arrived == this || !IsDescendant(arrived))
        arrived = nullptr;
    // The mask keeps the index within the four buttons whatever the stored value is: 6 & 3 gives
    // 2, and -1 & 3 gives 3.
    const int checked[] = {
        kWaveFrontButtons[static_cast<size_t>(in.WaveFrontShape().GetValue() & 3)],
        kPolarizationButtons[static_cast<size_t>(in.PolarizationType().GetValue() & 3)],
        kDiffractionButtons[in.DiffractionType().GetValue() != 0 ? 1 : 0]};
    // Each group remembers its checked button as the one the keyboard comes back to.
    for (int id : checked)
        if (wxToggleButton* button = GetButton(id); button != nullptr && button->IsEnabled())
            button->SetFocus();
    if (CLvxParamEdit* wavelength = GetField(kOpticsWavelength))
        if (wavelength->GetEdit() != nullptr)
            wavelength->GetEdit()->SetFocus();
    if (arrived != nullptr && arrived != wxWindow::FindFocus())
        arrived->SetFocus();
}

// ---- handlers

bool CLvxOpticsDialogView::KeepChoiceWhileActivating(int id) {
    // Returns true when the handler must not go on. Without a document it does so as well, which
    // is why OnWaveFront, OnPolarization, OnClassical, OnConical and OnGivenQuantity can use
    // Document() without a test when called from the constructor's bindings.
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return true;
    // This asks for the view's own busy state, not for a running task as IsTaskBusy does. In the
    // normal case the answer is false and the press counts as the user's choice.
    if (!IsBusy())
        return false;
    // The focus change that activating the view makes never changes a choice.
    ShowChecks(doc->GetInParams());
    const auto inGroup = [id](const auto& buttons) {
        return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
    };
    // Finds the button that should have the focus: the one in the pressed button's group that
    // matches the model. With a stored shape of 0, a press on any wave front button leads back to
    // the first of that group. An id outside the four groups stays as it is.
    const CLvxInParams& in = doc->GetInParams();
    int checked = id;
    if (inGroup(kWaveFrontButtons))
        checked = kWaveFrontButtons[static_cast<size_t>(in.WaveFrontShape().GetValue() & 3)];
    else if (inGroup(kPolarizationButtons))
        checked = kPolarizationButtons[static_cast<size_t>(in.PolarizationType().GetValue() & 3)];
    else if (inGroup(kDiffractionButtons))
        checked = kDiffractionButtons[in.DiffractionType().GetValue() != 0 ? 1 : 0];
    else if (inGroup(kGivenQuantityButtons))
        checked = kGivenQuantityButtons[in.PeriodFrequencyChoice().GetValue() == VARY_PERIOD];
    if (wxToggleButton* button = GetButton(checked))
        button->SetFocus();
    return true;
}

// The page is loaded before the view, and both are loaded whether or not the change succeeded.
// After a failure the toggled button thus goes back to the shape that is stored.
void CLvxOpticsDialogView::OnWaveFront(int shape) {
    CProjectDoc* doc = Document();
    doc->SetModifiedFlag(true);
    {
        CStatusPaneBlock block;
        RunReported([&] { ApplyWaveFrontShape(doc->GetInParams(), shape); });
    }
    UpdateMountPage(false);
    UpdateData(false);
}

// The final load also runs after a failed change, so the buttons then show the stored type again.
void CLvxOpticsDialogView::OnPolarization(int type) {
    CProjectDoc* doc = Document();
    doc->SetModifiedFlag(true);
    RunReported([&] { ApplyPolarization(doc->GetInParams(), type); });
    UpdateData(false);
}

void CLvxOpticsDialogView::OnClassical() {
    CProjectDoc* doc = Document();
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    if (!RunReported([&] { ApplyClassicalDiffraction(doc->GetInParams()); }))
        return;
    // The first load may select another page, since ShowPages follows the mounting type. Only then
    // does UpdateMountPage reach the page that is now current; the view is loaded once more after
    // it.
    UpdateData(false);
    UpdateMountPage(false);
    UpdateData(false);
}

// Switches to conical diffraction and then makes sure that a constant deviation or Bragg mounting
// still has an angle of incidence at the new azimuth.
void CLvxOpticsDialogView::OnConical() {
    CProjectDoc* doc = Document();
    doc->SetModifiedFlag(true);
    CStatusPaneBlock block;
    bool azimuthSet = false;
    if (!RunReported([&] { azimuthSet = ApplyConicalDiffraction(doc->GetInParams()); }))
        return;
    // The azimuth was changed by the program and not typed, so the view shows it before the
    // mounting is checked.
    if (azimuthSet)
        UpdateData(false);
    // The azimuth may leave the mounting without an incidence: it then starts from its
    // defaults.
    const int mounting = doc->GetInParams().MountingType().GetValue();
    // When the check returns false it has already reset the values and refreshed page and view, so
    // the refresh at the end is skipped.
    if (mounting == MOUNTING_CONSTANT_DEVIATION && !EnsureConstantDeviationIncidence())
        return;
    if (mounting == MOUNTING_BRAGG && !EnsureBraggIncidence())
        return;
    UpdateMountPage(false);
    UpdateData(false);
}

// A true argument makes the period the given quantity, false the frequency. The load that follows
// sets the two buttons from the stored choice.
void CLvxOpticsDialogView::OnGivenQuantity(bool period) {
    CProjectDoc* doc = Document();
    doc->SetModifiedFlag(true);
    RunReported([&] { ApplyGivenQuantity(doc->GetInParams(), period); });
    UpdateData(false);
}

// Stores the fields after one of them lost the focus, checks the mounting against the new values
// and shows the result. It is called from the event loop, so initialisation, document and task
// state are tested again here.
void CLvxOpticsDialogView::OnFieldKillFocus() {
    CProjectDoc* doc = Document();
    // A task under way changes nothing in the project; the fields are read-only then.
    if (m_inKillFocus || !IsInitialised() || doc == nullptr || IsTaskBusy())
        return;
    // Saving and refreshing can move the focus and so lead back to this method; the flag makes
    // such a nested call return at once. It must be cleared on the way out, or later edits would
    // not be stored.
    m_inKillFocus = true;
    const bool saved = UpdateData(true);
    // Read after the save, because reporting a bad value may have moved the focus, and before the
    // refresh below. The weak reference covers a window that is destroyed in between.
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    {
        CStatusPaneBlock block;
        bool reset = false;
        // The mounting is checked only against values that were really stored. Mountings other
        // than these three have no check here and leave reset false.
        if (saved) {
            switch (doc->GetInParams().MountingType().GetValue()) {
            case MOUNTING_CONSTANT_DEVIATION:
                reset = !EnsureConstantDeviationIncidence();
                break;
            case MOUNTING_BRAGG:
                reset = !EnsureBraggIncidence();
                break;
            case MOUNTING_FIX_FOCUS:
                reset = !EnsureFixFocusIncidence();
                break;
            default:
                break;
            }
        }
        // A reset has already refreshed page and view. Otherwise both are loaded here, also after
        // a failed save, so the fields go back to the stored values.
        if (!reset) {
            UpdateMountPage(false);
            UpdateData(false);
        }
    }
    // Selecting comes after the refresh because loading a field replaces its text. The user can
    // then type over the value at once.
    if (!saved && focus && IsEditField(focus.get()))
        SelectWholeText(focus.get());
    m_inKillFocus = false;
}

// Turns a step of the spin into a new number of plane waves. The spin is ignored while a task
// runs, as are typed values.
void CLvxOpticsDialogView::OnPlaneWaveSpin(wxSpinEvent& event) {
    CProjectDoc* doc = Document();
    CLvxParamEdit* field = GetField(event.GetId());
    if (doc == nullptr || field == nullptr || IsTaskBusy())
        return;
    CLvxInParams& in = doc->GetInParams();
    // The handler is bound to two ids, so an id other than the meridional one means the sagittal
    // count. The reference lets the rest of the method work on either.
    CIntParam& count = event.GetId() == kOpticsMeridionalWaves ? in.WaveFrontMeridionalSections()
                                                               : in.WaveFrontSagittalSections();
    const int n = count.GetValue();
    // The spin's step arrives as its new position (an up-down control's thumb position).
    const int next = PlaneWaveSpinCount(kScrollThumbPosition, n, event.GetPosition());
    // An unchanged count does not mark the document as modified, but the text still has to be
    // written again, since the spin has already put its raw position into the field.
    if (next == n) {
        // The field shows the count, never the spin's raw position.
        SetIntText(field, n);
        return;
    }
    doc->SetModifiedFlag(true);
    // If the parameter refuses the value, the field is set back to the count that is still stored;
    // a successful change reloads the whole form.
    if (RunReported([&] { count.SetValue(next); }))
        UpdateData(false);
    else
        SetIntText(field, count.GetValue());
}

// The frame and the picture are told separately, so both must be set for the command state and the
// mouse behaviour to agree. Without a main frame the picture still changes its tool. A number
// other than the three named tools selects none in the frame.
void CLvxOpticsDialogView::OnPictureTool(int tool) {
    if (CMainFrame* frame = Frame()) {
        switch (tool) {
        case CLvx3DPicture::kToolRotate:
            frame->SelectToolRotate();
            break;
        case CLvx3DPicture::kToolMove:
            frame->SelectToolMove();
            break;
        case CLvx3DPicture::kToolZoom:
            frame->SelectToolZoom();
            break;
        default:
            frame->SelectToolNone();
            break;
        }
    }
    if (m_picture != nullptr)
        m_picture->SetToolMode(tool, false);
}

void CLvxOpticsDialogView::OnZoomExtents() {
    if (m_picture == nullptr)
        return;
    m_picture->ZoomExtents();
    Refresh();
}

void CLvxOpticsDialogView::OnShow(bool shown) {
    if (!shown) {
        // A hidden picture gives its GL context back; the next paint makes a new one.
        if (m_picture != nullptr)
            m_picture->UninitializeGL();
        return;
    }
    // On becoming visible the view returns to no tool and reloads page and view, because the
    // parameters may have changed while it was hidden.
    EnablePictureToolCommands(Frame());
    if (IsInitialised() && m_picture != nullptr)
        m_picture->SetToolMode(CLvx3DPicture::kToolNone, false);
    UpdateMountPage(false);
    UpdateData(false);
}
