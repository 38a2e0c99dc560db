#include "platform/runtime_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Creates `path` with mode 0700 when missing, then checks what is there: lstat, so that a
// symbolic link planted in a shared /tmp is refused rather than followed. Empty when the
// folder is fit, else why not.
std::string MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made: ") + std::strerror(errno);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return std::string("it cannot be examined: ") + std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "it is not a folder";
    if (st.st_uid != geteuid())
        return "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
        return std::string("its access cannot be limited to its owner: ") + std::strerror(errno);
    return std::string();
}

} // namespace

std::string RuntimeDir(std::string* problem) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    struct stat xdgStat {};
    // A session's runtime folder that does not exist (a variable left over from another
    // session) counts as none.
    if (xdg != nullptr && xdg[0] == '/' && stat(xdg, &xdgStat) == 0 && S_ISDIR(xdgStat.st_mode)) {
        path = xdg;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        path += "/lumavex";
    } else {
        path = "/tmp/lumavex-" + std::to_string(static_cast<unsigned long long>(geteuid()));
    }
    const std::string why = MakePrivateFolder(path);
    if (problem != nullptr)
        *problem = why.empty() ? std::string() : path + ": " + why;
    return why.empty() ? path : std::string();
}

std::string RuntimeDir() {
    return RuntimeDir(nullptr);
}

} // namespace platform
