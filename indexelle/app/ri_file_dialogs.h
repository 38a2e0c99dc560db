// The file dialogs of Indexelle's Open and Save commands: they start in the refractive-indices
// folder ("Lumavex RI Libraries Path") and offer the library files of both forms and all files.
#pragma once

#include <string>

class wxWindow;

// An existing file to open; false when the dialog was cancelled.
bool PromptOpenLibraryPath(wxWindow* parent, std::string& path);
// A name to save under, `initialName` proposed; a name typed without an ending takes the
// chosen filter's, and when that names an existing file the user is asked before it is
// replaced. False when the dialog was cancelled.
bool PromptSaveLibraryPath(wxWindow* parent, const std::string& initialName, std::string& path);
