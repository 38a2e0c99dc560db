// The per-user runtime folder: where the suite keeps its lock files and message endpoints.
//
// $XDG_RUNTIME_DIR/lumavex when the session names an existing runtime folder, else
// /tmp/lumavex-<uid>.
// The folder must be a real directory (not a symbolic link) owned by the current user with
// mode 0700: anyone else who could create entries in it could take over our locks and sockets.
#pragma once

#include <string>

namespace platform {

// The runtime folder without a trailing '/', created when missing. An empty string when the
// folder cannot be made or is not safe (another owner, a symbolic link, not a directory).
std::string RuntimeDir();
// The same; when the folder cannot be used, *problem (when given) tells which folder and why
// ("/tmp/lumavex-1000: it belongs to another user"), else it is cleared.
std::string RuntimeDir(std::string* problem);

} // namespace platform
