// The entries of Sulcarel's two randomisation commands, without the toolkit: what their dialogs
// start with, the checks of the values entered (in the order the user is told of the first
// fault), the folder part shared by both dialogs ("Generate many profiles"), and the folder
// question behind their "Browse..." buttons.
//
//   Plain randomisation: five texts (rms, points per period, the two shifts, largest deviation
//   to rms) from the record's settings; ReadPlainRandomizeTexts gives the numbers or the
//   message of the first entry out of range.
//   With a correlation length (polygons only): six values; ApplyCorrelationRandomizeValues
//   hands them to the new polygon's setters and gives the message of the first refused one.
#pragma once

#include <string>

class CGTPolygon;
class CGTPolygonCLengthRand;
class CProfileRecord;

// ---- messages
inline constexpr const char* kNotFunctionRandomizeMessage =
    "This profile cannot be randomized (it isn't function)";
inline constexpr const char* kBadRmsMessage = "The Rms roughness is incorrect!";
inline constexpr const char* kBadRandomPointsMessage = "Amount of randomized points is incorrect!";
inline constexpr const char* kBadShiftMessage = "X randomization shift is incorrect!";
inline constexpr const char* kBadMaxDeviationMessage = "Max deviation / Rms value is incorrect!";
inline constexpr const char* kShiftSumMessage = "The sum of \"shift from beginning\" and \"shift "
                                                "from end\" must be less than profile length";
inline constexpr const char* kBadCorrelationLengthMessage = "Correlation length value is not valid";
inline constexpr const char* kBadRmsValueMessage = "Rms roughness value is not valid";
inline constexpr const char* kTooFewRandomPointsMessage =
    "Number of random points per period must be not less than (number of polygonal profile "
    "segments) * 2 + 1";
inline constexpr const char* kBadMaxDeviationValueMessage =
    "Max deviation / Rms value is not valid";
inline constexpr const char* kCannotRandomizeMessage =
    "Profile can't be randomized with current parameters.\nPlease specify another values of "
    "parameters.";
inline constexpr const char* kCannotRewriteMessage = "The file cannot be rewritten!";

// The points per period a randomisation takes at most.
inline constexpr int kMaxRandomPoints = 10001;

// ---- plain randomisation

// The five value texts of the plain randomisation's dialog.
struct SPlainRandomizeTexts {
    std::string rms;
    std::string points;
    std::string shiftFromBegin;
    std::string shiftFromEnd;
    std::string maxDeviation;

    bool operator==(const SPlainRandomizeTexts&) const = default;
};

// The values read from them, in period units.
struct SPlainRandomizeValues {
    double rms = 0.0;
    int points = 0;
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    int maxDeviation = 0;
};

// Whether plain randomisation takes the record: a polygon or curve only when it is a function
// of x (the resampling walks x), every other profile always; false for no record.
bool CanRandomizeRecord(const CProfileRecord& record);

// The texts the dialog starts with: the record's randomisation settings (rms "%lg", points "%i",
// shifts "%lg", deviation "%d"); a polygon randomised with a correlation length, a curve and
// no record give the defaults "0.008", "51", "0", "0", "3".
SPlainRandomizeTexts PlainRandomizeTextsOf(const CProfileRecord& record);

// Reads the texts (points and deviation as integers, the rest as decimal numbers, blanks around
// them allowed) and checks them in this order: rms within 0 … 10, points within 1 … 10001, both
// shifts within 0 … 1, deviation within 1 … 7. Null with `*values` filled, or the message of
// the first value out of its range; a text that is no number is out of range.
const char* ReadPlainRandomizeTexts(const SPlainRandomizeTexts& texts,
                                    SPlainRandomizeValues* values);

// ---- randomisation with a correlation length

struct SCorrelationRandomizeValues {
    double shiftFromBegin = 0.0;
    double shiftFromEnd = 0.0;
    int points = 51;
    double rms = 0.008;
    double correlationLength = 0.015;
    int maxDeviation = 3;
};

// What the dialog is filled with from the document's polygon: its points, rms, correlation
// length and deviation when it was itself randomised with a correlation length, else the new
// polygon's defaults; the shifts are not filled (the dialog keeps its last ones).
SCorrelationRandomizeValues CorrelationRandomizeValuesOf(const CGTPolygon& document);

// Gives the values to `target`'s setters and checks them in this order: the two shifts together
// longer than the document's profile length (CGTPolygonCLengthRand::GetProfileLength; equal is
// taken), the correlation length (refused above 1 for a polygon without nodes), the rms, the
// points (at least 2·nodes + 3, and what the setter takes), the points again within 1 … 10001,
// the deviation. Null when every value is taken, else the message of the first fault.
const char* ApplyCorrelationRandomizeValues(const CGTPolygon& document,
                                            const SCorrelationRandomizeValues& values,
                                            CGTPolygonCLengthRand& target);

// ---- "Generate many profiles"

// The profiles a bulk job writes at most (the file numbers run from 0000 to 1089).
inline constexpr int kMaxBulkProfiles = 1090;
inline constexpr const char* kDefaultNameTemplate = "Rand_profile";
inline constexpr int kDefaultBulkProfiles = 9;
inline constexpr const char* kMissingFolderQuestion =
    "The directory does not exists. Do you want to create it?";
inline constexpr const char* kFolderNotCreatedMessage = "Failed to create directory";
inline constexpr const char* kChooseFolderTitle =
    "Select the folder where you want to save randomized border profiles";

// The directory with a final '/' (an empty one stays empty).
std::string WithFinalSlash(std::string directory);
// The last folder name of a directory ("/a/b/" and "/a/b" give "b").
std::string LastFolderName(const std::string& directory);

// The folder chooser of the "Browse..." buttons: the program's folder prompt
// (IUserPrompt::ChooseFolder, common/user_prompt.h) with kChooseFolderTitle, starting at
// `path` when it is given, every folder acceptable. A chosen folder is written into `path`
// (without a final '/'; true); a cancelled question, or none registered, leaves `path` as it
// was (false). The current directory is never changed.
bool ChooseFolder(std::string& path);
