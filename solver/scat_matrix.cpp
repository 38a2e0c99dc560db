/*
 * Sizes the blocks of one border's scattering matrix and clears them to zero. Bind has to come
 * before Allocate, which reads the perfect and from-below flags that Bind sets to choose the
 * shapes. The from-above, TE and TM switches must be set by then too, since a polarisation that is
 * off is skipped and its blocks stay as they were.
 */
#include "solver/scat_matrix.h"

#include "kernel/grating.h"

namespace {

// Replaces the block by a rows × cols one of zeros.
void Shape(CmplMatrix& m, int rows, int cols) {
    m.Release();
    m.Resize(rows, cols);
    m.Fill(Cmpl(0.0, 0.0));
}

int Count(const OrderRange& r) {
    // Both ends count: orders −2 to 3 give 3 − (−2) + 1 = 6.
    return r.IsEmpty() ? 0 : r.last - r.first + 1;
}

} // namespace

ScatMatrix::ScatMatrix() = default;

ScatMatrix::~ScatMatrix() = default;

void ScatMatrix::Bind(Grating* g, int number, bool fromBelowAtLast) {
    grating = g;
    const int borders = g != nullptr ? g->GetBorderCount() : 0;
    perfect = 0;
    // A null grating counts as zero borders, so any number ends here and g is not dereferenced
    // further down.
    if (number < 1 || number > borders) {
        border = -1;
        fromBelow = 1;
        return;
    }
    border = number - 1;
    if (number == borders) {
        perfect = g->IsPerfectBottom() ? 1 : 0;
        fromBelow = (fromBelowAtLast && !perfect) ? 1 : 0;
    } else {
        fromBelow = 1;
    }
}

void ScatMatrix::SetOrderRanges(int firstUpper, int lastUpper, int firstLower, int lastLower) {
    Allocate(OrderRange(firstUpper, lastUpper, 1), OrderRange(firstLower, lastLower, 1));
}

void ScatMatrix::Allocate(const OrderRange& upper, const OrderRange& lower) {
    upperOrders = upper;
    upperCount = Count(upper);
    // A perfect border keeps its earlier lower range, so l may not match the argument; each use of
    // l below is guarded by the same flag.
    if (!perfect) {
        lowerOrders = lower;
        lowerCount = Count(lower);
    }
    const int u = upperCount;
    const int l = lowerCount;
    for (bool isTM : {false, true}) {
        if (!(isTM ? tm : te))
            continue;
        CmplMatrix& rAbove = ReflectionAbove(isTM);
        CmplMatrix& tDown = TransmissionDown(isTM);
        CmplMatrix& rBelow = ReflectionBelow(isTM);
        CmplMatrix& tUp = TransmissionUp(isTM);
        // All four are released first because not every case reshapes them: a perfect border lit
        // from above gives a new shape to R↑ alone.
        rAbove.Release();
        tDown.Release();
        rBelow.Release();
        tUp.Release();
        if (fromAbove) {
            Shape(rAbove, u, u);
            if (!perfect)
                Shape(tDown, l, u);
        } else if (!perfect) {
            // No waves from above: the blocks keep the column count of the lower side and no
            // rows, so a driver's copy of them moves nothing.
            Shape(rAbove, 0, l);
            Shape(tDown, 0, l);
        }
        if (!perfect) {
            if (fromBelow) {
                Shape(rBelow, l, l);
                Shape(tUp, u, l);
            } else {
                Shape(rBelow, 0, l);
                Shape(tUp, 0, l);
            }
        }
    }
    Shape(upperBetas, u, 1);
    if (!perfect)
        Shape(lowerBetas, l, 1);
}
