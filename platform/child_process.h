// RunInChildProcess: a piece of work done in a short-lived copy of this process, so that a
// fault of the code it runs (a library that parses outside data and may crash or scribble over
// memory on a crafted file) ends only that copy and reaches this process as a failure.
//
// The child is made by fork and runs `work` on the calling thread's copy alone: it keeps only
// its output pipe (every other descriptor is closed, so it holds no socket, lock or mapping of
// the program), the crash signals end it quietly (no crash report of the program), and it ends
// with _exit, running no destructor or exit handler of the program. Only code that needs no
// other thread and no lock another thread may hold belongs in `work`: the C library (malloc,
// stdio, iconv) is fine after fork; the toolkit's objects and the program's own threads are not
// there.
//
//   platform::ChildResult r = platform::RunInChildProcess([](int fd) {
//       ... write the results to fd ...
//       return 0;
//   }, std::chrono::seconds(30), 64 << 20);
//   if (!r.Succeeded()) ... r.Describe() ...
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ChildResult {
    enum class End {
        Exited,        // the child returned from `work`; `code` is what it returned
        Signalled,     // a signal ended it (a crash); `code` is the signal
        TimedOut,      // it ran past the time limit and was killed
        OutputTooLong, // it wrote more than the limit and was killed
        NotStarted,    // no pipe or no process could be made; `code` is the errno value
    };
    End end = End::NotStarted;
    int code = 0;
    std::vector<uint8_t> output; // what the child wrote (all of it when it exited)

    bool Succeeded() const { return end == End::Exited && code == 0; }
    // How it ended, for a message: "exited with code 3", "ended by signal 11 (Segmentation
    // fault)", "took longer than 30 s", ...
    std::string Describe() const;
};

// Forks, runs work(fd) in the child with fd the write end of a pipe, and collects in the
// parent all the child writes until it ends, within `limit` and `maxOutput` bytes. The child's
// exit code is the low 8 bits of what `work` returns (an exception leaving `work` gives 125).
ChildResult RunInChildProcess(const std::function<int(int fd)>& work,
                              std::chrono::milliseconds limit, size_t maxOutput);

// Writes all `size` bytes to fd, retrying after interruptions; false on an error (the reader
// went away).
bool WriteAllToFd(int fd, const void* data, size_t size);

} // namespace platform
