// CLayersTab: the second tab of the project pane, the project's layer and border tree
// (gui/input/lb_tree_elem.h), where the structure of the grating is changed: elements cloned
// (the only way to a new border), deleted, layers, folders and layer groups added, elements
// dragged to another place.
//
// The tree belongs to the project document, which keeps the context its elements share
// (SLBTreeContext); the tab is the context's tree control and fills in its images, view ids and
// right pane (CreateTreeContext). It reaches the context through the document every time, since
// opening a project may put a new one in place.
//
// Commands, as the main frame sends them (resource ids) and as the context menu offers them:
//   32784 / 1001 "Clone selected item"    CanClone          "Replication failed"
//   32785 / 1002 "Add layer"              CanAddLayer       "Can't add layer"
//   32783 / 1003 "Delete selected item"   CanDelete         "Can't delete item"
//   32786 / 1004 "Add folder"             CanAddFolder      "Can't append folder"
//   32878 / 1005 "Add layer group"        CanAddLayerGroup  "Can't append group" (frame),
//                                                           "Can't append layer group" (menu)
// Each marks the project modified, then runs only when its rule holds at that moment (whatever
// state the command showed), and shows its failure message otherwise. The states are
// published in the frame's command-state map on every selection change while the tab is the
// current one, and on UpdateCommandStates (the frame's call when results arrive). While a task
// is solved or checked the context menu does not open and nothing can be dropped.
//
// F1 opens "The Layers Tab.htm".
#pragma once

#include "gui/input/lb_tree_context.h"
#include "gui/shell/project_tab.h"

#include <functional>
#include <memory>

class CLBTreeElem;
class wxMenu;

class CLayersTab : public CProjectTab {
public:
    // The operations, in the order of their context-menu items.
    enum EOperation { kClone = 0, kAddLayer, kDelete, kAddFolder, kAddLayerGroup };
    static constexpr int kOperationCount = 5;
    struct SCommand {
        int frameCommand; // resource id of the frame's menus and toolbars
        int menuId;       // id of the context menu's item
        const char* menuText;
        const char* frameFailure;
        const char* menuFailure;
    };
    static constexpr SCommand kCommands[kOperationCount] = {
        {32784, 1001, "Clone selected item", "Replication failed", "Replication failed"},
        {32785, 1002, "Add layer", "Can't add layer", "Can't add layer"},
        {32783, 1003, "Delete selected item", "Can't delete item", "Can't delete item"},
        {32786, 1004, "Add folder", "Can't append folder", "Can't append folder"},
        {32878, 1005, "Add layer group", "Can't append group", "Can't append layer group"},
    };
    // The icons of the tree's kinds.
    static constexpr int kLayerIcon = 131;
    static constexpr int kBorderIcon = 132;
    static constexpr int kFolderIcon = 133;
    static constexpr int kGroupIcon = 236;
    static constexpr const char* kHelpTopic = "The Layers Tab.htm";

    // The project document's tree context (null: no document, or no tree to show).
    using FTreeContextSource = std::function<SLBTreeContext*()>;
    // Whether a task of the window is being solved or checked.
    using FBusyState = std::function<bool()>;

    // The tree as the project view makes it, over the document `document` gives.
    CLayersTab(CProjectView* parent, wxWindowID id, long style, FTreeContextSource document);
    ~CLayersTab() override;

    // Makes this tab the tree control of the document's context, with the image indices of the
    // icons 131, 132, 133 and 236, the right-pane views of a layer, a border and a folder and
    // the splitter that shows them. The project view calls it through SetTreeContext with 6,
    // 7 and 8 while the frame makes its panes.
    void CreateTreeContext(int layerViewId, int borderViewId, int folderViewId,
                           FTreeContextSource document, AW_CMultiViewSplitter* splitter);
    void SetTreeContext(int layerViewId, int borderViewId, int folderViewId,
                        AW_CMultiViewSplitter* splitter) override;

    // While the tab is the current one: the command states of the selected element, then the
    // element's view (its Select).
    void OnSelectionChanged() override;
    // The command states of the selected element, whichever tab is current.
    void UpdateCommandStates() override;

    // The drop rules of the tree's elements (layers_tab_rules.h), after the control's own.
    bool CanDrop(const wxTreeItemId& target, int position) override;
    // Moves the element with the items and renumbers the layers; the moved item.
    wxTreeItemId MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                          const STreePlace& place) override;
    // The context menu, each item enabled by its rule for `item`; nothing while busy.
    void OnContextMenu(const wxPoint& screenPoint, const wxTreeItemId& item) override;

    // Runs an operation on the selected element as a command does (from the context menu, or
    // from the frame); true when it was done.
    bool RunOperation(EOperation operation, bool fromMenu);
    // Whether an operation's rule holds for an element now.
    bool IsOperationEnabled(EOperation operation, const CLBTreeElem* element) const;

    // The element of an item (null for none), the selected element.
    CLBTreeElem* ElementOf(const wxTreeItemId& item) const;
    CLBTreeElem* GetSelectedElement() const;
    // The document's tree context (null: none).
    SLBTreeContext* GetContext() const;

    // A task of the frame is being solved or checked.
    bool IsBusy() const;
    // Where the busy state comes from (empty: IsFrameBusy, the frame the tab lies in).
    void SetBusyState(FBusyState busy) { m_busy = std::move(busy); }
    wxMenu* GetPopupMenu() const { return m_menu.get(); }

private:
    class CTreeControl;
    class CRightPane;

    void OnFrameCommand(wxCommandEvent& event);
    // The five entries of the command-state map for an element (null: all off).
    void PublishCommandStates(const CLBTreeElem* element);
    bool DoOperation(EOperation operation, CLBTreeElem* element);

    FTreeContextSource m_document;
    FBusyState m_busy;
    std::unique_ptr<CTreeControl> m_control;
    std::unique_ptr<CRightPane> m_rightPane;
    std::unique_ptr<wxMenu> m_menu;
};
