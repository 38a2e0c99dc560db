#include "gui/input/order_selection_line.h"

#include "common/archive.h"
#include "common/little_endian.h"
#include "model/lvx_exception.h"

#include <algorithm>

namespace {

// Word and bit of an order of the span.
size_t WordOf(int order) {
    return static_cast<size_t>(order - kLowestOrder) / 32;
}
uint32_t BitOf(int order) {
    return uint32_t(1) << ((order - kLowestOrder) % 32);
}
size_t EntryOf(int order) {
    return static_cast<size_t>(order - kLowestOrder);
}

} // namespace

void CLvxOrderSelectionLine::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CLvxOrderSelectionLine::Store(CArchive& archive) const {
    archive.WriteInt32(minOrder);
    archive.WriteInt32(maxOrder);
    archive.WriteInt32(currentOrder);
    unsigned char words[kStoredHiddenWords * 4];
    for (int i = 0; i < kStoredHiddenWords; ++i)
        StoreLittleEndian(words + 4 * i, hidden[static_cast<size_t>(i)], 4);
    archive.Write(words, sizeof words);
}

void CLvxOrderSelectionLine::Load(CArchive& archive) {
    const int32_t min = archive.ReadInt32();
    const int32_t max = archive.ReadInt32();
    const int32_t current = archive.ReadInt32();
    unsigned char words[kStoredHiddenWords * 4];
    archive.ReadExact(words, sizeof words);
    // The stored orders come from a file: a line that shows orders outside the span would
    // index past the hidden set and the colour table.
    if (max >= min && (!IsOrderInSpan(min) || !IsOrderInSpan(max) || !IsOrderInSpan(current)))
        throw CLvxException(LVX_OUT_OF_RANGE);
    minOrder = min;
    maxOrder = max;
    currentOrder = current;
    hidden.fill(0);
    for (int i = 0; i < kStoredHiddenWords; ++i)
        hidden[static_cast<size_t>(i)] = static_cast<uint32_t>(LoadLittleEndian(words + 4 * i, 4));
}

void CLvxOrderSelectionLine::GetRange(int& min, int& max) const {
    min = minOrder;
    max = maxOrder;
}

bool CLvxOrderSelectionLine::IsOrderInRange(int order) const {
    return !IsEmpty() && order >= minOrder && order <= maxOrder;
}

bool CLvxOrderSelectionLine::IsOrderHidden(int order) const {
    if (!IsOrderInSpan(order))
        return false;
    return (hidden[WordOf(order)] & BitOf(order)) != 0;
}

bool CLvxOrderSelectionLine::IsOrderShown(int order) const {
    return IsOrderInRange(order) && !IsOrderHidden(order);
}

void CLvxOrderSelectionLine::SetOrderHidden(int order, int hide) {
    if (IsEmpty() || !IsOrderInSpan(order))
        return;
    if (hide == 1)
        hidden[WordOf(order)] |= BitOf(order);
    else
        hidden[WordOf(order)] &= ~BitOf(order);
}

void CLvxOrderSelectionLine::ShowAllOrders() {
    hidden.fill(0);
}

bool CLvxOrderSelectionLine::FindNextShownOrder(int& order) const {
    if (IsEmpty())
        return false;
    const int min = minOrder;
    const int max = maxOrder;
    auto next = [min, max](int o) { return o >= max ? min : o + 1; };
    int start;
    if (order < min)
        start = min;
    else if (order > max)
        start = max;
    else
        start = IsOrderHidden(order) ? order : next(order);
    int o = start;
    while (IsOrderHidden(o)) {
        o = next(o);
        if (o == start)
            return false;
    }
    order = o;
    return true;
}

void CLvxOrderSelectionLine::ShowNearestZero() {
    const int order = minOrder > 0 ? minOrder : (maxOrder < 0 ? maxOrder : 0);
    SetOrderHidden(order, 0);
    currentOrder = order;
}

int CLvxOrderSelectionLine::SetCurrentOrder(int order) {
    if (!IsOrderInSpan(order))
        return currentOrder;
    if (IsOrderShown(order)) {
        currentOrder = order;
        return currentOrder;
    }
    int found = order;
    if (FindNextShownOrder(found))
        currentOrder = found;
    else
        ShowNearestZero();
    return currentOrder;
}

bool CLvxOrderSelectionLine::SetRange(int min, int max) {
    if (!IsOrderInSpan(min) || !IsOrderInSpan(max))
        return false;
    minOrder = min;
    maxOrder = max;
    if (IsEmpty() || IsOrderShown(currentOrder))
        return false;
    int found = currentOrder;
    if (FindNextShownOrder(found)) {
        const bool changed = found != currentOrder;
        currentOrder = found;
        return changed;
    }
    ShowNearestZero();
    return true;
}

ColorRef CLvxOrderSelectionLine::GetColor(int order) const {
    if (palette == nullptr || !IsOrderInSpan(order))
        return 0;
    return (*palette)[EntryOf(order)];
}

void CLvxOrderSelectionLine::SetColor(int order, ColorRef color) {
    if (palette == nullptr || !IsOrderInSpan(order))
        return;
    (*palette)[EntryOf(order)] = color;
}

void CLvxOrderSelectionLine::FillDefaultReflectedPalette() {
    FillDefaultPalette(true);
}

void CLvxOrderSelectionLine::FillDefaultTransmittedPalette() {
    FillDefaultPalette(false);
}

// Neighbouring orders must be told apart at a glance and far orders fade out. For k = |order|
// the brightness of the main channel runs a triangle wave of period 128 over k,
//   t = k mod 128, folded to 0..63 (t > 63 -> 127 - t),   f = 255 - floor(5t / 2)  (98..255),
// so adjacent orders differ by 2 or 3 levels; the weak channels
//   g = max(0, min(150 - floor(k / 63), floor(2f / 3)))
// never exceed two thirds of f, keeping the hue, and shrink with k until the colour is pure
// at k = 9450. Reflected orders are red (+k: f, g, g) or blue (-k: g, g, f); transmitted ones
// yellow (+k: f, f, g) or cyan (-k: g, f, f); order 0 has its own magenta or green.
void CLvxOrderSelectionLine::FillDefaultPalette(bool reflected) {
    if (palette == nullptr)
        return;
    OrderPalette& table = *palette;
    for (int k = 1; k <= kHighestOrder; ++k) {
        int t = k % 128;
        if (t > 63)
            t = 127 - t;
        const int f = 255 - 5 * t / 2;
        const int g = std::max(0, std::min(150 - k / 63, 2 * f / 3));
        if (reflected) {
            table[EntryOf(k)] = MakeRgb(f, g, g);
            table[EntryOf(-k)] = MakeRgb(g, g, f);
        } else {
            table[EntryOf(k)] = MakeRgb(f, f, g);
            table[EntryOf(-k)] = MakeRgb(g, f, f);
        }
    }
    table[EntryOf(0)] = reflected ? MakeRgb(255, 127, 255) : MakeRgb(127, 255, 127);
}
