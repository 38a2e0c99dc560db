/*
 * Holds the table view's rules apart from its windows: zoom and widths, column formats, cell
 * looks, table names, and what the two dialogs may add. The largest part, CollectTableRows, turns
 * a node of the step tree into pending rows: PartOf names the scanned parameter, RangesBelow lists
 * its ranges, and the plan is asked for their steps, numbers and names. Column functions never
 * edit a packed id in place but build a new one through ColumnId_Make. The only state kept between
 * calls is the table name counter.
 */
#include "gui/results/table_view_rules.h"

#include "common/message_reporter.h"
#include "common/mul_div.h"
#include "common/number_text.h"
#include "common/task_records.h"
#include "gui/core/item_ids.h"
#include "gui/core/lvx_task_params.h"
#include "gui/editor/scan_tree_items.h"
#include "model/output_quantity.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"

namespace {

// Shared by all callers in the process; the first name taken is "Table 0" unless
// SetTableNameCounter ran before.
int g_tableNameCounter = 0;

// Copies what the column shows (step or quantity, side, order, unitless flag) and replaces only
// the three format fields, so a format change can't turn it into another column.
ColumnId Remake(ColumnId c, int angleUnit, bool exponential, int digits) {
    return ColumnId_Make(ColumnId_IsScanStep(c) != 0, ColumnId_GetQuantity(c),
                         ColumnId_IsTransmitted(c) != 0, ColumnId_GetOrder(c),
                         ColumnId_IsUnitless(c) != 0, angleUnit, exponential, digits);
}

// One scanned parameter of a selection in the step tree, as the plan names it.
struct SScanPart {
    int group = 0; // 1 real, 2 integer, 3 layer or border
    int kind = 0;
    int scanning = 0; // 0 one-dimensional, n for 2D scanning n
};

// A range of the selection: the item (0 outside layer and border kinds) and the range's slot.
struct SRangeRef {
    int item = 0;
    int range = 0;
};

SScanPart PartOf(const CScanStepTree& tree, StepNode parameter) {
    const SScanKindOf of = ScanKindOf(tree.GetItemId(parameter));
    SScanPart part;
    // Integer is tested first, then real; whatever is neither counts as a layer or border kind.
    part.group = of.IsInteger() ? SCAN_GROUP_INT : of.IsReal() ? SCAN_GROUP_REAL : SCAN_GROUP_LB;
    part.kind = tree.IndexOf(parameter);
    part.scanning = tree.GetScanningNumber(parameter);
    return part;
}

// The ranges below a node of the tree: a range itself, the ranges of a layer group or border,
// those of a parameter (through its items for a layer or border kind); in tree order.
std::vector<SRangeRef> RangesBelow(const CScanStepTree& tree, StepNode node) {
    std::vector<SRangeRef> ranges;
    const int type = tree.TypeOf(node);
    // A selected range stands for itself alone. Its item comes from the parent node when that is a
    // layer or border item, else it is 0.
    if (type == kScanItemRange) {
        const StepNode above = tree.GetParent(node);
        ranges.push_back(
            {tree.TypeOf(above) == kScanItemLBItem ? tree.IndexOf(above) : 0, tree.IndexOf(node)});
        return ranges;
    }
    // Looks at children and, through items, at grandchildren, but no deeper. A parameter with
    // items 0 and 1 of two ranges each gives {0,0}, {0,1}, {1,0}, {1,1}; a node with no ranges
    // that near gives an empty list.
    for (StepNode child : tree.GetChildren(node)) {
        if (tree.TypeOf(child) == kScanItemRange) {
            ranges.push_back(
                {type == kScanItemLBItem ? tree.IndexOf(node) : 0, tree.IndexOf(child)});
        } else if (tree.TypeOf(child) == kScanItemLBItem) {
            for (StepNode range : tree.GetChildren(child))
                if (tree.TypeOf(range) == kScanItemRange)
                    ranges.push_back({tree.IndexOf(child), tree.IndexOf(range)});
        }
    }
    return ranges;
}

// Only the layer or border lookup uses r.item, and it also needs the column worked out from kind
// and scanning. The caller has to handle a null result.
CStepOutParams* FindStep(CScanParams* plan, const SScanPart& part, const SRangeRef& r, int step) {
    switch (part.group) {
    case SCAN_GROUP_REAL:
        return ScanReal_FindStepOut(plan, part.kind, r.range, step);
    case SCAN_GROUP_INT:
        return ScanInt_FindStepOut(plan, part.kind, r.range, step);
    default:
        return ScanLB_FindStepOut(plan, part.kind, r.item, r.range, step,
                                  ScanLBItemColumn(part.kind, part.scanning));
    }
}

int StepCount(CScanParams* plan, const SScanPart& part, const SRangeRef& r) {
    int steps = 0;
    bool read = false;
    switch (part.group) {
    case SCAN_GROUP_REAL:
        read = ScanReal_GetRangeStepCount(plan, part.kind, r.range, &steps, nullptr);
        break;
    case SCAN_GROUP_INT:
        read = ScanInt_GetRangeStepCount(plan, part.kind, r.range, &steps, nullptr);
        break;
    default:
        read = ScanLB_GetRangeStepCount(plan, part.kind, r.item, part.scanning, r.range, &steps,
                                        nullptr);
        break;
    }
    // A failed read or a negative count becomes 0, so the callers' loops over the steps simply do
    // not run.
    return read ? std::max(0, steps) : 0;
}

// The number the plan shows for a range ("Range: %d").
int RangeNumber(CScanParams* plan, const SScanPart& part, const SRangeRef& r) {
    // Stays 0 if the plan writes no number. The nulls below stand for the range's other values,
    // which are not wanted here.
    int number = 0;
    switch (part.group) {
    case SCAN_GROUP_REAL:
        ScanReal_GetRange(plan, part.kind, r.range, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &number);
        break;
    case SCAN_GROUP_INT:
        ScanInt_GetRange(plan, part.kind, r.range, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, &number);
        break;
    default:
        ScanLB_GetRange(plan, part.kind, r.item, r.range, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, ScanLBItemColumn(part.kind, part.scanning),
                        &number, nullptr);
        break;
    }
    return number;
}

std::string KindName(CScanParams* plan, const SScanPart& part) {
    char name[128] = "";
    bool named = false;
    switch (part.group) {
    case SCAN_GROUP_REAL:
        named = ScanReal_GetKindName(plan, part.kind, name, sizeof name);
        break;
    case SCAN_GROUP_INT:
        named = ScanInt_GetKindName(plan, part.kind, name, sizeof name);
        break;
    default:
        named = ScanLB_GetKindName(plan, part.kind, name, sizeof name);
        break;
    }
    // A kind the plan can't name gives an empty string, so the row text then starts with the
    // comma.
    return named ? std::string(name) : std::string();
}

// The item is forced to 0 outside layer and border kinds, so one step always packs to the same id.
// The duplicate test by HasFirst relies on that.
TableItemId StepId(const SScanPart& part, const SRangeRef& r, int step) {
    return PackTableItemId(true, part.group, part.kind, part.group == SCAN_GROUP_LB ? r.item : 0,
                           r.range, step);
}

// The fixed step of the other parameter of a 2D scanning: the current step of its first range
// (shown computed and current), else that range's first step.
int FixedStepOf(const CScanStepTree& tree, StepNode range) {
    for (StepNode step : tree.GetChildren(range))
        if (tree.TypeOf(step) == kScanItemStep && tree.GetImage(step) == kStepImageComputedCurrent)
            return tree.IndexOf(step);
    return 0;
}

// The first range node below a parameter (through its first item for a layer or border kind).
StepNode FirstRangeNode(const CScanStepTree& tree, StepNode parameter) {
    StepNode first = tree.GetFirstChild(parameter);
    if (tree.TypeOf(first) == kScanItemLBItem)
        first = tree.GetFirstChild(first);
    return tree.TypeOf(first) == kScanItemRange ? first : kNoStepNode;
}

} // namespace

// ---- the list's font and widths

int TableZoomIn(int size) {
    // A size at or above the largest comes back unchanged, which lets a caller see that nothing is
    // left to zoom.
    return size > kTableFontLargestSize - 1 ? size : size + kTableZoomStep;
}

int TableZoomOut(int size) {
    return size < kTableFontSmallestSize + 1 ? size : size - kTableZoomStep;
}

// Keeps a column in proportion to the font: 100 pixels at size 10 become 120 at size 12. An old
// size of 0 leaves the width alone instead of dividing by it.
int TableZoomedWidth(int width, int newSize, int oldSize) {
    return oldSize != 0 ? MulDiv(width, newSize, oldSize) : width;
}

// The scan step column is counted in columns but keeps its own width. With 900 pixels, a step
// column of 100 and 5 columns, each of the other four gets 800 / 4 = 200, or kTableColumnWidth if
// that is larger. Below two columns there is nothing to share and the divisor would be 0 or less.
int TableNewColumnWidth(int listClientWidth, int scanStepWidth, int columns) {
    if (columns < 2)
        return kTableColumnWidth;
    const int share = (listClientWidth - scanStepWidth) / (columns - 1);
    return share >= kTableColumnWidth ? share : kTableColumnWidth;
}

// ---- the columns' formats

bool CycleTableColumnUnit(ColumnId& column) {
    if (ColumnId_IsScanStep(column) || ColumnId_IsUnitless(column))
        return false;
    // The unit runs 0, 1, 2 and back to 0. Scan step and unitless columns were turned away above,
    // so they keep their id and the caller gets false.
    column = Remake(column, (ColumnId_GetAngleUnit(column) + 1) % 3,
                    ColumnId_IsExponential(column) != 0, ColumnId_GetDigits(column));
    return true;
}

ColumnId ToggleTableColumnExponential(ColumnId column) {
    return Remake(column, ColumnId_GetAngleUnit(column), ColumnId_IsExponential(column) == 0,
                  ColumnId_GetDigits(column));
}

// The new id is returned, not stored, and digits is packed as given, so callers pass a number that
// ColumnId_Make can hold.
ColumnId SetTableColumnDigits(ColumnId column, int digits) {
    return Remake(column, ColumnId_GetAngleUnit(column), ColumnId_IsExponential(column) != 0,
                  digits);
}

// ---- the colours of a cell

ETableCellLook TableCellLook(bool valid, bool balanceNearOne, bool absorptionNonNegative,
                             ColumnId column) {
    // Invalid outranks the doubts, so the two flags are not looked at for an invalid row.
    if (!valid)
        return ETableCellLook::Invalid;
    const bool scanStep = ColumnId_IsScanStep(column) != 0;
    // The scan step column has no quantity; -1 keeps it from matching one.
    const int quantity = scanStep ? -1 : ColumnId_GetQuantity(column);
    // The scan step column shares the doubts of the balance column. A balance off one marks these
    // two only; a negative absorption marks both and the absorption column as well. All other
    // columns keep the default look.
    const bool balance = scanStep || quantity == OUTPUT_ENERGY_BALANCE;
    if (!balanceNearOne && balance)
        return ETableCellLook::Doubtful;
    if (!absorptionNonNegative && (balance || quantity == OUTPUT_ABSORPTION))
        return ETableCellLook::Doubtful;
    return ETableCellLook::Default;
}

ETableCellLook TableCellLook(CScanParams* plan, const STableRow& row, ColumnId column) {
    // The balance and absorption are asked for only once the row is known to have a valid result.
    if (!CTable::IsRowResultValid(plan, row.first, row.second))
        return ETableCellLook::Invalid;
    return TableCellLook(true, CTable::IsEnergyBalanceNearOne(plan, row.first, row.second),
                         CTable::IsAbsorptionNonNegative(plan, row.first, row.second), column);
}

// Positions outside the table give an empty text, so a repaint that comes after rows or columns
// went away is harmless.
std::string TableCellText(const CTable& table, int row, int column, CScanParams* plan,
                          const CInParams* in) {
    std::string text;
    if (row < 0 || column < 0 || row >= static_cast<int>(table.Rows().size()) ||
        column >= static_cast<int>(table.Columns().size()))
        return text;
    const STableRow& ids = table.Rows()[static_cast<size_t>(row)];
    CTable::GetCellText(ids.first, table.Columns()[static_cast<size_t>(column)], plan, in, text,
                        TABLE_CELL_VIEW, ids.second);
    return text;
}

// ---- chosen rows and columns

bool AreConsecutive(const std::vector<long>& indices) {
    if (indices.empty())
        return false;
    for (size_t i = 1; i < indices.size(); ++i)
        if (indices[i] != indices[i - 1] + 1)
            return false;
    return true;
}

// ---- new tables

std::string TakeNextTableName() {
    // The counter moves on as soon as the name is taken, whether or not a table is made with it.
    return FormatC("Table %i", g_tableNameCounter++);
}

// Undoes one TakeNextTableName. Calling it without a matching take would hand out an earlier
// number again.
void GiveBackTableName() {
    --g_tableNameCounter;
}

void SetTableNameCounter(int value) {
    g_tableNameCounter = value;
}

bool AcceptNewTableName(const CLvxTaskParams* store, const std::string& name) {
    // Without a store there is nothing to clash with, so the name is accepted.
    if (store == nullptr || store->HasTable(name) == 0)
        return true;
    ReportMessage(
        FormatC("Table \"%s\" already exists.\nPlease specify another name", name.c_str()),
        "Lumavex", EMessageIcon::Information);
    return false;
}

// ---- the rows of the "Add rows" dialog

void CPendingTableRows::Add(TableItemId first, TableItemId second, std::string text) {
    m_first.push_back(first);
    m_second.push_back(second);
    m_texts.push_back(std::move(text));
    m_firstSet.insert(first);
}

// The same indices go to all three vectors to keep them in step. The set is then rebuilt from what
// is left, which keeps the count right for ids that occur more than once.
void CPendingTableRows::Remove(const std::vector<long>& indices) {
    RemoveTableEntries(m_first, indices);
    RemoveTableEntries(m_second, indices);
    RemoveTableEntries(m_texts, indices);
    m_firstSet = std::unordered_multiset<TableItemId>(m_first.begin(), m_first.end());
}

// Returns the number of rows added. A result of 0 covers an unsuitable node and missing plan data
// as well as rows that were already pending.
int CollectTableRows(const CScanStepTree& tree, StepNode selected, CPendingTableRows& pending) {
    CScanParams* plan = tree.GetPlan();
    if (plan == nullptr || !tree.Exists(selected))
        return 0;
    const int type = tree.TypeOf(selected);
    if (type == kScanItemStep) {
        // Only the lone "No scanning" at the top adds a row: the task's single result.
        if (tree.GetParent(selected) != CScanStepTree::kTop || !Scan_GetNoScanning(plan))
            return 0;
        const TableItemId unscanned = PackTableItemId(false, 0, 0, 0, 0, 0);
        if (pending.HasFirst(unscanned))
            return 0;
        pending.Add(unscanned, unscanned, kScanNoScanningLabel);
        return 1;
    }
    // Relies on the numeric order of the item types: those from kItemTypeGlobal to kScanItemRange
    // may go on.
    if (type < kItemTypeGlobal || type > kScanItemRange)
        return 0;
    const StepNode parameter = tree.ParameterOf(selected);
    if (parameter == kNoStepNode)
        return 0;
    const SScanPart part = PartOf(tree, parameter);
    const std::vector<SRangeRef> ranges = RangesBelow(tree, selected);
    if (ranges.empty())
        return 0;
    // The record of the selection's first step tells a 1D from a 2D scanning and which
    // parameter a 2D scanning's records name first. Without it nothing can be told apart.
    const CStepOutParams* reference = FindStep(plan, part, ranges.front(), 0);
    if (reference == nullptr)
        return 0;
    // A global parameter selected as a whole is judged by its folder's scanning number. For layer
    // and border kinds, and for a selected item or range, the record decides: one context means
    // 1D, another count 2D.
    bool twoDimensional = false;
    if (type != kScanItemLBItem && type != kScanItemRange && part.group != SCAN_GROUP_LB)
        twoDimensional = part.scanning > 0; // a global parameter: the folder tells
    else
        twoDimensional = reference->status.contextCount != 1;
    const std::string name = KindName(plan, part);
    int added = 0;

    if (!twoDimensional) {
        for (const SRangeRef& r : ranges) {
            const int steps = StepCount(plan, part, r);
            const int number = RangeNumber(plan, part, r);
            for (int s = 0; s < steps; ++s) {
                const TableItemId id = StepId(part, r, s);
                // Steps already pending are neither added nor counted, so adding the same range a
                // second time returns 0.
                if (pending.HasFirst(id))
                    continue;
                const std::string text =
                    part.group == SCAN_GROUP_LB
                        ? FormatC("%s, Item: %d, Range: %d, Step: %d", name.c_str(), r.item, number,
                                  s + 1)
                        : FormatC("%s, Range: %d, Step: %d", name.c_str(), number, s + 1);
                // A 1D row has a single parameter, so both ids are the same. The text counts steps
                // from 1: s = 0 reads "Step: 1".
                pending.Add(id, id, text);
                ++added;
            }
        }
        return added;
    }

    // A 2D scanning: the other parameter of the scanning's folder, after the selected one or
    // before it, at its fixed step.
    if (part.scanning <= 0)
        return 0;
    StepNode other = tree.GetNextSibling(parameter);
    if (other == kNoStepNode)
        other = tree.GetPrevSibling(parameter);
    const StepNode otherRange = FirstRangeNode(tree, other);
    if (otherRange == kNoStepNode)
        return 0;
    const SScanPart otherPart = PartOf(tree, other);
    // Taking the front is sound because otherRange is a range node, for which RangesBelow returns
    // exactly one entry.
    const SRangeRef fixedRange = RangesBelow(tree, otherRange).front();
    const int fixedStep = FixedStepOf(tree, otherRange);
    const TableItemId fixed = StepId(otherPart, fixedRange, fixedStep);
    const std::string fixedText =
        FormatC("%s, Range: %d, Step: %d", KindName(plan, otherPart).c_str(),
                RangeNumber(plan, otherPart, fixedRange), fixedStep + 1);
    // The pair in the order of the scanning's records, so that every row of a scanning shows
    // its two parameters alike.
    const bool selectedFirst =
        reference->status.group[0] == part.group && reference->status.parameter[0] == part.kind;
    for (const SRangeRef& r : ranges) {
        const int steps = StepCount(plan, part, r);
        const int number = RangeNumber(plan, part, r);
        for (int s = 0; s < steps; ++s) {
            const TableItemId id = StepId(part, r, s);
            const std::string text = FormatC("%s, Range: %d, Step: %d, %s", name.c_str(), number,
                                             s + 1, fixedText.c_str());
            // Only the ids swap places; the text names the selected parameter first either way.
            // With the fixed one in front, all rows added here share their first id, so HasFirst
            // could not tell them apart.
            if (selectedFirst)
                pending.Add(id, fixed, text);
            else
                pending.Add(fixed, id, text);
            ++added;
        }
    }
    return added;
}

// ---- the columns of the "Adjust columns" dialog

std::vector<int> OfferedTableQuantities(int polarizationType) {
    std::vector<int> quantities;
    for (int q = 0; q < kOutputQuantityCount; ++q)
        if (OutputQuantity_IsOffered(q, polarizationType))
            quantities.push_back(q);
    return quantities;
}

// Side and order are cleared for a quantity without orders, so side 1 with order -2 gives the same
// id as side 0 with order 0. A new column starts in its quantity's default unit, not exponential,
// with 8 digits.
ColumnId MakeTableQuantityColumn(int quantity, int side, int order) {
    const bool hasOrder = OutputQuantity_HasOrder(quantity);
    return ColumnId_Make(false, quantity, hasOrder && side == 1, hasOrder ? order : 0,
                         OutputQuantity_IsUnitless(quantity) != 0,
                         OutputQuantity_GetDefaultAngleUnit(quantity), false, 8);
}

// Compares by ColumnId_SameQuantity, not by whole ids. A refused column leaves the list as it was;
// an accepted one goes to the end.
bool AddTableColumn(std::vector<ColumnId>& columns, ColumnId column) {
    for (ColumnId c : columns)
        if (ColumnId_SameQuantity(c, column))
            return false;
    columns.push_back(column);
    return true;
}
