// The context menu of the Results tab (menu resource 218) as data: one popup per group of item
// kinds, each entry the command the main frame runs (CMainFrame::RunCommand). Popup 0 "Digits"
// of the resource is the column menu of the table views, which keep it themselves.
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
