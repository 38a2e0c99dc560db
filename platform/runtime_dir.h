// The per-user runtime folder: where the suite keeps its lock files and message endpoints.
//
// $XDG_RUNTIME_DIR/lumavex when the session names an existing runtime folder, else
// /tmp/lumavex-<uid>-<16 random hex digits>: a name drawn once and recorded in the user's
// configuration folder ($XDG_CONFIG_HOME/lumavex/runtime-folder, the folder mode 0700), so that
// no other user can foresee it and make it first; a recorded folder that cannot be used is
// replaced by a new one.
// The folder must be a real directory (not a symbolic link) owned by the current user with
// mode 0700: anyone else who could create entries in it could take over our locks and sockets.
#pragma once

#include <string>

namespace platform {

// The runtime folder without a trailing '/', created when missing. An empty string when the
// folder cannot be made or is not safe (another owner, a symbolic link, not a directory).
std::string RuntimeDir();
// The same; when the folder cannot be used, *problem (when given) tells which folder and why
// ("/run/user/1000/lumavex: it belongs to another user"), else it is cleared.
std::string RuntimeDir(std::string* problem);

} // namespace platform
