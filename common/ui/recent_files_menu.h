// The recent files in a program's File menu, and the one a person picks there.
//
//   ShowRecentFiles(frame->GetMenuBar(), Ids(), kCmdFileMru1, 4, recent.GetFiles(), Prompt);
//   const std::string path = TakeRecentFile(recent, index, "Lumavex");
//   if (!path.empty()) OpenDocumentFile(path);
#pragma once

#include "common/ui/menu_resource.h"

#include <string>
#include <vector>

class CRecentFileList;
class CToolkitIdTable;
class wxMenuBar;

// Puts the recent files into the menu of `menuBar` that holds the entry of `firstCommand`,
// where that entry stands: "&1 <path>", ... (at most `maxFiles`), or the one entry "Recent
// File" while there are none. Nothing happens for a menu bar without the entry.
void ShowRecentFiles(wxMenuBar* menuBar, const CToolkitIdTable& ids, int firstCommand, int maxFiles,
                     const std::vector<std::string>& files, const FCommandPrompt& prompt);

// The file at `index` of the list to open. A file that is no longer there is taken off the
// list, and the person told so in a box with `caption`: the result is then empty, as it is
// for an index beyond the list.
std::string TakeRecentFile(CRecentFileList& files, int index, const std::string& caption);
