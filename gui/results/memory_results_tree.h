// The Results tab's tree abstraction in memory (IResultsTree, gui/results/results_tab_rules.h),
// for the rules' tests and the benchmarks of the results views without a display: items in
// order under their parents, each with its text, icon ids, kind and expanded state, and one
// selection.
//
//   CMemoryResultsTree tree;
//   const TreeHandle result = tree.AddTop("Scan");
//   BuildResultChildren(tree, result, store);
//   tree.Dump();   // one line an item: "Scan [1] 148/148 +", its groups indented below
#pragma once

#include "gui/results/results_tab_rules.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class CMemoryResultsTree : public IResultsTree {
public:
    struct SNode {
        TreeHandle parent = kNoTreeItem;
        std::vector<TreeHandle> children;
        std::string text;
        int icon = -1;
        int selectedIcon = -1;
        int kind = 0;
        bool expanded = false;
    };

    TreeHandle FirstChild(TreeHandle parent) const override {
        const std::vector<TreeHandle>& c = ChildrenOf(parent);
        return c.empty() ? kNoTreeItem : c.front();
    }
    TreeHandle NextSibling(TreeHandle item) const override {
        if (!Has(item))
            return kNoTreeItem;
        const std::vector<TreeHandle>& c = ChildrenOf(m_nodes.at(item).parent);
        const auto at = std::find(c.begin(), c.end(), item);
        return at + 1 < c.end() ? *(at + 1) : kNoTreeItem;
    }
    TreeHandle Parent(TreeHandle item) const override {
        return Has(item) ? m_nodes.at(item).parent : kNoTreeItem;
    }
    int KindOf(TreeHandle item) const override { return Has(item) ? m_nodes.at(item).kind : 0; }
    std::string TextOf(TreeHandle item) const override {
        return Has(item) ? m_nodes.at(item).text : std::string();
    }
    void SetText(TreeHandle item, const std::string& text) override {
        m_nodes.at(item).text = text;
    }
    TreeHandle Insert(TreeHandle parent, TreeHandle after, const std::string& text, int icon,
                      int selectedIcon, int kind) override {
        const TreeHandle item = m_next++;
        SNode node;
        node.parent = parent;
        node.text = text;
        node.icon = icon;
        node.selectedIcon = selectedIcon;
        node.kind = kind;
        m_nodes[item] = node;
        std::vector<TreeHandle>& c = Children(parent);
        const auto at = std::find(c.begin(), c.end(), after);
        c.insert(after == kNoTreeItem || at == c.end() ? c.end() : at + 1, item);
        return item;
    }
    void Delete(TreeHandle item) override {
        if (!Has(item))
            return;
        while (!m_nodes.at(item).children.empty())
            Delete(m_nodes.at(item).children.front());
        if (m_selected == item)
            m_selected = kNoTreeItem;
        std::vector<TreeHandle>& c = Children(m_nodes.at(item).parent);
        c.erase(std::find(c.begin(), c.end(), item));
        m_nodes.erase(item);
    }
    void SetIcons(TreeHandle item, int icon, int selectedIcon) override {
        m_nodes.at(item).icon = icon;
        m_nodes.at(item).selectedIcon = selectedIcon;
    }
    void Expand(TreeHandle item) override { m_nodes.at(item).expanded = true; }
    void Collapse(TreeHandle item) override { m_nodes.at(item).expanded = false; }
    TreeHandle Selected() const override { return m_selected; }
    void Select(TreeHandle item) override { m_selected = item; }

    const SNode& Node(TreeHandle item) const { return m_nodes.at(item); }
    bool Has(TreeHandle item) const { return m_nodes.count(item) != 0; }
    // A top-level item of that text and kind.
    TreeHandle AddTop(const std::string& text, int kind = kResultItem) {
        return Insert(kNoTreeItem, kNoTreeItem, text, kClosedResultIcon, kClosedResultIcon, kind);
    }
    // The first item of that text in tree order (kNoTreeItem: none).
    TreeHandle Find(const std::string& text, TreeHandle under = kNoTreeItem) const {
        for (TreeHandle c : ChildrenOf(under)) {
            if (m_nodes.at(c).text == text)
                return c;
            if (TreeHandle deeper = Find(text, c); deeper != kNoTreeItem)
                return deeper;
        }
        return kNoTreeItem;
    }
    // One line an item, two blanks of indent a level: "text [kind] icon/selected", "+" after
    // an expanded item.
    std::string Dump(TreeHandle under = kNoTreeItem, int depth = 0) const {
        std::string out;
        for (TreeHandle c : ChildrenOf(under)) {
            const SNode& n = m_nodes.at(c);
            out += std::string(static_cast<size_t>(2 * depth), ' ') + n.text + " [" +
                   std::to_string(n.kind) + "] " + std::to_string(n.icon) + "/" +
                   std::to_string(n.selectedIcon) + (n.expanded ? " +" : "") + "\n";
            out += Dump(c, depth + 1);
        }
        return out;
    }

private:
    const std::vector<TreeHandle>& ChildrenOf(TreeHandle parent) const {
        static const std::vector<TreeHandle> none;
        if (parent == kNoTreeItem)
            return m_top;
        const auto at = m_nodes.find(parent);
        return at == m_nodes.end() ? none : at->second.children;
    }
    std::vector<TreeHandle>& Children(TreeHandle parent) {
        return parent == kNoTreeItem ? m_top : m_nodes.at(parent).children;
    }

    std::map<TreeHandle, SNode> m_nodes;
    std::vector<TreeHandle> m_top;
    TreeHandle m_next = 1;
    TreeHandle m_selected = kNoTreeItem;
};
