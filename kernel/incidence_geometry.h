#pragma once

#include "model/base/cmpl.h"

#include <cstdint>

// The incidence of one plane wave on the grating: turns an angle of incidence into the Bloch
// wave number α = k₀·Re k_top·sin θ, split into the order nearest to it and the reduced part
// in [−π, π], and finds the angles of the optical mountings.
//
// Wave numbers in period units: k₀ is the vacuum wave number times the period; the media
// constants k_top = s_top·sqrt(n_top²·μ_top) and k_bottom likewise are relative to vacuum.
// a and b are the two length parameters of the mounting formulas: the wavelength and the
// period (their ratio a/b enters the grating equation of FindAngle and FixedFocusOrder).
// Angles passed and returned are in degrees, as the input holds them; only psi (the polar
// angle of the section) is in radians.
class IncidenceGeometry {
public:
    IncidenceGeometry(double k0, const Cmpl& nTop, const Cmpl& nBottom, const Cmpl& muTop,
                      const Cmpl& muBottom, int32_t signAbove, int32_t signBelow, double psi,
                      double b, double a);

    // α := sin θ · Re k_top · k₀; index := nearest integer to α/2π; α reduced := α − 2π·index.
    bool SetAngle(double thetaDegrees);
    bool SetNormalIncidence() { return SetAngle(0.0); }
    double GetAngle() const { return angle; }
    double GetReducedAlpha() const { return alphaReduced; }
    int GetIndex() const { return index; }
    // Littrow (echelle) incidence near θ: the order whose diffracted wave returns along the
    // incident one.
    bool SetLittrowAngle(double thetaDegrees);
    // Constant-deviation mounting: the incidence at which order p leaves at deviation δ
    // (degrees) from the incident direction; false when no such angle exists.
    bool SetDeviationAngle(int order, double deltaDegrees);
    // Bragg (transmission) mounting: the incidence angle whose order p satisfies the grating
    // equation with the refraction into the bottom medium at the angle phi (degrees), found by
    // a search over the angle; false when the bottom medium absorbs or no angle is valid.
    bool FindAngle(int order, double phiDegrees);
    // The order of a fixed-focus (blazed) geometry with the blaze angle phi (degrees) and the
    // media 1, 2 (and 3, which takes no part); 0 when an angle of the geometry does not exist.
    int FixedFocusOrder(double phiDegrees, const Cmpl& n1, const Cmpl& mu1, const Cmpl& n2,
                        const Cmpl& mu2, const Cmpl& n3, const Cmpl& mu3, int32_t s2,
                        int32_t s3) const;

    double k0;
    int32_t signAbove;
    int32_t signBelow;
    Cmpl kTop;
    Cmpl kBottom;
    double angle = 0.0;
    double alphaReduced = 0.0;
    int32_t index = 0;
    double polarAngle;
    double a;
    double b;
};
