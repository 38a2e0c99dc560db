/*
 * Builds the form that edits the solver's accuracy settings and keeps it in step with the
 * project's parameters. Button and check box handlers write a choice straight into the parameters,
 * while the two number fields go through DoDataExchange, which runs when a field loses focus and
 * at each refresh. ShowChecks then redraws the buttons from the parameters, so the model, not a
 * button's own pressed state, decides what is shown. Changes of N and L are also passed to the
 * scan plan as its defaults. Handlers refuse to work while the frame is busy.
 */
#include "gui/editor/lvx_accuracy_dialog_view.h"

#include "common/status_pane.h"
#include "common/ui/dialog_template.h"
#include "common/ui_switches.h"
#include "gui/core/project_doc.h"
#include "gui/editor/accuracy_view_rules.h"
#include "gui/editor/editor_controls.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/param_exchange.h"
#include "gui/input/report_exception.h"
#include "gui/shell/edit_navigation.h"
#include "gui/shell/lvx_controls.h"
#include "gui/shell/lvx_param_edit.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "model/param_codes.h"
#include "model/scan_params.h"

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <cstdio>

namespace {

// Group boxes carry the id -1 because no handler or refresh looks them up.
SDialogControl Group(const std::string& text, int x, int y, int width, int height) {
    return At(DlgGroup(text, -1, {}), x, y, width, height);
}

// These become toggle buttons that flip independently on a click: nothing here releases the
// partner of a pressed one. The pairs behave as exclusive choices because ShowChecks sets both
// halves from the parameters.
SDialogControl Push(int id, const std::string& text, int x, int y, int width, int height) {
    return DlgPushLikeCheck(id, text, x, y, width, height);
}

// The buttons whose state the refresh shows, and the two spin fields.
constexpr int kToggleButtons[] = {kAccuracyPenetrating, kAccuracySeparating, kAccuracyGauss,
                                  kAccuracyFom,         kAccuracyPerfect,    kAccuracyFinite,
                                  kAccuracyConvergence, kAccuracyEqualS,     kAccuracyEqualX};
// Listed once for both uses: the constructor binds their clicks to OnSwitch, and EnableControls
// enables or greys them.
constexpr int kCheckBoxes[] = {kAccuracyCache, kAccuracyParalleling, kAccuracyNearField};
// The fields that are checked when they lose the focus. Spin turns have a separate handler for
// each, since N and L follow different rules.
constexpr int kFields[] = {kAccuracyCollocation, kAccuracyTerms};

// Sets the text and the spin together, so that the next turn starts from the value shown. Sixteen
// characters hold any 32-bit int: the longest, -2147483648, takes 11 and the terminator.
void SetIntText(CLvxParamEdit* field, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    field->SetText(text);
    field->SetSpinPos(value);
}

} // namespace

// Positions are in the template's units. A group box starts at x = 5 and is 164 wide, which leaves
// 5 on the right of the width of 174; widening a control past that means widening the template
// too. The last box ends at 225 + 50 = 275 of 284.
SDialogTemplate AccuracyViewTemplate() {
    SDialogTemplate t;
    t.width = 174;
    t.height = 284;
    t.fontFace = "Microsoft Sans Serif";
    t.controls = {
        Group("Solver type", 5, 5, 164, 34),
        Push(kAccuracyPenetrating, "Penetrating", 23, 18, 57, 15),
        Push(kAccuracySeparating, "Separating", 93, 18, 57, 15),
        Group("Computation algorithm", 5, 43, 164, 33),
        Push(kAccuracyGauss, "Gauss", 23, 56, 57, 14),
        Push(kAccuracyFom, "FOM", 94, 56, 57, 14),
        Group("Type of low border conductivity", 5, 82, 164, 34),
        Push(kAccuracyPerfect, "Perfect", 23, 96, 57, 14),
        Push(kAccuracyFinite, "Finite", 94, 96, 57, 14),
        Group("Accuracy optimization", 5, 125, 164, 89),
        Push(kAccuracyConvergence, "Accelerating convergence", 23, 138, 128, 14),
        Push(kAccuracyEqualS, "Equal S-interval", 23, 154, 57, 15),
        Push(kAccuracyEqualX, "Equal X-interval", 94, 154, 57, 15),
        DlgParamEdit(kAccuracyCollocation,
                     ",75,25,0,10,10000,0,1,Number of collocation points  ,none", 15, 173, 145, 12),
        DlgParamEdit(
            kAccuracyTerms,
            ",75,25,0,0,10000,6,1, Maximal number of accountable +/- terms or orders, none", 15,
            190, 145, 16),
        Group("Solver options", 5, 225, 164, 50),
        // A unit further apart and ten wider than drawn: the desktop's check boxes are taller
        // and its letters wider.
        At(DlgCheck(kAccuracyCache, "Enable cache"), 10, 234, 80, 10),
        At(DlgCheck(kAccuracyParalleling, "Enable paralleling"), 10, 247, 80, 10),
        At(DlgCheck(kAccuracyNearField, "Save near field parameters"), 10, 260, 114, 10),
    };
    return t;
}

CLvxAccuracyDialogView::CLvxAccuracyDialogView(wxWindow* parent)
    : CFormViewEx(parent, kTemplateId, AccuracyViewTemplate(), EditorControlFactory()) {
    // The solver buttons ignore the pressed state the event carries: a click on either one means
    // "choose this solver", even when it has just popped the button up.
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnSeparating(); }, kAccuracySeparating);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnPenetrating(); }, kAccuracyPenetrating);
    // The pair's members are copied into the lambda by name because C++17 does not let a lambda
    // capture structured bindings directly. The copies also outlive the temporary list the loop
    // runs over.
    for (const auto& [id, finite] :
         {std::pair{kAccuracyPerfect, false}, std::pair{kAccuracyFinite, true}})
        Bind(
            wxEVT_TOGGLEBUTTON,
            [this, id = id, finite = finite](wxCommandEvent&) {
                if (!KeepChoiceWhileActivating(id))
                    OnConductivity(finite);
            },
            id);
    // No KeepChoiceWhileActivating here, unlike the conductivity and integration pairs: that
    // method knows only those two pairs and would take an algorithm id for an integration one.
    for (const auto& [id, algorithm] :
         {std::pair{kAccuracyGauss, ALGORITHM_GAUSS}, std::pair{kAccuracyFom, ALGORITHM_FOM}})
        Bind(
            wxEVT_TOGGLEBUTTON,
            [this, algorithm = algorithm](wxCommandEvent&) { OnAlgorithm(algorithm); }, id);
    for (const auto& [id, type] : {std::pair{kAccuracyEqualS, INTEGRATION_EQUAL_S},
                                   std::pair{kAccuracyEqualX, INTEGRATION_EQUAL_X}})
        Bind(
            wxEVT_TOGGLEBUTTON,
            [this, id = id, type = type](wxCommandEvent&) {
                if (!KeepChoiceWhileActivating(id))
                    OnIntegrationStep(type);
            },
            id);
    // A switch of its own rather than half of a pair, so the pressed state in the event is the new
    // value.
    Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent& e) { OnSwitch(kAccuracyConvergence, e.GetInt() != 0); },
        kAccuracyConvergence);
    for (int id : kCheckBoxes)
        Bind(
            wxEVT_CHECKBOX, [this, id](wxCommandEvent& e) { OnSwitch(id, e.GetInt() != 0); }, id);

    // The fields' spins pass their turns on after they wrote the raw position.
    Bind(wxEVT_SPIN, &CLvxAccuracyDialogView::OnTermsSpin, this, kAccuracyTerms);
    // Bound on the view because spin events travel up from the field to its parents.
    Bind(wxEVT_SPIN, &CLvxAccuracyDialogView::OnCollocationSpin, this, kAccuracyCollocation);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.GetEventObject() == this)
            OnShow(e.IsShown());
    });
}

CLvxAccuracyDialogView::~CLvxAccuracyDialogView() = default;

// The view's own document comes first, the active project second. Both may be missing, so callers
// test for null before touching parameters.
CProjectDoc* CLvxAccuracyDialogView::Document() const {
    if (auto* doc = dynamic_cast<CProjectDoc*>(GetDocument()))
        return doc;
    return GetActiveProjectDoc();
}

// Null when the top-level window is not the main frame. The cast drops const only because
// wxGetTopLevelParent takes a non-const window.
CMainFrame* CLvxAccuracyDialogView::Frame() const {
    return dynamic_cast<CMainFrame*>(
        wxGetTopLevelParent(const_cast<CLvxAccuracyDialogView*>(this)));
}

CLvxParamEdit* CLvxAccuracyDialogView::GetField(int id) const {
    return FindParamEditField(const_cast<CLvxAccuracyDialogView*>(this), id);
}

// Null when the id is not found or belongs to another kind of control, which lets the refresh skip
// a missing button.
wxToggleButton* CLvxAccuracyDialogView::GetButton(int id) const {
    return dynamic_cast<wxToggleButton*>(FindWindow(id));
}

wxCheckBox* CLvxAccuracyDialogView::GetCheck(int id) const {
    return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

// ---- initial update

void CLvxAccuracyDialogView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    // The label of L is drawn on two lines, in the room its field has for them.
    if (CLvxParamEdit* terms = GetField(kAccuracyTerms))
        if (wxWindow* label = terms->GetLabelPart())
            if (auto* text = dynamic_cast<wxStaticTextBase*>(label))
                text->Wrap(label->GetSize().x);
    for (int id : kFields) {
        CLvxParamEdit* field = GetField(id);
        if (field == nullptr || field->GetEdit() == nullptr)
            continue;
        // Bound on the inner edit control itself, since focus events do not travel up to the
        // parent window. Skip lets the native control finish its own focus handling.
        field->GetEdit()->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            // Checked once the focus has arrived where it went, and never while the view is
            // taken down.
            wxWeakRef<CLvxAccuracyDialogView> self(this);
            // The weak reference turns null if the view is destroyed before the queued call runs,
            // so the lambda tests it before using the view.
            CallAfter([self] {
                if (self && !self->IsBeingDeleted())
                    self->OnFieldKillFocus();
            });
        });
    }
}

// ---- exchange

void CLvxAccuracyDialogView::ShowChecks() {
    // Sets the pressed states and ticks from the parameters. SetValue on wx buttons and check
    // boxes sends no event, so calling this from a click handler does not start the handlers
    // again.
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    const CLvxInParams& in = doc->GetInParams();
    const auto check = [this](int id, bool checked) {
        if (wxToggleButton* button = GetButton(id))
            button->SetValue(checked);
    };
    // Any mode other than separating is shown as penetrating, so exactly one of the two buttons
    // ends up pressed.
    const bool penetrating = in.CalculationMode().GetValue() != CALCULATION_SEPARATING;
    check(kAccuracyPenetrating, penetrating);
    check(kAccuracySeparating, !penetrating);
    // The two solvers keep their conductivity in separate parameters, and only the one of the
    // current solver is shown. Zero means Perfect, anything else Finite. Switching the solver can
    // therefore change which button is pressed without a click on either.
    const int conductivity = penetrating ? in.ResonanceCalculationMode().GetValue()
                                         : in.NormalCalculationMode().GetValue();
    check(kAccuracyFinite, conductivity != 0);
    check(kAccuracyPerfect, conductivity == 0);
    // The penetrating solver has the Gauss algorithm only.
    const bool algorithms = !penetrating && m_enableRequest != 0;
    // Done here as well as in EnableControls, which returns early when the overall enabled state
    // has not changed and so would miss a change of solver.
    for (int id : {kAccuracyGauss, kAccuracyFom})
        if (wxToggleButton* button = GetButton(id))
            button->Enable(algorithms);

    check(kAccuracyConvergence, in.AcceleratingConvergence().GetValue() == SWITCH_ON);
    const bool equalX = in.IntegrationStepType().GetValue() == INTEGRATION_EQUAL_X;
    check(kAccuracyEqualX, equalX);
    check(kAccuracyEqualS, !equalX);
    const bool fom = in.AlgorithmType().GetValue() == ALGORITHM_FOM;
    check(kAccuracyFom, fom);
    check(kAccuracyGauss, !fom);
    const auto tick = [this](int id, bool checked) {
        if (wxCheckBox* box = GetCheck(id))
            box->SetValue(checked);
    };
    tick(kAccuracyCache, in.EnableCache().GetValue() == SWITCH_ON);
    tick(kAccuracyParalleling, in.ParallelProcessing().GetValue() == SWITCH_ON);
    tick(kAccuracyNearField, in.NearZoneOut().GetValue() == 1);
}

// Runs in both directions. When showing, it refreshes the buttons and the enabled state first;
// when saving, it leaves the buttons alone, because their handlers have already stored the
// choices. The L, N and plan steps below run either way.
void CLvxAccuracyDialogView::DoDataExchange(CDataExchange* pDX) {
    CProjectDoc* doc = Document();
    if (!IsInitialised() || doc == nullptr)
        return;
    CLvxInParams& in = doc->GetInParams();
    if (!pDX->IsSaving()) {
        ShowChecks();
        // A task under way greys the controls, and the first refresh after it ends enables them
        // again.
        EnableControls(!IsFrameBusy(this));
    }

    // L from the order table, while the separating solver's table is stale; never while the
    // views take in a project just read, which brings its own L.
    if (!doc->IsLoading()) {
        // The inner scope ends the status pane block before the field exchange starts.
        CStatusPaneBlock block;
        RunReported([&] { in.UpdateGreenTermsFromOrderTable(); });
    }

    // L first: its rule reads the N being typed.
    DDX_ParamEdit(pDX, kAccuracyTerms, doc);
    // Each field reports its own refusal: the exchange of N would clear one of L.
    ReportParamExchangeError(pDX);
    DDX_ParamEdit(pDX, kAccuracyCollocation, doc);
    ReportParamExchangeError(pDX);

    // Taken from the parameters and not from the fields' text, so an entry that was refused does
    // not reach the plan by this way.
    CScanParams& plan = doc->GetScanParams();
    Scan_SetDefaultL(&plan, in.GreenTerms().GetValue());
    Scan_SetDefaultN(&plan, in.CollocationPoints().GetValue());
}

// Enables or greys the whole form, with the algorithm pair following the solver as well.
void CLvxAccuracyDialogView::EnableControls(bool enable) {
    // Recorded before the early return, because ShowChecks reads the request to decide whether the
    // algorithm buttons may be enabled.
    m_enableRequest = enable ? 1 : 0;
    if (enable == AreControlsEnabled())
        return;
    CProjectDoc* doc = Document();
    if (IsInitialised() && doc != nullptr) {
        const bool separating =
            doc->GetInParams().CalculationMode().GetValue() == CALCULATION_SEPARATING;
        for (int id : kToggleButtons) {
            wxToggleButton* button = GetButton(id);
            if (button == nullptr)
                continue;
            const bool algorithm = id == kAccuracyGauss || id == kAccuracyFom;
            // With the separating solver the algorithm buttons follow the request; with any other
            // they stay grey even when the rest is enabled.
            button->Enable(enable && (!algorithm || separating));
        }
        for (int id : kFields)
            if (CLvxParamEdit* field = GetField(id))
                field->Enable(enable);
        for (int id : kCheckBoxes)
            if (wxCheckBox* box = GetCheck(id))
                box->Enable(enable);
    }
    // Reached even before the view is initialised or without a document, so the base class still
    // learns the new state.
    CFormViewEx::EnableControls(enable);
}

// ---- focus

void CLvxAccuracyDialogView::ActivateFocus(CFormViewEx*, CFormViewEx*) {
    // Puts the focus on the pressed conductivity button when the view becomes active, unless the
    // focus already sits on one of the view's controls.
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return;
    wxWindow* arrived = wxWindow::FindFocus();
    // Focus on the view itself or outside it does not count as a control the person clicked, so it
    // is not restored below.
    if (arrived == this || !IsDescendant(arrived))
        arrived = nullptr;
    const CLvxInParams& in = doc->GetInParams();
    const int conductivity = in.CalculationMode().GetValue() == CALCULATION_SEPARATING
                                 ? in.NormalCalculationMode().GetValue()
                                 : in.ResonanceCalculationMode().GetValue();
    if (wxToggleButton* button = GetButton(conductivity != 0 ? kAccuracyFinite : kAccuracyPerfect);
        button != nullptr && button->IsEnabled())
        button->SetFocus();
    // A view activated by a click on one of its controls finds the focus there: it stays.
    if (arrived != nullptr && arrived != wxWindow::FindFocus())
        arrived->SetFocus();
}

// True tells the caller to drop the click. Example: Finite is stored and a Perfect event arrives
// while the view is busy; ShowChecks presses Finite again, the focus goes to Finite, and
// OnConductivity is not called.
bool CLvxAccuracyDialogView::KeepChoiceWhileActivating(int id) {
    CProjectDoc* doc = Document();
    if (doc == nullptr)
        return true;
    // This is the view's own busy state, not the frame's: IsFrameBusy is tested later, inside the
    // handlers.
    if (!IsBusy())
        return false;
    // The focus change that activating the view makes never changes a choice.
    ShowChecks();
    const CLvxInParams& in = doc->GetInParams();
    int checked = id;
    // The id only selects the pair. Which of its two buttons gets the focus comes from the stored
    // parameter, read from the current solver's conductivity as in ShowChecks.
    if (id == kAccuracyPerfect || id == kAccuracyFinite) {
        const int conductivity = in.CalculationMode().GetValue() == CALCULATION_SEPARATING
                                     ? in.NormalCalculationMode().GetValue()
                                     : in.ResonanceCalculationMode().GetValue();
        checked = conductivity != 0 ? kAccuracyFinite : kAccuracyPerfect;
    } else {
        checked = in.IntegrationStepType().GetValue() == INTEGRATION_EQUAL_X ? kAccuracyEqualX
                                                                             : kAccuracyEqualS;
    }
    if (wxToggleButton* button = GetButton(checked))
        button->SetFocus();
    return true;
}

// ---- handlers

void CLvxAccuracyDialogView::UpdateScanningView() {
    // Does nothing when the frame, the splitter or the scanning view is absent; the cast to the
    // interface also covers a view of another kind under that id.
    CMainFrame* frame = Frame();
    AW_CMultiViewSplitter* split = frame != nullptr ? frame->GetMainSplitter() : nullptr;
    if (split == nullptr)
        return;
    if (auto* scanning =
            dynamic_cast<IScanningPlanView*>(split->GetView(CMainFrame::kScanningViewId)))
        scanning->UpdateControls();
}

// Switches to the separating solver in this order: algorithm buttons, guard, parameters, refresh,
// scanning view. The guard is shared with OnPenetrating, so neither switch can start inside the
// other.
void CLvxAccuracyDialogView::OnSeparating() {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        // The click has already flipped the button; the refresh puts the pressed states back to
        // what is stored.
        UpdateData(false);
        return;
    }
    // The algorithm is the person's to choose again under this solver.
    for (int id : {kAccuracyGauss, kAccuracyFom})
        if (wxToggleButton* button = GetButton(id))
            button->Enable(AreControlsEnabled());
    // A click that comes while another one is being handled (its message box is open).
    if (m_solverTypeGuard != 0)
        return;
    m_solverTypeGuard = 1;
    doc->SetModifiedFlag(true);
    // Stays false when the call ends in an exception, and the scanning view is then left alone.
    bool changed = false;
    {
        CStatusPaneBlock block;
        RunReported(
            [&] { changed = ApplySeparatingSolver(doc->GetInParams(), doc->GetScanParams()); });
    }
    // Also corrects the buttons that a click dropped by the guard has flipped while a message box
    // was open.
    UpdateData(false);
    // The plan's ranges of N and L have changed under the scanning view's fields, which it
    // would otherwise store back as they were shown.
    if (changed)
        UpdateScanningView();
    // Released last, so a solver click that arrives during the refresh or the scanning view's
    // update is dropped too.
    m_solverTypeGuard = 0;
}

void CLvxAccuracyDialogView::OnPenetrating() {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    // Greyed at once, before the parameters change. ShowChecks settles the final state in the
    // refresh below, from the solver that is then stored.
    for (int id : {kAccuracyGauss, kAccuracyFom})
        if (wxToggleButton* button = GetButton(id))
            button->Enable(false);
    if (m_solverTypeGuard != 0)
        return;
    m_solverTypeGuard = 1;
    doc->SetModifiedFlag(true);
    bool changed = false;
    {
        CStatusPaneBlock block;
        RunReported(
            [&] { changed = ApplyPenetratingSolver(doc->GetInParams(), doc->GetScanParams()); });
    }
    UpdateData(false);
    // As in OnSeparating: the scanning view's fields must take the plan's new ranges before they
    // are stored back.
    if (changed)
        UpdateScanningView();
    m_solverTypeGuard = 0;
}

// The refresh at the end makes the pair exclusive. Clicking Finite when it is already pressed pops
// it up, stores the same choice, and the refresh presses it again.
void CLvxAccuracyDialogView::OnConductivity(bool finite) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    doc->SetModifiedFlag(true);
    {
        CStatusPaneBlock block;
        RunReported([&] { ApplyConductivity(doc->GetInParams(), finite); });
    }
    UpdateData(false);
}

// Reached from buttons that are enabled only under the separating solver, so the solver is not
// tested again here.
void CLvxAccuracyDialogView::OnAlgorithm(int algorithm) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    doc->SetModifiedFlag(true);
    {
        CStatusPaneBlock block;
        RunReported([&] { doc->GetInParams().AlgorithmType().SetValue(algorithm); });
    }
    UpdateData(false);
}

// Stores the step type, then refreshes so that the other button of the pair is released.
void CLvxAccuracyDialogView::OnIntegrationStep(int type) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        UpdateData(false);
        return;
    }
    doc->SetModifiedFlag(true);
    {
        CStatusPaneBlock block;
        RunReported([&] { doc->GetInParams().IntegrationStepType().SetValue(type); });
    }
    UpdateData(false);
}

// Shared by the convergence button and the three check boxes, whose ids choose the parameter.
// Unlike the pairs, these are independent of each other.
void CLvxAccuracyDialogView::OnSwitch(int id, bool checked) {
    CProjectDoc* doc = Document();
    if (doc == nullptr || IsFrameBusy(this)) {
        // Takes the check mark back, since the control changed before the handler ran.
        UpdateData(false);
        return;
    }
    CLvxInParams& in = doc->GetInParams();
    doc->SetModifiedFlag(true);
    // Only the parameter changes: the check mark has followed the click already.
    RunReported([&] {
        switch (id) {
        case kAccuracyConvergence:
            in.AcceleratingConvergence().SetValue(checked ? SWITCH_ON : SWITCH_OFF);
            break;
        case kAccuracyCache:
            in.EnableCache().SetValue(checked ? SWITCH_ON : SWITCH_OFF);
            break;
        case kAccuracyParalleling:
            in.ParallelProcessing().SetValue(checked ? SWITCH_ON : SWITCH_OFF);
            break;
        case kAccuracyNearField:
            // Stored as plain 1 or 0, matching ShowChecks, which ticks the box only for 1.
            in.NearZoneOut().SetValue(checked ? 1 : 0);
            break;
        default:
            break;
        }
    });
}

void CLvxAccuracyDialogView::OnFieldKillFocus() {
    // A task under way changes nothing in the project; the fields are read-only then.
    if (m_inKillFocus || !IsInitialised() || Document() == nullptr || IsFrameBusy(this) ||
        !KillFocusCheckEnabled(false, 0))
        return;
    // Guards against re-entry: a message box shown for a refused entry moves the focus itself, and
    // the call that queues would otherwise start a second check inside the first.
    m_inKillFocus = true;
    const bool saved = UpdateData(true);
    // Remembered before the refresh, through a weak reference that turns null should the window go
    // away meanwhile.
    wxWeakRef<wxWindow> focus(wxWindow::FindFocus());
    UpdateData(false);
    // After a refused entry the text is selected, so the person can type over it; after a good one
    // the caret is left as it is.
    if (!saved && focus && IsEditField(focus.get()))
        SelectWholeText(focus.get());
    m_inKillFocus = false;
}

// The rule in TermsSpinValue turns the raw position into the next L, from the current L and N. The
// stored L, not the field's text, is the starting point.
void CLvxAccuracyDialogView::OnTermsSpin(wxSpinEvent& event) {
    CProjectDoc* doc = Document();
    CLvxParamEdit* field = GetField(kAccuracyTerms);
    if (doc == nullptr || field == nullptr || IsFrameBusy(this))
        return;
    CLvxInParams& in = doc->GetInParams();
    const int L = in.GreenTerms().GetValue();
    // The spin's turn arrives as its new position: an up-down control's thumb position.
    const int next = TermsSpinValue(kScrollThumbPosition, L, in.CollocationPoints().GetValue(),
                                    event.GetPosition());
    if (next == L) {
        // The field and its spin show L, never the spin's raw position above N.
        SetIntText(field, L);
        return;
    }
    doc->SetModifiedFlag(true);
    // Once stored, the plan's default follows and the whole form is refreshed. When the parameter
    // refuses the value, only the field is put back to the stored L.
    if (RunReported([&] { in.GreenTerms().SetValue(next); })) {
        Scan_SetDefaultL(&doc->GetScanParams(), next);
        UpdateData(false);
    } else {
        SetIntText(field, in.GreenTerms().GetValue());
    }
}

// Moves N and, under the penetrating solver, derives L from it. Under the separating solver L
// stays put and acts as the lower limit of N.
void CLvxAccuracyDialogView::OnCollocationSpin(wxSpinEvent& event) {
    CProjectDoc* doc = Document();
    CLvxParamEdit* field = GetField(kAccuracyCollocation);
    if (doc == nullptr || field == nullptr || IsFrameBusy(this))
        return;
    CLvxInParams& in = doc->GetInParams();
    const int N = in.CollocationPoints().GetValue();
    int next = CollocationSpinValue(kScrollThumbPosition, N, event.GetPosition());
    const bool penetrating = in.CalculationMode().GetValue() == CALCULATION_PENETRATING;
    // Fewer points than terms leave the system underdetermined: under the separating solver,
    // whose L the spin keeps, N stops at L (a typed N below L is not stored either).
    if (!penetrating && next < in.GreenTerms().GetValue())
        next = N;
    // Also taken when the turn was refused above. With N = L = 10 and a next value of 9, next goes
    // back to 10, and the field and spin are rewritten because the spin had already shown its raw
    // position.
    if (next == N) {
        SetIntText(field, N);
        return;
    }
    doc->SetModifiedFlag(true);
    const bool stored = RunReported([&] {
        in.CollocationPoints().SetValue(next);
        // For example N = 7 gives 3 + 1 = 4 terms and N = 8 gives 4 + 0 = 4.
        if (penetrating) {
            // Half of N rounded up, as for a typed N; the Penetrating button truncates.
            in.GreenTerms().SetValue(next / 2 + next % 2);
            Scan_SetDefaultL(&doc->GetScanParams(), in.GreenTerms().GetValue());
        }
        // The plan's default N follows inside the same reported call, after N itself has been
        // accepted.
        Scan_SetDefaultN(&doc->GetScanParams(), next);
    });
    if (stored)
        UpdateData(false);
    else
        SetIntText(field, in.CollocationPoints().GetValue());
}

void CLvxAccuracyDialogView::OnShow(bool shown) {
    // Hiding needs no work; showing refreshes the form, so changes made to the project while it
    // was hidden appear.
    if (!shown)
        return;
    if (CMainFrame* frame = Frame())
        frame->DisablePictureCommands();
    UpdateData(false);
}
