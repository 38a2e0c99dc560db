// CMainFrame's commands: the route of a command, the enabling rules applied to its menu item
// and button, the accelerators, the status-bar prompts of the tool buttons and the handlers of
// the frame's own table.
#include "common/helper_programs.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/print_margins.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/core/results_tab.h"
#include "gui/shell/command_forwarding.h"
#include "gui/shell/empty_view.h"
#include "gui/shell/indirect_painting.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "gui/shell/view_help.h"
#include "reports/in_params_xml_saver.h"

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/statusbr.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <vector>

namespace {

// The rich-text report view, where Select All and 32814 go.
constexpr int kReportViewId = 10;

// UpdateCommandUI and RunCommand both ask this, so the keys that go past the active view to a
// focused text entry are the same when a command is enabled and when it runs.
bool IsEditCommand(int id) {
    return id == kResEditCopy || id == kResEditCut || id == kResEditUndo;
}

// The walk starts at the window itself, so a window counts as inside itself, and null is inside
// nothing. It follows GetParent through top-level windows too: a field in a dialog whose parent is
// the frame lies inside the frame.
bool IsInsideWindow(const wxWindow* window, const wxWindow* ancestor) {
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

// The first text entry among a window and its descendants.
wxTextEntryBase* TextEntryIn(wxWindow* window) {
    // The text entry base is not a window class, so this is a cast across the object's bases and
    // needs the dynamic form. The search is depth first and tests a window before its children;
    // the window passed in must not be null.
    if (auto* entry = dynamic_cast<wxTextEntryBase*>(window))
        return entry;
    for (wxWindow* child : window->GetChildren())
        if (wxTextEntryBase* entry = TextEntryIn(child))
            return entry;
    return nullptr;
}

} // namespace

// ---- the route

void CMainFrame::BindCommands() {
    // The range takes the table's ids as consecutive and both its ends are bound, hence the - 1: a
    // table of 3 ids gives first, first + 1 and first + 2.
    const int first = CToolkitIdTable::kFirstToolkitId;
    const int last = first + LumavexToolkitIds().Count() - 1;
    Bind(wxEVT_MENU, &CMainFrame::OnCommandEvent, this, first, last);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommandEvent, this, first, last);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);

    // The keys of table 120 (the menu texts show some of them; the toolkit takes those from
    // the menu, the others, Ctrl+Tab among them, only from the frame's table).
    std::vector<wxAcceleratorEntry> keys;
    // The table names commands by resource id, while the menu events an accelerator raises carry
    // toolkit ids. The id is therefore converted here, and OnCommandEvent converts it back before
    // it looks for a target.
    for (const SAccelerator& key : MainFrameAccelerators())
        keys.emplace_back(key.flags, key.key, WxIdOfResource(key.commandId));
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));

    // The table is a map, so binding an id a second time silently replaces its first handler. The
    // handlers keep `this`, which is sound because the map is a member of the frame.
    auto on = [this](int id, std::function<void()> run) { m_frameCommands[id] = std::move(run); };
    for (int id : {32776, 32777, 32778})
        on(id, [this, id] { OnSwitchPane(id); });
    on(32771, [this] { OnToggleStatusPane(); });
    on(59392, [this] { OnToggleToolBar(kMainBar); });
    on(32789, [this] { OnToggleToolBar(kPictureBar); });
    on(32788, [this] { OnToggleToolBar(kGratingBar); });
    on(32804, [this] { OnToggleToolBar(kGraphsBar); });
    on(32791, [this] { OnToggleToolBar(kCalculationsBar); });
    on(59393, [this] { OnToggleStatusBar(); });
    on(32858, [this] { OnToggleHeader(); });
    on(32859, [this] { OnToggleFooter(); });
    on(32881, [this] { OnToggleIndirectPainting(); });
    on(32772, [this] { OnStartIndexelle(); });
    on(32773, [this] { OnStartSulcarel(); });
    on(32827, [this] { OnHelpTopics(); });
    on(32879, [this] { OnExportXml(); });
    on(32800, [this] { OnAddGraphTable(); });
    on(32801, [this] { OnRemoveGraphTable(); });
    on(32803, [this] { OnRestoreGraphsTables(); });
    on(32802, [this] { OnSaveGraphsTables(); });
    on(32792, [this] { OnCheck(); });
    on(32775, [this] { OnStart(); });
    on(32790, [this] { OnStop(); });
    on(32795, [this] { OnRestoreInput(); });
    on(32810, [this] { OnDeleteResults(); });
    on(32817, [this] { OnCopyResultsFiles(); });
    on(32818, [this] { OnObtainResultsFile(); });
    on(32882, [this] { OnSelectAll(); });
    // These six differ only in the member function called, so each row pairs a command id with
    // that function and the loop below makes the handlers.
    const std::pair<int, bool (IResultsTab::*)()> reports[] = {
        {32819, &IResultsTab::SaveFarFieldReport},    {32821, &IResultsTab::SaveNearFieldReport},
        {32823, &IResultsTab::SaveInputReport},       {32820, &IResultsTab::ExportFarFieldReport},
        {32822, &IResultsTab::ExportNearFieldReport}, {32824, &IResultsTab::ExportInputReport},
    };
    // The array is local to BindCommands and the handlers run long after it is gone, so the member
    // pointer is copied into the lambda. The init-capture gives the lambda its own copy, since
    // C++17 has no plain capture of a structured binding.
    for (const auto& [id, report] : reports)
        on(id, [this, report = report] {
            if (IResultsTab* tab = GetResultsTab())
                (tab->*report)();
        });
    on(32814, [this] {
        if (m_mainSplit != nullptr)
            SendCommandTo(m_mainSplit->GetView(kReportViewId), 32814, this);
    });
    // The picture tools and zoom extents belong to the view on the right.
    for (int id : {32782, 32779, 32780, 32781, 32794})
        on(id, [this, id] { PostCommandTo(GetRightPane(), id, this); });
    // The layer-tree commands go to the project view whichever view is active, and the focus is
    // moved there before the command is handed over.
    for (int id : CProjectView::kTreeCommands)
        on(id, [this, id] {
            if (m_projectView == nullptr)
                return;
            m_projectView->SetFocus();
            PostCommandTo(m_projectView, id, this);
        });
    // This range also spans ids bound above, such as 32858, 32859, 32879, 32881 and 32882.
    // IsForwardedResultsCommand has to be false for those, or this loop would replace their
    // handlers with OnResultsCommand.
    for (int id = 32828; id <= 32914; ++id)
        if (IsForwardedResultsCommand(id))
            on(id, [this, id] { OnResultsCommand(id); });
}

// An empty function is erased rather than stored, because HasOwnHandler only looks whether the id
// is in the map: a stored empty one would keep the command enabled, and calling it would throw.
void CMainFrame::SetApplicationCommand(int commandId, std::function<void()> run) {
    if (run)
        m_applicationCommands[commandId] = std::move(run);
    else
        m_applicationCommands.erase(commandId);
}

// BindCommands fills the frame's table without looking at the views, so for the ids in the switch
// an entry in the table does not prove that anything can take the command. Those ids must pass the
// extra test first; the others are decided by the two tables alone.
bool CMainFrame::HasOwnHandler(int commandId) const {
    // Commands the frame hands on to a view or the Results tab do something only once that
    // part is the program's own, not a placeholder.
    switch (commandId) {
    case 32818:
        if (GetResultsTab() == nullptr)
            return false;
        break;
    case 32814:
    case 32882: {
        wxWindow* report = m_mainSplit != nullptr ? m_mainSplit->GetView(kReportViewId) : nullptr;
        if (report == nullptr || dynamic_cast<CPlaceholderView*>(report) != nullptr)
            return false;
        break;
    }
    default:
        break;
    }
    return m_frameCommands.count(commandId) != 0 || m_applicationCommands.count(commandId) != 0;
}

// A read-only field is returned as well, so a caller that wants to change the text has to ask
// IsEditable. Focus in a window outside the frame gives null, and so does a focused control that
// is no text entry.
wxTextEntry* CMainFrame::FocusedTextEntry() const {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || !IsInsideWindow(focus, this))
        return nullptr;
    return dynamic_cast<wxTextEntry*>(focus);
}

IResultsTab* CMainFrame::GetResultsTab() const {
    if (m_projectView == nullptr)
        return nullptr;
    // The cast gives null both for a missing tab and for one that does not implement IResultsTab,
    // so callers need only the one null check.
    return dynamic_cast<IResultsTab*>(m_projectView->GetTab(CProjectView::kResultsTab));
}

// This asks the tab through its base class, so a selection is reported even when the tab does not
// implement IResultsTab and GetResultsTab gives null.
bool CMainFrame::IsResultSelected() const {
    CProjectTab* tree =
        m_projectView != nullptr ? m_projectView->GetTab(CProjectView::kResultsTab) : nullptr;
    return tree != nullptr && tree->GetSelection().IsOk();
}

// The result is a snapshot for immediate use. It holds a pointer to the frame's command-state map
// and a function that keeps the raw tab pointer, so it must not be stored beyond the call that
// asked for it.
SFrameCommandState CMainFrame::GetRuleState() const {
    SFrameCommandState s;
    s.tab = m_projectView != nullptr ? m_projectView->GetCurSel() : -1;
    s.solving = IsSolving();
    s.checking = IsChecking();
    s.restoringInput = m_restoringInput;
    s.resultSelected = IsResultSelected();
    s.textReportShown = m_mainSplit != nullptr && GetRightPane() != nullptr &&
                        m_mainSplit->GetViewId(GetRightPane()) == kReportViewId;
    IResultsTab* tab = GetResultsTab();
    // The tab is questioned only while it is the one turned to. On another tab the result fields
    // keep the defaults of SFrameCommandState, even if an item is still selected in the results
    // tree.
    if (tab != nullptr && s.tab == CProjectView::kResultsTab) {
        s.resultOpen = tab->HasOpenResult();
        s.resultsCommandEnabled = [tab](int id) { return tab->IsCommandEnabled(id); };
        // The tab's answers about adding, removing, loading and saving are asked for only with an
        // item selected; otherwise they stay at their defaults.
        if (s.resultSelected) {
            SResultsTabAnswers& a = s.results;
            a.canAddGraph = tab->CanAddGraph();
            a.canAddTable = tab->CanAddTable();
            a.canAddGraph3D = tab->CanAddGraph3D();
            a.canRemoveGraph = tab->CanRemoveGraph();
            a.canRemoveTable = tab->CanRemoveTable();
            a.canRemoveGraph3D = tab->CanRemoveGraph3D();
            a.canLoadGraphs = tab->CanLoadGraphs();
            a.canLoadGraphs3D = tab->CanLoadGraphs3D();
            a.canLoadTables = tab->CanLoadTables();
            a.canSaveGraphs = tab->CanSaveGraphs();
            a.canSaveGraphs3D = tab->CanSaveGraphs3D();
            a.canSaveTables = tab->CanSaveTables();
            // The loaded result's graphs or tables changed, as the tree or the store knows it.
            CLvxTaskParams* store = GetResultsStore();
            // The tree is asked first and the store only when the tree says no. A store whose task
            // name is kNoResultName has no loaded result, so its modified flags are not looked at.
            a.selectedResultModified =
                tab->IsSelectedResultModified() ||
                (store != nullptr && store->GetTaskName() != kNoResultName &&
                 (store->AreGraphsModified() != 0 || store->AreTablesModified() != 0));
        }
    }
    // The shared table of instances is read only for the one command that asks it
    // (UpdateCommandUI), not at every update of every button.
    s.runningInstances = 0;
    // The rules read the live map through this pointer; nothing is copied, which matters because
    // this runs for every update that the active view leaves unanswered.
    s.commandStates = &m_commandStates;
    s.statusPaneShown = m_statusSplit != nullptr && m_statusSplit->IsStatusPaneShown();
    s.statusBarShown = GetStatusBar() != nullptr && GetStatusBar()->IsShown();
    s.headerOn = m_printMargins != nullptr && m_printMargins->GetHeader();
    s.footerOn = m_printMargins != nullptr && m_printMargins->GetFooter();
    const SIndirectPaintingHook* painting = GetIndirectPaintingHook();
    s.indirectPainting = painting != nullptr && painting->get();
    for (int bar = 0; bar < kToolBarCount; ++bar) {
        if (m_toolBars[bar] == nullptr)
            continue;
        // GetPane has no const form, so the cast only makes the lookup possible and the pane is
        // just read. For a bar the manager does not know, it returns a pane that is not IsOk,
        // which counts as not shown.
        const wxAuiPaneInfo& pane = const_cast<wxAuiManager&>(m_panes).GetPane(m_toolBars[bar]);
        s.toolBarShown[bar] = pane.IsOk() && pane.IsShown();
    }
    return s;
}

// The first of three parties to answer decides: the focused text entry for the edit commands, then
// the active view, then the frame's rule together with HasOwnHandler. RunCommand goes through its
// targets in the same order, and the two must stay in step, or a command would be shown enabled
// for one target and run by another.
void CMainFrame::UpdateCommandUI(wxUpdateUIEvent& event) {
    const int id = ResourceIdOfWx(event.GetId());
    // The editing keys are the focused edit field's own.
    if (IsEditCommand(id)) {
        if (wxTextEntry* entry = FocusedTextEntry()) {
            // Copy stays available in a read-only field; Cut and Undo need one that can be edited.
            event.Enable(id == kResEditCopy || entry->IsEditable());
            return;
        }
    }
    // The active view decides what it handles itself.
    if (wxWindow* view = m_activeView.get()) {
        // The view is asked with a fresh event, so that GetSetEnabled tells whether the view
        // itself answered, and the caller's event stays untouched when it did not.
        wxUpdateUIEvent asked(event.GetId());
        asked.SetEventObject(this);
        // Local processing keeps the event from climbing to the parent windows. An update the view
        // leaves would otherwise reach the frame's own binding, which calls this method again.
        view->GetEventHandler()->ProcessEventLocally(asked);
        // Only a call of Enable counts as an answer. A view that sets just the check mark is
        // passed over, and the frame's rule decides both.
        if (asked.GetSetEnabled()) {
            event.Enable(asked.GetEnabled());
            if (asked.GetSetChecked() && event.IsCheckable())
                event.Check(asked.GetChecked());
            return;
        }
    }
    SFrameCommandState state = GetRuleState();
    if (id == 32810)
        state.runningInstances = CountRunningInstances();
    // A rule that leaves the id undecided does not forbid it: an undecided command with a handler
    // is enabled, one without is disabled. A decided rule needs both its own yes and a handler.
    const SCommandUpdate rule = GetFrameCommandUpdate(id, state);
    // A command that neither the frame nor the application handles stays disabled, whatever
    // its rule would allow.
    event.Enable((!rule.decided || rule.enabled) && HasOwnHandler(id));
    // Only check items take a check mark (a menu's plain items refuse one).
    if (rule.check && event.IsCheckable())
        event.Check(*rule.check);
}

// The question goes through the same code that updates the menu items and buttons, so what the
// user sees and what RunCommand allows follow the same rules. An event on which nobody called
// Enable counts as disabled.
bool CMainFrame::IsCommandEnabled(int commandId) {
    wxUpdateUIEvent update(WxIdOfResource(commandId));
    update.SetEventObject(this);
    UpdateCommandUI(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

// False means either that the command is disabled now or that no target took it; the caller cannot
// tell the two apart.
bool CMainFrame::RunCommand(int commandId) {
    // A command runs only when its rule holds now: a key gives commands whose button is
    // disabled too.
    if (!IsCommandEnabled(commandId))
        return false;
    if (IsEditCommand(commandId)) {
        // With a text entry focused the route ends here, whether or not there was anything to
        // copy, cut or undo. Without one, the edit command goes on to the active view like the
        // others.
        if (wxTextEntry* entry = FocusedTextEntry()) {
            if (commandId == kResEditCopy)
                entry->Copy();
            else if (commandId == kResEditCut)
                entry->Cut();
            else
                entry->Undo();
            return true;
        }
    }
    // The view comes before the frame's table, so it can take over an id that the frame handles as
    // well. Only a command it does not take goes further.
    if (wxWindow* view = m_activeView.get())
        if (SendCommandTo(view, commandId, this))
            return true;
    // The frame's table is searched before the application's, so for an id in both only the
    // frame's handler runs.
    if (const auto own = m_frameCommands.find(commandId); own != m_frameCommands.end()) {
        own->second();
        return true;
    }
    // The stored function is called in place, inside the map. It must not replace or take back its
    // own command while it runs, since that would destroy the function being executed.
    if (const auto app = m_applicationCommands.find(commandId);
        app != m_applicationCommands.end()) {
        app->second();
        return true;
    }
    return false;
}

// The frame marks the commands it hands out by putting itself as the event object. Without this
// test, a command that a view left would come back here, go to RunCommand and be sent to the same
// view again, without end.
void CMainFrame::OnCommandEvent(wxCommandEvent& event) {
    // A command the frame handed to a view and the view left comes back up here: it ends.
    if (event.GetEventObject() == this)
        return;
    RunCommand(ResourceIdOfWx(event.GetId()));
}

void CMainFrame::OnUpdateCommandEvent(wxUpdateUIEvent& event) {
    UpdateCommandUI(event);
}

// HasAnyModifiers counts Shift too, so Shift+F1 is passed on like the other keys.
void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // F1 that no view took (the form views open their own topic).
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        OnHelpTopics();
        return;
    }
    // A char hook that is not skipped swallows the key. Without this, neither the controls nor the
    // accelerators would receive any key that reaches this handler.
    event.Skip();
}

void CMainFrame::BindToolBarPrompts(wxAuiToolBar* bar) {
    // The prompt of the button under the pointer stands in the status bar while it is there,
    // as a menu item's does while it is highlighted.
    bar->Bind(wxEVT_MOTION, [this, bar](wxMouseEvent& event) {
        wxAuiToolBarItem* item = bar->FindToolByPosition(event.GetX(), event.GetY());
        // The gap between tools and a separator both read as -1, the same value as "no prompt
        // shown", so moving onto either takes the prompt away.
        const int id = item != nullptr && item->GetKind() != wxITEM_SEPARATOR ? item->GetId() : -1;
        // Motion events arrive for each small movement, so the status bar is touched only when the
        // tool changes: crossing one button in twenty steps sets its prompt once.
        if (id != m_promptedTool) {
            m_promptedTool = id;
            if (id == -1)
                DoGiveHelp(wxString(), false);
            else
                DoGiveHelp(item->GetLongHelp(), true);
        }
        // The toolbar needs the motion itself for its hover drawing and its drags, so the event
        // goes on.
        event.Skip();
    });
    bar->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        // Leaving a bar while no prompt is up must not touch the status bar, which may be showing
        // some other text.
        if (m_promptedTool != -1) {
            m_promptedTool = -1;
            DoGiveHelp(wxString(), false);
        }
        event.Skip();
    });
}

void CMainFrame::ReportFailure(const char* text) {
    ReportMessage(text, "Lumavex error", EMessageIcon::Warning);
}

// ---- panes and bars

void CMainFrame::OnSwitchPane(int commandId) {
    wxWindow* project = m_projectView;
    wxWindow* right = GetRightPane();
    // A hidden status pane is represented by null, which drops it from the moves below. As
    // `active` is checked against null before the comparisons, it can never match a hidden pane by
    // accident.
    wxWindow* status = m_statusSplit != nullptr && m_statusSplit->IsStatusPaneShown()
                           ? static_cast<wxWindow*>(GetStatusView())
                           : nullptr;
    wxWindow* active = m_activeView.get();
    if (active == nullptr)
        return;
    wxWindow* next = nullptr;
    if (commandId == 32776) {
        // There is no pane above the project view for this command to go to, so from there it
        // shows or hides the status pane and leaves the active view alone.
        if (active == project) {
            OnToggleStatusPane();
            return;
        }
        next = active == right ? project : active == status ? right : nullptr;
    } else if (commandId == 32777) {
        // Next goes project, right, status and back to project. With the status pane hidden it
        // alternates between project and right.
        if (active == project)
            next = right;
        else if (active == right)
            next = status != nullptr ? status : project;
        else if (active == status)
            next = project;
    } else if (commandId == 32778) {
        // Previous is the same ring the other way round: project, status, right, project, with the
        // right pane following the project view directly when the status pane is hidden.
        if (active == project)
            next = status != nullptr ? status : right;
        else if (active == right)
            next = project;
        else if (active == status)
            next = right;
    }
    // `next` stays null when the active view is none of the three, and the command then does
    // nothing.
    if (next != nullptr)
        SetActiveView(next);
}

void CMainFrame::OnToggleStatusPane() {
    if (m_statusSplit != nullptr)
        m_statusSplit->ShowStatusPane(!m_statusSplit->IsStatusPaneShown());
}

void CMainFrame::OnToggleToolBar(int bar) {
    if (bar < 0 || bar >= kToolBarCount || m_toolBars[bar] == nullptr)
        return;
    // This has to be a reference: the change below must land in the manager's own record of the
    // pane, and a copy would be lost.
    wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[bar]);
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    // Show only changes the pane's record; the bar appears or disappears when the manager lays the
    // panes out again.
    m_panes.Update();
}

void CMainFrame::OnToggleStatusBar() {
    wxStatusBar* bar = GetStatusBar();
    if (bar == nullptr)
        return;
    bar->Show(!bar->IsShown());
    // The client area takes the bar's place, or gives it back.
    SendSizeEvent();
}

void CMainFrame::OnToggleHeader() {
    if (m_printMargins != nullptr)
        m_printMargins->SetHeader(!m_printMargins->GetHeader());
}

void CMainFrame::OnToggleFooter() {
    if (m_printMargins != nullptr)
        m_printMargins->SetFooter(!m_printMargins->GetFooter());
}

void CMainFrame::OnToggleIndirectPainting() {
    if (const SIndirectPaintingHook* hook = GetIndirectPaintingHook())
        hook->toggle();
}

// ---- the editors and the help

void CMainFrame::StartEditor(int pathIndex, const char* program, const char* title,
                             const char* failure) {
    // A program that does not start: its folder is forgotten and asked for again, until the
    // user cancels the question or the program runs.
    for (;;) {
        const int result = LaunchHelperProgram(pathIndex, program, nullptr, program, title);
        if (result == LaunchCancelled || result == LaunchStarted)
            return;
        ReportMessage(failure, "Lumavex error", EMessageIcon::Error);
        CRegistry().DeletePath(pathIndex);
    }
}

void CMainFrame::OnStartIndexelle() {
    StartEditor(CRegistry::PathIndexelle, "indexelle",
                "Select folder containing Indexelle (indexelle)", "Can't start Indexelle");
}

void CMainFrame::OnStartSulcarel() {
    StartEditor(CRegistry::PathSulcarel, "sulcarel", "Select folder containing Sulcarel (sulcarel)",
                "Can't start Sulcarel");
}

void CMainFrame::OnHelpTopics() {
    OpenHelpTopic(kHelpTopic);
}

// ---- the project

void CMainFrame::OnExportXml() {
    // An active project document is required even when SetProjectInput has supplied another source
    // for the input.
    if (GetActiveProjectDoc() == nullptr)
        return;
    const SProjectInput input = GetProjectInput();
    if (input.params == nullptr)
        return;
    CLvxFileDialog dialog(false, kFileKindXml, true, nullptr);
    if (dialog.DoModal() != wxID_OK)
        return;
    const std::string path = dialog.GetPathWithDefaultExtension();
    bool saved = false;
    {
        // The braces end the busy cursor before the failure message opens, so the user answers
        // that message with the normal pointer.
        wxBusyCursor wait;
        saved = CInParamsXMLSaver::SaveToFile(path.c_str(), input.params, input.plan);
    }
    if (!saved)
        ReportMessage("Failed to save XML file!", "Lumavex error", EMessageIcon::Error);
}

// ---- the results tab

void CMainFrame::OnAddGraphTable() {
    IResultsTab* tab = GetResultsTab();
    if (tab == nullptr)
        return;
    // The three kinds are tried independently, so one command may add several. A kind that cannot
    // be added now is passed over silently; only an attempt that fails is reported, and it does
    // not stop the others.
    if (tab->CanAddGraph() && !tab->AddGraph())
        ReportFailure("Can't add graph!");
    if (tab->CanAddTable() && !tab->AddTable())
        ReportFailure("Can't add table!");
    if (tab->CanAddGraph3D() && !tab->AddGraph3D())
        ReportFailure("Can't add graph 2D Scan!");
}

void CMainFrame::OnRemoveGraphTable() {
    IResultsTab* tab = GetResultsTab();
    if (tab == nullptr)
        return;
    // As in OnAddGraphTable, each kind is asked just before its own attempt, so a later question
    // sees what the earlier removals left.
    if (tab->CanRemoveGraph() && !tab->RemoveGraph())
        ReportFailure("Can't remove graph!");
    if (tab->CanRemoveTable() && !tab->RemoveTable())
        ReportFailure("Can't remove table!");
    if (tab->CanRemoveGraph3D() && !tab->RemoveGraph3D())
        ReportFailure("Can't remove 3D graph!");
}

void CMainFrame::OnRestoreGraphsTables() {
    IResultsTab* tab = GetResultsTab();
    if (tab == nullptr)
        return;
    // Again only an attempt that fails gives a message, and the remaining kinds are still loaded
    // after it.
    if (tab->CanLoadGraphs() && !tab->LoadGraphs())
        ReportFailure("Can't load graphs!");
    if (tab->CanLoadGraphs3D() && !tab->LoadGraphs3D())
        ReportFailure("Can't load graphs 3D!");
    if (tab->CanLoadTables() && !tab->LoadTables())
        ReportFailure("Can't load tables!");
}

void CMainFrame::OnSaveGraphsTables() {
    CLvxTaskParams* store = GetResultsStore();
    const std::string name = store != nullptr ? store->GetTaskName() : std::string();
    // The other instances showing this result are offered what was saved (commands 2 and 4).
    auto tell = [&name](int32_t command) {
        // No message goes out when there is no store or its task name is empty. Plain graphs and
        // 3D graphs share command 2, so saving both sends it twice; tables send command 4.
        if (!name.empty())
            CMISyncP_CommandAndString(command, name).Send(false);
    };
    if (IResultsTab* tab = GetResultsTab()) {
        if (tab->CanSaveGraphs()) {
            if (tab->SaveGraphs())
                tell(2);
            else
                ReportFailure("Can't save graphs!");
        }
        if (tab->CanSaveGraphs3D()) {
            if (tab->SaveGraphs3D())
                tell(2);
            else
                ReportFailure("Can't save graphs 3D!");
        }
        if (tab->CanSaveTables()) {
            if (tab->SaveTables())
                tell(4);
            else
                ReportFailure("Can't save tables!");
        }
    }
    // This stands outside the test for the tab, so the store's own modified graphs and tables are
    // saved even when the project pane offers no results tab.
    SaveModifiedSideFiles();
}

void CMainFrame::SaveModifiedSideFiles() {
    CLvxTaskParams* store = GetResultsStore();
    if (store == nullptr || store->GetTaskName() == kNoResultName)
        return;
    const std::string name = store->GetTaskName();
    if (store->AreGraphsModified()) {
        // The store has one modified flag for both kinds of graph, so both files are written when
        // either kind changed. Only a return of 1 counts as saved, and a failure of one does not
        // keep the other from being tried.
        if (store->SaveGraphs3D(name) != 1)
            ReportFailure("Can't save graphs 3D!");
        if (store->SaveGraphs(name) != 1)
            ReportFailure("Can't save graphs!");
    }
    if (store->AreTablesModified() && store->SaveTables(name) != 1)
        ReportFailure("Can't save tables!");
}

void CMainFrame::OnProjectTabChanged(int tab) {
    EnableTreeCommands(tab == CProjectView::kLayersTab ? 1 : 0);
    // Leaving the results for the project's input: what was changed in the loaded result's
    // graphs and tables is kept in its files now (never at an idle update of a button).
    if (tab == CProjectView::kGeneralTab)
        SaveModifiedSideFiles();
}

void CMainFrame::OnRestoreInput() {
    if (!m_inputRestorer)
        return;
    // The project's restorer decides when New runs and gets this function for it. The flag must be
    // up before RunCommand, which reads it through GetRuleState when it checks the rule. The value
    // returned says only that a target took the command, not that a new project was made.
    m_inputRestorer([this] {
        // New asks to save the project and makes the new one; the flag is down again before
        // the input is copied, whatever New did.
        m_restoringInput = true;
        const bool ran = RunCommand(kResFileNew);
        m_restoringInput = false;
        return ran;
    });
}

void CMainFrame::OnDeleteResults() {
    CLvxTaskParams* store = GetResultsStore();
    if (store == nullptr || store->GetTaskName() == kNoResultName)
        return;
    const std::string name = store->GetTaskName();
    SMessageBox ask;
    ask.text = "\"" + name + "\" will be deleted. Are you sure?";
    ask.caption = "Lumavex";
    ask.icon = EMessageIcon::Question;
    ask.buttons = EMessageButtons::YesNo;
    // No is the default button, so pressing Enter at once deletes nothing, and any answer other
    // than Yes leaves the files alone.
    ask.defaultButton = EMessageAnswer::No;
    if (ReportMessage(ask) != EMessageAnswer::Yes)
        return;
    if (store->DeleteTaskFiles(name) != RESULT_OK)
        ReportFailure("Can't delete task!");
    if (m_projectView != nullptr) {
        if (CProjectTab* results = m_projectView->GetTab(CProjectView::kResultsTab)) {
            // The list is refreshed after a failed deletion too, so it is brought up to date in
            // both cases, and the selection is handled only after that.
            results->RefreshResultsList();
            results->OnSelectionChanged();
        }
    }
}

void CMainFrame::OnCopyResultsFiles() {
    if (IResultsTab* tab = GetResultsTab())
        if (!tab->CopyResultsFilesTo())
            ReportFailure("Can't save file(s)!\nPlease check filenames");
}

void CMainFrame::OnObtainResultsFile() {
    // A failed obtain is told as a failed copy is: it does not pass for success.
    if (IResultsTab* tab = GetResultsTab())
        if (!tab->ObtainResultsFile())
            ReportFailure("Can't save file(s)!\nPlease check filenames");
}

void CMainFrame::OnSelectAll() {
    wxWindow* report = m_mainSplit != nullptr ? m_mainSplit->GetView(kReportViewId) : nullptr;
    if (report == nullptr)
        return;
    // The view may be the text entry itself or merely contain it, and the search covers both.
    wxTextEntryBase* text = TextEntryIn(report);
    // Casting null gives null, so the branch below serves both a view without a text entry and an
    // entry that is no window: the view itself then gets the focus.
    if (auto* window = dynamic_cast<wxWindow*>(text))
        window->SetFocus();
    else
        report->SetFocus();
    if (text != nullptr)
        text->SelectAll();
}

void CMainFrame::OnResultsCommand(int commandId) {
    // The project view gets the command whether or not it is the active view, and unlike the
    // layer-tree commands this does not move the focus. If the view leaves it, OnCommandEvent ends
    // it, since the frame is the event's object.
    SendCommandTo(m_projectView, commandId, this);
}
