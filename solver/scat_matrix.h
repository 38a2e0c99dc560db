// ScatMatrix: the scattering matrix of one border of the grating in the basis of Rayleigh
// orders.
//
// Border b (0 = top) separates medium b above from medium b + 1 below. For a plane wave of
// Rayleigh order o arriving at the border, column o − first of a block holds the complex
// amplitudes of the orders leaving it, row o' − first for order o'. An amplitude multiplies the
// order's plane wave without its Bloch factor, referred to the border's own baseline (y = 0 of
// the profile):
//   above the border (medium b):   e^{i(2πo·x + β_o y)} going up,   e^{i(2πo·x − β_o y)} down;
//   below the border (medium b+1): the same with the β of medium b + 1.
// Blocks, per polarisation (TE: the field is E_z; TM: H_z):
//   R↑  reflection from above:            upper orders out × upper orders in
//   T↑↓ transmission of waves from above:  lower orders out × upper orders in
//   R↓  reflection from below:            lower orders out × lower orders in
//   T↓↑ transmission of waves from below:  upper orders out × lower orders in
// together with the β of every upper and lower order. InterfaceSolver fills it; the separating
// stage driver combines the matrices of all borders through the stack. The class is a container
// with its order bookkeeping; it computes nothing itself.
#pragma once

#include "kernel/plane_wave.h"
#include "model/base/lvx6s_object.h"
#include "solver/cmpl_matrix.h"

#include <cstdint>

class Grating;

class ScatMatrix : public lvx6s_Object {
public:
    // Empty blocks, empty order ranges, not bound; from below, from above, TE and TM on.
    ScatMatrix();
    virtual ~ScatMatrix();
    ScatMatrix(const ScatMatrix&) = delete;
    ScatMatrix& operator=(const ScatMatrix&) = delete;

    // Binds the matrix to border number `border` of the grating, counted from 1 (border index
    // border − 1; −1 when the number is below 1 or above the border count). The last border
    // is perfect when the grating's bottom is perfectly conducting, and then has no
    // from-below problem; otherwise the last border computes the from-below problem only when
    // fromBelowAtLast is set. Every other border computes it.
    void Bind(Grating* grating, int border, bool fromBelowAtLast);
    // Builds both order ranges and allocates the blocks for them.
    void SetOrderRanges(int firstUpper, int lastUpper, int firstLower, int lastLower);
    // Stores the ranges (a perfect border keeps its lower range: there is no medium below) and
    // gives every block of each polarisation that is on its shape (u upper, l lower orders):
    //   from above: R↑ u × u and, unless perfect, T↑↓ l × u;
    //   not from above (and not perfect): R↑ and T↑↓ 0 × l;
    //   unless perfect: R↓ l × l and T↓↑ u × l from below, else both 0 × l;
    //   upper betas u × 1, unless perfect lower betas l × 1.
    // The new blocks hold zeros.
    void Allocate(const OrderRange& upper, const OrderRange& lower);

    // The blocks of a polarisation.
    CmplMatrix& ReflectionAbove(bool tm) { return tm ? reflectAboveTM : reflectAboveTE; }
    CmplMatrix& ReflectionBelow(bool tm) { return tm ? reflectBelowTM : reflectBelowTE; }
    CmplMatrix& TransmissionDown(bool tm) { return tm ? transmitDownTM : transmitDownTE; }
    CmplMatrix& TransmissionUp(bool tm) { return tm ? transmitUpTM : transmitUpTE; }

    Grating* grating = nullptr; // not owned
    int32_t border = -1;        // index of the bound border, 0 = top; −1 when out of range
    OrderRange upperOrders;     // Rayleigh orders of the medium above
    OrderRange lowerOrders;     // Rayleigh orders of the medium below
    int32_t upperCount = 0;
    int32_t lowerCount = 0;
    uint8_t perfect = 0;   // last border over a perfect conductor: no medium below
    uint8_t fromBelow = 1; // compute the response to waves arriving from below
    uint8_t fromAbove = 1; // compute the response to waves arriving from above
    uint8_t te = 1;
    uint8_t tm = 1;

    // In their stored order.
    CmplMatrix reflectAboveTE; // R↑ TE
    CmplMatrix reflectAboveTM; // R↑ TM
    CmplMatrix reflectBelowTE; // R↓ TE
    CmplMatrix reflectBelowTM; // R↓ TM
    CmplMatrix transmitUpTE;   // T↓↑ TE
    CmplMatrix transmitUpTM;   // T↓↑ TM
    CmplMatrix transmitDownTE; // T↑↓ TE
    CmplMatrix transmitDownTM; // T↑↓ TM
    CmplMatrix upperBetas;     // β of each upper order in the medium above, a column
    CmplMatrix lowerBetas;     // β of each lower order in the medium below, a column
    // 1 / sqrt(Re (n_{b+1}² / n_b²)), set by the transmission problem.
    double impedanceFactor = 0.0;
};
