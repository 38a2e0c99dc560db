// AW_CMultiViewSplitter: the main splitter of the frame, whose panes can hold several views of
// which one at a time is shown: the right pane's fourteen views, switched by view id.
//
// Every view is made once (AddView) and afterwards only hidden and shown. A hidden view gives
// up the pane's id, so that the layout no longer takes it for the pane's window; the shown one
// carries it. View ids are given in creation order from 1.
//
//   const int id = splitter->AddView(0, 1, [](wxWindow* parent) { return new CEmptyView(parent);
//   }); splitter->ShowView(id);
#pragma once

#include "gui/shell/splitter_wnd_ex.h"

#include <cstdint>
#include <functional>
#include <map>

// Makes a view as a child of `parent` (the splitter); null when it cannot.
using FViewFactory = std::function<wxWindow*(wxWindow* parent)>;

class AW_CMultiViewSplitter : public CSplitterWndEx {
public:
    AW_CMultiViewSplitter(wxWindow* parent, int rows, int columns, wxWindowID id = wxID_ANY);

    // Makes a further view in pane (row, column) and shows it there, hiding the pane's current
    // view; its view id, or -1 when it could not be made (the pane's view is shown again).
    int AddView(int row, int column, const FViewFactory& make);
    // Shows the view in its own pane in place of the pane's current view; an id never given by
    // AddView changes nothing. Showing the shown view shows it again in place.
    void ShowView(int viewId);
    // The view of an id (null: none).
    wxWindow* GetView(int viewId) const;
    // The pane of a view; (-1, -1) for an unknown id.
    void GetViewPane(int viewId, int& row, int& column) const;
    // The pane's current view and its id (null and -1: none).
    wxWindow* GetCurrentView(int row, int column, int* viewId = nullptr) const;
    // The view id of a window made by AddView; -1 for any other.
    int GetViewId(const wxWindow* view) const;

    // Called after a view was shown in its pane (the frame follows the right pane with it).
    void SetOnViewShown(std::function<void(int viewId, wxWindow* view)> onShown) {
        m_onShown = std::move(onShown);
    }

private:
    // Row in the low 16 bits, column in the high 16 bits.
    static uint32_t PackPane(int row, int column) {
        return static_cast<uint32_t>(row & 0xFFFF) | (static_cast<uint32_t>(column & 0xFFFF) << 16);
    }
    // Hides the pane's current view; its id, or -1 when there was none.
    int HidePaneView(int row, int column);
    void ShowPaneView(int row, int column, int viewId);

    std::map<int, uint32_t> m_viewPane;    // view id -> packed pane
    std::map<uint32_t, int> m_paneCurrent; // packed pane -> id of the view shown there
    std::map<int, wxWindow*> m_views;      // view id -> view window
    int m_nextId = 1;
    std::function<void(int, wxWindow*)> m_onShown;
};
