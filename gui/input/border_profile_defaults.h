// The default profiles with which a border starts and to which a profile page resets a profile
// group.
//
// Each setter takes the project's input and the border's pool slot. The lengths are set in
// nanometres from the period P in nanometres, the angles in degrees, and the display units of
// the lengths and angles a setter sets become nanometres and degrees. The setters leave the
// border's profile type as it is: the pages set it after calling them, and a new border takes
// the sawtooth, sine-trapezoid, polygonal, trigonometric and cubic-spline defaults. A slot
// without a border (CLvxException from the pool) and the parameters' range errors reach the
// caller, which reports them; a null input changes nothing.
#pragma once

class CLvxInParams;
class CPolyProfile;

// Trapezoid: ridge = land = depth = P/4, both angles 45°; the ridge follows the others.
void SetDefaultCommonTrapezoidProfile(CLvxInParams* in, int border);
// Lamellar: both angles 89.9999°, depth P/4, land P/2 and the ridge that closes the period.
void SetDefaultLamellarProfile(CLvxInParams* in, int border);
// Triangular: no ridge and no land, both angles 25°, depth tan 25° · P/2 (the apex of the two
// flanks over half the period each); the depth follows the others.
void SetDefaultTriangularProfile(CLvxInParams* in, int border);
// Sawtooth: no ridge and no land, left angle 15°, right angle 75°, depth P/4; the left angle
// follows the others.
void SetDefaultTrapezoidProfile(CLvxInParams* in, int border);
// Sine trapezoid: ridge = land = depth = P/4, both sine frequencies 2; the land follows.
void SetDefaultSineTrapezoidProfile(CLvxInParams* in, int border);
// Sinusoidal: no ridge and no land, depth P/4, both sine frequencies 1 (one half cosine over
// each half of the period); the land follows.
void SetDefaultSinusoidalProfile(CLvxInParams* in, int border);

// The border's own polygon, series and spline back to SetDefaultPolyProfile,
// SetDefaultTrigProfile and SetDefaultCubicSplineProfile (model/profile_params.h); the
// polygon's and the series' scaling coefficients ("Scale coeff poly", "Scale coeff trig") to 1.
void ResetBorderPolyProfile(CLvxInParams* in, int border);
void ResetBorderTrigProfile(CLvxInParams* in, int border);
void ResetBorderCubicSplineProfile(CLvxInParams* in, int border);

// The "Absolute plane border" switch of the polygonal page on a border's own polygon.
//
// MakeAbsolutePlanePolygon keeps the polygon (every point, "number of segments" and the values of
// its randomization record) in the block's plane backup, replacing whatever an earlier switch
// kept there, and makes it the flat border through (0, 0) and (1, 0): "Total amount of points"
// and the randomization values 0, "absolute plane profile" 1. The file name stays.
// EndAbsolutePlanePolygon gives the kept polygon back and empties the backup, true; without a
// backup (a loaded absolute plane profile) the block becomes the default polygon, false. Both
// clear or set only the absolute-plane flag of the flags. Range errors of the parameters
// (CLvxException) and memory failures (CMemException) reach the caller.
void MakeAbsolutePlanePolygon(CPolyProfile& polygon);
bool EndAbsolutePlanePolygon(CPolyProfile& polygon);
