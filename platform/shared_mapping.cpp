#include "platform/shared_mapping.h"

#include "platform/ipc_name.h"
#include "platform/path_lock.h"
#include "platform/runtime_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Create, Open and close hold the guard only for a few system calls; a guard that stays taken
// this long belongs to a process that has stopped.
constexpr std::chrono::milliseconds kGuardTimeout(10000);

// The longest file name in a folder (NAME_MAX), for the holders file.
constexpr size_t kMaxFileName = 255;

// Where the system keeps its POSIX shared-memory objects.
constexpr const char* kSharedMemoryFolder = "/dev/shm";

// The holders file names the shared-memory object: "/" + the user's prefix + 16 hex digits.
constexpr size_t kMaxObjectName = 128;

struct Names {
    std::string guard;
    std::string holders;
};

int MakeNames(const std::string& name, Names& names) {
    if (name.empty())
        return EINVAL;
    std::string dir = RuntimeDir();
    if (dir.empty())
        return EACCES;
    std::string encoded = EncodeIpcName(name);
    std::string holders = "map-" + encoded + ".holders";
    if (holders.size() > kMaxFileName)
        return ENAMETOOLONG;
    names.guard = dir + "/map-" + encoded + ".guard";
    names.holders = dir + "/" + holders;
    return 0;
}

template <typename T> std::unique_ptr<T> Failed(std::error_code* error, int code) {
    if (error)
        *error = std::error_code(code, std::generic_category());
    return nullptr;
}

// Ends an operation under the guard: the guard file goes with it, so the runtime folder keeps
// no guard of a name between operations.
void DropGuard(PathLock& guard) {
    guard.Unlink();
    guard.Release();
}

// The object name a holders file records; empty when it records none of this user's.
std::string ReadObjectName(int holdersFd) {
    char text[kMaxObjectName + 1];
    const ssize_t n = ::pread(holdersFd, text, kMaxObjectName, 0);
    if (n <= 0)
        return std::string();
    std::string object(text, static_cast<size_t>(n));
    // The file lies in the user's own folder, but only a name of the user's own prefix is
    // ever removed or opened through it.
    const std::string prefix = "/" + SharedMapping::ObjectPrefix();
    if (prefix.size() == 1 || object.compare(0, prefix.size(), prefix) != 0 ||
        object.find('/', 1) != std::string::npos)
        return std::string();
    return object;
}

bool WriteObjectName(int holdersFd, const std::string& object) {
    // Only processes of this machine read it, and the page cache outlives any of them.
    return ::ftruncate(holdersFd, 0) == 0 && ::pwrite(holdersFd, object.data(), object.size(), 0) ==
                                                 static_cast<ssize_t>(object.size());
}

// A name no other user can foresee: 64 random bits from the kernel.
bool RandomObjectName(std::string& object) {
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
    object = "/" + SharedMapping::ObjectPrefix() + hex;
    return true;
}

// Opens an object the holders file named and checks that it is the user's own: another user
// who made an object of that name first must not be handed to the program as ours.
int OpenOwnObject(const std::string& object, int flags, ScopedFd& fd, struct stat& st) {
    fd.Reset(::shm_open(object.c_str(), flags, 0));
    if (!fd.Valid())
        return errno;
    if (::fstat(fd.Get(), &st) != 0)
        return errno;
    if (st.st_uid != ::geteuid())
        return EPERM;
    if (st.st_size <= 0)
        return EIO;
    return 0;
}

// Gives a new object its size with every page taken from the filesystem now. A size set with
// ftruncate alone reserves nothing on tmpfs: the first write to a page the filesystem cannot
// supply then raises SIGBUS in whoever writes, and any user can fill /dev/shm. Reserved here,
// a full /dev/shm is ENOSPC to the one creating the mapping, and every later write succeeds.
int ReservePages(int fd, size_t size) {
    int e = 0;
    do
        e = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    while (e == EINTR);
    return e;
}

// Removes a name that no live process holds: its object and its holders file.
void RemoveName(int holdersFd, const std::string& holdersPath) {
    const std::string object = ReadObjectName(holdersFd);
    if (!object.empty())
        ::shm_unlink(object.c_str());
    ::unlink(holdersPath.c_str());
}

} // namespace

std::string SharedMapping::DescribeError(const std::error_code& error) {
    if (error == std::errc::no_space_on_device)
        return kSharedMemoryFullText;
    return error.message();
}

std::string SharedMapping::ObjectPrefix() {
    std::string dir = RuntimeDir();
    if (dir.empty())
        return std::string();
    return "lumavex-" + std::to_string(static_cast<unsigned long long>(geteuid())) + "-" +
           RuntimeFolderTag(dir) + "-";
}

std::unique_ptr<SharedMapping> SharedMapping::Create(const std::string& name, size_t size,
                                                     bool* existed, std::error_code* error) {
    if (existed)
        *existed = false;
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<off_t>::max()))
        return Failed<SharedMapping>(error, EINVAL);
    Names names;
    if (int e = MakeNames(name, names))
        return Failed<SharedMapping>(error, e);
    PathLock guard;
    if (!guard.Acquire(names.guard, kGuardTimeout))
        return Failed<SharedMapping>(error, errno);

    ScopedFd holders(
        ::open(names.holders.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!holders.Valid()) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    bool created = false;
    ScopedFd object;
    std::string objectName;
    size_t realSize = size;
    if (::flock(holders.Get(), LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds this name: it is new, or what is left of processes that ended without
        // closing. Either way the block starts empty, under a name of its own: the old object
        // goes, and the new one is recorded before it exists, so that no object of ours is
        // ever left that no holders file names.
        const std::string old = ReadObjectName(holders.Get());
        if (!old.empty())
            ::shm_unlink(old.c_str());
        int e = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (!RandomObjectName(objectName) || !WriteObjectName(holders.Get(), objectName)) {
                e = errno != 0 ? errno : EIO;
                break;
            }
            object.Reset(::shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600));
            e = object.Valid() ? 0 : errno;
            if (e != EEXIST)
                break; // EEXIST: someone has that name; draw another
        }
        if (e == 0 && ::fchmod(object.Get(), 0600) != 0)
            e = errno;
        if (e == 0)
            e = ReservePages(object.Get(), size);
        if (e == 0 && ::flock(holders.Get(), LOCK_SH) != 0)
            e = errno;
        if (e != 0) {
            RemoveName(holders.Get(), names.holders);
            DropGuard(guard);
            return Failed<SharedMapping>(error, e);
        }
        created = true;
    } else if (errno == EWOULDBLOCK) {
        struct stat st {};
        objectName = ReadObjectName(holders.Get());
        int e = objectName.empty() ? EIO : OpenOwnObject(objectName, O_RDWR, object, st);
        if (e == 0 && ::flock(holders.Get(), LOCK_SH) != 0)
            e = errno;
        if (e != 0) {
            DropGuard(guard);
            return Failed<SharedMapping>(error, e);
        }
        realSize = static_cast<size_t>(st.st_size);
    } else {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }

    void* data = ::mmap(nullptr, realSize, PROT_READ | PROT_WRITE, MAP_SHARED, object.Get(), 0);
    if (data == MAP_FAILED) {
        int e = errno;
        if (created)
            RemoveName(holders.Get(), names.holders);
        holders.Reset();
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    DropGuard(guard);

    std::unique_ptr<SharedMapping> m(new SharedMapping());
    m->m_name = name;
    m->m_object = objectName;
    m->m_guard = names.guard;
    m->m_holders = names.holders;
    m->m_holdersFd = std::move(holders);
    m->m_data = static_cast<uint8_t*>(data);
    m->m_size = realSize;
    m->m_access = Access::ReadWrite;
    if (existed)
        *existed = !created;
    if (error)
        error->clear();
    return m;
}

std::unique_ptr<SharedMapping> SharedMapping::Open(const std::string& name, Access access,
                                                   std::error_code* error) {
    Names names;
    if (int e = MakeNames(name, names))
        return Failed<SharedMapping>(error, e);
    PathLock guard;
    if (!guard.Acquire(names.guard, kGuardTimeout))
        return Failed<SharedMapping>(error, errno);

    ScopedFd holders(::open(names.holders.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!holders.Valid()) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    if (::flock(holders.Get(), LOCK_EX | LOCK_NB) == 0) {
        // No live holder: the name is stale.
        RemoveName(holders.Get(), names.holders);
        DropGuard(guard);
        return Failed<SharedMapping>(error, ENOENT);
    }
    if (errno != EWOULDBLOCK) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    const bool writable = access == Access::ReadWrite;
    const std::string objectName = ReadObjectName(holders.Get());
    ScopedFd object;
    struct stat st {};
    int e = objectName.empty()
                ? EIO
                : OpenOwnObject(objectName, writable ? O_RDWR : O_RDONLY, object, st);
    if (e == 0 && ::flock(holders.Get(), LOCK_SH) != 0)
        e = errno;
    if (e != 0) {
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    size_t size = static_cast<size_t>(st.st_size);
    void* data = ::mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                        object.Get(), 0);
    if (data == MAP_FAILED) {
        e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    DropGuard(guard);

    std::unique_ptr<SharedMapping> m(new SharedMapping());
    m->m_name = name;
    m->m_object = objectName;
    m->m_guard = names.guard;
    m->m_holders = names.holders;
    m->m_holdersFd = std::move(holders);
    m->m_data = static_cast<uint8_t*>(data);
    m->m_size = size;
    m->m_access = access;
    if (error)
        error->clear();
    return m;
}

SharedMapping::~SharedMapping() {
    ::munmap(m_data, m_size);
    PathLock guard;
    const bool guarded = guard.Acquire(m_guard, kGuardTimeout);
    ::flock(m_holdersFd.Get(), LOCK_UN);
    // Under the guard nobody else takes the holders lock, so getting it exclusively means
    // that this was the last holder.
    if (guarded && ::flock(m_holdersFd.Get(), LOCK_EX | LOCK_NB) == 0) {
        ::shm_unlink(m_object.c_str());
        ::unlink(m_holders.c_str());
    }
    m_holdersFd.Reset();
    if (guarded)
        DropGuard(guard);
    // Without the guard the name stays; the next Create, Open or RemoveStale finds it stale.
}

int SharedMapping::RemoveStale() {
    const std::string dir = RuntimeDir();
    const std::string prefix = ObjectPrefix();
    if (dir.empty() || prefix.empty())
        return 0;
    // The objects of this user and runtime folder that exist now; listed before the holders
    // files are read, since an object is always named in its holders file before it is made.
    std::vector<std::string> objects;
    if (DIR* d = ::opendir(kSharedMemoryFolder)) {
        while (dirent* e = ::readdir(d)) {
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
                objects.push_back(std::string("/") + e->d_name);
        }
        ::closedir(d);
    }
    std::vector<std::string> encodedNames;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string file = e->d_name;
            for (const char* suffix : {".holders", ".guard"}) {
                const size_t n = std::strlen(suffix);
                if (file.size() > 4 + n && file.compare(0, 4, "map-") == 0 &&
                    file.compare(file.size() - n, n, suffix) == 0)
                    encodedNames.push_back(file.substr(4, file.size() - 4 - n));
            }
        }
        ::closedir(d);
    }
    std::sort(encodedNames.begin(), encodedNames.end());
    encodedNames.erase(std::unique(encodedNames.begin(), encodedNames.end()), encodedNames.end());

    int removed = 0;
    std::vector<std::string> named;
    for (const std::string& encoded : encodedNames) {
        const std::string holdersPath = dir + "/map-" + encoded + ".holders";
        // A guard another process holds is an operation under way: that name is not stale.
        PathLock guard;
        if (!guard.Acquire(dir + "/map-" + encoded + ".guard", std::chrono::milliseconds(0))) {
            ScopedFd holders(::open(holdersPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            if (holders.Valid())
                named.push_back(ReadObjectName(holders.Get()));
            continue;
        }
        ScopedFd holders(::open(holdersPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (holders.Valid()) {
            if (::flock(holders.Get(), LOCK_EX | LOCK_NB) == 0) {
                RemoveName(holders.Get(), holdersPath);
                ++removed;
            } else {
                named.push_back(ReadObjectName(holders.Get()));
            }
        }
        DropGuard(guard);
    }
    // Objects no holders file names: left by a process that ended between its steps, or by
    // an older build that named objects after their mappings.
    std::sort(named.begin(), named.end());
    for (const std::string& object : objects) {
        if (!std::binary_search(named.begin(), named.end(), object) &&
            ::shm_unlink(object.c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace platform
