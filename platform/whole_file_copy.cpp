/*
 * Streams one file into another through a 64 KiB buffer, so memory use does not grow with the
 * file. The source descriptor is opened first and captured by a callback, which WriteWholeFile
 * runs against its temporary file; the callback's return value, 0 or an errno, decides whether the
 * target gets replaced.
 */
#include "platform/whole_file_copy.h"

#include "platform/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A write may take fewer bytes than asked, so the pointer and the count move on by what was taken:
// if 4096 of 65536 go out, the next call offers the remaining 61440. On false, errno still holds
// the reason for the caller.
bool WriteAllBytes(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool CopyWholeFile(const std::string& source, const std::string& target, std::error_code* error) {
    // The source is opened before anything of the target is made, so a missing source leaves
    // no trace there.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error != nullptr)
            *error = std::error_code(errno, std::generic_category());
        return false;
    }
    const bool copied = WriteWholeFile(
        target,
        [in](int out, const std::string&) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(in, buffer, sizeof buffer);
                if (n == 0)
                    return 0;
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                if (!WriteAllBytes(out, buffer, static_cast<size_t>(n)))
                    return errno != 0 ? errno : EIO;
            }
        },
        true, error);
    ::close(in);
    return copied;
}

} // namespace platform
