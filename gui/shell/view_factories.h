// SViewFactories: where the views of the subsystems come to the main frame. The program
// (gui/app/) registers each subsystem's right-pane views by view id and the project pane's
// trees as they are built; a view id without a factory shows a placeholder, a tree without one
// the base tree. Tests register their own.
//
//   SViewFactories views;
//   views.rightPane[2] = [](wxWindow* parent) { return new CLvxGratingDialogView(parent); };
//   views.layersTab = [](CProjectView* p, wxWindowID id, long style) {
//       return new CLayersTab(p, id, style); };
#pragma once

#include "gui/shell/multi_view_splitter.h"

#include <functional>
#include <map>

class CProjectTab;
class CProjectView;

// Makes a tree of the project pane as a hidden child of `parent` with the id and tree styles
// the pane gives; null when it cannot.
using FProjectTabFactory = std::function<CProjectTab*(CProjectView* parent, int id, long style)>;

struct SViewFactories {
    // Views 2 to 14; view 1 is the frame's own blank view.
    std::map<int, FViewFactory> rightPane;
    FProjectTabFactory generalTab;
    FProjectTabFactory layersTab;
    FProjectTabFactory resultsTab;
};
