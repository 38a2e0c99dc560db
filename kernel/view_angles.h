// Angle helpers of the 3D pictures: directions from two angles, axis-code signs and the folding
// of angles beyond ±90 degrees.
#pragma once

// The direction at azimuth a and elevation b (degrees) with length r:
// (r·cos b·sin a, r·sin b, r·cos b·cos a).
double AngleVectorX(double a, double b, double r);
double AngleVectorY(double a, double b, double r);
double AngleVectorZ(double a, double b, double r);

// The sign factors of an axis code held as a double: code 1 gives (−2, 2, −2), 2 (−2, −2, 2),
// 3 (2, −2, −2); any other code is returned unchanged.
double AxisCodeSignX(double code);
double AxisCodeSignY(double code);
double AxisCodeSignZ(double code);

// |a| ≤ 90: flag 1, a unchanged; otherwise flag 0 and a becomes 180 − a (a ≥ 0) or −180 − a.
void FoldAngleTo90(double* angle, int* flag);
// The inverse: when the flag is not 1 and |a| ≤ 90, a becomes 180 − a (a ≥ 0) or −180 − a;
// otherwise a is unchanged.
void MirrorAngleBeyond90(double* angle, int flag);
