#include "server/app/window/main_frame.h"

#include "common/log_session.h"
#include "common/registry.h"
#include "server/app/close_saving.h"
#include "server/app/solver_instance.h"
#include "server/app/window/solver_dialogs.h"
#include "server/app/window/solver_view.h"
#include "server/solver_settings.h"
#include "server/task_autosave.h"
#include "server/task_file_name.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/taskbar.h>

#include <filesystem>

namespace {

constexpr const char* kLog = "Solver";
constexpr int kTimer1 = 1;
constexpr int kTimer2 = 2;
constexpr int kSignalRetryTimer = 3;
constexpr size_t kTipLimit = 127;

// The tray icon's picture: a few grooves of a blazed grating under a ray.
wxBitmap MakeSolverIcon() {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(30, 60, 140), 1));
    for (int x = 0; x < 16; x += 4) {
        dc.DrawLine(x, 15, x + 4, 11);
        dc.DrawLine(x + 4, 11, x + 4, 15);
    }
    dc.SetPen(wxPen(wxColour(200, 40, 40), 2));
    dc.DrawLine(2, 1, 8, 10);
    dc.DrawLine(8, 10, 14, 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

bool OverlapsPrimaryScreen(const wxRect& window) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return screen.Intersects(window);
}

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

// The notification-area icon and its menu.
class CSolverTrayIcon : public wxTaskBarIcon {
public:
    explicit CSolverTrayIcon(CMainFrame& frame) : m_frame(frame) {
        Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) { m_frame.OnTrayLeftClick(); });
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { m_frame.OnTrayRestore(); }, ID_TRAY_RESTORE);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { m_frame.OnTrayExit(); }, ID_TRAY_EXIT);
    }

protected:
    wxMenu* CreatePopupMenu() override {
        auto* menu = new wxMenu;
        menu->Append(ID_TRAY_RESTORE, m_frame.IsInTray() ? "&Restore" : "&Minimize");
        menu->Append(ID_TRAY_EXIT, "E&xit");
        m_frame.Raise();
        return menu;
    }

private:
    CMainFrame& m_frame;
};

CMainFrame::CMainFrame(CTaskServer& server, SSolverSettings& settings, ISolverDialogs& dialogs,
                       CTaskListNews& news, bool withTrayIcon)
    : wxFrame(nullptr, wxID_ANY, "Lumavex Solver", wxPoint(settings.left, settings.top),
              wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN),
      m_server(server), m_settings(settings), m_dialogs(dialogs), m_news(news),
      m_timer1(this, kTimer1), m_timer2(this, kTimer2), m_signalRetry(this, kSignalRetryTimer) {
    BuildMenu();
    m_view = new CSolverGUIView(this, m_server, m_dialogs);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    // A window of fixed size: the form has one layout.
    SetMinSize(GetSize());
    SetMaxSize(GetSize());
    Move(settings.left, settings.top);

    m_view->SetOnRowsChanged([this] { UpdateTrayTip(); });
    m_view->SetOnExit([this] { Close(); });
    m_view->SetOnFeedingOn([this] {
        if (!IsTimerRunning(kTimer1))
            StartTimer(kTimer1);
    });
    m_news.SetView(m_view);
    m_server.Lists().SetObserver(&m_news);
    // A second start of the Solver asks the window to come to the front.
    m_server.SetWindowMessageHandler([this](uint32_t id) {
        if (id == kActivateSolverWindow)
            Activate();
    });

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseEvent, this);
    Bind(wxEVT_ICONIZE, &CMainFrame::OnIconize, this);
    Bind(wxEVT_MAXIMIZE, &CMainFrame::OnMaximize, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnProgressTimer(); }, kTimer1);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnClosingTimer(); }, kTimer2);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { HandlePendingSignals(); }, kSignalRetryTimer);

    // Queued tasks start at once unless the Solver was started with dispatching off.
    if (m_server.IsDispatching()) {
        StartTimer(kTimer1);
        m_server.Post(DISPATCH_TASKS);
    }
    if (withTrayIcon && wxTaskBarIcon::IsAvailable()) {
        m_tray = std::make_unique<CSolverTrayIcon>(*this);
        wxIcon icon;
        icon.CopyFromBitmap(MakeSolverIcon());
        m_trayPresent = m_tray->SetIcon(icon, MakeTrayTip());
        if (!m_trayPresent)
            m_tray.reset();
    }
}

CMainFrame::~CMainFrame() {
    m_server.SetWindowMessageHandler({});
    m_server.Lists().SetObserver(nullptr);
    m_news.SetView(nullptr);
    RemoveTrayIcon();
}

void CMainFrame::BuildMenu() {
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "E&xit");
    auto* tools = new wxMenu;
    tools->Append(ID_RESET_TASK_COUNTER, "&Reset Task Counter...");
    tools->Append(ID_RENAME_TASK, "R&ename Task...");
    tools->AppendSeparator();
    tools->AppendCheckItem(ID_ENABLE_STATUS_SENDING, "E&nable Status Sending");
    tools->AppendSeparator();
    tools->Append(ID_OPTIONS, "&Options...");
    auto* help = new wxMenu;
    help->Append(ID_HELP_TOPICS, "&Help Topics");
    help->AppendSeparator();
    help->Append(wxID_ABOUT, "&About Solver...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(tools, "&Tools");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnResetTaskCounter(); }, ID_RESET_TASK_COUNTER);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRenameTask(); }, ID_RENAME_TASK);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnEnableStatusSending(); }, ID_ENABLE_STATUS_SENDING);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnOptions(); }, ID_OPTIONS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnHelpTopics(); }, ID_HELP_TOPICS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAbout(); }, wxID_ABOUT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_dialogs.ShowHelp(kHelpMainWindow); }, wxID_HELP);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanOptions()); }, ID_OPTIONS);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanResetTaskCounter()); },
        ID_RESET_TASK_COUNTER);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanRenameTask()); }, ID_RENAME_TASK);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_settings.sendStatus); },
        ID_ENABLE_STATUS_SENDING);

    // F1 opens the window's help page. The document keys of the form's template (Ctrl+N,
    // Ctrl+O) are given no command: a new document would drop the lists of a running server.
    wxAcceleratorEntry keys[1];
    keys[0].Set(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, keys));
}

void CMainFrame::ShowAtStart(bool minimise) {
    if (minimise && m_trayPresent) {
        m_inTray = true; // hidden behind the tray icon from the start
        return;
    }
    Show();
    if (minimise)
        Iconize(true); // no tray: minimised on the task bar
    m_inTray = false;
}

// ---- commands

bool CMainFrame::CanOptions() const {
    return !m_closing;
}

bool CMainFrame::CanResetTaskCounter() const {
    return !m_closing && (m_settings.enableReset || m_view->CountQueuedAndRunning() == 0);
}

bool CMainFrame::CanRenameTask() const {
    return !m_closing && m_view->IsRowSelected();
}

void CMainFrame::OnOptions() {
    if (!CanOptions())
        return;
    SOptionsAnswer options;
    options.enableReset = m_settings.enableReset;
    options.threads = static_cast<int>(m_settings.solversAmount);
    options.resultsFolder = LoadResultsPath();
    options.autosaveFolder = LoadAutosavePath();
    const bool noSlotBusy = m_server.GetBusySlotCount() == 0;
    // No lock is held while the dialog is open: the server goes on starting and ending tasks,
    // and the busy slots are counted again after it.
    if (!m_dialogs.AskOptions(options, noSlotBusy))
        return;
    m_settings.enableReset = options.enableReset;
    const uint32_t threads = ClampSolversAmount(static_cast<uint32_t>(options.threads));
    if (threads != m_settings.solversAmount) {
        if (m_server.SetSlotCount(static_cast<int>(threads)))
            m_settings.solversAmount = threads;
        else
            m_dialogs.ShowMessage(
                "WARNING! The 'Amount of threads...' parameter change will not be applied!",
                "Lumavex Solver options", EMessageIcon::Warning);
    }
    // File names are formed by appending to the folders: a folder typed without its final
    // separator still takes one.
    m_settings.resultsFolder = WithSlash(options.resultsFolder);
    m_settings.autosaveFolder = WithSlash(options.autosaveFolder);
    m_server.SetResultsFolder(m_settings.resultsFolder);
    Settings_Open();
    Settings_WriteDword(kSettingEnableReset, m_settings.enableReset ? 1 : 0);
    Settings_WriteDword(kSettingSolversAmount, m_settings.solversAmount);
    Settings_WriteString(CRegistry::GetPathValueName(CRegistry::PathSolverAutosave).c_str(),
                         m_settings.autosaveFolder);
    Settings_WriteString(CRegistry::GetPathValueName(CRegistry::PathResults).c_str(),
                         m_settings.resultsFolder);
    Settings_Close();
}

void CMainFrame::OnResetTaskCounter() {
    if (!CanResetTaskCounter())
        return;
    if (m_dialogs.AskYesNo("Do you really want to reset the task counter?",
                           "Lumavex Solver - resetting"))
        ResetSolvedTaskCounter();
}

void CMainFrame::OnRenameTask() {
    if (!CanRenameTask())
        return;
    EViewList list;
    if (!m_view->GetFocusedList(&list))
        return;
    switch (list) {
    case EViewList::ToSolve:
        m_view->OnRenameToSolve();
        break;
    case EViewList::Solving:
        m_view->OnRenameSolving();
        break;
    case EViewList::Solved:
        m_view->OnRenameSolved();
        break;
    }
}

void CMainFrame::OnEnableStatusSending() {
    m_settings.sendStatus = !m_settings.sendStatus;
    m_server.SetStatusSending(m_settings.sendStatus);
}

void CMainFrame::OnHelpTopics() {
    m_dialogs.ShowHelp(kHelpMainWindow);
}

void CMainFrame::OnAbout() {
    m_dialogs.ShowAbout();
}

// ---- timers

bool CMainFrame::StartTimer(int number) {
    wxTimer& timer = number == kTimer1 ? m_timer1 : m_timer2;
    if (timer.IsRunning())
        timer.Stop();
    return timer.Start(1000);
}

bool CMainFrame::StopTimer(int number) {
    wxTimer& timer = number == kTimer1 ? m_timer1 : m_timer2;
    timer.Stop();
    return !timer.IsRunning();
}

bool CMainFrame::IsTimerRunning(int number) const {
    return (number == kTimer1 ? m_timer1 : m_timer2).IsRunning();
}

void CMainFrame::OnProgressTimer() {
    m_view->ApplyProgress(m_server.OnProgressTick());
}

void CMainFrame::OnClosingTimer() {
    if (m_server.GetBusySlotCount() != 0)
        return;
    m_closePermitted = true;
    StopTimer(kTimer2);
    // A new close event: the handler runs again from its first step.
    CallAfter([this] { Close(); });
}

// ---- tray icon and window state

std::string CMainFrame::MakeTrayTip() const {
    std::string tip = "Lumavex Solver";
    const int n = m_view != nullptr ? m_view->CountQueuedAndRunning() : 0;
    if (n > 0)
        tip += " (" + std::to_string(n) + (n == 1 ? " task)" : " tasks)");
    if (tip.size() > kTipLimit)
        tip.resize(kTipLimit);
    return tip;
}

void CMainFrame::UpdateTrayTip() {
    if (!m_trayPresent)
        return;
    wxIcon icon;
    icon.CopyFromBitmap(MakeSolverIcon());
    m_tray->SetIcon(icon, MakeTrayTip());
}

void CMainFrame::RemoveTrayIcon() {
    if (m_tray != nullptr) {
        m_tray->RemoveIcon();
        m_tray.reset();
    }
    m_trayPresent = false;
}

void CMainFrame::Activate() {
    // A Solver hidden behind its tray icon stays hidden.
    if (m_inTray)
        return;
    if (IsIconized())
        Iconize(false);
    Raise();
}

void CMainFrame::OnTrayRestore() {
    if (m_inTray) {
        Show();
        Iconize(false);
        Raise();
        m_inTray = false;
    } else {
        Iconize(true);
    }
}

void CMainFrame::OnTrayExit() {
    Show();
    m_inTray = false;
    CallAfter([this] { Close(); });
}

void CMainFrame::OnTrayLeftClick() {
    if (m_inTray)
        OnTrayRestore();
    else
        Raise();
}

void CMainFrame::OnIconize(wxIconizeEvent& event) {
    if (event.IsIconized() && !m_inTray && m_trayPresent) {
        m_inTray = true;
        Hide();
    }
    event.Skip();
}

void CMainFrame::OnMaximize(wxMaximizeEvent&) {
    // The form has one size: a maximise request restores the window instead and brings it
    // back onto the primary screen when it lies wholly outside.
    Maximize(false);
    if (!OverlapsPrimaryScreen(GetRect()))
        Move(0, 0);
    Raise();
}

// ---- close

namespace {

SCloseChoices ChoicesOf(const SCloseDialogAnswer& answer) {
    SCloseChoices choices;
    choices.solved = answer.solved == 0   ? ESolvedTasksChoice::AutomaticSave
                     : answer.solved == 1 ? ESolvedTasksChoice::ManualSave
                                          : ESolvedTasksChoice::DeleteAll;
    choices.running =
        answer.running == 0 ? ERunningTasksChoice::TryToStop : ERunningTasksChoice::DeleteAll;
    choices.queued = EQueuedTasksChoice::DeleteAll;
    return choices;
}

} // namespace

void CMainFrame::OnCloseEvent(wxCloseEvent& event) {
    if (m_shutDown)
        return;
    if (!RunClose()) {
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        // The toolkit insists (the session ends): drop what is left.
        m_closePermitted = true;
        m_server.CloseTasks(SCloseChoices{}, nullptr);
    }
    ShutDown();
}

bool CMainFrame::RunClose() {
    // The tray icon goes with the first close, cancelled or not.
    if (m_trayPresent) {
        RemoveTrayIcon();
        if (m_inTray) {
            Show();
            Iconize(false);
            m_inTray = false;
        }
    }
    SCloseChoices choices; // a forced close's: delete all, three times
    if (m_signalCount > 0) {
        // Asked to end by a signal: the close dialog's preset answers hold, and a close that
        // waits for running tasks runs again without asking once they have ended.
        choices = PresetCloseChoices();
        if (m_server.HasAnyTask()) {
            m_closing = true;
            m_view->SetClosing(true);
        }
    } else if (m_closing && !m_closePermitted) {
        // A close already waits for running tasks.
        if (!m_dialogs.AskYesNo("Do you really want to force closing Lumavex Solver?",
                                "Lumavex Solver closing"))
            return false;
        m_closePermitted = true;
    } else if (m_server.HasAnyTask()) {
        SCloseDialogAnswer answer; // automatic save, try to stop, delete all
        if (!m_dialogs.AskCloseChoices(answer))
            return false;
        choices = ChoicesOf(answer);
        m_closing = true;
        m_view->SetClosing(true);
    }
    const TaskSaver saver = [this](CTask& task, ESolvedTasksChoice mode) {
        SaveSolvedTask(task, mode == ESolvedTasksChoice::ManualSave);
    };
    const bool wait = m_server.CloseTasks(choices, saver);
    m_view->RefreshToSolve();
    m_view->RefreshSolving();
    m_view->RefreshSolved();
    if (wait) {
        // Timer 2 runs the close again once the tasks asked to stop have ended.
        StartTimer(kTimer2);
        m_view->DisableControls();
        m_closePermitted = false;
        m_closing = true;
        m_view->SetClosing(true);
        return false;
    }
    return true;
}

void CMainFrame::OnTerminationSignal() {
    ++m_pendingSignals;
    HandlePendingSignals();
}

void CMainFrame::HandlePendingSignals() {
    if (m_shutDown || m_pendingSignals == 0)
        return;
    // A dialog runs a loop of its own, and the frame must not go from under it: the open
    // dialogs are cancelled, and the signal is handled from the main loop.
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxEventLoopBase* main = wxTheApp != nullptr ? wxTheApp->GetMainLoop() : nullptr;
    if (active != nullptr && main != nullptr && active != main) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = wxDynamicCast(window, wxDialog);
            if (dialog != nullptr && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        }
        m_signalRetry.StartOnce(100);
        return;
    }
    while (m_pendingSignals > 0 && !m_shutDown) {
        --m_pendingSignals;
        ++m_signalCount;
        LVX_LOG_MESSAGE(kLog, "Termination signal " << m_signalCount << " received");
        if (m_signalCount == 1) {
            Close();
            continue;
        }
        // Asked again while the close waits for running tasks: drop everything (their clients
        // get a stopped answer) and end without waiting.
        m_closePermitted = true;
        StopTimer(kTimer2);
        m_server.CloseTasks(SCloseChoices{}, nullptr);
        ShutDown();
    }
}

void CMainFrame::SaveSolvedTask(CTask& task, bool manual) {
    if (!manual) {
        std::string failure;
        if (!AutosaveSolvedTask(task, &failure))
            m_dialogs.ShowMessage(failure, "Lumavex Solver error", EMessageIcon::Error);
        return;
    }
    const std::string folder = LoadAutosavePath();
    std::string name = task.GetTaskName();
    for (;;) {
        if (!m_dialogs.AskSaveTaskName(name))
            return; // "Don't save"
        task.SetTaskName(name);
        const std::string path = folder + MakeSafeFileComponent(name, 4) + ".lvx";
        std::error_code error;
        if (!std::filesystem::exists(path, error) && SaveTaskResultFile(task, path, &error))
            return;
        if (error && error != std::errc::file_exists) {
            m_dialogs.ShowMessage("Cannot save task!", "Lumavex Solver error", EMessageIcon::Error);
            return;
        }
        // A taken name is never overwritten: the user names another.
        m_dialogs.ShowMessage("The file already exists. Please, select another name.",
                              "Lumavex Solver", EMessageIcon::Information);
    }
}

void CMainFrame::ShutDown() {
    m_shutDown = true;
    StopTimer(kTimer1);
    StopTimer(kTimer2);
    m_signalRetry.Stop();
    // A window wholly off the primary screen is stored at (0, 0).
    wxPoint position = GetPosition();
    if (!OverlapsPrimaryScreen(GetRect()))
        position = wxPoint(0, 0);
    m_settings.left = position.x;
    m_settings.top = position.y;
    m_settings.sendStatus = m_server.IsStatusSending();
    SaveSolverSettingsOnClose(m_settings);
    RemoveTrayIcon();
    m_server.SetWindowMessageHandler({});
    m_server.Lists().SetObserver(nullptr);
    m_news.SetView(nullptr);
    LVX_LOG_MESSAGE(kLog, "Solver window closes");
    if (m_onShutDown)
        m_onShutDown();
    Destroy();
    // The frame goes at the next idle time, and with it the loop and the endpoint; an idle,
    // minimised Solver would get none until a pointer passed over it, answering nobody
    // meanwhile.
    wxWakeUpIdle();
}
