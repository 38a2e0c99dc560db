#include "gui/shell/project_app.h"

#include "common/data_folders.h"
#include "common/helper_programs.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/status_pane.h"
#include "common/ui/about_dialog.h"
#include "common/ui/folder_prompt.h"
#include "common/ui/message_queue_bridge.h"
#include "common/ui/recent_files_menu.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui_switches.h"
#include "common/user_prompt.h"
#include "gui/core/document_file_prompt.h"
#include "gui/core/instance_registry.h"
#include "gui/core/results_tab.h"
#include "gui/shell/indirect_painting.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/project_view.h"
#include "gui/shell/status_view.h"
#include "platform/settings_store.h"
#include "platform/shared_mapping.h"

#include <wx/dcprint.h>
#include <wx/generic/prntdlgg.h>
#include <wx/printdlg.h>
#if defined(__WXGTK__)
#include <wx/gtk/print.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

CProjectApp* g_app = nullptr;

// The link of the About box: the help's first page; false when it is not installed.
bool HelpMainPage(std::string& link) {
    const std::string folder = GetHelpFolder();
    const char* const topic = "The-Main-Application.html";
    if (ResolveHelpTopic(folder, topic, "Lumavex Help", link))
        return true;
    link = folder + "Lumavex Help/" + topic;
    return false;
}

} // namespace

CProjectApp::CProjectApp(SProjectAppSetup setup) : m_setup(std::move(setup)) {
    // The owner line of every page header; the real margins come at start-up.
    m_margins.SetDefaultTitle();
}

CProjectApp::~CProjectApp() {
    if (!m_exited)
        ExitInstance();
}

CProjectApp* CProjectApp::GetApp() {
    return g_app;
}

wxBitmap CProjectApp::LoadIconSized(int iconId, int width, int height) {
    return LoadProgramIcon(iconId, width, height);
}

CProjectApp::FPrinterMetrics& CProjectApp::PrinterMetricsHook() {
    static FPrinterMetrics probe;
    return probe;
}

CProjectApp::FPrinterMetrics CProjectApp::SetPrinterMetrics(FPrinterMetrics probe) {
    FPrinterMetrics previous = PrinterMetricsHook();
    PrinterMetricsHook() = std::move(probe);
    return previous;
}

bool CProjectApp::ReadPrinterMetrics(const wxPrintData& printer, SDeviceMetrics& metrics) {
    if (PrinterMetricsHook())
        return PrinterMetricsHook()(printer, metrics);
    if (!printer.IsOk())
        return false;
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    // A GTK printer device has a drawing context only inside a print job: one made outside it
    // is never usable and makes the toolkit print assertions, so none is made.
    auto* native = wxDynamicCast(printer.GetNativeData(), wxGtkPrintNativeData);
    if (native != nullptr && native->GetPrintContext() == nullptr)
        return false;
#endif
    wxPrinterDC dc(printer);
    if (!dc.IsOk())
        return false;
    metrics = MetricsOfPrinterDC(dc);
    return true;
}

void CProjectApp::ReportTooManyInstances() {
    char text[128];
    std::snprintf(text, sizeof text, kTooManyInstances, kInstanceSlots);
    SMessageBox box;
    box.text = text;
    // A table that could not be made for want of shared memory is no count of copies.
    if (GetProgramInstanceRegistry().GetTableError() == std::errc::no_space_on_device)
        box.text =
            std::string(kCannotRegister) + platform::SharedMapping::kSharedMemoryFullText + ".";
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Error;
    box.owner = EMessageOwner::None;
    ReportMessage(box);
}

bool CProjectApp::InitInstance(int argc, const char* const* argv) {
    g_app = this;
    m_previousReporter = GetMessageReporter();
    m_reporter = std::make_unique<CWxMessageReporter>();
    SetMessageReporter(m_reporter.get());

    // 1. A slot among the running instances.
    if (!RegisterInstance()) {
        ReportTooManyInstances();
        return false;
    }
    m_registered = true;

    // 3. The profile: the recent-file list.
    {
        platform::SettingsStore profile(kProfileKey);
        m_recentFiles.Load(profile);
        m_profileLoaded = true;
    }

    // 5. The document and its frame.
    m_document = m_setup.makeDocument ? m_setup.makeDocument() : nullptr;
    if (m_document == nullptr)
        m_document = std::make_unique<CProjectDoc>();
    m_document->SetRecentFileList(&m_recentFiles);
    SetActiveProjectDoc(m_document.get());
    m_frame = new CMainFrame;
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame)
            OnFrameGone();
        event.Skip();
    });
    if (!m_frame->Create(m_setup.views)) {
        m_frame->Destroy();
        OnFrameGone();
        return false;
    }
    m_reporter->SetMainWindow(m_frame);
    m_previousPrompt = GetUserPrompt();
    m_prompt = std::make_unique<CWxUserPrompt>(m_frame);
    SetUserPrompt(m_prompt.get());
    m_previousStatusPane = GetStatusPane();
    SetStatusPane(m_frame->GetStatusView());
    m_previousFilePrompt = GetDocumentFilePrompt();
    SetDocumentFilePrompt(&m_docManager);
    m_document->SetMainFrame(m_frame);
    m_frame->SetCanClose([this] { return m_document == nullptr || m_document->CanCloseFrame(); });
    m_frame->SetTitleSource([this] { return m_document != nullptr ? m_document->GetTitle() : ""; });
    m_frame->SetOnDropFiles([this](const std::string& path) { OpenDocumentFile(path); });
    BindCommands();
    m_frame->SetPrintMargins(&m_margins);
    m_frame->SetInputRestorer([this](const std::function<bool()>& makeNewProject) {
        return m_document != nullptr && m_document->RestoreResultInput(makeNewProject);
    });

    // 6. The empty project first; a project named on the command line is opened into it.
    if (!m_document->OnNewDocument()) {
        m_frame->Destroy();
        return false;
    }
    AfterDocumentChanged();
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0') {
        if (m_document->OnOpenDocument(argv[1]))
            AfterDocumentChanged();
    }

    // 7. The stored maximised state.
    int maximised = 0;
    {
        CRegistry settings;
        settings.ExchangeMainFrame(false, &maximised, nullptr, nullptr);
    }
    if (maximised != 0)
        m_frame->Maximize(true);

    // 8. The window in the registry, shown, its endpoint served from the toolkit's loop.
    StoreInstanceWindow(m_frame->GetEndpointHandle());
    m_frame->Show();
    m_frame->Update();
    m_bridge = std::make_unique<CMessageQueueBridge>([this](int) {
        if (m_frame != nullptr)
            m_frame->Close();
    });

    // 9. The refractive-index folder exists; fields validate as they are left.
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    KillFocusCheckEnabled(true, 1);

    // 10. The margins of the default printer.
    m_printData = wxPrintData();
    LoadPrintMargins();

    // 11. The 3D pictures' painting mode.
    LoadIndirectPainting();

    // 12. The documents folder, where the file dialogs start.
    ChangeToDocumentsFolder();
    CLvxFileDialog::RememberCurrentFolder();
    m_started = true;
    return true;
}

void CProjectApp::LoadPrintMargins() {
    CRegistry settings;
    SDeviceMetrics printer;
    const bool hasPrinter = ReadPrinterMetrics(m_printData, printer);
    m_margins.Load(settings, hasPrinter ? &printer : nullptr);
    m_marginsLoaded = true;
}

void CProjectApp::LoadIndirectPainting() {
    m_indirectReached = true;
    CRegistry settings;
    uint32_t value = 0;
    if (!settings.ReadDword(CRegistry::DwordOpenGLIndirect, &value))
        return;
    m_indirectStored = true;
    m_indirectValue = value;
    if (const SIndirectPaintingHook* hook = GetIndirectPaintingHook()) {
        hook->set(value != 0);
        hook->redrawAll();
    }
}

void CProjectApp::BindCommands() {
    // The last target of the frame's route.
    auto bind = [this](int resourceId, void (CProjectApp::*handler)()) {
        m_frame->SetApplicationCommand(resourceId, [this, handler] { (this->*handler)(); });
    };
    bind(kResAppAbout, &CProjectApp::OnAppAbout);
    bind(kResFileNew, &CProjectApp::OnFileNew);
    bind(kResFileOpen, &CProjectApp::OnFileOpen);
    bind(kResFilePageSetup, &CProjectApp::OnFilePageSetup);
    bind(kResFilePrintSetup, &CProjectApp::OnFilePrintSetup);
    bind(kResFileSave, &CProjectApp::OnFileSave);
    bind(kResFileSaveAs, &CProjectApp::OnFileSaveAs);
    m_frame->SetApplicationCommand(kResAppExit, [this] {
        if (m_frame != nullptr)
            m_frame->Close();
    });
}

void CProjectApp::AfterDocumentChanged() {
    if (m_frame == nullptr)
        return;
    m_frame->UpdateFrameTitle();
    m_frame->InitialUpdateViews();
    RefreshRecentFiles();
}

void CProjectApp::RefreshRecentFiles() {
    if (m_frame == nullptr)
        return;
    const int count = static_cast<int>(m_recentFiles.GetFiles().size());
    for (int i = 0; i < kRecentFiles; ++i) {
        std::function<void()> open;
        if (i < count)
            open = [this, i] { OnRecentFile(i); };
        m_frame->SetApplicationCommand(kResFileMru1 + i, std::move(open));
    }
    ShowRecentFiles(m_frame->GetMenuBar(), LumavexToolkitIds(), kResFileMru1, kRecentFiles,
                    m_recentFiles.GetFiles(), CommandPrompt);
}

void CProjectApp::OnFileSave() {
    SaveDocument(false);
}

void CProjectApp::OnFileSaveAs() {
    SaveDocument(true);
}

void CProjectApp::SaveDocument(bool asNew) {
    if (m_frame == nullptr || m_document == nullptr)
        return;
    if (asNew ? m_document->DoSaveAs() : m_document->DoFileSave()) {
        m_frame->UpdateFrameTitle();
        RefreshRecentFiles();
    }
}

void CProjectApp::OnRecentFile(int index) {
    if (m_frame == nullptr || m_document == nullptr)
        return;
    const std::string path = TakeRecentFile(m_recentFiles, index, "Lumavex");
    if (path.empty()) {
        RefreshRecentFiles();
        return;
    }
    if (CProjectView* project = m_frame->GetProjectView())
        m_frame->SetActiveView(project);
    OpenDocumentFile(path);
}

void CProjectApp::OnFrameGone() {
    m_frame = nullptr;
    if (m_document != nullptr)
        m_document->SetMainFrame(nullptr);
    if (GetDocumentFilePrompt() == &m_docManager)
        SetDocumentFilePrompt(m_previousFilePrompt);
    if (m_reporter != nullptr)
        m_reporter->SetMainWindow(nullptr);
    if (m_prompt != nullptr) {
        m_prompt->SetMainWindow(nullptr);
        SetUserPrompt(m_previousPrompt);
        m_prompt.reset();
    }
    if (GetStatusPane() != m_previousStatusPane)
        SetStatusPane(m_previousStatusPane);
}

int CProjectApp::ExitInstance() {
    if (m_exited)
        return m_started ? 0 : 1;
    m_exited = true;
    if (m_frame != nullptr) {
        // A test, or a start refused after the window was made: it goes now, storing its state.
        CMainFrame* frame = m_frame;
        frame->Destroy();
        OnFrameGone();
    }
    m_bridge.reset();
    if (m_document != nullptr) {
        m_document->OnCloseDocument();
        SetActiveProjectDoc(nullptr);
        m_document.reset();
    }
    {
        // Only what start-up loaded is stored again: a start refused before it keeps the user's
        // margins, print options and painting mode as they are.
        CRegistry settings;
        if (m_marginsLoaded)
            m_margins.Save(settings);
        if (m_indirectReached) {
            if (const SIndirectPaintingHook* hook = GetIndirectPaintingHook())
                settings.WriteDword(CRegistry::DwordOpenGLIndirect, hook->get() ? 1 : 0);
            else if (m_indirectStored)
                settings.WriteDword(CRegistry::DwordOpenGLIndirect, m_indirectValue);
        }
    }
    const int slot = GetOwnInstanceSlot();
    if (slot >= 0) {
        std::string results;
        GetResultsFolder(results);
        std::error_code ignored;
        std::filesystem::remove(results + "report" + std::to_string(slot + 1) + ".tmp", ignored);
    }
    if (m_registered)
        ReleaseInstance();
    if (m_profileLoaded) {
        platform::SettingsStore profile(kProfileKey);
        m_recentFiles.Save(profile);
    }
    SetMessageReporter(m_previousReporter);
    m_reporter.reset();
    if (g_app == this)
        g_app = nullptr;
    return m_started ? 0 : 1;
}

void CProjectApp::OnAppAbout() {
    SAboutBox box;
    box.caption = "About Lumavex";
    box.versionLine = kVersionLine;
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    box.versionId = 1262;
    box.buildTextId = 1206;
    box.systemInfoId = 1257;
    box.linkId = 1266;
    box.linkText = "Lumavex Help";
    if (!HelpMainPage(box.link)) {
        // No help installed: the link says so instead of doing nothing.
        box.linkAction = [page = box.link] {
            ReportHelpMissing(page);
            return false;
        };
    }
    CAboutDlg dialog(m_frame, box);
    dialog.ShowModal();
}

void CProjectApp::OnFileNew() {
    if (m_frame == nullptr || m_document == nullptr)
        return;
    if (CProjectView* project = m_frame->GetProjectView())
        m_frame->SetActiveView(project);
    // A new project lists the results folder again and loads a result in place of the loaded
    // one: its unsaved graphs, tables and order settings are asked about first. Restore input
    // keeps the loaded result.
    const bool keepsResult = m_frame->IsRestoringInput();
    if (!keepsResult && !m_document->SaveModifiedResults())
        return;
    if (!m_document->SaveModified())
        return;
    if (!m_document->OnNewDocument())
        return;
    if (!keepsResult)
        if (IResultsTab* results = m_frame->GetResultsTab())
            results->RebuildResultItems();
    AfterDocumentChanged();
}

void CProjectApp::OnFileOpen() {
    if (m_frame == nullptr || m_document == nullptr)
        return;
    if (CProjectView* project = m_frame->GetProjectView())
        m_frame->SetActiveView(project);
    CLvxFileDialog::RestoreRememberedFolder();
    std::string path;
    if (m_docManager.PromptFileName(path, "Open", true))
        OpenDocumentFile(path);
    CLvxFileDialog::RememberCurrentFolder();
}

bool CProjectApp::OpenDocumentFile(const std::string& path) {
    if (m_document == nullptr || !m_document->SaveModified())
        return false;
    if (!m_document->OnOpenDocument(path))
        return false;
    AfterDocumentChanged();
    return true;
}

void CProjectApp::OnFilePageSetup() {
    wxPageSetupDialogData data(m_printData);
    ToPageSetupData(m_margins, data);
    wxGenericPageSetupDialog dialog(m_frame, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
    m_printData = chosen.GetPrintData();
    // Each margin is raised to at least its minimum as it is taken back; a printer that can be
    // reached gives the minima anew.
    FromPageSetupData(chosen, m_margins);
    SDeviceMetrics printer;
    if (ReadPrinterMetrics(m_printData, printer))
        m_margins.UpdateMinimumMargins(printer);
}

void CProjectApp::OnFilePrintSetup() {
    wxPrintDialogData data(m_printData);
    wxPrintDialog dialog(m_frame, &data);
    if (dialog.ShowModal() == wxID_OK)
        m_printData = dialog.GetPrintDialogData().GetPrintData();
}
