#include "platform/runtime_dir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Creates `path` with mode 0700 when missing, then checks what is there: lstat, so that a
// symbolic link planted in a shared /tmp is refused rather than followed.
bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

} // namespace

std::string RuntimeDir() {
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
    return MakePrivateFolder(path) ? path : std::string();
}

} // namespace platform
