#include "platform/runtime_dir.h"

#include "platform/known_folders.h"
#include "platform/scoped_fd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The longest record the folder's file holds: "/tmp/lumavex-<uid>-" and 16 hex digits.
constexpr size_t kMaxRecord = 128;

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

std::string UserStem() {
    return "/tmp/lumavex-" + std::to_string(static_cast<unsigned long long>(geteuid())) + "-";
}

// A folder name under /tmp that no other user can foresee: the user's stem and 64 random bits.
bool DrawFolderName(std::string& path) {
    uint64_t bits = 0;
    size_t got = 0;
    while (got < sizeof bits) {
        const ssize_t n = ::getrandom(reinterpret_cast<char*>(&bits) + got, sizeof bits - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    path = UserStem() + hex;
    return true;
}

// Whether a recorded name is one this user's programs drew.
bool IsDrawnName(const std::string& path) {
    const std::string stem = UserStem();
    if (path.size() != stem.size() + 16 || path.compare(0, stem.size(), stem) != 0)
        return false;
    for (size_t i = stem.size(); i < path.size(); ++i)
        if (std::strchr("0123456789abcdef", path[i]) == nullptr)
            return false;
    return true;
}

// The runtime folder of a session without XDG_RUNTIME_DIR. A fixed name under /tmp, which is
// open to every user, could be made first by another user, and the user's programs could then
// never meet; so the name is drawn at random once and recorded in the user's own configuration
// folder ("<config>/lumavex/runtime-folder", the folder 0700), where every program of the user
// finds it. The record is read and, when missing or when its folder cannot be used, drawn anew
// under a lock on the record, so that programs starting together agree on one folder. Empty
// with *problem set when it cannot be had.
std::string RecordedFolder(std::string& problem) {
    const std::string config = ConfigHomeFolder();
    if (config.empty()) {
        problem = "no configuration folder to record the runtime folder in";
        return std::string();
    }
    const std::string folder = config + "/lumavex";
    MakeFolders(config, 0700);
    if (const std::string why = MakePrivateFolder(folder); !why.empty()) {
        problem = folder + ": " + why;
        return std::string();
    }
    const std::string recordPath = folder + "/runtime-folder";
    ScopedFd record(::open(recordPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!record.Valid() || ::flock(record.Get(), LOCK_EX) != 0) {
        problem = recordPath + ": " + std::strerror(errno);
        return std::string();
    }
    char text[kMaxRecord + 1] = {};
    const ssize_t n = ::pread(record.Get(), text, kMaxRecord, 0);
    std::string path = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    std::string why = IsDrawnName(path) ? MakePrivateFolder(path) : "none recorded";
    // A recorded folder that another user has taken (or anything else in its way) is left to
    // them: a new name is drawn.
    for (int attempt = 0; attempt < 8 && !why.empty(); ++attempt) {
        if (!DrawFolderName(path)) {
            why = std::string("no random name: ") + std::strerror(errno);
            break;
        }
        if (mkdir(path.c_str(), 0700) != 0) {
            why = std::string("it cannot be made: ") + std::strerror(errno);
            continue;
        }
        why = MakePrivateFolder(path);
        if (why.empty()) {
            const std::string line = path + "\n";
            if (::ftruncate(record.Get(), 0) != 0 ||
                ::pwrite(record.Get(), line.data(), line.size(), 0) !=
                    static_cast<ssize_t>(line.size()) ||
                ::fsync(record.Get()) != 0)
                why = recordPath + " cannot be written: " + std::strerror(errno);
        }
    }
    ::flock(record.Get(), LOCK_UN);
    if (!why.empty()) {
        problem = path + ": " + why;
        return std::string();
    }
    return path;
}

// The last recorded folder found, per configuration folder: RuntimeDir is asked for at every
// named operation, and the record is read again only when its folder stops being fit.
std::mutex g_cacheLock;
std::string g_cachedConfig;
std::string g_cachedFolder;

std::string FallbackFolder(std::string& problem) {
    const std::string config = ConfigHomeFolder();
    std::lock_guard<std::mutex> lock(g_cacheLock);
    if (!g_cachedFolder.empty() && g_cachedConfig == config &&
        MakePrivateFolder(g_cachedFolder).empty())
        return g_cachedFolder;
    g_cachedFolder = RecordedFolder(problem);
    g_cachedConfig = config;
    return g_cachedFolder;
}

} // namespace

std::string RuntimeDir(std::string* problem) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    struct stat xdgStat {};
    // A session's runtime folder that does not exist (a variable left over from another
    // session) counts as none.
    if (xdg != nullptr && xdg[0] == '/' && stat(xdg, &xdgStat) == 0 && S_ISDIR(xdgStat.st_mode)) {
        std::string path = xdg;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        path += "/lumavex";
        const std::string why = MakePrivateFolder(path);
        if (problem != nullptr)
            *problem = why.empty() ? std::string() : path + ": " + why;
        return why.empty() ? path : std::string();
    }
    std::string why;
    std::string path = FallbackFolder(why);
    if (problem != nullptr)
        *problem = path.empty() ? why : std::string();
    return path;
}

std::string RuntimeDir() {
    return RuntimeDir(nullptr);
}

} // namespace platform
