// The packed tree item ids and the scannable parameter table, checked against the scanning
// plan's own kind tables: a row that points at the wrong kind names the wrong quantity.
#include "gui/core/item_ids.h"
#include "model/scan_params.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SPackCase {
    uint32_t type, subtype, index, tag, id;
};

TEST(ItemIds, PackCutsEachFieldToItsWidthAndUnpacksAgain) {
    const SPackCase cases[] = {
        {1, 3, 1, 0, 0x130001u},
        {1, 1, 0, 0, 0x110000u},
        {0x14, 0x13, 0x12345, 0x101, 0x1432345u}, // only type 4, subtype 3, 0x2345, tag 1 stay
        {15, 15, 0xFFFF, 0xFF, 0xFFFFFFFFu},
        {0, 0, 0, 0, 0u},
    };
    for (const SPackCase& c : cases) {
        const uint32_t id = PackItemId(c.type, c.subtype, c.index, c.tag);
        EXPECT_EQ(id, c.id) << std::hex << c.type << " " << c.subtype << " " << c.index;
        EXPECT_EQ(ItemIdType(id), c.type & 0xF);
        EXPECT_EQ(ItemIdSubtype(id), c.subtype & 0xF);
        EXPECT_EQ(ItemIdIndex(id), c.index & 0xFFFF);
        EXPECT_EQ(ItemIdTag(id), c.tag & 0xFF);
    }
    EXPECT_EQ(SetItemIdTag(0x130001u, 7), 0x7130001u);
    EXPECT_EQ(ItemIdTag(SetItemIdTag(0x130001u, 7)), 7u);
    EXPECT_EQ(SetItemIdTag(0x7130001u, 0x1FF), 0xFF130001u) << "the tag is cut to 8 bits";
}

TEST(ItemIds, RowsGiveTheirIdsAndTheTwoLastRowsAreEmpty) {
    EXPECT_EQ(GetScanParamItemId(11), 0x130001u); // global, length, real kind 1: the wavelength
    EXPECT_EQ(GetScanParamItemId(5), 0x110000u);
    EXPECT_EQ(GetScanParamItemId(38), 0u);
    EXPECT_EQ(GetScanParamItemId(39), 0u);
    EXPECT_EQ(GetScanParamItemId(40), 0u);
    EXPECT_EQ(GetScanParamItemId(-1), 0u);
}

// The display names the trees show for rows 0 to 37, in order.
const char* const kRowNames[kScanParamItemsUsed] = {
    "Incedent beam width",
    "Incedent beam height",
    "Beam turn",
    "Meridional radius",
    "Sagittal radius",
    "Number of meridional plane sections",
    "Number of sagittal plane sections",
    "Number of meridional plane waves",
    "Number of sagittal plane waves",
    "Wave front radius",
    "Angular divergence",
    "Wavelength",
    "Polar angle",
    "Azimuth angle",
    "Polarization angle",
    "Phase difference",
    "Deviation angle",
    "Constant A.D. or Bragg order number",
    "Number of collocation points",
    "Maximal number of  +/- terms or orders",
    "Vertical shift between borders",
    "Real part of refractive index",
    "Imaginary part of refractive index",
    "Real part of electric permittivity",
    "Imaginary part of electric permittivity",
    "Upper profile horizontal offset",
    "Real part of magnetic permeability",
    "Imaginary part of magnetic permeability",
    "Period",
    "Frequency",
    "Trapezoid or sine trapezoid depth",
    "Profile scaling coefficient",
    "Trapezoid or sine trapezoid ridge",
    "Trapezoid or sine trapezoid land",
    "Trapezoid left angle",
    "Trapezoid right angle",
    "Sine trapezoid left frequency",
    "Sine trapezoid right frequency",
};

// The kind a row names, looked up in the kind table its type and subtype select.
std::string KindName(const SScanParamItem& item) {
    if (item.type == kItemTypeGlobal && item.subtype == kItemSubtypeInteger)
        return item.index < kScanIntKinds ? kScanIntKindInfo[item.index].name : "?";
    if (item.type == kItemTypeGlobal)
        return item.index < kScanRealKinds ? kScanRealKindInfo[item.index].name : "?";
    return item.index < kScanLBKinds ? kScanLBKindInfo[item.index].name : "?";
}

TEST(ItemIds, EveryRowNamesItsParameterInThePlansKindTables) {
    for (int row = 0; row < kScanParamItemsUsed; ++row) {
        const SScanParamItem& item = kScanParamItems[row];
        SCOPED_TRACE(row);
        EXPECT_EQ(KindName(item), kRowNames[row]);
        // Layers own kinds 0 to 7 of the layer and border table, borders 8 to 15.
        if (item.type == kItemTypeLayer) {
            EXPECT_LT(item.index, 8);
        }
        if (item.type == kItemTypeBorder) {
            EXPECT_GE(item.index, 8);
        }
        EXPECT_EQ(GetScanParamItemId(row), PackItemId(item.type, item.subtype, item.index, 0));
    }
}

} // namespace
