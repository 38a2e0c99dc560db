// The context menu of the Results tab (menu resource 218) as data: one popup per group of item
// kinds, each entry the command the main frame runs (CMainFrame::RunCommand). Popup 0 "Digits"
// of the resource is the column menu of the table views (DigitsMenuPopup), and menu resource 235
// holds the row menu of the user table view (TableMenuPopup); the views run those commands
// themselves.
//
//   popup  caption                        for the kinds (results_tab_rules.h)
//   1      "Results Folder"               result, and a right click on an empty tree
//   2      "Text Report"                  text reports
//   3      "Orders"                       orders, picture
//   4      "Table Report"                 table report
//   5      "Graphs Folder"                graphs folder
//   6      "Tables Folder"                tables folder
//   7      "Graph"                        graph
//   8      "Table"                        table
//   9      "2D Scanning Graphs Folder"    3D graphs folder
//   10     "3D Graph"                     3D graph
//
//   const SMenuItem& popup = ResultsMenuPopup(ResultItemPopup(kind));
//   std::unique_ptr<wxMenu> menu(MakeMenu(popup.popup, LumavexToolkitIds(), CommandPrompt));
#pragma once

#include "common/ui/menu_resource.h"

inline constexpr int kResultsMenuFirstPopup = 1;
inline constexpr int kResultsMenuLastPopup = 10;

// The popup of that index (1 to 10; its caption is the popup's text, its entries the popup's
// items); an empty popup for any other index.
const SMenuItem& ResultsMenuPopup(int index);

// The column menu of the table views (popup 0 of menu 218): "Exponential" (110), ticked while
// the column's values are written with an exponent, and the submenu "Digits" with "0" to "16"
// (111 to 127), the column's digits after the point ticked.
inline constexpr int kDigitsExponentialCommand = 110;
inline constexpr int kDigitsFirstCommand = 111;
inline constexpr int kDigitsLastCommand = 127;
const SMenuItem& DigitsMenuPopup();

// The row menu of the user table view (popup 0 "Table" of menu 235): its commands are the ids of
// the view's buttons (1230 add rows, 1231 delete, 1232 up, 1233 down, 1229 adjust columns, 1235
// autosize, 1236 zoom in, 1237 zoom out, 1234 export).
const SMenuItem& TableMenuPopup();
// The list menu of the order report view (popup 1 "Table Report" of menu 235): the ids of the
// view's buttons (1229 adjust columns, 1235 autosize, 1236 zoom in, 1237 zoom out, 1212 export,
// 1225 adjust orders, 1250 load settings, 1251 save settings).
const SMenuItem& TableReportMenuPopup();
