/*
 * Prepares what the randomisation dialogs start with and checks what was entered in them. The
 * plain way prints a record's settings as texts and later reads such texts back into numbers. The
 * correlation way works on numbers throughout and lets the target polygon's setters judge them.
 * Both checks stop at the first fault and return its message, or null when there is none. Path
 * helpers and the folder question complete the set, and nothing is remembered between calls.
 */
#include "sulcarel/randomize_entries.h"

#include "common/number_text.h"
#include "common/user_prompt.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_conversion.h"
#include "sulcarel/profile_record.h"

#include <cctype>
#include <climits>
#include <cmath>

namespace {

constexpr double kMaxRms = 10.0;
constexpr int kMinDeviation = 1;
constexpr int kMaxDeviation = 7;

// std::isspace is undefined for negative values other than EOF, so a char above 127 must be made
// unsigned first.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The text is one number and nothing else but blanks around it.
bool ReadReal(const std::string& text, double* value) {
    const char* end = nullptr;
    *value = ParseNumberC(text.c_str(), &end);
    // The end pointer still at the start means that no number was read at all, as with an empty
    // text.
    if (end == text.c_str())
        return false;
    while (*end != '\0' && IsBlank(*end))
        ++end;
    // Infinity and NaN must stop here: a NaN compares false with both limits, so the callers'
    // range checks would let it pass.
    return *end == '\0' && std::isfinite(*value);
}

bool ReadInteger(const std::string& text, int* value) {
    const char* end = nullptr;
    // Read in 64 bits, so that 4294967297 is refused by the range check below instead of being
    // narrowed to 1.
    const int64_t read = ParseIntegerC(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    while (*end != '\0' && IsBlank(*end))
        ++end;
    if (*end != '\0' || read < INT_MIN || read > INT_MAX)
        return false;
    *value = static_cast<int>(read);
    return true;
}

SPlainRandomizeTexts TextsOf(double rms, int points, double b, double e, int deviation) {
    // %lg prints six significant digits, so an rms of 0.01234567 is shown, and read back, as
    // 0.0123457.
    return {FormatC("%lg", rms), FormatC("%i", points), FormatC("%lg", b), FormatC("%lg", e),
            FormatC("%d", deviation)};
}

} // namespace

bool CanRandomizeRecord(const CProfileRecord& record) {
    return !record.IsEmpty() && IsRecordFunctionOfX(record);
}

SPlainRandomizeTexts PlainRandomizeTextsOf(const CProfileRecord& record) {
    const SRandomizeSettings* settings = nullptr;
    if (const STrapezoidProfile* t = record.GetTrapezoid())
        settings = &t->randomize;
    else if (const SSineTrapezoidProfile* s = record.GetSineTrapezoid())
        settings = &s->randomize;
    else if (const STrigProfile* series = record.GetTrig())
        settings = &series->randomize;
    if (settings != nullptr)
        return TextsOf(settings->rmsRoughness, settings->randomizedPoints, settings->shiftFromBegin,
                       settings->shiftFromEnd, settings->maxDeviationToRms);
    const CGTPolygon* polygon = record.GetPolygon();
    // A polygon keeps these settings in its own fields. One randomised with a correlation length
    // drops through to the defaults below.
    if (polygon != nullptr && !polygon->IsCorrelationLengthRandomized())
        return TextsOf(polygon->rmsRoughness, polygon->randomizedPoints, polygon->shiftFromBegin,
                       polygon->shiftFromEnd, polygon->maxDeviationToRms);
    const SRandomizeSettings defaults;
    return TextsOf(defaults.rmsRoughness, defaults.randomizedPoints, defaults.shiftFromBegin,
                   defaults.shiftFromEnd, defaults.maxDeviationToRms);
}

const char* ReadPlainRandomizeTexts(const SPlainRandomizeTexts& texts,
                                    SPlainRandomizeValues* values) {
    // Filled locally and copied out only after the last check, so the caller's values stay
    // untouched on any refusal.
    SPlainRandomizeValues v;
    if (!ReadReal(texts.rms, &v.rms) || v.rms < 0.0 || v.rms > kMaxRms)
        return kBadRmsMessage;
    if (!ReadInteger(texts.points, &v.points) || v.points < 1 || v.points > kMaxRandomPoints)
        return kBadRandomPointsMessage;
    // Both shifts must parse before either is compared with its limits. Each is checked alone;
    // their sum is not limited here, so 0.8 and 0.8 pass.
    if (!ReadReal(texts.shiftFromBegin, &v.shiftFromBegin) ||
        !ReadReal(texts.shiftFromEnd, &v.shiftFromEnd) || v.shiftFromBegin < 0.0 ||
        v.shiftFromBegin > 1.0 || v.shiftFromEnd < 0.0 || v.shiftFromEnd > 1.0)
        return kBadShiftMessage;
    if (!ReadInteger(texts.maxDeviation, &v.maxDeviation) || v.maxDeviation < kMinDeviation ||
        v.maxDeviation > kMaxDeviation)
        return kBadMaxDeviationMessage;
    *values = v;
    return nullptr;
}

SCorrelationRandomizeValues CorrelationRandomizeValuesOf(const CGTPolygon& document) {
    SCorrelationRandomizeValues v;
    const CGTPolygonCLengthRand defaults;
    const auto* correlated = dynamic_cast<const CGTPolygonCLengthRand*>(&document);
    // The class alone is not enough; the polygon must also report itself as randomised this way.
    // Both branches are objects of the same const type, so the reference binds without a copy.
    const CGTPolygonCLengthRand& from =
        correlated != nullptr && document.IsCorrelationLengthRandomized() ? *correlated : defaults;
    v.points = from.GetPointsPerPeriod();
    v.rms = from.GetRmsRoughness();
    v.correlationLength = from.GetCorrelationLength();
    v.maxDeviation = from.GetMaxDeviationToRms();
    return v;
}

const char* ApplyCorrelationRandomizeValues(const CGTPolygon& document,
                                            const SCorrelationRandomizeValues& v,
                                            CGTPolygonCLengthRand& target) {
    // Checked before the first setter runs, so this refusal leaves the target as it was. The later
    // ones can come after some setters have already taken their values.
    if (v.shiftFromBegin + v.shiftFromEnd > CGTPolygonCLengthRand::GetProfileLength(document))
        return kShiftSumMessage;
    if (!target.SetCorrelationLength(v.correlationLength) ||
        (document.NodeCount() == 0 && v.correlationLength > 1.0))
        return kBadCorrelationLengthMessage;
    // The point count comes next: a document with 5 nodes needs at least 2 * 5 + 3 = 13 points.
    if (!target.SetRmsRoughness(v.rms))
        return kBadRmsValueMessage;
    // Each node's two segments and the window's ends need points of their own.
    if (v.points < 2 * document.NodeCount() + 3 || !target.SetPointsPerPeriod(v.points))
        return kTooFewRandomPointsMessage;
    // A count above the common limit gets the general message here, even if the setter has taken
    // it.
    if (v.points < 1 || v.points > kMaxRandomPoints)
        return kBadRandomPointsMessage;
    if (!target.SetMaxDeviationToRms(v.maxDeviation))
        return kBadMaxDeviationValueMessage;
    return nullptr;
}

std::string WithFinalSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

std::string LastFolderName(const std::string& directory) {
    size_t end = directory.size();
    // Drops all final slashes from the range, not just one.
    while (end > 0 && directory[end - 1] == '/')
        --end;
    // The search starts at the last character kept, so a final slash is not found. For "/a/b/" end
    // is 4, the slash found is at 2 and the name is the one character from 3. For "/" end is 0,
    // which must not be decremented because it is unsigned, and the result is empty.
    const size_t slash = directory.rfind('/', end == 0 ? 0 : end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < end ? directory.substr(start, end - start) : std::string();
}

bool ChooseFolder(std::string& path) {
    IUserPrompt* prompt = GetUserPrompt();
    if (prompt == nullptr)
        return false;
    // The answer goes into a string of its own, so that path changes only once a folder has really
    // been chosen.
    std::string chosen;
    const IUserPrompt::EFolderChoice answer = prompt->ChooseFolder(
        kChooseFolderTitle, path, [](const std::string&) { return true; }, chosen);
    if (answer != IUserPrompt::EFolderChoice::Chosen || chosen.empty())
        return false;
    path = chosen;
    return true;
}
