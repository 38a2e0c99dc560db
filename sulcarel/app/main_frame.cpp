/*
 * Builds the main window's bars and dialogs, keeps the bars in step with one document and runs
 * commands on the active one. The bars show m_shownDocument: DocumentReady, DepthChanged and
 * SelectSubtype bring changes to them, and OnIdleTurn notices that another document became active.
 * In the other direction, handlers set in CreateBars carry a choice or a typed value to the active
 * document. RunOwnCommand dispatches commands and GetCommandState tells whether they are enabled.
 * CreateBars has to come first, since it makes the two bars that these methods use.
 */
#include "sulcarel/app/main_frame.h"

#include "common/message_reporter.h"
#include "common/number_text.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_preview.h"
#include "common/ui/toolkit_id_table.h"
#include "common/ui/wx_text.h"
#include "editors/common/ui/csv_delimiter_dialog.h"
#include "editors/common/ui/editor_picture_print.h"
#include "editors/common/ui/editor_resources.h"
#include "editors/common/ui/list_ctrl_ex.h"
#include "editors/common/ui/row_dialogs.h"
#include "sulcarel/app/child_frame.h"
#include "sulcarel/app/choose_ex_type_dialog.h"
#include "sulcarel/app/enter_period_dialog.h"
#include "sulcarel/app/main_frame_resources.h"
#include "sulcarel/app/profile_graph_view.h"
#include "sulcarel/app/sulcarel_app.h"
#include "sulcarel/app/sulcarel_document.h"
#include "sulcarel/profile_cell_text.h"
#include "sulcarel/profile_graph.h"

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

namespace {

// The commands of the frame's table that it runs itself (the others are the document's, the
// child frame's or the application's, or have no handler yet).
bool IsSulcarelFrameCommand(int command) {
    // IsFrameCommand and HasCommandHandler both ask this list. A command with a rule in
    // GetSulcarelCommandState that is neither here nor a standard one stays disabled, even if
    // RunOwnCommand has a case for it.
    switch (command) {
    case kCmdArrow:
    case kCmdHand:
    case kCmdScissors:
    case kCmdZoom:
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
    case kCmdInsertRow:
    case kCmdDeleteRow:
    case kCmdShowNodes:
    case kCmdNormalSize:
    case kCmdExportExcel:
    case kCmdExportCsv:
    case kCmdImportCsv:
    case kCmdImportExcel:
    case kCmdConvertToPolygon:
    case kCmdConvertToTrig:
    case kCmdConvertToSpline:
    case kCmdRandomize:
    case kCmdRandomizeCorrelation:
    case kCmdHelp:
        return true;
    default:
        return CEditorMainFrame::IsStandardFrameCommand(command, kSulcarelRecentFiles);
    }
}

// The message of a value of the period bar outside its limits.
std::string LimitsMessage(const char* what, double low, double high) {
    return FormatC("Attention!\nThe incorrect %s entered.\nIt must be between %lg and %lg.", what,
                   low, high);
}

void Warn(const std::string& text) {
    ReportMessage(text, CSulcarelDoc::kCaption, EMessageIcon::Warning);
}

SEditorFrameForm SulcarelFrameForm() {
    return EditorFrameForm(SulcarelResources(), {CSulcarelApp::kTitle, wxSize(1000, 700),
                                                 SulcarelIcon(ESulcarelIcon::Program, 32),
                                                 SulcarelIcon(ESulcarelIcon::Document, 32), 1, 4,
                                                 kEditingProfileHelpTopic});
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager) : CEditorMainFrame(manager, SulcarelFrameForm()) {}

bool CMainFrame::CreateBars() {
    // The pane manager must know its window before any pane is added or laid out.
    m_panes.SetManagedWindow(this);
    CreateMenuBar(*SulcarelResources().frameMenu);
    // 2. The two toolbars.
    for (int bar = 0; bar < kToolBarCount; ++bar)
        if (!CreateToolBar(bar))
            return false;
    // 3. The subtype bar and the period bar, then the status bar with its four panes.
    m_subtypeBar = new CChooseExTypeDialog(this);
    m_periodBar = new CEnterPeriodDialog(this);
    if (!CreateEditorStatusBar())
        return false;
    m_panes.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
    // 6. One row at the top: the main toolbar, the tools toolbar right of it, the subtype bar
    // right of that; the period bar on a row of its own below.
    for (int bar = 0; bar < kToolBarCount; ++bar)
        m_panes.GetPane(m_toolBars[bar]).Dock().Top().Layer(0).Row(0).Position(bar);
    const auto barPane = [](const char* name, const char* caption, wxWindow* bar) {
        // The order of the calls counts: ToolbarPane switches the gripper on and moves a pane of
        // layer 0 to layer 10, so Gripper(false) here and Layer(0) at the callers have to follow
        // it. The best size also serves as the minimum, which keeps the fields from being
        // squeezed.
        return wxAuiPaneInfo()
            .Name(name)
            .Caption(caption)
            .ToolbarPane()
            .Top()
            .Gripper(false)
            .LeftDockable(false)
            .RightDockable(false)
            .BestSize(bar->GetBestSize())
            .MinSize(bar->GetBestSize());
    };
    // Positions 0 to kToolBarCount - 1 of this row belong to the toolbars, so the next free one is
    // kToolBarCount. A pane that cannot be added makes the whole creation fail.
    if (!m_panes.AddPane(m_subtypeBar, barPane("Bar.Subtype", "Subtype", m_subtypeBar)
                                           .Layer(0)
                                           .Row(0)
                                           .Position(kToolBarCount)) ||
        !m_panes.AddPane(m_periodBar,
                         barPane("Bar.Period", "Period", m_periodBar).Layer(0).Row(1).Position(0)))
        return false;
    // Changes to pane settings show only after Update, so one call at the end lays out all the
    // bars together.
    m_panes.Update();

    // 4. The context menu; 5. the bars' fields wait for a document.
    CreateContextMenu(*SulcarelResources().contextMenu);
    m_subtypeBar->Clear();
    m_periodBar->EnableEdits(false, false);
    // The document is looked up at the time of the choice, not captured, so the handler holds no
    // pointer that could outlive it.
    m_subtypeBar->SetChooseHandler([this](int subtype) {
        if (CSulcarelDocument* document = GetActiveDocument())
            document->Core().SetSubtype(subtype);
    });
    m_periodBar->SetEditHandlers([this](const std::string& text) { OnPeriodLeft(text); },
                                 [this](const std::string& text) { OnScalingLeft(text); });
    m_periodBar->SetEnterHandler([this] { FocusActivePicture(); });

    CreateToolDialogs(SulcarelInsertRowForm(), SulcarelDeleteRowForm(), SulcarelDelimiterForm());
    CreateToolsDialogs();
    SetHelpOpener(m_helpOpener);

    FinishBars(EditorAccelerators(SulcarelResources()));
    return true;
}

bool CMainFrame::IsFrameCommand(int command) const {
    return IsSulcarelFrameCommand(command);
}

// ---- what the documents and the commands share

void CMainFrame::DocumentConstructed() {
    ++m_openDocuments;
}

void CMainFrame::DocumentDestroyed(CSulcarelDocument* document) {
    --m_openDocuments;
    // The bars must not go on comparing against a document that is being destroyed. If others are
    // still open, OnIdleTurn finds the next active one and fills the bars.
    if (m_shownDocument.get() == document)
        m_shownDocument = nullptr;
    // The last document gone: the bars wait for the next one.
    if (m_openDocuments <= 0)
        ShowDocumentInBars(nullptr);
}

void CMainFrame::DocumentReady(CSulcarelDocument* document) {
    // A document whose loading failed is kept out of the bars; OnIdleTurn makes the same
    // exception.
    if (m_loadFailed.get() != document)
        ShowDocumentInBars(document);
}

void CMainFrame::ShowDocumentInBars(CSulcarelDocument* document) {
    // Remembered even if the profile is not ready; otherwise OnIdleTurn would see a difference and
    // clear the bars again at every idle turn. Such a document is filled in by a later
    // DocumentReady.
    m_shownDocument = document;
    if (document == nullptr || !document->Core().GetGraph().IsProfileReady()) {
        m_subtypeBar->Clear();
        // The stored depth becomes 0 and its text empty. The period and the scaling coefficient
        // keep their last texts and are merely disabled.
        m_periodBar->SetDepth(0.0);
        m_periodBar->ClearDepth();
        m_periodBar->EnableEdits(false, false);
        return;
    }
    CSulcarelDoc& doc = document->Core();
    const int type = doc.GetType();
    m_subtypeBar->ShowType(type, doc.GetSubtype());
    m_periodBar->SetPeriod(doc.GetGraph().GetPeriod());
    m_periodBar->SetScalingCoefficient(doc.GetGraph().GetScalingCoefficient());
    doc.GetGraph().UpdateDepth();
    m_periodBar->SetDepth(doc.GetDepth());
    // Only a series and a polygon keep a profile scaling coefficient in their files.
    m_periodBar->EnableEdits(true, type == kSulcarelTrigonometric || type == kSulcarelPolygonal);
}

// The bar has room for one document, so news from another is dropped; its depth is read afresh in
// ShowDocumentInBars when it becomes the active one.
void CMainFrame::DepthChanged(CSulcarelDocument* document, double depth) {
    if (document == m_shownDocument.get())
        m_periodBar->SetDepth(depth);
}

void CMainFrame::SelectSubtype(CSulcarelDocument* document, int subtype) {
    if (document == m_shownDocument.get())
        m_subtypeBar->SelectSubtype(subtype);
}

CChildFrame* CMainFrame::GetActiveChildFrame() const {
    return dynamic_cast<CChildFrame*>(GetActiveEditorChild());
}

CSulcarelDocument* CMainFrame::GetActiveDocument() const {
    return wxDynamicCast(GetActiveEditorDocument(), CSulcarelDocument);
}

// Gathers what the command rules need to know. Without an active document only the count of open
// documents is filled in and the rest keeps its defaults; the picture's mode likewise needs an
// existing picture window.
SSulcarelCommandContext CMainFrame::GetCommandContext() const {
    SSulcarelCommandContext context;
    context.openDocuments = m_openDocuments;
    if (CSulcarelDocument* document = GetActiveDocument()) {
        const CProfileGraph& graph = document->Core().GetGraph();
        context.type = graph.GetShapeKind();
        context.profileReady = graph.IsProfileReady();
        context.showNodes = graph.IsShowingNodes();
        context.pictureHasFocus =
            document->GetGraphView() != nullptr && document->GetGraphView()->HasFocusWithin();
        if (CGraphWnd* picture = document->GetGraphWnd())
            context.pictureMode = picture->GetPicture().GetMode();
    }
    return context;
}

bool CMainFrame::HasCommandHandler(int commandId) {
    return IsSulcarelFrameCommand(commandId);
}

CListCtrlEx* CMainFrame::GetActiveTableList() const {
    CSulcarelDocument* document = GetActiveDocument();
    return document != nullptr ? document->GetTableList() : nullptr;
}

// Sulcarel's own rules are asked first, and a command they do not know falls through to the base
// frame's GetFrameCommandState.
SSulcarelCommandState CMainFrame::GetCommandState(int commandId) const {
    SSulcarelCommandState state;
    if (GetSulcarelCommandState(commandId, GetCommandContext(), state)) {
        if (!HasCommandHandler(commandId)) {
            // The rule stands, but nothing runs the command yet.
            state.enabled = false;
            state.checked = false;
        }
        return state;
    }
    return GetFrameCommandState(commandId);
}

void CMainFrame::OnHelpOpenerChanged(const FHelpOpener& forward) {
    // The opener may change before CreateBars has made the period bar.
    if (m_periodBar != nullptr)
        m_periodBar->SetHelpOpener(forward);
    SetToolsHelpOpener(forward);
}

// ---- events

void CMainFrame::OnIdleTurn(wxIdleEvent&) {
    // Another document became active: the bars show it.
    CSulcarelDocument* active = GetActiveDocument();
    // Comparing the pointers first keeps an idle turn cheap when nothing changed. A null active
    // document passes the test and clears the bars, while one that failed to load leaves them as
    // they are.
    if (active != m_shownDocument.get() && (active == nullptr || m_loadFailed.get() != active))
        ShowDocumentInBars(active);
}

// True means that the command was run here; for anything without a case the answer is that of
// RunToolsCommand. Paired commands share a handler and differ in its bool argument.
bool CMainFrame::RunOwnCommand(int command) {
    switch (command) {
    case kCmdArrow:
        OnTool(CProfilePicture::MODE_ARROW);
        break;
    case kCmdHand:
        OnTool(CProfilePicture::MODE_HAND);
        break;
    case kCmdScissors:
        OnTool(CProfilePicture::MODE_SCISSORS);
        break;
    case kCmdZoom:
        OnTool(CProfilePicture::MODE_ZOOM);
        break;
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
        OnPrintPicture(command == kCmdFilePrintPreview);
        break;
    case kCmdInsertRow:
        OnInsertRow();
        break;
    case kCmdDeleteRow:
        OnDeleteRow();
        break;
    case kCmdShowNodes:
        OnShowNodes();
        break;
    case kCmdNormalSize:
        OnNormalSize();
        break;
    case kCmdExportExcel:
    case kCmdExportCsv:
        OnExport(command == kCmdExportCsv);
        break;
    case kCmdImportCsv:
    case kCmdImportExcel:
        OnImport(command == kCmdImportCsv);
        break;
    case kCmdHelpTopics:
    case kCmdContextHelp:
    case kCmdHelp:
        ShowHelp(kSulcarelHelpTopic);
        break;
    case kCmdViewToolBar:
        ToggleToolBars();
        break;
    default:
        return RunToolsCommand(command);
    }
    return true;
}

void CMainFrame::ToggleToolBars() {
    // The main toolbar decides for all of them: if it is shown and the tools toolbar is hidden,
    // both end up hidden, and the next call shows both.
    const bool show = !m_panes.GetPane(m_toolBars[kMainBar]).IsShown();
    for (wxAuiToolBar* bar : m_toolBars)
        m_panes.GetPane(bar).Show(show);
    m_panes.Update();
}

// ---- the period bar

void CMainFrame::OnPeriodLeft(const std::string& text) {
    CSulcarelDocument* document = GetActiveDocument();
    if (m_openDocuments <= 0 || document == nullptr ||
        !document->Core().GetGraph().IsProfileReady())
        return;
    CSulcarelDoc& doc = document->Core();
    // Every leave marks the document modified, a value refused or unchanged too.
    doc.SetModified(true);
    const double period = CellNumber(text);
    // The limits themselves are allowed. The test is written as "inside the range", so a NaN, for
    // which every comparison is false, would go to the warning.
    if (period >= CProfileGraph::kMinPeriod && period <= CProfileGraph::kMaxPeriod) {
        // An unchanged value is not set again, which spares the document a needless rescaling.
        if (period != doc.GetGraph().GetPeriod())
            doc.SetPeriod(period);
        // The edit is rewritten from the graph, so it shows the value in effect in the bar's own
        // format, whatever way it was typed.
        m_periodBar->SetPeriod(doc.GetGraph().GetPeriod());
        return;
    }
    // The refused text stays visible behind the message and is replaced by the graph's value
    // afterwards. The box takes the focus, but the bar ignores focus losses while its handler
    // runs.
    Warn(LimitsMessage("period", CProfileGraph::kMinPeriod, CProfileGraph::kMaxPeriod));
    m_periodBar->SetPeriod(doc.GetGraph().GetPeriod());
}

// Works as OnPeriodLeft does, with the coefficient's own limits. It does not test the profile's
// type, relying on ShowDocumentInBars to enable the edit only for types that keep a coefficient.
void CMainFrame::OnScalingLeft(const std::string& text) {
    CSulcarelDocument* document = GetActiveDocument();
    if (m_openDocuments <= 0 || document == nullptr ||
        !document->Core().GetGraph().IsProfileReady())
        return;
    CSulcarelDoc& doc = document->Core();
    doc.SetModified(true);
    const double psc = CellNumber(text);
    if (psc >= CProfileGraph::kMinScalingCoefficient &&
        psc <= CProfileGraph::kMaxScalingCoefficient) {
        if (psc != doc.GetGraph().GetScalingCoefficient())
            doc.SetScalingCoefficient(psc);
        m_periodBar->SetScalingCoefficient(doc.GetGraph().GetScalingCoefficient());
        return;
    }
    Warn(LimitsMessage("scaling coefficient", CProfileGraph::kMinScalingCoefficient,
                       CProfileGraph::kMaxScalingCoefficient));
    m_periodBar->SetScalingCoefficient(doc.GetGraph().GetScalingCoefficient());
}

// Called for Enter in the period bar. Moving the focus makes the edit lose it, which leads back to
// OnPeriodLeft or OnScalingLeft; if there is no picture the focus stays, and the bar hands the
// text on itself.
void CMainFrame::FocusActivePicture() {
    if (m_openDocuments <= 0)
        return;
    if (CSulcarelDocument* document = GetActiveDocument())
        if (CGraphWnd* graph = document->GetGraphWnd())
            graph->SetFocus();
}

// ---- the Edit commands

void CMainFrame::OnCopy() {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    // The clipboard is emptied first: without a row selected it stays empty.
    const std::optional<std::string> text = document->Core().CopyRow(SelectedRow());
    if (text) {
        SetClipboardText(*text);
        return;
    }
    // The locker opens the clipboard and closes it again on leaving the method. If another program
    // holds it, nothing is cleared.
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->Clear();
}

void CMainFrame::OnPaste() {
    CSulcarelDocument* document = GetActiveDocument();
    const int row = SelectedRow();
    // The order of the tests matters: CanPasteIntoRow is asked only about a row that exists.
    // SelectedRow may be negative when no row is selected.
    if (document == nullptr || row < 0 || row >= document->Core().GetTable().GetRowCount() ||
        !document->Core().CanPasteIntoRow(row))
        return;
    if (const std::optional<std::string> text = GetClipboardText())
        document->Core().PasteRow(row, *text);
}

void CMainFrame::OnInsertRow() {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().CanInsertRow())
        return;
    // The number is preset before each asking, so the dialog does not come up with the one typed
    // last time.
    m_insertDialog->SetNumberText(CSulcarelDoc::kInsertRowText);
    if (const std::optional<std::string> number = AskRowNumber(*m_insertDialog))
        document->Core().InsertRow(*number);
}

void CMainFrame::OnDeleteRow() {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    m_deleteDialog->SetNumberText(CSulcarelDoc::kDeleteRowText);
    // The typed text goes to the document as it is; without a number nothing is deleted.
    if (const std::optional<std::string> number = AskRowNumber(*m_deleteDialog))
        document->Core().DeleteRow(*number);
}

// ---- the View commands: the active document's picture

void CMainFrame::OnTool(int mode) {
    CSulcarelDocument* document = GetActiveDocument();
    if (m_openDocuments <= 0 || document == nullptr ||
        !document->Core().GetGraph().IsProfileReady())
        return;
    // The scissors cut only a polygon's nodes.
    if (mode == CProfilePicture::MODE_SCISSORS && document->Core().GetType() != kSulcarelPolygonal)
        return;
    if (CGraphWnd* picture = document->GetGraphWnd())
        picture->SelectTool(mode);
}

void CMainFrame::OnPrintPicture(bool preview) {
    CSulcarelDocument* document = GetActiveDocument();
    CGraphWnd* picture = document != nullptr ? document->GetGraphWnd() : nullptr;
    CEditorApp* app = CEditorApp::GetEditorApp();
    // The document can be used in the last test because a picture that is not null implies a
    // document.
    if (picture == nullptr || app == nullptr || !document->Core().GetGraph().IsProfileReady())
        return;
    // One preview at a time; no job while it is open.
    if (wxWindow* open = GetOpenPrintPreview()) {
        // A repeated preview command brings the open window to the front, while a print command
        // just ends here.
        if (preview)
            open->Raise();
        return;
    }
    // The page draws the picture as long as its window lives (a preview may outlive the
    // document).
    const wxWeakRef<CGraphWnd> shown(picture);
    const FDrawPicture draw = [shown](wxDC& dc, const wxRect& rect, const wxSize& pixelsPerInch) {
        if (CGraphWnd* graph = shown.get())
            graph->DrawProfile(dc, true, rect, pixelsPerInch);
    };
    CChildFrame* child = GetActiveChildFrame();
    const std::string title = child != nullptr ? FromWx(child->GetTitle()) : std::string();
    CPrintMargins& margins = app->GetPrintMargins();
    if (preview) {
        PreparePictureMargins(margins, CSulcarelApp::kTitle, title);
        // The toolkit's preview takes two printouts, one for the screen and one for printing from
        // it. They are on the heap because the preview goes on after this method returns; the
        // direct print below manages with one on the stack.
        ShowPrintPreview(this, new CEditorPicturePrintout(margins, draw),
                         new CEditorPicturePrintout(margins, draw), app->GetPrintData());
        return;
    }
    // The print dialog works on a copy of the application's print data, so cancelling it leaves
    // those settings alone.
    wxPrintDialogData data(app->GetPrintData());
    if (!AskSinglePagePrint(this, data))
        return;
    // Done only after the dialog was confirmed, because margins refers to the application's own
    // object, which a cancelled print should not touch.
    PreparePictureMargins(margins, CSulcarelApp::kTitle, title);
    CEditorPicturePrintout printout(margins, draw);
    PrintChosenPages(this, printout, data);
}

void CMainFrame::OnShowNodes() {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr || !document->Core().GetGraph().IsProfileReady())
        return;
    CProfileGraph& graph = document->Core().GetGraph();
    // The switch is kept in the graph, not in the window, so each document has its own;
    // GetCommandContext reads it from there for the command's state.
    graph.SetShowNodes(!graph.IsShowingNodes());
    if (CGraphWnd* picture = document->GetGraphWnd())
        picture->Redraw();
}

void CMainFrame::OnNormalSize() {
    CSulcarelDocument* document = GetActiveDocument();
    if (document == nullptr)
        return;
    // The view belongs to the graph and is restored even without a picture window; where there is
    // one, it has to be redrawn to show the change.
    document->Core().GetGraph().RestoreFullView();
    if (CGraphWnd* picture = document->GetGraphWnd())
        picture->Redraw();
}
