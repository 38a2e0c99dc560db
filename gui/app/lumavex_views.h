// The views of Lumavex's subsystems, as the program hands them to the main frame: each
// subsystem's right-pane views by view id and the project pane's trees, registered here as the
// subsystems land (until then the frame shows a placeholder), and the program's project
// document.
#pragma once

#include "gui/shell/project_app.h"

// Everything the application needs of the subsystems above the shell.
SProjectAppSetup MakeLumavexSetup();
// Installs in the shell what the view libraries offer it (the 3D pictures' painting switch).
void InstallLumavexHooks();
// Gives the main frame the handler of the window messages other instances send it: 32814
// (a text report was saved or deleted) runs as the frame's command 32814.
class CMainFrame;
void InstallLumavexMessageHandler(CMainFrame& frame);
