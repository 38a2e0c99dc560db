// IDocumentFilePrompt: how the document asks for the file of a project (Save As, a project
// never saved). The shell fulfils it with the project prompt of its file dialogs
// (CLvxDocManager, gui/shell/lvx_file_dialog.h) and registers it for the program; without one
// every prompt counts as cancelled, so a test or a program without windows never waits.
#pragma once

#include <string>

class IDocumentFilePrompt {
public:
    virtual ~IDocumentFilePrompt() = default;
    // Asks for a project file to open (open) or to save into; `path` proposes a name and, on
    // true, holds the chosen file (with the project extension when typed without one).
    virtual bool PromptFileName(std::string& path, const std::string& title, bool open) = 0;
};

// The prompt of the program (null: none); not owned. User-interface thread only.
void SetDocumentFilePrompt(IDocumentFilePrompt* prompt);
IDocumentFilePrompt* GetDocumentFilePrompt();
