// The entries of the randomisation commands: what their dialogs start with, the checks in
// the order the user is told of the first fault, the folder rules of "Generate many profiles"
// and the folder question of "Browse...".
#include "common/user_prompt.h"
#include "platform/tests/temp_folder.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_record.h"
#include "sulcarel/randomize_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using lvxtest::TempFolder;

// A null message means the values were accepted. Turning it into "taken" keeps std::string from
// being built from a null pointer, and makes EXPECT_EQ compare the texts instead of the addresses
// of two character arrays.
std::string Message(const char* message) {
    return message != nullptr ? message : "taken";
}

// The polygon moves into the record, which owns it from then on. The nodes are the inner ones
// only; callers here leave out the end points at 0 and 1.
CProfileRecord PolygonRecord(const std::vector<SGTNode>& nodes) {
    auto polygon = std::make_unique<CGTPolygon>();
    polygon->nodes = nodes;
    return CProfileRecord(std::move(polygon));
}

// The rows with several faults fix the order of the checks: rms, points, shifts, deviation.
// {"10.5", "0", "-0.1", "0", "8"} has all four wrong and must name the rms; with the rms put right
// the points are named, then the shift, then the deviation.
TEST(PlainRandomizeEntries, EachValueAtItsLimitsIsTakenAndTheFirstFaultIsTold) {
    struct SCase {
        SPlainRandomizeTexts texts; // rms, points, shift from beginning, shift from end, deviation
        const char* expected;
    } cases[] = {
        {{"0", "51", "0", "0", "3"}, nullptr},
        {{"10", "51", "0", "0", "3"}, nullptr},
        {{"0.008", "1", "0", "0", "3"}, nullptr},
        {{"0.008", "10001", "0", "0", "3"}, nullptr},
        {{"0.008", "51", "1", "0", "3"}, nullptr},
        {{"0.008", "51", "0", "1", "3"}, nullptr},
        {{"0.008", "51", "0", "0", "1"}, nullptr},
        {{"0.008", "51", "0", "0", "7"}, nullptr},
        {{" 0.5 ", " 20 ", "0.25", "0.25", "2"}, nullptr},
        // Each out of range, and with every later value out of range too: the first is told.
        {{"10.5", "0", "-0.1", "0", "8"}, kBadRmsMessage},
        {{"-0.001", "51", "0", "0", "3"}, kBadRmsMessage},
        {{"0.008", "0", "-0.1", "0", "8"}, kBadRandomPointsMessage},
        {{"0.008", "10002", "0", "0", "3"}, kBadRandomPointsMessage},
        {{"0.008", "51", "-0.1", "0", "8"}, kBadShiftMessage},
        {{"0.008", "51", "0", "1.5", "3"}, kBadShiftMessage},
        {{"0.008", "51", "0", "0", "8"}, kBadMaxDeviationMessage},
        {{"0.008", "51", "0", "0", "0"}, kBadMaxDeviationMessage},
        // A text that is no number is out of range, not 0.
        {{"abc", "51", "0", "0", "3"}, kBadRmsMessage},
        {{"0.008", "", "0", "0", "3"}, kBadRandomPointsMessage},
        {{"0.008", "5x", "0", "0", "3"}, kBadRandomPointsMessage},
        {{"0.008", "51", "0.1.", "0", "3"}, kBadShiftMessage},
        {{"0.008", "51", "0", "0", "nan"}, kBadMaxDeviationMessage},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.texts.rms + " " + c.texts.points + " " + c.texts.shiftFromBegin + " " +
                     c.texts.shiftFromEnd + " " + c.texts.maxDeviation);
        // Declared inside the loop, so no row sees numbers that an earlier row left behind.
        SPlainRandomizeValues v;
        EXPECT_EQ(Message(ReadPlainRandomizeTexts(c.texts, &v)), Message(c.expected));
    }
    SPlainRandomizeValues v;
    // The two shifts differ, 0.25 and 0.125, so values stored the wrong way round would show. The
    // blanks around 0.5 and 20 must not count as part of the number.
    ASSERT_EQ(ReadPlainRandomizeTexts({" 0.5 ", " 20 ", "0.25", "0.125", "2"}, &v), nullptr);
    EXPECT_EQ(v.rms, 0.5);
    EXPECT_EQ(v.points, 20);
    EXPECT_EQ(v.shiftFromBegin, 0.25);
    EXPECT_EQ(v.shiftFromEnd, 0.125);
    EXPECT_EQ(v.maxDeviation, 2);
}

TEST(PlainRandomizeEntries, TheDialogStartsWithTheRecordsSettingsOrTheDefaults) {
    STrapezoidProfile trapezoid;
    // The settings hold the points before the rms, while the dialog's texts begin with the rms:
    // {101, 0.02, ...} must come out as "0.02", "101". Five different values make any mix-up
    // visible.
    trapezoid.randomize = {101, 0.02, 0.125, 0.25, 5};
    EXPECT_EQ(PlainRandomizeTextsOf(CProfileRecord(trapezoid)),
              (SPlainRandomizeTexts{"0.02", "101", "0.125", "0.25", "5"}));
    STrigProfile series;
    // A value this small must appear in exponent form, "1e-07", and not be rounded to 0 as a fixed
    // number of decimals would do.
    series.randomize.rmsRoughness = 1e-7;
    EXPECT_EQ(PlainRandomizeTextsOf(CProfileRecord(series)).rms, "1e-07");

    auto polygon = std::make_unique<CGTPolygon>();
    polygon->rmsRoughness = 0.01;
    polygon->randomizedPoints = 31;
    polygon->shiftFromBegin = 0.1;
    polygon->shiftFromEnd = 0.2;
    polygon->maxDeviationToRms = 2;
    EXPECT_EQ(PlainRandomizeTextsOf(CProfileRecord(std::move(polygon))),
              (SPlainRandomizeTexts{"0.01", "31", "0.1", "0.2", "2"}));

    // A correlation polygon's settings are its own, and a curve has none: the defaults.
    const SPlainRandomizeTexts defaults{"0.008", "51", "0", "0", "3"};
    // Marked as randomised and given an rms of 0.05, so the expected "0.008" can only come from
    // the defaults, not from the polygon's own setting.
    auto correlated = std::make_unique<CGTPolygonCLengthRand>();
    correlated->SetRmsRoughness(0.05);
    correlated->randomized = true;
    EXPECT_EQ(PlainRandomizeTextsOf(CProfileRecord(std::move(correlated))), defaults);
    EXPECT_EQ(PlainRandomizeTextsOf(CProfileRecord(SCubicSplineCurve())), defaults);
}

TEST(PlainRandomizeEntries, APolygonOrCurveThatDoublesBackIsNotTaken) {
    EXPECT_TRUE(CanRandomizeRecord(PolygonRecord({{0.3, 0.1}, {0.6, 0.2}})));
    // Here x runs back from 0.6 to 0.4, so one x has more than one height.
    EXPECT_FALSE(CanRandomizeRecord(PolygonRecord({{0.6, 0.1}, {0.4, 0.3}})));
    SCubicSplineCurve back;
    // Unlike the polygons above, the curve lists its end points itself. The inner nodes turn back
    // in the same way, and Build follows once all nodes are set.
    back.nodes = {{0, 0}, {0.6, 0.1}, {0.4, 0.3}, {1, 0}};
    back.Build();
    EXPECT_FALSE(CanRandomizeRecord(CProfileRecord(back)));
    EXPECT_TRUE(CanRandomizeRecord(CProfileRecord(STrapezoidProfile())));
    // A record without any profile is refused too.
    EXPECT_FALSE(CanRandomizeRecord(CProfileRecord()));
}

// ---- correlation length

const std::vector<SGTNode> kFiveNodes = {
    {0.1, 0.1}, {0.3, 0.2}, {0.5, 0.3}, {0.7, 0.2}, {0.9, 0.1}};

// Rows with two faults show which check comes first: rms before too few points, too many points
// before the deviation, and the shift sum before everything else. The least number of points grows
// with the nodes: 13 for five nodes and 3 for none, which both fit 2n + 3.
TEST(CorrelationRandomizeEntries, EachCheckInItsOrder) {
    CGTPolygon five;
    five.nodes = kFiveNodes;
    // The limit for the two shifts is this measured length, so the rows are built from it. A sum
    // equal to it passes, since length + 0 is exact, and 1e-9 more is refused.
    const double length = CGTPolygonCLengthRand::GetProfileLength(five);
    CGTPolygon none;
    struct SCase {
        const char* what;
        const CGTPolygon* document;
        SCorrelationRandomizeValues v; // b, e, points, rms, correlation length, deviation
        const char* expected;
    } cases[] = {
        {"defaults on five nodes", &five, {0, 0, 13, 0.008, 0.015, 3}, nullptr},
        {"five nodes need 13 points",
         &five,
         {0, 0, 12, 0.008, 0.015, 3},
         kTooFewRandomPointsMessage},
        {"shifts equal to the length", &five, {length, 0, 13, 0.008, 0.015, 3}, nullptr},
        {"shifts longer than the length, and every other value wrong",
         &five,
         {length, 1e-9, 0, 0, -1, 0},
         kShiftSumMessage},
        {"a correlation length above 1 without nodes",
         &none,
         {0, 0, 51, 0.008, 1.5, 3},
         kBadCorrelationLengthMessage},
        {"a correlation length of 1 without nodes", &none, {0, 0, 51, 0.008, 1, 3}, nullptr},
        {"a correlation length above 1 with nodes", &five, {0, 0, 51, 0.008, 1.5, 3}, nullptr},
        {"rms 0, and too few points", &five, {0, 0, 2, 0, 0.015, 3}, kBadRmsValueMessage},
        {"rms 10", &five, {0, 0, 51, 10, 0.015, 3}, kBadRmsValueMessage},
        {"rms just below 10", &five, {0, 0, 51, 9.999, 0.015, 3}, nullptr},
        {"two points without nodes", &none, {0, 0, 2, 0.008, 0.015, 3}, kTooFewRandomPointsMessage},
        {"three points without nodes", &none, {0, 0, 3, 0.008, 0.015, 3}, nullptr},
        {"10002 points, and deviation 0",
         &five,
         {0, 0, 10002, 0.008, 0.015, 0},
         kBadRandomPointsMessage},
        {"10001 points", &five, {0, 0, 10001, 0.008, 0.015, 7}, nullptr},
        {"deviation 0", &five, {0, 0, 51, 0.008, 0.015, 0}, kBadMaxDeviationValueMessage},
        {"deviation 8", &five, {0, 0, 51, 0.008, 0.015, 8}, kBadMaxDeviationValueMessage},
        {"deviation 1", &five, {0, 0, 51, 0.008, 0.015, 1}, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new target for each row, so settings applied by an accepted row can't affect the next
        // one.
        CGTPolygonCLengthRand target;
        EXPECT_EQ(Message(ApplyCorrelationRandomizeValues(*c.document, c.v, target)),
                  Message(c.expected));
    }
    // The four settings read back all differ from the dialog's defaults, so a target left
    // unchanged would fail.
    CGTPolygonCLengthRand target;
    ASSERT_EQ(ApplyCorrelationRandomizeValues(five, {0.1, 0.2, 101, 0.02, 0.03, 4}, target),
              nullptr);
    EXPECT_EQ(target.GetPointsPerPeriod(), 101);
    EXPECT_EQ(target.GetRmsRoughness(), 0.02);
    EXPECT_EQ(target.GetCorrelationLength(), 0.03);
    EXPECT_EQ(target.GetMaxDeviationToRms(), 4);
}

TEST(CorrelationRandomizeEntries, TheDialogStartsWithTheCorrelationPolygonsOwnSettings) {
    CGTPolygon plain;
    plain.rmsRoughness = 0.5; // a plain polygon's settings are not a correlation's
    SCorrelationRandomizeValues v = CorrelationRandomizeValuesOf(plain);
    EXPECT_EQ(v.points, 51);
    EXPECT_EQ(v.rms, 0.008);
    EXPECT_EQ(v.correlationLength, 0.015);
    EXPECT_EQ(v.maxDeviation, 3);

    // Every setting is moved off its default, such as 77 points instead of 51, so falling back to
    // the defaults would be noticed.
    CGTPolygonCLengthRand correlated;
    correlated.randomized = true;
    correlated.SetPointsPerPeriod(77);
    correlated.SetRmsRoughness(0.02);
    correlated.SetCorrelationLength(0.04);
    correlated.SetMaxDeviationToRms(5);
    v = CorrelationRandomizeValuesOf(correlated);
    EXPECT_EQ(v.points, 77);
    EXPECT_EQ(v.rms, 0.02);
    EXPECT_EQ(v.correlationLength, 0.04);
    EXPECT_EQ(v.maxDeviation, 5);
}

// ---- "Generate many profiles"

TEST(BulkFolder, AFinalSlashAndTheLastFolderName) {
    EXPECT_EQ(WithFinalSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithFinalSlash("/a/b/"), "/a/b/");
    // An empty folder stays empty: a slash added to it would name the root folder.
    EXPECT_EQ(WithFinalSlash(""), "");
    struct SCase {
        const char* directory;
        const char* last;
    } cases[] = {{"/a/profiles/", "profiles"},
                 {"/a/profiles", "profiles"},
                 {"/a/profiles//", "profiles"},
                 {"rough", "rough"},
                 {"/", ""},
                 {"", ""}};
    // All slashes at the end are skipped, so "/a/profiles//" still gives "profiles", while "/" has
    // no name left to give.
    for (const SCase& c : cases)
        EXPECT_EQ(LastFolderName(c.directory), c.last) << c.directory;
}

// Stands in for the program's folder question while it lives: it registers itself, notes what it
// was asked and answers from a preset value. Nested ones must end in reverse order, or a prompt
// already destroyed would be registered again.
class CRecordingPrompt : public IUserPrompt {
public:
    // The previous prompt is read in the initialiser list, before this one is registered; the
    // other way round the object would save itself.
    CRecordingPrompt() : m_previous(GetUserPrompt()) { SetUserPrompt(this); }
    ~CRecordingPrompt() override { SetUserPrompt(m_previous); }
    EFolderChoice ChooseFolder(const std::string& title, const std::string& initialFolder,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override {
        titles.push_back(title);
        initials.push_back(initialFolder);
        // Tried before the answer is looked at, so a cancelled question sets it too. Each call
        // overwrites it, and the last one counts. A folder that doesn't exist must also pass,
        // which shows that the caller sets no condition.
        everyAcceptable = acceptable("/") && acceptable("/no/such/folder");
        // An empty answer stands for the user cancelling; the caller's folder is left untouched.
        if (answer.empty())
            return EFolderChoice::Cancelled;
        folder = answer;
        return EFolderChoice::Chosen;
    }
    std::string answer;
    std::vector<std::string> titles;
    std::vector<std::string> initials;
    bool everyAcceptable = false;

private:
    // Not owned, only put back by the destructor.
    IUserPrompt* m_previous;
};

TEST(BulkFolder, ChooseFolderAsksTheProgramsPromptAndLeavesTheCurrentDirectory) {
    const std::filesystem::path before = std::filesystem::current_path();
    TempFolder chosen;
    {
        // No prompt registered: the question counts as cancelled.
        IUserPrompt* previous = GetUserPrompt();
        // Put back before the recording prompt below is made, which would otherwise save null as
        // its previous one. The checks in between are EXPECTs, which don't leave the test, so the
        // restoring line is reached even when one fails.
        SetUserPrompt(nullptr);
        std::string path = "/start/";
        EXPECT_FALSE(ChooseFolder(path));
        EXPECT_EQ(path, "/start/");
        SetUserPrompt(previous);
    }
    CRecordingPrompt prompt;
    std::string path = "/start/";
    // The answer is still empty, so this question is cancelled. The path keeps "/start/", and the
    // second question starts from there again.
    EXPECT_FALSE(ChooseFolder(path));
    EXPECT_EQ(path, "/start/");
    prompt.answer = chosen.Path();
    EXPECT_TRUE(ChooseFolder(path));
    // The folder comes back just as the prompt gave it, with no final slash added.
    EXPECT_EQ(path, chosen.Path());
    // Two entries, for the cancelled and the answered question; the one asked with no prompt
    // registered left no trace here.
    EXPECT_EQ(prompt.titles, (std::vector<std::string>(2, kChooseFolderTitle)));
    EXPECT_EQ(prompt.initials, (std::vector<std::string>(2, "/start/")));
    EXPECT_TRUE(prompt.everyAcceptable);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace
