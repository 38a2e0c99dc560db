// The files a task leaves in the Solver's folders: the autosaved task result file with its
// free name, and the near-field text files of a task and of each of its scan steps.
#include "model/near_field_params.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "model/task_result_file.h"
#include "model/units.h"
#include "platform/tests/temp_folder.h"
#include "server/near_field_file.h"
#include "server/solve_in_params.h"
#include "server/step_task.h"
#include "server/task.h"
#include "server/task_autosave.h"
#include "server/task_file_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AutosaveName, TakesTheFirstFreeNumberFromOne) {
    lvxtest::TempFolder dir;
    const std::string folder = dir.Path() + "/";
    EXPECT_EQ(ChooseAutosaveFileName(folder, "grating/1"), folder + "grating_1.lvx");
    std::ofstream(folder + "grating_1.lvx").put('x');
    EXPECT_EQ(ChooseAutosaveFileName(folder, "grating/1"), folder + "grating_1 (1).lvx");
    std::ofstream(folder + "grating_1 (1).lvx").put('x');
    EXPECT_EQ(ChooseAutosaveFileName(folder, "grating/1"), folder + "grating_1 (2).lvx");
}

// A solved task with its parameter objects, a wavelength plan and a blob.
CTask SolvedTask(const std::string& name) {
    CTask task;
    task.AllocParams();
    task.SetTaskName(name);
    task.GetInput()->Wavelength().SetValueIn(633, LENGTH_UNIT_NM);
    EXPECT_TRUE(
        ScanReal_InsertRange(task.GetScanPlan(), 1, 500, 600, 50, 100, 20, false, false, 1, 1));
    task.SetBlob({1, 2, 3});
    task.elapsedTime = 4000;
    return task;
}

TEST(Autosave, WritesTheTaskFileUnderAFreeNameAndNeverReplacesOne) {
    lvxtest::TempFolder dir;
    const std::string folder = dir.Path() + "/";
    CTask task = SolvedTask("scan");
    std::string first, second;
    ASSERT_TRUE(AutosaveTask(task, folder, &first));
    ASSERT_TRUE(AutosaveTask(task, folder, &second));
    EXPECT_EQ(first, folder + "scan.lvx");
    EXPECT_EQ(second, folder + "scan (1).lvx");

    STaskResultFile file;
    ASSERT_TRUE(ReadTaskResultFile(first, &file));
    EXPECT_EQ(file.calculatingSeconds, 4000);
    EXPECT_GT(file.saveTime, 1600000000);
    // The payload is the task's input, its plan and its blob.
    EXPECT_EQ(file.payload,
              MakeTaskResultPayload(*task.GetInput(), *task.GetScanPlan(), task.GetBlob()));

    // A save under a given name refuses a file that is there.
    const std::string before = Read(first);
    std::error_code error;
    EXPECT_FALSE(SaveTaskResultFile(task, first, &error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_EQ(Read(first), before);
    task.FreeParams();
}

TEST(NearFieldFile, EveryStepHasItsOwnName) {
    CScanParams plan;
    const std::string base = "/r/grating Near Field Parameters.txt";
    struct Case {
        const char* name;
        CStepTask step;
        std::string file;
    };
    std::vector<Case> cases(4);
    cases[0] = {
        "real kind", {}, "/r/grating Near Field Parameters (Wavelength, Range 1, Step 3).txt"};
    cases[0].step.count = 1;
    cases[0].step.group[0] = 1;
    cases[0].step.kind[0] = 1;
    cases[0].step.step[0] = 2;
    cases[1] = {"layer or border kind",
                {},
                "/r/grating Near Field Parameters (Trapezoid or sine trapezoid depth, Item 2, "
                "Range 2, Step 1).txt"};
    cases[1].step.count = 1;
    cases[1].step.group[0] = 3;
    cases[1].step.kind[0] = 8;
    cases[1].step.item[0] = 2;
    cases[1].step.range[0] = 1;
    cases[2] = {"two parameters",
                {},
                "/r/grating Near Field Parameters (Wavelength, Range 1, Step 1, Polar angle, "
                "Range 1, Step 4).txt"};
    cases[2].step.count = 2;
    cases[2].step.group[0] = 1;
    cases[2].step.kind[0] = 1;
    cases[2].step.group[1] = 1;
    cases[2].step.kind[1] = 2;
    cases[2].step.step[1] = 3;
    // "Maximal number of  +/- terms or orders": its '/' must not open a folder.
    cases[3] = {"a kind name with a slash",
                {},
                "/r/grating Near Field Parameters (Maximal number of  +_- terms or orders, "
                "Range 1, Step 1).txt"};
    cases[3].step.count = 1;
    cases[3].step.group[0] = 2;
    cases[3].step.kind[0] = 4;
    for (const Case& c : cases)
        EXPECT_EQ(StepNearFieldFileName(base, &plan, c.step), c.file) << c.name;

    // A long task name is cut so that the file name stays one component.
    const std::string longBase = "/r/" + std::string(230, 'a') + " Near Field Parameters.txt";
    const std::string name = StepNearFieldFileName(longBase, &plan, cases[1].step);
    EXPECT_LE(name.size() - 3, 255u);
    EXPECT_NE(name.find("Item 2, Range 2, Step 1).txt"), std::string::npos);
}

// A near field with both sides: one point on top, two below.
CNearFieldParams TwoSides() {
    CNearFieldParams nf;
    nf.filled = 1;
    nf.twoSides = 1;
    nf.upper.lastPoint = 0;
    nf.upper.hasTE = 1;
    nf.lower.lastPoint = 1;
    nf.lower.hasTM = 1;
    return nf;
}

std::string TextOf(const CNearFieldSideParams& side) {
    FILE* f = std::tmpfile();
    side.WriteText(f);
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

TEST(NearFieldFile, HoldsTheUpperThenTheLowerSideAndKeepsAnEarlierFile) {
    lvxtest::TempFolder dir;
    const std::string path = dir.Path() + "/g Near Field Parameters.txt";
    const CNearFieldParams nf = TwoSides();
    std::string written;
    ASSERT_TRUE(WriteNearFieldFile(path, nf, &written));
    EXPECT_EQ(written, path);
    EXPECT_EQ(Read(path), "Upper border, top side:\n" + TextOf(nf.upper) +
                              "\nLower border, bottom side:\n" + TextOf(nf.lower));
    // A second report of the same name goes beside the first.
    ASSERT_TRUE(WriteNearFieldFile(path, nf, &written));
    EXPECT_EQ(written, dir.Path() + "/g Near Field Parameters (1).txt");
    EXPECT_EQ(Read(written), Read(path));
    // A record without data writes nothing.
    CNearFieldParams empty;
    EXPECT_TRUE(WriteNearFieldFile(dir.Path() + "/none.txt", empty));
    EXPECT_FALSE(std::ifstream(dir.Path() + "/none.txt").good());
}

} // namespace
