#include "platform/whole_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write through `path` lands in: the target of a symbolic link, followed link by
// link (a relative target counts from the folder of the link that holds it), else the path
// itself. A link that leads nowhere yet names the file to create. 0, or ELOOP for a chain of
// links that never ends, or the error of reading a link.
int FollowLinks(const std::string& path, std::string* target) {
    std::string p = path;
    // The system's own limit on the links one lookup follows.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = p;
            return 0;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buffer, sizeof buffer);
        if (n < 0)
            return errno;
        if (static_cast<size_t>(n) >= sizeof buffer)
            return ENAMETOOLONG;
        const std::string link(buffer, static_cast<size_t>(n));
        if (link.empty())
            return ENOENT;
        p = link.front() == '/' ? link : FolderOf(p) + "/" + link;
    }
    return ELOOP;
}

bool WriteAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Moves temp onto path without replacing a file that exists: renameat2's no-replace mode
// where the file system has it, else a hard link (which fails on an existing name too).
int RenameNoReplace(const std::string& temp, const std::string& path) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    if (::link(temp.c_str(), path.c_str()) != 0)
        return errno;
    ::unlink(temp.c_str());
    return 0;
}

// Flushes the temporary file. A writer that opened it by name has written the same file, so
// its data are flushed through the descriptor kept open here.
int SyncTemporary(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

bool WriteWholeFile(const std::string& path, const WholeFileContent& content, bool replaceExisting,
                    std::error_code* error, WholeFileStep* step) {
    static std::atomic<unsigned> counter{0};
    if (step != nullptr)
        *step = WholeFileStep::None;
    auto fail = [error, step](WholeFileStep at, int code) {
        if (error != nullptr)
            *error = std::error_code(code, std::generic_category());
        if (step != nullptr)
            *step = at;
        return false;
    };
    if (NameOf(path).empty())
        return fail(WholeFileStep::Create, EISDIR);
    // A file that is a symbolic link (a settings file kept under version control elsewhere,
    // a result file linked into a project) is replaced at the link's target: renaming onto
    // the link itself would put a plain file in its place and leave the target as it was.
    // Refused replacement looks at the name as it stands: a link there, even a dangling one,
    // is a name taken.
    std::string target = path;
    if (replaceExisting) {
        if (const int code = FollowLinks(path, &target); code != 0)
            return fail(WholeFileStep::Create, code);
    }
    const std::string folder = FolderOf(target);
    // A replaced file keeps its permissions; a new one gets those of any file the user's
    // programs write for the user to read, 0644 less the umask.
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // A short name of its own (at most 30 bytes), not the target's name with an ending:
        // a target whose name is near the system's limit of 255 bytes must still be writable.
        temp = (folder == "/" ? std::string() : folder) + "/.lvx-" + std::to_string(::getpid()) +
               "-" + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return fail(WholeFileStep::Create, errno);
    }
    if (fd < 0)
        return fail(WholeFileStep::Create, EEXIST);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(WholeFileStep::Create, code);
    }

    WholeFileStep at = WholeFileStep::Write;
    int code = content ? content(fd, temp) : 0;
    if (code == 0) {
        at = WholeFileStep::Sync;
        code = SyncTemporary(fd);
    }
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0) {
        at = WholeFileStep::Replace;
        if (replaceExisting)
            code = ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
        else
            code = RenameNoReplace(temp, path);
    }
    if (code != 0) {
        ::unlink(temp.c_str());
        return fail(at, code);
    }
    // The rename itself made durable, so that a power cut leaves the old or the new file.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, bool replaceExisting,
                    std::error_code* error, WholeFileStep* step) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return WriteWholeFile(
        path,
        [bytes, size](int fd, const std::string&) { return WriteAll(fd, bytes, size) ? 0 : errno; },
        replaceExisting, error, step);
}

WholeFileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes) {
    bytes->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return WholeFileRead::NotOpened;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<unsigned long long>(st.st_size) <= maxBytes)
        bytes->reserve(static_cast<size_t>(st.st_size));
    WholeFileRead result = WholeFileRead::Read;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result = WholeFileRead::Failed;
            break;
        }
        if (static_cast<size_t>(n) > maxBytes - bytes->size()) {
            result = WholeFileRead::TooLarge;
            break;
        }
        bytes->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (result != WholeFileRead::Read)
        bytes->clear();
    return result;
}

} // namespace platform
