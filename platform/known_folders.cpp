/*
 * Finds per-user and program folders from the environment, the password database and /proc, and
 * tests or creates directories. The XDG lookups share one pattern: an absolute variable wins,
 * otherwise the path is built from HomeFolder(). Lookup failures come back as empty strings, so
 * callers must check before appending to a result.
 */
#include "platform/known_folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path (the base-directory rules tell
// to ignore relative ones).
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || v[0] != '/')
        return std::string();
    std::string s = v;
    // The size test keeps the root itself: "/data//" becomes "/data", but "/" stays.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string UnderHome(const char* rest) {
    const std::string home = HomeFolder();
    // Without a home the result stays empty; appending anyway would give a path at the root such
    // as "/.config".
    return home.empty() ? std::string() : home + rest;
}

} // namespace

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, which only a null found reveals.
    // pw_dir points into buffer, so it is copied into home before returning.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        home = found->pw_dir;
    return home;
}

std::string ConfigHomeFolder() {
    std::string p = AbsoluteEnv("XDG_CONFIG_HOME");
    return p.empty() ? UnderHome("/.config") : p;
}

std::string LocalDataFolder() {
    std::string p = AbsoluteEnv("XDG_DATA_HOME");
    return p.empty() ? UnderHome("/.local/share") : p;
}

std::string DocumentsFolder() {
    std::string p = AbsoluteEnv("XDG_DOCUMENTS_DIR");
    return p.empty() ? HomeFolder() : p;
}

std::string ProgramFile() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink cuts long targets silently, so a completely filled buffer counts as truncated. It
    // adds no terminator either, hence the explicit length below.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size() - 1)
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() {
    const std::string file = ProgramFile();
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A program directly under the root, such as "/tool", yields "/" instead of an empty string.
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool IsWritableDirectory(const std::string& path) {
    // Creating a file needs search permission as well as write permission; IsDirectory covers the
    // former.
    return IsDirectory(path) && access(path.c_str(), W_OK) == 0;
}

bool MakeFolders(const std::string& path, unsigned mode) {
    if (path.empty())
        return false;
    if (IsDirectory(path))
        return true;
    // Create every component from the top down; components that exist are passed over.
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
        // For "/a/b" this yields "/a", then, once find returns npos, the whole path. Searching
        // from index 1 skips the leading slash.
        const std::string part = path.substr(0, pos);
        if (!part.empty() && mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos)
            break;
    }
    // EEXIST is also reported for a plain file of that name, so the final test decides.
    return IsDirectory(path);
}

} // namespace platform
