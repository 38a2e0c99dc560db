// The value fields of the scanning view over the plan, without the toolkit: which plan entry
// the tree's selected item names, the texts the fields show, the store of one typed field into
// the plan, and the measurement units an item offers.
//
// A range shows start, step, end, N and L with its two own-value flags; a layer group its layer
// interval (start, step, end) and, hidden, its N, L and flags; a border, a parameter and a root
// have no field. Texts are the plan's own (its text functions parse, convert units and format),
// with these checks before the plan is asked, where the plan would store a wrong value without
// a word:
// - N and L of a range are whole numbers within the bounds of the integer kinds "Number of
//   collocation points" and "Maximal number of  +/- terms or orders";
// - the start and end of a range of an integer kind lie within the kind's bounds (the plan
//   would take any 32-bit number, and saturate a longer one);
// - a layer group's interval is a whole number (the plan reads the leading digits of any text,
//   letters as 0).
//
//   const SScanItemRef item = ScanItemRefOf(tree, tree.GetSelection());
//   const SScanStoreOutcome done = StoreScanField(plan, item, kScanFieldStart, "500 nm");
//   if (done.refused) show(done.message); else edit.SetValue(done.shown);
#pragma once

#include "gui/editor/scan_plan_tree.h"

#include <string>
#include <vector>

class CScanParams;

// What a tree item is to the value fields.
enum class EScanFieldItem {
    kNone,       // no item, a root, "No scanning"
    kParameter,  // a global, layer or border parameter
    kLayerGroup, // an item of a layer kind
    kBorder,     // an item of a border kind
    kRange,      // a range of a global parameter, a layer group or a border
};

// The plan entry an item names.
struct SScanItemRef {
    EScanFieldItem item = EScanFieldItem::kNone;
    SScanKindOf kind; // the parameter's
    int number = 0;   // the layer group's or border's number (also for its ranges)
    int scanning = 0; // 0 one-dimensional, n in 2D scanning n
    int slot = -1;    // a range's slot
    // A range of a layer group or border (or the group or border itself).
    bool InLBItem() const { return kind.IsLayerOrBorder(); }
};
SScanItemRef ScanItemRefOf(const CScanPlanTree& tree, ScanNode node);
// The item whose unit the unit list shows: a global parameter, a layer group or a border as
// they are, a range's parent; none for anything else (a layer or border parameter, a root).
SScanItemRef ScanUnitItemOf(const SScanItemRef& ref);

enum EScanField {
    kScanFieldStart,
    kScanFieldStep,
    kScanFieldEnd,
    kScanFieldN,
    kScanFieldL,
    kScanFieldOwnN, // the texts "1" (own value) and "0"
    kScanFieldOwnL,
};
// A range and a layer group have every field; a border, a parameter and a root none.
bool ScanItemHasField(const SScanItemRef& ref, EScanField field);
// The field as the plan formats it: a real kind's values with its decimals, the step as its
// absolute value, own flags as "1" or "0". False (nothing written) when the plan call failed;
// the failure goes to ReportScanParamsError.
bool GetScanFieldText(CScanParams* plan, const SScanItemRef& ref, EScanField field,
                      std::string* text);

struct SScanStoreOutcome {
    // The plan refused the text: nothing was stored and `message` says why.
    bool refused = false;
    std::string message;
    // The item's entry in the plan (values, unit, N, L, flags) differs from before.
    bool changed = false;
    // The field's stored value as the plan formats it (after a refusal, the value it kept).
    std::string shown;
};
// Hands the text (or "1"/"0" for an own flag) to the plan's setter of the item and reads the
// stored value back. A number followed by a unit name of the parameter's group switches the
// parameter's or item's unit first; a step takes the sign of the direction from start to end.
// A plan error without a text counts as stored. When the N or L of a range changed, the plan's
// default N or L becomes the new value (it applies to every range without its own value until
// the defaults are set from the input again). An item without the field: stored, unchanged.
SScanStoreOutcome StoreScanField(CScanParams* plan, const SScanItemRef& ref, EScanField field,
                                 const std::string& text);

// The units an item offers, in the unit list's order: none for integer kinds and those without
// unit; lengths "A", "nm", "mkm", "mm", "m", "1/period" (not for the global "Period") and
// "1/wavelength" (not for the global "Wavelength"); angles "deg", "grad", "radian"; the
// frequency "1/mm".
std::vector<std::string> ScanUnitChoices(const SScanItemRef& unitItem);
// The item's unit name; empty for none (the failure goes to ReportScanParamsError).
std::string ScanUnitNameOf(CScanParams* plan, const SScanItemRef& unitItem);
// Switches the item's unit, converting the values of its ranges; false when the plan refused
// (reported through ReportScanParamsError) or the name is no unit.
bool SetScanUnit(CScanParams* plan, const SScanItemRef& unitItem, const std::string& unitName);

// A whole decimal number, blanks around it allowed; false for anything else or beyond 64 bits.
bool ParseWholeNumber(const std::string& text, long long* value);
