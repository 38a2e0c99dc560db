// Output quantities, column keys with their captions and text form, and the plot captions.

#include "model/column_id.h"
#include "model/output_quantity.h"
#include "model/plot_quantity_caption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the 32-bit key that describes an output column, and the tables its texts and plot
// captions come from. One key packs the quantity, order, side, unit and number format; the tests
// build keys, read each field back, and turn keys into long names, short captions and hex text.
// The quantity index links a key to its table row, which also tells for which polarization types
// the quantity is offered. The plot captions form a separate table that agrees with the quantity
// indices only for 0 to 14.
std::string Name(ColumnId id) {
    std::string s;
    return ColumnId_FormatName(id, s);
}

// The result is returned by value, so it stays valid after the local buffer handed to the
// formatter is gone.
std::string Caption(ColumnId id) {
    std::string s;
    return ColumnId_FormatCaption(id, s);
}

std::string Hex(ColumnId id) {
    std::string s;
    return ColumnId_ToHexText(id, s);
}

TEST(ColumnId, EfficiencyOfATransmittedOrder) {
    // The order is stored with 10000 added, so -3 becomes 9997 and negative orders need no sign
    // bit. The scan step, unit and exponential arguments are all zero and leave bits 0 and 23 to
    // 25 clear.
    const ColumnId id = ColumnId_Make(false, 16, true, -3, true, 0, false, 8);
    // Bits 1-5 = 16, bit 6, bit 7, bits 8-21 = 9997, bit 22, bits 26-30 = 8, nothing else.
    const uint32_t expected =
        (16u << 1) | (1u << 6) | (1u << 7) | (9997u << 8) | (1u << 22) | (8u << 26);
    EXPECT_EQ(id, expected);
    EXPECT_EQ(id, 0x20670de0u);
    EXPECT_EQ(Hex(id), "20670de0");
    EXPECT_EQ(Name(id), "Efficiency of order (Order: -3, T)");
    EXPECT_EQ(Caption(id), "Eff.(-3,T)");
}

TEST(ColumnId, CaptionsOfTheFourShapes) {
    // quantity, order, side, unitless, unit -> long and short caption
    struct Case {
        int quantity, order;
        bool transmitted, unitless;
        int unit;
        const char* name;
        const char* caption;
    };
    // The unit appears only in the short caption and only when the key is not unitless: 0 gives
    // "deg", 1 "grad" and 2 "radian". Quantities of an order add the order and T or R to both
    // texts, before the unit.
    const Case cases[] = {
        {12, 0, false, false, 2, "Phase of incident radiation", "Phase of i.r.,radian"},
        {0, 0, false, true, 0, "Energy balance", "Bal."},
        {15, 2, false, false, 1, "Diffraction angle of order (Order: 2, R)", "Theta(2,R),grad"},
        {17, -1, true, false, 0, "Phase (TE) of order (Order: -1, T)", "Phase TE(-1,T),deg"},
        {9, 0, false, true, 0, "Transmited energy", "Trans.En"},
        // An angle unit beyond the three names none.
        {12, 0, false, false, 3, "Phase of incident radiation", "Phase of i.r."},
    };
    for (const Case& c : cases) {
        const ColumnId id =
            ColumnId_Make(false, c.quantity, c.transmitted, c.order, c.unitless, c.unit, false, 4);
        EXPECT_EQ(Name(id), c.name);
        EXPECT_EQ(Caption(id), c.caption);
    }
    // A scan-step key is "Scan Step" whatever else it holds.
    EXPECT_EQ(Caption(ColumnId_Make(true, 16, true, 5, false, 2, true, 31)), "Scan Step");
    EXPECT_EQ(Caption(ColumnId_Make(true, 0, false, 0, false, 0, false, 8)), "Scan Step");
}

TEST(ColumnId, EveryFieldRoundTripsAtItsLimits) {
    struct Case {
        bool scanStep;
        int quantity;
        bool transmitted;
        int order;
        bool unitless;
        int unit;
        bool exponential;
        int digits;
    };
    // The rows put the fields at their smallest and largest values in different mixes, so that a
    // wrong shift or mask shows up in a neighbouring field.
    const Case cases[] = {
        {true, 0, false, -10000, false, 0, false, 0},
        {false, 22, true, 6383, true, 2, true, 31},
        {true, 15, true, 0, true, 1, false, 16},
        {false, 31, false, -1, false, 3, true, 1},
    };
    for (const Case& c : cases) {
        const ColumnId id = ColumnId_Make(c.scanStep, c.quantity, c.transmitted, c.order,
                                          c.unitless, c.unit, c.exponential, c.digits);
        EXPECT_EQ(ColumnId_IsScanStep(id), c.scanStep);
        EXPECT_EQ(ColumnId_GetQuantity(id), c.quantity);
        // No argument sets this flag; it follows from the quantity. Quantity 31 therefore has no
        // order flag, yet its order -1 must still be read back.
        EXPECT_EQ(ColumnId_HasOrder(id), c.quantity >= 15 && c.quantity <= 22);
        EXPECT_EQ(ColumnId_IsTransmitted(id), c.transmitted);
        EXPECT_EQ(ColumnId_GetOrder(id), c.order);
        EXPECT_EQ(ColumnId_IsUnitless(id), c.unitless);
        EXPECT_EQ(ColumnId_GetAngleUnit(id), c.unit);
        EXPECT_EQ(ColumnId_IsExponential(id), c.exponential);
        EXPECT_EQ(ColumnId_GetDigits(id), c.digits);
        // The top bit stays clear even with 31 digits, which fill bits 26 to 30.
        EXPECT_EQ(id >> 31, 0u);
        EXPECT_EQ(ColumnId_FromHexText(Hex(id)), id);
    }
    // Orders -10000 and 6383 are the ends of the 14-bit field.
    EXPECT_EQ((ColumnId_Make(false, 16, false, -10000, true, 0, false, 0) >> 8) & 0x3FFF, 0u);
    EXPECT_EQ((ColumnId_Make(false, 16, false, 6383, true, 0, false, 0) >> 8) & 0x3FFF, 16383u);
    // Fields beyond their width are masked and do not spill into their neighbours.
    const ColumnId wide = ColumnId_Make(false, 0x3F, false, 6384, false, 7, false, 0x3F);
    EXPECT_EQ(ColumnId_GetQuantity(wide), 31);
    EXPECT_EQ(ColumnId_GetOrder(wide), -10000);
    EXPECT_EQ(ColumnId_GetAngleUnit(wide), 3);
    EXPECT_EQ(ColumnId_GetDigits(wide), 31);
    // A clear flag here shows that the surplus bit of unit 7 was dropped.
    EXPECT_EQ(ColumnId_IsExponential(wide), 0);
    EXPECT_EQ(wide >> 31, 0u);
}

TEST(ColumnId, SameQuantityIgnoresUnitAndNumberFormat) {
    const ColumnId a = ColumnId_Make(false, 15, true, 2, false, 0, false, 8);
    // This key differs in the unitless flag, unit, exponential flag and digits all at once and
    // still matches. Below, a change of side, order or scan step alone is enough to break the
    // match.
    EXPECT_TRUE(ColumnId_SameQuantity(a, ColumnId_Make(false, 15, true, 2, true, 2, true, 3)));
    EXPECT_FALSE(ColumnId_SameQuantity(a, ColumnId_Make(false, 15, false, 2, false, 0, false, 8)));
    EXPECT_FALSE(ColumnId_SameQuantity(a, ColumnId_Make(false, 15, true, 3, false, 0, false, 8)));
    EXPECT_FALSE(ColumnId_SameQuantity(a, ColumnId_Make(true, 15, true, 2, false, 0, false, 8)));
}

TEST(ColumnId, HexTextReadsWhatHexScanningReads) {
    struct Case {
        const char* text;
        ColumnId value;
    };
    // Reading skips leading blanks, takes an optional sign and "0x", and stops at the first
    // character that is not a hex digit. A minus sign wraps around, and too large a value sticks
    // at the 32-bit maximum. Text without digits gives 0, which a caller cannot tell from a real
    // "0".
    const Case cases[] = {
        {"20670de0", 0x20670de0u},
        {"  20670DE0 tail", 0x20670de0u},
        {"0x1f", 0x1fu},
        {"ff,12", 0xffu},
        {"-1", 0xffffffffu},
        {"+a", 0xau},
        {"", 0u},
        {"xyz", 0u},
        {"0xg", 0u},
        {"123456789", 0xffffffffu}, // beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnId_FromHexText(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(0x7fffffffu), "7fffffff");
}

TEST(OutputQuantity, TableRowsAndPolarizationMasks) {
    // The tables of expected values are written for 23 rows, so a different count ends the test at
    // once.
    ASSERT_EQ(kOutputQuantityCount, 23);
    for (int q = 0; q < kOutputQuantityCount; ++q) {
        const OutputQuantityInfo* row = OutputQuantity_GetInfo(q);
        // An assertion that stops the test, because the row is dereferenced next.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, q);
        EXPECT_EQ(row->defaultAngleUnit, 0);
        EXPECT_EQ(row->spare, 0);
        EXPECT_EQ(OutputQuantity_HasOrder(q), q >= 15);
        // Only these four quantities carry an angle unit; the others must be marked unitless.
        const bool angle = q == 12 || q == 15 || q == 17 || q == 18;
        EXPECT_EQ(OutputQuantity_IsUnitless(q), angle ? 0 : 1) << q;
    }
    // Each mask is a sum of the polarization bits checked below: 3 is non-polarised plus general
    // (1 + 2), 7 adds TE (4), 11 adds TM (8) instead, and 15 is all four.
    const int masks[kOutputQuantityCount] = {3,  7,  11, 3,  7, 11, 3, 7, 11, 3, 7, 11,
                                             15, 15, 15, 15, 3, 4,  8, 4, 8,  7, 11};
    for (int q = 0; q < kOutputQuantityCount; ++q)
        EXPECT_EQ(OutputQuantity_GetPolarizationMask(q), masks[q]) << q;
    EXPECT_STREQ(OutputQuantity_GetName(10), "Transmited energy (TE)");
    EXPECT_STREQ(OutputQuantity_GetShortName(9), "Trans.En");
    EXPECT_STREQ(OutputQuantity_GetShortName(12), "Phase of i.r.");
    EXPECT_STREQ(OutputQuantity_GetName(22), "Efficiency (TM) of order");

    // Polarization types 0 TE, 1 TM, 2 non-polarised, 3 general select one bit each.
    const int bits[] = {4, 8, 1, 2, 0, 0};
    const int types[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(OutputQuantity_PolarizationBit(types[i]), bits[i]);
    EXPECT_TRUE(OutputQuantity_IsOffered(17, 0));  // phase TE for TE light
    EXPECT_FALSE(OutputQuantity_IsOffered(17, 2)); // but not for non-polarised light
    // Quantity 21 has mask 7 and general polarization has bit 2, which 7 contains. Quantity 17 has
    // mask 4, so bit 1 of non-polarised light finds no match.
    EXPECT_TRUE(OutputQuantity_IsOffered(21, 3));

    // Indices without a row.
    EXPECT_EQ(OutputQuantity_GetInfo(23), nullptr);
    EXPECT_EQ(OutputQuantity_GetInfo(-1), nullptr);
    // A key has five bits for the quantity and can hold up to 31, so these helpers must cope with
    // an index that has no row.
    EXPECT_FALSE(OutputQuantity_HasOrder(31));
    EXPECT_EQ(OutputQuantity_GetPolarizationMask(31), 0);
}

TEST(PlotQuantityCaptions, TypesAndCaptions) {
    for (int i = 0; i < kPlotQuantityCount; ++i)
        EXPECT_EQ(PlotQuantityCaptions[i].type, i);
    // The scalar captions are the long names of quantities 0 to 14.
    for (int i = 0; i <= 14; ++i)
        EXPECT_STREQ(PlotQuantityCaptions[i].caption, OutputQuantity_GetName(i));
    // This order is not that of the output quantities: the diffraction angle is output quantity 15
    // but comes sixth here, as plot type 20. Beyond 14 the two indices must not be interchanged.
    const char* perOrder[] = {"Efficiency",      "Phase (TE)",     "Phase (TM)",
                              "Amplitude (TE)",  "Amplitude (TM)", "Diffraction angle",
                              "Efficiency (TE)", "Efficiency (TM)"};
    for (int k = 0; k < 8; ++k) {
        // The eight captions occur twice, as types 15 to 22 and again as 23 to 30.
        EXPECT_STREQ(PlotQuantityCaptions[15 + k].caption, perOrder[k]);
        EXPECT_STREQ(PlotQuantityCaptions[23 + k].caption, perOrder[k]);
    }
    // Against the diffraction angle the angle itself is not a quantity.
    const char* againstAngle[] = {"Efficiency",     "Phase (TE)",     "Phase (TM)",
                                  "Amplitude (TE)", "Amplitude (TM)", "Efficiency (TE)",
                                  "Efficiency (TM)"};
    for (int k = 0; k < 7; ++k) {
        // Two runs of seven follow, 31 to 37 and 38 to 44, which makes 45 the first index without
        // a caption.
        EXPECT_STREQ(PlotQuantityCaptions[31 + k].caption, againstAngle[k]);
        EXPECT_STREQ(PlotQuantityCaptions[38 + k].caption, againstAngle[k]);
    }
    EXPECT_STREQ(PlotQuantity_GetCaption(20), "Diffraction angle");
    // An index outside the table gives an empty string and not a null pointer, which this
    // comparison would reject.
    EXPECT_STREQ(PlotQuantity_GetCaption(45), "");
    EXPECT_STREQ(PlotQuantity_GetCaption(-1), "");
}

} // namespace
