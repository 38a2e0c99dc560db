// The profile records of a Sulcarel document, one a document, chosen by its profile type:
//   0 trapezoidal        STrapezoidProfile      (subtypes 0 common, 1 lamellar, 2 triangular,
//                                                3 sawtooth)
//   1 sine-trapezoidal   SSineTrapezoidProfile  (subtypes 0 common, 1 sinusoidal)
//   2 trigonometric      STrigProfile
//   3 polygonal          CGTPolygon (kernel/gt_polygon.h), or CGTPolygonCLengthRand
//   4 cubic spline       SCubicSplineCurve (kernel/cubic_spline_curve.h)
//   5 none
// CProfileRecord (profile_record.h) holds the one record of a document.
//
// A record keeps the values of one period in period units: lengths divided by the period, and
// the heights of the series, polygon and spline also divided by the profile scaling coefficient
// (PSC). The document's table shows them in absolute units. Invariants the editing operations
// keep: ridge + land + the two slope widths make one period; ridge and land lie within
// 0 … 0.9999, angles within 1e-6 … 89.999999 degrees, frequencies within 0.5001 … 99999.9999,
// depth within 0 … 100; harmonic numbers within 0 … 10001 for cosine terms and 1 … 10001 for sine
// terms, coefficients within −50 … 50.
#pragma once

#include "kernel/groove_shape.h"

#include <string>
#include <vector>

// The profile types of a Sulcarel document (the file types 0 … 4 of the header, and none).
inline constexpr int kSulcarelTrapezoidal = 0;
inline constexpr int kSulcarelSineTrapezoidal = 1;
inline constexpr int kSulcarelTrigonometric = 2;
inline constexpr int kSulcarelPolygonal = 3;
inline constexpr int kSulcarelCubicSpline = 4;
inline constexpr int kSulcarelNoProfile = 5;

// The settings a shape or series record keeps for the randomisation commands, which turn the
// profile into a rough polygon: how many points the polygon gets a period, the rms of the
// height deviations, the part of the period left smooth at each end (period units) and the
// largest deviation as a multiple of the rms.
struct SRandomizeSettings {
    int randomizedPoints = 51;
    double rmsRoughness = 0.008;
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    int maxDeviationToRms = 3;

    bool operator==(const SRandomizeSettings&) const = default;
};

// Type 0: the five sizes of the groove (left and right wall angle in degrees, ridge, land,
// depth in period units) with the editing rules of SGrooveShape::SetTrapezoidParameter.
struct STrapezoidProfile : SGrooveShape {
    // The harmonic count that the conversion to a series proposes, and where it keeps the one
    // entered.
    int typeTextNumber = 20;
    SRandomizeSettings randomize;
};

// Type 1: left and right frequency (each half cosine is 1/(2·frequency) wide) in place of the
// angles, with the rules of SGrooveShape::SetSineParameter.
struct SSineTrapezoidProfile : SGrooveShape {
    SRandomizeSettings randomize;
};

// One term of a trigonometric series: coefficient · cos(2π·harmonic·x) for a cosine term,
// coefficient · sin(2π·harmonic·x) for a sine term; the coefficient in units of period · PSC.
struct STrigTerm {
    bool cosine = true; // "C"; false: "S"
    int harmonic = 0;
    double coefficient = 0.0;

    bool operator==(const STrigTerm&) const = default;
};

// Type 2: the terms in the order of the document's table,
//   h(x) = Σ coefficient_k · (cos or sin)(2π · harmonic_k · x).
struct STrigProfile {
    // The harmonic numbers a term may have.
    static constexpr int kMaxHarmonic = 10001;
    // Coefficients lie within ±kMaxCoefficient (period · PSC units).
    static constexpr double kMaxCoefficient = 50.0;

    // Sets one cell of term `index` from the text of the table: column 1 the letter ("C" makes
    // the term a cosine term when its harmonic is at most 10001, "S" a sine term when it lies
    // within 1 … 10001), column 2 the harmonic number (decimal digits only, 0 … 10001 for a
    // cosine and 1 … 10001 for a sine term), column 3 the coefficient (a number within −50 … 50,
    // blanks around it allowed). Refused (false, nothing changes) for any other text, column or
    // index. An accepted edit clears `converted`.
    bool SetCell(int index, int column, const std::string& text);

    int TermCount() const { return static_cast<int>(terms.size()); }

    std::vector<STrigTerm> terms;
    // The series was made by converting another profile ("(was converted)" in its file).
    bool converted = false;
    SRandomizeSettings randomize;
};
