// Another user of this machine, for the tests of what one user can do to another's programs.
//
// Tests that run as root use the user "lumavex-test" (and the system's "nobody" as a third),
// making "lumavex-test" with useradd when it is missing. Elsewhere no second user can be
// acted as, and the tests skip with the reason.
#pragma once

#include <cerrno>
#include <chrono>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lvxtest {

struct SOtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

inline bool LookUpUser(const char* name, SOtherUser& user) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwnam_r(name, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        return false;
    user.uid = found->pw_uid;
    user.gid = found->pw_gid;
    return true;
}

// The test user; false with the reason when there is none to be had.
inline bool GetTestUser(SOtherUser& user, std::string& why) {
    constexpr const char* kName = "lumavex-test";
    if (::geteuid() != 0) {
        why = "acting as another user needs root";
        return false;
    }
    // Several test programs may ask at once: useradd holds a lock on the user database and
    // refuses a name that appeared meanwhile, so ask again after a refusal.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (LookUpUser(kName, user))
            return user.uid != 0;
        const char* useradd = "/usr/sbin/useradd";
        if (::access(useradd, X_OK) != 0) {
            why = "no second user: /usr/sbin/useradd is not there to make \"lumavex-test\"";
            return false;
        }
        char* argv[] = {const_cast<char*>(useradd),
                        const_cast<char*>("--system"),
                        const_cast<char*>("--no-create-home"),
                        const_cast<char*>("--shell"),
                        const_cast<char*>("/usr/sbin/nologin"),
                        const_cast<char*>(kName),
                        nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, useradd, nullptr, nullptr, argv, environ) == 0) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "no second user: useradd could not make \"lumavex-test\"";
    return false;
}

// A third user, who is neither this process's nor the test user: "nobody".
inline bool GetThirdUser(SOtherUser& user, std::string& why) {
    if (::geteuid() != 0) {
        why = "acting as another user needs root";
        return false;
    }
    if (!LookUpUser("nobody", user) || user.uid == 0) {
        why = "no user \"nobody\" on this machine";
        return false;
    }
    return true;
}

// In a forked child: becomes the user for good; false when the system refuses.
inline bool BecomeUser(const SOtherUser& user) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

} // namespace lvxtest
