// Indexelle, the editor of refractive-index library files of the suite: tables of n and k
// against the wavelength in ".ri" and ".ari" files, edited cell by cell and row by row and
// shown as a graph. The program's windows live beside this file in indexelle/app/; this file
// makes the process-wide objects and runs the toolkit's loop.
//
//   indexelle [file.ri|file.ari]
#include "common/message_reporter.h"
#include "common/program_start.h"
#include "common/ui/wx_program.h"
#include "common/unhandled_exception_filter.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/main_frame.h"

#include <wx/app.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Made before main and gone after it: a crash anywhere in the program is reported.
CUnhandledExceptionFilter g_crashReport("Indexelle Crash Report");

class CIndexelleWxApp : public wxApp {
public:
    CIndexelleWxApp(int argc, const char* const* argv, std::vector<std::string> startProblems)
        : m_argc(argc), m_argv(argv), m_startProblems(std::move(startProblems)) {}

    bool OnInit() override {
        SetAppName(CIndexelleApp::kTitle);
        SetAppDisplayName(CIndexelleApp::kTitle);
        m_app = std::make_unique<CIndexelleApp>();
        if (!m_app->InitInstance(m_argc, m_argv))
            return false;
        SetTopWindow(m_app->GetMainFrame());
        // What keeps the suite from working as it should (a damaged settings file), told once
        // the window is there.
        for (const std::string& problem : m_startProblems)
            ReportMessage(problem, CIndexelleApp::kTitle, EMessageIcon::Warning);
        return true;
    }

    int Finish() { return m_app != nullptr ? m_app->ExitInstance() : 1; }

private:
    int m_argc;
    const char* const* m_argv;
    std::vector<std::string> m_startProblems;
    std::unique_ptr<CIndexelleApp> m_app;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> problems = BeginSuiteProgram();
    for (const std::string& problem : problems)
        std::fprintf(stderr, "Indexelle warning: %s\n", problem.c_str());
    auto* app = new CIndexelleWxApp(argc, argv, std::move(problems));
    return RunWxProgram(app, argc, argv, "Indexelle", [app] { return app->Finish(); });
}
