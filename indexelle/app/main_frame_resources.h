// The resources of Indexelle's windows: the toolkit ids of its commands, the menus (128 without
// documents, 129 with them, 143 the graph's context menu), the two toolbars, the accelerators,
// the prompts of the commands, and the pictures drawn for this program (toolbar buttons, the
// program's and the document's icons, the About picture).
#pragma once

#include "common/ui/menu_resource.h"
#include "editors/common/ui/editor_frame_bars.h"

#include <wx/accel.h>
#include <wx/bitmap.h>

#include <string>
#include <vector>

class CToolkitIdTable;

// Indexelle's command ids and the toolkit ids its menus, buttons and accelerators carry.
const CToolkitIdTable& IndexelleIds();

// The main toolbar (128) and the graph toolbar (131), in the order they are docked.
const std::vector<SEditorToolBar>& IndexelleToolBars();
// The buttons that stay pressed while their switch or tool is on.
bool IsIndexelleCheckButton(int commandId);

// The prompt of a command: "status-bar prompt\ntool tip", empty when it has none.
std::string IndexellePrompt(int commandId);

// The menus as their resources list them.
const std::vector<SMenuItem>& IndexelleFrameMenu();    // 128: no document open
const std::vector<SMenuItem>& IndexelleDocumentMenu(); // 129: with documents
const std::vector<SMenuItem>& IndexelleContextMenu();  // 143: its one popup
// Every command of the menus, toolbars and accelerators, once each.
std::vector<int> IndexelleCommands();

// The accelerators beside the ones the menu items show (Ctrl+Insert, Shift+Insert, Shift+F1,
// F6, Shift+F6), with toolkit ids.
std::vector<wxAcceleratorEntry> IndexelleAccelerators();

// A toolbar button's picture, 16 by 15; invalid for a command without one.
wxBitmap IndexelleToolBarPicture(int commandId);
// The program's icon, the document's icon and the About picture, at any size.
enum class EIndexelleIcon { Program, Document };
wxBitmap IndexelleIcon(EIndexelleIcon icon, int size);
