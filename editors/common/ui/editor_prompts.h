// The prompts of the document framework's standard commands in both editors: "status-bar
// prompt\ntool tip" (common/ui/menu_resource.h), as the menus and toolbars show them.
#pragma once

#include <string>

// The prompt of a standard command (editors/common/framework_commands.h: New, Open, Close,
// Save, Save As, Print, Print Preview, Print Setup, the recent files, Copy, Paste, Split, Next
// and Previous pane, Toolbar, Status Bar, Help Topics, context help, About, Exit); empty for
// any other id.
std::string StandardCommandPrompt(int commandId, int recentFileCount = 4);
