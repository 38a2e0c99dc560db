/*
 * Stores records as text, one value a line, and reads them back. Both integer readers go through
 * RecordInt64, so a number is parsed alike whichever width the caller asks for.
 */
#include "gui/core/record_lines.h"

#include "common/archive.h"
#include "common/number_text.h"

#include <climits>

bool ReadRecordLine(CArchive& in, std::string& line) {
    return in.ReadLine(line);
}

bool ReadRecordMarker(CArchive& in, std::string_view marker) {
    std::string line;
    return in.ReadLine(line) && line == marker;
}

int RecordInt(const std::string& line) {
    const int64_t value = RecordInt64(line);
    // The range is checked before the cast: 3000000000 becomes INT_MAX, where a bare cast would
    // give a negative number.
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

int64_t RecordInt64(const std::string& line) {
    return ParseIntegerC(line.c_str(), nullptr, 10);
}

bool ReadRecordInt(CArchive& in, int& value) {
    std::string line;
    // When no line is left, value keeps what the caller had in it.
    if (!in.ReadLine(line))
        return false;
    value = RecordInt(line);
    return true;
}

bool ReadRecordInt64(CArchive& in, int64_t& value) {
    std::string line;
    if (!in.ReadLine(line))
        return false;
    value = RecordInt64(line);
    return true;
}

void WriteRecordLine(CArchive& out, std::string_view text) {
    out.WriteLineCrLf(text);
}

void WriteRecordInt(CArchive& out, int64_t value) {
    out.WriteLineCrLf(FormatC("%lld", static_cast<long long>(value)));
}
