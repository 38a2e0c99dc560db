/*
 * Joins the window-free document to the windows around it: New, Open and Save steps are passed
 * down to m_doc, and m_doc's listener calls are passed out to the table, the graph and the main
 * frame. Windows are looked up at each call, starting from the first view, so a notice that
 * arrives before they exist does nothing. New settles the type first and only then runs
 * InitialUpdate, which fills the table view.
 */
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

wxIMPLEMENT_DYNAMIC_CLASS(CSulcarelDocument, CEditorDocument);

namespace {

CMainFrame* MainFrame() {
    CSulcarelApp* app = CSulcarelApp::GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    // The error_code overload gives false instead of throwing when the path cannot be examined; a
    // directory gives false as well.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

CSulcarelDocument::CSulcarelDocument() : CEditorDocument(SulcarelIds(), CSulcarelDoc::kCaption) {
    m_doc.SetListener(this);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentConstructed();
}

CSulcarelDocument::~CSulcarelDocument() {
    // Detached first because m_doc, a member, outlives this body and must not call back into a
    // half-destroyed object.
    m_doc.SetListener(nullptr);
    if (CMainFrame* frame = MainFrame())
        frame->DocumentDestroyed(this);
}

CSulcarelView* CSulcarelDocument::GetTableView() const {
    // Relies on the table view being the document's first view. With no view, or one of another
    // class, the result is null, and the getters below pass that null on.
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
    // The view goes first because its set-up reads the file or installs the initial profile; the
    // frame hears of the document only afterwards.
    if (CSulcarelView* view = GetTableView())
        view->OnInitialUpdate();
    if (CMainFrame* frame = MainFrame())
        frame->DocumentReady(this);
}

bool CSulcarelDocument::OnNewDocument() {
    // The base step also clears the saved flag, so the first Save of a new document asks for a
    // name.
    if (!wxDocument::OnNewDocument())
        return false;
    CStartupDialog chooser(MainFrame());
    if (CMainFrame* frame = MainFrame())
        chooser.SetHelpOpener([frame](const std::string& topic) { frame->ShowHelp(topic); });
    // The modal result is not used: the cancelled flag decides, and the short-circuit below keeps
    // NewDocument from running after a cancel.
    chooser.ShowModal();
    // Cancelled: no document is made, and its window goes with it at once.
    if (chooser.IsCancelled() || !m_doc.NewDocument(chooser.GetType(), chooser.GetSubtype()))
        return false;
    InitialUpdate();
    return true;
}

void CSulcarelDocument::OpenStep(const std::string& path) {
    m_doc.OpenDocument(path);
}

bool CSulcarelDocument::Save() {
    const std::string path = FromWx(GetFilename());
    // An empty path makes DoSave ask for a name. A document whose file was deleted after opening,
    // for example, fails the second test and gets the prompt.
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
        // The block limits the wait cursor to the write, so it is gone before the path is taken
        // over.
        wxBusyCursor wait;
        written = m_doc.SaveDocument(path);
    }
    if (!written)
        return false;
    // The written file is the document's from now on: the next Save writes there again.
    TakeWrittenPath(path);
    return true;
}

// ---- what the windows do after the document changed

void CSulcarelDocument::TableChanged() {
    if (CTableDialog* table = GetTableDialog()) {
        // A whole-table change refills the list and then sets the widths again; CellChanged leaves
        // the widths alone.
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
    // The frame serves several documents, so it gets this pointer to tell whose depth changed.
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
    // The frame is only told here. The view's set-up goes on using its table after a refused read,
    // so the window must outlast this call.
    if (CMainFrame* frame = MainFrame())
        frame->SetLoadFailed(this);
}
