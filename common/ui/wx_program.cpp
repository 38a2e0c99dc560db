/*
 * Runs a toolkit program from start to clean-up, taking the exit code from finish whether or not
 * CallOnInit succeeds.
 */
#include "common/ui/wx_program.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

int RunWxProgram(wxApp* app, int argc, char** argv, const char* program,
                 const std::function<int()>& finish) {
    wxApp::SetInstance(app);
    int count = argc;
    if (!wxEntryStart(count, argv)) {
        std::fprintf(stderr, "%s error: the display cannot be opened\n", program);
        return 1;
    }
    int code = 1;
    if (wxTheApp->CallOnInit()) {
        wxTheApp->OnRun();
        // Must precede wxEntryCleanup, which deletes the application object that finish may use.
        code = finish();
        wxTheApp->OnExit();
    } else {
        code = finish();
    }
    wxEntryCleanup();
    return code;
}
