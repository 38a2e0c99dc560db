#include "server/app/window/solver_window_app.h"

#include "common/log_session.h"
#include "common/ui/message_queue_bridge.h"
#include "platform/termination_signals.h"
#include "server/app/solver_startup.h"
#include "server/app/window/main_frame.h"
#include "server/app/window/solver_dialogs.h"
#include "server/app/window/solver_view.h"
#include "server/solver_computation.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr const char* kLog = "Solver";

// The termination signals watched from the toolkit's loop: each one is handed to the frame.
class CSignalWatch : public wxEventLoopSourceHandler {
public:
    CSignalWatch(platform::TerminationSignals& signals, CMainFrame& frame)
        : m_signals(signals), m_frame(&frame) {
        m_source = wxEventLoopBase::AddSourceForFD(m_signals.Fd(), this, wxEVENT_SOURCE_INPUT);
    }
    ~CSignalWatch() override { delete m_source; }
    CSignalWatch(const CSignalWatch&) = delete;
    CSignalWatch& operator=(const CSignalWatch&) = delete;

    // The frame has closed: later signals find nothing left to close.
    void Detach() { m_frame = nullptr; }

    void OnReadWaiting() override {
        for ([[maybe_unused]] int s : m_signals.Take()) {
            // From the second signal on the close is forced; should even that not end the
            // process, one more signal does at once.
            if (++m_count >= 2)
                m_signals.RestoreDefaultActions();
            if (m_frame != nullptr)
                m_frame->OnTerminationSignal();
            else if (wxTheApp != nullptr)
                wxTheApp->ExitMainLoop(); // the frame has closed: the loop ends with it
        }
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    platform::TerminationSignals& m_signals;
    CMainFrame* m_frame;
    int m_count = 0;
    wxEventLoopSource* m_source = nullptr;
};

class CSolverGUIApp : public wxApp {
public:
    CSolverGUIApp(CSolverStartup& startup, platform::TerminationSignals& signals)
        : m_startup(startup), m_signals(signals) {}

    bool OnInit() override {
        SetAppName("Solver GUI");
        try {
            m_server = m_startup.CreateServer(SolverComputationFactory());
        } catch (const std::exception& e) {
            wxMessageBox(wxString::FromUTF8(e.what()), "Lumavex Solver error", wxOK | wxICON_ERROR);
            return false;
        }
        m_bridge = std::make_unique<CMessageQueueBridge>();
        m_dialogs = std::make_unique<CSolverDialogs>(nullptr);
        auto* frame = new CMainFrame(*m_server, m_startup.Settings(), *m_dialogs, m_news);
        m_dialogs->SetParent(frame);
        SetTopWindow(frame);
        frame->ShowAtStart(m_startup.GetCommandLine().minimise);
        if (m_signals.Valid()) {
            m_signalWatch = std::make_unique<CSignalWatch>(m_signals, *frame);
            frame->SetOnShutDown([this] { m_signalWatch->Detach(); });
        }
        LVX_LOG_MESSAGE(kLog, "Solver window shown");
        return true;
    }

    int OnExit() override {
        // The frame is gone; the server's threads end before the news they report to.
        m_signalWatch.reset();
        m_bridge.reset();
        m_server.reset();
        m_dialogs.reset();
        return wxApp::OnExit();
    }

private:
    CSolverStartup& m_startup;
    platform::TerminationSignals& m_signals;
    std::unique_ptr<CSignalWatch> m_signalWatch;
    CTaskListNews m_news; // before the server: it outlives the server's threads
    std::unique_ptr<CTaskServer> m_server;
    std::unique_ptr<CMessageQueueBridge> m_bridge;
    std::unique_ptr<CSolverDialogs> m_dialogs;
};

} // namespace

int RunSolverWindow(CSolverStartup& startup, int argc, const char* const* argv, bool* noDisplay) {
    *noDisplay = false;
    std::vector<char*> args;
    std::vector<std::string> copies(argv, argv + argc);
    for (std::string& a : copies)
        args.push_back(a.data());
    args.push_back(nullptr);
    int count = argc;
    // Before the server's threads exist, so that every signal finds the pipe.
    platform::TerminationSignals signals;
    wxApp::SetInstance(new CSolverGUIApp(startup, signals));
    if (!wxEntryStart(count, args.data())) {
        // The application object went with the failed start.
        *noDisplay = true;
        return 1;
    }
    int code = 1;
    if (wxTheApp->CallOnInit()) {
        code = wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return code;
}

bool ShowSolverStartError(const std::string& text) {
    static char name[] = "lumavex-solver";
    char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return false;
    wxMessageBox(wxString::FromUTF8(text.c_str()), "Lumavex Solver error", wxOK | wxICON_ERROR);
    wxEntryCleanup();
    return true;
}
