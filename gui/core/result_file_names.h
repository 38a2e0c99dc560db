// The files of a result, all named after the result (the name chosen when it arrived) and kept
// in the results folder (GetResultsFolder, common/data_folders.h, which ends with '/'): its
// task file, its four side files, and the default names of the reports of one computed step.
//
//   <name>.lvx           the task file (model/task_result_file.h)
//   <name> Graphs.dat    the 2D graphs
//   3D<name> Graphs.dat  the 3D graphs (no blank after "3D")
//   <name> Tables.dat    the tables
//   <name> Orders.dat    the order report settings (gui/input/orders_file.h)
//
// A result name is appended to the folder as it stands, so it must be one plain file-name
// component: IsValidResultName is the one check every command that names a result applies
// (the name prompt, AddTaskName, renaming, copying and obtaining results).
//
// The builders touch no disk; FileExists does.
#pragma once

#include <string>

class CScanParams;

// The name the store's task name holds while no result is loaded; it never exists as a file.
inline constexpr const char* kNoResultName = "?.?";

std::string MakeTaskFileName(const std::string& name);
std::string MakeGraphsFileName(const std::string& name);
std::string MakeGraphs3DFileName(const std::string& name);
std::string MakeOrdersFileName(const std::string& name);
std::string MakeTablesFileName(const std::string& name);

// Nonzero when the results folder holds a file of that name (folder + name). 0, without a
// disk access, when the text after the last '/' holds '?' or '*' (so kNoResultName never
// exists), and when the file's status cannot be read.
int FileExists(const std::string& fileName);

// True for a name that is one plain file-name component: not empty, not "." (its task file
// ".lvx" would list as an empty name) nor "..", and without '/', '?' or '*'.
bool IsValidResultName(const std::string& name);
// Why a name was refused, for the prompts that refuse it.
extern const char kResultNameRule[];

// The default file name of a report: base, a blank, the middle text with every '/' removed,
// then '.' and the extension unless the extension is empty (the base of a workbook export).
std::string MakeResultFileName(const std::string& base, const std::string& middle,
                               const std::string& extension);

// The same for a report of one step of a scanning plan (the loaded result's plan): the kind
// text gets " (<parameter>, Range <range + 1>, Step <step + 1>)", with the long name of the
// scanned parameter's kind in the plan (real kinds for MakeRealStepFileName, integer kinds for
// MakeIntStepFileName, layer and border kinds for the item builders, which put
// "Item <item>, " before the range with the item number as it is). Empty when the kind has no
// name (a kind outside its table): the callers then offer no default name.
std::string MakeRealStepFileName(CScanParams* plan, const std::string& base,
                                 const std::string& kindText, int kind, int range, int step,
                                 const std::string& extension);
std::string MakeIntStepFileName(CScanParams* plan, const std::string& base,
                                const std::string& kindText, int kind, int range, int step,
                                const std::string& extension);
std::string MakeItemStepFileName(CScanParams* plan, const std::string& base,
                                 const std::string& kindText, int kind, int item, int range,
                                 int step, const std::string& extension);
// An integer parameter of a numbered layer or border item: named by its layer or border kind,
// as MakeItemStepFileName names it.
std::string MakeItemIntStepFileName(CScanParams* plan, const std::string& base,
                                    const std::string& kindText, int kind, int item, int range,
                                    int step, const std::string& extension);

// The report names of a result computed without scanning (the step tree's names of its single
// step, and the results tab's): the task name, a blank and the kind text, then ".txt" for a
// saved text report; the export names (a workbook's base) have no extension.
//   "T Far Field Parameters.txt", "T Near Field Parameters.txt", "T Input Parameters.txt"
std::string MakeFarFieldReportFileName(const std::string& taskName);
std::string MakeFarFieldReportExportName(const std::string& taskName);
std::string MakeNearFieldReportFileName(const std::string& taskName);
std::string MakeNearFieldReportExportName(const std::string& taskName);
std::string MakeInputReportFileName(const std::string& taskName);
std::string MakeInputReportExportName(const std::string& taskName);

// The kind texts of the step reports (the middle of their names).
inline constexpr const char* kFarFieldReportKind = "Far Field Parameters";
inline constexpr const char* kNearFieldReportKind = "Near Field Parameters";
inline constexpr const char* kInputReportKind = "Input Parameters";
inline constexpr const char* kReflectedOrdersReportKind = "Reflected orders";
inline constexpr const char* kTransmittedOrdersReportKind = "Transmitted orders";
// The extension of a saved text report.
inline constexpr const char* kTextReportExtension = "txt";
