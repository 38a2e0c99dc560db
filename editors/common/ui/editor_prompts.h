// The prompts of the document framework's standard commands in both editors: "status-bar
// prompt\ntool tip" (common/ui/menu_resource.h), as the menus and toolbars show them.
#pragma once

#include <span>
#include <string>

// The prompt of a standard command (editors/common/framework_commands.h: New, Open, Close,
// Save, Save As, Print, Print Preview, Print Setup, the recent files, Copy, Paste, Split, Next
// and Previous pane, Toolbar, Status Bar, Help Topics, context help, About, Exit); empty for
// any other id.
std::string StandardCommandPrompt(int commandId, int recentFileCount = 4);

// A program's own prompt of one of its commands.
struct SCommandPrompt {
    int id;
    const char* text;
};

// The program's own prompt of the command when it has one, else the standard one.
std::string CommandPrompt(std::span<const SCommandPrompt> own, int commandId,
                          int recentFileCount = 4);
