#include "sulcarel/app/sulcarel_document.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/editor_file_dialogs.h"
#include "sulcarel/app/main_frame.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/startup_dialog.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_view.h"
#include "sulcarel/app/table_dialog.h"
#include "sulcarel/sulcarel_commands.h"

#include <wx/utils.h>

#include <cstdio>
#include <filesystem>

wxIMPLEMENT_DYNAMIC_CLASS(CSulcarelDocument, wxDocument);

namespace {

CMainFrame* MainFrame() {
    CSulcarelApp* app = CSulcarelApp::GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

CSulcarelDocument::CSulcarelDocument() {
    m_doc.SetListener(this);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentConstructed();
    const CToolkitIdTable& ids = SulcarelIds();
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

CSulcarelDocument::~CSulcarelDocument() {
    m_doc.SetListener(nullptr);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentDestroyed(this);
}

CSulcarelView* CSulcarelDocument::GetTableView() const {
    return wxDynamicCast(GetFirstView(), CSulcarelView);
}

CTableDialog* CSulcarelDocument::GetTableDialog() const {
    CSulcarelView* view = GetTableView();
    return view != nullptr ? view->GetTableDialog() : nullptr;
}

CListCtrlEx* CSulcarelDocument::GetTableList() const {
    CTableDialog* table = GetTableDialog();
    return table != nullptr ? table->GetList() : nullptr;
}

CProfileGraphView* CSulcarelDocument::GetGraphView() const {
    CSulcarelView* view = GetTableView();
    return view != nullptr ? view->GetGraphView() : nullptr;
}

CGraphWnd* CSulcarelDocument::GetGraphWnd() const {
    CProfileGraphView* view = GetGraphView();
    return view != nullptr ? view->GetGraphWnd() : nullptr;
}

void CSulcarelDocument::InitialUpdate() {
    if (CSulcarelView* view = GetTableView())
        view->OnInitialUpdate();
    if (CMainFrame* frame = MainFrame())
        frame->DocumentReady(this);
}

bool CSulcarelDocument::OnNewDocument() {
    if (!wxDocument::OnNewDocument())
        return false;
    CStartupDialog chooser(MainFrame());
    if (CMainFrame* frame = MainFrame())
        chooser.SetHelpOpener([frame](const std::string& topic) { frame->ShowHelp(topic); });
    chooser.ShowModal();
    // Cancelled: no document is made, and its window goes with it at once.
    if (chooser.IsCancelled() || !m_doc.NewDocument(chooser.GetType(), chooser.GetSubtype()))
        return false;
    InitialUpdate();
    return true;
}

bool CSulcarelDocument::OnOpenDocument(const wxString& wxPath) {
    // The file is read by the table view's set-up; one it cannot read is reported there.
    const std::string path = FromWx(wxPath);
    m_doc.OpenDocument(path);
    SetFilename(wxPath, false);
    SetTitle(wxFileNameFromPath(wxPath));
    SetDocumentSaved(true);
    InitialUpdate();
    OnChangeFilename(true);
    return true;
}

bool CSulcarelDocument::Save() {
    const std::string path = FromWx(GetFilename());
    return DoSave(GetDocumentSaved() && IsExistingFile(path) ? path : std::string());
}

bool CSulcarelDocument::SaveAs() {
    return DoSave(std::string());
}

bool CSulcarelDocument::DoSave(const std::string& givenPath) {
    std::string path = givenPath;
    if (path.empty()) {
        SFileDialogForm form;
        form.caption = "Save As";
        GetBorderProfilesFolder(form.folder);
        form.initialName = FromWx(GetTitle());
        form.filter = kProfileFilter;
        form.defaultEnding = ".ggp";
        if (!PromptSaveFile(MainFrame(), form, path))
            return false;
    }
    bool written = false;
    {
        wxBusyCursor wait;
        written = m_doc.SaveDocument(path);
    }
    if (!written)
        return false;
    // The written file is the document's from now on: the next Save writes there again.
    const wxString wxPath = wxString::FromUTF8(path);
    SetFilename(wxPath, false);
    SetTitle(wxFileNameFromPath(wxPath));
    SetDocumentSaved(true);
    OnChangeFilename(true);
    if (CSulcarelApp* app = CSulcarelApp::GetApp())
        app->AddToRecentFiles(path);
    return true;
}

bool CSulcarelDocument::OnSaveModified() {
    if (!IsModified())
        return true;
    char text[512];
    std::snprintf(text, sizeof text, kSaveQuestion, GetUserReadableName().utf8_str().data());
    SMessageBox box;
    box.text = text;
    box.caption = CSulcarelDoc::kCaption;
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

void CSulcarelDocument::TableChanged() {
    if (CTableDialog* table = GetTableDialog()) {
        table->ShowTable(m_doc.GetTable());
        table->SetColumnWidths();
    }
}

void CSulcarelDocument::CellChanged(int row, int column) {
    if (CTableDialog* table = GetTableDialog())
        table->ShowCell(m_doc.GetTable(), row, column);
}

void CSulcarelDocument::GraphChanged() {
    if (CGraphWnd* graph = GetGraphWnd())
        graph->Redraw();
}

void CSulcarelDocument::DepthChanged(double depth) {
    if (CMainFrame* frame = MainFrame())
        frame->DepthChanged(this, depth);
}

void CSulcarelDocument::SelectSubtype(int subtype) {
    if (CMainFrame* frame = MainFrame())
        frame->SelectSubtype(this, subtype);
}

void CSulcarelDocument::ReopenCellEditor() {
    if (CTableDialog* table = GetTableDialog())
        table->ReopenEditor();
}

void CSulcarelDocument::LoadFailed() {
    if (CMainFrame* frame = MainFrame())
        frame->SetLoadFailed(this);
}
