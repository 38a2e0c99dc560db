/*
 * Lays out and runs the modal dialog that adds a function to a 2D graph. InitForGraph hands the
 * axis types, polarization and plan to m_rules, which then decides what the lists offer and
 * whether the choices make a plot. Selection changes in the function list, the tree and the step
 * list end in EnableOk, so the OK button follows the state of the controls. m_initialised holds
 * back the tree and step handlers until the controls are filled, and again while the dialog is
 * torn down. On OK the choices go through m_rules.Accept with a builder over m_plot, and the
 * dialog closes when that succeeds.
 */
#include "gui/graphs/lvx_plot_dialog.h"

#include "common/ui/wx_text.h"
#include "gui/core/function_set.h"
#include "gui/core/open_result.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_scanning_parameters.h"
#include "gui/graphs/plot_dialog_controls.h"
#include "gui/shell/view_help.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>

namespace {

constexpr const char* kHelpTopic = "The-Graphs-Item.html";

// Null when no child has the id or it is of another class. The constructor stores the results
// unchecked and later code dereferences them, so the ids and control kinds in Template() must
// match the types asked for.
template <class T> T* Child(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

} // namespace

SDialogTemplate CLvxPlotDialog::Template() {
    SDialogTemplate t;
    t.caption = "Add function to graph";
    t.width = 304;
    t.height = 204;
    t.fontFace = "Microsoft Sans Serif";
    t.fontPoints = 8;
    // The "Plot of" row reads: the function, then for per-order quantities "( for order", the
    // order with its spin, the side and ")"; "Against" holds the plan's tree and the steps of
    // the range picked in it. The row is as high as the desktop's closed drop-down lists, which
    // are taller than the 12 units of a template's.
    SDialogControl spin = DlgSpin(kPlotOrderSpin, 226, 13, 10, 13);
    // Starts hidden like the other order controls, until OnFunctionSelChange decides. The spin
    // covers the right end of the order field: the field runs from 198 to 198 + 38 = 236, the spin
    // from 226 to 236.
    spin.flags |= kDlgHidden;
    t.controls = {
        At(DlgGroup("Plot of", -1, {}), 5, 3, 294, 34),
        At(DlgDropDown(kPlotFunctionList, {}), 10, 13, 152, 89),
        At(DlgText("( for order", kPlotOrderLabel, kDlgHidden), 165, 16, 31, 10),
        At(DlgEdit(kPlotOrder, kDlgHidden), 198, 13, 38, 13),
        spin,
        At(DlgDropDown(kPlotSideList, {}, kDlgHidden), 238, 13, 48, 55),
        At(DlgText(")", kPlotClosingText, kDlgHidden), 288, 16, 8, 10),
        At(DlgGroup("Against", -1, {}), 5, 41, 294, 138),
        DlgPlanTree(kPlotTree, 12, 52, 150, 120),
        DlgStepList(kStepList, 168, 52, 124, 120),
        At(DlgDefButton(1, "OK"), 70, 185, 50, 14),
        At(DlgButton(2, "Cancel"), 184, 185, 50, 14),
    };
    return t;
}

CLvxPlotDialog::CLvxPlotDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // The children must exist before the lookups below, which search the dialog by id.
    BuildDialogTemplate(this, Template(), PlotDialogControlFactory());
    m_tree = Child<CLvxScanningParameters>(this, kPlotTree);
    m_steps = Child<wxListCtrl>(this, kStepList);
    m_functions = Child<wxChoice>(this, kPlotFunctionList);
    AttachOrderControls(this);

    Bind(wxEVT_INIT_DIALOG, &CLvxPlotDialog::OnInitDialog, this);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpTopic(kHelpTopic); });
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnFunctionSelChange(); }, kPlotFunctionList);
    Bind(wxEVT_TREE_SEL_CHANGED, &CLvxPlotDialog::OnTreeSelChanged, this, kPlotTree);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CLvxPlotDialog::OnStepItemChanged, this, kStepList);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    CentreOnParent();
}

CLvxPlotDialog::~CLvxPlotDialog() {
    // The tree's items go before the dialog's members: their notifications find it doing
    // nothing.
    m_initialised = false;
    DestroyChildren();
}

// Without an open result the rules get polarization -1 and a null plan. The plan stays owned
// elsewhere and is used again on filling the tree and on OK, so it has to outlive the dialog's
// use.
void CLvxPlotDialog::InitForGraph(const CFunctionSet& graph) {
    IOpenResult* result = GetOpenResult();
    m_plan = result ? result->GetScanParams() : nullptr;
    m_rules.InitForGraph(graph.GetXType(), graph.GetYType(),
                         result ? result->GetPolarizationType() : -1, m_plan);
}

void CLvxPlotDialog::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    if (m_steps->GetColumnCount() == 0)
        m_steps->AppendColumn("Scanning steps", wxLIST_FORMAT_LEFT);
    // Multiplying first keeps the integer division useful: a client width of 200 gives 1800 / 10 =
    // 180, whereas 9 / 10 on its own would be 0.
    m_steps->SetColumnWidth(0, m_steps->GetClientSize().GetWidth() * 9 / 10);
    m_tree->SetPlan(m_plan);
    m_tree->BuildSubtree(kPlotTreeBuild.with1D, kPlotTreeBuild.highlightOnly,
                         kPlotTreeBuild.with1DLayerGroups);
    FillFunctionControls(this, m_rules.AllowedRows(), m_order);
    // Set after the tree and function list are filled, so that notifications from filling them are
    // ignored, but before the first leaf and step are selected, so that those selections are
    // handled.
    m_initialised = true;
    // Called by hand because selecting an entry of a wxChoice from code sends no event.
    OnFunctionSelChange();
    m_tree->SelectFirstLeaf(false);
    FillSteps();
    // Preselects the first step when none is selected. The selection event passes through
    // OnStepItemChanged, which tells m_rules about the step.
    if (m_steps->GetItemCount() > 0 && SelectedStep() < 0)
        m_steps->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnableOk();
}

void CLvxPlotDialog::OnFunctionSelChange() {
    ShowOrderControls(this, ShowsOrderControls(SelectedFunctionRow(m_functions)));
    EnableOk();
}

void CLvxPlotDialog::OnTreeSelChanged(wxTreeEvent& event) {
    event.Skip();
    if (!m_initialised || IsBeingDeleted())
        return;
    FillSteps();
    EnableOk();
}

// Clearing the list also drops the selected step, so SelectedStep() gives -1 until a row is
// picked; callers therefore refresh the OK button afterwards. Rows go in by index, which makes the
// list position the step number handed to the rules.
void CLvxPlotDialog::FillSteps() {
    m_steps->DeleteAllItems();
    const std::vector<std::string> rows =
        m_rules.StepRows(m_tree->GetModel(), m_tree->GetModel().GetSelection());
    for (size_t i = 0; i < rows.size(); ++i)
        m_steps->InsertItem(static_cast<long>(i), ToWx(rows[i]));
}

void CLvxPlotDialog::OnStepItemChanged(wxListEvent& event) {
    event.Skip();
    if (!m_initialised || event.GetIndex() < 0)
        return;
    m_rules.StepSelected(SelectedStep());
    EnableOk();
}

// The first selected row, or -1 when none is; starting from -1 makes the search include row 0.
int CLvxPlotDialog::SelectedStep() const {
    return static_cast<int>(m_steps->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

bool CLvxPlotDialog::IsReady() const {
    return m_rules.IsReady(m_tree->GetModel(), SelectedFunctionRow(m_functions), SelectedStep());
}

void CLvxPlotDialog::EnableOk() {
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(IsReady());
}

// The event isn't skipped, so wxDialog's own OK handling doesn't run and EndModal is the one way
// out with wxID_OK. The order is stored even if Accept refuses, and OnInitDialog fills the order
// control from it.
void CLvxPlotDialog::OnOK() {
    SPlotFunctionChoice choice;
    if (!ReadFunctionChoice(this, choice))
        return;
    m_order = choice.order;
    CPlotBuilder builder(m_plot, m_plan);
    if (m_rules.Accept(m_tree->GetModel(), choice, SelectedStep(), builder))
        EndModal(wxID_OK);
}
