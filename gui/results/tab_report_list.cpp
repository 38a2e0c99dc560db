/*
 * Draws an order report as a virtual list that keeps no cell text of its own. SetReport only
 * stores the report: BuildColumns then derives m_ids and the headers from it, and FillRows derives
 * m_rows, so both have to run again after the report changes. Painting calls back into DisplayText
 * and IsHighlightedRow, which turn a list row into an order through m_rows and a list position
 * into a column id through m_ids. Header clicks and digits commands write into the selection
 * behind m_report, repaint and call m_modified.
 */
#include "gui/results/tab_report_list.h"

#include "common/ui/menu_resource.h"
#include "common/ui/wx_text.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/input/order_selection.h"
#include "gui/input/report_exception.h"
#include "gui/results/results_menu.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/main_frame_resources.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "reports/excel_file.h"

#include <wx/menu.h>

#include <algorithm>

namespace {

// The room the header leaves around a title, and the sort arrow's.
constexpr int kHeaderTextMargin = 24;

} // namespace

CTabReportList::CTabReportList(wxWindow* parent, wxWindowID id, const wxPoint& position,
                               const wxSize& size)
    : CTableListCtrl(parent, id, position, size, kStyle) {
    SetCellText([this](long row, long column) { return DisplayText(row, column); });
    // Only the text colour is set, and only for highlighted rows; rows outside m_rows are turned
    // down before the column is looked at.
    SetCellColours([this](long row, long column, SCellColours& colours) {
        if (row < 0 || row >= static_cast<long>(m_rows.size()) || !IsHighlightedRow(row))
            return false;
        const int id = GetColumnId(static_cast<int>(column));
        colours.text = id == kOrderNumberColumnId || id == kOrderCommentColumnId
                           ? kHighlightedOrderColour
                           : *wxBLACK;
        return true;
    });
    // Matches the initial value of m_ids, so position 0 already has an id before BuildColumns
    // first runs.
    InsertColumn(0, kOrderNumberTitle, wxLIST_FORMAT_LEFT, 100);
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { OnColumnClick(event.GetColumn()); });
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& event) {
        ShowFormatMenu(event.GetColumn(), ScreenToClient(wxGetMousePosition()));
    });
    // A column dragged narrower than a few letters could not be found again to widen it.
    const auto keepWidth = [this](wxListEvent& event) {
        // Skip lets other handlers see the event too; the width is then read from the control, not
        // from the event.
        event.Skip();
        const int column = event.GetColumn();
        if (column >= 0 && column < GetColumnCount() &&
            GetColumnWidth(column) < kOrderReportMinColumnWidth)
            SetColumnWidth(column, kOrderReportMinColumnWidth);
    };
    // Bound to both events so that the least width holds during the drag as well as after the
    // release.
    Bind(wxEVT_LIST_COL_END_DRAG, keepWidth);
    Bind(wxEVT_LIST_COL_DRAGGING, keepWidth);
}

// The callbacks capture this and read m_rows and m_ids, which are destroyed before the base class.
// Emptying them first keeps the base from calling into dead members.
CTabReportList::~CTabReportList() {
    SetCellText({});
    SetCellColours({});
}

void CTabReportList::BuildColumns() {
    DeleteAllItems();
    // Runs from the last column down, because deleting one shifts the positions of those after it.
    for (int column = GetColumnCount() - 1; column >= 0; --column)
        DeleteColumn(column);
    const SOrderReportColumns columns = OrderReportColumns(m_report, GetClientSize().x);
    // Has to be set before the loop, since HeaderTitle finds each title through m_ids.
    m_ids = columns.ids;
    // The shared width, but never less than the title needs: a header cut to its first letters
    // names no column (a narrow pane shares out a few pixels a column).
    for (size_t position = 0; position < m_ids.size(); ++position) {
        const wxString title = ToWx(HeaderTitle(static_cast<int>(position)));
        // A title 90 pixels wide needs 90 + 24 = 114: a shared width of 80 is raised to 114, one
        // of 150 stays.
        const int needed = GetTextExtent(title).x + kHeaderTextMargin;
        InsertColumn(static_cast<long>(position), title, wxLIST_FORMAT_LEFT,
                     std::max(columns.width, needed));
    }
    // DeleteAllItems set the count to zero, so it is restored from the m_rows at hand; the rows
    // themselves are not derived again here.
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
}

void CTabReportList::FillRows() {
    m_rows = OrderReportRows(m_report);
    SetItemCount(static_cast<long>(m_rows.size()));
    Refresh();
}

void CTabReportList::AutosizeColumns() {
    for (int column = 0; column < GetColumnCount(); ++column)
        SetColumnWidth(column, std::max(kOrderReportMinColumnWidth, GetContentWidth(column)));
}

// Changes the mapping alone: the header text stays and nothing is repainted. Positions outside
// m_ids are ignored.
void CTabReportList::SetColumnId(int position, int id) {
    if (position >= 0 && position < static_cast<int>(m_ids.size()))
        m_ids[static_cast<size_t>(position)] = id;
}

int CTabReportList::GetColumnId(int position) const {
    return position >= 0 && position < static_cast<int>(m_ids.size())
               ? m_ids[static_cast<size_t>(position)]
               : -1;
}

std::string CTabReportList::GetColumnTitle(int record) const {
    if (m_report.selection == nullptr)
        return "--";
    return OrderReportColumnTitle(*m_report.selection, record);
}

// A record's column id is its index plus one, so id 3 takes the title of record 2.
std::string CTabReportList::HeaderTitle(int position) const {
    const int id = GetColumnId(position);
    return id == kOrderNumberColumnId ? std::string(kOrderNumberTitle) : GetColumnTitle(id - 1);
}

// The fallback 0 can also be a real order, so callers check the item against GetItemCount first.
int CTabReportList::GetItemData(int item) const {
    return item >= 0 && item < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(item)]
                                                               : 0;
}

std::string CTabReportList::GetCellText(int order, int position) const {
    return OrderReportCellText(m_report, m_ids, order, position);
}

// Runs during painting, so a model failure just means no highlight; DisplayText is the one that
// reports it.
bool CTabReportList::IsHighlightedRow(int item) const {
    if (item < 0 || item >= static_cast<int>(m_rows.size()))
        return false;
    try {
        return IsOrderReportHighlighted(m_report, m_rows[static_cast<size_t>(item)]);
    } catch (const CLvxException&) {
        return false;
    }
}

std::string CTabReportList::DisplayText(long row, long column) const {
    if (row < 0 || row >= static_cast<long>(m_rows.size()) || m_reporting)
        return {};
    std::string text;
    try {
        text = GetCellText(m_rows[static_cast<size_t>(row)], static_cast<int>(column));
    } catch (const CLvxException& e) {
        m_reporting = true;
        ReportKernelException(e);
        m_reporting = false;
    } catch (const CMemException& e) {
        m_reporting = true;
        ReportMemException(e);
        m_reporting = false;
    }
    // The list's own buffer held 255 characters and the terminator.
    if (text.size() > 255)
        text.resize(255);
    return text;
}

void CTabReportList::OnColumnClick(int position) {
    if (position <= 0 || m_report.selection == nullptr)
        return;
    // The settings are the result's; the view gives the list its selection to change.
    auto* selection = const_cast<CLvxOrderSelection*>(m_report.selection);
    // False means the column has no unit to step, so the header, the repaint and m_modified are
    // all skipped.
    if (!CycleOrderReportUnit(*selection, GetColumnId(position)))
        return;
    wxListItem item;
    // The mask limits the change to the title, leaving the column's width and alignment alone.
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(ToWx(HeaderTitle(position)));
    SetColumn(position, item);
    if (m_modified)
        m_modified();
    Refresh();
    Update();
}

void CTabReportList::ShowFormatMenu(int position, const wxPoint& point) {
    if (m_report.selection == nullptr)
        return;
    const int record = OrderReportFormatRecord(position, GetColumnId(position));
    if (record < 0)
        return;
    // Kept for OnFormatCommand, which receives a command but no column.
    m_menuColumn = position;
    std::unique_ptr<wxMenu> menu(
        MakeMenu(DigitsMenuPopup().popup, LumavexToolkitIds(), CommandPrompt));
    const OrderColumnSetting& setting = m_report.selection->columns[static_cast<size_t>(record)];
    menu->Check(WxIdOfResource(kDigitsExponentialCommand), setting.exponential);
    // A setting of 8 checks the item kDigitsFirstCommand + 8; a value outside the menu's range
    // leaves no digits item checked.
    const int digits = kDigitsFirstCommand + setting.digits;
    if (digits >= kDigitsFirstCommand && digits <= kDigitsLastCommand)
        menu->Check(WxIdOfResource(digits), true);
    // A tracker stands in for the popup and has to return a wx id as well, or wxID_NONE for no
    // choice.
    const int chosen =
        m_menuTracker ? m_menuTracker(*menu, point) : GetPopupMenuSelectionFromUser(*menu, point);
    if (chosen == wxID_NONE)
        return;
    OnFormatCommand(ResourceIdOfWx(chosen));
}

void CTabReportList::OnFormatCommand(int command) {
    const int record = OrderReportFormatRecord(m_menuColumn, GetColumnId(m_menuColumn));
    if (record < 0 || m_report.selection == nullptr)
        return;
    auto* selection = const_cast<CLvxOrderSelection*>(m_report.selection);
    OrderColumnSetting& setting = selection->columns[static_cast<size_t>(record)];
    // The exponential command flips the flag, a digits command is mapped back to its number, and
    // others return before the repaint and m_modified.
    if (command == kDigitsExponentialCommand)
        setting.exponential = !setting.exponential;
    else if (command >= kDigitsFirstCommand && command <= kDigitsLastCommand)
        setting.digits = command - kDigitsFirstCommand;
    else
        return;
    RefreshVisibleRows();
    if (m_modified)
        m_modified();
}

bool CTabReportList::ExportToSpreadsheet(const std::string& path, CScanParams* plan) {
    std::vector<std::string> titles;
    for (int position = 0; position < static_cast<int>(m_ids.size()); ++position)
        titles.push_back(HeaderTitle(position));
    // Writes m_ids and m_rows as last built, so BuildColumns and FillRows come first.
    return RunSpreadsheetExport(path, WriteOpenResultTaskHeader, [&](CExcelFile& xls) {
        return WriteOrderReportXls(xls, m_report, plan, m_ids, titles, m_rows);
    });
}
