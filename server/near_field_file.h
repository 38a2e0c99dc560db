// The near-field text files of a solve task.
//
// A task that asks for the near field gets a base name when it is accepted ("... Near Field
// Parameters.txt" in the results folder, task_file_name.h). A task without scanning writes its
// near field under the base name; every step of a scanning plan writes its own file, the base
// name with the step's identity before ".txt", so that no two steps share a file:
//   " (%s, Range %d, Step %d)"            a real or an integer kind
//   " (%s, Item %d, Range %d, Step %d)"   a layer or border kind (the item number as stored)
// with the kind's long name and the range and step counted from 1; a step of two parameters
// names both, the second after the first, inside the same parentheses. A '/' of a kind name
// becomes '_', so that the name stays one file in the results folder.
//
// File content: the near-field report text of CNearFieldParams::WriteText (the upper side
// with its heading, then the lower side when there is one).
#pragma once

#include <string>

struct CStepTask;
class CScanParams;
class CNearFieldParams;

// The file name of one step from the task's base name. The plan is only read (its kind names).
std::string StepNearFieldFileName(const std::string& base, CScanParams* plan,
                                  const CStepTask& step);

// Writes the near field into a new file of that name. A file of the name that exists already
// (a report of an earlier run) is never replaced: the name then gets " (n)" before ".txt"
// with the first free number from 1. Nothing is written for a record without data. False when
// the file cannot be created or written; *written (may be null) receives the name used.
bool WriteNearFieldFile(const std::string& path, const CNearFieldParams& nearField,
                        std::string* written = nullptr);
