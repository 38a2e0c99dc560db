// CEditorApp: what the application objects of both editors do alike: the start-up and
// shut-down, the document framework of one template (CEditorDocManager), the main window, the
// prompt that answers library code's folder questions (IUserPrompt, as the main window's
// dialog), the recent-file list of the program's sub-key of the suite's settings key, the print
// margins of that key, and the application's commands New, Open, Print Setup, About and the
// recent files. A program gives its template, its main window, its Open dialog and its About
// box:
//
//   class CSulcarelApp : public CEditorApp {
//       CSulcarelApp() : CEditorApp(SEditorAppForm{"Sulcarel", "Profile", 4, "Sulcarel\\..."}) {}
//       wxDocTemplate* MakeTemplate(wxDocManager* manager) override;
//       CEditorMainFrame* MakeMainFrame(wxDocManager* manager) override;
//       ...
//   };
//
// It runs inside the toolkit's application (editors/common/ui/editor_program.h, or a test):
// InitInstance once the toolkit is up, ExitInstance after the main window has gone (also after
// a refused start). The start opens no document unless the command line names one.
#pragma once

#include "common/recent_file_list.h"
#include "common/ui/about_dialog.h"
#include "common/ui/print_margins.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "editors/common/ui/editor_program.h"

#include <wx/cmndata.h>

#include <memory>
#include <string>

class CEditorMainFrame;
class CWxMessageReporter;
class CWxUserPrompt;
class IMessageReporter;
class IUserPrompt;
class wxDocManager;
class wxDocTemplate;
class wxDocument;

struct SEditorAppForm {
    // The program's title (the messages' caption).
    const char* title = "";
    // The new documents' names: "<newFileName>1", "<newFileName>2", ...
    const char* newFileName = "";
    // The recent-file list: how many files, and its sub-key of the suite's settings key.
    int recentFileCount = 4;
    const char* recentFileSection = "";
};

class CEditorApp : public IEditorApplication {
public:
    explicit CEditorApp(SEditorAppForm form);
    ~CEditorApp() override;
    CEditorApp(const CEditorApp&) = delete;
    CEditorApp& operator=(const CEditorApp&) = delete;

    // Start-up; false refuses the start (ExitInstance is still to be called). argv[1], when
    // given, is a file to open.
    bool InitInstance(int argc, const char* const* argv) override;
    // Shut-down: documents closed without a question (the window asked before it went), the
    // recent files stored; the program's exit code.
    int ExitInstance() override;

    // The running editor application (null outside its life).
    static CEditorApp* GetEditorApp();
    CEditorMainFrame* GetEditorFrame() const { return m_frame; }
    wxWindow* GetMainWindow() const override;
    wxDocManager* GetDocManager() const { return m_docManager.get(); }
    wxPrintData& GetPrintData() { return m_printData; }
    // The page set-up of the program's printouts: loaded from the settings at the start (no
    // printer is asked: a GTK printer has no device outside a job, so every minimum is a
    // quarter inch), stored at the exit.
    CPrintMargins& GetPrintMargins() { return m_margins; }

    // ---- commands
    // New (57600): a document of the template.
    void OnFileNew();
    // Open (57601): an existing file, chosen in the program's Open dialog.
    void OnFileOpen();
    // Print Setup (57606): the toolkit's printer set-up.
    void OnFilePrintSetup();
    // About (57664): the program's About box.
    void OnAppAbout();
    // The recent file of that place (from 0); a file that is gone leaves the list.
    void OnRecentFile(int index);

    // Opens a file as a document (one already open is activated); null when none was made. A
    // file the reader refuses shows its message and its window closes.
    wxDocument* OpenEditorDocument(const std::string& path);

    // A command that makes a new file (an import) and opens it asks this before it writes
    // over `path`: true when no document holds the file, or the one that does has no unsaved
    // changes, or the user agrees to lose them ("<title> has unsaved changes. ..."; No keeps
    // the document and its changes, and the command then writes nothing).
    static constexpr const char* kReplaceModifiedQuestion =
        "%s has unsaved changes.\nDo you want to replace it with the imported table?";
    bool MayReplaceOpenFile(const std::string& path);
    // Opens the file such a command has just written: a document that held it is read again
    // from the file, in a window of its own, so that it shows (and a later Save writes back)
    // what was written, not the table it held before.
    wxDocument* OpenReplacedFile(const std::string& path);

    // ---- the recent-file list
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }
    void AddToRecentFiles(const std::string& path);

protected:
    // The program's one template, registered with the manager (which owns it).
    virtual wxDocTemplate* MakeTemplate(wxDocManager* manager) = 0;
    // The program's main window over the manager (its bars are made after).
    virtual CEditorMainFrame* MakeMainFrame(wxDocManager* manager) = 0;
    // The form of the Open dialog.
    virtual SFileDialogForm OpenFileForm() const = 0;
    // What the About box shows.
    virtual SAboutBox AboutBox() const = 0;

private:
    void OnFrameGone();

    SEditorAppForm m_form;
    std::unique_ptr<wxDocManager> m_docManager;
    wxDocTemplate* m_template = nullptr; // owned by the manager
    CEditorMainFrame* m_frame = nullptr;
    CRecentFileList m_recentFiles;
    wxPrintData m_printData;
    CPrintMargins m_margins;
    bool m_marginsLoaded = false;
    std::unique_ptr<CWxMessageReporter> m_reporter;
    IMessageReporter* m_previousReporter = nullptr;
    // The prompt of the folder and file questions, while the main window lives.
    std::unique_ptr<CWxUserPrompt> m_prompt;
    IUserPrompt* m_previousPrompt = nullptr;
    bool m_recentLoaded = false;
    bool m_started = false;
    bool m_exited = false;
};
