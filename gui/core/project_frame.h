// IProjectFrame: what the project document asks of the main frame while it reads, writes,
// makes or restores a project. The main frame (CMainFrame, gui/shell/) fulfils it and hands
// itself to the document when it exists; a document without a frame (tests, the program before
// its window is made or after it is gone) does none of these things.
#pragma once

class IProjectFrame {
public:
    virtual ~IProjectFrame() = default;

    // Moves the keyboard focus to the scanning-plan view of the right pane (view 5), so that
    // an edit field being edited gives it up and stores the value being typed first.
    virtual void FocusScanningView() = 0;
    // The scanning view rebuilds its plan tree and parameter list from the project's plan.
    virtual void RefreshScanningView() = 0;
    // The status view's text is emptied.
    virtual void ClearStatusView() = 0;
    // True while the frame restores the input of a result into the project (Restore input):
    // the new project made meanwhile is the one the input is restored into.
    virtual bool IsRestoringInput() const = 0;
    // Every view shows the project anew.
    virtual void UpdateAllViews() = 0;
    // The form views of the right pane, which count down the document's loading state.
    virtual int CountFormViews() const = 0;
};
