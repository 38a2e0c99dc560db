/*
 * Runs the form that lists a result's reflected or transmitted orders for the step chosen in its
 * tree, with a strip for picking orders and commands for columns, zoom, export, settings and
 * printing. Handlers change the store or m_reflected and then mostly call UpdateData(false), whose
 * DoDataExchange hands the store, step and report type to the list and strip and refills the rows.
 * The store is asked for anew through m_results each time and may be null. Edits of the settings
 * pass through MarkSettingsModified, which also updates the Load and Save buttons. The exchange
 * fills nothing until OnInitialUpdateSafe has initialised the form.
 */
#include "gui/results/lvx_tab_report_view.h"

#include "common/message_reporter.h"
#include "common/ui/fonts.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/wx_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/project_doc.h"
#include "gui/editor/editor_controls.h"
#include "gui/editor/lvx_order_adjust_dialog.h"
#include "gui/editor/lvx_order_selector.h"
#include "gui/editor/lvx_scanstep_tree.h"
#include "gui/input/order_selection.h"
#include "gui/results/results_menu.h"
#include "gui/results/results_tab.h"
#include "gui/results/tab_report_list.h"
#include "gui/results/table_view_rules.h"
#include "gui/shell/lvx_adjust_tr_dialog.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/project_app.h"
#include "gui/shell/table_printer.h"
#include "gui/shell/table_printout.h"
#include "model/step_out_params.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <ctime>

namespace {

constexpr const char* kListClass = "SysListView32";
constexpr const char* kStepTreeClass = "SysTreeView32";
constexpr const char* kNotesClass = "Edit";
constexpr const char* kCaption = "Lumavex";

// The class name is what MakeReportControl later compares to decide which window to create for the
// entry.
SDialogControl Custom(const char* className, int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.className = className;
    c.id = id;
    return At(c, x, y, width, height);
}

// Turns the class name of a custom template entry into a real window, owned by the parent as its
// child. Null means the name is not one of these three; TabReportFactory chains the editor's
// factory behind this one for the remaining custom controls.
wxWindow* MakeReportControl(wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                            const wxSize& size) {
    if (c.className == kListClass)
        return new CTabReportList(parent, c.id, position, size);
    if (c.className == kStepTreeClass)
        return new CLvxScanstepTree(parent, c.id, position, size);
    if (c.className == kNotesClass)
        return new wxTextCtrl(parent, c.id, wxString(), position, size,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    return nullptr;
}

FCustomControlFactory TabReportFactory() {
    return ChainControlFactories({MakeReportControl, EditorControlFactory()});
}

// Without a CProjectApp the static object stands in, so the returned reference stays valid and its
// settings last from one print to the next.
wxPrintData& ProgramPrintData() {
    static wxPrintData own;
    CProjectApp* app = CProjectApp::GetApp();
    return app != nullptr ? app->GetPrintData() : own;
}

// The results tab's commands on the order-report settings of the open result (its orders side
// file); false without the program's results tab.
CResultsTab* ResultsTabOf(wxWindow* window) {
    CMainFrame* frame = MainFrameOf(window);
    return frame != nullptr ? dynamic_cast<CResultsTab*>(frame->GetResultsTab()) : nullptr;
}

// A printout of the preview with its own printer of the list and its own margins.
struct SPrintoutParts {
    std::unique_ptr<CTablePrinter> printer;
    CPrintMargins margins;
};
// SPrintoutParts must stay the first base: bases are constructed in the order listed, and
// CTablePrintout's constructor is given *printer and margins. As ordinary members they would not
// exist yet at that point. Destruction runs the other way round, so both also outlive the
// CTablePrintout part.
class CPreviewReportPrintout : private SPrintoutParts, public CTablePrintout {
public:
    // The margins are copied into the printout, so later changes to the program's margins do not
    // reach an open preview.
    CPreviewReportPrintout(std::unique_ptr<CTablePrinter> tablePrinter,
                           const CPrintMargins& pageMargins)
        : SPrintoutParts{std::move(tablePrinter), pageMargins},
          CTablePrintout(*printer, margins, "Lumavex order report") {}
};

// Fills in only the parts that are switched on. The date is the moment of the call, so this has to
// run before each print or preview.
void SetPageTexts(CPrintMargins& margins, const CLvxTaskParams& store) {
    if (margins.GetHeader()) {
        const STaskPrintTitles titles = store.GetPrintTitles();
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
    }
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

} // namespace

SDialogTemplate TabReportViewTemplate() {
    using V = CLvxTabReportView;
    SDialogTemplate t;
    t.width = 360;
    t.height = 200;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // Geometry of the right-hand column: it spans 242 to 356, leaving 4 units to the form's width
    // of 360. Paired buttons are 56 wide; the second starts at 242 + 114 - 56 = 300, two units
    // after the first ends at 298. The drop-down starts without items, which OnInitialUpdateSafe
    // appends.
    constexpr int x = 242, w = 114, h = 14, half = 56;
    t.controls = {
        Custom(kListClass, V::kList, 4, 4, 232, 128),
        At(DlgText("Report type", V::kTypeLabel), x, 4, w, 8),
        At(DlgDropDown(V::kType, {}), x, 14, w, 60),
        At(DlgButton(V::kAdjustColumns, "Adjust columns..."), x, 36, w, h),
        At(DlgButton(V::kExport, "Export to XLS..."), x, 52, w, h),
        At(DlgButton(V::kAutosize, "Autosize columns"), x, 68, w, h),
        At(DlgButton(V::kZoomIn, "Zoom in"), x, 84, half, h),
        At(DlgButton(V::kZoomOut, "Zoom out"), x + w - half, 84, half, h),
        Custom(kStepTreeClass, V::kStepTree, x, 102, w, 42),
        Custom(kNotesClass, V::kNotes, x, 146, w, 18),
        At(DlgGroup("Orders", V::kOrdersGroup, {}), 4, 136, 232, 60),
        DlgOrderSelector(V::kStrip, 10, 148, 220, 24),
        DlgScrollBar(V::kStripScroll, 10, 178, 220, 10),
        At(DlgButton(V::kAdjustOrders, "Adjust..."), x, 166, w, h),
        At(DlgButton(V::kLoadSettings, "Load settings"), x, 182, half, h),
        At(DlgButton(V::kSaveSettings, "Save settings"), x + w - half, 182, half, h),
    };
    return t;
}

CLvxTabReportView::CLvxTabReportView(wxWindow* parent, FResultsSource results)
    : CFormViewEx(parent, kTemplateId, TabReportViewTemplate(), TabReportFactory()),
      m_results(std::move(results)) {
    // The default commands ignore the store they are given and work through the results tab.
    // Without that tab they return false, which the handlers report as a failure.
    // SetSettingsCommands can replace both.
    m_load = [this](CLvxTaskParams&) {
        CResultsTab* tab = ResultsTabOf(this);
        return tab != nullptr && tab->LoadOrderReportSettings();
    };
    m_save = [this](CLvxTaskParams&) {
        CResultsTab* tab = ResultsTabOf(this);
        return tab != nullptr && tab->SaveOrderReportSettings();
    };
    // The fallback looks up the active document on each call, so the view follows a change of
    // document instead of holding on to one store.
    if (!m_results)
        m_results = []() -> CLvxTaskParams* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTaskParams() : nullptr;
        };
    // Each cast gives null when the control is absent or of another class, which is why the
    // methods below test these pointers before use.
    m_list = dynamic_cast<CTabReportList*>(FindWindow(kList));
    m_tree = dynamic_cast<CLvxScanstepTree*>(FindWindow(kStepTree));
    m_notes = dynamic_cast<wxTextCtrl*>(FindWindow(kNotes));
    m_type = dynamic_cast<wxChoice*>(FindWindow(kType));
    m_strip = dynamic_cast<CLvxOrderSelector*>(FindWindow(kStrip));
    m_scroll.Attach(m_strip, dynamic_cast<wxScrollBar*>(FindWindow(kStripScroll)));
    // The tree reads from the same source as the view. This has to follow the fallback above, or
    // the tree could be handed an empty function.
    if (m_tree != nullptr)
        m_tree->GetModel().SetResultsSource(m_results);

    Bind(wxEVT_SHOW, &CLvxTabReportView::OnShow, this);
    // The id is captured by value because the handlers run long after the loop variable is gone.
    // Buttons carry the template ids themselves, while menu commands are bound through
    // WxIdOfResource.
    for (int id : {kAdjustColumns, kExport, kAutosize, kZoomIn, kZoomOut, kAdjustOrders,
                   kLoadSettings, kSaveSettings})
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnCommand(id); }, id);
    if (m_type != nullptr)
        m_type->Bind(wxEVT_CHOICE,
                     [this](wxCommandEvent&) { SetReportType(m_type->GetSelection()); });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnExport(); }, WxIdOfResource(kExportCommand));
    // A step chosen in the tree arrives here as a command, and the exchange then fetches the new
    // step from the tree itself.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { UpdateData(false); },
        WxIdOfResource(kStepChangedCommand));
    // The strip: a click on an order (its own id) refreshes; a change marks the settings.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { UpdateData(false); }, WxIdOfResource(kStrip));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            MarkAllOrderSelectionsModified();
            MarkSettingsModified();
            UpdateData(false);
        },
        WxIdOfResource(kStripChanged));
    for (int command : {57607, 32911})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrint(); }, WxIdOfResource(command));
    for (int command : {57609, 32912})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrintPreview(); }, WxIdOfResource(command));
    if (m_list != nullptr) {
        m_list->SetModifiedHandler([this] { MarkSettingsModified(); });
        // One menu a click, on a row or below the rows: the release of the button shows it
        // (a double click's second press is followed by a release too). The list's own
        // item notification of the press would show it once more for the same click.
        if (wxWindow* rows = m_list->GetRowsWindow())
            rows->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
                // The event comes from the rows window, whose coordinates differ from the list's,
                // so the mouse's screen position is converted to the client area of the list that
                // shows the menu.
                ShowContextMenu(m_list->ScreenToClient(wxGetMousePosition()));
                event.Skip(false);
            });
    }
}

// Members are destroyed before the base class deletes the child windows. Destroying the children
// here, while the members still exist, keeps them from calling into members that are already gone.
CLvxTabReportView::~CLvxTabReportView() {
    // The scroll bar's handlers and the list's callbacks are members of this view.
    DestroyChildren();
}

CLvxTaskParams* CLvxTabReportView::GetResults() const {
    return m_results ? m_results() : nullptr;
}

// An empty function is accepted: the matching handler then does nothing except refresh the
// buttons.
void CLvxTabReportView::SetSettingsCommands(FSettingsCommand load, FSettingsCommand save) {
    m_load = std::move(load);
    m_save = std::move(save);
}

void CLvxTabReportView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    // These are the two ids bound in the constructor, the first for a click on an order and the
    // second for a changed selection.
    if (m_strip != nullptr)
        m_strip->SetCommandIds(kStrip, kStripChanged);
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kList, kAnchorReference);
    for (int id : {kTypeLabel, kType, kAdjustColumns, kExport, kAutosize, kZoomIn, kZoomOut})
        resizer.AddControl(id, kAnchorMoveRight);
    // The tree takes up the extra height of the right-hand column. Controls above it therefore
    // only move right, while those below it move right and down.
    resizer.AddControl(kStepTree, kAnchorMoveRight | kAnchorStretchDown);
    for (int id : {kNotes, kAdjustOrders, kLoadSettings, kSaveSettings})
        resizer.AddControl(id, kAnchorMoveRight | kAnchorMoveDown);
    for (int id : {kOrdersGroup, kStrip, kStripScroll})
        resizer.AddControl(id, kAnchorMoveDown | kAnchorStretchRight);
    // The order of the items matters, because SetReportType maps the position, not the text, to
    // the report type.
    if (m_type != nullptr) {
        m_type->Append("Reflected orders");
        m_type->Append("Transmitted orders");
        m_type->SetSelection(0);
    }
    // Set by hand because wxChoice sends no event when SetSelection is called from code, so
    // SetReportType does not run here.
    m_reflected = 1;
    SetListFont(kTableFontStartSize);
    // The form's own size becomes the lower limit before the controls are laid out for the current
    // client area, which may already differ from it.
    resizer.EnsureMinSize(GetFormSize());
    const wxSize size = GetClientSize();
    resizer.Resize(size.x, size.y, true);
}

// Refreshes on becoming visible, so a rebuild left pending in the store while the view was hidden
// is carried out now. Show events that come before the initial update are ignored, as the controls
// are not set up yet.
void CLvxTabReportView::OnShow(wxShowEvent& event) {
    event.Skip();
    if (!IsInitialised() || !event.IsShown())
        return;
    if (CMainFrame* frame = MainFrameOf(this))
        frame->DisablePictureCommands();
    UpdateData(false);
}

// Points into the store's own selection, so changes made through the pointer are changes to the
// results' settings. Null only without a store.
CLvxOrderSelectionLine* CLvxTabReportView::CurrentLine() const {
    CLvxTaskParams* store = GetResults();
    if (store == nullptr)
        return nullptr;
    CLvxOrderSelection& selection = store->GetOrderSelection();
    return m_reflected != 0 ? &selection.reflected : &selection.transmitted;
}

// Works in one direction only: handlers apply edits to the store at once, so the saving direction
// has nothing to collect. Without a store the controls keep what they last showed.
void CLvxTabReportView::DoDataExchange(CDataExchange* pDX) {
    if (m_tree != nullptr)
        m_tree->SetResultWindow(m_notes);
    if (!IsInitialised() || pDX->IsSaving() || m_list == nullptr)
        return;
    CLvxTaskParams* store = GetResults();
    if (store == nullptr)
        return;
    // Cleared before the build: the tree tells the view of the step it selects, and that
    // exchange must not build again.
    const bool rebuild = store->tabReportViewRefreshPending != 0;
    store->tabReportViewRefreshPending = 0;
    if (rebuild && m_tree != nullptr) {
        m_tree->Build();
        m_tree->ExpandFirstStep();
    }
    CStepOutParams* step = m_tree != nullptr ? m_tree->GetShownStepResult() : nullptr;
    m_list->SetReport(
        SOrderReport{&store->GetOrderSelection(), step, &store->GetInParams(), m_reflected != 0});
    // Columns come after SetReport so that they are built for the report just set. Without a
    // pending rebuild they are left alone, and a change of step or report type merely refills the
    // rows beneath them.
    if (rebuild)
        m_list->BuildColumns();
    // Has to come before the strip and the scroll bar read the line's emptiness and its minOrder
    // and maxOrder. A step that is missing or whose status is not ok is passed as null.
    store->UpdateOrderRanges(step != nullptr && step->status.ok ? step : nullptr);
    CLvxOrderSelectionLine* line = CurrentLine();
    if (m_strip != nullptr && line != nullptr) {
        m_strip->SetLine(line);
        if (wxWindow* adjust = FindWindow(kAdjustOrders))
            adjust->Enable(!line->IsEmpty());
        // An empty line has no orders to scroll through, so the bar's range and position are left
        // untouched and the strip is disabled below.
        if (!line->IsEmpty()) {
            m_scroll.SetRange(line->minOrder, line->maxOrder);
            m_scroll.SetPosition(m_strip->GetScrollPosition());
            m_scroll.Sync();
        }
        m_strip->Enable(!line->IsEmpty());
        m_strip->Refresh();
    }
    m_list->FillRows();
    Refresh();
    RefreshButtons();
}

// Both buttons follow the one modified flag: with unchanged settings, or without a store, neither
// can be pressed.
void CLvxTabReportView::RefreshButtons() {
    CLvxTaskParams* store = GetResults();
    const bool modified = store != nullptr && store->IsOrderSettingsModified() != 0;
    for (int id : {kLoadSettings, kSaveSettings})
        if (wxWindow* button = FindWindow(id))
            button->Enable(modified);
}

void CLvxTabReportView::MarkSettingsModified() {
    if (CLvxTaskParams* store = GetResults())
        store->SetOrderSettingsModified();
    RefreshButtons();
}

// Shared by the buttons and the context menu, so it expects resource ids; ids it does not know are
// ignored.
void CLvxTabReportView::OnCommand(int id) {
    switch (id) {
    case kAdjustColumns:
        OnAdjustColumns();
        break;
    case kExport:
        OnExport();
        break;
    case kAutosize:
        OnAutosizeColumns();
        break;
    case kZoomIn:
        OnZoomIn();
        break;
    case kZoomOut:
        OnZoomOut();
        break;
    case kAdjustOrders:
        OnAdjustOrders();
        break;
    case kLoadSettings:
        OnLoadSettings();
        break;
    case kSaveSettings:
        OnSaveSettings();
        break;
    default:
        break;
    }
}

// The range check also covers the -1 that wxChoice returns when nothing is selected; the report
// then stays as it is.
void CLvxTabReportView::SetReportType(int item) {
    // Item 0 "Reflected orders" carries 1, item 1 "Transmitted orders" 0.
    if (item < 0 || item > 1)
        return;
    m_reflected = item == 0 ? 1 : 0;
    UpdateData(false);
}

// The dialog is given the store's own column settings. Columns are rebuilt directly, since
// UpdateData would do so only with a refresh pending, and the rows are filled after them.
void CLvxTabReportView::OnAdjustColumns() {
    CLvxTaskParams* store = GetResults();
    if (store == nullptr || m_list == nullptr)
        return;
    CLvxAdjustTRDialog dialog(this);
    dialog.SetColumnSettings(&store->GetOrderSelection().columns);
    if (dialog.ShowModal() != wxID_OK || !dialog.IsChanged())
        return;
    m_list->BuildColumns();
    m_list->FillRows();
    MarkSettingsModified();
}

// The dialog works on the store's own line. The settings are marked only when it returns true, but
// the view is refreshed in either case.
void CLvxTabReportView::OnAdjustOrders() {
    CLvxOrderSelectionLine* line = CurrentLine();
    if (line == nullptr || line->IsEmpty())
        return;
    MarkAllOrderSelectionsModified();
    if (RunOrderAdjustDialog(this, *line, m_reflected == 0, {}))
        MarkSettingsModified();
    UpdateData(false);
}

void CLvxTabReportView::OnExport() {
    CLvxTaskParams* store = GetResults();
    if (store == nullptr || m_list == nullptr)
        return;
    if (m_list->GetRows().empty()) {
        ReportMessage("Nothing to export!", kCaption, EMessageIcon::Warning);
        return;
    }
    // The proposed file name depends on the report type, and the tree supplies it.
    const std::string proposal = m_tree == nullptr  ? std::string()
                                 : m_reflected != 0 ? m_tree->GetReflectedOrdersExportName()
                                                    : m_tree->GetTransmittedOrdersExportName();
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposal.c_str());
    if (dialog.DoModal() != wxID_OK)
        return;
    // Created only after the file dialog has closed, so the busy cursor covers just the export;
    // its destructor restores the normal cursor on return.
    wxBusyCursor wait;
    m_list->ExportToSpreadsheet(dialog.GetPathWithDefaultExtension(), store->GetScanParams());
}

void CLvxTabReportView::OnAutosizeColumns() {
    if (m_list == nullptr)
        return;
    wxBusyCursor wait;
    m_list->AutosizeColumns();
}

// Sizes are kept as whole tenths of a point: 85 gives a font of 85 / 10.0 = 8.5 points. m_fontSize
// is the starting point for the next zoom step.
void CLvxTabReportView::SetListFont(int size) {
    if (m_list == nullptr)
        return;
    m_font = MakeFont(kTableListFontFace, size / 10.0);
    m_fontSize = size;
    m_list->SetFont(m_font);
    m_list->Refresh();
}

void CLvxTabReportView::OnZoomIn() {
    // An unchanged size means there is no further step to take, so neither the font nor the widths
    // are touched.
    const int size = TableZoomIn(m_fontSize);
    if (size == m_fontSize || m_list == nullptr)
        return;
    // The old size must be saved first, because SetListFont overwrites m_fontSize and the column
    // widths are converted from the old size to the new.
    const int old = m_fontSize;
    SetListFont(size);
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        m_list->SetColumnWidth(column, TableZoomedWidth(m_list->GetColumnWidth(column), size, old));
}

void CLvxTabReportView::OnZoomOut() {
    const int size = TableZoomOut(m_fontSize);
    if (size == m_fontSize || m_list == nullptr)
        return;
    const int old = m_fontSize;
    SetListFont(size);
    // The current widths are read back from the list, so columns the user has resized are scaled
    // too rather than reset.
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        m_list->SetColumnWidth(column, TableZoomedWidth(m_list->GetColumnWidth(column), size, old));
}

// On success the exchange refills the view; the columns are built again only if
// tabReportViewRefreshPending is set by then. The buttons are refreshed on either outcome, as the
// command may have changed the modified flag.
void CLvxTabReportView::OnLoadSettings() {
    CLvxTaskParams* store = GetResults();
    if (store != nullptr && m_load) {
        if (!m_load(*store))
            ReportMessage("Can't load settings!", kCaption, EMessageIcon::Warning);
        else
            UpdateData(false);
    }
    RefreshButtons();
}

void CLvxTabReportView::OnSaveSettings() {
    CLvxTaskParams* store = GetResults();
    if (store != nullptr && m_save) {
        // The packet with the task's name goes out only after a successful save; a failed one just
        // tells the user.
        if (m_save(*store))
            CMISyncP_CommandAndString(3, store->GetTaskName()).Send(false);
        else
            ReportMessage("Can't save settings!", kCaption, EMessageIcon::Warning);
    }
    RefreshButtons();
}

void CLvxTabReportView::ShowContextMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu(
        MakeMenu(TableReportMenuPopup().popup, LumavexToolkitIds(), CommandPrompt));
    // The menu entries copy the state of their buttons, so a command disabled on the form is
    // disabled here too.
    for (int id : {kLoadSettings, kSaveSettings, kAdjustOrders})
        if (wxWindow* button = FindWindow(id))
            menu->Enable(WxIdOfResource(id), button->IsEnabled());
    // A tracker, when set, replaces the popup and returns the chosen wx id itself. The point is in
    // the list's client coordinates, which is why the list is preferred as the window showing the
    // menu.
    const int chosen =
        m_menuTracker ? m_menuTracker(*menu, point)
                      : (m_list != nullptr ? m_list->GetPopupMenuSelectionFromUser(*menu, point)
                                           : GetPopupMenuSelectionFromUser(*menu, point));
    if (chosen == wxID_NONE)
        return;
    // The id may come from the tracker, so it is checked against the menu: an entry that is absent
    // or disabled must not run a command.
    if (const wxMenuItem* item = menu->FindItem(chosen); item == nullptr || !item->IsEnabled())
        return;
    // The menu uses wx ids, while OnCommand switches on resource ids, hence the conversion back.
    OnCommand(ResourceIdOfWx(chosen));
}

// ---- printing

CPrintMargins& CLvxTabReportView::Margins() {
    // With the program running, these are its shared margins, so what is set through this
    // reference applies beyond this view.
    if (CProjectApp* app = CProjectApp::GetApp())
        return app->GetPrintMargins();
    // Otherwise the view creates its own on first use and keeps them, so later prints find the
    // same settings.
    if (m_ownMargins == nullptr)
        m_ownMargins = std::make_unique<CPrintMargins>();
    return *m_ownMargins;
}

// The list's pages can be counted only while m_printer exists, which is during OnPrint. Without
// it, or when the table's setup fails, the base class prepares the pages.
void CLvxTabReportView::InitPrintPages(wxPrintDialogData& info) {
    if (m_printer == nullptr ||
        !InitTablePrintPages(*m_printer, info.GetPrintData(), Margins(), info))
        CFormViewEx::InitPrintPages(info);
}

void CLvxTabReportView::OnPrint() {
    CLvxTaskParams* store = GetResults();
    if (store == nullptr || m_list == nullptr || GetOpenPrintPreview() != nullptr)
        return;
    if (!CheckPrinterAvailable())
        return;
    // Must exist before the dialog is prepared, because InitPrintPages falls back to the base
    // class without it. Each way out from here on releases it again.
    m_printer = std::make_unique<CTablePrinter>(m_list);
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    wxPrintDialogData info(ProgramPrintData());
    if (!PreparePrintingWithDialog(info)) {
        m_printer.reset();
        return;
    }
    // The printout uses *m_printer by reference, so the printer may be released only after
    // PrintChosenPages has returned.
    CTablePrintout printout(*m_printer, margins, "Lumavex order report");
    PrintChosenPages(this, printout, info);
    m_printer.reset();
}

void CLvxTabReportView::OnPrintPreview() {
    CLvxTaskParams* store = GetResults();
    if (store == nullptr || m_list == nullptr)
        return;
    // Only one preview is open at a time: a second request brings the existing one to the front.
    if (wxWindow* open = GetOpenPrintPreview()) {
        open->Raise();
        return;
    }
    if (!CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    // A wxWidgets preview takes two printouts, one to draw on screen and one to print from. Each
    // call therefore makes a separate object with its own table printer and copy of the margins,
    // and m_printer is not involved.
    const auto printout = [&] {
        return new CPreviewReportPrintout(std::make_unique<CTablePrinter>(m_list), margins);
    };
    ShowPrintPreview(this, printout(), printout(), ProgramPrintData());
}
