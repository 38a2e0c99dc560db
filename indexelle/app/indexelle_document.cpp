#include "indexelle/app/indexelle_document.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/toolkit_id_table.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/ri_file_dialogs.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/app/table_dialog.h"
#include "indexelle/indexelle_commands.h"

#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

wxIMPLEMENT_DYNAMIC_CLASS(CIndexelleDocument, wxDocument);

namespace {

CMainFrame* MainFrame() {
    CIndexelleApp* app = CIndexelleApp::GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

// The document's file can be written where it is: the save needs no name.
bool IsWritableFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           ::access(path.c_str(), W_OK) == 0;
}

} // namespace

CIndexelleDocument::CIndexelleDocument() {
    m_doc.SetListener(this);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentConstructed();
    const CToolkitIdTable& ids = IndexelleIds();
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Save(); }, ids.ToToolkit(kCmdFileSave));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SaveAs(); }, ids.ToToolkit(kCmdFileSaveAs));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (wxDocManager* manager = GetDocumentManager())
                manager->CloseDocument(this);
        },
        ids.ToToolkit(kCmdFileClose));
    for (int command : {kCmdFileSave, kCmdFileSaveAs, kCmdFileClose})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); },
            ids.ToToolkit(command));
}

CIndexelleDocument::~CIndexelleDocument() {
    m_doc.SetListener(nullptr);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentDestroyed();
}

CIndexelleView* CIndexelleDocument::GetTableView() const {
    return wxDynamicCast(GetFirstView(), CIndexelleView);
}

CListCtrlEx* CIndexelleDocument::GetTableList() const {
    CIndexelleView* view = GetTableView();
    return view != nullptr && view->GetTableDialog() != nullptr ? view->GetTableDialog()->GetList()
                                                                : nullptr;
}

void CIndexelleDocument::InitialUpdate() {
    CIndexelleView* view = GetTableView();
    if (view == nullptr)
        return;
    // The table first: the graph's set-up takes what the reader has just stored.
    view->OnInitialUpdate();
    if (view->GetGraphView() != nullptr)
        view->GetGraphView()->OnInitialUpdate();
}

bool CIndexelleDocument::OnNewDocument() {
    if (!wxDocument::OnNewDocument())
        return false;
    InitialUpdate();
    return true;
}

bool CIndexelleDocument::OnOpenDocument(const wxString& wxPath) {
    // The file is read by the table view's set-up; one it cannot read is reported there.
    const std::string path = wxPath.utf8_string();
    m_doc.OpenDocument(path);
    if (IsAriLibraryFile(path))
        if (CMainFrame* frame = MainFrame())
            frame->SetPendingAri(true);
    SetFilename(wxPath, false);
    SetTitle(wxFileNameFromPath(wxPath));
    SetDocumentSaved(true);
    InitialUpdate();
    OnChangeFilename(true);
    return true;
}

bool CIndexelleDocument::Save() {
    const std::string path = GetFilename().utf8_string();
    return DoSave(GetDocumentSaved() && IsWritableFile(path) ? path : std::string(), true);
}

bool CIndexelleDocument::SaveAs() {
    return DoSave(std::string(), true);
}

bool CIndexelleDocument::DoSave(const std::string& givenPath, bool replace) {
    std::string path = givenPath;
    if (path.empty()) {
        wxWindow* parent = MainFrame();
        if (!PromptSaveFile(parent, LibraryFileDialogForm("Save As", GetTitle().utf8_string()),
                            path))
            return false;
    }
    bool written = false;
    {
        wxBusyCursor wait;
        CMainFrame* frame = MainFrame();
        written = m_doc.SaveDocument(path, frame != nullptr && frame->IsPendingAri());
    }
    if (!written)
        return false;
    if (replace) {
        SetFilename(wxString::FromUTF8(path), false);
        SetTitle(wxFileNameFromPath(wxString::FromUTF8(path)));
        SetDocumentSaved(true);
        OnChangeFilename(true);
        if (CIndexelleApp* app = CIndexelleApp::GetApp())
            app->AddToRecentFiles(path);
    }
    return true;
}

bool CIndexelleDocument::OnSaveModified() {
    if (!IsModified())
        return true;
    char text[512];
    std::snprintf(text, sizeof text, kSaveQuestion, GetUserReadableName().utf8_str().data());
    SMessageBox box;
    box.text = text;
    box.caption = CIndexelleDoc::kCaption;
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNoCancel;
    box.defaultButton = EMessageAnswer::Yes;
    switch (ReportMessage(box)) {
    case EMessageAnswer::Yes:
        return Save();
    case EMessageAnswer::No:
        // Answered once: the close that follows does not ask again.
        Modify(false);
        return true;
    default:
        return false;
    }
}

// ---- what the windows do after the document changed

void CIndexelleDocument::TableChanged() {
    if (CIndexelleView* view = GetTableView()) {
        view->ShowTable();
        view->SetColumnWidths();
    }
}

void CIndexelleDocument::GraphChanged() {
    if (m_graphView != nullptr)
        m_graphView->RedrawGraph();
}

void CIndexelleDocument::GraphCreated() {
    if (m_graphView != nullptr)
        m_graphView->CreateGraphWindow();
}

void CIndexelleDocument::GraphDestroyed() {
    if (m_graphView != nullptr)
        m_graphView->DestroyGraphWindow();
}

void CIndexelleDocument::LoadFailed() {
    if (CMainFrame* frame = MainFrame())
        frame->SetLoadFailed(this);
}
