// File names made from task names.
//
// A task name comes from a client and is kept unchanged (replies and stops by name use it),
// but when it becomes part of a file name (near-field reports, autosaved results) it must not
// lead outside the folder the file belongs in: the file name must be one path component.
#pragma once
#include <string>

// The task name as one safe path component: '/' and control characters become '_', a name
// that would be empty, "." or ".." becomes "_" followed by it, and the result is cut (at a
// UTF-8 character boundary) so that `reserve` more bytes still fit the 255-byte component
// limit of Linux file systems.
std::string MakeSafeFileComponent(const std::string& taskName, size_t reserve = 0);

// "%s%s Near Field Parameters.txt" from the folder (with its final '/') and the task name;
// when that file exists, "%s%s (%d) Near Field Parameters.txt" with the first number from 1
// whose file does not exist.
std::string ChooseNearFieldFileName(const std::string& folder, const std::string& taskName);

// "%s%s.lvx" from the autosave folder (with its final '/') and the task name; when that file
// exists, "%s%s (%d).lvx" with the first number from 1 whose file does not exist.
std::string ChooseAutosaveFileName(const std::string& folder, const std::string& taskName);
