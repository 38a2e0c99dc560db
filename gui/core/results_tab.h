// IResultsTab: the calls the shell makes on the Results tab of the project pane (the results
// tree, subsystem 13's CResultsTab, fulfils it; the shell never includes that class). The sync
// between instances reloads its items, the main frame's commands ask what it offers for the
// selected result and run its operations. The tree's list refresh and selection handling are
// its project-tab operations (CProjectTab::RefreshResultsList, OnSelectionChanged).
#pragma once

#include <string>

class IResultsTab {
public:
    virtual ~IResultsTab() = default;

    // ---- the sync between instances
    // Lists a result of that name in the document's results store (once; a name that is not a
    // valid result name is refused and gets no item) and adds its item, closed and unselected,
    // at the end of the list; an empty tree is filled from the results folder instead.
    virtual void AddResultItem(const std::string& name) = 0;
    // Reread the current result's side files and rebuild their items.
    virtual void ReloadGraphsItems() = 0;
    virtual void ReloadGraphs3DItems() = 0;
    virtual void ReloadOrderReportItems() = 0;
    virtual void ReloadTablesItems() = 0;
    // The store listed the results folder and loaded a result afresh (a new project): the items
    // are made again from its names and its loaded result, as after the tab's own refresh.
    virtual void RebuildResultItems() {}

    // ---- the main frame's commands (a tab that does not override one offers nothing)
    // A result is open in the tab (its steps can be reported).
    virtual bool HasOpenResult() const { return false; }
    // What the tab offers for the selected result.
    virtual bool CanAddGraph() const { return false; }
    virtual bool CanAddTable() const { return false; }
    virtual bool CanAddGraph3D() const { return false; }
    virtual bool CanRemoveGraph() const { return false; }
    virtual bool CanRemoveTable() const { return false; }
    virtual bool CanRemoveGraph3D() const { return false; }
    virtual bool CanLoadGraphs() const { return false; }
    virtual bool CanLoadGraphs3D() const { return false; }
    virtual bool CanLoadTables() const { return false; }
    virtual bool CanSaveGraphs() const { return false; }
    virtual bool CanSaveGraphs3D() const { return false; }
    virtual bool CanSaveTables() const { return false; }
    // The selected result's graphs or tables are modified.
    virtual bool IsSelectedResultModified() const { return false; }
    // Whether a command of the tree's menus (32828 to 32914) is available now, for the selected
    // item (a right click selects the item under it before its menu opens).
    virtual bool IsCommandEnabled(int /*commandId*/) const { return false; }
    // The operations; each true on success (the frame reports a failure).
    virtual bool AddGraph() { return false; }
    virtual bool AddTable() { return false; }
    virtual bool AddGraph3D() { return false; }
    virtual bool RemoveGraph() { return false; }
    virtual bool RemoveTable() { return false; }
    virtual bool RemoveGraph3D() { return false; }
    virtual bool LoadGraphs() { return false; }
    virtual bool LoadGraphs3D() { return false; }
    virtual bool LoadTables() { return false; }
    virtual bool SaveGraphs() { return false; }
    virtual bool SaveGraphs3D() { return false; }
    virtual bool SaveTables() { return false; }
    // The full reports of every computed step of the open result, as text files and as
    // workbooks; they ask for the file. True also when the user cancelled.
    virtual bool SaveFarFieldReport() { return false; }
    virtual bool SaveNearFieldReport() { return false; }
    virtual bool SaveInputReport() { return false; }
    virtual bool ExportFarFieldReport() { return false; }
    virtual bool ExportNearFieldReport() { return false; }
    virtual bool ExportInputReport() { return false; }
    // The selected result's files copied into a folder the user chooses, and a result file
    // taken into the results folder; each tells the other instances (sync command 1). False
    // when a file could not be written (not when the user cancelled).
    virtual bool CopyResultsFilesTo() { return false; }
    virtual bool ObtainResultsFile() { return false; }
};
