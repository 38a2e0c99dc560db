/*
 * Names the folders the programs read and write, creates them on demand, and turns library file
 * names into their stored and full forms. The six data folder getters hand a settings index and a
 * default to one helper, which decides between them. When storing, both serializers fetch the
 * refractive-index folder and split the name against it, so saving a document can also write a
 * setting and create a folder. Paths are joined by plain concatenation, which relies on folders
 * ending in '/'. ChangeToDocumentsFolder and ChooseBorderProfileFolder move the process's current
 * directory, which changes what relative paths mean afterwards.
 */
#include "common/data_folders.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <istream>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/registry.h"
#include "common/storage.h"
#include "common/user_prompt.h"
#include "common/wire.h"
#include "platform/known_folders.h"

namespace {

// An empty folder stays empty: adding '/' would turn "no folder" into the root, and a name joined
// to it would point there.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The getter rule shared by the six data folders.
void GetDataFolder(int pathIndex, const std::string& defaultFolder, std::string& folder) {
    folder.clear();
    CRegistry registry;
    if (registry.ReadPath(pathIndex, folder) && FolderExists(folder)) {
        folder = WithSlash(folder);
        return;
    }
    // The default is stored before the folder is made, and the result of making it is ignored. The
    // caller gets this path even when creation failed, so a returned folder is not proof that it
    // exists.
    folder = defaultFolder;
    registry.WritePath(pathIndex, folder.c_str());
    CreateFolderPath(folder);
}

// A name written on Windows: a drive letter or a backslash.
bool IsForeignPath(const std::string& name) {
    // A backslash is legal in a file name here, yet one anywhere in the name is enough to have it
    // treated as a Windows path.
    if (name.find('\\') != std::string::npos)
        return true;
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool FolderHoldsMatch(const std::string& folder, const char* pattern) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (dirent* e = readdir(dir)) {
        if (fnmatch(pattern, e->d_name, 0) == 0) {
            struct stat st {};
            const std::string path = WithSlash(folder) + e->d_name;
            // Since stat follows links, a link to a regular file counts, while a folder whose name
            // fits the pattern does not.
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                found = true;
                break;
            }
        }
    }
    closedir(dir);
    return found;
}

} // namespace

std::string GetProgramFolder() {
    return WithSlash(platform::ProgramFolder());
}

std::string GetProgramDataFolder() {
    const std::string program = GetProgramFolder();
    // "/usr/bin/" gives the prefix "/usr" and so "/usr/share/lumavex/". The strict size test
    // leaves out "/bin/" itself, whose prefix would be empty.
    const std::string suffix = "/bin/";
    if (program.size() > suffix.size() &&
        program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string shared =
            program.substr(0, program.size() - suffix.size()) + "/share/lumavex/";
        if (FolderExists(shared))
            return shared;
    }
    return program;
}

std::string GetUserDataFolder() {
    const std::string local = platform::LocalDataFolder();
    if (local.empty())
        return GetProgramFolder();
    return WithSlash(local) + "BrenvikInc./Lumavex/6.7.1/";
}

void GetResultsFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathResults, GetUserDataFolder() + "Results/", folder);
}

void GetRefractiveIndicesFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathRILibraries, GetUserDataFolder() + "RefractiveIndices/", folder);
}

std::string GetShippedRefractiveIndicesFolder() {
    return GetProgramDataFolder() + "RefractiveIndices/";
}

std::string ResolveRefractiveIndexName(const std::string& folder, const std::string& name) {
    // The user's folder is tried first, so a library there hides a shipped one of the same name.
    const std::string own = WithSlash(folder) + name;
    struct stat st {};
    if (stat(own.c_str(), &st) == 0)
        return own;
    const std::string shipped = GetShippedRefractiveIndicesFolder() + name;
    if (stat(shipped.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return shipped;
    return own;
}

void GetBorderProfilesFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathProfileLibraries, GetUserDataFolder() + "BorderProfiles/", folder);
}

void GetExportsFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathExports, GetUserDataFolder() + "Exports/", folder);
}

void GetProjectsFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathProjects, GetUserDataFolder() + "Projects/", folder);
}

void GetVestrelFolder(std::string& folder) {
    GetDataFolder(CRegistry::PathVestrel, GetUserDataFolder() + "Vestrel/", folder);
}

std::string MakeAbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code error;
    // Normalizing works on the text alone, so the file need not exist: with "/home/u" current,
    // "x/../p.txt" becomes "/home/u/p.txt". A link before ".." is not followed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

bool FolderExists(const std::string& path) {
    return platform::IsDirectory(path);
}

bool CreateFolderPath(const std::string& path) {
    // Trailing slashes go first, or the loop below would make the last folder as a parent and the
    // final mkdir would then report failure. The root "/" keeps its one character.
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const std::string full = path.substr(0, end);
    if (full.empty())
        return false;
    // From the top down. A folder that is there already, made by another program meanwhile or
    // long before, serves as well as one made here: a program that treated it as a failure
    // would give up before the rest of the path is there.
    for (size_t at = full.find('/', 1); at != std::string::npos; at = full.find('/', at + 1)) {
        // For "/a/b/c" the parents are "/a" and "/a/b". The search starts at index 1, so a leading
        // '/' does not yield an empty parent.
        const std::string parent = full.substr(0, at);
        if (mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return mkdir(full.c_str(), 0777) == 0;
}

bool ChangeToDocumentsFolder() {
    const std::string documents = platform::DocumentsFolder();
    return !documents.empty() && chdir(documents.c_str()) == 0;
}

bool ChooseBorderProfileFolder(std::string& folder) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        // An unusable start folder only means nothing is preselected.
    }
    IUserPrompt* prompt = GetUserPrompt();
    if (prompt == nullptr)
        return false;
    std::vector<char> cwd(4096);
    // This is the given folder if it could be entered above, else whatever directory was current
    // before. After a cancel the process stays there, although `folder` is untouched.
    const std::string initial = getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "";
    std::string chosen;
    const auto choice = prompt->ChooseFolder(
        "Select the folder with border profiles", initial,
        [](const std::string& f) { return FolderHoldsMatch(f, "*.ggp"); }, chosen);
    if (choice != IUserPrompt::EFolderChoice::Chosen)
        return false;
    // The chosen folder must be enterable before `folder` is assigned, so that a failure leaves
    // the caller's value as it was.
    if (chdir(chosen.c_str()) != 0)
        return false;
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    folder = chosen;
    return true;
}

bool PathHasFolder(const std::string& path) {
    return path.find('/') != std::string::npos || path.find('\\') != std::string::npos;
}

bool IsPathInFolder(const std::string& path, const std::string& folder) {
    // Comparing with the slash included keeps "/lib2/a.ri" from passing as a file in "/lib".
    const std::string prefix = WithSlash(folder);
    if (path.compare(0, prefix.size(), prefix) != 0) {
        // The folder itself, written without its trailing '/'.
        return !prefix.empty() && path + "/" == prefix;
    }
    // A further '/' after the prefix means a subfolder: "/lib/sub/a.ri" is not directly in "/lib".
    return path.find('/', prefix.size()) == std::string::npos;
}

bool HasFileEnding(const std::string& path, std::string_view ending) {
    if (path.size() < ending.size())
        return false;
    // Folds ASCII letters only, so the result does not depend on the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const size_t start = path.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (lower(path[start + i]) != lower(ending[i]))
            return false;
    return true;
}

bool IsAriLibraryFile(const std::string& path) {
    // The ending of the file name itself: "x.sari" is no ".ari" file, nor is a folder "a.ari/".
    return HasFileEnding(path, ".ari");
}

void SplitLibraryFileName(const char* name, const std::string& folder, std::string& fullPath,
                          std::string& storedName) {
    const std::string n = name != nullptr ? name : "";
    const std::string prefix = WithSlash(folder);
    if (IsForeignPath(n)) {
        // A foreign name has at least one of these separators, so the search finds one:
        // "C:\lib\glass.ri" is cut to "glass.ri".
        const size_t cut = n.find_last_of("\\/:");
        storedName = n.substr(cut + 1);
        fullPath = prefix + storedName;
    } else if (n.find('/') != std::string::npos) {
        fullPath = n;
        // The size test covers a name that is the folder itself: cutting the prefix off would
        // leave an empty stored name, so it is kept whole.
        storedName =
            IsPathInFolder(n, prefix) && n.size() > prefix.size() ? n.substr(prefix.size()) : n;
    } else {
        fullPath = prefix + n;
        storedName = n;
    }
}

void SerializeRIFileName(std::istream& in, std::string& name) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    name = line;
}

void SerializeRIFileName(std::ostream& out, std::string& name) {
    std::string folder, fullPath, storedName;
    GetRefractiveIndicesFolder(folder);
    // Only the stored form is written; the full path is a by-product, and `name` itself is not
    // changed.
    SplitLibraryFileName(name.c_str(), folder, fullPath, storedName);
    out << storedName << "\n";
}

bool ExchangeRIFileName(CStorage* stream, std::string& name, bool store) {
    if (stream == nullptr)
        return false;
    if (store) {
        std::string folder, fullPath, storedName;
        GetRefractiveIndicesFolder(folder);
        SplitLibraryFileName(name.c_str(), folder, fullPath, storedName);
        WireWriteZString(stream, storedName);
        return true;
    }
    int32_t n = 0;
    CWireReader reader(stream);
    const bool haveCount = reader.I32(n);
    // Cleared before the count is judged, so a failed load does not leave an old name behind. A
    // count of 0 is a valid empty name, while a negative or missing one is reported as failure.
    name.clear();
    if (!haveCount || n <= 0)
        return haveCount && n == 0;
    // Never trust the count beyond the bytes the stream still holds.
    const int available = stream->GetRemaining();
    const int take = n < available ? n : available;
    std::vector<char> bytes(static_cast<size_t>(take) + 1, '\0');
    const int got = StorageRead(bytes.data(), 1, take, stream);
    // "glass.ri" is stored with count 9. If only 5 bytes remain, the name becomes "glass" and the
    // result is false, because 5 is not 9.
    name.assign(bytes.data(), strnlen(bytes.data(), static_cast<size_t>(got)));
    return got == n;
}
