// The resources of Indexelle's windows: the toolkit ids of its commands, the menus (128 without
// documents, 129 with them, 143 the graph's context menu), the two toolbars, the accelerators,
// the prompts of the commands, and the pictures drawn for this program (toolbar buttons, the
// program's and the document's icons, the About picture).
#pragma once

#include <wx/bitmap.h>

class CToolkitIdTable;
struct SEditorResources;

// Indexelle's command ids and the toolkit ids its menus, buttons and accelerators carry: both
// editors' (EditorIds).
const CToolkitIdTable& IndexelleIds();

// The main toolbar (128) and the graph toolbar (131), in the order they are docked; the menus
// (128 without documents, 129 with them, 143 the graph's context menu); the prompts of the
// program's commands; the accelerators beside the ones the menu items show (Ctrl+Insert,
// Shift+Insert, Shift+F1, F6, Shift+F6); the buttons that stay pressed while their switch or
// tool is on, and the buttons' pictures (16 by 15).
const SEditorResources& IndexelleResources();

// The program's icon, the document's icon and the About picture, at any size.
enum class EIndexelleIcon { Program, Document };
wxBitmap IndexelleIcon(EIndexelleIcon icon, int size);
