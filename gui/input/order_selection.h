// CLvxOrderSelection: which diffraction orders the pictures and the order reports show, in
// which colours, what the pictures highlight, and how the columns of the order report table
// are set up. One lives in the project's input (it drives the light and optics pictures), one
// in the open result (the orders view and the order report tables).
//
// Its fields are public data, read and written directly by the order dialogs and report views.
// Every live selection is listed in one registry of the program (COrderSelectionRegistry), so
// that a change to any of them can mark them all for rebuilding.
//
// Stored form, the order selection record (Serialize), little-endian, 4220 bytes, no gaps:
//   0          int32 mode
//   4 + 16i    int32 column i visible (0 or 1; any non-zero value reads as visible)  i = 0..11
//   8 + 16i    int32 column i angle unit (OrderAngleUnit)
//   12 + 16i   int32 column i exponential (0 or 1; any non-zero value reads as true)
//   16 + 16i   int32 column i digits (0 to kOrderMaxDigits)
//   196        reflected line (order_selection_line.h, 2012 bytes)
//   2208       transmitted line
// Wherever a pair of colour tables is stored with it (the project file, a task's side file),
// each table is stored as its first 10001 colours (orders -10000..0, 40004 bytes, uint32
// little-endian), the reflected one first. Colours of orders 1..10000 are not stored: reading
// leaves them as they are in memory.
//
//   OrderPalette reflected, transmitted;          // owned by the document, for the whole run
//   CLvxOrderSelection selection;
//   selection.AttachPalettes(&reflected, &transmitted);   // default palettes
//   selection.reflected.SetRange(-3, 3);
//   CArchive out = CArchive::StoreToMemory();
//   selection.Serialize(out);                     // the 4220-byte record
#pragma once

#include "gui/input/order_selection_line.h"

#include <array>
#include <cstdint>
#include <vector>

class CArchive;

// What the pictures highlight.
enum OrderSelectionMode : int32_t {
    ORDER_MODE_REFLECTED = 0,   // the current reflected order
    ORDER_MODE_TRANSMITTED = 1, // the current transmitted order
    ORDER_MODE_INCIDENT = 2,    // the incident radiation
};

// Polarization bits of the column masks and of WriteDefaultOrderSelection.
enum OrderPolarizationMask : int {
    ORDER_POLARIZATION_NP = 1,      // non-polarized
    ORDER_POLARIZATION_GENERAL = 2, // general polarization
    ORDER_POLARIZATION_TE = 4,
    ORDER_POLARIZATION_TM = 8,
    ORDER_POLARIZATION_ANY = 15, // the polarization of the task is not known
};

// Angle units of the angle-valued columns.
enum OrderAngleUnit : int32_t {
    ORDER_ANGLE_DEG = 0,
    ORDER_ANGLE_GRAD = 1,
    ORDER_ANGLE_RADIAN = 2,
};

constexpr int kOrderColumnCount = 12;
// The most digits after the point a column shows (what a result table's column key holds).
constexpr int32_t kOrderMaxDigits = 31;
constexpr int kOrderSelectionRecordSize = 4 + kOrderColumnCount * 16 + 2 * kOrderLineStoredSize;
// Colours of orders -10000..0 of one table, as stored.
constexpr int kOrderPaletteHalfEntries = -kLowestOrder + 1;         // 10001
constexpr int kOrderPaletteHalfSize = kOrderPaletteHalfEntries * 4; // 40004 bytes

// One column of the order report table.
struct OrderColumnSetting {
    bool visible = true;
    int32_t angleUnit = ORDER_ANGLE_DEG;
    bool exponential = false;
    int32_t digits = 8;
};

class CLvxOrderSelection {
public:
    // Default columns, two empty lines without tables, mode ORDER_MODE_INCIDENT; registers.
    CLvxOrderSelection();
    // Unregisters.
    virtual ~CLvxOrderSelection();
    // A selection is one entry of the registry; it is not copied.
    CLvxOrderSelection(const CLvxOrderSelection&) = delete;
    CLvxOrderSelection& operator=(const CLvxOrderSelection&) = delete;

    // Stores or loads the order selection record. Loading marks every live selection modified
    // right after reading the mode (MarkAllOrderSelectionsModified) and takes the rest of the
    // record only once all of it has been read: a record cut anywhere throws the archive's
    // end-of-file error, and one with a mode, an angle unit or digits it does not know or a
    // line out of the order span CLvxException (LVX_OUT_OF_RANGE), and the selection keeps
    // what it held. The changed flag and the attached tables are not part of the record.
    virtual void Serialize(CArchive& archive);
    void Store(CArchive& archive) const;
    void Load(CArchive& archive);

    // Attaches the two tables of 20001 colours to the reflected and the transmitted line and
    // fills them with the default palettes, so attaching resets every colour. The tables stay
    // the caller's and must outlive the attachment.
    void AttachPalettes(OrderPalette* reflectedTable, OrderPalette* transmittedTable);
    // Every column back to its default (visible, default angle unit, fixed notation, 8 digits).
    void SetDefaultColumns();

    // Table lookups for the columns i = 0..11 (an empty name, mask 0 and unit 0 outside).
    static const char* GetColumnName(int i);
    static int GetColumnPolarizationMask(int i);
    static int GetDefaultAngleUnit(int i);
    static OrderColumnSetting GetDefaultColumn(int i);

    std::array<OrderColumnSetting, kOrderColumnCount> columns;
    CLvxOrderSelectionLine reflected;
    CLvxOrderSelectionLine transmitted;
    int32_t mode = ORDER_MODE_INCIDENT;
    // 1 when any selection has changed since the consumer of this one rebuilt from it.
    int32_t changed = 0;
};

// The live selections of the program. User-interface thread only.
class COrderSelectionRegistry {
public:
    // The registry of the program.
    static COrderSelectionRegistry& Get();

    void Add(CLvxOrderSelection* selection);
    // Removing a selection that is not listed does nothing.
    void Remove(CLvxOrderSelection* selection);
    // Sets the changed flag of every listed selection.
    void MarkAllModified();
    const std::vector<CLvxOrderSelection*>& GetSelections() const { return m_selections; }
    // Forgets every listed selection, so that a test starts from an empty registry.
    void Reset() { m_selections.clear(); }

private:
    std::vector<CLvxOrderSelection*> m_selections;
};

// Sets the changed flag of every live selection.
void MarkAllOrderSelectionsModified();

// Writes the order selection record of a new task's results without building a selection:
// mode ORDER_MODE_INCIDENT; column i visible when polarizationMask & its column mask is
// non-zero, with its default angle unit, fixed notation and 8 digits; two empty lines with
// every order shown. Throws the archive's read-only error, writing nothing, on a loading
// archive.
void WriteDefaultOrderSelection(int polarizationMask, CArchive& archive);

// The stored pair of colour tables: the colours of orders -10000..0 of the reflected table,
// then those of the transmitted one. Loading reads up to 40004 bytes into each table (a pair
// that ends early is not an error): the colours not reached, and those of orders 1..10000,
// keep their values.
void StoreOrderPaletteHalves(CArchive& archive, const OrderPalette& reflectedTable,
                             const OrderPalette& transmittedTable);
void LoadOrderPaletteHalves(CArchive& archive, OrderPalette& reflectedTable,
                            OrderPalette& transmittedTable);
