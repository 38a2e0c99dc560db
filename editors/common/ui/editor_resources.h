// What an editor's resources give its main window, in one record: its toolbars, the prompts of
// its own commands, its menus, its keys and its buttons' pictures. Each editor fills one
// (its main_frame_resources.cpp); the frame's form, its commands, prompts and accelerators are
// made from it here, the same way for both editors.
#pragma once

#include "editors/common/ui/editor_frame_bars.h"
#include "editors/common/ui/editor_main_frame.h"
#include "editors/common/ui/editor_prompts.h"

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <span>
#include <string>
#include <vector>

class CToolkitIdTable;

// An accelerator beside the ones the menu items show: modifier flags (wxACCEL_*), key code and
// command.
struct SEditorKey {
    int flags;
    int keyCode;
    int commandId;
};

struct SEditorResources {
    // The toolbars, in the order they are docked; which buttons stay pressed while their state
    // is on, and their pictures.
    const std::vector<SEditorToolBar>* toolBars = nullptr;
    FIsCheckButton isCheckButton;
    FToolPicture toolPicture;
    // The prompts of the program's own commands (the standard ones are both editors').
    std::span<const SCommandPrompt> prompts;
    // The menus: without documents, with them, and the picture's context menu (its one popup).
    const std::vector<SMenuItem>* frameMenu = nullptr;
    const std::vector<SMenuItem>* documentMenu = nullptr;
    const std::vector<SMenuItem>* contextMenu = nullptr;
    std::vector<SEditorKey> keys;
    // How many recent files the File menu shows.
    int recentFileCount = 4;
};

// The toolkit ids of both editors: the main window's own commands and the document
// framework's.
const CToolkitIdTable& EditorIds();

// The prompt of a command: "status-bar prompt\ntool tip", empty when it has none.
std::string EditorPrompt(const SEditorResources& resources, int commandId);
// Every command of the menus, toolbars and keys, once each.
std::vector<int> EditorResourceCommands(const SEditorResources& resources);
// The keys as accelerators, with toolkit ids.
std::vector<wxAcceleratorEntry> EditorAccelerators(const SEditorResources& resources);

// What the main window shows besides its resources: its title without a document, its first
// size, the program's and the documents' icons, the documents' table share of the width and
// the topic of their help.
struct SEditorFrameLook {
    const char* title;
    wxSize size;
    wxBitmap icon;
    wxBitmap documentIcon;
    int tableShareNumerator;
    int tableShareDenominator;
    const char* helpTopic;
};

// The form of an editor's main window (editor_main_frame.h).
// The resources are kept by reference: a program's own, which live as long as it runs.
SEditorFrameForm EditorFrameForm(const SEditorResources& resources, const SEditorFrameLook& look);
