// Indexelle, the editor of refractive-index library files of the suite: tables of n and k
// against the wavelength in ".ri" and ".ari" files, edited cell by cell and row by row and
// shown as a graph. The program's windows live beside this file in indexelle/app/; this file
// makes the process-wide objects and runs the toolkit's loop.
//
//   indexelle [file.ri|file.ari]
#include "common/unhandled_exception_filter.h"
#include "editors/common/ui/editor_program.h"
#include "indexelle/app/indexelle_app.h"

#include <memory>

namespace {

// Made before main and gone after it: a crash anywhere in the program is reported.
CUnhandledExceptionFilter g_crashReport("Indexelle Crash Report");

} // namespace

int main(int argc, char** argv) {
    return RunEditorProgram(argc, argv, CIndexelleApp::kTitle,
                            [] { return std::make_unique<CIndexelleApp>(); });
}
