// The result file's outcome message, About_task, the failures of the writer and its
// independence of the process locale.

#include "model/check_exception.h"
#include "model/scan_real.h"
#include "platform/tests/write_failure.h"
#include "result_xml_fixtures.h"
#include "vestrel/xml_load_exception.h"

#include <clocale>
#include <fstream>

namespace {

// One row of the table below: what the reply says and what the written file must then hold. Rows
// are initialised by position, so a field added here needs its place in the rows too.
struct MessageCase {
    const char* what;
    // Goes into the state as lastMessageKind, not into the reply. The same failed result, category
    // 6, gives different texts for a check and a solve.
    uint32_t lastKind;
    uint16_t replyKind;
    uint16_t transferFlags;
    uint8_t ok, stopped;
    int32_t category, value;
    uint8_t transferOk;
    int32_t transferCategory;
    const char* element; // null: no message, the full document follows
    // Null beside a set element means that ExpectedText builds the text from the category.
    const char* text;
};

constexpr uint16_t kMap = TRANSFER_MAPPING;

// The rows also pin which condition wins. A stopped solve gives its message although ok is 1, and
// a removed task does so with record kind 0 and no mapping flag. When the computation is ok but
// the transfer failed, the category printed is the transfer's: computation 0 and transfer 5 print
// 5. A failed check in a record of kind 0 is passed over and the full document follows.
const MessageCase kMessageCases[] = {
    {"check passed", CHECKED_NOTIFICATION, 1, 0, 1, 0, 0, 0, 1, 0, "Check",
     "Input parameters have been checked successfully."},
    {"check, memory", CHECKED_NOTIFICATION, 1, 0, 0, 0, 6, 1, 1, 0, "Error", nullptr},
    {"check, model", CHECKED_NOTIFICATION, 1, 0, 0, 0, 7, 3, 1, 0, "Error",
     "Internal error.\nValue out of range"},
    {"check failed, category 5", CHECKED_NOTIFICATION, 1, 0, 0, 0, 5, 2, 1, 0, "Error",
     "Checking failed!\nError type: 5\nCan't map file"},
    {"check ok, transfer failed", CHECKED_NOTIFICATION, 1, 0, 1, 0, 0, 0, 0, 5, "Error",
     "Checking failed!\nError type: 5\nCan't map file"},
    {"check of another record kind", CHECKED_NOTIFICATION, 0, 0, 0, 0, 6, 1, 1, 0, nullptr,
     nullptr},
    {"transfer refused", READ_NOTIFICATION, 1, 0, 1, 0, 0, 0, 0, 5, "Error",
     "Failed to transfer input parameters.\nCan't map file"},
    {"transfer accepted", READ_NOTIFICATION, 1, 0, 1, 0, 0, 0, 1, 0, nullptr, nullptr},
    {"stopped solve", OUTPUTREADY_NOTIFICATION, 1, kMap, 1, 1, 0, 0, 1, 0, "Error",
     "Solving stopped!"},
    {"task removed", TASK_REMOVED_NOTIFICATION, 0, 0, 1, 0, 0, 0, 1, 0, "Error",
     "Solving stopped!"},
    {"no output mapping", OUTPUTREADY_NOTIFICATION, 1, 0, 1, 0, 0, 0, 1, 0, "Error",
     "Cannot determine name of the file with output data!"},
    {"solve, memory", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 6, 1, 1, 0, "Error", nullptr},
    {"solve, model", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 7, 1, 1, 0, "Error",
     "Bad results!\nIllegal format"},
    {"solve, check", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 8, 0, 1, 0, "Error", nullptr},
    {"solve, solver", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 9, 0, 1, 0, "Error", nullptr},
    {"solve, no output", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 11, 0, 1, 0, "Error",
     "Solver failed to create output parameters!"},
    {"solve, all bad", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 12, 0, 1, 0, "Error",
     "All results are bad!"},
    // The category printed is the computation's, and its status text follows.
    {"solve, unknown", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 1, 0, 1, 0, "Error",
     "Solving failed!\nError type: 1\nUnknown error"},
    {"solve, no input name", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 2, 0, 1, 0, "Error",
     "Solving failed!\nError type: 2\nCan't determine input name"},
    {"solve, no output name", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 3, 0, 1, 0, "Error",
     "Solving failed!\nError type: 3\nCan't determine output name"},
    {"solve, no task name", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 4, 0, 1, 0, "Error",
     "Solving failed!\nError type: 4\nCan't determine task name"},
    {"solve, mapping", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 5, 0, 1, 0, "Error",
     "Solving failed!\nError type: 5\nCan't map file"},
    {"solve, category without text", OUTPUTREADY_NOTIFICATION, 1, kMap, 0, 0, 10, 0, 1, 0, "Error",
     "Solving failed!\nError type: 10"},
    {"solve ok, transfer failed", OUTPUTREADY_NOTIFICATION, 1, kMap, 1, 0, 0, 0, 0, 5, "Error",
     "Solving failed!\nError type: 5\nCan't map file"},
    {"solved", OUTPUTREADY_NOTIFICATION, 1, kMap, 1, 0, 0, 0, 1, 0, nullptr, nullptr},
    {"solved, last message a status", STATUS_INFO, 1, kMap, 1, 0, 0, 0, 1, 0, nullptr, nullptr},
};

// The texts that come from the model's tables, for the cases that leave them open.
std::string ExpectedText(const MessageCase& c, int32_t value) {
    if (c.text)
        return c.text;
    const std::string status = GetTaskCategoryText(c.category, value);
    const bool check = c.lastKind == CHECKED_NOTIFICATION;
    switch (c.category) {
    case 6:
        return check ? "Memory error.\n" + status
                     : "A memory error occurred during calculation.\nMemory exception: " + status;
    case 8:
        return check ? status : "Wrong input parameters.\n" + status;
    case 9:
        return "An error occurred during calculation.\n" + status;
    // No row of the table gets here: those with an element and a null text have category 6, 8 or
    // 9. A new row of another category must carry its text.
    default:
        return "";
    }
}

class ResultMessages : public ResultXmlTest {};

// Writes one file for each row, over the one before, and compares the root's children. The plan is
// empty, so a row without a message still gets a Steps element.
TEST_F(ResultMessages, EachOutcomeGivesItsMessageOrTheFullDocument) {
    TaskInput input;
    CScanParams plan;
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.what);
        CTaskReply reply;
        reply.kind = c.replyKind;
        reply.transferFlags = c.transferFlags;
        reply.result.ok = c.ok;
        reply.result.stopped = c.stopped;
        reply.result.category = c.category;
        // For category 8 the value is a check code, so it is made here and the row's 0 is not
        // used.
        reply.result.value = c.category == 8 ? CheckCode_Make(3, -1) : c.value;
        reply.transferResult.ok = c.transferOk;
        reply.transferResult.category = c.transferCategory;
        const SVestrelResultState state = State(&input.in, &reply, c.lastKind);
        ResultFile file;
        Write(&plan, &state, file);
        ASSERT_EQ(ResultFile::Name(file.Root()), "Solved_task");
        const auto children = ResultFile::Children(file.Root());
        if (c.element == nullptr) {
            ASSERT_EQ(children.size(), 2u);
            EXPECT_EQ(ResultFile::Name(children[0]), "About_task");
            EXPECT_EQ(ResultFile::Name(children[1]), "Steps");
            continue;
        }
        // A message ends the document.
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(ResultFile::Name(children[0]), c.element);
        // Takes the value from the reply, not from the row, because the two differ for category 8.
        const std::string expected = ExpectedText(c, reply.result.value);
        EXPECT_EQ(ResultFile::Text(children[0]), expected);
    }
}

TEST_F(ResultMessages, InputFailureAndMissingStateStillGiveAFile) {
    TaskInput input;
    CScanParams plan;
    CTaskReply reply = SolvedReply();
    SVestrelResultState state = State(&input.in, &reply);
    // The reply is that of a solved task, yet the input error must win and its text must follow
    // the fixed prefix.
    state.inputError = true;
    state.inputErrorText = "Wrong grating working area type";
    {
        ResultFile file;
        Write(&plan, &state, file);
        const auto children = ResultFile::Children(file.Root());
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(ResultFile::Name(children[0]), "Error");
        EXPECT_EQ(ResultFile::Text(children[0]),
                  "Error loading input parameters: Wrong grating working area type");
    }
    // No state at all, and a state without the task input.
    SVestrelResultState noInput = state;
    // The copy still has inputError set, so the expected "Internal error" shows that a missing
    // task input comes before the loading message.
    noInput.inParams = nullptr;
    // The casts give both list elements one type; with a bare nullptr and &noInput the type of the
    // list could not be deduced.
    for (const SVestrelResultState* s : {static_cast<const SVestrelResultState*>(nullptr),
                                         static_cast<const SVestrelResultState*>(&noInput)}) {
        ResultFile file;
        Write(&plan, s, file);
        const auto children = ResultFile::Children(file.Root());
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(ResultFile::Name(children[0]), "Error");
        EXPECT_EQ(ResultFile::Text(children[0]), "Internal error");
    }
}

TEST_F(ResultMessages, CalculatingTimeInDaysHoursMinutesAndSeconds) {
    TaskInput input;
    CScanParams plan;
    // 3725 is 3600 + 2 × 60 + 5. 86399 is the last second without a day part; 90061 is 86400 +
    // 3661, hence one day and 01:01:01; 180000 is 2 × 86400 + 7200, which also takes the plural.
    const std::pair<int64_t, const char*> cases[] = {{0, "00:00:00"},
                                                     {3725, "01:02:05"},
                                                     {86399, "23:59:59"},
                                                     {90061, "1 day, 01:01:01"},
                                                     {180000, "2 days, 02:00:00"}};
    for (const auto& [seconds, text] : cases) {
        CTaskReply reply = SolvedReply();
        reply.elapsedSeconds = seconds;
        const SVestrelResultState state = State(&input.in, &reply);
        ResultFile file;
        Write(&plan, &state, file);
        const auto about = ResultFile::Children(file.Root(), "About_task");
        ASSERT_EQ(about.size(), 1u);
        const auto parts = ResultFile::Children(about[0]);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(ResultFile::Name(parts[0]), "Calculating_time");
        EXPECT_EQ(ResultFile::Text(parts[0]), text);
        EXPECT_EQ(ResultFile::Name(parts[1]), "Solved_at");
        // The test does not set the moment of solving, so only the presence of a text is checked.
        EXPECT_FALSE(ResultFile::Text(parts[1]).empty());
        EXPECT_TRUE(ResultFile::AttrNames(about[0]).empty());
    }
}

TEST_F(ResultMessages, FileIsWindows1251AndAnEmptyPlanGivesEmptySteps) {
    TaskInput input;
    CScanParams plan;
    CTaskReply reply = SolvedReply();
    const SVestrelResultState state = State(&input.in, &reply);
    ResultFile file;
    Write(&plan, &state, file);
    EXPECT_EQ(file.Encoding(), "Windows-1251");
    const auto steps = ResultFile::Children(file.Root(), "Steps");
    ASSERT_EQ(steps.size(), 1u);
    // With no steps the container is still written, so a reader finds Steps in a solved file
    // either way.
    EXPECT_TRUE(ResultFile::Children(steps[0]).empty());
}

TEST_F(ResultMessages, SaveIntoAMissingFolderFailsWithCode49AndLeavesNoFile) {
    TaskInput input;
    CScanParams plan;
    CTaskReply reply = SolvedReply();
    const SVestrelResultState state = State(&input.in, &reply);
    const std::string path = folder + "/missing/result.xml";
    // Calls the saver directly, since Write would go on to load a file that must not exist. FAIL
    // leaves the test if the call returns; an exception of another type is not caught here and
    // fails the test as well.
    try {
        COutParamsXMLSaver::SaveToFile(path.c_str(), &plan, &state);
        FAIL() << "no exception";
    } catch (const CXMLLoadException& e) {
        EXPECT_EQ(e.GetCode(), 49);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ResultMessages, AFailedSaveLeavesTheOldFileWhole) {
    TaskInput input;
    CScanParams plan;
    CTaskReply reply = SolvedReply();
    const SVestrelResultState state = State(&input.in, &reply);
    const std::string path = folder + "/result.xml";
    {
        std::ofstream old(path);
        old << "<old/>";
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // The limit lives inside the try block, so it is lifted during unwinding, before the checks
    // below read the folder and the file.
    try {
        // A disk that fills up part way, for every user, root included.
        lvxtest::ScopedFileSizeLimit full(64);
        COutParamsXMLSaver::SaveToFile(path.c_str(), &plan, &state);
        FAIL() << "no exception";
    } catch (const CXMLLoadException& e) {
        EXPECT_EQ(e.GetCode(), 49);
    }
    // result.xml alone in the folder means that the failed save left no partly written file beside
    // it.
    EXPECT_EQ(lvxtest::FileState::Of(path).folder, (std::set<std::string>{"result.xml"}));
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "<old/>");
}

TEST_F(ResultMessages, NumbersUseAPointInADecimalCommaLocale) {
    // Copied into a string, as a later setlocale call may overwrite the storage its result points
    // to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    TaskInput input;
    CScanParams plan;
    // 400 to 500 by 100 gives two steps; the second, 500, is the one examined below.
    ScanReal_InsertRange(&plan, 1, 400, 500, 100, 100, 50, false, false, 1, 1);
    ASSERT_TRUE(Scan_CreateStepOuts(&plan));
    FillAllRecords(plan);
    CTaskReply reply = SolvedReply();
    const SVestrelResultState state = State(&input.in, &reply);
    ResultFile file;
    Write(&plan, &state, file);
    // Restored before the assertions that follow, because a failing ASSERT returns at once and
    // would leave the comma locale to the tests after it.
    std::setlocale(LC_ALL, saved.c_str());
    const auto steps = file.Steps();
    ASSERT_EQ(steps.size(), 2u);
    // Formatting that followed the locale would write 500,000000000000, with a comma.
    EXPECT_EQ(ResultFile::AttrOr(steps[1], "Scanning_parameter_value"), "500.000000000000");
    EXPECT_EQ(ResultFile::AttrOr(steps[1], "Scan_range_step_value"), "100.000000");
    const auto far = ResultFile::Children(steps[1], "Far_field");
    ASSERT_EQ(far.size(), 1u);
    const auto orders = ResultFile::Children(far[0], "Order");
    // FillTE sets the orders -1, 0 and 1, so orders[0] is order -1: its angle is 30 × -1, and its
    // efficiency is the fixed 0.125, not the marker, which goes to order 0. Both numbers are exact
    // in binary, so the twenty decimals hold no rounding digits.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(ResultFile::AttrOr(orders[0], "Efficiency_TE"), "0.12500000000000000000");
    EXPECT_EQ(ResultFile::AttrOr(orders[0], "Polar_angle"), "-30.00000000000000000000");
}

} // namespace
