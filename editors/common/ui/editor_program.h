// The start of an editor program: what every program of the suite does first
// (BeginSuiteProgram), the toolkit's application around the editor's own application object,
// its loop, and the shut-down, also of a refused start. main() of each editor is
//
//   CUnhandledExceptionFilter g_crashReport("Sulcarel Crash Report");  // before main
//   int main(int argc, char** argv) {
//       return RunEditorProgram(argc, argv, "Sulcarel",
//                               [] { return std::make_unique<CSulcarelApp>(); });
//   }
#pragma once

#include <functional>
#include <memory>

class wxWindow;

// What the toolkit's application needs of an editor's application object.
class IEditorApplication {
public:
    virtual ~IEditorApplication() = default;
    // Start-up; false refuses the start (ExitInstance is still called).
    virtual bool InitInstance(int argc, const char* const* argv) = 0;
    // Shut-down; the program's exit code.
    virtual int ExitInstance() = 0;
    // The main window (null once it has gone).
    virtual wxWindow* GetMainWindow() const = 0;
};

using FMakeEditorApplication = std::function<std::unique_ptr<IEditorApplication>()>;

// Runs the program named `title` (its warnings and the toolkit's application name); the exit
// code. What BeginSuiteProgram finds is written to the error stream at once and shown to the
// user once the main window is there.
int RunEditorProgram(int argc, char** argv, const char* title, const FMakeEditorApplication& make);
