// The groove-profile blocks: a polygon, a parametric cubic spline and a Fourier series over one
// period of a border.
//
// The blocks only store the data (x and y in units of the period); the kernel builds profile
// objects from them, the border-profile pages and files fill them. Arrays follow their count
// parameter lazily (buffer_params.h): set the count, call UpdateSizes (or the array's
// UpdateSize), then set the elements.
//
// Stream forms (CParamsBlock::Write; n points, m nodes, s sine and c cosine coefficients, L
// characters of the file name):
//   CPolyProfile         n; n x, first index; n y, first index; file name; entries 5..18
//                        16 n + 92 + L bytes
//   CCubicSplineProfile  m; ten arrays of m values, each with its first index; file name
//                        80 m + 48 + L bytes
//   CTrigProfile         s; c; s sines, first index; c cosines, first index; file name; flag
//                        8 s + 8 c + 24 + L bytes
//
// A copy of an initialised block is a deep copy, made through the byte form: it owns its
// arrays and text and is released and destroyed on its own. Assignment is not offered.
#pragma once

#include "model/buffer_params.h"
#include "model/param_accessor.h"
#include "model/params_block.h"
#include "model/scalar_params.h"

#include <vector>

// The file-name texts of the default profiles: comparing a block's file name with the first
// tells a default from a loaded profile.
inline constexpr const char* kDefaultProfileFileName = "no path (default profile)";
inline constexpr const char* kAbsolutePlaneProfileFileName = "no path (absolute plane profile)";

// What a polygon was before the polygonal page made its border an absolute plane border, kept
// to give it back when the border stops being one: its points and the values of its
// randomization record. The keeping lasts as long as the block in memory; it is no part of the
// stored forms (a copy and a reloaded project have none).
struct SPolyPlaneBackup {
    std::vector<double> x, y; // the points; empty: nothing kept
    int segmentCount = 0;     // "number of segments"
    int randomizedPointCount = 0;
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    double rmsRoughness = 0.0;
    int totalPointCount = 0;
    int segmentsBeforeRandomization = 0;
    int randomizedSectionCount = 0;
    double randomizationStep = 0.0;
    int maxDeviationToRms = 0;
};

// A polygon through n points, with the settings of its randomization (recorded for the
// border-profile pages; the profile building reads only the points and the flags).
class CPolyProfile : public CParamsBlock {
public:
    enum Entry : int {
        kSegmentCount = 0,            // "number of segments": points of the polygon
        kX,                           // "real x-coordinate"
        kY,                           // "real y-coordinate" (before the border's scaling)
        kFileName,                    // "file name"
        kSegmentsBeforeRandomization, // "amount of segments before randomization"
        kRandomShiftFromBegin,        // "X randomization shift fr. begin"
        kRandomShiftFromEnd,          // "X randomization shift fr. end"
        kRandomizedSectionCount,      // "randomized sections count"
        kRandomizedPointCount,        // "amount of randomized points"
        kRmsRoughness,                // "Rms roughness"
        kMaxDeviationToRms,           // "Max Deviation To Rms"
        kTotalPointCount,             // "Total amount of points"
        kWasRandomized,               // "was randomized"
        kAbsolutePlane,               // "absolute plane profile"
        kWasCorrLengthRandomized,     // "was corr. length randomized"
        kCorrelationLength,           // "correlation Length"
        kRandomizationStep,           // "step of randomization"
        kWasConverted,                // "was converted"
        kEntryCount
    };
    // The most points "number of segments" allows.
    static constexpr int kMaxSegmentCount = 10001;

    CPolyProfile();
    CPolyProfile(const CPolyProfile& other);
    CPolyProfile& operator=(const CPolyProfile&) = delete;
    ~CPolyProfile() override = default;

    static const SParamDesc* GetTable();

    LVX_PARAM_ACCESSOR(CIntParam, SegmentCount, m_segmentCount)
    LVX_PARAM_ACCESSOR(CRealBufParam, X, m_x)
    LVX_PARAM_ACCESSOR(CRealBufParam, Y, m_y)
    LVX_PARAM_ACCESSOR(CStrParam, FileName, m_fileName)
    LVX_PARAM_ACCESSOR(CIntParam, SegmentsBeforeRandomization, m_segmentsBeforeRandomization)
    LVX_PARAM_ACCESSOR(CRealParam, RandomShiftFromBegin, m_randomShiftFromBegin)
    LVX_PARAM_ACCESSOR(CRealParam, RandomShiftFromEnd, m_randomShiftFromEnd)
    LVX_PARAM_ACCESSOR(CIntParam, RandomizedSectionCount, m_randomizedSectionCount)
    LVX_PARAM_ACCESSOR(CIntParam, RandomizedPointCount, m_randomizedPointCount)
    LVX_PARAM_ACCESSOR(CRealParam, RmsRoughness, m_rmsRoughness)
    LVX_PARAM_ACCESSOR(CIntParam, MaxDeviationToRms, m_maxDeviationToRms)
    LVX_PARAM_ACCESSOR(CIntParam, TotalPointCount, m_totalPointCount)
    LVX_PARAM_ACCESSOR(CEnumParam, WasRandomized, m_wasRandomized)
    LVX_PARAM_ACCESSOR(CEnumParam, AbsolutePlane, m_absolutePlane)
    LVX_PARAM_ACCESSOR(CEnumParam, WasCorrLengthRandomized, m_wasCorrLengthRandomized)
    LVX_PARAM_ACCESSOR(CRealParam, CorrelationLength, m_correlationLength)
    LVX_PARAM_ACCESSOR(CRealParam, RandomizationStep, m_randomizationStep)
    LVX_PARAM_ACCESSOR(CEnumParam, WasConverted, m_wasConverted)

    SPolyPlaneBackup& PlaneBackup() { return m_planeBackup; }
    const SPolyPlaneBackup& PlaneBackup() const { return m_planeBackup; }

private:
    CIntParam m_segmentCount;
    CRealBufParam m_x;
    CRealBufParam m_y;
    CStrParam m_fileName;
    CIntParam m_segmentsBeforeRandomization;
    CRealParam m_randomShiftFromBegin;
    CRealParam m_randomShiftFromEnd;
    CIntParam m_randomizedSectionCount;
    CIntParam m_randomizedPointCount;
    CRealParam m_rmsRoughness;
    CIntParam m_maxDeviationToRms;
    CIntParam m_totalPointCount;
    CEnumParam m_wasRandomized;
    CEnumParam m_absolutePlane;
    CEnumParam m_wasCorrLengthRandomized;
    CRealParam m_correlationLength;
    CRealParam m_randomizationStep;
    CEnumParam m_wasConverted;
    SPolyPlaneBackup m_planeBackup;
};

// A closed parametric cubic spline through m nodes: x(t) and y(t) over the cumulative chord
// length t, each a periodic cubic spline whose coefficients are stored per node segment:
//   x(t) = a + b·s + c·s² + d·s³,  s = t − t_k on the segment after node k (y likewise).
class CCubicSplineProfile : public CParamsBlock {
public:
    enum Entry : int {
        kNodeCount = 0, // "spline nodes count"
        kNodeX,         // "real x-coordinate of node"
        kNodeY,         // "real y-coordinate of node"
        kXA,            // "real a (x(t) = a + ...) coeff"
        kXB,
        kXC,
        kXD,
        kYA, // "real a (y(t) = a + ...) coeff"
        kYB,
        kYC,
        kYD,
        kFileName, // "file name"
        kEntryCount
    };

    CCubicSplineProfile();
    CCubicSplineProfile(const CCubicSplineProfile& other);
    CCubicSplineProfile& operator=(const CCubicSplineProfile&) = delete;
    ~CCubicSplineProfile() override = default;

    static const SParamDesc* GetTable();

    LVX_PARAM_ACCESSOR(CIntParam, NodeCount, m_nodeCount)
    LVX_PARAM_ACCESSOR(CRealBufParam, NodeX, m_nodeX)
    LVX_PARAM_ACCESSOR(CRealBufParam, NodeY, m_nodeY)
    LVX_PARAM_ACCESSOR(CRealBufParam, XA, m_xa)
    LVX_PARAM_ACCESSOR(CRealBufParam, XB, m_xb)
    LVX_PARAM_ACCESSOR(CRealBufParam, XC, m_xc)
    LVX_PARAM_ACCESSOR(CRealBufParam, XD, m_xd)
    LVX_PARAM_ACCESSOR(CRealBufParam, YA, m_ya)
    LVX_PARAM_ACCESSOR(CRealBufParam, YB, m_yb)
    LVX_PARAM_ACCESSOR(CRealBufParam, YC, m_yc)
    LVX_PARAM_ACCESSOR(CRealBufParam, YD, m_yd)
    LVX_PARAM_ACCESSOR(CStrParam, FileName, m_fileName)

private:
    CIntParam m_nodeCount;
    CRealBufParam m_nodeX;
    CRealBufParam m_nodeY;
    CRealBufParam m_xa, m_xb, m_xc, m_xd;
    CRealBufParam m_ya, m_yb, m_yc, m_yd;
    CStrParam m_fileName;
};

// A Fourier series of the groove height over one period:
//   y(x) = Σ_{k=0}^{c−1} C_k cos(2πk x) + Σ_{k=1}^{s} S_k sin(2πk x)
// with C_k the cosine element k (element 0 the constant term) and S_k sine element k − 1.
class CTrigProfile : public CParamsBlock {
public:
    enum Entry : int {
        kSineCount = 0,      // "max index of sine"
        kCosineCount,        // "max index of cosine"
        kSineCoefficients,   // "coefficients of the Fourier series of the profile" (sines)
        kCosineCoefficients, // the same name, the cosines
        kFileName,           // "file name"
        kConvertedFromPoly,  // "converted from poly"
        kEntryCount
    };

    CTrigProfile();
    CTrigProfile(const CTrigProfile& other);
    CTrigProfile& operator=(const CTrigProfile&) = delete;
    ~CTrigProfile() override = default;

    static const SParamDesc* GetTable();

    LVX_PARAM_ACCESSOR(CIntParam, SineCount, m_sineCount)
    LVX_PARAM_ACCESSOR(CIntParam, CosineCount, m_cosineCount)
    LVX_PARAM_ACCESSOR(CRealBufParam, SineCoefficients, m_sines)
    LVX_PARAM_ACCESSOR(CRealBufParam, CosineCoefficients, m_cosines)
    LVX_PARAM_ACCESSOR(CStrParam, FileName, m_fileName)
    LVX_PARAM_ACCESSOR(CEnumParam, ConvertedFromPoly, m_convertedFromPoly)

private:
    CIntParam m_sineCount;
    CIntParam m_cosineCount;
    CRealBufParam m_sines;
    CRealBufParam m_cosines;
    CStrParam m_fileName;
    CEnumParam m_convertedFromPoly;
};

// Makes `to` (constructed, not initialised) a deep copy of `from` through the byte form: Init,
// then the source's table part read back. Nothing when the source is not initialised.
void CopyBlockThroughStream(CParamsBlock& to, const CParamsBlock& from);

// The default profiles of a new border and of every new section profile, the values a profile
// page resets to. They set the points or coefficients and the file name
// kDefaultProfileFileName and clear the recorded history; they throw the parameters' range
// errors (CLvxException) only for a block that is not initialised.
//
// The polygon (0, 0), (0.375, 0.0625), (0.625, 0.25), (1, 0): a blazed-like groove a quarter of
// the period deep; its randomization settings and the randomized, correlation-length and
// converted flags 0; the absolute-plane flag is kept.
void SetDefaultPolyProfile(CPolyProfile& p);
// The series y(x) = 0.0001 − 0.0001 cos 2πx + 0.07 sin 2πx (cosine count 2, sine count 1): a
// shallow sine groove; not converted from a polygon.
void SetDefaultTrigProfile(CTrigProfile& p);
// The closed spline through the default polygon's four points over their cumulative chord
// length (the kernel's SCubicSplineCurve::Build gives the same coefficients).
void SetDefaultCubicSplineProfile(CCubicSplineProfile& p);
// Section polygon 0 of a section-dependent border: the absolute plane, a flat border through
// (0, 0) and (1, 0) with the absolute-plane flag set, named kAbsolutePlaneProfileFileName.
void SetAbsolutePlaneProfile(CPolyProfile& p);
