// The rules and operations of the Layers tab (CLayersTab) as plain code over the layer and
// border tree (gui/input/lb_tree_elem.h): when each of its five commands is available for an
// element, where a dragged element may land, and the commands themselves.
//
// E is the element the command is for, P its parent; busy means that a task of the window is
// being solved or checked (every rule is false then); n is "number of borders"; "layer 0" is
// the layer directly under the root.
//
// Cut-off points that keep the tree whole (see lb_tree_elem.h for its shape): a border always
// holds a layer of its own slot (its first child, or one shared by another layer), so a layer
// leaves or goes only while another layer of the slots 1 … n − 1 shares its border; two borders
// are always in use (the last border and the one of the layer with index n); the root keeps
// layer 0 and at least one border.
//
// The operations change the tree and the input; each assumes its rule holds (the tab checks
// it first, whatever state the command showed) and returns false when it could not be done.
// Errors of the parameter model and of the memory manager are shown in their boxes
// (report_exception.h), inside or beside the tree model.
//
//   if (CanClone(e, busy) && CloneElement(e)) ...   // the copy is the parent's last child
#pragma once

class CLBTreeElem;
class CLBTreeGrating;

// ---- enable rules

// E has a parent and is not layer 0.
bool CanClone(const CLBTreeElem* e, bool busy);
// E is a layer group, or a border, folder or the root with children whose chain of last
// children reaches a layer or a layer group.
bool CanAddLayer(const CLBTreeElem* e, bool busy);
// A layer while another layer of 1 … n − 1 shares its border (n > 2); not a border while only
// two borders are in use, nor a folder that holds every border; not the root, not a border's
// only child, not layer 0, nor a border that is the root's second and last child.
bool CanDelete(const CLBTreeElem* e, bool busy);
// E is a folder or the root.
bool CanAddFolder(const CLBTreeElem* e, bool busy);
// E is a border or a layer group.
bool CanAddLayerGroup(const CLBTreeElem* e, bool busy);

// Whether the element `dragged` may land at `position` (EDropPosition: 0 before, 1 into,
// 2 after) of `target`, beyond the tree control's own rule (CanDropOnTarget): by the dragged
// kind, a border or folder into a folder or the root, before or after a border or folder, or
// after layer 0; a layer (not layer 0, not a border's only child, only while its border is
// shared) into a border, into, before or after a group, before or after a layer but layer 0;
// a group (not a border's only child) into, before or after a group, into a border, after a
// layer but layer 0, before a layer but layer 0 unless that layer is a border's first child.
bool CanDropElement(const CLBTreeElem* dragged, const CLBTreeElem* target, int position, bool busy);

// ---- operations

// The root above an element (null without one).
CLBTreeGrating* RootOf(CLBTreeElem* e);

// A copy of E with everything below it as P's last child, then the layers renumbered.
bool CloneElement(CLBTreeElem* e);
// A new layer: in E when it is a group; otherwise at the end of the deepest border or group
// reached through last children (an empty group on the way takes it), then renumbered.
bool AddLayerElement(CLBTreeElem* e);
// E unlinked and deleted with everything below it and its items, then renumbered (which
// removes its layers from the layer list).
bool DeleteElement(CLBTreeElem* e);
// A new folder as E's last child (E a folder or the root).
bool AddFolderElement(CLBTreeElem* e);
// A new empty layer group as E's last child (E a border or a group).
bool AddLayerGroupElement(CLBTreeElem* e);
// E unlinked from its parent and linked under `newParent`: first when `after` is null and
// `last` false, last when `last`, else right after its child `after`; a group takes its new
// border (RebindGroups). False, nothing changed, when `after` is not a child of `newParent` or
// `newParent` lies in E's branch. The items and the renumbering are the caller's.
bool RelinkElement(CLBTreeElem* e, CLBTreeElem* newParent, CLBTreeElem* after, bool last);
