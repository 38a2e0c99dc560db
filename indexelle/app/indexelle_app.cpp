#include "indexelle/app/indexelle_app.h"

#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/about_dialog.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/editor_doc_manager.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/ri_file_dialogs.h"
#include "indexelle/indexelle_commands.h"
#include "platform/settings_store.h"

#include <wx/docview.h>
#include <wx/printdlg.h>

#include <filesystem>

namespace {

CIndexelleApp* g_app = nullptr;

} // namespace

CIndexelleApp::CIndexelleApp() : m_recentFiles(kIndexelleRecentFiles, kRecentFileSection) {}

CIndexelleApp::~CIndexelleApp() {
    if (!m_exited)
        ExitInstance();
}

CIndexelleApp* CIndexelleApp::GetApp() {
    return g_app;
}

wxWindow* CIndexelleApp::GetMainWindow() const {
    return m_frame;
}

bool CIndexelleApp::InitInstance(int argc, const char* const* argv) {
    g_app = this;
    m_previousReporter = GetMessageReporter();
    m_reporter = std::make_unique<CWxMessageReporter>();
    SetMessageReporter(m_reporter.get());

    // 1, 2. The recent files of the program's sub-key.
    {
        platform::SettingsStore settings(CRegistry::kKeyName);
        m_recentFiles.Load(settings);
        m_recentLoaded = true;
    }

    // 3. One template: the document, its window and its table view. Any file opens as an
    // Indexelle document (the reader decides what it holds); new ones are "Indexelle1", ...
    m_docManager = std::make_unique<CEditorDocManager>(kTitle);
    m_template = new wxDocTemplate(m_docManager.get(), "Indexelle Files", "*.ri", wxString(), "ri",
                                   "Indexelle", "Refractive Index Library",
                                   CLASSINFO(CIndexelleDocument), CLASSINFO(CIndexelleView));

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

    // 7. A plain start opens nothing; a path on the command line opens that file.
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0')
        OpenDocumentFile(argv[1]);
    m_started = true;
    return true;
}

void CIndexelleApp::OnFrameGone() {
    m_frame = nullptr;
    if (m_reporter != nullptr)
        m_reporter->SetMainWindow(nullptr);
}

int CIndexelleApp::ExitInstance() {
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

void CIndexelleApp::OnFileNew() {
    if (m_docManager != nullptr)
        m_docManager->CreateNewDocument();
}

void CIndexelleApp::OnFileOpen() {
    std::string path;
    if (PromptOpenFile(m_frame, LibraryFileDialogForm("Open", ""), path))
        OpenDocumentFile(path);
}

CIndexelleDocument* CIndexelleApp::OpenDocumentFile(const std::string& path) {
    if (m_docManager == nullptr || path.empty())
        return nullptr;
    wxDocument* document = m_docManager->CreateDocument(ToWx(path), wxDOC_SILENT);
    if (document == nullptr)
        return nullptr;
    AddToRecentFiles(path);
    return wxDynamicCast(document, CIndexelleDocument);
}

void CIndexelleApp::OnRecentFile(int index) {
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

void CIndexelleApp::AddToRecentFiles(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    m_recentFiles.Add(error ? path : absolute.lexically_normal().string());
    if (m_frame != nullptr)
        m_frame->RefreshRecentFileMenus();
}

void CIndexelleApp::OnFilePrintSetup() {
    wxPrintDialogData data(m_printData);
    wxPrintDialog dialog(m_frame, &data);
    if (dialog.ShowModal() == wxID_OK)
        m_printData = dialog.GetPrintDialogData().GetPrintData();
}

void CIndexelleApp::OnAppAbout() {
    SAboutBox box;
    box.caption = "About Indexelle";
    box.versionLine = kVersionLine;
    box.buildText = MakeBuildText(__DATE__, __TIME__);
    box.versionId = 1270;
    box.buildLabelId = 1273;
    box.buildTextId = 1004;
    box.systemInfoId = 1264;
    box.picture = IndexelleIcon(EIndexelleIcon::Program, 48);
    CAboutDlg dialog(m_frame, box);
    dialog.ShowModal();
}
