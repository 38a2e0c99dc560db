/*
 * RunEditorProgram gathers the start-up problems, prints them to the error stream and hands them
 * to a wxApp wrapper that RunWxProgram runs. OnInit then makes the editor's application object,
 * starts it and shows the same problems as message boxes. Finish takes the exit code from that
 * object at the end.
 */
#include "editors/common/ui/editor_program.h"

#include "common/message_reporter.h"
#include "common/program_start.h"
#include "common/ui/wx_program.h"

#include <wx/app.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class CEditorWxApp : public wxApp {
public:
    CEditorWxApp(int argc, const char* const* argv, const char* title, FMakeEditorApplication make,
                 std::vector<std::string> startProblems)
        : m_argc(argc), m_argv(argv), m_title(title), m_make(std::move(make)),
          m_startProblems(std::move(startProblems)) {}

    bool OnInit() override {
        SetAppName(m_title);
        SetAppDisplayName(m_title);
        m_app = m_make();
        // A refused InitInstance leaves m_app set, so Finish can still call ExitInstance; only a
        // null result from m_make makes Finish return 1.
        if (m_app == nullptr || !m_app->InitInstance(m_argc, m_argv))
            return false;
        SetTopWindow(m_app->GetMainWindow());
        // What keeps the suite from working as it should (a damaged settings file), told once
        // the window is there.
        for (const std::string& problem : m_startProblems)
            ReportMessage(problem, m_title, EMessageIcon::Warning);
        return true;
    }

    int Finish() { return m_app != nullptr ? m_app->ExitInstance() : 1; }

private:
    int m_argc;
    const char* const* m_argv;
    std::string m_title;
    FMakeEditorApplication m_make;
    std::vector<std::string> m_startProblems;
    std::unique_ptr<IEditorApplication> m_app;
};

} // namespace

int RunEditorProgram(int argc, char** argv, const char* title, const FMakeEditorApplication& make) {
    std::vector<std::string> problems = BeginSuiteProgram();
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s warning: %s\n", title, problem.c_str());
    // The problems are moved here, so they must be printed before this. The lambda keeps the bare
    // pointer, so the object must still exist when it runs.
    auto* app = new CEditorWxApp(argc, argv, title, make, std::move(problems));
    return RunWxProgram(app, argc, argv, title, [app] { return app->Finish(); });
}
