/*
 * Describes a layer's 13 parameters in one static table and manages the layer's counted reference
 * into the border pool. The border methods share two fields, the slot index and the pool pointer,
 * and SetBorder and NewBorder need the pool to be bound first. Whenever a reference is dropped,
 * the index has already been changed, so it does not go on naming a slot the layer has given up.
 */
#include "model/layer_params.h"

#include "model/border_pool.h"
#include "model/lvx_exception.h"

const SParamDesc* CLayerParams::GetTable() {
    constexpr SParamType constant = InitRealType(REAL_UNIT_PLAIN, 0, 10000, 5, 12);
    // Row order is also the stream order, so moving a row changes the layout of stored layers;
    // keep it in step with Entry.
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, 0.001, 5e12, 10, 5), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_shift), "shift"),
        MakeParamDesc(constant, InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_refractiveIndexIm),
                      "imaginary part of refractive index"),
        MakeParamDesc(constant, InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_refractiveIndexRe),
                      "real part of refractive index"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 2e8, 9, 12), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_permittivityIm),
                      "imaginary part of electric permittivity"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1e8, 1e8, 9, 12), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_permittivityRe),
                      "real part of electric permittivity"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_useCustomPermittivity),
                      "use custom electric permittivity"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, 0, 1e8, 8, 7), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_permeabilityIm),
                      "imaginary part of magnetic permeability"),
        MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -1e8, 1e8, 8, 7), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_permeabilityRe),
                      "real part of magnetic permeability"),
        MakeParamDesc(InitStringType(0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_fileName), "file name"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_useCustomRI), "use custom RI"),
        MakeParamDesc(InitEnumType(0, 0, 2, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_interpolationType),
                      "type of inter/extrapolation"),
        MakeParamDesc(InitLengthType(LENGTH_UNIT_NM, -5e10, 5e10, 11, 4), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_profileOffset), "profile horizontal offset"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CLayerParams, m_opticalConstantSign),
                      "optical constant sign"),
    };
    return table;
}

CLayerParams::CLayerParams() : CParamsBlock(kEntryCount, GetTable()) {}

void CLayerParams::Release() {
    const int slot = m_borderIndex;
    // Cleared before the pool is called, so a second Release finds -1 and drops no reference
    // twice.
    m_borderIndex = -1;
    // The pool can be null here: the list binds none to its top layer, and a failed insertion may
    // release a layer before binding it.
    if (slot >= 0 && m_pool)
        m_pool->Release(slot);
    CParamsBlock::Release();
}

void CLayerParams::SetBorder(int slot) {
    // A negative slot takes no shortcut, so SetBorder(-1) without a pool throws even if the layer
    // has no border.
    if (slot == m_borderIndex && slot >= 0)
        return;
    if (!m_pool)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // The new reference first: a refused slot leaves the layer with the border it holds.
    m_pool->AddRef(slot);
    const int old = m_borderIndex;
    // Any negative slot is stored as -1. Going from slot 2 to 5 calls AddRef(5), stores 5, then
    // calls Release(2).
    m_borderIndex = slot < 0 ? -1 : slot;
    m_pool->Release(old);
}

int CLayerParams::NewBorder() {
    if (!m_pool)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // Dropped first, so that a border freed here hands its slot straight to the new one.
    const int old = m_borderIndex;
    // If the creation below throws, the index stays -1 and a later Release cannot drop the old
    // reference again.
    m_borderIndex = -1;
    m_pool->Release(old);
    m_borderIndex = m_pool->NewBorder();
    return m_borderIndex;
}

CBorderParams* CLayerParams::GetBorder() const {
    // Tested before the pool, so a layer with neither border nor pool reports out of range, not a
    // system error.
    if (m_borderIndex < 0)
        throw CLvxException(LVX_OUT_OF_RANGE);
    if (!m_pool)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return m_pool->GetBorder(m_borderIndex);
}

int RIInterpolationKind(int type) {
    // Negative types fall to 2 as well: -1 and 7 both give 2, while 1 stays 1.
    return type == 0 || type == 1 ? type : 2;
}
