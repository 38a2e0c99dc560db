/*
 * Packs the fields that name a graph function into one 64-bit key and takes them out again. The
 * three packers differ in the parameter class they hand to Pack, and the two without an item
 * number store 0 there. The shifts and masks of packing and unpacking must stay equal, since keys
 * also stand in stored files.
 */
#include "gui/core/function_key.h"

namespace {

// Each mask keeps a field inside its own bits, so an oversized value loses its high bits instead
// of spilling into the next field: a range of 256 is stored as 0.
FunctionKey Pack(int id, int parameterClass, int kind, int item, int scanning, int range,
                 int orderOrStep, int variant, int fixedStep) {
    // Built unsigned so that the top byte may take the sign bit without overflow.
    uint64_t key = (static_cast<uint64_t>(id) & 0x7F) << 8;
    key |= (static_cast<uint64_t>(variant) & 0x3) << 15;
    key |= (static_cast<uint64_t>(parameterClass) & 0x3) << 17;
    key |= (static_cast<uint64_t>(kind) & 0x1F) << 19;
    key |= (static_cast<uint64_t>(range) & 0xFF) << 24;
    key |= (static_cast<uint64_t>(item) & 0xFF) << 32;
    key |= (static_cast<uint64_t>(orderOrStep) & 0xFF) << 40;
    key |= (static_cast<uint64_t>(scanning) & 0xFF) << 48;
    key |= (static_cast<uint64_t>(fixedStep) & 0xFF) << 56;
    return static_cast<FunctionKey>(key);
}

int Field(uint64_t key, int shift, uint64_t mask) {
    return static_cast<int>((key >> shift) & mask);
}

// The cast through int8_t brings back the sign: a fixed step of -1 is stored as 0xFF and comes
// back as -1. Values from -128 to 127 survive, while 128 would come back as -128.
int SignedByte(uint64_t key, int shift) {
    return static_cast<int>(static_cast<int8_t>(static_cast<uint8_t>((key >> shift) & 0xFF)));
}

} // namespace

FunctionKey PackFunctionKeyReal(int id, int kind, int scanning, int range, int orderOrStep,
                                int variant, int fixedStep) {
    return Pack(id, FUNCTION_KEY_CLASS_REAL, kind, 0, scanning, range, orderOrStep, variant,
                fixedStep);
}

FunctionKey PackFunctionKeyInt(int id, int kind, int scanning, int range, int orderOrStep,
                               int variant, int fixedStep) {
    return Pack(id, FUNCTION_KEY_CLASS_INT, kind, 0, scanning, range, orderOrStep, variant,
                fixedStep);
}

FunctionKey PackFunctionKeyItem(int id, int kind, int item, int scanning, int range,
                                int orderOrStep, int variant, int fixedStep) {
    return Pack(id, FUNCTION_KEY_CLASS_ITEM, kind, item, scanning, range, orderOrStep, variant,
                fixedStep);
}

void UnpackFunctionKey(FunctionKey key, SFunctionKeyFields* out) {
    const uint64_t k = static_cast<uint64_t>(key);
    out->id = Field(k, 8, 0x7F);
    out->variant = Field(k, 15, 0x3);
    out->parameterClass = Field(k, 17, 0x3);
    out->kind = Field(k, 19, 0x1F);
    out->range = Field(k, 24, 0xFF);
    out->item = Field(k, 32, 0xFF);
    out->orderOrStep = SignedByte(k, 40);
    out->scanning = Field(k, 48, 0xFF);
    out->fixedStep = SignedByte(k, 56);
}

SFunctionKeyFields UnpackFunctionKey(FunctionKey key) {
    SFunctionKeyFields fields;
    UnpackFunctionKey(key, &fields);
    return fields;
}
