// CIndexelleApp: the application object of Indexelle, a multi-document editor of
// refractive-index library files (".ri" and ".ari"): the editors' application (CEditorApp,
// editors/common/ui/editor_app.h) with Indexelle's one template (CIndexelleDocument,
// CChildFrame and CIndexelleView), main window, Open dialog and About box.
//
// It runs inside the toolkit's application (the program's, RunEditorProgram, or a test's):
// InitInstance once the toolkit is up, ExitInstance after the main window has gone (also after
// a refused start):
//
//   CIndexelleApp app;
//   if (app.InitInstance(argc, argv)) run the loop until the frame is gone;
//   return app.ExitInstance();
//
// The start opens no document unless the command line names one (indexelle [file.ri|file.ari]).
// Nothing is registered with the desktop at run time: the install puts the desktop entry and
// the file types in place.
#pragma once

#include "editors/common/ui/editor_app.h"

#include <string>

class CIndexelleDocument;
class CMainFrame;

class CIndexelleApp : public CEditorApp {
public:
    static constexpr const char* kTitle = "Indexelle";
    static constexpr const char* kVersionLine = "Lumavex Indexelle Version 6.7.1";
    // The recent files: a sub-key of the suite's settings key, as the program's own profile.
    static constexpr const char* kRecentFileSection = "Indexelle\\Recent File List";

    CIndexelleApp();

    // The running application (null outside its life).
    static CIndexelleApp* GetApp();
    CMainFrame* GetMainFrame() const;

    // The commands are the editors' (CEditorApp): New (57600) makes a document without a
    // table; Open (57601) an existing ".ri" or ".ari" file, chosen in the refractive-indices
    // folder; About (57664) shows "Lumavex Indexelle Version 6.7.1", the build date and
    // "System Info...".

    // Opens a library file as a document (one already open is activated); null when none was
    // made. A file the reader refuses shows its message and its window closes.
    CIndexelleDocument* OpenDocumentFile(const std::string& path);

protected:
    wxDocTemplate* MakeTemplate(wxDocManager* manager) override;
    CEditorMainFrame* MakeMainFrame(wxDocManager* manager) override;
    SFileDialogForm OpenFileForm() const override;
    SAboutBox AboutBox() const override;
};
