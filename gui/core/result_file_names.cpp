/*
 * Builds the file names that belong to a task result and checks names and files against the
 * results folder. The fixed names append an ending to the task name, while step and report names
 * go through MakeResultFileName, which joins base, middle and extension. The step functions differ
 * in the look-up they pass to StepFileName and in whether they give an item. None of the builders
 * adds a folder; FileExists puts the results folder in front itself.
 */
#include "gui/core/result_file_names.h"

#include "common/data_folders.h"
#include "common/number_text.h"
#include "model/scan_int.h"
#include "model/scan_lb.h"
#include "model/scan_real.h"

#include <sys/stat.h>

namespace {

// The long name of a scanned kind in the plan, as the plan's name look-ups give it.
using FKindName = bool (*)(CScanParams*, int, char*, int);

// Item is a pointer so that null can mean a name without an item part, which leaves every integer,
// 0 included, usable as an item number. An empty result means that no name could be made, so
// callers have to test for it before using it as a file name.
std::string StepFileName(CScanParams* plan, FKindName kindName, const std::string& base,
                         const std::string& kindText, int kind, const int* item, int range,
                         int step, const std::string& extension) {
    char name[128] = {};
    // The null test comes first, so the look-up is not called without a plan.
    if (plan == nullptr || !kindName(plan, kind, name, static_cast<int>(sizeof name)))
        return std::string();
    // Range and step count from 0 in the call and from 1 in the name, while the item number is
    // written as given: item 2, range 0, step 4 gives "Item 2, Range 1, Step 5".
    const std::string bracket =
        item != nullptr
            ? FormatC(" (%s, Item %d, Range %d, Step %d)", name, *item, range + 1, step + 1)
            : FormatC(" (%s, Range %d, Step %d)", name, range + 1, step + 1);
    return MakeResultFileName(base, kindText + bracket, extension);
}

} // namespace

// The text tells the user the conditions that IsValidResultName tests, so the two have to change
// together.
const char kResultNameRule[] =
    "The name of the results must be a plain file name:\n"
    "it cannot be empty, \".\" or \"..\", and cannot contain \"/\", \"?\" or \"*\".";

std::string MakeTaskFileName(const std::string& name) {
    return name + ".lvx";
}

std::string MakeGraphsFileName(const std::string& name) {
    return name + " Graphs.dat";
}

std::string MakeGraphs3DFileName(const std::string& name) {
    // The prefix is joined without a space: "Run" gives "3DRun Graphs.dat".
    return "3D" + name + " Graphs.dat";
}

std::string MakeOrdersFileName(const std::string& name) {
    return name + " Orders.dat";
}

std::string MakeTablesFileName(const std::string& name) {
    return name + " Tables.dat";
}

// The folder and the name are joined as they are, with no separator put between them. Any failure
// of stat counts as a missing file, and a folder of that name counts as existing.
int FileExists(const std::string& fileName) {
    std::string folder;
    GetResultsFolder(folder);
    const std::string path = folder + fileName;
    // Wildcards name no file: "?.?" stands for no result at all.
    const size_t slash = path.rfind('/');
    // Only the part after the last slash is tested for wildcards, so such characters in the
    // folder's own path do no harm.
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.find_first_of("?*") != std::string::npos)
        return 0;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? 1 : 0;
}

bool IsValidResultName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/?*") == std::string::npos;
}

// Slashes are dropped from the middle part only, because there they would split the name into
// folders: "1/d" becomes "1d". Base and extension go in unchanged, so the caller answers for them.
std::string MakeResultFileName(const std::string& base, const std::string& middle,
                               const std::string& extension) {
    std::string cleaned;
    cleaned.reserve(middle.size());
    for (const char c : middle)
        if (c != '/')
            cleaned += c;
    std::string out = base + " " + cleaned;
    // An empty extension leaves out the dot as well, which the export names rely on.
    if (!extension.empty())
        out += "." + extension;
    return out;
}

std::string MakeRealStepFileName(CScanParams* plan, const std::string& base,
                                 const std::string& kindText, int kind, int range, int step,
                                 const std::string& extension) {
    return StepFileName(plan, ScanReal_GetKindName, base, kindText, kind, nullptr, range, step,
                        extension);
}

std::string MakeIntStepFileName(CScanParams* plan, const std::string& base,
                                const std::string& kindText, int kind, int range, int step,
                                const std::string& extension) {
    return StepFileName(plan, ScanInt_GetKindName, base, kindText, kind, nullptr, range, step,
                        extension);
}

std::string MakeItemStepFileName(CScanParams* plan, const std::string& base,
                                 const std::string& kindText, int kind, int item, int range,
                                 int step, const std::string& extension) {
    return StepFileName(plan, ScanLB_GetKindName, base, kindText, kind, &item, range, step,
                        extension);
}

// Forwards to MakeItemStepFileName, so both kinds of item step share one name form and one
// look-up.
std::string MakeItemIntStepFileName(CScanParams* plan, const std::string& base,
                                    const std::string& kindText, int kind, int item, int range,
                                    int step, const std::string& extension) {
    return MakeItemStepFileName(plan, base, kindText, kind, item, range, step, extension);
}

std::string MakeFarFieldReportFileName(const std::string& taskName) {
    return MakeResultFileName(taskName, kFarFieldReportKind, kTextReportExtension);
}

// Gives the same name as the report file but without the extension.
std::string MakeFarFieldReportExportName(const std::string& taskName) {
    return MakeResultFileName(taskName, kFarFieldReportKind, std::string());
}

std::string MakeNearFieldReportFileName(const std::string& taskName) {
    return MakeResultFileName(taskName, kNearFieldReportKind, kTextReportExtension);
}

std::string MakeNearFieldReportExportName(const std::string& taskName) {
    return MakeResultFileName(taskName, kNearFieldReportKind, std::string());
}

std::string MakeInputReportFileName(const std::string& taskName) {
    return MakeResultFileName(taskName, kInputReportKind, kTextReportExtension);
}

std::string MakeInputReportExportName(const std::string& taskName) {
    return MakeResultFileName(taskName, kInputReportKind, std::string());
}
