// Delimited text as the editors import it: any bytes, with each delimiter and both ways of
// counting tabs, must fill at most the prepared rows with cells of numbers (or the "0" of a
// missing last number), never fault or throw.
#include "editors/common/table_exchange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    // The first byte picks the delimiter, the tab rule and the table's shape.
    const uint8_t pick = data[0];
    const char delimiter = " ,;"[pick % 3];
    const bool tabs = (pick & 4) != 0;
    const int columns = 1 + (pick >> 3) % 3;
    const int rows = 1 + (pick >> 5);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::istringstream in(text);
    CTextTable table(rows, columns);
    const int n = ReadCsvTable(in, table, delimiter, tabs);
    if (n != kImportTooManyRows && n != kImportTooLarge && (n < 0 || n > rows))
        std::abort();
    for (int r = 0; r < (n > 0 ? n : 0); ++r)
        for (int c = 0; c < columns; ++c)
            if (table.GetCell(r, c).empty())
                std::abort();
    return 0;
}
