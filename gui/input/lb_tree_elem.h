// The layer and border tree: the stack of a grating as the person builds it in the Layers tab.
//
// A root "Grating" holds the first layer "Layer 0", then borders and folders; a folder holds
// borders and folders; a border holds one or more layers and layer groups; a layer group holds
// layers and groups. The parameters live in the project's CLvxInParams: every layer element
// names one layer of its CLayerList by index, every border element one slot of its CBorderPool,
// and a layer holds the border slot of its nearest enclosing border element (directly or
// through groups), so the layers under one border share one CBorderParams. Folders and groups
// carry no parameters; a group's layers use the slot of the group's border.
//
// Numbering (that of CLayerList): the list holds layers 0 … n, n = "number of borders". The
// tree names 0 … n − 1 in depth-first order; the layer with index n has no element, is never
// renumbered, moved or deleted, and every layer the tree makes is inserted just before it, so
// that it stays last. After every change of structure RenumberLayers brings the indices into
// tree order, labels the borders 1, 2, 3, … in the same order and removes the layers the tree
// no longer names.
//
// Elements own their children (first child, then next-sibling links, in the order of the items
// of the tree control); the document owns the root. Deleting an element deletes its children
// first, deepest first, each with its own item, then its own item.
//
// Item texts: "Grating"; "Layer 0"; "Border %i" with its running number (a new border shows
// "Border" until the next renumbering); "Layer %i" with its index; "Folder"; "Layer group".
//
// Stored forms: the project file form (Store / Load, on a CArchive) and the Solver blob
// (WriteToStorage / ReadFromStorage, on a CStorage, carried with a solve request as the third
// block of the input mapping and returned unread with the results). Integers are 4 bytes,
// doubles 8 bytes IEEE, little-endian, no padding.
//
//   root     layer record of layer 0; int count of the further children; per child an int
//            type id (1 border, 3 folder) and its record
//   folder   int count; per child: int type id (1, 3) and its record
//   group    int count; per child: int type id (2 layer, 5 group) and its record
//   border   archive: the border record below, ending with its children as a folder does
//            (type ids 2 and 5); blob: int border slot (a slot of the border pool that travels
//            in the same request), then its children as a folder does
//   layer    unit and double "shift"; double "real part of refractive index"; double
//            "imaginary part of refractive index"; int "use custom RI"; double "real part of
//            electric permittivity"; double "imaginary part of electric permittivity"; int
//            "use custom electric permittivity"; the library "file name" (archive: a text line
//            ended by LF; blob: int length counting the NUL, the characters and the NUL);
//            int "type of inter/extrapolation"; double "profile horizontal offset" in nm;
//            double "real part of magnetic permeability"; double "imaginary part of magnetic
//            permeability"; int "optical constant sign"
//
// A unit field is an int, the index of the parameter's display unit in its family, followed by
// the value in that unit; reals without a unit field are in their display units, but the
// profile horizontal offset, which always goes in nanometres (the unit a new layer shows it in).
// Border record (archive), in order:
//    1 int "resizing for scanning"          2 int "type of grating shape"
//    3 unit, double "ridge width"           4 unit, double "left angle"
//    5 unit, double "right angle"           6 unit, double "plane bottom width"
//    7 unit, double "depth"                 8 int "type of groove profile changing along
//    9 int "depended parameter in tra"        aperture"
//   10-14 unit, double: sine trapezoid "ridge width", "left sine frequency", "right sine
//         frequency", "plane bottom width", "depth"
//   15 int "depended parameter in sintra"
//   16-18 text lines: "file name" of the trigonometric, polygonal and cubic-spline profiles
//   19 int n (1 … 10001), then n pairs of double: the polygon's points (x, y)
//   20 int "amount of segments before randomization"   21 double "X randomization shift fr.
//   22 double "X randomization shift fr. end"               begin"
//   23 int "randomized sections count"   24 int "amount of randomized points"
//   25 double "Rms roughness"            26 int "was corr. length randomized"
//   27 double "correlation Length"       28 double "step of randomization"
//   29 int "Max Deviation To Rms"        30 int "was randomized"
//   31 int "absolute plane profile"      32 int "was converted"
//   33 int "converted from poly" (trigonometric)
//   34 double "Scale coeff poly"         35 double "Scale coeff trig"
//   36 int m (0 … 10000), then m doubles: the cosine coefficients
//   37 int k (1 … 10000), then k doubles: the sine coefficients
//   38 int s (3 … 10000), then per spline node 10 doubles: x, y, then a, b, c, d of x(t),
//      then a, b, c, d of y(t)
//   39 int count of children; per child: int type id (2, 5) and its record
// The polygon's "Total amount of points" is not stored: a load sets it to n. The section table
// and section profiles of a border are not in the record (the input's own archive form that
// follows the tree in the project file holds them). File names pass through the library-name
// rule (SerializeRIFileName, ExchangeRIFileName): inside the refractive-index folder they are
// stored relative to it.
//
// Loading. A load runs on a root made by CreateDefaultTree (the document renumbers afterwards).
// Every count and length is checked against the bytes left and its parameter's limits before
// anything is made; a type id not allowed at its place (4, the root's own, anywhere), a version
// other than 0, a cut or damaged form, a border that ends without a layer, a blob slot that is
// not in use in the border pool, and a nesting deeper than kMaxLBTreeDepth fail the element's
// load and so all its ancestors'. Errors of the parameter model and of the memory manager are
// shown in their error boxes (report_exception.h) and fail the load too; other failures are
// not reported by the tree. The elements made before a failure stay in the tree: a 0 from the
// root means an incomplete tree, which the document must not keep (a project whose tree does
// not load is refused rather than opened half and saved over the file).
//
// The four stored-form operations return 1 for success and 0 for failure and throw nothing.
//
//   auto root = std::make_unique<CLBTreeGrating>(&context);   // a new project
//   root->CreateDefaultTree();
//   root->AppendBorder();
//   root->RenumberLayers();            // "Grating", "Layer 0", "Border 1" holding "Layer 1"
//
//   CArchive out = CArchive::StoreToFile(path);
//   if (root->Store(out, 0) != 1) ...  // saving
//   root->WriteToStorage(&blob);        // a solve request
#pragma once

#include "gui/input/lb_tree_context.h"

#include <memory>
#include <string>

class CArchive;
class CBorderParams;
class CLayerParams;
class CStorage;
class CLBTreeBorder;
class CLBTreeGroup;
class CLBTreeLayer;
class CLBTreeFolder;

// The deepest nesting of folders and groups a load accepts (a person who adds folders one by
// one never reaches it; a damaged file cannot exhaust the stack with it).
inline constexpr int kMaxLBTreeDepth = 1000;

class CLBTreeElem {
public:
    // Type ids (GetType), as both stored forms carry them.
    enum Type : int {
        kElemType = 0,
        kBorderType = 1,
        kLayerType = 2,
        kFolderType = 3,
        kGratingType = 4,
        kGroupType = 5,
    };

    explicit CLBTreeElem(SLBTreeContext* context);
    CLBTreeElem(const CLBTreeElem&) = delete;
    CLBTreeElem& operator=(const CLBTreeElem&) = delete;

    // The virtual operations, in this order in every class.

    // Deletes the descendants (deepest first), then this element's item while the tree control
    // exists.
    virtual ~CLBTreeElem();
    // The element's blob record; 1 success, 0 failure (here always 0).
    virtual int WriteToStorage(CStorage* stream);
    // The element's archive record; version 0 only. 1 success, 0 failure (here always 0).
    virtual int Store(CArchive& ar, int version);
    virtual int ReadFromStorage(CStorage* stream);
    virtual int Load(CArchive& ar, int version);
    // The lowest and the highest layer index at or below this element; −1 when none.
    virtual int GetFirstLayerIndex() const;
    virtual int GetLastLayerIndex() const;
    // Renumbers this element and the elements below it in depth-first order: a layer takes the
    // next index (recording old → new in the document's layer map), a border the next running
    // number and hands its slot to its direct layers, a group hands its border's slot to its
    // direct layers. The counters are updated in place; the walk over siblings is the parent's.
    virtual void Renumber(int& layerCounter, int& borderCounter);
    // Copies this element with everything below it as the last child of `target` (the clone of
    // the Layers tab passes the element's parent). False when the target cannot hold it or a
    // part could not be made (reported); what was made stays.
    virtual bool CopyTo(CLBTreeElem* target);
    virtual int GetType() const;
    // Makes the element current in the editor and, unless the document is building its tree,
    // shows its view in the right pane (here the empty view).
    virtual void Select();
    // A new item with that text and the image of this element's kind under `parent`, after
    // `after` (or kLBTreeFirst / kLBTreeLast), the parent expanded with expandParent; its data
    // is this element, and it becomes the element's item. kLBTreeNoItem without a control.
    virtual LBTreeItem InsertTreeItem(const std::string& text, LBTreeItem parent, LBTreeItem after,
                                      bool expandParent);

    // ---- structure

    CLBTreeElem* GetFirstChild() const { return m_firstChild; }
    CLBTreeElem* GetNextSibling() const { return m_nextSibling; }
    CLBTreeElem* GetParent() const { return m_parent; }
    CLBTreeElem* GetLastChild() const { return m_lastChild; }
    // Direct children.
    int GetChildCount() const;
    // Border elements below this element, not descending into borders.
    int CountBorders() const;
    // Links `child` as the last child; returns it. The items are the caller's business.
    CLBTreeElem* AppendChild(std::unique_ptr<CLBTreeElem> child);
    // Links `child` right after the child `after` (null: as the first child); returns it.
    // Null, `child` deleted, when `after` is not a child of this element.
    CLBTreeElem* InsertChildAfter(std::unique_ptr<CLBTreeElem> child, CLBTreeElem* after);
    // Takes a direct child out of the child list; the caller owns it then (its items are left
    // as they are). Null when `child` is not a child of this element.
    std::unique_ptr<CLBTreeElem> UnlinkChild(CLBTreeElem* child);
    // Deletes every child element with its descendants.
    void DeleteChildren();
    // Deletes every element below this one, deepest first, each with its item.
    void DeleteDescendants();

    LBTreeItem GetItem() const { return m_item; }
    // The item of this element, when the tree control has made a new one for it (a move).
    void SetItem(LBTreeItem item) { m_item = item; }
    SLBTreeContext* GetContext() const { return m_context; }

    // Relabels the element's item (nothing without an item or control).
    void SetItemText(const std::string& text);

protected:
    // The image of this element's kind from the context.
    int GetImage() const;

private:
    LBTreeItem m_item = kLBTreeNoItem;
    CLBTreeElem* m_firstChild = nullptr; // owned, with its siblings
    CLBTreeElem* m_nextSibling = nullptr;
    CLBTreeElem* m_lastChild = nullptr;
    CLBTreeElem* m_parent = nullptr;
    SLBTreeContext* m_context;
};

// A border: one slot of the border pool, with the layers and groups that lie on it.
class CLBTreeBorder : public CLBTreeElem {
public:
    CLBTreeBorder(SLBTreeContext* context, int slot);
    ~CLBTreeBorder() override = default;

    int WriteToStorage(CStorage* stream) override;
    int Store(CArchive& ar, int version) override;
    int ReadFromStorage(CStorage* stream) override;
    int Load(CArchive& ar, int version) override;
    int GetFirstLayerIndex() const override;
    int GetLastLayerIndex() const override;
    void Renumber(int& layerCounter, int& borderCounter) override;
    bool CopyTo(CLBTreeElem* target) override;
    int GetType() const override { return kBorderType; }
    void Select() override;

    int GetBorderSlot() const { return m_slot; }
    void SetBorderSlot(int slot) { m_slot = slot; }
    // The CBorderParams of the slot (CLvxException 3 or 6 for a slot not in use).
    CBorderParams* GetBorderParams() const;

    // The border's first layer: a new layer just before the layer with index n, on a new
    // border, which becomes this element's slot; item "Layer %i", the layer's defaults. Null,
    // after the error box, when the layer list refuses the layer (no element is made then).
    CLBTreeLayer* CreateFirstLayer();
    // A new last layer on this border's slot, just before the layer with index n; item
    // "Layer %i" at the end of this item's children, this item expanded; the layer's defaults.
    // Null, after the error box, when the list refuses it.
    CLBTreeLayer* AddLayer();
    // A new last child "Layer group" bound to this border.
    CLBTreeGroup* AddGroup();
    // The profiles of a new border on the slot: the sawtooth trapezoid, the sine trapezoid,
    // the default polygon, series and spline, no section profiles, every section cell of kind
    // polygonal on the common profile, type sawtooth, whole-profile resizing. False, after the
    // error box, when a value is refused.
    bool SetDefaultValues();

private:
    int m_slot;
};

// A layer: one layer of the layer list by index.
class CLBTreeLayer : public CLBTreeElem {
public:
    CLBTreeLayer(SLBTreeContext* context, int index);
    ~CLBTreeLayer() override = default;

    int WriteToStorage(CStorage* stream) override;
    int Store(CArchive& ar, int version) override;
    int ReadFromStorage(CStorage* stream) override;
    int Load(CArchive& ar, int version) override;
    int GetFirstLayerIndex() const override { return m_index; }
    int GetLastLayerIndex() const override { return m_index; }
    void Renumber(int& layerCounter, int& borderCounter) override;
    bool CopyTo(CLBTreeElem* target) override;
    int GetType() const override { return kLayerType; }
    void Select() override;

    int GetLayerIndex() const { return m_index; }
    void SetLayerIndex(int index) { m_index = index; }
    // The CLayerParams of the index (CLvxException 6 outside the list).
    CLayerParams* GetLayerParams() const;
    // The values of a new layer: index 1 + 10i and the permittivity from it, permeability 1,
    // a fifth of the period thick (shown in nm), on the custom index, library "none" with
    // linear interpolation, no offset, positive optical constants. False, after the error box,
    // when a value is refused.
    bool SetDefaultValues();

private:
    int m_index;
};

// A folder: borders and folders under the root or another folder.
class CLBTreeFolder : public CLBTreeElem {
public:
    explicit CLBTreeFolder(SLBTreeContext* context);
    ~CLBTreeFolder() override = default;

    int WriteToStorage(CStorage* stream) override;
    int Store(CArchive& ar, int version) override;
    int ReadFromStorage(CStorage* stream) override;
    int Load(CArchive& ar, int version) override;
    int GetFirstLayerIndex() const override;
    int GetLastLayerIndex() const override;
    bool CopyTo(CLBTreeElem* target) override;
    int GetType() const override { return kFolderType; }
    void Select() override;

    // A new last child "Border" (this item expanded) with its first layer and default values.
    // Null, after the error box, when the first layer cannot be made (no border is left then).
    CLBTreeBorder* AppendBorder();
    // A new last child "Folder".
    CLBTreeFolder* AppendFolder();
};

// The root "Grating": layer 0 first, then borders and folders.
class CLBTreeGrating : public CLBTreeFolder {
public:
    explicit CLBTreeGrating(SLBTreeContext* context);
    ~CLBTreeGrating() override = default;

    int WriteToStorage(CStorage* stream) override;
    int Store(CArchive& ar, int version) override;
    int ReadFromStorage(CStorage* stream) override;
    int Load(CArchive& ar, int version) override;
    int GetType() const override { return kGratingType; }

    // On a root without children: item "Grating" at the top level and "Layer 0" under it with
    // layer 0's defaults, then index 1 + 0i, permeability 1 + 0i, positive optical constants.
    // False when the root already has children (nothing changes) or a value was refused.
    bool CreateDefaultTree();
    // On a root without children, for an input that came without a tree: "Grating" and
    // "Layer 0" (layer 0 keeps its values), then for the layers 1 … n − 1 one border per run of
    // equal border slots, holding that run's layers. No folders or groups. False when the root
    // already has children or the layers cannot be read (reported).
    bool BuildFromParams();
    // Deletes every child but "Layer 0" with its descendants (the one holding the selected
    // item last), then RenumberLayers.
    void Clear();
    // Renumbers the whole tree (see the top of this file) and has the document apply the map.
    void RenumberLayers();
    // Gives every element of a tree built without a control (a project read into staged
    // objects) its item, in one pass inside BeginUpdate and EndUpdate: each item appended
    // under its parent's with the text the renumbering gives ("Grating", "Layer k", "Border
    // n", "Folder", "Layer group"), every parent expanded. Nothing without a control. Items
    // inserted one by one as a tree is read would each lay out the whole control again.
    void InsertTreeItems();
};

// A layer group: layers and groups under a border, on that border's slot.
class CLBTreeGroup : public CLBTreeElem {
public:
    // `border`: the nearest enclosing border (not owned).
    CLBTreeGroup(SLBTreeContext* context, CLBTreeBorder* border);
    ~CLBTreeGroup() override = default;

    int WriteToStorage(CStorage* stream) override;
    int Store(CArchive& ar, int version) override;
    int ReadFromStorage(CStorage* stream) override;
    int Load(CArchive& ar, int version) override;
    int GetFirstLayerIndex() const override;
    int GetLastLayerIndex() const override;
    void Renumber(int& layerCounter, int& borderCounter) override;
    bool CopyTo(CLBTreeElem* target) override;
    int GetType() const override { return kGroupType; }
    void Select() override;

    CLBTreeBorder* GetBorder() const { return m_border; }
    void SetBorder(CLBTreeBorder* border) { m_border = border; }
    // A new last child "Layer group" bound to this group's border.
    CLBTreeGroup* AddGroup();
    // A new last layer on the slot of this group's border (as CLBTreeBorder::AddLayer).
    CLBTreeLayer* AddLayer();

private:
    CLBTreeBorder* m_border;
};

// After a move: for `first` and each of its following siblings, a group takes `parent` as its
// border when the parent is a border, or the parent's border when the parent is a group; then
// the walk descends into the element's children with the element as parent.
void RebindGroups(CLBTreeElem* first, CLBTreeElem* parent);
