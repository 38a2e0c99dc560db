/*
 * Starts sibling programs and opens help pages, taking their places from the settings and falling
 * back when no value is stored. A launch uses the stored path if there is one. Otherwise it tries
 * the running program's own folder and then asks the user for a folder. A help request picks the
 * help folder, resolves topic and help name to an existing file, and hands its URL to the desktop
 * viewer, or tells the user that the page is missing. Folder strings get their trailing slash just
 * before a name is appended.
 */
#include "common/helper_programs.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/registry.h"
#include "common/user_prompt.h"
#include "platform/desktop_open.h"
#include "platform/process.h"

namespace {

// The arguments as separate words: split at blanks and tabs, no quoting, no expansion.
std::vector<std::string> SplitArguments(const char* arguments) {
    std::vector<std::string> words;
    if (arguments == nullptr)
        return words;
    std::string word;
    for (const char* p = arguments;; ++p) {
        // The terminating zero counts as a separator, so the last word is stored before the loop
        // ends. Runs of blanks give no empty words: "-a  b" becomes "-a" and "b".
        if (*p == ' ' || *p == '\t' || *p == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (*p == '\0')
                break;
        } else {
            word += *p;
        }
    }
    return words;
}

// stat follows symbolic links, so a link to a regular file passes, while a folder or a missing
// path does not.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

int LaunchHelperProgram(int pathIndex, const char* programFile, const char* arguments,
                        const char* requiredFile, const char* browseTitle) {
    return LaunchHelperProgramBeside(GetProgramFolder(), pathIndex, programFile, arguments,
                                     requiredFile, browseTitle);
}

int LaunchHelperProgramBeside(const std::string& ownFolder, int pathIndex, const char* programFile,
                              const char* arguments, const char* requiredFile,
                              const char* browseTitle) {
    CRegistry registry;
    std::string location;
    bool chosen = false;
    // A stored value skips both the search beside the program and the prompt, even when it no
    // longer leads to a program. The result is then LaunchFailed, and the search runs again only
    // once the value is gone.
    if (!registry.ReadPath(pathIndex, location)) {
        // The programs of an install lie side by side: one found beside the running program
        // is started without a question, and nothing is stored for it.
        const char* besideName = programFile != nullptr ? programFile : requiredFile;
        if (!ownFolder.empty() && besideName != nullptr && *besideName != '\0') {
            std::string beside = ownFolder;
            if (beside.back() != '/')
                beside += '/';
            beside += besideName;
            // A failed start here does not end the launch: control goes on to the folder prompt.
            if (platform::IsExecutableFile(beside) &&
                platform::StartProgram(beside, SplitArguments(arguments), true))
                return LaunchStarted;
        }
        // With no prompt registered nobody can be asked, and the result is the same as when the
        // user cancels.
        IUserPrompt* prompt = GetUserPrompt();
        if (prompt == nullptr)
            return LaunchCancelled;
        const std::string required = requiredFile != nullptr ? requiredFile : "";
        std::string folder;
        const auto choice = prompt->ChooseFolder(
            browseTitle != nullptr ? browseTitle : "Choose folder", "",
            [&](const std::string& f) {
                // Without a required file every folder is acceptable.
                return required.empty() || IsRegularFile(f + "/" + required);
            },
            folder);
        if (choice == IUserPrompt::EFolderChoice::Cancelled)
            return LaunchCancelled;
        if (choice == IUserPrompt::EFolderChoice::NoPath || folder.empty())
            return LaunchFailed;
        if (folder.back() != '/')
            folder += '/';
        // Without programFile the location is the program itself: folder "/opt/x" and required
        // file "tool" give "/opt/x/tool". With it the location stays "/opt/x/" and the name is
        // added below.
        location = programFile != nullptr ? folder : folder + required;
        chosen = true;
    }
    std::string program = location;
    if (programFile != nullptr) {
        if (!program.empty() && program.back() != '/')
            program += '/';
        program += programFile;
    }
    // The setting names what is run: only an executable regular file is started, with an
    // argument vector, so a damaged or foreign value can never run a command line.
    if (!platform::IsExecutableFile(program))
        return LaunchFailed;
    if (!platform::StartProgram(program, SplitArguments(arguments), true))
        return LaunchFailed;
    // Stored only after a successful start, so a folder that did not work is not remembered and
    // the next call asks again.
    if (chosen && programFile != nullptr)
        registry.WritePath(pathIndex, location.c_str());
    return LaunchStarted;
}

bool ResolveHelpTopic(const std::string& helpFolder, const char* topic, const char* helpName,
                      std::string& url) {
    if (topic == nullptr || helpName == nullptr)
        return false;
    std::string page = topic;
    std::string anchor;
    // The split is at the first '#': "intro.htm#top" gives the page "intro.htm" and the anchor
    // "top". A topic without '#' has an empty anchor.
    const size_t hash = page.find('#');
    if (hash != std::string::npos) {
        anchor = page.substr(hash + 1);
        page.erase(hash);
    }
    std::string folder = helpFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string file = folder + helpName + "/" + page;
    // A relative path is refused, as it would depend on the current directory. A topic with an
    // empty page part names a folder and fails the file test. The url argument is left unchanged
    // on every false return.
    if (file.empty() || file[0] != '/' || !IsRegularFile(file))
        return false;
    url = platform::FileUrl(file, anchor);
    return true;
}

std::string GetHelpFolder() {
    CRegistry registry;
    std::string folder;
    // An empty stored value counts as absent. If the data folder is empty too, the result stays
    // empty and gets no slash.
    if (!registry.ReadPath(CRegistry::PathHelp, folder) || folder.empty())
        folder = GetProgramDataFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HelpMissingText(const std::string& page) {
    return "The help is not installed: there is no page \"" + page +
           "\".\nThe README (README.md) that comes with Lumavex describes the programs and "
           "their use.";
}

void ReportHelpMissing(const std::string& page) {
    ReportMessage(HelpMissingText(page), "Help", EMessageIcon::Information);
}

bool ShowHelpTopic(const char* topic, const char* helpName) {
    const std::string folder = GetHelpFolder();
    std::string url;
    if (!ResolveHelpTopic(folder, topic, helpName, url)) {
        // Nothing to open: the user learns why instead of seeing nothing happen.
        std::string page = topic != nullptr ? topic : "";
        // find gives npos when there is no '#'. The minimum turns that into the length, so erase
        // removes nothing instead of throwing.
        page.erase(std::min(page.find('#'), page.size()));
        ReportHelpMissing(folder + (helpName != nullptr ? helpName : "") + "/" + page);
        return false;
    }
    // A viewer that does not start gives false without a message from this function.
    return platform::OpenWithDesktopViewer(url);
}
