/*
 * Keeps a tree of results in step with the document's store and shows the selected item's view in
 * the frame's right pane. Top-level items come from the store's name list. OnSelectionChanged is
 * the hub: it loads a newly selected result into the store, builds its children through CTree (the
 * adapter the tree rules work on), then picks the view. m_openResult marks the item whose children
 * exist, and m_refreshing silences selection handling while the tree is emptied. Menu commands go
 * through kTabCommands, and label edits and drags change the store before the control's own items.
 */
#include "gui/results/results_tab.h"

#include "common/message_reporter.h"
#include "common/ui/menu_resource.h"
#include "gui/core/instance_registry.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/project_doc.h"
#include "gui/core/result_file_names.h"
#include "gui/results/results_menu.h"
#include "gui/shell/lvx_command_ids.h"
#include "gui/shell/lvx_images.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/main_frame_resources.h"
#include "gui/shell/multi_view_splitter.h"
#include "gui/shell/project_view.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include <iterator>

namespace {

// The table report view, whose spreadsheet export the context menu offers.
constexpr int kTableReportViewId = 12;

// The commands of the menus, with the operation each runs; their entries and the predicates
// guarding them are enabled by their rules (HasCommand). What an operation returns is not told
// here: the frame's own commands tell it.
struct STabCommand {
    // A resource id, not a toolkit id: ids from wx events and menus go through ResourceIdOfWx
    // before they are compared with it.
    int id;
    bool (CResultsTab::*run)();
};
// Two ids may share one operation: 32844 and 32856 both add a graph, for example. Both lookups
// scan from the top and stop at the first match, so an id should stand here once. Each id must
// also lie within 32828 to 32914, the range bound in the constructor, or its menu event never
// reaches OnTabCommand.
const STabCommand kTabCommands[] = {
    {32828, &CResultsTab::RestoreInput},
    {32829, &CResultsTab::RemoveResult},
    {32830, &CResultsTab::CopyResultsFilesTo},
    {32831, &CResultsTab::ObtainResultsFile},
    {CResultsTab::kRenameCommand, &CResultsTab::RenameSelected},
    {32834, &CResultsTab::SaveFarFieldReport},
    {32833, &CResultsTab::SaveNearFieldReport},
    {32835, &CResultsTab::SaveInputReport},
    {32836, &CResultsTab::ExportFarFieldReport},
    {32837, &CResultsTab::ExportNearFieldReport},
    {32838, &CResultsTab::ExportInputReport},
    {32839, &CResultsTab::LoadOrderReportSettings},
    {32840, &CResultsTab::SaveOrderReportSettings},
    {32841, &CResultsTab::ExportTableReport},
    {32844, &CResultsTab::AddGraph},
    {32856, &CResultsTab::AddGraph},
    {32845, &CResultsTab::AddTable},
    {32857, &CResultsTab::AddTable},
    {32888, &CResultsTab::AddGraph3D},
    {32913, &CResultsTab::AddGraph3D},
    {32842, &CResultsTab::SaveGraphs},
    {32850, &CResultsTab::SaveGraphs},
    {32843, &CResultsTab::LoadGraphs},
    {32851, &CResultsTab::LoadGraphs},
    {32846, &CResultsTab::SaveTables},
    {32853, &CResultsTab::SaveTables},
    {32847, &CResultsTab::LoadTables},
    {32854, &CResultsTab::LoadTables},
    {32889, &CResultsTab::SaveGraphs3D},
    {32908, &CResultsTab::SaveGraphs3D},
    {32909, &CResultsTab::LoadGraphs3D},
    {32910, &CResultsTab::LoadGraphs3D},
    {32848, &CResultsTab::RemoveAllGraphs},
    {32849, &CResultsTab::RemoveAllTables},
    {32891, &CResultsTab::RemoveAllGraphs3D},
    {32852, &CResultsTab::RemoveGraph},
    {32855, &CResultsTab::RemoveTable},
    {32914, &CResultsTab::RemoveGraph3D},
};

// Store texts are UTF-8 and this is the way into the control; utf8_string() is the way back.
// FromUTF8 gives an empty string for bytes that are not valid UTF-8.
wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text);
}

void Tell(const std::string& text) {
    ReportMessage(text, "Lumavex", EMessageIcon::Warning);
}

} // namespace

// The rules' tree on this control: handles are the control's items, the top level the hidden
// root, icon ids the image list's indices, the kind the item value's top byte.
class CResultsTab::CTree : public IResultsTree {
public:
    explicit CTree(CResultsTab& tab) : m_tab(tab) {}

    // kNoTreeItem as the parent means the hidden root, so it yields the first result. The cookie
    // is dropped because callers go on with NextSibling instead of wx's cookie iteration.
    TreeHandle FirstChild(TreeHandle parent) const override {
        wxTreeItemIdValue cookie;
        return HandleOf(m_tab.GetFirstChild(Under(parent), cookie));
    }
    TreeHandle NextSibling(TreeHandle item) const override {
        return item == kNoTreeItem ? kNoTreeItem : HandleOf(m_tab.GetNextSibling(ItemOf(item)));
    }
    // The hidden root is turned into kNoTreeItem, the reverse of Under, so code walking upwards
    // ends at "no item" and never handles the root itself.
    TreeHandle Parent(TreeHandle item) const override {
        if (item == kNoTreeItem)
            return kNoTreeItem;
        const wxTreeItemId parent = m_tab.GetItemParent(ItemOf(item));
        return parent == m_tab.GetTopLevel() ? kNoTreeItem : HandleOf(parent);
    }
    int KindOf(TreeHandle item) const override { return m_tab.GetItemKind(ItemOf(item)); }
    std::string TextOf(TreeHandle item) const override {
        return item == kNoTreeItem ? std::string() : m_tab.GetItemText(ItemOf(item)).utf8_string();
    }
    void SetText(TreeHandle item, const std::string& text) override {
        if (item != kNoTreeItem)
            m_tab.SetItemText(ItemOf(item), ToWx(text));
    }
    // With no item to follow, the new one goes to the end of its parent. Otherwise it lands
    // directly after that sibling.
    TreeHandle Insert(TreeHandle parent, TreeHandle after, const std::string& text, int icon,
                      int selectedIcon, int kind) override {
        const STreePlace place =
            after == kNoTreeItem ? STreePlace::Last() : STreePlace::After(after);
        const wxTreeItemId item = m_tab.InsertItemAt(Under(parent), place, ToWx(text), Image(icon),
                                                     Image(selectedIcon), 0);
        // The item is created with value 0 and gets its kind only here; until then GetItemKind
        // reads 0 for it.
        m_tab.SetItemKind(item, kind);
        return HandleOf(item);
    }
    void Delete(TreeHandle item) override {
        if (item != kNoTreeItem)
            m_tab.Delete(ItemOf(item));
    }
    // Only the normal and selected images are set; wx falls back on these for the expanded states.
    void SetIcons(TreeHandle item, int icon, int selectedIcon) override {
        if (item == kNoTreeItem)
            return;
        m_tab.SetItemImage(ItemOf(item), Image(icon), wxTreeItemIcon_Normal);
        m_tab.SetItemImage(ItemOf(item), Image(selectedIcon), wxTreeItemIcon_Selected);
    }
    void Expand(TreeHandle item) override {
        if (item != kNoTreeItem)
            m_tab.Expand(ItemOf(item));
    }
    void Collapse(TreeHandle item) override {
        if (item != kNoTreeItem)
            m_tab.Collapse(ItemOf(item));
    }
    TreeHandle Selected() const override { return HandleOf(m_tab.GetSelection()); }
    void Select(TreeHandle item) override {
        if (item != kNoTreeItem)
            m_tab.SelectItem(ItemOf(item));
    }

private:
    wxTreeItemId Under(TreeHandle parent) const {
        return parent == kNoTreeItem ? m_tab.GetTopLevel() : ItemOf(parent);
    }
    // Translates an icon id into an index of the image list. Without a list, or with one of
    // another class, the cast gives null and -1 tells wx to draw no image.
    int Image(int icon) const {
        const auto* images = dynamic_cast<const CLvxImages*>(m_tab.GetImageList());
        return images != nullptr ? images->IndexOf(icon) : -1;
    }

    CResultsTab& m_tab;
};

// CTree only stores the reference it is given, so passing *this before the constructor body has
// run is fine. The range form of Bind takes every id between the two ends, and OnTabCommand lets
// through those the tab does not run.
CResultsTab::CResultsTab(CProjectView* parent, wxWindowID id, long style, FDocumentSource document)
    : CProjectTab(parent, id, style), m_tree(std::make_unique<CTree>(*this)),
      m_document(std::move(document)) {
    SetHelpTopic(kHelpTopic);
    Bind(wxEVT_MENU, &CResultsTab::OnTabCommand, this, WxIdOfResource(32828),
         WxIdOfResource(32914));
    Bind(wxEVT_TREE_SEL_CHANGED, &CResultsTab::OnTreeSelChanged, this);
    Bind(wxEVT_SHOW, &CResultsTab::OnTreeShow, this);
}

// Defined here and not in the header because unique_ptr needs the complete CTree to delete it.
CResultsTab::~CResultsTab() = default;

// ---- what the tab reaches

CProjectDoc* CResultsTab::GetDocument() const {
    // The fallback to the active document applies only when no source function was given. A source
    // that returns null means no document, and the active one is not tried.
    return m_document ? m_document() : GetActiveProjectDoc();
}

CLvxTaskParams* CResultsTab::GetStore() const {
    CProjectDoc* document = GetDocument();
    return document != nullptr ? &document->GetTaskParams() : nullptr;
}

IResultsTree& CResultsTab::Tree() {
    return *m_tree;
}

CMainFrame* CResultsTab::GetFrame() const {
    // The const_cast is there because wxGetTopLevelParent takes a non-const window. The result is
    // null when the top-level window is not a CMainFrame, so callers check it.
    return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(const_cast<CResultsTab*>(this)));
}

bool CResultsTab::IsCurrentTab() const {
    const auto* view = dynamic_cast<const CProjectView*>(GetParent());
    return view != nullptr && view->GetCurSel() == CProjectView::kResultsTab;
}

// Reads bits 31 to 24 of the value: 0x05000000 gives kind 5.
int CResultsTab::GetItemKind(const wxTreeItemId& item) const {
    return static_cast<int>((GetItemValue(item) >> 24) & 0xFFu);
}

// Kind 5 is stored as 0x05000000. The whole value is replaced, so anything held in the lower 24
// bits is lost. The cast to uint32_t comes before the shift because a kind of 128 or more would
// overflow a signed int.
void CResultsTab::SetItemKind(const wxTreeItemId& item, int kind) {
    SetItemValue(item, static_cast<std::uintptr_t>(static_cast<uint32_t>(kind & 0xFF) << 24));
}

wxTreeItemId CResultsTab::FindChildOfKind(int kind) const {
    if (!m_openResult.IsOk())
        return wxTreeItemId();
    return ItemOf(::FindChildOfKind(*m_tree, HandleOf(m_openResult), kind));
}

SResultsSelection CResultsTab::GetSelectionState(bool countInstances) const {
    // With no frame or splitter, shown stays 0, which differs from kTableReportViewId, so
    // tableReportShown is false. Unless countInstances is set, runningInstances keeps the struct's
    // initial value and must not be relied on.
    SResultsSelection s;
    s.resultOpen = m_openResult.IsOk();
    const wxTreeItemId selected = GetSelection();
    s.selectedKind = selected.IsOk() ? GetItemKind(selected) : kNoResultItem;
    s.selectedHasChildren = selected.IsOk() && ItemHasChildren(selected);
    if (CMainFrame* frame = GetFrame()) {
        int shown = 0;
        if (AW_CMultiViewSplitter* split = frame->GetMainSplitter())
            split->GetCurrentView(0, 1, &shown);
        s.tableReportShown = shown == kTableReportViewId;
    }
    if (countInstances)
        s.runningInstances = CountRunningInstances();
    return s;
}

// ---- the list

void CResultsTab::RefreshResultsList() {
    RefreshResultsList(nullptr);
}

void CResultsTab::RefreshResultsList(CProjectDoc* document) {
    // While the flag is set, CanChangeSelection agrees without asking to save and
    // OnSelectionChanged does nothing, so emptying the tree neither prompts the user nor opens a
    // result.
    m_refreshing = 1;
    Unselect();
    DeleteAllItems();
    // The id names an item that has just been deleted, and it must not survive into later
    // comparisons or HandleOf calls.
    m_openResult = wxTreeItemId();
    m_refreshing = 0;
    // Looked up after the tree is emptied, so that with no document the tab is left blank instead
    // of showing old results.
    if (document == nullptr)
        document = GetDocument();
    if (document == nullptr)
        return;
    // The list shows the results that could be read, whatever the folder held besides.
    document->ReloadResultsList();
    BuildItemsFromStore(document->GetTaskParams());
}

void CResultsTab::RebuildResultItems() {
    if (CLvxTaskParams* store = GetStore())
        BuildItemsFromStore(*store);
}

// Clears the tree itself because RebuildResultItems comes here directly, without the rescan of
// RefreshResultsList.
void CResultsTab::BuildItemsFromStore(CLvxTaskParams& store) {
    m_refreshing = 1;
    Unselect();
    DeleteAllItems();
    m_openResult = wxTreeItemId();
    m_refreshing = 0;
    store.RebuildNameList();
    const size_t count = store.GetNames().size();
    wxTreeItemId current;
    for (size_t i = 0; i < count; ++i) {
        // Each call hands out the next name of the list just rebuilt, so it must run exactly once
        // per item, with no early exit or second call inside the loop.
        const std::string name = store.TakeNextListedName();
        const TreeHandle item = m_tree->Insert(kNoTreeItem, kNoTreeItem, name, kClosedResultIcon,
                                               kClosedResultIcon, kResultItem);
        // Should a name occur twice, the first item with it is taken as the current result.
        if (name == store.GetTaskName() && !current.IsOk())
            current = ItemOf(item);
    }
    if (!current.IsOk()) {
        // A name left from an earlier build could otherwise make a later selection skip LoadAll.
        m_freshResult.clear();
        return;
    }
    // The store holds that result as it was just read: selecting it opens it without reading
    // it again.
    m_freshResult = store.GetTaskName();
    // m_freshResult has to be set before this, as the selection handler reads it. The direct call
    // that follows opens the result now, without waiting for a delayed notification; a later one
    // finds the item already open and does not load it again.
    SelectItem(current);
    OnSelectionChanged();
}

// The refresh flag is tested when the event arrives, because it is already back to 0 by the time a
// deferred call runs.
void CResultsTab::OnTreeSelChanged(wxTreeEvent& event) {
    // A hidden tab's selection still opens its result (the base shows views only for a shown
    // tab, after a delay).
    if (!IsShown() && m_refreshing == 0)
        CallAfter([this] { OnSelectionChanged(); });
    // Skipping passes the event on, so that other handlers, the base's among them, still see it.
    event.Skip();
}

void CResultsTab::OnTreeShow(wxShowEvent& event) {
    // Chosen with nothing selected, the tab shows the blank view instead of the last tab's.
    if (event.IsShown())
        CallAfter([this] {
            // The selection is checked when the deferred call runs, so one made between the show
            // event and now is respected.
            if (!GetSelection().IsOk())
                OnSelectionChanged();
        });
    event.Skip();
}

// Works in two stages: first it opens the result if another result item was selected, then it
// shows the view for whatever is selected. The first stage may delete the item, and the second
// then treats the selection as empty. Selecting a child of the open result skips the first stage.
// It can run repeatedly for the same selection without loading again.
void CResultsTab::OnSelectionChanged() {
    if (m_refreshing != 0)
        return;
    CMainFrame* frame = GetFrame();
    CLvxTaskParams* store = GetStore();
    if (frame == nullptr || store == nullptr)
        return;
    wxTreeItemId selected = GetSelection();
    if (selected.IsOk() && GetItemKind(selected) == kResultItem && selected != m_openResult) {
        const std::string name = GetItemText(selected).utf8_string();
        // Both names must agree: the item has to be the one built as fresh, and the store must
        // still hold that result. Otherwise the files are read.
        const bool fresh = name == m_freshResult && name == store->GetTaskName();
        // The shortcut is good for one opening only; coming back to this result later loads it
        // from its files.
        m_freshResult.clear();
        if (FileExists(MakeTaskFileName(name)) == 0) {
            // Deleted outside the program: the item goes silently.
            if (store->ForgetTaskName(name) != RESULT_OK)
                Tell("Error in results management");
            // Once the item is gone the id is reset, so the kind below becomes kNoResultItem and
            // the pane gets the empty view.
            Delete(selected);
            selected = wxTreeItemId();
        } else if (fresh || store->LoadAll(name) == RESULT_OK) {
            // The previous result's item is closed only after the new one has loaded, and before
            // m_openResult moves on, since the old id is needed to find its children.
            CloseResultItem(*m_tree, HandleOf(m_openResult));
            m_openResult = selected;
            BuildResultChildren(*m_tree, HandleOf(selected), *store);
        } else {
            Tell("Error: can't load results");
            Delete(selected);
            selected = wxTreeItemId();
        }
    }
    // Read after the opening stage, which may have invalidated the selected item.
    const int kind = selected.IsOk() ? GetItemKind(selected) : kNoResultItem;
    AW_CMultiViewSplitter* split = frame->GetMainSplitter();
    if (IsCurrentTab() && split != nullptr) {
        if (!selected.IsOk()) {
            split->ShowView(CMainFrame::kEmptyViewId);
        } else {
            // The row can be null for a kind without an entry, in which case nothing is expanded.
            const SResultItemRow* row = ResultItemRow(kind);
            if (row != nullptr && row->expands)
                Expand(selected);
            // The item's text is the key by which the store finds the graph or table, so labels
            // and store names must stay equal. The position is set before ShowView, so that the
            // view is shown with the selected object already current.
            const std::string text = GetItemText(selected).utf8_string();
            if (kind == kGraphItem || kind == kGraph3DItem)
                store->SetCurrentGraphPosition(store->FindGraph(text));
            else if (kind == kTableItem)
                store->SetCurrentTablePosition(store->FindTable(text));
            split->ShowView(ResultItemView(kind));
        }
    }
    if (m_openResult.IsOk())
        UpdateGroupIcons(*m_tree, HandleOf(m_openResult), kind);
    // Refresh only marks the control for repainting; Update paints it at once.
    Refresh();
    Update();
}

// ---- IResultsTab

void CResultsTab::AddResultItem(const std::string& name) {
    CLvxTaskParams* store = GetStore();
    // Listed first, so that the store follows a later rename and saves of the result.
    if (store == nullptr || store->AddSavedTaskName(name) != RESULT_OK)
        return;
    // For an empty tree the full refresh is used, since it also selects and opens the store's
    // current result, which a bare insertion would not.
    if (!GetFirstTopItem().IsOk()) {
        RefreshResultsList();
        return;
    }
    // Saving under a name already listed must not give a second item, so the top level is searched
    // first.
    for (TreeHandle item = m_tree->FirstChild(kNoTreeItem); item != kNoTreeItem;
         item = m_tree->NextSibling(item))
        if (m_tree->TextOf(item) == name)
            return;
    m_tree->Insert(kNoTreeItem, kNoTreeItem, name, kClosedResultIcon, kClosedResultIcon,
                   kResultItem);
}

void CResultsTab::ReloadFolder(int folderKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId folder = FindChildOfKind(folderKind);
    if (store == nullptr || !folder.IsOk())
        return;
    // The items below the folder are about to be made again, so the selection is moved to the
    // folder, which stays.
    if (GetSelection() != folder)
        SelectItem(folder);
    const std::string name = store->GetTaskName();
    // The reads replace the graphs of their kind, or the whole table list, and leave the
    // store's list as it was when the file is damaged: the items follow the store either way.
    if (folderKind == kGraphsFolderItem)
        store->LoadGraphs(name);
    else if (folderKind == kGraphs3DFolderItem)
        store->LoadGraphs3D(name);
    else
        store->LoadTables(name);
    RebuildFolder(folderKind);
}

// Unlike ReloadFolder it reads no file and does not move the selection itself: it is for changes
// already made in the store.
void CResultsTab::RebuildFolder(int folderKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId folder = FindChildOfKind(folderKind);
    if (store == nullptr || !folder.IsOk())
        return;
    RebuildFolderItems(*m_tree, HandleOf(folder), *store);
    Expand(folder);
}

void CResultsTab::ReloadGraphsItems() {
    ReloadFolder(kGraphsFolderItem);
}

void CResultsTab::ReloadGraphs3DItems() {
    ReloadFolder(kGraphs3DFolderItem);
}

void CResultsTab::ReloadTablesItems() {
    ReloadFolder(kTablesFolderItem);
}

void CResultsTab::ReloadOrderReportItems() {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk())
        return;
    // Any return other than 1 leaves the items and the shown view as they are.
    if (store->LoadOrders(store->GetTaskName()) != 1)
        return;
    ShowOrderItemsAgain();
}

void CResultsTab::ShowOrderItemsAgain() {
    const wxTreeItemId selected = GetSelection();
    if (!selected.IsOk())
        return;
    const int kind = GetItemKind(selected);
    if (kind == kOrdersItem) {
        Expand(selected);
    } else if (kind == kPictureItem || kind == kTableReportItem) {
        // A new item in its place, selected, shows its view again with the settings read.
        const SResultItemRow* row = ResultItemRow(kind);
        // The replacement goes directly after the old item under the same parent and takes the
        // selection before the old one is deleted. Selecting the old item again would bring no
        // change event, and deleting it first would leave the control to settle the selection by
        // itself.
        const TreeHandle fresh =
            m_tree->Insert(HandleOf(GetItemParent(selected)), HandleOf(selected), row->text,
                           row->icon, row->selectedIcon, kind);
        SelectItem(ItemOf(fresh));
        Delete(selected);
    }
}

// This predicate and the ones after it up to CanSaveTables ask HasCommand for one id of the
// operation, even where a second id runs it too. The leading :: picks the free rule function,
// which the member of the same name would otherwise hide.
bool CResultsTab::CanAddGraph() const {
    return HasCommand(32844) && ::CanAddGraph(GetSelectionState());
}

bool CResultsTab::CanAddTable() const {
    return HasCommand(32845) && ::CanAddTable(GetSelectionState());
}

bool CResultsTab::CanAddGraph3D() const {
    return HasCommand(32888) && ::CanAddGraph3D(GetSelectionState());
}

bool CResultsTab::CanRemoveGraph() const {
    return HasCommand(32852) && ::CanRemoveGraph(GetSelectionState());
}

bool CResultsTab::CanRemoveTable() const {
    return HasCommand(32855) && ::CanRemoveTable(GetSelectionState());
}

bool CResultsTab::CanRemoveGraph3D() const {
    return HasCommand(32914) && ::CanRemoveGraph3D(GetSelectionState());
}

// The load and save predicates also pass the store to their rule, so they are false without a
// document.
bool CResultsTab::CanLoadGraphs() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32843) && ::CanLoadGraphs(GetSelectionState(), *store);
}

bool CResultsTab::CanLoadGraphs3D() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32909) && ::CanLoadGraphs3D(GetSelectionState(), *store);
}

bool CResultsTab::CanLoadTables() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32847) && ::CanLoadTables(GetSelectionState(), *store);
}

bool CResultsTab::CanSaveGraphs() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32842) && ::CanSaveGraphs(GetSelectionState(), *store);
}

bool CResultsTab::CanSaveGraphs3D() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32889) && ::CanSaveGraphs3D(GetSelectionState(), *store);
}

bool CResultsTab::CanSaveTables() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && HasCommand(32846) && ::CanSaveTables(GetSelectionState(), *store);
}

bool CResultsTab::IsSelectedResultModified() const {
    const CLvxTaskParams* store = GetStore();
    return store != nullptr && ::IsSelectedResultModified(GetSelectionState(), *store);
}

bool CResultsTab::IsCommandEnabled(int commandId) const {
    const CLvxTaskParams* store = GetStore();
    if (store == nullptr || !HasCommand(commandId))
        return false;
    // The instance table is read only for the two commands that ask it.
    const bool count = commandId == 32829 || commandId == kRenameCommand;
    // Only commands 32829 and 32832 get a real instance count; a rule for another id that starts
    // to use runningInstances must be added to the condition above.
    return IsResultsCommandEnabled(commandId, GetSelectionState(count), *store);
}

// ---- the tab's commands

bool CResultsTab::HasCommand(int commandId) const {
    for (const STabCommand& command : kTabCommands)
        if (command.id == commandId)
            return true;
    return false;
}

// True means the command belongs to the tab, not that it succeeded: the operation's own result is
// dropped.
bool CResultsTab::RunTabCommand(int commandId) {
    for (const STabCommand& command : kTabCommands)
        if (command.id == commandId) {
            (void)(this->*command.run)();
            return true;
        }
    return false;
}

// An id in the bound range that the table lacks is skipped, so the event goes on to the parent
// windows.
void CResultsTab::OnTabCommand(wxCommandEvent& event) {
    if (!RunTabCommand(ResourceIdOfWx(event.GetId())))
        event.Skip();
}

// Returns true once the editor has been asked for, which is before any renaming. The new text is
// dealt with later, in ApplyLabelEdit.
bool CResultsTab::RenameSelected() {
    const wxTreeItemId selected = GetSelection();
    if (!selected.IsOk())
        return false;
    SetFocus();
    EditLabel(selected);
    return true;
}

// ---- the control's hooks

bool CResultsTab::CanChangeSelection(const wxTreeItemId&, const wxTreeItemId& newItem) {
    if (m_refreshing != 0)
        return true;
    // Moves that stay within the open result pass without a question. Otherwise
    // SaveBeforeLeavingResult decides, and a false from it keeps the old selection.
    if (!LeavesOpenResult(m_openResult.IsOk(), GetItemKind(newItem), newItem == m_openResult))
        return true;
    CLvxTaskParams* store = GetStore();
    return store == nullptr || SaveBeforeLeavingResult(*store);
}

// Both must agree: the base's general check comes first, and the rule on the dragged and target
// kinds is asked only if that passes.
bool CResultsTab::CanDrop(const wxTreeItemId& target, int position) {
    return CProjectTab::CanDrop(target, position) &&
           CanDropResultItem(GetItemKind(GetDraggedItem()), GetItemKind(target), position);
}

wxTreeItemId CResultsTab::MoveItem(const wxTreeItemId& item, const wxTreeItemId& newParent,
                                   const STreePlace& place) {
    // Dropping an item directly after itself changes nothing, so neither the store nor the tree is
    // touched.
    if (place.kind == STreePlace::kAfter && place.after == HandleOf(item))
        return item;
    // The store's list is reordered first, while the handles still describe the tree before the
    // move. Callers should go on with the returned id, not the one passed in.
    if (CLvxTaskParams* store = GetStore())
        MoveResultItemInStore(*m_tree, *store, HandleOf(item), HandleOf(newParent), place);
    return CProjectTab::MoveItem(item, newParent, place);
}

bool CResultsTab::CanEditLabel(const wxTreeItemId& item) {
    const int kind = GetItemKind(item);
    // Running instances matter only for renaming a result, so for other kinds they are not counted
    // and 0 is passed.
    const int instances = kind == kResultItem ? CountRunningInstances() : 0;
    return CanEditResultLabel(kind, item.IsOk() && item == m_openResult, instances);
}

wxString CResultsTab::GetEditLabel(const wxTreeItemId& item) {
    const wxString text = GetItemText(item);
    // Kept because graphs and tables are renamed by their old name, which ApplyLabelEdit needs
    // once the editor holds the new text.
    m_labelAtEditStart = text.utf8_string();
    return text;
}

// Renames in the store first and sets the item's text only if that worked. A cancelled, empty or
// unchanged text is ignored: editing "A" to "A" never reaches the store.
void CResultsTab::ApplyLabelEdit(const wxTreeEvent& edit) {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk() || edit.IsEditCancelled())
        return;
    const std::string text = edit.GetLabel().utf8_string();
    const wxTreeItemId item = edit.GetItem();
    if (text.empty() || text == m_labelAtEditStart || !item.IsOk())
        return;
    bool renamed = false;
    switch (GetItemKind(item)) {
    case kResultItem: {
        // RenameResult is given the store's current task name, so renaming through any other item
        // would hit the wrong result.
        if (item != m_openResult)
            return;
        EResultRename outcome;
        {
            // The inner scope restores the normal cursor as soon as the rename returns.
            wxBusyCursor wait;
            outcome = RenameResult(*store, store->GetTaskName(), text);
        }
        // SideFileFailed counts as renamed too, so the label takes the new name in that case as
        // well.
        renamed = outcome == EResultRename::Renamed || outcome == EResultRename::SideFileFailed;
        break;
    }
    case kGraphItem:
    case kGraph3DItem:
        // Both graph kinds are renamed by the same call, looked up by the old name alone.
        renamed = RenameStoreGraph(*store, m_labelAtEditStart, text);
        break;
    case kTableItem:
        renamed = RenameStoreTable(*store, m_labelAtEditStart, text);
        break;
    default:
        break;
    }
    if (renamed)
        SetItemText(item, ToWx(text));
}

void CResultsTab::OnContextMenu(const wxPoint& screenPoint, const wxTreeItemId& item) {
    // A click on no item is passed as kNoResultItem, so an empty tree can still get a popup.
    const int popup = ResultItemPopup(item.IsOk() ? GetItemKind(item) : kNoResultItem);
    // Anything below 1 means the kind has no menu here; index 0 is the column menu of the table
    // views.
    if (popup < kResultsMenuFirstPopup)
        return;
    // The click selected the item; its result opens before the entries are weighed.
    if (IsSelectionPending())
        OnSelectionChanged();
    const std::vector<SMenuItem>& entries = ResultsMenuPopup(popup).popup;
    std::unique_ptr<wxMenu> menu(MakeMenu(entries, LumavexToolkitIds(), CommandPrompt));
    CMainFrame* frame = GetFrame();
    // As the frame enables and runs the command, so that what the menu offers runs.
    for (int id : MenuCommands(entries))
        menu->Enable(WxIdOfResource(id),
                     frame != nullptr ? frame->IsCommandEnabled(id) : IsCommandEnabled(id));
    // The choice comes back as a toolkit id, with wxID_NONE when the menu was closed without one,
    // and must be turned back into a resource id before it is run.
    const int chosen = TrackPopupMenu(*menu, ScreenToClient(screenPoint));
    if (chosen == wxID_NONE)
        return;
    const int id = ResourceIdOfWx(chosen);
    // With a frame, the command takes the same route as from the main menu. Without one, the tab
    // checks its own rule again and runs the command itself.
    if (frame != nullptr)
        frame->RunCommand(id);
    else if (IsCommandEnabled(id))
        RunTabCommand(id);
}
