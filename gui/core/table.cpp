/*
 * Resolves a table's stored row and column ids against a scanning plan at the moment a text or
 * check is asked for, and reads and writes the text record of the ids themselves. A cell starts in
 * GetRowResult, which finds the step record of a row; GetCellText then either appends the scanned
 * parameters or formats what QuantityValue takes from that record. The row checks and the
 * spreadsheet body go through the same lookup, so they agree with the cell texts. Overloads
 * without a plan fetch the open one and forward. Reading works on local lists and fills the table
 * only after the whole record has matched.
 */
#include "gui/core/table.h"

#include "common/archive.h"
#include "common/constants.h"
#include "common/number_text.h"
#include "gui/core/open_result.h"
#include "gui/core/record_lines.h"
#include "gui/core/scan_params_error.h"
#include "gui/core/scan_steps.h"
#include "model/in_params.h"
#include "model/lvx_exception.h"
#include "model/output_quantity.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "reports/excel_file.h"

#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

constexpr const char* kTableBegin = "TableBegin";
constexpr const char* kTableEnd = "TableEnd";

// The shortest entry line a record can hold, "Row 0 -> RID = 0,0" and its line feed: a count
// of more entries than the bytes left could hold cannot be a record, and is refused before
// anything is allocated for it.
constexpr int64_t kShortestEntryLine = 19;

// Reads a decimal integer as "%d" does it here: an optional minus sign and 1 to 9 digits
// (every count and index a table can have), nothing after it but blanks and tabs.
bool ParseWholeInt(const std::string& text, size_t from, int* value) {
    size_t at = from;
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    const size_t digitsFrom = at;
    // The sum is kept in 64 bits, so the tenth digit can still be added without overflow before
    // the length test refuses it.
    int64_t v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        v = v * 10 + (text[at] - '0');
        ++at;
        // Leading zeros count as digits too: "000000001" gives 1, while "0000000001" is refused.
        // What passes is at most 999999999 and fits an int with either sign.
        if (at - digitsFrom > 9)
            return false;
    }
    // An empty text and a lone minus sign end here. On every failure *value keeps what it held.
    if (at == digitsFrom)
        return false;
    for (; at < text.size(); ++at)
        if (text[at] != ' ' && text[at] != '\t')
            return false;
    *value = static_cast<int>(negative ? -v : v);
    return true;
}

bool StartsWith(const std::string& line, const char* prefix) {
    // A line shorter than the prefix compares unequal, so no length test is needed first.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// "<prefix><count>", e.g. "Columns = 3".
bool ParseCountLine(const std::string& line, const char* prefix, int* count) {
    // The sign is tested after parsing, so "Columns = -1" is refused although it is a well-formed
    // integer; count has been overwritten by then and means nothing after a false return.
    return StartsWith(line, prefix) && ParseWholeInt(line, std::strlen(prefix), count) &&
           *count >= 0;
}

// "<prefix><index><separator><value>", e.g. "Column 0 -> CID = 2000001": the index and the
// value text (the rest of the line without trailing blanks).
bool ParseEntryLine(const std::string& line, const char* prefix, const char* separator, int* index,
                    std::string* value) {
    if (!StartsWith(line, prefix))
        return false;
    const size_t from = std::strlen(prefix);
    const size_t at = line.find(separator, from);
    // Cutting the line at the separator lets ParseWholeInt see the index as the end of its text,
    // while `from` stays a valid offset because the prefix is still in front. "Row 12 -> RID =
    // 3,200001" leaves "Row 12" and gives index 12.
    if (at == std::string::npos || !ParseWholeInt(line.substr(0, at), from, index))
        return false;
    std::string rest = line.substr(at + std::strlen(separator));
    // Both value parsers refuse trailing blanks, so they have to be removed here.
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.pop_back();
    *value = rest;
    return true;
}

// The written form of a column key: 1 to 100 hexadecimal digits whose value fits 32 bits.
bool ParseColumnText(const std::string& text, ColumnId* id) {
    // The length limit is wider than 8 digits because leading zeros are allowed; the size of the
    // number is checked separately below.
    if (text.empty() || text.size() > 100)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<uint64_t>(d);
        // Tested after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
        // can't wrap in 64 bits. "0000000001" gives 1, while "100000000" fails at its ninth digit.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    *id = static_cast<ColumnId>(v);
    return true;
}

// Reads `count` entries "<prefix><i><separator><value>" with every index 0..count-1 exactly
// once, each value through `parse` into its slot of `out`.
template <class T, class Parse>
bool ReadEntries(CArchive& file, int count, const char* prefix, const char* separator, Parse parse,
                 std::vector<T>& out) {
    // The division rounds down: a count of 5 needs 95 bytes, and with 94 left 94 / 19 = 4 is too
    // few. Column and Row2 lines are at least one character longer than Row lines, so the one
    // limit serves all three lists.
    if (count > 0 && file.GetBytesLeft() / kShortestEntryLine < count)
        return false;
    // All slots exist before the first line is read, because an entry is stored by its written
    // index and the lines may come in any order.
    out.assign(static_cast<size_t>(count), T());
    std::vector<bool> seen(static_cast<size_t>(count), false);
    std::string line, value;
    for (int n = 0; n < count; ++n) {
        int index = -1;
        if (!ReadRecordLine(file, line) || !ParseEntryLine(line, prefix, separator, &index, &value))
            return false;
        // Exactly `count` lines are read and each must name a new index in range, so reaching the
        // end of the loop proves that no slot was left out. With a count of 2, the indexes 1 and 0
        // pass, while 0 and 0 fail on the second line.
        if (index < 0 || index >= count || seen[static_cast<size_t>(index)])
            return false;
        seen[static_cast<size_t>(index)] = true;
        // A failure here leaves `out` partly filled; Read drops its local lists in that case.
        if (!parse(value, &out[static_cast<size_t>(index)]))
            return false;
    }
    return true;
}

// A failed name lookup becomes an empty string whatever the buffer holds, and the callers take an
// empty unit as "write no unit".
std::string KindText(bool ok, const char* buffer) {
    return ok ? std::string(buffer) : std::string();
}

// The part of one scanned parameter in the scan-step column (its row in the table of parts
// below), appended to text. m is the 2D scanning number the step record keeps for its first
// parameter (0 for a 1D scanning); values are written as the column formats numbers.
void AppendScanPart(CScanParams* plan, TableItemId id, int m, ColumnId column, int mode,
                    std::string& text) {
    const int kind = TableItemIdB(id);
    const int item = TableItemIdC(id);
    const int range = TableItemIdD(id);
    // A step index within its range, not a value; each group below turns it into a value from the
    // start and step width of the range.
    const int step = TableItemIdE(id);
    const bool exponential = ColumnId_IsExponential(column) != 0;
    const int digits = ColumnId_GetDigits(column);
    char shortName[64] = {};
    char unit[64] = {};
    switch (TableItemIdA(id)) {
    case SCAN_GROUP_REAL: {
        const std::string name =
            KindText(ScanReal_GetKindShortName(plan, kind, shortName, sizeof shortName), shortName);
        const std::string unitName =
            KindText(ScanReal_GetUnitName(plan, kind, unit, sizeof unit), unit);
        double start = 0, width = 0;
        ScanReal_GetRange(plan, kind, range, &start, nullptr, &width, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
        // With start 500, width 2 and step 3 the value is 506. The view mode puts name, value and
        // unit together as " name (value unit)"; the two export modes split the same facts over
        // two cells, with the unit beside the name.
        const std::string value = FormatReal(start + step * width, exponential, digits);
        if (mode == TABLE_CELL_SCAN_NAMES)
            text += unitName.empty() ? " " + name : " " + name + ", " + unitName;
        else if (mode == TABLE_CELL_SCAN_VALUES)
            text += " " + value;
        else
            text += unitName.empty() ? " " + name + " (" + value + ")"
                                     : " " + name + " (" + value + " " + unitName + ")";
        return;
    }
    case SCAN_GROUP_INT: {
        const std::string name =
            KindText(ScanInt_GetKindShortName(plan, kind, shortName, sizeof shortName), shortName);
        int start = 0, width = 0;
        ScanInt_GetRange(plan, kind, range, &start, nullptr, &width, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        // Integers ignore the column's number format: start 5, width 2 and step 3 give "11". They
        // carry no unit, and the view form has no blank before the parenthesis.
        const std::string value = FormatC("%d", start + step * width);
        if (mode == TABLE_CELL_SCAN_NAMES)
            text += " " + name;
        else if (mode == TABLE_CELL_SCAN_VALUES)
            text += " " + value;
        else
            text += " " + name + "(" + value + ")";
        return;
    }
    case SCAN_GROUP_LB: {
        const std::string name =
            KindText(ScanLB_GetKindShortName(plan, kind, shortName, sizeof shortName), shortName);
        // The unit of this group depends on the item and the scanning as well as on the kind, so
        // both are passed along.
        const std::string unitName =
            KindText(ScanLB_GetUnitName(plan, kind, item, m, unit, sizeof unit), unit);
        double start = 0, width = 0;
        // The range is looked up in the plan column kScan2DBase + m, the reverse of the
        // subtraction in RowScanning. A wrong m would therefore take start and width from another
        // scanning.
        ScanLB_GetRange(plan, kind, item, range, &start, nullptr, &width, nullptr, nullptr, nullptr,
                        nullptr, kScan2DBase + m, nullptr, nullptr);
        const std::string value = FormatReal(start + step * width, exponential, digits);
        // The item number goes with the name. The values mode leaves it out, since the names cell
        // beside it already shows it.
        const std::string itemText = FormatC(", Item: %d", item);
        if (mode == TABLE_CELL_SCAN_NAMES)
            text +=
                unitName.empty() ? " " + name + itemText : " " + name + itemText + ", " + unitName;
        else if (mode == TABLE_CELL_SCAN_VALUES)
            text += " " + value;
        else
            text += unitName.empty() ? " " + name + itemText + " (" + value + ")"
                                     : " " + name + itemText + " (" + value + " " + unitName + ")";
        return;
    }
    default:
        return; // group 4: the plan has no parameters there
    }
}

// The 2D scanning whose plan column holds the range of a row's first id; 0 for a 1D range.
int RowScanning(CScanParams* plan, TableItemId id) {
    // Starts below kScan2DBase, so an id of a group without a lookup ends as scanning 0.
    int column = -1;
    switch (TableItemIdA(id)) {
    case SCAN_GROUP_REAL:
        ScanReal_GetRangeScanIndex(plan, TableItemIdB(id), TableItemIdD(id), &column);
        break;
    case SCAN_GROUP_INT:
        ScanInt_GetRangeScanIndex(plan, TableItemIdB(id), TableItemIdD(id), &column);
        break;
    case SCAN_GROUP_LB:
        ScanLB_GetRangeScanIndex(plan, TableItemIdB(id), TableItemIdC(id), 0, TableItemIdD(id),
                                 &column);
        break;
    default:
        break;
    }
    // Plan column kScan2DBase + 2 gives 2, and a column below the base gives 0. Column kScan2DBase
    // itself also gives 0, so the result alone can't tell that scanning from a 1D range.
    return column >= kScan2DBase ? column - kScan2DBase : 0;
}

// Degrees of a transmitted order's angle or phase in the column's angle unit (0 deg, 1 grad,
// 2 radian); another unit fails the cell.
double TransmittedAngle(double degrees, int angleUnit) {
    switch (angleUnit) {
    case ANGLE_UNIT_DEG:
        return degrees;
    case ANGLE_UNIT_GRAD:
        // 90 degrees give 90 * 200 / 180 = 100 grad.
        return degrees * 200.0 / 180.0;
    case ANGLE_UNIT_RADIAN:
        return degrees * kRadiansPerDegree;
    default:
        throw CLvxException(LVX_INIT_FAILED);
    }
}

// The value of a quantity column (0..22) on a step; throws CLvxException when the step holds
// none (no far-field results, an order outside the arrays or the transmitted range).
double QuantityValue(CStepOutParams& step, ColumnId column) {
    const int quantity = ColumnId_GetQuantity(column);
    const int angleUnit = ColumnId_GetAngleUnit(column);
    const int order = ColumnId_GetOrder(column);
    // The comparison relies on the numbering of the quantities: those that belong to a diffraction
    // order start at OUTPUT_DIFFRACTION_ANGLE. For a lower quantity the transmitted flag of the
    // column is ignored and the value comes from outParams.
    if (quantity >= OUTPUT_DIFFRACTION_ANGLE && ColumnId_IsTransmitted(column)) {
        const COutParamsForTransmittedOrders* t = step.transmittedOrders.get();
        // The range is tested before any getter runs, so the cases below can use the order
        // directly.
        if (t == nullptr || !t->IsInRange(order))
            throw CLvxException(LVX_INIT_FAILED);
        switch (quantity) {
        case OUTPUT_DIFFRACTION_ANGLE:
            return TransmittedAngle(t->GetPolarAngle(order), angleUnit);
        case OUTPUT_EFFICIENCY:
            return t->GetEfficiency(order);
        // TE and TM share one stored phase, and likewise one amplitude below. The choice between
        // the two quantities has no influence on the number returned.
        case OUTPUT_PHASE_TE:
        case OUTPUT_PHASE_TM:
            return TransmittedAngle(t->GetPhase(order), angleUnit);
        case OUTPUT_AMPLITUDE_TE:
        case OUTPUT_AMPLITUDE_TM:
            return t->GetAmplitude(order);
        case OUTPUT_EFFICIENCY_TE:
            return t->GetEfficiencyTE(order);
        // Takes the one quantity left over, the TM efficiency. A quantity added to the list would
        // silently land here unless it gets its own case, and the same holds for the default of
        // the second switch.
        default:
            return t->GetEfficiencyTM(order);
        }
    }
    COutParams* o = step.outParams.get();
    if (o == nullptr)
        throw CLvxException(LVX_INIT_FAILED);
    switch (quantity) {
    case OUTPUT_ENERGY_BALANCE:
        return o->EnergyBalance().GetValue();
    case OUTPUT_ENERGY_BALANCE_TE:
        return o->EnergyBalanceTE().GetValue();
    case OUTPUT_ENERGY_BALANCE_TM:
        return o->EnergyBalanceTM().GetValue();
    case OUTPUT_ABSORPTION:
        return o->Absorption().GetValue();
    case OUTPUT_ABSORPTION_TE:
        return o->AbsorptionTE().GetValue();
    case OUTPUT_ABSORPTION_TM:
        return o->AbsorptionTM().GetValue();
    case OUTPUT_REFLECTED_ENERGY:
        return o->ReflectedEnergy().GetValue();
    case OUTPUT_REFLECTED_ENERGY_TE:
        return o->ReflectedEnergyTE().GetValue();
    case OUTPUT_REFLECTED_ENERGY_TM:
        return o->ReflectedEnergyTM().GetValue();
    case OUTPUT_TRANSMITTED_ENERGY:
        return o->TransmittedEnergy().GetValue();
    case OUTPUT_TRANSMITTED_ENERGY_TE:
        return o->TransmittedEnergyTE().GetValue();
    case OUTPUT_TRANSMITTED_ENERGY_TM:
        return o->TransmittedEnergyTM().GetValue();
    case OUTPUT_PHASE_OF_INCIDENCE:
        // These values convert themselves to the column's angle unit, while the transmitted ones
        // are kept in degrees and go through TransmittedAngle.
        return o->PhaseOfIncidence().GetValueIn(angleUnit);
    case OUTPUT_CONDITION_NUMBER:
        return o->ConditionNumber().GetValue();
    case OUTPUT_CRITICAL_ANGLES:
        return o->CriticalAngles().GetValue();
    case OUTPUT_DIFFRACTION_ANGLE:
        return o->DiffractionAngle().GetAt(order).GetValueIn(angleUnit);
    case OUTPUT_EFFICIENCY:
        return o->Efficiency().GetAt(order).GetValue();
    case OUTPUT_PHASE_TE:
    case OUTPUT_PHASE_TM:
        return o->Phase().GetAt(order).GetValueIn(angleUnit);
    case OUTPUT_AMPLITUDE_TE:
    case OUTPUT_AMPLITUDE_TM:
        return o->Amplitude().GetAt(order).GetValue();
    case OUTPUT_EFFICIENCY_TE:
        return o->EfficiencyTE().GetAt(order).GetValue();
    default:
        return o->EfficiencyTM().GetAt(order).GetValue();
    }
}

} // namespace

CTable::CTable() : m_name("Noname") {}

CTable::~CTable() = default;

ColumnId CTable::ScanStepColumn() {
    return ColumnId_Make(true, 0, false, 0, false, 0, false, 8);
}

CTable CTable::MakeNew(const std::string& name) {
    // The new table keeps the constructor's empty saved name and cleared modified flag, so it
    // counts as never saved and unmodified until the caller says otherwise.
    CTable table;
    table.m_name = name;
    table.m_columns.push_back(ScanStepColumn());
    return table;
}

void CTable::Clear() {
    m_name.clear();
    m_columns.clear();
    m_rows.clear();
}

bool CTable::Write(CArchive& file) {
    std::string text;
    WriteRecordLine(file, kTableBegin);
    WriteRecordLine(file, m_name);
    WriteRecordLine(file, FormatC("Columns = %d", static_cast<int>(m_columns.size())));
    for (size_t i = 0; i < m_columns.size(); ++i)
        WriteRecordLine(file, FormatC("Column %d -> CID = %s", static_cast<int>(i),
                                      ColumnId_ToHexText(m_columns[i], text).c_str()));
    // The pairs are written as two lists, all first ids and then all second ids. Read joins them
    // again by index, so both loops must walk m_rows in the same order.
    WriteRecordLine(file, FormatC("Rows = %d", static_cast<int>(m_rows.size())));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        FormatTableItemId(m_rows[i].first, text);
        WriteRecordLine(file, FormatC("Row %d -> RID = %s", static_cast<int>(i), text.c_str()));
    }
    WriteRecordLine(file, FormatC("Rows2 = %d", static_cast<int>(m_rows.size())));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        FormatTableItemId(m_rows[i].second, text);
        WriteRecordLine(file, FormatC("Row2 %d -> RID = %s", static_cast<int>(i), text.c_str()));
    }
    WriteRecordLine(file, kTableEnd);
    // Set only after the last line is out: when the stream throws midway, the table still counts
    // as modified under its former saved name.
    m_savedName = m_name;
    m_modified = 0;
    return true;
}

bool CTable::Read(CArchive& file) {
    // Done before anything is read, so each false return leaves name, columns and rows empty. The
    // saved name and the modified flag keep their old values until the end of a successful read.
    Clear();
    std::string line, name;
    int columnCount = 0, rowCount = 0, row2Count = 0;
    std::vector<ColumnId> columns;
    std::vector<TableItemId> first, second;
    const auto parseColumn = [](const std::string& text, ColumnId* id) {
        return ParseColumnText(text, id);
    };
    const auto parseRow = [](const std::string& text, TableItemId* id) {
        return ParseTableItemIdStrict(text, id);
    };
    // The order of the operands is the order of the lines in the record. Each operand consumes its
    // own lines, and the first mismatch stops the reading there, so the stream is then left inside
    // the record.
    const bool ok = ReadRecordMarker(file, kTableBegin) && ReadRecordLine(file, name) &&
                    ReadRecordLine(file, line) &&
                    ParseCountLine(line, "Columns = ", &columnCount) &&
                    ReadEntries(file, columnCount, "Column ", " -> CID = ", parseColumn, columns) &&
                    ReadRecordLine(file, line) && ParseCountLine(line, "Rows = ", &rowCount) &&
                    ReadEntries(file, rowCount, "Row ", " -> RID = ", parseRow, first) &&
                    ReadRecordLine(file, line) && ParseCountLine(line, "Rows2 = ", &row2Count) &&
                    row2Count == rowCount &&
                    ReadEntries(file, row2Count, "Row2 ", " -> RID = ", parseRow, second) &&
                    ReadRecordMarker(file, kTableEnd);
    if (!ok)
        return false;
    m_name = name;
    m_columns = std::move(columns);
    // Both lists have the same length, because the chain above requires equal counts and
    // ReadEntries delivers exactly that many ids; second[i] is therefore always valid.
    m_rows.resize(first.size());
    for (size_t i = 0; i < first.size(); ++i)
        m_rows[i] = STableRow{first[i], second[i]};
    m_savedName = m_name;
    m_modified = 0;
    return true;
}

// Works in two stages: the first id alone finds a record, and only when that record belongs to
// more than one scanned parameter does the second id help to find the record of the pair.
CStepOutParams* CTable::GetRowResult(CScanParams* plan, TableItemId first, TableItemId second) {
    if (plan == nullptr)
        return nullptr;
    // A computation without scanning keeps its result as step 0 of range 0 of the wavelength.
    if (!TableItemIdIsScan(first))
        return ScanReal_FindStepOut(plan, SCAN_REAL_WAVELENGTH, 0, 0);

    const int group = TableItemIdA(first);
    const int kind = TableItemIdB(first);
    const int item = TableItemIdC(first);
    const int range = TableItemIdD(first);
    const int step = TableItemIdE(first);
    // The plan column that holds the range; for a 2D step it also yields the scanning number used
    // further down.
    int column = -1;
    CStepOutParams* record = nullptr;
    switch (group) {
    case SCAN_GROUP_REAL:
        ReportScanParamsError(plan, ScanReal_GetRangeScanIndex(plan, kind, range, &column));
        record = ScanReal_FindStepOut(plan, kind, range, step);
        break;
    case SCAN_GROUP_INT:
        ReportScanParamsError(plan, ScanInt_GetRangeScanIndex(plan, kind, range, &column));
        record = ScanInt_FindStepOut(plan, kind, range, step);
        break;
    case SCAN_GROUP_LB:
        ScanLB_GetRangeScanIndex(plan, kind, item, 0, range, &column);
        // Unlike the two other groups, this lookup needs the plan column, so the index call before
        // it must stay first.
        record = ScanLB_FindStepOut(plan, kind, item, range, step, column);
        break;
    default:
        return nullptr;
    }
    // A missing record or one of a 1D scanning is the final answer, and the second id isn't looked
    // at.
    if (record == nullptr || record->status.contextCount <= 1)
        return record;

    // A step of 2D scanning n: the other parameter's steps in this scanning (total) and those
    // of its ranges before the row's (before) place the record of the pair.
    const int n = column - kScan2DBase;
    const int group2 = TableItemIdA(second);
    const int kind2 = TableItemIdB(second);
    const int item2 = TableItemIdC(second);
    const int range2 = TableItemIdD(second);
    const int step2 = TableItemIdE(second);
    // If the other parameter has ranges of 3, 4 and 5 steps in this scanning and the row lies in
    // the third, total is 12 and before is 7.
    int total = 0, before = 0;
    // The table reports the failing index lookups of an integer other parameter only.
    CountScanningSteps(plan, group2, kind2, item2, range2, n, group2 == SCAN_GROUP_INT, &total,
                       &before);
    // The group is still that of the first id. Any group other than the three known ones has
    // returned above, so the default can only be the layer/border group.
    switch (group) {
    case SCAN_GROUP_REAL:
        return ScanReal_FindStepOut2D(plan, kind, range, step, range2, step2, total, before, n,
                                      item2);
    case SCAN_GROUP_INT:
        return ScanInt_FindStepOut2D(plan, kind, range, step, range2, step2, total, before, n,
                                     item2);
    default:
        return ScanLB_FindStepOut2D(plan, kind, item, range, step, range2, step2, total, before, n,
                                    item2);
    }
}

void CTable::GetCellText(TableItemId first, ColumnId column, CScanParams* plan, const CInParams* in,
                         std::string& text, int mode, TableItemId second) {
    CStepOutParams* step = GetRowResult(plan, first, second);
    // The text stays as the caller passed it, which gives an empty cell when it started empty.
    if (step == nullptr)
        return;
    // Handled before the status test, so a step that failed to compute still shows which step it
    // is.
    if (ColumnId_IsScanStep(column)) {
        if (!TableItemIdIsScan(first)) {
            // Replaces the text and ignores the mode, so the export writes it in both the names
            // cell and the values cell.
            text = "No scanning";
            return;
        }
        if (step->status.contextCount == 1) {
            AppendScanPart(plan, first, step->status.scan2D[0], column, mode, text);
        } else if (step->status.contextCount == 2) {
            // The scanning comes from the row's plan column: the integer 2D lookup does not
            // stamp it into the record, which would send a layer/border second parameter to
            // the item of the 1D scanning.
            const int m = RowScanning(plan, first);
            // Both parameters belong to the same 2D scanning and so share m. The first part must
            // be appended first: the view then reads " first (1) second (2)", each part bringing
            // its own leading blank.
            AppendScanPart(plan, first, m, column, mode, text);
            AppendScanPart(plan, second, m, column, mode, text);
        }
        return;
    }
    try {
        if (!step->status.ok) {
            text = "--";
            return;
        }
        const int quantity = ColumnId_GetQuantity(column);
        // A quantity number outside the known list leaves the text alone instead of giving "--",
        // and never reaches the defaults of QuantityValue.
        if (quantity >= kOutputQuantityCount)
            return;
        // Without input parameters the polarization is passed as -1, and OutputQuantity_IsOffered
        // decides what that allows.
        const int polarization = in != nullptr ? in->PolarizationType().GetValue() : -1;
        if (!OutputQuantity_IsOffered(quantity, polarization)) {
            text = "--";
            return;
        }
        // The text is assigned only once the value has been read and formatted; a missing result
        // throws before that and ends as "--" below.
        text = FormatReal(QuantityValue(*step, column), ColumnId_IsExponential(column) != 0,
                          ColumnId_GetDigits(column));
    } catch (const CLvxException&) {
        text = "--";
    } catch (const std::exception&) {
        text = "--";
    }
}

CStepOutParams* CTable::GetRowResult(TableItemId first, TableItemId second) {
    // The open plan is fetched anew at each call, so the answer follows whichever result is open.
    // The three checks below do the same.
    return GetRowResult(GetOpenScanParams(), first, second);
}

bool CTable::IsRowResultValid(TableItemId first, TableItemId second) {
    return IsRowResultValid(GetOpenScanParams(), first, second);
}

bool CTable::IsEnergyBalanceNearOne(TableItemId first, TableItemId second) {
    return IsEnergyBalanceNearOne(GetOpenScanParams(), first, second);
}

bool CTable::IsAbsorptionNonNegative(TableItemId first, TableItemId second) {
    return IsAbsorptionNonNegative(GetOpenScanParams(), first, second);
}

bool CTable::IsRowResultValid(CScanParams* plan, TableItemId first, TableItemId second) {
    const CStepOutParams* step = GetRowResult(plan, first, second);
    // The pointer test must come before the balance is read, since a step record can exist without
    // far-field results.
    if (step == nullptr || !step->outParams || !step->status.ok)
        return false;
    const double balance = step->outParams->EnergyBalance().GetValue();
    // Both limits are included: 9.99 passes and 10 doesn't. A NaN fails both comparisons and makes
    // the row invalid.
    return 0.1 <= balance && balance <= 9.99;
}

bool CTable::IsEnergyBalanceNearOne(CScanParams* plan, TableItemId first, TableItemId second) {
    const CStepOutParams* step = GetRowResult(plan, first, second);
    // The computation status isn't tested here or in the absorption check, so ask IsRowResultValid
    // first.
    if (step == nullptr || !step->outParams)
        return false;
    const double balance = step->outParams->EnergyBalance().GetValue();
    return 0.9 <= balance && balance <= 1.1;
}

bool CTable::IsAbsorptionNonNegative(CScanParams* plan, TableItemId first, TableItemId second) {
    const CStepOutParams* step = GetRowResult(plan, first, second);
    if (step == nullptr || !step->outParams)
        return false;
    return step->outParams->Absorption().GetValue() >= 0;
}

bool CTable::WriteSpreadsheetBody(CExcelFile& xls, CScanParams* plan, const CInParams* in) const {
    // Read once, before the first cell is written, so that the row numbers don't depend on what
    // this method adds itself. With a last header row of 10, the captions go to row 11 and table
    // row 0 to row 12.
    const int r = xls.GetMaxRow();
    std::string caption;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!xls.SetCellString(r + 1, static_cast<int>(i) + 1,
                               ColumnId_FormatCaption(m_columns[i], caption)))
            return false;
    for (size_t t = 0; t < m_rows.size(); ++t) {
        const int row = r + 2 + static_cast<int>(t);
        const STableRow& ids = m_rows[t];
        for (size_t j = 0; j < m_columns.size(); ++j) {
            // A fresh text for each cell, because GetCellText may append to it or leave it
            // untouched; a shared one would carry over the neighbouring cell.
            std::string text;
            // The split goes by position, not by column type. A scan-step column at any later
            // place is written as one combined cell in view mode.
            if (j == 0) {
                GetCellText(ids.first, m_columns[0], plan, in, text, TABLE_CELL_SCAN_NAMES,
                            ids.second);
                if (!xls.SetCellString(row, 0, text))
                    return false;
                // The values would otherwise be appended to the names just written.
                text.clear();
                GetCellText(ids.first, m_columns[0], plan, in, text, TABLE_CELL_SCAN_VALUES,
                            ids.second);
                if (!xls.SetCellString(row, 1, text))
                    return false;
                continue;
            }
            GetCellText(ids.first, m_columns[j], plan, in, text, TABLE_CELL_VIEW, ids.second);
            if (!xls.SetCellString(row, static_cast<int>(j) + 1, text))
                return false;
        }
    }
    return true;
}

bool CTable::ExportToSpreadsheet(CScanParams* plan, const CInParams* in,
                                 const std::string& fileName,
                                 const SpreadsheetWriter& header) const {
    // Tested before the export starts, so no workbook is created for a table without columns.
    if (m_columns.empty())
        return false;
    // The callback holds references to the arguments of this call and must not be kept beyond it.
    // Its rows go below the header because the body starts from the last row in use.
    return RunSpreadsheetExport(
        fileName, header, [&](CExcelFile& xls) { return WriteSpreadsheetBody(xls, plan, in); });
}

bool CTable::ExportToSpreadsheet(CScanParams* plan, const CInParams* in,
                                 const std::string& fileName) const {
    // Only the header comes from the open result; the cells still use the plan and input
    // parameters passed in.
    return ExportToSpreadsheet(plan, in, fileName, WriteOpenResultTaskHeader);
}
