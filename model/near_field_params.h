// CNearFieldParams: the near-field results of a computation.
//
// The near field on the upper side of the top border ("Upper border, top side" in exports)
// and, when twoSides is set, on the lower side of the lowest border ("Lower border, bottom
// side"); filled says that the record holds near-field data at all (an export of an unfilled
// record reports "Nothing to export!").
//
// Stream form: twoSides u8, filled u8, the upper side, then the lower side only when twoSides
// is non-zero (CNearFieldSideParams stream forms).
#pragma once

#include "model/near_field_side_params.h"

#include <cstdint>
#include <cstdio>

class CStorage;

class CNearFieldParams {
public:
    // Empty, both flags clear.
    CNearFieldParams() = default;
    virtual ~CNearFieldParams() = default;
    // Copies are deep.
    CNearFieldParams(const CNearFieldParams&) = default;
    CNearFieldParams& operator=(const CNearFieldParams&) = default;

    // Frees both sides and clears both flags.
    void Free();

    void Store(CStorage* stream) const;
    // Free, then the stream form; a damaged side fails with CLvxException 1 and leaves the
    // record empty.
    void Load(CStorage* stream);
    // The text form of a near-field report: nothing for a record without data; else
    // "Upper border, top side:\n" and the upper side's text, and for a record with a lower
    // side "\nLower border, bottom side:\n" and its text.
    void WriteText(FILE* f) const;

    uint8_t twoSides = 0;
    CNearFieldSideParams upper;
    CNearFieldSideParams lower;
    uint8_t filled = 0;
};
