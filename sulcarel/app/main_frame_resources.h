// The resources of Sulcarel's windows: the toolkit ids of its commands, the menus (128 without
// documents, 129 with them, 160 the picture's context menu), the two toolbars, the
// accelerators, the prompts of the commands, and the pictures drawn for this program (toolbar
// buttons, the icons of the program, of its documents and of the nine profile kinds of the
// type chooser).
#pragma once

#include <wx/bitmap.h>

class CToolkitIdTable;
struct SEditorResources;

// Sulcarel's command ids and the toolkit ids its menus, buttons and accelerators carry: both
// editors' (EditorIds).
const CToolkitIdTable& SulcarelIds();

// The main toolbar (128) and the tools toolbar (132), in the order they are docked; the menus
// (128 without documents, 129 with them, 160 the picture's context menu, its one popup "Menu");
// the prompts of the program's commands; the accelerators beside the ones the menu items show
// (Ctrl+Insert, Shift+Insert, F6, Shift+F6, Shift+F1, F1); the tools toolbar's first four
// buttons (the picture's tools), which stay pressed while chosen, and the buttons' pictures
// (16 by 15).
const SEditorResources& SulcarelResources();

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
