/*
 * Runs the main window's commands on whichever document is active. CreateBars builds the menus,
 * tool bars, status bar and dialogs; afterwards RunOwnCommand passes a command number to its
 * handler, which looks up the active document afresh, returns quietly when there is none, and
 * changes the document's core or its graph, redrawing where needed. GetCommandContext gathers the
 * facts that decide the state of the commands. Documents report their construction and
 * destruction, which keeps the open count.
 */
#include "indexelle/app/main_frame.h"

#include "common/message_reporter.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "common/ui/toolkit_id_table.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_picture_print.h"
#include "editors/common/ui/editor_resources.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/row_dialogs.h"
#include "indexelle/app/broken_line_wnd.h"
#include "indexelle/app/child_frame.h"
#include "indexelle/app/indexelle_app.h"
#include "indexelle/app/indexelle_document.h"
#include "indexelle/app/indexelle_view.h"
#include "indexelle/app/main_frame_resources.h"
#include "indexelle/app/ri_graph_view.h"
#include "indexelle/ri_table_import.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/weakref.h>

namespace {

// The commands of the frame's table that it runs itself (the others are the document's, the
// child frame's or the application's).
bool IsIndexelleFrameCommand(int command) {
    // A command handled in RunOwnCommand has to be known here as well, by a case or as a standard
    // command, because IsFrameCommand answers from this list.
    switch (command) {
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
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
    case kCmdExportExcel:
    case kCmdExportCsv:
    case kCmdImportExcel:
    case kCmdImportCsv:
        return true;
    default:
        return CEditorMainFrame::IsStandardFrameCommand(command, kIndexelleRecentFiles);
    }
}

SEditorFrameForm IndexelleFrameForm() {
    return EditorFrameForm(IndexelleResources(),
                           {CIndexelleApp::kTitle, wxSize(900, 640),
                            IndexelleIcon(EIndexelleIcon::Program, 32),
                            IndexelleIcon(EIndexelleIcon::Document, 32), 1, 3, kEditingHelpTopic});
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : CEditorMainFrame(manager, IndexelleFrameForm()), m_wavelengthUnit(kUnitNanometers) {}

// A false return stops halfway: the bars made so far stay, but no dialogs, key handler or
// accelerators follow.
bool CMainFrame::CreateBars() {
    m_panes.SetManagedWindow(this);
    CreateMenuBar(*IndexelleResources().frameMenu);
    if (!CreateToolBar(kMainBar))
        return false;
    if (!CreateEditorStatusBar())
        return false;
    if (!CreateToolBar(kGraphBar))
        return false;
    m_panes.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
    // One row at the top: the main toolbar, the graph toolbar right of it.
    for (int bar = 0; bar < kToolBarCount; ++bar) {
        // The bar's index is also its position in the row, so the order of the indices is the
        // order on screen.
        wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[bar]);
        pane.Dock().Top().Layer(0).Row(0).Position(bar);
    }
    m_panes.Update();
    // The aiming cursor is the graph's tool at first.
    m_toolBars[kGraphBar]->ToggleTool(IndexelleIds().ToToolkit(kCmdAim), true);

    CreateContextMenu(*IndexelleResources().contextMenu);
    CreateToolDialogs(IndexelleInsertRowForm(), IndexelleDeleteRowForm(), IndexelleDelimiterForm());
    // Has to follow CreateToolDialogs, which makes the dialog.
    m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfANewDocument);
    SetHelpOpener(m_helpOpener);

    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    FinishBars(EditorAccelerators(IndexelleResources()));
    return true;
}

bool CMainFrame::IsFrameCommand(int command) const {
    return IsIndexelleFrameCommand(command);
}

// ---- what the documents and the commands share

void CMainFrame::DocumentConstructed() {
    // Called from the document's constructor, before it has views or a table, so only the count
    // and the dialog's text change.
    ++m_openDocuments;
    if (m_insertDialog != nullptr)
        m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfANewDocument);
}

void CMainFrame::DocumentDestroyed() {
    // Pairs with DocumentConstructed; a document that missed one of the two calls would leave the
    // count, and the command states drawn from it, wrong.
    --m_openDocuments;
}

CChildFrame* CMainFrame::GetActiveChildFrame() const {
    return dynamic_cast<CChildFrame*>(GetActiveEditorChild());
}

CIndexelleDocument* CMainFrame::GetActiveDocument() const {
    return wxDynamicCast(GetActiveEditorDocument(), CIndexelleDocument);
}

CListCtrlEx* CMainFrame::GetActiveTableList() const {
    CIndexelleDocument* document = GetActiveDocument();
    return document != nullptr ? document->GetTableList() : nullptr;
}

// With no active document only the count is filled in and the rest keeps its defaults. The graph
// pointer is borrowed from the document, so a context is for use at once, not for keeping.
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
    // Indexelle's own rules come first; for a command they do not know, the frame's general state
    // is taken instead.
    if (!GetIndexelleCommandState(commandId, GetCommandContext(), state))
        state = GetFrameCommandState(commandId);
    return state;
}

double CMainFrame::ConvertWavelengthToNm(double value) const {
    // The leading :: picks the free function; without it the name would find this one-argument
    // member and not compile.
    return ::ConvertWavelengthToNm(value, m_wavelengthUnit);
}

// True also without a document, so that false only means a table that could not be committed, and
// OnRefreshGraph stays silent when nothing is open.
bool CMainFrame::CommitTable() {
    CIndexelleDocument* document = GetActiveDocument();
    return document == nullptr || document->Core().CommitTable();
}

// ---- events

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // F1 asks for the help of where the focus is: a document's window, or the program.
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers()) {
        CChildFrame* child = GetActiveChildFrame();
        ShowHelp(child != nullptr && IsWindowWithin(wxWindow::FindFocus(), child)
                     ? kEditingHelpTopic
                     : kIndexelleHelpTopic);
        // Returning without Skip keeps the key from the focused control; F1 with Ctrl, Shift or
        // Alt takes the Skip below instead.
        return;
    }
    event.Skip();
}

// Gives false for a command it does not know, which leaves that command to the caller.
bool CMainFrame::RunOwnCommand(int command) {
    switch (command) {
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
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
        OnPrintGraph(command == kCmdFilePrintPreview);
        break;
    case kCmdExportExcel:
    case kCmdExportCsv:
        OnExport(command == kCmdExportCsv);
        break;
    case kCmdImportExcel:
    case kCmdImportCsv:
        OnImport(command == kCmdImportCsv);
        break;
    case kCmdHelpTopics:
    case kCmdContextHelp:
        ShowHelp(kIndexelleHelpTopic);
        break;
    case kCmdViewToolBar: {
        wxAuiPaneInfo& pane = m_panes.GetPane(m_toolBars[kMainBar]);
        // Show only marks the pane; the layout changes with Update.
        pane.Show(!pane.IsShown());
        m_panes.Update();
        break;
    }
    default:
        return false;
    }
    return true;
}

// ---- the Edit commands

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
    // With 3 rows, 0 to 2 pass, while a negative row and 3 stop here, before the clipboard is
    // read.
    if (document == nullptr || row < 0 || row >= document->Core().GetTable().GetRowCount())
        return;
    // The third argument of PasteRow stays at its default here, unlike the view's Shift+Insert,
    // which passes false.
    if (const std::optional<std::string> text = GetClipboardText())
        document->Core().PasteRow(row, *text);
}

void CMainFrame::OnInsertRow() {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    CIndexelleDoc& doc = document->Core();
    // A full table asks no row: it says why it takes none.
    if (!doc.CanInsertRow())
        return;
    // In a table the dialog asks after which row; a document without one is asked with the
    // text it has ("0" for a new document), which begins the table.
    if (doc.HasTable())
        m_insertDialog->SetNumberText(CIndexelleDoc::kInsertTextOfATable);
    // The number goes on as text, for InsertRow to interpret. Without a value from the dialog
    // nothing is inserted.
    if (const std::optional<std::string> number = AskRowNumber(*m_insertDialog))
        doc.InsertRow(*number);
    // Runs after a cancelled dialog too. A new row can bring up the scroll bar, which narrows the
    // space the columns share.
    if (CIndexelleView* view = document->GetTableView())
        view->SetColumnWidths();
}

void CMainFrame::OnDeleteRow() {
    CIndexelleDocument* document = GetActiveDocument();
    // Asked before the dialog opens, so that no number is requested when no row can go.
    if (document == nullptr || !document->Core().CanDeleteRow())
        return;
    if (const std::optional<std::string> number = AskRowNumber(*m_deleteDialog))
        document->Core().DeleteRow(*number);
}

void CMainFrame::OnRefreshGraph() {
    // No redraw is called here; the graph view redraws when the core reports GraphChanged.
    if (!CommitTable())
        ReportMessage(kTableHasErrors, CIndexelleDoc::kCaption, EMessageIcon::Warning);
}

// ---- the View and Tools commands: the active document's graph

void CMainFrame::ToggleSwitch(int command) {
    CIndexelleDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().HasTable())
        return;
    // A reference into the document's own graph, so flipping a field lasts and leaves the other
    // documents' graphs as they are.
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
    // The grid is the default case, so a new switch command without a case of its own would flip
    // the grid.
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
    // Centre is what remains after aim and zoom, so a further tool would need its own test here.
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
    // Changes the graph's stored range only; the picture follows with RedrawGraph.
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

// ---- printing: the active document's graph on one page

void CMainFrame::OnPrintGraph(bool preview) {
    CIndexelleDocument* document = GetActiveDocument();
    CRIGraphView* view = document != nullptr ? document->GetGraphView() : nullptr;
    CBrokenLineWnd* graph = view != nullptr ? view->GetGraphWindow() : nullptr;
    CEditorApp* app = CEditorApp::GetEditorApp();
    // The focus has to be within the graph view, so the command does nothing while the table is
    // being edited. The graph window itself may be missing, since it comes and goes with
    // GraphCreated and GraphDestroyed.
    if (graph == nullptr || app == nullptr || !document->Core().HasTable() ||
        !view->HasFocusWithin())
        return;
    // One preview at a time; no job while it is open.
    if (wxWindow* open = GetOpenPrintPreview()) {
        // A second preview request brings the open one forward; a print request is dropped.
        if (preview)
            open->Raise();
        return;
    }
    // The page draws the graph with the window's range and switches as long as the window
    // lives (a preview may outlive the document).
    const wxWeakRef<CBrokenLineWnd> shown(graph);
    // The weak reference is captured by value, so the function can outlive this call. Once the
    // window is gone, get() gives null and nothing is drawn.
    const FDrawPicture draw = [shown](wxDC& dc, const wxRect& rect, const wxSize& pixelsPerInch) {
        if (CBrokenLineWnd* window = shown.get())
            window->DrawGraph(dc, true, rect, pixelsPerInch);
    };
    CChildFrame* child = GetActiveChildFrame();
    const std::string title = child != nullptr ? child->GetTitle().utf8_string() : std::string();
    CPrintMargins& margins = app->GetPrintMargins();
    if (preview) {
        PreparePictureMargins(margins, CIndexelleApp::kTitle, title);
        // Both printouts are made with new and not deleted here: ownership goes with the call, as
        // the preview may stay open after this method returns.
        ShowPrintPreview(this, new CEditorPicturePrintout(margins, draw),
                         new CEditorPicturePrintout(margins, draw), app->GetPrintData());
        return;
    }
    wxPrintDialogData data(app->GetPrintData());
    if (!AskSinglePagePrint(this, data))
        return;
    // Only after the dialog is accepted, so a cancelled print leaves the margins untouched.
    PreparePictureMargins(margins, CIndexelleApp::kTitle, title);
    CEditorPicturePrintout printout(margins, draw);
    PrintChosenPages(this, printout, data);
}
