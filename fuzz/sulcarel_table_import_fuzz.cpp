// A delimited-text table as Sulcarel imports it into a polygon: any bytes, read into two
// columns with each delimiter, are either refused or leave every cell one finite number in
// "%.12lg" that reads back whole, so the polygon file written from them pairs each row's two
// numbers into one node.
#include "common/number_text.h"
#include "editors/common/table_exchange.h"
#include "fuzz/storage_bytes.h"
#include "sulcarel/profile_table_exchange.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    // The first byte picks the delimiter and the tab rule.
    const uint8_t pick = data[0];
    const char delimiter = " ,;"[pick % 3];
    const bool tabs = (pick & 4) != 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    CTextTable rows(64, 2);
    const int count = ReadCsvTable(in, rows, delimiter, tabs);
    if (count <= 0)
        return 0;
    rows.SetRowCount(count);
    if (!NormalizeImportedPolygonRows(rows))
        return 0;
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < 2; ++column) {
            const std::string& text = rows.GetCell(row, column);
            const char* end = nullptr;
            const double value = ParseNumberC(text.c_str(), &end);
            fuzz::Check(!text.empty() && *end == '\0' && std::isfinite(value));
            fuzz::Check(text.find_first_of(" \t\r\n") == std::string::npos);
            fuzz::Check(text == FormatGeneralC(value, 12));
        }
    return 0;
}
