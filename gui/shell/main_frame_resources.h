// The resources of Lumavex's main window: the buttons of its five toolbars, the menu bar, the
// prompts of the commands, and the pictures drawn for this program (toolbar buttons, the
// graph views' icons, the program's icon).
#pragma once

#include <wx/bitmap.h>

#include <string>
#include <vector>

class wxMenuBar;

// A toolbar: its resource id, caption, settings name and buttons (0 a separator).
struct SToolBarResource {
    int resourceId;
    const char* caption;
    const char* settingsName;
    std::vector<int> buttons;
};

// The five toolbars in the order they are made and docked: Main, Picture, Grating, Graphs &
// Tables, Calculations & Results.
const std::vector<SToolBarResource>& MainFrameToolBars();
// Buttons that stay pressed while their state is on (the picture tools).
bool IsCheckButton(int commandId);

// The prompt of a command ("prompt\ntool tip": the part before the line break shows in the
// status bar, the part after it as the tool tip); empty when it has none.
std::string CommandPrompt(int commandId);
std::string CommandToolTip(int commandId);

// The menu bar of the main window (resource 120), with toolkit ids (WxIdOfResource).
wxMenuBar* MakeMainMenuBar();
// Every command of the menu bar, the toolbars and the accelerators, resource ids.
std::vector<int> MainFrameCommands();

// An accelerator of the main window (table 120): the key with its modifiers (wxACCEL_*
// flags) and the command (resource id) it gives.
struct SAccelerator {
    int flags;
    int key;
    int commandId;
};
const std::vector<SAccelerator>& MainFrameAccelerators();

// A toolbar button's picture, 16 by 15 pixels with a mask; invalid for an unknown command.
wxBitmap LoadToolBarBitmap(int commandId);

// The program's icons: 128 the program, 242 to 247 and 251 the graph views' switches.
inline constexpr int kProgramIcon = 128;
// An icon drawn at width by height pixels (CProjectApp::LoadIconSized); invalid for an unknown
// id or an empty size.
wxBitmap LoadProgramIcon(int iconId, int width, int height);
