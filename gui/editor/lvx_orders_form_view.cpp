/*
 * Shows the results of a calculation as a diffraction picture, a tree of steps, a notes field and
 * an embedded order dialog. UpdateData(false) is the central path: it rebuilds the tree if the
 * results ask for it, refills the scene from the results and the shown step, and then updates the
 * order dialog. A step change, the view becoming visible and an edit in the order dialog all lead
 * there. The controls exist after construction, but scene, fonts and order dialog are made in
 * OnInitialUpdateSafe, so the exchange does little before that.
 */
#include "gui/editor/lvx_orders_form_view.h"

#include "gui/core/diffraction_picture.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_order_dialog.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/input/report_exception.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame.h"
#include "gui/view3d/lvx3d_diffraction.h"
#include "gui/view3d/picture/lvx3d_picture.h"
#include "gui/view3d/picture/picture_controls.h"
#include "model/step_out_params.h"

#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// The template and the factory below compare this name, so both must use the same constant.
constexpr const char* kStepTreeClass = "SysTreeView32";

// The step tree as a control of the template.
wxWindow* MakeStepTree(wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                       const wxSize& size) {
    // Null means the control is not for this factory, which leaves it to the others in the chain.
    if (c.className != kStepTreeClass)
        return nullptr;
    return new CLvxScanstepTree(parent, c.id, position, size);
}

constexpr const char* kNotesClass = "Edit";

// The notes: an edit of several lines that scrolls sideways instead of breaking a long line
// (a result text's number is one line).
wxWindow* MakeNotes(wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                    const wxSize& size) {
    if (c.className != kNotesClass)
        return nullptr;
    return new wxTextCtrl(parent, c.id, wxString(), position, size,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
}

FCustomControlFactory OrdersViewFactory() {
    return ChainControlFactories(
        {MakeStepTree, MakeNotes, PictureControlFactory(), EditorControlFactory()});
}

// The picture's tools and the commands they announce, in tool order.
constexpr int kToolCommands[CLvx3DPicture::kToolCount] = {
    CLvx3DPicture::kCommandNoTool, CLvx3DPicture::kCommandRotate, CLvx3DPicture::kCommandMove,
    CLvx3DPicture::kCommandZoom};

} // namespace

SDialogTemplate OrdersViewTemplate() {
    using V = CLvxOrdersFormView;
    SDialogTemplate t;
    t.width = 325;
    t.height = 188;
    t.fontFace = "Microsoft Sans Serif";
    SDialogControl tree;
    tree.kind = EDialogControlKind::Custom;
    tree.id = V::kStepTree;
    tree.className = kStepTreeClass;
    SDialogControl notes;
    notes.kind = EDialogControlKind::Custom;
    notes.id = V::kNotes;
    notes.className = kNotesClass;
    // The hidden group is only a placeholder: its rectangle becomes the place of the order dialog,
    // which is created later and is not part of the template.
    t.controls = {
        DlgPicture(V::kPicture, 2, 2, 173, 106),
        At(DlgGroup("Static", V::kOrderDialogPlace, {}, kDlgHidden), 2, 110, 174, 74),
        At(tree, 179, 4, 141, 143),
        At(notes, 179, 148, 141, 36),
    };
    return t;
}

CLvxOrdersFormView::CLvxOrdersFormView(wxWindow* parent, FResultsSource results)
    : CFormViewEx(parent, kTemplateId, OrdersViewTemplate(), OrdersViewFactory()),
      m_results(std::move(results)) {
    // The default source looks up the active document on every call, so it follows a change of
    // document and gives null when none is open.
    if (!m_results)
        m_results = []() -> CLvxTaskParams* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTaskParams() : nullptr;
        };
    // A control that is missing or of another type gives null here, and the code below tests for
    // that before each use.
    m_notes = dynamic_cast<wxTextCtrl*>(FindWindow(kNotes));
    m_tree = dynamic_cast<CLvxScanstepTree*>(FindWindow(kStepTree));
    m_orderPlace = dynamic_cast<wxStaticBox*>(FindWindow(kOrderDialogPlace));
    // Tree and view share one source, so the shown step and the picture come from the same
    // results.
    if (m_tree != nullptr)
        m_tree->GetModel().SetResultsSource(m_results);

    Bind(wxEVT_SHOW, &CLvxOrdersFormView::OnShow, this);
    // Each handler captures its own tool number by value; the loop variable is gone when the
    // command arrives.
    for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
        Bind(
            wxEVT_MENU, [this, tool](wxCommandEvent&) { OnTool(tool); },
            WxIdOfResource(kToolCommands[tool]));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnZoomExtents(); },
        WxIdOfResource(CLvx3DPicture::kCommandZoomExtents));
    // The tree announces a newly selected step with this command, and the exchange then redraws
    // the picture for it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { UpdateData(false); },
        WxIdOfResource(kStepChangedCommand));
}

CLvxOrdersFormView::~CLvxOrdersFormView() {
    // The picture and the order dialog go before the scene, its fonts and the handlers they
    // call.
    if (m_picture != nullptr)
        m_picture->SetPrimitive(nullptr);
    DestroyChildren();
}

CLvxTaskParams* CLvxOrdersFormView::GetResults() const {
    return m_results ? m_results() : nullptr;
}

// The base class runs first. The closing Resize must stay last, since it places only the controls
// registered by then.
void CLvxOrdersFormView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();

    CLvxTaskParams* store = GetResults();
    // The dialog keeps this pointer, whereas the view asks its source again at each use, so the
    // selection has to outlive the dialog. Without results the dialog gets null and its UpdateData
    // leaves the controls alone.
    m_orderDialog =
        new CLvxOrderDialog(this, store != nullptr ? &store->GetOrderSelection() : nullptr);
    // The results are looked up when the change happens, not captured now, so a missing store is
    // simply skipped.
    m_orderDialog->SetResultOrdersChanged([this] {
        if (CLvxTaskParams* results = GetResults())
            results->SetOrderSettingsModified();
    });
    if (m_orderPlace != nullptr)
        m_orderDialog->SetSize(m_orderPlace->GetRect());
    m_orderDialog->Refresh();

    m_picture = dynamic_cast<CLvx3DPicture*>(FindWindow(kPicture));
    if (m_picture != nullptr) {
        // The fonts come before the scene because Build receives their addresses; as members they
        // stay in place while the scene uses them.
        m_font1.Create(m_picture, "MS Sans Serif", 120, 129, 127);
        m_font2.Create(m_picture, "Symbol", 160, 1, 127);
        m_font3.Create(m_picture, "Symbol", 120, 257, 127);
        m_font4.Create(m_picture, "MS Sans Serif", 90, 385, 127);
        m_scene = std::make_unique<CLvx3DDiffraction>();
        // The fourth font is passed before the third, so the arguments do not follow the numbering
        // of the members.
        m_scene->Build(true, 2.0, 1.8, &m_font1, &m_font2, &m_font4, &m_font3);
        m_scene->ClearHighlight();
        // The picture gets a plain pointer while the view keeps ownership, which is why the
        // destructor takes the scene away from the picture first.
        m_picture->SetPrimitive(m_scene.get());
        // Gives each tool the command that the constructor bound to OnTool, so a choice made in
        // the picture comes back to this view.
        for (int tool = 0; tool < CLvx3DPicture::kToolCount; ++tool)
            m_picture->SetToolSelectionCommand(tool, kToolCommands[tool]);
        for (int light : {0, 1, 2, 3, 5, 4})
            m_picture->SetLight(light);
    }

    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kPicture, kAnchorReference);
    resizer.AddControl(kOrderDialogPlace, kAnchorMoveDown | kAnchorStretchRight);
    // Same anchors as the placeholder group, so the dialog stays on its rectangle when the pane is
    // resized.
    resizer.AddWindow(m_orderDialog, kAnchorMoveDown | kAnchorStretchRight);
    resizer.AddControl(kStepTree, kAnchorMoveRight | kAnchorStretchDown);
    resizer.AddControl(kNotes, kAnchorMoveRight | kAnchorMoveDown);
    resizer.EnsureMinSize(GetFormSize());
    if (m_picture != nullptr)
        m_picture->SetScrollSize(GetFormSize());
    // The pane is larger than the form already: the children take their places in it.
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, true);
}

void CLvxOrdersFormView::DoDataExchange(CDataExchange* pDX) {
    // Done even before initialisation, so the tree already has its notes window when it is first
    // built.
    if (m_tree != nullptr)
        m_tree->SetResultWindow(m_notes);
    if (!IsInitialised())
        return;
    // Tree and picture are only refreshed towards the screen; when saving, just the order dialog
    // is called.
    if (!pDX->IsSaving()) {
        CLvxTaskParams* store = GetResults();
        if (store != nullptr && store->ordersViewRefreshPending != 0 && m_tree != nullptr) {
            // Cleared first: the build tells the view of the steps it selects, and those
            // exchanges must not build again.
            store->ordersViewRefreshPending = 0;
            // Building the tree comes before RefreshPicture, which asks the tree for the shown
            // step.
            m_tree->Build();
            m_tree->ExpandFirstStep();
        }
        RefreshPicture();
    }
    if (m_orderDialog != nullptr) {
        // Must precede UpdateData, which copies the strip positions into the scroll bars.
        m_orderDialog->SyncScrollBars();
        m_orderDialog->UpdateData(pDX->IsSaving());
    }
}

// Refills the scene and repaints at once. Without results or a tree the scene keeps its content
// and is only repainted.
void CLvxOrdersFormView::RefreshPicture() {
    if (!IsInitialised() || m_scene == nullptr)
        return;
    CLvxTaskParams* store = GetResults();
    if (store != nullptr && m_tree != nullptr) {
        // A failed step shows the picture of the result's input, without step data. Of a pair
        // of a two-parameter scanning it is the pair's record that tells, as in the tree's
        // images.
        CStepOutParams* step = m_tree->GetShownStepResult();
        // From here on null stands for both no step and a failed one, so the fill function has a
        // single case without step data.
        if (step != nullptr && !step->status.ok)
            step = nullptr;
        // A failure of the parameter model or the memory manager is shown in its box; the
        // picture keeps what was drawn so far.
        RunReported([&] { FillDiffractionPicture(*store, *m_scene, step); });
    }
    // Runs after a failed fill too, so the picture is repainted with whatever the scene holds.
    if (m_picture != nullptr) {
        m_picture->AskForRedraw(true);
        m_picture->Refresh();
        m_picture->Update();
    }
    Refresh();
    Update();
}

void CLvxOrdersFormView::OnShow(wxShowEvent& event) {
    event.Skip();
    // A show event can arrive before the scene and the order dialog exist; there is nothing to
    // update then.
    if (!IsInitialised())
        return;
    // Each time the view appears it starts without a tool and runs a full exchange, which picks up
    // a pending tree rebuild and order changes made while it was hidden.
    if (event.IsShown()) {
        EnablePictureToolCommands(MainFrameOf(this));
        if (m_picture != nullptr)
            m_picture->SetToolMode(CLvx3DPicture::kToolNone, false);
        UpdateData(false);
    }
    Refresh();
}

void CLvxOrdersFormView::OnTool(int tool) {
    // Main frame and picture each keep their own tool state, so both are told; the picture changes
    // its tool even if no main frame is found.
    if (CMainFrame* frame = MainFrameOf(this)) {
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
        // Covers the no-tool command as well as any number without a case of its own.
        default:
            frame->SelectToolNone();
            break;
        }
    }
    if (m_picture != nullptr)
        m_picture->SetToolMode(tool, false);
}

// Fits the view to the scene as it was last filled; no data exchange runs, so steps and orders
// stay as they are.
void CLvxOrdersFormView::OnZoomExtents() {
    if (m_picture == nullptr)
        return;
    m_picture->CalculateRadius();
    m_picture->CalculateCamera();
    // The new camera shows only after a redraw, so one is requested before the window is
    // repainted.
    m_picture->AskForRedraw(true);
    m_picture->Refresh();
    Refresh();
    Update();
}
