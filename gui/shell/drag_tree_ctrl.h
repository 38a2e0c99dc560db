// CDragTreeCtrl: the tree control of the project pane's tabs, on the toolkit's tree (the
// generic tree on GTK): items are moved by dragging them with the left button, a drop mark shows
// where the item would land, the tree scrolls when the pointer nears an edge and expands (or
// collapses) the item the pointer rests on; a right click asks for the context menu.
//
// It knows nothing of what its items stand for: a tab decides through the virtual operations
// what may be dropped where (CanDrop), how an item is moved (MoveItem), whether a label may be
// edited and what the context menu shows (OnContextMenu).
//
// The top-level items lie under a hidden root (GetTopLevel), so that a tree can hold several of
// them and an item can be dropped before or after one. Every item carries a value (the tabs put
// a view id or an element's address there), copied with the item when it moves.
//
// A drag, from the toolkit's begin-drag to the release of the left button, holds the mouse:
//   pointer move   the item under the pointer and the third of its row (before, into, after)
//                  become the drop target, when CanDrop allows it (the drag cursor, program
//                  cursor 130); otherwise no target (the no-drop cursor); near an edge the
//                  scroll timers (1 down, 2 up, 3 right, 4 left, every 25 ms) and over an item
//                  with children the hover timer 5 (1500 ms, then it toggles the item) start;
//                  every timer fires once per start, the next move or repaint starts it again
//   release        a drop on the target moves the dragged item there (MoveItem) and selects it
//
//   class CMyTab : public CDragTreeCtrl {
//       bool CanDrop(const wxTreeItemId& target, int position) override {
//           return CDragTreeCtrl::CanDrop(target, position) && position != kDropInto; }
//   };
#pragma once

#include "gui/shell/drag_tree_rules.h"

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>

class wxMenu;

class CDragTreeCtrl : public wxTreeCtrl {
public:
    // The cursor a drag shows.
    enum ECursorKind { kArrowCursor = 0, kDragCursor = 1, kNoDropCursor = 2 };
    // The timers of a drag.
    enum ETimer {
        kScrollDownTimer = 1,
        kScrollUpTimer = 2,
        kScrollRightTimer = 3,
        kScrollLeftTimer = 4,
        kExpandTimer = 5,
    };
    static constexpr int kTimerCount = 5;
    static constexpr int kDragCursorId = 130;
    static constexpr int kDefaultExpandDelayMs = 1500;
    static constexpr int kDefaultScrollPeriodMs = 25;

    // A hidden child of `parent`; `style` the tree's styles (label editing is added).
    CDragTreeCtrl(wxWindow* parent, wxWindowID id, long style);
    ~CDragTreeCtrl() override;

    // The hidden root, parent of the top-level items.
    wxTreeItemId GetTopLevel() const { return m_topLevel; }
    // A tree's root as the toolkit names it is one more top-level item here, so that a tab
    // written as for a tree with one root (AddRoot, then its children) shows that root; and
    // emptying the tree keeps the hidden root.
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                         wxTreeItemData* data = nullptr) override;
    void DeleteAllItems() override;
    // The first top-level item (invalid: the tree is empty).
    wxTreeItemId GetFirstTopItem() const;

    // The value an item carries (0 when none was set).
    std::uintptr_t GetItemValue(const wxTreeItemId& item) const;
    void SetItemValue(const wxTreeItemId& item, std::uintptr_t value);
    // A new item with its text, images and value under `parent` at `place` (a parent that is
    // not an item: at the top level).
    wxTreeItemId InsertItemAt(const wxTreeItemId& parent, const STreePlace& place,
                              const wxString& text, int image, int selectedImage,
                              std::uintptr_t value);

    static TreeHandle HandleOf(const wxTreeItemId& item) {
        return reinterpret_cast<TreeHandle>(item.GetID());
    }
    static wxTreeItemId ItemOf(TreeHandle handle) {
        return wxTreeItemId(reinterpret_cast<void*>(handle));
    }

    // ---- what a tab changes

    // Inserts a copy of the item (text, images, value) under the new parent at `place`.
    virtual wxTreeItemId CopyItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                  const STreePlace& place);
    // Copies the item's branch to its new place (CopyBranch) and deletes the item with its
    // children; the new item.
    virtual wxTreeItemId MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                  const STreePlace& place);
    // Moves the drop mark to the target at that position (no target: no mark).
    virtual void SetDropHighlight(const wxTreeItemId& target, int position);
    // Whether the dragged item may land at `position` (EDropPosition) of `target`: not
    // without a target, nor on the dragged item or inside its branch. Tabs narrow it.
    virtual bool CanDrop(const wxTreeItemId& target, int position);
    // Shows the cursor of that kind (nothing when it is the one shown).
    virtual void SetDragCursor(int kind);
    // Stops the timers, then starts the scroll timers the point calls for (null: none) and,
    // over a target with children other than the dragged item, the hover timer, unless the
    // hover timer has just toggled it.
    virtual void UpdateAutoScroll(const wxPoint* point, const wxTreeItemId& target);
    // Stops timers 1 to 5.
    virtual void StopAutoScroll();
    // Whether the label of the item may be edited: no, unless a tab allows it.
    virtual bool CanEditLabel(const wxTreeItemId& item);
    // The text the label editor starts with: the item's own.
    virtual wxString GetEditLabel(const wxTreeItemId& item);
    // Takes the edited label (the event's label; cancelled when the person cancelled); the
    // control itself never takes it. Nothing here.
    virtual void ApplyLabelEdit(const wxTreeEvent& edit);
    // Whether the selection may move from `oldItem` to `newItem`: yes.
    virtual bool CanChangeSelection(const wxTreeItemId& oldItem, const wxTreeItemId& newItem);
    // A right click released on `item` (invalid: on an empty tree) at a screen point; nothing
    // here.
    virtual void OnContextMenu(const wxPoint& screenPoint, const wxTreeItemId& item);

    // A copy of the item and, below it in order, of its children's branches; each copy is
    // expanded as its source was.
    wxTreeItemId CopyBranch(const wxTreeItemId& item, const wxTreeItemId& newParent,
                            const STreePlace& place);
    // True when `item` is `ancestor` or lies below it.
    bool IsInBranch(const wxTreeItemId& ancestor, const wxTreeItemId& item) const;

    // Shows a context menu at a client point and returns the id of the item chosen (wxID_NONE:
    // dismissed); the desktop's menu unless a tracker was set (tests answer with their own).
    using FMenuTracker = std::function<int(wxMenu& menu, const wxPoint& point)>;
    int TrackPopupMenu(wxMenu& menu, const wxPoint& point);
    void SetMenuTracker(FMenuTracker tracker) { m_menuTracker = std::move(tracker); }

    // ---- the drag's state

    wxTreeItemId GetDraggedItem() const { return m_dragged; }
    bool IsDragging() const { return m_dragged.IsOk(); }
    wxTreeItemId GetDropTargetItem() const { return m_dropTarget; }
    int GetDropPosition() const { return m_dropPosition; }
    int GetCursorKind() const { return m_cursorKind; }
    bool IsTimerRunning(int timer) const;
    // The hover time before the item under the pointer is toggled.
    void SetExpandDelay(int milliseconds) { m_expandDelay = milliseconds; }
    int GetExpandDelay() const { return m_expandDelay; }
    void SetScrollPeriod(int milliseconds) { m_scrollPeriod = milliseconds; }

protected:
    // Has the mark drawn at the target (it is painted with the tree).
    void DrawDropMark();
    // Takes the mark away and forgets the target.
    void EraseDropMark();
    // Follows the pointer at a client point (null: the drag is over).
    void UpdateDrag(const wxPoint* point);
    // The same at the pointer's position now.
    void UpdateDragAtCursor();
    // A timer fired (ETimer).
    void OnTimer(int timer);

private:
    class CDragTimer;

    void OnBeginDrag(wxTreeEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSelChanging(wxTreeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnRButtonDown(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);
    // The item whose icon, label or state icon lies under a client point.
    wxTreeItemId ItemOnPoint(const wxPoint& point);
    // The drop mark's frames in the target's text rectangle.
    void PaintDropMark(wxDC& dc);
    // Ends a drag without a drop.
    void CancelDrag();
    int GetRowHeight() const;

    wxTreeItemId m_topLevel;
    wxTreeItemId m_dragged;
    wxTreeItemId m_dropTarget;
    int m_dropPosition = kDropInto;
    int m_cursorKind = kArrowCursor;
    int m_expandDelay = kDefaultExpandDelayMs;
    int m_scrollPeriod = kDefaultScrollPeriodMs;
    int m_justToggled = 0;
    wxTreeItemId m_rightClicked;
    // The item under the left button when it went down: a drag begins only on it.
    wxTreeItemId m_pressed;
    std::unique_ptr<CDragTimer> m_timers[kTimerCount];
    FMenuTracker m_menuTracker;
};
