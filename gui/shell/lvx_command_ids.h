// Lumavex's command ids and their toolkit ids. The program's commands keep their resource
// numbers everywhere above the window layer; menu items, tool buttons and accelerators carry
// the toolkit ids of Lumavex's own list in the one table of command and toolkit ids
// (common/ui/toolkit_id_table.h): the frame's commands 32771 to 32935 (the graphs' unit commands
// end there), the document framework's 57600 to 59393 (the recent files, the edit commands, the bar
// switches among them) and 121, the Add 3D graph command.
#pragma once

class CToolkitIdTable;

// The Copy command of the views' Edit menu, and the edit commands of the accelerators.
inline constexpr int kResEditCopy = 57634;
inline constexpr int kResEditCut = 57635;
inline constexpr int kResEditUndo = 57643;
// The application's commands.
inline constexpr int kResFileNew = 57600;
inline constexpr int kResFileOpen = 57601;
inline constexpr int kResFileSave = 57603;
inline constexpr int kResFileSaveAs = 57604;
inline constexpr int kResFilePageSetup = 57605;
inline constexpr int kResFilePrintSetup = 57606;
// The recent files of the File menu: the first of ten commands.
inline constexpr int kResFileMru1 = 57616;
inline constexpr int kResAppAbout = 57664;
inline constexpr int kResAppExit = 57665;
// The main window's command that switches to the previous pane (the order dialog sends it on
// Escape).
inline constexpr int kResPreviousPane = 32776;

// Lumavex's table.
const CToolkitIdTable& LumavexToolkitIds();
// The toolkit id of a command id (ids outside Lumavex's list are their own).
int WxIdOfResource(int resourceId);
// The command id of a toolkit id (ids outside the table's block are their own).
int ResourceIdOfWx(int wxId);
