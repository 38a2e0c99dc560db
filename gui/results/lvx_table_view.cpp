/*
 * Shows the current table of a result in a virtual list and lets the user edit, format, export and
 * print it. The list stores no cell text: its callbacks fetch the store and the table anew for
 * each cell, so a change to the table needs a new item count or a repaint to become visible. Table
 * columns and list columns share their indexes, and column 0 stays in place while the others are
 * replaced. Buttons and the row menu meet in OnCommand; the row commands read the selection,
 * change the table, mark it modified and refresh the list. Printing lays the table out through a
 * CTablePrinter.
 */
#include "gui/results/lvx_table_view.h"

#include "common/message_reporter.h"
#include "common/ui/fonts.h"
#include "common/ui/menu_resource.h"
#include "common/ui/print_dialog.h"
#include "common/ui/print_margins.h"
#include "common/ui/print_preview.h"
#include "common/ui/wx_text.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/results/add_rows_dialog.h"
#include "gui/results/adjust_columns_dialog.h"
#include "gui/results/results_menu.h"
#include "gui/results/table_view_rules.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/printable_table.h"
#include "gui/shell/project_app.h"
#include "gui/shell/table_list_ctrl.h"
#include "gui/shell/table_printer.h"
#include "gui/shell/table_printout.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/paper.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr const char* kListClass = "SysListView32";
constexpr const char* kSeparatorClass = "Separator";
constexpr const char* kScanStepCaption = "Scan step";
constexpr const char* kCaption = "Lumavex";

SDialogControl Custom(const char* className, int id, int x, int y, int width, int height) {
    SDialogControl c;
    c.kind = EDialogControlKind::Custom;
    c.className = className;
    c.id = id;
    return At(c, x, y, width, height);
}

// The list (a virtual report list of several selectable rows whose selection stays shown, with
// its rules) and the separator lines.
wxWindow* MakeTableViewControl(wxWindow* parent, const SDialogControl& c, const wxPoint& position,
                               const wxSize& size) {
    if (c.className == kListClass)
        return new CTableListCtrl(parent, c.id, position, size,
                                  wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES |
                                      wxBORDER_SUNKEN);
    // Only the template's width is used; the -1 leaves the line's thickness to wxStaticLine.
    if (c.className == kSeparatorClass)
        return new wxStaticLine(parent, c.id, position, wxSize(size.x, -1), wxLI_HORIZONTAL);
    return nullptr;
}

// The printer settings of a view without the program.
wxPrintData& OwnPrintData() {
    // One object for the whole process, created at the first call, so the returned reference stays
    // valid and views without a program share it.
    static wxPrintData data;
    return data;
}

wxPrintData& ProgramPrintData() {
    CProjectApp* app = CProjectApp::GetApp();
    return app != nullptr ? app->GetPrintData() : OwnPrintData();
}

// A sheet of the printer's paper at 600 pixels per inch, all printable.
SDeviceMetrics SheetOfPaper(const wxPrintData& printer) {
    constexpr int kPixelsPerInch = 600;
    // Sizes here are tenths of a millimetre; 210 x 297 mm stays in force when the paper is not
    // found in the database.
    wxSize tenthsOfMm(2100, 2970);
    if (wxThePrintPaperDatabase != nullptr)
        if (const wxPrintPaperType* paper =
                wxThePrintPaperDatabase->FindPaperType(printer.GetPaperId()))
            tenthsOfMm = paper->GetSize();
    // A custom size has no paper id and is given in whole millimetres, hence the factor 10.
    if (printer.GetPaperId() == wxPAPER_NONE && printer.GetPaperSize().x > 0)
        tenthsOfMm = printer.GetPaperSize() * 10;
    if (printer.GetOrientation() == wxLANDSCAPE)
        tenthsOfMm = wxSize(tenthsOfMm.y, tenthsOfMm.x);
    // An inch is 254 tenths of a millimetre, so the default sheet becomes 2100 * 600 / 254 = 4960
    // by 2970 * 600 / 254 = 7015 pixels, rounded down. Multiplying before dividing keeps the
    // precision.
    return MetricsOfSheet(kPixelsPerInch, tenthsOfMm.x * kPixelsPerInch / 254,
                          tenthsOfMm.y * kPixelsPerInch / 254);
}

// The page range 1 … the page count of a laid-out table.
void SetPageRange(const CPrintableTable& table, wxPrintDialogData& info) {
    // A layout without pages still gives the valid range 1 to 1.
    const int pages = std::max(1, table.GetPageCount());
    info.SetMinPage(1);
    info.SetMaxPage(pages);
    info.SetFromPage(1);
    info.SetToPage(pages);
}

// What a printout of the preview holds: its own printer of the table and its own margins, so
// that it lives as long as the preview frame that owns it.
struct SPrintoutParts {
    std::unique_ptr<CTablePrinter> printer;
    CPrintMargins margins;
};

// Base classes are constructed in the order written here, so SPrintoutParts comes first: its
// printer and margins must exist before CTablePrintout receives them. They are also destroyed
// after it.
class CPreviewTablePrintout : private SPrintoutParts, public CTablePrintout {
public:
    CPreviewTablePrintout(std::unique_ptr<CTablePrinter> tablePrinter,
                          const CPrintMargins& pageMargins)
        : SPrintoutParts{std::move(tablePrinter), pageMargins}, CTablePrintout(*printer, margins) {}
};

} // namespace

SDialogTemplate TableViewTemplate() {
    using V = CLvxTableView;
    SDialogTemplate t;
    t.width = 340;
    t.height = 190;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // The buttons form one column: it starts 6 units right of the list's edge (4 + 258 = 262) and
    // ends at 268 + 68 = 336, which leaves the same margin of 4 as on the left.
    constexpr int x = 268, w = 68, h = 14;
    t.controls = {
        Custom(kListClass, V::kList, 4, 4, 258, 182),
        At(DlgButton(V::kAddRows, "Add rows"), x, 4, w, h),
        At(DlgButton(V::kDeleteRows, "Delete rows"), x, 21, w, h),
        At(DlgButton(V::kMoveUp, "Up"), x, 38, w, h),
        At(DlgButton(V::kMoveDown, "Down"), x, 55, w, h),
        Custom(kSeparatorClass, V::kSeparator1, x, 75, w, 2),
        At(DlgButton(V::kAdjustColumns, "Adjust columns"), x, 81, w, h),
        At(DlgButton(V::kAutosize, "Autosize columns"), x, 98, w, h),
        Custom(kSeparatorClass, V::kSeparator2, x, 118, w, 2),
        At(DlgButton(V::kZoomIn, "Zoom in"), x, 124, w, h),
        At(DlgButton(V::kZoomOut, "Zoom out"), x, 141, w, h),
        Custom(kSeparatorClass, V::kSeparator3, x, 161, w, 2),
        At(DlgButton(V::kExport, "Export to XLS..."), x, 167, w, h),
    };
    return t;
}

CLvxTableView::CLvxTableView(wxWindow* parent, FResultsSource results)
    : CFormViewEx(parent, kTemplateId, TableViewTemplate(), MakeTableViewControl),
      m_results(std::move(results)) {
    // The default source asks for the active document at every call rather than once here, so the
    // view follows a change of the active project.
    if (!m_results)
        m_results = []() -> CLvxTaskParams* {
            CProjectDoc* document = GetActiveProjectDoc();
            return document != nullptr ? &document->GetTaskParams() : nullptr;
        };
    m_list = dynamic_cast<CTableListCtrl*>(FindWindow(kList));

    Bind(wxEVT_SHOW, &CLvxTableView::OnShow, this);
    for (int id : {kAddRows, kDeleteRows, kMoveUp, kMoveDown, kAdjustColumns, kAutosize, kZoomIn,
                   kZoomOut, kExport})
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnCommand(id); }, id);
    for (int command : {57607, 32911})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrint(); }, WxIdOfResource(command));
    for (int command : {57609, 32912})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { OnPrintPreview(); }, WxIdOfResource(command));
    // The commands bound above do not depend on the list; all that follows is bound to it.
    if (m_list == nullptr)
        return;
    // The store and the table are fetched for each cell, so no pointer is kept across a change of
    // the current table.
    m_list->SetCellText([this](long row, long column) -> std::string {
        CLvxTaskParams* store = GetResults();
        CTable* table = GetTable();
        if (store == nullptr || table == nullptr)
            return {};
        return TableCellText(*table, static_cast<int>(row), static_cast<int>(column),
                             store->GetScanParams(), &store->GetInParams());
    });
    m_list->SetCellColours([this](long row, long column, CTableListCtrl::SCellColours& colours) {
        CLvxTaskParams* store = GetResults();
        CTable* table = GetTable();
        // The list's item count is a copy of the row count and can lag behind the table, so both
        // indexes are checked before the vectors are read.
        if (store == nullptr || table == nullptr || row < 0 || column < 0 ||
            row >= static_cast<long>(table->Rows().size()) ||
            column >= static_cast<long>(table->Columns().size()))
            return false;
        switch (TableCellLook(store->GetScanParams(), table->Rows()[static_cast<size_t>(row)],
                              table->Columns()[static_cast<size_t>(column)])) {
        case ETableCellLook::Invalid:
            colours.text = *wxBLACK;
            colours.background = kInvalidRowColour;
            return true;
        case ETableCellLook::Doubtful:
            colours.text = kDoubtfulValueColour;
            colours.background = kDoubtfulRowColour;
            return true;
        // The default look leaves `colours` untouched and returns false, just as a missing table
        // does.
        case ETableCellLook::Default:
            break;
        }
        return false;
    });
    m_list->Bind(wxEVT_LIST_COL_CLICK,
                 [this](wxListEvent& event) { OnHeaderClick(event.GetColumn()); });
    m_list->Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& event) {
        // The popup needs a point in the list's client coordinates, while the mouse position is
        // given in screen coordinates.
        ShowColumnMenu(event.GetColumn(), m_list->ScreenToClient(wxGetMousePosition()));
    });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) {
        ShowRowMenu(m_list->ScreenToClient(wxGetMousePosition()));
    });
    // The row buttons follow the selection, whatever changed it.
    for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED,
                             wxEVT_LIST_ITEM_FOCUSED, wxEVT_LIST_KEY_DOWN})
        m_list->Bind(type, [this](wxListEvent& event) {
            // Skip lets the list go on with its own handling of the event.
            event.Skip();
            UpdateRowButtons();
        });
    m_list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // The list may change its selection only after this handler returns, so the buttons are
        // updated once the current event is done.
        CallAfter([this] { UpdateRowButtons(); });
    });
}

CLvxTableView::~CLvxTableView() {
    // The list asks the view for its cells while it goes.
    if (m_list != nullptr) {
        m_list->SetCellText({});
        m_list->SetCellColours({});
    }
    // The children go here, while the view's own members still exist; the base class would destroy
    // them only after those members are gone.
    DestroyChildren();
}

CLvxTaskParams* CLvxTableView::GetResults() const {
    return m_results ? m_results() : nullptr;
}

CTable* CLvxTableView::GetTable() const {
    CLvxTaskParams* store = GetResults();
    return store != nullptr ? store->GetCurrentTable() : nullptr;
}

void CLvxTableView::OnInitialUpdateSafe() {
    CFormViewEx::OnInitialUpdateSafe();
    CLvxResizer& resizer = GetResizer();
    resizer.AddControl(kList, kAnchorReference);
    for (int id : {kAddRows, kDeleteRows, kMoveUp, kMoveDown, kSeparator1, kSeparator2, kSeparator3,
                   kAdjustColumns, kAutosize, kZoomIn, kZoomOut, kExport})
        resizer.AddControl(id, kAnchorMoveRight);
    if (m_list != nullptr) {
        // Column 0 is inserted once, here. Rebuild keeps it and replaces only the columns from 1
        // on.
        m_list->InsertColumn(0, kScanStepCaption, wxLIST_FORMAT_LEFT, kTableColumnWidth);
        // This also gives m_fontSize its first value, from which the zoom commands step.
        SetListFont(kTableFontStartSize);
    }
    for (auto [id, icon] : {std::pair{kMoveUp, 206}, std::pair{kMoveDown, 207}})
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id))) {
            button->SetBitmap(LoadLvxIcon(icon));
            // Nothing is selected yet; UpdateRowButtons enables the row buttons when the selection
            // allows it.
            button->Disable();
        }
    if (wxWindow* button = FindWindow(kDeleteRows))
        button->Disable();
    resizer.EnsureMinSize(GetFormSize());
    const wxSize size = GetClientSize();
    // The first layout comes last, because it has to find the controls registered with their
    // anchors.
    resizer.Resize(size.x, size.y, true);
}

void CLvxTableView::OnShow(wxShowEvent& event) {
    event.Skip();
    // A show event can arrive before the initial update has set up the list, and a hide event
    // needs no work. Each later showing rebuilds the list, which picks up a table that became
    // current in the meantime.
    if (!IsInitialised() || !event.IsShown())
        return;
    Rebuild();
}

void CLvxTableView::Rebuild() {
    if (!IsInitialised() || m_list == nullptr)
        return;
    if (CMainFrame* frame = MainFrameOf(this))
        frame->DisablePictureCommands();
    CTable* table = GetTable();
    if (table == nullptr)
        return;
    // The rows go before the columns, so the list has no cells to ask for while its columns are
    // being exchanged.
    m_list->DeleteAllItems();
    // Deleting from the right keeps the indexes of the columns still to be deleted valid.
    for (int column = m_list->GetColumnCount() - 1; column >= 1; --column)
        m_list->DeleteColumn(column);
    const int columns = static_cast<int>(table->Columns().size());
    // All new columns get one common width, worked out from the list's width, the present width of
    // column 0 and the number of table columns. The old columns are gone by now, but column 0
    // keeps a width the user gave it.
    const int width =
        TableNewColumnWidth(m_list->GetClientSize().x, m_list->GetColumnWidth(0), columns);
    for (int column = 1; column < columns; ++column) {
        std::string caption;
        ColumnId_FormatCaption(table->Columns()[static_cast<size_t>(column)], caption);
        m_list->InsertColumn(column, ToWx(caption), wxLIST_FORMAT_LEFT, width);
    }
    // A virtual list needs only the number of rows; the texts come through the cell callback when
    // rows are drawn.
    m_list->SetItemCount(static_cast<long>(table->Rows().size()));
    m_list->Refresh();
    UpdateRowButtons();
}

// Serves the buttons and the row menu alike, since the menu entries use the same ids as the
// buttons. Other ids are ignored.
void CLvxTableView::OnCommand(int id) {
    switch (id) {
    case kAddRows:
        OnAddRows();
        break;
    case kDeleteRows:
        OnDeleteRows();
        break;
    case kMoveUp:
        OnMoveUp();
        break;
    case kMoveDown:
        OnMoveDown();
        break;
    case kAdjustColumns:
        OnAdjustColumns();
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
    case kExport:
        OnExport();
        break;
    default:
        break;
    }
}

int CLvxTableView::TrackMenu(wxMenu& menu, const wxPoint& point) {
    // A tracker, when set, stands in for the desktop's popup. It has to answer in the same way:
    // with the wx id of the chosen entry, or wxID_NONE when nothing was chosen.
    if (m_menuTracker)
        return m_menuTracker(menu, point);
    return m_list != nullptr ? m_list->GetPopupMenuSelectionFromUser(menu, point)
                             : GetPopupMenuSelectionFromUser(menu, point);
}

void CLvxTableView::MarkModified() {
    if (CLvxTaskParams* store = GetResults())
        store->SetTablesModified(0, 1, 1);
}

void CLvxTableView::SetListFont(int size) {
    if (m_list == nullptr)
        return;
    // Sizes are kept in tenths of a point, so 85 means 8.5 points and the zoom steps can be
    // compared as integers.
    m_font = MakeFont(kTableListFontFace, size / 10.0);
    m_fontSize = size;
    m_list->SetFont(m_font);
    m_list->Refresh();
}

void CLvxTableView::ShowColumnCaption(int column) {
    CTable* table = GetTable();
    // Column 0 is left out because its caption is a fixed text. The index is checked against the
    // table and the list, whose column counts can differ until the next Rebuild.
    if (table == nullptr || m_list == nullptr || column < 1 ||
        column >= static_cast<int>(table->Columns().size()) || column >= m_list->GetColumnCount())
        return;
    std::string caption;
    ColumnId_FormatCaption(table->Columns()[static_cast<size_t>(column)], caption);
    wxListItem item;
    // With only the text in the mask, SetColumn leaves the column's width and alignment alone.
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(ToWx(caption));
    m_list->SetColumn(column, item);
}

CPrintMargins& CLvxTableView::Margins() {
    if (CProjectApp* app = CProjectApp::GetApp())
        return app->GetPrintMargins();
    // The view's own margins are made at first use and then kept, so settings survive from one
    // print job to the next and the reference lasts as long as the view.
    if (m_ownMargins == nullptr)
        m_ownMargins = std::make_unique<CPrintMargins>();
    return *m_ownMargins;
}

// ---- rows

void CLvxTableView::UpdateRowButtons() {
    if (m_list == nullptr)
        return;
    const std::vector<long> rows = m_list->GetSelectedRows();
    if (wxWindow* button = FindWindow(kDeleteRows))
        button->Enable(!rows.empty());
    // Rows move only as one unbroken block: 2, 3, 4 can move, 2 and 4 can't. The move commands
    // repeat this test themselves.
    for (int id : {kMoveUp, kMoveDown})
        if (wxWindow* button = FindWindow(id))
            button->Enable(AreConsecutive(rows));
}

void CLvxTableView::OnAddRows() {
    CAddRowsDialog dialog(this, m_results);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The table is fetched only after the dialog has closed, since the current table could change
    // while its modal loop ran.
    CTable* table = GetTable();
    if (table == nullptr || m_list == nullptr)
        return;
    MarkModified();
    // This has to be read before the item count is changed below.
    const bool wasEmpty = m_list->GetItemCount() == 0;
    const CPendingTableRows& rows = dialog.GetRows();
    table->Rows().reserve(table->Rows().size() + rows.Size());
    // First and Second are parallel: entry i of both makes one row. The new rows go to the end, so
    // the indexes of existing rows stay as they are.
    for (size_t i = 0; i < rows.Size(); ++i)
        table->Rows().push_back(STableRow{rows.First()[i], rows.Second()[i]});
    m_list->SetItemCount(static_cast<long>(table->Rows().size()));
    m_list->Refresh();
    // Only the first rows of an empty table fit the columns to their contents; later additions
    // keep the widths the user has set.
    if (wasEmpty && m_list->GetItemCount() > 0)
        OnAutosizeColumns();
    UpdateRowButtons();
}

void CLvxTableView::OnDeleteRows() {
    CTable* table = GetTable();
    if (table == nullptr || m_list == nullptr)
        return;
    const std::vector<long> rows = m_list->GetSelectedRows();
    if (rows.empty())
        return;
    // Selecting the empty range 0 to -1 drops the selection before the rows go, as the old indexes
    // would then name other rows. `rows` already holds a copy of them.
    m_list->SelectRows(0, -1);
    RemoveTableEntries(table->Rows(), rows);
    m_list->SetItemCount(static_cast<long>(table->Rows().size()));
    m_list->Refresh();
    MarkModified();
    UpdateRowButtons();
}

void CLvxTableView::OnMoveUp() {
    CTable* table = GetTable();
    if (table == nullptr || m_list == nullptr)
        return;
    const std::vector<long> rows = m_list->GetSelectedRows();
    if (!AreConsecutive(rows))
        return;
    // GetSelectedRows gives the indexes in ascending order here, so the first and the last entry
    // bound the block.
    const STableBlock block{static_cast<int>(rows.front()), static_cast<int>(rows.back())};
    const STableBlock moved = MoveTableBlockUp(table->Rows(), block);
    // The selection follows the block to its new place, so that repeated clicks keep moving the
    // same rows.
    m_list->SelectRows(moved.first, moved.last);
    // A block that starts at row 0 scrolls the list to the last row instead: with 10 rows, moving
    // the block 0 to 1 brings row 9 into view, while the block 4 to 5 shows the first row of its
    // new position.
    m_list->EnsureVisible(block.first > 0 ? moved.first
                                          : static_cast<long>(table->Rows().size()) - 1);
    m_list->RefreshVisibleRows();
    MarkModified();
    UpdateRowButtons();
}

void CLvxTableView::OnMoveDown() {
    CTable* table = GetTable();
    if (table == nullptr || m_list == nullptr)
        return;
    const std::vector<long> rows = m_list->GetSelectedRows();
    if (!AreConsecutive(rows))
        return;
    const STableBlock block{static_cast<int>(rows.front()), static_cast<int>(rows.back())};
    // Taken from the old position, before the move. With 10 rows the block 8 to 9 is at the end (9
    // + 1 >= 10) and the list then scrolls to row 0; any higher block scrolls to its new last row.
    const bool atEnd = block.last + 1 >= static_cast<int>(table->Rows().size());
    const STableBlock moved = MoveTableBlockDown(table->Rows(), block);
    m_list->SelectRows(moved.first, moved.last);
    m_list->EnsureVisible(atEnd ? 0 : moved.last);
    m_list->RefreshVisibleRows();
    MarkModified();
    UpdateRowButtons();
}

void CLvxTableView::ShowRowMenu(const wxPoint& point) {
    if (m_list == nullptr)
        return;
    const std::vector<SMenuItem>& entries = TableMenuPopup().popup;
    std::unique_ptr<wxMenu> menu(MakeMenu(entries, LumavexToolkitIds(), CommandPrompt));
    const std::vector<long> rows = m_list->GetSelectedRows();
    // The entries follow the same conditions as the buttons in UpdateRowButtons.
    menu->Enable(WxIdOfResource(kDeleteRows), !rows.empty());
    menu->Enable(WxIdOfResource(kMoveUp), AreConsecutive(rows));
    menu->Enable(WxIdOfResource(kMoveDown), AreConsecutive(rows));
    const int chosen = TrackMenu(*menu, point);
    if (chosen == wxID_NONE)
        return;
    // The menu works with wx ids, whereas OnCommand expects resource ids, so the choice is
    // translated back.
    const int id = ResourceIdOfWx(chosen);
    // A disabled entry is not chosen from the desktop's menu; a scripted one is refused alike.
    if (const wxMenuItem* item = menu->FindItem(chosen); item == nullptr || !item->IsEnabled())
        return;
    OnCommand(id);
}

// ---- columns

void CLvxTableView::OnHeaderClick(int column) {
    CTable* table = GetTable();
    // The caption is rewritten only if the column's unit really changed. ColumnId is altered in
    // place, so the repaint below shows the cells with the new unit.
    if (table != nullptr && column >= 0 && column < static_cast<int>(table->Columns().size()) &&
        CycleTableColumnUnit(table->Columns()[static_cast<size_t>(column)]))
        ShowColumnCaption(column);
    if (m_list != nullptr)
        m_list->RefreshVisibleRows();
}

void CLvxTableView::ShowColumnMenu(int column, const wxPoint& point) {
    CTable* table = GetTable();
    if (table == nullptr || column < 0 || column >= static_cast<int>(table->Columns().size()))
        return;
    // The chosen command carries only the format, so the column is remembered here for
    // OnColumnCommand.
    m_menuColumn = column;
    const std::vector<SMenuItem>& entries = DigitsMenuPopup().popup;
    std::unique_ptr<wxMenu> menu(MakeMenu(entries, LumavexToolkitIds(), CommandPrompt));
    const ColumnId id = table->Columns()[static_cast<size_t>(column)];
    menu->Check(WxIdOfResource(kDigitsExponentialCommand), ColumnId_IsExponential(id) != 0);
    // The digit commands have consecutive ids: a column with 3 digits checks the entry
    // kDigitsFirstCommand + 3. A count beyond the last entry leaves all of them unchecked.
    const int digits = kDigitsFirstCommand + ColumnId_GetDigits(id);
    if (digits <= kDigitsLastCommand)
        menu->Check(WxIdOfResource(digits), true);
    const int chosen = TrackMenu(*menu, point);
    if (chosen == wxID_NONE)
        return;
    OnColumnCommand(ResourceIdOfWx(chosen));
}

void CLvxTableView::OnColumnCommand(int command) {
    CTable* table = GetTable();
    if (table == nullptr || m_menuColumn < 0 ||
        m_menuColumn >= static_cast<int>(table->Columns().size()))
        return;
    // A reference, so that the assignments below write the new format into the table itself.
    ColumnId& column = table->Columns()[static_cast<size_t>(m_menuColumn)];
    // The digit count is the command's distance from kDigitsFirstCommand, the reverse of the sum
    // in ShowColumnMenu. Other commands return before the table is marked modified.
    if (command == kDigitsExponentialCommand)
        column = ToggleTableColumnExponential(column);
    else if (command >= kDigitsFirstCommand && command <= kDigitsLastCommand)
        column = SetTableColumnDigits(column, command - kDigitsFirstCommand);
    else
        return;
    MarkModified();
    if (m_list != nullptr)
        m_list->RefreshVisibleRows();
}

void CLvxTableView::OnAdjustColumns() {
    CTable* table = GetTable();
    if (table == nullptr || m_list == nullptr)
        return;
    CAdjustColumnsDialog dialog(this, m_results);
    // Column 0 and any further scan-step column are not offered for change, and the removal below
    // spares them too.
    for (size_t column = 1; column < table->Columns().size(); ++column)
        if (!ColumnId_IsScanStep(table->Columns()[column]))
            dialog.columns.push_back(table->Columns()[column]);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The table is asked for again, because the pointer from before the dialog may no longer be
    // the current table.
    table = GetTable();
    if (table == nullptr)
        return;
    MarkModified();
    std::vector<ColumnId>& columns = table->Columns();
    // Going from right to left keeps the remaining indexes valid: of the columns 0 to 3, number 3
    // is erased first and number 1 last. Table and list lose the same index in each step.
    for (int column = static_cast<int>(columns.size()) - 1; column >= 1; --column) {
        if (ColumnId_IsScanStep(columns[static_cast<size_t>(column)]))
            continue;
        columns.erase(columns.begin() + column);
        if (column < m_list->GetColumnCount())
            m_list->DeleteColumn(column);
    }
    // The accepted columns are appended to the table and the list in the same order, behind any
    // scan-step columns that were kept, so the indexes go on matching.
    for (ColumnId id : dialog.columns) {
        columns.push_back(id);
        std::string caption;
        ColumnId_FormatCaption(id, caption);
        m_list->InsertColumn(m_list->GetColumnCount(), ToWx(caption), wxLIST_FORMAT_LEFT,
                             kTableColumnWidth);
    }
    m_list->Refresh();
    // This does nothing for a table without rows, whose new columns then keep kTableColumnWidth.
    OnAutosizeColumns();
}

void CLvxTableView::OnAutosizeColumns() {
    // Without rows there is no content to measure, so the widths stay as they are.
    if (m_list == nullptr || m_list->GetItemCount() == 0)
        return;
    wxBusyCursor wait;
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        m_list->SetColumnWidth(column, m_list->GetContentWidth(column));
}

void CLvxTableView::OnZoomIn() {
    const int size = TableZoomIn(m_fontSize);
    // An unchanged size means there is no further step, and the widths must not be touched.
    if (size == m_fontSize || m_list == nullptr)
        return;
    // SetListFont overwrites m_fontSize, so the old size is saved first; the width scaling needs
    // both.
    const int old = m_fontSize;
    SetListFont(size);
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        m_list->SetColumnWidth(column, TableZoomedWidth(m_list->GetColumnWidth(column), size, old));
}

void CLvxTableView::OnZoomOut() {
    const int size = TableZoomOut(m_fontSize);
    if (size == m_fontSize || m_list == nullptr)
        return;
    const int old = m_fontSize;
    SetListFont(size);
    // The widths shrink with the font, from old size to new, so the columns keep their proportions
    // to the text.
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        m_list->SetColumnWidth(column, TableZoomedWidth(m_list->GetColumnWidth(column), size, old));
}

// ---- export and printing

void CLvxTableView::OnExport() {
    CLvxTaskParams* store = GetResults();
    CTable* table = GetTable();
    if (store == nullptr || table == nullptr)
        return;
    // Checked before the file dialog opens, so the user is not asked for a file that would not be
    // written.
    if (table->Rows().empty()) {
        ReportMessage("Nothing to export!", kCaption, EMessageIcon::Warning);
        return;
    }
    // The proposed name is made from the task's name and the quoted table name, such as Table
    // 'Rates'.
    const std::string proposal =
        MakeResultFileName(store->GetTaskName(), "Table '" + table->GetName() + "'", "");
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposal.c_str());
    if (dialog.DoModal() != wxID_OK)
        return;
    wxBusyCursor wait;
    table->ExportToSpreadsheet(store->GetScanParams(), &store->GetInParams(),
                               dialog.GetPathWithDefaultExtension());
}

void CLvxTableView::InitPrintPages(wxPrintDialogData& info) {
    // m_printer exists only while OnPrint runs; at other times the base class sets the pages.
    if (m_printer == nullptr) {
        CFormViewEx::InitPrintPages(info);
        return;
    }
    const wxPrintData& printer = info.GetPrintData();
    if (InitTablePrintPages(*m_printer, printer, Margins(), info))
        return;
    // A desktop that makes a printer's device only within a print job: the pages on the
    // printer's metrics where they are known, else on a sheet of its paper.
    SDeviceMetrics device;
    if (!CProjectApp::ReadPrinterMetrics(printer, device))
        device = SheetOfPaper(printer);
    // A memory DC needs a selected bitmap before it can measure text. One pixel is enough, as this
    // DC serves only the layout.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    SPrintInfo layout;
    layout.drawRect = DrawRectOf(device);
    // The layout has to come first, because SetPageRange reads the page count it produces.
    m_printer->CalculatePages(dc, device, Margins(), layout);
    SetPageRange(*m_printer, info);
}

namespace {

// The page header's titles and the footer's date of a print job that starts now.
void SetPageTexts(CPrintMargins& margins, const CLvxTaskParams& store) {
    if (margins.GetHeader()) {
        // The local copy keeps the strings alive while their c_str pointers are passed on.
        const STaskPrintTitles titles = store.GetPrintTitles();
        margins.SetTitles(titles.title.c_str(), titles.subtitle.c_str());
    }
    if (margins.GetFooter())
        margins.SetDate(std::time(nullptr));
}

} // namespace

void CLvxTableView::OnPrint() {
    CLvxTaskParams* store = GetResults();
    CTable* table = GetTable();
    // No print job starts while a preview is open.
    if (store == nullptr || table == nullptr || GetOpenPrintPreview() != nullptr)
        return;
    if (!CheckPrinterAvailable())
        return;
    // Set before the print dialog is prepared, because InitPrintPages needs this printer to work
    // out the page range. A cancelled dialog releases it again.
    m_printer =
        std::make_unique<CTablePrinter>(table, store->GetScanParams(), &store->GetInParams());
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    wxPrintDialogData info(ProgramPrintData());
    if (!PreparePrintingWithDialog(info)) {
        m_printer.reset();
        return;
    }
    CTablePrintout printout(*m_printer, margins);
    PrintChosenPages(this, printout, info);
    m_printer.reset();
}

void CLvxTableView::OnPrintPreview() {
    CLvxTaskParams* store = GetResults();
    CTable* table = GetTable();
    if (store == nullptr || table == nullptr)
        return;
    // Only one preview is open at a time; a second request brings the existing one to the front.
    if (wxWindow* open = GetOpenPrintPreview()) {
        open->Raise();
        return;
    }
    if (!CheckPrinterAvailable())
        return;
    CPrintMargins& margins = Margins();
    SetPageTexts(margins, *store);
    // Each call makes a new printout with its own printer and margins. The preview takes two of
    // them and stays open after this method returns, so neither can rely on m_printer or on
    // locals.
    const auto printout = [&] {
        return new CPreviewTablePrintout(
            std::make_unique<CTablePrinter>(table, store->GetScanParams(), &store->GetInParams()),
            margins);
    };
    ShowPrintPreview(this, printout(), printout(), ProgramPrintData());
}
