// The results commands of CResultsTab: adding, removing, loading and saving graphs, 3D graphs,
// tables and the order report settings; the full reports; copying and obtaining results.
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"
#include "gui/core/result_file_names.h"
#include "gui/core/spreadsheet_export.h"
#include "gui/graphs/lvx_graph_dialog.h"
#include "gui/results/lvx_table_dialog.h"
#include "gui/results/results_commands_rules.h"
#include "gui/results/results_tab.h"
#include "gui/shell/command_forwarding.h"
#include "gui/shell/lvx_file_dialog.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/multi_view_splitter.h"
#include "reports/step_reports.h"

#include <wx/utils.h>

#include <ctime>

namespace {

// The table report view, which exports itself.
constexpr int kTableReportView = 12;
// The Table Report popup built in results_menu.cpp carries this same number on its "Export to
// XLS..." entry, so the two have to change together.
constexpr int kExportTableReportCommand = 32841;
// The sync command that announces a new result to the other instances.
constexpr int32_t kSyncResultAdded = 1;

// The item kind of a folder's objects.
int ItemKindOf(int folderKind) {
    // Kinds other than the two graph folders fall through to the table item, so an unknown folder
    // kind is not reported. AddToFolder, LoadOf and SaveOf are handed one of the three folder
    // kinds, which keeps that default correct.
    switch (folderKind) {
    case kGraphsFolderItem:
        return kGraphItem;
    case kGraphs3DFolderItem:
        return kGraph3DItem;
    default:
        return kTableItem;
    }
}

// The default also takes in kinds that are not items at all: a selected graphs folder, for one,
// maps to the tables folder. The answer alone therefore does not prove that the selection is a
// table; SaveOf tests the item kind as well.
int FolderKindOf(int itemKind) {
    switch (itemKind) {
    case kGraphItem:
        return kGraphsFolderItem;
    case kGraph3DItem:
        return kGraphs3DFolderItem;
    default:
        return kTablesFolderItem;
    }
}

// The callers pass this on to functions that join file names straight to it, so the path has to
// end with '/'.
std::string ResultsFolder() {
    std::string folder;
    GetResultsFolder(folder);
    return folder;
}

} // namespace

// ---- adding

bool CResultsTab::AddGraph() {
    // The Can... rule runs first and stops the command before a dialog opens. A false result may
    // mean either that the command was not allowed or that adding failed.
    return CanAddGraph() && AddToFolder(kGraphsFolderItem);
}

bool CResultsTab::AddTable() {
    return CanAddTable() && AddToFolder(kTablesFolderItem);
}

bool CResultsTab::AddGraph3D() {
    return CanAddGraph3D() && AddToFolder(kGraphs3DFolderItem);
}

// Runs the dialog for the folder's kind, gives the result to the store and only then adds the tree
// item, so an object the store turns down gets no item. A cancelled dialog counts as handled and
// returns true; false means a missing store or folder, or a refusal by the store.
bool CResultsTab::AddToFolder(int folderKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId folder = FindChildOfKind(folderKind);
    if (store == nullptr || !folder.IsOk())
        return false;
    std::string name;
    if (folderKind == kTablesFolderItem) {
        CLvxTableDialog dialog(nullptr, store);
        if (dialog.ShowModal() != wxID_OK)
            return true;
        if (store->AddTable(dialog.GetTable()) != 1)
            return false;
        name = dialog.GetTable().GetName();
    } else if (folderKind == kGraphsFolderItem) {
        CLvxGraphDialog dialog(nullptr, store);
        if (dialog.ShowModal() != wxID_OK)
            return true;
        if (store->AddGraph(dialog.GetGraph()) != 1)
            return false;
        name = dialog.GetGraph().GetName();
    } else {
        CLvxGraphDialog3D dialog(nullptr, store);
        // The kind is set before the dialog is shown, so the dialog already works on a graph
        // marked as 3D.
        dialog.GetGraph().SetKind("Graph 3D");
        if (dialog.ShowModal() != wxID_OK)
            return true;
        if (store->AddGraph3D(dialog.GetGraph()) != 1)
            return false;
        name = dialog.GetGraph().GetName();
    }
    // The row supplies the icons and the item kind. Later commands recognise the item by that
    // kind, so it must match the folder: a graphs folder gets graph items, and so on.
    const SResultItemRow* row = ResultItemRow(ItemKindOf(folderKind));
    Tree().Insert(HandleOf(folder), kNoTreeItem, name, row->icon, row->selectedIcon, row->kind);
    Expand(folder);
    return true;
}

// ---- removing

bool CResultsTab::RemoveGraph() {
    return CanRemoveGraph() && RemoveSelected(kGraphItem);
}

bool CResultsTab::RemoveTable() {
    return CanRemoveTable() && RemoveSelected(kTableItem);
}

bool CResultsTab::RemoveGraph3D() {
    return CanRemoveGraph3D() && RemoveSelected(kGraph3DItem);
}

// The tree is changed first and the store second, with the name as the only link between them. The
// return value tells whether the store removed an object of that name; by then the item is already
// gone from the tree.
bool CResultsTab::RemoveSelected(int itemKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId selected = GetSelection();
    if (store == nullptr || !selected.IsOk() || GetItemKind(selected) != itemKind)
        return false;
    // The name has to be read before Delete, because the item's text goes away with the item and
    // the store is searched by name.
    const std::string name = GetItemText(selected).utf8_string();
    // Selecting the successor first means the deleted item is no longer the selected one. Among A,
    // B and C, removing B selects C, removing C selects B, and removing an only child selects its
    // folder.
    Tree().Select(SelectionAfterRemoval(Tree(), HandleOf(selected)));
    Delete(selected);
    if (itemKind == kTableItem) {
        store->SetTablesModified(1, 0, 1);
        return store->RemoveTable(name) == 1;
    }
    store->SetGraphsModified(1, 0, 1);
    return (itemKind == kGraphItem ? store->RemoveGraph(name) : store->RemoveGraph3D(name)) == 1;
}

bool CResultsTab::RemoveAllGraphs() {
    return RemoveAllOf(kGraphsFolderItem);
}

bool CResultsTab::RemoveAllTables() {
    return RemoveAllOf(kTablesFolderItem);
}

bool CResultsTab::RemoveAllGraphs3D() {
    return RemoveAllOf(kGraphs3DFolderItem);
}

// With no store or no open result there is nothing to remove and the answer is true, whereas a
// missing or empty folder gives false. The loop stops at the first object the store does not
// remove; the items after it stay in the tree, and the modified marks are already set by then.
bool CResultsTab::RemoveAllOf(int folderKind) {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk())
        return true;
    const wxTreeItemId folder = FindChildOfKind(folderKind);
    if (!folder.IsOk())
        return false;
    const wxTreeItemId selected = GetSelection();
    // Moving the selection up to the folder keeps the loop below from deleting the selected item,
    // which would make the tree choose a new selection by itself.
    if (selected.IsOk() && GetItemParent(selected) == folder)
        SelectItem(folder);
    if (!ItemHasChildren(folder))
        return false;
    if (folderKind == kTablesFolderItem)
        store->SetTablesModified(1, 0, 1);
    else
        store->SetGraphsModified(1, 0, 1);
    wxTreeItemIdValue cookie;
    // Each pass asks for the first child again instead of using GetNextChild, since Delete has
    // just removed the item the cookie walk stood on. Three children take three passes, and the
    // loop ends because every pass shortens the folder by one.
    for (wxTreeItemId child = GetFirstChild(folder, cookie); child.IsOk();
         child = GetFirstChild(folder, cookie)) {
        const std::string name = GetItemText(child).utf8_string();
        Delete(child);
        const int removed = folderKind == kTablesFolderItem   ? store->RemoveTable(name)
                            : folderKind == kGraphsFolderItem ? store->RemoveGraph(name)
                                                              : store->RemoveGraph3D(name);
        if (removed != 1)
            return false;
    }
    return true;
}

// ---- loading and saving

bool CResultsTab::LoadGraphs() {
    return CanLoadGraphs() && LoadOf(kGraphsFolderItem);
}

bool CResultsTab::LoadGraphs3D() {
    return CanLoadGraphs3D() && LoadOf(kGraphs3DFolderItem);
}

bool CResultsTab::LoadTables() {
    return CanLoadTables() && LoadOf(kTablesFolderItem);
}

// The selection decides the scope: a selected folder of this kind reloads all its objects, a
// selected item of the matching kind reloads just that one, and anything else returns false. In
// both cases the files are found through the task name.
bool CResultsTab::LoadOf(int folderKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId selected = GetSelection();
    if (store == nullptr || !selected.IsOk())
        return false;
    const std::string name = store->GetTaskName();
    const int kind = GetItemKind(selected);
    if (kind == folderKind) {
        // The store's reads replace the graphs of their kind (the whole table list) and leave
        // its list as it was on a damaged file; the items then follow the store either way.
        const int read = folderKind == kGraphsFolderItem     ? store->LoadGraphs(name)
                         : folderKind == kGraphs3DFolderItem ? store->LoadGraphs3D(name)
                                                             : store->LoadTables(name);
        RebuildFolder(folderKind);
        return read == 1;
    }
    if (kind != ItemKindOf(folderKind))
        return false;
    const std::string text = GetItemText(selected).utf8_string();
    int read = 0;
    std::string current;
    if (kind == kTableItem) {
        // LoadTable is given the task name and not the table's, so the store's current position
        // has to point at the selected table before the call. The graph branch does the same with
        // its own position.
        store->SetCurrentTablePosition(store->FindTable(text));
        read = store->LoadTable(name);
        if (const CTable* table = store->GetCurrentTable())
            current = table->GetName();
    } else {
        store->SetCurrentGraphPosition(store->FindGraph(text));
        read = kind == kGraphItem ? store->LoadGraph(name) : store->LoadGraph3D(name);
        // The name is taken from the store after the read, because the loaded object may be called
        // something other than the item's old text.
        if (const CFunctionSet* graph = store->GetCurrentGraph())
            current = graph->GetName();
    }
    // Without a current object, or with one that has no name, the item keeps the text it had.
    if (current.empty())
        current = text;
    const SResultItemRow* row = ResultItemRow(kind);
    // The item is replaced rather than renamed. The new one goes in next to the old, takes the
    // selection, and only then is the old one deleted; deleting first would lose both the anchor
    // for the insertion and the selection. This happens after a failed read too.
    const TreeHandle fresh = Tree().Insert(HandleOf(GetItemParent(selected)), HandleOf(selected),
                                           current, row->icon, row->selectedIcon, kind);
    SelectItem(ItemOf(fresh));
    Delete(selected);
    // The marks change only after a successful read, so a failed load leaves the modified state as
    // it was.
    if (read == 1) {
        if (kind == kTableItem)
            store->SetTablesModified(0, 1, 0);
        else
            store->SetGraphsModified(0, 1, 0);
    }
    return read == 1;
}

bool CResultsTab::SaveGraphs() {
    return CanSaveGraphs() && SaveOf(kGraphsFolderItem);
}

bool CResultsTab::SaveGraphs3D() {
    return CanSaveGraphs3D() && SaveOf(kGraphs3DFolderItem);
}

bool CResultsTab::SaveTables() {
    return CanSaveTables() && SaveOf(kTablesFolderItem);
}

// Mirrors LoadOf: a selected folder saves all objects of its kind, a selected item saves only
// itself, and other selections return false. The tree is not touched.
bool CResultsTab::SaveOf(int folderKind) {
    CLvxTaskParams* store = GetStore();
    const wxTreeItemId selected = GetSelection();
    if (store == nullptr || !selected.IsOk())
        return false;
    const std::string name = store->GetTaskName();
    const int kind = GetItemKind(selected);
    if (kind == folderKind)
        return (folderKind == kGraphsFolderItem     ? store->SaveGraphs(name)
                : folderKind == kGraphs3DFolderItem ? store->SaveGraphs3D(name)
                                                    : store->SaveTables(name)) == 1;
    // The first test lets any unknown kind pass when the tables are being saved, because
    // FolderKindOf falls back to the tables folder. The second test then refuses it, since such a
    // kind is not the table item.
    if (FolderKindOf(kind) != folderKind || kind != ItemKindOf(folderKind))
        return false;
    const std::string text = GetItemText(selected).utf8_string();
    if (kind == kTableItem) {
        // SaveCurrentTable writes whatever the store's current position points at, so the position
        // must be set from the selected name first. The graph saves below depend on their position
        // in the same way.
        store->SetCurrentTablePosition(store->FindTable(text));
        return store->SaveCurrentTable(name) == 1;
    }
    store->SetCurrentGraphPosition(store->FindGraph(text));
    return (kind == kGraphItem ? store->SaveCurrentGraph(name) : store->SaveCurrentGraph3D(name)) ==
           1;
}

bool CResultsTab::SaveOrderReportSettings() {
    CLvxTaskParams* store = GetStore();
    // The leading :: calls the free rule function and not a member of the same name. The selection
    // is tested before GetSelectionState is asked for the state that the rule judges.
    if (store == nullptr || !GetSelection().IsOk() ||
        !::CanSaveOrderReportSettings(GetSelectionState(), *store))
        return false;
    return store->SaveOrders(store->GetTaskName()) == 1;
}

// Uses the same rule as saving, so the two settings commands are allowed in the same situations.
bool CResultsTab::LoadOrderReportSettings() {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !GetSelection().IsOk() ||
        !::CanSaveOrderReportSettings(GetSelectionState(), *store))
        return false;
    if (store->LoadOrders(store->GetTaskName()) != 1)
        return false;
    // The items are rebuilt from the store only after a successful load; a failed one leaves the
    // displayed orders alone.
    ShowOrderItemsAgain();
    return true;
}

// Nothing is exported here: the command is sent to the table report view, which has to be the one
// shown. Without a main splitter or without that view the answer is false.
bool CResultsTab::ExportTableReport() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr || !GetSelection().IsOk() || !GetSelectionState().tableReportShown)
        return false;
    AW_CMultiViewSplitter* split = frame->GetMainSplitter();
    wxWindow* view = split != nullptr ? split->GetView(kTableReportView) : nullptr;
    return view != nullptr && SendCommandTo(view, kExportTableReportCommand, this);
}

// ---- the full reports

bool CResultsTab::SaveFarFieldReport() {
    return SaveTextReport(EReport::FarField);
}

bool CResultsTab::SaveNearFieldReport() {
    return SaveTextReport(EReport::NearField);
}

bool CResultsTab::SaveInputReport() {
    return SaveTextReport(EReport::Input);
}

bool CResultsTab::ExportFarFieldReport() {
    return ExportReport(EReport::FarField);
}

bool CResultsTab::ExportNearFieldReport() {
    return ExportReport(EReport::NearField);
}

bool CResultsTab::ExportInputReport() {
    return ExportReport(EReport::Input);
}

// The report kind picks the proposed file name and the writer; the rest is shared by the three
// reports. Cancelling the dialog returns true, as it is no failure.
bool CResultsTab::SaveTextReport(EReport report) {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk())
        return false;
    const std::string task = store->GetTaskName();
    const std::string proposed = report == EReport::FarField    ? MakeFarFieldReportFileName(task)
                                 : report == EReport::NearField ? MakeNearFieldReportFileName(task)
                                                                : MakeInputReportFileName(task);
    CLvxFileDialog dialog(false, kFileKindText, true, proposed.c_str());
    if (dialog.DoModal() != wxID_OK)
        return true;
    const std::string path = dialog.GetPathWithDefaultExtension();
    wxBusyCursor wait;
    CScanParams* plan = store->GetScanParams();
    // This points at the store's own parameters, not at a copy, so the store must stay unchanged
    // until the report is written.
    const CInParams* input = &store->GetInParams();
    const std::time_t solved = static_cast<std::time_t>(store->GetSaveTime());
    const int64_t calculating = store->GetCalculatingTime();
    // The lambda may capture the locals by reference because it runs before WriteTextReportFile
    // returns. Its result decides whether the target file is replaced: a writer that returns false
    // leaves the old file in place.
    return WriteTextReportFile(path, [&](FILE* f) {
        switch (report) {
        case EReport::FarField:
            return WriteFarFieldReport(plan, input, f, task.c_str(), solved, calculating);
        case EReport::NearField:
            return WriteNearFieldReport(plan, input, f, task.c_str(), solved, calculating);
        case EReport::Input:
            return WriteInputParamsReport(plan, input, f, task.c_str(), solved, calculating, true);
        }
        // Reached only by a value outside the three reports; false then makes the write fail
        // rather than leave an empty report behind.
        return false;
    });
}

// Follows the same path as SaveTextReport but hands RunSpreadsheetExport two callbacks, one for
// the task's header and one for the report body. Only the input report needs the input parameters
// besides the plan.
bool CResultsTab::ExportReport(EReport report) {
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk())
        return false;
    const std::string task = store->GetTaskName();
    const std::string proposed = report == EReport::FarField ? MakeFarFieldReportExportName(task)
                                 : report == EReport::NearField
                                     ? MakeNearFieldReportExportName(task)
                                     : MakeInputReportExportName(task);
    CLvxFileDialog dialog(false, kFileKindSpreadsheet, true, proposed.c_str());
    if (dialog.DoModal() != wxID_OK)
        return true;
    const std::string path = dialog.GetPathWithDefaultExtension();
    wxBusyCursor wait;
    CScanParams* plan = store->GetScanParams();
    const CInParams* input = &store->GetInParams();
    return RunSpreadsheetExport(
        path, [store](CExcelFile& xls) { return store->WriteTaskSheetHeader(&xls); },
        [&](CExcelFile& xls) {
            switch (report) {
            case EReport::FarField:
                return ExportFarFieldReportXls(plan, &xls);
            case EReport::NearField:
                return ExportNearFieldReportXls(plan, &xls);
            case EReport::Input:
                return ExportInputParamsReportXls(plan, input, &xls, true);
            }
            return false;
        });
}

// ---- the result's files

bool CResultsTab::CopyResultsFilesTo() {
    // The tree and the other instances learn of the copy only when it made a new result in the
    // results folder. A copy to another folder changes files and nothing else.
    CLvxTaskParams* store = GetStore();
    if (store == nullptr || !m_openResult.IsOk())
        return false;
    CLvxFileDialog dialog(false, kFileKindResults, true, nullptr);
    if (dialog.DoModal() != wxID_OK)
        return true;
    // Declared outside the inner block so that it outlives the busy cursor, which has to be gone
    // before a message box waits for the user.
    SResultCopy copy;
    {
        wxBusyCursor wait;
        copy = CopyResultFiles(ResultsFolder(), store->GetTaskName(),
                               dialog.GetPathWithDefaultExtension());
    }
    if (copy.toItself) {
        ReportMessage("Can't copy files to themselves!", "Lumavex", EMessageIcon::Warning);
        return true;
    }
    // Tested apart from ok: if the task file arrived but a side file failed, the result is listed
    // and the command still returns false. A refused name has neither flag set and simply returns
    // false.
    if (copy.announce) {
        CMISyncP_CommandAndString(kSyncResultAdded, copy.newName).Send(false);
        AddResultItem(copy.newName);
    }
    return copy.ok;
}

// Needs no open result, since the source is the file chosen in the dialog. An existing result is
// reported and never overwritten; a refused name shows no message here and returns false.
bool CResultsTab::ObtainResultsFile() {
    CLvxFileDialog dialog(true, kFileKindResults, false, nullptr);
    if (dialog.DoModal() != wxID_OK)
        return true;
    SResultObtain obtain;
    {
        wxBusyCursor wait;
        obtain = ObtainResultFiles(ResultsFolder(), dialog.GetPathWithDefaultExtension());
    }
    if (obtain.exists) {
        ReportMessage("Specified file already exists in the results folder!", "Lumavex",
                      EMessageIcon::Warning);
        return true;
    }
    // Only a result whose task file arrived is listed: a failed obtain must not look like
    // success here or in the other instances.
    if (obtain.arrived) {
        CMISyncP_CommandAndString(kSyncResultAdded, obtain.name).Send(false);
        AddResultItem(obtain.name);
    }
    return obtain.ok;
}

// True means that the request was passed to the main frame, not that anything was deleted.
// RestoreInput answers in the same way.
bool CResultsTab::RemoveResult() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr || !m_openResult.IsOk())
        return false;
    frame->OnDeleteResults();
    return true;
}

bool CResultsTab::RestoreInput() {
    CMainFrame* frame = GetFrame();
    if (frame == nullptr || !m_openResult.IsOk())
        return false;
    frame->OnRestoreInput();
    return true;
}
