// CMainFrame: Lumavex's one main window.
//
// Five toolbars (Main, Picture, Grating, Graphs & Tables, Calculations & Results) are panes of
// the toolkit's pane manager, docked in one row at the top at every start; the status bar has
// one stretching pane for the prompts. The client area is a status splitter (the status view
// below) around the main splitter: the project pane left and the right pane, where one of the
// fourteen views is shown by view id. The frame keeps its size, its maximised state and its
// pane sizes in the settings, tracks which view is active (the project view, the right pane or
// the status view), owns the endpoint through which other programs reach the window, and holds
// the command-state map in which the views record which of their tool commands are available.
// It owns the Solver link (CSolverLink, gui/core/solver_link.h) and is its window: the
// endpoint's packets and posted messages go to the link, which runs Check, Start and Stop for
// the active project document and tells the frame what to show.
// It is the frame the project document asks (IProjectFrame, gui/core/project_frame.h).
//
// Commands come from the menus, the tool buttons and the accelerators (toolkit ids of
// Lumavex's id table, lvx_command_ids.h; resource ids everywhere else) and run only when their
// rule holds at that moment (frame_command_rules.h). They route as the document framework
// routed them: the focused edit field takes the edit commands (Copy, Cut, Undo); then the
// active view (the project view, the right pane or the status view), the frame's own table,
// the application's commands. A command no target handles is disabled. Commands the frame
// forwards to a view reach that view alone, with the frame as the event's object.
//
//   auto* frame = new CMainFrame;              // the stored size, before anything is created
//   if (!frame->Create(views)) { frame->Destroy(); refuse the start; }
#pragma once

#include "gui/core/frame_command_rules.h"
#include "gui/core/project_frame.h"
#include "gui/shell/view_factories.h"

#include "platform/message.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class AW_CMultiViewSplitter;
class CInParams;
class CLvxTaskParams;
class CSolverLink;
class CPrintMargins;
class CProjectView;
class CScanParams;
class IResultsTab;
class CStatusPaneSplit;
class CStatusView;
class wxAuiToolBar;
class wxTextEntry;

namespace platform {
class Endpoint;
}

// What the scanning view (view 5) offers the frame and the other views: its plan tree rebuilt
// from the root and its parameter list refilled, after the project's parameters were loaded or
// restored; its buttons, unit list and value fields brought up to date for the selected item
// (after another view changed what they show, as the accuracy view's calculation mode does).
class IScanningPlanView {
public:
    virtual ~IScanningPlanView() = default;
    virtual void RebuildPlan() = 0;
    virtual void UpdateControls() = 0;
};

// What the optics view offers the frame before a task is submitted: its current mounting page
// stores its controls (false: that failed, the page has said why).
class IMountingPageView {
public:
    virtual ~IMountingPageView() = default;
    virtual bool UpdateMountPage() = 0;
};

// The project's input and plan, as the XML export writes them (null: no document).
struct SProjectInput {
    CInParams* params = nullptr;
    CScanParams* plan = nullptr;
};

class CMainFrame : public wxFrame, public IProjectFrame {
public:
    static constexpr int kEmptyViewId = 1;
    static constexpr int kScanningViewId = 5;
    static constexpr int kRightPaneViewCount = 14;
    // The toolbars in the order they are made and docked.
    enum EToolBar { kMainBar = 0, kPictureBar, kGratingBar, kGraphsBar, kCalculationsBar };
    static constexpr int kToolBarCount = 5;
    // Defaults of the pane sizes when none is stored.
    static constexpr int kDefaultProjectPane = 200;
    static constexpr int kDefaultStatusPane = 100;

    // The window, sized from "MainFrame.Width" and "MainFrame.Height" when both are stored (the
    // toolkit's default size otherwise); nothing inside it yet.
    CMainFrame();
    ~CMainFrame() override;

    // Makes the toolbars, the status bar, the splitters and their views; false when any of them
    // cannot be made (the program does not start; destroy the frame).
    bool Create(const SViewFactories& views);

    // The three views of the panes.
    CProjectView* GetProjectView() const;
    wxWindow* GetRightPane() const;
    CStatusView* GetStatusView() const;
    CStatusPaneSplit* GetStatusSplitter() const { return m_statusSplit; }
    AW_CMultiViewSplitter* GetMainSplitter() const { return m_mainSplit; }
    wxAuiManager& GetPaneManager() { return m_panes; }
    wxAuiToolBar* GetToolBar(int bar) const;

    // The frame's active view: the view commands go to first. Activating a view gives it the
    // focus; the form views and the status view learn what was active before.
    void SetActiveView(wxWindow* view);
    wxWindow* GetActiveView() const { return m_activeView; }

    // The views' initial update after the project was made new or opened: each form view of
    // the right pane is given the active project document first.
    void InitialUpdateViews();

    // ---- what the project document asks (IProjectFrame)
    // The scanning view's plan tree and parameter list, after parameters were loaded.
    void RefreshScanningView() override;
    // The focus goes to the scanning view when it is shown, else to the project view: the
    // field that had it stores what is being typed.
    void FocusScanningView() override;
    void ClearStatusView() override;
    // Set by the Restore input command around the new project it makes.
    bool IsRestoringInput() const override { return m_restoringInput; }
    void SetRestoringInput(bool restoring) { m_restoringInput = restoring; }
    // Every form view of the right pane shows the project again.
    void UpdateAllViews() override;
    int CountFormViews() const override;

    // ---- toolbars
    // Docks `bar` right of `left` in its row (without a neighbour, in the default place: the
    // top row).
    void DockControlBarLeftOf(wxAuiToolBar* bar, wxAuiToolBar* left);
    // Docks a bar that floats back at the top, in its place there.
    void RedockToolBarAtTop(wxAuiToolBar* bar);
    // Ends a drag or resize of the bar that is under way, as a mouse release would.
    void RefreshToolBarDocking(wxAuiToolBar* bar);

    // ---- the command-state map: command id (resource id) -> available; absent reads 0.
    int GetCommandState(int commandId) const;
    void SetCommandState(int commandId, int state) { m_commandStates[commandId] = state; }
    // The picture tools and the graph switches unavailable.
    void DisablePictureCommands();
    // The five layer-tree commands set to `value`.
    void EnableTreeCommands(int value);
    // The Picture toolbar shows the tool a picture view uses.
    void SelectToolNone();
    void SelectToolRotate();
    void SelectToolMove();
    void SelectToolZoom();

    // ---- commands (resource ids)
    // The frame's state as the enabling rules read it now.
    SFrameCommandState GetRuleState() const;
    // Whether the command may run now (as its menu item and button show it).
    bool IsCommandEnabled(int commandId);
    // The update of a command's menu item or button (a toolkit id).
    void UpdateCommandUI(wxUpdateUIEvent& event);
    // Runs a command as a menu, a button or a key gives it, when its rule holds now; true when
    // a target took it.
    bool RunCommand(int commandId);
    // The application object's commands, the last target of the route (an empty `run` takes
    // the command back: it is disabled again).
    void SetApplicationCommand(int commandId, std::function<void()> run);
    // The results tree of the project pane as the commands reach it (null: the registered tree
    // does not offer it).
    IResultsTab* GetResultsTab() const;
    // An item is selected in the results tree.
    bool IsResultSelected() const;
    // The print margins whose header and footer 32858 and 32859 switch (the application's;
    // null: none).
    void SetPrintMargins(CPrintMargins* margins) { m_printMargins = margins; }
    // Where the XML export takes the project from (empty: from the active project document
    // as the Solver link sees it, when there is one).
    void SetProjectInput(std::function<SProjectInput()> input) {
        m_projectInput = std::move(input);
    }
    SProjectInput GetProjectInput() const;
    // The results store of the open project whose files the store commands write and delete
    // (empty: the active project document's, as the Solver link sees it; null: none).
    void SetResultsStore(std::function<CLvxTaskParams*()> store) {
        m_resultsStore = std::move(store);
    }
    CLvxTaskParams* GetResultsStore() const;
    // How the active project takes back the input of the loaded result (Restore input): it
    // marks its restore request, runs `makeNewProject` (the frame's New, true when it ran) and,
    // when the new project was made for the restore, copies the result's input into it (true).
    // Empty: there is no project to restore into.
    using InputRestorer = std::function<bool(const std::function<bool()>& makeNewProject)>;
    void SetInputRestorer(InputRestorer restorer) { m_inputRestorer = std::move(restorer); }
    // A solve task or a check task of this window is under way (the Solver link's states);
    // Restore input runs New.
    bool IsSolving() const;
    bool IsChecking() const;

    // ---- the frame's handlers
    // Upper pane (32776), Next pane (32777), Previous pane (32778).
    void OnSwitchPane(int commandId);
    void OnToggleStatusPane();
    // A toolbar (EToolBar) shown or hidden; the status bar.
    void OnToggleToolBar(int bar);
    void OnToggleStatusBar();
    void OnToggleHeader();
    void OnToggleFooter();
    void OnToggleIndirectPainting();
    // The two editors, asking for their folder when none is stored.
    void OnStartIndexelle();
    void OnStartSulcarel();
    void OnHelpTopics();
    void OnExportXml();
    // The graph and table commands on the results tab.
    void OnAddGraphTable();
    void OnRemoveGraphTable();
    void OnRestoreGraphsTables();
    void OnSaveGraphsTables();
    // The loaded result's modified graphs (both kinds) and tables saved into their side files,
    // with a message for each that fails: step 2 of OnSaveGraphsTables, and what turning to
    // the General tab does.
    void SaveModifiedSideFiles();
    // The project view turned to a tab: the layer-tree commands are there on the Layers tab
    // only, and the General tab saves the loaded result's modified side files.
    void OnProjectTabChanged(int tab);
    // Restore input (32795): New runs with the restoring flag set, so that its rule lets it
    // through on the Results tab, and the project takes the result's input.
    void OnRestoreInput();
    void OnDeleteResults();
    void OnCopyResultsFiles();
    void OnObtainResultsFile();
    void OnSelectAll();
    // A command of the results tree's menus, handed to the project view.
    void OnResultsCommand(int commandId);

    // The help topic of the main window (Help topics and F1).
    static constexpr const char* kHelpTopic = "The-Main-Application.html";

    // ---- the Solver
    // Check (32792), Start (32775) and Stop (32790), through the link.
    void OnCheck();
    void OnStart();
    void OnStop();
    // The link (null only when the frame was not created).
    CSolverLink* GetSolverLink() const { return m_solverLink.get(); }

    // ---- the window's side of the program
    // The handle other programs and instances reach the window by (0 when no endpoint could be
    // made).
    platform::EndpointHandle GetEndpointHandle() const;
    // What handles the messages that arrive at the endpoint and are not the Solver link's
    // (empty: they are answered with 0).
    void SetMessageHandler(platform::MessageHandler handler) {
        m_messageHandler = std::move(handler);
    }
    // Asked before the window closes; false keeps it open.
    void SetCanClose(std::function<bool()> canClose) { m_canClose = std::move(canClose); }
    // The document's title, shown as "<title> - Lumavex" and followed as it changes.
    void SetTitleSource(std::function<std::string()> title);
    void UpdateFrameTitle();
    // Files dropped on the window (the application opens the first).
    void SetOnDropFiles(std::function<void(const std::string&)> open) {
        m_onDrop = std::move(open);
    }

    // The placement as the frame stores it: maximised, and the size of the normal (restored)
    // window.
    bool IsPlacementMaximized() const { return IsMaximized(); }
    wxSize GetNormalSize() const { return m_normalSize; }

    // Stores the placement, the pane sizes and the toolbars' states (done once, as the window
    // is destroyed).
    void SaveFrameSettings();
    bool Destroy() override;

    // Where a wheel turned over `underPointer` goes: that window when it lies inside the frame
    // (null: the turn is dropped).
    wxWindow* RouteWheel(wxWindow* underPointer) const;

    // The note shown when the display has 256 colours or fewer.
    static constexpr const char* kColourDepthNote =
        "Note: the grafix subsystem requires a\nhigh color or true color video mode";

private:
    bool CreateToolBars();
    bool CreateClient(const SViewFactories& views);
    void CheckColourDepth();
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnDisplayChanged(wxDisplayChangedEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCommandEvent(wxCommandEvent& event);
    void OnUpdateCommandEvent(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void BindCommands();
    void BindToolBarPrompts(wxAuiToolBar* bar);
    // Whether the frame's table or the application has a handler for the command; those the
    // frame hands to the Results tab (32818) or the report view (32814, 32882) only once that
    // part is there.
    bool HasOwnHandler(int commandId) const;
    // The text entry that has the focus inside the frame (null: none).
    wxTextEntry* FocusedTextEntry() const;
    // Starts an editor (path value, program, titles) as OnStartIndexelle and OnStartSulcarel do.
    void StartEditor(int pathIndex, const char* program, const char* title, const char* failure);
    // A failure of a frame command: "Lumavex error" with the warning icon.
    static void ReportFailure(const char* text);
    void CheckTool(int commandId);

    class CWheelFilter;
    // The frame as the Solver link's window (ISolverLinkWindow).
    class CSolverWindow;
    // Makes the link on the endpoint.
    void CreateSolverLink();

    wxAuiManager m_panes;
    wxAuiToolBar* m_toolBars[kToolBarCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CStatusPaneSplit* m_statusSplit = nullptr;
    AW_CMultiViewSplitter* m_mainSplit = nullptr;
    CProjectView* m_projectView = nullptr;
    std::map<int, int> m_commandStates;
    std::map<int, std::function<void()>> m_frameCommands;
    std::map<int, std::function<void()>> m_applicationCommands;
    CPrintMargins* m_printMargins = nullptr;
    std::function<SProjectInput()> m_projectInput;
    std::function<CLvxTaskParams*()> m_resultsStore;
    InputRestorer m_inputRestorer;
    bool m_restoringInput = false;
    // The tool whose prompt the status bar shows (-1: none).
    int m_promptedTool = -1;
    wxWeakRef<wxWindow> m_activeView;
    std::unique_ptr<platform::Endpoint> m_endpoint;
    platform::MessageHandler m_messageHandler;
    // After the endpoint: the link, whose probe posts to it, goes first.
    std::unique_ptr<CSolverWindow> m_solverWindow;
    std::unique_ptr<CSolverLink> m_solverLink;
    std::function<bool()> m_canClose;
    std::function<std::string()> m_titleSource;
    std::function<void(const std::string&)> m_onDrop;
    std::string m_shownTitle;
    std::unique_ptr<CWheelFilter> m_wheelFilter;
    // The size of the normal window, and the one before it (a maximising may be reported by
    // its new size before the state changes).
    wxSize m_normalSize;
    wxSize m_previousNormalSize;
    bool m_saved = false;
    bool m_created = false;
};

// Whether the main frame `window` lies in (its nearest ancestor that is one, past the dialogs
// it owns) is solving or checking a task: the busy state in which the views and pages refuse
// changes and show their controls disabled. False for null and for a window of no main frame.
bool IsFrameBusy(const wxWindow* window);

// What a view with a picture does when it is shown (the 3D graph view, the order picture, the
// grating and optics views): the picture tools (32782, 32779, 32780, 32781) and Zoom extents
// (32794) available, the toggles of a 2D graph's grid, nodes, ranges, legend and reverse X
// (32815, 32816, 32860, 32861, 1306) not, and the Picture toolbar on "no action" (32782).
// Nothing without a frame.
void EnablePictureToolCommands(CMainFrame* frame);
// What the border view does when it is shown: its graph takes no action (32782), move (32780),
// zoom (32781) and zoom extents (32794); rotate (32779) and the 2D graph's switches (32815,
// 32816, 32860, 32861, 1306) are unavailable; the Picture toolbar on "no action". Nothing
// without a frame.
void EnableBorderGraphCommands(CMainFrame* frame);

// The idle text of the frame's status bar, which a pane shows when nothing is being told.
inline constexpr const char* kIdleStatusText = "Ready";
// Pane 0 of the frame's status bar back to the idle text: after a cancelled file dialog, when
// the pointer leaves a button that put its prompt there, and when a good step is selected after
// a bad one. Nothing without a frame or a status bar.
void ShowIdleStatusText(CMainFrame* frame);
// The main frame a view's control lies in; null when it lies in another window (a test's).
CMainFrame* MainFrameOf(wxWindow* window);
// While the pointer is over the control, pane 0 of its frame's status bar shows the prompt; when
// it leaves, the idle text. The pointer's events still reach the control.
void ShowStatusPromptOnHover(wxWindow* control, const char* prompt);
