// CGeneralTab: the first tab of the project pane, four fixed items, each showing one of the
// project-wide input views in the right pane: "Solver optimizing" (the accuracy view, 4),
// "Grating working area" (the grating view, 2), "Beam and mounting geometry" (the light and
// optics view, 3) and "Scanning options" (the scanning view, 5). Each item carries its view id;
// the items can be dragged about as any tree's (they keep their view), their labels cannot be
// edited. F1 opens "The-General-Tab.htm".
#pragma once

#include "gui/shell/project_tab.h"

class CGeneralTab : public CProjectTab {
public:
    struct SItem {
        const char* text;
        int icon;
        int viewId;
    };
    static constexpr SItem kItems[4] = {
        {"Solver optimizing", 135, 4},
        {"Grating working area", 140, 2},
        {"Beam and mounting geometry", 136, 3},
        {"Scanning options", 145, 5},
    };
    static constexpr const char* kHelpTopic = "The-General-Tab.htm";

    // The tree with its four items, as the project view makes it.
    CGeneralTab(CProjectView* parent, wxWindowID id, long style);

    // The right pane shows the view of the selected item.
    void OnSelectionChanged() override;
};
