// CSulcarelApp: the application object of Sulcarel, a multi-document editor of border
// (groove) profile files (".ggp"): the editors' application (CEditorApp,
// editors/common/ui/editor_app.h) with Sulcarel's one template (CSulcarelDocument, CChildFrame
// and CSulcarelView), main window, Open dialog and About box.
//
// It runs inside the toolkit's application (editors/common/ui/editor_program.h, or a test):
// InitInstance once the toolkit is up, ExitInstance after the main window has gone (also after
// a refused start):
//
//   CSulcarelApp app;
//   if (app.InitInstance(argc, argv)) run the loop until the frame is gone;
//   return app.ExitInstance();
//
// The start opens no document unless the command line names one (sulcarel [file.ggp]).
// Nothing is registered with the desktop at run time: the install puts the desktop entry and
// the file type in place.
#pragma once

#include "editors/common/ui/editor_app.h"

#include <string>

class CMainFrame;
class CSulcarelDocument;

class CSulcarelApp : public CEditorApp {
public:
    static constexpr const char* kTitle = "Sulcarel";
    static constexpr const char* kVersionLine = "Lumavex Sulcarel Version 6.7.1";
    // The recent files: the program's sub-key of the suite's settings key.
    static constexpr const char* kRecentFileSection = "Sulcarel\\Recent File List";
    // The new documents' names: "Profile1", "Profile2", ...
    static constexpr const char* kNewFileName = "Profile";

    CSulcarelApp();

    // The running application (null outside its life).
    static CSulcarelApp* GetApp();
    CMainFrame* GetMainFrame() const;

    // The commands are the editors' (CEditorApp): New (57600) makes a document of the type
    // chosen in the type chooser; Open (57601) an existing ".ggp" file, chosen in the border
    // profiles folder; About (57664) shows "Lumavex Sulcarel Version 6.7.1", the build date
    // and "System Info...".

    // Opens a profile file as a document (one already open is activated); null when none was
    // made. A file the reader refuses shows its message and its window closes.
    CSulcarelDocument* OpenDocumentFile(const std::string& path);

protected:
    wxDocTemplate* MakeTemplate(wxDocManager* manager) override;
    CEditorMainFrame* MakeMainFrame(wxDocManager* manager) override;
    SFileDialogForm OpenFileForm() const override;
    SAboutBox AboutBox() const override;
};
