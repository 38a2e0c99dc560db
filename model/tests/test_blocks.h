// Small parameter blocks for the tests of the parameter model: one of each parameter kind,
// declared the way the suite's blocks are (private members, a static description table).
#pragma once

#include "model/buffer_params.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

// An integer count, a length array sized by it (nm, range ±10, 4 decimals) and a string.
class CCountArrayTextBlock : public CParamsBlock {
public:
    CCountArrayTextBlock() : CParamsBlock(3, Table()) {}

    CIntParam& Count() { return m_count; }
    CRealBufParam& Values() { return m_values; }
    CStrParam& Name() { return m_name; }

private:
    static const SParamDesc* Table() {
        static constexpr SParamDesc table[] = {
            MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 0, 100, 5), InitScalarShape(),
                          LVX_PARAM_OFFSET(CCountArrayTextBlock, m_count), "count"),
            MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, -10, 10, 3, 4),
                          InitArrayShape(InitMemberSizeSource(
                              LVX_PARAM_OFFSET(CCountArrayTextBlock, m_count))),
                          LVX_PARAM_OFFSET(CCountArrayTextBlock, m_values), "values"),
            MakeParamDesc(InitStringType(0), InitScalarShape(),
                          LVX_PARAM_OFFSET(CCountArrayTextBlock, m_name), "name"),
        };
        return table;
    }

    // Declared in another order than the table: the table decides the stream order.
    CStrParam m_name;
    CRealBufParam m_values;
    CIntParam m_count;
};

// A block with every kind: enum, real, enum array and a trailing int, for mixed streams.
class CMixedBlock : public CParamsBlock {
public:
    CMixedBlock() : CParamsBlock(5, Table()) {}

    CEnumParam& Mode() { return m_mode; }
    CRealParam& Angle() { return m_angle; }
    CIntParam& Flags() { return m_flagCount; }
    CEnumBufParam& FlagArray() { return m_flags; }
    CIntParam& Tail() { return m_tail; }

private:
    static const SParamDesc* Table() {
        static constexpr SParamDesc table[] = {
            MakeParamDesc(InitEnumType(0, 0, 3, 0), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMixedBlock, m_mode), "mode"),
            MakeParamDesc(InitAngleType(ANGLE_UNIT_DEG, -89.9999, 89.9999, 3, 6), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMixedBlock, m_angle), "angle"),
            MakeParamDesc(InitIntType(0, 0, 20001, 5), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMixedBlock, m_flagCount), "flag count"),
            MakeParamDesc(
                InitEnumType(0, 0, 3, 1),
                InitArrayShape(InitMemberSizeSource(LVX_PARAM_OFFSET(CMixedBlock, m_flagCount))),
                LVX_PARAM_OFFSET(CMixedBlock, m_flags), "flags"),
            MakeParamDesc(InitIntType(0, -5, 5, 3), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMixedBlock, m_tail), "tail"),
        };
        return table;
    }

    CEnumParam m_mode;
    CRealParam m_angle;
    CIntParam m_flagCount;
    CEnumBufParam m_flags;
    CIntParam m_tail;
};

// A table whose second entry describes a real but points at an integer member.
class CMisboundBlock : public CParamsBlock {
public:
    CMisboundBlock() : CParamsBlock(3, Table()) {}

private:
    static const SParamDesc* Table() {
        static constexpr SParamDesc table[] = {
            MakeParamDesc(InitStringType(0), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMisboundBlock, m_text), "text"),
            MakeParamDesc(InitRealType(0, 0, 1, 3, 3), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMisboundBlock, m_number), "number"),
            MakeParamDesc(InitIntType(0, 0, 10, 3), InitScalarShape(),
                          LVX_PARAM_OFFSET(CMisboundBlock, m_other), "other"),
        };
        return table;
    }

    CStrParam m_text;
    CIntParam m_number;
    CIntParam m_other;
};
