/*
 * Builds a task's result file in memory and writes it under a given name, or under a free name
 * chosen in the autosave folder. AutosaveTask calls SaveTaskResultFile and relies on its error
 * code to decide whether another name is worth trying.
 */
#include "server/task_autosave.h"

#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"
#include "model/task_result_file.h"
#include "server/solve_in_params.h"
#include "server/task.h"
#include "server/task_file_name.h"

#include <cerrno>
#include <ctime>

bool SaveTaskResultFile(CTask& task, const std::string& path, std::error_code* error) {
    if (!task.HasParams() || task.GetScanPlan() == nullptr) {
        if (error != nullptr)
            *error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // The file is built completely before anything is written, so a failure in building it creates
    // no file.
    std::vector<uint8_t> bytes;
    try {
        bytes = MakeTaskResultFile(
            MakeTaskResultPayload(*task.GetInput(), *task.GetScanPlan(), task.GetBlob()),
            static_cast<int64_t>(std::time(nullptr)), task.elapsedTime);
    } catch (const CLvxException&) {
        if (error != nullptr)
            *error = std::make_error_code(std::errc::invalid_argument);
        return false;
    } catch (const CMemException&) {
        if (error != nullptr)
            *error = std::make_error_code(std::errc::not_enough_memory);
        return false;
    } catch (const std::bad_alloc&) {
        if (error != nullptr)
            *error = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
    return WriteTaskResultFile(path, bytes, false, error);
}

bool AutosaveTask(CTask& task, const std::string& folder, std::string* path,
                  std::error_code* error) {
    std::error_code e;
    std::string name;
    // Another program may take the free name between the choice and the write.
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = ChooseAutosaveFileName(folder, task.GetTaskName());
        // A file_exists left from the last attempt would otherwise turn a later success into a
        // failure, since the return value rests on e.
        e.clear();
        // Only a taken name leads to another attempt; after eight of them the caller receives
        // file_exists.
        if (SaveTaskResultFile(task, name, &e) || e != std::errc::file_exists)
            break;
    }
    if (path != nullptr)
        *path = name;
    if (error != nullptr)
        *error = e;
    return !e;
}
