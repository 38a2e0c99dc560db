// ColumnId: the 32-bit key that names a result-table column completely.
//
//   bit 0       scan-step column (the column shows the scan step, not a quantity)
//   bits 1-5    output quantity, 0 … 22 (output_quantity.h)
//   bit 6       the quantity exists per order (copied from its row when the key is made)
//   bit 7       transmitted order ('T'); clear for a reflected order ('R')
//   bits 8-21   diffraction order + 10000, modulo 16384
//   bit 22      unitless: the caption names no unit
//   bits 23-24  angle unit: 0 "deg", 1 "grad", 2 "radian"
//   bit 25      exponential: values printed with "%.*le" instead of "%.*lf"
//   bits 26-30  digits after the point, 0 … 31
//   bit 31      always 0
//
// Orders −10000 … 6383 survive the packing; keys are made only for orders in that range.
// Table definitions store a key as lower-case hexadecimal text ("%x").
#pragma once

#include <cstdint>
#include <string>

using ColumnId = uint32_t;

// Packs the fields; the has-order bit comes from the quantity's row, every other field is
// masked to its width.
ColumnId ColumnId_Make(bool scanStep, int quantity, bool transmitted, int order, bool unitless,
                       int angleUnit, bool exponential, int digits);

int ColumnId_IsScanStep(ColumnId id);
int ColumnId_GetQuantity(ColumnId id);
int ColumnId_HasOrder(ColumnId id);
int ColumnId_IsTransmitted(ColumnId id);
int ColumnId_GetOrder(ColumnId id);
int ColumnId_IsUnitless(ColumnId id);
int ColumnId_GetAngleUnit(ColumnId id);
int ColumnId_IsExponential(ColumnId id);
int ColumnId_GetDigits(ColumnId id);

// True when bits 0 to 21 agree: the same column apart from its unit and number format.
bool ColumnId_SameQuantity(ColumnId a, ColumnId b);

// The long caption: "%s (Order: %d, %c)" (name, order, 'R' or 'T') for a key with the
// has-order bit, else the name. Returns out.
const std::string& ColumnId_FormatName(ColumnId id, std::string& out);
// The short caption: "Scan Step" for a scan-step key; otherwise the short name, with
// "(%d,%c)" for a key with the has-order bit and ",<unit>" unless unitless. An angle unit
// outside 0 … 2 names no unit. Returns out.
const std::string& ColumnId_FormatCaption(ColumnId id, std::string& out);

// "%x": lower-case hexadecimal without prefix or leading zeros. Returns out.
const std::string& ColumnId_ToHexText(ColumnId id, std::string& out);
// What "%x" scanning reads: leading white space, an optional sign, an optional "0x", then
// hexadecimal digits up to the first other character; a value beyond 32 bits saturates at
// 0xffffffff, a minus sign negates modulo 2^32. A text without hexadecimal digits gives 0.
ColumnId ColumnId_FromHexText(const std::string& text);
