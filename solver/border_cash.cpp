/*
 * Both constructors deep-copy slot by slot through one helper, which passes 0 for fixed so that
 * each target allocates its own storage before elements are copied in.
 */
#include "solver/border_cash.h"

CBorderCash::CBorderCash(const CmplMatrix* const sources[kSlotCount]) {
    for (int s = 0; s < kSlotCount; ++s)
        if (sources[s] != nullptr)
            CopyInto(m_matrices[s], *sources[s]);
}

CBorderCash::CBorderCash(const CBorderCash& other) {
    for (int s = 0; s < kSlotCount; ++s)
        CopyInto(m_matrices[s], other.m_matrices[s]);
}

void CBorderCash::CopyInto(CmplMatrix& target, const CmplMatrix& source) {
    target.SetFixedAndResize(source.Rows(), source.Cols(), 0);
    if (source.Count() > 0)
        target.CopyFrom(source);
}
