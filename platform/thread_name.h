// The name of a thread as the system shows it (/proc/<pid>/task/<tid>/comm, ps, a debugger):
// each of the programs' own threads names itself, so that a thread nobody started on purpose
// (a library's) stands out.
#pragma once

namespace platform {

// Names the calling thread; names are cut to the system's 15 characters.
void NameThisThread(const char* name);

} // namespace platform
