/*
 * Keeps the settings of the order report table and the two order lines, and moves them to and from
 * an archive as one fixed-layout record. Live objects and the default record for a new task go
 * through the same writer, so both have identical layout. Loading works on local copies and
 * assigns the members last. Constructors and destructors keep a program-wide list of live
 * selections, through which a load flags them all as changed. Colour tables travel separately, by
 * free functions that accept a short read.
 */
#include "gui/input/order_selection.h"

#include "common/archive.h"
#include "common/little_endian.h"
#include "model/lvx_exception.h"

#include <algorithm>
#include <vector>

namespace {

struct ColumnInfo {
    const char* name;
    int mask; // polarizations for which the column is shown by default
};

// The order report's columns. Efficiencies of one polarization exist for it and for the
// mixed ones (NP, general: 7 = TE | general | NP, 11 = TM | general | NP); phases and
// amplitudes of one polarization only for it.
constexpr ColumnInfo kColumns[kOrderColumnCount] = {
    {"Eff.", 15},      {"Eff.(TE)", 7},        {"Eff.(TM)", 11},    {"Phase TE", 4},
    {"Phase TM", 8},   {"Ampl.TE", 4},         {"Ampl.TM", 8},      {"Diffr. angle", 15},
    {"Az. angle", 15}, {"Polariz. angle", 15}, {"Phase diff.", 15}, {"Comment", 15},
};

bool IsColumn(int i) {
    return i >= 0 && i < kOrderColumnCount;
}

// The write order here is the file format and must match the read order in Load. The sizes add up
// as 4 + 12 * 16 + 2 * 2012 = 4220 bytes.
void StoreRecord(CArchive& archive, int32_t mode,
                 const std::array<OrderColumnSetting, kOrderColumnCount>& columns,
                 const CLvxOrderSelectionLine& reflected,
                 const CLvxOrderSelectionLine& transmitted) {
    archive.WriteInt32(mode);
    for (const OrderColumnSetting& column : columns) {
        archive.WriteInt32(column.visible ? 1 : 0);
        archive.WriteInt32(column.angleUnit);
        archive.WriteInt32(column.exponential ? 1 : 0);
        archive.WriteInt32(column.digits);
    }
    reflected.Store(archive);
    transmitted.Store(archive);
}

void StorePaletteHalf(CArchive& archive, const OrderPalette& table) {
    // Entries 0 to 10000 are orders -10000 to 0, so order 0 is the last colour written.
    std::vector<unsigned char> bytes(kOrderPaletteHalfSize);
    for (int i = 0; i < kOrderPaletteHalfEntries; ++i)
        StoreLittleEndian(bytes.data() + 4 * i, table[static_cast<size_t>(i)], 4);
    archive.Write(bytes.data(), bytes.size());
}

void LoadPaletteHalf(CArchive& archive, OrderPalette& table) {
    std::vector<unsigned char> bytes(kOrderPaletteHalfSize);
    const size_t n = archive.Read(bytes.data(), bytes.size());
    // With n = 10, two colours are complete and two bytes are left over for the third.
    const size_t whole = n / 4;
    for (size_t i = 0; i < whole; ++i)
        table[i] = static_cast<ColorRef>(LoadLittleEndian(bytes.data() + 4 * i, 4));
    // A half that ends inside a colour replaces only its low bytes, as the bytes of a
    // little-endian table read in place would.
    if (const int rest = static_cast<int>(n % 4); rest > 0) {
        const uint32_t low =
            static_cast<uint32_t>(LoadLittleEndian(bytes.data() + 4 * whole, rest));
        // rest is 1 to 3, so the shift stays below 32 bits. With rest = 2 the mask is 0xFFFF, and
        // an entry 0x00112233 met by the bytes AA BB becomes 0x0011BBAA. A remainder also means n
        // is below the full size, so whole is at most 10000 and stays inside the table.
        const uint32_t mask = (uint32_t(1) << (8 * rest)) - 1;
        table[whole] = (table[whole] & ~mask) | low;
    }
}

} // namespace

CLvxOrderSelection::CLvxOrderSelection() {
    SetDefaultColumns();
    COrderSelectionRegistry::Get().Add(this);
}

CLvxOrderSelection::~CLvxOrderSelection() {
    // The registry holds raw pointers, so an entry left behind would be written through by the
    // next MarkAllModified.
    COrderSelectionRegistry::Get().Remove(this);
}

void CLvxOrderSelection::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CLvxOrderSelection::Store(CArchive& archive) const {
    StoreRecord(archive, mode, columns, reflected, transmitted);
}

void CLvxOrderSelection::Load(CArchive& archive) {
    const int32_t newMode = archive.ReadInt32();
    // The flags are set before validation, so they stay set even when the rest of the record is
    // refused.
    MarkAllOrderSelectionsModified();
    std::array<OrderColumnSetting, kOrderColumnCount> newColumns;
    for (OrderColumnSetting& column : newColumns) {
        column.visible = archive.ReadInt32() != 0;
        column.angleUnit = archive.ReadInt32();
        column.exponential = archive.ReadInt32() != 0;
        column.digits = archive.ReadInt32();
    }
    // The mode picks what the pictures highlight, the unit and the digits format the order
    // tables: a stored value none of them knows is refused as a line out of the span is.
    const auto within = [](int32_t value, int32_t low, int32_t high) {
        return value >= low && value <= high;
    };
    bool known = within(newMode, ORDER_MODE_REFLECTED, ORDER_MODE_INCIDENT);
    for (const OrderColumnSetting& column : newColumns)
        known = known && within(column.angleUnit, ORDER_ANGLE_DEG, ORDER_ANGLE_RADIAN) &&
                within(column.digits, 0, kOrderMaxDigits);
    // This check comes before the lines are read, so a refused column leaves the archive just past
    // the columns, at byte 196 of the record.
    if (!known)
        throw CLvxException(LVX_OUT_OF_RANGE);
    // Copies keep the attached tables; each loads whole or not at all.
    CLvxOrderSelectionLine newReflected = reflected;
    CLvxOrderSelectionLine newTransmitted = transmitted;
    newReflected.Load(archive);
    newTransmitted.Load(archive);
    // Nothing from here on reads or throws, so the members change together or not at all.
    mode = newMode;
    columns = newColumns;
    reflected = newReflected;
    transmitted = newTransmitted;
}

void CLvxOrderSelection::AttachPalettes(OrderPalette* reflectedTable,
                                        OrderPalette* transmittedTable) {
    // The pointers must be set before the fills, which do nothing on a line without a table.
    reflected.palette = reflectedTable;
    transmitted.palette = transmittedTable;
    reflected.FillDefaultReflectedPalette();
    transmitted.FillDefaultTransmittedPalette();
}

void CLvxOrderSelection::SetDefaultColumns() {
    for (int i = 0; i < kOrderColumnCount; ++i)
        columns[static_cast<size_t>(i)] = GetDefaultColumn(i);
}

const char* CLvxOrderSelection::GetColumnName(int i) {
    return IsColumn(i) ? kColumns[i].name : "";
}

int CLvxOrderSelection::GetColumnPolarizationMask(int i) {
    return IsColumn(i) ? kColumns[i].mask : 0;
}

int CLvxOrderSelection::GetDefaultAngleUnit(int) {
    return ORDER_ANGLE_DEG;
}

OrderColumnSetting CLvxOrderSelection::GetDefaultColumn(int i) {
    // Visibility, notation and digits come from the member initializers of OrderColumnSetting; i
    // only reaches the unit lookup, which ignores it.
    OrderColumnSetting column;
    column.angleUnit = GetDefaultAngleUnit(i);
    return column;
}

COrderSelectionRegistry& COrderSelectionRegistry::Get() {
    // Built on first use, inside the first selection's constructor, so it exists before any
    // selection registers and outlives selections with static storage.
    static COrderSelectionRegistry registry;
    return registry;
}

void COrderSelectionRegistry::Add(CLvxOrderSelection* selection) {
    // Duplicates are not checked: a pointer added twice needs two calls of Remove.
    m_selections.push_back(selection);
}

void COrderSelectionRegistry::Remove(CLvxOrderSelection* selection) {
    const auto it = std::find(m_selections.begin(), m_selections.end(), selection);
    if (it != m_selections.end())
        m_selections.erase(it);
}

void COrderSelectionRegistry::MarkAllModified() {
    for (CLvxOrderSelection* selection : m_selections)
        selection->changed = 1;
}

void MarkAllOrderSelectionsModified() {
    COrderSelectionRegistry::Get().MarkAllModified();
}

void WriteDefaultOrderSelection(int polarizationMask, CArchive& archive) {
    if (archive.IsLoading())
        throw CArchiveException(CArchiveException::kReadOnly, archive.GetFileName());
    std::array<OrderColumnSetting, kOrderColumnCount> columns;
    for (int i = 0; i < kOrderColumnCount; ++i) {
        columns[static_cast<size_t>(i)] = CLvxOrderSelection::GetDefaultColumn(i);
        // For mask 4 (TE), "Eff.(TE)" is shown since 4 & 7 = 4, while "Eff.(TM)" is hidden since 4
        // & 11 = 0. A mask of 0 hides every column.
        columns[static_cast<size_t>(i)].visible =
            (polarizationMask & CLvxOrderSelection::GetColumnPolarizationMask(i)) != 0;
    }
    // A default line has min 10000 above max -10000 and no hidden bits, so one object serves for
    // both lines.
    const CLvxOrderSelectionLine empty;
    StoreRecord(archive, ORDER_MODE_INCIDENT, columns, empty, empty);
}

void StoreOrderPaletteHalves(CArchive& archive, const OrderPalette& reflectedTable,
                             const OrderPalette& transmittedTable) {
    StorePaletteHalf(archive, reflectedTable);
    StorePaletteHalf(archive, transmittedTable);
}

void LoadOrderPaletteHalves(CArchive& archive, OrderPalette& reflectedTable,
                            OrderPalette& transmittedTable) {
    // The second half starts where the first read stopped. From 40006 bytes the reflected half is
    // filled, and only the low two bytes of the transmitted colour for order -10000 are replaced.
    LoadPaletteHalf(archive, reflectedTable);
    LoadPaletteHalf(archive, transmittedTable);
}
