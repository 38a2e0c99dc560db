// Axis types and axis units of the graph functions, and the conversion of coordinates between
// the units.
//
// Every coordinate of a graph function is held in one axis unit per axis (code 0..13 below);
// what an axis may show is its axis type (0..5), which fixes the units it allows. The codes
// are stored in the graph side files, so their numbers never change.
//
// Lengths relative to the grating period or to the wavelength ("1/period", "1/wavelength")
// follow the grating of the open result: their conversions take the period P and the
// wavelength W in micrometres. Photon energy ("eV") converts from and to lengths through
// E = 1239.85 eV·nm / lambda, for the X and Z coordinates of a function only.
#pragma once

// Axis types: what an axis shows.
enum AxisType : int {
    AXIS_TYPE_LENGTH = 0,
    AXIS_TYPE_ANGLE = 1,
    AXIS_TYPE_INVERSE_LENGTH = 2,
    AXIS_TYPE_REAL = 3,
    AXIS_TYPE_DISCRETE = 4,
    AXIS_TYPE_DIFFRACTION_ANGLE = 5,
};
constexpr int kAxisTypeCount = 6;

// Axis unit codes.
enum AxisUnit : int {
    AXIS_UNIT_NONE = 0,
    AXIS_UNIT_PERCENT = 1,
    AXIS_UNIT_NM = 2,
    AXIS_UNIT_A = 3,
    AXIS_UNIT_M = 4,
    AXIS_UNIT_MM = 5,
    AXIS_UNIT_MKM = 6,
    AXIS_UNIT_PER_MM = 7,
    AXIS_UNIT_PER_PERIOD = 8,
    AXIS_UNIT_PER_WAVELENGTH = 9,
    AXIS_UNIT_DEG = 10,
    AXIS_UNIT_RADIAN = 11,
    AXIS_UNIT_GRAD = 12,
    AXIS_UNIT_EV = 13,
};
constexpr int kAxisUnitCount = 14;

// The name of an axis type as the graph views show it ("Length", "Angle", "Inverse length",
// "Real", "Discrete", "Difraction angle"); "" for a code outside 0..5.
const char* GetAxisTypeName(int axisType);
// The name of an axis unit as the graph views print it ("", "%", "nm", "A", ... "eV"); "" for
// a code outside 0..13.
const char* GetAxisUnitName(int axisUnit);

// True when the unit is one the axis type allows; false for axis types outside 0..5.
bool IsUnitValidForAxisType(int unit, int axisType);
// The default unit of an axis type: nm, deg, 1/mm or deg; 0 for Real, Discrete and any other.
int DefaultUnitForAxisType(int axisType);
// The scanning plan's unit code (ScanUnitCode) of an axis unit, and back; 0 where none
// corresponds (the plan has no percent and no eV; plan codes outside 1..11 give 0).
int AxisUnitFromParamUnit(int paramUnit);
int ParamUnitFromAxisUnit(int axisUnit);
// The unit's index within its unit family (LengthUnitIndex, AngleUnitIndex of model/units.h;
// percent gives the amount family's percent), for reading a parameter value in that unit;
// 0 for the other codes.
int UnitKindGroup(int axisUnit);

// The factor f with which a coordinate in unit `from` becomes one in unit `to` (v' = f·v),
// for two absolute or relative lengths or two angles. P and W are the grating period and the
// wavelength in micrometres. False, with f = 1, for a pair the conversion does not relate
// (different families, codes 0, 1, 7 or 13); f = 1 and true for from == to.
bool GetAxisUnitFactor(int from, int to, double period, double wavelength, double* factor);

// Converts one coordinate from unit `from` to unit `to`; with `allowEnergy` also between a
// length and eV. False, with the value unchanged, for a pair that is not related.
bool ConvertAxisValue(double* value, int from, int to, double period, double wavelength,
                      bool allowEnergy);
