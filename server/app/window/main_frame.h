// CMainFrame: the Solver's main window around its view: a window of fixed size that cannot be
// maximised, the menu of the Tools and Help commands, the tray icon behind which it hides when
// minimised, the two timers (1: the progress of running tasks once a second; 2: the wait for
// running tasks while a close waits for them) and the close.
//
// The frame asks its user through ISolverDialogs and works on the task server core, which it
// does not own; it holds no lock of the server at any time, a dialog's least of all.
#pragma once

#include "server/solver_settings.h"
#include "server/task_server.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class CSolverGUIView;
class CSolverTrayIcon;
class CTaskListNews;
class ISolverDialogs;

// The frame's commands (menus and tray menu); the toolkit takes menu ids below 0x7fff.
enum EMainFrameCommand {
    ID_TRAY_RESTORE = 101,
    ID_TRAY_EXIT = 102,
    ID_RENAME_TASK = 31775,
    ID_RESET_TASK_COUNTER = 31776,
    ID_OPTIONS = 31777,
    ID_ENABLE_STATUS_SENDING = 31778,
    ID_HELP_TOPICS = 31779,
};

class CMainFrame : public wxFrame {
public:
    // `withTrayIcon`: add the tray icon when the desktop has a tray.
    CMainFrame(CTaskServer& server, SSolverSettings& settings, ISolverDialogs& dialogs,
               CTaskListNews& news, bool withTrayIcon = true);
    ~CMainFrame() override;

    CSolverGUIView& View() { return *m_view; }
    // The first show: normally, or minimised behind the tray icon.
    void ShowAtStart(bool minimise);

    // ---- commands
    void OnOptions();
    void OnResetTaskCounter();
    void OnRenameTask();
    void OnEnableStatusSending();
    void OnHelpTopics();
    void OnAbout();
    // Whether the menu offers them now.
    bool CanOptions() const;
    bool CanResetTaskCounter() const;
    bool CanRenameTask() const;

    // ---- timers
    bool StartTimer(int number);
    bool StopTimer(int number);
    bool IsTimerRunning(int number) const;
    // Timer 1: the "Solving" columns (and the progress the server reports).
    void OnProgressTimer();
    // Timer 2: once no slot is busy, the close runs again.
    void OnClosingTimer();

    // ---- tray icon and window state
    // A second start of the Solver asks the window to come to the front.
    void Activate();
    void OnTrayRestore();
    void OnTrayExit();
    void OnTrayLeftClick();
    bool HasTrayIcon() const { return m_trayPresent; }
    bool IsInTray() const { return m_inTray; }
    // "Lumavex Solver", and " (%d task)" or " (%d tasks)" while tasks are queued or running.
    std::string MakeTrayTip() const;

    // ---- close
    bool IsClosing() const { return m_closing; }
    bool IsClosePermitted() const { return m_closePermitted; }
    // A termination signal (SIGTERM, SIGINT: the session ends, or an administrator stops the
    // Solver). The first closes the window as its close dialog's preset answers would
    // (automatic save, try to stop, delete all), without asking, since nobody may be there to
    // answer; a second forces the close. A signal that arrives while a dialog is open cancels
    // the dialog first and is handled once the main loop runs again.
    void OnTerminationSignal();
    // Called once the close has released everything, just before the window goes.
    void SetOnShutDown(std::function<void()> onShutDown) { m_onShutDown = std::move(onShutDown); }
    bool IsShutDown() const { return m_shutDown; }

private:
    void BuildMenu();
    void OnCloseEvent(wxCloseEvent& event);
    // The close; false when the window stays (cancelled, or waiting for running tasks).
    bool RunClose();
    void SaveSolvedTask(CTask& task, bool manual);
    void ShutDown();
    void OnIconize(wxIconizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void UpdateTrayTip();
    void RemoveTrayIcon();
    void HandlePendingSignals();

    CTaskServer& m_server;
    SSolverSettings& m_settings;
    ISolverDialogs& m_dialogs;
    CTaskListNews& m_news;
    CSolverGUIView* m_view = nullptr;
    std::unique_ptr<CSolverTrayIcon> m_tray;
    wxTimer m_timer1;
    wxTimer m_timer2;
    wxTimer m_signalRetry; // a signal waits for an open dialog to end
    int m_signalCount = 0;
    int m_pendingSignals = 0;
    std::function<void()> m_onShutDown;
    bool m_trayPresent = false;
    bool m_inTray = false;
    bool m_closing = false;
    bool m_closePermitted = true;
    bool m_shutDown = false;
};
