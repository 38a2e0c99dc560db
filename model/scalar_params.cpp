/*
 * Binds each scalar parameter to its description. The constructors only hand the views the
 * addresses of the parameter's own fields; Init then checks the description and puts unit and
 * value at their starting state, so it must run before use.
 */
#include "model/scalar_params.h"

#include "model/lvx_exception.h"

namespace {

// The description must be a scalar of the parameter's kind.
void CheckScalarDesc(const SParamDesc* desc, int kind) {
    if (!desc || desc->Kind() != kind || desc->IsArray())
        throw CLvxException(LVX_INIT_FAILED);
}

} // namespace

// The views point at the parameter's own fields; nothing is bound until Init.

CRealParam::CRealParam() : CRealData(&m_value, &m_format) {
    m_format.currentUnit = &m_unit;
}

void CRealParam::Init() {
    // The check comes first, so a refused description leaves the parameter as it was.
    CheckScalarDesc(m_desc, PARAM_KIND_REAL);
    m_format.description = m_desc;
    m_format.precision = m_desc->type.precision;
    m_format.width = m_desc->type.width;
    // Scale 1 fits because the display unit starts as the base unit, in which the value is stored.
    m_format.scale = 1;
    m_unit = m_desc->type.baseUnit;
    m_value = m_desc->type.minimum;
}

CIntParam::CIntParam() : CIntData(&m_value, &m_info) {
    m_info.currentUnit = &m_unit;
}

void CIntParam::Init() {
    CheckScalarDesc(m_desc, PARAM_KIND_INT);
    m_info.description = m_desc;
    m_unit = m_desc->type.baseUnit;
    m_value = m_desc->type.intMinimum;
}

CEnumParam::CEnumParam() : CEnumData(&m_value, &m_info) {
    m_info.currentUnit = &m_unit;
}

void CEnumParam::Init() {
    CheckScalarDesc(m_desc, PARAM_KIND_ENUM);
    m_info.description = m_desc;
    m_unit = m_desc->type.baseUnit;
    m_value = m_desc->type.intMinimum;
}

CStrParam::CStrParam() : CStrData(&m_text, &m_length, &m_info) {
    m_info.currentUnit = &m_unit;
}

CStrParam::~CStrParam() {
    Free();
}

void CStrParam::Init() {
    CheckScalarDesc(m_desc, PARAM_KIND_STRING);
    m_info.description = m_desc;
    m_unit = m_desc->type.baseUnit;
    // Drops a text kept from before a repeated Init.
    Free();
}
