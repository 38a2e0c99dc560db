#include "model/params_block.h"

#include "model/lvx_exception.h"

#include <new>

CParamsBlock::CParamsBlock(int count, const SParamDesc* table)
    : m_table(table), m_count(count > 0 && table ? count : 0) {}

// The parameters are members of the derived block and are already destroyed here; each one
// freed its own storage. Only the pointer array is left.
CParamsBlock::~CParamsBlock() = default;

CParam* CParamsBlock::GetParamAt(int memberOffset) {
    // The table's offsets count from the start of the block object, where this base lies.
    return reinterpret_cast<CParam*>(reinterpret_cast<char*>(this) + memberOffset);
}

int CParamsBlock::Init() {
    if (m_params)
        throw CLvxException(LVX_REGISTRATION);
    std::unique_ptr<CParam*[]> params(new (std::nothrow) CParam*[static_cast<size_t>(m_count)]);
    if (!params)
        throw CLvxException(LVX_REGISTRATION);
    int i = 0;
    try {
        for (; i < m_count; ++i) {
            CParam* p = GetParamAt(m_table[i].memberOffset);
            params[i] = p;
            p->Attach(this, &m_table[i]);
            p->Init();
        }
    } catch (...) {
        // Parameter i failed part-way; it and those before it give back what they took.
        for (int j = 0; j <= i && j < m_count; ++j)
            params[j]->Release();
        throw;
    }
    m_params = std::move(params);
    return m_count;
}

void CParamsBlock::Release() {
    if (!m_params)
        return;
    for (int i = 0; i < m_count; ++i)
        m_params[i]->Release();
    m_params.reset();
}

void CParamsBlock::CheckInitialized() const {
    if (!m_params)
        throw CLvxException(LVX_REGISTRATION);
}

int CParamsBlock::Write(CStorage* stream) {
    CheckInitialized();
    for (int i = 0; i < m_count; ++i)
        m_params[i]->Write(stream);
    return m_count;
}

int CParamsBlock::Read(CStorage* stream) {
    CheckInitialized();
    // An array's Read sizes the array from its count member itself, after checking that the
    // stream holds that many elements, so that a damaged count cannot allocate first.
    for (int i = 0; i < m_count; ++i)
        m_params[i]->Read(stream);
    return m_count;
}

void CParamsBlock::UpdateSizes() {
    CheckInitialized();
    for (int i = 0; i < m_count; ++i)
        m_params[i]->UpdateSize();
}

CParam* CParamsBlock::GetParam(int i) const {
    CheckInitialized();
    if (i < 0 || i >= m_count)
        throw CLvxException(LVX_OUT_OF_RANGE);
    return m_params[i];
}
