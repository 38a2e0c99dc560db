// CMainFrame and the Solver: the link on the frame's endpoint, its commands, and the frame as
// the link's window.
#include "gui/core/project_doc.h"
#include "gui/core/results_tab.h"
#include "gui/core/solver_link.h"
#include "gui/core/solver_link_document.h"
#include "gui/input/lvx_in_params.h"
#include "gui/shell/data_exchange_base.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/frame_solver_window.h"
#include "gui/shell/lvx_task_received_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "platform/endpoint.h"

#include <wx/aui/auibar.h>
#include <wx/utils.h>

namespace {

// The active project document as the link works on it (null: none open, or not one the link
// can submit).
ISolverLinkDocument* ActiveLinkDocument() {
    // Asked anew at each call, so a switch of project is seen without the link being told.
    return GetActiveProjectDoc();
}

// The results tab of a frame whose Results tree is not one: it offers nothing and takes no
// result.
class CNoResultsTab : public IResultsTab {
public:
    void AddResultItem(const std::string&) override {}
    void ReloadGraphsItems() override {}
    void ReloadGraphs3DItems() override {}
    void ReloadOrderReportItems() override {}
    void ReloadTablesItems() override {}
};

// Stores (true) or shows (false) the fields of a view; a view without fields does nothing.
bool ExchangeFields(wxWindow* view, bool save) {
    // A null view and a view for which Of gives null both count as done, so a caller that stops on
    // false is not held up by a pane without fields.
    CDataExchangeBase* exchange = view != nullptr ? CDataExchangeBase::Of(view) : nullptr;
    return exchange == nullptr || exchange->UpdateData(save);
}

} // namespace

// The window comes first because the link is built on a reference to it, and Attach comes last
// because it needs the finished link. The link is handed the function ActiveLinkDocument instead
// of a document, so no project has to be open yet.
void CMainFrame::CreateSolverLink() {
    m_solverWindow = std::make_unique<CSolverWindow>(*this);
    m_solverLink = std::make_unique<CSolverLink>(*m_solverWindow, ActiveLinkDocument);
    m_solverLink->Attach(GetEndpointHandle());
}

bool CMainFrame::IsSolving() const {
    return m_solverLink != nullptr && m_solverLink->IsSolving();
}

bool CMainFrame::IsChecking() const {
    return m_solverLink != nullptr && m_solverLink->IsChecking();
}

// The search starts at the window itself, and the nearest CMainFrame decides. A null window, or a
// chain of parents without such a frame, counts as not busy.
bool IsFrameBusy(const wxWindow* window) {
    // Up through the parents, and from a dialog to the window that owns it.
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (const auto* frame = dynamic_cast<const CMainFrame*>(w))
            return frame->IsSolving() || frame->IsChecking();
    return false;
}

// A provider set in m_resultsStore takes precedence, and its answer stands even when it is null;
// the active document is asked only without a provider.
CLvxTaskParams* CMainFrame::GetResultsStore() const {
    if (m_resultsStore)
        return m_resultsStore();
    ISolverLinkDocument* document = ActiveLinkDocument();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

SProjectInput CMainFrame::GetProjectInput() const {
    if (m_projectInput)
        return m_projectInput();
    SProjectInput input;
    if (ISolverLinkDocument* document = ActiveLinkDocument()) {
        input.params = &document->GetInParams();
        input.plan = &document->GetScanParams();
    }
    return input;
}

void CMainFrame::OnCheck() {
    if (m_solverLink != nullptr)
        m_solverLink->OnCheck();
}

void CMainFrame::OnStart() {
    if (m_solverLink != nullptr)
        m_solverLink->OnStart();
}

void CMainFrame::OnStop() {
    if (m_solverLink != nullptr)
        m_solverLink->OnStop();
}

// ---- the frame as the link's window

bool CMainFrame::CSolverWindow::StoreRightPane() {
    return ExchangeFields(m_frame.GetRightPane(), true);
}

void CMainFrame::CSolverWindow::StoreScanningView() {
    // The view is fetched by id, so its fields are stored even while the pane shows another view.
    // The result of the exchange is dropped.
    if (m_frame.m_mainSplit != nullptr)
        ExchangeFields(m_frame.m_mainSplit->GetView(kScanningViewId), true);
}

bool CMainFrame::CSolverWindow::StoreMountingPage() {
    auto* optics = dynamic_cast<IMountingPageView*>(m_frame.GetRightPane());
    return optics == nullptr || optics->UpdateMountPage();
}

void CMainFrame::CSolverWindow::ReloadRightPane() {
    ExchangeFields(m_frame.GetRightPane(), false);
}

void CMainFrame::CSolverWindow::ActivateRightPane() {
    wxWindow* right = m_frame.GetRightPane();
    if (right == nullptr)
        return;
    // Two cases: a pane that is not yet the active view is made so, and that is all. If it is
    // active already, a form in it is told to take the focus again, except the view with id
    // kEmptyViewId.
    if (m_frame.GetActiveView() != right) {
        m_frame.SetActiveView(right);
        return;
    }
    auto* form = dynamic_cast<CFormViewEx*>(right);
    if (form != nullptr && m_frame.m_mainSplit != nullptr &&
        m_frame.m_mainSplit->GetViewId(form) != kEmptyViewId)
        form->ActivateFocus(form, nullptr);
}

void CMainFrame::CSolverWindow::UpdateLayersTabCommands() {
    CProjectView* project = m_frame.GetProjectView();
    if (project == nullptr || project->GetCurSel() != CProjectView::kLayersTab)
        return;
    if (CProjectTab* layers = project->GetTab(CProjectView::kLayersTab))
        layers->UpdateCommandStates();
}

void CMainFrame::CSolverWindow::RedockToolBars() {
    if (m_frame.IsIconized())
        return;
    for (wxAuiToolBar* bar : m_frame.m_toolBars)
        m_frame.RefreshToolBarDocking(bar);
    m_frame.m_panes.Update();
    // The bars are redocked in the reverse of the order in which they are made, the main bar last.
    // The Update before this loop applies the refreshed docking first, so the panes read here are
    // current.
    for (int bar : {kCalculationsBar, kGraphsBar, kGratingBar, kPictureBar, kMainBar}) {
        wxAuiToolBar* toolBar = m_frame.m_toolBars[bar];
        if (toolBar == nullptr)
            continue;
        const wxAuiPaneInfo& pane = m_frame.m_panes.GetPane(toolBar);
        // IsOk comes first because GetPane answers an invalid pane for a window the manager does
        // not hold; hidden bars stay where they are.
        if (pane.IsOk() && pane.IsShown())
            m_frame.RedockToolBarAtTop(toolBar);
    }
    m_frame.m_panes.Update();
}

void CMainFrame::CSolverWindow::SetWaitCursor(bool on) {
    // wxWidgets counts nested busy cursors, so a repeated request must not reach it. For the calls
    // on, on, off this gives one begin and one end; without the test the wait cursor would stay.
    if (on == m_waiting)
        return;
    m_waiting = on;
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void CMainFrame::CSolverWindow::Beep() {
    wxBell();
}

bool CMainFrame::CSolverWindow::AskResultName(std::string& name) {
    CLvxTaskReceivedDialog prompt(&m_frame);
    prompt.m_name = name;
    if (prompt.ShowModal() != wxID_OK)
        return false;
    name = prompt.m_name;
    return true;
}

IResultsTab& CMainFrame::CSolverWindow::GetResultsTab() {
    if (IResultsTab* tab = m_frame.GetResultsTab())
        return *tab;
    // A static object keeps the returned reference valid after the call, and callers need no test
    // for a missing tab.
    static CNoResultsTab none;
    return none;
}
