// CLvxOrderSelectionLine: one line of diffraction orders (the reflected or the transmitted
// ones) as the pictures and order reports show it: its range, which orders are hidden, the
// highlighted (current) order, and a colour per order.
//
// Orders are signed integers of the span -10000..10000, the orders a grating-equation range or
// a computed result can reach. A line's range is min..max; the line is empty when max < min
// (a new line: min 10000, max -10000). An order is shown when it is in the range and not
// hidden. The hidden bit of an order outside the range stays and counts again once the range
// grows over it.
//
// Hidden set: order o is hidden when bit (o + 10000) mod 32 of word (o + 10000) / 32 is set
// (word 0 bit 0 is order -10000). In memory the set has 626 words, so that every order of the
// span can be hidden; the stored form carries only the first 500 words (orders -10000..5999),
// as the files written so far hold them, and loading clears the words it does not carry.
//
// Colour table: 20001 colours, entry o + 10000 for order o. The line never owns its table; the
// document attaches tables that live for the whole program run. A line without a table has no
// colours (GetColor gives black, SetColor and the palette fills do nothing).
//
// Every operation that takes an order ignores one outside the span instead of indexing past
// the set or the table: it is never hidden, has no colour, and cannot be made current.
//
// Stored form (Serialize), little-endian, 2012 bytes: int32 min, int32 max, int32 current,
// then the 500 words of the hidden set, word 0 first.
#pragma once

#include <array>
#include <cstdint>

class CArchive;

// A colour 0x00BBGGRR: red in the low byte.
using ColorRef = uint32_t;

constexpr ColorRef MakeRgb(int red, int green, int blue) {
    return static_cast<ColorRef>(red & 0xFF) | static_cast<ColorRef>(green & 0xFF) << 8 |
           static_cast<ColorRef>(blue & 0xFF) << 16;
}

constexpr int kLowestOrder = -10000;
constexpr int kHighestOrder = 10000;
constexpr int kOrderPaletteSize = kHighestOrder - kLowestOrder + 1; // 20001
// Words of the hidden set in memory (orders -10000..10031) and in the stored form (-10000..5999).
constexpr int kOrderHiddenWords = (kOrderPaletteSize + 31) / 32; // 626
constexpr int kStoredHiddenWords = 500;
constexpr int kOrderLineStoredSize = 3 * 4 + kStoredHiddenWords * 4; // 2012

using OrderPalette = std::array<ColorRef, kOrderPaletteSize>;

class CLvxOrderSelectionLine {
public:
    CLvxOrderSelectionLine() = default;
    virtual ~CLvxOrderSelectionLine() = default;
    // A copy is attached to the same colour table (tables are never owned).
    CLvxOrderSelectionLine(const CLvxOrderSelectionLine&) = default;
    CLvxOrderSelectionLine& operator=(const CLvxOrderSelectionLine&) = default;

    // Stores or loads the stored form, as the archive goes. Loading throws the archive's
    // end-of-file error when the form is cut, and CLvxException(LVX_OUT_OF_RANGE) for a
    // non-empty line whose min, max or current order lies outside the span; the line is then
    // unchanged.
    virtual void Serialize(CArchive& archive);
    void Store(CArchive& archive) const;
    void Load(CArchive& archive);

    void GetRange(int& min, int& max) const;
    // Sets the range and keeps the current order shown: a shown current order stays; else the
    // next shown order after it becomes current; with no order shown the order nearest 0 is
    // un-hidden and made current. True when the current order changed (false for an empty new
    // range, which leaves the current order as it is). A bound outside the span is refused:
    // nothing changes and the result is false.
    bool SetRange(int min, int max);
    bool IsEmpty() const { return maxOrder < minOrder; }
    bool IsOrderInRange(int order) const;
    bool IsOrderHidden(int order) const;
    bool IsOrderShown(int order) const;
    // On a non-empty line sets the order's bit when hide is 1 and clears it for any other
    // value, inside the range or not; on an empty line does nothing.
    void SetOrderHidden(int order, int hide);
    void ShowAllOrders();

    int GetCurrentOrder() const { return currentOrder; }
    // Makes the order current: a shown order as it is, else the next shown order after it;
    // with no order shown the order nearest 0 (min when min > 0, max when max < 0, else 0) is
    // un-hidden and made current. Returns the current order.
    int SetCurrentOrder(int order);
    // The next shown order after `order`, cyclically over the range: from below the range the
    // search starts at min, from above it at max, from a hidden order at the order itself, and
    // from a shown one at the order after it (after max comes min). False when the line is
    // empty or no order is shown; else the order found is written back.
    bool FindNextShownOrder(int& order) const;

    ColorRef GetColor(int order) const;
    void SetColor(int order, ColorRef color);
    // Fill the attached table with the default palettes (see the .cpp for the formula).
    void FillDefaultReflectedPalette();
    void FillDefaultTransmittedPalette();

    // True for an order of -10000..10000.
    static bool IsOrderInSpan(int order) { return order >= kLowestOrder && order <= kHighestOrder; }

    // The public data that the order dialogs and report views read and write directly.
    int32_t currentOrder = 0;
    std::array<uint32_t, kOrderHiddenWords> hidden{};
    OrderPalette* palette = nullptr;
    int32_t minOrder = kHighestOrder;
    int32_t maxOrder = kLowestOrder;

private:
    void FillDefaultPalette(bool reflected);
    // The order nearest 0 of a range in which no order is shown, made shown and current.
    void ShowNearestZero();
};
