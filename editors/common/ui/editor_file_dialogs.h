// The open and save dialogs of the editors' commands, on the desktop's file dialog.
//
// A filter is given as the programs' resources give it: "Text|*.txt|All Files (*.*)|*.*||"
// (a trailing "||" is dropped). A name typed without an ending in a save dialog takes the
// ending of the chosen filter's first pattern ("*.ggp" gives ".ggp"), or the form's default
// ending where that pattern has none ("*.*"); when that makes the name of a file that exists,
// the replacement is asked for, as the dialog asks for the name typed whole.
//
//   SFileDialogForm form{"Save As", folder, "Profile1", kProfileFilter, ".ggp"};
//   std::string path;
//   if (PromptSaveFile(frame, form, path)) write(path);
#pragma once

#include <string>

class wxWindow;

struct SFileDialogForm {
    std::string caption;
    // The folder the dialog starts in, and the name it proposes (save dialogs).
    std::string folder;
    std::string initialName;
    std::string filter;
    // The ending a name without one takes when the chosen filter gives none (".ggp"; empty:
    // such a name stays as it is).
    std::string defaultEnding;
};

// The filter in the toolkit's form: the trailing "||" dropped.
std::string ToolkitFilter(const std::string& filter);
// The ending `name` takes for filter `index` of `filter` ("" when it keeps its name): none when
// it has one, else the pattern's ending or `defaultEnding`.
std::string EndingFor(const std::string& name, const std::string& filter, int index,
                      const std::string& defaultEnding);

// An existing file; false when the dialog was cancelled or gave no name.
bool PromptOpenFile(wxWindow* parent, const SFileDialogForm& form, std::string& path);
// A file to write, its replacement agreed to; false when cancelled or no name was given.
bool PromptSaveFile(wxWindow* parent, const SFileDialogForm& form, std::string& path);
