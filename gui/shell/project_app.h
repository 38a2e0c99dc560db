// CProjectApp: the application object of Lumavex: the start-up and shut-down of the program,
// its document and main window, the About box, the page set-up with the print margins of every
// printout, and the commands New and Open.
//
// It runs inside the toolkit's application (the program's wxApp, or a test's): InitInstance
// once the toolkit is up, ExitInstance after the main window has gone, also after a refused
// start, which then releases what the start took:
//
//   CProjectApp app(setup);
//   if (app.InitInstance(argc, argv)) run the loop until the frame is gone;
//   return app.ExitInstance();
//
// Start-up in order: a slot of the instance registry (refused when every one of the 1024 is
// taken); the recent-file list of the profile key; the document and the main window; the empty
// project, then the project named on the command line; the stored maximised state; the window's
// endpoint in the registry, served from the toolkit's loop; the refractive-index folder, the
// edit fields' validation on leaving; the print margins of the default printer; the stored
// indirect-painting switch; the documents folder as the current folder and the file dialogs'
// starting folder. Shut-down stores what start-up loaded (only that), removes the instance's
// temporary report file and frees its slot.
#pragma once

#include "common/recent_file_list.h"
#include "common/ui/print_margins.h"
#include "gui/core/project_doc.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/view_factories.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>

#include <functional>
#include <memory>
#include <string>

class CMainFrame;
class CMessageQueueBridge;
class CWxMessageReporter;
class CWxUserPrompt;
class IMessageReporter;
class IStatusPane;
class IUserPrompt;

struct SProjectAppSetup {
    // The subsystems' views and trees.
    SViewFactories views;
    // Makes the project document (empty: a CProjectDoc).
    std::function<std::unique_ptr<CProjectDoc>()> makeDocument;
};

class CProjectApp {
public:
    static constexpr int kInstanceSlots = 1024;
    static constexpr const char* kTooManyInstances =
        "You can't start more than %d copies of Lumavex application!";
    // The start refused because the table of running copies cannot be made: before the reason.
    static constexpr const char* kCannotRegister = "Lumavex cannot start: ";
    static constexpr const char* kVersionLine = "Lumavex Version 6.7.1";
    // The program's profile key: the recent-file list (section "Recent File List", values
    // "File1" to "File10") beside the product's settings.
    static constexpr const char* kProfileKey = "Software\\Lumavex 6.7.1\\Lumavex";
    static constexpr int kRecentFiles = 10;

    explicit CProjectApp(SProjectAppSetup setup = {});
    ~CProjectApp();
    CProjectApp(const CProjectApp&) = delete;
    CProjectApp& operator=(const CProjectApp&) = delete;

    // Start-up; false refuses the start (ExitInstance is still to be called). argv[1], when
    // given, is a project file to open.
    bool InitInstance(int argc, const char* const* argv);
    // Shut-down; the program's exit code.
    int ExitInstance();

    // ---- commands
    // About (57664): the About box.
    void OnAppAbout();
    // New (57600) and Open (57601): the project view becomes the active view first. New asks
    // about the loaded result's unsaved graphs, tables and order settings before the project's
    // own question (not while Restore input runs it), and the Results tab's items follow the
    // results the new project lists.
    void OnFileNew();
    void OnFileOpen();
    // Page setup (57605): the margins, raised to the printer's minimum, and the printer.
    void OnFilePageSetup();
    // Print setup (57606): the toolkit's printer set-up.
    void OnFilePrintSetup();
    // Save (57603) and Save as (57604): the document's, then the title and the recent files.
    void OnFileSave();
    void OnFileSaveAs();
    // The recent file at `index` of the File menu (57616 and on): opened after the save
    // question; one that is gone is taken off the list instead.
    void OnRecentFile(int index);
    // Opens a project file in place of the project (after the save question); false when the
    // project stays as it was.
    bool OpenDocumentFile(const std::string& path);

    // An icon of the program at a size (the graph views' buttons).
    static wxBitmap LoadIconSized(int iconId, int width, int height);

    // The metrics of a printer: false when no device can be made for it. A printer DC unless
    // replaced (tests); returns what it replaced.
    using FPrinterMetrics = std::function<bool(const wxPrintData&, SDeviceMetrics&)>;
    static FPrinterMetrics SetPrinterMetrics(FPrinterMetrics probe);
    static bool ReadPrinterMetrics(const wxPrintData& printer, SDeviceMetrics& metrics);

    // The running application (null outside its life).
    static CProjectApp* GetApp();
    CMainFrame* GetMainFrame() const { return m_frame; }
    CProjectDoc* GetDocument() const { return m_document.get(); }
    CPrintMargins& GetPrintMargins() { return m_margins; }
    // The application's printer.
    wxPrintData& GetPrintData() { return m_printData; }
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }

private:
    static FPrinterMetrics& PrinterMetricsHook();
    // The message box of a refused start, without owner.
    void ReportTooManyInstances();
    void LoadPrintMargins();
    void LoadIndirectPainting();
    void BindCommands();
    void AfterDocumentChanged();
    // The File menu's recent files as the list holds them, each with its command.
    void RefreshRecentFiles();
    // Save, or Save as when `asNew`; then the title and the recent files.
    void SaveDocument(bool asNew);
    // The frame's window is gone: nothing may reach it any more.
    void OnFrameGone();

    SProjectAppSetup m_setup;
    CPrintMargins m_margins;
    wxPrintData m_printData;
    CRecentFileList m_recentFiles;
    std::unique_ptr<CProjectDoc> m_document;
    // The project prompt of the document's Save As and of the Open command.
    CLvxDocManager m_docManager{
        std::vector<CLvxDocManager::STemplate>{{"Lumavex Grating Projects (*.grt)", ".grt"}}};
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CWxMessageReporter> m_reporter;
    std::unique_ptr<CWxUserPrompt> m_prompt;
    std::unique_ptr<CMessageQueueBridge> m_bridge;
    IMessageReporter* m_previousReporter = nullptr;
    IUserPrompt* m_previousPrompt = nullptr;
    IStatusPane* m_previousStatusPane = nullptr;
    IDocumentFilePrompt* m_previousFilePrompt = nullptr;
    // How far the start got: what shut-down may store again.
    bool m_registered = false;
    bool m_marginsLoaded = false;
    bool m_indirectReached = false;
    bool m_indirectStored = false; // "OpenGL.Indirect" was read
    uint32_t m_indirectValue = 0;
    bool m_profileLoaded = false;
    bool m_started = false;
    bool m_exited = false;
};
