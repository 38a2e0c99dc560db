/*
 * Turns a node of the scanning tree into a reference to one plan entry, then reads, checks and
 * writes that entry's values as text. ScanItemRefOf builds the reference, and the other functions
 * use it to choose between the plan's ScanLB, ScanInt and ScanReal functions. A store copies the
 * entry, checks the text, calls the plan's setter, reads the value back and compares the entry
 * with the copy, so the caller learns what the plan really holds. The plan is the only state kept
 * between calls. A reference holds numbers and slots, not pointers, so it goes stale when those
 * are renumbered.
 */
#include "gui/editor/scan_item_fields.h"

#include "gui/core/item_ids.h"
#include "gui/core/scan_params_error.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"
#include "model/scan_real.h"

#include <cstdio>
#include <optional>

namespace {

// The plan's texts fit in 40 characters (a value with its decimals, a unit name).
constexpr int kTextSize = 40;

bool IsRange(const SScanItemRef& ref) {
    return ref.item == EScanFieldItem::kRange;
}

bool IsLayerGroup(const SScanItemRef& ref) {
    return ref.item == EScanFieldItem::kLayerGroup;
}

// The fixed words take 34 characters and a 32-bit int at most 11, so the longest message needs 57
// bytes with its terminator and fits the 96 here.
std::string BetweenMessage(int lowest, int highest) {
    char text[96];
    std::snprintf(text, sizeof text, "Please enter a value between %i and %i", lowest, highest);
    return text;
}

// ---- the plan's text functions by item and field

bool GetRangeText(CScanParams* plan, const SScanItemRef& r, EScanField field, char* buffer,
                  int size) {
    const int k = r.kind.kind, s = r.slot;
    // Layer and border kinds are split off first: their ranges need the item's number and scanning
    // besides the slot. The same kind number indexes a different table in each of the three
    // families, so this order of tests must stay the same in the getters, the setters and EntryOf.
    if (r.InLBItem()) {
        const int m = r.number, n = r.scanning;
        switch (field) {
        case kScanFieldStart:
            return ScanLB_GetRangeStartText(plan, k, m, n, s, buffer, size, false);
        case kScanFieldStep:
            return ScanLB_GetRangeStepText(plan, k, m, n, s, buffer, size, false);
        case kScanFieldEnd:
            return ScanLB_GetRangeEndText(plan, k, m, n, s, buffer, size, false);
        case kScanFieldN:
            return ScanLB_GetRangeNText(plan, k, m, n, s, buffer, size);
        case kScanFieldL:
            return ScanLB_GetRangeLText(plan, k, m, n, s, buffer, size);
        // The two own-value flags end here if they ever arrive; GetFieldText sends them to
        // GetRangeOwn before it asks for a text.
        default:
            return false;
        }
    }
    // A global range is found by kind and slot alone. Its scanning is not part of the address,
    // unlike that of a layer or border range.
    if (r.kind.IsInteger()) {
        switch (field) {
        case kScanFieldStart:
            return ScanInt_GetRangeStartText(plan, k, s, buffer, size);
        case kScanFieldStep:
            return ScanInt_GetRangeStepText(plan, k, s, buffer, size);
        case kScanFieldEnd:
            return ScanInt_GetRangeEndText(plan, k, s, buffer, size);
        case kScanFieldN:
            return ScanInt_GetRangeNText(plan, k, s, buffer, size);
        case kScanFieldL:
            return ScanInt_GetRangeLText(plan, k, s, buffer, size);
        default:
            return false;
        }
    }
    switch (field) {
    case kScanFieldStart:
        return ScanReal_GetRangeStartText(plan, k, s, buffer, size, false);
    case kScanFieldStep:
        return ScanReal_GetRangeStepText(plan, k, s, buffer, size, false);
    case kScanFieldEnd:
        return ScanReal_GetRangeEndText(plan, k, s, buffer, size, false);
    case kScanFieldN:
        return ScanReal_GetRangeNText(plan, k, s, buffer, size);
    case kScanFieldL:
        return ScanReal_GetRangeLText(plan, k, s, buffer, size);
    default:
        return false;
    }
}

// Mirrors GetRangeText case by case, so a field added to one needs the other too. False covers
// both a refusal by the plan and a field without a text setter; StoreScanField tells refusals
// apart by the plan's error code.
bool SetRangeText(CScanParams* plan, const SScanItemRef& r, EScanField field, const char* text) {
    const int k = r.kind.kind, s = r.slot;
    if (r.InLBItem()) {
        const int m = r.number, n = r.scanning;
        switch (field) {
        case kScanFieldStart:
            return ScanLB_SetRangeStartText(plan, k, m, n, s, text);
        case kScanFieldStep:
            return ScanLB_SetRangeStepText(plan, k, m, n, s, text);
        case kScanFieldEnd:
            return ScanLB_SetRangeEndText(plan, k, m, n, s, text);
        case kScanFieldN:
            return ScanLB_SetRangeNText(plan, k, m, n, s, text);
        case kScanFieldL:
            return ScanLB_SetRangeLText(plan, k, m, n, s, text);
        default:
            return false;
        }
    }
    if (r.kind.IsInteger()) {
        switch (field) {
        case kScanFieldStart:
            return ScanInt_SetRangeStartText(plan, k, s, text);
        case kScanFieldStep:
            return ScanInt_SetRangeStepText(plan, k, s, text);
        case kScanFieldEnd:
            return ScanInt_SetRangeEndText(plan, k, s, text);
        case kScanFieldN:
            return ScanInt_SetRangeNText(plan, k, s, text);
        case kScanFieldL:
            return ScanInt_SetRangeLText(plan, k, s, text);
        default:
            return false;
        }
    }
    switch (field) {
    case kScanFieldStart:
        return ScanReal_SetRangeStartText(plan, k, s, text);
    case kScanFieldStep:
        return ScanReal_SetRangeStepText(plan, k, s, text);
    case kScanFieldEnd:
        return ScanReal_SetRangeEndText(plan, k, s, text);
    case kScanFieldN:
        return ScanReal_SetRangeNText(plan, k, s, text);
    case kScanFieldL:
        return ScanReal_SetRangeLText(plan, k, s, text);
    default:
        return false;
    }
}

// Any field other than kScanFieldOwnN is taken for the L flag, so callers must first make sure
// with IsOwnField that the field is a flag. SetRangeOwn relies on the same test.
bool GetRangeOwn(CScanParams* plan, const SScanItemRef& r, EScanField field, bool* own) {
    const int k = r.kind.kind, s = r.slot;
    const bool n = field == kScanFieldOwnN;
    if (r.InLBItem())
        return n ? ScanLB_GetRangeNOwn(plan, k, r.number, r.scanning, s, own)
                 : ScanLB_GetRangeLOwn(plan, k, r.number, r.scanning, s, own);
    if (r.kind.IsInteger())
        return n ? ScanInt_GetRangeNOwn(plan, k, s, own) : ScanInt_GetRangeLOwn(plan, k, s, own);
    return n ? ScanReal_GetRangeNOwn(plan, k, s, own) : ScanReal_GetRangeLOwn(plan, k, s, own);
}

bool SetRangeOwn(CScanParams* plan, const SScanItemRef& r, EScanField field, bool own) {
    const int k = r.kind.kind, s = r.slot;
    const bool n = field == kScanFieldOwnN;
    if (r.InLBItem())
        return n ? ScanLB_SetRangeNOwn(plan, k, r.number, r.scanning, s, own)
                 : ScanLB_SetRangeLOwn(plan, k, r.number, r.scanning, s, own);
    if (r.kind.IsInteger())
        return n ? ScanInt_SetRangeNOwn(plan, k, s, own) : ScanInt_SetRangeLOwn(plan, k, s, own);
    return n ? ScanReal_SetRangeNOwn(plan, k, s, own) : ScanReal_SetRangeLOwn(plan, k, s, own);
}

// Reads the item itself, addressed by kind, number and scanning without a slot. GetFieldText sends
// whatever is not a range here; ScanItemHasField has by then let only layer groups through.
bool GetGroupText(CScanParams* plan, const SScanItemRef& g, EScanField field, char* buffer,
                  int size) {
    const int k = g.kind.kind, m = g.number, n = g.scanning;
    switch (field) {
    case kScanFieldStart:
        return ScanLB_GetItemStartText(plan, k, m, n, buffer, size);
    case kScanFieldStep:
        return ScanLB_GetItemStepText(plan, k, m, n, buffer, size);
    case kScanFieldEnd:
        return ScanLB_GetItemEndText(plan, k, m, n, buffer, size);
    case kScanFieldN:
        return ScanLB_GetItemNText(plan, k, m, n, buffer, size);
    case kScanFieldL:
        return ScanLB_GetItemLText(plan, k, m, n, buffer, size);
    default:
        return false;
    }
}

bool SetGroupText(CScanParams* plan, const SScanItemRef& g, EScanField field, const char* text) {
    const int k = g.kind.kind, m = g.number, n = g.scanning;
    switch (field) {
    case kScanFieldStart:
        return ScanLB_SetItemStartText(plan, k, m, n, text);
    case kScanFieldStep:
        return ScanLB_SetItemStepText(plan, k, m, n, text);
    case kScanFieldEnd:
        return ScanLB_SetItemEndText(plan, k, m, n, text);
    case kScanFieldN:
        return ScanLB_SetItemNText(plan, k, m, n, text);
    case kScanFieldL:
        return ScanLB_SetItemLText(plan, k, m, n, text);
    default:
        return false;
    }
}

bool IsOwnField(EScanField field) {
    return field == kScanFieldOwnN || field == kScanFieldOwnL;
}

// Writes the text only when the plan call succeeds, so on failure the caller's string keeps its
// old content. It reports no error itself: GetScanFieldText does that, while StoreScanField uses
// it for quiet reads before and after a store.
bool GetFieldText(CScanParams* plan, const SScanItemRef& ref, EScanField field, std::string* text) {
    if (IsOwnField(field)) {
        bool own = false;
        bool ok = false;
        if (IsRange(ref))
            ok = GetRangeOwn(plan, ref, field, &own);
        else
            ok = field == kScanFieldOwnN
                     ? ScanLB_GetItemNOwn(plan, ref.kind.kind, ref.number, ref.scanning, &own)
                     : ScanLB_GetItemLOwn(plan, ref.kind.kind, ref.number, ref.scanning, &own);
        if (ok)
            *text = own ? "1" : "0";
        return ok;
    }
    // The plan writes into a fixed buffer whose size goes along with each call; the string is
    // assigned from it after success only.
    char buffer[kTextSize] = "";
    const bool ok = IsRange(ref) ? GetRangeText(plan, ref, field, buffer, sizeof buffer)
                                 : GetGroupText(plan, ref, field, buffer, sizeof buffer);
    if (ok)
        *text = buffer;
    return ok;
}

bool SetFieldText(CScanParams* plan, const SScanItemRef& ref, EScanField field,
                  const std::string& text) {
    if (IsOwnField(field)) {
        // Only the exact text "1" switches the flag on. "0", an empty text and " 1" all switch it
        // off, without an error.
        const bool own = text == "1";
        if (IsRange(ref))
            return SetRangeOwn(plan, ref, field, own);
        return field == kScanFieldOwnN
                   ? ScanLB_SetItemNOwn(plan, ref.kind.kind, ref.number, ref.scanning, own)
                   : ScanLB_SetItemLOwn(plan, ref.kind.kind, ref.number, ref.scanning, own);
    }
    return IsRange(ref) ? SetRangeText(plan, ref, field, text.c_str())
                        : SetGroupText(plan, ref, field, text.c_str());
}

// ---- the item's whole entry, to tell whether a store changed it

struct SEntry {
    // EntryOf fills at most one of the three, chosen by the kind's family. All three stay empty
    // when a layer or border item is not found.
    std::optional<ScanRealTable> real;
    std::optional<ScanIntTable> ints;
    std::optional<ScanLBItem> item;
    // Compares the three members in turn. An empty optional differs from a filled one, so an entry
    // that appears or vanishes between two snapshots counts as a change.
    bool operator==(const SEntry&) const = default;
};

// Takes a copy, not a reference, so that a later store cannot alter the snapshot. For a global
// kind it is the whole table, so a change to another slot or to the shared unit shows up too. The
// kind is used as an index without a test here; ScanItemRefOf has checked it with ScanKindInRange.
SEntry EntryOf(const CScanParams* plan, const SScanItemRef& ref) {
    SEntry entry;
    if (ref.InLBItem()) {
        // Number and scanning together identify an item: group 1 of the one-dimensional scannings
        // and group 1 of 2D scanning 2 are different entries.
        for (const auto& item : plan->lbItems[ref.kind.kind])
            if (item->number == ref.number && item->scanning == ref.scanning)
                entry.item = *item;
    } else if (ref.kind.IsInteger()) {
        entry.ints = plan->intTables[ref.kind.kind];
    } else {
        entry.real = plan->realTables[ref.kind.kind];
    }
    return entry;
}

// The check the plan does not make; empty when the text may go to the plan.
std::string CheckBeforePlan(const SScanItemRef& ref, EScanField field, const std::string& text) {
    long long value = 0;
    if (IsLayerGroup(ref)) {
        // The comparison relies on start, step and end standing next to each other in EScanField.
        // Only whether the text parses matters here; the number itself is dropped and the plan
        // reads the text again. A group's N, L and flags pass unchecked.
        if (field >= kScanFieldStart && field <= kScanFieldEnd && !ParseWholeNumber(text, &value))
            return "Please enter a number";
        return {};
    }
    if (!IsRange(ref))
        return {};
    // The limits come from the table of integer kinds, so a range's N and L obey the same bounds
    // as the two kinds that scan these quantities. Both ends are allowed values.
    if (field == kScanFieldN || field == kScanFieldL) {
        const ScanIntKindInfo& bounds =
            kScanIntKindInfo[field == kScanFieldN ? SCAN_INT_COLLOCATION_POINTS
                                                  : SCAN_INT_TERM_COUNT];
        if (!ParseWholeNumber(text, &value))
            return "Please enter a number";
        if (value < bounds.minimum || value > bounds.maximum)
            return BetweenMessage(bounds.minimum, bounds.maximum);
        return {};
    }
    // A text that is no whole number goes to the plan, which names what is wrong with it.
    if (ref.kind.IsInteger() && (field == kScanFieldStart || field == kScanFieldEnd) &&
        ParseWholeNumber(text, &value)) {
        // Only start and end are held to the kind's bounds, ends included. The step goes to the
        // plan as typed, since it is a distance and not a value of the kind.
        const ScanIntKindInfo& bounds = kScanIntKindInfo[ref.kind.kind];
        if (value < bounds.minimum || value > bounds.maximum)
            return BetweenMessage(bounds.minimum, bounds.maximum);
    }
    return {};
}

// A global parameter has one unit for the kind, while a layer group or border has its own. That is
// why the parameter above such items is no unit item, but the items are.
bool IsUnitKindForItem(const SScanItemRef& ref) {
    return ref.item == EScanFieldItem::kLayerGroup || ref.item == EScanFieldItem::kBorder ||
           (ref.item == EScanFieldItem::kParameter && ref.kind.type == kItemTypeGlobal);
}

} // namespace

// Climbs from the node to the parameter that gives the kind and, for layers and borders, to the
// item that gives the number. A range in slot 0 of layer group 2 in 2D scanning 3 yields kRange
// with number 2, scanning 3 and slot 0. Nodes that name no entry yield an empty reference.
SScanItemRef ScanItemRefOf(const CScanPlanTree& tree, ScanNode node) {
    SScanItemRef ref;
    if (node == kNoScanNode || !tree.Exists(node) || node == CScanPlanTree::kTop)
        return ref;
    const int type = tree.TypeOf(node);
    ScanNode parameter = kNoScanNode;
    ScanNode item = kNoScanNode;
    if (type == kItemTypeGlobal || type == kItemTypeLayer || type == kItemTypeBorder) {
        ref.item = EScanFieldItem::kParameter;
        parameter = node;
    } else if (type == kScanItemLBItem) {
        item = node;
        parameter = tree.GetParent(node);
    } else if (type == kScanItemRange && tree.GetParent(node) != CScanPlanTree::kTop) {
        // The "No scanning" line also has the type of a range but hangs directly under the top, so
        // the condition keeps it out of this branch.
        ref.item = EScanFieldItem::kRange;
        ref.slot = tree.IndexOf(node);
        const ScanNode parent = tree.GetParent(node);
        if (tree.TypeOf(parent) == kScanItemLBItem) {
            item = parent;
            parameter = tree.GetParent(parent);
        } else {
            parameter = parent;
        }
    } else {
        return ref;
    }
    ref.kind = ScanKindOf(tree.GetItemId(parameter));
    // An item must belong to a layer or border kind, and such a kind must come with an item. On a
    // mismatch a fresh reference is returned, because this one may already carry a range's item
    // and slot.
    if (!ScanKindInRange(ref.kind) || (item != kNoScanNode) != ref.kind.IsLayerOrBorder())
        return SScanItemRef();
    if (item != kNoScanNode) {
        ref.number = tree.IndexOf(item);
        // A range keeps kRange and merely borrows its parent's number; only a selected item node
        // is named after its kind here.
        if (ref.item != EScanFieldItem::kRange)
            ref.item = ref.kind.type == kItemTypeLayer ? EScanFieldItem::kLayerGroup
                                                       : EScanFieldItem::kBorder;
    }
    ref.scanning = tree.GetScanningNumber(node);
    return ref;
}

// Turns a range into its owner and leaves other items as they are. A range in slot 2 of layer
// group 3 becomes layer group 3 with slot -1; number, scanning and kind carry over, which is what
// the unit functions need.
SScanItemRef ScanUnitItemOf(const SScanItemRef& ref) {
    SScanItemRef unit = ref;
    if (ref.item == EScanFieldItem::kRange) {
        unit.slot = -1;
        unit.item = !ref.InLBItem()                   ? EScanFieldItem::kParameter
                    : ref.kind.type == kItemTypeLayer ? EScanFieldItem::kLayerGroup
                                                      : EScanFieldItem::kBorder;
    }
    return IsUnitKindForItem(unit) ? unit : SScanItemRef();
}

bool ScanItemHasField(const SScanItemRef& ref, EScanField) {
    return ref.item == EScanFieldItem::kRange || ref.item == EScanFieldItem::kLayerGroup;
}

bool GetScanFieldText(CScanParams* plan, const SScanItemRef& ref, EScanField field,
                      std::string* text) {
    if (plan == nullptr || !ScanItemHasField(ref, field))
        return false;
    const bool ok = GetFieldText(plan, ref, field, text);
    ReportScanParamsError(plan, ok);
    return ok;
}

SScanStoreOutcome StoreScanField(CScanParams* plan, const SScanItemRef& ref, EScanField field,
                                 const std::string& text) {
    SScanStoreOutcome outcome;
    // An item without fields gives the default outcome: not refused, not changed and with an empty
    // shown text.
    if (plan == nullptr || !ScanItemHasField(ref, field))
        return outcome;
    // The snapshot and the old N or L must be taken before the setter runs, as both are compared
    // with the plan's state after it.
    const SEntry before = EntryOf(plan, ref);
    std::string oldN;
    const bool rangeCount = IsRange(ref) && (field == kScanFieldN || field == kScanFieldL);
    if (rangeCount)
        GetFieldText(plan, ref, field, &oldN);

    outcome.message = CheckBeforePlan(ref, field, text);
    if (!outcome.message.empty()) {
        outcome.refused = true;
    } else {
        // The plan keeps its last failure's code: a failure that sets none must not be taken
        // for the one before it.
        plan->errorCode = SCAN_NO_ERROR;
        if (!SetFieldText(plan, ref, field, text)) {
            // A setter that returns false has three readings: no code set means an unknown unit, a
            // code with a text means a refusal to show, and a code without a text leaves the
            // outcome unrefused.
            if (plan->errorCode == SCAN_NO_ERROR) {
                // A unit name of another group than the parameter's ("5 deg" for a length),
                // which the plan refuses without a code.
                outcome.refused = true;
                outcome.message = "Unknown unit string";
            } else if (const char* why = Scan_GetErrorText(plan); why != nullptr && *why) {
                outcome.refused = true;
                outcome.message = why;
            }
            // A code without a text is a lookup that found nothing: no failure to the person.
        }
    }
    // What the plan holds now: the new value, or after a refusal the one it kept.
    GetFieldText(plan, ref, field, &outcome.shown);
    // Compares whole entries, not the one field, so a text that also switches the unit counts as a
    // change even if the field reads as before.
    outcome.changed = !(EntryOf(plan, ref) == before);
    // Both sides are texts formatted by the plan, so retyping the same count in another form
    // leaves the defaults alone. A refused text leaves them alone as well. The cast below is
    // harmless, since CheckBeforePlan held the count to int bounds.
    if (rangeCount && !outcome.refused && outcome.shown != oldN) {
        long long value = 0;
        if (ParseWholeNumber(outcome.shown, &value))
            (field == kScanFieldN ? Scan_SetDefaultN : Scan_SetDefaultL)(plan,
                                                                         static_cast<int>(value));
    }
    return outcome;
}

std::vector<std::string> ScanUnitChoices(const SScanItemRef& unitItem) {
    const SScanKindOf& of = unitItem.kind;
    if (unitItem.item == EScanFieldItem::kNone)
        return {};
    // The kind number must be read together with the type: a layer or border kind may share its
    // number with SCAN_REAL_PERIOD or SCAN_REAL_WAVELENGTH and still has to be offered both
    // fractions.
    const bool global = of.type == kItemTypeGlobal;
    switch (of.valueKind) {
    case 3: {
        std::vector<std::string> units = {"A", "nm", "mkm", "mm", "m"};
        // A period in fractions of itself, a wavelength in fractions of itself, would have
        // no length.
        if (!(global && of.kind == SCAN_REAL_PERIOD))
            units.push_back("1/period");
        if (!(global && of.kind == SCAN_REAL_WAVELENGTH))
            units.push_back("1/wavelength");
        return units;
    }
    case 4:
        return {"deg", "grad", "radian"};
    case 5:
        return {"1/mm"};
    default:
        return {};
    }
}

std::string ScanUnitNameOf(CScanParams* plan, const SScanItemRef& unitItem) {
    if (plan == nullptr || unitItem.item == EScanFieldItem::kNone || unitItem.kind.IsInteger())
        return {};
    char name[20] = "";
    const bool ok = unitItem.InLBItem()
                        ? ScanLB_GetUnitName(plan, unitItem.kind.kind, unitItem.number,
                                             unitItem.scanning, name, sizeof name)
                        : ScanReal_GetUnitName(plan, unitItem.kind.kind, name, sizeof name);
    ReportScanParamsError(plan, ok);
    return ok ? name : "";
}

bool SetScanUnit(CScanParams* plan, const SScanItemRef& unitItem, const std::string& unitName) {
    // The same three tests as in ScanUnitNameOf: without a plan, an item or a real value there is
    // no unit to work on, and nothing is reported.
    if (plan == nullptr || unitItem.item == EScanFieldItem::kNone || unitItem.kind.IsInteger())
        return false;
    int code = 0;
    // The name is turned into the plan's code before any setter runs, so an unknown name leaves
    // the entry's unit as it was.
    if (!Scan_ParseUnit(plan, &code, unitName.c_str())) {
        ReportScanParamsError(plan, false);
        return false;
    }
    const bool ok = unitItem.InLBItem() ? ScanLB_SetUnit(plan, unitItem.kind.kind, unitItem.number,
                                                         unitItem.scanning, code)
                                        : ScanReal_SetUnit(plan, unitItem.kind.kind, code);
    ReportScanParamsError(plan, ok);
    return ok;
}

// Reads blanks, one optional sign, digits and blanks again, and writes the value only if that uses
// up the text. " -12 " gives -12, while "12 nm", "1 2", "+" and an empty text fail and leave the
// caller's value untouched.
bool ParseWholeNumber(const std::string& text, long long* value) {
    size_t at = 0;
    const auto blank = [&](size_t i) { return text[i] == ' ' || text[i] == '\t'; };
    while (at < text.size() && blank(at))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    const size_t digits = at;
    long long v = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Far beyond any count or layer number: refused rather than wrapped.
        if (v > 100000000000000000LL)
            return false;
        // The bound tested above keeps this sum well inside the 64-bit range, so neither it nor
        // the negation at the end can overflow.
        v = v * 10 + (text[at] - '0');
    }
    if (at == digits)
        return false;
    while (at < text.size() && blank(at))
        ++at;
    if (at != text.size())
        return false;
    *value = negative ? -v : v;
    return true;
}
