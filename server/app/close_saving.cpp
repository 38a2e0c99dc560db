/*
 * Supplies the answers a signalled close uses and writes one solved task to disk, turning a failed
 * write into a log line and a sentence for the caller to show.
 */
#include "server/app/close_saving.h"

#include "common/log_session.h"
#include "server/solver_settings.h"
#include "server/task.h"
#include "server/task_autosave.h"

namespace {
constexpr const char* kLog = "Solver";
}

SCloseChoices PresetCloseChoices() {
    SCloseChoices choices;
    choices.solved = ESolvedTasksChoice::AutomaticSave;
    choices.running = ERunningTasksChoice::TryToStop;
    choices.queued = EQueuedTasksChoice::DeleteAll;
    return choices;
}

bool AutosaveSolvedTask(CTask& task, std::string* failure) {
    const std::string folder = LoadAutosavePath();
    std::string path;
    std::error_code error;
    if (AutosaveTask(task, folder, &path, &error)) {
        LVX_LOG_MESSAGE(kLog, "Task " << task.id << " is saved as " << path);
        return true;
    }
    LVX_LOG_MESSAGE(kLog, "Task " << task.id << " cannot be saved as " << path << ": "
                                  << error.message());
    // The system's reason goes to the log alone; the caller's text names just the path. Null is
    // accepted here, and after a success the string is untouched.
    if (failure != nullptr)
        *failure = "Cannot save file '" + path + "'!";
    return false;
}
