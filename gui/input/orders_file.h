// The order report settings of a task's results, kept in its side file " Orders.dat" in the
// results folder (the file name belongs to the result store). The file is a bare archive with
// no header, in one of two forms:
//   default  the order selection record (order_selection.h), 4220 bytes; written when a
//            task's results arrive
//   full     the record, the reflected and then the transmitted palette half, 84228 bytes;
//            written when the user saves the order settings of the open result
// Bytes after the full form are ignored.
//
// These functions work on a selection and its two colour tables; the result store that calls
// them keeps its own flags (unsaved order settings, views to rebuild) and sets them from the
// outcome. Files are written whole (a temporary file renamed over the target), so a write that
// fails leaves the old file as it was.
#pragma once

#include "gui/input/order_selection.h"

#include <cstddef>
#include <string>
#include <system_error>

// The length of a full side file.
constexpr size_t kOrdersFileFullSize =
    size_t(kOrderSelectionRecordSize) + 2 * kOrderPaletteHalfSize;

enum class OrdersFileRead {
    kLoaded,  // the file was read
    kMissing, // there is no such file: the selection holds the default settings
    kFailed,  // the file could not be opened or read, or its record is cut or refused
};

// Reads a side file into the selection and the two tables of a task's results.
//   kLoaded:  the record replaced the selection's mode, columns, ranges, current orders and
//             hidden sets; each palette half present (up to 40004 bytes) replaced the colours
//             of orders -10000..0 of its table; the selection's changed flag is cleared.
//   kMissing: every order of both lines is shown, the columns take their defaults, the tables
//             are attached to the selection again and refilled with the default palettes, and
//             the changed flag is cleared; mode, ranges and current orders stay.
//   kFailed:  the selection and the tables keep what they held (the changed flag of every
//             live selection may have been set).
OrdersFileRead ReadOrdersFile(const std::string& path, CLvxOrderSelection& selection,
                              OrderPalette& reflectedTable, OrderPalette& transmittedTable);
// The same over the bytes of a side file already in memory: true for kLoaded.
bool LoadOrdersFileBytes(const void* data, size_t size, CLvxOrderSelection& selection,
                         OrderPalette& reflectedTable, OrderPalette& transmittedTable);

// Writes the full side file of the selection and its tables, replacing any file of that name.
// False, with the system's reason in *error (may be null), when the file cannot be written.
bool WriteOrdersFile(const std::string& path, const CLvxOrderSelection& selection,
                     const OrderPalette& reflectedTable, const OrderPalette& transmittedTable,
                     std::error_code* error = nullptr);
// Writes the default side file of a new task's results (WriteDefaultOrderSelection with the
// polarization mask of the task's input, ORDER_POLARIZATION_ANY when it cannot be read).
bool WriteDefaultOrdersFile(const std::string& path, int polarizationMask,
                            std::error_code* error = nullptr);
