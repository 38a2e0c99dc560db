/*
 * Builds the context menus of the results tree and of the table views as constant data. One list
 * holds the popups that are picked by position, and two further menus for tables stand on their
 * own. Each is built on first use and then handed out by reference, so callers share one copy that
 * lives until the program ends. The numbers are the command identifiers that the chosen entries
 * send.
 */
#include "gui/results/results_menu.h"

#include <vector>

namespace {

// A popup's position in the list is its index for ResultsMenuPopup, and DigitsMenuPopup relies on
// position 0. The list runs from 0 to 10, so inserting or moving an entry shifts the indexes after
// it and must go along with the first and last popup constants.
std::vector<SMenuItem> MakePopups() {
    auto cmd = MenuCommand;
    auto sep = MenuSeparator;
    auto popup = MenuPopup;
    auto check = MenuCheck;
    // Print and preview are shared by five popups, which therefore send the same two commands. The
    // 3D Graph popup has entries of its own, 32911 and 32912, instead.
    const SMenuItem print = cmd(57607, "&Print");
    const SMenuItem preview = cmd(57609, "Print pre&view");
    // For the digits, the command is 111 plus the number of digits: 3 digits is 114 and 16 digits
    // is 127. Elsewhere the numbers do not follow the menu order, so they cannot be worked out
    // from a position. Orders and Table Report share 32839 and 32840 for their settings.
    return {
        // 0: the column menu of the table views, the number format of the column.
        popup("Digits",
              {check(110, "Exponential"),
               popup("Digits", {check(111, "0"), check(112, "1"), check(113, "2"), check(114, "3"),
                                check(115, "4"), check(116, "5"), check(117, "6"), check(118, "7"),
                                check(119, "8"), check(120, "9"), check(121, "10"),
                                check(122, "11"), check(123, "12"), check(124, "13"),
                                check(125, "14"), check(126, "15"), check(127, "16")})}),
        popup("Results Folder",
              {cmd(32828, "Restore &input"), cmd(32832, "Re&name"), cmd(32830, "&Copy to..."),
               cmd(32831, "&Obtain from..."), sep(), cmd(32829, "&Remove")}),
        popup("Text Report",
              {popup("&Save full report",
                     {cmd(32834, "&Far field parameters..."),
                      cmd(32833, "&Near field parameters..."), cmd(32835, "&Input parameters...")}),
               popup("&Export full report to XLS",
                     {cmd(32836, "&Far field parameters..."),
                      cmd(32837, "&Near field parameters..."), cmd(32838, "&Input parameters...")}),
               print, preview}),
        popup("Orders",
              {cmd(32839, "&Load settings"), cmd(32840, "&Save settings"), print, preview}),
        popup("Table Report", {cmd(32839, "&Load settings"), cmd(32840, "&Save settings"),
                               cmd(32841, "Export to XLS..."), print, preview}),
        popup("Graphs Folder",
              {cmd(32844, "&Add graph"), cmd(32842, "&Save all graphs"),
               cmd(32843, "&Load all graphs"), sep(), cmd(32848, "&Remove all graphs")}),
        popup("Tables Folder",
              {cmd(32845, "&Add table"), cmd(32846, "&Save all tables"),
               cmd(32847, "&Load all tables"), sep(), cmd(32849, "&Remove all tables")}),
        popup("Graph", {cmd(32850, "&Save"), cmd(32851, "&Load"), print, preview, sep(),
                        cmd(32856, "&Add empty graph"), sep(), cmd(32852, "&Remove")}),
        popup("Table", {cmd(32853, "&Save"), cmd(32854, "&Load"), print, preview, sep(),
                        cmd(32857, "&Add empty table"), sep(), cmd(32855, "&Remove")}),
        popup("2D Scanning Graphs Folder",
              {cmd(32888, "&Add 3D graph"), cmd(32889, "&Save all 3D graphs"),
               cmd(32909, "&Load all 3D graphs"), sep(), cmd(32891, "&Remove all 3D graphs")}),
        popup("3D Graph", {cmd(32908, "&Save"), cmd(32910, "&Load"), cmd(32911, "&Print"),
                           cmd(32912, "Print pre&view"), sep(), cmd(32913, "&Add empty graph"),
                           sep(), cmd(32914, "&Remove")}),
    };
}

// The static is filled at the first call and never changed after that, which keeps the references
// to its entries valid.
const std::vector<SMenuItem>& MakePopupsOnce() {
    static const std::vector<SMenuItem> popups = MakePopups();
    return popups;
}

} // namespace

// An index outside the allowed range gets an empty popup instead of an access beyond the list.
// That popup is static too, since a reference to it is returned.
const SMenuItem& ResultsMenuPopup(int index) {
    const std::vector<SMenuItem>& popups = MakePopupsOnce();
    static const SMenuItem none = MenuPopup("", {});
    if (index < kResultsMenuFirstPopup || index > kResultsMenuLastPopup)
        return none;
    return popups[static_cast<size_t>(index)];
}

// Reads position 0 directly, without the range check of ResultsMenuPopup, so the digits popup has
// to stay first in the list.
const SMenuItem& DigitsMenuPopup() {
    return MakePopupsOnce()[0];
}

// Shares the column and zoom commands 1229, 1235, 1236 and 1237 with TableReportMenuPopup, but
// exports through its own 1234, where the report uses 1212.
const SMenuItem& TableMenuPopup() {
    static const SMenuItem table = MenuPopup(
        "Table", {MenuCommand(1230, "Add rows..."), MenuCommand(1231, "Delete row(s)"),
                  MenuCommand(1232, "Move row(s) up"), MenuCommand(1233, "Move row(s) down"),
                  MenuSeparator(), MenuCommand(1229, "Adjust columns..."),
                  MenuCommand(1235, "Autosize columns"), MenuSeparator(),
                  MenuCommand(1236, "Zoom in"), MenuCommand(1237, "Zoom out"), MenuSeparator(),
                  MenuCommand(1234, "Export full table to XLS...")});
    return table;
}

// Bears the same title as the Table Report popup in the list above but sends other commands: its
// settings entries are 1250 and 1251, not 32839 and 32840, and its export is 1212, not 32841. A
// handler for one menu therefore does not serve the other.
const SMenuItem& TableReportMenuPopup() {
    static const SMenuItem report =
        MenuPopup("Table Report",
                  {MenuCommand(1229, "Adjust columns..."), MenuCommand(1235, "Autosize columns"),
                   MenuSeparator(), MenuCommand(1236, "Zoom in"), MenuCommand(1237, "Zoom out"),
                   MenuSeparator(), MenuCommand(1212, "Export to XLS..."), MenuSeparator(),
                   MenuCommand(1225, "Adjust orders..."), MenuCommand(1250, "Load settings"),
                   MenuCommand(1251, "Save settings")});
    return report;
}
