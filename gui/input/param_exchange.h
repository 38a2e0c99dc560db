// The exchange between the parameter edit fields of the input views and the project's input.
//
// Every parameter edit field of the input views and pages is bound, by its control id, to one
// parameter of the project's CLvxInParams; the table of those bindings (GetParamExchangeTable)
// is the vocabulary of all input views. DDX_ParamEdit shows the parameter in its field (loading)
// or parses, checks and stores the typed text (saving), marks the document modified and makes
// the recomputations that depend on the value (Green terms, beam footprint, Gaussian radius,
// current sections). It lets no exception out: a failure is left in the exchange-wide error
// state, which the report routine called right after it turns into a message and a failed
// exchange, so that the first bad field stops the exchange with the focus on it:
//
//   void CLightView::DoDataExchange(CDataExchange* pDX) {
//       DDX_ParamEdit(pDX, 1024, doc);      // the wavelength
//       ReportParamExchangeError(pDX);      // "Illegal format" and the focus back on a bad text
//       ...
//   }
//
// The trapezoidal and sine-trapezoidal pages exchange their free sizes that way, then solve the
// dependent size (DDX_TrapezoidParam or DDX_TrapezoidParamPair) and report an impossible shape
// with ReportProfileExchangeError or ReportTrapezoidExchangeError, which put the sizes the
// exchange changed back. The mounting pages check after their two fields that the mounting
// still has an incidence (Validate...Mounting).
//
// Messages go to the program's message reporter (common/message_reporter.h), caption "Lumavex".
// User-interface thread only: the error state is one for the program.
#pragma once

#include "gui/input/data_exchange.h"

#include <span>
#include <string>

class CLvxInParams;
class CRealParam;
class CIntParam;

// ---- the exchange-wide state

// Error codes of the exchange-wide state.
enum EParamExchangeError : int {
    PARAM_EXCHANGE_INVALID_UNIT = 1,   // "Invalid unit"
    PARAM_EXCHANGE_ILLEGAL_FORMAT = 2, // "Illegal format"
    PARAM_EXCHANGE_OUT_OF_RANGE = 3,   // "Value out of range"
    PARAM_EXCHANGE_EVEN_COUNT = 4,     // "Please enter odd value"
    PARAM_EXCHANGE_NO_MESSAGE = 6,     // failed; the cause was shown already, or needs no box
};

// The slots of the border sizes an exchange changed, kept to restore an impossible profile.
// Left and right are the flank angles of a trapezoid or the flank frequencies of a sine
// trapezoid.
enum EKeptSize : int { KEPT_RIDGE = 0, KEPT_LAND, KEPT_DEPTH, KEPT_LEFT, KEPT_RIGHT, KEPT_COUNT };

struct SParamExchangeState {
    bool error = false;                   // the exchange of the current field failed
    int code = PARAM_EXCHANGE_NO_MESSAGE; // EParamExchangeError
    double keptValue[KEPT_COUNT] = {};    // stored value (base unit)
    int keptUnit[KEPT_COUNT] = {};        // display unit
    bool kept[KEPT_COUNT] = {};           // the slot holds a size not yet restored
    // The example rule of the profile scaling coefficients: true until a coefficient of the
    // example project has been replaced, true again once another project was exchanged.
    bool exampleFlag = true;
};

// The program's one state.
SParamExchangeState& GetParamExchangeState();
// The state at program start (tests).
void ResetParamExchangeState();

// ---- the table of control ids

// Which block holds the parameter of a control.
enum class EParamOwner { Input, Layer, Border };

// How a control shows its parameter.
enum class EParamLoad {
    Value,     // the value in its display unit
    ValueUnit, // the value, and the unit name in the caption with its menu item checked
    Integer,   // an integer parameter as decimal text
    Count,     // an odd count as "%i", the spin at (n − 1) / 2
    CountSpin, // an integer as "%i", the spin at the value
};

// What saving a control does besides parsing its parameter and marking the document modified.
enum class EParamSave {
    None,
    Period,            // ApplyPeriodText; Green terms when the period changed
    Frequency,         // Green terms when the frequency changed
    Wavelength,        // ApplyWavelengthText, beam footprint; Green terms when it changed
    BeamFootprint,     // beam footprint; the old value back when it fails
    PolarAngle,        // beam footprint and Green terms when the angle changed
    AngularDivergence, // the Gaussian wave-front radius
    Symmetric,         // the range check also accepts the mirrored interval
    SectionCount,      // odd count; the current plane sections are clamped
    WaveCount,         // odd count
    IndexLayer,        // the index or permittivity checks of the current layer
    PermeabilityRe,    // permeability checks and the optical constant sign
    PermeabilityIm,    // permeability checks
    BraggAngle,        // mounting angle rule on the Bragg memory
    BraggOrder,        // mounting order rule on the Bragg memory
    ConstantDeviationAngle,
    ConstantDeviationOrder,
    FixFocusConst,
    FixFocusOrder,
    KeepSize,    // the old value and unit go to the row's kept slot
    Example,     // the example rule of the scaling coefficients
    Collocation, // not stored below the Green terms
    GreenTerms,  // the Green terms rule (reads the collocation field 1297)
};

struct SParamExchangeRow {
    int id;
    EParamOwner owner;
    const char* parameter; // the parameter's descriptor name (for messages and tests)
    EParamLoad load;
    EParamSave save;
    int keptSlot; // EKeptSize for KeepSize rows, −1 otherwise
    // The parameter in the project's input, for the current layer or border; exactly one of
    // the two is set. Raise CLvxException when there is no current layer or border.
    CRealParam* (*real)(CLvxInParams& in);
    CIntParam* (*integer)(CLvxInParams& in);
};

// The 48 rows, by rising id.
std::span<const SParamExchangeRow> GetParamExchangeTable();
// The row of a control id; null for an id outside the table.
const SParamExchangeRow* FindParamExchangeRow(int id);

// The project titles for which the scaling coefficients take the example value 0.62.
inline constexpr const char* kExampleProjectTitle = "Grating_example_9";
inline constexpr double kExampleScaleCoefficient = 0.62;

// ---- the exchange routines

// The exchange of one parameter edit field (the control nIDC) with its parameter. Never
// throws; a failure sets the exchange-wide error flag and code.
void DDX_ParamEdit(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc);
// When the error flag is set: the message of its code in a box with OK ("Invalid unit",
// "Illegal format", "Value out of range", "Please enter odd value"; none for code 6), then
// pDX->Fail, which ends the exchange with the focus on the field.
void ReportParamExchangeError(CDataExchange* pDX);

// Loading: DDX_ParamEdit. Saving: nIDC is the dependent size of the current border's profile
// (1059 … 1063 trapezoid, 1069 … 1072 sine trapezoid), solved from the others; an impossible
// shape sets the error flag.
void DDX_TrapezoidParam(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc);
// Loading: DDX_ParamEdit of both. Saving: two dependent trapezoid sizes solved together: depth
// and left angle (1063 with 1059), depth and right angle (1063 with another id), else both
// angles.
void DDX_TrapezoidParamPair(CDataExchange* pDX, int id1, int id2, IParamExchangeDocument* doc);
// When the error flag is set: for 1059 … 1063 RestoreTrapezoidParams and "ERROR: Trapezoid
// impossible", for 1069 … 1072 RestoreSintraParams and "ERROR: Sine trapezoid impossible"
// (error icon); then pDX->Fail for any id.
void ReportProfileExchangeError(CDataExchange* pDX, int nIDC, IParamExchangeDocument* doc);
// When the error flag is set: RestoreTrapezoidParams, "ERROR: Trapezoid impossible", Fail.
void ReportTrapezoidExchangeError(CDataExchange* pDX, IParamExchangeDocument* doc);
// The kept sizes (each in its kept unit, which becomes the display unit again) back into the
// trapezoid, or sine-trapezoid, sizes of the current border; a slot is used once.
void RestoreTrapezoidParams(IParamExchangeDocument* doc);
void RestoreSintraParams(IParamExchangeDocument* doc);

// When the mounting has no incidence with the exchanged "deviation angle" (or "fix focus
// const.") and "order number": the values the mounting keeps go back into them and the exchange
// fails without a message.
void ValidateConstantDeviationMounting(CDataExchange* pDX, IParamExchangeDocument* doc);
void ValidateBraggMounting(CDataExchange* pDX, IParamExchangeDocument* doc);
void ValidateFixFocusMounting(CDataExchange* pDX, IParamExchangeDocument* doc);

// The two parts of the current layer's permittivity (idRe, idIm); saving also sets the
// refractive index to its root. A refused pair puts the index and permittivity back.
void DDX_PermittivityPair(CDataExchange* pDX, int idRe, int idIm, IParamExchangeDocument* doc);
