// Lumavex, the interactive program of the suite: the user builds a grating project, has the
// Solver check or compute it and explores the results. The program's parts live in gui/: the
// application object and the main window in gui/shell/, the views of the subsystems beside it;
// this file makes the process-wide objects and runs the toolkit's loop.
//
//   lumavex [project.grt]
#include "common/log_session.h"
#include "common/message_reporter.h"
#include "common/program_start.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui/wx_program.h"
#include "common/unhandled_exception_filter.h"
#include "gui/app/lumavex_views.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_app.h"

#include <wx/app.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Made before main and gone after it, in this order: the crash report first, so that the
// start of everything else is covered.
CUnhandledExceptionFilter g_crashReport("Lumavex Crash Report File");
CLogSession g_log("Lumavex");

constexpr const char* kLog = "Lumavex";

class CLumavexApp : public wxApp {
public:
    CLumavexApp(int argc, const char* const* argv, std::vector<std::string> startProblems)
        : m_argc(argc), m_argv(argv), m_startProblems(std::move(startProblems)) {}

    bool OnInit() override {
        SetAppName("Lumavex");
        InstallLumavexHooks();
        m_app = std::make_unique<CProjectApp>(MakeLumavexSetup());
        // What keeps the suite from working as it should (a damaged settings file), told before
        // the window opens.
        CWxMessageReporter reporter;
        for (const std::string& problem : m_startProblems) {
            SMessageBox box;
            box.text = problem;
            box.caption = "Lumavex";
            box.icon = EMessageIcon::Warning;
            box.owner = EMessageOwner::None;
            reporter.ShowMessage(box);
        }
        if (!m_app->InitInstance(m_argc, m_argv))
            return false;
        if (CMainFrame* frame = m_app->GetMainFrame())
            InstallLumavexMessageHandler(*frame);
        SetTopWindow(m_app->GetMainFrame());
        LVX_LOG_MESSAGE(kLog, "Lumavex window shown");
        return true;
    }

    // The shut-down, also of a refused start: what the start took is given back.
    int Finish() { return m_app != nullptr ? m_app->ExitInstance() : 1; }

private:
    int m_argc;
    const char* const* m_argv;
    std::vector<std::string> m_startProblems;
    std::unique_ptr<CProjectApp> m_app;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> problems = BeginSuiteProgram();
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "Lumavex warning: %s\n", problem.c_str());
        LVX_LOG_MESSAGE(kLog, "Start: " << problem);
    }
    auto* app = new CLumavexApp(argc, argv, std::move(problems));
    return RunWxProgram(app, argc, argv, "Lumavex", [app] { return app->Finish(); });
}
