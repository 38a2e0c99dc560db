/*
 * Shows and edits the current layer of a project's input: its geometry, optical constants,
 * permeability and the library file its constants may come from. A template and a control factory
 * build the form, and the constructor binds the controls to handlers. A handler writes its choice
 * into the layer and then calls UpdateData(false), which runs DoDataExchange and brings the
 * controls back in line with the layer; typed values go the other way through UpdateData(true)
 * when a field loses the focus. Reads of a library file go through RefreshFromLibrary, which also
 * sets the state picture. The two list selections are mirrored in members that are taken from the
 * layer again at each load, so a choice lasts only if the layer was changed too.
 */
#include "gui/editor/lvx_layer_dialog_view.h"

#include "common/log_session.h"
#include "common/message_reporter.h"
#include "common/status_pane.h"
#include "common/ui/wx_text.h"
#include "common/ui_switches.h"
#include "gui/core/project_doc.h"
#include "gui/editor/border_intersection.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/layer_view_rules.h"
#include "gui/editor/layer_wnd.h"
#include "gui/input/input_edit.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/main_frame.h"
#include "model/layer_params.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <algorithm>

// The view's trace records: the text, then the view's source name and the line, while the
// program's log is on.
#define LVX_LAYER_VIEW_TRACE(pieces)                                                               \
    do {                                                                                           \
        if (GetLogLevel("Lumavex") != 0)                                                           \
            CLogLine("Lumavex") << pieces << "  ###  "                                             \
                                << "LvxLayerDialogView"                                            \
                                << ": " << __LINE__ << logend;                                     \
    } while (0)

// SetLibraryBitmap gets its id from a library refresh as well as from the constants used here, and
// hands it to LoadLvxBitmap unchanged. That works only while both sets of constants agree, so a
// difference stops the build.
static_assert(kLibraryInTableBitmap == kLibraryInTableStateBitmap &&
              kLibraryExtrapolatedBitmap == kLibraryExtrapolatedStateBitmap);

namespace {

// The factory below tells custom controls apart by these names. It makes the library state itself
// and passes the push-like buttons on to the next factory.
constexpr const char* kLibraryStateClass = "LvxLibraryState";
constexpr const char* kPushLikeClass = "PushLikeCheckBox";

SDialogControl Custom(const char* className, int id, const std::string& text, uint32_t flags) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.id = id;
    c.text = text;
    c.className = className;
    c.flags = flags;
    return c;
}

// A parameter edit field of the sizer layout, at its size in dialog units.
SDialogControl Field(int id, const std::string& creation, int width, uint32_t flags = 0) {
    // Both sizes must be above zero: LayerViewFactory gives a field a panel of its own only when
    // it is asked for a definite size.
    return Sized(Custom(CLvxParamEdit::kClassName, id, creation, flags), width, 12);
}

SDialogControl ReadOnly(int id, int width, uint32_t flags = 0) {
    return Sized(DlgEdit(id, kDlgReadOnly | flags), width, 0);
}

// A label of the geometry group, as wide as the field labels below it, so that the values
// stand in one column.
SDialogControl Label(const std::string& text, int id) {
    return Sized(DlgText(text, id), 150, 0);
}

SDialogControl PushLike(int id, const std::string& text) {
    return Custom(kPushLikeClass, id, text, kDlgSameRow);
}

// A parameter edit field builds its parts as siblings at the place it is made; in a sizer
// layout it is made inside a panel of its own, which the layout places. The library state is a
// picture of the shell's.
FCustomControlFactory LayerViewFactory() {
    // The lambda keeps its own copy of the next factory, because it is called after this function
    // has returned.
    const FCustomControlFactory rest = LayerPictureControlFactory(EditorControlFactory());
    return [rest](wxWindow* parent, const SDialogControl& c, const wxPoint& pos,
                  const wxSize& size) -> wxWindow* {
        // The default position marks a control that a sizer will place. A field asked for at a
        // fixed position, or without a size, falls through to the next factory and gets no panel.
        if (c.className == CLvxParamEdit::kClassName && pos == wxDefaultPosition && size.x > 0 &&
            size.y > 0) {
            // The panel takes the field's place in the layout, so it is what gets returned; the
            // field fills it from its corner at (0, 0). As the parent window the panel also owns
            // the field and deletes it, which is why the result of new is not kept.
            auto* host = new wxPanel(parent, wxID_ANY, pos, size, wxTAB_TRAVERSAL | wxBORDER_NONE);
            host->SetFont(parent->GetFont());
            new CLvxParamEdit(host, c.id, c.text, wxPoint(0, 0), size);
            return host;
        }
        if (c.className == kLibraryStateClass)
            return new wxStaticBitmap(parent, c.id, LoadLvxBitmap(kLibraryInTableBitmap), pos,
                                      size);
        return rest(parent, c, pos, size);
    };
}

} // namespace

// Describes the form from top to bottom; kDlgSameRow sets a control beside the one before it
// instead of on a new row. A control added here also needs its place in the resizer set up in
// OnInitialUpdateSafe if it is to follow the pane's size.
SDialogTemplate LayerViewTemplate() {
    SDialogTemplate t;
    t.fontFace = "Microsoft Sans Serif";
    SDialogControl frame;
    frame.kind = EDialogControlKind::Frame;
    frame.id = kLayerFrame;
    // The picture lies inside its frame: it takes the frame's place once the layout is done.
    SDialogControl picture = Custom(CLayerWnd::kClassName, kLayerPicture, "", kDlgHidden);
    t.controls = {
        Sized(frame, 330, 128),
        picture,
        DlgGroup(
            "Geometry of layer", kLayerGeometryGroup,
            {
                Label("Minimal metric thickness between borders", kLayerMinThicknessLabel),
                ReadOnly(kLayerMinThickness, 78, kDlgSameRow),
                ReadOnly(kLayerMinThicknessUnit, 24, kDlgSameRow),
                Label("Maximal vertical distance between borders", kLayerMaxDistanceLabel),
                ReadOnly(kLayerMaxDistance, 78, kDlgSameRow),
                ReadOnly(kLayerMaxDistanceUnit, 24, kDlgSameRow),
                Label("    Layer thickness on left facet", kLayerLeftFacetLabel),
                ReadOnly(kLayerLeftFacet, 78, kDlgSameRow),
                ReadOnly(kLayerLeftFacetUnit, 24, kDlgSameRow),
                Label("    Layer thickness on right facet", kLayerRightFacetLabel),
                ReadOnly(kLayerRightFacet, 78, kDlgSameRow),
                ReadOnly(kLayerRightFacetUnit, 24, kDlgSameRow),
                Field(kLayerShift, ",56,31,10,0,0,1,0,Vertical shift between borders,nm", 268),
                Field(kLayerOffset, ",56,31,10,0,0,1,0,Upper profile horizontal offset,nm", 268),
            }),
        DlgGroup("Magnetic permeability", kLayerPermeabilityGroup,
                 {
                     Field(kLayerPermeabilityRe, ",18,80,0,0,0,0,0,Re,none", 90),
                     Field(kLayerPermeabilityIm, ",18,80,0,0,0,0,0,Im,none", 90, kDlgSameRow),
                 }),
        DlgGroup("Optical constant sign", kLayerSignGroup,
                 {
                     DlgRadio(kLayerPositive, "Positive OC", kDlgGroup),
                     DlgRadio(kLayerNegative, "Negative OC"),
                 }),
        DlgGroup("Refractive index / Electric permittivity", kLayerConstantsGroup,
                 {
                     DlgDropDown(kLayerQuantity, {"Refractive index", "Electric permittivity"}),
                     Field(kLayerConstantRe, ",18,80,0,0,0,0,0,Re,none", 90),
                     Field(kLayerConstantIm, ",18,80,0,0,0,0,0,Im,none", 90, kDlgSameRow),
                     DlgDropDown(kLayerSource, {"Custom", "From library"}),
                     ReadOnly(kLayerFileName, 200),
                     DlgButton(kLayerBrowse, "Browse...", kDlgSameRow),
                     DlgText("Type of inter/extrapolation:", kLayerInterpolationLabel),
                     PushLike(kLayerConstant, "Constant"),
                     PushLike(kLayerLinear, "Linear"),
                     PushLike(kLayerSpline, "Cubic spline"),
                     Custom(kLibraryStateClass, kLayerLibraryState, "", kDlgSameRow),
                 }),
    };
    return t;
}

CLvxLayerDialogView::CLvxLayerDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, LayerViewTemplate(), LayerViewFactory()) {
    // The places the sizer layout gave stay: from here on the resizer moves the controls.
    SetAutoLayout(false);
    // Either cast gives null when the control was not made or is of another class, so the uses of
    // both members test them first.
    m_picture = dynamic_cast<CLayerWnd*>(FindWindow(kLayerPicture));
    m_state = dynamic_cast<wxStaticBitmap*>(FindWindow(kLayerLibraryState));
    if (wxWindow* frame = FindWindow(kLayerFrame); frame != nullptr && m_picture != nullptr) {
        // The inset is given in dialog units and turned into pixels with the form's font, so the
        // border of the frame stays visible around the picture at any font size. The picture was
        // made hidden and is shown only once it has its place.
        const wxSize inset = CDialogUnits(this, GetFont()).ToPixels(wxSize(3, 3));
        m_picture->SetSize(frame->GetRect().Deflate(inset));
        m_picture->Show();
    }

    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSign(0); }, kLayerPositive);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSign(1); }, kLayerNegative);
    // The number is captured by value, so each button's handler keeps its own 0, 1 or 2. The same
    // number is the index in kLayerInterpolationButtons and the value stored in the layer.
    for (int type = 0; type < 3; ++type)
        Bind(
            wxEVT_TOGGLEBUTTON, [this, type](wxCommandEvent&) { OnInterpolation(type); },
            kLayerInterpolationButtons[type]);
    // True means that cancelling the file dialog leaves the layer as it is; OnSourceChange passes
    // false, where a cancel has to undo the list's choice.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseLibrary(true); }, kLayerBrowse);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSourceChange(e.GetSelection()); },
        kLayerSource);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent& e) { OnQuantityChange(e.GetSelection()); },
        kLayerQuantity);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // Only the view's own showing and hiding counts, not that of a window inside it.
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
    // Size events that come before OnInitialUpdateSafe has filled m_innerAnchors are passed on and
    // otherwise ignored.
    Bind(wxEVT_SIZE, &CLvxLayerDialogView::OnSizeChanged, this);
}

// wxWidgets calls this to let the sizer place the children. Doing nothing keeps a later call from
// putting the controls back to their first places and undoing the resizer's work.
bool CLvxLayerDialogView::Layout() {
    return true;
}

CProjectDoc* CLvxLayerDialogView::Document() const {
    // The view's own document comes first, the active project second. The result can still be
    // null, so callers test it.
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

CMainFrame* CLvxLayerDialogView::Frame() const {
    // The cast drops const only because wxGetTopLevelParent takes a non-const pointer. The result
    // is null when the top window is not a CMainFrame.
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CLvxLayerDialogView*>(this)));
}

bool CLvxLayerDialogView::HasTree() const {
    // Without a tree root there is no layer to show, and DoDataExchange then stops after the two
    // lists.
    CProjectDoc* doc = Document();
    return doc != nullptr && doc->GetTreeRoot() != nullptr;
}

// ---- initial update

void CLvxLayerDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    for (int id : kLayerFields) {
        CLvxParamEdit* field = FindParamEditField(this, id);
        if (field == nullptr || field->GetEdit() == nullptr)
            continue;
        // The handler sits on the inner text control, which is the window that really loses the
        // focus. Skip lets that control finish its own focus handling, which wxWidgets requires.
        field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // Checked once the focus has arrived where it went, and never while the view is
            // taken down.
            wxWeakRef<CLvxLayerDialogView> self(this);
            // The weak reference is copied into the delayed call and turns null if the view is
            // destroyed before the call runs.
            CallAfter([self] {
                if (self && !self->IsBeingDeleted())
                    self->OnFieldKillFocus();
            });
        });
    }
    if (m_picture != nullptr)
        m_picture->CreatePositionPanel();

    // The picture takes the pane's growth and its frame grows with it; the groups of the
    // permeability, the sign and the constants widen as they move down, the rest moves down.
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kLayerPicture, kAnchorReference);
    resizer.AddControl(kLayerFrame, kAnchorStretchRight | kAnchorStretchDown);
    for (int id : {kLayerConstantsGroup, kLayerPermeabilityGroup, kLayerSignGroup})
        resizer.AddControl(id, kAnchorMoveDown | kAnchorStretchRight);
    resizer.AddControl(kLayerGeometryGroup, kAnchorMoveDown);
    resizer.EnsureMinSize(GetFormSize());
    // Inside their groups, which move them down: the file name and the sign buttons widen,
    // "Browse..." moves right.
    for (int id : {kLayerFileName, kLayerPositive, kLayerNegative, kLayerBrowse})
        if (wxWindow* w = FindWindow(id))
            m_innerAnchors.push_back({w, w->GetRect(), id == kLayerBrowse});
    // The rectangles in m_innerAnchors had to be recorded before this first resize: OnSizeChanged
    // takes them as the places that belong to the layout's own width.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, false);
    // The resize above moved the groups but not the controls inside them, so the handler is called
    // by hand. It reads the client size itself; the event is there only to satisfy its signature.
    wxSizeEvent sized(size);
    OnSizeChanged(sized);

    LVX_LAYER_VIEW_TRACE("OnInitialUpdateSafe() : ");
}

// Moves or widens the controls inside the groups by the width the pane has beyond the layout. With
// a layout 500 pixels wide and a pane of 620, dx is 120: "Browse..." moves 120 to the right and
// the others grow by 120. With a pane of 450 the maximum gives dx = 0, so nothing shrinks below
// its recorded size.
void CLvxLayerDialogView::OnSizeChanged(wxSizeEvent& event) {
    event.Skip();
    if (m_innerAnchors.empty())
        return;
    const int W = GetResizer().GetLayout().Bounds().Width();
    const int cx = GetClientSize().x;
    const int dx = std::max(cx, W) - W;
    for (const SInnerAnchor& a : m_innerAnchors) {
        // Each pass starts from the recorded rectangle and not from the current one, otherwise
        // repeated size events would add up.
        wxRect r = a.rect;
        if (a.moveRight)
            r.x += dx;
        else
            r.width += dx;
        a.window->SetSize(r);
    }
}

// ---- exchange

void CLvxLayerDialogView::SetText(int id, const std::string& text) {
    // A parameter field is looked for first, as it must be set through its own class; a plain text
    // control comes second, and an id that is neither is ignored.
    if (CLvxParamEdit* field = FindParamEditField(this, id)) {
        field->SetText(text);
        return;
    }
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
        edit->ChangeValue(ToWx(text));
}

// Works in both directions, as pDX says, and reports a failed exchange at once, before the next
// field is exchanged.
void CLvxLayerDialogView::ExchangeField(CDataExchange* pDX, int id) {
    DDX_ParamEdit(pDX, id, Document());
    ReportParamExchangeError(pDX);
}

void CLvxLayerDialogView::ShowLibraryControls(bool shown) {
    for (int id : kLayerLibraryControls)
        if (wxWindow* w = FindWindow(id))
            w->Show(shown);
}

// Copies into the controls what the field exchange does not cover: the button states, the unit
// texts and the file name. It does nothing when there is no current layer.
void CLvxLayerDialogView::LoadLayerState(const CLvxInParams& in) {
    const CLayerParams* layer = GetCurrentLayerParams(in);
    if (layer == nullptr)
        return;
    const int type = layer->InterpolationType().GetValue();
    // Toggle buttons do not exclude one another, so all three are set: type 1 checks "Linear" and
    // releases the other two. This also repairs the state after a click has toggled a button by
    // itself.
    for (int k = 0; k < 3; ++k)
        if (auto* button = dynamic_cast<wxToggleButton*>(FindWindow(kLayerInterpolationButtons[k])))
            button->SetValue(type == k);
    const bool negative = layer->OpticalConstantSign().GetValue() != 0;
    // Checking one radio button releases the other of its group, so only the wanted one is set.
    if (auto* button =
            dynamic_cast<wxRadioButton*>(FindWindow(negative ? kLayerNegative : kLayerPositive)))
        button->SetValue(true);
    // The first two distances are shown in the display unit of the shift, and DoDataExchange
    // converts them to that same unit; the two must change together. The facet thicknesses have a
    // fixed unit text.
    const std::string unit = layer->Shift().GetUnitName();
    SetText(kLayerMinThicknessUnit, unit);
    SetText(kLayerMaxDistanceUnit, unit);
    SetText(kLayerLeftFacetUnit, "nm");
    SetText(kLayerRightFacetUnit, "nm");
    const char* name = layer->FileName().GetString();
    SetText(kLayerFileName, name != nullptr ? name : "");
}

// Carries values between the layer and the controls, in the direction given by pDX. The order of
// the steps matters: the lists are settled first, then the enable flags, which may still switch
// the layer to custom values, and only then are the fields exchanged.
void CLvxLayerDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    const bool loading = !pDX->IsSaving();
    const bool tree = HasTree();
    const int L = in.GetCurrentLayer();
    const int n = in.BorderCount().GetValue();
    const ELayerRole role = GetLayerRole(in, L);

    // 1. The lists' selections from the layer.
    if (tree && role == ELayerRole::None)
        return;
    if (tree && loading)
        RunViewStep([&] {
            const CLayerParams* layer = GetCurrentLayerParams(in);
            // The flag and the list run opposite ways: UseCustomRI of 1 selects entry 0, "Custom",
            // and any other value selects entry 1, "From library". For the quantity a flag of 1
            // selects entry 1, "Electric permittivity".
            m_sourceSelection = layer->UseCustomRI().GetValue() == 1 ? 0 : 1;
            m_quantitySelection = layer->UseCustomPermittivity().GetValue() == 1 ? 1 : 0;
        });

    // 2. The two lists, and the library's controls by the source.
    auto* source = dynamic_cast<wxChoice*>(FindWindow(kLayerSource));
    auto* quantity = dynamic_cast<wxChoice*>(FindWindow(kLayerQuantity));
    // Saving only copies the selections into the members. The layer's flags are changed by the
    // lists' own handlers, so a save never switches the source or the quantity.
    if (loading) {
        if (source != nullptr)
            source->SetSelection(m_sourceSelection);
        if (quantity != nullptr)
            quantity->SetSelection(m_quantitySelection);
    } else {
        if (source != nullptr)
            m_sourceSelection = source->GetSelection();
        if (quantity != nullptr)
            m_quantitySelection = quantity->GetSelection();
    }
    ShowLibraryControls(m_sourceSelection == 1);

    if (!IsInitialised() || !tree)
        return;
    CLayerParams* layer = GetCurrentLayerParams(in);
    if (layer == nullptr)
        return;

    // 3. The distances between an inner layer's borders, in the shift's display unit.
    if (loading && role == ELayerRole::Inner)
        RunViewStep([&] {
            // The distances are multiplied by the period, taken in the shift's unit. A returned
            // 0.25 with a period of 800 nm is shown as 200 when the shift is in nm.
            const double period = in.Period().GetValueIn(layer->Shift().GetUnit());
            SetText(kLayerMinThickness, FormatExchangeDouble(GetLayerMinThickness(in, L) * period));
            SetText(kLayerMaxDistance,
                    FormatExchangeDouble(GetLayerMaxVerticalDistance(in, L) * period));
        });

    // 4. What the layer lets the person edit, and the states of the buttons.
    if (loading) {
        // Must come before the fields are exchanged and before the sign buttons are set below: it
        // can force the source to custom, and the sign buttons depend on AreControlsEnabled.
        EnableControls(!IsFrameBusy(this));
        LoadLayerState(in);
    }

    // 5. The geometry.
    if (L != 0) {
        if (L != n - 1)
            ExchangeField(pDX, kLayerShift);
        ExchangeField(pDX, kLayerOffset);
    }

    // 6. The optical constants; a perfect conductor has none. The sign buttons are disabled for
    // it, and stay disabled while a task is under way.
    const bool signs = role != ELayerRole::LastPerfect;
    // Disabling is done in any case, but enabling only while the form as a whole is enabled;
    // otherwise this loop would free the buttons again during a running task.
    for (int id : {kLayerPositive, kLayerNegative})
        if (wxWindow* w = FindWindow(id); w != nullptr && (!signs || AreControlsEnabled()))
            w->Enable(signs);
    if (signs) {
        // With permittivity chosen, the two fields are exchanged together as one pair. With the
        // index chosen, each field is exchanged by itself and the layer's permittivity is then
        // updated from the index, so the two descriptions stay in step.
        if (layer->UseCustomPermittivity().GetValue() == 1) {
            DDX_PermittivityPair(pDX, kLayerConstantRe, kLayerConstantIm, doc);
            ReportParamExchangeError(pDX);
        } else {
            ExchangeField(pDX, kLayerConstantRe);
            ExchangeField(pDX, kLayerConstantIm);
            UpdatePermittivityFromIndex(layer);
        }
        ExchangeField(pDX, kLayerPermeabilityRe);
        ExchangeField(pDX, kLayerPermeabilityIm);
    }

    // 7. The mountings after a change of the media at the bottom; the facet thicknesses.
    {
        // The object lives to the end of this scope and so covers both steps below.
        CStatusPaneBlock block;
        // Needed only when values were written, and only for the last two layers: with n = 4 these
        // are layers 2 and 3.
        if (!loading && (L == n - 2 || L == n - 1))
            RunReported([&] {
                in.UpdateMountingAvailability();
                in.UpdateEchelleBlazeLists();
            });
        if (loading)
            RunViewStep([&] {
                double left = -1.0, right = -1.0;
                // The success flag is handed on with each value, so that FormatFacetThickness can
                // choose the text when no thickness was found.
                const bool ok = in.GetFacetLayerThickness(&left, &right, L);
                SetText(kLayerLeftFacet, FormatFacetThickness(ok, left));
                SetText(kLayerRightFacet, FormatFacetThickness(ok, right));
            });
    }

    // 8. The picture and the view drawn at once.
    if (m_picture != nullptr) {
        // Refresh only marks the picture as needing a repaint; Update makes it happen before this
        // call returns.
        m_picture->Refresh(true);
        m_picture->Update();
    }
    Refresh();
}

void CLvxLayerDialogView::ActivateFocus(CFormViewEx* activated, CFormViewEx* deactivated) {
    // The control the person reached gets the focus after the activation; moving it to the
    // control of the last activation would take it away again.
    wxWindow* arrived = wxWindow::FindFocus();
    // Focus on the view itself does not count as a control the person reached, so that case goes
    // on to the base class.
    if (arrived != nullptr && arrived != this && IsDescendant(arrived))
        return;
    CFormViewEx::ActivateFocus(activated, deactivated);
}

// Applies the flags computed for the current layer, then passes the request to the base class,
// which is also done when there is no layer to compute from.
void CLvxLayerDialogView::EnableControls(bool enable) {
    CProjectDoc* doc = Document();
    if (IsInitialised() && doc != nullptr && HasTree()) {
        CLvxInParams& in = doc->GetInParams();
        const SLayerViewEnables on = ComputeLayerViewEnables(in, enable);
        // The layer, the member and the list are changed together, since a later load reads the
        // selection back from the layer. Setting a wxChoice from code sends no event, so
        // OnSourceChange does not run.
        if (on.forceCustom) {
            if (CLayerParams* layer = GetCurrentLayerParams(in))
                RunReported([&] { layer->UseCustomRI() = 1; });
            m_sourceSelection = 0;
            if (auto* source = dynamic_cast<wxChoice*>(FindWindow(kLayerSource)))
                source->SetSelection(0);
        }
        if (on.hideLibrary)
            ShowLibraryControls(false);
        for (const auto& [id, enabled] : on.enabled) {
            // A parameter field consists of several windows, so it is enabled through its own
            // class and not as the single window that has the id.
            if (CLvxParamEdit* field = FindParamEditField(this, id))
                field->Enable(enabled);
            else if (wxWindow* w = FindWindow(id))
                w->Enable(enabled);
        }
        for (const auto& [id, text] : on.texts)
            SetText(id, text);
    }
    CFormViewEx::EnableControls(enable);
}

// ---- library

void CLvxLayerDialogView::SetLibraryBitmap(int bitmapId) {
    m_bitmapId = bitmapId;
    if (m_state != nullptr)
        m_state->SetBitmap(LoadLvxBitmap(bitmapId));
}

void CLvxLayerDialogView::ShowStatusText(const char* text) {
    CMainFrame* frame = Frame();
    if (frame != nullptr && frame->GetStatusBar() != nullptr)
        frame->SetStatusText(ToWx(text), 0);
}

// Reads the library for the current layer and shows the outcome; the return value tells whether
// the read succeeded. Each part of the result is handled by itself: a null status or message means
// there is none, and the fields are loaded again only if the layer changed, before any message is
// reported. It does not loop, because DoDataExchange never calls back here.
bool CLvxLayerDialogView::RefreshFromLibrary(const std::string& fileName, bool reportMissing) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return false;
    const SLibraryRefresh r = RefreshLayerFromLibrary(doc->GetInParams(), fileName, reportMissing);
    if (r.status != nullptr)
        ShowStatusText(r.status);
    if (r.changed)
        UpdateData(false);
    if (r.message != nullptr)
        ReportMessage(r.message, "Lumavex", EMessageIcon::None);
    SetLibraryBitmap(r.bitmap);
    return r.success;
}

// Asks for a library file and applies it to the current layer. What a cancel does depends on the
// caller: after the button nothing changes, after the list the layer is set to custom values.
void CLvxLayerDialogView::BrowseLibrary(bool fromButton) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLvxFileDialog dialog(true, kFileKindRefractiveIndex, true, nullptr);
    if (dialog.DoModal() == wxID_OK) {
        doc->SetModifiedFlag(true);
        const std::string path = FromWx(dialog.GetPath());
        RefreshFromLibrary(path, true);
        LVX_LAYER_VIEW_TRACE("Path to RI Library: " << path);
        // RefreshFromLibrary updates the view only when it reports a change. This call covers the
        // other case too, so the source list again shows what the layer really uses.
        UpdateData(false);
        return;
    }
    if (fromButton)
        return;
    // The list goes back to what the layer is again: custom values.
    doc->SetModifiedFlag(true);
    CLvxInParams& in = doc->GetInParams();
    m_sourceSelection = 0;
    if (auto* source = dynamic_cast<wxChoice*>(FindWindow(kLayerSource)))
        source->SetSelection(0);
    // The flag has to be set before the UpdateData below, which takes the list's selection from
    // it.
    if (CLayerParams* layer = GetCurrentLayerParams(in))
        RunReported([&] { layer->UseCustomRI() = 1; });
    ShowIdleStatusText(Frame());
    UpdateMountingsInBlock(in);
    SetLibraryBitmap(kLibraryInTableBitmap);
    UpdateData(false);
}

// ---- handlers

void CLvxLayerDialogView::OnSign(int sign) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLayerParams* layer = GetCurrentLayerParams(doc->GetInParams());
    // The click has already moved the radio mark, so refusing the change means checking the
    // layer's own sign again. With no layer the positive button is checked.
    if (IsBusy() || layer == nullptr || IsFrameBusy(this)) {
        // Activating the view moves the focus through the group: the choice stays.
        const int checked = layer != nullptr && layer->OpticalConstantSign().GetValue() != 0
                                ? kLayerNegative
                                : kLayerPositive;
        if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(checked))) {
            button->SetValue(true);
            button->SetFocus();
        }
        return;
    }
    doc->SetModifiedFlag(true);
    // 0 is positive and 1 negative, matching the test for non-zero in LoadLayerState. The load
    // that follows shows what the layer holds after the assignment.
    RunReported([&] { layer->OpticalConstantSign() = sign; });
    UpdateData(false);
}

void CLvxLayerDialogView::OnInterpolation(int type) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLayerParams* layer = GetCurrentLayerParams(doc->GetInParams());
    if (layer == nullptr)
        return;
    doc->SetModifiedFlag(true);
    RunReported([&] { layer->InterpolationType() = type; });
    // Only constants from a library depend on the kind of interpolation, so they are read again
    // with the new kind; custom values stay as typed.
    if (layer->UseCustomRI().GetValue() != 1) {
        const char* name = layer->FileName().GetString();
        RefreshFromLibrary(name != nullptr ? name : "", true);
    }
    // The buttons show the kind, one of them checked.
    UpdateData(false);
}

void CLvxLayerDialogView::OnQuantityChange(int selection) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLayerParams* layer = GetCurrentLayerParams(doc->GetInParams());
    if (layer == nullptr)
        return;
    doc->SetModifiedFlag(true);
    // A selection other than 1, including the -1 of an empty choice, means refractive index.
    RunReported([&] { layer->UseCustomPermittivity() = selection == 1 ? 1 : 0; });
    UpdateData(false);
}

// Switches the layer between custom values and a library file. For the library it first tries the
// file name the layer still holds, without reporting a missing file; if the name is empty or the
// read fails, it opens the file dialog, whose cancel returns the layer to custom.
void CLvxLayerDialogView::OnSourceChange(int selection) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    CLayerParams* layer = GetCurrentLayerParams(in);
    if (layer == nullptr)
        return;
    doc->SetModifiedFlag(true);
    m_sourceSelection = selection;
    if (selection == 1) {
        // The layer already uses a library, so choosing the same entry again neither reads the
        // file nor opens the dialog.
        if (layer->UseCustomRI().GetValue() != 1)
            return;
        const char* name = layer->FileName().GetString();
        if (name != nullptr && *name != '\0' && RefreshFromLibrary(name, false))
            UpdateData(false);
        else
            BrowseLibrary(false);
        return;
    }
    SetLayerCustomSource(in);
    SetLibraryBitmap(kLibraryInTableBitmap);
    UpdateData(false);
}

// Saves the typed values and loads them back, so the fields show what the input accepted. It does
// nothing while a task is under way, before the view is initialised or when the check is switched
// off.
void CLvxLayerDialogView::OnFieldKillFocus() {
    if (m_inKillFocus || !IsInitialised() || Document() == nullptr || IsFrameBusy(this) ||
        !KillFocusCheckEnabled(false, 0))
        return;
    // Reporting an error during the save can move the focus and bring in another delayed call; the
    // flag keeps that one from starting a second exchange inside this one.
    m_inKillFocus = true;
    const bool ok = UpdateData(true);
    // Taken after the save, which may itself move the focus, and held weakly in case the window
    // goes during the load.
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    UpdateData(false);
    // After a failed save the text of the field that now has the focus is selected whole, so that
    // typing replaces it.
    if (!ok && focus && IsEditField(focus.get()))
        SelectWholeText(focus.get());
    m_inKillFocus = false;
}

void CLvxLayerDialogView::OnShow(bool shown) {
    // Done on hiding as well as on showing, hence before the test of shown.
    if (IsInitialised() && m_picture != nullptr)
        m_picture->LayoutPositionPanel();
    if (!shown)
        return;
    if (CMainFrame* frame = Frame())
        frame->DisablePictureCommands();
    // The load comes first, as it may force the layer to custom values; the test below then sees
    // the final source.
    UpdateData(false);
    CProjectDoc* doc = Document();
    const CLayerParams* layer =
        doc != nullptr ? GetCurrentLayerParams(doc->GetInParams()) : nullptr;
    if (!HasTree() || layer == nullptr || layer->UseCustomRI().GetValue() == 1) {
        SetLibraryBitmap(kLibraryInTableBitmap);
        return;
    }
    const char* name = layer->FileName().GetString();
    // A layer with a library source has its file read again each time the view is shown, which
    // also sets the state picture.
    RefreshFromLibrary(name != nullptr ? name : "", true);
}
