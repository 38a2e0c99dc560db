// FunctionKey: the 64-bit key that names a graph function within a graph and in the graph
// side files.
//
// Bit layout (bit 0 the least significant); every field is stored as the low bits of the
// value given to the packer:
//
//   0-7    always 0
//   8-14   plottable quantity id 0..44
//   15-16  variant: 0 against a scanned parameter, 1 over the orders of one step against the
//          order number, 2 the same against the orders' diffraction angles
//   17-18  parameter class: 0 integer, 1 real, 3 layer or border parameter
//   19-23  parameter kind within its class
//   24-31  range index
//   32-39  item number (layer or border) of a layer/border parameter, else 0
//   40-47  signed: variant 0 the diffraction order plotted, variants 1 and 2 the step index
//   48-55  number of the 2D scanning of the range, 0 for a 1D scanning
//   56-63  signed: the fixed step of this parameter plus 1 for a function that runs along the
//          other parameter of a 2D scanning, else -1
//
// The files store keys as signed decimals, so a key with fixed step -1 is negative.
#pragma once

#include <cstdint>

using FunctionKey = int64_t;

enum FunctionKeyClass : int {
    FUNCTION_KEY_CLASS_INT = 0,
    FUNCTION_KEY_CLASS_REAL = 1,
    FUNCTION_KEY_CLASS_ITEM = 3,
};

// The unpacked fields, signed fields sign-extended.
struct SFunctionKeyFields {
    int id = 0;
    int variant = 0;
    int parameterClass = 0;
    int kind = 0;
    int item = 0;
    int range = 0;
    int orderOrStep = 0;
    int scanning = 0;
    int fixedStep = 0;
};

FunctionKey PackFunctionKeyReal(int id, int kind, int scanning, int range, int orderOrStep,
                                int variant, int fixedStep);
FunctionKey PackFunctionKeyInt(int id, int kind, int scanning, int range, int orderOrStep,
                               int variant, int fixedStep);
// Note the item before the scanning.
FunctionKey PackFunctionKeyItem(int id, int kind, int item, int scanning, int range,
                                int orderOrStep, int variant, int fixedStep);
void UnpackFunctionKey(FunctionKey key, SFunctionKeyFields* out);
SFunctionKeyFields UnpackFunctionKey(FunctionKey key);
