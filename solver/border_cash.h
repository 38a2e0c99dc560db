// CBorderCash: the eight result matrices of one solved border, kept by the border cache for
// the later borders of its class.
//
// Slot order: R↑ TE, R↓ TE, T↑↓ TE, T↓↑ TE, R↑ TM, R↓ TM, T↑↓ TM, T↓↑ TM (reflection from
// above, from below, transmission downwards, upwards; the four TE blocks, then the four TM).
#pragma once

#include "solver/cmpl_matrix.h"

class CBorderCash {
public:
    enum Slot : int {
        kReflectAboveTE = 0,
        kReflectBelowTE,
        kTransmitDownTE,
        kTransmitUpTE,
        kReflectAboveTM,
        kReflectBelowTM,
        kTransmitDownTM,
        kTransmitUpTM,
        kSlotCount
    };

    // Copies every non-null source into an owning matrix of its shape; a null source leaves
    // its slot an empty matrix.
    explicit CBorderCash(const CmplMatrix* const sources[kSlotCount]);
    // All eight slots copied the same way.
    CBorderCash(const CBorderCash& other);
    CBorderCash& operator=(const CBorderCash&) = delete;
    virtual ~CBorderCash() = default;

    CmplMatrix& GetMatrix(int slot) { return m_matrices[slot]; }
    const CmplMatrix& GetMatrix(int slot) const { return m_matrices[slot]; }

private:
    static void CopyInto(CmplMatrix& target, const CmplMatrix& source);

    CmplMatrix m_matrices[kSlotCount];
};
