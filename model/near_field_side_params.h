// CNearFieldSideParams: the near field on one side of a border.
//
// For each collocation point p = 1 … n + 1 (n = lastPoint) it holds the point's coordinates
// and, for TE and/or TM, the complex field amplitude and its normal and tangential derivatives,
// each as real and imaginary part. The arrays are indexed by the point number; the TE arrays
// mean something only when hasTE is set, the TM arrays only when hasTM is.
//
// Stream form: lastPoint, hasTE, hasTM (i32 each), collocationX, collocationY, then when hasTE
// the TE amplitudeIm, normalDerivativeIm, tangentialDerivativeIm, amplitudeRe,
// normalDerivativeRe, tangentialDerivativeRe, then when hasTM the same six for TM, every array
// in the CSmartArrayD form (lo, hi, the doubles).
#pragma once

#include "model/smart_array_d.h"

#include <cstdint>
#include <cstdio>

// The field of one polarization on the points of a side.
struct SNearFieldPolarization {
    CSmartArrayD amplitudeRe;
    CSmartArrayD amplitudeIm;
    CSmartArrayD normalDerivativeRe;
    CSmartArrayD normalDerivativeIm;
    CSmartArrayD tangentialDerivativeRe;
    CSmartArrayD tangentialDerivativeIm;

    void Free();
    // Allocates all six arrays for the point numbers 1 … count.
    void Allocate(int count);
    // Imaginary parts first, then real parts.
    void Store(CStorage* stream) const;
    void Load(CStorage* stream);
};

class CNearFieldSideParams {
public:
    CNearFieldSideParams() = default;
    virtual ~CNearFieldSideParams();
    // Copies are deep.
    CNearFieldSideParams(const CNearFieldSideParams&) = default;
    CNearFieldSideParams& operator=(const CNearFieldSideParams&) = default;

    // Frees the coordinates and the arrays of the present polarizations; lastPoint −1, no
    // polarization.
    void Free();
    // The solver's allocation: Free; 1 and an empty side when n < 1 or neither polarization is
    // asked for; otherwise lastPoint = n, the flags stored, the coordinates and the arrays of
    // each present polarization sized for the points 1 … n + 1 (all 0), and 0.
    int Allocate(int n, int hasTE, int hasTM);

    void Store(CStorage* stream) const;
    // Free, then the stream form. A damaged stream (an array the stream does not hold, a point
    // count below −1, or coordinates that do not cover the points 1 … n + 1) fails with
    // CLvxException 1 and leaves the side empty.
    void Load(CStorage* stream);

    // The text form of the near-field report; returns the number of points written, n + 1.
    // Numbers are written with '.' as decimal point whatever the locale.
    int WriteText(FILE* f) const;

    int32_t hasTE = 0;
    int32_t hasTM = 0;
    int32_t lastPoint = -1;
    CSmartArrayD collocationX;
    CSmartArrayD collocationY;
    SNearFieldPolarization te;
    SNearFieldPolarization tm;
};
