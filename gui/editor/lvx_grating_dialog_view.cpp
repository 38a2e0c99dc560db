/*
 * Edits the grating's shape, its beam and its number of plane sections, and keeps a 3D picture in
 * step with them. Radio buttons, spins and fields that lose the focus write to the document's
 * CLvxInParams and then call UpdateData, which leads to DoDataExchange. That exchange sets the
 * enabled states from the control flags, moves the field values and ends with
 * RefreshGratingPicture, which rebuilds the scene only when its key has changed. The picture draws
 * m_scene with m_fonts, so the fonts are created before the first build, and on destruction the
 * picture goes before both.
 */
#include "gui/editor/lvx_grating_dialog_view.h"

#include "common/status_pane.h"
#include "common/ui/dialog_template.h"
#include "common/ui_switches.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/scroll_codes.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/main_frame.h"
#include "gui/view3d/lvx3d_full_grating.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/picture_controls.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/param_codes.h"
#include "model/units.h"

#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <cstdio>

namespace {

// The picture's, then the editor's controls (which end with the shell's fields).
FCustomControlFactory ViewFactory() {
    return ChainControlFactories({PictureControlFactory(), EditorControlFactory()});
}

SDialogControl Group(const std::string& text, int id, int x, int y, int width, int height) {
    return At(DlgGroup(text, id, {}), x, y, width, height);
}

SDialogControl Radio(int id, const std::string& text, uint32_t flags, int x, int y, int width,
                     int height) {
    return At(DlgRadio(id, text, flags), x, y, width, height);
}

// The fonts of the picture: face, size in tenths of a point, first display list, glyphs. The
// plain font holds the Windows-1252 letters above ASCII as well.
struct SPictureFont {
    const char* face;
    int size;
    int listBase;
    int glyphs;
};
// The two fonts use separate ranges of display lists: the first takes 1 to 127, the second starts
// at 129 and runs to 129 + 224 - 1 = 352. A larger glyph count for the first font would run into
// the lists of the second.
constexpr SPictureFont kPictureFonts[2] = {
    {"Symbol", 160, 1, 127},
    {"MS Sans Serif", 120, 129, 224},
};
// Index of the plain font in kPictureFonts and in m_fonts, which are filled in the same order.
constexpr size_t kPlainFont = 1;

// The picture's tools and the frame's commands that choose them.
constexpr int kToolCommands[CLvx3DPicture::kToolCount] = {
    CLvx3DPicture::kCommandNoTool, CLvx3DPicture::kCommandRotate, CLvx3DPicture::kCommandMove,
    CLvx3DPicture::kCommandZoom};

// The nine parameter edit fields, and the buttons and group boxes beside the picture.
constexpr int kFields[] = {
    kGratingGroovedWidth,   kGratingGrooveHeight,       kGratingMeridionalRadius,
    kGratingSagittalRadius, kGratingMeridionalSections, kGratingSagittalSections,
    kGratingBeamHeight,     kGratingBeamWidth,          kGratingBeamTurn};
constexpr int kButtons[] = {kGratingRectangular, kGratingElliptical, kGratingPlane,
                            kGratingCylindrical, kGratingSpherical,  kGratingAspherical};
constexpr int kGroups[] = {kGratingBeamShapeGroup, kGratingBeamGroup, kGratingShapeGroup,
                           kGratingShapeParameters, kGratingSectionsGroup};

// Stands in the field of a radius that is switched off; it is display text and is not exchanged as
// a value.
constexpr const char* kInfinity = "Infinity";

// Writes the text and the spin position together so that they agree. Counts are odd, and position
// p stands for 2p + 1: a count of 1 gives position 0, 3 gives 1, and 49 gives 24.
void SetCountText(CLvxParamEdit* field, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    field->SetText(text);
    field->SetSpinPos((n - 1) / 2);
}

} // namespace

SDialogTemplate GratingViewTemplate() {
    SDialogTemplate t;
    t.width = 371;
    t.height = 265;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        DlgPicture(kGratingPicture, 5, 5, 200, 254),
        Group("Incident beam shape", kGratingBeamShapeGroup, 210, 5, 155, 25),
        Radio(kGratingRectangular, "Rectangular", kDlgGroup, 215, 16, 55, 10),
        Radio(kGratingElliptical, "Elliptical", 0, 290, 16, 55, 10),
        Group("Incident beam parameters", kGratingBeamGroup, 210, 31, 155, 58),
        DlgParamEdit(kGratingBeamWidth, ",45,35,15,0,0,1,0,Beam width,mm", 220, 42, 135, 11),
        DlgParamEdit(kGratingBeamHeight, ",45,35,15,0,0,1,0,Beam height,mm", 220, 58, 135, 11),
        DlgParamEdit(kGratingBeamTurn, ",45,35,15,0,0,2,0,Beam turn,deg", 220, 74, 135, 11),
        Group("Type of grating shape", kGratingShapeGroup, 210, 90, 155, 45),
        Radio(kGratingPlane, "Plane", kDlgGroup, 215, 106, 55, 10),
        Radio(kGratingCylindrical, "Cylindrical", 0, 215, 119, 55, 10),
        Radio(kGratingSpherical, "Spherical", 0, 290, 106, 55, 10),
        Radio(kGratingAspherical, "Aspherical", 0, 290, 119, 55, 10),
        Group("Grating shape parameters", kGratingShapeParameters, 210, 137, 155, 81),
        DlgParamEdit(kGratingGroovedWidth, ",45,35,15,0,0,1,0,Grooved width,mm", 220, 150, 135, 11),
        DlgParamEdit(kGratingGrooveHeight, ",45,35,15,0,0,1,0,Groove height,mm", 220, 166, 135, 11),
        DlgParamEdit(kGratingMeridionalRadius, ",45,35,15,0,0,1,0,Meridional radius,mm", 220, 182,
                     135, 11),
        DlgParamEdit(kGratingSagittalRadius, ",45,35,15,0,0,1,0,Sagittal radius,mm", 220, 198, 135,
                     11),
        Group("Number of plane sections", kGratingSectionsGroup, 210, 224, 155, 35),
        DlgParamEdit(kGratingMeridionalSections, ",60,40,0,0,49,0,2,Meridional,", 217, 238, 62, 12),
        DlgParamEdit(kGratingSagittalSections, ",60,40,0,0,49,0,2,Sagittal,", 290, 238, 61, 12),
    };
    return t;
}

CLvxGratingDialogView::CLvxGratingDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, GratingViewTemplate(), ViewFactory()),
      m_scene(std::make_unique<CLvx3DFullGrating>()) {
    // Null if the control isn't a CLvx3DPicture; the rest of the view then works without a
    // picture.
    m_picture = dynamic_cast<CLvx3DPicture*>(FindWindow(kGratingPicture));

    for (int shape = kShapePlane; shape <= kShapeAspherical; ++shape)
        Bind(
            wxEVT_RADIOBUTTON,
            [this, shape](wxCommandEvent&) {
                // A radio button can also report a choice because activating the view moved the
                // focus to it; such a choice is put back, not applied.
                if (!KeepChoiceWhileActivating())
                    OnShape(shape);
            },
            kGratingShapeButtons[static_cast<size_t>(shape)]);
    // The capture in the handler below is written "shape = shape" because a lambda in C++17 can't
    // capture a structured binding by its plain name.
    for (const auto& [id, shape] : {std::pair{kGratingRectangular, BEAM_RECTANGULAR},
                                    std::pair{kGratingElliptical, BEAM_ELLIPTICAL}})
        Bind(
            wxEVT_RADIOBUTTON,
            [this, shape = shape](wxCommandEvent&) {
                if (!KeepChoiceWhileActivating())
                    OnBeamShape(shape);
            },
            id);

    // The fields' spins pass their turns on after they wrote the raw position.
    Bind(wxEVT_SPIN, &CLvxGratingDialogView::OnSectionSpin, this, kGratingMeridionalSections);
    Bind(wxEVT_SPIN, &CLvxGratingDialogView::OnSectionSpin, this, kGratingSagittalSections);

    // The handlers take the tool number by value, as they run long after the loop variable is
    // gone.
    for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
        Bind(
            wxEVT_MENU, [this, tool](wxCommandEvent&) { OnPictureTool(tool); },
            WxIdOfResource(kToolCommands[tool]));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnZoomExtents(); },
        WxIdOfResource(CLvx3DPicture::kCommandZoomExtents));
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
}

CLvxGratingDialogView::~CLvxGratingDialogView() {
    // The picture goes while this view is whole: it lets go of the scene and of the fonts'
    // owner first.
    if (m_picture != nullptr)
        m_picture->SetPrimitive(nullptr);
    // The base class would destroy the children only after this class's members, so the picture
    // would outlive the scene and the fonts it uses. Destroying them here keeps both alive until
    // the picture is gone.
    DestroyChildren();
    m_picture = nullptr;
    // Comes after DestroyChildren, when no picture is left to draw the scene.
    m_scene.reset();
}

// Falls back to the active project when the view itself has no CProjectDoc; it may still be null,
// so callers test it.
CProjectDoc* CLvxGratingDialogView::Document() const {
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

CMainFrame* CLvxGratingDialogView::Frame() const {
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CLvxGratingDialogView*>(this)));
}

CLvxParamEdit* CLvxGratingDialogView::GetField(int id) const {
    return FindParamEditField(const_cast<CLvxGratingDialogView*>(this), id);
}

wxRadioButton* CLvxGratingDialogView::GetButton(int id) const {
    return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

// ---- initial update

void CLvxGratingDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    for (int id : kFields) {
        CLvxParamEdit* field = GetField(id);
        if (field == nullptr || field->GetEdit() == nullptr)
            continue;
        // The focus sits in the inner edit control, not in the field around it, so the handler is
        // bound there.
        field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // The edit control needs its own handling of the lost focus as well, so the event is
            // passed on.
            event.Skip();
            // Checked once the focus has arrived where it went, and never while the view is
            // taken down.
            wxWeakRef<CLvxGratingDialogView> self(this);
            // The weak reference turns null if the view is destroyed before the queued call runs.
            CallAfter([self] {
                if (self && !self->IsBeingDeleted())
                    self->OnFieldKillFocus();
            });
        });
    }

    if (m_picture != nullptr) {
        // The fonts belong to the picture's window and come first, because the scene built next is
        // given the plain one.
        for (size_t i = 0; i < m_fonts.size(); ++i)
            m_fonts[i].Create(m_picture, kPictureFonts[i].face, kPictureFonts[i].size,
                              kPictureFonts[i].listBase, kPictureFonts[i].glyphs);
        if (CProjectDoc* doc = Document())
            UpdateGratingPicture(doc->GetInParams());
        for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
            m_picture->SetToolSelectionCommand(tool, WxIdOfResource(kToolCommands[tool]));
        // The scene is handed over once it has been built, so the picture doesn't start with an
        // empty one.
        m_picture->SetPrimitive(m_scene.get());
        // Above, and at -X and +X: the relief's facets catch the light from the sides.
        for (int light : {0, 2, 3})
            m_picture->SetLight(light);
    }

    // The picture takes the pane's growth; everything on the right follows the right edge.
    CLvxResizer& resizer = GetResizer();
    if (m_picture != nullptr)
        resizer.AddWindow(m_picture, kAnchorReference);
    // Fields go through AddParamEdit, the other controls through AddWindow; an id without a
    // control is passed over.
    for (int id : kFields)
        if (CLvxParamEdit* field = GetField(id))
            resizer.AddParamEdit(field, kAnchorMoveRight);
    for (int id : kGroups)
        if (wxWindow* group = FindWindow(id))
            resizer.AddWindow(group, kAnchorMoveRight);
    for (int id : kButtons)
        if (wxWindow* button = FindWindow(id))
            resizer.AddWindow(button, kAnchorMoveRight);
    resizer.EnsureMinSize(GetFormSize());
    // The picture gets the form's size as its scroll size before the first layout below.
    if (m_picture != nullptr)
        m_picture->SetScrollSize(GetFormSize());
    // The pane may already be larger than the form.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, false);
}

// ---- the picture

void CLvxGratingDialogView::UpdateGratingPicture(const CLvxInParams& in) {
    // Computing the shape and building the scene are one reported step: if the computation fails,
    // the scene isn't touched. Parameters that give no shape get the BuildNoShape scene, which
    // needs only the font.
    RunReported([&] {
        const SGratingPicture p = ComputeGratingPicture(in);
        CLvx3DFont* font = &m_fonts[kPlainFont];
        if (p.exists)
            m_scene->Build(&in, font, static_cast<uint32_t>(p.meridionalSections),
                           static_cast<uint32_t>(p.sagittalSections), p.width, p.height, p.shape,
                           p.r1, p.r2);
        else
            m_scene->BuildNoShape(font);
    });
}

void CLvxGratingDialogView::RefreshGratingPicture() {
    CProjectDoc* doc = Document();
    if (!IsInitialised() || doc == nullptr || m_picture == nullptr)
        return;
    const CLvxInParams& in = doc->GetInParams();
    SGratingPictureKey key;
    // An equal key means nothing the picture depends on has changed, so the costly rebuild is left
    // out. If the key can't be made, the old picture stays.
    if (!RunReported([&] { key = MakeGratingPictureKey(in); }) || key == m_pictureKey)
        return;
    // Stored before the build, so a build that fails is reported once and not tried again until
    // the parameters give another key.
    m_pictureKey = key;
    UpdateGratingPicture(in);
    // Counts the rebuilds started here; the first build in OnInitialUpdateSafe is not among them.
    ++m_pictureRebuilds;
    m_picture->AskForRedraw(true);
    m_picture->Refresh();
    Refresh();
}

// ---- exchange

void CLvxGratingDialogView::ShowEnables(const CLvxInParams& in) {
    // The flags of the four shapes follow one another in the order of the shape constants, so
    // kFlagPlane + shape finds the right one. Inserting a shape means keeping both orders alike.
    for (int shape = kShapePlane; shape <= kShapeAspherical; ++shape)
        if (wxRadioButton* button = GetButton(kGratingShapeButtons[static_cast<size_t>(shape)]))
            button->Enable(in.GetControlFlag(kFlagPlane + shape) == 1);
    if (wxRadioButton* button = GetButton(kGratingElliptical))
        button->Enable(in.GetControlFlag(kFlagElliptical) == 1);
    if (wxRadioButton* button = GetButton(kGratingRectangular))
        button->Enable(in.GetControlFlag(kFlagRectangular) == 1);
    // The grooved area follows from the beam.
    for (int id : {kGratingGrooveHeight, kGratingGroovedWidth})
        if (CLvxParamEdit* field = GetField(id))
            field->Enable(false);

    // When the radius is on, only the field is enabled here; its text comes from the exchange that
    // follows in DoDataExchange. When it is off, that exchange is skipped, so the text has to be
    // set here.
    if (CLvxParamEdit* meridional = GetField(kGratingMeridionalRadius)) {
        const bool on = in.GetControlFlag(kFlagMeridionalRadius) == 1;
        meridional->Enable(on);
        if (!on)
            meridional->SetText(kInfinity);
    }
    if (CLvxParamEdit* sagittal = GetField(kGratingSagittalRadius)) {
        const bool on = in.GetControlFlag(kFlagSagittalRadius) == 1;
        sagittal->Enable(on);
        if (!on) {
            if (GratingShapeOf(in) == kShapeSpherical) {
                // A sphere's second radius is its first, shown in this field's own unit.
                const CRealParam& rs = in.SagittalRadius();
                char text[64];
                // The format keeps six significant digits: a meridional radius of 2 m shows as
                // 2000 if the sagittal unit is mm, and 1234567 shows as 1.23457e+06.
                std::snprintf(text, sizeof text, "%lg",
                              in.MeridionalRadius().GetValueIn(rs.GetUnit()));
                sagittal->SetText(text);
                // The text was converted to the sagittal unit, so the caption and the unit checks
                // are set to match it.
                sagittal->SetUnitCaption(rs.GetUnitName());
                sagittal->UpdateUnitChecks();
            } else {
                sagittal->SetText(kInfinity);
            }
        }
    }
}

void CLvxGratingDialogView::ShowChecks(const CLvxInParams& in) {
    // Any beam type other than BEAM_RECTANGULAR is shown as elliptical.
    const bool elliptical = in.BeamShapeType().GetValue() != BEAM_RECTANGULAR;
    // Setting a radio button from code clears the others of its group and sends no
    // wxEVT_RADIOBUTTON, so showing the state doesn't apply it again.
    if (wxRadioButton* button = GetButton(elliptical ? kGratingElliptical : kGratingRectangular))
        button->SetValue(true);
    const int shape = GratingShapeOf(in);
    if (wxRadioButton* button = GetButton(kGratingShapeButtons[static_cast<size_t>(shape)]))
        button->SetValue(true);
}

void CLvxGratingDialogView::ExchangeField(CDataExchange* pDX, int id) {
    DDX_ParamEdit(pDX, id, Document());
    // Reported field by field, straight after the exchange it belongs to.
    ReportParamExchangeError(pDX);
}

void CLvxGratingDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (!IsInitialised() || doc == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    if (!pDX->IsSaving()) {
        // While a task runs, the controls are only locked; the enables and checks are set again by
        // the first loading exchange after it.
        if (IsFrameBusy(this)) {
            EnableControls(false);
        } else {
            // EnableControls returns at once if the controls are already enabled, so ShowEnables
            // has to run as well to follow flags that changed in the meantime.
            EnableControls(true);
            ShowEnables(in);
            ShowChecks(in);
        }
    }
    for (int id : {kGratingGroovedWidth, kGratingGrooveHeight, kGratingBeamWidth,
                   kGratingBeamHeight, kGratingBeamTurn})
        ExchangeField(pDX, id);
    // A radius that is switched off holds display text such as "Infinity" or, for a sphere, a copy
    // of the other radius. Exchanging it would store that text as a value of its own.
    if (in.GetControlFlag(kFlagMeridionalRadius) == 1)
        ExchangeField(pDX, kGratingMeridionalRadius);
    if (in.GetControlFlag(kFlagSagittalRadius) == 1)
        ExchangeField(pDX, kGratingSagittalRadius);
    ExchangeField(pDX, kGratingMeridionalSections);
    ExchangeField(pDX, kGratingSagittalSections);
    // Runs for saving and loading alike; the key comparison keeps the second call of a save and
    // reload pair from rebuilding the same picture.
    RefreshGratingPicture();
}

void CLvxGratingDialogView::EnableControls(bool enable) {
    // Repeated calls with the same state change nothing, so a change in the control flags alone
    // has to be shown by ShowEnables.
    if (enable == AreControlsEnabled())
        return;
    CProjectDoc* doc = Document();
    if (IsInitialised() && doc != nullptr) {
        const CLvxInParams& in = doc->GetInParams();
        // A control that depends on a flag is usable only if both hold: enabling is asked for and
        // its flag is 1. Locking therefore turns it off whatever the flag says.
        const auto flag = [&](int f) { return enable && in.GetControlFlag(f) == 1; };
        for (int shape = kShapePlane; shape <= kShapeAspherical; ++shape)
            if (wxRadioButton* button = GetButton(kGratingShapeButtons[static_cast<size_t>(shape)]))
                button->Enable(flag(kFlagPlane + shape));
        // The grooved width and height stay off even when the view is enabled, in agreement with
        // ShowEnables.
        const std::pair<int, bool> fields[] = {
            {kGratingMeridionalRadius, flag(kFlagMeridionalRadius)},
            {kGratingSagittalRadius, flag(kFlagSagittalRadius)},
            {kGratingBeamWidth, enable},
            {kGratingBeamHeight, enable},
            {kGratingBeamTurn, enable},
            {kGratingMeridionalSections, enable},
            {kGratingSagittalSections, enable},
            {kGratingGroovedWidth, false},
            {kGratingGrooveHeight, false},
        };
        for (const auto& [id, on] : fields)
            if (CLvxParamEdit* field = GetField(id))
                field->Enable(on);
        if (wxRadioButton* button = GetButton(kGratingRectangular))
            button->Enable(flag(kFlagRectangular));
        if (wxRadioButton* button = GetButton(kGratingElliptical))
            button->Enable(flag(kFlagElliptical));
    }
    // Reached without a project too, so the base class follows the change in any case.
    CFormViewEx::EnableControls(enable);
}

// ---- focus

void CLvxGratingDialogView::FocusCheckedShape() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    // The shape is taken from the project, not from the buttons, whose state may have been changed
    // by the focus itself. A disabled button doesn't get the focus.
    const int shape = GratingShapeOf(doc->GetInParams());
    if (wxRadioButton* button = GetButton(kGratingShapeButtons[static_cast<size_t>(shape)]);
        button != nullptr && button->IsEnabled())
        button->SetFocus();
}

void CLvxGratingDialogView::ActivateFocus(CFormViewEx*, CFormViewEx*) {
    // Remembers the control that already has the focus, but only if it lies inside this view; the
    // view itself doesn't count.
    wxWindow* arrived = wxWindow::FindFocus();
    if (arrived == this || !IsDescendant(arrived))
        arrived = nullptr;
    // The checked shape is the default place of the focus. It is set first and then given up again
    // if a control had been reached, for example a beam field that was clicked.
    FocusCheckedShape();
    // A view activated by a click on one of its controls finds the focus there: it stays.
    if (arrived != nullptr && arrived != wxWindow::FindFocus())
        arrived->SetFocus();
}

// Returns true when the caller must not apply the choice. Without a project there is nothing to
// apply it to; while the view is busy the project's own choice is checked and focused again;
// otherwise the choice is the user's and false lets it through.
bool CLvxGratingDialogView::KeepChoiceWhileActivating() {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return true;
    if (!IsBusy())
        return false;
    // The focus change that activating the view makes never changes a choice.
    ShowChecks(doc->GetInParams());
    FocusCheckedShape();
    return true;
}

// ---- handlers

void CLvxGratingDialogView::OnShape(int shape) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    doc->SetModifiedFlag(true);
    {
        // The block ends with this inner scope, before the exchange below; in OnBeamShape it lasts
        // until both exchanges are done.
        CStatusPaneBlock block;
        RunReported([&] { ApplyGratingShape(doc->GetInParams(), shape); });
    }
    // Also runs after a failed change, so the controls show the shape the project really has.
    UpdateData(false);
}

void CLvxGratingDialogView::OnBeamShape(int shape) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    doc->SetModifiedFlag(true);
    // Held to the end of the method, so it covers the storing and the showing exchange too.
    CStatusPaneBlock block;
    RunReported([&] { ApplyBeamShape(doc->GetInParams(), shape); });
    // Stored and shown again: the exchange brings the grooved area in line with the beam.
    UpdateData(true);
    UpdateData(false);
}

void CLvxGratingDialogView::OnFieldKillFocus() {
    // A task under way changes nothing in the project; the fields are read-only then.
    if (m_inKillFocus || !IsInitialised() || Document() == nullptr || IsFrameBusy(this) ||
        !KillFocusCheckEnabled(false, 0))
        return;
    // A message shown during the exchange could move the focus and bring another queued call here;
    // the flag makes that call return at once.
    m_inKillFocus = true;
    const bool saved = UpdateData(true);
    // Taken after the save, which may itself have moved the focus, and held weakly because the
    // window could go during the second exchange.
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    UpdateData(false);
    // After a failed save the text of the focused edit field is selected whole, so that typing
    // replaces it.
    if (!saved && focus && IsEditField(focus.get()))
        SelectWholeText(focus.get());
    m_inKillFocus = false;
}

void CLvxGratingDialogView::OnSectionSpin(wxSpinEvent& event) {
    CProjectDoc* doc = Document();
    // The event's id tells which of the two section fields was turned, and the same id picks the
    // count below.
    CLvxParamEdit* field = GetField(event.GetId());
    if (doc == nullptr || field == nullptr || IsFrameBusy(this))
        return;
    CLvxInParams& in = doc->GetInParams();
    CIntParam& count = event.GetId() == kGratingMeridionalSections ? in.MeridionalSections()
                                                                   : in.SagittalSections();
    const int n = count.GetValue();
    // The spin's turn arrives as its new position (an up-down control's thumb position).
    const int next = OddSpinCount(kScrollThumbPosition, n, event.GetPosition());
    // A turn that gives no new count leaves the project unmodified.
    if (next == n) {
        // The field shows the count, never the spin's raw position.
        SetCountText(field, n);
        return;
    }
    doc->SetModifiedFlag(true);
    // Fewer sections can leave the current one outside the range: 5 sections run from -2 to 2
    // around the middle, 3 only from -1 to 1. The current sections are therefore clamped in the
    // same step, before anything is shown. If the step fails, the field shows whatever count is
    // now stored.
    if (RunReported([&] {
            count.SetValue(next);
            in.ClampCurrentSections();
        }))
        UpdateData(false);
    else
        SetCountText(field, count.GetValue());
}

void CLvxGratingDialogView::OnPictureTool(int tool) {
    // The frame's choice of tool is set first and the picture's own mode after it, so both agree;
    // without a main frame the picture still changes its tool.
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
        // Takes kToolNone and any number without a case of its own.
        default:
            frame->SelectToolNone();
            break;
        }
    }
    if (m_picture != nullptr)
        m_picture->SetToolMode(tool, false);
}

void CLvxGratingDialogView::OnZoomExtents() {
    if (m_picture == nullptr)
        return;
    m_picture->ZoomExtents();
    Refresh();
}

void CLvxGratingDialogView::OnShow(bool shown) {
    // Unlike the light view's, this picture keeps its GL context while it is hidden.
    if (!shown)
        return;
    // The picture commands belong to the frame and other views switch them off, as the folder view
    // does when shown, so they are enabled again on each showing.
    EnablePictureToolCommands(Frame());
    // Each showing starts without a tool, whichever one was in use when the view was hidden.
    if (IsInitialised() && m_picture != nullptr)
        m_picture->SetToolMode(CLvx3DPicture::kToolNone, false);
    // The project may have changed while the view was hidden; the exchange reloads the fields and
    // rebuilds the picture if its key differs.
    UpdateData(false);
}
