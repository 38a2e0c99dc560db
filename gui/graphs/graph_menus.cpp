/*
 * Builds the fixed tables and menu trees behind the unit commands and the context menus of the
 * graph pictures. Each one is a function-local static, built on the first call and returned by
 * const reference, so callers share a single copy for the rest of the run. Numeric ids tie the
 * parts together: the id of a picked unit item goes to the unit lookup, which searches the two
 * command tables for its axis unit. An id changed in the unit menu therefore has to change in its
 * table as well.
 */
#include "gui/graphs/graph_menus.h"

#include "gui/core/function_units.h"

const std::vector<SUnitCommand>& GraphUnitCommands() {
    // The ids do not follow the order of the units: "grad" is 32932 but "radian" 32931, and 32885
    // comes after 32869. A unit has to be looked up, not computed from an offset.
    static const std::vector<SUnitCommand> commands = {
        {32865, AXIS_UNIT_A},
        {32866, AXIS_UNIT_NM},
        {32867, AXIS_UNIT_MKM},
        {32868, AXIS_UNIT_MM},
        {32869, AXIS_UNIT_M},
        {32885, AXIS_UNIT_PER_PERIOD},
        {32886, AXIS_UNIT_PER_WAVELENGTH},
        {32887, AXIS_UNIT_EV},
        {32930, AXIS_UNIT_DEG},
        {32932, AXIS_UNIT_GRAD},
        {32931, AXIS_UNIT_RADIAN},
    };
    return commands;
}

const std::vector<SUnitCommand>& GraphZUnitCommands() {
    // The same units in the same order under ids of their own, which keeps the Z commands apart
    // from the others: 32865 and 32919 both mean AXIS_UNIT_A.
    static const std::vector<SUnitCommand> commands = {
        {32919, AXIS_UNIT_A},
        {32920, AXIS_UNIT_NM},
        {32921, AXIS_UNIT_MKM},
        {32922, AXIS_UNIT_MM},
        {32923, AXIS_UNIT_M},
        {32924, AXIS_UNIT_PER_PERIOD},
        {32925, AXIS_UNIT_PER_WAVELENGTH},
        {32926, AXIS_UNIT_EV},
        {32928, AXIS_UNIT_DEG},
        {32927, AXIS_UNIT_GRAD},
        {32929, AXIS_UNIT_RADIAN},
    };
    return commands;
}

// No id stands in both tables, so the search order does not matter. The result does not tell which
// table matched; a caller that needs the axis has to look at the id itself.
int UnitOfGraphUnitCommand(int commandId) {
    for (const auto* table : {&GraphUnitCommands(), &GraphZUnitCommands()})
        for (const SUnitCommand& c : *table)
            if (c.id == commandId)
                return c.unit;
    return -1;
}

const std::vector<SMenuItem>& GraphUnitMenu() {
    // The kUnitPopup constants are positions in this vector, so a popup added or moved here shifts
    // what they select.
    static const std::vector<SMenuItem> menu = {
        MenuPopup("Length", {MenuCommand(32865, "A"), MenuCommand(32866, "nm"),
                             MenuCommand(32867, "mkm"), MenuCommand(32868, "mm"),
                             MenuCommand(32869, "m"), MenuCommand(32885, "1/period"),
                             MenuCommand(32886, "1/wavelength"), MenuCommand(32887, "eV")}),
        MenuPopup("Angle", {MenuCommand(32930, "deg"), MenuCommand(32932, "grad"),
                            MenuCommand(32931, "radian")}),
        MenuPopup("LengthZ", {MenuCommand(32919, "A"), MenuCommand(32920, "nm"),
                              MenuCommand(32921, "mkm"), MenuCommand(32922, "mm"),
                              MenuCommand(32923, "m"), MenuCommand(32924, "1/period"),
                              MenuCommand(32925, "1/wavelength"), MenuCommand(32926, "eVz")}),
        MenuPopup("AngleZ", {MenuCommand(32928, "deg"), MenuCommand(32927, "grad"),
                             MenuCommand(32929, "radian")}),
    };
    return menu;
}

const SMenuItem& GraphContextMenu() {
    static const SMenuItem menu = MenuPopup(
        "Graph",
        {MenuPopup("Picture",
                   {MenuCheck(kCmdPictureNone, "Take no action"),
                    MenuCheck(kCmdPictureMove, "Move"), MenuCheck(kCmdPictureZoom, "Zoom"),
                    MenuSeparator(), MenuCommand(kCmdZoomExtents, "Zoom extents")}),
         MenuPopup("Show",
                   {MenuCheck(kCmdLogY, "Logarithmic scale of Y-axis"), MenuCheck(kCmdGrid, "Grid"),
                    MenuCheck(kCmdNodes, "Nodes"), MenuCheck(kCmdRanges, "Ranges"),
                    MenuCheck(kCmdLegend, "Legend"), MenuCheck(kCmdReverse, "Reverse")}),
         MenuSeparator(), MenuCommand(kCmdAddFunction, "Add function..."),
         MenuCommand(kCmdChangeColor, "Change function color"),
         MenuCommand(kCmdRearrangeColors, "Rearrange colors"),
         MenuCommand(kCmdRemoveFunction, "Remove function"), MenuSeparator(),
         MenuCommand(kCmdCopy, "&Copy")});
    return menu;
}

const SMenuItem& Graph3DContextMenu() {
    // Only part of the ids is shared with the 2D menu: the picture modes, legend, reverse,
    // rearrange and copy are, but "Grid" is 1377 here and not kCmdGrid, and "Add function..." is
    // 1367.
    static const SMenuItem menu = MenuPopup(
        "3D Graph",
        {MenuPopup("Picture",
                   {MenuCheck(kCmdPictureNone, "Take no action"),
                    MenuCheck(kCmdPictureMove, "Move"), MenuCheck(kCmdPictureZoom, "Zoom"),
                    MenuCheck(kCmdPictureRotate, "Rotate"), MenuSeparator(),
                    MenuCommand(kCmdZoomExtents, "Zoom extents")}),
         MenuPopup("Show", {MenuCheck(1380, "Logarithmic scale of Y-axis"),
                            MenuCheck(1381, "Logarithmic scale of X-axis"),
                            MenuCheck(1382, "Logarithmic scale of Z-axis"), MenuCheck(1377, "Grid"),
                            MenuCheck(1378, "Nodes"), MenuCheck(32935, "Ranges"),
                            MenuCheck(kCmdLegend, "Legend"), MenuCheck(kCmdReverse, "Reverse X"),
                            MenuCheck(1307, "Reverse Z")}),
         MenuSeparator(), MenuCommand(1367, "Add function..."),
         MenuCommand(1376, "Change function color"),
         MenuCommand(kCmdRearrangeColors, "Rearrange colors"), MenuCommand(1368, "Remove function"),
         MenuSeparator(), MenuCommand(kCmdCopy, "&Copy")});
    return menu;
}
