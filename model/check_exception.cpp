/*
 * Turns a refusal packed into one 32-bit code word into the text users see, and packs and unpacks
 * that word. Text requests end in FormatMessage, which either hands back a fixed table entry or
 * composes the text in a buffer its caller supplies: the exception's own for GetMessage, a
 * per-thread one for GetMessageText. A message's position in the table is its check code, so the
 * table, the enumeration and IsNumbered must change together. A static initialiser registers
 * CheckCategoryText, so code holding just an outcome category and value reaches the same texts.
 */
#include "model/check_exception.h"

#include "common/task_records.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The check messages, by check code. The texts are shown to users and compared by other
// programs and stored reports: they are kept exactly as they have always read.
constexpr std::array<const char*, kCheckMessageCount> kMessages = {
    /*  0 */ "There are no errors",
    /*  1 */ "Current implementation of normal solver supports absolute plane borders only",
    /*  2 */ "There is an error in border parameters.",
    /*  3 */ "You can't use Separating solver for current problem.",
    /*  4 */ "There is an error in optical settings.",
    /*  5 */ "RIL is not found for layer #%s.",
    /*  6 */ "RIL contains errors for layer #%s.",
    /*  7 */ "There is an error in the interpolation/extrapolation of RI data for layer #%s.",
    /*  8 */
    "Cannot correctly transform electric permittivity\nto refractive index (RI is not in allowed "
    "range) for layer #%s.",
    /*  9 */ "You cannot specify RIL for electric permittivity in layer #%s.",
    /* 10 */ "The corresponding grating shape does not exist.",
    /* 11 */
    "The number of segments in the polygonal or cubic spline profiles,\nthe number of odd and even "
    "harmonics in the trigonometric profile\nmust be less than the number of collocation points.",
    /* 12 */
    "Maximal nubmer of accountable +/- terms or orders\nmust be less than the number of "
    "collocation points.",
    /* 13 */ "The number of plane sections must be odd.",
    /* 14 */ "The number of plane sections must be between 1 an 33 for non-planar incident waves.",
    /* 15 */ "The number of plane waves must be between 1 an 33 for non-plane grating shapes.",
    /* 16 */ "Imaginary part of top layer's refractive index must be equal to zero.",
    /* 17 */ "Imaginary part of top layer's magnetic permeability must be equal to zero.",
    /* 18 */ "Real part of top layer's refractive index can't be equal to zero.",
    /* 19 */ "Real part of top layer's magnetic permeability can't be equal to zero.",
    /* 20 */
    "Both real and imaginary parts of bottom layer's refractive index can't be equal to zero.",
    /* 21 */
    "Both real and imaginary parts of bottom layer's magnetic permeability can't be equal to zero.",
    /* 22 */ "The wave-front curvature value does not exist.",
    /* 23 */
    "The Constant A.D./Bragg/Echelle/Blaze diffraction order number\nmust be less than the number "
    "of collocation points.",
    /* 24 */
    "Vertical shift between borders must be more than 0.000000000001\nand less than "
    "1000000000000000 relative to period. See settings for layer #%s.",
    /* 25 */
    "Profile horizontal offset must be in (-1; 1) interval\n relative to period. See settings for "
    "layer #%s.",
    /* 26 */ "There is an error in binding section-dependent profiles and sections.",
    /* 27 */ "You cannot use more than 10000 layers.",
    /* 28 */ "Equal x-intervals option is available for functions only",
    /* 29 */ "Some periods on the periphery sections are too big",
    /* 30 */ "Wave front radius scanning is not allowed.",
    /* 31 */ "Angular divergence scanning is not allowed.",
    /* 32 */ "Polar angle scanning is not allowed.",
    /* 33 */ "Azimuth angle scanning is not allowed.",
    /* 34 */ "Polarization angle scanning is not allowed.",
    /* 35 */ "Phase difference scanning is not allowed.",
    /* 36 */ "Meridional radius scanning is not allowed.",
    /* 37 */ "Sagittal radius scanning is not allowed.",
    /* 38 */ "Deviation angle scanning is not allowed.",
    /* 39 */ "Scanning number of meridional plane sections is not allowed.",
    /* 40 */ "Scanning number of sagittal plane sections is not allowed.",
    /* 41 */ "Constant A.D./Bragg diffraction order number scanning is not allowed.",
    /* 42 */
    "Scanning vertical shift between borders is not allowed because you can't\nspecify vertical "
    "shift between borders for layer #%s.",
    /* 43 */
    "Scanning real part of refractive index is not allowed because layer #%s does not exist.",
    /* 44 */
    "Scanning imaginary part of refractive index is not allowed\nbecause layer #%s does not exist.",
    /* 45 */
    "Scanning real part of electric permittivity is not allowed\nbecause layer #%s does not exist.",
    /* 46 */
    "Scanning imaginary part of electric permittivity is not allowed because layer #%s does not "
    "exist.",
    /* 47 */
    "Scanning real part of magnetic permeability is not allowed because layer #%s does not exist.",
    /* 48 */
    "Scanning imaginary part of magnetic permeability is not allowed\nbecause layer #%s does not "
    "exist.",
    /* 49 */
    "Scanning profile horizontal offset is not allowed because you can't\nspecify profile "
    "horizontal offset for layer #%s.",
    /* 50 */
    "Scanning real part of refractive index is not allowed\nbecause #%s layer uses electric "
    "permittivity.",
    /* 51 */
    "Scanning imaginary part of refractive index is not allowed\nbecause #%s layer uses electric "
    "permittivity.",
    /* 52 */
    "Scanning real part of electric permittivity is not allowed\nbecause #%s layer uses refractive "
    "index.",
    /* 53 */
    "Scanning imaginary part of electric permittivity is not allowed\nbecause #%s layer uses "
    "refractive index.",
    /* 54 */
    "Trapezoid/sine trapezoid depth scanning is not allowed because you can't\nspecify "
    "trapezoid/sine trapezoid depth for border #%s.",
    /* 55 */
    "Trapezoid/sine trapezoid ridge scanning is not allowed because you can't\nspecify "
    "trapezoid/sine trapezoid ridge for border #%s.",
    /* 56 */
    "Trapezoid/sine trapezoid land scanning is not allowed because you can't\nspecify "
    "trapezoid/sine trapezoid land for border #%s.",
    /* 57 */
    "Trapezoid left angle scanning is not allowed because you can't\nspecify trapezoid left angle "
    "for border #%s.",
    /* 58 */
    "Trapezoid right angle scanning is not allowed because you can't\nspecify trapezoid right "
    "angle for border #%s.",
    /* 59 */
    "Sine trapezoid left frequency scanning is not allowed because you can't\nspecify sine "
    "trapezoid left frequency for border #%s.",
    /* 60 */
    "Sine trapezoid right frequency scanning is not allowed because you can't\nspecify sine "
    "trapezoid right frequency for border #%s.",
    /* 61 */
    "Scanning of number of collocation points is not allowed\nbecause border #%s does not exist.",
    /* 62 */
    "Profile scaling coefficient scanning is not allowed because you can't\nspecify profile "
    "scaling coefficient for border #%s.",
};

// Codes 5 to 9, 24, 25 and 42 to 53 name a layer, 54 to 62 a border.
bool IsNumbered(int index) {
    // Must accept exactly the codes whose table text holds "%s". FormatMessage uses the position
    // of the mark without testing for null, so accepting a text without one would break it;
    // leaving out a text that has one would show the raw "%s" to the user.
    return (index >= CHECK_RIL_NOT_FOUND && index <= CHECK_RIL_WITH_PERMITTIVITY) ||
           index == CHECK_LAYER_SHIFT || index == CHECK_PROFILE_OFFSET ||
           (index >= CHECK_SCAN_LAYER_SHIFT && index <= CHECK_SCAN_SCALING_COEFFICIENT);
}

// Formats message `index` for the high half `high` into out[kTextSize].
const char* FormatMessage(uint32_t word, char* out) {
    // The mask makes the index 0 to 65535, never negative, so the upper bound is the one check
    // needed before the table is read.
    const int index = static_cast<int>(word & 0xFFFFu);
    if (index >= kCheckMessageCount) {
        std::snprintf(out, CCheckException::kTextSize, "unknown check code %d", index);
        return out;
    }
    // The lookup is purely positional. A message dropped from the middle would still compile: the
    // later ones would move down by one and the last entry would become a null pointer.
    const char* message = kMessages[static_cast<size_t>(index)];
    // Here the result is the table's own literal and `out` stays untouched, so callers must use
    // the returned pointer and not the buffer they passed.
    if (!IsNumbered(index))
        return message;
    // Stays empty when the high half is 0xFFFF, so the text then reads "layer #." with nothing
    // after the sign. Sixteen bytes are ample for the longest value, "-32768".
    char number[16] = "";
    const uint32_t high = word >> 16;
    if (high != 0xFFFFu)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(static_cast<int16_t>(high)));
    // The message holds exactly one "%s"; everything else in it is literal text.
    const char* mark = std::strstr(message, "%s");
    // The length of the text before the mark, as an int because the "%.*s" precision takes that
    // type. For code 5 it is 28, the length of "RIL is not found for layer #".
    const auto head = static_cast<int>(mark - message);
    // The message goes in as two arguments around the number and not as the format, so a percent
    // sign added to a text would stay literal. `mark + 2` steps over "%s". Word 0x00030005 gives
    // "RIL is not found for layer #3."; a result longer than the buffer is cut and still
    // terminated.
    std::snprintf(out, CCheckException::kTextSize, "%.*s%s%s", head, message, number, mark + 2);
    return out;
}

// The value is a whole code word, and kCheckNoNumber leaves its high half alone, so a layer or
// border number inside it still appears. The returned string is a copy and does not depend on the
// per-thread buffer being reused.
std::string CheckCategoryText(int value) {
    return CCheckException::GetMessageText(value, kCheckNoNumber);
}

// Static initialisation of this file runs in every program that links the exception.
[[maybe_unused]] const bool kLookupInstalled = (InstallCheckMessageLookup(), true);

} // namespace

int32_t CheckCode_Make(int code, int number) {
    // Packing works on unsigned values so that a negative number can be shifted without trouble.
    // Code 5 with number 3 gives 0x00030005 (196613); with −1 it gives 0xFFFF0005. Just 16 bits of
    // the number survive: 40000 would read back as −25536, and 65535 as no number.
    const uint32_t word =
        (static_cast<uint32_t>(code) & 0xFFFFu) | (static_cast<uint32_t>(number) << 16);
    return static_cast<int32_t>(word);
}

const char* CheckCode_GetText(int32_t codeWord) {
    // Passing kCheckNoNumber means "keep what the word carries", not "remove the number".
    return CCheckException::GetMessageText(codeWord, kCheckNoNumber);
}

int CheckCode_GetIndex(int32_t codeWord) {
    // The result is not checked against the table and can be as large as 65535.
    return static_cast<int>(static_cast<uint32_t>(codeWord) & 0xFFFFu);
}

int CheckCode_GetNumber(int32_t codeWord) {
    // The cast to 16 bits restores the sign: high half 0x0003 gives 3, and 0xFFFF gives −1, which
    // equals kCheckNoNumber.
    return static_cast<int16_t>(static_cast<uint32_t>(codeWord) >> 16);
}

bool CheckCode_HasNumber(int code) {
    // Expects a bare check code. A full word such as 0x00030005 lies outside the tested ranges and
    // gives false, so take CheckCode_GetIndex of a word first.
    return IsNumbered(code);
}

CCheckException::CCheckException(int code, int number, CSourceLocation origin)
    : m_code(CheckCode_Make(code, number)), m_origin(origin) {
    // Text is composed on request, not here; the terminator alone makes the buffer a valid empty
    // string until then.
    m_text[0] = '\0';
}

const char* CCheckException::GetMessage() const {
    // Writes the mutable buffer from a const method, so two threads must not call this on the same
    // object at once. A copy of the exception has its own buffer, and a pointer obtained from the
    // first object still refers to that object.
    return FormatMessage(static_cast<uint32_t>(m_code), m_text);
}

const char* CCheckException::GetMessageText(int code, int number) {
    // One buffer per thread: the Solver formats outcome texts on its worker threads while the
    // user-interface thread may format its own.
    thread_local char buffer[kTextSize];
    // With number −1 the word passes through whole. Otherwise the number's low 16 bits replace the
    // high half: word 0x00030005 with number 7 becomes 0x00070005 and names layer 7.
    uint32_t word = static_cast<uint32_t>(code);
    if (number != kCheckNoNumber)
        word = (word & 0xFFFFu) | (static_cast<uint32_t>(number) << 16);
    return FormatMessage(word, buffer);
}

void InstallCheckMessageLookup() {
    // The table is a compile-time constant, so it is ready even when this runs during static
    // initialisation, before main.
    SetCategoryMessageLookup(CATEGORY_CHECK, &CheckCategoryText);
}
