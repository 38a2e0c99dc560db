// CTabReportList: the list of the order report view (1222 of template 171): one row per shown
// diffraction order of one line of a computed step (highest first), one column per visible
// column record of the result's order selection, the cells by order_report_rules.h. It is a
// virtual report list: the rows are the orders, their texts asked for as they are drawn.
//
// The header: a click steps an angle column's unit deg -> radian -> grad; a right click opens
// the column menu "Digits" (110 exponential, 111 to 127 digits) on the record numbered like
// the column's position. Both mark the order report settings modified (the view's callback).
// A Rayleigh order's number and comment are blue, its other cells black.
//
// The list fulfils IPrintableOrderReport, so that CTablePrinter(list) prints it as shown.
#pragma once

#include "gui/results/order_report_rules.h"
#include "gui/shell/table_list_ctrl.h"
#include "gui/shell/table_printer.h"

#include <functional>
#include <string>
#include <vector>

class CScanParams;
class wxMenu;

class CTabReportList : public CTableListCtrl, public IPrintableOrderReport {
public:
    static constexpr long kStyle =
        wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN;
    using FMenuTracker = std::function<int(wxMenu& menu, const wxPoint& point)>;

    CTabReportList(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~CTabReportList() override;

    // The selection, step, input and line shown; none owned.
    void SetReport(const SOrderReport& report) { m_report = report; }
    const SOrderReport& GetReport() const { return m_report; }
    // Runs after a header click or a format command changed the settings.
    void SetModifiedHandler(std::function<void()> handler) { m_modified = std::move(handler); }
    void SetMenuTracker(FMenuTracker tracker) { m_menuTracker = std::move(tracker); }

    void BuildColumns();
    void FillRows();
    void AutosizeColumns();
    void SetColumnId(int position, int id);
    const std::vector<int>& GetColumnIds() const { return m_ids; }
    const std::vector<int>& GetRows() const { return m_rows; }

    // The header click on list column `position`.
    void OnColumnClick(int position);
    // The column menu of list column `position` at a point of the list, and its commands.
    void ShowFormatMenu(int position, const wxPoint& point);
    void OnFormatCommand(int command);
    int GetMenuColumn() const { return m_menuColumn; }

    // The workbook of the report (the task header of the open result first); false when any
    // write, Save or Close failed.
    bool ExportToSpreadsheet(const std::string& path, CScanParams* plan);

    // IPrintableOrderReport
    int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
    int GetHeaderItemCount() const override { return static_cast<int>(m_ids.size()); }
    int GetColumnId(int position) const override;
    std::string GetColumnTitle(int record) const override;
    int GetItemData(int item) const override;
    std::string GetCellText(int order, int position) const override;
    bool IsHighlightedRow(int item) const override;

private:
    // The cell text as the list shows it: a failure of the parameter model is shown in its box
    // once and leaves the cell empty.
    std::string DisplayText(long row, long column) const;
    std::string HeaderTitle(int position) const;

    SOrderReport m_report;
    std::vector<int> m_ids{kOrderNumberColumnId};
    std::vector<int> m_rows;
    int m_menuColumn = -1;
    std::function<void()> m_modified;
    FMenuTracker m_menuTracker;
    // Set while a model failure's box is up, so that the repaint it causes does not ask again.
    mutable bool m_reporting = false;
};
