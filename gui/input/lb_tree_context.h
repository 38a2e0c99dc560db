// SLBTreeContext: what every element of the layer and border tree shares, and the three small
// interfaces through which the tree model reaches the world above gui/input/.
//
// The tree model (lb_tree_elem.h) has no window of its own. It drives a tree control, asks the
// project document about its tree-building state and its layer map, and asks the right pane to
// show a view, all through the interfaces below:
// - ILBTreeControl: the tree control of the Layers tab (gui/editor); tests use a recording fake.
// - ILBTreeDocument: the project document (gui/core), which owns the root, the context, the
//   input and the layer map.
// - ILBTreeSplitter: the right pane of the main frame, which shows one view at a time by id.
//
// One context per document. The Layers tab builds it when the project pane is made and the
// document keeps it; every element of the tree points to it and never owns it.
//
//   SLBTreeContext context;
//   context.tree = &layersTab;              // an ILBTreeControl
//   context.document = &document;           // an ILBTreeDocument
//   context.params = &document.GetInParams();
//   context.splitter = &rightPane;          // an ILBTreeSplitter
//   context.layerImage = images.Index(131); // and the other three images
//   auto root = std::make_unique<CLBTreeGrating>(&context);
//   root->CreateDefaultTree();
#pragma once

#include "gui/input/input_document.h"

#include <cstdint>
#include <string>

class CLBTreeElem;
class CLvxInParams;

// An item of the tree control, as the control hands it out; kLBTreeNoItem is none. Two values
// that are no item name the place of an insertion among the parent's children.
using LBTreeItem = std::uintptr_t;
inline constexpr LBTreeItem kLBTreeNoItem = 0;
inline constexpr LBTreeItem kLBTreeFirst = ~LBTreeItem{0};    // before every child
inline constexpr LBTreeItem kLBTreeLast = ~LBTreeItem{0} - 1; // after every child

// The tree control that shows the tree. The element order under every item equals the item
// order under it, and the data of each item is its element.
class ILBTreeControl {
public:
    virtual ~ILBTreeControl() = default;
    // A new item with that text and image under `parent` (kLBTreeNoItem: at the top level),
    // placed after the child item `after` or at kLBTreeFirst / kLBTreeLast; with expandParent
    // the parent item is expanded. kLBTreeNoItem when the control could not make it.
    virtual LBTreeItem InsertItem(const std::string& text, int image, LBTreeItem parent,
                                  LBTreeItem after, bool expandParent) = 0;
    // Removes the item together with all items below it.
    virtual void DeleteItem(LBTreeItem item) = 0;
    virtual void SetItemText(LBTreeItem item, const std::string& text) = 0;
    virtual void SetItemData(LBTreeItem item, CLBTreeElem* element) = 0;
    virtual CLBTreeElem* GetItemData(LBTreeItem item) const = 0;
    // The selected item, kLBTreeNoItem when none.
    virtual LBTreeItem GetSelectedItem() const = 0;
    // Around many insertions or deletions at once (a whole tree shown or taken away): the
    // control may put off laying itself out until the last EndUpdate. Calls nest.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// What the tree needs of the project document besides its input (IInputDocument).
//
// The layer map serves the renumbering: after the tree changed its structure, the tree resets
// the map, records for every layer it names map[old index] = new index and has the document
// apply it. Entries are kept for the indices 0 … n − 1, n being "number of borders"; the layer
// with index n is never in the map. CLayerMap (layer_map.h) holds the map and its application
// for a document that has nothing else to do there.
class ILBTreeDocument : public virtual IInputDocument {
public:
    // True while the document deletes or builds its tree (a project being opened, closed, made
    // or restored): selecting an element then changes no view.
    virtual bool IsTreeBuilding() const = 0;
    // Every entry of the layer map := −1.
    virtual void ResetLayerMap() = 0;
    // map[index] := value (index below n; others are ignored).
    virtual void SetLayerMapEntry(int index, int value) = 0;
    // Reorders the layers of the input by the map (CLvxInParams::ApplyLayerMap), re-evaluates
    // the mountings and the echelle and blaze candidates inside one status-pane block, and
    // makes the map the identity again.
    virtual void ApplyLayerReorder() = 0;
};

// The right pane of the main frame.
class ILBTreeSplitter {
public:
    virtual ~ILBTreeSplitter() = default;
    // Shows the registered view of that id (1 the empty view, 6 layer, 7 border, 8 folder).
    virtual void ShowView(int viewId) = 0;
};

struct SLBTreeContext {
    // The view ids of the right pane that selecting an element shows.
    static constexpr int kEmptyViewId = 1;
    int layerViewId = 6;
    int borderViewId = 7;
    int folderViewId = 8;
    // The tree control; null once its window is gone (the Layers tab clears it when it is
    // destroyed), after which the elements no longer touch any item.
    ILBTreeControl* tree = nullptr;
    // Image indices of the project view's image list: layers (icon 131), borders (icon 132),
    // folders and the root (icon 133), layer groups (icon 236).
    int layerImage = -1;
    int borderImage = -1;
    int folderImage = -1;
    int groupImage = -1;
    ILBTreeDocument* document = nullptr;
    // The document's input, whose layer list and border pool the tree mirrors.
    CLvxInParams* params = nullptr;
    ILBTreeSplitter* splitter = nullptr;
};
