/*
 * Lays out and runs the modal dialog that adds a function to a graph with three axes, where two
 * trees of the same scanning plan take the place of a tree and a step list. InitForGraph passes
 * the axis types, polarization and plan to m_rules and must run before the dialog is shown, since
 * OnInitDialog fills the controls from them. Both trees report to one handler, which marks the
 * picked node and rechecks OK. CanPlot and OnOK read the selections from the tree models and the
 * function list when asked, so no separate copy has to be kept in step.
 */
#include "gui/graphs/lvx_plot_dialog_3d_graph_2d_scan.h"

#include "gui/core/function_set.h"
#include "gui/core/open_result.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/shell/view_help.h"

#include <wx/choice.h>

namespace {

constexpr const char* kHelpTopic = "The-Graphs-Item.html";

// Gives null for a missing id or another class; m_left, m_right and m_functions are used without a
// check, so Template() has to create them with these ids and types.
template <class T> T* Child(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

} // namespace

// The two trees share the "Against" frame, which spans 5 to 298: the left one runs from 14 to 151
// and the right one from 156 to 293, leaving 5 units between them. A change of one width has to be
// balanced in the other.
SDialogTemplate CLvxPlotDialog3DGraph2DScan::Template() {
    using D = CLvxPlotDialog3DGraph2DScan;
    SDialogTemplate t;
    t.caption = "Add function to graph";
    t.width = 307;
    t.height = 207;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    // The frames first, so that they lie beneath what they hold; then the controls in the
    // order a person tabs through them. "Plot of" is 8 units higher than drawn, and all below
    // it 8 units lower: the desktop's closed drop-down lists are taller than a template's.
    SDialogControl spin = DlgSpin(kPlotOrderSpin, 202, 14, 10, 10);
    // Hidden at first with the rest of the order controls; ShowOrderControls shows them for
    // functions that need an order.
    spin.flags |= kDlgHidden;
    t.controls = {
        At(DlgGroup("Plot of", -1, {}), 0, 3, 301, 35),
        At(DlgGroup("Against", -1, {}), 5, 41, 293, 140),
        At(DlgDropDown(kPlotFunctionList, {}), 10, 13, 152, 89),
        At(DlgText("( for order", kPlotOrderLabel, kDlgHidden), 165, 15, 31, 10),
        At(DlgEdit(kPlotOrder, kDlgHidden), 198, 13, 38, 13),
        spin,
        At(DlgDropDown(kPlotSideList, {}, kDlgHidden), 236, 13, 50, 55),
        At(DlgText(")", kPlotClosingText, kDlgHidden), 287, 15, 8, 10),
        DlgPlanTree(kPlotTree, 14, 50, 137, 127),
        DlgPlanTree(D::kRightTree, 156, 50, 137, 127),
        At(DlgDefButton(1, "OK"), 70, 186, 50, 14),
        At(DlgButton(2, "Cancel"), 190, 186, 50, 14),
    };
    return t;
}

CLvxPlotDialog3DGraph2DScan::CLvxPlotDialog3DGraph2DScan(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE & ~wxRESIZE_BORDER) {
    BuildDialogTemplate(this, Template(), PlotDialogControlFactory());
    m_left = Child<CLvxScanningParameters>(this, kPlotTree);
    m_right = Child<CLvxScanningParameters>(this, kRightTree);
    m_functions = Child<wxChoice>(this, kPlotFunctionList);
    AttachOrderControls(this);
    // The dialog keeps the size of its template whatever moves or resizes it.
    SetSizeHints(GetSize(), GetSize());

    Bind(wxEVT_INIT_DIALOG, &CLvxPlotDialog3DGraph2DScan::OnInitDialog, this);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnFunctionSelChange(); }, kPlotFunctionList);
    // The handler gets the tree as an argument because both trees share it and it must mark the
    // node in the one that sent the event.
    Bind(
        wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) { OnTreeSelChanged(e, m_left); }, kPlotTree);
    Bind(
        wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) { OnTreeSelChanged(e, m_right); },
        kRightTree);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    CentreOnParent();
}

// The children go while the members still exist, since the base class would otherwise destroy them
// after m_rules is gone. Clearing the flag first makes OnTreeSelChanged return early for selection
// changes sent by the dying trees.
CLvxPlotDialog3DGraph2DScan::~CLvxPlotDialog3DGraph2DScan() {
    m_initialised = false;
    DestroyChildren();
}

// A missing result is passed on as polarization -1 with a null plan. The plan pointer is borrowed
// and must stay valid until the dialog is finished with it.
void CLvxPlotDialog3DGraph2DScan::InitForGraph(const CFunctionSet& graph) {
    IOpenResult* result = GetOpenResult();
    m_plan = result ? result->GetScanParams() : nullptr;
    m_rules.InitForGraph(graph.GetXType(), graph.GetYType(), graph.GetZType(),
                         result ? result->GetPolarizationType() : -1, m_plan);
}

// The left tree is filled before m_initialised is set, so its build notifications are ignored,
// while the selection of its first leaf is handled. The right tree follows with the flag already
// set. OK may be evaluated in between with the right tree still unfilled, which is why EnableOk
// comes once more at the end.
void CLvxPlotDialog3DGraph2DScan::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    m_left->SetPlan(m_plan);
    m_left->BuildSubtree(kPlotTree3DBuild.with1D, kPlotTree3DBuild.highlightOnly,
                         kPlotTree3DBuild.with1DLayerGroups);
    FillFunctionControls(this, m_rules.AllowedRows(), m_order);
    m_initialised = true;
    OnFunctionSelChange();
    m_left->SelectFirstLeaf(true);
    m_right->SetPlan(m_plan);
    m_right->BuildSubtree(kPlotTree3DBuild.with1D, kPlotTree3DBuild.highlightOnly,
                          kPlotTree3DBuild.with1DLayerGroups);
    // Works on the model of the right tree, so it has to come after BuildSubtree has given that
    // model its nodes.
    CPlotDialog3DRules::SelectRightTreeStart(m_right->GetModel());
    EnableOk();
}

// Also called from OnInitDialog, because filling the wxChoice from code raises no selection event.
void CLvxPlotDialog3DGraph2DScan::OnFunctionSelChange() {
    ShowOrderControls(this, ShowsOrderControls(SelectedFunctionRow(m_functions)));
    EnableOk();
}

// Ignored until the left tree is filled, and while the dialog is being deleted, when the models
// shouldn't be touched.
void CLvxPlotDialog3DGraph2DScan::OnTreeSelChanged(wxTreeEvent& event,
                                                   CLvxScanningParameters* tree) {
    event.Skip();
    if (!m_initialised || IsBeingDeleted())
        return;
    // The selection stays visible in both trees while the other one has the focus.
    CScanPlanTree& model = tree->GetModel();
    model.SetDropHighlight(tree->NodeOf(event.GetItem()));
    EnableOk();
}

// Takes the selection of both trees together with the function row, so a change in one of the
// three can enable or disable OK.
bool CLvxPlotDialog3DGraph2DScan::CanPlot() const {
    return m_rules.CanPlot(m_left->GetModel(), m_right->GetModel(),
                           SelectedFunctionRow(m_functions));
}

void CLvxPlotDialog3DGraph2DScan::EnableOk() {
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(CanPlot());
}

// An unreadable function choice or a refusal by the rules returns without EndModal, leaving the
// dialog open for another try. The order is kept in m_order before Accept is asked, so it survives
// a refusal.
void CLvxPlotDialog3DGraph2DScan::OnOK() {
    SPlotFunctionChoice choice;
    if (!ReadFunctionChoice(this, choice))
        return;
    m_order = choice.order;
    CPlotBuilder builder(m_plot, m_plan);
    if (m_rules.Accept(m_left->GetModel(), m_right->GetModel(), choice, builder))
        EndModal(wxID_OK);
}
