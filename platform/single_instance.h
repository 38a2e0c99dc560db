// SingleInstance: a token that only one process of a user (per runtime folder) can hold under
// a name, for programs that must run once.
//
// The token is an exclusive flock on "inst-<name>.token" in the runtime folder. The kernel
// drops it when the holder dies, so a crashed holder never keeps the next start out; a holder
// that ends normally also removes the file.
#pragma once

#include "platform/path_lock.h"

#include <string>

namespace platform {

class SingleInstance {
public:
    // Tries once to take the token `name`; see IsHeld().
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process took the token: no other live process holds it.
    bool IsHeld() const { return m_lock.Held(); }

private:
    PathLock m_lock;
};

} // namespace platform
