// ISolverLinkWindow: what only the main window does for the Solver link (solver_link.h). The
// main frame fulfils it over its panes, views and toolbars; the link's tests record the calls.
//
// Messages and questions do not come through here: the link hands them to the program's
// message reporter (common/message_reporter.h), and its status lines go to the status pane
// (common/status_pane.h).
#pragma once

#include <string>

class IResultsTab;

class ISolverLinkWindow {
public:
    virtual ~ISolverLinkWindow() = default;

    // The right pane's view stores its controls into the parameters (its data exchange in the
    // storing direction). False when it refused a field: the view has said why.
    virtual bool StoreRightPane() = 0;
    // The scanning view stores its controls; whether it could does not matter here.
    virtual void StoreScanningView() = 0;
    // When the right pane shows the optics view, its current mounting page stores its
    // controls; false when that failed. True for every other view.
    virtual bool StoreMountingPage() = 0;
    // The right pane's view reloads its controls from the data (the commands it enables follow
    // the link's state).
    virtual void ReloadRightPane() = 0;

    // Brings the right pane forward when results arrive: it becomes the active view, or, when
    // it is already, a form view other than the blank one takes the focus again.
    virtual void ActivateRightPane() = 0;
    // When the project view shows the Layers tab: the tab sets the states of its commands for
    // the selected element.
    virtual void UpdateLayersTabCommands() = 0;
    // Unless the frame is minimised: a toolbar being dragged is let go, and the visible
    // toolbars are docked again in one row at the top.
    virtual void RedockToolBars() = 0;

    // The wait cursor while the Solver starts.
    virtual void SetWaitCursor(bool on) = 0;
    // The exclamation sound with which a result announces itself.
    virtual void Beep() = 0;
    // The prompt for the name of a result that has arrived, with `name` as the proposal (then
    // as the user left it). True on "Save" with the name in `name`, false on "Don't save".
    virtual bool AskResultName(std::string& name) = 0;
    // The Results tab of the project view.
    virtual IResultsTab& GetResultsTab() = 0;
};
