// The far-field and near-field text reports of one computed step.
//
// The per-task commands open the file in text mode, write the report header and call one of
// these writers for every computed step in plan order (step_reports.h). Every number of the
// far-field report is printed with "%.20lf" in the "C" locale.
//
// Far field: the title (brief when a step was written before), then for a failed step its
// result text and nothing more; otherwise the energies, phase of incidence, condition number
// and critical-angles parameter, the TE and TM energies when the result holds both
// polarizations, and a block per reflected order (its flag 3 leaves it out) and per existing
// transmitted order with its efficiencies, phase and amplitude (one polarization), its angles
// and a remark for Rayleigh orders and orders missing from the central section.
//
// A result holds both polarizations when its phase array is empty.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

class CInParams;
class CNearFieldParams;
class CScanParams;
class CStepOutParams;

// Both writers: `column` is the step's plan column, `continued` tells that a step was written
// to the same file before (the title is then brief). The far-field writer first sets the plan's
// default N and L to the task input's, as the task server did. False for a null file or when
// the stream reports a write error; the task input and the step are only read.
bool WriteFarFieldReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                         FILE* f, const char* taskName, std::time_t solvedAt,
                         const int64_t* calculatingSeconds, int column, bool continued);
bool WriteNearFieldReport(const CStepOutParams& step, CScanParams* plan, const CInParams* input,
                          FILE* f, const char* taskName, std::time_t solvedAt,
                          const int64_t* calculatingSeconds, int column, bool continued);

// Nothing for a record without data; else "Upper border, top side:\n" and the upper side's
// text, and for a record with a lower side "\nLower border, bottom side:\n" and its text.
void WriteNearFieldSides(const CNearFieldParams* nearField, FILE* f);
