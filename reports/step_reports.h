// The reports of a whole task: every computed step of a scanning plan, as one text file or as
// rows of one workbook.
//
// All entry points walk the plan in the same order: the real kinds 0 to 14, the integer kinds
// 0 to 6, the border/layer kinds 0 to 15 (each item in list order); within a kind range by
// range and step by step. A two-parameter scanning (column 50 + n) is walked with its first
// parameter: for every step of it, every step of the second parameter's ranges in the
// scanning, the records of the column taken in index order and labelled with the ranges and
// steps they belong to. Each step record goes to the per-step writer of the report; a record
// the plan does not hold (results cut short) is neither written nor labelled.
//
// The walk changes nothing in the plan but the scan contexts of its step records (the step
// titles print them) and, for the far-field report, the plan's default N and L.
//
// Every entry point returns true when every step was written and false as soon as one writer
// fails (the file or sheet keeps what was written). The text reports go to a stream the caller
// opened in text mode and closes; the caller also writes the task header of the far- and
// near-field reports (the input report writes its own when it starts with the base input).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

class CExcelFile;
class CInParams;
class CScanParams;

// The task header: rule, product title with the task name, "  Solved at: %s\n" ("%x %X"), the
// calculating time, rule. False for a null file.
bool WriteReportHeader(FILE* f, const char* taskName, std::time_t solvedAt,
                       int64_t calculatingSeconds);

// Text reports: one blank line between two steps. The far-field report restarts its first-step
// state at the first integer kind and at the first border/layer kind with steps (the first step
// there gets the full title again and no blank line before it).
bool WriteFarFieldReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                         const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds);
// withBaseInput: the task header, "\nInput Parameters Report\n", the report of the base input
// and "\n" first; every step then gets only its full title. Without it every step gets a brief
// title and the report of its own input.
bool WriteInputParamsReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                            const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds,
                            bool withBaseInput);
bool WriteNearFieldReport(CScanParams* plan, const CInParams* baseInput, FILE* f,
                          const char* taskName, std::time_t solvedAt, int64_t calculatingSeconds);

// Spreadsheet reports: one empty row between two steps; every step as a first step.
bool ExportFarFieldReportXls(CScanParams* plan, CExcelFile* xls);
// withBaseInput: "Input Parameters Report" in the row below the sheet, one row counted, the
// rows of the base input (false at once when they fail) and one more row counted. Every step
// then gets its title rows and the rows of its own input. The base input is reported from a
// copy and stays as it is.
bool ExportInputParamsReportXls(CScanParams* plan, const CInParams* baseInput, CExcelFile* xls,
                                bool withBaseInput);
bool ExportNearFieldReportXls(CScanParams* plan, CExcelFile* xls);
