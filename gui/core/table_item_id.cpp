/*
 * Packs the identity of one scanned step into a 64-bit id, takes it apart again, and converts it
 * to and from two hexadecimal halves. The low half holds the scan flag, group, kind, item and
 * range; the high half holds the step. The packing and the field readers repeat the same shifts
 * and masks, so they must change together, and a new layout would change the meaning of ids
 * already written to records.
 */
#include "gui/core/table_item_id.h"

#include "common/number_text.h"
#include "model/column_id.h"

namespace {

// The length of a run of hexadecimal digits at text[from].
size_t HexRun(const std::string& text, size_t from) {
    size_t n = 0;
    while (from + n < text.size()) {
        const char c = text[from + n];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            break;
        ++n;
    }
    return n;
}

} // namespace

TableItemId PackTableItemId(bool scan, int group, int kind, int item, int range, int step) {
    uint32_t low = scan ? 1u : 0u;
    // Groups 1 to 4 are stored as 0 to 3 to fit two bits; a larger field value is cut by its mask
    // without notice.
    low |= (static_cast<uint32_t>(group - 1) & 0x3u) << 1;
    low |= (static_cast<uint32_t>(kind) & 0xFu) << 3;
    low |= (static_cast<uint32_t>(item) & 0x1FFFu) << 7;
    low |= (static_cast<uint32_t>(range) & 0x7Fu) << 20;
    return static_cast<TableItemId>(static_cast<uint32_t>(step)) << 32 | low;
}

bool TableItemIdIsScan(TableItemId id) {
    return ColumnId_IsScanStep(static_cast<ColumnId>(id & 0xFFFFFFFFu)) != 0;
}

int TableItemIdA(TableItemId id) {
    return static_cast<int>((id >> 1) & 0x3u) + 1;
}

int TableItemIdB(TableItemId id) {
    return static_cast<int>((id >> 3) & 0xFu);
}

int TableItemIdC(TableItemId id) {
    return static_cast<int>((id >> 7) & 0x1FFFu);
}

int TableItemIdD(TableItemId id) {
    return static_cast<int>((id >> 20) & 0x7Fu);
}

int TableItemIdE(TableItemId id) {
    // The signed cast restores a negative step: -1 is packed as ffffffff and comes back as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(id >> 32));
}

void FormatTableItemId(TableItemId id, std::string& text) {
    // Step 3 of range 2 in group 1, with kind and item 0, gives "3,200001".
    text = FormatC("%x,%x", static_cast<unsigned>(id >> 32), static_cast<unsigned>(id));
}

TableItemId ParseTableItemId(const std::string& text) {
    const size_t comma = text.find(',');
    const ColumnId high = ColumnId_FromHexText(text.substr(0, comma));
    // Without a comma the whole text is the high half and the low half is 0.
    const ColumnId low =
        comma == std::string::npos ? 0 : ColumnId_FromHexText(text.substr(comma + 1));
    return static_cast<TableItemId>(high) << 32 | low;
}

bool ParseTableItemIdStrict(const std::string& text, TableItemId* id) {
    const size_t high = HexRun(text, 0);
    if (high < 1 || high > 8 || high >= text.size() || text[high] != ',')
        return false;
    const size_t low = HexRun(text, high + 1);
    // The second run must reach the end of the text, so trailing characters are refused.
    if (low < 1 || low > 8 || high + 1 + low != text.size())
        return false;
    const uint64_t h =
        static_cast<uint64_t>(ParseIntegerC(text.substr(0, high).c_str(), nullptr, 16));
    const uint64_t l =
        static_cast<uint64_t>(ParseIntegerC(text.substr(high + 1).c_str(), nullptr, 16));
    *id = h << 32 | l;
    return true;
}
