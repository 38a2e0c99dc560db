/*
 * Asks for a folder over a pair of text streams, repeating until a path is accepted or the attempt
 * ends, and holds the process-wide prompt pointer.
 */
#include "common/user_prompt.h"

#include <istream>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace {

IUserPrompt* g_prompt = nullptr;

std::string CurrentDirectory() {
    // A path that does not fit makes getcwd fail; the empty result becomes NoPath in ChooseFolder.
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data())
                                                           : std::string();
}

} // namespace

// Ownership stays with the caller: a replaced prompt is not deleted.
void SetUserPrompt(IUserPrompt* prompt) {
    g_prompt = prompt;
}

IUserPrompt* GetUserPrompt() {
    return g_prompt;
}

IUserPrompt::EFolderChoice
CConsoleUserPrompt::ChooseFolder(const std::string& title, const std::string& initialFolder,
                                 const std::function<bool(const std::string&)>& acceptable,
                                 std::string& folder) {
    m_out << title << "\n";
    for (;;) {
        m_out << "Folder";
        if (!initialFolder.empty())
            m_out << " [" << initialFolder << "]";
        m_out << " (empty line to cancel): " << std::flush;
        std::string line;
        // End of input must cancel, or the loop would never finish.
        if (!std::getline(m_in, line))
            return EFolderChoice::Cancelled;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            return EFolderChoice::Cancelled;
        if (line[0] != '/') {
            const std::string cwd = CurrentDirectory();
            if (cwd.empty())
                return EFolderChoice::NoPath;
            // In /home/u, "data" becomes "/home/u/data"; "..", if typed, stays unresolved.
            line = cwd + "/" + line;
        }
        // "/data//" becomes "/data"; the size test preserves the root "/".
        while (line.size() > 1 && line.back() == '/')
            line.pop_back();
        if (acceptable && !acceptable(line)) {
            m_out << "This folder cannot be chosen: it does not hold the file needed.\n";
            continue;
        }
        // The caller's string changes only on Chosen.
        folder = line;
        return EFolderChoice::Chosen;
    }
}
