#include "indexelle/app/main_frame.h"

#include "common/helper_programs.h"
#include "common/message_reporter.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/row_dialogs.h"
#include "indexelle/app/child_frame.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/ri_graph_view.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace {

// The commands of the frame's table that it runs itself (the others are the document's, the
// child frame's or the application's).
bool IsFrameCommand(int command) {
    switch (command) {
    case kCmdEditCopy:
    case kCmdEditPaste:
    case kCmdInsertRow:
    case kCmdDeleteRow:
    case kCmdRefreshGraph:
    case kCmdLogarithmicView:
    case kCmdSpline:
    case kCmdLegend:
    case kCmdShowNodes:
    case kCmdGrid:
    case kCmdAim:
    case kCmdZoomCursor:
    case kCmdCenter:
    case kCmdZoomOut:
    case kCmdNormalSize:
    case kCmdHelpTopics:
    case kCmdContextHelp:
    case kCmdViewToolBar:
    case kCmdViewStatusBar:
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdFilePrintSetup:
    case kCmdAppAbout:
    case kCmdAppExit:
        return true;
    default:
        return command >= kCmdFileMru1 && command < kCmdFileMru1 + kIndexelleRecentFiles;
    }
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, CIndexelleApp::kTitle, wxDefaultPosition,
                          wxSize(900, 640), wxDEFAULT_FRAME_STYLE) {
    wxIcon icon;
    icon.CopyFromBitmap(IndexelleIcon(EIndexelleIcon::Program, 32));
    SetIcon(icon);
    m_helpOpener = [](const std::string& topic) { ShowHelpTopic(topic.c_str()); };
}

CMainFrame::~CMainFrame() {
    m_panes.UnInit();
}

bool CMainFrame::CreateBars() {
    m_panes.SetManagedWindow(this);
    SetMenuBar(MakeMenuBar(IndexelleFrameMenu(), IndexelleIds(), IndexellePrompt));
    RefreshRecentFileMenu(GetMenuBar());
    if (!CreateToolBar(kMainBar))
        return false;
    wxStatusBar* status = CreateStatusBar(kStatusPaneCount);
    if (status == nullptr)
        return false;
    CKeyIndicators::SetWidths(status);
    SetStatusBarPane(kMessagePane);
    if (!CreateToolBar(kGraphBar))
        return false;
    m_panes.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
    // One row at the top: the main toolbar, the graph toolbar right of it.
    for (int bar = 0; bar < kToolBarCount; ++bar) {
        wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[bar]);
        pane.Dock().Top().Layer(0).Row(0).Position(bar);
    }
    m_panes.Update();
    // The aiming cursor is the graph's tool at first.
    m_toolBars[kGraphBar]->ToggleTool(IndexelleIds().ToToolkit(kCmdAim), true);

    m_contextMenu.reset(MakeMenu(IndexelleContextMenu(), IndexelleIds(), IndexellePrompt));
    m_insertDialog = new CInsertRowDialog(this, IndexelleInsertRowForm());
    m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfANewDocument);
    m_deleteDialog = new CDeleteRowDialog(this, IndexelleDeleteRowForm());
    m_delimiterDialog = new CCSVDelimiterDialog(this, IndexelleDelimiterForm());
    SetHelpOpener(m_helpOpener);

    const std::vector<wxAcceleratorEntry> keys = IndexelleAccelerators();
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    BindCommands();
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    UpdateIndicators();
    return true;
}

bool CMainFrame::CreateToolBar(int index) {
    const SEditorToolBar& resource = IndexelleToolBars()[static_cast<size_t>(index)];
    wxAuiToolBar* bar = MakeEditorToolBar(this, resource, IndexelleIds(), IndexellePrompt,
                                          IndexelleToolBarPicture, IsIndexelleCheckButton);
    if (bar == nullptr)
        return false;
    m_toolBars[index] = bar;
    return m_panes.AddPane(bar, EditorToolBarPane(resource));
}

wxAuiToolBar* CMainFrame::GetToolBar(int bar) const {
    return bar >= 0 && bar < kToolBarCount ? m_toolBars[bar] : nullptr;
}

void CMainFrame::BindCommands() {
    const CToolkitIdTable& ids = IndexelleIds();
    for (int command : IndexelleCommands()) {
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, ids.ToToolkit(command));
        if (IsFrameCommand(command))
            Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, ids.ToToolkit(command));
    }
}

// ---- what the documents and the commands share

void CMainFrame::DocumentConstructed() {
    ++m_openDocuments;
    if (m_insertDialog != nullptr)
        m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfANewDocument);
}

void CMainFrame::DocumentDestroyed() {
    --m_openDocuments;
}

void CMainFrame::SetLoadFailed(CIndexelleDocument* document) {
    m_loadFailed = document;
}

void CMainFrame::CloseFailedDocument() {
    CIndexelleDocument* failed = m_loadFailed.get();
    m_loadFailed = nullptr;
    if (failed != nullptr && GetDocumentManager() != nullptr)
        GetDocumentManager()->CloseDocument(failed, true);
}

bool CMainFrame::TryBefore(wxEvent& event) {
    // The window of a document whose file could not be shown goes before any command is
    // routed, so no command can reach the half-made document.
    if (m_loadFailed.get() != nullptr && event.GetEventType() == wxEVT_MENU)
        CloseFailedDocument();
    return wxDocMDIParentFrame::TryBefore(event);
}

CChildFrame* CMainFrame::GetActiveChildFrame() const {
    return dynamic_cast<CChildFrame*>(GetActiveChild());
}

CIndexelleDocument* CMainFrame::GetActiveDocument() const {
    CChildFrame* child = GetActiveChildFrame();
    return child != nullptr ? wxDynamicCast(child->GetDocument(), CIndexelleDocument) : nullptr;
}

SIndexelleCommandContext CMainFrame::GetCommandContext() const {
    SIndexelleCommandContext context;
    context.openDocuments = m_openDocuments;
    if (CIndexelleDocument* document = GetActiveDocument()) {
        context.activeHasTable = document->Core().HasTable();
        context.graph = &document->Core().GetGraph();
        context.graphViewHasFocus =
            document->GetGraphView() != nullptr && document->GetGraphView()->HasFocusWithin();
    }
    return context;
}

SIndexelleCommandState CMainFrame::GetCommandState(int commandId) const {
    SIndexelleCommandState state;
    if (!GetIndexelleCommandState(commandId, GetCommandContext(), state)) {
        // The framework's and the application's commands; a document's own (Save, Close)
        // answer in its window, so here there is no document to serve them.
        state.enabled = IsFrameCommand(commandId) || commandId == kCmdFilePrintSetup;
        if (commandId >= kCmdFileMru1 && commandId < kCmdFileMru1 + kIndexelleRecentFiles) {
            const CIndexelleApp* app = CIndexelleApp::GetApp();
            state.enabled =
                app != nullptr && commandId - kCmdFileMru1 <
                                      static_cast<int>(app->GetRecentFiles().GetFiles().size());
        }
        if (commandId == kCmdViewToolBar || commandId == kCmdViewStatusBar) {
            state.checkable = true;
            state.checked = commandId == kCmdViewToolBar
                                ? m_toolBars[kMainBar] != nullptr &&
                                      m_panes.GetPane(m_toolBars[kMainBar]).IsShown()
                                : GetStatusBar() != nullptr && GetStatusBar()->IsShown();
        }
    }
    return state;
}

bool CMainFrame::CommitTable() {
    CIndexelleDocument* document = GetActiveDocument();
    return document == nullptr || document->Core().CommitTable();
}

void CMainFrame::SetHelpOpener(FHelpOpener opener) {
    m_helpOpener = std::move(opener);
    for (CEditorToolDialog* dialog : std::initializer_list<CEditorToolDialog*>{
             m_insertDialog, m_deleteDialog, m_delimiterDialog})
        if (dialog != nullptr)
            dialog->SetHelpOpener(m_helpOpener);
}

void CMainFrame::ShowHelp(const std::string& topic) {
    if (m_helpOpener)
        m_helpOpener(topic);
}

// ---- recent files

void CMainFrame::RefreshRecentFileMenus() {
    RefreshRecentFileMenu(GetMenuBar());
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* frame = dynamic_cast<CChildFrame*>(child))
            RefreshRecentFileMenu(frame->GetMenuBar());
}

void CMainFrame::RefreshRecentFileMenu(wxMenuBar* menuBar) {
    const CIndexelleApp* app = CIndexelleApp::GetApp();
    ShowRecentFiles(menuBar, IndexelleIds(), kCmdFileMru1, kIndexelleRecentFiles,
                    app != nullptr ? app->GetRecentFiles().GetFiles() : std::vector<std::string>(),
                    IndexellePrompt);
}

void CMainFrame::UpdateFrameTitle() {
    const CIndexelleDocument* document = GetActiveDocument();
    const std::string title = document != nullptr
                                  ? std::string(CIndexelleApp::kTitle) + " - " +
                                        document->GetUserReadableName().utf8_string()
                                  : std::string(CIndexelleApp::kTitle);
    if (title == m_shownTitle)
        return;
    m_shownTitle = title;
    SetTitle(ToWx(title));
}

// ---- events

void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (m_loadFailed.get() != nullptr)
        CloseFailedDocument();
    UpdateFrameTitle();
    UpdateIndicators();
    // The toolkit swaps the frame's menus for the active document window's (and back) at an
    // idle turn of its own, which a new tab's first turn skips: ask for one more until the
    // menus shown are the right ones, or they stay wrong until the next event.
    const wxMenuBar* own = GetMenuBar();
    if (own != nullptr && own->IsShown() == (GetActiveChild() != nullptr))
        event.RequestMore();
}

void CMainFrame::UpdateIndicators() {
    m_indicators.Update(GetStatusBar());
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // F1 asks for the help of where the focus is: a document's window, or the program.
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        CChildFrame* child = GetActiveChildFrame();
        ShowHelp(child != nullptr && IsWindowWithin(wxWindow::FindFocus(), child)
                     ? kEditingHelpTopic
                     : kIndexelleHelpTopic);
        return;
    }
    event.Skip();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    CIndexelleApp* app = CIndexelleApp::GetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        app->OpenDocumentFile(FromWx(event.GetFiles()[i]));
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int command = IndexelleIds().ToCommand(event.GetId());
    const SIndexelleCommandState state = GetCommandState(command);
    event.Enable(state.enabled);
    if (state.checkable)
        event.Check(state.checked);
}

void CMainFrame::OnCommand(wxCommandEvent& event) {
    RunCommand(IndexelleIds().ToCommand(event.GetId()));
}

void CMainFrame::RunCommand(int command) {
    // A command runs only while its rule allows it (an accelerator too).
    if (!GetCommandState(command).enabled)
        return;
    CIndexelleApp* app = CIndexelleApp::GetApp();
    switch (command) {
    case kCmdEditCopy:
        OnCopy();
        break;
    case kCmdEditPaste:
        OnPaste();
        break;
    case kCmdInsertRow:
        OnInsertRow();
        break;
    case kCmdDeleteRow:
        OnDeleteRow();
        break;
    case kCmdRefreshGraph:
        OnRefreshGraph();
        break;
    case kCmdLogarithmicView:
    case kCmdSpline:
    case kCmdLegend:
    case kCmdShowNodes:
    case kCmdGrid:
        ToggleSwitch(command);
        break;
    case kCmdAim:
    case kCmdZoomCursor:
    case kCmdCenter:
        SelectTool(command);
        break;
    case kCmdZoomOut:
        OnZoomOut();
        break;
    case kCmdNormalSize:
        OnNormalSize();
        break;
    case kCmdHelpTopics:
    case kCmdContextHelp:
        ShowHelp(kIndexelleHelpTopic);
        break;
    case kCmdViewToolBar: {
        wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[kMainBar]);
        pane.Show(!pane.IsShown());
        m_panes.Update();
        break;
    }
    case kCmdViewStatusBar:
        if (wxStatusBar* status = GetStatusBar()) {
            status->Show(!status->IsShown());
            SendSizeEvent();
        }
        break;
    case kCmdFileNew:
        if (app != nullptr)
            app->OnFileNew();
        break;
    case kCmdFileOpen:
        if (app != nullptr)
            app->OnFileOpen();
        break;
    case kCmdFilePrintSetup:
        if (app != nullptr)
            app->OnFilePrintSetup();
        break;
    case kCmdAppAbout:
        if (app != nullptr)
            app->OnAppAbout();
        break;
    case kCmdAppExit:
        Close();
        break;
    default:
        if (app != nullptr && command >= kCmdFileMru1 &&
            command < kCmdFileMru1 + kIndexelleRecentFiles)
            app->OnRecentFile(command - kCmdFileMru1);
        break;
    }
}

// ---- the Edit commands

int CMainFrame::SelectedRow() const {
    CIndexelleDocument* document = GetActiveDocument();
    CListCtrlEx* list = document != nullptr ? document->GetTableList() : nullptr;
    if (list == nullptr)
        return -1;
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CMainFrame::OnCopy() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    if (const std::optional<std::string> text = document->Core().CopyRow(SelectedRow()))
        SetClipboardText(*text);
}

void CMainFrame::OnPaste() {
    CIndexelleDocument* document = GetActiveDocument();
    const int row = SelectedRow();
    if (document == nullptr || row < 0 || row >= document->Core().GetTable().GetRowCount())
        return;
    if (const std::optional<std::string> text = GetClipboardText())
        document->Core().PasteRow(row, *text);
}

void CMainFrame::OnInsertRow() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    CIndexelleDoc& doc = document->Core();
    // In a table the dialog asks after which row; a document without one is asked with the
    // text it has ("0" for a new document), which begins the table.
    if (doc.HasTable())
        m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfATable);
    m_insertDialog->ShowModal();
    if (m_insertDialog->IsCancelled())
        m_insertDialog->SetCancelled(false);
    else
        doc.InsertRow(m_insertDialog->GetNumberText());
    if (CIndexelleView* view = document->GetTableView())
        view->SetColumnWidths();
}

void CMainFrame::OnDeleteRow() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().CanDeleteRow())
        return;
    m_deleteDialog->ShowModal();
    if (m_deleteDialog->IsCancelled()) {
        m_deleteDialog->SetCancelled(false);
        return;
    }
    document->Core().DeleteRow(m_deleteDialog->GetNumberText());
}

void CMainFrame::OnRefreshGraph() {
    if (!CommitTable())
        ReportMessage(kTableHasErrors, CIndexelleDoc::kCaption, EMessageIcon::Warning);
}

// ---- the View and Tools commands: the active document's graph

void CMainFrame::ToggleSwitch(int command) {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    SBrokenLineSwitches& switches = document->Core().GetGraph().Switches();
    switch (command) {
    case kCmdLogarithmicView:
        switches.logarithmic = !switches.logarithmic;
        break;
    case kCmdSpline:
        switches.spline = !switches.spline;
        break;
    case kCmdLegend:
        switches.legend = !switches.legend;
        break;
    case kCmdShowNodes:
        switches.nodes = !switches.nodes;
        break;
    default:
        switches.grid = !switches.grid;
        break;
    }
    if (CRIGraphView* view = document->GetGraphView())
        view->RedrawGraph();
}

void CMainFrame::SelectTool(int command) {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    const int tool = command == kCmdAim          ? kBrokenLineAim
                     : command == kCmdZoomCursor ? kBrokenLineZoom
                                                 : kBrokenLineCentre;
    // The pointer takes the tool's shape at its next move; nothing is redrawn.
    document->Core().GetGraph().SetToolMode(tool);
}

void CMainFrame::OnZoomOut() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    document->Core().GetGraph().ZoomOut();
    if (CRIGraphView* view = document->GetGraphView())
        view->RedrawGraph();
}

void CMainFrame::OnNormalSize() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    document->Core().GetGraph().RestoreFullRange();
    if (CRIGraphView* view = document->GetGraphView())
        view->RedrawGraph();
}
