/*
 * Joins the toolkit's document to the window-free m_doc: the toolkit's calls go down to m_doc, and
 * its changes come back through the listener methods, which refresh the table and graph views.
 * Opening only stores the path; the file is read when InitialUpdate sets up the table view. Save
 * and SaveAs both end in DoSave. Views and main window may be absent, so the listener methods test
 * for them.
 */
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

// The template makes documents through this class information, which needs the default
// constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CIndexelleDocument, CEditorDocument);

namespace {

CMainFrame* MainFrame() {
    CIndexelleApp* app = CIndexelleApp::GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

// The document's file can be written where it is: the save needs no name.
bool IsWritableFile(const std::string& path) {
    // With the error code, a missing or unreachable path gives false instead of an exception.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           ::access(path.c_str(), W_OK) == 0;
}

} // namespace

CIndexelleDocument::CIndexelleDocument()
    : CEditorDocument(IndexelleIds(), CIndexelleDoc::kCaption) {
    m_doc.SetListener(this);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentConstructed();
}

CIndexelleDocument::~CIndexelleDocument() {
    // Cut first, so that nothing m_doc does while it is torn down calls back into a half-destroyed
    // document.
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

void CIndexelleDocument::OpenStep(const std::string& path) {
    m_doc.OpenDocument(path);
    if (IsAriLibraryFile(path))
        if (CMainFrame* frame = MainFrame())
            frame->SetPendingAri(true);
}

bool CIndexelleDocument::Save() {
    const std::string path = GetFilename().utf8_string();
    // An empty path makes DoSave ask for a name: that is the way of a new document, a deleted file
    // and a read-only one.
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
        // The block ends the busy cursor as soon as the writing is over, also when it failed.
        wxBusyCursor wait;
        CMainFrame* frame = MainFrame();
        written = m_doc.SaveDocument(path, frame != nullptr && frame->IsPendingAri());
    }
    if (!written)
        return false;
    // Reached only after a successful write; with replace false the document keeps its old path.
    if (replace)
        TakeWrittenPath(path);
    return true;
}

// ---- what the windows do after the document changed

void CIndexelleDocument::TableChanged() {
    if (CIndexelleView* view = GetTableView()) {
        // Rows first: they decide whether the scroll bar shows, which the widths allow for.
        view->ShowTable();
        view->SetColumnWidths();
    }
}

void CIndexelleDocument::GraphChanged() {
    // The view is null until SetGraphView has been called, and a change reported before that needs
    // no drawing.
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
