// The menus of the graph pictures as data (common/ui/menu_resource.h): the unit menu of the axes
// (resource 226: "Length" and "Angle" for the 2D graph window, "LengthZ" and "AngleZ" for the
// 3D graph view's Z axis) and the context menus "Graph" and "3D Graph" of resource 235.
#pragma once

#include "common/ui/menu_resource.h"

#include <vector>

// The unit commands and the axis unit each sets.
struct SUnitCommand {
    int id;
    int unit;
};
// The eleven commands of "Length" and "Angle", in the order of the menus.
const std::vector<SUnitCommand>& GraphUnitCommands();
// The eleven commands of "LengthZ" and "AngleZ".
const std::vector<SUnitCommand>& GraphZUnitCommands();
// The axis unit of a unit command of either table; -1 for another id.
int UnitOfGraphUnitCommand(int commandId);

// Menu 226: popups 0 "Length", 1 "Angle", 2 "LengthZ", 3 "AngleZ".
const std::vector<SMenuItem>& GraphUnitMenu();
inline constexpr int kUnitPopupLength = 0;
inline constexpr int kUnitPopupAngle = 1;
inline constexpr int kUnitPopupLengthZ = 2;
inline constexpr int kUnitPopupAngleZ = 3;

// Popup 2 "Graph" of menu 235, the 2D graph window's context menu.
const SMenuItem& GraphContextMenu();
// Popup 3 "3D Graph" of menu 235, the 3D graph control's context menu.
const SMenuItem& Graph3DContextMenu();

// Commands of the menus.
inline constexpr int kCmdPictureNone = 32782;
inline constexpr int kCmdPictureMove = 32780;
inline constexpr int kCmdPictureZoom = 32781;
inline constexpr int kCmdPictureRotate = 32779;
inline constexpr int kCmdZoomExtents = 32794;
inline constexpr int kCmdLogY = 32806;
inline constexpr int kCmdGrid = 32815;
inline constexpr int kCmdNodes = 32816;
inline constexpr int kCmdRanges = 32860;
inline constexpr int kCmdLegend = 32861;
inline constexpr int kCmdReverse = 1306;
inline constexpr int kCmdAddFunction = 32797;
inline constexpr int kCmdChangeColor = 1203;
inline constexpr int kCmdRearrangeColors = 32807;
inline constexpr int kCmdRemoveFunction = 1204;
inline constexpr int kCmdCopy = 57634;
// The unit commands of "1/period", "1/wavelength" and "eV".
inline constexpr int kCmdUnitPerPeriod = 32885;
inline constexpr int kCmdUnitPerWavelength = 32886;
inline constexpr int kCmdUnitEv = 32887;
