/*
 * Keeps the lower row of a two-row splitter at a steady height by recomputing the upper row's
 * ideal height before the base lays out the panes. The row count alone records whether the lower
 * pane is shown.
 */
#include "gui/shell/status_pane_split.h"

#include "gui/shell/main_frame.h"
#include "gui/shell/status_view.h"

#include <algorithm>

CStatusPaneSplit::CStatusPaneSplit(wxWindow* parent, wxWindowID id)
    : CSplitterWndEx(parent, 2, 1, id) {}

CStatusView* CStatusPaneSplit::GetStatusView() const {
    // The view keeps its pane's id while the pane is hidden.
    return dynamic_cast<CStatusView*>(GetPane(1, 0));
}

void CStatusPaneSplit::ShowStatusPane(bool show) {
    if (show == IsStatusPaneShown())
        return;
    CStatusView* view = GetStatusView();
    if (show) {
        SetRowCount(2);
        if (view != nullptr)
            view->Show();
    } else {
        if (view != nullptr) {
            wxWindow* before = view->GetViewActiveBefore();
            auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
            if (before != nullptr && frame != nullptr && frame->GetActiveView() == view)
                frame->SetActiveView(before);
            view->Hide();
        }
        SetRowCount(1);
    }
    RecalcLayout();
}

void CStatusPaneSplit::RecalcLayout() {
    if (IsStatusPaneShown()) {
        const int inside = GetInsideSize().y;
        // With 400 pixels inside and a lower height of 100, the upper row gets 400 - 100 - 7 =
        // 293.
        RowInfo(0).ideal = std::max(0, inside - RowInfo(1).ideal - kSplitterGap);
    }
    CSplitterWndEx::RecalcLayout();
}

void CStatusPaneSplit::TrackRowSize(int height, int row) {
    if (row != 0)
        return;
    // Dragging that 293 to 250 stores 100 + 293 - 250 = 143 below, from which the next layout
    // derives 250 again.
    RowInfo(1).ideal = std::max(0, RowInfo(1).ideal + RowInfo(0).current - height);
}
