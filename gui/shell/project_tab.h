// CProjectTab: the base of the three trees of the project pane (General, Layers, Results).
//
// Selecting an item of a shown tree shows the right-pane view of that item, 100 ms later, so
// that a run of selections made with the arrow keys shows only the last one's view; Enter makes
// the right pane the frame's active view. The trees themselves (CGeneralTab, CLayersTab,
// CResultsTab) come from factories registered with the program and override the virtual
// operations; the base tree, which the program shows until a tree is registered, shows the
// blank view for every item. A tree that is shown again (its tab chosen) shows its selected
// item's view again.
#pragma once

#include "gui/shell/drag_tree_ctrl.h"

#include <wx/timer.h>

#include <string>

class AW_CMultiViewSplitter;
class CProjectView;

// The tree control the project trees are built on.
using CProjectTabBase = CDragTreeCtrl;

class CProjectTab : public CProjectTabBase {
public:
    // How long after a selection change its view is shown.
    static constexpr int kSelectionDelayMs = 100;
    // The id of that delay's timer (the drag's timers are the control's own).
    static constexpr int kSelectionTimerId = 100;

    // A hidden child of the project view, with its image list; `style` the tree's styles.
    CProjectTab(CProjectView* parent, wxWindowID id, long style);
    ~CProjectTab() override;

    // Shows the right-pane view of the selected item: the blank view in the base.
    virtual void OnSelectionChanged();
    // The ids of the right-pane views of a layer, a border and a folder and the main splitter,
    // for the trees that show them (the Layers tree); the base keeps nothing.
    virtual void SetTreeContext(int layerViewId, int borderViewId, int folderViewId,
                                AW_CMultiViewSplitter* splitter);
    // Fills the tree from the results folder (the Results tree); nothing in the base.
    virtual void RefreshResultsList();
    // Sets the states of the tree's commands for the selected element (the Layers tree, after
    // a result came in); nothing in the base.
    virtual void UpdateCommandStates();

    // A selection change waits for its view (tests).
    bool IsSelectionPending() const { return m_selectionTimer.IsRunning(); }

protected:
    // The help topic F1 opens in the tree (none: F1 goes on to the frame).
    void SetHelpTopic(std::string topic) { m_helpTopic = std::move(topic); }

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnShow(wxShowEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Enter: the frame's right pane becomes the active view.
    void ActivateRightPane();

    wxTimer m_selectionTimer;
    std::string m_helpTopic;
};
