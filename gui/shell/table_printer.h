// CTablePrinter: the printer of Lumavex's two kinds of table, a result table (CTable) over the
// plan of its task, and the order report list of one computed step.
//
// The cells are coloured as the views colour them. A result table's rows: a row without a
// valid result red, a row whose energy balance is not near one or whose absorption is negative
// pale yellow with the offending values in red. The order report: the number and the comment of
// a highlighted order (a Rayleigh order) in blue.
//
// The order report list of the results views reaches the printer through
// IPrintableOrderReport; the list control fulfils it.
#pragma once

#include "gui/core/table.h"
#include "gui/shell/printable_table.h"

#include <string>

class CInParams;
class CScanParams;

// The order report list as the printer reads it: one item per row (its item data the order),
// one header item per column (its column id 0 for the order number, record index + 1 for the
// others, 12 the comment).
class IPrintableOrderReport {
public:
    // The column id of the comment column, whose text a highlighted row prints in blue.
    static constexpr int kCommentColumnId = 12;

    virtual ~IPrintableOrderReport() = default;
    virtual int GetItemCount() const = 0;
    virtual int GetHeaderItemCount() const = 0;
    // The column id kept with header item `position`.
    virtual int GetColumnId(int position) const = 0;
    // The title of the column of record `record` (column id − 1).
    virtual std::string GetColumnTitle(int record) const = 0;
    // The item data of item `item`: its order.
    virtual int GetItemData(int item) const = 0;
    // The text of the cell of an order in the column at `position`.
    virtual std::string GetCellText(int order, int position) const = 0;
    // Whether the order of item `item` is marked in the result.
    virtual bool IsHighlightedRow(int item) const = 0;
};

// The colours of the result-table rows.
inline const wxColour kInvalidRowFirstColumnColour(224, 120, 120);
inline const wxColour kInvalidRowColour(255, 140, 140);
inline const wxColour kDoubtfulRowFirstColumnColour(224, 224, 200);
inline const wxColour kDoubtfulRowColour(255, 255, 224);
inline const wxColour kDoubtfulValueColour(255, 0, 0);
inline const wxColour kHighlightedOrderColour(0, 0, 255);

class CTablePrinter : public CPrintableTable {
public:
    // The order report: the list's items and a header row; its header items as columns.
    explicit CTablePrinter(const IPrintableOrderReport* list);
    // A result table: its rows and a header row, its columns. The cells are read from the plan
    // of the table's task and its input (the store's loaded result); neither is owned.
    CTablePrinter(const CTable* table, CScanParams* plan, const CInParams* in);
    ~CTablePrinter() override;

    int GetRowCount() const override;
    int GetColumnCount() const override;
    void GetCellText(std::string& text, int row, int column) const override;
    void DrawCell(int row, int column, wxDC& dc, const wxRect& cell, const wxRect& text) override;

private:
    void DrawTableCell(int row, int column, wxDC& dc, const wxRect& cell, const wxRect& text);

    const IPrintableOrderReport* m_list = nullptr;
    const CTable* m_table = nullptr;
    CScanParams* m_plan = nullptr;
    const CInParams* m_in = nullptr;
    int m_rowCount = 0;
    int m_columnCount = 0;
};
