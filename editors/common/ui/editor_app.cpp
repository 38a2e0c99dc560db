#include "editors/common/ui/editor_app.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/ui/folder_prompt.h"
#include "common/ui/recent_files_menu.h"
#include "common/ui/wx_message_reporter.h"
#include "common/ui/wx_text.h"
#include "common/user_prompt.h"
#include "editors/common/ui/editor_doc_manager.h"
#include "editors/common/ui/editor_main_frame.h"
#include "platform/settings_store.h"

#include <wx/docview.h>
#include <wx/printdlg.h>

#include <cstdio>

namespace {

CEditorApp* g_app = nullptr;

} // namespace

CEditorApp::CEditorApp(SEditorAppForm form)
    : m_form(form),
      m_recentFiles(static_cast<size_t>(form.recentFileCount), form.recentFileSection) {}

CEditorApp::~CEditorApp() {
    if (!m_exited)
        ExitInstance();
}

CEditorApp* CEditorApp::GetEditorApp() {
    return g_app;
}

wxWindow* CEditorApp::GetMainWindow() const {
    return m_frame;
}

bool CEditorApp::InitInstance(int argc, const char* const* argv) {
    g_app = this;
    m_previousReporter = GetMessageReporter();
    m_reporter = std::make_unique<CWxMessageReporter>();
    SetMessageReporter(m_reporter.get());

    // The recent files of the program's sub-key of the suite's one settings key.
    {
        platform::SettingsStore settings(CRegistry::kKeyName);
        m_recentFiles.Load(settings);
        m_recentLoaded = true;
    }
    // The margins of the printouts, as Lumavex keeps them.
    {
        CRegistry settings;
        m_margins.Load(settings, nullptr);
        m_marginsLoaded = true;
    }

    // One template: the document, its window and its table view. Any file opens with it (the
    // reader decides what it holds).
    m_docManager = std::make_unique<CEditorDocManager>(m_form.newFileName);
    m_template = MakeTemplate(m_docManager.get());

    // The main window, which takes dropped files.
    m_frame = MakeMainFrame(m_docManager.get());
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
    // The folder and file questions of library code: without a prompt each would count as
    // cancelled.
    m_previousPrompt = GetUserPrompt();
    m_prompt = std::make_unique<CWxUserPrompt>(m_frame);
    SetUserPrompt(m_prompt.get());
    m_frame->Show();
    m_frame->Update();

    // A plain start opens nothing; a path on the command line opens that file.
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0')
        OpenEditorDocument(argv[1]);
    m_started = true;
    return true;
}

void CEditorApp::OnFrameGone() {
    m_frame = nullptr;
    if (m_reporter != nullptr)
        m_reporter->SetMainWindow(nullptr);
    if (m_prompt != nullptr) {
        if (GetUserPrompt() == m_prompt.get())
            SetUserPrompt(m_previousPrompt);
        m_prompt.reset();
    }
}

int CEditorApp::ExitInstance() {
    if (m_exited)
        return m_started ? 0 : 1;
    m_exited = true;
    if (m_docManager != nullptr)
        m_docManager->CloseDocuments(true);
    if (m_frame != nullptr) {
        // A test, or a start refused after the window was made: it goes now.
        CEditorMainFrame* frame = m_frame;
        frame->Destroy();
        OnFrameGone();
    }
    m_docManager.reset();
    if (m_recentLoaded) {
        platform::SettingsStore settings(CRegistry::kKeyName);
        m_recentFiles.Save(settings);
    }
    if (m_marginsLoaded) {
        CRegistry settings;
        m_margins.Save(settings);
    }
    SetMessageReporter(m_previousReporter);
    m_reporter.reset();
    if (g_app == this)
        g_app = nullptr;
    return m_started ? 0 : 1;
}

// ---- commands

void CEditorApp::OnFileNew() {
    if (m_docManager != nullptr)
        m_docManager->CreateNewDocument();
}

void CEditorApp::OnFileOpen() {
    std::string path;
    if (PromptOpenFile(m_frame, OpenFileForm(), path))
        OpenEditorDocument(path);
}

wxDocument* CEditorApp::OpenEditorDocument(const std::string& name) {
    if (m_docManager == nullptr || name.empty())
        return nullptr;
    // The document keeps the file by its absolute path: a name relative to the folder the
    // program started in would save elsewhere once a dialog moves the current folder.
    const std::string path = MakeAbsolutePath(name);
    if (wxDocument* open = m_docManager->FindDocumentByPath(ToWx(path))) {
        // Open already: its window comes to the front. (The toolkit's own way activates it
        // again even when it is the active one, and attaches its menus a second time.)
        wxView* view = open->GetFirstView();
        auto* child = view != nullptr ? dynamic_cast<wxMDIChildFrame*>(view->GetFrame()) : nullptr;
        if (child != nullptr && m_frame != nullptr && m_frame->GetActiveChild() != child)
            child->Activate();
        AddToRecentFiles(path);
        return open;
    }
    wxDocument* document = m_docManager->CreateDocument(ToWx(path), wxDOC_SILENT);
    if (document == nullptr)
        return nullptr;
    AddToRecentFiles(path);
    return document;
}

bool CEditorApp::MayReplaceOpenFile(const std::string& path) {
    wxDocument* open = m_docManager != nullptr && !path.empty()
                           ? m_docManager->FindDocumentByPath(ToWx(MakeAbsolutePath(path)))
                           : nullptr;
    if (open == nullptr || !open->IsModified())
        return true;
    char text[512];
    std::snprintf(text, sizeof text, kReplaceModifiedQuestion,
                  open->GetUserReadableName().utf8_str().data());
    SMessageBox box;
    box.text = text;
    box.caption = m_form.title;
    box.icon = EMessageIcon::Warning;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::No;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

wxDocument* CEditorApp::OpenReplacedFile(const std::string& name) {
    if (m_docManager == nullptr || name.empty())
        return nullptr;
    const std::string path = MakeAbsolutePath(name);
    if (wxDocument* open = m_docManager->FindDocumentByPath(ToWx(path))) {
        // Its table is that of the file as it was: brought to the front as it stands, a later
        // Save would write it back over the new file. Its changes were given up before the
        // file was written (MayReplaceOpenFile), so it closes without a question.
        open->Modify(false);
        if (!m_docManager->CloseDocument(open, true))
            return nullptr;
    }
    return OpenEditorDocument(path);
}

void CEditorApp::OnRecentFile(int index) {
    const std::string path = TakeRecentFile(m_recentFiles, index, m_form.title);
    if (!path.empty()) {
        OpenEditorDocument(path);
        return;
    }
    // Gone from the disk, and so from the list.
    if (m_frame != nullptr)
        m_frame->RefreshRecentFileMenus();
}

void CEditorApp::AddToRecentFiles(const std::string& path) {
    m_recentFiles.Add(path);
    if (m_frame != nullptr)
        m_frame->RefreshRecentFileMenus();
}

void CEditorApp::OnFilePrintSetup() {
    wxPrintDialogData data(m_printData);
    wxPrintDialog dialog(m_frame, &data);
    if (dialog.ShowModal() == wxID_OK)
        m_printData = dialog.GetPrintDialogData().GetPrintData();
}

void CEditorApp::OnAppAbout() {
    CAboutDlg dialog(m_frame, AboutBox());
    dialog.ShowModal();
}
