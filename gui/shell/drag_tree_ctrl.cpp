/*
 * A tree control that runs its own drag and drop of branches, with a painted drop mark, automatic
 * scrolling and delayed expanding. A left press records the item, the toolkit's begin-drag event
 * starts the drag, and each pointer move goes through UpdateDrag, which sets cursor, timers and
 * mark together. The button release turns the mark into a destination and moves the branch by
 * copying it and deleting the original. Label editing, selection changes and context menus pass
 * through hook methods that decide or act. The visible top-level items are children of a hidden
 * root kept in m_topLevel.
 */
#include "gui/shell/drag_tree_ctrl.h"

#include "gui/shell/lvx_images.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// The value an item carries.
class CItemValue : public wxTreeItemData {
public:
    explicit CItemValue(std::uintptr_t value) : value(value) {}
    std::uintptr_t value;
};

// What a hit test reports for a point on the item itself rather than beside it.
constexpr int kOnItemFlags =
    wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMSTATEICON;

} // namespace

// A timer of the drag that fires once per start and hands its id to the tree.
class CDragTreeCtrl::CDragTimer : public wxTimer {
public:
    CDragTimer(CDragTreeCtrl* tree, int id) : m_tree(tree), m_id(id) {}
    void Notify() override { m_tree->OnTimer(m_id); }

private:
    CDragTreeCtrl* m_tree;
    int m_id;
};

// The hidden root has to exist before any other item, because AddRoot, InsertItemAt and
// GetFirstTopItem all work beneath it.
CDragTreeCtrl::CDragTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 style | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT) {
    Hide();
    m_topLevel = wxTreeCtrl::AddRoot(wxString());
    // The toolkit makes a new root current; the hidden one is never the selection (the
    // project view selects the first top-level item at its initial update).
    Unselect();
    // Timer ids start at 1, so that 0 can mean "no timer" in UpdateAutoScroll; the array index is
    // the id less one.
    for (int timer = 1; timer <= kTimerCount; ++timer)
        m_timers[timer - 1] = std::make_unique<CDragTimer>(this, timer);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CDragTreeCtrl::OnBeginDrag, this);
    Bind(wxEVT_LEFT_DOWN, &CDragTreeCtrl::OnLButtonDown, this);
    Bind(wxEVT_MOTION, &CDragTreeCtrl::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CDragTreeCtrl::OnLButtonUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDragTreeCtrl::OnCaptureLost, this);
    Bind(wxEVT_TREE_SEL_CHANGING, &CDragTreeCtrl::OnSelChanging, this);
    Bind(wxEVT_PAINT, &CDragTreeCtrl::OnPaint, this);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CDragTreeCtrl::OnBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CDragTreeCtrl::OnEndLabelEdit, this);
    Bind(wxEVT_RIGHT_DOWN, &CDragTreeCtrl::OnRButtonDown, this);
    Bind(wxEVT_RIGHT_UP, &CDragTreeCtrl::OnRButtonUp, this);
}

// Adds a visible top-level item beneath the hidden root, so it can be called repeatedly, unlike
// the toolkit's method of that name.
wxTreeItemId CDragTreeCtrl::AddRoot(const wxString& text, int image, int selectedImage,
                                    wxTreeItemData* data) {
    return AppendItem(m_topLevel, text, image, selectedImage, data);
}

// Empties the tree but keeps the hidden root, so items can be added again straight away.
void CDragTreeCtrl::DeleteAllItems() {
    // A drag or a right click under way loses its items with the rest.
    if (IsDragging()) {
        // The drag is cancelled while its items still exist, since clearing the mark asks for the
        // row of the drop target.
        CancelDrag();
        if (HasCapture())
            ReleaseMouse();
    }
    m_rightClicked = wxTreeItemId();
    m_pressed = wxTreeItemId();
    DeleteChildren(m_topLevel);
}

// The timers hold a plain pointer to this tree, so they are stopped first. The toolkit also
// requires a window to give up the mouse capture before it is destroyed.
CDragTreeCtrl::~CDragTreeCtrl() {
    StopAutoScroll();
    if (HasCapture())
        ReleaseMouse();
}

wxTreeItemId CDragTreeCtrl::GetFirstTopItem() const {
    wxTreeItemIdValue cookie;
    return GetFirstChild(m_topLevel, cookie);
}

// Gives 0 for an invalid item and for one without a value, so a stored 0 cannot be told apart from
// no value.
std::uintptr_t CDragTreeCtrl::GetItemValue(const wxTreeItemId& item) const {
    if (!item.IsOk())
        return 0;
    const auto* data = dynamic_cast<CItemValue*>(GetItemData(item));
    return data != nullptr ? data->value : 0;
}

void CDragTreeCtrl::SetItemValue(const wxTreeItemId& item, std::uintptr_t value) {
    if (!item.IsOk())
        return;
    if (auto* data = dynamic_cast<CItemValue*>(GetItemData(item)))
        data->value = value;
    else
        SetItemData(item, new CItemValue(value));
}

// An invalid parent stands for the top level. The new value object passes to the tree with the
// insertion; the one path that inserts nothing deletes it and returns an invalid item, which
// callers have to check.
wxTreeItemId CDragTreeCtrl::InsertItemAt(const wxTreeItemId& parent, const STreePlace& place,
                                         const wxString& text, int image, int selectedImage,
                                         std::uintptr_t value) {
    const wxTreeItemId under = parent.IsOk() ? parent : m_topLevel;
    auto* data = new CItemValue(value);
    switch (place.kind) {
    case STreePlace::kFirst:
        return InsertItem(under, 0, text, image, selectedImage, data);
    case STreePlace::kAfter: {
        const wxTreeItemId after = ItemOf(place.after);
        if (after.IsOk() && GetItemParent(after) == under)
            return InsertItem(under, after, text, image, selectedImage, data);
        delete data; // not a child of the parent: nowhere to put it
        return wxTreeItemId();
    }
    case STreePlace::kLast:
        break;
    }
    return AppendItem(under, text, image, selectedImage, data);
}

// Copies the text, the normal and selected images and the value of one item; children and
// expansion are left to CopyBranch.
wxTreeItemId CDragTreeCtrl::CopyItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                     const STreePlace& place) {
    return InsertItemAt(newParent, place, GetItemText(item), GetItemImage(item),
                        GetItemImage(item, wxTreeItemIcon_Selected), GetItemValue(item));
}

// The moved branch consists of new items, so ids held for the old ones are no longer valid and
// callers go on with the returned id. The original is deleted only after the copy was placed; a
// failed placement leaves the tree as it was.
wxTreeItemId CDragTreeCtrl::MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                     const STreePlace& place) {
    const wxTreeItemId moved = CopyBranch(item, newParent, place);
    if (moved.IsOk())
        Delete(item);
    return moved;
}

// Copies the item first and then its children recursively. Only the top item uses the given place;
// the children are appended in turn, which keeps their order. The new parent must lie outside the
// branch, or the recursion would keep meeting the copy it is making.
wxTreeItemId CDragTreeCtrl::CopyBranch(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                       const STreePlace& place) {
    const wxTreeItemId copy = CopyItem(item, newParent, place);
    if (!copy.IsOk())
        return copy;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
         child = GetNextChild(item, cookie))
        CopyBranch(child, copy, STreePlace::Last());
    // Expansion is carried over after the children are there, since an item without children has
    // nothing to expand.
    if (IsExpanded(item))
        Expand(copy);
    else
        Collapse(copy);
    return copy;
}

// The leading :: picks the free function rather than this method; the lambda gives it the way from
// an item up to its parent.
bool CDragTreeCtrl::IsInBranch(const wxTreeItemId& ancestor, const wxTreeItemId& item) const {
    return ::IsInBranch(HandleOf(ancestor), HandleOf(item),
                        [this](TreeHandle h) { return HandleOf(GetItemParent(ItemOf(h))); });
}

// Judges the target by its place relative to the dragged item; the drop position plays no part
// here.
bool CDragTreeCtrl::CanDrop(const wxTreeItemId& target, int) {
    return CanDropOnTarget(HandleOf(m_dragged), HandleOf(target),
                           [this](TreeHandle h) { return HandleOf(GetItemParent(ItemOf(h))); });
}

// The old row is handled before the members change, because EraseDropMark finds it through
// m_dropTarget and then clears that. Leaving early when nothing changed also matters to OnPaint,
// which gets here on each repaint of a drag: refreshing regardless would make one paint ask for
// the next without end.
void CDragTreeCtrl::SetDropHighlight(const wxTreeItemId& target, int position) {
    if (target == m_dropTarget && position == m_dropPosition)
        return;
    EraseDropMark();
    m_dropTarget = target;
    m_dropPosition = position;
    DrawDropMark();
}

void CDragTreeCtrl::DrawDropMark() {
    // The mark is painted with the tree (PaintDropMark), so that it never depends on what was
    // on the screen before: the row is repainted with it.
    wxRect row;
    if (m_dropTarget.IsOk() && GetBoundingRect(m_dropTarget, row, false))
        RefreshRect(row, false);
}

// The refresh is only a request. By the time the row is painted the target has been cleared or
// replaced, so the old mark is not drawn again.
void CDragTreeCtrl::EraseDropMark() {
    wxRect row;
    if (m_dropTarget.IsOk() && GetBoundingRect(m_dropTarget, row, false))
        RefreshRect(row, false);
    m_dropTarget = wxTreeItemId();
}

void CDragTreeCtrl::PaintDropMark(wxDC& dc) {
    wxRect text;
    if (!m_dropTarget.IsOk() || !GetBoundingRect(m_dropTarget, text, true))
        return;
    const wxRect client = GetClientRect();
    dc.SetClippingRegion(client);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ink, 1));
    dc.DrawRectangle(text);
    const SPixelRect band = DropMarkBand({text.x, text.y, text.width, text.height}, m_dropPosition);
    // A 2-pixel frame: the band's outer two rings.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ink));
    const int w = band.width;
    const int h = band.height;
    if (w <= 0 || h <= 0)
        return;
    // The limit of two pixels or the band's own size keeps the strips inside a thin band: a band
    // one pixel high gets strips one pixel high.
    dc.DrawRectangle(band.left, band.top, w, std::min(2, h));
    dc.DrawRectangle(band.left, band.Bottom() - std::min(2, h), w, std::min(2, h));
    dc.DrawRectangle(band.left, band.top, std::min(2, w), h);
    dc.DrawRectangle(band.Right() - std::min(2, w), band.top, std::min(2, w), h);
    dc.DestroyClippingRegion();
}

// The kind is remembered not only to skip setting the same cursor on each move: OnLButtonUp reads
// it to decide whether a drop is allowed.
void CDragTreeCtrl::SetDragCursor(int kind) {
    if (kind == m_cursorKind)
        return;
    switch (kind) {
    case kDragCursor:
        SetCursor(LoadLvxCursor(kDragCursorId));
        break;
    case kNoDropCursor:
        SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
        break;
    default:
        SetCursor(wxCursor(wxCURSOR_ARROW));
        break;
    }
    m_cursorKind = kind;
}

// The first visible row stands for all rows; an empty tree falls back to an estimate from the
// font.
int CDragTreeCtrl::GetRowHeight() const {
    wxRect row;
    const wxTreeItemId first = GetFirstVisibleItem();
    if (first.IsOk() && GetBoundingRect(first, row, false) && row.height > 0)
        return row.height;
    return GetCharHeight() + 4;
}

// All timers are stopped and started afresh on each call, so they measure the time since the last
// pointer move or repaint. A null point starts no scrolling, and an invalid target no expanding.
void CDragTreeCtrl::UpdateAutoScroll(const wxPoint* point, const wxTreeItemId& target) {
    StopAutoScroll();
    if (point != nullptr) {
        const wxSize client = GetClientSize();
        const SAutoScroll scroll =
            GetAutoScroll(point->x, point->y, client.x, client.y, GetRowHeight());
        // Each direction holds a timer id or 0 for none, so a pointer in a corner can start one
        // vertical and one horizontal timer.
        for (int timer : {scroll.vertical, scroll.horizontal})
            if (timer != 0)
                m_timers[timer - 1]->StartOnce(m_scrollPeriod);
    }
    if (target.IsOk() && target != m_dragged && ItemHasChildren(target)) {
        // The first call after a toggle only clears the flag. Otherwise the repaint caused by the
        // toggle would start the timer again and the branch would fold back under a resting
        // pointer.
        if (m_justToggled != 0)
            m_justToggled = 0;
        else
            m_timers[kExpandTimer - 1]->StartOnce(m_expandDelay);
    }
}

void CDragTreeCtrl::StopAutoScroll() {
    for (auto& timer : m_timers)
        if (timer)
            timer->Stop();
}

// The range is checked first, because the id less one is used as an array index.
bool CDragTreeCtrl::IsTimerRunning(int timer) const {
    return timer >= 1 && timer <= kTimerCount && m_timers[timer - 1]->IsRunning();
}

bool CDragTreeCtrl::CanEditLabel(const wxTreeItemId&) {
    return false;
}

wxString CDragTreeCtrl::GetEditLabel(const wxTreeItemId& item) {
    return GetItemText(item);
}

void CDragTreeCtrl::ApplyLabelEdit(const wxTreeEvent&) {}

bool CDragTreeCtrl::CanChangeSelection(const wxTreeItemId&, const wxTreeItemId&) {
    return true;
}

void CDragTreeCtrl::OnContextMenu(const wxPoint&, const wxTreeItemId&) {}

// A tracker that has been set replaces the toolkit's popup. Otherwise the menu runs modally and
// the chosen command id comes back as the result.
int CDragTreeCtrl::TrackPopupMenu(wxMenu& menu, const wxPoint& point) {
    if (m_menuTracker)
        return m_menuTracker(menu, point);
    return GetPopupMenuSelectionFromUser(menu, point);
}

// Brings cursor, timers and mark in line with the pointer; a null point clears them at the end of
// a drag. A refused target is dropped before the last two calls, so it gets neither a mark nor
// delayed expanding.
void CDragTreeCtrl::UpdateDrag(const wxPoint* point) {
    int kind = kArrowCursor;
    wxTreeItemId target;
    // Stays in force when no row is hit or its rectangle cannot be had.
    int position = kDropInto;
    if (point != nullptr) {
        int flags = 0;
        target = HitTest(*point, flags);
        wxRect row;
        if (target.IsOk() && GetBoundingRect(target, row, false))
            position = DropPositionInItem(point->y, row.y, row.y + row.height);
        if (CanDrop(target, position)) {
            kind = kDragCursor;
        } else {
            kind = kNoDropCursor;
            target = wxTreeItemId();
        }
    }
    SetDragCursor(kind);
    UpdateAutoScroll(point, target);
    SetDropHighlight(target, position);
}

void CDragTreeCtrl::UpdateDragAtCursor() {
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    UpdateDrag(&point);
}

// Positions are in scroll units, and -1 leaves that axis alone: from row 7 the down timer scrolls
// to row 8 and keeps the column.
void CDragTreeCtrl::OnTimer(int timer) {
    // Each timer fires once; the pointer's next move, or the repaint a scroll causes, starts
    // it again.
    m_timers[timer - 1]->Stop();
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    switch (timer) {
    case kScrollDownTimer:
        Scroll(-1, y + 1);
        break;
    case kScrollUpTimer:
        Scroll(-1, y - 1);
        break;
    case kScrollRightTimer:
        Scroll(x + 1, -1);
        break;
    case kScrollLeftTimer:
        Scroll(x - 1, -1);
        break;
    case kExpandTimer:
        // The target is checked again, since it is the tree's present mark that is toggled, not an
        // item stored with the timer.
        if (m_dropTarget.IsOk() && ItemHasChildren(m_dropTarget)) {
            Toggle(m_dropTarget);
            m_justToggled = 1;
        }
        break;
    default:
        break;
    }
}

// Only notes what was pressed; skipping the event leaves selecting and the start of a drag to the
// toolkit.
void CDragTreeCtrl::OnLButtonDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    m_pressed = item.IsOk() && (flags & kOnItemFlags) != 0 ? item : wxTreeItemId();
    event.Skip();
}

void CDragTreeCtrl::OnBeginDrag(wxTreeEvent& event) {
    // The toolkit's own dragging stays off (the event is not allowed): this control follows
    // the pointer itself. It reports the current item even when the press was beside every
    // item; only an item pressed on is dragged.
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || item != m_pressed || IsDragging())
        return;
    m_dragged = item;
    SelectItem(item);
    // With the capture, moves and the release arrive even when the pointer is outside the window.
    if (!HasCapture())
        CaptureMouse();
    m_justToggled = 0;
    // Shows cursor and mark at once instead of waiting for the next move.
    UpdateDragAtCursor();
}

void CDragTreeCtrl::OnMouseMove(wxMouseEvent& event) {
    if (!IsDragging()) {
        event.Skip();
        return;
    }
    const wxPoint point = event.GetPosition();
    UpdateDrag(&point);
}

void CDragTreeCtrl::OnLButtonUp(wxMouseEvent& event) {
    m_pressed = wxTreeItemId();
    if (IsDragging()) {
        StopAutoScroll();
        bool drop = false;
        SDropDestination to;
        // The destination is worked out before the drag is closed, because UpdateDrag(nullptr)
        // resets both the cursor kind and the drop target read here.
        if (m_cursorKind != kNoDropCursor && m_dropTarget.IsOk()) {
            wxTreeItemId previous = GetPrevSibling(m_dropTarget);
            to = GetDropDestination(m_dropPosition, HandleOf(m_dropTarget),
                                    HandleOf(GetItemParent(m_dropTarget)), HandleOf(m_topLevel),
                                    HandleOf(previous));
            drop = true;
        }
        // The drag state is cleared and the mouse released before the move, since MoveItem deletes
        // the dragged item and m_dragged must not go on naming it.
        const wxTreeItemId dragged = m_dragged;
        m_dragged = wxTreeItemId();
        UpdateDrag(nullptr);
        if (HasCapture())
            ReleaseMouse();
        if (drop) {
            const wxTreeItemId moved = MoveItem(dragged, ItemOf(to.parent), to.place);
            if (moved.IsOk())
                SelectItem(moved);
        }
    }
    event.Skip();
}

// Leaves the mouse capture alone: DeleteAllItems releases it itself, and in OnCaptureLost it is
// already gone.
void CDragTreeCtrl::CancelDrag() {
    StopAutoScroll();
    m_dragged = wxTreeItemId();
    UpdateDrag(nullptr);
}

void CDragTreeCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    CancelDrag();
}

void CDragTreeCtrl::OnSelChanging(wxTreeEvent& event) {
    const wxTreeItemId oldItem = event.GetOldItem();
    const wxTreeItemId newItem = event.GetItem();
    // The hidden root is no item of the tree's own: the toolkit's idle time selects a root
    // when nothing is selected, which an empty tree refuses.
    if (newItem == m_topLevel) {
        event.Veto();
        return;
    }
    // The hook is asked only when one item replaces another; a first selection, with no old item,
    // passes without it.
    if (oldItem.IsOk() && newItem.IsOk() && !CanChangeSelection(oldItem, newItem)) {
        event.Veto();
        return;
    }
    event.Skip();
}

void CDragTreeCtrl::OnPaint(wxPaintEvent& event) {
    // The tree paints its rows first, so that the mark lies on top of them.
    wxTreeCtrl::OnPaint(event);
    if (!IsDragging())
        return;
    {
        wxPaintDC dc(this);
        PaintDropMark(dc);
    }
    // A scroll repaints: the target under the pointer may have changed, and the timers start
    // again while the pointer stays in a band.
    UpdateDragAtCursor();
}

void CDragTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    // A refusal ends here, before an editor is made.
    if (!CanEditLabel(item)) {
        event.Veto();
        return;
    }
    // The editor is made once this event has returned.
    const wxString label = GetEditLabel(item);
    // The text to edit may differ from the item's text, so it is put into the editor afterwards;
    // the null test covers an edit that has ended by then.
    CallAfter([this, label] {
        if (wxTextCtrl* edit = GetEditControl())
            edit->SetValue(label);
    });
}

// The event is vetoed in every case, so the toolkit does not write the typed text into the item;
// what becomes of it is up to ApplyLabelEdit.
void CDragTreeCtrl::OnEndLabelEdit(wxTreeEvent& event) {
    ApplyLabelEdit(event);
    event.Veto();
}

// Gives the item only when its icon, label or state icon is hit; the space beside it counts as no
// item.
wxTreeItemId CDragTreeCtrl::ItemOnPoint(const wxPoint& point) {
    int flags = 0;
    const wxTreeItemId item = HitTest(point, flags);
    return item.IsOk() && (flags & kOnItemFlags) != 0 ? item : wxTreeItemId();
}

void CDragTreeCtrl::OnRButtonDown(wxMouseEvent& event) {
    const wxTreeItemId item = ItemOnPoint(event.GetPosition());
    m_rightClicked = wxTreeItemId();
    if (item.IsOk()) {
        SelectItem(item);
        // The selection can be refused in OnSelChanging; the item then is not remembered and its
        // release opens no menu.
        if (GetSelection() == item)
            m_rightClicked = item;
    }
}

// The menu opens only when the button is released on the item it was pressed on. An empty tree
// gets a menu without an item, while a click beside the items of a filled tree gets none.
void CDragTreeCtrl::OnRButtonUp(wxMouseEvent& event) {
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (m_rightClicked.IsOk()) {
        const wxTreeItemId item = m_rightClicked;
        if (ItemOnPoint(event.GetPosition()) == item)
            OnContextMenu(screen, item);
        m_rightClicked = wxTreeItemId();
    } else if (GetCount() == 0) {
        OnContextMenu(screen, wxTreeItemId());
    }
}
