// Sulcarel, the editor of border (groove) profile files of the suite: one period of a profile
// in a ".ggp" file, edited as a table and shown as a picture, rescaled, exchanged with CSV
// files and workbooks. The program's windows live beside this file in sulcarel/app/; this file
// makes the process-wide objects and runs the toolkit's loop.
//
//   sulcarel [file.ggp]
#include "common/unhandled_exception_filter.h"
#include "editors/common/ui/editor_program.h"
#include "sulcarel/app/sulcarel_app.h"

#include <memory>

namespace {

// Made before main and gone after it: a crash anywhere in the program is reported.
CUnhandledExceptionFilter g_crashReport("Sulcarel Crash Report");

} // namespace

int main(int argc, char** argv) {
    return RunEditorProgram(argc, argv, CSulcarelApp::kTitle,
                            [] { return std::make_unique<CSulcarelApp>(); });
}
