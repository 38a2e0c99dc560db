// SharedMapping: a named block of shared memory with the lifetime of a Windows file mapping.
//
// The suite hands bulk data between processes through named mappings: the Solver's version
// block, a task's input and output, the table of running Lumavex instances. They are created
// by one process and opened by name by others, and live exactly as long as some process holds
// them:
//   - the memory is a POSIX shared-memory object, mode 0600, named
//     "/lumavex-<uid>-<folder tag>-<16 random hex digits>" (the tag from RuntimeFolderTag).
//     /dev/shm is open to every user, so no name there may be foreseeable: another user who
//     made an object of a foreseen name first could keep ours from ever being made. The random
//     name of each mapping is drawn when it is made and recorded in its holders file;
//   - every holder keeps a shared flock on "map-<name>.holders" in the runtime folder (the
//     name encoded by EncodeIpcName). The folder is the user's alone (mode 0700), so only the
//     user's own processes learn an object's name. The kernel drops the flock when the holder
//     dies, so the holders of a name are always the live processes that have it open;
//   - an object is only ever used when it belongs to the user;
//   - the last holder to close removes the name. A name whose holders all died without closing
//     is found stale by the next Create or Open (the holders lock is free), and by
//     RemoveStale, which the programs call as they start: it is removed, and a Create makes a
//     new zero-filled block; old content is never handed out again;
//   - Create, Open and close of one name are serialised across processes by a short lock on
//     "map-<name>.guard", which its holder removes again.
// Whoever opens a mapping learns its real size. A mapping stays mapped into the holder's
// memory for the holder's whole life.
#pragma once

#include "platform/scoped_fd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

class SharedMapping {
public:
    enum class Access { ReadOnly, ReadWrite };

    // Creates the mapping `name` with `size` bytes, all zero, its memory reserved at once (no
    // later write can fail for want of shared memory). When a live mapping of that name
    // exists it is opened instead, read and write, with its own size (which may differ from
    // `size`); *existed tells which happened. Null on failure, with the reason in *error
    // (EINVAL for an empty name or size 0, ENAMETOOLONG, EPERM when the live mapping of that
    // name is an object of another user, ENOSPC when the system's shared memory is full, or
    // the system's error).
    static std::unique_ptr<SharedMapping> Create(const std::string& name, size_t size,
                                                 bool* existed = nullptr,
                                                 std::error_code* error = nullptr);
    // Opens the live mapping `name`. Null on failure; *error is ENOENT when no live process
    // holds a mapping of that name, EPERM when the object it names belongs to another user.
    static std::unique_ptr<SharedMapping> Open(const std::string& name, Access access,
                                               std::error_code* error = nullptr);

    ~SharedMapping();
    SharedMapping(const SharedMapping&) = delete;
    SharedMapping& operator=(const SharedMapping&) = delete;

    const uint8_t* Data() const { return m_data; }
    // Null for a mapping opened read-only.
    uint8_t* WritableData() { return m_access == Access::ReadWrite ? m_data : nullptr; }
    size_t Size() const { return m_size; }
    const std::string& Name() const { return m_name; }
    Access GetAccess() const { return m_access; }

    // Why a mapping could not be made, for a person: kSharedMemoryFullText for ENOSPC, else
    // the system's text of the error.
    static constexpr const char* kSharedMemoryFullText =
        "the shared memory of the system (/dev/shm) is full";
    static std::string DescribeError(const std::error_code& error);

    // "lumavex-<uid>-<folder tag>-": how the shared-memory objects of this user and runtime
    // folder begin (in /dev/shm); empty when the runtime folder is unusable.
    static std::string ObjectPrefix();

    // Removes every mapping of this user and runtime folder that no live process holds (left
    // by processes that were killed), and every object of the prefix that no mapping names.
    // Returns how many names and objects went.
    static int RemoveStale();

private:
    SharedMapping() = default;

    std::string m_name;
    std::string m_object;  // shared-memory object name, "/" + prefix + random digits
    std::string m_guard;   // guard lock file
    std::string m_holders; // holders lock file
    ScopedFd m_holdersFd;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    Access m_access = Access::ReadOnly;
};

} // namespace platform
