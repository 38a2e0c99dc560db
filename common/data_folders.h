// Where the suite's files live: the program folder, the user data folder and the six data
// folders under it, folder creation, and the stored form of refractive-index library file
// names.
//
// Folders are returned with a trailing '/'. A data folder is a path value of the settings key
// with a default under the user data folder (never the program's folder, which an install does
// not let the user write); a stored value that names an existing folder is used as stored, a
// missing value or one that names a vanished folder is replaced by the default, which is stored
// back and created. None of these functions throws or shows anything.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

class CStorage;

// The folder of the running program file.
std::string GetProgramFolder();
// Where the program's read-only data lies: "<prefix>/share/lumavex/" when the program runs
// installed from "<prefix>/bin/" (a program folder the user cannot write into), else the
// program folder itself (a build tree).
std::string GetProgramDataFolder();
// The local application-data folder with "BrenvikInc./Lumavex/6.7.1/" appended; the program
// folder when no such folder can be named. Not created here.
std::string GetUserDataFolder();

void GetResultsFolder(std::string& folder);           // "Lumavex Results Path", "Results/"
void GetRefractiveIndicesFolder(std::string& folder); // "Lumavex RI Libraries Path",
                                                      // "RefractiveIndices/"
void GetBorderProfilesFolder(std::string& folder);    // "Lumavex Profile Libraries Path",
                                                      // "BorderProfiles/"
void GetExportsFolder(std::string& folder);           // "Lumavex Exports Path", "Exports/"
void GetProjectsFolder(std::string& folder);          // "Lumavex Projects Path", "Projects/"
void GetVestrelFolder(std::string& folder);           // "Lumavex Vestrel Path", "Vestrel/"

// A path as the programs keep a document's name and their recent files: absolute (a relative
// one taken from the current folder now, before anything moves the current folder) and without
// "." and ".." parts. Empty stays empty.
std::string MakeAbsolutePath(const std::string& path);

// The refractive-index libraries that come with the programs: "RefractiveIndices/" of the
// program data folder (read only in an install; never created). A library name that the
// user's library folder (GetRefractiveIndicesFolder, which is where libraries a user makes go)
// does not hold is looked for here.
std::string GetShippedRefractiveIndicesFolder();
// The file a bare library name stands for: in the user's library folder `folder`, else among
// the shipped libraries; `folder` + name when neither holds it.
std::string ResolveRefractiveIndexName(const std::string& folder, const std::string& name);

// True for a folder that can be entered; an empty path does not exist.
bool FolderExists(const std::string& path);
// Creates the folder and every missing parent, from the top down; parents that exist (or that
// another program makes at the same moment) are taken as they are. True when `path` itself was
// created; false when it could not be, and so also for a folder that exists already (callers
// test FolderExists first).
bool CreateFolderPath(const std::string& path);
// Makes the user's documents folder the current directory, so that file dialogs open there.
bool ChangeToDocumentsFolder();
// Asks for the folder of border-profile files (one that holds a "*.ggp" file), starting at
// `folder` when it is given. The chosen folder becomes the current directory and is put into
// `folder` without a trailing '/'. False when the user cancels (`folder` unchanged).
bool ChooseBorderProfileFolder(std::string& folder);

// Library file names: a file that lies directly in its library folder is stored by its bare
// name; any other by its full path. A stored name from a Windows system ("C:\lib\glass.ri",
// "sub\glass.ri") names a place that does not exist here: its file name is looked up in the
// library folder.
bool PathHasFolder(const std::string& path);
// True when `path` lies directly in `folder` (or is the folder); compared exactly, since
// file names differing in case are different files here.
bool IsPathInFolder(const std::string& path, const std::string& folder);
void SplitLibraryFileName(const char* name, const std::string& folder, std::string& fullPath,
                          std::string& storedName);
// True when `path` ends in `ending` (".ggp") compared without regard to case, as the endings of
// the system's file names are: "PROFILE.GGP" is a profile file.
bool HasFileEnding(const std::string& path, std::string_view ending);
// True when a refractive-index library file's name ends in ".ari", in any case ("DATA.ARI"
// too): its second column holds 1 - n where a ".ri" file holds n. The kernel's reader and the
// library editor tell the two forms apart by this alone, so both read one file alike.
bool IsAriLibraryFile(const std::string& path);
// The text-line form in documents: loading reads one line (LF or CR LF) as the stored name;
// storing writes the stored form of `name` against the refractive-index folder and "\n".
void SerializeRIFileName(std::istream& in, std::string& name);
void SerializeRIFileName(std::ostream& out, std::string& name);
// The byte-stream form: an int32 count n = characters + 1, then the characters and a NUL.
// Loading takes the text up to the first NUL of the bytes present; true when the whole field
// was there. A count of 0 or below gives an empty name.
bool ExchangeRIFileName(CStorage* stream, std::string& name, bool store);
