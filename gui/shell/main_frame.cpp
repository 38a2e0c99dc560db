/*
 * Builds the main window and connects its parts: tool bars docked by m_panes, and a status split
 * that holds the main split with the project pane and the right-pane views. The constructor sets
 * up the bare window and its events; Create then builds the contents in a fixed order and sets
 * m_created at the end. Focus changes lead to SetActiveView, wheel turns pass through
 * CWheelFilter, and the picture and graph helpers write command states that GetCommandState reads.
 * Closing runs from OnClose to Destroy, which stores the layout once, while the windows still
 * exist.
 */
#include "gui/shell/main_frame.h"

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/wx_text.h"
#include "gui/core/project_doc.h"
#include "gui/core/solver_link.h"
#include "gui/shell/empty_view.h"
#include "gui/shell/form_view_ex.h"
#include "gui/shell/frame_solver_window.h"
#include "gui/shell/indirect_painting.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_tab.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_pane_split.h"
#include "gui/shell/status_view.h"
#include "platform/endpoint.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <exception>

namespace {

// The right-pane views in creation order (the view id is the place in this list plus 1), with
// the name a placeholder shows until the view is registered.
const char* const kViewNames[CMainFrame::kRightPaneViewCount] = {
    "",           "Grating view",      "Optics view", "Accuracy view",         "Scanning view",
    "Layer view", "Border view",       "Folder view", "Orders view",           "Report view",
    "Graph view", "Order report view", "Table view",  "2D scanning graph view"};

// The stored size; a missing value takes three quarters of the desktop's work area, as a
// window of the desktops the program first ran on opens by default (the toolkit's own default
// is too small for five toolbars and the two panes).
wxSize StoredFrameSize() {
    // Width and height are judged separately. With neither stored, a work area of 1920 by 1080
    // gives a frame of 1440 by 810.
    CRegistry settings;
    int width = -1, height = -1;
    settings.ExchangeMainFrame(false, nullptr, &width, &height);
    const wxRect desktop = wxGetClientDisplayRect();
    return wxSize(width > 0 ? width : desktop.width * 3 / 4,
                  height > 0 ? height : desktop.height * 3 / 4);
}

// A window counts as inside itself, and null is inside nothing. The walk follows GetParent past
// top-level windows, so a dialog whose parent is the frame counts as inside the frame too.
bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// Wheel turns go to the window under the pointer when it is one of the frame's, and nowhere
// when it is not: a turn never scrolls a window of the frame the pointer is not over.
class CMainFrame::CWheelFilter : public wxEventFilter {
public:
    // wxWidgets filters are global: this one is shown the events of the whole program, so
    // FilterEvent has to pick out the frame's own wheel turns. The filter must be removed before
    // the frame it refers to is gone.
    explicit CWheelFilter(CMainFrame& frame) : m_frame(frame) { wxEvtHandler::AddFilter(this); }
    ~CWheelFilter() override { wxEvtHandler::RemoveFilter(this); }
    CWheelFilter(const CWheelFilter&) = delete;
    CWheelFilter& operator=(const CWheelFilter&) = delete;

    int FilterEvent(wxEvent& event) override {
        // The copy sent below passes through this filter as well; m_forwarding lets it through
        // instead of routing it a second time.
        if (m_forwarding || event.GetEventType() != wxEVT_MOUSEWHEEL)
            return Event_Skip;
        auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (target == nullptr || !IsInside(target, &m_frame))
            return Event_Skip;
        wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
        wxWindow* to = m_frame.RouteWheel(under);
        // Reporting the event as processed is what swallows the turn.
        if (to == nullptr)
            return Event_Processed;
        // The turn is already on its way to the right window, so it can go on without a copy.
        if (to == target)
            return Event_Skip;
        auto& wheel = static_cast<wxMouseEvent&>(event);
        wxMouseEvent copy(wheel);
        // The copy still carries the first target's object and coordinates; both are changed to
        // those of the window under the pointer.
        copy.SetEventObject(to);
        copy.SetPosition(to->ScreenToClient(wxGetMousePosition()));
        m_forwarding = true;
        to->GetEventHandler()->ProcessEvent(copy);
        m_forwarding = false;
        // The original stops here, or both windows would scroll for one turn.
        return Event_Processed;
    }

private:
    CMainFrame& m_frame;
    bool m_forwarding = false;
};

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Lumavex", wxDefaultPosition, StoredFrameSize()) {
    {
        wxIcon icon;
        icon.CopyFromBitmap(LoadProgramIcon(kProgramIcon, 32, 32));
        SetIcon(icon);
    }
    // Both sizes start out equal, so OnMaximize has a size to fall back on even if the first
    // resize is a maximise.
    m_normalSize = m_previousNormalSize = GetSize();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_MAXIMIZE, &CMainFrame::OnMaximize, this);
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Bind(wxEVT_DISPLAY_CHANGED, &CMainFrame::OnDisplayChanged, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
}

CMainFrame::~CMainFrame() {
    // The filter goes first because it holds a reference to this frame. wxAuiManager requires
    // UnInit before its managed window is destroyed.
    m_wheelFilter.reset();
    m_panes.UnInit();
}

// Returns false as soon as a tool bar, the status bar or the client area cannot be made. m_created
// then stays false, and SaveFrameSettings writes nothing for the half-built frame.
bool CMainFrame::Create(const SViewFactories& views) {
    try {
        // The solver link gets a message first, and what it does not handle goes to
        // m_messageHandler; with no handler the answer is 0. The link is tested at call time
        // because the endpoint is made before CreateSolverLink runs.
        m_endpoint = std::make_unique<platform::Endpoint>([this](const platform::Message& m) {
            int64_t answer = 0;
            if (m_solverLink != nullptr && m_solverLink->HandleMessage(m, &answer))
                return answer;
            return m_messageHandler ? m_messageHandler(m) : int64_t{0};
        });
    } catch (const std::exception&) {
        // Without a runtime folder no other program reaches the window; it works on alone.
        m_endpoint.reset();
    }
    CreateSolverLink();
    // The manager needs its window before CreateToolBars adds panes and calls Update.
    m_panes.SetManagedWindow(this);
    SetMenuBar(MakeMainMenuBar());
    if (!CreateToolBars())
        return false;
    wxStatusBar* status = CreateStatusBar(1);
    if (status == nullptr)
        return false;
    const int widths[] = {-1};
    status->SetStatusWidths(1, widths);
    SetStatusBarPane(0);
    if (!CreateClient(views))
        return false;
    // The centre pane takes the room the docked tool bars leave.
    m_panes.AddPane(m_statusSplit, wxAuiPaneInfo().Name("Client").CenterPane());
    m_panes.Update();
    BindCommands();
    m_wheelFilter = std::make_unique<CWheelFilter>(*this);
    DragAcceptFiles(true);
    CheckColourDepth();
    // From here on SaveFrameSettings may run: it reads both splits and the tool bars without
    // testing them for null.
    m_created = true;
    return true;
}

bool CMainFrame::CreateToolBars() {
    const auto& bars = MainFrameToolBars();
    for (size_t i = 0; i < bars.size() && i < kToolBarCount; ++i) {
        const SToolBarResource& resource = bars[i];
        auto* bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
        bar->SetToolBitmapSize(wxSize(16, 15));
        for (int id : resource.buttons) {
            // An id of 0 in the resource stands for a separator.
            if (id == 0) {
                bar->AddSeparator();
                continue;
            }
            const wxBitmap picture = LoadToolBarBitmap(id);
            // One missing picture fails the whole of Create, rather than leaving a bar with a gap.
            if (!picture.IsOk())
                return false;
            // The tool is registered under the converted id, while its texts are looked up by the
            // resource id. CheckTool has to convert in the same way to find the tool again.
            bar->AddTool(WxIdOfResource(id), ToWx(CommandToolTip(id)), picture,
                         ToWx(CommandToolTip(id)),
                         IsCheckButton(id) ? wxITEM_CHECK : wxITEM_NORMAL);
            bar->SetToolLongHelp(WxIdOfResource(id), ToWx(CommandPrompt(id)));
        }
        // Realize works out the bar's size from its tools, so it comes after the last of them and
        // before the pane is added.
        bar->Realize();
        BindToolBarPrompts(bar);
        m_toolBars[i] = bar;
        // ToolbarPane switches the pane's gripper on; Gripper(false) takes it off again because
        // the bar draws its own through wxAUI_TB_GRIPPER.
        m_panes.AddPane(bar, wxAuiPaneInfo()
                                 .Name(resource.settingsName)
                                 .Caption(resource.caption)
                                 .ToolbarPane()
                                 .Top()
                                 .Row(0)
                                 .Gripper(false)
                                 .LeftDockable(true)
                                 .RightDockable(true)
                                 .BottomDockable(true));
    }
    // One row at the top, in creation order.
    for (int i = 0; i < kToolBarCount; ++i)
        DockControlBarLeftOf(m_toolBars[i], i == 0 ? nullptr : m_toolBars[i - 1]);
    return true;
}

bool CMainFrame::CreateClient(const SViewFactories& views) {
    // The status split is the outer one: its upper cell holds the main split, its lower cell the
    // status view. The main split has the project pane on the left and the views sharing one cell
    // on the right.
    m_statusSplit = new CStatusPaneSplit(this, CSplitterWndEx::kPaneFirst);
    m_mainSplit =
        new AW_CMultiViewSplitter(m_statusSplit, 1, 2, CSplitterWndEx::IdFromRowCol(0, 0));
    int showStatus = 1, projectPane = kDefaultProjectPane, statusPane = kDefaultStatusPane;
    {
        CRegistry settings;
        settings.ExchangeSplitters(false, &showStatus, &projectPane, &statusPane);
    }
    // The main split is a child of the status split, so it is destroyed first. The pointers are
    // cleared so that GetRightPane, GetStatusView and the view loops find nothing instead of a
    // dead window.
    auto fail = [this] {
        m_mainSplit->Destroy();
        m_statusSplit->Destroy();
        m_mainSplit = nullptr;
        m_statusSplit = nullptr;
        m_projectView = nullptr;
        return false;
    };
    // No pointer is kept here: the parent window owns the view, and GetStatusView asks the split
    // for it.
    new CStatusView(m_statusSplit, CSplitterWndEx::IdFromRowCol(1, 0));
    m_statusSplit->SetRowInfo(1, statusPane, 0);
    m_projectView = new CProjectView(m_mainSplit, CSplitterWndEx::IdFromRowCol(0, 0), views);
    m_mainSplit->SetColumnInfo(0, projectPane, 0);
    for (int id = 1; id <= kRightPaneViewCount; ++id) {
        FViewFactory make;
        if (id == kEmptyViewId) {
            make = [](wxWindow* parent) { return new CEmptyView(parent); };
        } else {
            const auto registered = views.rightPane.find(id);
            // An entry whose function is empty is treated like a missing one and gets the
            // placeholder.
            if (registered != views.rightPane.end() && registered->second) {
                make = registered->second;
            } else {
                // Ids start at 1 and the list at 0: id 4 takes kViewNames[3], "Accuracy view". The
                // lambda holds its own copy of the name.
                const std::string name = kViewNames[id - 1];
                make = [name](wxWindow* parent) { return new CPlaceholderView(parent, name); };
            }
        }
        // The id AddView hands out must match the loop's, because GetView is called elsewhere with
        // fixed ids such as kScanningViewId. Adding views in another order would make those calls
        // reach the wrong view.
        if (m_mainSplit->AddView(0, 1, make) != id)
            return fail();
    }
    m_projectView->SetTreeContext(6, 7, 8, m_mainSplit);
    if (CProjectTab* results = m_projectView->GetTab(CProjectView::kResultsTab))
        results->RefreshResultsList();
    if (showStatus == 0)
        m_statusSplit->ShowStatusPane(false);
    m_statusSplit->RecalcLayout();
    return true;
}

void CMainFrame::CheckColourDepth() {
    // Create and OnDisplayChanged both come here, so the note appears again after each display
    // change that leaves 8 bits or fewer.
    if (wxDisplayDepth() <= 8)
        ReportMessage(kColourDepthNote, "Lumavex information", EMessageIcon::Information);
}

CProjectView* CMainFrame::GetProjectView() const {
    return m_projectView;
}

wxWindow* CMainFrame::GetRightPane() const {
    return m_mainSplit != nullptr ? m_mainSplit->GetCurrentView(0, 1) : nullptr;
}

CStatusView* CMainFrame::GetStatusView() const {
    return m_statusSplit != nullptr ? m_statusSplit->GetStatusView() : nullptr;
}

wxAuiToolBar* CMainFrame::GetToolBar(int bar) const {
    return bar >= 0 && bar < kToolBarCount ? m_toolBars[bar] : nullptr;
}

// Makes a view the active one and tells the old view before the new one. Null leaves no view
// active and does not move the focus.
void CMainFrame::SetActiveView(wxWindow* view) {
    wxWindow* old = m_activeView;
    if (view != old) {
        // Stored before the views are told, so a focus change they cause finds m_activeView up to
        // date in OnChildFocus and does not start a second switch.
        m_activeView = view;
        auto* oldForm = dynamic_cast<CFormViewEx*>(old);
        auto* newForm = dynamic_cast<CFormViewEx*>(view);
        if (oldForm != nullptr)
            oldForm->OnActivateView(false, newForm, oldForm);
        if (auto* status = dynamic_cast<CStatusView*>(old))
            status->OnActivateView(false, nullptr);
        if (newForm != nullptr)
            newForm->OnActivateView(true, newForm, oldForm);
        if (auto* status = dynamic_cast<CStatusView*>(view))
            status->OnActivateView(true, old);
    }
    // If the focus is already on a control inside the view, it stays there; otherwise a click into
    // a field would lose it to the view.
    if (view != nullptr && !IsInside(wxWindow::FindFocus(), view))
        view->SetFocus();
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event) {
    // A view the user clicks or tabs into becomes the active one; the project pane does not,
    // it only takes the focus.
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* right = GetRightPane();
    CStatusView* status = GetStatusView();
    if (right != nullptr && IsInside(focus, right) && m_activeView != right)
        SetActiveView(right);
    else if (status != nullptr && IsInside(focus, status) && m_activeView != status)
        SetActiveView(status);
    // The event has to travel on, as wxWidgets uses it for its own focus tracking.
    event.Skip();
}

void CMainFrame::InitialUpdateViews() {
    if (m_mainSplit != nullptr) {
        for (int id = 1; id <= kRightPaneViewCount; ++id) {
            if (auto* form = dynamic_cast<CFormViewEx*>(m_mainSplit->GetView(id))) {
                // The document is set first so that it is in place when OnInitialUpdate runs.
                // Views that are not a CFormViewEx are passed over.
                form->SetDocument(GetActiveProjectDoc());
                form->OnInitialUpdate();
            }
        }
    }
    if (m_projectView != nullptr) {
        m_projectView->OnInitialUpdate();
        // The first view of the frame is the active one until another is chosen.
        if (m_activeView == nullptr)
            SetActiveView(m_projectView);
    }
}

void CMainFrame::RefreshScanningView() {
    if (m_mainSplit == nullptr)
        return;
    // A view that does not implement IScanningPlanView has no plan to rebuild and is left alone.
    if (auto* scanning = dynamic_cast<IScanningPlanView*>(m_mainSplit->GetView(kScanningViewId)))
        scanning->RebuildPlan();
}

void CMainFrame::FocusScanningView() {
    wxWindow* target = m_mainSplit != nullptr ? m_mainSplit->GetView(kScanningViewId) : nullptr;
    // A hidden view cannot usefully take the focus, so the project view gets it instead.
    if (target == nullptr || !target->IsShownOnScreen())
        target = m_projectView;
    if (target != nullptr)
        target->SetFocus();
}

void CMainFrame::ClearStatusView() {
    if (CStatusView* status = GetStatusView())
        status->SetText(std::string());
}

void CMainFrame::UpdateAllViews() {
    if (m_mainSplit == nullptr)
        return;
    for (int id = 1; id <= kRightPaneViewCount; ++id)
        if (auto* form = dynamic_cast<CFormViewEx*>(m_mainSplit->GetView(id)))
            form->UpdateData(false);
}

int CMainFrame::CountFormViews() const {
    int count = 0;
    if (m_mainSplit != nullptr)
        for (int id = 1; id <= kRightPaneViewCount; ++id)
            if (dynamic_cast<CFormViewEx*>(m_mainSplit->GetView(id)) != nullptr)
                ++count;
    return count;
}

// Puts `bar` directly after `left` in the same dock, layer and row, so in a row at the top it
// stands to the right of it. With `left` null it opens the first row at the top.
void CMainFrame::DockControlBarLeftOf(wxAuiToolBar* bar, wxAuiToolBar* left) {
    if (bar == nullptr)
        return;
    wxAuiPaneInfo& pane = m_panes.GetPane(bar);
    if (!pane.IsOk())
        return;
    if (left == nullptr) {
        pane.Dock().Top().Layer(0).Row(0).Position(0);
    } else {
        // Update settles the neighbour's place before it is read. A neighbour at position 2 then
        // gives this bar position 3.
        m_panes.Update();
        const wxAuiPaneInfo& neighbour = m_panes.GetPane(left);
        pane.Dock()
            .Direction(neighbour.dock_direction)
            .Layer(neighbour.dock_layer)
            .Row(neighbour.dock_row)
            .Position(neighbour.dock_pos + 1);
    }
    m_panes.Update();
}

void CMainFrame::RedockToolBarAtTop(wxAuiToolBar* bar) {
    if (bar == nullptr)
        return;
    wxAuiPaneInfo& pane = m_panes.GetPane(bar);
    if (!pane.IsOk())
        return;
    // Dock ends floating and Top changes the side; row, layer and position stay as they were.
    pane.Dock().Top();
    m_panes.Update();
}

void CMainFrame::RefreshToolBarDocking(wxAuiToolBar* bar) {
    if (bar == nullptr)
        return;
    // A drag of the bar (or of its pane by the manager) holds the mouse: end it where it is.
    wxWindow* capture = wxWindow::GetCapture();
    // With no capture there is no drag to end, and a capture held by another window is not this
    // bar's business.
    if (capture == nullptr || (capture != bar && capture != this))
        return;
    // A made-up button release at the pointer's position lets the window finish the drag through
    // its usual handler. The capture is taken away afterwards only if that handler kept it.
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(capture);
    release.SetPosition(capture->ScreenToClient(wxGetMousePosition()));
    capture->GetEventHandler()->ProcessEvent(release);
    if (wxWindow::GetCapture() == capture)
        capture->ReleaseMouse();
    m_panes.Update();
}

int CMainFrame::GetCommandState(int commandId) const {
    const auto state = m_commandStates.find(commandId);
    // A command that was never given a state reads as 0, the same as one that was switched off.
    return state != m_commandStates.end() ? state->second : 0;
}

namespace {

// What a picture offers: the tools (no action, rotate, move, zoom) and Zoom extents.
constexpr int kPictureCommands[] = {32782, 32779, 32780, 32781, 32794};
// The toggles only a 2D graph has: grid, nodes, ranges, legend, reverse X. A picture has no
// grid to show.
constexpr int kGraphOnlyCommands[] = {32815, 32816, 32860, 32861, 1306};

} // namespace

// Clears the states only: unlike the two Enable functions below, it leaves the checked tool as it
// is.
void CMainFrame::DisablePictureCommands() {
    for (int id : kPictureCommands)
        m_commandStates[id] = 0;
    for (int id : kGraphOnlyCommands)
        m_commandStates[id] = 0;
}

void EnablePictureToolCommands(CMainFrame* frame) {
    if (frame == nullptr)
        return;
    for (int id : kPictureCommands)
        frame->SetCommandState(id, 1);
    for (int id : kGraphOnlyCommands)
        frame->SetCommandState(id, 0);
    // Starts without an action, so a tool chosen for an earlier picture does not stay checked.
    frame->SelectToolNone();
}

void EnableBorderGraphCommands(CMainFrame* frame) {
    if (frame == nullptr)
        return;
    // A profile over one period can be moved and zoomed but not turned.
    for (int id : kPictureCommands)
        frame->SetCommandState(id, id == 32779 ? 0 : 1);
    for (int id : kGraphOnlyCommands)
        frame->SetCommandState(id, 0);
    frame->SelectToolNone();
}

void ShowIdleStatusText(CMainFrame* frame) {
    if (frame == nullptr || frame->GetStatusBar() == nullptr)
        return;
    frame->SetStatusText(kIdleStatusText, 0);
}

CMainFrame* MainFrameOf(wxWindow* window) {
    // The cast yields null when the control sits in a dialog or another top-level window, so
    // callers test the result.
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(window));
}

// The lambda keeps the pointer and not a copy of the text, so `prompt` must live as long as the
// control, as a string literal does. Both handlers skip the event to leave the control its own
// hover effects.
void ShowStatusPromptOnHover(wxWindow* control, const char* prompt) {
    control->Bind(wxEVT_ENTER_WINDOW, [control, prompt](wxMouseEvent& event) {
        event.Skip();
        if (CMainFrame* frame = MainFrameOf(control); frame != nullptr && frame->GetStatusBar())
            frame->SetStatusText(prompt, 0);
    });
    control->Bind(wxEVT_LEAVE_WINDOW, [control](wxMouseEvent& event) {
        event.Skip();
        ShowIdleStatusText(MainFrameOf(control));
    });
}

void CMainFrame::EnableTreeCommands(int value) {
    for (int id : CProjectView::kTreeCommands)
        m_commandStates[id] = value;
}

void CMainFrame::CheckTool(int commandId) {
    wxAuiToolBar* bar = m_toolBars[kPictureBar];
    if (bar == nullptr)
        return;
    // The four check buttons work as a radio group: the one that matches is pressed and the other
    // three are released. ToggleTool changes the look only and sends no command.
    for (int id : {32782, 32779, 32780, 32781})
        bar->ToggleTool(WxIdOfResource(id), id == commandId);
    bar->Refresh();
}

void CMainFrame::SelectToolNone() {
    CheckTool(32782);
}

void CMainFrame::SelectToolRotate() {
    CheckTool(32779);
}

void CMainFrame::SelectToolMove() {
    CheckTool(32780);
}

void CMainFrame::SelectToolZoom() {
    CheckTool(32781);
}

platform::EndpointHandle CMainFrame::GetEndpointHandle() const {
    // 0 means there is no endpoint, which is the case after a failed start in Create.
    return m_endpoint != nullptr ? m_endpoint->Handle() : 0;
}

void CMainFrame::SetTitleSource(std::function<std::string()> title) {
    m_titleSource = std::move(title);
    UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle() {
    const std::string title = m_titleSource ? m_titleSource() : std::string();
    // OnIdle calls this again and again, so an unchanged title returns before the window is
    // touched.
    if (title == m_shownTitle && !GetTitle().empty())
        return;
    m_shownTitle = title;
    // A title "sample" is shown as "sample - Lumavex", an empty one as "Lumavex".
    SetTitle(title.empty() ? wxString("Lumavex") : ToWx(title + " - Lumavex"));
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    // The title follows the document, as the class library's frame did at idle time.
    if (m_titleSource)
        UpdateFrameTitle();
    event.Skip();
}

void CMainFrame::SaveFrameSettings() {
    // Destroy may be called more than once; the first call for a completed frame writes, and later
    // ones return here.
    if (m_saved || !m_created)
        return;
    m_saved = true;
    CRegistry settings;
    int maximised = IsMaximized() ? 1 : 0;
    // For a maximised frame GetSize would give the size of the screen, so the size it returns to
    // is stored instead.
    int width = m_normalSize.x;
    int height = m_normalSize.y;
    settings.ExchangeMainFrame(true, &maximised, &width, &height);
    int shown = m_statusSplit->IsStatusPaneShown() ? 1 : 0;
    int project = m_mainSplit->GetColumnIdealWidth(0);
    int status = m_statusSplit->GetRowIdealHeight(1);
    settings.ExchangeSplitters(true, &shown, &project, &status);
    const auto& bars = MainFrameToolBars();
    for (int i = 0; i < kToolBarCount; ++i) {
        m_panes.Update();
        const wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[i]);
        SToolBarState state;
        state.visible = pane.IsShown() ? 1 : 0;
        state.floating = pane.IsFloating() ? 1 : 0;
        if (pane.IsFloating()) {
            // A floating bar has its own small frame, whose rectangle is the current one; without
            // it the position and size the pane remembers are used. A docked bar leaves these
            // fields at their defaults.
            const wxRect rect = pane.frame != nullptr
                                    ? pane.frame->GetRect()
                                    : wxRect(pane.floating_pos, pane.floating_size);
            state.floatWidth = rect.width;
            state.floatLeft = rect.x;
            state.floatTop = rect.y;
        }
        state.dockedRect[0] = pane.rect.GetLeft();
        state.dockedRect[1] = pane.rect.GetTop();
        // GetRight is the last column inside the rectangle, and adding 1 gives the edge just past
        // it: a bar at x 10 and 100 wide has GetRight 109 and stores 110. The bottom edge is
        // treated the same way.
        state.dockedRect[2] = pane.rect.GetRight() + 1;
        state.dockedRect[3] = pane.rect.GetBottom() + 1;
        settings.SaveBarState(state, bars[static_cast<size_t>(i)].settingsName);
    }
}

bool CMainFrame::Destroy() {
    // wxFrame::Destroy deletes the frame later, at idle time. The settings are read while the
    // panes are intact, and the filter goes now so that no wheel turn is routed in between.
    SaveFrameSettings();
    m_wheelFilter.reset();
    return wxFrame::Destroy();
}

wxWindow* CMainFrame::RouteWheel(wxWindow* underPointer) const {
    return underPointer != nullptr && IsInside(underPointer, this) ? underPointer : nullptr;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close that cannot be vetoed skips the question, as refusing would have no effect. Without
    // m_canClose the frame closes at once.
    if (event.CanVeto() && m_canClose && !m_canClose()) {
        event.Veto();
        return;
    }
    Destroy();
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    if (!IsMaximized() && !IsIconized() && !IsFullScreen()) {
        if (GetSize() != m_normalSize) {
            // One older size is kept because a maximise can report its size here while IsMaximized
            // is still false; OnMaximize then goes back to it.
            m_previousNormalSize = m_normalSize;
            m_normalSize = GetSize();
        }
    }
    event.Skip();
}

void CMainFrame::OnMaximize(wxMaximizeEvent& event) {
    // The maximised size reached OnSize before the state did: it is not the normal size.
    if (IsMaximized() && m_normalSize == GetSize())
        m_normalSize = m_previousNormalSize;
    event.Skip();
}

void CMainFrame::OnDisplayChanged(wxDisplayChangedEvent& event) {
    if (const SIndirectPaintingHook* hook = GetIndirectPaintingHook())
        hook->redrawAll();
    CheckColourDepth();
    event.Skip();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    // Of several dropped files the first is opened and the rest are ignored.
    if (event.GetNumberOfFiles() > 0 && m_onDrop)
        m_onDrop(FromWx(event.GetFiles()[0]));
}
