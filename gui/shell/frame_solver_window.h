// The main frame as the Solver link's window: what the link asks of the panes, the views and
// the toolbars while it submits a task and takes in a result (gui/core/solver_link_window.h).
#pragma once

#include "gui/core/solver_link_window.h"
#include "gui/shell/main_frame.h"

class CMainFrame::CSolverWindow : public ISolverLinkWindow {
public:
    explicit CSolverWindow(CMainFrame& frame) : m_frame(frame) {}

    // The right pane's view, the scanning view (view 5) and the optics view's mounting page
    // (IMountingPageView) store their fields; views without fields store nothing and succeed.
    bool StoreRightPane() override;
    void StoreScanningView() override;
    bool StoreMountingPage() override;
    void ReloadRightPane() override;
    void ActivateRightPane() override;
    void UpdateLayersTabCommands() override;
    void RedockToolBars() override;
    // Balanced: every "on" is followed by an "off".
    void SetWaitCursor(bool on) override;
    void Beep() override;
    // Dialog 149 (CLvxTaskReceivedDialog) over the frame.
    bool AskResultName(std::string& name) override;
    // The registered Results tree, or a tab that offers nothing when it is not one.
    IResultsTab& GetResultsTab() override;

private:
    CMainFrame& m_frame;
    bool m_waiting = false;
};
