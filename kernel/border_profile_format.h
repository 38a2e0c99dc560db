// The text form of border (groove) profile files, ".ggp": what Lumavex's border views and
// Sulcarel both read and write, and what users already have in their folders.
//
// A file is a few lines of text: a header "T S - <type text>[suffix]", an optional settings
// line, an optional "Absolute plane profile" line, a period line "Period: <P>[ PSC: <c>]" and
// the data rows. It was always written and read by the C library in text mode under a locale
// with a decimal point, and its readers are written as sequences of scanf conversions. This
// module gives both programs those pieces, exactly and independent of the process locale:
//
// - text mode: a file's bytes become text in which CR LF and a bare LF each end a line with
//   one '\n' (ProfileTextFromBytes); text written with '\n' is stored with CR LF
//   (ProfileBytesFromText);
// - CProfileTextScanner: the conversions "%i" (with the C prefixes "0x" and "0"), "%ld",
//   "%lg", "%c", the rest of a line up to a length (fgets), skipping to a character and
//   skipping a line, each with scanf's "C"-locale rules;
// - the number forms "%lg", "%.12lg", "%f", "%i" as printf writes them in the "C" locale, and
//   FormatProfileNumberExact, which writes a number in such a form when that text reads back
//   to the same double and with "%.12lg" (or more digits, where even those would cut it)
//   otherwise;
// - the table of file types, subtypes and type texts (the one of GetBorderProfileTypeInfo),
//   the suffixes and the keywords.
//
// It uses no toolkit and none of the parameter blocks: the programs map what it reads onto
// their own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- the table

// File types T of the header's first number.
enum ProfileFileType : int {
    PROFILE_FILE_TRAPEZOIDAL = 0,      // subtypes 0 common, 1 lamellar, 2 triangular, 3 sawtooth
    PROFILE_FILE_SINE_TRAPEZOIDAL = 1, // subtypes 0 common, 1 sinusoidal
    PROFILE_FILE_TRIGONOMETRIC = 2,    // subtype 0
    PROFILE_FILE_POLYGONAL = 3,        // subtype 0
    PROFILE_FILE_CUBIC_SPLINE = 4,     // subtype 0
};

// True for the pairs a file may name: T 0 with S 0 … 3, T 1 with S 0 or 1, T 2, 3, 4 with S 0.
bool IsProfileFileTypeAccepted(int type, int subtype);
// The border profile type (0 … 8) of an accepted pair, −1 for any other.
int BorderTypeOfProfileFile(int type, int subtype);
// The type text written after "T S - " for an accepted pair ("Sawtooth trapezoidal type"),
// null for any other.
const char* ProfileFileTypeText(int type, int subtype);

// Header suffixes: a trigonometric profile converted from a polygon and a polygon converted
// from a shape; a polygon made by randomization.
inline constexpr const char* kProfileConvertedSuffix = " (was converted)";
inline constexpr const char* kProfileRandomizedSuffix = " (was randomized)";
// The settings lines' keywords and the line of an absolute plane polygon.
inline constexpr const char* kRandomizeOptionsKeyword = "Randomize options: ";
inline constexpr const char* kCorrelationOptionsKeyword = "Correlation length randomize options: ";
inline constexpr const char* kAbsolutePlaneLine = "Absolute plane profile";
// The period line: "Period: " and the period, for types 2 and 3 " PSC: " and the profile
// scaling coefficient.
inline constexpr const char* kPeriodKeyword = "Period: ";
inline constexpr const char* kPscKeyword = " PSC: ";

// The most terms or nodes a reader takes from one file (the blocks' limit of 10001 points).
inline constexpr int kMaxProfileFileEntries = 10001;
// Profile files are a few hundred kilobytes at most; a larger file is not one.
inline constexpr size_t kMaxProfileFileBytes = 64u * 1024u * 1024u;

// ---- text mode

// The text a text-mode reader sees: every CR LF pair becomes '\n'; a bare LF stays one.
std::string ProfileTextFromBytes(std::string_view bytes);
// The bytes a text-mode writer stores: every '\n' becomes CR LF.
std::string ProfileBytesFromText(std::string_view text);
// Reads a whole file (at most kMaxProfileFileBytes) in text mode; false when it cannot be
// opened or read, or is larger.
bool ReadProfileFileText(const std::string& path, std::string& text);
// Writes `text` in text mode through platform::WriteWholeFile: an existing file is replaced
// only by complete new content. False when it cannot be written (the old file is then kept).
bool WriteProfileFileText(const std::string& path, std::string_view text);

// ---- number forms (printf in the "C" locale)

enum class EProfileNumberForm {
    General,   // "%lg": six significant digits
    General12, // "%.12lg": twelve significant digits
    Fixed,     // "%f": six decimals
};

std::string FormatProfileNumber(double value, EProfileNumberForm form);
// "%i".
std::string FormatProfileInteger(int64_t value);
// The number in `form` when that text reads back to the same double, else in "%.12lg", or
// in 15 or 17 digits where 12 would not read back either (FormatGeneralExactC): files of
// ordinary values keep their old bytes, and a value of more digits is not cut.
std::string FormatProfileNumberExact(double value, EProfileNumberForm form);

// ---- lines both programs write

// The header line "T S - <type text><suffix>\n" of an accepted pair; empty for any other.
std::string ProfileHeaderLine(int type, int subtype, const char* suffix = "");
// "Period: <P>\n" and "Period: <P> PSC: <c>\n", each number in `form` when that text reads back
// to the same double, else in "%.12lg" (FormatProfileNumberExact): a PSC scales every height
// read back, and the normalised rows were divided by the full period.
std::string ProfilePeriodLine(double period, EProfileNumberForm form);
std::string ProfilePeriodPscLine(double period, double psc, EProfileNumberForm form);

// The eight values of a polygon's "Randomize options: " line, in the file's order.
struct SProfileRandomizeOptions {
    int segmentsBefore = 0;      // "amount of segments before randomization"
    double shiftFromBegin = 0.0; // "X randomization shift fr. begin"
    double shiftFromEnd = 0.0;   // "X randomization shift fr. end"
    int sections = 0;            // "randomized sections count"
    int points = 0;              // "amount of randomized points"
    double rms = 0.0;            // "Rms roughness"
    double step = 0.0;           // "step of randomization" or "correlation Length"
    int maxDeviation = 0;        // "Max Deviation To Rms"
};

// The values as "%i %lg %lg %i %i %lg %lg %i" writes them (no keyword, no line end).
std::string FormatProfileRandomizeValues(const SProfileRandomizeOptions& options);

// ---- scanning (scanf in the "C" locale)

// What a conversion met: its value, text that is not of its form (nothing consumed but the
// white space skipped before it), or the end of the text.
enum class EProfileScan { Read, Mismatch, End };

class CProfileTextScanner {
public:
    // `text` as ProfileTextFromBytes gives it.
    explicit CProfileTextScanner(std::string text);

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The next character, −1 at the end.
    int Peek() const;
    size_t GetPosition() const { return m_pos; }
    void SetPosition(size_t pos);
    const std::string& GetText() const { return m_text; }

    // A blank in a format: any white space (blank, tab, line feed, CR, vertical tab, form feed).
    void SkipSpace();
    // "%i": white space, then a decimal, "0x" hexadecimal or "0" octal integer with a sign.
    // A value outside the 32-bit range is a mismatch (scanf's result is undefined there).
    EProfileScan ScanInt(int32_t& value);
    // "%ld" with the 32-bit long of the files' writers: white space, then a decimal integer.
    EProfileScan ScanLong(int32_t& value);
    // "%lg": white space, then what strtod reads in the "C" locale ("nan" and "inf"
    // included, so range checks must be "lies within" tests).
    EProfileScan ScanReal(double& value);
    // "%c": the next character, white space included.
    EProfileScan ScanChar(char& c);
    // fgets with a buffer of maxChars + 1: the characters up to and including the next '\n',
    // at most maxChars of them. Empty at the end.
    std::string ReadLine(size_t maxChars);
    // Past the next `c` (consumed); to the end when there is none. False at the end.
    bool SkipPast(char c);
    // Past the next '\n'.
    bool SkipLine() { return SkipPast('\n'); }

private:
    std::string m_text;
    size_t m_pos = 0;
};

// Scans the eight values of a "Randomize options: " line with "%i %lg %lg %i %i %lg %lg %i", in
// order, up to the first that cannot be read; the values not read keep what `options` held.
// True when all eight were read.
bool ScanProfileRandomizeValues(CProfileTextScanner& scanner, SProfileRandomizeOptions& options);
