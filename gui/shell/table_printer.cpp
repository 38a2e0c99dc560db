/*
 * Serves two sources through one grid of rows and columns: the order report list when m_list is
 * set, otherwise the result table with its plan and input. Row 0 is the header, so data row n
 * reads item or table row n − 1. GetCellText supplies the plain text, while DrawCell picks the
 * background and text colour and hands the data rows of a result table to DrawTableCell. The
 * counts are taken once in the constructors, so neither source may shrink while the printer is in
 * use.
 */
#include "gui/shell/table_printer.h"

#include "model/column_id.h"
#include "model/output_quantity.h"

#include <wx/dc.h>

#include <cstdio>

CTablePrinter::CTablePrinter(const IPrintableOrderReport* list)
    : m_list(list), m_rowCount(list->GetItemCount() + 1),
      m_columnCount(list->GetHeaderItemCount()) {}

CTablePrinter::CTablePrinter(const CTable* table, CScanParams* plan, const CInParams* in)
    : m_table(table), m_plan(plan), m_in(in),
      m_rowCount(static_cast<int>(table->Rows().size()) + 1),
      m_columnCount(static_cast<int>(table->Columns().size())) {}

CTablePrinter::~CTablePrinter() = default;

int CTablePrinter::GetRowCount() const {
    return m_rowCount;
}

int CTablePrinter::GetColumnCount() const {
    return m_columnCount;
}

// Cleared first, so a position outside the grid gives an empty text rather than the caller's old
// one.
void CTablePrinter::GetCellText(std::string& text, int row, int column) const {
    text.clear();
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return;
    if (m_list != nullptr) {
        if (row == 0) {
            // Titles are asked by record, which is the column id less one: the comment column, id
            // 12, asks for record 11. Column 0 has id 0 and so no record, hence its fixed title.
            text =
                column == 0 ? "Order #" : m_list->GetColumnTitle(m_list->GetColumnId(column) - 1);
            return;
        }
        // Cell texts are looked up by order, not by the item's position in the list.
        const int order = m_list->GetItemData(row - 1);
        if (column == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%i", order);
            text = number;
        } else {
            text = m_list->GetCellText(order, column);
        }
        return;
    }
    const ColumnId key = m_table->Columns()[static_cast<size_t>(column)];
    if (row == 0) {
        ColumnId_FormatCaption(key, text);
        return;
    }
    const STableRow& ids = m_table->Rows()[static_cast<size_t>(row) - 1];
    CTable::GetCellText(ids.first, key, m_plan, m_in, text, TABLE_CELL_VIEW, ids.second);
}

void CTablePrinter::DrawCell(int row, int column, wxDC& dc, const wxRect& cell,
                             const wxRect& text) {
    // A table without columns still prints its empty first column.
    if (row >= m_rowCount || column >= m_columnCount) {
        CPrintableTable::DrawCell(row, column, dc, cell, text);
        return;
    }
    if (m_list != nullptr) {
        CPrintableTable::DrawCell(row, column, dc, cell, text);
        // Testing row > 0 first keeps the header from asking for item −1. The comment column is
        // found by its id, so it is recognised at whatever position it stands.
        const bool marked = row > 0 &&
                            (column == 0 || m_list->GetColumnId(column) ==
                                                IPrintableOrderReport::kCommentColumnId) &&
                            m_list->IsHighlightedRow(row - 1);
        if (marked)
            DrawCellTextColored(row, column, dc, text, 0, kHighlightedOrderColour);
        else
            DrawCellText(row, column, dc, text, 0);
        return;
    }
    if (row == 0) {
        CPrintableTable::DrawCell(row, column, dc, cell, text);
        DrawCellText(row, column, dc, text, 0);
        return;
    }
    DrawTableCell(row, column, dc, cell, text);
}

void CTablePrinter::DrawTableCell(int row, int column, wxDC& dc, const wxRect& cell,
                                  const wxRect& text) {
    const STableRow& ids = m_table->Rows()[static_cast<size_t>(row) - 1];
    const ColumnId key = m_table->Columns()[static_cast<size_t>(column)];
    const wxColour& fill = column == 0 ? kDoubtfulRowFirstColumnColour : kDoubtfulRowColour;
    // An invalid result settles the whole row: the return keeps the two doubt checks from
    // recolouring it.
    if (!CTable::IsRowResultValid(m_plan, ids.first, ids.second)) {
        DrawCellFilled(row, column, dc, cell, text,
                       column == 0 ? kInvalidRowFirstColumnColour : kInvalidRowColour);
        DrawCellTextColored(row, column, dc, text, 0, *wxBLACK);
        return;
    }
    // The scan step names the row whose values are in doubt; the balance and the absorption are
    // the values that are.
    const bool scanStep = ColumnId_IsScanStep(key) != 0;
    const int quantity = ColumnId_GetQuantity(key);
    wxColour colour = *wxBLACK;
    bool filled = false;
    // Both checks run, as a row can fail either or both; `filled` keeps the background from being
    // drawn twice. A row failing only this one keeps its absorption black.
    if (!CTable::IsEnergyBalanceNearOne(m_plan, ids.first, ids.second)) {
        if (scanStep || quantity == OUTPUT_ENERGY_BALANCE)
            colour = kDoubtfulValueColour;
        DrawCellFilled(row, column, dc, cell, text, fill);
        filled = true;
    }
    if (!CTable::IsAbsorptionNonNegative(m_plan, ids.first, ids.second)) {
        if (scanStep || quantity == OUTPUT_ENERGY_BALANCE || quantity == OUTPUT_ABSORPTION)
            colour = kDoubtfulValueColour;
        if (!filled)
            DrawCellFilled(row, column, dc, cell, text, fill);
        filled = true;
    }
    if (!filled)
        CPrintableTable::DrawCell(row, column, dc, cell, text);
    // The text comes last, over whichever background was drawn.
    DrawCellTextColored(row, column, dc, text, 0, colour);
}
