/*
 * Reads and writes the side file that holds an order selection record and, in its full form, two
 * palette halves. Reading takes the bytes into memory first and parses them there, so the path
 * version and the in-memory version share one loader. A missing file counts as default settings,
 * not as a failure. Both writers store through an archive and turn its exceptions into false plus
 * an error code.
 */
#include "gui/input/orders_file.h"

#include "common/archive.h"
#include "model/lvx_exception.h"

#include <cerrno>
#include <vector>

namespace {

// Loads the record, then the palette halves; the record loads whole or throws, and the halves
// come from memory, where reading up to their size cannot fail.
void LoadContent(CArchive& archive, CLvxOrderSelection& selection, OrderPalette& reflectedTable,
                 OrderPalette& transmittedTable) {
    selection.Load(archive);
    LoadOrderPaletteHalves(archive, reflectedTable, transmittedTable);
    // Cleared last, because loading the record may itself set the flag.
    selection.changed = 0;
}

bool Fail(std::error_code* error, std::error_code code) {
    if (error != nullptr)
        *error = code;
    return false;
}

} // namespace

bool LoadOrdersFileBytes(const void* data, size_t size, CLvxOrderSelection& selection,
                         OrderPalette& reflectedTable, OrderPalette& transmittedTable) {
    try {
        CArchive archive = CArchive::LoadFromMemory(data, size);
        LoadContent(archive, selection, reflectedTable, transmittedTable);
        return true;
    } catch (const CArchiveException&) {
    } catch (const CLvxException&) {
    }
    return false;
}

OrdersFileRead ReadOrdersFile(const std::string& path, CLvxOrderSelection& selection,
                              OrderPalette& reflectedTable, OrderPalette& transmittedTable) {
    // Sized for the full form, 84228 bytes. A default file fills only 4220 of them, and the parser
    // gets the count read, not the buffer length.
    std::vector<unsigned char> bytes(kOrdersFileFullSize);
    size_t size = 0;
    try {
        // The whole content first, so that a failing disk cannot leave the selection half
        // read; nothing past the full form is ever used.
        CArchive file = CArchive::LoadFromFile(path);
        size = file.Read(bytes.data(), bytes.size());
    } catch (const CArchiveException& e) {
        // Only a missing file yields defaults. Any other open or read error leaves the selection
        // and the tables as they were.
        if (e.GetError() == std::errc::no_such_file_or_directory) {
            selection.reflected.ShowAllOrders();
            selection.transmitted.ShowAllOrders();
            selection.SetDefaultColumns();
            selection.AttachPalettes(&reflectedTable, &transmittedTable);
            selection.changed = 0;
            return OrdersFileRead::kMissing;
        }
        return OrdersFileRead::kFailed;
    }
    return LoadOrdersFileBytes(bytes.data(), size, selection, reflectedTable, transmittedTable)
               ? OrdersFileRead::kLoaded
               : OrdersFileRead::kFailed;
}

bool WriteOrdersFile(const std::string& path, const CLvxOrderSelection& selection,
                     const OrderPalette& reflectedTable, const OrderPalette& transmittedTable,
                     std::error_code* error) {
    try {
        CArchive archive = CArchive::StoreToFile(path);
        selection.Store(archive);
        StoreOrderPaletteHalves(archive, reflectedTable, transmittedTable);
        // Closed inside the try, so that a failure while finishing the file also reaches the catch
        // below.
        archive.Close();
        return true;
    } catch (const CArchiveException& e) {
        // An empty code would hand the caller a success value next to the false result, so
        // io_error takes its place.
        return Fail(error, e.GetError() ? e.GetError() : std::make_error_code(std::errc::io_error));
    }
}

bool WriteDefaultOrdersFile(const std::string& path, int polarizationMask, std::error_code* error) {
    try {
        CArchive archive = CArchive::StoreToFile(path);
        WriteDefaultOrderSelection(polarizationMask, archive);
        archive.Close();
        return true;
    } catch (const CArchiveException& e) {
        return Fail(error, e.GetError() ? e.GetError() : std::make_error_code(std::errc::io_error));
    }
}
