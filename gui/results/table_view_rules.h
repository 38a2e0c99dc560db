// The rules of the user table view (CLvxTableView) and its dialogs, without the toolkit: the
// widths and the zoom of the list, the columns' number formats and angle units, the colour of
// each cell, the block moves of the chosen rows and columns, the default names of new tables,
// the rows the "Add rows" dialog collects from the step tree and the columns the "Adjust
// columns" dialog offers and makes.
//
// A table (gui/core/table.h) is edited in place: row i of the list is row i of the table, list
// column j its column j (column 0 the scan step).
#pragma once

#include "gui/core/table.h"
#include "gui/editor/scan_step_tree.h"
#include "model/column_id.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

class CLvxTaskParams;
class CScanParams;

// ---- the list's font and widths

// The list's font in tenths of a point: 10 points at the start, 8 to 26, 2 points a step.
inline constexpr int kTableFontStartSize = 100;
inline constexpr int kTableFontSmallestSize = 80;
inline constexpr int kTableFontLargestSize = 260;
inline constexpr int kTableZoomStep = 20;
// The face of the list's font.
inline constexpr const char* kTableListFontFace = "Times New Roman";
// The width of a new column (and of the scan-step column at the start), in pixels.
inline constexpr int kTableColumnWidth = 100;

// The size after "Zoom in" (refused above 259) and after "Zoom out" (refused below 81): the
// same size when refused.
int TableZoomIn(int size);
int TableZoomOut(int size);
// A column's width w at the new size: w * newSize / oldSize, rounded.
int TableZoomedWidth(int width, int newSize, int oldSize);
// The width of the quantity columns of a table of `columns` columns made again: 100, or, for
// two columns or more, the room the list leaves beside the scan-step column shared among them
// when that gives each at least 100.
int TableNewColumnWidth(int listClientWidth, int scanStepWidth, int columns);

// ---- the columns' formats

// The header click: an angle column's unit steps deg -> grad -> radian -> deg. False, the
// column unchanged, for the scan-step column and a unitless one.
bool CycleTableColumnUnit(ColumnId& column);
// The column menu's commands: the exponential format switched, and the digits after the point
// (0 to 16). Every other field of the key is kept.
ColumnId ToggleTableColumnExponential(ColumnId column);
ColumnId SetTableColumnDigits(ColumnId column, int digits);

// ---- the colours of a cell

enum class ETableCellLook {
    Default,  // the list's own colours
    Invalid,  // the row has no valid result: black on RGB(255, 140, 140)
    Doubtful, // a value that puts the row in doubt: red on RGB(255, 255, 224)
};
// A cell of a row whose result is valid or not, whose energy balance is near one or not, whose
// absorption is not negative or negative: an invalid row is Invalid in every cell; a balance
// off one marks the scan step and the "Energy balance" column, a negative absorption these
// and the "Absorption" column; every other cell is Default.
ETableCellLook TableCellLook(bool valid, bool balanceNearOne, bool absorptionNonNegative,
                             ColumnId column);
// The same with the row checks of the table (CTable::IsRowResultValid and its kin).
ETableCellLook TableCellLook(CScanParams* plan, const STableRow& row, ColumnId column);

// The text of a cell as the view shows it (CTable::GetCellText in cell mode 0 from an empty
// text); empty outside the table.
std::string TableCellText(const CTable& table, int row, int column, CScanParams* plan,
                          const CInParams* in);

// ---- chosen rows and columns

// Whether the indices (increasing) follow one another without a gap; false for none.
bool AreConsecutive(const std::vector<long>& indices);

// A block of entries, first … last.
struct STableBlock {
    int first = 0;
    int last = -1;
    bool operator==(const STableBlock&) const = default;
};
// "Up": the entry before the block goes to just after it, so the block moves up by one; a
// block at the top goes to the end, in its order. "Down" the mirror: the entry after the block
// goes to just before it; a block at the end goes to the top. The block's new place; nothing
// moves for a block outside the entries.
template <class T> STableBlock MoveTableBlockUp(std::vector<T>& items, STableBlock block);
template <class T> STableBlock MoveTableBlockDown(std::vector<T>& items, STableBlock block);
// Removes the entries at the indices (any order, each once).
template <class T> void RemoveTableEntries(std::vector<T>& items, std::vector<long> indices);

// ---- new tables

// The default name of the next table dialog, "Table %i" with the process's table counter,
// which goes up by one; GiveBackTableName (the dialog was cancelled) takes it down again, so
// the next dialog proposes the same name. The counter starts at 0.
std::string TakeNextTableName();
void GiveBackTableName();
// Tests set the counter.
void SetTableNameCounter(int value);
// Whether the store has no table of that name; else the message "Table "<name>" already
// exists.\nPlease specify another name" (information) and false.
bool AcceptNewTableName(const CLvxTaskParams* store, const std::string& name);

// ---- the rows the "Add rows" dialog collects

// The pending rows of the dialog, entry i the pair (first[i], second[i]) with its text.
class CPendingTableRows {
public:
    const std::vector<TableItemId>& First() const { return m_first; }
    const std::vector<TableItemId>& Second() const { return m_second; }
    const std::vector<std::string>& Texts() const { return m_texts; }
    size_t Size() const { return m_first.size(); }
    bool Empty() const { return m_first.empty(); }
    bool HasFirst(TableItemId id) const { return m_firstSet.count(id) != 0; }
    void Add(TableItemId first, TableItemId second, std::string text);
    // Removes the entries at the indices.
    void Remove(const std::vector<long>& indices);

private:
    std::vector<TableItemId> m_first;
    std::vector<TableItemId> m_second;
    std::vector<std::string> m_texts;
    std::unordered_multiset<TableItemId> m_firstSet;
};

// "<": the rows of the node selected in the dialog's step tree appended to `pending`: every
// step of a parameter, of a layer group or border, or of a range of a one-dimensional scanning
// (a step already pending left out); in a two-dimensional scanning every step of the selection
// paired with the fixed step of the other parameter of its scanning (the current step of that
// parameter's first range, else its first step), the parameter that the scanning's records name
// first first; the unscanned row for "No scanning" when not pending. Nothing for a step or a
// folder, and nothing when the record of the selection's first step is missing. The number of
// rows added.
int CollectTableRows(const CScanStepTree& tree, StepNode selected, CPendingTableRows& pending);

// ---- the columns of the "Adjust columns" dialog

// The order field of the dialog takes the orders a column key keeps (model/column_id.h).
inline constexpr int kColumnOrderLowest = -10000;
inline constexpr int kColumnOrderHighest = 6383;
// The quantities 0 … 22 that a result of that "type of polarization" offers, in index order.
std::vector<int> OfferedTableQuantities(int polarizationType);
// The column of a quantity: fixed format with 8 digits, its default angle unit; side (0
// reflected, 1 transmitted) and order for a quantity with orders, side 0 and order 0 else.
ColumnId MakeTableQuantityColumn(int quantity, int side, int order);
// Appends the column unless one of `columns` has the same quantity, side and order; whether
// it was appended.
bool AddTableColumn(std::vector<ColumnId>& columns, ColumnId column);

// ---- templates

template <class T> STableBlock MoveTableBlockUp(std::vector<T>& items, STableBlock block) {
    const int n = static_cast<int>(items.size());
    if (block.first < 0 || block.last < block.first || block.last >= n)
        return block;
    if (block.first > 0) {
        T before = std::move(items[static_cast<size_t>(block.first - 1)]);
        items.erase(items.begin() + (block.first - 1));
        items.insert(items.begin() + block.last, std::move(before));
        return {block.first - 1, block.last - 1};
    }
    std::vector<T> moved(std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.begin() + (block.last + 1)));
    items.erase(items.begin(), items.begin() + (block.last + 1));
    items.insert(items.end(), std::make_move_iterator(moved.begin()),
                 std::make_move_iterator(moved.end()));
    const int size = block.last - block.first + 1;
    return {n - size, n - 1};
}

template <class T> STableBlock MoveTableBlockDown(std::vector<T>& items, STableBlock block) {
    const int n = static_cast<int>(items.size());
    if (block.first < 0 || block.last < block.first || block.last >= n)
        return block;
    if (block.last < n - 1) {
        T after = std::move(items[static_cast<size_t>(block.last + 1)]);
        items.erase(items.begin() + (block.last + 1));
        items.insert(items.begin() + block.first, std::move(after));
        return {block.first + 1, block.last + 1};
    }
    std::vector<T> moved(std::make_move_iterator(items.begin() + block.first),
                         std::make_move_iterator(items.end()));
    items.erase(items.begin() + block.first, items.end());
    items.insert(items.begin(), std::make_move_iterator(moved.begin()),
                 std::make_move_iterator(moved.end()));
    return {0, block.last - block.first};
}

template <class T> void RemoveTableEntries(std::vector<T>& items, std::vector<long> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (auto at = indices.rbegin(); at != indices.rend(); ++at)
        if (*at >= 0 && *at < static_cast<long>(items.size()))
            items.erase(items.begin() + *at);
}
