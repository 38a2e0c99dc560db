// TerminationSignals: SIGTERM and SIGINT turned into bytes a loop can read.
//
// A program that must close in order when it is asked to end (save what it holds, tell its
// peers) cannot do that work in a signal handler: almost nothing is allowed there. The handler
// installed here only writes the signal's number into a pipe; the program's own loop watches
// the pipe's read end (Fd) next to its other descriptors and handles the signals there, on its
// own thread, with every call allowed.
//
//   platform::TerminationSignals signals;
//   poll({queue->WaitFd(), signals.Fd()}) ... for (int s : signals.Take()) BeginClose();
//
// One object per process at a time; the destructor puts the earlier dispositions back.
#pragma once

#include "platform/scoped_fd.h"

#include <vector>

namespace platform {

class TerminationSignals {
public:
    // Installs the handlers. Valid() is false when the pipe or a handler cannot be set up (the
    // signals then keep their earlier disposition).
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool Valid() const { return m_read.Valid(); }
    // Readable while signals wait to be taken.
    int Fd() const { return m_read.Get(); }
    // The signals received since the last call, in order of arrival; never waits.
    std::vector<int> Take();
    // Gives both signals back what ended the process before this object took them (their
    // default action, or a handler that cleans up and then ends it by the signal), so that one
    // more of them ends the process at once (for a program whose orderly close itself no
    // longer answers).
    void RestoreDefaultActions();

private:
    ScopedFd m_read;
    ScopedFd m_write;
    bool m_installed = false;
};

} // namespace platform
