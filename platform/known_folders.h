// The folders the suite finds by convention: the XDG base folders of the user, the documents
// folder and the folder of the running program. Paths carry no trailing '/'; an empty string
// means the folder cannot be named.
#pragma once

#include <string>

namespace platform {

// $HOME, else the home folder of the password database.
std::string HomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config".
std::string ConfigHomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else home + "/.local/share": the local
// application-data folder.
std::string LocalDataFolder();
// $XDG_DOCUMENTS_DIR when it is an absolute path, else the home folder.
std::string DocumentsFolder();
// The full path of the running program file, from /proc/self/exe.
std::string ProgramFile();
// The folder of ProgramFile().
std::string ProgramFolder();

// True when `path` is a directory that can be entered.
bool IsDirectory(const std::string& path);
// True when `path` is a directory in which files can be created.
bool IsWritableDirectory(const std::string& path);
// Creates `path` and its missing parents with `mode`; true when it exists as a directory
// afterwards.
bool MakeFolders(const std::string& path, unsigned mode = 0777);

} // namespace platform
