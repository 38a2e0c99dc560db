// The description records of a parameter block's static table.
//
// Every block class has one table of SParamDesc entries, one per parameter member: kind, unit
// family and base unit, range, digits, where the member lies inside the block object, its name
// and, for arrays, which integer member gives the length. The table order is the order of
// initialisation, storage and reading, and so the order of the block's byte-stream form.
//
// Tables are written with the builders below, for example
//
//   MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0.01, 1e11, 12, 4), InitScalarShape(),
//                 LVX_PARAM_OFFSET(CInParams, m_wavelength), "wavelength")
//
// All builders are constexpr, so a table of them is complete before any code runs.
#pragma once

#include "model/units.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class CParam;

// Value kinds of a description.
enum ParamKind : int32_t {
    PARAM_KIND_REAL = 0,
    PARAM_KIND_INT = 1,
    PARAM_KIND_ENUM = 2,
    PARAM_KIND_STRING = 3,
};

// Kinds of an array's size source.
enum SizeSourceKind : int32_t {
    SIZE_FROM_MEMBER = 1, // the value of the integer parameter at the member offset
    SIZE_NONE = 2,
};

// Type and limits of one parameter. Reals keep their range in minimum/maximum, the other kinds
// in intMinimum/intMaximum; both bounds are inclusive and in the base unit.
struct SParamType {
    CUnitId baseUnit;
    int32_t kind = PARAM_KIND_REAL;
    double minimum = 0;
    double maximum = 0;
    int32_t intMinimum = 0;
    int32_t intMaximum = 0;
    int32_t extra = 0;     // set by the enumeration builder; nothing reads it
    int32_t width = 0;     // printf field width in the base unit
    int32_t precision = 0; // decimals in the base unit (rounding and display)
};

// Where an array's length comes from: length = member value × factor + addend.
struct SSizeSource {
    int32_t kind = SIZE_NONE;
    int32_t value = 0; // member offset of the count parameter
    int32_t factor = 1;
    int32_t addend = 0;

    // Builds a source (note the order: addend before factor).
    static constexpr SSizeSource Set(int kind, int value, int addend, int factor) {
        SSizeSource s;
        s.kind = kind;
        s.value = value;
        s.factor = factor;
        s.addend = addend;
        return s;
    }
};

struct SParamShape {
    int32_t arrayFlag = 0; // 0 scalar, 1 array
    SSizeSource sources[3];
};

struct SParamDesc {
    SParamType type;
    int32_t memberOffset = 0; // byte offset of the parameter object inside the block object
    const char* name = "";
    SParamShape shape;

    bool IsArray() const { return shape.arrayFlag != 0; }
    int Kind() const { return type.kind; }
    int Family() const { return type.baseUnit.GetFamily(); }
};

namespace param_desc_detail {

constexpr SParamType RealType(int family, int baseUnit, double min, double max, int width,
                              int precision) {
    SParamType t;
    t.baseUnit = CUnitId(baseUnit, family);
    t.kind = PARAM_KIND_REAL;
    t.minimum = min;
    t.maximum = max;
    t.width = width;
    t.precision = precision;
    return t;
}

} // namespace param_desc_detail

constexpr SParamType InitLengthType(int baseUnit, double min, double max, int width,
                                    int precision) {
    return param_desc_detail::RealType(UNIT_FAMILY_LENGTH, baseUnit, min, max, width, precision);
}

constexpr SParamType InitAngleType(int baseUnit, double min, double max, int width, int precision) {
    return param_desc_detail::RealType(UNIT_FAMILY_ANGLE, baseUnit, min, max, width, precision);
}

constexpr SParamType InitFrequencyType(int baseUnit, double min, double max, int width,
                                       int precision) {
    return param_desc_detail::RealType(UNIT_FAMILY_FREQUENCY, baseUnit, min, max, width, precision);
}

constexpr SParamType InitInverseAmountType(int baseUnit, double min, double max, int width,
                                           int precision) {
    return param_desc_detail::RealType(UNIT_FAMILY_INVERSE_AMOUNT, baseUnit, min, max, width,
                                       precision);
}

constexpr SParamType InitRealType(int baseUnit, double min, double max, int width, int precision) {
    return param_desc_detail::RealType(UNIT_FAMILY_REAL, baseUnit, min, max, width, precision);
}

constexpr SParamType InitIntType(int baseUnit, int min, int max, int width) {
    SParamType t;
    t.baseUnit = CUnitId(baseUnit, UNIT_FAMILY_AMOUNT);
    t.kind = PARAM_KIND_INT;
    t.intMinimum = min;
    t.intMaximum = max;
    t.width = width;
    return t;
}

constexpr SParamType InitEnumType(int baseUnit, int min, int max, int extra) {
    SParamType t;
    t.baseUnit = CUnitId(baseUnit, UNIT_FAMILY_ENUMERATION);
    t.kind = PARAM_KIND_ENUM;
    t.intMinimum = min;
    t.intMaximum = max;
    t.extra = extra;
    t.width = 9;
    return t;
}

constexpr SParamType InitStringType(int baseUnit) {
    SParamType t;
    t.baseUnit = CUnitId(baseUnit, UNIT_FAMILY_STRING);
    t.kind = PARAM_KIND_STRING;
    return t;
}

// {2, 0, 1, 0}: no source.
constexpr SSizeSource InitDefaultSizeSource() {
    return SSizeSource::Set(SIZE_NONE, 0, 0, 1);
}

// The source every array of the suite uses: the count member at that offset, × 1 + 0.
constexpr SSizeSource InitMemberSizeSource(int memberOffset) {
    return SSizeSource::Set(SIZE_FROM_MEMBER, memberOffset, 0, 1);
}

constexpr SParamShape InitScalarShape() {
    SParamShape s;
    s.arrayFlag = 0;
    s.sources[0] = s.sources[1] = s.sources[2] = InitDefaultSizeSource();
    return s;
}

constexpr SParamShape InitArrayShape(SSizeSource source) {
    SParamShape s;
    s.arrayFlag = 1;
    s.sources[0] = source;
    s.sources[1] = s.sources[2] = InitDefaultSizeSource();
    return s;
}

constexpr SParamDesc MakeParamDesc(SParamType type, SParamShape shape, int memberOffset,
                                   const char* name) {
    SParamDesc d;
    d.type = type;
    d.shape = shape;
    d.memberOffset = memberOffset;
    d.name = name;
    return d;
}

namespace param_desc_detail {

template <class Member> constexpr int CheckedOffset(std::size_t offset) {
    static_assert(std::is_base_of_v<CParam, Member>,
                  "a description entry must point at a parameter member");
    return static_cast<int>(offset);
}

} // namespace param_desc_detail

// The member offset of parameter `member` inside block class `Block`, for MakeParamDesc and
// InitMemberSizeSource. Blocks are polymorphic, so offsetof is conditionally supported for
// them; GCC and Clang lay out such single-inheritance classes like any other and answer it
// exactly, and the macro silences their warning locally. Offsets count from the start of the
// block object, which is where its CParamsBlock base lies: a block derives from CParamsBlock
// (directly or through another block) as its first and only polymorphic base.
#define LVX_PARAM_OFFSET(Block, member)                                                            \
    ([]() constexpr {                                                                              \
        _Pragma("GCC diagnostic push") _Pragma(                                                    \
            "GCC diagnostic ignored \"-Winvalid-offsetof\"") return ::param_desc_detail::          \
            CheckedOffset<std::remove_cvref_t<decltype(Block::member)>>(offsetof(Block, member));  \
        _Pragma("GCC diagnostic pop")                                                              \
    }())
