// Helpers of the layer tree tests: a tree control that records its items as a real control
// keeps them (and refuses what a real one cannot do), a document with a layer map, a right pane
// that records the views it was asked for, and a project built as the document builds it.
#pragma once

#include "common/message_reporter.h"
#include "gui/input/editor_app.h"
#include "gui/input/layer_map.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/tests/input_test_support.h"
#include "model/border_params.h"
#include "model/layer_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lvxtest {

class RecordingTree : public ILBTreeControl {
public:
    struct Item {
        std::string text;
        int image = -1;
        LBTreeItem parent = kLBTreeNoItem;
        std::vector<LBTreeItem> children;
        CLBTreeElem* data = nullptr;
        bool expanded = false;
    };

    LBTreeItem InsertItem(const std::string& text, int image, LBTreeItem parent, LBTreeItem after,
                          bool expandParent) override {
        std::vector<LBTreeItem>* siblings = parent == kLBTreeNoItem ? &top : nullptr;
        if (parent != kLBTreeNoItem) {
            auto p = items.find(parent);
            if (p == items.end()) {
                ADD_FAILURE() << "insert under a missing item " << parent;
                return kLBTreeNoItem;
            }
            siblings = &p->second.children;
            if (expandParent)
                p->second.expanded = true;
        }
        auto place = siblings->end();
        if (after == kLBTreeFirst) {
            place = siblings->begin();
        } else if (after != kLBTreeLast) {
            place = std::find(siblings->begin(), siblings->end(), after);
            if (place == siblings->end()) {
                ADD_FAILURE() << "insert after an item of another parent";
                return kLBTreeNoItem;
            }
            ++place;
        }
        const LBTreeItem item = m_next++;
        siblings->insert(place, item);
        Item& made = items[item];
        made.text = text;
        made.image = image;
        made.parent = parent;
        ++inserts;
        if (updateDepth == 0)
            ++insertsOutsideUpdates;
        return item;
    }

    void DeleteItem(LBTreeItem item) override {
        auto it = items.find(item);
        if (it == items.end()) {
            ADD_FAILURE() << "delete of an item that is gone: " << item;
            return;
        }
        std::vector<LBTreeItem>& siblings =
            it->second.parent == kLBTreeNoItem ? top : items[it->second.parent].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        Forget(item);
        ++deletes;
        if (updateDepth == 0)
            ++deletesOutsideUpdates;
    }

    void SetItemText(LBTreeItem item, const std::string& text) override {
        auto it = items.find(item);
        if (it == items.end()) {
            ADD_FAILURE() << "text of an item that is gone";
            return;
        }
        it->second.text = text;
    }

    void SetItemData(LBTreeItem item, CLBTreeElem* element) override {
        auto it = items.find(item);
        if (it == items.end()) {
            ADD_FAILURE() << "data of an item that is gone";
            return;
        }
        it->second.data = element;
    }

    CLBTreeElem* GetItemData(LBTreeItem item) const override {
        auto it = items.find(item);
        return it == items.end() ? nullptr : it->second.data;
    }

    LBTreeItem GetSelectedItem() const override {
        return items.count(selected) != 0 ? selected : kLBTreeNoItem;
    }

    // The texts of the items, one line each, two blanks of indent per level.
    std::string Dump() const {
        std::string out;
        for (LBTreeItem item : top)
            Dump(item, 0, out);
        return out;
    }

    // The item of the first text in tree order, kLBTreeNoItem when none.
    LBTreeItem Find(const std::string& text) const {
        for (LBTreeItem item : top)
            if (LBTreeItem found = Find(item, text))
                return found;
        return kLBTreeNoItem;
    }

    std::map<LBTreeItem, Item> items;
    std::vector<LBTreeItem> top;
    LBTreeItem selected = kLBTreeNoItem;
    void BeginUpdate() override {
        ++updateDepth;
        ++updates;
    }
    void EndUpdate() override {
        if (updateDepth == 0)
            ADD_FAILURE() << "an update ended that never began";
        else
            --updateDepth;
    }

    int inserts = 0;
    int deletes = 0;
    // The updates begun, how deep they are now, and the items inserted or deleted outside any.
    int updates = 0;
    int updateDepth = 0;
    int insertsOutsideUpdates = 0;
    int deletesOutsideUpdates = 0;

private:
    void Forget(LBTreeItem item) {
        // A real control drops the items below with their parent.
        for (LBTreeItem child : items[item].children)
            Forget(child);
        items.erase(item);
    }
    void Dump(LBTreeItem item, int depth, std::string& out) const {
        const Item& i = items.at(item);
        out += std::string(static_cast<size_t>(2 * depth), ' ') + i.text + "\n";
        for (LBTreeItem child : i.children)
            Dump(child, depth + 1, out);
    }
    LBTreeItem Find(LBTreeItem item, const std::string& text) const {
        const Item& i = items.at(item);
        if (i.text == text)
            return item;
        for (LBTreeItem child : i.children)
            if (LBTreeItem found = Find(child, text))
                return found;
        return kLBTreeNoItem;
    }

    LBTreeItem m_next = 1;
};

// The right pane: the views it was asked to show, in order.
class RecordingSplitter : public ILBTreeSplitter {
public:
    void ShowView(int viewId) override { shown.push_back(viewId); }
    std::vector<int> shown;
};

// The project document of the tree: its input, the layer map and the tree-building flag.
class TreeDocument : public ILBTreeDocument {
public:
    CLvxInParams& GetInParams() override { return in; }
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    bool IsTreeBuilding() const override { return building; }
    void ResetLayerMap() override { map.Reset(in.BorderCount().GetValue()); }
    void SetLayerMapEntry(int index, int value) override { map.Set(index, value); }
    void ApplyLayerReorder() override {
        map.Apply(in);
        ++reorders;
    }

    CLvxInParams in;
    CLayerMap map;
    bool modified = false;
    bool building = false;
    int reorders = 0;
};

// A project as the document makes one: a fresh input and a root bound to the context, with
// message boxes recorded.
class TreeProject {
public:
    TreeProject() {
        CLvxEditorApp::Get().Reset();
        doc.in.Init();
        doc.in.ResetToDefaults();
        context.tree = &tree;
        context.document = &doc;
        context.params = &doc.in;
        context.splitter = &splitter;
        context.layerImage = 131;
        context.borderImage = 132;
        context.folderImage = 133;
        context.groupImage = 236;
    }
    // The tree goes first, while its control and document exist.
    ~TreeProject() { root.reset(); }
    TreeProject(const TreeProject&) = delete;
    TreeProject& operator=(const TreeProject&) = delete;

    // The document's new project: the default tree and one border, renumbered.
    void NewProject() {
        NewRoot();
        root->AppendBorder();
        root->RenumberLayers();
    }
    // The document deletes its tree (while its tree-building flag is held): the layers but 0
    // and the last go with it.
    void DestroyTree() {
        doc.building = true;
        if (root) {
            root->Clear();
            root->DeleteChildren();
            root.reset();
        }
        doc.building = false;
    }
    // A new root with the default tree, after the old one is gone (the document's open).
    CLBTreeGrating& NewRoot() {
        DestroyTree();
        doc.building = true;
        root = std::make_unique<CLBTreeGrating>(&context);
        root->CreateDefaultTree();
        doc.building = false;
        return *root;
    }

    CLayerList& Layers() { return doc.in.GetLayerList(); }
    CBorderPool& Pool() { return doc.in.GetBorderPool(); }
    int BorderCount() { return doc.in.BorderCount().GetValue(); }

    CRecordingMessageReporter reporter;
    CScopedMessageReporter scopedReporter{&reporter};
    RecordingStatusPane pane;
    TreeDocument doc;
    RecordingTree tree;
    RecordingSplitter splitter;
    SLBTreeContext context;
    std::unique_ptr<CLBTreeGrating> root;
};

// The child of `parent` at a 0-based place (null past the last).
inline CLBTreeElem* ChildAt(CLBTreeElem* parent, int n) {
    CLBTreeElem* e = parent->GetFirstChild();
    for (int i = 0; i < n && e != nullptr; ++i)
        e = e->GetNextSibling();
    return e;
}

// Every element has its own item, the item's data is the element, and the children of every
// element lie under its item in the same order.
inline void ExpectItemsMirrorElements(const RecordingTree& tree, const CLBTreeElem& element) {
    const auto it = tree.items.find(element.GetItem());
    ASSERT_NE(it, tree.items.end()) << "an element without its item";
    EXPECT_EQ(it->second.data, &element);
    std::vector<LBTreeItem> childItems;
    for (const CLBTreeElem* c = element.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        childItems.push_back(c->GetItem());
        EXPECT_EQ(c->GetParent(), &element);
        ExpectItemsMirrorElements(tree, *c);
    }
    EXPECT_EQ(childItems, it->second.children);
}

// The invariants the tree keeps with the parameters after every renumbering: "number of
// borders" is the number of layer elements (layer 0 among them), the pool's used slots are the
// border elements plus one (the border of the layer with index n), every layer holds the slot
// of its nearest enclosing border, every group is bound to that border, and depth-first order
// is index order.
inline void ExpectTreeMatchesParams(const CLBTreeElem& root, CLvxInParams& in) {
    struct Walk {
        int layers = 0;
        int borders = 0;
        void Visit(const CLBTreeElem& e, const CLBTreeBorder* border) {
            switch (e.GetType()) {
            case CLBTreeElem::kLayerType: {
                const auto& layer = static_cast<const CLBTreeLayer&>(e);
                EXPECT_EQ(layer.GetLayerIndex(), layers) << "depth-first order is index order";
                if (layers > 0 && border != nullptr) {
                    EXPECT_EQ(layer.GetLayerParams()->GetBorderIndex(), border->GetBorderSlot())
                        << "layer " << layers << " holds its border's slot";
                }
                ++layers;
                break;
            }
            case CLBTreeElem::kBorderType:
                ++borders;
                border = static_cast<const CLBTreeBorder*>(&e);
                break;
            case CLBTreeElem::kGroupType:
                EXPECT_EQ(static_cast<const CLBTreeGroup&>(e).GetBorder(), border)
                    << "a group is bound to its nearest border";
                break;
            default:
                break;
            }
            for (const CLBTreeElem* c = e.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                Visit(*c, border);
        }
    } walk;
    walk.Visit(root, nullptr);
    EXPECT_EQ(in.BorderCount().GetValue(), walk.layers);
    EXPECT_EQ(in.GetBorderPool().GetCount(), walk.borders + 1);
}

inline void ExpectTreeMatchesParams(TreeProject& p) {
    ExpectTreeMatchesParams(*p.root, p.doc.in);
    ExpectItemsMirrorElements(p.tree, *p.root);
}

} // namespace lvxtest
