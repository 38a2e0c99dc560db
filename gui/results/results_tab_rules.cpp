/*
 * Decides how the results tree looks and behaves, and carries its changes over to the results
 * store and the files on disk. A constant table gives each item kind its text, icons, popup and
 * view; the tree functions read it to build, refill and close the branch of an opened result.
 * Renames and drops first check the request, then change the store and mark its list modified,
 * while renaming a whole result moves files before the store follows. The command predicates at
 * the end change nothing: they combine the selection with the store's modified state.
 */
#include "gui/results/results_tab_rules.h"

#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/result_file_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kCaption = "Lumavex";

// Columns follow SResultItemRow: kind, text, icon, selected icon, parent kind, popup, view,
// expands. Lookup goes by the kind column, so the order of the rows carries no meaning. For
// example, the "Orders" row shows icon 138, or 184 when selected, sits under a result, opens popup
// 3 and shows view 1.
constexpr SResultItemRow kRows[] = {
    {kResultItem, nullptr, kClosedResultIcon, kClosedResultIcon, 0, 1, 1, false},
    {kPictureItem, "Picture", 183, 183, kOrdersItem, 3, 9, false},
    {kTextReportsItem, "Text reports", 164, 164, kResultItem, 2, 10, false},
    {kGraphsFolderItem, "Graphs", kClosedFolderIcon, kOpenFolderIcon, kResultItem, 5, 1, true},
    {kGraphs3DFolderItem, "3D Graphs", kClosedFolderIcon, kOpenFolderIcon, kResultItem, 9, 1, true},
    {kGraphItem, nullptr, 167, 167, kGraphsFolderItem, 7, 11, false},
    {kGraph3DItem, nullptr, 167, 167, kGraphs3DFolderItem, 10, 14, false},
    {kTableReportItem, "Table report", 186, 186, kOrdersItem, 4, 12, false},
    {kOrdersItem, "Orders", 138, 184, kResultItem, 3, 1, true},
    {kTablesFolderItem, "Tables", kClosedFolderIcon, kOpenFolderIcon, kResultItem, 6, 1, true},
    {kTableItem, nullptr, 182, 182, kTablesFolderItem, 8, 13, false},
};

// Appends one item as the last child of the parent. The name counts only for kinds whose row has
// no text of its own, so callers pass {} for the others. The kind must have a row in kRows,
// because the pointer is used without a test.
TreeHandle InsertRow(IResultsTree& tree, TreeHandle parent, int kind, const std::string& name) {
    const SResultItemRow* row = ResultItemRow(kind);
    return tree.Insert(parent, kNoTreeItem, row->text != nullptr ? row->text : name, row->icon,
                       row->selectedIcon, kind);
}

// The items a folder holds: their kind and, for graphs, the store's kind text.
struct SFolderContent {
    int itemKind;
    const char* graphKind; // null: tables
};

// Maps a folder kind to what belongs in it. For any other kind it returns false and leaves content
// as it was, which callers use as the test for "is this a folder that can be filled".
bool FolderContent(int folderKind, SFolderContent& content) {
    switch (folderKind) {
    case kGraphsFolderItem:
        content = {kGraphItem, kGraphKind2D};
        return true;
    case kGraphs3DFolderItem:
        content = {kGraph3DItem, kGraphKind3D};
        return true;
    case kTablesFolderItem:
        content = {kTableItem, nullptr};
        return true;
    default:
        return false;
    }
}

// Appends the store's objects to a folder in store order, without clearing it first, so the folder
// has to be empty beforehand. The folder's kind is read back from the tree; an item that is not
// such a folder is left alone.
void FillFolder(IResultsTree& tree, TreeHandle folder, const CLvxTaskParams& store) {
    SFolderContent content{};
    if (!FolderContent(tree.KindOf(folder), content))
        return;
    if (content.graphKind == nullptr) {
        for (const CTable& table : store.GetTables())
            InsertRow(tree, folder, content.itemKind, table.GetName());
        return;
    }
    // One list holds 2D and 3D graphs, so each folder filters it by kind text. With A (2D), B (3D)
    // and C (2D) in the store, "Graphs" receives A and C, and "3D Graphs" receives B.
    for (const CFunctionSet& graph : store.GetGraphs())
        if (graph.GetKind() == content.graphKind)
            InsertRow(tree, folder, content.itemKind, graph.GetName());
}

// Deletes the children of `parent`; a selection among them moves to `parent` first, so that no
// deleted item was the selected one.
void DeleteChildren(IResultsTree& tree, TreeHandle parent) {
    const TreeHandle selected = tree.Selected();
    // The branch test is also true for the parent itself, so that case is excluded first: a parent
    // that is already selected needs no new selection. The selected item may lie deeper than a
    // direct child, such as a picture under "Orders" when a result is closed.
    if (selected != kNoTreeItem && selected != parent && IsInResultBranch(tree, parent, selected))
        tree.Select(parent);
    // Asks for the first child anew after each deletion, because the handle just deleted can no
    // longer be asked for its next sibling.
    for (TreeHandle child = tree.FirstChild(parent); child != kNoTreeItem;
         child = tree.FirstChild(parent))
        tree.Delete(child);
}

// Save and Skip both let the caller go on to its next question; Stay ends the whole sequence.
enum class EAnswer { Save, Skip, Stay };

EAnswer AskToSave(const char* text) {
    SMessageBox box;
    box.text = text;
    box.caption = kCaption;
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNoCancel;
    box.defaultButton = EMessageAnswer::Yes;
    switch (ReportMessage(box)) {
    case EMessageAnswer::Yes:
        return EAnswer::Save;
    case EMessageAnswer::No:
        return EAnswer::Skip;
    // Anything but a clear Yes or No counts as Cancel, so an unexpected answer keeps the user on
    // the result instead of dropping changes.
    default:
        return EAnswer::Stay;
    }
}

void Tell(const std::string& text, EMessageIcon icon = EMessageIcon::Warning) {
    ReportMessage(text, kCaption, icon);
}

const char kInvalidResultName[] = "Invalid file name, please specify another name for results";

// The callers append file names directly to this string, with no separator added between them.
std::string ResultsFolder() {
    std::string folder;
    GetResultsFolder(folder);
    return folder;
}

// Whether the folder takes a new file of that name: one is created (never over an existing
// file) and removed again.
bool FolderTakesFile(const std::string& path) {
    // O_EXCL makes the open fail when the path already exists. That is what makes the unlink below
    // harmless to existing results: it is reached only for the file created here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

// Gives a file of the folder its new name; false, with the reason told, when it cannot.
bool RenameFile(const std::string& folder, const std::string& from, const std::string& to) {
    std::error_code error;
    // The overload with an error code reports failure without throwing, so the reason can be shown
    // and the caller can decide whether to go on with other files.
    std::filesystem::rename(folder + from, folder + to, error);
    if (!error)
        return true;
    Tell("Can't rename \"" + from + "\" to \"" + to + "\": " + error.message());
    return false;
}

} // namespace

// Linear search by kind. The pointer refers to the constant table, so it stays valid for the whole
// run and must not be freed.
const SResultItemRow* ResultItemRow(int kind) {
    for (const SResultItemRow& row : kRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

int ResultItemView(int kind) {
    const SResultItemRow* row = ResultItemRow(kind);
    return row != nullptr ? row->viewId : 1;
}

int ResultItemPopup(int kind) {
    // No item has no row in the table, so it is answered before the lookup; otherwise it would end
    // as -1, the answer for a kind without a menu.
    if (kind == kNoResultItem)
        return 1;
    const SResultItemRow* row = ResultItemRow(kind);
    return row != nullptr ? row->popup : -1;
}

// Only the first icon depends on the selection. The second is used when the group itself is
// selected, and stays the open one. For "Orders", a selected picture gives 184 / 184, while a
// selected result gives 138 / 184.
SItemIcons GroupItemIcons(int groupKind, int selectedKind) {
    switch (groupKind) {
    case kGraphsFolderItem:
    case kGraphs3DFolderItem:
        if (selectedKind == kGraphItem || selectedKind == kGraph3DItem)
            return {kOpenFolderIcon, kOpenFolderIcon};
        return {kClosedFolderIcon, kOpenFolderIcon};
    case kTablesFolderItem:
        if (selectedKind == kTableItem)
            return {kOpenFolderIcon, kOpenFolderIcon};
        return {kClosedFolderIcon, kOpenFolderIcon};
    case kOrdersItem:
        if (selectedKind == kPictureItem || selectedKind == kTableReportItem)
            return {184, 184};
        return {138, 184};
    // Kinds that are not groups keep the icons of their row; a kind without a row gives -1 for
    // both.
    default: {
        const SResultItemRow* row = ResultItemRow(groupKind);
        return row != nullptr ? SItemIcons{row->icon, row->selectedIcon} : SItemIcons{-1, -1};
    }
    }
}

// ---- the tree

TreeHandle FindChildOfKind(const IResultsTree& tree, TreeHandle parent, int kind) {
    // As a parent, kNoTreeItem means the top level, so without this test a missing parent would
    // start a search among the results themselves.
    if (parent == kNoTreeItem)
        return kNoTreeItem;
    // Looks at direct children only: a table report is found from "Orders", not from the result.
    for (TreeHandle child = tree.FirstChild(parent); child != kNoTreeItem;
         child = tree.NextSibling(child))
        if (tree.KindOf(child) == kind)
            return child;
    return kNoTreeItem;
}

// Supplies the shared branch test with a way to climb this tree, from an item to its parent.
bool IsInResultBranch(const IResultsTree& tree, TreeHandle ancestor, TreeHandle item) {
    return ::IsInBranch(ancestor, item, [&tree](TreeHandle h) { return tree.Parent(h); });
}

// Expects a childless result, since every insert appends: a second call would add a second set of
// groups. The order of the calls is the order on screen: text reports, orders, graphs, tables, 3D
// graphs.
void BuildResultChildren(IResultsTree& tree, TreeHandle result, const CLvxTaskParams& store) {
    InsertRow(tree, result, kTextReportsItem, {});
    const TreeHandle orders = InsertRow(tree, result, kOrdersItem, {});
    InsertRow(tree, orders, kTableReportItem, {});
    InsertRow(tree, orders, kPictureItem, {});
    // Each folder is inserted before it is filled, because FillFolder learns from the tree item
    // which objects to add.
    for (int folderKind : {kGraphsFolderItem, kTablesFolderItem, kGraphs3DFolderItem})
        FillFolder(tree, InsertRow(tree, result, folderKind, {}), store);
    tree.SetIcons(result, kOpenResultIcon, kOpenResultIcon);
    // The open result shows its groups; of these only "Orders" shows its items.
    tree.Expand(result);
    tree.Expand(orders);
}

void CloseResultItem(IResultsTree& tree, TreeHandle result) {
    // Having no children is the mark of a closed result, so closing one twice does nothing.
    if (result == kNoTreeItem || tree.FirstChild(result) == kNoTreeItem)
        return;
    tree.Collapse(result);
    DeleteChildren(tree, result);
    tree.SetIcons(result, kClosedResultIcon, kClosedResultIcon);
}

void RebuildFolderItems(IResultsTree& tree, TreeHandle folder, const CLvxTaskParams& store) {
    SFolderContent content{};
    // Tested before anything is deleted, so a call with another kind of item, such as "Orders",
    // keeps that item's children.
    if (folder == kNoTreeItem || !FolderContent(tree.KindOf(folder), content))
        return;
    DeleteChildren(tree, folder);
    FillFolder(tree, folder, store);
}

// Looks each group up by kind on every call, so no handles have to be kept. Groups that are not
// there are skipped, which makes the call do nothing on a closed, childless result.
void UpdateGroupIcons(IResultsTree& tree, TreeHandle result, int selectedKind) {
    for (int group : {kGraphsFolderItem, kGraphs3DFolderItem, kTablesFolderItem, kOrdersItem}) {
        const TreeHandle item = FindChildOfKind(tree, result, group);
        if (item == kNoTreeItem)
            continue;
        const SItemIcons icons = GroupItemIcons(group, selectedKind);
        tree.SetIcons(item, icons.icon, icons.selectedIcon);
    }
}

// ---- leaving a modified result

bool LeavesOpenResult(bool resultOpen, int targetKind, bool targetIsOpen) {
    // Moving to a graph or folder, or back to the open result's own item, is not leaving;
    // selecting a different result while one is open is.
    return resultOpen && targetKind == kResultItem && !targetIsOpen;
}

// Asks up to three questions and collects failures in verdict, which once false is never set back
// to true. A save already made is not undone when a later question is cancelled. The save calls
// report success as exactly 1, so every other value counts as a failure.
bool SaveBeforeLeavingResult(CLvxTaskParams& store) {
    const std::string name = store.GetTaskName();
    bool verdict = true;
    if (store.AreGraphsModified() != 0) {
        switch (AskToSave("Graphs have been modified. Save?")) {
        case EAnswer::Stay:
            return false;
        case EAnswer::Save:
            // Both kinds: the modified state covers 2D and 3D graphs alike.
            if (store.SaveGraphs3D(name) != 1) {
                Tell("Can't save graphs 3D!");
                verdict = false;
            }
            // Runs even when the 3D save has just failed, so that one failure does not keep the
            // other kind of graph from being saved.
            if (store.SaveGraphs(name) != 1) {
                Tell("Can't save graphs!");
                verdict = false;
            }
            break;
        // The changes are neither saved nor reset here; the answer just lets the next question
        // follow.
        case EAnswer::Skip:
            break;
        }
    }
    if (store.AreTablesModified() != 0) {
        switch (AskToSave("Tables have been modified. Save?")) {
        case EAnswer::Stay:
            return false;
        case EAnswer::Save:
            if (store.SaveTables(name) != 1) {
                Tell("Can't save tables!");
                verdict = false;
            }
            break;
        case EAnswer::Skip:
            break;
        }
    }
    if (store.IsOrderSettingsModified() != 0) {
        switch (AskToSave("Order report settings have been modified. Save?")) {
        case EAnswer::Stay:
            return false;
        case EAnswer::Save:
            if (store.SaveOrders(name) != 1) {
                Tell("Can't save order report settings!");
                // This is the last question, so returning at once gives the same answer as
                // clearing verdict would.
                return false;
            }
            break;
        case EAnswer::Skip:
            break;
        }
    }
    return verdict;
}

// ---- label editing

bool CanEditResultLabel(int kind, bool isOpenResult, int runningInstances) {
    // An instance count of 0, meaning unknown, refuses the result's label just as 2 or more does.
    switch (kind) {
    case kGraphItem:
    case kGraph3DItem:
    case kTableItem:
        return true;
    case kResultItem:
        // Another instance may show this result and write its side files under the old name.
        return isOpenResult && runningInstances == 1;
    default:
        return false;
    }
}

// All checks come before the first move, so a refusal leaves the folder and the store as they
// were. The task file moves first because its failure can still end the rename with nothing
// changed. After that the rename is carried through: side files that fail are only reported.
EResultRename RenameResult(CLvxTaskParams& store, const std::string& oldName,
                           const std::string& newName) {
    if (newName.empty() || newName == oldName)
        return EResultRename::Unchanged;
    // The name becomes file names in the folder: a path ("../x") would move the result's files
    // out of it, a pattern character ("a?b") would never be found again.
    if (!IsValidResultName(newName)) {
        Tell(kInvalidResultName, EMessageIcon::Information);
        return EResultRename::NameRefused;
    }
    // Comes after the check of the name, so that only a valid name is turned into a file name and
    // looked up in the folder.
    if (FileExists(MakeTaskFileName(newName)) != 0) {
        Tell("Results with specified name already exist!");
        return EResultRename::NameTaken;
    }
    const std::string folder = ResultsFolder();
    // A name the file system refuses (too long, say) is found before anything moves.
    if (!FolderTakesFile(folder + MakeTaskFileName(newName))) {
        Tell(kInvalidResultName, EMessageIcon::Information);
        return EResultRename::NameRefused;
    }
    if (!RenameFile(folder, MakeTaskFileName(oldName), MakeTaskFileName(newName)))
        return EResultRename::TaskFileFailed;
    // Turns false when a side file stays behind, without stopping the loop, so the remaining side
    // files still get their new name.
    bool whole = true;
    using FMakeName = std::string (*)(const std::string&);
    for (FMakeName make :
         {&MakeGraphsFileName, &MakeGraphs3DFileName, &MakeOrdersFileName, &MakeTablesFileName}) {
        const std::string from = make(oldName);
        // A result need not have every side file, so a missing one is not a failure.
        if (FileExists(from) == 0)
            continue;
        const std::string to = make(newName);
        std::error_code ignored;
        // Clears a leftover side file in the way of the new name. The error is dropped because
        // usually there is nothing to remove, and a real obstacle shows up in the rename that
        // follows.
        std::filesystem::remove(folder + to, ignored);
        if (!RenameFile(folder, from, to))
            whole = false;
    }
    // Done even when a side file failed: the task file already has the new name, and the store
    // must agree with it.
    store.RenameTaskName(oldName, newName);
    return whole ? EResultRename::Renamed : EResultRename::SideFileFailed;
}

// The name is checked against the list before the old one is looked up, so a taken name is
// reported even when the old name is not in the store. Changes only the store; the label in the
// tree and the file on disk are not touched here.
bool RenameStoreGraph(CLvxTaskParams& store, const std::string& oldName,
                      const std::string& newName) {
    if (newName.empty() || newName == oldName)
        return false;
    // One list holds both kinds, and a name is unique over both.
    if (store.HasGraph(newName) != 0) {
        Tell("Graph with specified name already exists!");
        return false;
    }
    const int position = store.FindGraph(oldName);
    if (position == CLvxTaskParams::kNoItem)
        return false;
    CFunctionSet& graph = store.GetGraphAt(position);
    graph.SetName(newName);
    // The graph and the list are marked separately because different rules read them: a selected
    // folder looks at the list's state, a selected graph at the graph's own.
    graph.SetModified(true);
    store.SetGraphsModified(1, 0, 1);
    return true;
}

// Follows the same steps as RenameStoreGraph on the table list. The lists are separate, so a table
// may carry the name of a graph.
bool RenameStoreTable(CLvxTaskParams& store, const std::string& oldName,
                      const std::string& newName) {
    if (newName.empty() || newName == oldName)
        return false;
    if (store.HasTable(newName) != 0) {
        Tell("Table with specified name already exists!");
        return false;
    }
    const int position = store.FindTable(oldName);
    if (position == CLvxTaskParams::kNoItem)
        return false;
    CTable& table = store.GetTableAt(position);
    table.SetName(newName);
    table.SetModified(true);
    store.SetTablesModified(1, 0, 1);
    return true;
}

// ---- drag and drop

bool CanDropResultItem(int draggedKind, int targetKind, int position) {
    // Graphs and tables hold no items of their own, so only the places before and after one are
    // possible. 3D graphs appear in no pair below and therefore cannot be dropped at all.
    if (position == kDropInto)
        return false;
    return (draggedKind == kGraphItem && targetKind == kGraphItem) ||
           (draggedKind == kTableItem && targetKind == kTableItem);
}

// Must run before the tree moves the item, because neighbours are read from the tree's old order.
// Objects are found in the store by the text of their items, so the labels have to match the
// store's names.
bool MoveResultItemInStore(const IResultsTree& tree, CLvxTaskParams& store, TreeHandle item,
                           TreeHandle newParent, const STreePlace& place) {
    const int kind = tree.KindOf(item);
    if (kind != kGraphItem && kind != kTableItem)
        return false;
    // The item would end where it already is, so the list is not marked modified and no needless
    // question about saving follows.
    if (place.kind == STreePlace::kAfter && place.after == item)
        return false;
    const bool graph = kind == kGraphItem;
    const std::string name = tree.TextOf(item);
    // Both lambdas pick the graph or the table list by the dragged kind, so the placement logic
    // below is written once for both.
    auto before = [&](const std::string& other) {
        graph ? store.MoveGraphBefore(name, other) : store.MoveTableBefore(name, other);
    };
    auto after = [&](const std::string& other) {
        graph ? store.MoveGraphAfter(name, other) : store.MoveTableAfter(name, other);
    };
    // A name no object has: before it means first, after it last.
    const std::string none;
    switch (place.kind) {
    case STreePlace::kFirst: {
        const TreeHandle first = tree.FirstChild(newParent);
        // An empty parent offers no neighbour to place the object against.
        if (first == kNoTreeItem)
            return false;
        before(tree.TextOf(first));
        break;
    }
    case STreePlace::kAfter:
        if (tree.KindOf(place.after) == kind) {
            after(tree.TextOf(place.after));
        } else {
            // The item in front is of another kind and has no object in this list, so the object
            // is placed by the item that follows instead.
            TreeHandle next = tree.NextSibling(place.after);
            // The dragged item still stands at its old place and cannot serve as its own
            // neighbour. With children X, A, B, where X is of another kind, dropping A after X
            // finds A first, steps on to B and moves A before B.
            if (next == item)
                next = tree.NextSibling(next);
            if (next != kNoTreeItem)
                before(tree.TextOf(next));
            else
                after(none);
        }
        break;
    case STreePlace::kLast:
        after(none);
        break;
    }
    if (graph)
        store.SetGraphsModified(1, 0, 1);
    else
        store.SetTablesModified(1, 0, 1);
    return true;
}

// ---- the commands of the context menu

namespace {

// The common condition of the menu predicates below: an open result and something selected.
bool Open(const SResultsSelection& s) {
    return s.resultOpen && s.selectedKind != kNoResultItem;
}

// Predicates that accept a single kind pass it twice.
bool Is(const SResultsSelection& s, int a, int b) {
    return Open(s) && (s.selectedKind == a || s.selectedKind == b);
}

const CFunctionSet* CurrentGraph(const CLvxTaskParams& store) {
    // The position may lie outside the list, for instance when nothing is current, so it is
    // checked at both ends. With three graphs, 0 to 2 give a graph, while -1 and 3 give null.
    const int at = store.GetCurrentGraphPosition();
    const auto& graphs = store.GetGraphs();
    return at >= 0 && at < static_cast<int>(graphs.size()) ? &graphs[static_cast<size_t>(at)]
                                                           : nullptr;
}

const CTable* CurrentTable(const CLvxTaskParams& store) {
    const int at = store.GetCurrentTablePosition();
    const auto& tables = store.GetTables();
    return at >= 0 && at < static_cast<int>(tables.size()) ? &tables[static_cast<size_t>(at)]
                                                           : nullptr;
}

// One rule for saving and loading. A folder goes by the modified state of the whole list, whatever
// load says. A single graph goes by the store's current graph, not by the name of the selected
// item, so the current position has to follow the selection.
bool SaveGraphsRule(const SResultsSelection& s, const CLvxTaskParams& store, int folder, int item,
                    bool load) {
    if (!Open(s))
        return false;
    if (s.selectedKind == folder)
        return store.AreGraphsModified() != 0;
    if (s.selectedKind != item)
        return false;
    const CFunctionSet* current = CurrentGraph(store);
    // Loading brings back a saved state, so it also needs a saved name; a new graph that was never
    // saved can be saved but not loaded.
    return current != nullptr && current->IsModified() &&
           (!load || !current->GetSavedName().empty());
}

// The table counterpart of SaveGraphsRule. There is one table folder and one table kind, so these
// are fixed here instead of passed in.
bool SaveTablesRule(const SResultsSelection& s, const CLvxTaskParams& store, bool load) {
    if (!Open(s))
        return false;
    if (s.selectedKind == kTablesFolderItem)
        return store.AreTablesModified() != 0;
    if (s.selectedKind != kTableItem)
        return false;
    const CTable* current = CurrentTable(store);
    return current != nullptr && current->IsModified() &&
           (!load || !current->GetSavedName().empty());
}

} // namespace

bool CanAddGraph(const SResultsSelection& s) {
    return Is(s, kGraphsFolderItem, kGraphItem);
}

bool CanAddGraph3D(const SResultsSelection& s) {
    return Is(s, kGraphs3DFolderItem, kGraph3DItem);
}

bool CanAddTable(const SResultsSelection& s) {
    return Is(s, kTablesFolderItem, kTableItem);
}

bool CanRemoveGraph(const SResultsSelection& s) {
    return Is(s, kGraphItem, kGraphItem);
}

bool CanRemoveGraph3D(const SResultsSelection& s) {
    return Is(s, kGraph3DItem, kGraph3DItem);
}

bool CanRemoveTable(const SResultsSelection& s) {
    return Is(s, kTableItem, kTableItem);
}

bool CanSaveGraphs(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveGraphsRule(s, store, kGraphsFolderItem, kGraphItem, false);
}

bool CanSaveGraphs3D(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveGraphsRule(s, store, kGraphs3DFolderItem, kGraph3DItem, false);
}

bool CanSaveTables(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveTablesRule(s, store, false);
}

bool CanLoadGraphs(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveGraphsRule(s, store, kGraphsFolderItem, kGraphItem, true);
}

bool CanLoadGraphs3D(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveGraphsRule(s, store, kGraphs3DFolderItem, kGraph3DItem, true);
}

bool CanLoadTables(const SResultsSelection& s, const CLvxTaskParams& store) {
    return SaveTablesRule(s, store, true);
}

bool IsSelectedResultModified(const SResultsSelection& s, const CLvxTaskParams& store) {
    // Counts graphs and tables only; modified order settings have a predicate of their own below.
    return Is(s, kResultItem, kResultItem) &&
           (store.AreGraphsModified() != 0 || store.AreTablesModified() != 0);
}

bool CanSaveOrderReportSettings(const SResultsSelection& s, const CLvxTaskParams& store) {
    return Open(s) &&
           (s.selectedKind == kOrdersItem || s.selectedKind == kPictureItem ||
            s.selectedKind == kTableReportItem) &&
           store.IsOrderSettingsModified() != 0;
}

bool CanLoadOrderReportSettings(const SResultsSelection& s, const CLvxTaskParams& store) {
    // Loading discards changes and saving keeps them, so both make sense under the same condition:
    // there are changes.
    return CanSaveOrderReportSettings(s, store);
}

// Does not ask for an open result, unlike the predicates built on Open.
bool IsTableReportShown(const SResultsSelection& s) {
    return s.selectedKind != kNoResultItem && s.tableReportShown;
}

// The range test comes first because the default case answers true: 32900 has no case and is
// available, while 32827 is refused before the switch.
bool IsResultsCommandEnabled(int id, const SResultsSelection& s, const CLvxTaskParams& store) {
    if (id < 32828 || id > 32914)
        return false;
    switch (id) {
    case 32828: // Restore input: the menu was opened on an item
        return s.selectedKind != kNoResultItem;
    case 32829: // Remove and Rename: never while another instance may show the result
    case 32832:
        // An unknown instance count of 0 disables these commands too, as it does label editing.
        return s.resultOpen && s.runningInstances == 1;
    case 32830: // Copy to...
        return s.resultOpen;
    case 32831: // Obtain from...
        return true;
    case 32833: // the full reports, saved and exported
    case 32834:
    case 32835:
    case 32836:
    case 32837:
    case 32838:
        return s.resultOpen;
    case 32839: // the order report settings, loaded and saved
    case 32840:
        // Goes by the store alone, so these two ids do not depend on which item is selected,
        // unlike CanSaveOrderReportSettings.
        return store.IsOrderSettingsModified() != 0;
    case 32841:
        return IsTableReportShown(s);
    case 32842:
    case 32850:
        // Two ids share each of these rules; the rule itself tells a selected folder from a
        // selected graph or table.
        return CanSaveGraphs(s, store);
    case 32843:
    case 32851:
        return CanLoadGraphs(s, store);
    case 32846:
    case 32853:
        return CanSaveTables(s, store);
    case 32847:
    case 32854:
        return CanLoadTables(s, store);
    case 32848: // the removals of a whole folder
    case 32849:
    case 32891:
        // An empty folder has nothing to remove. The flag describes the selected item, whatever
        // its kind.
        return s.selectedHasChildren;
    case 32852:
        return CanRemoveGraph(s);
    case 32855:
        return CanRemoveTable(s);
    case 32889:
    case 32908:
        return CanSaveGraphs3D(s, store);
    case 32909:
    case 32910:
        return CanLoadGraphs3D(s, store);
    case 32914:
        return CanRemoveGraph3D(s);
    default:
        // The add commands among them: each tests its own condition as it runs.
        return true;
    }
}
