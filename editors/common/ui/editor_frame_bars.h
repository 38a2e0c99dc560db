// The pieces of an editor's main window that are the same in both editors: toolbars made from
// their resource lists as panes of the toolkit's pane manager, the status bar's key indicators
// and the recent files of the File menu (common/ui/recent_files_menu.h).
//
//   wxAuiToolBar* bar = MakeEditorToolBar(frame, kMainToolBar, Ids(), Prompt, Picture, IsCheck);
//   panes.AddPane(bar, EditorToolBarPane(kMainToolBar));
//   CKeyIndicators indicators;  ...  indicators.Update(frame->GetStatusBar());  // at idle
//   ShowRecentFiles(frame->GetMenuBar(), Ids(), kCmdFileMru1, 4, recent.GetFiles(), Prompt);
#pragma once

#include "common/ui/command_pictures.h"
#include "common/ui/menu_resource.h"
#include "common/ui/recent_files_menu.h"

#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CToolkitIdTable;
class wxAuiToolBar;
class wxMenuBar;
class wxStatusBar;
class wxWindow;

// A toolbar resource: its id, the caption and the pane name it docks under, and its buttons
// (command ids, 0 a separator).
struct SEditorToolBar {
    int resourceId;
    const char* caption;
    const char* name;
    std::vector<int> buttons;
};

// A button's 16 by 15 picture (invalid: the command has none), and whether it stays pressed
// while its state is on.
using FToolPicture = std::function<wxBitmap(int commandId)>;
using FIsCheckButton = std::function<bool(int commandId)>;

// The toolbar with its buttons: toolkit ids, tool tips and status texts from the prompts.
// Null when a button has no picture (the resource is broken and the program must not start).
wxAuiToolBar* MakeEditorToolBar(wxWindow* parent, const SEditorToolBar& resource,
                                const CToolkitIdTable& ids, const FCommandPrompt& prompt,
                                const FToolPicture& picture, const FIsCheckButton& isCheck);
// The pane of a toolbar: docked at the top (or the bottom), never at the sides, no gripper.
wxAuiPaneInfo EditorToolBarPane(const SEditorToolBar& resource);
// The main toolbar (128) of both editors: New, Open, Save, Copy, Paste, Print, Print Preview and
// About.
SEditorToolBar EditorMainToolBar();
// The pictures of both editors' Insert row and Delete row buttons: rows of a table, the middle
// one marked, with a plus or a cross.
FPicturePainter InsertRowPicture();
FPicturePainter DeleteRowPicture();
// A button's picture: the standard command's (common/ui/command_pictures.h), else the one of
// the program's painters; invalid for a command with neither.
wxBitmap EditorToolBarPicture(int commandId, const std::map<int, FPicturePainter>& painters);

// Every command of the menus, the toolbars' buttons, the recent files after the first and
// `more` (the accelerators' own), once each, in ascending order.
std::vector<int> EditorCommands(const std::vector<const std::vector<SMenuItem>*>& menus,
                                const std::vector<SEditorToolBar>& toolBars, int recentFileCount,
                                const std::vector<int>& more);

// The status bar's panes after the prompt pane: Caps Lock, Num Lock and Scroll Lock shown
// while the key is on.
class CKeyIndicators {
public:
    // The pane of the prompts and the three indicators after it.
    enum EPane { kMessagePane = 0, kCapsPane, kNumPane, kScrollPane };
    static constexpr int kPaneCount = 4;

    // The panes' widths for CreateStatusBar(kPaneCount).
    static void SetWidths(wxStatusBar* status);
    // Shows what the keys are now; only panes whose text changes are written.
    void Update(wxStatusBar* status);

private:
    std::string m_shown[kPaneCount];
};

// The File menu's item where the recent files stand ("Recent File" while there is none; the
// list itself: ShowRecentFiles, common/ui/recent_files_menu.h).
SMenuItem RecentFilesItem();
