// CStatusPaneSplit: the frame's outer splitter, two rows and one column: the frame's upper
// part above, the status pane (the status view) below. The status pane is shown exactly when
// two rows are laid out, and keeps its height when the frame is resized: the upper row takes
// what the status pane leaves.
#pragma once

#include "gui/shell/splitter_wnd_ex.h"

class CStatusView;

class CStatusPaneSplit : public CSplitterWndEx {
public:
    explicit CStatusPaneSplit(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The view in pane (1, 0), also while the pane is hidden (null: none yet).
    virtual CStatusView* GetStatusView() const;
    // Shows or hides the status pane; nothing when it already is so. Hiding it while the status
    // view is the frame's active view makes the view active before it active again.
    virtual void ShowStatusPane(bool show);
    virtual bool IsStatusPaneShown() const { return GetRowCount() == 2; }

    // The status pane's height is kept: the upper row gets the inside less the status pane and
    // the bar.
    void RecalcLayout() override;
    // Dragging the bar to make the upper row `height` high moves the difference to the status
    // pane.
    void TrackRowSize(int height, int row) override;
};
