// The resources of Sulcarel's windows: the toolkit ids of its commands, the menus (128 without
// documents, 129 with them, 160 the picture's context menu), the two toolbars, the
// accelerators, the prompts of the commands, and the pictures drawn for this program (toolbar
// buttons, the icons of the program, of its documents and of the nine profile kinds of the
// type chooser).
#pragma once

#include "common/ui/menu_resource.h"
#include "editors/common/ui/editor_frame_bars.h"

#include <wx/accel.h>
#include <wx/bitmap.h>

#include <string>
#include <vector>

class CToolkitIdTable;

// Sulcarel's command ids and the toolkit ids its menus, buttons and accelerators carry.
const CToolkitIdTable& SulcarelIds();

// The main toolbar (128) and the tools toolbar (132), in the order they are docked.
const std::vector<SEditorToolBar>& SulcarelToolBars();
// The tools toolbar's first four buttons (the picture's tools) stay pressed while chosen.
bool IsSulcarelCheckButton(int commandId);

// The prompt of a command: "status-bar prompt\ntool tip", empty when it has none.
std::string SulcarelPrompt(int commandId);

// The menus as their resources list them.
const std::vector<SMenuItem>& SulcarelFrameMenu();    // 128: no document open
const std::vector<SMenuItem>& SulcarelDocumentMenu(); // 129: with documents
const std::vector<SMenuItem>& SulcarelContextMenu();  // 160: its one popup "Menu"
// Every command of the menus, toolbars and accelerators, once each.
std::vector<int> SulcarelCommands();

// The accelerators beside the ones the menu items show (Ctrl+Insert, Shift+Insert, F6,
// Shift+F6, Shift+F1, F1), with toolkit ids.
std::vector<wxAcceleratorEntry> SulcarelAccelerators();

// A toolbar button's picture, 16 by 15; invalid for a command without one.
wxBitmap SulcarelToolBarPicture(int commandId);

// The program's icon, the document's icon, and the icons of the chooser's nine profile kinds
// (in the chooser's order), at any size.
enum class ESulcarelIcon {
    Program,
    Document,
    Trapezoidal,
    Lamellar,
    Triangular,
    Sawtooth,
    SineTrapezoidal,
    Sinusoidal,
    Trigonometric,
    Polygonal,
    CubicSpline
};
wxBitmap SulcarelIcon(ESulcarelIcon icon, int size);
