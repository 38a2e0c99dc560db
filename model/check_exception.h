// CCheckException: the refusal of the input check and of the scan-step checks.
//
// Its 32-bit code word packs two things: the low 16 bits are the check code, the index of the
// message in the check-message table (0 to 62); the high 16 bits are the number of the layer
// or border the message names, read as a signed 16-bit value, 0xFFFF (−1) when there is none.
// The Solver reports a refusal as outcome category 8 with the code word as value; Lumavex and
// the reports show its text. Thrown and caught by value.
//
// The messages that name a layer or border hold one "%s", replaced by the number printed as
// "%d", or by nothing when the code word carries no number. Linking this class into a program
// installs the table as the text lookup of outcome category 8 in GetTaskCategoryText before
// main starts; InstallCheckMessageLookup() does the same explicitly and is idempotent.
//
// The exception also carries where it was raised (a defaulted source location); that origin
// only ever reaches the diagnostic log.
#pragma once

#include "common/source_location.h"

#include <cstdint>

// The check codes: the index of each refusal's message in the check-message table. The
// numbers travel in outcomes and stored reports, so each keeps its value.
enum CheckCode : int {
    CHECK_NO_ERRORS = 0,
    CHECK_ABSOLUTE_PLANE_ONLY = 1,   // the normal solver takes absolute plane borders only
    CHECK_BORDER_PARAMETERS = 2,     // a border's shape cannot be built
    CHECK_NO_SEPARATING_SOLVER = 3,  // the separating solver cannot serve the problem
    CHECK_OPTICAL_SETTINGS = 4,      // no incidence or mounting fits the light and the grating
    CHECK_RIL_NOT_FOUND = 5,         // layer #: its refractive-index library is missing
    CHECK_RIL_DAMAGED = 6,           // layer #: its library does not read
    CHECK_RI_INTERPOLATION = 7,      // layer #: the library does not reach the wavelength
    CHECK_PERMITTIVITY_TO_INDEX = 8, // layer #: the permittivity gives no allowed index
    CHECK_RIL_WITH_PERMITTIVITY = 9, // layer #: a library with a custom permittivity
    CHECK_GRATING_SHAPE = 10,        // the curved surface does not span the grooved area
    CHECK_PROFILE_PIECES = 11,       // more profile pieces than collocation points
    CHECK_TERM_COUNT = 12,           // more terms or orders than collocation points
    CHECK_EVEN_SECTIONS = 13,        // an even number of plane sections
    CHECK_SECTION_COUNT = 14,        // more than 33 sections with a curved wave front
    CHECK_PLANE_WAVE_COUNT = 15,     // more than 33 plane waves on a curved surface
    CHECK_TOP_INDEX_LOSSY = 16,      // the medium of incidence absorbs
    CHECK_TOP_PERMEABILITY_LOSSY = 17,
    CHECK_TOP_INDEX_ZERO = 18,
    CHECK_TOP_PERMEABILITY_ZERO = 19,
    CHECK_BOTTOM_INDEX_ZERO = 20,
    CHECK_BOTTOM_PERMEABILITY_ZERO = 21,
    CHECK_WAVE_FRONT_CURVATURE = 22, // the wave front does not cover the grooved area
    CHECK_MOUNTING_ORDER = 23,       // the mounting's order number needs more points
    CHECK_LAYER_SHIFT = 24,          // layer #: vertical shift outside [1e-12, 1e15] periods
    CHECK_PROFILE_OFFSET = 25,       // layer #: horizontal offset outside (−1, 1) periods
    CHECK_SECTION_BINDING = 26,      // section-dependent profiles do not match the sections
    CHECK_TOO_MANY_LAYERS = 27,
    CHECK_EQUAL_X_INTERVALS = 28, // equal x-intervals on a profile that is no function
    CHECK_PERIPHERY_PERIOD = 29,  // an outer section's period or frequency not positive
    // A scanned quantity the input does not have (30 … 41), one a layer # does not have or
    // cannot take (42 … 53), one a border # does not have (54 … 62).
    CHECK_SCAN_WAVE_FRONT_RADIUS = 30,
    CHECK_SCAN_ANGULAR_DIVERGENCE = 31,
    CHECK_SCAN_POLAR_ANGLE = 32,
    CHECK_SCAN_AZIMUTH_ANGLE = 33,
    CHECK_SCAN_POLARIZATION_ANGLE = 34,
    CHECK_SCAN_PHASE_DIFFERENCE = 35,
    CHECK_SCAN_MERIDIONAL_RADIUS = 36,
    CHECK_SCAN_SAGITTAL_RADIUS = 37,
    CHECK_SCAN_DEVIATION_ANGLE = 38,
    CHECK_SCAN_MERIDIONAL_SECTIONS = 39,
    CHECK_SCAN_SAGITTAL_SECTIONS = 40,
    CHECK_SCAN_ORDER_NUMBER = 41,
    CHECK_SCAN_LAYER_SHIFT = 42,
    CHECK_SCAN_INDEX_RE_LAYER = 43,
    CHECK_SCAN_INDEX_IM_LAYER = 44,
    CHECK_SCAN_PERMITTIVITY_RE_LAYER = 45,
    CHECK_SCAN_PERMITTIVITY_IM_LAYER = 46,
    CHECK_SCAN_PERMEABILITY_RE_LAYER = 47,
    CHECK_SCAN_PERMEABILITY_IM_LAYER = 48,
    CHECK_SCAN_PROFILE_OFFSET = 49,
    CHECK_SCAN_INDEX_RE_PERMITTIVITY = 50, // the layer uses a permittivity
    CHECK_SCAN_INDEX_IM_PERMITTIVITY = 51,
    CHECK_SCAN_PERMITTIVITY_RE_INDEX = 52, // the layer uses a refractive index
    CHECK_SCAN_PERMITTIVITY_IM_INDEX = 53,
    CHECK_SCAN_DEPTH = 54,
    CHECK_SCAN_RIDGE = 55,
    CHECK_SCAN_LAND = 56,
    CHECK_SCAN_LEFT_ANGLE = 57,
    CHECK_SCAN_RIGHT_ANGLE = 58,
    CHECK_SCAN_LEFT_FREQUENCY = 59,
    CHECK_SCAN_RIGHT_FREQUENCY = 60,
    CHECK_SCAN_COLLOCATION_POINTS = 61,
    CHECK_SCAN_SCALING_COEFFICIENT = 62,
};

// Number of messages in the check-message table (check codes 0 to 62).
constexpr int kCheckMessageCount = CHECK_SCAN_SCALING_COEFFICIENT + 1;
// The high half of a code word without layer or border number.
constexpr int kCheckNoNumber = -1;

// The code word of check code `code` naming layer or border `number` (−1: none): the low 16
// bits of each.
int32_t CheckCode_Make(int code, int number);
// The message of a code word (see CCheckException::GetMessageText).
const char* CheckCode_GetText(int32_t codeWord);
// The check code (message index) and the signed layer or border number (−1: none) of a word.
int CheckCode_GetIndex(int32_t codeWord);
int CheckCode_GetNumber(int32_t codeWord);
// True for the check codes whose message names a layer or border number.
bool CheckCode_HasNumber(int code);

class CCheckException {
public:
    static constexpr int kTextSize = 1024;

    // code | (number << 16), keeping the low 16 bits of each; number −1 gives a code word
    // without number.
    explicit CCheckException(int code = CHECK_NO_ERRORS, int number = kCheckNoNumber,
                             CSourceLocation origin = CSourceLocation::current());

    // Replaces the whole code word.
    void SetCode(int code) { m_code = code; }
    int GetCode() const { return m_code; }
    // The source line that raised the exception.
    const CSourceLocation& GetOrigin() const { return m_origin; }

    // The message of the code word; a numbered message is formatted into this object's own
    // buffer, which stays valid as long as the object and until its next GetMessage.
    const char* GetMessage() const;
    // The message of a bare code word: when number is not −1 it replaces the word's high half.
    // A numbered message is formatted into one buffer per thread, valid until the next call on
    // that thread; the other messages are returned as they stand. A check code outside the
    // table gives "unknown check code %d" with the code.
    static const char* GetMessageText(int code, int number);

private:
    int32_t m_code;
    CSourceLocation m_origin;
    mutable char m_text[kTextSize];
};

// Installs the check-message table as the text lookup of outcome category 8. Runs by itself
// at start-up in every program that uses CCheckException; calling it again does no harm.
void InstallCheckMessageLookup();
