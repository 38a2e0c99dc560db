// CScanParams: the scanning plan of a task.
//
// The plan says which input parameters are varied, over which ranges and in which steps, and
// after a computation it holds the result record of every step. Three families of scannable
// parameters ("kinds") exist: 15 real kinds and 7 integer kinds of the whole task, and 16
// kinds of one layer group or one border, kept per item. Every range lies in a column (its
// SquareScanIndex), which is also the index of the array of step records holding its steps:
//
//   0..14   one-dimensional scanning of real kind k (column k)
//   15..21  one-dimensional scanning of integer kind k (column 15 + k)
//   22..37  one-dimensional scanning of border/layer kind k (column 22 + k)
//   38..50  not used
//   51..99  two-dimensional scanning n = 1..49 (column 50 + n)
//
// The plan is handled through plain functions over it (prefix Scan_ here and in
// scan_binary.h, ScanReal_ and ScanInt_ in scan_real.h / scan_int.h, ScanLB_ in scan_lb.h).
// They report failure by returning false (0, or a null pointer) and keep the failure's code
// in the plan (errorCode, texts from Scan_GetErrorText); success leaves the code as it was.
//
// Unlike the parameter blocks, the plan has value semantics: copying it copies its items and
// its step records, and destroying it releases them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CStepOutParams;

// The real kinds: the quantities of the kind table kScanRealKindInfo, in its order.
enum ScanRealKind : int32_t {
    SCAN_REAL_WAVE_FRONT_RADIUS = 0,
    SCAN_REAL_WAVELENGTH = 1,
    SCAN_REAL_POLAR_ANGLE = 2,
    SCAN_REAL_AZIMUTH_ANGLE = 3,
    SCAN_REAL_POLARIZATION_ANGLE = 4,
    SCAN_REAL_PHASE_DIFFERENCE = 5,
    SCAN_REAL_MERIDIONAL_RADIUS = 6,
    SCAN_REAL_SAGITTAL_RADIUS = 7,
    SCAN_REAL_PERIOD = 8,
    SCAN_REAL_FREQUENCY = 9,
    SCAN_REAL_DEVIATION_ANGLE = 10,
    SCAN_REAL_BEAM_WIDTH = 11,
    SCAN_REAL_BEAM_HEIGHT = 12,
    SCAN_REAL_BEAM_TURN = 13,
    SCAN_REAL_ANGULAR_DIVERGENCE = 14,
};
// The integer kinds (kScanIntKindInfo).
enum ScanIntKind : int32_t {
    SCAN_INT_MERIDIONAL_SECTIONS = 0,
    SCAN_INT_SAGITTAL_SECTIONS = 1,
    SCAN_INT_ORDER_NUMBER = 2, // of the constant-deviation and Bragg mountings
    SCAN_INT_COLLOCATION_POINTS = 3,
    SCAN_INT_TERM_COUNT = 4, // maximal number of +/- terms or orders
    SCAN_INT_MERIDIONAL_WAVES = 5,
    SCAN_INT_SAGITTAL_WAVES = 6,
};
// The border/layer kinds (kScanLBKindInfo): 0 … 7 vary a parameter of a layer group,
// 8 … 15 one of a border.
enum ScanLBKind : int32_t {
    SCAN_LB_SHIFT = 0, // vertical shift between borders
    SCAN_LB_INDEX_RE = 1,
    SCAN_LB_INDEX_IM = 2,
    SCAN_LB_PERMITTIVITY_RE = 3,
    SCAN_LB_PERMITTIVITY_IM = 4,
    SCAN_LB_PROFILE_OFFSET = 5, // upper profile horizontal offset
    SCAN_LB_PERMEABILITY_RE = 6,
    SCAN_LB_PERMEABILITY_IM = 7,
    SCAN_LB_DEPTH = 8, // of a trapezoid or sine trapezoid
    SCAN_LB_RIDGE = 9,
    SCAN_LB_LAND = 10,
    SCAN_LB_LEFT_ANGLE = 11, // of a trapezoid
    SCAN_LB_RIGHT_ANGLE = 12,
    SCAN_LB_LEFT_FREQUENCY = 13, // of a sine trapezoid
    SCAN_LB_RIGHT_FREQUENCY = 14,
    SCAN_LB_SCALING_COEFFICIENT = 15, // of a profile
};
constexpr int kScanRealKinds = SCAN_REAL_ANGULAR_DIVERGENCE + 1;
constexpr int kScanIntKinds = SCAN_INT_SAGITTAL_WAVES + 1;
constexpr int kScanLBKinds = SCAN_LB_SCALING_COEFFICIENT + 1;
constexpr int kScanFirstBorderKind = SCAN_LB_DEPTH;
constexpr int kScanRanges = 100;  // range slots of a table or item
constexpr int kScanColumns = 100; // step-record columns
// First column of the two-dimensional scannings: scanning n lies in column 50 + n.
constexpr int kScan2DBase = 50;
constexpr int kScanMax2D = kScanColumns - 1 - kScan2DBase; // 49 two-dimensional scannings
constexpr int kScanIntColumnBase = 15;
constexpr int kScanLBColumnBase = 22;
// No range may have more steps, and no column more step records, than this: every step is a
// full grating computation, and a larger count only comes from a step far too small for its
// range (which would otherwise take billions of records).
constexpr int kScanMaxSteps = 1000000;
// Items one border/layer kind may hold (the input has at most 100000 layers).
constexpr int kScanMaxItems = 100000;

// Error codes kept in the plan.
enum ScanErrorCode : int32_t {
    SCAN_NO_ERROR = 0,
    SCAN_ERR_UNKNOWN = 1,       // "Unknown error": a step-record column outside 0..99
    SCAN_ERR_KIND = 2,          // "Invalid parameter identifier"
    SCAN_ERR_VALUE = 3,         // "Value is out of range"
    SCAN_ERR_VALUES = 4,        // "Invalid values of minimum, maximum or step"
    SCAN_ERR_MIN_ABOVE_MAX = 5, // "Minimum is greater than maximum"
    SCAN_ERR_MIN = 6,           // "Minimum is out of range"
    SCAN_ERR_MAX = 7,           // "Maximum is out of range"
    SCAN_ERR_STEP = 8,          // "Step is out of range"
    SCAN_ERR_NO_FREE_RANGE = 9, // "There is no more free ranges"
    SCAN_ERR_INTERSECT = 10,    // "Ranges intersect"
    SCAN_ERR_RANGE_INDEX = 11,  // (no text) a range index outside the slots or the count
    SCAN_ERR_UNIT = 12,         // "Unknown unit type"
    SCAN_ERR_UNIT_GROUPS = 13,  // (no text) units of different groups
    SCAN_ERR_NULL = 14,         // "Null pointer"
    SCAN_ERR_UNIT_TEXT = 15,    // "Unknown unit string"
    SCAN_ERR_OUTPUT = 16,       // "Output to the string failed"
    SCAN_ERR_NO_ITEM = 17,      // (no text) no such item
    SCAN_ERR_ITEM_EXISTS = 18,  // "Item already exists"
    SCAN_ERR_READ_ONLY = 19,    // (no text)
    SCAN_ERR_OUT_CREATION = 20, // "Creation of output parameters failed"
    SCAN_ERR_STEP_INDEX = 21,   // "Invalid step index"
};

// Unit codes of the plan (independent of the unit families of units.h).
enum ScanUnitCode : int32_t {
    SCAN_UNIT_NONE = 0,
    SCAN_UNIT_A = 1,
    SCAN_UNIT_NM = 2,
    SCAN_UNIT_MKM = 3,
    SCAN_UNIT_MM = 4,
    SCAN_UNIT_M = 5,
    SCAN_UNIT_PER_PERIOD = 6,     // fraction of the grating period
    SCAN_UNIT_PER_WAVELENGTH = 7, // fraction of the wavelength
    SCAN_UNIT_DEG = 8,
    SCAN_UNIT_GRAD = 9,
    SCAN_UNIT_RADIAN = 10,
    SCAN_UNIT_PER_MM = 11,
};

// Unit groups: Scan_GetUnitGroup.
enum ScanUnitGroup : int32_t {
    SCAN_UNIT_GROUP_UNKNOWN = -1,
    SCAN_UNIT_GROUP_LENGTH = 0,
    SCAN_UNIT_GROUP_ANGLE = 1,
    SCAN_UNIT_GROUP_FREQUENCY = 2,
    SCAN_UNIT_GROUP_NONE = 3,
};

// One row of the constant kind tables of the real and border/layer kinds. The minimum, the
// maximum and the width are descriptive: the plan's operations do not consult them.
struct ScanKindInfo {
    double minimum;
    double maximum;
    double defaultValue; // in the default unit
    int32_t width;
    int32_t decimals; // digits after the point when a value is printed in the default unit
    int32_t unitGroup;
    int32_t defaultUnit;
    double unused; // 1.0
    char name[40];
    char shortName[24];
};

struct ScanIntKindInfo {
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    int32_t width;
    char name[40];
    char shortName[20];
};

extern const ScanKindInfo kScanRealKindInfo[kScanRealKinds];
extern const ScanIntKindInfo kScanIntKindInfo[kScanIntKinds];
extern const ScanKindInfo kScanLBKindInfo[kScanLBKinds];

// One range of a real kind or of a border/layer item. Values are in the unit of its table.
struct ScanRange {
    bool used = false;
    double start = 0;
    double end = 0;
    double step = 0; // its sign follows the direction from start to end; 0: a single step
    int32_t N = 100; // collocation points of the steps of this range (own when nOwn)
    int32_t L = 50;  // maximal number of +/- terms or orders (own when lOwn)
    int32_t reserved = 0;
    bool nOwn = false; // when false the plan's default N applies
    bool lOwn = false;
    int32_t SquareScanIndex = 0; // column
    int32_t number = 0;          // display number
    bool operator==(const ScanRange&) const = default;
};

struct ScanIntRange {
    bool used = false;
    int32_t start = 0;
    int32_t end = 0;
    int32_t step = 0;
    int32_t N = 100;
    int32_t L = 50;
    bool nOwn = false;
    bool lOwn = false;
    int32_t reserved = 0;
    int32_t SquareScanIndex = 0;
    int32_t number = 0;
    bool operator==(const ScanIntRange&) const = default;
};

// The ranges of one real kind (and, inside an item, of one border/layer item).
struct ScanRealTable {
    ScanRange ranges[kScanRanges];
    int32_t count = 0;         // used slots
    int32_t unit = 0;          // unit code of the stored values
    double factor = 1;         // from the table's unit to the kind's default unit
    int32_t decimalsShift = 0; // added to the kind's decimals when values are printed
    int32_t spare = 0;
    bool operator==(const ScanRealTable&) const = default;
};

struct ScanIntTable {
    ScanIntRange ranges[kScanRanges];
    int32_t count = 0;
    int32_t spare = 0;
    bool operator==(const ScanIntTable&) const = default;
};

// One border (kinds 8..15) or layer group (kinds 0..7) of a border/layer kind. The items of a
// kind form a list in order of creation; an item is identified by (number, scanning).
struct ScanLBItem {
    int32_t number = 0;        // the border's number, or the layer group's number
    int32_t scanning = 0;      // 2D scanning number, 0 for one-dimensional
    int32_t intervalStart = 0; // a layer group: the layers from start to end by step
    int32_t intervalEnd = 0;
    int32_t intervalStep = 0;
    int32_t N = 100;
    int32_t L = 100;
    bool nOwn = false;
    bool lOwn = false;
    ScanRealTable table; // the item's ranges, count, unit, factor and decimals shift
    bool operator==(const ScanLBItem&) const = default;
};

class CScanParams {
public:
    CScanParams();
    CScanParams(const CScanParams& source); // deep: items and step records are copied
    CScanParams& operator=(const CScanParams& source);
    // A move takes the items and step records over without copying them; the source is left
    // without any.
    CScanParams(CScanParams&& source);
    CScanParams& operator=(CScanParams&& source);
    virtual ~CScanParams(); // releases items and step records

    double period = 1e-6;     // grating period in metres, for the unit "1/period"
    double wavelength = 1e-6; // wavelength in metres, for "1/wavelength"; owners set it
    ScanRealTable realTables[kScanRealKinds];
    ScanIntTable intTables[kScanIntKinds];
    std::vector<std::unique_ptr<ScanLBItem>> lbItems[kScanLBKinds]; // item lists
    std::unique_ptr<CStepOutParams[]> stepOuts[kScanColumns];       // per column, or none
    int32_t stepCounts[kScanColumns] = {};
    int32_t errorCode = SCAN_NO_ERROR;
    int32_t readOnly = 0;   // step results were read into the plan
    int32_t singleStep = 0; // set by the task server when the plan gives one step
    int32_t noScanning = 0; // the task was computed as a single point
    int32_t defaultN = 100;
    int32_t defaultL = 100;
};

// Clears the flags, resets every table, frees every item and step record, error code 0.
// Period, wavelength and the defaults N and L keep their values.
bool Scan_Reset(CScanParams* plan);
// Frees every column's step records (with their output, transmitted-order and near-field
// records); clears the read-only flag.
bool Scan_FreeStepOuts(CScanParams* plan);
// Frees any step records, then gives every column as many records as its ranges give steps
// (the product over the kinds present in it of their summed step counts), each with a new,
// initialised output block, transmitted-order record and near-field record. False with error 4
// when a column would exceed kScanMaxSteps records (or a range its step cap), 20 when an
// allocation fails; no records are left then.
bool Scan_CreateStepOuts(CScanParams* plan);
// The message of the kept error code; null for the codes without text (11, 13, 17, 19).
const char* Scan_GetErrorText(const CScanParams* plan);
// The record at a step of a column: error 1 for a column outside 0..99, 21 for a step outside
// the column's records. Sets both 2D-scanning fields of the record's status to 1 for a column
// of 50 or above, else to 0.
CStepOutParams* Scan_GetStepOut(CScanParams* plan, int column, int step);
int Scan_GetNoScanning(const CScanParams* plan);
// Sets the no-scanning flag; returns its previous value.
int Scan_TestAndSetNoScanning(CScanParams* plan);
bool Scan_SetDefaultN(CScanParams* plan, int N);
bool Scan_SetDefaultL(CScanParams* plan, int L);
// Copies the defaults into every used range without its own N (L) and into every item.
bool Scan_ApplyDefaultNL(CScanParams* plan);
// The unit code of a unit name (exact, case-sensitive; "1/d" is accepted for "1/period").
bool Scan_ParseUnit(CScanParams* plan, int* code, const char* text);
int Scan_GetUnitGroup(const CScanParams* plan, int code);
// The factor that turns a value in unit `from` into one in unit `to`.
double Scan_GetUnitFactor(const CScanParams* plan, int from, int to, int group);
// How many more decimals a value needs when shown in unit `to` instead of `from`.
int Scan_GetUnitDigitShift(const CScanParams* plan, int from, int to);
// The name of a unit code: "" for 0, "Unknown unit" for a code without a name.
const char* Scan_GetUnitName(int code);
