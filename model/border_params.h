// CBorderParams: one border of the grating stack, the corrugated interface between two layers.
//
// Its shape over one period is a profile type (entry "type of grating shape", codes below)
// with the quantities of that type: the trapezoid and sine-trapezoid sizes and angles are
// parameters of the border itself, the polygonal, trigonometric and cubic-spline shapes live in
// the border's own profile blocks. A section-dependent border (type 9) gives every plane
// section of the grooved area its own profile through a 99 × 99 table of section cells, and
// keeps up to 1090 section profiles of each kind for that; the own profiles then serve as the
// common profiles of the sections whose cell index is −1.
//
// Section cells are addressed by the 0-based meridional and sagittal section indices i, j and
// the numbers of sections ni, nj of the input block: row i − ni/2 + 49, column j − nj/2 + 49
// (integer division toward zero), so the central section of any odd count is cell (49, 49)
// and 99 sections fill the table. A position outside the table reads as kind 3, index −1.
//
// Stream form (Write; Read takes the same fields in the same order, little-endian):
//   the 17 values                                      116 bytes
//   the own polygonal, trigonometric, cubic-spline profiles, each in its block form
//   99 rows (meridional) × 99 cells of (int kind, int index)   78,408 bytes
//   per kind (polygonal, trigonometric, cubic spline): one byte, 1 when that kind's section
//   profiles are made, followed then by its 1090 blocks in index order
// Readers refuse (CLvxException 1) a stream that ends inside a border or holds a made flag
// other than 0 or 1.
//
// A copy of an initialised border is a deep copy of all of this (made through the byte form):
// it is independent of its source and is released and destroyed on its own.
#pragma once

#include "model/param_accessor.h"
#include "model/params_block.h"
#include "model/profile_params.h"
#include "model/scalar_params.h"

#include <cstdint>
#include <memory>

// Codes of "type of grating shape". 0 to 3 form the trapezoid family, 4 and 5 the sine
// trapezoid family.
enum BorderProfileType : int {
    BORDER_TRAPEZOIDAL = 0,
    BORDER_LAMELLAR = 1,
    BORDER_TRIANGULAR = 2,
    BORDER_SAWTOOTH = 3,
    BORDER_SINE_TRAPEZOIDAL = 4,
    BORDER_SINUSOIDAL = 5,
    BORDER_TRIGONOMETRIC = 6,
    BORDER_POLYGONAL = 7,
    BORDER_CUBIC_SPLINE = 8,
    BORDER_SECTION_DEPENDENT = 9,
};

// "type of groove profile changing along aperture" (trapezoid-family grooves).
enum ProfileChangingCode : int {
    PROFILE_IDEAL_HOLOGRAPHIC = 0, // the same groove in every plane section
    PROFILE_CLASSICAL_RULED = 1,   // the facets tilt with the meridional section
};

// "resizing for scanning": what a scanned period changes.
enum ResizingCode : int {
    RESIZE_DEPENDENT_ONLY = 0, // only the dependent dimension follows the period
    RESIZE_WHOLE_PROFILE = 1,
};

// "depended parameter in tra": the dimension of a trapezoid-family groove that its shape solver
// derives from the others.
enum TraDependentCode : int {
    TRA_DERIVED_LEFT_ANGLE = 0,
    TRA_DERIVED_RIGHT_ANGLE = 1,
    TRA_DERIVED_RIDGE = 2,
    TRA_DERIVED_BOTTOM = 3, // the plane bottom width (the land)
    TRA_DERIVED_DEPTH = 4,
};

// "depended parameter in sintra": the same for a sine trapezoid.
enum SintraDependentCode : int {
    SINTRA_DERIVED_LEFT_FREQUENCY = 0,
    SINTRA_DERIVED_RIGHT_FREQUENCY = 1,
    SINTRA_DERIVED_RIDGE = 2,
    SINTRA_DERIVED_BOTTOM = 3,
};

// What the reports and the border-profile files call a profile type: the spreadsheet report's
// text beside "Function of profile", and the two numbers ("%i %i - ") and type text that begin
// a border-profile file. A section-dependent border writes its file as the kind of its current
// section's profile, so its numbers are −1 and its file text null here.
struct SBorderProfileTypeInfo {
    const char* reportText;
    int fileGroup;
    int fileVariant;
    const char* fileTypeText;
};

// The row of a profile type code 0 … 9; null for any other code.
const SBorderProfileTypeInfo* GetBorderProfileTypeInfo(int code);

// Kinds of a section cell.
enum SectionKind : int32_t {
    SECTION_POLYGONAL = 0,
    SECTION_TRIGONOMETRIC = 1,
    SECTION_CUBIC_SPLINE = 2,
    SECTION_NONE = 3,
};

// The profile assignment of one plane section: the kind and the section profile index of that
// kind, −1 for the border's own (common) profile of the kind. Polygonal section profile 0 is
// the absolute plane. A new border's cells are polygonal with the border's own profile; only a
// position outside the table reads as SECTION_NONE.
struct SSectionCell {
    int32_t kind = SECTION_POLYGONAL;
    int32_t index = -1;
};

class CBorderParams : public CParamsBlock {
public:
    static constexpr int kSectionTableSize = 99;
    static constexpr int kSectionProfileCount = 1090;
    // Bytes of the table part and of the cells in the stream form.
    static constexpr int kValueBytes = 116;
    static constexpr int kCellCount = kSectionTableSize * kSectionTableSize;
    static constexpr int kCellBytes = kCellCount * 8;
    // The shortest stream form a border can have: its values, its three own profiles with no
    // points, coefficients or file names (92, 24 and 48 bytes), the cells and three zero flags.
    static constexpr int kMinStreamBytes = kValueBytes + 92 + 24 + 48 + kCellBytes + 3;

    enum Entry : int {
        kResizingForScanning = 0, // "resizing for scanning"
        kTraDependent,            // "depended parameter in tra"
        kSintraDependent,         // "depended parameter in sintra"
        kShapeType,               // "type of grating shape"
        kScaleCoeffPoly,          // "Scale coeff poly"
        kScaleCoeffTrig,          // "Scale coeff trig"
        kLeftAngle,               // "left angle"
        kRightAngle,              // "right angle"
        kRidgeWidth,              // "ridge width" (trapezoid)
        kBottomWidth,             // "plane bottom width" (trapezoid)
        kDepth,                   // "depth" (trapezoid)
        kLeftSineFrequency,       // "left sine frequency"
        kRightSineFrequency,      // "right sine frequency"
        kSintraRidgeWidth,        // "ridge width" (sine trapezoid)
        kSintraBottomWidth,       // "plane bottom width" (sine trapezoid)
        kSintraDepth,             // "depth" (sine trapezoid)
        kProfileChanging,         // "type of groove profile changing along aperture"
        kEntryCount
    };

    CBorderParams();
    CBorderParams(const CBorderParams& other);
    CBorderParams& operator=(const CBorderParams&) = delete;
    // Frees whatever the border still holds (section profiles included).
    ~CBorderParams() override;

    static const SParamDesc* GetTable();

    // CParamsBlock::Init, then the three own profiles; no section profiles, made flags 0. The
    // cells are not touched. A failure leaves the border uninitialised.
    int Init() override;
    // The parameters, the three own profiles, then FreeSectionProfiles.
    void Release() override;
    int Write(CStorage* stream) override;
    // The border's stream form over this border. A kind whose flag reads 0 loses its section
    // profiles; a kind whose flag reads 1 is made with its defaults (when not made yet) and
    // read over them. CLvxException 1 for a cut stream or a made flag other than 0 and 1;
    // the fields before the failure then hold their new values.
    int Read(CStorage* stream) override;
    // The parameters, the own profiles and every section profile of each made kind.
    void UpdateSizes() override;

    // ---- section cells

    static int SectionRow(int i, int ni);
    static int SectionColumn(int j, int nj);
    int GetSectionKind(int i, int j, int ni, int nj) const;
    int GetSectionIndex(int i, int j, int ni, int nj) const;
    // Stores kind and index in the cell; nothing for a position outside the table.
    void SetSection(int i, int j, int ni, int nj, int kind, int index);
    // The cell at table row and column 0 … 98 (the stream's order); null outside.
    const SSectionCell* GetCell(int row, int column) const;
    // Stores kind and index in the cell at table row and column 0 … 98; nothing outside.
    void SetCell(int row, int column, int kind, int index);
    // Every cell holds kind and index. (A table of equal cells is kept as that one value: the
    // 78 KB of a table are taken only by a border whose sections differ.)
    void FillCells(int kind, int index);
    // Whether the cells differ, so that the border keeps a table of them.
    bool HasCellTable() const;

    // ---- section profiles

    // Section profile n (0 … 1089) of the kind; the first request of a kind makes and fills
    // all 1090 blocks of it. CLvxException 6 for n outside 0 … 1089 (a cell index read from a
    // file is never trusted as an array index).
    CPolyProfile* GetSectionPolyProfile(int n);
    CTrigProfile* GetSectionTrigProfile(int n);
    CCubicSplineProfile* GetSectionSplineProfile(int n);
    // Kinds 0 … 2: 0 when the kind is not made, else 1 + the highest n whose file name differs
    // from name (0 when none does); other kinds 0. Tells how many section profiles are in
    // use when name is kDefaultProfileFileName.
    int CountSectionProfiles(int kind, const char* name) const;
    // True once the section profiles of that kind (0 … 2) are made.
    bool IsSectionKindMade(int kind) const;

    // The polygon of plane section (i, j): for type 9 the section profile of the cell's index
    // when it is ≥ 0; otherwise the own polygon, for type 9 with reset first set back to the
    // default polygon. The kind of the cell is not looked at: callers take it from
    // GetSectionKind and resolve with the matching kind.
    CPolyProfile* ResolveSectionPolyProfile(int i, int j, int ni, int nj, bool reset);
    CCubicSplineProfile* ResolveSectionSplineProfile(int i, int j, int ni, int nj);
    CTrigProfile* ResolveSectionTrigProfile(int i, int j, int ni, int nj);
    // The profile block bound to plane section (i, j) without resetting anything: what the
    // solver and the reports read.
    CPolyProfile* SelectSectionPolyProfile(int i, int j, int ni, int nj) {
        return ResolveSectionPolyProfile(i, j, ni, nj, false);
    }
    CTrigProfile* SelectSectionTrigProfile(int i, int j, int ni, int nj) {
        return ResolveSectionTrigProfile(i, j, ni, nj);
    }
    CCubicSplineProfile* SelectSectionCubicSplineProfile(int i, int j, int ni, int nj) {
        return ResolveSectionSplineProfile(i, j, ni, nj);
    }

    // Releases and frees the three section-profile arrays that exist and clears the three
    // made flags. Throws nothing.
    void FreeSectionProfiles() noexcept;
    // The same for one kind (0 … 2; any other does nothing): a stored form whose made flag of
    // that kind reads 0 leaves no section profiles of it.
    void FreeSectionKind(int kind) noexcept;

    // ---- parameters

    LVX_PARAM_ACCESSOR(CEnumParam, ResizingForScanning, m_resizingForScanning)
    LVX_PARAM_ACCESSOR(CEnumParam, TraDependent, m_traDependent)
    LVX_PARAM_ACCESSOR(CEnumParam, SintraDependent, m_sintraDependent)
    LVX_PARAM_ACCESSOR(CEnumParam, ShapeType, m_shapeType)
    LVX_PARAM_ACCESSOR(CRealParam, ScaleCoeffPoly, m_scaleCoeffPoly)
    LVX_PARAM_ACCESSOR(CRealParam, ScaleCoeffTrig, m_scaleCoeffTrig)
    LVX_PARAM_ACCESSOR(CRealParam, LeftAngle, m_leftAngle)
    LVX_PARAM_ACCESSOR(CRealParam, RightAngle, m_rightAngle)
    LVX_PARAM_ACCESSOR(CRealParam, RidgeWidth, m_ridgeWidth)
    LVX_PARAM_ACCESSOR(CRealParam, BottomWidth, m_bottomWidth)
    LVX_PARAM_ACCESSOR(CRealParam, Depth, m_depth)
    LVX_PARAM_ACCESSOR(CRealParam, LeftSineFrequency, m_leftSineFrequency)
    LVX_PARAM_ACCESSOR(CRealParam, RightSineFrequency, m_rightSineFrequency)
    LVX_PARAM_ACCESSOR(CRealParam, SintraRidgeWidth, m_sintraRidgeWidth)
    LVX_PARAM_ACCESSOR(CRealParam, SintraBottomWidth, m_sintraBottomWidth)
    LVX_PARAM_ACCESSOR(CRealParam, SintraDepth, m_sintraDepth)
    LVX_PARAM_ACCESSOR(CEnumParam, ProfileChanging, m_profileChanging)

    // The own profiles: types 7, 6 and 8, and the common profiles of type 9.
    LVX_PARAM_ACCESSOR(CPolyProfile, PolyProfile, m_polyProfile)
    LVX_PARAM_ACCESSOR(CTrigProfile, TrigProfile, m_trigProfile)
    LVX_PARAM_ACCESSOR(CCubicSplineProfile, SplineProfile, m_splineProfile)

private:
    // Makes and fills the 1090 blocks of a kind when they do not exist yet; on a failure
    // nothing of that kind is left.
    void MakeSectionPolyProfiles();
    void MakeSectionTrigProfiles();
    void MakeSectionSplineProfiles();
    // The own polygon back to the default four-point polygon.
    void ResetPolyProfile();
    const SSectionCell* CellAt(int i, int j, int ni, int nj) const;

    CEnumParam m_resizingForScanning;
    CEnumParam m_traDependent;
    CEnumParam m_sintraDependent;
    CEnumParam m_shapeType;
    CRealParam m_scaleCoeffPoly;
    CRealParam m_scaleCoeffTrig;
    CRealParam m_leftAngle;
    CRealParam m_rightAngle;
    CRealParam m_ridgeWidth;
    CRealParam m_bottomWidth;
    CRealParam m_depth;
    CRealParam m_leftSineFrequency;
    CRealParam m_rightSineFrequency;
    CRealParam m_sintraRidgeWidth;
    CRealParam m_sintraBottomWidth;
    CRealParam m_sintraDepth;
    CEnumParam m_profileChanging;

    CPolyProfile m_polyProfile;
    CTrigProfile m_trigProfile;
    CCubicSplineProfile m_splineProfile;

    std::unique_ptr<CPolyProfile[]> m_sectionPoly;
    std::unique_ptr<CTrigProfile[]> m_sectionTrig;
    std::unique_ptr<CCubicSplineProfile[]> m_sectionSpline;
    uint8_t m_made[3] = {0, 0, 0}; // polygonal, trigonometric, cubic spline

    // Row by row; null while every cell holds m_fill.
    std::unique_ptr<SSectionCell[]> m_cells;
    SSectionCell m_fill;
};
