// The rules of the Results tab (CResultsTab) as plain code over a small tree abstraction and
// the document's results store (gui/core/lvx_task_params.h): the kinds of its items with their
// texts, icons, context popups and right-pane views, the children of an open result, the
// questions on the way out of a modified result, renaming a result (its task file and side
// files), a graph or a table, where a dragged graph or table may land and how the store follows,
// and when each command of the tab's context menu is available.
//
// Items of the tree:
//
//   kind  item              text              icons      parent         popup  view when selected
//   1     result            the result name   147/148    top level       1     1
//   3     text reports      "Text reports"    164        result          2     10
//   10    orders            "Orders"          138 / 184  result          3     1, expanded
//   9     table report      "Table report"    186        orders          4     12
//   2     picture           "Picture"         183        orders          3     9
//   5     graphs folder     "Graphs"          173 / 174  result          5     1, expanded
//   7     graph             graph name        167        graphs folder   7     11
//   11    tables folder     "Tables"          173 / 174  result          6     1, expanded
//   12    table             table name        182        tables folder   8     13
//   6     3D graphs folder  "3D Graphs"       173 / 174  result          9     1, expanded
//   8     3D graph          graph name        167        3D folder      10     14
//
// A result is closed (147) and childless until it is opened; the open one (148) has the five
// groups in this order, with the store's graphs of kind "Graph", its tables and its graphs of
// kind "Graph 3D" in the store's order. Kinds 0 and 4 are not used (0 reads as no item).
//
//   SResultsSelection s;  s.resultOpen = true;  s.selectedKind = kGraphItem;
//   if (IsResultsCommandEnabled(32850, s, store)) ...       // graph "&Save"
#pragma once

#include "gui/shell/drag_tree_rules.h"

#include <string>

class CLvxTaskParams;

enum EResultItemKind : int {
    kNoResultItem = 0,
    kResultItem = 1,
    kPictureItem = 2,
    kTextReportsItem = 3,
    kGraphsFolderItem = 5,
    kGraphs3DFolderItem = 6,
    kGraphItem = 7,
    kGraph3DItem = 8,
    kTableReportItem = 9,
    kOrdersItem = 10,
    kTablesFolderItem = 11,
    kTableItem = 12,
};

// The icons of a closed and of an open result.
inline constexpr int kClosedResultIcon = 147;
inline constexpr int kOpenResultIcon = 148;
// A group folder's icons: closed, and open (while one of its items is selected).
inline constexpr int kClosedFolderIcon = 173;
inline constexpr int kOpenFolderIcon = 174;

// One kind of item.
struct SResultItemRow {
    int kind;
    const char* text; // null: the name of the result, graph or table
    int icon;
    int selectedIcon;
    int parentKind; // 0: the top level
    int popup;      // of the context menu (results_menu.h)
    int viewId;     // of the right pane
    bool expands;   // a group item is expanded as it is selected
};
// The row of a kind; null for kinds 0, 4 and any other.
const SResultItemRow* ResultItemRow(int kind);
// The right-pane view of a selected item of that kind; 1 (the blank view) for none.
int ResultItemView(int kind);
// The popup of the context menu for an item of that kind (kNoResultItem: a right click on an
// empty tree, popup 1); -1 when the kind has no menu.
int ResultItemPopup(int kind);

// The icons a group item (kinds 5, 6, 10, 11) shows while an item of `selectedKind` is
// selected: both graph folders open while a graph or a 3D graph is selected, the tables folder
// while a table is, "Orders" while its picture or table report is; else closed / open.
struct SItemIcons {
    int icon;
    int selectedIcon;
    bool operator==(const SItemIcons&) const = default;
};
SItemIcons GroupItemIcons(int groupKind, int selectedKind);

// ---- the tree

// What the rules need of the tree control: items as handles (kNoTreeItem for none; as a parent,
// the top level), each with its kind, text and icon ids.
class IResultsTree {
public:
    virtual ~IResultsTree() = default;
    virtual TreeHandle FirstChild(TreeHandle parent) const = 0;
    virtual TreeHandle NextSibling(TreeHandle item) const = 0;
    // kNoTreeItem for a top-level item.
    virtual TreeHandle Parent(TreeHandle item) const = 0;
    virtual int KindOf(TreeHandle item) const = 0;
    virtual std::string TextOf(TreeHandle item) const = 0;
    virtual void SetText(TreeHandle item, const std::string& text) = 0;
    // A new last child of `parent`, or one right after its child `after` (kNoTreeItem: last).
    virtual TreeHandle Insert(TreeHandle parent, TreeHandle after, const std::string& text,
                              int icon, int selectedIcon, int kind) = 0;
    // The item with its branch.
    virtual void Delete(TreeHandle item) = 0;
    virtual void SetIcons(TreeHandle item, int icon, int selectedIcon) = 0;
    virtual void Expand(TreeHandle item) = 0;
    virtual void Collapse(TreeHandle item) = 0;
    virtual TreeHandle Selected() const = 0;
    virtual void Select(TreeHandle item) = 0;
};

// The first child of `parent` of that kind; kNoTreeItem when none.
TreeHandle FindChildOfKind(const IResultsTree& tree, TreeHandle parent, int kind);
// True when `item` is `ancestor` or lies in its branch.
bool IsInResultBranch(const IResultsTree& tree, TreeHandle ancestor, TreeHandle item);
// The five groups of an opened result with their items from the store (rows above), "Orders"
// and the result expanded, the result's icon the open one.
void BuildResultChildren(IResultsTree& tree, TreeHandle result, const CLvxTaskParams& store);
// The result's children deleted (the selection, when it lies among them, moves to the result
// first), the result collapsed and closed (147). Nothing for a childless item.
void CloseResultItem(IResultsTree& tree, TreeHandle result);
// The items of a graphs, 3D graphs or tables folder made again from the store, in its order
// (the selection, when it lies among them, moves to the folder first).
void RebuildFolderItems(IResultsTree& tree, TreeHandle folder, const CLvxTaskParams& store);
// The icons of the open result's four group items for the selected kind (GroupItemIcons).
void UpdateGroupIcons(IResultsTree& tree, TreeHandle result, int selectedKind);

// ---- leaving a modified result

// Whether a selection that moves to `targetKind` (targetIsOpen: the open result's own item)
// leaves the open result: only towards another result while one is open.
bool LeavesOpenResult(bool resultOpen, int targetKind, bool targetIsOpen);
// The questions before the open result is left, in order, each Yes, No, Cancel: "Graphs have
// been modified. Save?" (Yes: the 3D graphs side file, then the graphs side file), "Tables have
// been modified. Save?", "Order report settings have been modified. Save?", each asked only for
// what is modified. Cancel stays at once; a failed graph or table save ("Can't save graphs
// 3D!", "Can't save graphs!", "Can't save tables!") stays after the remaining questions; a
// failed order settings save ("Can't save order report settings!") stays at once. True: the
// selection may move.
bool SaveBeforeLeavingResult(CLvxTaskParams& store);

// ---- label editing

// Graphs, 3D graphs and tables can be renamed; the open result only while this is the one
// running instance.
bool CanEditResultLabel(int kind, bool isOpenResult, int runningInstances);

enum class EResultRename {
    Renamed,
    Unchanged,
    NameRefused,
    NameTaken,
    TaskFileFailed, // nothing renamed
    SideFileFailed, // renamed, a side file left under the old name
};
// Renames the store's result `oldName` to `newName` in the results folder: its task file, then
// each side file it has (a side file of the new name is replaced), then the store's name
// (RenameTaskName). Unchanged for an empty or the same name. A name that is not one plain
// file-name component (IsValidResultName) or that the folder cannot take: "Invalid file name,
// please specify another name for results" (information icon), nothing changed; a name whose
// task file exists: "Results with specified name already exist!". A task file that cannot be
// renamed is told and changes nothing; a side file that cannot be is told and stays under the
// old name, and the rest goes on (the result is renamed).
EResultRename RenameResult(CLvxTaskParams& store, const std::string& oldName,
                           const std::string& newName);
// The first graph (of either kind) named `oldName` takes `newName`, and it and the list are
// marked modified; "Graph with specified name already exists!" when a graph of either kind has
// that name. False when nothing was renamed. The same for tables ("Table with specified name
// already exists!").
bool RenameStoreGraph(CLvxTaskParams& store, const std::string& oldName,
                      const std::string& newName);
bool RenameStoreTable(CLvxTaskParams& store, const std::string& oldName,
                      const std::string& newName);

// ---- drag and drop

// Beyond the tree control's own rule: a graph only before or after a graph, a table only
// before or after a table.
bool CanDropResultItem(int draggedKind, int targetKind, int position);
// The store's side of a drop that puts `item` (a graph or a table) at `place` among
// `newParent`'s children, before the tree moves it: first (before the first child's object),
// after a graph or table item (after its object), after any other item (before the object of the
// item that follows, or last); the list marked modified. False, nothing changed, for another
// kind or a place right after the item itself.
bool MoveResultItemInStore(const IResultsTree& tree, CLvxTaskParams& store, TreeHandle item,
                           TreeHandle newParent, const STreePlace& place);

// ---- the commands of the context menu

// What the predicates read of the tab.
struct SResultsSelection {
    bool resultOpen = false;
    int selectedKind = kNoResultItem; // none: nothing selected
    bool selectedHasChildren = false;
    // The right pane shows the table report view (12).
    bool tableReportShown = false;
    // Running Lumavex instances (CountRunningInstances; 0 when unknown).
    int runningInstances = 0;
};

// Each false without an open result or selection (kinds of the selected item):
bool CanAddGraph(const SResultsSelection& s);   // 5, 7
bool CanAddGraph3D(const SResultsSelection& s); // 6, 8
bool CanAddTable(const SResultsSelection& s);   // 11, 12
bool CanRemoveGraph(const SResultsSelection& s);
bool CanRemoveGraph3D(const SResultsSelection& s);
bool CanRemoveTable(const SResultsSelection& s);
// The folder while the graphs (2D or 3D) are modified, or a graph while the current graph is.
bool CanSaveGraphs(const SResultsSelection& s, const CLvxTaskParams& store);
bool CanSaveGraphs3D(const SResultsSelection& s, const CLvxTaskParams& store);
bool CanSaveTables(const SResultsSelection& s, const CLvxTaskParams& store);
// The same, and a single graph or table only when it was saved before.
bool CanLoadGraphs(const SResultsSelection& s, const CLvxTaskParams& store);
bool CanLoadGraphs3D(const SResultsSelection& s, const CLvxTaskParams& store);
bool CanLoadTables(const SResultsSelection& s, const CLvxTaskParams& store);
// A result selected while its graphs or tables are modified.
bool IsSelectedResultModified(const SResultsSelection& s, const CLvxTaskParams& store);
// "Orders", "Picture" or "Table report" while the order report settings are modified.
bool CanSaveOrderReportSettings(const SResultsSelection& s, const CLvxTaskParams& store);
bool CanLoadOrderReportSettings(const SResultsSelection& s, const CLvxTaskParams& store);
// Something is selected and the right pane shows the table report.
bool IsTableReportShown(const SResultsSelection& s);
// Whether a command of the context menu (32828 to 32914) is available: the rule of each entry
// (results_menu.h lists them); every other id of the range always, any id outside it never.
bool IsResultsCommandEnabled(int commandId, const SResultsSelection& s,
                             const CLvxTaskParams& store);
