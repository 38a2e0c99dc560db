// Reading a whole file, and writing one so that no reader ever sees it half-written.
//
// The bytes go into a new temporary file beside the target (a short hidden name of its own in
// the same folder, unique to the process, so that a target whose name is as long as the system
// allows can still be written), are flushed to the disk, and the temporary file is then renamed
// onto the target in one step. A target that is a symbolic link is written through: the file it
// leads to is replaced (beside that file) and the link stays. A replaced file keeps its
// permissions; a new one gets 0644 less the umask. Whatever fails on the way, the temporary
// file is removed and the target is left as it was. With replacement refused, an existing
// target is never touched: the rename is made only when nothing of that name (not even a
// symbolic link) exists at that moment.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>

namespace platform {

// Fills the temporary file: `fd` is open on it for writing, `temporaryPath` names it (for a
// writer that opens the file by name itself; the file must then be written in place, not
// replaced). Returns 0, or an errno value saying why the content could not be written.
using WholeFileContent = std::function<int(int fd, const std::string& temporaryPath)>;

// The step a failed write stopped at.
enum class WholeFileStep {
    None,    // no failure
    Create,  // the temporary file could not be made (no such folder, no right, no space)
    Write,   // the content could not be written
    Sync,    // the content could not be flushed to the disk
    Replace, // the temporary file could not be renamed onto the target
};

// False on failure, with the reason in *error and the step in *step (either may be null);
// EEXIST when the target exists and replacement is refused.
bool WriteWholeFile(const std::string& path, const WholeFileContent& content, bool replaceExisting,
                    std::error_code* error = nullptr, WholeFileStep* step = nullptr);

// The same for content held in memory.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, bool replaceExisting,
                    std::error_code* error = nullptr, WholeFileStep* step = nullptr);

// How a whole-file read ended.
enum class WholeFileRead {
    Read,      // *bytes holds the whole file
    NotOpened, // no such file, or no right to read it
    Failed,    // a read failed on the way
    TooLarge,  // the file holds more than the bytes allowed
};

// Reads the whole file at `path` into *bytes (replacing what it held), refusing a file of more
// than `maxBytes` bytes before holding more than that in memory. Interrupted reads are resumed.
WholeFileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string* bytes);

} // namespace platform
