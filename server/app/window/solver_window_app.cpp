#include "server/app/window/solver_window_app.h"

#include "common/log_session.h"
#include "common/ui/message_queue_bridge.h"
#include "server/app/solver_startup.h"
#include "server/app/window/main_frame.h"
#include "server/app/window/solver_dialogs.h"
#include "server/app/window/solver_view.h"
#include "server/solver_computation.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr const char* kLog = "Solver";

class CSolverGUIApp : public wxApp {
public:
    explicit CSolverGUIApp(CSolverStartup& startup) : m_startup(startup) {}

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
        LVX_LOG_MESSAGE(kLog, "Solver window shown");
        return true;
    }

    int OnExit() override {
        // The frame is gone; the server's threads end before the news they report to.
        m_bridge.reset();
        m_server.reset();
        m_dialogs.reset();
        return wxApp::OnExit();
    }

private:
    CSolverStartup& m_startup;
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
    wxApp::SetInstance(new CSolverGUIApp(startup));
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
