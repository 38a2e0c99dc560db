/*
 * Keeps the cells of a sparse worksheet and turns single values into text and back. Set inserts,
 * replaces and erases single cells, and keeps two rules the readers rest on: m_cellCount equals
 * the number of stored cells, and no row in m_rows is empty. The text functions share no state
 * with the sheet; ToText calls on two of them for numbers and durations.
 */
#include "reports/excel_sheet.h"

#include "common/elapsed_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

// Non-finite values are spelled here because std::to_chars has its own words for them, such as
// "inf".
std::string FormatShortestDouble(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The longest shortest form of a double has 24 characters, as in -1.7976931348623157e+308, so
    // the conversion always fits.
    char buffer[64];
    // std::to_chars without a format gives the shortest text that round-trips, and it never
    // consults the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero; result.ptr marks the end of the text.
    return std::string(buffer, result.ptr);
}

std::string CExcelCell::ToText() const {
    switch (kind) {
    case Kind::Empty:
        return std::string();
    case Kind::Text:
    case Kind::Error:
        return text;
    case Kind::Double:
        return FormatShortestDouble(number);
    case Kind::Long:
        return std::to_string(integer);
    case Kind::Duration:
        // The given text wins over the number. Without one, the cast drops any fraction: 59.9 is
        // shown as 59 seconds.
        return text.empty() ? FormatDurationText(static_cast<int64_t>(number)) : text;
    case Kind::Boolean:
        return number != 0.0 ? "TRUE" : "FALSE";
    }
    return std::string();
}

bool CExcelSheet::Set(int row, int column, CExcelCell cell) {
    if (!IsValidCell(row, column)) {
        return false;
    }
    if (cell.kind == CExcelCell::Kind::Empty) {
        auto it = m_rows.find(row);
        if (it != m_rows.end() && it->second.erase(column) != 0) {
            --m_cellCount;
            // An emptied row must go: GetLastRow would report its index, and GetLastColumn would
            // dereference rbegin() of an empty map.
            if (it->second.empty()) {
                m_rows.erase(it);
            }
        }
        return true;
    }
    Row& cells = m_rows[row];
    auto [at, added] = cells.insert_or_assign(column, std::move(cell));
    (void)at;
    // Replacing a cell leaves the count alone; only a new column in the row raises it.
    if (added) {
        ++m_cellCount;
    }
    return true;
}

// The pointer leads into the map: it survives changes to other cells, but not erasing this one or
// Clear.
const CExcelCell* CExcelSheet::Find(int row, int column) const {
    auto it = m_rows.find(row);
    if (it == m_rows.end()) {
        return nullptr;
    }
    auto cell = it->second.find(column);
    return cell == it->second.end() ? nullptr : &cell->second;
}

int CExcelSheet::GetLastRow() const {
    return m_rows.empty() ? -1 : m_rows.rbegin()->first;
}

int CExcelSheet::GetLastColumn() const {
    int last = -1;
    for (const auto& [row, cells] : m_rows) {
        last = std::max(last, cells.rbegin()->first);
    }
    return last;
}

void CExcelSheet::Clear() {
    m_rows.clear();
    m_cellCount = 0;
}

namespace {

// Reads an unsigned decimal number of minDigits to maxDigits digits; advances `p`.
bool ReadDigits(const char*& p, const char* end, int64_t& value, int minDigits, int maxDigits) {
    const char* start = p;
    value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // A digit too many fails the read instead of being left for the next field: "123" with
        // maxDigits 2 is refused.
        if (p - start >= maxDigits) {
            return false;
        }
        value = value * 10 + (*p - '0');
        ++p;
    }
    return p - start >= minDigits;
}

// Moves `p` only on a full match, so the caller can try " days, " and then " day, " from the same
// place.
bool ReadLiteral(const char*& p, const char* end, const char* literal) {
    const char* q = p;
    for (; *literal; ++literal, ++q) {
        if (q >= end || *q != *literal) {
            return false;
        }
    }
    p = q;
    return true;
}

} // namespace

bool ParseDurationText(const std::string& text, int64_t& seconds) {
    const char* p = text.data();
    const char* end = p + text.size();
    int64_t days = 0;
    int64_t hours = 0;
    int64_t first = 0;
    // At most 12 digits per field keeps every product far from overflow.
    if (!ReadDigits(p, end, first, 1, 12)) {
        return false;
    }
    if (ReadLiteral(p, end, " days, ") || ReadLiteral(p, end, " day, ")) {
        days = first;
        if (!ReadDigits(p, end, hours, 2, 2) || hours > 23) {
            return false;
        }
    } else {
        hours = first;
    }
    int64_t minutes = 0;
    int64_t secs = 0;
    if (!ReadLiteral(p, end, ":") || !ReadDigits(p, end, minutes, 2, 2) ||
        !ReadLiteral(p, end, ":") || !ReadDigits(p, end, secs, 2, 2) || p != end) {
        return false;
    }
    if (minutes > 59 || secs > 59) {
        return false;
    }
    // "2 days, 03:04:05" gives 2 * 24 + 3 = 51 hours, 3064 minutes and 183845 seconds. `seconds`
    // is written only here, so a refused text leaves it unchanged.
    seconds = ((days * 24 + hours) * 60 + minutes) * 60 + secs;
    return true;
}

std::string FormatDurationText(int64_t seconds) {
    return FormatElapsedTime(seconds);
}

std::string SanitizeUtf8(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int length = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        }
        // The remaining length is checked before the loop reads p[i]. Bytes that cannot start a
        // sequence still have length 0 and fail here too.
        bool ok = length > 0 && end - p >= length;
        for (int i = 1; ok && i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
            } else {
                // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
                code = (code << 6) | (p[i] & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (ok && ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
                   (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) {
            ok = false;
        }
        if (ok) {
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
            p += length;
        } else {
            out.append(kReplacement);
            // Only one byte is skipped, so E2 41 becomes U+FFFD followed by "A" rather than losing
            // the letter.
            ++p;
        }
    }
    return out;
}
