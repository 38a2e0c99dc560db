// Constants that several subsystems share: the angle factors, the marker of a quantity with no
// value, the grazing limit and the threshold below which a quantity counts as zero.
//
// Each is defined here once; a file that needs one includes this header instead of spelling
// the number out, so that the solver, the input check, the reports and the files they write
// all agree to the last bit.
#pragma once

#include <numbers>

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi; // 6.283185307179586
// Angles are entered and reported in degrees and computed in radians.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0; // 0.017453292519943295
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi; // 57.29577951308232

// The value a table, a result file or a peer carries where a quantity has none: the angle of
// an order that does not propagate, the slope of a vertical segment, the height of a border
// without points, the radius of a flat (infinitely large) surface. Stored files and clients
// compare against this exact number, so it never changes.
constexpr double kNoValue = 9.987654321e24;

// The steepest angle (degrees) an angle of incidence, of diffraction or of a groove wall may
// reach: an order beyond it runs along the grating (it grazes) and an input beyond it is
// refused. At 90° itself the wave has no normal component and a wall no finite slope, so every
// angle stops a ten-thousandth of a degree short of it.
constexpr double kGrazingDegrees = 89.9999;
constexpr double kGrazingRadians = kGrazingDegrees * kRadiansPerDegree; // 1.5707945814656445

// Below this a quantity counts as zero: √1e-15, to the 13 digits the solver has always used.
// The efficiencies, reflectances and energy balances are powers that add up to about 1 with a
// rounding of about 1e-15. A reference power below √1e-15 is not divided by: the quotient's
// rounding, 1e-15 over the divisor, would exceed √1e-15 relative. An azimuth φ (radians)
// below it moves cos φ = 1 − φ²/2 by less than that rounding, so the incidence is in-plane.
constexpr double kNullThreshold = 3.162277660168e-8;
