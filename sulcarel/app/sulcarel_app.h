// CSulcarelApp: the application object of Sulcarel, a multi-document editor of border
// (groove) profile files (".ggp"): the start-up and shut-down, the document framework (one
// template of CSulcarelDocument, CChildFrame and CSulcarelView), the main window, the
// recent-file list, and the application's commands New, Open, Print Setup, About, Exit and
// the recent files.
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

#include "common/recent_file_list.h"
#include "editors/common/ui/editor_program.h"

#include <wx/cmndata.h>

#include <memory>
#include <string>

class CMainFrame;
class CSulcarelDocument;
class CWxMessageReporter;
class IMessageReporter;
class wxDocManager;
class wxDocTemplate;

class CSulcarelApp : public IEditorApplication {
public:
    static constexpr const char* kTitle = "Sulcarel";
    static constexpr const char* kVersionLine = "Lumavex Sulcarel Version 6.7.1";
    // The recent files: the program's sub-key of the suite's settings key.
    static constexpr const char* kRecentFileSection = "Sulcarel\\Recent File List";
    // The new documents' names: "Profile1", "Profile2", ...
    static constexpr const char* kNewFileName = "Profile";

    CSulcarelApp();
    ~CSulcarelApp() override;
    CSulcarelApp(const CSulcarelApp&) = delete;
    CSulcarelApp& operator=(const CSulcarelApp&) = delete;

    // Start-up; false refuses the start (ExitInstance is still to be called). argv[1], when
    // given, is a profile file to open.
    bool InitInstance(int argc, const char* const* argv) override;
    // Shut-down: documents closed without a question (the window asked before it went), the
    // recent files stored; the program's exit code.
    int ExitInstance() override;
    wxWindow* GetMainWindow() const override;

    // The running application (null outside its life).
    static CSulcarelApp* GetApp();
    CMainFrame* GetMainFrame() const { return m_frame; }
    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    wxPrintData& GetPrintData() { return m_printData; }

    // ---- commands
    // New (57600): a document of the type chosen in the type chooser.
    void OnFileNew();
    // Open (57601): an existing ".ggp" file, chosen in the border profiles folder.
    void OnFileOpen();
    // Print Setup (57606): the toolkit's printer set-up.
    void OnFilePrintSetup();
    // About (57664): "Lumavex Sulcarel Version 6.7.1", the build date and "System Info...".
    void OnAppAbout();
    // The recent file of that place (from 0); a file that is gone leaves the list.
    void OnRecentFile(int index);

    // Opens a profile file as a document (one already open is activated); null when none was
    // made. A file the reader refuses shows its message and its window closes.
    CSulcarelDocument* OpenDocumentFile(const std::string& path);

    // ---- the recent-file list (4 files)
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }
    void AddToRecentFiles(const std::string& path);

private:
    void OnFrameGone();

    std::unique_ptr<wxDocManager> m_docManager;
    wxDocTemplate* m_template = nullptr; // owned by the manager
    CMainFrame* m_frame = nullptr;
    CRecentFileList m_recentFiles;
    wxPrintData m_printData;
    std::unique_ptr<CWxMessageReporter> m_reporter;
    IMessageReporter* m_previousReporter = nullptr;
    bool m_recentLoaded = false;
    bool m_started = false;
    bool m_exited = false;
};
