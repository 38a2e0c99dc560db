// The file dialogs of Indexelle's Open and Save commands (the editors' dialogs,
// editors/common/ui/editor_file_dialogs.h): they start in the refractive-indices folder
// ("Lumavex RI Libraries Path") and offer the library files of both forms and all files; a
// name typed without an ending takes the chosen filter's, ".ri" under "All Files".
//
//   std::string path;
//   if (PromptSaveFile(frame, LibraryFileDialogForm("Save As", "Indexelle1"), path)) ...
#pragma once

#include "editors/common/ui/editor_file_dialogs.h"

#include <string>

// The ending a name without one takes where the filter gives none.
inline constexpr const char* kRILibraryDefaultEnding = ".ri";

// The form of a dialog named `caption`, proposing `initialName`.
SFileDialogForm LibraryFileDialogForm(const std::string& caption, const std::string& initialName);
