// The text title block that opens every text report of a computed step.
//
// Without scanning plan:
//   rule, "Lumavex 6.7.1 Grating Efficiency Data  <task>", "  Solved at: ...", the calculating
//   time, rule, "\n", the title, "\n\n", rule, "\n".
// A scanning step, full form: the same header, the step title instead of the title, then
//   "SCANNING PARAMETERS\n" and per scanned parameter its long name ("\nScanning over: %s\n"),
//   its layer interval or border number, its range ("In 1D-scan range number: ...") and its
//   step ("Step number: ...") with the numbers of collocation points and ±terms of the step;
//   rule, "\n".
// A scanning step, brief form (the later steps of a far- or near-field report): rule,
//   "SCANNING PARAMETERS\n", the short step line of each parameter, rule, "\n".
//
// "Current" numbers of points and terms are those the step was computed with; the "Default"
// number of terms follows the same rule with the ranges' own L ignored (step_in_params.h).
// The plan, the task input and the step are only read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

class CInParams;
class CScanParams;
class CStepOutParams;

// The title pairs of the reports (title of a task without scanning, title of a step).
extern const char kFarFieldReportTitle[];
extern const char kFarFieldReportStepTitle[];
extern const char kInputReportTitle[];
extern const char kInputReportStepTitle[];
extern const char kNearFieldReportTitle[];
extern const char kNearFieldReportStepTitle[];
extern const char kReflectedOrdersReportTitle[];
extern const char kReflectedOrdersReportStepTitle[];
extern const char kTransmittedOrdersReportTitle[];
extern const char kTransmittedOrdersReportStepTitle[];

// The title block. `column` is the step's plan column (50 + n for two-dimensional scanning n);
// a null calculating time counts as 0 seconds.
std::string WriteReportTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                             const char* title, const char* stepTitle, const char* taskName,
                             std::time_t solvedAt, const int64_t* calculatingSeconds, int column,
                             bool brief);

// The block of each report printed into a text-mode stream; false only for a null file. The
// far- and near-field titles are brief when the flag is set, the input title when it is clear.
bool WriteFarFieldTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                        FILE* f, const char* taskName, std::time_t solvedAt,
                        const int64_t* calculatingSeconds, int column, bool flag);
bool WriteInputTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input, FILE* f,
                     const char* taskName, std::time_t solvedAt, const int64_t* calculatingSeconds,
                     int column, bool flag);
bool WriteNearFieldTitle(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                         FILE* f, const char* taskName, std::time_t solvedAt,
                         const int64_t* calculatingSeconds, int column, bool flag);
