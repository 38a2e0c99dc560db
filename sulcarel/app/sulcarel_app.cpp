#include "sulcarel/app/sulcarel_app.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/about_dialog.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/editor_doc_manager.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "platform/settings_store.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/app/sulcarel_view.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/docview.h>
#include <wx/printdlg.h>

#include <filesystem>

namespace {

CSulcarelApp* g_app = nullptr;

} // namespace

CSulcarelApp::CSulcarelApp() : m_recentFiles(kSulcarelRecentFiles, kRecentFileSection) {}

CSulcarelApp::~CSulcarelApp() {
    if (!m_exited)
        ExitInstance();
}

CSulcarelApp* CSulcarelApp::GetApp() {
    return g_app;
}

wxWindow* CSulcarelApp::GetMainWindow() const {
    return m_frame;
}

bool CSulcarelApp::InitInstance(int argc, const char* const* argv) {
    g_app = this;
    m_previousReporter = GetMessageReporter();
    m_reporter = std::make_unique<CWxMessageReporter>();
    SetMessageReporter(m_reporter.get());

    // 1, 2. The recent files of the program's sub-key of the suite's one settings key.
    {
        platform::SettingsStore settings(CRegistry::kKeyName);
        m_recentFiles.Load(settings);
        m_recentLoaded = true;
    }

    // 3. One template: the document, its window and its table view.
    m_docManager = std::make_unique<CEditorDocManager>(kNewFileName);
    m_template = new wxDocTemplate(m_docManager.get(), "Lumavex Groove Profile Files (*.ggp)",
                                   "*.ggp", wxString(), "ggp", "Profil", "Profile",
                                   CLASSINFO(CSulcarelDocument), CLASSINFO(CSulcarelView));

    // 4. The main window, which takes dropped files.
    m_frame = new CMainFrame(m_docManager.get());
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame)
            OnFrameGone();
        event.Skip();
    });
    if (!m_frame->CreateBars()) {
        m_frame->Destroy();
        OnFrameGone();
        return false;
    }
    m_reporter->SetMainWindow(m_frame);
    m_frame->Show();
    m_frame->Update();

    // 6. A plain start opens nothing; a path on the command line opens that file.
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0')
        OpenDocumentFile(argv[1]);
    m_started = true;
    return true;
}

void CSulcarelApp::OnFrameGone() {
    m_frame = nullptr;
    if (m_reporter != nullptr)
        m_reporter->SetMainWindow(nullptr);
}

int CSulcarelApp::ExitInstance() {
    if (m_exited)
        return m_started ? 0 : 1;
    m_exited = true;
    if (m_docManager != nullptr)
        m_docManager->CloseDocuments(true);
    if (m_frame != nullptr) {
        // A test, or a start refused after the window was made: it goes now.
        CMainFrame* frame = m_frame;
        frame->Destroy();
        OnFrameGone();
    }
    m_docManager.reset();
    if (m_recentLoaded) {
        platform::SettingsStore settings(CRegistry::kKeyName);
        m_recentFiles.Save(settings);
    }
    SetMessageReporter(m_previousReporter);
    m_reporter.reset();
    if (g_app == this)
        g_app = nullptr;
    return m_started ? 0 : 1;
}

// ---- commands

void CSulcarelApp::OnFileNew() {
    if (m_docManager != nullptr)
        m_docManager->CreateNewDocument();
}

void CSulcarelApp::OnFileOpen() {
    SFileDialogForm form;
    form.caption = "Open";
    GetBorderProfilesFolder(form.folder);
    form.filter = "Lumavex Groove Profile Files (*.ggp)|*.ggp|All Files (*.*)|*.*||";
    std::string path;
    if (PromptOpenFile(m_frame, form, path))
        OpenDocumentFile(path);
}

CSulcarelDocument* CSulcarelApp::OpenDocumentFile(const std::string& path) {
    if (m_docManager == nullptr || path.empty())
        return nullptr;
    wxDocument* document = m_docManager->CreateDocument(ToWx(path), wxDOC_SILENT);
    if (document == nullptr)
        return nullptr;
    AddToRecentFiles(path);
    return wxDynamicCast(document, CSulcarelDocument);
}

void CSulcarelApp::OnRecentFile(int index) {
    const std::vector<std::string>& files = m_recentFiles.GetFiles();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return;
    const std::string path = files[static_cast<size_t>(index)];
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        m_recentFiles.Remove(path);
        if (m_frame != nullptr)
            m_frame->RefreshRecentFileMenus();
        ReportMessage("The file " + path + " cannot be found.\nIt has been removed from the list.",
                      kTitle, EMessageIcon::Warning);
        return;
    }
    OpenDocumentFile(path);
}

void CSulcarelApp::AddToRecentFiles(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    m_recentFiles.Add(error ? path : absolute.lexically_normal().string());
    if (m_frame != nullptr)
        m_frame->RefreshRecentFileMenus();
}

void CSulcarelApp::OnFilePrintSetup() {
    wxPrintDialogData data(m_printData);
    wxPrintDialog dialog(m_frame, &data);
    if (dialog.ShowModal() == wxID_OK)
        m_printData = dialog.GetPrintDialogData().GetPrintData();
}

void CSulcarelApp::OnAppAbout() {
    SAboutBox box;
    box.caption = "About Sulcarel";
    box.versionLine = kVersionLine;
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    box.picture = SulcarelIcon(ESulcarelIcon::Program, 48);
    CAboutDlg dialog(m_frame, box);
    dialog.ShowModal();
}
