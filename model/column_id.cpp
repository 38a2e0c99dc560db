/*
 * Packs the description of a result column into a 32-bit key, reads its fields back, and turns the
 * key into a name, a caption or hexadecimal text. ColumnId_Make masks each number to its field
 * width, so an oversized value wraps inside its own field and cannot disturb a neighbour. The
 * formatters rely on the getters and on the quantity and unit tables for their wording.
 * ColumnId_FromHexText reads back what ColumnId_ToHexText writes.
 */
#include "model/column_id.h"

#include "model/output_quantity.h"
#include "model/units.h"

#include <cctype>
#include <cstdio>

namespace {

// Added so that negative orders fit an unsigned field. Fourteen bits then cover orders −10000 to
// 6383; others wrap.
constexpr int kOrderOffset = 10000;

constexpr uint32_t kScanStepBit = 1u << 0;
constexpr int kQuantityShift = 1;
constexpr uint32_t kQuantityMask = 0x1Fu;
constexpr uint32_t kHasOrderBit = 1u << 6;
constexpr uint32_t kTransmittedBit = 1u << 7;
constexpr int kOrderShift = 8;
constexpr uint32_t kOrderMask = 0x3FFFu;
constexpr uint32_t kUnitlessBit = 1u << 22;
constexpr int kAngleUnitShift = 23;
constexpr uint32_t kAngleUnitMask = 0x3u;
constexpr uint32_t kExponentialBit = 1u << 25;
constexpr int kDigitsShift = 26;
constexpr uint32_t kDigitsMask = 0x1Fu;
// Bits 0 to 21: scan step, quantity, has order, side and order.
constexpr uint32_t kQuantityBits = (1u << 22) - 1;

char SideLetter(ColumnId id) {
    return ColumnId_IsTransmitted(id) ? 'T' : 'R';
}

// The unit name of an angle-valued key, or null when the key names no known unit.
const char* AngleUnitName(ColumnId id) {
    // The two-bit field can hold 0 to 3, so the value is checked before a name is requested.
    const int unit = ColumnId_GetAngleUnit(id);
    if (!IsValidUnit(UNIT_FAMILY_ANGLE, unit))
        return nullptr;
    return GetUnitName(UNIT_FAMILY_ANGLE, unit);
}

} // namespace

ColumnId ColumnId_Make(bool scanStep, int quantity, bool transmitted, int order, bool unitless,
                       int angleUnit, bool exponential, int digits) {
    // Masked first, so that the has-order test below sees the same quantity that is stored.
    const uint32_t q = static_cast<uint32_t>(quantity) & kQuantityMask;
    // Order + 10000 modulo 2^14, computed on unsigned values so that no order can overflow.
    const uint32_t o = (static_cast<uint32_t>(order) + kOrderOffset) & kOrderMask;
    ColumnId id = 0;
    if (scanStep)
        id |= kScanStepBit;
    id |= q << kQuantityShift;
    // Derived from the quantity, not from the caller. For a reflected quantity 3 that has orders,
    // order −1 is stored as 9999 (0x270F), and with the other fields zero the key is 0x270F46.
    if (OutputQuantity_HasOrder(static_cast<int>(q)))
        id |= kHasOrderBit;
    if (transmitted)
        id |= kTransmittedBit;
    id |= o << kOrderShift;
    if (unitless)
        id |= kUnitlessBit;
    id |= (static_cast<uint32_t>(angleUnit) & kAngleUnitMask) << kAngleUnitShift;
    if (exponential)
        id |= kExponentialBit;
    id |= (static_cast<uint32_t>(digits) & kDigitsMask) << kDigitsShift;
    return id;
}

int ColumnId_IsScanStep(ColumnId id) {
    return (id & kScanStepBit) ? 1 : 0;
}

int ColumnId_GetQuantity(ColumnId id) {
    return static_cast<int>((id >> kQuantityShift) & kQuantityMask);
}

int ColumnId_HasOrder(ColumnId id) {
    return (id & kHasOrderBit) ? 1 : 0;
}

int ColumnId_IsTransmitted(ColumnId id) {
    return (id & kTransmittedBit) ? 1 : 0;
}

int ColumnId_GetOrder(ColumnId id) {
    return static_cast<int>((id >> kOrderShift) & kOrderMask) - kOrderOffset;
}

int ColumnId_IsUnitless(ColumnId id) {
    return (id & kUnitlessBit) ? 1 : 0;
}

int ColumnId_GetAngleUnit(ColumnId id) {
    return static_cast<int>((id >> kAngleUnitShift) & kAngleUnitMask);
}

int ColumnId_IsExponential(ColumnId id) {
    return (id & kExponentialBit) ? 1 : 0;
}

int ColumnId_GetDigits(ColumnId id) {
    return static_cast<int>((id >> kDigitsShift) & kDigitsMask);
}

bool ColumnId_SameQuantity(ColumnId a, ColumnId b) {
    // Ignores unit, number format and digits. Side and order count even when the quantity has no
    // order, because ColumnId_Make stores them regardless.
    return (a & kQuantityBits) == (b & kQuantityBits);
}

const std::string& ColumnId_FormatName(ColumnId id, std::string& out) {
    out = OutputQuantity_GetName(ColumnId_GetQuantity(id));
    if (ColumnId_HasOrder(id)) {
        // %d is locale-independent: the C library never groups digits without the ' flag.
        char tail[48];
        std::snprintf(tail, sizeof tail, " (Order: %d, %c)", ColumnId_GetOrder(id), SideLetter(id));
        out += tail;
    }
    return out;
}

const std::string& ColumnId_FormatCaption(ColumnId id, std::string& out) {
    // Tested first: a scan-step caption ignores the quantity, order and unit fields.
    if (ColumnId_IsScanStep(id)) {
        out = "Scan Step";
        return out;
    }
    out = OutputQuantity_GetShortName(ColumnId_GetQuantity(id));
    if (ColumnId_HasOrder(id)) {
        char order[40];
        std::snprintf(order, sizeof order, "(%d,%c)", ColumnId_GetOrder(id), SideLetter(id));
        out += order;
    }
    if (!ColumnId_IsUnitless(id)) {
        // An unknown unit drops the comma as well, leaving the caption without a suffix.
        if (const char* unit = AngleUnitName(id)) {
            out += ',';
            out += unit;
        }
    }
    return out;
}

const std::string& ColumnId_ToHexText(ColumnId id, std::string& out) {
    char text[16];
    // Lower case, without prefix or leading zeros.
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(id));
    out = text;
    return out;
}

ColumnId ColumnId_FromHexText(const std::string& text) {
    // Accepts leading blanks, a sign and a "0x" prefix, then stops at the first character that is
    // no hexadecimal digit. Text without digits gives 0, the same as a genuine zero.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // "0x" is a prefix only when a hexadecimal digit follows it; "0xg" reads as 0.
    if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    // Sixty-four bits leave room for one more digit after the clamp below, so the multiplication
    // cannot overflow however long the text is.
    uint64_t value = 0;
    bool saturated = false;
    for (; i < n && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const unsigned digit =
            (c >= 'a') ? static_cast<unsigned>(c - 'a' + 10) : static_cast<unsigned>(c - '0');
        value = value * 16 + digit;
        if (value > 0xFFFFFFFFull) {
            saturated = true;
            value = 0xFFFFFFFFull;
        }
    }
    // Comes before the sign is applied, so an oversized negative text also gives 0xFFFFFFFF.
    if (saturated)
        return 0xFFFFFFFFu;
    const auto v = static_cast<uint32_t>(value);
    // Negation is modulo 2^32: "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<uint32_t>(0u - v) : v;
}
