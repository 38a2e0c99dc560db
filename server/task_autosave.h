// Saving a solved task as a task result file (model/task_result_file.h): its input, its plan
// with the step results and its blob, the save time and the task's computing time.
#pragma once

#include <string>
#include <system_error>

class CTask;

// Writes the task's file under exactly that name; an existing file is never replaced (EEXIST).
// The task's parameter objects are only read. False on failure, the reason in *error.
bool SaveTaskResultFile(CTask& task, const std::string& path, std::error_code* error = nullptr);

// The automatic save of the closing Solver: the first free name of the autosave folder for the
// task's name (task_file_name.h), taken again should another file take it meanwhile. *path
// (may be null) receives the name written, or the last name tried.
bool AutosaveTask(CTask& task, const std::string& folder, std::string* path = nullptr,
                  std::error_code* error = nullptr);
