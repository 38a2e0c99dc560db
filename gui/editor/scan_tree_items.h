// What the scanning trees (the plan tree of the scanning view and the step tree of the result
// views) show of a scanning plan, shared by both: the item types and ids, the labels, the order
// of the parameters and the grouping of the items of layer and border kinds. No toolkit.
//
// A tree item carries a packed id (gui/core/item_ids.h): tag 0, an item type, a value kind and
// an index. A parameter's id is exactly its row of the scannable-parameter table
// (GetScanParamItemId), so the row of the parameter list, the parameter under
// "1d scannings" and its copies under the 2D roots carry the same value.
//
//   type  item                        label                                         index
//   9     one-dimensional root        "1d scannings"                                0
//   8     2D scanning root            "2d scanning %i"                              50 + n
//                                                                                   (step tree: n)
//   1     global parameter            the kind's long name                          kind
//   2, 3  layer, border parameter     the kind's long name                          kind
//   4     layer group / border        "Layer group %i (layers %i to %i, step %i)"   item number
//                                     / "Border %i"
//   5     range                       "Scan range %i"                               slot
//   5     the single computation      "No scanning"                                 0
//   6     a computed step (step tree)
//
// The number of a 2D scanning is always read from its root's label (the text after
// "2d scanning "), never from the root's index, which keeps the number the root was made with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CScanParams;

// Item types of the scanning trees (1 to 3 are kItemTypeGlobal, kItemTypeLayer and
// kItemTypeBorder of item_ids.h).
inline constexpr int kScanItemLBItem = 4; // a layer group or a border
inline constexpr int kScanItemRange = 5;  // a range, or "No scanning" at the top level
inline constexpr int kScanItemStep = 6;
inline constexpr int kScanItem2DRoot = 8;
inline constexpr int kScanItem1DRoot = 9;

inline constexpr char kScan1DRootLabel[] = "1d scannings";
inline constexpr char kScanNoScanningLabel[] = "No scanning";
// "2d scanning " is the part of a 2D root's label before its number.
inline constexpr int kScan2DLabelPrefixLength = 12;

// The labels.
std::string Scan2DRootLabel(int scanning);
std::string ScanRangeLabel(int number);
std::string ScanLayerGroupLabel(int number, int start, int end, int step);
std::string ScanBorderLabel(int number);
// The number of a 2D root's label: the text after its first 12 characters read as a decimal
// integer (0 when none can be read).
int ScanningNumberOfLabel(const std::string& label);

// The parameter an item id names (types 1 to 3 only).
struct SScanKindOf {
    int type = 0;      // 1 global, 2 layer, 3 border
    int valueKind = 0; // 1 integer, 2 real without unit, 3 length, 4 angle, 5 frequency
    int kind = 0;      // the kind index of its plan family
    // The plan family: integer kinds are the global parameters of value kind 1.
    bool IsInteger() const { return type == 1 && valueKind == 1; }
    bool IsReal() const { return type == 1 && valueKind != 1; }
    bool IsLayerOrBorder() const { return type == 2 || type == 3; }
};
SScanKindOf ScanKindOf(uint32_t itemId);
// The kind index names a kind of its plan family.
bool ScanKindInRange(const SScanKindOf& of);
// The row of the scannable-parameter table whose id equals the item's (the tag left out); -1
// for an item that is no parameter.
int ScanParamTablePosition(uint32_t itemId);
// The kind's long name from the plan's kind tables (ScanReal_GetKindName, ScanInt_GetKindName,
// ScanLB_GetKindName); empty for an item that is no parameter. A failing call goes to
// ReportScanParamsError.
std::string ScanParameterLabel(CScanParams* plan, uint32_t itemId);

// The plan column of an item's ranges: 50 + n in 2D scanning n, the kind's own column
// (22 + kind) in the one-dimensional scanning.
int ScanLBItemColumn(int kind, int scanning);

// One item (a layer group or a border) of a layer/border kind, as the trees list it.
struct SScanLBGroup {
    int number = 0;
    int scanning = 0; // 0 one-dimensional, n for 2D scanning n
    int start = 0;    // the layer interval (a layer group's; a border keeps its number there)
    int end = 0;
    int step = 0;
    int ranges = 0; // used range slots
};
// The items of a layer/border kind in the plan's list order, walked as both trees walk them:
// the first through ScanLB_LocateItem with number -1 (which gives an item a scanning outside
// 0..100 back from its ranges), then ScanLB_GetNextItemEx until no further item. Failing calls
// go to ReportScanParamsError. Empty for a bad kind.
std::vector<SScanLBGroup> ScanLBGroupsOf(CScanParams* plan, int kind);
// The label of an item of kind `kind`: a layer group's (kinds 0 to 7) with its interval, or a
// border's.
std::string ScanLBGroupLabel(int kind, const SScanLBGroup& group);
// Whether a tree lists the item: a layer group always (a one-dimensional one only when the tree
// shows one-dimensional layer groups), a border only with at least one range.
bool ScanLBGroupListed(int kind, const SScanLBGroup& group, bool with1DLayerGroups);
