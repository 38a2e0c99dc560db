// The packed item ids of the scanning, step, result and graph trees, and the table of the
// parameters a scanning plan can vary, in the order the trees list them.
//
// An item id is one unsigned 32-bit value kept in a tree item:
//   bits 31..24 tag      free for the tree that uses the id
//   bits 23..20 type     1 global parameter, 2 layer parameter, 3 border parameter; the trees
//                        use further values for their other nodes (4 a scanning range, ...)
//   bits 19..16 subtype  for parameters the value kind: 1 integer, 2 dimensionless real,
//                        3 length, 4 angle, 5 frequency
//   bits 15..0  index    for parameters the kind index within the scanning plan: the integer
//                        kinds (type 1, subtype 1), the real kinds (type 1, other subtypes) or
//                        the layer and border kinds (types 2 and 3)
#pragma once

#include <cstdint>

// Item types of scannable parameters.
inline constexpr int kItemTypeGlobal = 1;
inline constexpr int kItemTypeLayer = 2;
inline constexpr int kItemTypeBorder = 3;

// Value kinds (the subtype of a parameter's id).
inline constexpr int kItemSubtypeInteger = 1;
inline constexpr int kItemSubtypeReal = 2;
inline constexpr int kItemSubtypeLength = 3;
inline constexpr int kItemSubtypeAngle = 4;
inline constexpr int kItemSubtypeFrequency = 5;

// One row of the scannable parameter table.
struct SScanParamItem {
    int type;
    int subtype;
    int index;
};

// Rows 0 to 37 are the scannable parameters in display order; rows 38 and 39 are all zero
// (type 0) and every user skips them.
inline constexpr int kScanParamItemRows = 40;
inline constexpr int kScanParamItemsUsed = 38;
extern const SScanParamItem kScanParamItems[kScanParamItemRows];

// Each value is cut to its field's width.
uint32_t PackItemId(uint32_t type, uint32_t subtype, uint32_t index, uint32_t tag);
// The id of a row of the table with tag 0; rows 0 to 39 (0 for any other).
uint32_t GetScanParamItemId(int row);

inline uint32_t ItemIdTag(uint32_t id) {
    return id >> 24;
}
inline uint32_t ItemIdType(uint32_t id) {
    return (id >> 20) & 0xFu;
}
inline uint32_t ItemIdSubtype(uint32_t id) {
    return (id >> 16) & 0xFu;
}
inline uint32_t ItemIdIndex(uint32_t id) {
    return id & 0xFFFFu;
}
inline uint32_t SetItemIdTag(uint32_t id, uint32_t tag) {
    return (id & 0x00FFFFFFu) | ((tag & 0xFFu) << 24);
}
