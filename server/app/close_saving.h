// Saving the solved tasks of the interactive program when the Solver closes.
#pragma once

#include "server/task_server.h"

#include <string>

class CTask;

// The close dialog's preset choices (automatic save, try to stop, delete all): what a close
// asked for by a termination signal takes as answered, with or without a window.
SCloseChoices PresetCloseChoices();

// The automatic save: the autosave folder is loaded again (the options may have changed it,
// and a folder that has gone is replaced by the default), then the task is written under the
// folder's first free name for it. False with the message to show ("Cannot save file '...'!")
// when the file cannot be written.
bool AutosaveSolvedTask(CTask& task, std::string* failure);
