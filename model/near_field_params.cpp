/*
 * Passes printing, release and stream transfer of a near-field record on to its two sides;
 * twoSides decides whether the lower side takes part, and filled whether anything is printed.
 */
#include "model/near_field_params.h"

#include "common/storage.h"

void CNearFieldParams::WriteText(FILE* f) const {
    if (!f || !filled)
        return;
    std::fputs("Upper border, top side:\n", f);
    upper.WriteText(f);
    if (twoSides) {
        std::fputs("\nLower border, bottom side:\n", f);
        lower.WriteText(f);
    }
}

void CNearFieldParams::Free() {
    upper.Free();
    lower.Free();
    twoSides = 0;
    filled = 0;
}

void CNearFieldParams::Store(CStorage* stream) const {
    StorageWrite(&twoSides, 1, 1, stream);
    StorageWrite(&filled, 1, 1, stream);
    upper.Store(stream);
    if (twoSides)
        lower.Store(stream);
}

void CNearFieldParams::Load(CStorage* stream) {
    Free();
    uint8_t two = 0;
    uint8_t full = 0;
    StorageRead(&two, 1, 1, stream);
    StorageRead(&full, 1, 1, stream);
    try {
        upper.Load(stream);
        if (two)
            lower.Load(stream);
    } catch (...) {
        Free();
        throw;
    }
    // Set only after the sides have loaded, so a throw leaves both flags at the 0 from Free.
    twoSides = two;
    filled = full;
}
