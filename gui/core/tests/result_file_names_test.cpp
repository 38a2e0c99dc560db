// The names of a result's files and reports, the existence test of the results folder, and the
// one check of a result name.
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"
#include "gui/core/tests/results_folder_fixture.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_params.h"

#include <gtest/gtest.h>

namespace {

// The plan's own long names of an integer and a layer or border kind.
std::string ScanIntName(CScanParams& plan, int kind) {
    // The buffer starts zeroed, so a lookup that fails without writing still gives an empty
    // string. EXPECT_TRUE then records the failure and lets the case table be built to its end.
    char name[128] = {};
    EXPECT_TRUE(ScanInt_GetKindName(&plan, kind, name, sizeof name));
    return name;
}

// Expected names that use this helper or the one above follow the model's own wording, so renaming
// such a kind does not break the test. "Wavelength" and "Polar angle" are spelled out below and do
// pin the text.
std::string ScanLBName(CScanParams& plan, int kind) {
    char name[128] = {};
    EXPECT_TRUE(ScanLB_GetKindName(&plan, kind, name, sizeof name));
    return name;
}

TEST(ResultFileNames, FilesAndReportsOfAResult) {
    CScanParams plan;
    // Every name is made while the array is initialised, before the first comparison. The plan has
    // no ranges or items of its own here, so "Range 3" comes purely from the 2 passed in. An empty
    // extension drops the dot as well, and a slash inside the kind text is left out of the name.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {MakeTaskFileName("Task 7"), "Task 7.lvx"},
        {MakeGraphsFileName("Task 7"), "Task 7 Graphs.dat"},
        {MakeGraphs3DFileName("Task 7"), "3DTask 7 Graphs.dat"},
        {MakeOrdersFileName("Task 7"), "Task 7 Orders.dat"},
        {MakeTablesFileName("Task 7"), "Task 7 Tables.dat"},
        {MakeResultFileName("Task 7", "Far Field Parameters", "txt"),
         "Task 7 Far Field Parameters.txt"},
        {MakeResultFileName("Task 7", "Far Field Parameters", ""), "Task 7 Far Field Parameters"},
        {MakeResultFileName("Task 7", "Eff/Phase", "txt"), "Task 7 EffPhase.txt"},
        // Range and step numbers count from 1, the item number is the item's own.
        {MakeRealStepFileName(&plan, "Task 7", "Far Field Parameters", SCAN_REAL_WAVELENGTH, 0, 4,
                              "txt"),
         "Task 7 Far Field Parameters (Wavelength, Range 1, Step 5).txt"},
        {MakeRealStepFileName(&plan, "Task 7", "Input Parameters", SCAN_REAL_POLAR_ANGLE, 2, 0, ""),
         "Task 7 Input Parameters (Polar angle, Range 3, Step 1)"},
        {MakeIntStepFileName(&plan, "T", "Reflected orders", 0, 1, 1, "txt"),
         "T Reflected orders (" + ScanIntName(plan, 0) + ", Range 2, Step 2).txt"},
        {MakeItemStepFileName(&plan, "T", "Transmitted orders", 0, 3, 0, 9, "txt"),
         "T Transmitted orders (" + ScanLBName(plan, 0) + ", Item 3, Range 1, Step 10).txt"},
        {MakeItemIntStepFileName(&plan, "T", "Transmitted orders", 0, 3, 0, 9, "txt"),
         "T Transmitted orders (" + ScanLBName(plan, 0) + ", Item 3, Range 1, Step 10).txt"},
        // A kind outside its table has no name: no default file name.
        {MakeRealStepFileName(&plan, "T", "Far Field Parameters", kScanRealKinds, 0, 0, "txt"), ""},
        {MakeIntStepFileName(&plan, "T", "Far Field Parameters", -1, 0, 0, "txt"), ""},
        {MakeItemStepFileName(&plan, "T", "Far Field Parameters", kScanLBKinds, 1, 0, 0, "txt"),
         ""},
        // The single step of a result without scanning: the task name and the kind text.
        {MakeFarFieldReportFileName("Task 7"), "Task 7 Far Field Parameters.txt"},
        {MakeFarFieldReportExportName("Task 7"), "Task 7 Far Field Parameters"},
        {MakeNearFieldReportFileName("Task 7"), "Task 7 Near Field Parameters.txt"},
        {MakeNearFieldReportExportName("Task 7"), "Task 7 Near Field Parameters"},
        {MakeInputReportFileName("Task 7"), "Task 7 Input Parameters.txt"},
        {MakeInputReportExportName("Task 7"), "Task 7 Input Parameters"},
    };
    // EXPECT rather than ASSERT, so one wrong name does not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(ResultFileNames, TheNameCheckTakesOnePlainFileNameComponent) {
    // Refused are the empty name, the two directory names and whatever holds '/', '?' or '*'.
    // Three dots, a leading dot, a backslash and a non-ASCII letter are ordinary file name
    // characters and pass.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"", false},    {".", false},      {"..", false},  {"a/b", false},   {"../x", false},
        {"a?b", false}, {"a*b", false},    {"/", false},   {"Task 7", true}, {"Ω 2", true},
        {"...", true},  {".hidden", true}, {"a\\b", true}, {"x.lvx", true},
    };
    // One store serves all cases, so a name kept by mistake from one refused call is still there
    // for the checks after the loop.
    CLvxTaskParams store;
    for (const auto& c : cases) {
        // Puts the name into the failure message, which would otherwise show only true against
        // false.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidResultName(c.name), c.valid);
        // Only refused names reach the store. Adding the valid ones too would defeat the check
        // that its list stays empty.
        if (!c.valid) {
            EXPECT_EQ(store.AddTaskName(c.name), RESULT_NAME_REFUSED);
            EXPECT_EQ(store.CheckTaskName(c.name), RESULT_NAME_REFUSED);
            EXPECT_EQ(store.AddSavedTaskName(c.name), RESULT_NAME_REFUSED);
        }
    }
    // A refusal must leave no trace: neither an entry in the list nor a change of the current task
    // name.
    EXPECT_TRUE(store.GetNames().empty());
    EXPECT_EQ(store.GetTaskName(), kNoResultName);
}

class ResultFileExists : public ResultsFolderTest {};

TEST_F(ResultFileExists, WildcardsInTheLastComponentNeverExist) {
    // The folder itself may hold a '?': only the file name counts.
    UseResultsFolder("odd?folder*");
    // These files are really created, wildcards included, which needs a file system that allows
    // '?' and '*' in names.
    Put("Task 7.lvx", "x");
    Put("?.?", "x");
    Put("a*b", "x");
    std::filesystem::create_directories(folder + "sub");
    Put("sub/in.lvx", "x");
    EXPECT_EQ(FileExists("Task 7.lvx"), 1);
    EXPECT_EQ(FileExists("Task 8.lvx"), 0);
    EXPECT_EQ(FileExists(kNoResultName), 0);
    // The file is on disk, so the 0 comes from the star in its name and not from a missing file.
    EXPECT_EQ(FileExists("a*b"), 0);
    // A path into a subfolder is accepted here, although the name check above refuses a slash in a
    // result name.
    EXPECT_EQ(FileExists("sub/in.lvx"), 1);
}

} // namespace
