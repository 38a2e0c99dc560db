#include "common/program_start.h"

#include "common/registry.h"
#include "platform/runtime_dir.h"
#include "platform/shared_mapping.h"

std::vector<std::string> BeginSuiteProgram() {
    std::vector<std::string> problems;
    std::string folderProblem;
    if (platform::RuntimeDir(&folderProblem).empty()) {
        problems.push_back("The runtime folder " + folderProblem +
                           ". The programs cannot find or reach one another.");
    } else {
        platform::SharedMapping::RemoveStale();
    }
    CRegistry settings;
    if (!settings.IsOpen()) {
        // A damaged or unreadable file keeps the key closed: every setting then falls back to
        // its default, and changes are not kept.
        problems.push_back("The settings file cannot be read (" + settings.GetProblem() +
                           "); the programs run on their defaults and leave the file as it is "
                           "until it is repaired or removed.");
    }
    return problems;
}
