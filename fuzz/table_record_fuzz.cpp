// A user table's record as the tables side file holds it: any bytes must give a refusal (the
// table cleared) or a table, never a fault; records follow one another until one fails, and an
// accepted table must write a record that reads back to the same table.
#include "common/archive.h"
#include "gui/core/table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CArchive in = CArchive::LoadFromMemory(data, size);
    for (;;) {
        CTable table = CTable::MakeNew("before");
        if (!table.Read(in)) {
            if (!table.GetName().empty() || !table.Columns().empty() || !table.Rows().empty())
                std::abort();
            return 0;
        }
        if (table.GetSavedName() != table.GetName())
            std::abort();
        CArchive out = CArchive::StoreToMemory();
        table.Write(out);
        const std::vector<uint8_t> bytes = out.GetStoredBytes();
        CArchive again = CArchive::LoadFromMemory(bytes.data(), bytes.size());
        CTable back;
        if (!back.Read(again) || back.GetName() != table.GetName() ||
            back.Columns() != table.Columns() || back.Rows() != table.Rows())
            std::abort();
    }
}
