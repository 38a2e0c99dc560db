// The program's resource ids above the toolkit's range, mapped to toolkit ids: the toolkit
// takes menu and command ids below 0x7fff, and the ids of the templates' standard commands
// that lie above it become the toolkit's own standard ids. The main frame's own commands
// (32768 to 33023, the toolbar and status-bar switches) map one to one onto a block of ids
// above the toolkit's reserved range.
#pragma once

// The Copy command of the views' Edit menu.
inline constexpr int kResEditCopy = 57634;
// The application's commands.
inline constexpr int kResFileNew = 57600;
inline constexpr int kResFileOpen = 57601;
inline constexpr int kResFilePageSetup = 57605;
inline constexpr int kResFilePrintSetup = 57606;
inline constexpr int kResAppAbout = 57664;
inline constexpr int kResAppExit = 57665;
// The main window's command that switches to the previous pane (the order dialog sends it on
// Escape).
inline constexpr int kResPreviousPane = 32776;

// The toolkit id of a resource id (ids below 0x7fff are their own).
int WxIdOfResource(int resourceId);
// The resource id of a toolkit id made by WxIdOfResource (any other id is its own).
int ResourceIdOfWx(int wxId);
