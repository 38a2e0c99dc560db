#include "platform/shared_mapping.h"

#include "platform/ipc_name.h"
#include "platform/path_lock.h"
#include "platform/runtime_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Create, Open and close hold the guard only for a few system calls; a guard that stays taken
// this long belongs to a process that has stopped.
constexpr std::chrono::milliseconds kGuardTimeout(10000);

// The longest file name in a folder (NAME_MAX), for the shared-memory object in /dev/shm and
// for the holders file.
constexpr size_t kMaxFileName = 255;

struct Names {
    std::string object;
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
    std::string object = SharedMapping::ObjectPrefix() + encoded;
    std::string holders = "map-" + encoded + ".holders";
    if (object.size() > kMaxFileName || holders.size() > kMaxFileName)
        return ENAMETOOLONG;
    names.object = "/" + object;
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

// Removes a name that no live process holds.
void RemoveName(const Names& names) {
    ::shm_unlink(names.object.c_str());
    ::unlink(names.holders.c_str());
}

} // namespace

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
    size_t realSize = size;
    if (::flock(holders.Get(), LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds this name: it is new, or what is left of processes that ended without
        // closing. Either way the block starts empty.
        ::shm_unlink(names.object.c_str());
        object.Reset(::shm_open(names.object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600));
        if (!object.Valid() || ::fchmod(object.Get(), 0600) != 0 ||
            ::ftruncate(object.Get(), static_cast<off_t>(size)) != 0 ||
            ::flock(holders.Get(), LOCK_SH) != 0) {
            int e = errno;
            RemoveName(names);
            DropGuard(guard);
            return Failed<SharedMapping>(error, e);
        }
        created = true;
    } else if (errno == EWOULDBLOCK) {
        struct stat st {};
        object.Reset(::shm_open(names.object.c_str(), O_RDWR, 0));
        if (!object.Valid() || ::fstat(object.Get(), &st) != 0 || st.st_size <= 0 ||
            ::flock(holders.Get(), LOCK_SH) != 0) {
            int e = object.Valid() && st.st_size <= 0 ? EIO : errno;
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
        holders.Reset();
        if (created)
            RemoveName(names);
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    DropGuard(guard);

    std::unique_ptr<SharedMapping> m(new SharedMapping());
    m->m_name = name;
    m->m_object = names.object;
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
        if (e == ENOENT)
            ::shm_unlink(names.object.c_str()); // a creator that died between its steps
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    if (::flock(holders.Get(), LOCK_EX | LOCK_NB) == 0) {
        // No live holder: the name is stale.
        RemoveName(names);
        DropGuard(guard);
        return Failed<SharedMapping>(error, ENOENT);
    }
    if (errno != EWOULDBLOCK) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    const bool writable = access == Access::ReadWrite;
    ScopedFd object(::shm_open(names.object.c_str(), writable ? O_RDWR : O_RDONLY, 0));
    struct stat st {};
    if (!object.Valid() || ::fstat(object.Get(), &st) != 0 ||
        ::flock(holders.Get(), LOCK_SH) != 0) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    if (st.st_size <= 0) {
        DropGuard(guard);
        return Failed<SharedMapping>(error, EIO);
    }
    size_t size = static_cast<size_t>(st.st_size);
    void* data = ::mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                        object.Get(), 0);
    if (data == MAP_FAILED) {
        int e = errno;
        DropGuard(guard);
        return Failed<SharedMapping>(error, e);
    }
    DropGuard(guard);

    std::unique_ptr<SharedMapping> m(new SharedMapping());
    m->m_name = name;
    m->m_object = names.object;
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
    // Without the guard the name stays; the next Create or Open finds it stale.
}

} // namespace platform
